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
// are cut by work (load balancing: a scene is rarely spread evenly over the
// image), by an estimate each primitive adds to the rows it covers as it is
// listed, each band taking the share of it that the times of the bands
// before have shown it to manage (WorkBalance.h). Small lists are drawn on
// the calling thread.
//
// Between two Finish() calls the image keeps its size, format and
// resolution (its owner changes it only after Finish), so the canvas reads
// them once and keeps them until the next Finish() or Reset().
//
// The list may be made in parts, by several threads at once (BeginParts,
// Canvas.h): each part lists into a list of its own, with its own work per
// row, looking the kept ellipse rows and text cells up without changing
// them; a shape not yet kept, and anything that needs the painter, waits in
// its part until EndParts, which makes it on the calling thread. The parts'
// lists then follow the list in order and are drawn with it.
//
// The picture kept: a picture that begins with a box over the whole image
// and a few more boxes (the scene's background and ground band: its base)
// leaves the image holding the base everywhere outside the box of what was
// drawn after it. When the next picture begins with the same base and the
// image has not been written by anyone else since (its cache key), the base
// is drawn only inside that box: every pixel outside it already holds it.
// The pixels are the same as drawing the base whole; a small scene's
// picture then costs its own size, not the image's. A picture whose list
// is, command for command, the list of the picture the image holds (a
// scene at rest) is not drawn at all. What each drawing
// changed is told (TakeChanged), so that only that much is shown again.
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
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Canvas.h"
#include "platform/core/CoverMask.h"
#include "platform/core/Raster.h"
#include "platform/qt/TextCells.h"
#include "platform/core/WorkBalance.h"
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

  bool BeginParts(int Parts) override;
  TCanvas& Part(int Index) override;
  void EndParts() override;
  // Marks the pixels the sealed parts' boxes, kept ellipses and text cells
  // set (each of them sets every pixel of its shape), by the threads of the
  // pool, each a share of the parts; a wide line of a part below them is
  // hidden when the box that holds all its pixels is marked. Each thread
  // marks its parts from their last command back, and a command whose every
  // pixel the commands after it have marked already (all of them opaque, all
  // drawn later) is left out of the picture: in a crowded scene most vertex
  // disks and labels lie under later ones.
  void SealParts(int From) override;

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

  // Draws the calls at Scale image pixels to each unit of their coordinates
  // (a screen's device pixel ratio times a zoom): a point P goes to P x
  // Scale rounded to the nearest pixel (halves to even), a box keeps its
  // corner there and takes its size times Scale rounded, so that equal
  // shapes stay equal wherever they are; a line runs between its ends times
  // Scale, unrounded; pen widths are times Scale rounded (at least 1); the
  // text's corner is a point and its font is Scale times as large. Every
  // shape keeps the raster rules above (no smoothing). At 1, the default,
  // every pixel is what the calls give unscaled. Scale must be positive.
  void SetScale(double Scale);
  double Scale() const { return FScale; }

  // How many primitives wait on the list for Finish().
  std::size_t Pending() const;

  // The boxes of the image's pixels written since the last call (after
  // Finish, all of what was listed): every other pixel is as it was then.
  // Everything when the canvas cannot tell (a new image, another scale).
  struct TChanged {
    bool All = false;
    std::vector<TPixelBox> Boxes;  // when not All; empty: nothing changed
  };
  TChanged TakeChanged();

  // The font text is written in: the application's default font at 8 points.
  const QFont& Font() const { return FFont; }

  static QColor ToQColor(TColor Color);

 private:
  // A primitive waiting to be drawn, with the rows it may touch.
  struct TArea {
    long long L, T, R, B, P;
    const void* Shape;  // kept ellipse rows (or null), or the text's kept cell
  };
  struct TSegment {
    double X0, Y0, X1, Y1, Width;
  };
  struct TCommand {
    // DeferredKind: listed by a part, made at EndParts (Area.P numbers it
    // among the part's deferred calls); never drawn as such.
    enum TKind : std::uint8_t { BoxKind, EllipseKind, LineKind, TextKind, DeferredKind } Kind;
    // Of the picture's base (a box; Area.Shape, when set, the TPixelBox it
    // is drawn within): left out of the box of what is drawn over the base.
    bool Base = false;
    int Top, Bottom;  // rows Top .. Bottom - 1 of the image at most
    std::uint32_t Pen, Brush;
    union {
      TArea Area;
      TSegment Segment;
    };
  };

  // The image as it stands until the next Finish() or Reset(), read on
  // first use: its size (no pixels; Paints false for an empty image) and
  // resolution in dots per metre. An image of another format is refused
  // with std::logic_error.
  struct TKnownImage {
    bool Paints;
    TPixels Size;
    int DpmX, DpmY;
    double Scale;  // the canvas's
  };
  // A box of the calls' coordinates in the image's pixels.
  static TPixelBox ScaledBox(const TKnownImage& Image, int X1, int Y1, int X2, int Y2);
  // The rows Top .. Bottom - 1 that the commands of one chunk of a list
  // (ChunkCommands of them, the last chunk fewer) touch at most: a band of
  // rows passes over a chunk outside it without reading its commands, which
  // another core may have listed. Empty (Top >= Bottom) for none.
  struct TSpan {
    int Top, Bottom;
  };
  static constexpr std::size_t ChunkCommands = 128;
  // A list of primitives with the spans of its chunks (a chunk without a
  // span is read whatever the band).
  struct TSpannedList {
    std::vector<TCommand> List;
    std::vector<TSpan> Spans;
  };
  // A list of primitives and the work it puts on each row, as a difference
  // array (each entry the difference from the row above; its prefix sums
  // give the work), one more entry than the image has rows; empty when
  // nothing is listed.
  struct TListing : TSpannedList {
    std::vector<long long> Work;
    void Clear() {
      List.clear();
      Spans.clear();
      Work.clear();
    }
    // Widens the span of the chunk of command At to rows Top .. Bottom - 1.
    void Spread(std::size_t At, int Top, int Bottom) {
      if (Top >= Bottom) return;
      const std::size_t Chunk = At / ChunkCommands;
      if (Spans.size() <= Chunk) Spans.resize(Chunk + 1, TSpan{INT_MAX, INT_MIN});  // empty
      TSpan& Span = Spans[Chunk];
      Span.Top = std::min(Span.Top, Top);
      Span.Bottom = std::max(Span.Bottom, Bottom);
    }
    // The list and its spans, leaving this listing empty.
    TSpannedList Take();
  };
  class TPart;

  // Puts a box or ellipse of Pen and Brush on To; null when nothing of it
  // is in the image.
  static TCommand* ListArea(TListing& To, const TKnownImage& Image, TCommand::TKind Kind, const TPen& Pen,
                            const TBrush& Brush, int X1, int Y1, int X2, int Y2);
  // Clips the segment from (X0, Y0) to (X1, Y1) for Pen; false when nothing
  // of it is near the image. A pen wider than 1 lists the line on To.
  static bool ListLine(TListing& To, const TKnownImage& Image, const TPen& Pen, double& X0, double& Y0,
                       double& X1, double& Y1);
  // Puts the text of a kept Cell at (X, Y) on To, its cell filled with
  // Brush; null when nothing of it is in the image.
  static const TCommand* ListText(TListing& To, const TKnownImage& Image, const TBrush& Brush, int X, int Y,
                       const TTextCells::TCell& Cell);
  // The estimate of the time a box, ellipse or text C takes on each row of
  // an image Width wide.
  static long long AreaCost(const TCommand& C, int Width);
  // Counts Cost, an estimate of the time a primitive takes on each row,
  // for the rows Top .. Bottom - 1.
  static void AddWork(TListing& To, int Height, int Top, int Bottom, long long Cost);
  // Adds the work of From (a difference array, or empty) into Into.
  static void AddWorkOf(std::vector<long long>& Into, const std::vector<long long>& From);
  // What the painter draws: a line one pixel wide, or a text whose glyphs
  // are not kept, on its cell filled with the brush. The list is drawn first.
  void PaintLine(const TPen& LinePen, double X0, double Y0, double X1, double Y1);
  void PaintText(int X, int Y, const TTextCells::TCell& Cell, const std::string& Text, TColor CellColor);
  // Whether a line of Pen from (X0, Y0) to (X1, Y1), listed on part Part,
  // is wholly painted over by the sealed parts.
  bool LineHiddenOn(int Part, const TPen& Pen, int X0, int Y0, int X1, int Y1) const;
  // Marks in Into the pixels of the image that C certainly sets.
  static void MarkCovered(TCoverMask& Into, const TCommand& C);
  // Whether Into has marked every pixel of the image that C may set.
  static bool Covered(const TCoverMask& Into, const TCommand& C);
  // Makes what part Part deferred; false when some of it needs the painter.
  bool MakeDeferred(TPart& Part);
  // The first row of each of Bands bands, and the end: band K holds about
  // Shares[K] of the work (a share each band, adding up to 1). Work: the
  // work per row as a difference array (TListing); when it is empty the
  // bands are of equal height.
  static std::vector<int> BandRows(int Bands, int Height, const std::vector<long long>& Work,
                                   const std::vector<double>& Shares);
  // Draws the lists into the rows of Band, in order; Over takes the box of
  // what it drew that is not of the base.
  void DrawList(const TPixels& Band, TPixelBox& Over) const;
  // The columns a command may write, and its rows.
  static TPixelBox Reach(const TCommand& C);
  // Adds Box, cut to the image, to Into (an empty box: L >= R).
  static void Unite(TPixelBox& Into, const TPixelBox& Box, const TPixels& Image);
  // The picture kept. A full box listed starts a base; the boxes after it
  // join it until anything else is listed, and then it is kept or not.
  void StartBase();
  void EndBase();
  // Pixels written outside the list (the painter's): into the kept box and
  // the changed ones.
  void Wrote(const TPixelBox& Box);
  struct TKeptPicture {
    bool Valid = false;
    qint64 Key = 0;  // the image's cache key when the canvas last wrote
    int Width = 0, Height = 0;
    std::vector<TCommand> Base;  // as listed, without a clip
    TPixelBox Over{0, 0, 0, 0};  // all else drawn lies in this box
    // The image holds the base and exactly the commands of List over it
    // (drawn at once, nothing written after them), whose kept shapes are
    // those of the caches' generations Texts and Ellipses.
    bool ListKept = false;
    std::vector<TCommand> List;
    std::uint64_t Texts = 0, Ellipses = 0;
  };
  static bool SameBase(const std::vector<TCommand>& A, const std::vector<TCommand>& B);
  // Whether two commands set the same pixels for the same reasons.
  static bool SameCommand(const TCommand& A, const TCommand& B);
  // Whether the commands waiting after the base are those of the kept list.
  bool ListedAsKept() const;
  // Lists of more commands are not kept: copying them would cost more
  // than a scene of that size saves.
  static constexpr std::size_t MostKeptCommands = 16384;
  // Draws and empties the lists; the caches may start over afterwards when
  // Trim is true.
  void FlushList(bool Trim = true);
  // Calls Do(C) for every command of List, in order, that may touch the
  // rows Top .. Bottom - 1.
  template <typename TDo>
  static void ForCommandsIn(const TSpannedList& List, int Top, int Bottom, TDo&& Do);
  // Calls Do(Commands, Count) for the commands First .. Last - 1 of the
  // lists taken one after the other, a piece of one list at a time.
  template <typename TDo>
  void ForCommands(std::size_t First, std::size_t Last, TDo&& Do) const;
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
  const TKnownImage& Known();
  // An empty list, with the room of one emptied before when there is one.
  std::vector<TCommand> TakeSpare();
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
  // The lists to draw, in order: FDone, then FMain.List, where this canvas
  // lists; FMain.Work is the work of them all. Emptied lists wait in FSpare,
  // keeping their room for the next picture.
  std::vector<TSpannedList> FDone;
  std::vector<int> FDoneBy;  // the part that listed each of FDone; -1 for this canvas
  TListing FMain;
  std::vector<std::vector<TCommand>> FSpare;
  std::vector<std::unique_ptr<TPart>> FParts;
  int FPartsInUse = 0;
  // The parts FSealedFrom .. FPartsInUse - 1 are sealed, and FCover holds
  // what they paint; -1 when none are.
  int FSealedFrom = -1;
  TCoverMask FCover;
  std::vector<TCoverMask> FPartCovers;  // what each thread marked, united into FCover
  // What the drawing's bands have taken, band for band.
  TWorkBalance FDrawBalance;
  std::optional<TKnownImage> FKnown;
  TKeptPicture FKept;
  // The base being listed (FInBase while only its boxes are on the list),
  // and whether the list holds a picture's start, not yet drawn, with its
  // base (FListedBase) and the box it is drawn within (FBaseClip, kept
  // where the commands point at it).
  bool FInBase = false;
  bool FPictureListed = false;
  bool FBaseClipped = false;
  std::vector<TCommand> FListedBase;
  TPixelBox FBaseClip{0, 0, 0, 0};
  TChanged FChanged;
  double FScale = 1;
  TWorkerPool* FPool = nullptr;
  int FMinimumPerBand = DefaultMinimumPerBand;
};
