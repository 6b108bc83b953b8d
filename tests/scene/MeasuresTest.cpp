// What the inspector and the plot read from the scene: totals, the kinetic
// energy in pixels per second, speeds and the state of a spring.
#include "scene/SceneMeasures.h"

#include "SceneFixture.h"

namespace {

constexpr double Dt = 0.005;

class MeasuresTest : public SceneTest {};

TEST_F(MeasuresTest, TotalsCountWhatIsDrawnAndAddWhatMoves) {
  const int A = Add(100, 100, 2, 0.01, 0);     // 2 px/s
  const int B = Add(200, 100, 3, 0, -0.02);    // 4 px/s
  const int Pin = Add(300, 100, 0, 0.5, 0.5);  // fixed: no mass, no energy
  Join(A, B, 100);
  Join(B, Pin, 50);
  const TSceneTotals T = SceneTotals(Scene, Dt);
  EXPECT_EQ(T.Vertices, 3);
  EXPECT_EQ(T.Fixed, 1);
  EXPECT_EQ(T.Springs, 2);
  EXPECT_EQ(T.Mass, 5);
  // 2 · 2² / 2 + 3 · 4² / 2
  EXPECT_NEAR(T.KineticEnergy, 28, 28 * 1e-14);
  EXPECT_EQ(KineticEnergy(Scene, Dt), T.KineticEnergy);
}

TEST_F(MeasuresTest, EnergyOfAManyVertexSceneMatchesTheFormula) {
  long double Wanted = 0;
  for (int I = 0; I < 1000; ++I) {
    const double Mass = 1 + I % 7, VX = (I % 13 - 6) * 0.0371, VY = (I % 5 - 2) * 0.113;
    Add(10 + I % 600, 10 + I / 600, Mass, VX, VY);
    Wanted += Mass * ((VX / Dt) * (VX / Dt) + (VY / Dt) * (VY / Dt)) / 2;
  }
  EXPECT_NEAR(KineticEnergy(Scene, Dt), double(Wanted), double(Wanted) * 1e-13);
  EXPECT_EQ(SceneTotals(Scene, Dt).KineticEnergy, KineticEnergy(Scene, Dt));
}

TEST_F(MeasuresTest, SpeedAndSpringStateAsDrawn) {
  const int A = Add(100, 100, 1, 0.03, 0.04);
  const int B = Add(130, 140, 1);
  Join(A, B, 25);
  EXPECT_NEAR(Speed(P(A), Dt), 10, 1e-12);
  const TSpringState S = SpringState(Scene, A, 0);
  EXPECT_EQ(S.Target, B);
  EXPECT_EQ(S.RestLength, 25);
  EXPECT_EQ(S.Length, 50);
  EXPECT_EQ(S.Ratio, 2);
  EXPECT_EQ(S.Color, SpringColor(2));
}

}  // namespace
