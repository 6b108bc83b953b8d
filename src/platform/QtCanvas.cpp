#include "platform/QtCanvas.h"

#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>
#include <stdexcept>

#include "platform/VectorState.h"

namespace {

// Pens wider than this are drawn this wide; nothing in the program comes near.
constexpr int MaxPenWidth = 1 << 12;

int PenWidthOf(const TPen& Pen) { return std::clamp(Pen.Width, 1, MaxPenWidth); }

QFont DefaultFont() {
  QFont Font = QGuiApplication::font();
  Font.setPointSize(8);
  Font.setStyleStrategy(QFont::NoAntialias);  // text pixels are text colour or untouched
  return Font;
}

}  // namespace

TQtCanvas::TQtCanvas(QImage& Image) : FImage(Image), FFont(DefaultFont()) {}

TQtCanvas::~TQtCanvas() { Finish(); }

QColor TQtCanvas::ToQColor(TColor Color) {
  return QColor(GetRValue(Color), GetGValue(Color), GetBValue(Color));
}

void TQtCanvas::Finish() {
  if (FPainter.isActive()) FPainter.end();
  FPainterPen.reset();
  ClearVectorState();  // after whatever Qt drew, before the scene computes again
}

void TQtCanvas::ClearCaches() {
  FEllipses.Clear();
  FTexts.Clear();
}

QPainter& TQtCanvas::Painter() {
  if (!FPainter.isActive()) {
    FPainter.begin(&FImage);
    PrepareTextPainter(FPainter, FFont);
    FPainterPen.reset();
  }
  return FPainter;
}

void TQtCanvas::Reset() {
  TCanvas::Reset();
  FFont = DefaultFont();
  FMetrics.reset();
  FTexts.Clear();  // their cells were measured with the old metrics
  if (FPainter.isActive()) FPainter.setFont(FFont);
}

bool TQtCanvas::Surface(TPixels& Out) {
  if (FImage.width() <= 0 || FImage.height() <= 0) return false;
  if (FImage.format() != QImage::Format_RGB32 || FImage.devicePixelRatio() != 1.0)
    throw std::logic_error("The canvas paints only 32-bit RGB images at a device pixel ratio of 1");
  Out.Width = FImage.width();
  Out.Height = FImage.height();
  Out.RowBegin = 0;
  Out.RowEnd = Out.Height;
  Out.Bits = reinterpret_cast<std::uint32_t*>(FImage.bits());
  Out.Stride = FImage.bytesPerLine() / qsizetype(sizeof(std::uint32_t));
  return true;
}

void TQtCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  const long long L = std::min(X1, X2), R = std::max(X1, X2);
  const long long T = std::min(Y1, Y2), B = std::max(Y1, Y2);
  TPixels Pixels;
  if (!Surface(Pixels) || R <= 0 || B <= 0 || L >= Pixels.Width || T >= Pixels.Height || L == R || T == B)
    return;
  FillFramedBox(Pixels, L, T, R, B, PenWidthOf(Pen), PixelOf(Pen.Color), PixelOf(Brush.Color));
}

void TQtCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  const long long L = std::min(X1, X2), R = std::max(X1, X2);
  const long long T = std::min(Y1, Y2), B = std::max(Y1, Y2);
  TPixels Pixels;
  if (!Surface(Pixels) || R <= 0 || B <= 0 || L >= Pixels.Width || T >= Pixels.Height || L == R || T == B)
    return;
  FEllipses.Draw(Pixels, L, T, R, B, PenWidthOf(Pen), PixelOf(Pen.Color), PixelOf(Brush.Color));
}

void TQtCanvas::ApplyPen(const TPen& Wanted) {
  if (FPainterPen && FPainterPen->Color == Wanted.Color && FPainterPen->Width == Wanted.Width) return;
  // Flat caps: a line ends at its end point (a 1-pixel line leaves that point out).
  Painter().setPen(
      QPen(ToQColor(Wanted.Color), PenWidthOf(Wanted), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  FPainterPen = Wanted;
}

void TQtCanvas::LineTo(int X, int Y) {
  double X0 = FPenPos.X, Y0 = FPenPos.Y, X1 = X, Y1 = Y;
  FPenPos = {X, Y};
  TPixels Pixels;
  if (!Surface(Pixels) || (X0 == X1 && Y0 == Y1)) return;
  // Clip to a box a little larger than the image, so the cut ends and their
  // caps stay out of sight, and the rasterizer only ever sees small coordinates.
  const int Width = PenWidthOf(Pen);
  const double Margin = Width + 2.0;
  if (!ClipSegment(X0, Y0, X1, Y1, -Margin, -Margin, Pixels.Width + Margin, Pixels.Height + Margin)) return;
  if (Width > 1) {
    WideLine(Pixels, X0, Y0, X1, Y1, Width, PixelOf(Pen.Color));
    return;
  }
  // A 1-pixel line has rules of its own; Qt draws it.
  ApplyPen(Pen);
  Painter().drawLine(QLineF(X0, Y0, X1, Y1));
}

const QFontMetrics& TQtCanvas::Metrics() {
  if (!FMetrics) FMetrics.emplace(FFont, &FImage);
  return *FMetrics;
}

void TQtCanvas::TextOut(int X, int Y, const std::string& Text) {
  TPixels Pixels;
  if (Text.empty() || !Surface(Pixels)) return;
  Metrics();  // made at the first text, whether it shows or not
  if (X >= Pixels.Width || Y >= Pixels.Height) return;
  const TTextCells::TCell& Cell =
      FTexts.CellOf(Text, FFont, Metrics(), FImage.dotsPerMeterX(), FImage.dotsPerMeterY());
  const long long Right = (long long)X + Cell.Width, Bottom = (long long)Y + Cell.Height;
  if (Right <= 0 || Bottom <= 0) return;
  FillBox(Pixels, X, Y, Right, Bottom, PixelOf(Brush.Color));
  if (!Cell.Kept) {
    ApplyPen(TPen{clBlack, 1});
    Painter().drawText(QPoint(X, Y + Metrics().ascent()),
                       QString::fromUtf8(Text.data(), qsizetype(Text.size())));
    return;
  }
  FillRuns(Pixels, X, Y, Cell.Runs, PixelOf(clBlack));
}
