#include "scene/SceneMeasures.h"

#include <cmath>

#include "scene/ExtendedMath.h"

namespace {

// m v^2 / 2 of one vertex, v in pixels per second, in the extended format.
Extended KineticEnergyOf(const TParticles& Particle, Extended Dt) {
  const Extended VX = Particle.Velocity.X / Dt, VY = Particle.Velocity.Y / Dt;
  return Particle.Mass * (VX * VX + VY * VY) / 2;
}

}  // namespace

double KineticEnergy(const TMassSpring& Scene, double Dt) {
  Extended Sum = 0;
  for (const TParticles& Particle : Scene.Particles())
    if (Particle.Mass != 0) Sum += KineticEnergyOf(Particle, Dt);
  return double(Sum);
}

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
      Energy += KineticEnergyOf(Particle, Dt);
    }
    for (const TSpring& Spring : Particle.Springs)
      if (Spring.Target < Index && Spring.Target >= 0) ++Totals.Springs;
  }
  Totals.Mass = double(Mass);
  Totals.KineticEnergy = double(Energy);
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
  const double Ratio = SpringRatio(Particle.Position, Other, Spring.RestLength);
  return TSpringState{Spring.Target, Spring.RestLength,
                      double(Distance(Particle.Position.X, Particle.Position.Y, Other.X, Other.Y)), Ratio,
                      SpringColor(Ratio)};
}
