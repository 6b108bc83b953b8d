/*
 * Builds the shape once at (0, 0) to measure its box, then returns the shift that centres it.
 */
#include "window/shapes/ShapePlace.h"

#include <algorithm>
#include <cmath>

TVector MiddlePlace(const TShape& Shape, int Width, int FloorY) {
  const std::vector<TParticles> Vertices = MakeShape(Shape, MakeVector(0, 0));
  double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  for (const TParticles& P : Vertices) {
    MinX = std::min(MinX, P.Position.X);
    MaxX = std::max(MaxX, P.Position.X);
    MinY = std::min(MinY, P.Position.Y);
    MaxY = std::max(MaxY, P.Position.Y);
  }
  // Whole pixels, as a press would give.
  const double X = std::floor((Width - (MaxX - MinX)) / 2) - MinX;
  const double Y = std::floor((FloorY - (MaxY - MinY)) / 2) - MinY;
  // With Width 100 and a box from 0 to 300, X is -100 and the maximum lifts it to 0.
  return MakeVector(std::max(X, -MinX), std::max(Y, -MinY));
}
