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
