#pragma once
// What the scene's numbers add up to, for the window's inspector and plot:
// counts, totals, speeds and the state of a spring. Nothing here changes the
// scene or repaints.
//
// Units: positions and lengths in pixels; a stored velocity is pixels per
// step, so a speed in pixels per second is |V| / Dt; the kinetic energy is
// the sum of m v^2 / 2 with v in pixels per second, in mass units times
// px^2 / s^2.
#include <cmath>

#include "platform/core/Colors.h"
#include "scene/ExtendedMath.h"
#include "scene/UnitMassSpring.h"

// The colour a spring is drawn in for the ratio of its length to its rest
// length, and that ratio as the drawing works it out (inline: the drawing
// calls them for every spring): blue when squeezed, green at rest length,
// red from three times the rest length.
inline TColor SpringColor(double Ratio) {
  const Extended R = Ratio;
  if (Ratio <= 0.5) return RGB(0, RoundToByte((R - 0.5L) * 2 * 255), 255);
  if (Ratio < 1) return RGB(0, 255, RoundToByte((1 - R * 2) * 255));
  if (Ratio < 2) return RGB(RoundToByte((R - 1) * 255), 255, 0);
  if (Ratio < 3) return RGB(255, RoundToByte((2 - R) * 255), 0);
  return clRed;  // also a rest length of 0, whose ratio has no finite value
}

inline double SpringRatio(const TVector& A, const TVector& B, double RestLength) {
  // A rest length of 0 has no finite ratio; it is drawn as fully stretched.
  return RestLength == 0 ? INFINITY : double(Distance(A.X, A.Y, B.X, B.Y) / Extended(RestLength));
}

struct TSceneTotals {
  int Vertices = 0;
  int Fixed = 0;    // vertices of mass 0
  int Springs = 0;  // as drawn: each entry held by the higher-indexed end
  double Mass = 0;  // of the vertices that move
  double KineticEnergy = 0;
};
TSceneTotals SceneTotals(const TMassSpring& Scene, double Dt);
double KineticEnergy(const TMassSpring& Scene, double Dt);

// The step the window's timer ticks by and the tool's runs take: 5 ms of
// simulated time, in milliseconds and in seconds.
inline constexpr int StepMilliseconds = 5;
inline constexpr double StepSeconds = 0.005;

// The simulated time after Steps steps of StepMilliseconds, in seconds: the
// double nearest to Steps × 0.005 (a product of doubles would make 35 steps
// 0.17500000000000002 s). The traces and the plot's CSV write it.
inline double SimulatedTime(long long Steps) { return double(Steps) / (1000 / StepMilliseconds); }

// A vertex's speed in pixels per second.
double Speed(const TParticles& Particle, double Dt);

// One entry of a vertex's spring list as it stands now.
struct TSpringState {
  int Target;
  double RestLength;
  double Length;  // the present distance of the two ends
  double Ratio;   // Length / RestLength as drawn
  TColor Color;   // the colour it is drawn in
};
TSpringState SpringState(const TMassSpring& Scene, int Holder, int Place);

// Measures in SI units, as the textbook model has them (Physics.h): S, the
// scene's pixels per metre, turns pixels into metres, and a stored velocity
// (pixels per step) divided by S Dt is metres per second. Coordinates keep
// the screen's directions: x to the right, y downwards.
TVector PositionInMetres(const TMassSpring& Scene, const TParticles& Particle);
// The height above the ground line in metres (upwards).
double HeightAboveGround(const TMassSpring& Scene, const TParticles& Particle);
TVector VelocityInMetresPerSecond(const TMassSpring& Scene, const TParticles& Particle, double Dt);
double SpeedInMetresPerSecond(const TMassSpring& Scene, const TParticles& Particle, double Dt);
// The force of one entry of Holder's spring list on its holder in newtons,
// k (D - L) / S: positive when the spring pulls, negative when it pushes.
double SpringForce(const TMassSpring& Scene, int Holder, int Place);

// The scene's energy in joules: kinetic (m v² / 2), gravitational (m g h,
// h the height above the ground line) and elastic (k x² / 2 of each spring,
// x its stretch in metres, half of it counted in each of a spring's two
// entries), and their total.
struct TEnergies {
  double Kinetic = 0;
  double Gravitational = 0;
  double Elastic = 0;
  double Total = 0;
};
TEnergies Energies(const TMassSpring& Scene, double Dt);
