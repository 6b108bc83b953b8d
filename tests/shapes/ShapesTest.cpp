// The shape generator: where each shape puts its vertices, which are fixed,
// which are joined and at what rest length; parameters out of range; whether
// a shape fits the drawing area.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "platform/core/NullImage.h"
#include "platform/core/NumberText.h"
#include "shapes/Shapes.h"

namespace {

// An expected vertex. A fixed one is written with mass 0 whatever the shape's own mass, so there
// is no separate flag: the top row of a grid of mass 1 is expected as {20, 20, 0}.
struct TVertex {
  double X, Y, Mass;
};

// One layout row. Spring indices count from 0 within Vertices, whatever first index the shape is
// made with, so one row serves several first indices.
struct TShapeCase {
  std::string Name;
  TShape Shape;
  TVector At;
  std::vector<TVertex> Vertices;
  std::vector<std::pair<int, int>> Springs;  // each once, either way round
  // At the default 0 a position must match exactly. The rings ask for 1e-9, as their points on the
  // circle are not exact in binary.
  double Tolerance = 0;                      // for positions off the pixel grid
};

// The springs of a vertex list as pairs (smaller index first), each pair
// checked to be two entries, one in each list, with one rest length: the
// distance between the vertices as the scene works it out.
std::multiset<std::pair<int, int>> SpringsOf(const std::vector<TParticles>& Vertices, int FirstIndex) {
  // A multiset keeps a pair that occurs twice, so a spring made double shows up in the comparison
  // instead of merging into one.
  std::multiset<std::pair<int, int>> Pairs;
  for (int A = 0; A < int(Vertices.size()); ++A)
    for (const TSpring& Spring : Vertices[std::size_t(A)].Springs) {
      // Targets are numbered in the scene, the list from 0: with a first index of 7, target 8 is
      // vertex 1 here.
      const int B = Spring.Target - FirstIndex;
      EXPECT_TRUE(B >= 0 && B < int(Vertices.size())) << "target " << Spring.Target;
      // A failed EXPECT does not end the function, so a stray target must be skipped before it is
      // used as an index.
      if (B < 0 || B >= int(Vertices.size())) continue;
      const TVector& PA = Vertices[std::size_t(A)].Position;
      const TVector& PB = Vertices[std::size_t(B)].Position;
      // Compared exactly, with no tolerance: the stored length has to be the very double that
      // Distance gives for the two positions.
      EXPECT_EQ(Spring.RestLength, double(Distance(PA.X, PA.Y, PB.X, PB.Y))) << A << "-" << B;
      int Back = 0;
      for (const TSpring& Other : Vertices[std::size_t(B)].Springs)
        if (Other.Target - FirstIndex == A) {
          ++Back;
          EXPECT_EQ(Other.RestLength, Spring.RestLength) << A << "-" << B;
        }
      // A spring is held by both its ends. Since the outer loops visit the entries of every
      // vertex, a one-sided spring is caught from whichever end has it: the count is then 0, and a
      // doubled entry back gives 2.
      EXPECT_EQ(Back, 1) << "vertex " << B << " has one entry back to " << A;
      // Both ends report the same spring; only the visit from the smaller index records it, so a
      // sound spring counts once and its pair is in ascending order.
      if (A < B) Pairs.insert({A, B});
    }
  return Pairs;
}

class ShapeLayout : public testing::TestWithParam<TShapeCase> {};

TEST_P(ShapeLayout, PutsFixesAndJoinsTheVerticesAtRest) {
  const TShapeCase& Case = GetParam();
  // With 0 alone, a generator that forgot to add the first index to its targets would still pass;
  // 7 brings that out. Positions and masses must be the same for both.
  for (const int FirstIndex : {0, 7}) {
    SCOPED_TRACE("first index " + std::to_string(FirstIndex));
    const std::vector<TParticles> Vertices = MakeShape(Case.Shape, Case.At, FirstIndex);
    // Fatal on purpose: the loop below indexes both lists by the same I, and lists of different
    // length would be read past the end.
    ASSERT_EQ(Vertices.size(), Case.Vertices.size());
    for (std::size_t I = 0; I < Vertices.size(); ++I) {
      SCOPED_TRACE("vertex " + std::to_string(I));
      EXPECT_NEAR(Vertices[I].Position.X, Case.Vertices[I].X, Case.Tolerance);
      EXPECT_NEAR(Vertices[I].Position.Y, Case.Vertices[I].Y, Case.Tolerance);
      EXPECT_EQ(Vertices[I].Mass, Case.Vertices[I].Mass);
      EXPECT_EQ(Vertices[I].Velocity.X, 0);
      EXPECT_EQ(Vertices[I].Velocity.Y, 0);
    }
    // The pairs are taken as written, so a row must put the smaller index first: the edge that
    // closes a ring of four is {0, 3}, and {3, 0} would not match. The order of the pairs among
    // themselves does not matter, as the multiset sorts them.
    const std::multiset<std::pair<int, int>> Expected(Case.Springs.begin(), Case.Springs.end());
    EXPECT_EQ(SpringsOf(Vertices, FirstIndex), Expected);
  }
}

// Defined ahead of the table, which uses it while it is being initialised. On a circle of radius
// 10 a vertex at 45 degrees lies 10 / √2 = 5 * Root2, about 7.07, from the centre along each axis.
const double Root2 = std::sqrt(2.0);
// At is the top left of a grid, ring or bridge and the first vertex of a chain: a ring of radius
// 10 at (20, 20) has its centre at (30, 30). Grids are numbered row by row, so below vertex 1 of
// three columns lies 4. Corners fixes only the two of the top row. A bridge of 3 panels has 4 deck
// and 3 chord vertices, joined by 3 deck, 6 slanting and 2 chord springs.
const TShapeCase LayoutCases[] = {
    {"grid_top_row_fixed",
     TGridShape{3, 2, 20, 1, TGridFixed::Top, TDiagonals::None},
     {20, 20},
     {{20, 20, 0}, {40, 20, 0}, {60, 20, 0}, {20, 40, 1}, {40, 40, 1}, {60, 40, 1}},
     {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {0, 3}, {1, 4}, {2, 5}}},
    {"grid_corners_fixed_one_diagonal",
     TGridShape{3, 2, 12.5, 2, TGridFixed::Corners, TDiagonals::One},
     {5, 7},
     {{5, 7, 0}, {17.5, 7, 2}, {30, 7, 0}, {5, 19.5, 2}, {17.5, 19.5, 2}, {30, 19.5, 2}},
     {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {0, 3}, {1, 4}, {2, 5}, {0, 4}, {1, 5}}},
    {"grid_nothing_fixed_both_diagonals",
     TGridShape{2, 3, 10, 0.5, TGridFixed::None, TDiagonals::Both},
     {0, 0},
     {{0, 0, 0.5}, {10, 0, 0.5}, {0, 10, 0.5}, {10, 10, 0.5}, {0, 20, 0.5}, {10, 20, 0.5}},
     {{0, 1}, {2, 3}, {4, 5}, {0, 2}, {2, 4}, {1, 3}, {3, 5}, {0, 3}, {1, 2}, {2, 5}, {3, 4}}},
    {"grid_of_mass_0_is_all_fixed",
     TGridShape{2, 2, 20, 0, TGridFixed::None, TDiagonals::None},
     {0, 0},
     {{0, 0, 0}, {20, 0, 0}, {0, 20, 0}, {20, 20, 0}},
     {{0, 1}, {2, 3}, {0, 2}, {1, 3}}},
    {"grid_of_one_vertex",
     TGridShape{1, 1, 20, 1, TGridFixed::Top, TDiagonals::Both},
     {3, 4},
     {{3, 4, 0}},
     {}},
    {"grid_one_column_corners",
     TGridShape{1, 2, 5, 1, TGridFixed::Corners, TDiagonals::Both},
     {0, 0},
     {{0, 0, 0}, {0, 5, 1}},
     {{0, 1}}},
    {"chain_first_fixed",
     TChainShape{3, 20, 1, TChainFixed::First},
     {20, 20},
     {{20, 20, 0}, {40, 20, 1}, {60, 20, 1}},
     {{0, 1}, {1, 2}}},
    {"chain_both_ends_fixed",
     TChainShape{4, 15, 3, TChainFixed::Both},
     {-10, 100},
     {{-10, 100, 0}, {5, 100, 3}, {20, 100, 3}, {35, 100, 0}},
     {{0, 1}, {1, 2}, {2, 3}}},
    {"chain_nothing_fixed",
     TChainShape{2, 7, 2, TChainFixed::None},
     {0, 0},
     {{0, 0, 2}, {7, 0, 2}},
     {{0, 1}}},
    {"chain_dropping",
     TChainShape{3, 30, 1, TChainFixed::None, 10},
     {0, 0},
     {{0, 0, 1}, {30, 10, 1}, {60, 20, 1}},
     {{0, 1}, {1, 2}}},
    // The first vertex at the top, then clockwise; the centre last.
    {"ring_with_spokes",
     TRingShape{4, 10, 1.5, true},
     {20, 20},
     {{30, 20, 1.5}, {40, 30, 1.5}, {30, 40, 1.5}, {20, 30, 1.5}, {30, 30, 1.5}},
     {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}},
     1e-9},
    {"ring_without_spokes_of_mass_0",
     TRingShape{8, 10, 0, false},
     {0, 0},
     {{10, 0, 0},
      {10 + 5 * Root2, 10 - 5 * Root2, 0},
      {20, 10, 0},
      {10 + 5 * Root2, 10 + 5 * Root2, 0},
      {10, 20, 0},
      {10 - 5 * Root2, 10 + 5 * Root2, 0},
      {0, 10, 0},
      {10 - 5 * Root2, 10 - 5 * Root2, 0}},
     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {0, 7}},
     1e-9},
    // The deck first, both its ends fixed, then the top chord.
    {"bridge",
     TBridgeShape{3, 40, 35, 2},
     {100, 200},
     {{100, 235, 0},
      {140, 235, 2},
      {180, 235, 2},
      {220, 235, 0},
      {120, 200, 2},
      {160, 200, 2},
      {200, 200, 2}},
     {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {1, 4}, {1, 5}, {2, 5}, {2, 6}, {3, 6}, {4, 5}, {5, 6}}},
    {"bridge_of_one_panel_and_mass_0",
     TBridgeShape{1, 6, 4, 0},
     {0, 0},
     {{0, 4, 0}, {6, 4, 0}, {3, 0, 0}},
     {{0, 1}, {0, 2}, {1, 2}}},
};
// The row names become part of the test names, and GoogleTest stops the program on a duplicate, so
// each name must be unique within its table.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeLayout, testing::ValuesIn(LayoutCases), TCaseName());

TEST(Shapes, RestLengthsAreTheDistancesOfTheEnds) {
  // A diagonal of a cell and a ring's chord and spoke rest at their lengths.
  const std::vector<TParticles> Grid =
      MakeShape(TGridShape{2, 2, 3, 1, TGridFixed::None, TDiagonals::One}, {0, 0});
  // The cell is 3 by 3, so its diagonal is the root of 9 + 9 = 18. Taking back() relies on the
  // diagonal being the last spring of vertex 0.
  EXPECT_EQ(Grid[0].Springs.back().RestLength, double(std::sqrt(18.0L)));
  const std::vector<TParticles> Bridge = MakeShape(TBridgeShape{1, 40, 35, 1}, {0, 0});
  // Vertex 2 is the chord's only one, half a panel (20) across and 35 up from either end of the
  // deck: 20² + 35² = 1625. Both its springs have this length, so their order does not matter.
  EXPECT_EQ(Bridge[2].Springs[0].RestLength, double(std::sqrt(1625.0L)));
  const std::vector<TParticles> Ring = MakeShape(TRingShape{6, 10, 1, true}, {0, 0});
  EXPECT_NEAR(Ring[0].Springs[0].RestLength, 10, 1e-12) << "a hexagon's side is its radius";
  // Vertex 6 is the centre, made after the six of the rim, so its springs are the spokes.
  EXPECT_NEAR(Ring[6].Springs[0].RestLength, 10, 1e-12);
}

TEST(Shapes, AGivenRestLengthGoesToEverySpring) {
  // The last two arguments are the first index and the rest length. Deck and chord springs are 40
  // long anyway; the slanting ones, about 40.3 by distance, show that the given length replaces
  // the computed one.
  const std::vector<TParticles> Bridge = MakeShape(TBridgeShape{2, 40, 35, 1}, {0, 0}, 0, 40);
  int Entries = 0;
  for (const TParticles& Vertex : Bridge)
    for (const TSpring& Spring : Vertex.Springs) {
      EXPECT_EQ(Spring.RestLength, 40);
      ++Entries;
    }
  // Two panels give 2 deck, 4 slanting and 1 chord spring, each held at both ends. The count also
  // keeps the loop from passing on a bridge without springs.
  EXPECT_EQ(Entries, 2 * 7);
}

TEST(Shapes, AddShapeAppendsWithTargetsAfterTheSceneVertices) {
  TNullImage Image(679, 530);
  TMassSpring Scene(&Image);
  // Two particles go in first, so the chain's vertices become 2, 3 and 4 and a target counted from
  // 0 would point at the wrong one.
  Scene.AddParticle(MakeVector(1, 1), MakeVector(0, 0), 1);
  Scene.AddParticle(MakeVector(2, 2), MakeVector(0, 0), 1);
  AddShape(Scene, TChainShape{3, 20, 1, TChainFixed::First}, {50, 60});
  ASSERT_EQ(Scene.Particles().size(), 5u);
  EXPECT_EQ(Scene.Particles()[2].Position.X, 50);
  EXPECT_EQ(Scene.Particles()[2].Position.Y, 60);
  // Particle 3 is the middle of the chain: it is joined to both neighbours, the earlier one listed
  // first.
  EXPECT_THAT(Scene.Particles()[3].Springs, testing::SizeIs(2));
  EXPECT_EQ(Scene.Particles()[3].Springs[0].Target, 2);
  EXPECT_EQ(Scene.Particles()[3].Springs[1].Target, 4);
  EXPECT_TRUE(Scene.Particles()[0].Springs.empty());
}

// A row whose shape is refused: Parameter is the short name of the parameter to blame, Says the
// complete message, compared character by character. Fields a row leaves out take the shape's
// defaults.
struct TErrorCase {
  std::string Name;
  TShape Shape;
  TVector At;
  std::string Parameter;
  std::string Says;
};

class ShapeErrors : public testing::TestWithParam<TErrorCase> {};

TEST_P(ShapeErrors, NameTheParameterInSlovak) {
  const TErrorCase& Case = GetParam();
  // The messages write numbers with this separator, which is why the rows expect 0,009 and not
  // 0.009.
  FormatSettings.DecimalSeparator = ',';
  // Checking, making and fitting must each refuse the shape by themselves, with the same parameter
  // and the same text, so a caller need not call CheckShape first.
  for (int Call = 0; Call < 3; ++Call) {
    SCOPED_TRACE(Call);
    try {
      if (Call == 0) CheckShape(Case.Shape, Case.At);
      if (Call == 1) MakeShape(Case.Shape, Case.At);
      if (Call == 2) ShapeFits(Case.Shape, Case.At, 679, 530);
      // Reached only when the call returned without raising anything.
      ADD_FAILURE() << "no error";
    } catch (const EShapeError& Error) {
      EXPECT_EQ(Error.Parameter(), Case.Parameter);
      EXPECT_EQ(Error.Message(), Case.Says);
      // Binding to the base class proves that code which catches EConvertError also catches shape
      // errors, and that it reads the same text.
      const EConvertError& AsConvertError = Error;
      EXPECT_EQ(AsConvertError.Message(), Case.Says);
    }
  }
  // The setting outlives this test, so the point is put in place for whatever runs next in the
  // same process.
  FormatSettings.DecimalSeparator = '.';
}

// Every ordered comparison with NaN is false, so a range check that only asks whether a value is
// too small or too large would let it through; the NaN rows guard against that.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
// The limits come from a total of 1 000 000 vertices. A grid of 1 001 by 1 000 has each number in
// range but 1 001 000 vertices, and the rows are blamed. A ring stops at 999 999 to leave room for
// its centre. A bridge of P panels has 2P + 1 vertices: 499 999 panels make 999 999, while 500 000
// would make 1 000 001.
const TErrorCase ErrorCases[] = {
    {"grid_columns_0", TGridShape{0, 2}, {0, 0}, "columns", "Počet stĺpcov musí byť od 1 do 1 000 000, nie 0."},
    {"grid_rows_negative",
     TGridShape{2, -3},
     {0, 0},
     "rows",
     "Počet riadkov musí byť od 1 do 1 000 000, nie -3."},
    {"grid_too_many_vertices",
     TGridShape{1001, 1000},
     {0, 0},
     "rows",
     "Mriežka môže mať najviac 1 000 000 vrcholov, nie 1 001 × 1 000."},
    {"grid_spacing_0",
     TGridShape{2, 2, 0},
     {0, 0},
     "spacing",
     "Rozostup musí byť od 0,01 do 1 000 000 pixelov, nie 0."},
    {"grid_spacing_below_the_least",
     TGridShape{2, 2, 0.009},
     {0, 0},
     "spacing",
     "Rozostup musí byť od 0,01 do 1 000 000 pixelov, nie 0,009."},
    {"grid_spacing_nan",
     TGridShape{2, 2, NaN},
     {0, 0},
     "spacing",
     "Rozostup musí byť od 0,01 do 1 000 000 pixelov, nie NAN."},
    {"grid_mass_negative",
     TGridShape{2, 2, 20, -1},
     {0, 0},
     "mass",
     "Hmotnosť musí byť konečné číslo od 0 vyššie (0 urobí vrcholy pevnými), nie -1."},
    {"chain_of_one_vertex",
     TChainShape{1},
     {0, 0},
     "vertices",
     "Počet vrcholov musí byť od 2 do 1 000 000, nie 1."},
    {"chain_spacing_too_large",
     TChainShape{2, 1000000.5},
     {0, 0},
     "spacing",
     "Rozostup musí byť od 0,01 do 1 000 000 pixelov, nie 1000000,5."},
    {"chain_mass_infinite",
     TChainShape{2, 20, Inf},
     {0, 0},
     "mass",
     "Hmotnosť musí byť konečné číslo od 0 vyššie (0 urobí vrcholy pevnými), nie INF."},
    {"ring_of_two_vertices",
     TRingShape{2, 10},
     {0, 0},
     "vertices",
     "Počet vrcholov musí byť od 3 do 999 999, nie 2."},
    {"ring_spokes_need_room_for_the_centre",
     TRingShape{1000000, 10, 1, true},
     {0, 0},
     "vertices",
     "Počet vrcholov musí byť od 3 do 999 999, nie 1 000 000."},
    {"ring_radius_negative",
     TRingShape{5, -2},
     {0, 0},
     "radius",
     "Polomer musí byť od 0,01 do 1 000 000 pixelov, nie -2."},
    {"ring_mass_nan",
     TRingShape{5, 10, NaN},
     {0, 0},
     "mass",
     "Hmotnosť musí byť konečné číslo od 0 vyššie (0 urobí vrcholy pevnými), nie NAN."},
    {"bridge_of_no_panels", TBridgeShape{0}, {0, 0}, "panels", "Počet polí musí byť od 1 do 499 999, nie 0."},
    {"bridge_too_many_panels",
     TBridgeShape{500000},
     {0, 0},
     "panels",
     "Počet polí musí byť od 1 do 499 999, nie 500 000."},
    {"bridge_width_0",
     TBridgeShape{2, 0},
     {0, 0},
     "width",
     "Šírka poľa musí byť od 0,01 do 1 000 000 pixelov, nie 0."},
    {"bridge_height_negative",
     TBridgeShape{2, 40, -35},
     {0, 0},
     "height",
     "Výška musí byť od 0,01 do 1 000 000 pixelov, nie -35."},
    {"at_too_far",
     TChainShape{2},
     {0, 1000001},
     "at",
     "Poloha tvaru musí mať súradnice od -1 000 000 do 1 000 000, nie x = 0, y = 1000001."},
    {"at_nan",
     TBridgeShape{2},
     {NaN, 0},
     "at",
     "Poloha tvaru musí mať súradnice od -1 000 000 do 1 000 000, nie x = NAN, y = 0."},
};
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeErrors, testing::ValuesIn(ErrorCases), TCaseName());

// Width and Height are those of the whole area; the ground, not the bottom edge, limits a shape
// downwards.
struct TFitCase {
  std::string Name;
  TShape Shape;
  TVector At;
  int Width, Height;
  bool Fits;
};

class ShapeFitting : public testing::TestWithParam<TFitCase> {};

TEST_P(ShapeFitting, EveryVertexWithinTheAreaAndOnOrAboveTheGround) {
  const TFitCase& Case = GetParam();
  EXPECT_EQ(ShapeFits(Case.Shape, Case.At, Case.Width, Case.Height), Case.Fits);
  // The same question asked of the finished vertices: the answer worked out from the shape and the
  // one from its vertex list must agree.
  EXPECT_EQ(VerticesFit(MakeShape(Case.Shape, Case.At), Case.Width, Case.Height), Case.Fits);
}

// A grid of 3 x 2, 20 apart, spans 40 x 20; the ground is 30 above the
// area's bottom.
const TGridShape Grid3x2{3, 2, 20, 1, TGridFixed::Top, TDiagonals::None};
// The edges themselves still count as inside. In an area of 40 by 50 the ground is at y = 20, so
// the grid at (0, 0) just reaches x = 40 and y = 20 and fits; one pixel right or down and it does
// not. The large ring ends at x = 620, within 679, but its lowest vertex at y = 620 is below the
// ground at 500. The long chain ends at 20 + 39 * 20 = 800, past the right wall.
const TFitCase FitCases[] = {
    {"grid_touching_the_right_wall_and_the_ground", Grid3x2, {0, 0}, 40, 50, true},
    {"grid_one_past_the_right_wall", Grid3x2, {1, 0}, 40, 50, false},
    {"grid_one_below_the_ground", Grid3x2, {0, 1}, 40, 50, false},
    {"grid_left_of_the_area", Grid3x2, {-0.5, 0}, 100, 100, false},
    {"grid_above_the_area", Grid3x2, {0, -0.5}, 100, 100, false},
    {"grid_inside", Grid3x2, {20, 20}, 679, 530, true},
    {"ring_inside", TRingShape{12, 40}, {20, 20}, 679, 530, true},
    {"ring_too_large", TRingShape{12, 300, 3}, {20, 20}, 679, 530, false},
    {"chain_too_long", TChainShape{40, 20}, {20, 20}, 679, 530, false},
    {"bridge_inside", TBridgeShape{12, 40, 35}, {100, 215}, 679, 530, true},
};
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeFitting, testing::ValuesIn(FitCases), TCaseName());

}  // namespace
