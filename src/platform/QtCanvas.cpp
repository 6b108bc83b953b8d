#include "platform/QtCanvas.h"

#include <QGuiApplication>
#include <QLineF>
#include <QPen>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Pens wider than this are drawn this wide; nothing in the program comes near.
constexpr int MaxPenWidth = 1 << 12;

int PenWidthOf(const TPen& Pen) { return std::clamp(Pen.Width, 1, MaxPenWidth); }

// Ellipses whose box is at most this large in both directions have their rows
// kept; the program draws two sizes, larger ones are worked out row by row.
constexpr long long MaxKeptEllipse = 1024;
// Kept ellipse sizes and texts; past these the caches start over.
constexpr std::size_t MaxEllipseSizes = 256;
constexpr std::size_t MaxTexts = 4096;
// Texts whose scratch image would be larger than this are left to the painter.
constexpr int MaxTextScratch = 4096;
// Lines of one pen handed to the painter at once, at most.
constexpr std::size_t MaxPendingLines = 512;
// Pens kept for reuse; past this the cache starts over.
constexpr std::size_t MaxPens = 4096;

// The pixel of an opaque colour in a 32-bit RGB image: 0xFFRRGGBB.
std::uint32_t PixelOf(TColor Color) {
  return 0xFF000000u | (std::uint32_t(GetRValue(Color)) << 16) | (std::uint32_t(GetGValue(Color)) << 8) |
         std::uint32_t(GetBValue(Color));
}

// Sets pixels X1 .. X2 - 1 of Row, clipped to [0, Width).
inline void FillRow(std::uint32_t* Row, long long X1, long long X2, int Width, std::uint32_t Pixel) {
  if (X1 < 0) X1 = 0;
  if (X2 > Width) X2 = Width;
  if (X1 < X2) std::fill(Row + X1, Row + X2, Pixel);
}

// The pen text is painted with; only its colour shows.
QPen TextPen() { return QPen(QColor(0, 0, 0), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); }

void PreparePainter(QPainter& Painter, const QFont& Font) {
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setRenderHint(QPainter::TextAntialiasing, false);
  Painter.setFont(Font);
}

QFont DefaultFont() {
  QFont Font = QGuiApplication::font();
  Font.setPointSize(8);
  Font.setStyleStrategy(QFont::NoAntialias);  // text pixels are text colour or untouched
  return Font;
}

// Half-width, in half pixels, of the row of an ellipse: the largest U >= 0
// with U of the parity of W + 1 and U^2 H^2 + V^2 W^2 <= W^2 H^2, or -1 when
// there is none. W and H are the box size (both > 0); V = 2 j + 1 - (Y1 + Y2)
// is twice the distance of the centre of row j from the centre of the box,
// so the pixels i of the row with |2 i + 1 - (X1 + X2)| <= U are inside.
long long HalfSpan(long long V, long long W, long long H) {
  if (V < 0) V = -V;
  if (V >= H) return -1;
  long long U;
  if (double(W) * double(H) < 2147483648.0) {
    // W^2 H^2 < 2^62: exact in 64-bit integers.
    using u64 = unsigned long long;
    const u64 Uw = u64(W), Uh = u64(H), Uv = u64(V);
    const u64 Q = Uw * Uw * (Uh * Uh - Uv * Uv) / (Uh * Uh);  // U^2 <= Q
    u64 R = u64(std::sqrt(double(Q)));
    while (R > 0 && R * R > Q) --R;
    while ((R + 1) * (R + 1) <= Q) ++R;
    U = (long long)R;
  } else {
    // Only boxes far larger than the image get here; the nearest pixel is good enough.
    const long double Ratio = (long double)V / (long double)H;
    U = (long long)std::floor((long double)W * std::sqrt(1.0L - Ratio * Ratio));
  }
  if ((U + W + 1) % 2 != 0) --U;
  return U;
}

// Liang-Barsky: clips the segment (X0, Y0)-(X1, Y1) to the box; false when
// nothing of it is inside.
bool ClipSegment(double& X0, double& Y0, double& X1, double& Y1, double Left, double Top, double Right,
                 double Bottom) {
  const double Dx = X1 - X0, Dy = Y1 - Y0;
  double T0 = 0.0, T1 = 1.0;
  const double P[4] = {-Dx, Dx, -Dy, Dy};
  const double Q[4] = {X0 - Left, Right - X0, Y0 - Top, Bottom - Y0};
  for (int K = 0; K < 4; ++K) {
    if (P[K] == 0.0) {
      if (Q[K] < 0.0) return false;
      continue;
    }
    const double T = Q[K] / P[K];
    if (P[K] < 0.0) {
      if (T > T1) return false;
      T0 = std::max(T0, T);
    } else {
      if (T < T0) return false;
      T1 = std::min(T1, T);
    }
  }
  const double StartX = X0, StartY = Y0;
  X0 = StartX + T0 * Dx;
  Y0 = StartY + T0 * Dy;
  X1 = StartX + T1 * Dx;
  Y1 = StartY + T1 * Dy;
  return true;
}

}  // namespace

TQtCanvas::TQtCanvas(QImage& Image) : FImage(Image), FFont(DefaultFont()) {}

TQtCanvas::~TQtCanvas() { Finish(); }

QColor TQtCanvas::ToQColor(TColor Color) {
  return QColor(GetRValue(Color), GetGValue(Color), GetBValue(Color));
}

void TQtCanvas::Finish() {
  FlushLines();
  if (FPainter.isActive()) FPainter.end();
  FPainterPen.reset();
}

void TQtCanvas::ClearCaches() {
  FEllipses.clear();
  FLastEllipse[0] = FLastEllipse[1] = nullptr;
  FTexts.clear();
}

QPainter& TQtCanvas::Painter() {
  if (!FPainter.isActive()) {
    FPainter.begin(&FImage);
    PreparePainter(FPainter, FFont);
    FPainterPen.reset();
  }
  return FPainter;
}

void TQtCanvas::Reset() {
  FlushLines();
  TCanvas::Reset();
  FFont = DefaultFont();
  FMetrics.reset();
  FTexts.clear();  // their cells were measured with the old metrics
  if (FPainter.isActive()) FPainter.setFont(FFont);
}

bool TQtCanvas::Surface(TSurface& Out) {
  if (FImage.format() != QImage::Format_RGB32 || FImage.devicePixelRatio() != 1.0) return false;
  Out.Width = FImage.width();
  Out.Height = FImage.height();
  if (Out.Width <= 0 || Out.Height <= 0) return false;
  Out.Bits = reinterpret_cast<std::uint32_t*>(FImage.bits());
  Out.Stride = FImage.bytesPerLine() / qsizetype(sizeof(std::uint32_t));
  return Out.Bits != nullptr;
}

void TQtCanvas::FillSpan(int X1, int Y1, int X2, int Y2, TColor Color) {
  Painter().fillRect(QRect(X1, Y1, X2 - X1, Y2 - Y1), ToQColor(Color));
}

// Fills [X1, X2) x [Y1, Y2), any part of it outside the image left out.
void TQtCanvas::FillClipped(long long X1, long long Y1, long long X2, long long Y2, TColor Color) {
  X1 = std::max(X1, 0LL);
  Y1 = std::max(Y1, 0LL);
  X2 = std::min(X2, (long long)FImage.width());
  Y2 = std::min(Y2, (long long)FImage.height());
  if (X1 >= X2 || Y1 >= Y2) return;
  FillSpan(int(X1), int(Y1), int(X2), int(Y2), Color);
}

void TQtCanvas::FillClipped(const TSurface& Pixels, long long X1, long long Y1, long long X2, long long Y2,
                            std::uint32_t Pixel) {
  X1 = std::max(X1, 0LL);
  Y1 = std::max(Y1, 0LL);
  X2 = std::min(X2, (long long)Pixels.Width);
  Y2 = std::min(Y2, (long long)Pixels.Height);
  if (X1 >= X2 || Y1 >= Y2) return;
  for (long long Y = Y1; Y < Y2; ++Y) {
    std::uint32_t* Row = Pixels.Row(Y);
    std::fill(Row + X1, Row + X2, Pixel);
  }
}

void TQtCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  FlushLines();
  const long long L = std::min(X1, X2), R = std::max(X1, X2);
  const long long T = std::min(Y1, Y2), B = std::max(Y1, Y2);
  if (R <= 0 || B <= 0 || L >= FImage.width() || T >= FImage.height() || L == R || T == B) return;
  const long long P = PenWidthOf(Pen);
  TSurface Pixels;
  const bool Direct = Surface(Pixels);
  const std::uint32_t PenPixel = PixelOf(Pen.Color), BrushPixel = PixelOf(Brush.Color);
  const auto Fill = [&](long long FX1, long long FY1, long long FX2, long long FY2, bool IsPen) {
    if (Direct)
      FillClipped(Pixels, FX1, FY1, FX2, FY2, IsPen ? PenPixel : BrushPixel);
    else
      FillClipped(FX1, FY1, FX2, FY2, IsPen ? Pen.Color : Brush.Color);
  };
  // The outline as four bands inside the box, then the inside.
  Fill(L, T, R, std::min(T + P, B), true);
  Fill(L, std::max(B - P, T + P), R, B, true);
  if (T + P < B - P) {
    Fill(L, T + P, std::min(L + P, R), B - P, true);
    Fill(std::max(R - P, L + P), T + P, R, B - P, true);
    if (L + P < R - P) Fill(L + P, T + P, R - P, B - P, false);
  }
}

// The rows of the ellipse of a W x H box whose outline is P wide (the inside
// being the ellipse of the box shrunk by P on every side). Made on first use;
// only for boxes up to MaxKeptEllipse, else null.
const TQtCanvas::TEllipseRows* TQtCanvas::EllipseRowsOf(long long W, long long H, long long P) {
  if (W > MaxKeptEllipse || H > MaxKeptEllipse) return nullptr;
  const std::uint64_t Key = std::uint64_t(W) | (std::uint64_t(H) << 16) | (std::uint64_t(P) << 32);
  for (int K = 0; K < 2; ++K)
    if (FLastEllipse[K] && FLastEllipseKey[K] == Key) return FLastEllipse[K];
  auto It = FEllipses.find(Key);
  if (It == FEllipses.end()) {
    if (FEllipses.size() >= MaxEllipseSizes) {
      FEllipses.clear();
      FLastEllipse[0] = FLastEllipse[1] = nullptr;
    }
    auto Rows = std::make_unique<TEllipseRows>();
    Rows->Rows.resize(std::size_t(H));
    const long long InnerW = W - 2 * P, InnerH = H - 2 * P;
    for (long long J = 0; J < H; ++J) {
      const long long V = 2 * J + 1 - H;
      // U and W + 1 have the same parity, so the halves are whole numbers.
      const long long U = HalfSpan(V, W, H);
      const long long UI = InnerW > 0 && InnerH > 0 ? HalfSpan(V, InnerW, InnerH) : -1;
      TEllipseRow& Row = Rows->Rows[std::size_t(J)];
      Row.A = U < 0 ? 1 : int((W - U - 1) / 2);
      Row.Z = U < 0 ? 0 : int((W + U - 1) / 2);
      Row.C = UI < 0 ? 1 : int((W - UI - 1) / 2);
      Row.D = UI < 0 ? 0 : int((W + UI - 1) / 2);
    }
    It = FEllipses.emplace(Key, std::move(Rows)).first;
  }
  FLastEllipse[1] = FLastEllipse[0];
  FLastEllipseKey[1] = FLastEllipseKey[0];
  FLastEllipse[0] = It->second.get();
  FLastEllipseKey[0] = Key;
  return FLastEllipse[0];
}

void TQtCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  FlushLines();
  const long long L = std::min(X1, X2), R = std::max(X1, X2);
  const long long T = std::min(Y1, Y2), B = std::max(Y1, Y2);
  const long long ImageW = FImage.width(), ImageH = FImage.height();
  if (R <= 0 || B <= 0 || L >= ImageW || T >= ImageH || L == R || T == B) return;
  const long long W = R - L, H = B - T, P = PenWidthOf(Pen);
  // The inside is the ellipse of the box shrunk by the pen width; it has the
  // same centre, so its rows and columns line up with the outer ones.
  const long long InnerW = W - 2 * P, InnerH = H - 2 * P;
  const bool HasInner = InnerW > 0 && InnerH > 0 && Pen.Color != Brush.Color;
  const long long Top = std::max(T, 0LL), Bottom = std::min(B, ImageH);
  const TEllipseRows* Kept = EllipseRowsOf(W, H, P);

  TSurface Pixels;
  const bool Direct = Surface(Pixels);
  const std::uint32_t PenPixel = PixelOf(Pen.Color), BrushPixel = PixelOf(Brush.Color);
  const int Width = Pixels.Width;
  for (long long J = Top; J < Bottom; ++J) {
    // Offsets from L of the outline (A .. Z) and of the inside (C .. D).
    long long A, Z, C = 1, D = 0;
    if (Kept) {
      const TEllipseRow& Row = Kept->Rows[std::size_t(J - T)];
      if (Row.A > Row.Z) continue;
      A = Row.A, Z = Row.Z;
      if (HasInner) C = Row.C, D = Row.D;
    } else {
      const long long V = 2 * J + 1 - (T + B);
      const long long U = HalfSpan(V, W, H);
      if (U < 0) continue;
      A = (W - U - 1) / 2, Z = (W + U - 1) / 2;
      const long long UI = HasInner ? HalfSpan(V, InnerW, InnerH) : -1;
      if (UI >= 0) C = (W - UI - 1) / 2, D = (W + UI - 1) / 2;
    }
    A += L, Z += L, C += L, D += L;
    if (Direct) {
      std::uint32_t* Line = Pixels.Row(J);
      if (C > D) {
        FillRow(Line, A, Z + 1, Width, PenPixel);
      } else {
        FillRow(Line, A, C, Width, PenPixel);
        FillRow(Line, C, D + 1, Width, BrushPixel);
        FillRow(Line, D + 1, Z + 1, Width, PenPixel);
      }
    } else if (C > D) {
      FillClipped(A, J, Z + 1, J + 1, Pen.Color);
    } else {
      FillClipped(A, J, C, J + 1, Pen.Color);
      FillClipped(C, J, D + 1, J + 1, Brush.Color);
      FillClipped(D + 1, J, Z + 1, J + 1, Pen.Color);
    }
  }
}

void TQtCanvas::ApplyPen(const TPen& Wanted) {
  if (FPainterPen && FPainterPen->Color == Wanted.Color && FPainterPen->Width == Wanted.Width) return;
  FlushLines();  // they are in the old pen
  const int Width = PenWidthOf(Wanted);
  const std::uint64_t Key = (std::uint64_t(Width) << 32) | (PixelOf(Wanted.Color) & 0xFFFFFFu);
  auto Found = FPens.find(Key);
  if (Found == FPens.end()) {
    if (FPens.size() >= MaxPens) FPens.clear();
    // Flat caps: a line ends at its end point (a 1-pixel line leaves that
    // point out), and they stroke several times faster than round ones.
    Found = FPens.emplace(Key, QPen(ToQColor(Wanted.Color), Width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin))
                .first;
  }
  Painter().setPen(Found->second);
  FPainterPen = Wanted;
}

void TQtCanvas::FlushLines() {
  if (FPendingLines.empty()) return;
  Painter().drawLines(FPendingLines.data(), int(FPendingLines.size()));
  FPendingLines.clear();
}

void TQtCanvas::LineTo(int X, int Y) {
  double X0 = FPenPos.X, Y0 = FPenPos.Y, X1 = X, Y1 = Y;
  FPenPos = {X, Y};
  if (FImage.width() <= 0 || FImage.height() <= 0 || (X0 == X1 && Y0 == Y1)) return;
  // Clip to a box a little larger than the image, so the cut ends and their
  // caps stay out of sight, and Qt only ever sees small coordinates.
  const double Margin = PenWidthOf(Pen) + 2.0;
  if (!ClipSegment(X0, Y0, X1, Y1, -Margin, -Margin, FImage.width() + Margin, FImage.height() + Margin))
    return;
  ApplyPen(Pen);
  FPendingLines.emplace_back(X0, Y0, X1, Y1);
  // A wide pen strokes each line of a batch on its own, exactly as if it were
  // drawn alone. A 1-pixel pen joins the lines of a batch that meet, which
  // leaves out pixels a line drawn alone has, so those lines go one by one.
  if (PenWidthOf(Pen) == 1 || FPendingLines.size() >= MaxPendingLines) FlushLines();
}

const QFontMetrics& TQtCanvas::Metrics() {
  if (!FMetrics) FMetrics.emplace(FFont, &FImage);
  return *FMetrics;
}

// The cell of Text and, where the glyphs are one-bit (each pixel black or
// untouched, whatever was under it), the runs of their pixels. They are found
// by painting the text on two different backgrounds in a scratch image of the
// image's resolution, with room around the cell for glyphs that stick out of
// it; a text whose glyphs blend, or reach the edge of the room, is not kept.
const TQtCanvas::TTextCell& TQtCanvas::TextCellOf(const std::string& Text) {
  if (FImage.dotsPerMeterX() != FTextDpmX || FImage.dotsPerMeterY() != FTextDpmY) {
    FTexts.clear();
    FTextDpmX = FImage.dotsPerMeterX();
    FTextDpmY = FImage.dotsPerMeterY();
  }
  auto Found = FTexts.find(Text);
  if (Found != FTexts.end()) return Found->second;
  if (FTexts.size() >= MaxTexts) FTexts.clear();

  const QString String = QString::fromUtf8(Text.data(), qsizetype(Text.size()));
  const QFontMetrics& FontMetrics = Metrics();
  TTextCell Cell;
  Cell.Width = FontMetrics.horizontalAdvance(String);
  Cell.Height = FontMetrics.height();
  const int Ascent = FontMetrics.ascent();
  const QRect Ink = FontMetrics.boundingRect(String).translated(0, Ascent);
  const int Room = Cell.Height + 4;
  const long long Left = std::min(0, Ink.left()) - Room, Top = std::min(0, Ink.top()) - Room;
  const long long Right = std::max(Cell.Width, Ink.right() + 1) + Room;
  const long long Bottom = std::max(Cell.Height, Ink.bottom() + 1) + Room;
  if (Right - Left <= MaxTextScratch && Bottom - Top <= MaxTextScratch) {
    const int ScratchW = int(Right - Left), ScratchH = int(Bottom - Top);
    QImage Scratch(ScratchW, ScratchH, QImage::Format_RGB32);
    Scratch.setDotsPerMeterX(FTextDpmX);
    Scratch.setDotsPerMeterY(FTextDpmY);
    const std::uint32_t Black = PixelOf(clBlack);
    const std::uint32_t Backgrounds[2] = {PixelOf(clWhite), PixelOf(RGB(32, 96, 160))};
    std::vector<bool> Ink0;  // the pixels the first painting changed
    bool Sound = true;
    for (int K = 0; K < 2 && Sound; ++K) {
      Scratch.fill(Backgrounds[K]);
      {
        QPainter ScratchPainter(&Scratch);
        PreparePainter(ScratchPainter, FFont);
        ScratchPainter.setPen(TextPen());
        ScratchPainter.drawText(QPoint(int(-Left), int(-Top) + Ascent), String);
      }
      if (K == 0) Ink0.assign(std::size_t(ScratchW) * std::size_t(ScratchH), false);
      for (int Y = 0; Y < ScratchH && Sound; ++Y) {
        const auto* Row = reinterpret_cast<const std::uint32_t*>(Scratch.constScanLine(Y));
        for (int X = 0; X < ScratchW; ++X) {
          const bool Changed = Row[X] != Backgrounds[K];
          const std::size_t Index = std::size_t(Y) * std::size_t(ScratchW) + std::size_t(X);
          if (Changed && (Row[X] != Black || X == 0 || Y == 0 || X == ScratchW - 1 || Y == ScratchH - 1)) {
            Sound = false;
            break;
          }
          if (K == 0)
            Ink0[Index] = Changed;
          else if (Ink0[Index] != Changed) {
            Sound = false;
            break;
          }
        }
      }
    }
    if (Sound) {
      for (int Y = 0; Y < ScratchH; ++Y)
        for (int X = 0; X < ScratchW;) {
          if (!Ink0[std::size_t(Y) * std::size_t(ScratchW) + std::size_t(X)]) {
            ++X;
            continue;
          }
          const int Start = X;
          while (X < ScratchW && Ink0[std::size_t(Y) * std::size_t(ScratchW) + std::size_t(X)]) ++X;
          Cell.Runs.push_back({int(Y + Top), int(Start + Left), int(X + Left)});
        }
      Cell.Kept = true;
    }
  }
  return FTexts.emplace(Text, std::move(Cell)).first->second;
}

void TQtCanvas::TextOut(int X, int Y, const std::string& Text) {
  FlushLines();
  if (Text.empty() || FImage.width() <= 0 || FImage.height() <= 0) return;
  TSurface Pixels;
  if (!Surface(Pixels)) {
    const QString String = QString::fromUtf8(Text.data(), qsizetype(Text.size()));
    const QFontMetrics& FontMetrics = Metrics();
    const long long Right = (long long)X + FontMetrics.horizontalAdvance(String);
    const long long Bottom = (long long)Y + FontMetrics.height();
    if (Right <= 0 || Bottom <= 0 || X >= FImage.width() || Y >= FImage.height()) return;
    FillClipped(X, Y, Right, Bottom, Brush.Color);
    ApplyPen(TPen{clBlack, 1});
    Painter().drawText(QPoint(X, Y + FontMetrics.ascent()), String);
    return;
  }
  Metrics();  // made at the first text, whether it shows or not, as the painter's way does
  if (X >= Pixels.Width || Y >= Pixels.Height) return;
  const TTextCell& Cell = TextCellOf(Text);
  const long long Right = (long long)X + Cell.Width, Bottom = (long long)Y + Cell.Height;
  if (Right <= 0 || Bottom <= 0) return;
  FillClipped(Pixels, X, Y, Right, Bottom, PixelOf(Brush.Color));
  if (!Cell.Kept) {
    ApplyPen(TPen{clBlack, 1});
    Painter().drawText(QPoint(X, Y + Metrics().ascent()),
                       QString::fromUtf8(Text.data(), qsizetype(Text.size())));
    return;
  }
  const std::uint32_t Black = PixelOf(clBlack);
  for (const TTextRun& Run : Cell.Runs) {
    const long long RowY = (long long)Y + Run.Y;
    if (RowY < 0 || RowY >= Pixels.Height) continue;
    FillRow(Pixels.Row(RowY), (long long)X + Run.X1, (long long)X + Run.X2, Pixels.Width, Black);
  }
}
