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
// avoid QPainter where they can. On a plain 32-bit RGB image (the only kind
// the program paints on) rows of rectangles and ellipses are written straight
// into the scanlines, the rows of an ellipse come from a table made once per
// box size, and a text is rendered once into a scratch image and kept as the
// size of its cell and the runs of its black pixels, which are then copied
// into place (the glyphs are one-bit, so they look the same on any cell).
// Any other image is painted with QPainter alone, with the same pixels.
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
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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

  // Forgets the kept texts and ellipse rows; they are made again on next use.
  // Nothing painted changes.
  void ClearCaches();

  // The font text is written in: the application's default font at 8 points.
  const QFont& Font() const { return FFont; }

  static QColor ToQColor(TColor Color);

 private:
  // The pixels of the image, when they may be written directly.
  struct TSurface {
    std::uint32_t* Bits = nullptr;
    qsizetype Stride = 0;  // in pixels
    int Width = 0, Height = 0;
    std::uint32_t* Row(long long Y) const { return Bits + Y * Stride; }
  };
  // One row of an ellipse, as pixel offsets from the left edge of its box:
  // the outline from A to Z, the inside from C to D (all inclusive). A > Z
  // for a row with no pixels, C > D for a row with no inside.
  struct TEllipseRow {
    int A, Z, C, D;
  };
  struct TEllipseRows {
    std::vector<TEllipseRow> Rows;  // one per row of the box
  };
  // A text as it is painted: its cell, and the runs of black pixels of its
  // glyphs, relative to the top-left corner of the cell.
  struct TTextRun {
    int Y, X1, X2;  // pixels X1 .. X2 - 1 of row Y
  };
  struct TTextCell {
    int Width = 0, Height = 0;
    bool Kept = false;  // false: the glyphs are drawn by the painter every time
    std::vector<TTextRun> Runs;
  };

  QPainter& Painter();
  const QFontMetrics& Metrics();
  void ApplyPen(const TPen& Wanted);
  // Draws the lines waiting for the painter.
  void FlushLines();
  // The pixels of the image, or false when it is not a plain 32-bit RGB image.
  bool Surface(TSurface& Out);
  // Fills the pixel rectangle [X1, X2) x [Y1, Y2), already inside the image.
  void FillSpan(int X1, int Y1, int X2, int Y2, TColor Color);
  void FillClipped(long long X1, long long Y1, long long X2, long long Y2, TColor Color);
  void FillClipped(const TSurface& Pixels, long long X1, long long Y1, long long X2, long long Y2,
                   std::uint32_t Pixel);
  const TEllipseRows* EllipseRowsOf(long long W, long long H, long long P);
  const TTextCell& TextCellOf(const std::string& Text);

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

  std::unordered_map<std::uint64_t, std::unique_ptr<TEllipseRows>> FEllipses;
  std::uint64_t FLastEllipseKey[2] = {0, 0};
  const TEllipseRows* FLastEllipse[2] = {nullptr, nullptr};
  std::unordered_map<std::string, TTextCell> FTexts;  // made with FMetrics at FTextDpm
  int FTextDpmX = 0, FTextDpmY = 0;                   // the resolution of the image the texts were made for
};
