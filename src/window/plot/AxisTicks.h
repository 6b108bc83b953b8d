#pragma once
// The ticks of a chart axis at round values: a step of 1, 2 or 5 times a
// power of ten, as few as leave at most a given number of intervals over the
// axis, and the decimals its labels need.

struct TAxisTicks {
  double Step;   // 1, 2 or 5 x 10^n
  int Decimals;  // digits after the separator that show every tick exactly
};

// Span > 0 and finite, Intervals >= 1.
TAxisTicks NiceTicks(double Span, int Intervals);
