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

// An estimate of the time a primitive takes on one row where it sets Pixels
// pixels: a fixed share for the row's shape and one for every few pixels.
long long RowCost(long long Pixels) { return 8 + std::max(Pixels, 0LL) / 8; }

QFont DefaultFont() {
  QFont Font = QGuiApplication::font();
  Font.setPointSize(8);
  Font.setStyleStrategy(QFont::NoAntialias);  // text pixels are text colour or untouched
  return Font;
}

}  // namespace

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
  FPainterPen.reset();
  FKnown.reset();
  ClearVectorState();  // after whatever Qt drew, before the scene computes again
}

void TQtCanvas::SetPool(TWorkerPool* Pool, int MinimumPerBand) {
  FPool = Pool;
  FMinimumPerBand = std::max(MinimumPerBand, 1);
}

void TQtCanvas::ClearCaches() {
  FlushList();
  FEllipses.Clear();
  FTexts.Clear();
}

void TQtCanvas::DrawList(const TPixels& Band) const {
  for (const TCommand& C : FList) {
    if (C.Bottom <= Band.RowBegin || C.Top >= Band.RowEnd) continue;
    switch (C.Kind) {
      case TCommand::BoxKind:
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
        FillRuns(Band, C.Area.L, C.Area.T, *static_cast<const std::vector<TPixelRun>*>(C.Area.Shape), C.Pen);
        break;
    }
  }
}

void TQtCanvas::FlushList() {
  if (FList.empty()) return;
  TPixels Pixels;
  // The list was made on a 32-bit RGB image; if it has been replaced since
  // (which its owner may only do after Finish), there is nothing to draw on.
  if (Surface(Pixels, false)) {
    TWorkerPool& Pool = FPool ? *FPool : TWorkerPool::Shared();
    const int Bands = std::min(Pool.PartsFor((long long)FList.size(), FMinimumPerBand), Pixels.Height);
    if (Bands <= 1) {
      DrawList(Pixels);
    } else {
      const std::vector<int> Cuts = BandRows(Bands, Pixels.Height);
      Pool.Run(Bands, [&](int Band) {
        TPixels Rows = Pixels;
        Rows.RowBegin = Cuts[std::size_t(Band)];
        Rows.RowEnd = Cuts[std::size_t(Band) + 1];
        DrawList(Rows);
        // The calling thread writes the list again for the next picture;
        // the workers flush the cache lines they have read (a cache line
        // flush, each worker a share of the list), which would otherwise
        // have to be invalidated in their caches one by one.
        if (Band != 0) {
          const auto Share = PartRange(int(FList.size()), Band - 1, Bands - 1);
          ReleaseCacheLines(FList.data() + Share.first,
                            std::size_t(Share.second - Share.first) * sizeof(TCommand));
        }
      });
    }
  }
  DropList();
  FEllipses.Trim();
  FTexts.Trim();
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
  FList.clear();
  FWork.clear();
}

void TQtCanvas::AddWork(int Top, int Bottom, long long Cost) {
  if (Top >= Bottom) return;
  if (FWork.empty()) FWork.assign(std::size_t(Known().Size.Height) + 1, 0);
  FWork[std::size_t(Top)] += Cost;
  FWork[std::size_t(Bottom)] -= Cost;
}

std::vector<int> TQtCanvas::BandRows(int Bands, int Height) const {
  std::vector<int> Cuts(std::size_t(Bands) + 1);
  for (int Band = 0; Band <= Bands; ++Band) Cuts[std::size_t(Band)] = PartRange(Height, Band, Bands).first;
  if (FWork.size() != std::size_t(Height) + 1) return Cuts;
  long long Total = 0, Row = 0;
  for (int Y = 0; Y < Height; ++Y) Total += Row += FWork[std::size_t(Y)];
  if (Total <= 0) return Cuts;
  long long Done = 0;
  Row = 0;
  int Band = 1;
  for (int Y = 0; Y < Height && Band < Bands; ++Y) {
    Done += Row += FWork[std::size_t(Y)];
    while (Band < Bands && Done * Bands >= Total * Band) Cuts[std::size_t(Band++)] = Y + 1;
  }
  return Cuts;
}

void TQtCanvas::Reset() {
  FlushList();
  FKnown.reset();
  TCanvas::Reset();
  FFont = DefaultFont();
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

TQtCanvas::TCommand* TQtCanvas::AddArea(TCommand::TKind Kind, int X1, int Y1, int X2, int Y2) {
  const long long L = std::min(X1, X2), R = std::max(X1, X2);
  const long long T = std::min(Y1, Y2), B = std::max(Y1, Y2);
  const TKnownImage& Image = Known();
  const TPixels& Pixels = Image.Size;
  if (!Image.Paints || R <= 0 || B <= 0 || L >= Pixels.Width || T >= Pixels.Height || L == R || T == B)
    return nullptr;
  TCommand& C = FList.emplace_back();
  C.Kind = Kind;
  C.Top = int(std::max(T, 0LL));
  C.Bottom = int(std::min(B, (long long)Pixels.Height));
  C.Pen = PixelOf(Pen.Color);
  C.Brush = PixelOf(Brush.Color);
  C.Area = {L, T, R, B, PenWidthOf(Pen), nullptr};
  AddWork(C.Top, C.Bottom, RowCost(std::min<long long>(R, Pixels.Width) - std::max(L, 0LL)));
  return &C;
}

void TQtCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  // A box over the whole image sets every pixel (outline or fill), so what
  // is waiting on the list can never be seen: dropping it keeps the list at
  // one picture when the scene repaints several times before it is shown.
  const TKnownImage& Image = Known();
  if (Image.Paints && std::min(X1, X2) <= 0 && std::min(Y1, Y2) <= 0 &&
      std::max(X1, X2) >= Image.Size.Width && std::max(Y1, Y2) >= Image.Size.Height)
    DropList();
  AddArea(TCommand::BoxKind, X1, Y1, X2, Y2);
}

void TQtCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  if (TCommand* C = AddArea(TCommand::EllipseKind, X1, Y1, X2, Y2))
    C->Area.Shape = FEllipses.RowsOf(C->Area.R - C->Area.L, C->Area.B - C->Area.T, C->Area.P);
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
  const TKnownImage& Image = Known();
  const TPixels& Pixels = Image.Size;
  if (!Image.Paints || (X0 == X1 && Y0 == Y1)) return;
  // Clip to a box a little larger than the image, so the cut ends and their
  // caps stay out of sight, and the rasterizer only ever sees small coordinates.
  // A segment inside the box comes out of the clipping as it went in.
  const int Width = PenWidthOf(Pen);
  const double Margin = Width + 2.0;
  const double Right = Pixels.Width + Margin, Bottom = Pixels.Height + Margin;
  const bool Inside = X0 >= -Margin && X0 <= Right && X1 >= -Margin && X1 <= Right && Y0 >= -Margin &&
                      Y0 <= Bottom && Y1 >= -Margin && Y1 <= Bottom;
  if (!Inside && !ClipSegment(X0, Y0, X1, Y1, -Margin, -Margin, Right, Bottom)) return;
  if (Width > 1) {
    TCommand& C = FList.emplace_back();
    C.Kind = TCommand::LineKind;
    // The line stays within its half width (and a pixel) of the segment.
    C.Top = int(std::clamp(std::floor(std::min(Y0, Y1) - Width), 0.0, double(Pixels.Height)));
    C.Bottom = int(std::clamp(std::ceil(std::max(Y0, Y1) + Width), 0.0, double(Pixels.Height)));
    C.Pen = C.Brush = PixelOf(Pen.Color);
    C.Segment = {X0, Y0, X1, Y1, double(Width)};
    // Each row holds a run about as long as the line advances across it.
    const double Rows = std::max(1.0, std::fabs(Y1 - Y0));
    AddWork(C.Top, C.Bottom, RowCost((long long)(std::fabs(X1 - X0) / Rows) + Width));
    return;
  }
  // A 1-pixel line has rules of its own; Qt draws it.
  FlushList();
  ApplyPen(Pen);
  Painter().drawLine(QLineF(X0, Y0, X1, Y1));
}

const QFontMetrics& TQtCanvas::Metrics() {
  if (!FMetrics) FMetrics.emplace(FFont, &FImage);
  return *FMetrics;
}

void TQtCanvas::TextOut(int X, int Y, const std::string& Text) {
  if (Text.empty()) return;
  const TKnownImage& Image = Known();
  const TPixels& Pixels = Image.Size;
  if (!Image.Paints) return;
  Metrics();  // made at the first text, whether it shows or not
  if (X >= Pixels.Width || Y >= Pixels.Height) return;
  // The list may point at the cells made before.
  if (!FTexts.MadeFor(Image.DpmX, Image.DpmY)) FlushList();
  const TTextCells::TCell& Cell = FTexts.CellOf(Text, FFont, Metrics(), Image.DpmX, Image.DpmY);
  const long long Right = (long long)X + Cell.Width, Bottom = (long long)Y + Cell.Height;
  if (Right <= 0 || Bottom <= 0) return;
  if (!Cell.Kept) {
    FlushList();
    TPixels Now;
    Surface(Now);
    FillBox(Now, X, Y, Right, Bottom, PixelOf(Brush.Color));
    ApplyPen(TPen{clBlack, 1});
    Painter().drawText(QPoint(X, Y + Metrics().ascent()),
                       QString::fromUtf8(Text.data(), qsizetype(Text.size())));
    return;
  }
  // The glyphs may reach outside the cell.
  TCommand& C = FList.emplace_back();
  C.Kind = TCommand::TextKind;
  C.Top = int(std::clamp(std::min((long long)Y, (long long)Y + Cell.InkTop), 0LL, (long long)Pixels.Height));
  C.Bottom = int(std::clamp(std::max(Bottom, (long long)Y + Cell.InkBottom), 0LL, (long long)Pixels.Height));
  C.Pen = PixelOf(clBlack);
  C.Brush = PixelOf(Brush.Color);
  C.Area = {X, Y, Right, Bottom, 0, &Cell.Runs};
  // The cell's fill and a few runs of glyph pixels a row.
  AddWork(C.Top, C.Bottom, RowCost(std::min<long long>(Right, Pixels.Width) - std::max(X, 0)) + 8);
}
