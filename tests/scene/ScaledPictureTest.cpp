// The scene drawn at more pixels a unit, as on a screen of device pixel
// ratio 2 or 1.5 or at a zoom: the shapes where the unit picture has them,
// times the scale, as large as the scale makes them, the springs reaching
// their disks without a gap, the label in a larger font; the bounds the
// step uses stay the scene's own.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>

#include "CaseName.h"
#include "platform/qt/BitmapImage.h"
#include "scene/DrawingArea.h"
#include "scene/SceneMeasures.h"
#include "scene/UnitMassSpring.h"

namespace {

struct TScaleCase {
  const char* Name;
  double Scale;
};

const TScaleCase Scales[] = {{"twice", 2.0}, {"one_and_a_half", 1.5}, {"three", 3.0}, {"one_and_a_quarter", 1.25}};

TColor ColorAt(const QImage& Image, int X, int Y) {
  const QRgb Pixel = Image.pixel(X, Y);
  return RGB(qRed(Pixel), qGreen(Pixel), qBlue(Pixel));
}

int Scaled(double V, double Scale) { return int(std::nearbyint(V * Scale)); }

class ScaledPicture : public ::testing::TestWithParam<TScaleCase> {};

TEST_P(ScaledPicture, ShapesLieAtScaledPlacesAtScaledSizesAndSpringsMeetTheirDisks) {
  const double S = GetParam().Scale;
  TBitmapImage Image(DesignImageWidth, DesignImageHeight, S);
  TMassSpring Scene(&Image);
  // The bounds are the scene's own, not the picture's.
  EXPECT_EQ(Scene.FloorY(), DesignImageHeight - 30);
  // Two vertices on whole units and two off them, a spring between each pair.
  const TVector At[] = {MakeVector(100, 100), MakeVector(231, 163), MakeVector(400.5, 300.5), MakeVector(333, 402)};
  for (const TVector& P : At) Scene.AddParticle(P, MakeVector(0, 0), 1.5);
  Scene.AddSpring(1, 0, 100);
  Scene.AddSpring(3, 2, 200);
  // No labels, whose cells would cover the springs; no vertex selected.
  Scene.SetShowWeights(false);
  Scene.SetSelected(-1);
  Scene.Draw();
  const QImage& Picture = Image.Bitmap();
  ASSERT_EQ(Picture.size(), QSize(Scaled(DesignImageWidth, S), Scaled(DesignImageHeight, S)));

  for (const TVector& P : At) {
    SCOPED_TRACE("vertex at " + std::to_string(P.X) + ", " + std::to_string(P.Y));
    // The disk's box: its corner where the unit box's is, times the scale;
    // its size the unit size 10 times the scale.
    // The unit picture's box, rounded as the scene rounds it.
    const int L = Scaled(std::nearbyint(P.X - 5), S), T = Scaled(std::nearbyint(P.Y - 5), S), Size = Scaled(10, S);
    const int Row = T + Size / 2, Column = L + Size / 2;
    int First = -1, Last = -1;
    for (int I = L - 3; I < L + Size + 3; ++I)
      if (ColorAt(Picture, I, Row) == clBlack) {
        if (First < 0) First = I;
        Last = I;
      }
    EXPECT_EQ(First, L);
    EXPECT_EQ(Last, L + Size - 1);
    for (int J = T - 3; J < T + Size + 3; ++J) {
      const bool Black = ColorAt(Picture, Column, J) == clBlack;
      EXPECT_EQ(Black, J >= T && J < T + Size) << "row " << J;
    }
  }
  // From centre to centre every pixel is the spring's or a disk's: no
  // white between them.
  struct TJoin {
    TVector A, B;
    double RestLength;
  };
  for (const TJoin& Join : {TJoin{At[1], At[0], 100}, TJoin{At[3], At[2], 200}}) {
    const TVector &A = Join.A, &B = Join.B;
    const double AX = std::nearbyint(A.X) * S, AY = std::nearbyint(A.Y) * S;
    const double BX = std::nearbyint(B.X) * S, BY = std::nearbyint(B.Y) * S;
    const TColor Spring = SpringColor(SpringRatio(A, B, Join.RestLength));
    for (int K = 0; K <= 400; ++K) {
      const double T = K / 400.0;
      const int X = int(std::floor(AX + (BX - AX) * T)), Y = int(std::floor(AY + (BY - AY) * T));
      const TColor C = ColorAt(Picture, X, Y);
      EXPECT_TRUE(C == Spring || C == clBlack) << X << ", " << Y << " is " << std::hex << C;
    }
  }
  // The ground line as thick as the scale makes a unit, where the unit
  // picture has it times the scale, silver below it.
  const int Ground = Scaled(Scene.FloorY() + 3, S), Thick = std::max(1, Scaled(1, S));
  for (int J = Ground - 1; J <= Ground + Thick; ++J) {
    const TColor Want = J < Ground ? clWhite : J < Ground + Thick ? clBlack : clSilver;
    EXPECT_EQ(ColorAt(Picture, 5, J), Want) << "row " << J;
  }
}

TEST_P(ScaledPicture, TheLabelIsWrittenLargerWhereTheUnitLabelIsTimesTheScale) {
  const double S = GetParam().Scale;
  // The black rows of the label "1.5" above a vertex, in a picture of Scale.
  const auto LabelRows = [](double Scale, int& Top, int& Bottom) {
    TBitmapImage Image(DesignImageWidth, DesignImageHeight, Scale);
    TMassSpring Scene(&Image);
    Scene.AddParticle(MakeVector(200, 200), MakeVector(0, 0), 1.5);
    Scene.SetSelected(-1);
    Scene.Draw();
    const QImage& Picture = Image.Bitmap();
    Top = Bottom = -1;
    // Above the disk: rows of the label's cell.
    for (int J = 0; J < int(std::nearbyint(195 * Scale)); ++J)
      for (int I = 0; I < Picture.width(); ++I)
        if (ColorAt(Picture, I, J) == clBlack) {
          if (Top < 0) Top = J;
          Bottom = J;
          break;
        }
  };
  int Top1, Bottom1, TopS, BottomS;
  LabelRows(1, Top1, Bottom1);
  LabelRows(S, TopS, BottomS);
  ASSERT_GE(Top1, 180);
  ASSERT_GE(TopS, 0);
  const double Height1 = Bottom1 - Top1 + 1, HeightS = BottomS - TopS + 1;
  // The glyphs' height grows with the font, to the pixel the font allows.
  EXPECT_NEAR(HeightS / Height1, S, 0.35);
  EXPECT_GE(TopS, Scaled(180, S));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledPicture, ::testing::ValuesIn(Scales), TCaseName());

}  // namespace
