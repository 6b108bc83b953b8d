// The mask of covered pixels against a plain grid of flags: random runs and
// boxes marked (across word edges, wider than one word, partly or wholly off
// the image), then every kind of box asked about, in images of widths that
// end on and off a word.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/core/CoverMask.h"

namespace {

struct TFlags {
  int Width, Height;
  std::vector<char> Set;
  void Mark(long long Y, long long X1, long long X2) {
    for (long long X = X1; X < X2; ++X)
      if (X >= 0 && X < Width && Y >= 0 && Y < Height) Set[std::size_t(Y * Width + X)] = 1;
  }
  bool Covers(long long X1, long long Y1, long long X2, long long Y2) const {
    for (long long Y = Y1; Y < Y2; ++Y)
      for (long long X = X1; X < X2; ++X)
        if (X >= 0 && X < Width && Y >= 0 && Y < Height && !Set[std::size_t(Y * Width + X)]) return false;
    return true;
  }
};

TEST(CoverMask, MarksAndAnswersAsAGridOfFlags) {
  std::mt19937 Random(20270103u);
  const auto Pick = [&](long long Low, long long High) {
    return std::uniform_int_distribution<long long>(Low, High)(Random);
  };
  for (const int Width : {1, 63, 64, 65, 200, 679}) {
    const int Height = 37;
    TCoverMask Mask;
    Mask.Resize(Width, Height);
    Mask.ClearRows(-5, Height + 5);
    TFlags Flags{Width, Height, std::vector<char>(std::size_t(Width * Height), 0)};
    for (int Round = 0; Round < 4; ++Round) {
      // Dense enough in a corner that many boxes there are covered.
      for (int I = 0; I < 300; ++I) {
        const long long X = Pick(-70, Width / 3 + 10), Y = Pick(-3, Height / 2);
        const long long Length = Pick(0, 1) ? Pick(1, TCoverMask::Narrow) : Pick(-2, 150);
        if (Pick(0, 3) == 0) {
          const long long Y2 = Y + Pick(0, 6);
          Mask.MarkBox(X, Y, X + Length, Y2);
          for (long long Row = Y; Row < Y2; ++Row) Flags.Mark(Row, X, X + Length);
        } else {
          Mask.Mark(Y, X, X + Length);
          Flags.Mark(Y, X, X + Length);
        }
      }
      for (int I = 0; I < 3000; ++I) {
        const long long X1 = Pick(-80, Width + 5), Y1 = Pick(-5, Height + 2);
        const long long X2 = X1 + Pick(-2, Pick(0, 1) ? 12 : 130), Y2 = Y1 + Pick(-1, 9);
        const bool Want = Flags.Covers(X1, Y1, X2, Y2);
        ASSERT_EQ(Mask.Covers(X1, Y1, X2, Y2), Want)
            << "width " << Width << ", box (" << X1 << "," << Y1 << ")-(" << X2 << "," << Y2 << ")";
      }
      // Clearing some rows forgets them, and only them.
      const int Top = int(Pick(0, Height - 1)), Bottom = int(Pick(Top, Height));
      Mask.ClearRows(Top, Bottom);
      for (int Y = Top; Y < Bottom; ++Y)
        for (int X = 0; X < Width; ++X) Flags.Set[std::size_t(Y * Width + X)] = 0;
    }
  }
}

// Masks marked apart (as threads mark their parts) and united in bands of
// rows hold what one mask marked with all of it holds, whatever they held
// before; a mask of another size is left out, and rows outside the bands
// keep what they had.
TEST(CoverMask, MasksUnitedInBandsHoldWhatOneMaskMarkedWithAllHolds) {
  std::mt19937 Random(20270104u);
  const auto Pick = [&](long long Low, long long High) {
    return std::uniform_int_distribution<long long>(Low, High)(Random);
  };
  for (const int Width : {1, 64, 65, 679}) {
    const int Height = 29;
    std::vector<TCoverMask> Masks(3);
    TFlags Flags{Width, Height, std::vector<char>(std::size_t(Width * Height), 0)};
    for (TCoverMask& Mask : Masks) {
      Mask.Resize(Width, Height);
      Mask.ClearRows(0, Height);
      for (int I = 0; I < 60; ++I) {
        const long long X = Pick(-20, Width), Y = Pick(-2, Height), Length = Pick(0, 90), Rows = Pick(0, 5);
        Mask.MarkBox(X, Y, X + Length, Y + Rows);
        for (long long Row = Y; Row < Y + Rows; ++Row) Flags.Mark(Row, X, X + Length);
      }
    }
    TCoverMask Other;  // of another size: never united
    Other.Resize(Width + 1, Height);
    Other.ClearRows(0, Height);
    Other.MarkBox(0, 0, Width + 1, Height);
    Masks.push_back(Other);

    TCoverMask United;
    United.Resize(Width, Height);
    United.ClearRows(0, Height);
    United.MarkBox(0, Height - 1, Width, Height);  // the last row, left out of the bands
    Flags.Mark(Height - 1, 0, Width);
    United.MarkBox(0, 0, Width, 2);  // what the bands held before is forgotten
    const int Cut = int(Pick(0, Height - 1));
    United.UniteRows(Masks, -3, Cut);
    United.UniteRows(Masks, Cut, Height - 1);
    for (int Y = 0; Y < Height; ++Y)
      for (int X = 0; X < Width; ++X)
        ASSERT_EQ(United.Covers(X, Y, X + 1, Y + 1), Flags.Covers(X, Y, X + 1, Y + 1))
            << "width " << Width << ", pixel (" << X << "," << Y << ")";
  }
}

TEST(CoverMask, AnEmptyImageCoversEveryBox) {
  TCoverMask Mask;
  Mask.Resize(0, 0);
  EXPECT_TRUE(Mask.Covers(-10, -10, 10, 10));
  Mask.Resize(10, 10);
  Mask.ClearRows(0, 10);
  EXPECT_TRUE(Mask.Covers(10, 0, 20, 10));   // wholly off the image
  EXPECT_TRUE(Mask.Covers(3, 3, 3, 8));      // no pixel at all
  EXPECT_FALSE(Mask.Covers(9, 9, 20, 20));   // one pixel on the image
}

}  // namespace
