// Wide lines written straight into the pixels must be exactly the lines Qt's
// painter draws for the same clipped segment with a flat-capped pen: checked
// on many random segments (inside, crossing the edges, with far-off ends,
// level, upright and short), every pen width from 2 up, random colours; and
// the same lines drawn band by band, and every pixel within the bounds the
// canvas gives the line.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <sstream>

#include "CaseName.h"
#include "platform/qt/QtCanvas.h"
#include "platform/core/Raster.h"

namespace {

constexpr QRgb Paper = 0xFF0A141E;

// The lines as the canvas drew them before it had a rasterizer of its own:
// clipped to the image grown by the pen width and 2, then stroked by QPainter.
void PainterLine(QImage& Image, int X0, int Y0, int X1, int Y1, int Width, TColor Color) {
  double Ax = X0, Ay = Y0, Bx = X1, By = Y1;
  const double Margin = Width + 2.0;
  if ((Ax == Bx && Ay == By) ||
      !ClipSegment(Ax, Ay, Bx, By, -Margin, -Margin, Image.width() + Margin, Image.height() + Margin))
    return;
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setPen(QPen(TQtCanvas::ToQColor(Color), Width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  const QLineF Line(Ax, Ay, Bx, By);
  Painter.drawLines(&Line, 1);
}

// Where the two images differ, as a short text; empty when they are the same.
std::string Difference(const QImage& Got, const QImage& Want) {
  if (Got == Want) return "";
  std::ostringstream Out;
  int Count = 0;
  for (int Y = 0; Y < Got.height(); ++Y)
    for (int X = 0; X < Got.width(); ++X)
      if (Got.pixel(X, Y) != Want.pixel(X, Y) && ++Count <= 4)
        Out << " (" << X << "," << Y << ") " << std::hex << Got.pixel(X, Y) << " not " << Want.pixel(X, Y)
            << std::dec;
  Out << " in " << Count << " pixels";
  return Out.str();
}

// Random segments of the kinds that take different paths through the rasterizer.
class TSegments {
 public:
  TSegments(int Width, int Height, unsigned Seed) : FW(Width), FH(Height), FRandom(Seed) {}
  // Kind 0..6, see below.
  void Next(int Kind, int& X0, int& Y0, int& X1, int& Y1) {
    X0 = Near(FW), Y0 = Near(FH), X1 = Near(FW), Y1 = Near(FH);
    switch (Kind) {
      case 0:  // both ends near the image
        break;
      case 1:  // one end far off
        X1 = Far(), Y1 = Far();
        break;
      case 2:  // both ends far off, some crossing the image
        X0 = Far(), Y0 = Far(), X1 = -X0 + Near(40), Y1 = -Y0 + Near(40);
        break;
      case 3:  // level, or one row off level
        Y1 = Y0 + Pick(-1, 1);
        break;
      case 4:  // upright, or one column off
        X1 = X0 + Pick(-1, 1);
        break;
      case 5:  // short
        X1 = X0 + Pick(-3, 3), Y1 = Y0 + Pick(-3, 3);
        break;
      default:  // the extremes of int
        X0 = Pick(0, 1) ? INT_MIN : INT_MAX;
        Y1 = Pick(0, 1) ? INT_MIN : INT_MAX;
        break;
    }
  }
  int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

 private:
  int Near(int Size) { return Pick(-12, Size + 12); }
  int Far() { return Pick(0, 1) ? Pick(-2000000000, 2000000000) : Pick(-3000, 3000); }
  int FW, FH;
  std::mt19937 FRandom;
};

struct SizeCase {
  const char* Name;
  int Width, Height, Segments;
};

class WideLineAgainstQt : public testing::TestWithParam<SizeCase> {};

TEST_P(WideLineAgainstQt, HasExactlyThePixelsOfQtsLine) {
  const SizeCase& C = GetParam();
  QImage Got(C.Width, C.Height, QImage::Format_RGB32), Want(C.Width, C.Height, QImage::Format_RGB32);
  QImage Banded(C.Width, C.Height, QImage::Format_RGB32);
  TQtCanvas Canvas(Got);
  TSegments Segments(C.Width, C.Height, 20261216u + unsigned(C.Width));
  int Failures = 0;
  for (int I = 0; I < C.Segments && Failures < 5; ++I) {
    int X0, Y0, X1, Y1;
    const int Kind = I % 7;
    Segments.Next(Kind, X0, Y0, X1, Y1);
    const int Width = 2 + I % 7;  // the springs are 3 wide
    const TColor Color = RGB(Segments.Pick(0, 255), Segments.Pick(0, 255), Segments.Pick(0, 255));
    Got.fill(Paper);
    Want.fill(Paper);
    Canvas.Pen = {Color, Width};
    Canvas.MoveTo(X0, Y0);
    Canvas.LineTo(X1, Y1);
    Canvas.Finish();
    PainterLine(Want, X0, Y0, X1, Y1, Width, Color);
    // The same line drawn band by band, the bands a few rows high.
    Banded.fill(Paper);
    double Ax = X0, Ay = Y0, Bx = X1, By = Y1;
    const double Margin = Width + 2.0;
    if (ClipSegment(Ax, Ay, Bx, By, -Margin, -Margin, C.Width + Margin, C.Height + Margin))
      for (int Row = 0; Row < C.Height;) {
        TPixels Band{reinterpret_cast<std::uint32_t*>(Banded.bits()),
                     Banded.bytesPerLine() / 4,
                     C.Width,
                     C.Height,
                     Row,
                     std::min(C.Height, Row + 1 + I % 5)};
        WideLine(Band, Ax, Ay, Bx, By, Width, PixelOf(Color));
        Row = Band.RowEnd;
      }
    std::string Diff = Difference(Got, Want);
    if (Diff.empty() && !(Banded == Want)) Diff = " in bands:" + Difference(Banded, Want);
    // Every pixel lies in the line's bounds, of the ends and of the clipped
    // segment: the bands skip a line by them, and a line counts as hidden
    // when they are covered.
    if (Diff.empty()) {
      const TPixelBox Ends = WideLineBounds(X0, Y0, X1, Y1, Width);
      Ax = X0, Ay = Y0, Bx = X1, By = Y1;
      const bool Clipped = ClipSegment(Ax, Ay, Bx, By, -Margin, -Margin, C.Width + Margin, C.Height + Margin);
      const TPixelBox Segment = WideLineBounds(Ax, Ay, Bx, By, double(Width));
      for (int Y = 0; Y < C.Height && Diff.empty(); ++Y)
        for (int X = 0; X < C.Width && Diff.empty(); ++X)
          if (Got.pixel(X, Y) != Paper &&
              (!Clipped || X < Ends.L || X >= Ends.R || Y < Ends.T || Y >= Ends.B || X < Segment.L ||
               X >= Segment.R || Y < Segment.T || Y >= Segment.B))
            Diff = " pixel (" + std::to_string(X) + "," + std::to_string(Y) + ") lies outside the bounds";
    }
    if (!Diff.empty()) {
      ++Failures;
      ADD_FAILURE() << "segment " << I << " kind " << Kind << " (" << X0 << "," << Y0 << ")-(" << X1 << ","
                    << Y1 << ") width " << Width << ":" << Diff;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Images, WideLineAgainstQt,
                         testing::Values(SizeCase{"Small", 67, 43, 40000}, SizeCase{"Window", 679, 530, 1500},
                                         SizeCase{"OneRow", 50, 1, 3000}),
                         TCaseName());

}  // namespace
