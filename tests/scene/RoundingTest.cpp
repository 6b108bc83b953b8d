// The drawing's rounding: one rounding of a coordinate gives the nearest
// integers of the coordinate moved by the offsets the drawing uses exactly
// as rounding each sum on its own does, halves to even included.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "scene/ExtendedMath.h"

namespace {

TEST(Rounding, NearestIntegerOfMovedCoordinatesIsRoundingEachSum) {
  std::vector<double> Values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                                -0.49999999999999994, 4.5, 5.5, -5.5, 1e-300, 0x1p30 - 0.5, -(0x1p30 - 0.5),
                                0x1p30 - 1, 0x1p29 + 0.5, 536870911.5};
  for (int K = -40; K <= 40; ++K) Values.push_back(K + 0.5);
  std::mt19937_64 Random(5);
  for (int I = 0; I < 20000; ++I) {
    Values.push_back(std::uniform_real_distribution<double>(-700, 1400)(Random));
    Values.push_back(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(Random), int(Random() % 31)));
  }
  for (const double X : Values) {
    TNearestInteger Nearest;
    ASSERT_TRUE(Nearest.Of(X)) << X;
    for (const int K : {-20, -13, -10, -8, -5, -3, -1, 0, 1, 3, 5, 8, 13}) {
      ASSERT_EQ(Nearest.Plus(K), RoundToInt(Extended(X) + K)) << X << " + " << K;
    }
  }
}

TEST(Rounding, CoordinatesFarOffOrNotNumbersAreLeftToRoundingEachSum) {
  for (const double X : {0x1p30, -0x1p30, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    TNearestInteger Nearest;
    EXPECT_FALSE(Nearest.Of(X)) << X;
  }
}

}  // namespace
