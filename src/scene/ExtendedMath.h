#pragma once
// Helpers for the scene's arithmetic: the extended format, rounding to the
// nearest integer with halves to even, and the test whether an assignment
// overflowed the double range.
#include <cmath>
#include <cstdint>
#include <limits>

using Extended = long double;

// 0.8 and 0.98 as the nearest extended values.
constexpr Extended SpringFactor = 0.8L;
constexpr Extended DampingFactor = 0.98L;
constexpr Extended BounceFactor = 0.8L;

// Nearest integer, halves to even: the processor's conversion in its default
// rounding mode, which is to nearest with ties to even (std::llrint compiles
// to one instruction; a cast would switch the rounding mode twice).
// Saturated to the 32-bit range: a vertex far off the surface lands far off
// the surface, nothing wraps.
inline int RoundToInt(Extended Value) {
  if (std::isnan(Value)) return 0;
  if (!(std::fabs(Value) < 0x1p62L))
    return Value < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  const long long Rounded = std::llrint(Value);
  if (Rounded < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (Rounded > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return int(Rounded);
}

// RoundToInt(X + K) for a few small integer offsets K, from one rounding of
// the double X: X + K is exact in the extended format, so its nearest
// integer is that of X moved by K, except at a half, where the even one of
// the two moves with the parity of K. Made for |X| < 2^30 only (then no
// result nears the 32-bit limits); Of returns false for any other X (and
// for a NaN), and RoundToInt is asked instead.
struct TNearestInteger {
  long long Rounded = 0;  // RoundToInt(X)
  int Half = 0;           // the sign of X - Rounded when that is a half, else 0

  bool Of(double X) {
    if (!(std::fabs(X) < 0x1p30)) return false;
    Rounded = std::llrint(X);
    const double Rest = X - double(Rounded);  // exact: both are near 2^30 at most
    Half = Rest == 0.5 ? 1 : Rest == -0.5 ? -1 : 0;
    return true;
  }
  int Plus(int K) const { return int(Rounded + K + ((K & 1) != 0 ? Half : 0)); }
};

// The lowest eight bits of the nearest integer (halves to even), for a colour
// component: 0 stays 0, -1 gives 255, -128 gives 128, -255 gives 1.
inline int RoundToByte(Extended Value) {
  if (!std::isfinite(Value)) return 0;
  if (std::fabs(Value) < 0x1p62L) return int(std::llrint(Value) & 0xFF);
  // Far beyond any colour ramp: the value is an integer already.
  Extended Low = std::fmod(Value, Extended(256));  // exact
  if (Low < 0) Low += 256;
  return int(Low);
}
