#include "platform/Raster.h"

#include <algorithm>
#include <cmath>

namespace {

// Ellipses whose box is at most this large in both directions have their rows
// kept; the program draws two sizes, larger ones are worked out row by row.
constexpr long long MaxKeptEllipse = 1024;
// Kept ellipse sizes; past this the cache starts over.
constexpr std::size_t MaxEllipseSizes = 256;

}  // namespace

void FillBox(const TPixels& Pixels, long long X1, long long Y1, long long X2, long long Y2,
             std::uint32_t Pixel) {
  X1 = std::max(X1, 0LL);
  Y1 = std::max(Y1, (long long)Pixels.RowBegin);
  X2 = std::min(X2, (long long)Pixels.Width);
  Y2 = std::min(Y2, (long long)Pixels.RowEnd);
  if (X1 >= X2 || Y1 >= Y2) return;
  for (long long Y = Y1; Y < Y2; ++Y) {
    std::uint32_t* Row = Pixels.Row(Y);
    std::fill(Row + X1, Row + X2, Pixel);
  }
}

void FillRuns(const TPixels& Pixels, long long X, long long Y, const std::vector<TPixelRun>& Runs,
              std::uint32_t Pixel) {
  for (const TPixelRun& Run : Runs) {
    const long long RowY = Y + Run.Y;
    if (RowY < Pixels.RowBegin || RowY >= Pixels.RowEnd) continue;
    FillRow(Pixels.Row(RowY), X + Run.X1, X + Run.X2, Pixels.Width, Pixel);
  }
}

void FillFramedBox(const TPixels& Pixels, long long L, long long T, long long R, long long B, long long P,
                   std::uint32_t PenPixel, std::uint32_t BrushPixel) {
  // The outline as four bands inside the box, then the inside.
  FillBox(Pixels, L, T, R, std::min(T + P, B), PenPixel);
  FillBox(Pixels, L, std::max(B - P, T + P), R, B, PenPixel);
  if (T + P < B - P) {
    FillBox(Pixels, L, T + P, std::min(L + P, R), B - P, PenPixel);
    FillBox(Pixels, std::max(R - P, L + P), T + P, R, B - P, PenPixel);
    if (L + P < R - P) FillBox(Pixels, L + P, T + P, R - P, B - P, BrushPixel);
  }
}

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

void TEllipseRaster::Clear() {
  FRows.clear();
  FLast[0] = FLast[1] = nullptr;
}

// The rows of the ellipse of a W x H box whose outline is P wide. Made on
// first use; only for boxes up to MaxKeptEllipse, else null.
const TEllipseRaster::TRows* TEllipseRaster::RowsOf(long long W, long long H, long long P) {
  if (W > MaxKeptEllipse || H > MaxKeptEllipse) return nullptr;
  const std::uint64_t Key = std::uint64_t(W) | (std::uint64_t(H) << 16) | (std::uint64_t(P) << 32);
  for (int K = 0; K < 2; ++K)
    if (FLast[K] && FLastKey[K] == Key) return FLast[K];
  auto It = FRows.find(Key);
  if (It == FRows.end()) {
    if (FRows.size() >= MaxEllipseSizes) Clear();
    auto Rows = std::make_unique<TRows>(std::size_t(H));
    const long long InnerW = W - 2 * P, InnerH = H - 2 * P;
    for (long long J = 0; J < H; ++J) {
      const long long V = 2 * J + 1 - H;
      // U and W + 1 have the same parity, so the halves are whole numbers.
      const long long U = HalfSpan(V, W, H);
      const long long UI = InnerW > 0 && InnerH > 0 ? HalfSpan(V, InnerW, InnerH) : -1;
      TRow& Row = (*Rows)[std::size_t(J)];
      Row.A = U < 0 ? 1 : int((W - U - 1) / 2);
      Row.Z = U < 0 ? 0 : int((W + U - 1) / 2);
      Row.C = UI < 0 ? 1 : int((W - UI - 1) / 2);
      Row.D = UI < 0 ? 0 : int((W + UI - 1) / 2);
    }
    It = FRows.emplace(Key, std::move(Rows)).first;
  }
  FLast[1] = FLast[0];
  FLastKey[1] = FLastKey[0];
  FLast[0] = It->second.get();
  FLastKey[0] = Key;
  return FLast[0];
}

void TEllipseRaster::Draw(const TPixels& Pixels, long long L, long long T, long long R, long long B,
                          long long P, std::uint32_t PenPixel, std::uint32_t BrushPixel) {
  const long long W = R - L, H = B - T;
  // The inside is the ellipse of the box shrunk by the pen width; it has the
  // same centre, so its rows and columns line up with the outer ones.
  const long long InnerW = W - 2 * P, InnerH = H - 2 * P;
  const bool HasInner = InnerW > 0 && InnerH > 0 && PenPixel != BrushPixel;
  const long long Top = std::max(T, (long long)Pixels.RowBegin),
                  Bottom = std::min(B, (long long)Pixels.RowEnd);
  if (Top >= Bottom) return;
  const TRows* Kept = RowsOf(W, H, P);
  const int Width = Pixels.Width;
  for (long long J = Top; J < Bottom; ++J) {
    // Offsets from L of the outline (A .. Z) and of the inside (C .. D).
    long long A, Z, C = 1, D = 0;
    if (Kept) {
      const TRow& Row = (*Kept)[std::size_t(J - T)];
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
    std::uint32_t* Line = Pixels.Row(J);
    if (C > D) {
      FillRow(Line, A, Z + 1, Width, PenPixel);
    } else {
      FillRow(Line, A, C, Width, PenPixel);
      FillRow(Line, C, D + 1, Width, BrushPixel);
      FillRow(Line, D + 1, Z + 1, Width, PenPixel);
    }
  }
}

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
