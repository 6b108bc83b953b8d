#include "window/plot/AxisTicks.h"

#include <algorithm>
#include <cmath>

TAxisTicks NiceTicks(double Span, int Intervals) {
  const double Rough = Span / std::max(Intervals, 1);
  int Exponent = int(std::floor(std::log10(Rough)));
  double Power = std::pow(10.0, Exponent);
  // The least of 1, 2 and 5 (then 10) times the power that is not below the
  // rough step, with a little slack for a rough step such as 1 / 10 that
  // comes out a hair above the round value.
  double Step = 10 * Power;
  for (const double Factor : {1.0, 2.0, 5.0})
    if (Factor * Power >= Rough * (1 - 1e-9)) {
      Step = Factor * Power;
      break;
    }
  if (Step == 10 * Power) ++Exponent;
  return {Step, std::max(0, -Exponent)};
}
