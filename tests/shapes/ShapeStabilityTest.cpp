// Every shape the generator makes bears the 5 ms step of the animation: a
// minute of it (12,000 steps) in the design area leaves every number
// finite, or the generator refuses the shape and says why. Wheels with many
// spokes are the shapes that used to shake apart within a second.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CaseName.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NullImage.h"
#include "platform/core/NumberText.h"
#include "scene/DrawingArea.h"
#include "shapes/Shapes.h"

namespace {

constexpr int MinuteOfSteps = 12000;

// Steps the shape at At for a minute; the step number that failed, or 0.
int FailingStep(const TShape& Shape, TVector At) {
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  AddShape(Scene, Shape, At);
  for (int Step = 1; Step <= MinuteOfSteps; ++Step) {
    try {
      Scene.Step(true, 0.005);
    } catch (const Exception&) {
      return Step;
    }
  }
  for (const TParticles& P : Scene.Particles())
    if (!std::isfinite(P.Position.X) || !std::isfinite(P.Position.Y) || !std::isfinite(P.Velocity.X) ||
        !std::isfinite(P.Velocity.Y))
      return MinuteOfSteps;
  return 0;
}

struct TWheelCase {
  std::string Name;
  int Vertices;
  double Radius;
};

class WheelStability : public testing::TestWithParam<TWheelCase> {};

// A wheel is made with a centre heavy enough for its spokes, or refused
// (by its mass, the only parameter a heavier centre cannot mend).
TEST_P(WheelStability, StaysFiniteForAMinuteOrIsRefused) {
  const TWheelCase& Case = GetParam();
  const TRingShape Ring{Case.Vertices, Case.Radius, 1, true};
  try {
    CheckShape(Ring, MakeVector(20, 20));
  } catch (const EShapeError& Error) {
    EXPECT_EQ(Error.Parameter(), "mass");
    EXPECT_NE(Error.Message().find("rozkmitali"), std::string::npos) << Error.Message();
    return;
  }
  EXPECT_GE(RingCentreMass(Ring), 1);
  EXPECT_EQ(FailingStep(Ring, MakeVector(20, 20)), 0) << "centre mass " << RingCentreMass(Ring);
}

std::vector<TWheelCase> WheelCases(const std::vector<double>& Radii) {
  std::vector<TWheelCase> Cases;
  for (const double Radius : Radii)
    for (const int Vertices : {3, 4, 5, 6, 8, 12, 16, 20, 24, 30, 40, 50, 64, 80, 100, 128, 150, 200})
      Cases.push_back({"vertices_" + std::to_string(Vertices) + "_radius_" + std::to_string(int(Radius)),
                       Vertices, Radius});
  return Cases;
}

INSTANTIATE_TEST_SUITE_P(Shapes, WheelStability, testing::ValuesIn(WheelCases({40})), TCaseName());
// The other sizes: longer, run with the slow tests.
INSTANTIATE_TEST_SUITE_P(SlowShapes, WheelStability, testing::ValuesIn(WheelCases({10, 100, 200})), TCaseName());

TEST(WheelCentre, IsTheRimsMassUntilTheSpokesNeedMore) {
  // Six spokes of 40 bear the rim's mass of 1, twelve (the defaults) need
  // 1.2 (rounded up to two digits), twenty 1.5, fifty 2.4.
  EXPECT_EQ(RingCentreMass(TRingShape{6, 40, 1, true}), 1);
  EXPECT_EQ(RingCentreMass(TRingShape{12, 40, 1, true}), 1.2);
  EXPECT_EQ(RingCentreMass(TRingShape{12, 40, 5, true}), 5);
  EXPECT_EQ(RingCentreMass(TRingShape{20, 40, 1, true}), 1.5);
  EXPECT_EQ(RingCentreMass(TRingShape{50, 40, 1, true}), 2.4);
  // A fixed wheel stays fixed, centre and all.
  EXPECT_EQ(RingCentreMass(TRingShape{50, 40, 0, true}), 0);
  // The centre is the last vertex the generator makes.
  const std::vector<TParticles> Wheel = MakeShape(TRingShape{20, 40, 1, true}, MakeVector(0, 0));
  EXPECT_EQ(Wheel.back().Mass, 1.5);
  EXPECT_EQ(Wheel.front().Mass, 1);
}

struct TLightCase {
  std::string Name;
  TShape Shape;
  double Least;  // the least mass the message names
};

class LightShapes : public testing::TestWithParam<TLightCase> {};

// Lighter than the least, a shape is refused with the least mass named;
// at the least it is made and bears a minute of steps.
TEST_P(LightShapes, AreRefusedNamingTheLeastMassThatBearsTheSprings) {
  const TLightCase& Case = GetParam();
  FormatSettings.DecimalSeparator = '.';
  try {
    CheckShape(Case.Shape, MakeVector(20, 20));
    ADD_FAILURE() << "no error";
  } catch (const EShapeError& Error) {
    EXPECT_EQ(Error.Parameter(), "mass");
    EXPECT_EQ(Error.Message().rfind("Hmotnosť musí byť aspoň " + FloatToStr(Case.Least) + " (alebo 0", 0), 0u)
        << Error.Message();
  }
  TShape AtTheLeast = Case.Shape;
  std::visit([&](auto& Kind) { Kind.Mass = Case.Least; }, AtTheLeast);
  EXPECT_EQ(FailingStep(AtTheLeast, MakeVector(20, 20)), 0);
}

const TLightCase LightCases[] = {
    // Each of these shook apart at the mass given within the minute.
    {"grid_of_0_3", TGridShape{10, 10, 20, 0.3, TGridFixed::Top, TDiagonals::None}, 0.47},
    {"grid_with_both_diagonals", TGridShape{10, 10, 20, 0.4, TGridFixed::Top, TDiagonals::Both}, 0.72},
    {"bridge_of_0_3", TBridgeShape{6, 40, 35, 0.3}, 0.66},
    {"wheel_rim_of_0_41", TRingShape{12, 40, 0.41, true}, 0.47},
};
INSTANTIATE_TEST_SUITE_P(Shapes, LightShapes, testing::ValuesIn(LightCases), TCaseName());

}  // namespace
