#pragma once
// The canvas of a QImage: paints the primitives of TCanvas with a QPainter,
// without antialiasing, so every pixel is either untouched or set to a pen,
// brush or text colour.
//
// One painter stays active across calls, since the scene paints tens of
// thousands of primitives per repaint; Finish() ends it and must be called
// before the image is read, resized or shown. The next primitive begins a
// new one. The canvas never outlives or replaces its image; whoever owns the
// image changes it only after Finish().
//
// Rectangles and ellipses are rasterized here as rows of pixels, so their
// pixels follow the rules of Canvas.h exactly: the box is [X1, X2) x [Y1, Y2);
// an ellipse holds the pixels whose centres lie inside the inscribed ellipse;
// the outline is the band of the shape not covered by the same shape shrunk by
// the pen width on every side (so it lies inside the box); the rest is
// brush. Lines are solid strokes of the pen width centred on the segment,
// with flat ends (a 1-pixel line leaves its end point out), clipped in
// floating point before Qt sees them, so coordinates anywhere in the int range
// are safe. Text is black on a cell of the brush colour, without antialiasing.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <optional>

#include "platform/Canvas.h"

class TQtCanvas : public TCanvas {
 public:
  // Paints on Image, which must outlive the canvas.
  explicit TQtCanvas(QImage& Image);
  ~TQtCanvas() override;
  TQtCanvas(const TQtCanvas&) = delete;
  TQtCanvas& operator=(const TQtCanvas&) = delete;

  void Reset() override;
  void Rectangle(int X1, int Y1, int X2, int Y2) override;
  void Ellipse(int X1, int Y1, int X2, int Y2) override;
  void LineTo(int X, int Y) override;
  void TextOut(int X, int Y, const std::string& Text) override;

  // Ends the active painter, if any, so the image may be read or replaced.
  void Finish();

  // The font text is written in: the application's default font at 8 points.
  const QFont& Font() const { return FFont; }

  static QColor ToQColor(TColor Color);

 private:
  QPainter& Painter();
  const QFontMetrics& Metrics();
  void ApplyPen(const TPen& Wanted);
  // Fills the pixel rectangle [X1, X2) x [Y1, Y2), already inside the image.
  void FillSpan(int X1, int Y1, int X2, int Y2, TColor Color);
  void FillClipped(long long X1, long long Y1, long long X2, long long Y2, TColor Color);

  QImage& FImage;
  QPainter FPainter;
  QFont FFont;
  std::optional<QFontMetrics> FMetrics;  // for FFont on FImage; made on first use
  // The pen last handed to the painter (colour, width); empty when unknown.
  std::optional<TPen> FPainterPen;
};
