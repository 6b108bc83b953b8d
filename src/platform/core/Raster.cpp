#include "platform/core/Raster.h"

#include <algorithm>
#include <climits>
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
  // Whole rows that follow each other in memory are one run.
  if (X1 == 0 && X2 == Pixels.Width && Pixels.Stride == Pixels.Width) {
    SetPixels(Pixels.Row(Y1), (Y2 - Y1) * Pixels.Width, Pixel);
    return;
  }
  for (long long Y = Y1; Y < Y2; ++Y) SetPixels(Pixels.Row(Y) + X1, X2 - X1, Pixel);
}

void FillRuns(const TPixels& Pixels, long long X, long long Y, const std::vector<TPixelRun>& Runs,
              std::uint32_t Pixel) {
  // The runs are in the order of their rows: a band takes those of its own.
  const long long First = Pixels.RowBegin - Y, Last = Pixels.RowEnd - Y;
  auto Run = Runs.begin();
  if (Run != Runs.end() && Run->Y < First)
    Run = std::lower_bound(Run, Runs.end(), First, [](const TPixelRun& R, long long Row) { return R.Y < Row; });
  for (; Run != Runs.end() && Run->Y < Last; ++Run)
    FillRow(Pixels.Row(Y + Run->Y), X + Run->X1, X + Run->X2, Pixels.Width, Pixel);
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
  ++FGeneration;
  FLast[0] = FLast[1] = nullptr;
}

void TEllipseRaster::Trim() {
  if (FRows.size() >= MaxEllipseSizes) Clear();
}

namespace {

std::uint64_t EllipseKey(long long W, long long H, long long P) {
  return std::uint64_t(W) | (std::uint64_t(H) << 16) | (std::uint64_t(P) << 32);
}

}  // namespace

const TEllipseRaster::TRows* TEllipseRaster::Find(long long W, long long H, long long P) const {
  if (W > MaxKeptEllipse || H > MaxKeptEllipse) return nullptr;
  const auto It = FRows.find(EllipseKey(W, H, P));
  return It == FRows.end() ? nullptr : It->second.get();
}

const TEllipseRaster::TRows* TEllipseRaster::RowsOf(long long W, long long H, long long P) {
  if (W > MaxKeptEllipse || H > MaxKeptEllipse) return nullptr;
  const std::uint64_t Key = EllipseKey(W, H, P);
  for (int K = 0; K < 2; ++K)
    if (FLast[K] && FLastKey[K] == Key) return FLast[K];
  auto It = FRows.find(Key);
  if (It == FRows.end()) {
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
                          long long P, const TRows* Kept, std::uint32_t PenPixel, std::uint32_t BrushPixel) {
  const long long W = R - L, H = B - T;
  // The inside is the ellipse of the box shrunk by the pen width; it has the
  // same centre, so its rows and columns line up with the outer ones.
  const long long InnerW = W - 2 * P, InnerH = H - 2 * P;
  const bool HasInner = InnerW > 0 && InnerH > 0 && PenPixel != BrushPixel;
  const long long Top = std::max(T, (long long)Pixels.RowBegin),
                  Bottom = std::min(B, (long long)Pixels.RowEnd);
  if (Top >= Bottom) return;
  const int Width = Pixels.Width;
  if (Kept && !HasInner && L >= 0 && R <= Width) {
    // The common case (a vertex disk, a ring): one run a row, no column cut.
    for (long long J = Top; J < Bottom; ++J) {
      const TRow& Row = (*Kept)[std::size_t(J - T)];
      SetPixels(Pixels.Row(J) + L + Row.A, Row.Z - Row.A + 1, PenPixel);
    }
    return;
  }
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

// ---- Wide lines ---------------------------------------------------------------
// The steps, roundings and odd corners below are those of the raster engine
// the pictures were first drawn with; each one matters to some pixel.

namespace {

struct TPointF {
  double X, Y;
};

// Two points closer than this in both directions count as the same point.
bool SamePoint(TPointF A, TPointF B) {
  return std::fabs(A.X - B.X) <= 1e-12 && std::fabs(A.Y - B.Y) <= 1e-12;
}

// Whether two coordinates are less than 1/64 apart, truncated.
bool Same26Dot6(double A, double B) { return int((B - A) * 64.) == 0; }

TPointF SnapTo26Dot6(TPointF P) {
  return {std::floor(P.X * 64) * (1 / double(64)), std::floor(P.Y * 64) * (1 / double(64))};
}

double SafeDivide(double X, double Y) {
  if (Y == 0) return X > 0 ? 1e20 : -1e20;
  return X / Y;
}

// 16.16 fixed point, saturated at the ends of the 32-bit integer part.
std::int64_t ToFixed(double X) {
  const double Scaled = X * 65536;
  if (Scaled > double(INT_MAX) * 65536) return std::int64_t(INT_MAX) * 65536;
  if (Scaled < double(INT_MIN) * 65536) return std::int64_t(INT_MIN) * 65536;
  return std::int64_t(Scaled);
}

// Cuts the segment (U1, V1)-(U2, V2) to Min <= U <= Max, the first end first,
// each end moved along the segment as it is then; false when nothing is left.
bool ClipAxis(double& U1, double& V1, double& U2, double& V2, double Min, double Max) {
  if (U1 < Min) {
    if (U2 <= Min) return false;
    V1 += (V2 - V1) / (U2 - U1) * (Min - U1);
    U1 = Min;
  } else if (U1 > Max) {
    if (U2 >= Max) return false;
    V1 += (V2 - V1) / (U2 - U1) * (Max - U1);
    U1 = Max;
  }
  if (U2 < Min) {
    V2 += (V2 - V1) / (U2 - U1) * (Min - U2);
    U2 = Min;
  } else if (U2 > Max) {
    V2 += (V2 - V1) / (U2 - U1) * (Max - U2);
    U2 = Max;
  }
  return true;
}

// Cuts the segment P1-P2 at the sides of the box, first left and right, then
// top and bottom; false when nothing of it is left.
bool ClipToEdges(TPointF& P1, TPointF& P2, double XMin, double YMin, double XMax, double YMax) {
  if (!std::isfinite(P1.X) || !std::isfinite(P1.Y) || !std::isfinite(P2.X) || !std::isfinite(P2.Y))
    return false;
  return ClipAxis(P1.X, P1.Y, P2.X, P2.Y, XMin, XMax) && ClipAxis(P1.Y, P1.X, P2.Y, P2.X, YMin, YMax);
}

// Fixed-point sums wrap around as two's complement integers do.
std::int64_t AddFixed(std::int64_t A, std::int64_t B) {
  return std::int64_t(std::uint64_t(A) + std::uint64_t(B));
}
std::int64_t MulFixed(std::int64_t A, long long N) {
  return std::int64_t(std::uint64_t(A) * std::uint64_t(N));
}

// Writes row Y from X1 to X2 (inclusive) when it lies in the band.
inline void Span(const TPixels& Pixels, int Y, int X1, int X2, std::uint32_t Pixel) {
  if (Y < Pixels.RowBegin || Y >= Pixels.RowEnd || X2 < X1) return;
  SetPixels(Pixels.Row(Y) + X1, X2 - X1 + 1, Pixel);
}

}  // namespace

void WideLine(const TPixels& Pixels, double AX, double AY, double BX, double BY, double PenWidth,
              std::uint32_t Pixel) {
  const TPointF A{AX, AY}, B{BX, BY};
  if (SamePoint(A, B) || Pixels.Empty() || Pixels.Height <= 0) return;
  const int ClipLeft = 0, ClipTop = 0, ClipRight = Pixels.Width - 1, ClipBottom = Pixels.Height - 1;
  // The pen width as a fraction of the length of the segment.
  double Width = PenWidth / std::hypot(BX - AX, BY - AY);
  if (!(Width > 0.0)) return;

  TPointF Pa = A, Pb = B;
  // A segment whose ends lie on the image's pixels comes out of the
  // clipping below as it went in (its box grows the image, and even rounded
  // its far sides stay beyond the last pixel), and then its width stays as
  // it is: the spring lines of a scene on the area skip both.
  const bool Within = AX >= ClipLeft && AX <= ClipRight && BX >= ClipLeft && BX <= ClipRight &&
                      AY >= ClipTop && AY <= ClipBottom && BY >= ClipTop && BY <= ClipBottom;
  if (!Within) {
    // Clip to the image grown by the half width across the segment.
    const double OffsX = std::fabs(B.Y - A.Y) * Width * 0.5, OffsY = std::fabs(B.X - A.X) * Width * 0.5;
    const double Left = double(ClipLeft) - OffsX, Top = double(ClipTop) - OffsY;
    const double Right = Left + ((double(ClipRight + 1) + OffsX) - Left);
    const double Bottom = Top + ((double(ClipBottom + 1) + OffsY) - Top);
    if (!ClipToEdges(Pa, Pb, Left, Top, Right, Bottom)) return;
  }
  if (!Within) {
    // The width stays relative to the length of the clipped segment.
    const double D0x = A.X - B.X, D0y = A.Y - B.Y;
    const double W0 = D0x * D0x + D0y * D0y;
    const double Dx = Pa.X - Pb.X, Dy = Pa.Y - Pb.Y;
    const double W = Dx * Dx + Dy * Dy;
    if (W == 0) return;
    Width *= std::sqrt(W0 / W);
  }

  if (Same26Dot6(Pa.Y, Pb.Y)) {
    // A level line is drawn as the upright one across its middle.
    const double X = (Pa.X + Pb.X) * 0.5f;
    const double Dx = std::fabs(Pb.X - Pa.X) * 0.5f;
    const double Y = Pa.Y;
    const double Dy = Width * Dx;
    Pa = {X, Y - Dy};
    Pb = {X, Y + Dy};
    Width = 1 / Width;
  }

  if (Same26Dot6(Pa.X, Pb.X)) {
    if (Pa.Y > Pb.Y) std::swap(Pa, Pb);
    const double Dy = Pb.Y - Pa.Y;
    const double HalfWidth = 0.5f * Width * Dy;
    const auto Bound = [](double Min, double V, double Max) { return std::max(Min, std::min(Max, V)); };
    const double Left = Bound(double(ClipLeft), Pa.X - HalfWidth, double(ClipRight + 1));
    const double Right = Bound(double(ClipLeft), Pa.X + HalfWidth, double(ClipRight + 1));
    Pa.Y = Bound(double(ClipTop), Pa.Y, double(ClipBottom + 1));
    Pb.Y = Bound(double(ClipTop), Pb.Y, double(ClipBottom + 1));
    if (Same26Dot6(Left, Right) || Same26Dot6(Pa.Y, Pb.Y)) return;
    const int ITop = int(Pa.Y + 0.5f);
    const int IBottom = Pb.Y < 0.5f ? -1 : int(Pb.Y - 0.5f);
    const int ILeft = int(Left + 0.5f);
    const int IRight = Right < 0.5f ? -1 : int(Right - 0.5f);
    for (int Y = std::max(ITop, Pixels.RowBegin); Y <= IBottom && Y < Pixels.RowEnd; ++Y)
      Span(Pixels, Y, ILeft, IRight, Pixel);
    return;
  }

  if (Pa.Y > Pb.Y) std::swap(Pa, Pb);
  const double Scale = 0.5f * Width;
  const TPointF Delta{(Pb.X - Pa.X) * Scale, (Pb.Y - Pa.Y) * Scale};
  const TPointF Perp{Delta.Y, -Delta.X};
  TPointF Top, Left, Right, Bottom;
  if (Pa.X < Pb.X) {
    Top = {Pa.X + Perp.X, Pa.Y + Perp.Y};
    Left = {Pa.X - Perp.X, Pa.Y - Perp.Y};
    Right = {Pb.X + Perp.X, Pb.Y + Perp.Y};
    Bottom = {Pb.X - Perp.X, Pb.Y - Perp.Y};
  } else {
    Top = {Pa.X - Perp.X, Pa.Y - Perp.Y};
    Left = {Pb.X - Perp.X, Pb.Y - Perp.Y};
    Right = {Pa.X + Perp.X, Pa.Y + Perp.Y};
    Bottom = {Pb.X + Perp.X, Pb.Y + Perp.Y};
  }
  Top = SnapTo26Dot6(Top);
  Bottom = SnapTo26Dot6(Bottom);
  Left = SnapTo26Dot6(Left);
  Right = SnapTo26Dot6(Right);

  const double TopLeftSlope = SafeDivide(Left.X - Top.X, Left.Y - Top.Y);
  const double BottomLeftSlope = SafeDivide(Bottom.X - Left.X, Bottom.Y - Left.Y);
  const double TopRightSlope = SafeDivide(Right.X - Top.X, Right.Y - Top.Y);
  const double BottomRightSlope = SafeDivide(Bottom.X - Right.X, Bottom.Y - Right.Y);
  const std::int64_t TopLeftSlopeFP = ToFixed(TopLeftSlope), TopRightSlopeFP = ToFixed(TopRightSlope);
  const std::int64_t BottomLeftSlopeFP = ToFixed(BottomLeftSlope),
                     BottomRightSlopeFP = ToFixed(BottomRightSlope);

  const int ITop = int(Top.Y + 0.5f);
  int ILeft = Left.Y < 0.5f ? -1 : int(Left.Y - 0.5f);
  int IRight = Right.Y < 0.5f ? -1 : int(Right.Y - 0.5f);
  int IBottom = Bottom.Y < 0.5f ? -1 : int(Bottom.Y - 0.5f);
  int IMiddle = std::min(ILeft, IRight);

  // Row positions use single-precision halves added to the integer rows, as drawn first.
  std::int64_t LeftAf = ToFixed(Top.X + 0.5f + (float(ITop) + 0.5f - Top.Y) * TopLeftSlope);
  std::int64_t LeftBf = ToFixed(Left.X + 0.5f + (float(ILeft) + 1.5f - Left.Y) * BottomLeftSlope);
  std::int64_t RightAf = ToFixed(Top.X - 0.5f + (float(ITop) + 0.5f - Top.Y) * TopRightSlope);
  std::int64_t RightBf = ToFixed(Right.X - 0.5f + (float(IRight) + 1.5f - Right.Y) * BottomRightSlope);

  // Rows Y .. Next of one stretch between two corners; rows above the band
  // are stepped over at once, rows below it end the stretch.
  const int FirstRow = std::max(ClipTop, Pixels.RowBegin), LastRow = std::min(ClipBottom, Pixels.RowEnd - 1);
  int Y = ITop;
  const auto Stretch = [&](int Next, std::int64_t& Li, std::int64_t& Ri, std::int64_t Ls, std::int64_t Rs) {
    const int Ny = std::min(Next + 1, FirstRow);
    if (Y < Ny) {
      Li = AddFixed(Li, MulFixed(Ls, Ny - Y));
      Ri = AddFixed(Ri, MulFixed(Rs, Ny - Y));
      Y = Ny;
    }
    if (Next > LastRow) Next = LastRow;
    for (; Y <= Next; ++Y) {
      const int X1 = int(std::max<std::int64_t>(Li >> 16, ClipLeft));
      const int X2 = int(std::min<std::int64_t>(Ri >> 16, ClipRight));
      Span(Pixels, Y, X1, X2, Pixel);
      Li = AddFixed(Li, Ls);
      Ri = AddFixed(Ri, Rs);
    }
  };
  Stretch(IMiddle, LeftAf, RightAf, TopLeftSlopeFP, TopRightSlopeFP);
  Stretch(IRight, LeftBf, RightAf, BottomLeftSlopeFP, TopRightSlopeFP);
  Stretch(ILeft, LeftAf, RightBf, TopLeftSlopeFP, BottomRightSlopeFP);
  Stretch(IBottom, LeftBf, RightBf, BottomLeftSlopeFP, BottomRightSlopeFP);
}
