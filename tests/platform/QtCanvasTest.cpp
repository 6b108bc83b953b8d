// Pixels painted by the Qt canvas: read back from the image and checked
// against the rules every canvas keeps.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <climits>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "CaseName.h"
#include "platform/qt/QtCanvas.h"

namespace {

constexpr TColor Paper = RGB(10, 20, 30);  // the untouched image: no pen or brush uses it
constexpr TColor Orange = RGB(200, 100, 50);
constexpr TColor Yellow = RGB(255, 255, 0);

class QtCanvasTest : public testing::Test {
 protected:
  QtCanvasTest() { Image.fill(TQtCanvas::ToQColor(Paper)); }

  TColor At(int X, int Y) {
    Canvas.Finish();
    const QRgb Pixel = Image.pixel(X, Y);
    return RGB(qRed(Pixel), qGreen(Pixel), qBlue(Pixel));
  }
  bool Painted(int X, int Y) {
    return X >= 0 && Y >= 0 && X < Image.width() && Y < Image.height() && At(X, Y) != Paper;
  }

  // Compares every pixel of the image with Expected; reports the first few
  // differences with their coordinates.
  void ExpectImage(const std::function<TColor(int, int)>& Expected) {
    std::ostringstream Diffs;
    int Count = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
      for (int X = 0; X < Image.width(); ++X)
        if (At(X, Y) != Expected(X, Y) && ++Count <= 5)
          Diffs << " (" << X << "," << Y << ") is " << std::hex << At(X, Y) << " not " << Expected(X, Y)
                << std::dec << ";";
    EXPECT_EQ(Count, 0) << Diffs.str();
  }

  QImage Image{200, 100, QImage::Format_RGB32};
  TQtCanvas Canvas{Image};
};

// ---- Rectangle -------------------------------------------------------------

struct RectCase {
  const char* Name;
  int X1, Y1, X2, Y2;
  int Left, Top, Right, Bottom;  // the box it covers, right and bottom excluded
};

class QtCanvasRectangle : public QtCanvasTest, public testing::WithParamInterface<RectCase> {};

TEST_P(QtCanvasRectangle, OutlinesWithPenInsideTheBoxAndFillsWithBrush) {
  const RectCase& C = GetParam();
  Canvas.Pen.Color = clRed;
  Canvas.Brush.Color = clBlue;
  Canvas.Rectangle(C.X1, C.Y1, C.X2, C.Y2);
  ExpectImage([&](int X, int Y) {
    if (X < C.Left || X >= C.Right || Y < C.Top || Y >= C.Bottom) return Paper;
    if (X == C.Left || X == C.Right - 1 || Y == C.Top || Y == C.Bottom - 1) return clRed;
    return clBlue;
  });
}

INSTANTIATE_TEST_SUITE_P(Boxes, QtCanvasRectangle,
                         testing::Values(RectCase{"Plain", 5, 4, 15, 12, 5, 4, 15, 12},
                                         RectCase{"CornersSwapped", 15, 12, 5, 4, 5, 4, 15, 12},
                                         RectCase{"OneColumn", 7, 3, 8, 9, 7, 3, 8, 9},
                                         RectCase{"TwoByTwoHasNoInside", 20, 20, 22, 22, 20, 20, 22, 22},
                                         // the background of the scene: outline just outside the image
                                         RectCase{"OneBeyondEveryEdge", -1, -1, 201, 101, -1, -1, 201, 101},
                                         RectCase{"FarBeyond", INT_MIN, -2000000000, INT_MAX, 2000000000,
                                                  INT_MIN, -2000000000, INT_MAX, 2000000000},
                                         RectCase{"Empty", 30, 30, 30, 60, 0, 0, 0, 0}),
                         TCaseName());

// ---- Ellipse ---------------------------------------------------------------

TEST_F(QtCanvasTest, EllipseIsARoundDiskAsWideAsItsBox) {
  Canvas.Brush.Color = Canvas.Pen.Color = clBlack;
  Canvas.Ellipse(95, 45, 105, 55);  // the vertex disk of a vertex at (100, 50)
  int Left = 1000, Right = -1, Top = 1000, Bottom = -1;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if (Painted(X, Y)) {
        EXPECT_EQ(At(X, Y), clBlack) << X << "," << Y;
        Left = std::min(Left, X), Right = std::max(Right, X);
        Top = std::min(Top, Y), Bottom = std::max(Bottom, Y);
      }
  EXPECT_EQ(Left, 95);
  EXPECT_EQ(Right, 104);
  EXPECT_EQ(Top, 45);
  EXPECT_EQ(Bottom, 54);
  for (int Y = 45; Y <= 54; ++Y) {
    // A circle: symmetric about both middle lines and the diagonal.
    for (int X = 95; X <= 104; ++X) {
      EXPECT_EQ(Painted(X, Y), Painted(199 - X, Y)) << X << "," << Y;
      EXPECT_EQ(Painted(X, Y), Painted(X, 99 - Y)) << X << "," << Y;
      EXPECT_EQ(Painted(X, Y), Painted(Y + 50, X - 50)) << X << "," << Y;
    }
  }
  // Round, not square: the corners of the box stay empty, the middle rows are full.
  EXPECT_FALSE(Painted(95, 45));
  EXPECT_FALSE(Painted(104, 54));
  for (int X = 95; X <= 104; ++X) EXPECT_TRUE(Painted(X, 49) && Painted(X, 50)) << X;
}

TEST_F(QtCanvasTest, SmallerDiskOverALargerOneLeavesARingThreeWide) {
  Canvas.Brush.Color = Canvas.Pen.Color = clBlue;
  Canvas.Ellipse(92, 42, 108, 58);  // the ring box, 16 across
  Canvas.Brush.Color = Canvas.Pen.Color = clBlack;
  Canvas.Ellipse(95, 45, 105, 55);
  for (int Row : {49, 50}) {
    for (int X = 90; X <= 109; ++X) {
      const TColor Want = X < 92 || X > 107 ? Paper : X < 95 || X > 104 ? clBlue : clBlack;
      EXPECT_EQ(At(X, Row), Want) << X << "," << Row;
    }
  }
  for (int Column : {99, 100}) {
    EXPECT_EQ(At(Column, 41), Paper);
    EXPECT_EQ(At(Column, 42), clBlue);
    EXPECT_EQ(At(Column, 44), clBlue);
    EXPECT_EQ(At(Column, 45), clBlack);
    EXPECT_EQ(At(Column, 57), clBlue);
    EXPECT_EQ(At(Column, 58), Paper);
  }
}

TEST_F(QtCanvasTest, EllipseOutlineIsPenAndInsideIsBrush) {
  Canvas.Pen.Color = clRed;
  Canvas.Brush.Color = clBlue;
  Canvas.Ellipse(80, 30, 121, 61);  // odd width, different height
  int Outline = 0, Inside = 0;
  for (int Y = 25; Y < 66; ++Y)
    for (int X = 75; X < 126; ++X) {
      if (!Painted(X, Y)) continue;
      const bool Edge = !Painted(X - 1, Y) || !Painted(X + 1, Y) || !Painted(X, Y - 1) || !Painted(X, Y + 1);
      if (Edge) {
        EXPECT_EQ(At(X, Y), clRed) << X << "," << Y;
        ++Outline;
      } else if (At(X, Y) == clBlue) {
        ++Inside;
      } else {
        EXPECT_EQ(At(X, Y), clRed) << X << "," << Y;  // outline on a steep part of the edge
      }
    }
  EXPECT_TRUE(Painted(80, 45) && Painted(120, 45) && !Painted(79, 45) && !Painted(121, 45));
  EXPECT_EQ(At(100, 45), clBlue);
  EXPECT_GT(Inside, 500);
  EXPECT_LT(Outline, 200);
}

// ---- Lines -----------------------------------------------------------------

TEST_F(QtCanvasTest, LineToDrawsAThickLineAndMovesThePen) {
  Canvas.Pen.Color = Orange;
  Canvas.Pen.Width = 3;
  Canvas.MoveTo(10, 50);
  Canvas.LineTo(90, 50);
  EXPECT_EQ(Canvas.PenPos().X, 90);
  EXPECT_EQ(Canvas.PenPos().Y, 50);
  // The next line starts where the last one ended, in the pen as it is now
  // (no pixel is read in between, so the painter stays the same).
  Canvas.Pen.Color = clLime;
  Canvas.LineTo(90, 90);
  Canvas.Pen.Width = 1;
  Canvas.MoveTo(150, 10);
  Canvas.LineTo(190, 50);

  for (int X : {11, 50, 85}) {
    EXPECT_EQ(At(X, 49), Orange) << X;
    EXPECT_EQ(At(X, 50), Orange) << X;
    EXPECT_EQ(At(X, 51), Orange) << X;
    EXPECT_EQ(At(X, 47), Paper) << X;
    EXPECT_EQ(At(X, 53), Paper) << X;
  }
  EXPECT_EQ(At(89, 70), clLime);
  EXPECT_EQ(At(90, 70), clLime);
  EXPECT_EQ(At(91, 70), clLime);
  EXPECT_EQ(At(170, 30), clLime);
  EXPECT_EQ(At(170, 31), Paper);  // 1 pixel wide now
  EXPECT_EQ(At(171, 30), Paper);
}

TEST_F(QtCanvasTest, LinesFromFarOffScreenAreClippedNotLost) {
  Canvas.Pen.Color = Orange;
  Canvas.Pen.Width = 3;
  Canvas.MoveTo(-2000000000, -2000000000);
  Canvas.LineTo(2000000000, 2000000000);  // the diagonal through (0, 0)
  Canvas.MoveTo(INT_MIN, 80);
  Canvas.LineTo(INT_MAX, 80);
  EXPECT_EQ(Canvas.PenPos().X, INT_MAX);
  for (int X : {0, 1, 50, 99}) EXPECT_EQ(At(X, X), Orange) << X;
  for (int X : {0, 100, 199}) EXPECT_EQ(At(X, 80), Orange) << X;
  EXPECT_EQ(At(60, 40), Paper);
  EXPECT_EQ(At(150, 90), Paper);
  EXPECT_EQ(At(199, 0), Paper);
}

// ---- Text ------------------------------------------------------------------

TEST_F(QtCanvasTest, TextIsBlackOnACellOfTheBrushColour) {
  EXPECT_EQ(Canvas.Font().pointSize(), 8);
  // Text does not take the pen colour, and lines on either side of it do.
  Canvas.Pen.Color = clRed;
  Canvas.Brush.Color = Yellow;
  Canvas.MoveTo(0, 90);
  Canvas.LineTo(100, 90);
  Canvas.TextOut(30, 20, "123");
  Canvas.MoveTo(0, 95);
  Canvas.LineTo(100, 95);
  const QFontMetrics Metrics(Canvas.Font(), &Image);
  const int Width = Metrics.horizontalAdvance(QStringLiteral("123")), Height = Metrics.height();
  ASSERT_GT(Width, 5);
  ASSERT_GT(Height, 5);
  int Dark = 0;
  for (int Y = 20; Y < 20 + Height; ++Y)
    for (int X = 30; X < 30 + Width; ++X) {
      const TColor C = At(X, Y);
      if (C == clBlack)
        ++Dark;
      else
        EXPECT_EQ(C, Yellow) << X << "," << Y;
    }
  EXPECT_GT(Dark, 5);
  EXPECT_EQ(At(30, 20), Yellow);  // the top-left corner is above the digits
  for (int X = 25; X < 40 + Width; ++X) EXPECT_EQ(At(X, 19), Paper) << X;
  for (int Y = 15; Y < 25 + Height; ++Y) EXPECT_EQ(At(29, Y), Paper) << Y;
  EXPECT_EQ(At(50, 90), clRed);
  EXPECT_EQ(At(50, 95), clRed);
}

TEST_F(QtCanvasTest, TextIsUtf8) {
  const char* Text = "\xC5\xA1\xC4\x8D";  // two Slovak letters in four bytes
  Canvas.Brush.Color = Yellow;
  Canvas.TextOut(0, 0, Text);
  const QFontMetrics Metrics(Canvas.Font(), &Image);
  const int Width = Metrics.horizontalAdvance(QString::fromUtf8(Text));
  ASSERT_NE(Width, Metrics.horizontalAdvance(QString::fromLatin1(Text)));
  EXPECT_EQ(At(Width - 1, 0), Yellow);
  EXPECT_EQ(At(Width, 0), Paper);
}

// ---- State -----------------------------------------------------------------

TEST_F(QtCanvasTest, ResetRestoresPenBrushAndFont) {
  Canvas.Pen = {clRed, 3};
  Canvas.Brush.Color = clBlue;
  Canvas.Reset();
  EXPECT_EQ(Canvas.Pen.Color, clBlack);
  EXPECT_EQ(Canvas.Pen.Width, 1);
  EXPECT_EQ(Canvas.Brush.Color, clWhite);
  EXPECT_EQ(Canvas.Font().pointSize(), 8);
  Canvas.Rectangle(0, 0, 3, 3);
  EXPECT_EQ(At(0, 0), clBlack);
  EXPECT_EQ(At(1, 1), clWhite);
}

TEST_F(QtCanvasTest, PaintingGoesOnAfterFinish) {
  Canvas.Brush.Color = Canvas.Pen.Color = clRed;
  Canvas.Rectangle(0, 0, 10, 10);
  Canvas.Finish();
  Canvas.Finish();  // twice is harmless
  EXPECT_EQ(Image.pixel(5, 5), qRgb(255, 0, 0));
  Canvas.Brush.Color = Canvas.Pen.Color = clBlue;
  Canvas.Ellipse(0, 0, 10, 10);
  EXPECT_EQ(At(5, 5), clBlue);
}

// ---- Kept shapes and texts -------------------------------------------------
// Ellipse rows and texts are worked out once and then copied wherever they
// go; a copy must give the pixels of a fresh drawing at that place, also
// where the image edge cuts it.

TColor ColorOf(QRgb Pixel) { return RGB(qRed(Pixel), qGreen(Pixel), qBlue(Pixel)); }

// Whether pixel (X, Y) is in the ellipse inscribed in [L, L + W) x [T, T + H):
// its centre lies inside, worked out in integers.
bool InEllipse(long long X, long long Y, long long L, long long T, long long W, long long H) {
  if (W <= 0 || H <= 0) return false;
  const long long U = 2 * (X - L) + 1 - W, V = 2 * (Y - T) + 1 - H;
  return U * U * H * H + V * V * W * W <= W * W * H * H;
}

struct EllipseCase {
  const char* Name;
  int W, H;
  int PenWidths[2];  // used in turn at the places below
};

class QtCanvasKeptEllipse : public QtCanvasTest, public testing::WithParamInterface<EllipseCase> {};

TEST_P(QtCanvasKeptEllipse, HasExactlyThePixelsOfItsBoxWhereverTheBoxIs) {
  const EllipseCase& C = GetParam();
  // Places that do not overlap: inside, and cut by each edge; the pen width
  // changes from one to the next, the box size does not.
  const TPoint Places[] = {{60, 40}, {-5, -4}, {190, 93}, {100, -7}, {-8, 60}, {150, 40}};
  Canvas.Pen.Color = clRed;
  Canvas.Brush.Color = clBlue;
  for (int I = 0; I < 6; ++I) {
    Canvas.Pen.Width = C.PenWidths[I % 2];
    Canvas.Ellipse(Places[I].X, Places[I].Y, Places[I].X + C.W, Places[I].Y + C.H);
  }
  ExpectImage([&](int X, int Y) {
    for (int I = 0; I < 6; ++I) {
      const long long L = Places[I].X, T = Places[I].Y, P = C.PenWidths[I % 2];
      if (!InEllipse(X, Y, L, T, C.W, C.H)) continue;
      return InEllipse(X, Y, L + P, T + P, C.W - 2 * P, C.H - 2 * P) ? clBlue : clRed;
    }
    return Paper;
  });
}

INSTANTIATE_TEST_SUITE_P(Sizes, QtCanvasKeptEllipse,
                         testing::Values(EllipseCase{"VertexDisk", 10, 10, {1, 3}},
                                         EllipseCase{"RingBox", 16, 16, {3, 1}},
                                         EllipseCase{"OddAndFlat", 41, 31, {1, 2}},
                                         EllipseCase{"Tall", 7, 20, {2, 3}},
                                         EllipseCase{"PenWiderThanHalf", 12, 9, {5, 1}}),
                         TCaseName());

TEST_F(QtCanvasTest, KeptTextLooksLikeTextDrawnByQtWhereverItGoes) {
  // The same scene drawn the plain way: a cell in the brush colour, the text
  // over it in black, without antialiasing.
  QImage Want = Image.copy();
  QPainter Plain(&Want);
  Plain.setRenderHint(QPainter::Antialiasing, false);
  Plain.setRenderHint(QPainter::TextAntialiasing, false);
  Plain.setFont(Canvas.Font());
  Plain.setPen(QColor(0, 0, 0));
  const QFontMetrics Metrics(Canvas.Font(), &Want);

  // A background of two colours, so the cells go over different pixels.
  Canvas.Pen.Color = Canvas.Brush.Color = clRed;
  Canvas.Rectangle(100, 0, 200, 50);
  Plain.fillRect(100, 0, 100, 50, TQtCanvas::ToQColor(clRed));

  struct Label {
    int X, Y;
    TColor Cell;
  };
  const Label Places[] = {{10, 10, Yellow},  {120, 20, clWhite}, {96, 44, Orange}, {-4, -5, clWhite},
                          {193, 94, Yellow}, {60, 70, clWhite},  {-9, 80, Yellow}, {150, -8, Orange}};
  const char* Texts[] = {"1.5", "-2E", "0,7"};
  for (int Round = 0; Round < 2; ++Round) {
    // The second round repeats the first from scratch, its texts made again.
    if (Round == 1) Canvas.ClearCaches();
    for (int I = 0; I < 8; ++I) {
      const Label& L = Places[I];
      const char* Text = Texts[(I + Round) % 3];
      Canvas.Brush.Color = L.Cell;
      Canvas.TextOut(L.X, L.Y, Text);
      const QString String = QString::fromLatin1(Text);
      Plain.fillRect(L.X, L.Y, Metrics.horizontalAdvance(String), Metrics.height(),
                     TQtCanvas::ToQColor(L.Cell));
      Plain.drawText(QPoint(L.X, L.Y + Metrics.ascent()), String);
    }
    if (Round == 0) {
      Plain.end();
      ExpectImage([&](int X, int Y) { return ColorOf(Want.pixel(X, Y)); });
      Plain.begin(&Want);
      Plain.setRenderHint(QPainter::Antialiasing, false);
      Plain.setRenderHint(QPainter::TextAntialiasing, false);
      Plain.setFont(Canvas.Font());
      Plain.setPen(QColor(0, 0, 0));
    }
  }
  Plain.end();
  ExpectImage([&](int X, int Y) { return ColorOf(Want.pixel(X, Y)); });
}

// Pixels written directly and lines stroked by the painter (which may wait
// until the pen changes) land in the order they were asked for.
TEST_F(QtCanvasTest, EveryPrimitiveCoversWhatWasDrawnBeforeIt) {
  Canvas.Pen = {Orange, 3};
  Canvas.MoveTo(10, 50);
  Canvas.LineTo(190, 50);
  Canvas.Pen.Color = Canvas.Brush.Color = clBlue;
  Canvas.Rectangle(40, 40, 60, 60);  // over the first line
  Canvas.Pen.Color = Orange;
  Canvas.MoveTo(50, 10);
  Canvas.LineTo(50, 90);  // over the rectangle
  Canvas.MoveTo(150, 10);
  Canvas.LineTo(150, 90);  // same pen as the line before
  Canvas.Brush.Color = Yellow;
  Canvas.TextOut(148, 20, "8");  // its cell over that line
  Canvas.Pen.Color = Canvas.Brush.Color = clLime;
  Canvas.Ellipse(140, 60, 160, 80);  // over it too
  Canvas.Pen.Color = Orange;
  Canvas.MoveTo(0, 70);
  Canvas.LineTo(200, 70);  // across the disk

  EXPECT_EQ(At(20, 50), Orange);
  EXPECT_EQ(At(45, 50), clBlue);
  EXPECT_EQ(At(50, 50), Orange);
  EXPECT_EQ(At(150, 55), Orange);
  EXPECT_EQ(At(150, 20), Yellow);  // the top row of the cell is above the digit
  EXPECT_EQ(At(150, 62), clLime);
  EXPECT_EQ(At(150, 70), Orange);
  EXPECT_EQ(At(150, 85), Orange);
}

// The scene may repaint several times before the picture is shown (timer
// ticks come faster than paint events): each repaint starts with a box over
// the whole image, so only the last picture may wait, and it alone is drawn.
TEST_F(QtCanvasTest, RepaintsBeforeFinishKeepOnlyTheLastPicture) {
  const auto Picture = [&](int Shift) {
    Canvas.Pen = {clWhite, 1};
    Canvas.Brush.Color = clWhite;
    Canvas.Rectangle(-1, -1, Image.width() + 1, Image.height() + 1);
    Canvas.Pen = {Orange, 3};
    for (int I = 0; I < 20; ++I) {
      Canvas.MoveTo(Shift + I * 7, 5);
      Canvas.LineTo(Shift + 150 - I * 3, 95);
    }
    Canvas.Pen.Color = Canvas.Brush.Color = clBlue;
    Canvas.Ellipse(Shift + 20, 20, Shift + 30, 30);
  };
  Picture(0);
  const std::size_t OnePicture = Canvas.Pending();
  for (int Shift = 1; Shift <= 30; ++Shift) Picture(Shift);
  EXPECT_EQ(Canvas.Pending(), OnePicture);
  Canvas.Finish();
  const QImage Piled = Image.copy();

  Image.fill(TQtCanvas::ToQColor(Paper));
  Picture(30);
  Canvas.Finish();
  EXPECT_EQ(Piled, Image) << "the piled-up repaints end as the last one alone";

  // A box that leaves one column out keeps what lies under it.
  Picture(0);
  Canvas.Pen = {clWhite, 1};
  Canvas.Rectangle(1, -1, Image.width() + 1, Image.height() + 1);
  EXPECT_EQ(Canvas.Pending(), OnePicture + 1);
}

TEST(QtCanvas, RefusesAnImageOfAnotherFormatAndLeavesItAsItWas) {
  QImage Image(20, 10, QImage::Format_ARGB32);
  Image.fill(qRgb(1, 2, 3));
  const QImage Before = Image.copy();
  TQtCanvas Canvas(Image);
  Canvas.Pen = {clRed, 3};
  EXPECT_THROW(Canvas.Rectangle(0, 0, 5, 5), std::logic_error);
  EXPECT_THROW(Canvas.Ellipse(0, 0, 5, 5), std::logic_error);
  EXPECT_THROW(Canvas.TextOut(0, 0, "1"), std::logic_error);
  Canvas.MoveTo(0, 0);
  EXPECT_THROW(Canvas.LineTo(19, 9), std::logic_error);
  Canvas.Finish();
  EXPECT_EQ(Image, Before);
}

// ---- Far outside the image ------------------------------------------------

TEST_F(QtCanvasTest, ShapesFarOutsideTheImageLeaveItUntouched) {
  Canvas.Pen = {clRed, 3};
  Canvas.Brush.Color = clBlue;
  const int Far = 2000000000;
  for (int X : {-Far, INT_MIN, Far, INT_MAX, -30, 230})
    for (int Y : {-Far, INT_MIN, Far, INT_MAX, -30, 130, 50}) {
      if (Y == 50 && X != -30 && X != 230) continue;
      const int X2 = X > INT_MAX - 10 ? INT_MAX : X + 10, Y2 = Y > INT_MAX - 10 ? INT_MAX : Y + 10;
      Canvas.Rectangle(X, Y, X2, Y2);
      Canvas.Ellipse(X, Y, X2, Y2);
      Canvas.TextOut(X, Y, "123");
      Canvas.MoveTo(X, Y);
      Canvas.LineTo(X2, Y2);
    }
  // Lines whose whole length stays outside, though their ends are on every side.
  Canvas.MoveTo(-Far, -5);
  Canvas.LineTo(Far, -5);
  Canvas.MoveTo(INT_MIN, INT_MIN);
  Canvas.LineTo(INT_MIN, INT_MAX);
  Canvas.MoveTo(-Far, 300);
  Canvas.LineTo(Far, 900);
  ExpectImage([](int, int) { return Paper; });
}

TEST_F(QtCanvasTest, EllipseFarLargerThanTheImageFillsIt) {
  Canvas.Pen.Color = clRed;
  Canvas.Brush.Color = clBlue;
  Canvas.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
  ExpectImage([](int, int) { return clBlue; });
}

}  // namespace
