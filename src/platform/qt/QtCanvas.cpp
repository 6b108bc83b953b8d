#include "platform/qt/QtCanvas.h"

#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/CacheLines.h"
#include "platform/core/VectorState.h"

namespace {

// Pens wider than this are drawn this wide; nothing in the program comes near.
constexpr int MaxPenWidth = 1 << 12;

int PenWidthOf(const TPen& Pen) { return std::clamp(Pen.Width, 1, MaxPenWidth); }

// A coordinate, a length and a pen width of the calls in the image's pixels;
// at scale 1 (the common case, kept short for the calls listed by the
// thousand) they are the calls' own.
[[gnu::noinline]] long long ScaledOtherPoint(long long V, double Scale) {
  return (long long)std::clamp(std::nearbyint(double(V) * Scale), double(INT_MIN) * 16, double(INT_MAX) * 16);
}
inline long long ScaledPoint(long long V, double Scale) { return Scale == 1 ? V : ScaledOtherPoint(V, Scale); }
[[gnu::noinline]] int ScaledOtherPenWidth(const TPen& Pen, double Scale) {
  return int(std::clamp(std::nearbyint(double(PenWidthOf(Pen)) * Scale), 1.0, double(MaxPenWidth)));
}
inline int ScaledPenWidth(const TPen& Pen, double Scale) {
  return Scale == 1 ? PenWidthOf(Pen) : ScaledOtherPenWidth(Pen, Scale);
}
// The pen with its width in the image's pixels.
TPen ScaledPen(const TPen& Pen, double Scale) { return TPen{Pen.Color, ScaledPenWidth(Pen, Scale)}; }

// An estimate of the time a primitive takes on one row where it sets Pixels
// pixels: a fixed share for the row's shape and one for every few pixels.
long long RowCost(long long Pixels) { return 8 + std::max(Pixels, 0LL) / 8; }

QFont DefaultFont(double Scale = 1) {
  QFont Font = QGuiApplication::font();
  if (Scale == 1)
    Font.setPointSize(8);
  else
    Font.setPointSizeF(8 * Scale);
  Font.setStyleStrategy(QFont::NoAntialias);  // text pixels are text colour or untouched
  return Font;
}

// FillFramedBox within Clip: the same pixels where they lie inside it.
void FillFramedBoxWithin(const TPixels& Pixels, const TPixelBox& Clip, long long L, long long T, long long R,
                         long long B, long long P, std::uint32_t PenPixel, std::uint32_t BrushPixel) {
  const auto Fill = [&](long long X1, long long Y1, long long X2, long long Y2, std::uint32_t Pixel) {
    FillBox(Pixels, std::max(X1, Clip.L), std::max(Y1, Clip.T), std::min(X2, Clip.R), std::min(Y2, Clip.B), Pixel);
  };
  Fill(L, T, R, std::min(T + P, B), PenPixel);
  Fill(L, std::max(B - P, T + P), R, B, PenPixel);
  if (T + P < B - P) {
    Fill(L, T + P, std::min(L + P, R), B - P, PenPixel);
    Fill(std::max(R - P, L + P), T + P, R, B - P, PenPixel);
    if (L + P < R - P) Fill(L + P, T + P, R - P, B - P, BrushPixel);
  }
}

bool Empty(const TPixelBox& Box) { return Box.L >= Box.R || Box.T >= Box.B; }

}  // namespace

// A part of the list, made by one thread (BeginParts). It lists as the
// canvas does, against the image as the canvas knew it at BeginParts, and
// reads the canvas's kept shapes without changing them; what it cannot make
// on its own waits in FDeferred for EndParts.
class TQtCanvas::TPart : public TCanvas {
 public:
  explicit TPart(TQtCanvas& Owner) : FOwner(Owner) {}

  void Rectangle(int X1, int Y1, int X2, int Y2) override {
    if (const TCommand* C = ListArea(FListing, *FImage, TCommand::BoxKind, Pen, Brush, X1, Y1, X2, Y2))
      Spread(*C);
  }
  void Ellipse(int X1, int Y1, int X2, int Y2) override {
    TCommand* C = ListArea(FListing, *FImage, TCommand::EllipseKind, Pen, Brush, X1, Y1, X2, Y2);
    if (C == nullptr) return;
    Spread(*C);
    // Most ellipses are of one size (the vertex disks): the last one found
    // is asked first.
    const long long W = C->Area.R - C->Area.L, H = C->Area.B - C->Area.T;
    if (FLastRows == nullptr || W != FLastW || H != FLastH || C->Area.P != FLastP) {
      FLastRows = FOwner.FEllipses.Find(W, H, C->Area.P);
      FLastW = W, FLastH = H, FLastP = C->Area.P;
    }
    C->Area.Shape = FLastRows;
    if (FLastRows == nullptr) FUnmadeEllipses.push_back(FListing.List.size() - 1);
  }
  void LineTo(int X, int Y) override {
    const double S = FImage->Scale;
    double X0 = FPenPos.X * S, Y0 = FPenPos.Y * S, X1 = X * S, Y1 = Y * S;
    FPenPos = {X, Y};
    const std::size_t Before = FListing.List.size();
    if (!ListLine(FListing, *FImage, Pen, X0, Y0, X1, Y1)) return;
    if (FListing.List.size() > Before) {
      Spread(FListing.List.back());
    } else {
      TDeferred& D = Defer();
      D.Pen = ScaledPen(Pen, S);
      D.X0 = X0, D.Y0 = Y0, D.X1 = X1, D.Y1 = Y1;
    }
  }
  bool LineHidden(int X0, int Y0, int X1, int Y1) const override {
    return FOwner.LineHiddenOn(FIndex, Pen, X0, Y0, X1, Y1);
  }
  void TextOut(int CallX, int CallY, const std::string& Text) override {
    const TPixels& Pixels = FImage->Size;
    const long long X = ScaledPoint(CallX, FImage->Scale), Y = ScaledPoint(CallY, FImage->Scale);
    if (Text.empty() || !FImage->Paints || X >= Pixels.Width || Y >= Pixels.Height) return;
    if (X < INT_MIN || Y < INT_MIN) return;  // far beyond the image's top left: no cell reaches it
    // Labels repeat a few texts: the last one found is asked first.
    if (FLastCell == nullptr || Text != FLastText) {
      FLastCell = FOwner.FTexts.Find(Text, FImage->DpmX, FImage->DpmY);
      FLastText = Text;
    }
    const TTextCells::TCell* Cell = FLastCell;
    if (Cell != nullptr && Cell->Kept) {
      if (const TCommand* C = ListText(FListing, *FImage, Brush, int(X), int(Y), *Cell)) Spread(*C);
      return;
    }
    TDeferred& D = Defer();
    D.Text = Text;
    D.X = int(X), D.Y = int(Y);
    D.Brush = Brush;
  }

 private:
  friend class TQtCanvas;
  // A call made at EndParts: a text (not empty) or a line of Pen; its
  // command is At in the list.
  struct TDeferred {
    std::size_t At = 0;
    std::string Text;
    int X = 0, Y = 0;
    TBrush Brush;
    TPen Pen;
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  };
  // The parts keep the spans of their chunks (the canvas's own list keeps
  // none: it is mostly short, and drawn whole).
  void Spread(const TCommand& C) { FListing.Spread(FListing.List.size() - 1, C.Top, C.Bottom); }

  TDeferred& Defer() {
    TCommand& C = FListing.List.emplace_back();
    C.Kind = TCommand::DeferredKind;
    C.Top = C.Bottom = 0;
    C.Area = {0, 0, 0, 0, (long long)FDeferredUsed, nullptr};
    if (FDeferredUsed == FDeferred.size()) FDeferred.emplace_back();
    ++FDeferredUsed;
    TDeferred& D = FDeferred[FDeferredUsed - 1];
    D = TDeferred();
    D.At = FListing.List.size() - 1;
    return D;
  }
  void Start(int Index, const TCanvas& From, const TKnownImage& Image) {
    FIndex = Index;
    Pen = From.Pen;
    Brush = From.Brush;
    FPenPos = From.PenPos();
    FImage = &Image;
    // A part lists into the memory it listed into before: its thread wrote
    // it last, and writes it again without taking its lines from another
    // core's cache.
    if (FOwn.List.capacity() > 0) {
      FListing.List = std::move(FOwn.List);
      FListing.Spans = std::move(FOwn.Spans);
      FOwn = TSpannedList();
    } else if (FListing.List.capacity() == 0) {
      FListing.List = FOwner.TakeSpare();
    }
    FListing.List.clear();
    FListing.Spans.clear();
    FListing.Work.clear();
    FUnmadeEllipses.clear();
    FLastRows = nullptr;
    FLastCell = nullptr;
    FDeferredUsed = 0;
  }

  TQtCanvas& FOwner;
  int FIndex = 0;  // among the parts
  TSpannedList FOwn;  // the memory of this part's last list, given back when it was drawn
  const TKnownImage* FImage = nullptr;
  TListing FListing;
  std::vector<std::size_t> FUnmadeEllipses;  // places in the list
  const TEllipseRaster::TRows* FLastRows = nullptr;  // kept rows last found, of this size:
  long long FLastW = 0, FLastH = 0, FLastP = 0;
  const TTextCells::TCell* FLastCell = nullptr;  // the kept cell last found, of this text:
  std::string FLastText;
  std::vector<TDeferred> FDeferred;          // the first FDeferredUsed are this picture's
  std::size_t FDeferredUsed = 0;
};

TQtCanvas::TQtCanvas(QImage& Image) : FImage(Image), FFont(DefaultFont()) {}

TQtCanvas::~TQtCanvas() {
  try {
    Finish();
  } catch (...) {
    // Only a thread count in the environment that is not one gets here, and
    // the program reports that at its start; a destructor cannot.
  }
}

QColor TQtCanvas::ToQColor(TColor Color) {
  return QColor(GetRValue(Color), GetGValue(Color), GetBValue(Color));
}

void TQtCanvas::Finish() {
  FlushList();
  if (FPainter.isActive()) FPainter.end();
  // The painter may have taken the pixels for writing (which gives the
  // image another key) after the list's last drawing.
  if (FKept.Valid) FKept.Key = FImage.cacheKey();
  FPainterPen.reset();
  FKnown.reset();
  ClearVectorState();  // after whatever Qt drew, before the scene computes again
}

void TQtCanvas::SetPool(TWorkerPool* Pool, int MinimumPerBand) {
  FPool = Pool;
  FMinimumPerBand = std::max(MinimumPerBand, 1);
}

void TQtCanvas::SetScale(double Scale) {
  if (!(Scale > 0) || !std::isfinite(Scale)) throw std::logic_error("The canvas's scale must be positive");
  if (Scale == FScale) return;
  FlushList();
  FScale = Scale;
  FKept.Valid = false;
  FKnown.reset();
  FFont = DefaultFont(FScale);
  FMetrics.reset();
  FTexts.Clear();  // their cells were measured in the other font
  if (FPainter.isActive()) FPainter.setFont(FFont);
}

void TQtCanvas::ClearCaches() {
  FlushList();
  FEllipses.Clear();
  FTexts.Clear();
}

std::size_t TQtCanvas::Pending() const {
  std::size_t Count = FMain.List.size();
  for (const TSpannedList& Done : FDone) Count += Done.List.size();
  return Count;
}

template <typename TDo>
void TQtCanvas::ForCommands(std::size_t First, std::size_t Last, TDo&& Do) const {
  std::size_t Before = 0;  // commands of the lists before this one
  const auto Piece = [&](const std::vector<TCommand>& List) {
    const std::size_t Begin = std::max(First, Before), End = std::min(Last, Before + List.size());
    if (Begin < End) Do(List.data() + (Begin - Before), End - Begin);
    Before += List.size();
  };
  for (const TSpannedList& Done : FDone) Piece(Done.List);
  Piece(FMain.List);
}

template <typename TDo>
void TQtCanvas::ForCommandsIn(const TSpannedList& List, int Top, int Bottom, TDo&& Do) {
  const std::size_t Count = List.List.size();
  for (std::size_t First = 0, Chunk = 0; First < Count; First += ChunkCommands, ++Chunk) {
    if (Chunk < List.Spans.size()) {
      const TSpan& Span = List.Spans[Chunk];
      if (Span.Bottom <= Top || Span.Top >= Bottom) continue;
    }
    for (std::size_t At = First, End = std::min(Count, First + ChunkCommands); At < End; ++At) {
      const TCommand& C = List.List[At];
      if (C.Bottom > Top && C.Top < Bottom) Do(C);
    }
  }
}

TQtCanvas::TSpannedList TQtCanvas::TListing::Take() {
  TSpannedList Taken{std::move(List), std::move(Spans)};
  List.clear();
  Spans.clear();
  return Taken;
}

inline TPixelBox TQtCanvas::Reach(const TCommand& C) {
  switch (C.Kind) {
    case TCommand::BoxKind:
    case TCommand::EllipseKind:
      return {C.Area.L, C.Top, C.Area.R, C.Bottom};
    case TCommand::TextKind: {
      // The glyphs may reach outside the cell.
      const auto& Cell = *static_cast<const TTextCells::TCell*>(C.Area.Shape);
      return {C.Area.L + std::min(0, Cell.InkLeft), C.Top, std::max(C.Area.R, C.Area.L + Cell.InkRight), C.Bottom};
    }
    case TCommand::LineKind: {
      // Within its width (and a pixel) of the segment, as WideLine draws it.
      const TSegment& S = C.Segment;
      const TPixelBox Box = WideLineBounds(S.X0, S.Y0, S.X1, S.Y1, S.Width);
      return {Box.L - 1, C.Top, Box.R + 1, C.Bottom};
    }
    case TCommand::DeferredKind:
      break;
  }
  return {0, 0, 0, 0};
}

void TQtCanvas::Unite(TPixelBox& Into, const TPixelBox& Box, const TPixels& Image) {
  const TPixelBox Cut{std::max(Box.L, 0LL), std::max(Box.T, 0LL), std::min(Box.R, (long long)Image.Width),
                      std::min(Box.B, (long long)Image.Height)};
  if (Empty(Cut)) return;
  if (Empty(Into)) {
    Into = Cut;
    return;
  }
  Into = {std::min(Into.L, Cut.L), std::min(Into.T, Cut.T), std::max(Into.R, Cut.R), std::max(Into.B, Cut.B)};
}

void TQtCanvas::DrawList(const TPixels& Band, TPixelBox& Over) const {
  // The box of what is drawn, cut to the band and the image at the end.
  TPixelBox Drawn{LLONG_MAX, LLONG_MAX, LLONG_MIN, LLONG_MIN};
  const auto Draw = [&](const TCommand& C) {
    if (!C.Base) {
      const TPixelBox Box = Reach(C);
      Drawn = {std::min(Drawn.L, Box.L), std::min(Drawn.T, Box.T), std::max(Drawn.R, Box.R), std::max(Drawn.B, Box.B)};
    }
    switch (C.Kind) {
      case TCommand::BoxKind:
        if (C.Area.Shape != nullptr)
          FillFramedBoxWithin(Band, *static_cast<const TPixelBox*>(C.Area.Shape), C.Area.L, C.Area.T, C.Area.R,
                              C.Area.B, C.Area.P, C.Pen, C.Brush);
        else
          FillFramedBox(Band, C.Area.L, C.Area.T, C.Area.R, C.Area.B, C.Area.P, C.Pen, C.Brush);
        break;
      case TCommand::EllipseKind:
        TEllipseRaster::Draw(Band, C.Area.L, C.Area.T, C.Area.R, C.Area.B, C.Area.P,
                             static_cast<const TEllipseRaster::TRows*>(C.Area.Shape), C.Pen, C.Brush);
        break;
      case TCommand::LineKind:
        WideLine(Band, C.Segment.X0, C.Segment.Y0, C.Segment.X1, C.Segment.Y1, C.Segment.Width, C.Pen);
        break;
      case TCommand::TextKind:
        FillBox(Band, C.Area.L, C.Area.T, C.Area.R, C.Area.B, C.Brush);
        FillRuns(Band, C.Area.L, C.Area.T, static_cast<const TTextCells::TCell*>(C.Area.Shape)->Runs, C.Pen);
        break;
      case TCommand::DeferredKind:
        break;  // made at EndParts, into another command or into pixels
    }
  };
  for (const TSpannedList& Done : FDone) ForCommandsIn(Done, Band.RowBegin, Band.RowEnd, Draw);
  ForCommandsIn(FMain, Band.RowBegin, Band.RowEnd, Draw);
  Drawn.T = std::max(Drawn.T, (long long)Band.RowBegin);
  Drawn.B = std::min(Drawn.B, (long long)Band.RowEnd);
  Unite(Over, Drawn, Band);
}

void TQtCanvas::FlushList(bool Trim) {
  if (FInBase) EndBase();
  const std::size_t Count = Pending();
  if (Count == 0) {
    // A picture of the kept base alone, drawn over nothing: the image holds
    // it already.
    if (FPictureListed) FKept.Over = {0, 0, 0, 0};
    FPictureListed = FBaseClipped = false;
    return;
  }
  if (FPictureListed && FBaseClipped && ListedAsKept()) {
    // The image holds this very picture: nothing to draw, nothing changed.
    FPictureListed = FBaseClipped = false;
    DropList();
    return;
  }
  TPixels Pixels;
  TPixelBox Over{0, 0, 0, 0};
  // The list was made on a 32-bit RGB image; if it has been replaced since
  // (which its owner may only do after Finish), there is nothing to draw on.
  const bool Drawn = Surface(Pixels, false);
  if (Drawn) {
    TWorkerPool& Pool = FPool ? *FPool : TWorkerPool::Shared();
    const int Bands = std::min(Pool.PartsFor((long long)Count, FMinimumPerBand), Pixels.Height);
    if (Bands <= 1) {
      DrawList(Pixels, Over);
    } else {
      std::vector<TPixelBox> Overs(std::size_t(Bands), TPixelBox{0, 0, 0, 0});
      const std::vector<int> Cuts = BandRows(Bands, Pixels.Height, FMain.Work, FDrawBalance.Shares(Bands));
      // Bands of equal height (no work counted) have no shares to learn.
      const bool ByWork = FMain.Work.size() == std::size_t(Pixels.Height) + 1;
      FDrawBalance.Run(Pool, Bands, [&](int Band) {
        TPixels Rows = Pixels;
        Rows.RowBegin = Cuts[std::size_t(Band)];
        Rows.RowEnd = Cuts[std::size_t(Band) + 1];
        DrawList(Rows, Overs[std::size_t(Band)]);
        // The lists are written again for the next picture, by the threads
        // that list its parts; every band has read them all. Each band
        // flushes a share of their cache lines (a cache line flush), which
        // would otherwise have to be invalidated in the other caches one by
        // one as they are written.
        const auto Share = PartRange(int(Count), Band, Bands);
        ForCommands(std::size_t(Share.first), std::size_t(Share.second),
                    [](const TCommand* Commands, std::size_t N) { ReleaseCacheLines(Commands, N * sizeof(TCommand)); });
      }, ByWork);
      for (const TPixelBox& Box : Overs) Unite(Over, Box, Pixels);
    }
  }
  if (!Drawn) {
    FKept.Valid = false;
    FChanged.All = true;
  } else if (FPictureListed) {
    // The image now holds the base everywhere outside Over; it changed
    // where the base was drawn again and where anything was drawn over it.
    if (FBaseClipped) {
      if (!Empty(FKept.Over)) FChanged.Boxes.push_back(FKept.Over);
      if (!Empty(Over)) FChanged.Boxes.push_back(Over);
    } else {
      FChanged.All = true;
    }
    FKept.Valid = true;
    FKept.Base = std::move(FListedBase);
    FListedBase.clear();
    FKept.Width = Pixels.Width;
    FKept.Height = Pixels.Height;
    FKept.Over = Over;
    // What was drawn over the base, kept to be compared with the next
    // picture's list.
    FKept.List.clear();
    FKept.ListKept = Count <= MostKeptCommands;
    if (FKept.ListKept) {
      ForCommands(0, Count, [&](const TCommand* Commands, std::size_t N) {
        for (std::size_t I = 0; I < N; ++I)
          if (!Commands[I].Base) FKept.List.push_back(Commands[I]);
      });
      FKept.Texts = FTexts.Generation();
      FKept.Ellipses = FEllipses.Generation();
    }
  } else {
    if (!Empty(Over)) FChanged.Boxes.push_back(Over);
    if (FKept.Valid) Unite(FKept.Over, Over, Pixels);
    FKept.ListKept = false;
  }
  FPictureListed = FBaseClipped = false;
  if (FKept.Valid) FKept.Key = FImage.cacheKey();
  DropList();
  if (Trim) {
    FEllipses.Trim();
    FTexts.Trim();
  }
}

QPainter& TQtCanvas::Painter() {
  if (!FPainter.isActive()) {
    FPainter.begin(&FImage);
    PrepareTextPainter(FPainter, FFont);
    FPainterPen.reset();
  }
  return FPainter;
}

void TQtCanvas::DropList() {
  for (std::size_t At = 0; At < FDone.size(); ++At) {
    TSpannedList& Done = FDone[At];
    Done.List.clear();
    Done.Spans.clear();
    const int Part = At < FDoneBy.size() ? FDoneBy[At] : -1;
    if (Part >= 0 && std::size_t(Part) < FParts.size() && FParts[std::size_t(Part)]->FOwn.List.capacity() == 0)
      FParts[std::size_t(Part)]->FOwn = std::move(Done);
    else
      FSpare.push_back(std::move(Done.List));
  }
  FDone.clear();
  FDoneBy.clear();
  FMain.Clear();
}

long long TQtCanvas::AreaCost(const TCommand& C, int Width) {
  const long long Cost = RowCost(std::min<long long>(C.Area.R, Width) - std::max(C.Area.L, 0LL));
  // A text: the cell's fill and a few runs of glyph pixels a row.
  return C.Kind == TCommand::TextKind ? Cost + 8 : Cost;
}

void TQtCanvas::AddWork(TListing& To, int Height, int Top, int Bottom, long long Cost) {
  if (Top >= Bottom) return;
  if (To.Work.empty()) To.Work.assign(std::size_t(Height) + 1, 0);
  To.Work[std::size_t(Top)] += Cost;
  To.Work[std::size_t(Bottom)] -= Cost;
}

void TQtCanvas::AddWorkOf(std::vector<long long>& Into, const std::vector<long long>& From) {
  if (From.empty()) return;
  if (Into.empty()) Into.assign(From.size(), 0);
  for (std::size_t Row = 0; Row < From.size(); ++Row) Into[Row] += From[Row];
}

std::vector<int> TQtCanvas::BandRows(int Bands, int Height, const std::vector<long long>& Work,
                                     const std::vector<double>& Shares) {
  std::vector<int> Cuts(std::size_t(Bands) + 1);
  for (int Band = 0; Band <= Bands; ++Band) Cuts[std::size_t(Band)] = PartRange(Height, Band, Bands).first;
  if (Work.size() != std::size_t(Height) + 1 || Shares.size() != std::size_t(Bands)) return Cuts;
  long long Total = 0, Row = 0;
  for (int Y = 0; Y < Height; ++Y) Total += Row += Work[std::size_t(Y)];
  if (Total <= 0) return Cuts;
  long long Done = 0;
  Row = 0;
  int Band = 1;
  double Before = Shares[0];  // the shares of the bands above the next cut
  for (int Y = 0; Y < Height && Band < Bands; ++Y) {
    Done += Row += Work[std::size_t(Y)];
    while (Band < Bands && double(Done) >= double(Total) * Before) {
      Cuts[std::size_t(Band)] = Y + 1;
      Before += Shares[std::size_t(Band++)];
    }
  }
  return Cuts;
}

void TQtCanvas::Reset() {
  FlushList();
  FKnown.reset();
  TCanvas::Reset();
  FFont = DefaultFont(FScale);
  FMetrics.reset();
  FTexts.Clear();  // their cells were measured with the old metrics
  if (FPainter.isActive()) FPainter.setFont(FFont);
}

bool TQtCanvas::Size(TPixels& Out, bool Refuse) const {
  if (FImage.width() <= 0 || FImage.height() <= 0) return false;
  if (FImage.format() != QImage::Format_RGB32 || FImage.devicePixelRatio() != 1.0) {
    if (!Refuse) return false;
    throw std::logic_error("The canvas paints only 32-bit RGB images at a device pixel ratio of 1");
  }
  Out.Width = FImage.width();
  Out.Height = FImage.height();
  Out.RowBegin = 0;
  Out.RowEnd = Out.Height;
  return true;
}

const TQtCanvas::TKnownImage& TQtCanvas::Known() {
  if (!FKnown) {
    TKnownImage Image;
    Image.Paints = Size(Image.Size);
    Image.DpmX = FImage.dotsPerMeterX();
    Image.DpmY = FImage.dotsPerMeterY();
    Image.Scale = FScale;
    FKnown = Image;
  }
  return *FKnown;
}

bool TQtCanvas::Surface(TPixels& Out, bool Refuse) {
  if (!Size(Out, Refuse)) return false;
  Out.Bits = reinterpret_cast<std::uint32_t*>(FImage.bits());
  Out.Stride = FImage.bytesPerLine() / qsizetype(sizeof(std::uint32_t));
  return true;
}

TPixelBox TQtCanvas::ScaledBox(const TKnownImage& Image, int X1, int Y1, int X2, int Y2) {
  const long long L = std::min(X1, X2), R = std::max(X1, X2);
  const long long T = std::min(Y1, Y2), B = std::max(Y1, Y2);
  if (Image.Scale == 1) return {L, T, R, B};
  const double S = Image.Scale;
  const long long SL = ScaledOtherPoint(L, S), ST = ScaledOtherPoint(T, S);
  return {SL, ST, SL + ScaledOtherPoint(R - L, S), ST + ScaledOtherPoint(B - T, S)};
}

TQtCanvas::TCommand* TQtCanvas::ListArea(TListing& To, const TKnownImage& Image, TCommand::TKind Kind,
                                         const TPen& Pen, const TBrush& Brush, int X1, int Y1, int X2, int Y2) {
  long long L, T, R, B;
  if (Image.Scale == 1) {
    L = std::min(X1, X2), R = std::max(X1, X2);
    T = std::min(Y1, Y2), B = std::max(Y1, Y2);
  } else {
    const TPixelBox Box = ScaledBox(Image, X1, Y1, X2, Y2);
    L = Box.L, R = Box.R, T = Box.T, B = Box.B;
  }
  const TPixels& Pixels = Image.Size;
  if (!Image.Paints || R <= 0 || B <= 0 || L >= Pixels.Width || T >= Pixels.Height || L == R || T == B)
    return nullptr;
  TCommand& C = To.List.emplace_back();
  C.Kind = Kind;
  C.Top = int(std::max(T, 0LL));
  C.Bottom = int(std::min(B, (long long)Pixels.Height));
  C.Pen = PixelOf(Pen.Color);
  C.Brush = PixelOf(Brush.Color);
  C.Area = {L, T, R, B, ScaledPenWidth(Pen, Image.Scale), nullptr};
  AddWork(To, Pixels.Height, C.Top, C.Bottom, AreaCost(C, Pixels.Width));
  return &C;
}

void TQtCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  // A box over the whole image sets every pixel (outline or fill), so what
  // is waiting on the list can never be seen: dropping it keeps the list at
  // one picture when the scene repaints several times before it is shown.
  const TKnownImage& Image = Known();
  const TPixelBox Box = ScaledBox(Image, X1, Y1, X2, Y2);
  if (Image.Paints && Box.L <= 0 && Box.T <= 0 && Box.R >= Image.Size.Width && Box.B >= Image.Size.Height) {
    DropList();
    StartBase();
  }
  TCommand* C = ListArea(FMain, Image, TCommand::BoxKind, Pen, Brush, X1, Y1, X2, Y2);
  if (C != nullptr && FInBase) C->Base = true;
}

void TQtCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  if (FInBase) EndBase();
  if (TCommand* C = ListArea(FMain, Known(), TCommand::EllipseKind, Pen, Brush, X1, Y1, X2, Y2))
    C->Area.Shape = FEllipses.RowsOf(C->Area.R - C->Area.L, C->Area.B - C->Area.T, C->Area.P);
}

void TQtCanvas::ApplyPen(const TPen& Wanted) {
  if (FPainterPen && FPainterPen->Color == Wanted.Color && FPainterPen->Width == Wanted.Width) return;
  // Flat caps: a line ends at its end point (a 1-pixel line leaves that point out).
  Painter().setPen(
      QPen(ToQColor(Wanted.Color), PenWidthOf(Wanted), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  FPainterPen = Wanted;
}

bool TQtCanvas::ListLine(TListing& To, const TKnownImage& Image, const TPen& Pen, double& X0, double& Y0,
                         double& X1, double& Y1) {
  const TPixels& Pixels = Image.Size;
  if (!Image.Paints || (X0 == X1 && Y0 == Y1)) return false;
  // Clip to a box a little larger than the image, so the cut ends and their
  // caps stay out of sight, and the rasterizer only ever sees small coordinates.
  // A segment inside the box comes out of the clipping as it went in.
  const int Width = ScaledPenWidth(Pen, Image.Scale);
  const double Margin = Width + 2.0;
  const double Right = Pixels.Width + Margin, Bottom = Pixels.Height + Margin;
  const bool Inside = X0 >= -Margin && X0 <= Right && X1 >= -Margin && X1 <= Right && Y0 >= -Margin &&
                      Y0 <= Bottom && Y1 >= -Margin && Y1 <= Bottom;
  if (!Inside && !ClipSegment(X0, Y0, X1, Y1, -Margin, -Margin, Right, Bottom)) return false;
  if (Width > 1) {
    TCommand& C = To.List.emplace_back();
    C.Kind = TCommand::LineKind;
    // The line stays within its half width (and a pixel) of the segment:
    // the rows of WideLineBounds, worked out here in doubles, which the
    // compiler rounds without calling floor and ceil.
    C.Top = int(std::clamp(std::floor(std::min(Y0, Y1) - Width), 0.0, double(Pixels.Height)));
    C.Bottom = int(std::clamp(std::ceil(std::max(Y0, Y1) + Width), 0.0, double(Pixels.Height)));
    C.Pen = C.Brush = PixelOf(Pen.Color);
    C.Segment = {X0, Y0, X1, Y1, double(Width)};
    // Each row holds a run about as long as the line advances across it.
    const double Rows = std::max(1.0, std::fabs(Y1 - Y0));
    AddWork(To, Pixels.Height, C.Top, C.Bottom, RowCost((long long)(std::fabs(X1 - X0) / Rows) + Width));
  }
  return true;
}

void TQtCanvas::PaintLine(const TPen& LinePen, double X0, double Y0, double X1, double Y1) {
  // A 1-pixel line has rules of its own; Qt draws it.
  FlushList(false);
  ApplyPen(LinePen);
  Painter().drawLine(QLineF(X0, Y0, X1, Y1));
  const TPixelBox Box = WideLineBounds(X0, Y0, X1, Y1, double(PenWidthOf(LinePen)));
  Wrote({Box.L - 1, Box.T - 1, Box.R + 1, Box.B + 1});
}

void TQtCanvas::LineTo(int X, int Y) {
  if (FInBase) EndBase();
  const double S = FScale;
  double X0 = FPenPos.X * S, Y0 = FPenPos.Y * S, X1 = X * S, Y1 = Y * S;
  FPenPos = {X, Y};
  const TPen Drawn = ScaledPen(Pen, S);
  if (ListLine(FMain, Known(), Pen, X0, Y0, X1, Y1) && Drawn.Width <= 1) PaintLine(Drawn, X0, Y0, X1, Y1);
}

const QFontMetrics& TQtCanvas::Metrics() {
  if (!FMetrics) FMetrics.emplace(FFont, &FImage);
  return *FMetrics;
}

const TQtCanvas::TCommand* TQtCanvas::ListText(TListing& To, const TKnownImage& Image, const TBrush& Brush, int X,
                                               int Y, const TTextCells::TCell& Cell) {
  const TPixels& Pixels = Image.Size;
  const long long Right = (long long)X + Cell.Width, Bottom = (long long)Y + Cell.Height;
  if (Right <= 0 || Bottom <= 0) return nullptr;
  // The glyphs may reach outside the cell.
  TCommand& C = To.List.emplace_back();
  C.Kind = TCommand::TextKind;
  C.Top = int(std::clamp(std::min((long long)Y, (long long)Y + Cell.InkTop), 0LL, (long long)Pixels.Height));
  C.Bottom = int(std::clamp(std::max(Bottom, (long long)Y + Cell.InkBottom), 0LL, (long long)Pixels.Height));
  C.Pen = PixelOf(clBlack);
  C.Brush = PixelOf(Brush.Color);
  C.Area = {X, Y, Right, Bottom, 0, &Cell};
  AddWork(To, Pixels.Height, C.Top, C.Bottom, AreaCost(C, Pixels.Width));
  return &C;
}

void TQtCanvas::PaintText(int X, int Y, const TTextCells::TCell& Cell, const std::string& Text, TColor CellColor) {
  const long long Right = (long long)X + Cell.Width, Bottom = (long long)Y + Cell.Height;
  if (Right <= 0 || Bottom <= 0) return;
  FlushList(false);
  TPixels Now;
  Surface(Now);
  FillBox(Now, X, Y, Right, Bottom, PixelOf(CellColor));
  ApplyPen(TPen{clBlack, 1});
  const QString Shown = QString::fromUtf8(Text.data(), qsizetype(Text.size()));
  const QPoint At(X, Y + Metrics().ascent());
  Painter().drawText(At, Shown);
  // The glyphs may reach outside the cell: their bounds, and a line's
  // height of room on every side.
  const QRect Ink = Metrics().boundingRect(Shown).translated(At);
  const long long Room = Metrics().height();
  Wrote({std::min<long long>(X, Ink.left()) - Room, std::min<long long>(Y, Ink.top()) - Room,
         std::max<long long>(Right, Ink.right() + 1) + Room, std::max<long long>(Bottom, Ink.bottom() + 1) + Room});
}

void TQtCanvas::Wrote(const TPixelBox& Box) {
  TPixels Pixels;
  if (!Size(Pixels, false)) return;
  TPixelBox Cut{0, 0, 0, 0};
  Unite(Cut, Box, Pixels);
  if (Empty(Cut)) return;
  FChanged.Boxes.push_back(Cut);
  if (FKept.Valid) Unite(FKept.Over, Cut, Pixels);
  FKept.ListKept = false;
}

bool TQtCanvas::SameCommand(const TCommand& A, const TCommand& B) {
  if (A.Kind != B.Kind || A.Base != B.Base || A.Top != B.Top || A.Bottom != B.Bottom || A.Pen != B.Pen ||
      A.Brush != B.Brush)
    return false;
  if (A.Kind == TCommand::LineKind)
    return A.Segment.X0 == B.Segment.X0 && A.Segment.Y0 == B.Segment.Y0 && A.Segment.X1 == B.Segment.X1 &&
           A.Segment.Y1 == B.Segment.Y1 && A.Segment.Width == B.Segment.Width;
  return A.Area.L == B.Area.L && A.Area.T == B.Area.T && A.Area.R == B.Area.R && A.Area.B == B.Area.B &&
         A.Area.P == B.Area.P && A.Area.Shape == B.Area.Shape;
}

bool TQtCanvas::ListedAsKept() const {
  if (!FKept.ListKept || FKept.Texts != FTexts.Generation() || FKept.Ellipses != FEllipses.Generation())
    return false;
  // The waiting commands after the base, against the kept list, in order.
  std::size_t At = 0;
  bool Same = true;
  ForCommands(0, Pending(), [&](const TCommand* Commands, std::size_t N) {
    for (std::size_t I = 0; I < N && Same; ++I) {
      if (Commands[I].Base) continue;
      Same = At < FKept.List.size() && SameCommand(Commands[I], FKept.List[At]);
      ++At;
    }
  });
  return Same && At == FKept.List.size();
}

TQtCanvas::TChanged TQtCanvas::TakeChanged() {
  TChanged Taken = std::move(FChanged);
  FChanged = TChanged();
  if (Taken.All) Taken.Boxes.clear();
  return Taken;
}

bool TQtCanvas::SameBase(const std::vector<TCommand>& A, const std::vector<TCommand>& B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I) {
    const TCommand &X = A[I], &Y = B[I];
    if (X.Kind != Y.Kind || X.Pen != Y.Pen || X.Brush != Y.Brush || X.Area.L != Y.Area.L || X.Area.T != Y.Area.T ||
        X.Area.R != Y.Area.R || X.Area.B != Y.Area.B || X.Area.P != Y.Area.P)
      return false;
  }
  return true;
}

void TQtCanvas::StartBase() {
  FInBase = true;
  FPictureListed = true;
  FBaseClipped = false;
  FListedBase.clear();
}

void TQtCanvas::EndBase() {
  FInBase = false;
  // Only the base is on the list: it began with a box over the whole image.
  FListedBase.assign(FMain.List.begin(), FMain.List.end());
  const TKnownImage& Image = Known();
  if (!FKept.Valid || FPainter.isActive() || !Image.Paints || FImage.cacheKey() != FKept.Key ||
      FKept.Width != Image.Size.Width || FKept.Height != Image.Size.Height || !SameBase(FKept.Base, FListedBase))
    return;
  // The image holds this base outside the kept box: it is drawn only
  // inside that box (not at all when nothing was drawn over it).
  FBaseClipped = true;
  FBaseClip = FKept.Over;
  FMain.Clear();
  for (const TCommand& Whole : FListedBase) {
    const long long L = std::max(Whole.Area.L, FBaseClip.L), R = std::min(Whole.Area.R, FBaseClip.R);
    const int Top = int(std::max<long long>(Whole.Top, FBaseClip.T));
    const int Bottom = int(std::min<long long>(Whole.Bottom, FBaseClip.B));
    if (L >= R || Top >= Bottom) continue;
    TCommand& C = FMain.List.emplace_back(Whole);
    C.Top = Top;
    C.Bottom = Bottom;
    C.Area.Shape = &FBaseClip;
    AddWork(FMain, Image.Size.Height, Top, Bottom, RowCost(R - L));
  }
}

void TQtCanvas::TextOut(int CallX, int CallY, const std::string& Text) {
  if (FInBase) EndBase();
  if (Text.empty()) return;
  const TKnownImage& Image = Known();
  const TPixels& Pixels = Image.Size;
  if (!Image.Paints) return;
  const long long LongX = ScaledPoint(CallX, FScale), LongY = ScaledPoint(CallY, FScale);
  if (LongX < INT_MIN || LongY < INT_MIN) return;  // far beyond the image's top left: no cell reaches it
  const int X = int(std::min(LongX, (long long)INT_MAX)), Y = int(std::min(LongY, (long long)INT_MAX));
  Metrics();  // made at the first text, whether it shows or not
  if (X >= Pixels.Width || Y >= Pixels.Height) return;
  // The list may point at the cells made before.
  if (!FTexts.MadeFor(Image.DpmX, Image.DpmY)) FlushList();
  const TTextCells::TCell& Cell = FTexts.CellOf(Text, FFont, Metrics(), Image.DpmX, Image.DpmY);
  if (Cell.Kept)
    ListText(FMain, Image, Brush, X, Y, Cell);
  else
    PaintText(X, Y, Cell, Text, Brush.Color);
}

std::vector<TQtCanvas::TCommand> TQtCanvas::TakeSpare() {
  if (FSpare.empty()) return {};
  std::vector<TCommand> List = std::move(FSpare.back());
  FSpare.pop_back();
  return List;
}

bool TQtCanvas::BeginParts(int Parts) {
  if (Parts < 1 || FPartsInUse != 0) return false;
  if (FInBase) EndBase();
  const TKnownImage& Image = Known();
  // The parts look up kept text cells of this resolution only; the list
  // must not point at cells of another one when those are made again.
  if (Image.Paints && !FTexts.MadeFor(Image.DpmX, Image.DpmY)) FlushList();
  while (FParts.size() < std::size_t(Parts)) FParts.push_back(std::make_unique<TPart>(*this));
  for (int Index = 0; Index < Parts; ++Index) FParts[std::size_t(Index)]->Start(Index, *this, Image);
  FPartsInUse = Parts;
  FSealedFrom = -1;
  return true;
}

TCanvas& TQtCanvas::Part(int Index) {
  if (Index < 0 || Index >= FPartsInUse) throw std::logic_error("No such part of the canvas's list");
  return *FParts[std::size_t(Index)];
}

bool TQtCanvas::MakeDeferred(TPart& Part) {
  const TKnownImage& Image = Known();
  for (const std::size_t At : Part.FUnmadeEllipses) {
    TCommand& C = Part.FListing.List[At];
    C.Area.Shape = FEllipses.RowsOf(C.Area.R - C.Area.L, C.Area.B - C.Area.T, C.Area.P);
  }
  bool OnlyLists = true;
  for (std::size_t Number = 0; Number < Part.FDeferredUsed; ++Number) {
    const TPart::TDeferred& D = Part.FDeferred[Number];
    if (D.Text.empty()) {
      OnlyLists = false;  // a line one pixel wide
      continue;
    }
    const TTextCells::TCell& Cell = FTexts.CellOf(D.Text, FFont, Metrics(), Image.DpmX, Image.DpmY);
    if (!Cell.Kept) {
      OnlyLists = false;
      continue;
    }
    // Listed at the end, then put in the deferred command's place.
    TListing& To = Part.FListing;
    const TCommand* Listed = ListText(To, Image, D.Brush, D.X, D.Y, Cell);
    TCommand& C = To.List[D.At];
    if (Listed != nullptr) {
      C = *Listed;
      To.List.pop_back();
      To.Spread(D.At, C.Top, C.Bottom);
    } else {
      C.Kind = TCommand::BoxKind;  // nothing of it shows: a box of no rows
      C.Top = C.Bottom = 0;
    }
  }
  return OnlyLists;
}

void TQtCanvas::SealParts(int From) {
  if (From < 0 || From > FPartsInUse) throw std::logic_error("No such part of the canvas's list to seal");
  const TKnownImage& Image = Known();
  std::size_t Commands = 0;
  for (int Index = From; Index < FPartsInUse; ++Index) {
    TPart& Part = *FParts[std::size_t(Index)];
    // Their pixels must be known now; nobody lists while parts are sealed.
    for (const std::size_t At : Part.FUnmadeEllipses) {
      TCommand& C = Part.FListing.List[At];
      C.Area.Shape = FEllipses.RowsOf(C.Area.R - C.Area.L, C.Area.B - C.Area.T, C.Area.P);
    }
    Part.FUnmadeEllipses.clear();
    Commands += Part.FListing.List.size();
  }
  const int Width = Image.Paints ? Image.Size.Width : 0, Height = Image.Paints ? Image.Size.Height : 0;
  FCover.Resize(Width, Height);
  TWorkerPool& Pool = FPool ? *FPool : TWorkerPool::Shared();
  const int Sealed = FPartsInUse - From;
  const int Threads = std::max(1, std::min({Pool.PartsFor((long long)Commands, FMinimumPerBand), Sealed, Height}));
  // Marks part From + K and every Threads-th after it into Into, from the
  // last command of the last of them back: what is marked is drawn after
  // the command in hand, which is left out (given no rows to be drawn in)
  // when all its pixels are marked, and then needs no marks of its own.
  const auto MarkParts = [&](TCoverMask& Into, int K) {
    Into.ClearRows(0, Height);
    for (int Index = From + K + (Sealed - 1 - K) / Threads * Threads; Index >= From; Index -= Threads) {
      TListing& Listing = FParts[std::size_t(Index)]->FListing;
      for (auto C = Listing.List.rbegin(); C != Listing.List.rend(); ++C) {
        if (!Covered(Into, *C)) {
          MarkCovered(Into, *C);
          continue;
        }
        // Its work is taken back, for the drawing's bands.
        AddWork(Listing, Height, C->Top, C->Bottom, -AreaCost(*C, Width));
        C->Top = C->Bottom = 0;
      }
    }
  };
  if (Threads == 1) {
    MarkParts(FCover, 0);
  } else {
    // Each thread marks whole parts, each thread into a mask of its own,
    // and the masks are then united in bands of rows. Thread K takes part
    // From + K (and every Threads-th after it): the part the pool's thread
    // K listed, when the parts were listed as the pool shares work out, so
    // that it reads the commands its own cache holds; a band of rows would
    // read every part, half of them from the other core's cache.
    FPartCovers.resize(std::size_t(Threads));
    Pool.Run(Threads, [&](int K) {
      TCoverMask& Mine = FPartCovers[std::size_t(K)];
      Mine.Resize(Width, Height);
      MarkParts(Mine, K);
    });
    Pool.Run(Threads, [&](int K) {
      const auto Rows = PartRange(Height, K, Threads);
      FCover.UniteRows(FPartCovers, Rows.first, Rows.second);
    });
  }
  FSealedFrom = From;
}

namespace {

// The columns A .. Z of a kept ellipse row as bits (none when A > Z); Z
// lies below TCoverMask::Narrow.
std::uint64_t RowBits(const TEllipseRaster::TRow& R) {
  return R.A > R.Z ? std::uint64_t(0) : (std::uint64_t(2) << R.Z) - (std::uint64_t(1) << R.A);
}

}  // namespace

bool TQtCanvas::Covered(const TCoverMask& Into, const TCommand& C) {
  const TArea& A = C.Area;
  switch (C.Kind) {
    case TCommand::BoxKind:  // outline and inside
      return Into.Covers(A.L, A.T, A.R, A.B);
    case TCommand::TextKind: {
      // The cell, and the glyphs' runs, which may reach out of it.
      const auto& Cell = *static_cast<const TTextCells::TCell*>(A.Shape);
      const bool Ink = !Cell.Runs.empty();
      return Into.Covers(A.L + (Ink ? std::min(0, Cell.InkLeft) : 0), A.T + (Ink ? std::min(0, Cell.InkTop) : 0),
                         std::max(A.R, A.L + (Ink ? Cell.InkRight : 0)),
                         std::max(A.B, A.T + (Ink ? Cell.InkBottom : 0)));
    }
    case TCommand::EllipseKind: {
      if (A.Shape == nullptr) return false;
      const auto& Rows = *static_cast<const TEllipseRaster::TRows*>(A.Shape);
      const long long First = std::max<long long>(A.T, 0), Last = std::min<long long>(A.B, Into.Height());
      if (First >= Last) return true;
      if (A.L >= 0 && A.R <= Into.Width() && A.R - A.L <= TCoverMask::Narrow) {
        const TEllipseRaster::TRow* Row = Rows.data() + (First - A.T);
        return Into.CoversShape(int(A.L), int(First), int(Last), [Row](int K) { return RowBits(Row[K]); });
      }
      for (long long J = First; J < Last; ++J) {
        const TEllipseRaster::TRow& Row = Rows[std::size_t(J - A.T)];
        if (Row.A <= Row.Z && !Into.Covers(A.L + Row.A, J, A.L + Row.Z + 1, J + 1)) return false;
      }
      return true;
    }
    case TCommand::LineKind:      // never asked about: lines lie under the marked shapes
    case TCommand::DeferredKind:  // not known yet
      break;
  }
  return false;
}

void TQtCanvas::MarkCovered(TCoverMask& Into, const TCommand& C) {
  const TArea& A = C.Area;
  switch (C.Kind) {
    case TCommand::BoxKind:   // outline and inside
    case TCommand::TextKind:  // the cell, filled with the brush
      Into.MarkBox(A.L, A.T, A.R, A.B);
      break;
    case TCommand::EllipseKind:
      if (A.Shape != nullptr) {
        const auto& Rows = *static_cast<const TEllipseRaster::TRows*>(A.Shape);
        const long long First = std::max<long long>(A.T, 0), Last = std::min<long long>(A.B, Into.Height());
        if (A.L >= 0 && A.R <= Into.Width() && A.R - A.L <= TCoverMask::Narrow) {
          // A vertex disk or ring on the image.
          const TEllipseRaster::TRow* Row = Rows.data() + (First - A.T);
          Into.MarkShape(int(A.L), int(First), int(Last), [Row](int K) { return RowBits(Row[K]); });
        } else {
          for (long long J = First; J < Last; ++J) {
            const TEllipseRaster::TRow& Row = Rows[std::size_t(J - A.T)];
            if (Row.A <= Row.Z) Into.Mark(J, A.L + Row.A, A.L + Row.Z + 1);
          }
        }
      }
      break;
    case TCommand::LineKind:      // not needed: lines lie under the marked shapes
    case TCommand::DeferredKind:  // not known yet
      break;
  }
}

bool TQtCanvas::LineHiddenOn(int Part, const TPen& LinePen, int X0, int Y0, int X1, int Y1) const {
  const double S = FScale;
  const int Width = ScaledPenWidth(LinePen, S);
  if (FSealedFrom < 0 || Part >= FSealedFrom || Width <= 1) return false;
  const TPixelBox Box = S == 1 ? WideLineBounds(X0, Y0, X1, Y1, Width)
                               : WideLineBounds(X0 * S, Y0 * S, X1 * S, Y1 * S, double(Width));
  return FCover.Covers(Box.L, Box.T, Box.R, Box.B);
}

void TQtCanvas::EndParts() {
  const int Parts = FPartsInUse;
  FPartsInUse = 0;
  FSealedFrom = -1;
  if (Parts == 0) return;
  bool OnlyLists = true;
  for (int Index = 0; Index < Parts; ++Index) OnlyLists = MakeDeferred(*FParts[std::size_t(Index)]) && OnlyLists;

  if (OnlyLists) {
    // The parts' lists follow the canvas's own, and their work adds up.
    if (!FMain.List.empty()) {
      FDone.push_back(FMain.Take());
      FDoneBy.push_back(-1);
      FMain.List = TakeSpare();
    }
    for (int Index = 0; Index < Parts; ++Index) {
      TListing& Listing = FParts[std::size_t(Index)]->FListing;
      AddWorkOf(FMain.Work, Listing.Work);
      if (!Listing.List.empty()) {
        FDone.push_back(Listing.Take());
        FDoneBy.push_back(Index);
      }
      Listing.Clear();  // an empty list stays with its part
    }
    return;
  }

  // Some calls need the painter: the parts are taken into the canvas's own
  // list one call after the other, the list drawn before each painted call.
  for (int Index = 0; Index < Parts; ++Index) {
    TPart& Part = *FParts[std::size_t(Index)];
    for (const TCommand& C : Part.FListing.List) {
      if (C.Kind != TCommand::DeferredKind) {
        FMain.List.push_back(C);
        continue;
      }
      const TPart::TDeferred& D = Part.FDeferred[std::size_t(C.Area.P)];
      if (D.Text.empty())
        PaintLine(D.Pen, D.X0, D.Y0, D.X1, D.Y1);
      else
        PaintText(D.X, D.Y, FTexts.CellOf(D.Text, FFont, Metrics(), Known().DpmX, Known().DpmY), D.Text,
                  D.Brush.Color);
    }
    Part.FListing.Clear();  // its memory stays with the part
  }
  // The work was counted per part; the bands are cut evenly this time.
  FMain.Work.clear();
}
