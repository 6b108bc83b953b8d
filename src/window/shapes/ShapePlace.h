#pragma once
// Where "Vložiť tvar…" puts a shape when no place in the drawing area was
// pressed: its box in the middle of the area above the ground line.
#include "shapes/Shapes.h"

// The point At for MakeShape that centres the shape's box in the area from
// (0, 0) to (Width, FloorY); a box larger than the area keeps its left and
// top edges in. Raises EShapeError as MakeShape does.
TVector MiddlePlace(const TShape& Shape, int Width, int FloorY);
