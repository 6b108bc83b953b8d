/*
 * Works out energies, totals, speeds and spring states from a scene that is only read. The sums
 * run in the extended format over stored pixels and pixels per step, and conversion to seconds or
 * metres waits until the end, so the loops hold no division of their own. Dt must be the step the
 * velocities were stored for, and neither it nor the scene's Scale may be zero, as both are
 * divisors. Holder and Place are used as indices without a range check.
 */
#include "scene/SceneMeasures.h"

#include <cmath>

#include "scene/ExtendedMath.h"

namespace {

// m |V|^2 of one vertex, V as stored (pixels per step), in the extended
// format; the sum is turned into pixels per second once, at the end, so the
// pass over the vertices (every tick while the plot records) has no division.
Extended MassTimesSquaredStep(const TParticles& Particle) {
  const Extended VX = Particle.Velocity.X, VY = Particle.Velocity.Y;
  return Particle.Mass * (VX * VX + VY * VY);
}

// Dividing by Dt twice turns squared pixels per step into squared pixels per second. Mass 2 moving
// 1 pixel per step at Dt 0.005 gives 2 / 0.000025 / 2 = 40000.
double PerSecondHalved(Extended Sum, Extended Dt) { return double(Sum / (Dt * Dt) / 2); }

}  // namespace

double KineticEnergy(const TMassSpring& Scene, double Dt) {
  Extended Sum = 0;
  for (const TParticles& Particle : Scene.Particles())
    if (Particle.Mass != 0) Sum += MassTimesSquaredStep(Particle);
  return PerSecondHalved(Sum, Dt);
}

// Adds the kinetic terms in the same vertex order as KineticEnergy, so both give the same figure.
TSceneTotals SceneTotals(const TMassSpring& Scene, double Dt) {
  TSceneTotals Totals;
  Extended Mass = 0, Energy = 0;
  const std::vector<TParticles>& Particles = Scene.Particles();
  Totals.Vertices = int(Particles.size());
  for (int Index = 0; Index < Totals.Vertices; ++Index) {
    const TParticles& Particle = Particles[std::size_t(Index)];
    if (Particle.Mass == 0) {
      ++Totals.Fixed;
    } else {
      Mass += Particle.Mass;
      Energy += MassTimesSquaredStep(Particle);
    }
    // A spring between vertices 3 and 7 is counted at 7 only, as its entry at 3 has the higher
    // target.
    for (const TSpring& Spring : Particle.Springs)
      if (Spring.Target < Index && Spring.Target >= 0) ++Totals.Springs;
  }
  Totals.Mass = double(Mass);
  Totals.KineticEnergy = PerSecondHalved(Energy, Dt);
  return Totals;
}

double Speed(const TParticles& Particle, double Dt) {
  return double(std::sqrt(Extended(Particle.Velocity.X) * Particle.Velocity.X +
                          Extended(Particle.Velocity.Y) * Particle.Velocity.Y) /
                Dt);
}

TSpringState SpringState(const TMassSpring& Scene, int Holder, int Place) {
  const TParticles& Particle = Scene.Particles()[std::size_t(Holder)];
  const TSpring& Spring = Particle.Springs[std::size_t(Place)];
  const TVector& Other = Scene.Particles()[std::size_t(Spring.Target)].Position;
  // Shared with the drawing, so the colour matches the screen; a rest length of 0 gives an
  // infinite ratio and red.
  const double Ratio = SpringRatio(Particle.Position, Other, Spring.RestLength);
  return TSpringState{Spring.Target, Spring.RestLength,
                      double(Distance(Particle.Position.X, Particle.Position.Y, Other.X, Other.Y)), Ratio,
                      SpringColor(Ratio)};
}

TVector PositionInMetres(const TMassSpring& Scene, const TParticles& Particle) {
  const Extended Scale = Scene.Physics().Scale;
  return TVector{double(Particle.Position.X / Scale), double(Particle.Position.Y / Scale)};
}

double HeightAboveGround(const TMassSpring& Scene, const TParticles& Particle) {
  // Y grows downwards, hence floor minus position: floor 400, Y 150 and Scale 100 give 2.5 m, and
  // a vertex below the line gives a negative height.
  return double((Extended(Scene.FloorY()) - Particle.Position.Y) / Scene.Physics().Scale);
}

TVector VelocityInMetresPerSecond(const TMassSpring& Scene, const TParticles& Particle, double Dt) {
  const Extended PerStep = Extended(Scene.Physics().Scale) * Dt;
  return TVector{double(Particle.Velocity.X / PerStep), double(Particle.Velocity.Y / PerStep)};
}

double SpeedInMetresPerSecond(const TMassSpring& Scene, const TParticles& Particle, double Dt) {
  return double(Speed(Particle, Dt) / Extended(Scene.Physics().Scale));
}

double SpringForce(const TMassSpring& Scene, int Holder, int Place) {
  const TParticles& Particle = Scene.Particles()[std::size_t(Holder)];
  const TSpring& Spring = Particle.Springs[std::size_t(Place)];
  const TVector& Other = Scene.Particles()[std::size_t(Spring.Target)].Position;
  const TPhysicsSettings& Physics = Scene.Physics();
  const Extended Stretch = Distance(Particle.Position.X, Particle.Position.Y, Other.X, Other.Y) - Spring.RestLength;
  // With k 50, Scale 100 and a spring of rest length 100 now 150 long, this is 50 * 50 / 100 = 25
  // N.
  return double(Physics.SpringConstant * Stretch / Physics.Scale);
}

TEnergies Energies(const TMassSpring& Scene, double Dt) {
  const TPhysicsSettings& Physics = Scene.Physics();
  const std::vector<TParticles>& Particles = Scene.Particles();
  const double FloorY = Scene.FloorY();
  Extended MassTimesSquared = 0, MassTimesHeight = 0, SquaredStretch = 0;
  for (const TParticles& Particle : Particles) {
    if (Particle.Mass != 0) {
      MassTimesSquared += MassTimesSquaredStep(Particle);
      MassTimesHeight += Particle.Mass * (FloorY - Extended(Particle.Position.Y));
    }
    // Outside the mass test, because a fixed vertex's entries carry half of their springs' energy
    // too.
    for (const TSpring& Spring : Particle.Springs) {
      const TVector& Other = Particles[std::size_t(Spring.Target)].Position;
      const Extended Stretch =
          Distance(Particle.Position.X, Particle.Position.Y, Other.X, Other.Y) - Spring.RestLength;
      SquaredStretch += Stretch * Stretch;
    }
  }
  const Extended Scale = Physics.Scale;
  TEnergies Result;
  // Pixels squared become metres squared here, and PerSecondHalved does the rest.
  Result.Kinetic = PerSecondHalved(MassTimesSquared / (Scale * Scale), Dt);
  Result.Gravitational = double(MassTimesHeight * Physics.Gravity / Scale);
  // Each entry holds half of its spring's k x² / 2.
  Result.Elastic = double(SquaredStretch * Physics.SpringConstant / (Scale * Scale) / 4);
  Result.Total = double(Extended(Result.Kinetic) + Result.Gravitational + Result.Elastic);
  return Result;
}
