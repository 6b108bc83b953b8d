#include "platform/QtCanvas.h"

#include <QGuiApplication>
#include <QLineF>
#include <QPen>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>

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
bool ClipSegment(double& X0, double& Y0, double& X1, double& Y1, double Left, double Top,
                 double Right, double Bottom) {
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
  if (FPainter.isActive()) FPainter.end();
  FPainterPen.reset();
}

QPainter& TQtCanvas::Painter() {
  if (!FPainter.isActive()) {
    FPainter.begin(&FImage);
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::TextAntialiasing, false);
    FPainter.setFont(FFont);
    FPainterPen.reset();
  }
  return FPainter;
}

void TQtCanvas::Reset() {
  TCanvas::Reset();
  FFont = DefaultFont();
  FMetrics.reset();
  if (FPainter.isActive()) FPainter.setFont(FFont);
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

void TQtCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  const long long L = std::min(X1, X2), R = std::max(X1, X2);
  const long long T = std::min(Y1, Y2), B = std::max(Y1, Y2);
  if (R <= 0 || B <= 0 || L >= FImage.width() || T >= FImage.height() || L == R || T == B) return;
  const long long P = PenWidthOf(Pen);
  // The outline as four bands inside the box, then the inside.
  FillClipped(L, T, R, std::min(T + P, B), Pen.Color);
  FillClipped(L, std::max(B - P, T + P), R, B, Pen.Color);
  if (T + P < B - P) {
    FillClipped(L, T + P, std::min(L + P, R), B - P, Pen.Color);
    FillClipped(std::max(R - P, L + P), T + P, R, B - P, Pen.Color);
    if (L + P < R - P) FillClipped(L + P, T + P, R - P, B - P, Brush.Color);
  }
}

void TQtCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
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
  for (long long J = Top; J < Bottom; ++J) {
    const long long V = 2 * J + 1 - (T + B);
    const long long U = HalfSpan(V, W, H);
    if (U < 0) continue;
    const long long A = (L + R - U - 1) / 2, Z = (L + R + U - 1) / 2;  // pixels A..Z
    const long long UI = HasInner ? HalfSpan(V, InnerW, InnerH) : -1;
    if (UI < 0) {
      FillClipped(A, J, Z + 1, J + 1, Pen.Color);
    } else {
      const long long C = (L + R - UI - 1) / 2, D = (L + R + UI - 1) / 2;
      FillClipped(A, J, C, J + 1, Pen.Color);
      FillClipped(C, J, D + 1, J + 1, Brush.Color);
      FillClipped(D + 1, J, Z + 1, J + 1, Pen.Color);
    }
  }
}

void TQtCanvas::ApplyPen(const TPen& Wanted) {
  if (FPainterPen && FPainterPen->Color == Wanted.Color && FPainterPen->Width == Wanted.Width) return;
  const int Width = PenWidthOf(Wanted);
  // Flat caps: a line ends at its end point (a 1-pixel line leaves that point
  // out), and they stroke several times faster than round ones.
  Painter().setPen(QPen(ToQColor(Wanted.Color), Width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  FPainterPen = Wanted;
}

void TQtCanvas::LineTo(int X, int Y) {
  double X0 = FPenPos.X, Y0 = FPenPos.Y, X1 = X, Y1 = Y;
  FPenPos = {X, Y};
  if (FImage.width() <= 0 || FImage.height() <= 0 || (X0 == X1 && Y0 == Y1)) return;
  // Clip to a box a little larger than the image, so the cut ends and their
  // caps stay out of sight, and Qt only ever sees small coordinates.
  const double Margin = PenWidthOf(Pen) + 2.0;
  if (!ClipSegment(X0, Y0, X1, Y1, -Margin, -Margin, FImage.width() + Margin,
                   FImage.height() + Margin))
    return;
  ApplyPen(Pen);
  Painter().drawLine(QLineF(X0, Y0, X1, Y1));
}

const QFontMetrics& TQtCanvas::Metrics() {
  if (!FMetrics) FMetrics.emplace(FFont, &FImage);
  return *FMetrics;
}

void TQtCanvas::TextOut(int X, int Y, const std::string& Text) {
  if (Text.empty() || FImage.width() <= 0 || FImage.height() <= 0) return;
  const QString String = QString::fromUtf8(Text.data(), qsizetype(Text.size()));
  const QFontMetrics& FontMetrics = Metrics();
  const long long Right = (long long)X + FontMetrics.horizontalAdvance(String);
  const long long Bottom = (long long)Y + FontMetrics.height();
  if (Right <= 0 || Bottom <= 0 || X >= FImage.width() || Y >= FImage.height()) return;
  FillClipped(X, Y, Right, Bottom, Brush.Color);
  ApplyPen(TPen{clBlack, 1});
  Painter().drawText(QPoint(X, Y + FontMetrics.ascent()), String);
}
