// The textbook model's sample files, as they are shipped, show what their
// lessons say: the periods of the oscillators, the energy of the swinging
// chain, the momentum of the free pair, the heights of the bounces.
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "SceneFixture.h"
#include "scene/Physics.h"
#include "scene/SceneMeasures.h"

namespace {

// One tick in seconds, so 200 ticks make a second. The scene keeps velocities in pixels per tick,
// which is why the energy measures need this value too.
constexpr double Dt = 0.005;
constexpr double Pi = 3.14159265358979323846;

// Reads the whole sample as bytes and strips the line ends at its end. A file that can't be opened
// yields an empty text, which is reported here under its name without stopping the test.
std::string SampleText(const std::string& Name) {
  std::ifstream In(std::string(MASSSPRING_SAMPLES_DIR) + "/" + Name, std::ios::binary);
  std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(Text.empty()) << Name;
  while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r')) Text.pop_back();
  return Text;
}

}  // namespace

class Lessons : public SceneTest {
 protected:
  // Loads the sample once under each decimal separator, leaving the setting at '.'. A failed
  // ASSERT here returns from Load only, so the calling test would carry on.
  void Load(const std::string& Name) {
    for (const char Separator : {',', '.'}) {
      FormatSettings.DecimalSeparator = Separator;
      Scene.LoadFromText(SampleText(Name), true);
    }
    ASSERT_EQ(Scene.Physics().Model, TPhysicsModel::Newton);
  }
  // Each is called after the step, with ticks counted from 1, so Tick * Dt is the time reached. An
  // ASSERT failing inside Each ends that call, not the run.
  void Run(int Ticks, const std::function<void(int)>& Each) {
    for (int Tick = 1; Tick <= Ticks; ++Tick) {
      Scene.Step(true, Dt);
      Each(Tick);
    }
  }
  // Strict on all four sides: a vertex lying exactly on a bound counts as outside.
  bool Inside(const TParticles& Particle) const {
    return Particle.Position.X > 0 && Particle.Position.X < Scene.RightX() && Particle.Position.Y > 0 &&
           Particle.Position.Y < Scene.FloorY();
  }
};

TEST_F(Lessons, TheOscillatorsSwingWithPeriodsOfTwoPiTimesTheRootOfMassOverK) {
  Load("oscillator.txt");
  const double K = Scene.Physics().SpringConstant;
  for (const int Hanging : {1, 3}) {
    const double Mass = P(Hanging).Mass;
    double Before = 0;
    std::vector<double> Lowest;  // the times the velocity turns upwards
    Run(int(10 / Dt), [&](int Tick) {
      const double V = P(Hanging).Velocity.Y;
      // Y grows downwards, so a velocity going from positive to zero or less marks the lowest
      // point. The moment is interpolated linearly: 0.3 at tick 40 and -0.1 at tick 41 give (40 +
      // 0.75) * 0.005 = 0.20375 s.
      if (Before > 0 && V <= 0) Lowest.push_back((Tick - 1 + Before / (Before - V)) * Dt);
      Before = V;
    });
    // Five low points enclose four full periods, and the average below divides by that number of
    // gaps.
    ASSERT_GE(Lowest.size(), 5u);
    const double Period = 2 * Pi * std::sqrt(Mass / K);
    EXPECT_NEAR((Lowest.back() - Lowest.front()) / double(Lowest.size() - 1), Period, 0.005 * Period)
        << Mass << " kg";
    // The next vertex must be timed from the sample's starting state, not from where this run
    // ended.
    Load("oscillator.txt");
  }
}

TEST_F(Lessons, TheSwingingChainKeepsItsEnergy) {
  Load("swinging-chain.txt");
  const double Start = Energies(Scene, Dt).Total;
  double MostKinetic = 0, FarthestOff = 0;
  Run(int(20 / Dt), [&](int) {
    const TEnergies Now = Energies(Scene, Dt);
    MostKinetic = std::max(MostKinetic, Now.Kinetic);
    FarthestOff = std::max(FarthestOff, std::fabs(Now.Total - Start));
    for (const TParticles& Particle : Scene.Particles()) ASSERT_TRUE(Inside(Particle));
  });
  EXPECT_GT(MostKinetic, 10);
  // Measured against the largest kinetic energy, since the total contains a height term whose size
  // depends on where zero height lies.
  EXPECT_LE(FarthestOff, 0.005 * MostKinetic);
}

TEST_F(Lessons, TheFreePairSpinsAboutItsCentreOfMassWhichStays) {
  Load("free-pair.txt");
  ASSERT_EQ(Scene.Physics().Gravity, 0);
  const auto Centre = [&](int Axis) {
    const auto Of = [Axis](const TParticles& V) { return Axis == 0 ? V.Position.X : V.Position.Y; };
    return (P(0).Mass * Of(P(0)) + P(1).Mass * Of(P(1))) / (P(0).Mass + P(1).Mass);
  };
  double Off = 0, MomentumOff = 0;
  bool Turned = false;
  Run(int(20 / Dt), [&](int) {
    Off = std::max({Off, std::fabs(Centre(0) - 320), std::fabs(Centre(1) - 250)});
    // The sum itself is compared with zero, not with its starting value, so the sample must start
    // with no net momentum.
    MomentumOff = std::max({MomentumOff, std::fabs(P(0).Mass * P(0).Velocity.X + P(1).Mass * P(1).Velocity.X),
                            std::fabs(P(0).Mass * P(0).Velocity.Y + P(1).Mass * P(1).Velocity.Y)});
    Turned |= P(1).Position.X < P(0).Position.X;
    ASSERT_TRUE(Inside(P(0)) && Inside(P(1)));
  });
  EXPECT_TRUE(Turned) << "the pair turns half round and more";
  EXPECT_LE(MomentumOff, 1e-9 * 4);  // the momentum of either mass, 4 kg px a step
  EXPECT_LE(Off, 1e-6);
}

TEST_F(Lessons, TheDroppedBallReturnsToESquaredOfItsHeight) {
  Load("bouncing-balls.txt");
  const double E = Scene.Physics().Restitution;
  double Height = Scene.FloorY() - P(0).Position.Y;
  double Highest = Scene.FloorY();
  bool Rising = false;
  int Bounces = 0;
  Run(int(6 / Dt), [&](int) {
    const TParticles& Ball = P(0);
    if (Ball.Velocity.Y < 0) {
      Rising = true;
      Highest = std::min(Highest, Ball.Position.Y);
    } else if (Rising) {  // the top of a bounce
      // Highest holds the smallest Y of the rise. With E = 0.8, a fall from 400 px should return
      // to 256 px, a ratio of 0.64 give or take 0.016.
      const double Now = Scene.FloorY() - Highest;
      EXPECT_NEAR(Now / Height, E * E, 0.025 * E * E) << "bounce " << Bounces;
      // Each bounce is compared with the one before, so deviations don't add up over the run.
      Height = Now;
      Highest = Scene.FloorY();
      Rising = false;
      ++Bounces;
    }
    EXPECT_TRUE(Inside(P(1))) << "the thrown ball bounces off the walls";
  });
  EXPECT_GE(Bounces, 3);
}
