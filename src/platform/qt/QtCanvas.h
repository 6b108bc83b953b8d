#pragma once
// The canvas of a QImage: paints the primitives of TCanvas without
// antialiasing, so every pixel is either untouched or set to a pen, brush or
// text colour.
//
// Every primitive is rasterized here as rows of pixels written straight into
// the scanlines, so its pixels follow the rules of Canvas.h exactly: the box
// is [X1, X2) x [Y1, Y2); an ellipse holds the pixels whose centres lie inside
// the inscribed ellipse; the outline is the band of the shape not covered by
// the same shape shrunk by the pen width on every side (so it lies inside the
// box); the rest is brush. Lines are solid strokes of the pen width centred
// on the segment, with flat ends (a 1-pixel line leaves its end point out),
// clipped in floating point first, so coordinates anywhere in the int range
// are safe; their pixels are those Qt's raster engine gives the same clipped
// segment. Text is black on a cell of the brush colour, without antialiasing.
//
// The scene repaints everything every few milliseconds, so the hot paths
// avoid QPainter: the canvas paints only plain 32-bit RGB images (the
// program's format; any other is refused with an exception), and the
// geometry comes from Raster.h and the kept text cells of TextCells.h.
//
// Primitives are not drawn when they are asked for but kept in a list (a
// display list, drawn deferred), in order, and drawn when Finish() comes (or
// before anything that needs the painter). A large list is drawn by the threads of a worker pool, each
// thread a band of rows, drawing every primitive of the list in order
// clipped to its band; every primitive works out its shape against the whole
// image, so each pixel ends exactly as in drawing on one thread. The bands
// are cut so that each holds about the same work (load balancing: a scene is
// rarely spread evenly over the image), by an estimate each primitive adds to the rows it
// covers as it is listed. Small lists are drawn on the calling thread.
//
// Between two Finish() calls the image keeps its size, format and
// resolution (its owner changes it only after Finish), so the canvas reads
// them once and keeps them until the next Finish() or Reset().
//
// A painter is used only for what has no rasterizer of its own here: lines
// one pixel wide and text whose glyphs cannot be kept. The list is drawn
// before it paints, so all writes land in the order they were asked for.
// Finish() draws the list, ends the painter and must be called before the
// image is read, resized or shown. The canvas never outlives or replaces its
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

#include "platform/core/Canvas.h"
#include "platform/core/Raster.h"
#include "platform/qt/TextCells.h"
#include "platform/core/WorkerPool.h"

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

  // Draws the primitives waiting in the list and ends the active painter,
  // if any, so the image may be read or replaced.
  void Finish();

  // Draws with the threads of Pool (null: the program's shared pool), in as
  // many bands as the pool has threads when the list holds at least
  // MinimumPerBand primitives for each, else on the calling thread.
  void SetPool(TWorkerPool* Pool, int MinimumPerBand = DefaultMinimumPerBand);
  static constexpr int DefaultMinimumPerBand = 2000;

  // Forgets the kept texts and ellipse rows; they are made again on next use.
  // Nothing painted changes.
  void ClearCaches();

  // How many primitives wait on the list for Finish().
  std::size_t Pending() const { return FList.size(); }

  // The font text is written in: the application's default font at 8 points.
  const QFont& Font() const { return FFont; }

  static QColor ToQColor(TColor Color);

 private:
  // A primitive waiting to be drawn, with the rows it may touch.
  struct TArea {
    long long L, T, R, B, P;
    const void* Shape;  // kept ellipse rows (or null) or text runs
  };
  struct TSegment {
    double X0, Y0, X1, Y1, Width;
  };
  struct TCommand {
    enum TKind : std::uint8_t { BoxKind, EllipseKind, LineKind, TextKind } Kind;
    int Top, Bottom;  // rows Top .. Bottom - 1 of the image at most
    std::uint32_t Pen, Brush;
    union {
      TArea Area;
      TSegment Segment;
    };
  };

  // Puts a box or ellipse of the current pen and brush on the list; null
  // when nothing of it is in the image.
  TCommand* AddArea(TCommand::TKind Kind, int X1, int Y1, int X2, int Y2);
  // Counts Cost, an estimate of the time a primitive takes on each row,
  // for the rows Top .. Bottom - 1.
  void AddWork(int Top, int Bottom, long long Cost);
  // The first row of each of Bands bands of about equal work, and the end.
  std::vector<int> BandRows(int Bands, int Height) const;
  // Draws the list into the rows of Band.
  void DrawList(const TPixels& Band) const;
  // Draws and empties the list; the caches may start over afterwards.
  void FlushList();
  QPainter& Painter();
  const QFontMetrics& Metrics();
  void ApplyPen(const TPen& Wanted);
  // The pixels of the image, all rows writable; false for an empty image.
  // An image of another format is refused with std::logic_error, or with
  // false when Refuse is false.
  bool Surface(TPixels& Out, bool Refuse = true);
  // The same without the pixels (which, asked for, make a shared image its
  // own copy: Qt's copy-on-write detach), read from the image again.
  bool Size(TPixels& Out, bool Refuse = true) const;
  // The image as it stands until the next Finish() or Reset(), read on
  // first use: its size (no pixels; Paints false for an empty image) and
  // resolution in dots per metre. An image of another format is refused
  // with std::logic_error.
  struct TKnownImage {
    bool Paints;
    TPixels Size;
    int DpmX, DpmY;
  };
  const TKnownImage& Known();
  // Empties the list of primitives waiting to be drawn, without drawing them.
  void DropList();

  QImage& FImage;
  QPainter FPainter;
  QFont FFont;
  std::optional<QFontMetrics> FMetrics;  // for FFont on FImage; made on first use
  // The pen last handed to the painter (colour, width); empty when unknown.
  std::optional<TPen> FPainterPen;

  TEllipseRaster FEllipses;
  TTextCells FTexts;
  std::vector<TCommand> FList;
  // Work per row as a difference array (each entry the difference from the
  // row above; its prefix sums give the work), one more entry than the image
  // has rows; empty when the list is.
  std::vector<long long> FWork;
  std::optional<TKnownImage> FKnown;
  TWorkerPool* FPool = nullptr;
  int FMinimumPerBand = DefaultMinimumPerBand;
};
