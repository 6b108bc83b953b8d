// The raster geometry on a plain pixel buffer, without any image class:
// exact shapes, clipping at the image edges, and pictures drawn band by band
// that match pictures drawn at once.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include "CaseName.h"
#include "platform/core/Raster.h"

namespace {

constexpr std::uint32_t Paper = 0xFF0A141E;
constexpr std::uint32_t Red = PixelOf(clRed), Blue = PixelOf(clBlue);

// A W x H buffer with a stride wider than a row, so writes past a row's end show.
struct TBuffer {
  TBuffer(int W, int H)
      : Width(W), Height(H), Stride(W + 3), Bits(std::size_t(Stride) * std::size_t(H), Paper) {}
  TPixels Pixels(int RowBegin, int RowEnd) {
    TPixels P;
    P.Bits = Bits.data();
    P.Stride = Stride;
    P.Width = Width;
    P.Height = Height;
    P.RowBegin = RowBegin;
    P.RowEnd = RowEnd;
    return P;
  }
  TPixels Pixels() { return Pixels(0, Height); }
  std::uint32_t At(int X, int Y) const { return Bits[std::size_t(Y) * std::size_t(Stride) + std::size_t(X)]; }
  bool GapsUntouched() const {
    for (int Y = 0; Y < Height; ++Y)
      for (int X = Width; X < Stride; ++X)
        if (At(X, Y) != Paper) return false;
    return true;
  }
  int Width, Height, Stride;
  std::vector<std::uint32_t> Bits;
};

// The first few pixels where Got differs from Expected, or an empty text.
std::string Differences(const TBuffer& Got, const std::function<std::uint32_t(int, int)>& Expected) {
  std::ostringstream Out;
  int Count = 0;
  for (int Y = 0; Y < Got.Height; ++Y)
    for (int X = 0; X < Got.Width; ++X)
      if (Got.At(X, Y) != Expected(X, Y) && ++Count <= 5)
        Out << " (" << X << "," << Y << ") is " << std::hex << Got.At(X, Y) << " not " << Expected(X, Y)
            << std::dec << ";";
  if (!Got.GapsUntouched()) Out << " written past the end of a row;";
  return Out.str();
}

TEST(Raster, PixelOfIsOpaqueRgbInTheImageByteOrder) {
  EXPECT_EQ(PixelOf(RGB(0x12, 0x34, 0x56)), 0xFF123456u);
  EXPECT_EQ(PixelOf(clWhite), 0xFFFFFFFFu);
  EXPECT_EQ(PixelOf(clBlack), 0xFF000000u);
}

struct BoxCase {
  const char* Name;
  long long X1, Y1, X2, Y2;
  int RowBegin, RowEnd;
};

class RasterFillBox : public testing::TestWithParam<BoxCase> {};

TEST_P(RasterFillBox, FillsTheBoxInsideTheImageAndTheBandOnly) {
  const BoxCase& C = GetParam();
  TBuffer Buffer(20, 12);
  FillBox(Buffer.Pixels(C.RowBegin, C.RowEnd), C.X1, C.Y1, C.X2, C.Y2, Red);
  EXPECT_EQ(Differences(Buffer,
                        [&](int X, int Y) {
                          const bool In = X >= C.X1 && X < C.X2 && Y >= C.Y1 && Y < C.Y2 && Y >= C.RowBegin &&
                                          Y < C.RowEnd;
                          return In ? Red : Paper;
                        }),
            "");
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, RasterFillBox,
    testing::Values(BoxCase{"Inside", 3, 2, 9, 7, 0, 12}, BoxCase{"OverEveryEdge", -5, -5, 25, 17, 0, 12},
                    BoxCase{"FarBeyond", LLONG_MIN / 2, -3000000000LL, LLONG_MAX / 2, 3000000000LL, 0, 12},
                    BoxCase{"CutByTheBand", 2, 1, 18, 11, 4, 7}, BoxCase{"BandMissesIt", 2, 1, 18, 4, 6, 12},
                    BoxCase{"Empty", 5, 5, 5, 9, 0, 12}),
    TCaseName());

// Every run length a disk, a line or a glyph gives, at every alignment: the
// run's pixels are set and not one pixel on either side.
TEST(Raster, SetPixelsSetsTheRunAndNothingAround) {
  constexpr std::uint32_t Before = 0x12345678u, Pixel = 0xFFAABBCCu;
  for (long long First = 0; First < 8; ++First)
    for (long long Count = -1; Count <= 40; ++Count) {
      std::uint32_t Row[64];
      std::fill(std::begin(Row), std::end(Row), Before);
      SetPixels(Row + 8 + First, Count, Pixel);
      for (long long X = 0; X < 64; ++X) {
        const bool Inside = X >= 8 + First && X < 8 + First + std::max(Count, 0LL);
        ASSERT_EQ(Row[X], Inside ? Pixel : Before) << "run of " << Count << " from " << First << ", pixel " << X;
      }
    }
}

TEST(Raster, FramedBoxOutlinesInsideTheBox) {
  TBuffer Buffer(30, 20);
  FillFramedBox(Buffer.Pixels(), 4, 3, 24, 15, 2, Red, Blue);
  EXPECT_EQ(Differences(Buffer,
                        [](int X, int Y) {
                          if (X < 4 || X >= 24 || Y < 3 || Y >= 15) return Paper;
                          return X < 6 || X >= 22 || Y < 5 || Y >= 13 ? Red : Blue;
                        }),
            "");
}

// HalfSpan against a search of the half-pixel positions of each row of the box.
TEST(Raster, HalfSpanIsTheWidestRowInsideTheEllipse) {
  for (long long W = 1; W <= 24; ++W)
    for (long long H = 1; H <= 24; ++H)
      for (long long V = 1 - H; V < H; V += 2) {
        long long Want = -1;
        for (long long U = (W + 1) % 2; U <= W; U += 2)
          if (U * U * H * H + V * V * W * W <= W * W * H * H) Want = U;
        ASSERT_EQ(HalfSpan(V, W, H), Want) << "W " << W << " H " << H << " V " << V;
      }
}

// Whether pixel (X, Y) is in the ellipse inscribed in [L, L + W) x [T, T + H).
bool InEllipse(long long X, long long Y, long long L, long long T, long long W, long long H) {
  if (W <= 0 || H <= 0) return false;
  const long long U = 2 * (X - L) + 1 - W, V = 2 * (Y - T) + 1 - H;
  return U * U * H * H + V * V * W * W <= W * W * H * H;
}

TEST(Raster, EllipsesKeptOrNotHaveThePixelsOfTheirBoxes) {
  // Small boxes come from kept rows, the big one is worked out row by row;
  // each is drawn twice, so the second drawing uses what the first kept.
  // Outlined, and solid (pen and brush alike, as a vertex disk), inside the
  // image, cut at each side, and in a band of rows.
  struct Box {
    long long L, T, W, H, P;
  };
  const Box Boxes[] = {{3, 4, 10, 10, 1},  {-4, -3, 16, 12, 3}, {50, 40, 13, 7, 2}, {-1500, -1200, 3100, 2500, 4},
                       {58, 20, 10, 10, 1}, {20, 42, 10, 10, 1}, {0, 0, 64, 48, 1}};
  for (const Box& E : Boxes)
    for (const std::uint32_t Brush : {Blue, Red})
      for (const bool InBand : {false, true}) {
        TBuffer Buffer(64, 48);
        TPixels Pixels = Buffer.Pixels();
        if (InBand) Pixels.RowBegin = 7, Pixels.RowEnd = 23;
        TEllipseRaster Ellipses;
        for (int Round = 0; Round < 2; ++Round)
          Ellipses.Draw(Pixels, E.L, E.T, E.L + E.W, E.T + E.H, E.P, Red, Brush);
        EXPECT_EQ(Differences(Buffer,
                              [&](int X, int Y) {
                                if (InBand && (Y < 7 || Y >= 23)) return Paper;
                                if (!InEllipse(X, Y, E.L, E.T, E.W, E.H)) return Paper;
                                return InEllipse(X, Y, E.L + E.P, E.T + E.P, E.W - 2 * E.P, E.H - 2 * E.P) ? Brush
                                                                                                           : Red;
                              }),
                  "")
            << E.L << "," << E.T << " " << E.W << "x" << E.H << (Brush == Red ? " solid" : "")
            << (InBand ? " in a band" : "");
      }
}

struct ClipCase {
  const char* Name;
  double X0, Y0, X1, Y1;
  bool Visible;
  double CX0, CY0, CX1, CY1;
};

class RasterClipSegment : public testing::TestWithParam<ClipCase> {};

TEST_P(RasterClipSegment, KeepsThePartInsideTheBox) {
  const ClipCase& C = GetParam();
  double X0 = C.X0, Y0 = C.Y0, X1 = C.X1, Y1 = C.Y1;
  ASSERT_EQ(ClipSegment(X0, Y0, X1, Y1, -5, -5, 105, 55), C.Visible);
  if (!C.Visible) return;
  EXPECT_NEAR(X0, C.CX0, 1e-9);
  EXPECT_NEAR(Y0, C.CY0, 1e-9);
  EXPECT_NEAR(X1, C.CX1, 1e-9);
  EXPECT_NEAR(Y1, C.CY1, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Segments, RasterClipSegment,
                         testing::Values(ClipCase{"Inside", 1, 2, 30, 40, true, 1, 2, 30, 40},
                                         ClipCase{"AcrossLeftAndRight", -1000, 10, 1000, 10, true, -5, 10,
                                                  105, 10},
                                         ClipCase{"Reversed", 1000, 20, -1000, 20, true, 105, 20, -5, 20},
                                         ClipCase{"Diagonal", -105, -55, 205, 105, true, -5,
                                                  -3.3870967741935484, 105, 53.387096774193548},
                                         ClipCase{"Above", -10, -6, 200, -6, false, 0, 0, 0, 0},
                                         ClipCase{"PassesTheCorner", 90, -40, 140, 20, false, 0, 0, 0, 0},
                                         ClipCase{"OnTheEdge", 105, 0, 105, 80, true, 105, 0, 105, 55}),
                         TCaseName());

}  // namespace
