#pragma once
// The bounces of a vertex off the scene's edges, in both models' steps: the
// ground, the right wall, the left edge and the top edge, each at most once
// and each on what the one before left. The position is reflected across the
// line and the velocity's component across it multiplied by -Factor.
#include "scene/ExtendedMath.h"
#include "scene/UnitMassSpring.h"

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
