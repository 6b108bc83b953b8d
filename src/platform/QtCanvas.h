#pragma once
// The canvas of a QImage: paints the primitives of TCanvas without
// antialiasing, so every pixel is either untouched or set to a pen, brush or
// text colour.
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
//
// The scene repaints everything every few milliseconds, so the hot paths
// avoid QPainter: the canvas paints only plain 32-bit RGB images (the
// program's format; any other is refused with an exception), and rectangles,
// ellipses and texts are written straight into the scanlines by the raster
// geometry of Raster.h and the kept text cells of TextCells.h.
//
// One painter stays active across calls for what still goes through Qt
// (lines, and text that cannot be kept). Lines drawn one after another with
// the same pen are handed to it together, when the pen changes or any other
// primitive comes; the raster engine writes what it is handed into the image
// before the call returns, so direct writes and painter writes land in the
// order they were asked for. Finish() draws what is pending, ends the painter
// and must be called before the image is read, resized or shown. The next
// primitive begins a new one. The canvas never outlives or replaces its
// image; whoever owns the image changes it only after Finish().
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Raster.h"
#include "platform/TextCells.h"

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

  // Forgets the kept texts and ellipse rows; they are made again on next use.
  // Nothing painted changes.
  void ClearCaches();

  // The font text is written in: the application's default font at 8 points.
  const QFont& Font() const { return FFont; }

  static QColor ToQColor(TColor Color);

 private:
  QPainter& Painter();
  const QFontMetrics& Metrics();
  void ApplyPen(const TPen& Wanted);
  // Draws the lines waiting for the painter.
  void FlushLines();
  // The pixels of the image, all rows writable; false for an empty image.
  // Throws std::logic_error for an image of another format.
  bool Surface(TPixels& Out);

  QImage& FImage;
  QPainter FPainter;
  QFont FFont;
  std::optional<QFontMetrics> FMetrics;  // for FFont on FImage; made on first use
  // The pen last handed to the painter (colour, width); empty when unknown.
  std::optional<TPen> FPainterPen;
  // Pens by width and colour: handing the painter a pen it has seen before
  // costs no allocation, and the springs of a scene share a few hundred colours.
  std::unordered_map<std::uint64_t, QPen> FPens;
  std::vector<QLineF> FPendingLines;  // clipped, in the painter's pen, not drawn yet

  TEllipseRaster FEllipses;
  TTextCells FTexts;
};
