#pragma once
// Ready shapes: a grid (a cloth), a chain, a ring and a truss bridge, built as
// a list of vertices that a scene appends (TMassSpring::AppendParticles). The
// window's "Vložiť tvar" dialog, the tool's `generate` command and the sample
// scenes all build their shapes here.
//
// Every shape is placed by its top left corner At (the top left corner of the
// box around its vertices). Each spring is two entries, one in each vertex's
// list, both with the same rest length: the distance between the two vertices
// (double(Distance(...)), worked out in extended precision as the scene does),
// so a shape starts at rest. A mass of 0 makes every vertex fixed.
//
// The shapes, their vertex order and their defaults (the defaults are also
// what the tool takes for an option it is not given; the counts marked
// "required" have to be given to the tool):
//
// - Grid (a cloth): Columns x Rows (required) vertices, row by row from the
//   top left, columns to the right and rows downwards, Spacing apart
//   (default 20), each of mass Mass (default 1). Fixed (mass 0): the top row
//   (default), the two top corners, or none. Each vertex is joined to its
//   right and lower neighbours, in that order, then with Diagonals One also
//   to its lower right neighbour, and with Both also to its lower left one
//   (default None).
// - Chain: Vertices (required, at least 2) in a row to the right, Spacing
//   apart (default 20), each joined to the next; mass Mass (default 1);
//   fixed: the first vertex (default, a pendulum that swings down), both
//   ends, or none.
// - Ring: Vertices (required, at least 3) on a circle of radius Radius
//   (required) whose box has its top left corner at At; the first vertex at
//   the top, the others clockwise at equal angles, each joined to the next
//   and the last to the first. With Spokes (default on: a wheel that keeps
//   its shape) one more vertex at the centre, last in the list, joined to
//   every vertex of the rim. Mass Mass (default 1), nothing fixed; the
//   centre is as heavy as its many spokes need (RingCentreMass).
// - Truss bridge: Panels (required) panels of width Width (default 40) and
//   height Height (default 35, about the height of equilateral triangles).
//   First the deck, Panels + 1 vertices along the bottom from left to right,
//   both ends fixed, then the top chord, Panels vertices at the middles of
//   the panels, Height above the deck. The deck's vertices are joined one to
//   the next; then each top vertex to the two deck vertices of its panel and
//   to the next top vertex. Mass Mass (default 1) for every other vertex.
//
// Parameters out of range raise EShapeError (an EConvertError) whose Slovak
// message names the parameter: counts from their minimum up to
// MaxShapeVertices vertices in all, lengths from 0.01 to 1,000,000 pixels, a
// finite mass of at least 0, and At within +-1,000,000 pixels. The mass must
// also be 0 or heavy enough for the shape's springs: a vertex too light for
// the springs it holds is set shaking by the 5 ms step of the animation
// until the simulation overflows. Each shape's vertex with the most spring
// length decides; for a wheel, the centre is made heavier instead.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Exceptions.h"
#include "scene/UnitMassSpring.h"

enum class TGridFixed { Top, Corners, None };
enum class TDiagonals { None, One, Both };
enum class TChainFixed { First, Both, None };

struct TGridShape {
  int Columns = 10;
  int Rows = 10;
  double Spacing = 20;
  double Mass = 1;
  TGridFixed Fixed = TGridFixed::Top;
  TDiagonals Diagonals = TDiagonals::None;
};

struct TChainShape {
  int Vertices = 10;
  double Spacing = 20;
  double Mass = 1;
  TChainFixed Fixed = TChainFixed::First;
  // Each vertex lies this much lower than the one before, Spacing to the
  // right of it (the tool and the dialog keep 0, a level chain).
  double Drop = 0;
};

struct TRingShape {
  int Vertices = 12;
  double Radius = 40;
  double Mass = 1;
  bool Spokes = true;
};

struct TBridgeShape {
  int Panels = 6;
  double Width = 40;
  double Height = 35;
  double Mass = 1;
};

using TShape = std::variant<TGridShape, TChainShape, TRingShape, TBridgeShape>;

// The most vertices a shape may have.
constexpr int MaxShapeVertices = 1000000;

// A shape parameter out of its range. Parameter is the parameter's key, as
// the tool's options name it without "--": "columns", "rows", "vertices",
// "panels", "spacing", "radius", "width", "height", "mass", "at"; the message
// names it in Slovak and says what it must be.
class EShapeError : public EConvertError {
 public:
  EShapeError(std::string Parameter, const std::string& Message)
      : EConvertError(Message), FParameter(std::move(Parameter)) {}
  const std::string& Parameter() const { return FParameter; }

 private:
  std::string FParameter;
};

// Raises EShapeError for the first parameter out of range (At included);
// GivenRestLength as MakeShape takes it.
void CheckShape(const TShape& Shape, TVector At, double GivenRestLength = 0);

// The mass of a wheel's centre: the rim's, or the least that bears all its
// spokes when that is more (0 when the rim's is 0).
double RingCentreMass(const TRingShape& Ring, double GivenRestLength = 0);

// The shape's vertices placed at At, its spring targets counted from
// FirstIndex (the number of vertices of the scene it will be appended to).
// GivenRestLength 0 gives every spring the distance between its vertices;
// a length above 0 is given to every spring instead (for sample scenes that
// start stretched). Checks the shape first (CheckShape).
std::vector<TParticles> MakeShape(const TShape& Shape, TVector At, int FirstIndex = 0,
                                  double GivenRestLength = 0);

// Appends the shape at At to the scene.
void AddShape(TMassSpring& Scene, const TShape& Shape, TVector At);

// Whether every vertex lies in a drawing area of Width x Height pixels:
// 0 <= X <= Width and 0 <= Y <= Height - 30 (on or above the ground line).
bool VerticesFit(const std::vector<TParticles>& Vertices, int Width, int Height);
// The same for the shape placed at At (checked first, as MakeShape does).
bool ShapeFits(const TShape& Shape, TVector At, int Width, int Height);
