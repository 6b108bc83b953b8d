#pragma once
// What both models' steps do alike with a vertex's new position: its bounces
// off the scene's edges, and whether it lies beyond the reach of the tear
// look's quick measure.
#include <cmath>

#include "scene/ExtendedMath.h"
#include "scene/UnitMassSpring.h"

// The bounces: the ground, the right wall, the left edge and the top edge,
// each at most once and each on what the one before left. The position is
// reflected across the line and the velocity's component across it
// multiplied by -Factor.

inline void Bounce(TVector& P, TVector& V, double FloorY, double RightX, Extended Factor) {
  if (P.Y > FloorY) {
    P.Y = double(Extended(FloorY) - (Extended(P.Y) - FloorY));
    V.Y = double(Extended(-V.Y) * Factor);
  }
  if (P.X > RightX) {
    P.X = double(Extended(RightX) - (Extended(P.X) - RightX));
    V.X = double(Extended(-V.X) * Factor);
  }
  if (P.X < 0) {
    P.X = -P.X;
    V.X = double(Extended(-V.X) * Factor);
  }
  if (P.Y < 0) {
    P.Y = -P.Y;
    V.Y = double(Extended(-V.Y) * Factor);
  }
}

// Whether P has a coordinate of 2^1020 or more in magnitude, or one that is
// not a number (the sum is below 2^1020 only when both are): the tear look
// then measures every spring with care.
inline bool BeyondReach(const TVector& P) { return !(std::fabs(P.X) + std::fabs(P.Y) < 0x1p1020); }
