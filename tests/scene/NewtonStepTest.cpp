// The textbook model's step against the physics it stands for: free fall,
// the period of a spring, energy and momentum that hold, damping, bounces,
// and the vertices that do not move.
#include <cmath>
#include <functional>
#include <vector>

#include "SceneFixture.h"
#include "platform/core/Exceptions.h"
#include "scene/Physics.h"
#include "scene/SceneMeasures.h"

namespace {

constexpr double Dt = 0.005;
constexpr double Pi = 3.14159265358979323846;

TPhysicsSettings Physics(double K, double G, double B = 0, double E = 0.8, double S = 100) {
  TPhysicsSettings Settings = NewtonPhysics();
  Settings.SpringConstant = K;
  Settings.Gravity = G;
  Settings.Damping = B;
  Settings.Restitution = E;
  Settings.Scale = S;
  return Settings;
}

// The time, in seconds from the start, at which a quantity sampled every
// tick passes zero between ticks Tick - 1 (value Before) and Tick (After).
double Crossing(int Tick, double Before, double After) { return (Tick - 1 + Before / (Before - After)) * Dt; }

}  // namespace

class Newton : public SceneTest {
 protected:
  // Runs Ticks ticks, calling Each after every tick with its number (from 1).
  void Run(int Ticks, const std::function<void(int)>& Each = nullptr) {
    for (int Tick = 1; Tick <= Ticks; ++Tick) {
      Scene.Step(false, Dt);
      if (Each) Each(Tick);
    }
  }
  bool Inside(const TParticles& Particle) const {
    return Particle.Position.X > 0 && Particle.Position.X < Scene.RightX() && Particle.Position.Y > 0 &&
           Particle.Position.Y < Scene.FloorY();
  }
};

TEST_F(Newton, AFreeFallOfOneSecondDropsHalfOfGTimesTheSquareOfTheTime) {
  struct TCase {
    double G, S, Mass;
  };
  for (const TCase& Case : {TCase{9.81, 50, 1}, TCase{1.62, 100, 7.5}, TCase{24.79, 10, 1e-3}}) {
    SCOPED_TRACE("g " + std::to_string(Case.G) + ", S " + std::to_string(Case.S));
    Scene.Clear();
    Scene.SetPhysics(Physics(50, Case.G, 0, 0.8, Case.S));
    Add(300, 100, Case.Mass);
    Run(200);
    // Exact for a constant acceleration, up to the roundings.
    const double Drop = Case.G * Case.S / 2;
    EXPECT_NEAR(P(0).Position.Y - 100, Drop, 1e-9 * Drop);
    EXPECT_NEAR(P(0).Velocity.Y, Case.G * Case.S * Dt, 1e-12);
    EXPECT_EQ(P(0).Position.X, 300);
  }
}

TEST_F(Newton, ASpringOscillatorsPeriodIsTwoPiTimesTheRootOfMassOverSpringConstant) {
  struct TCase {
    double Mass, K;
  };
  // The lightest takes 10 sub-steps a tick.
  for (const TCase& Case : {TCase{1, 50}, TCase{0.2, 200}, TCase{2, 20}, TCase{0.05, 1000}}) {
    SCOPED_TRACE("m " + std::to_string(Case.Mass) + ", k " + std::to_string(Case.K));
    Scene.Clear();
    Scene.SetPhysics(Physics(Case.K, 9.81));
    const double Sag = Case.Mass * 9.81 / Case.K * 100;
    Add(300, 20, 0);
    Add(300, 20 + 100 + Sag + 20, Case.Mass);  // 20 px below where it hangs at rest
    Join(0, 1, 100);
    const double Period = 2 * Pi * std::sqrt(Case.Mass / Case.K);
    std::vector<double> Lowest;  // the times it turns at its lowest point
    double Before = 0;
    Run(int(6.5 * Period / Dt), [&](int Tick) {
      const double V = P(1).Velocity.Y;
      if (Before > 0 && V <= 0) Lowest.push_back(Crossing(Tick, Before, V));
      Before = V;
    });
    ASSERT_GE(Lowest.size(), 6u);
    const double Measured = (Lowest.back() - Lowest.front()) / double(Lowest.size() - 1);
    EXPECT_NEAR(Measured, Period, 0.005 * Period);
  }
}

TEST_F(Newton, WithoutDampingAndCollisionsTheTotalEnergyHoldsForAMinute) {
  Scene.SetPhysics(Physics(50, 9.81));
  // A chain of three vertices swinging from a fixed one, every link at rest.
  Add(340, 40, 0);
  Add(380, 70, 1);
  Add(420, 100, 1);
  Add(460, 130, 1);
  for (int I = 0; I < 3; ++I) Join(I, I + 1, 50);
  const double Start = Energies(Scene, Dt).Total;
  double MostKinetic = 0, FarthestOff = 0;
  bool Collided = false;
  Run(60 * 200, [&](int) {
    const TEnergies Now = Energies(Scene, Dt);
    MostKinetic = std::max(MostKinetic, Now.Kinetic);
    FarthestOff = std::max(FarthestOff, std::fabs(Now.Total - Start));
    for (const TParticles& Particle : Scene.Particles()) Collided |= !Inside(Particle);
  });
  ASSERT_FALSE(Collided);
  EXPECT_GT(MostKinetic, 1);
  EXPECT_LE(FarthestOff, 0.005 * MostKinetic);
}

TEST_F(Newton, AFreePairKeepsItsMomentumWhetherTheSpringPullsOrPushes) {
  struct TCase {
    double Distance;
    double Pull;  // 1 when the spring pulls its ends together, -1 when it pushes
  };
  for (const TCase& Case : {TCase{100, 1}, TCase{30, -1}}) {
    SCOPED_TRACE("distance " + std::to_string(Case.Distance));
    Scene.Clear();
    Scene.SetPhysics(Physics(50, 0));
    Add(250, 250, 1, 0.3, 0.2);
    Add(250 + Case.Distance, 250, 4, -0.05, 0);
    Join(0, 1, 50);
    const auto Momentum = [&](int Axis) {
      return Axis == 0 ? P(0).Mass * P(0).Velocity.X + P(1).Mass * P(1).Velocity.X
                       : P(0).Mass * P(0).Velocity.Y + P(1).Mass * P(1).Velocity.Y;
    };
    const double StartX = Momentum(0), StartY = Momentum(1);
    double Scale = 0, Off = 0;
    Run(2000, [&](int Tick) {
      if (Tick == 1) {
        EXPECT_GT((P(0).Velocity.X - 0.3) * Case.Pull, 0);
        EXPECT_LT((P(1).Velocity.X + 0.05) * Case.Pull, 0);
      }
      for (const TParticles& Particle : Scene.Particles())
        Scale += Particle.Mass * (std::fabs(Particle.Velocity.X) + std::fabs(Particle.Velocity.Y));
      Off = std::max({Off, std::fabs(Momentum(0) - StartX), std::fabs(Momentum(1) - StartY)});
      ASSERT_TRUE(Inside(P(0)) && Inside(P(1)));
    });
    EXPECT_LE(Off, 1e-9 * Scale / 2000);
  }
}

TEST_F(Newton, WithDampingTheEnergyFallsAsEToTheMinusBT) {
  for (const double B : {0.1, 0.5, 2.0}) {
    SCOPED_TRACE("b " + std::to_string(B));
    Scene.Clear();
    Scene.SetPhysics(Physics(50, 0, B));
    // A spring along x from a fixed vertex, released 30 px stretched: at
    // every turn (v = 0) its energy is E0 e^(-b t) exactly.
    Add(200, 250, 0);
    Add(330, 250, 1);
    Join(0, 1, 100);
    const double Start = Energies(Scene, Dt).Total;
    double Before = 0, EnergyBefore = Start;
    int Turns = 0;
    Run(int(std::min(10.0, 6 / B) / Dt), [&](int Tick) {
      const double V = P(1).Velocity.X, Energy = Energies(Scene, Dt).Total;
      if (Tick > 1 && (Before > 0) != (V > 0)) {
        const double Part = Before / (Before - V);
        const double Time = Crossing(Tick, Before, V);
        const double AtTurn = EnergyBefore + (Energy - EnergyBefore) * Part;
        EXPECT_NEAR(AtTurn / Start, std::exp(-B * Time), 0.01 * std::exp(-B * Time)) << Time << " s";
        ++Turns;
      }
      Before = V;
      EnergyBefore = Energy;
    });
    EXPECT_GE(Turns, 6);
  }
}

TEST_F(Newton, ABounceReturnsToTheSquareOfTheRestitutionTimesTheHeight) {
  for (const double E : {0.8, 0.5}) {
    SCOPED_TRACE("e " + std::to_string(E));
    Scene.Clear();
    Scene.SetPhysics(Physics(50, 9.81, 0, E));
    Add(300, 100, 1);  // 400 px, 4 m, above the ground line
    double Highest = 500;
    bool Bounced = false;
    Run(1000, [&](int) {
      Bounced |= P(0).Velocity.Y < 0;
      if (Bounced && P(0).Velocity.Y < 0) Highest = std::min(Highest, P(0).Position.Y);
    });
    ASSERT_TRUE(Bounced);
    // The bounce is taken at the end of a half drift, not at the moment the
    // ball meets the ground: the kick of the tick's gravity comes before it
    // and is turned upwards with the velocity. At 200 ticks a second that
    // gives 1.1 % more height at e = 0.8 and 2.2 % at e = 0.5.
    EXPECT_NEAR(500 - Highest, E * E * 400, 0.025 * E * E * 400);
    EXPECT_GE(500 - Highest, E * E * 400);
  }
}

TEST_F(Newton, FixedDraggedAndHeldVerticesKeepTheirPlaceAndVelocity) {
  Scene.SetPhysics(Physics(50, 9.81, 1));
  Add(100, 100, 0, 1, 2);  // fixed
  Add(200, 100, 1, 3, 4);  // dragged
  Add(300, 100, 1, 5, 6);  // held
  Add(200, 200, 1);        // free, hanging from all three
  for (int I = 0; I < 3; ++I) Join(I, 3, 80);
  Scene.SetDragged(1);
  Scene.SetHeld({2});
  const std::vector<TParticles> Before = Scene.Particles();
  Run(10);
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(P(I).Position.X, Before[I].Position.X);
    EXPECT_EQ(P(I).Position.Y, Before[I].Position.Y);
    EXPECT_EQ(P(I).Velocity.X, Before[I].Velocity.X);
    EXPECT_EQ(P(I).Velocity.Y, Before[I].Velocity.Y);
  }
  EXPECT_NE(P(3).Position.Y, 200);
}

TEST_F(Newton, ASpringPullsWithKTimesItsStretchAndTheMeasuresSayItInSIUnits) {
  Scene.SetPhysics(Physics(50, 0, 0, 0.8, 100));
  Add(100, 250, 0);
  Add(250, 250, 2, 0.5, 0);  // 150 px apart, rest 100: 0.5 m stretched
  Join(0, 1, 100);
  EXPECT_DOUBLE_EQ(SpringForce(Scene, 1, 0), 25);
  const TEnergies Before = Energies(Scene, Dt);
  EXPECT_DOUBLE_EQ(Before.Elastic, 50 * 0.5 * 0.5 / 2);
  EXPECT_DOUBLE_EQ(Before.Kinetic, 2 * 1.0 * 1.0 / 2);  // 0.5 px a step is 1 m/s
  EXPECT_DOUBLE_EQ(VelocityInMetresPerSecond(Scene, P(1), Dt).X, 1);
  EXPECT_DOUBLE_EQ(SpeedInMetresPerSecond(Scene, P(1), Dt), 1);
  EXPECT_DOUBLE_EQ(PositionInMetres(Scene, P(1)).X, 2.5);
  EXPECT_DOUBLE_EQ(HeightAboveGround(Scene, P(1)), 2.5);
  Scene.SetPhysics(Physics(50, 9.81, 0, 0.8, 100));
  EXPECT_DOUBLE_EQ(Energies(Scene, Dt).Gravitational, 2 * 9.81 * 2.5);
  EXPECT_DOUBLE_EQ(Energies(Scene, Dt).Total, 6.25 + 1 + 2 * 9.81 * 2.5);

  // 12.5 m/s² towards the fixed vertex: 12.5 S Dt² px per tick², less for the
  // spring shortening within the tick.
  Scene.SetPhysics(Physics(50, 0));
  Scene.SetVertexValues(1, P(1).Position, 2, MakeVector(0, 0));
  Run(1);
  EXPECT_NEAR(P(1).Velocity.X, -12.5 * 100 * Dt * Dt, 1e-3 * 12.5 * 100 * Dt * Dt);
}

TEST_F(Newton, CoincidentEndsPushNowhereAndTearingFollowsTheOriginalRule) {
  Scene.SetPhysics(Physics(50, 9.81));
  Add(300, 100, 1);
  Add(300, 100, 1);
  Join(0, 1, 50);
  Run(10);
  EXPECT_EQ(P(0).Position.X, 300);
  EXPECT_EQ(P(0).Position.Y, P(1).Position.Y);
  EXPECT_GT(P(0).Position.Y, 100);

  Scene.Clear();
  Add(100, 100, 0);
  Add(400, 100, 0);  // six rest lengths apart
  Join(0, 1, 50);
  Scene.Step(true, Dt);
  EXPECT_TRUE(P(0).Springs.empty());
  EXPECT_TRUE(P(1).Springs.empty());

  Scene.Clear();
  Add(100, 100, 0);
  Add(100, 150, 1);
  Join(0, 1, 0);
  EXPECT_THROW(Scene.Step(true, Dt), EZeroDivide);
}

TEST_F(Newton, AVertexTooLightForTheSpringsEndsTheTickBeforeAnythingMoves) {
  Scene.SetPhysics(Physics(50, 9.81));
  Add(100, 100, 0);
  Add(100, 150, 1);
  Add(100, 200, 1e-9);
  Join(0, 1, 50);
  Join(1, 2, 50);
  const std::string Before = Scene.SaveToText();
  try {
    Scene.Step(false, Dt);
    FAIL() << "stepped";
  } catch (const EOverflow& Error) {
    EXPECT_EQ(Error.Message(),
              "Krok učebnicového modelu by potreboval viac ako 1000 podkrokov: vrchol 2 s hmotnosťou 1E-9 kg "
              "je na tuhosť pružín 50 N/m a krok 0.005 s príliš ľahký.");
  }
  EXPECT_EQ(Scene.SaveToText(), Before);
}
