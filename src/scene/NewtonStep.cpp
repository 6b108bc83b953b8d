// The textbook model's step: Hooke's springs, gravity, damping and bounces
// in SI units, in equal sub-steps of position Verlet.
//
// Units. Positions and rest lengths are in pixels, y grows downwards, masses
// in kilograms; the scale S (pixels per metre) turns pixels into metres. A
// velocity is stored as in the original model, as pixels per step: the
// stored V is v [m/s] S Dt. Within the step time is counted in ticks of Dt,
// so V is a velocity in pixels per tick and an acceleration a [m/s²] is
// a S Dt² pixels per tick².
//
// Forces. An entry of vertex i's spring list (target j, rest length L,
// present length D, both in pixels) pulls i towards j with k (D - L) / S
// newtons along the unit vector from i to j; a compressed spring (D < L)
// pushes. An entry whose ends coincide (D = 0) has no direction and adds
// nothing. Gravity is m g downwards, damping the force -b m v. So, in
// pixels per tick², vertex i accelerates by
//   A = (k Dt² / m) sum over its entries of (D - L) (Q - P) / D + (0, g S Dt²).
// A spring pulls each of its ends through the entry that end holds; an entry
// held by one end only pulls that end alone. Fixed vertices (mass 0), the
// dragged one and the held ones neither move nor change their velocity.
//
// Integration. A tick is cut into N equal sub-steps of h = 1/N tick, and
// each sub-step is a half drift, a kick between two halves of the damping,
// and a half drift:
//   H = P + V h/2;   V := d² V + d h A(H);   P := H + V h/2,
// with d = exp(-b Dt h / 2), the damping's exact factor for half a sub-step.
// The forces are taken at the half-drifted positions H of every vertex, so
// the kick and the drifts are symmetric (second order, symplectic without
// damping); a constant acceleration moves a vertex by exactly V t + A t²/2.
// After each half drift the four bounces of the original model follow, in its
// order (ground, right wall, left edge, top edge): the position is reflected
// across the line and the velocity's component across it is multiplied by
// -e. A bounce within the first half drift so comes before the kick, which
// then acts on the velocity after the bounce, as gravity does (a bounce
// taken only at the sub-step's end would turn the kick after it upwards,
// and a ball would bounce 2 % too high at 200 ticks a second).
//
// The tick ends as the original model's does: the working copies written
// back, the most stretched spring torn when tearing is on, the repaint.
//
// The number of sub-steps. Position Verlet is stable for an oscillation of
// angular frequency w when w h < 2 and keeps its energy within (w h)²/4 of
// the true one; N is the least number that keeps w h at most 0.1 radian for
// the stiffest oscillation the scene can have (so energy errors stay within
// 0.25 % and periods within 0.05 %). That w is bounded by the spring network
// (Gershgorin's circles of the mass-weighted stiffness, with
// 1 / sqrt(m_i m_j) <= (1 / m_i + 1 / m_j) / 2 and every entry taken at its
// stiffest, k):
//   w² <= k (1.5 max(n_i / m_i) + 0.5 max(n_i) / min(m_i)),
// over the moving vertices i that hold entries, n_i their number of entries.
// A tick that would need more than 1,000 sub-steps (a vertex far too light
// for the spring constant) ends with an error before anything moves.
//
// Arithmetic. As in the original model: stored reals are doubles,
// expressions are evaluated in the extended format and rounded to double
// where they are assigned (the sums of the spring terms stay extended); the
// bound of w and the damping factor d are worked out in doubles. Each pass
// over the vertices writes only the vertices of its range and reads the
// half-drifted positions of the pass before, so the results are the same bit
// for bit with any number of threads.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/CacheLines.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/WorkerPool.h"
#include "scene/Bounces.h"
#include "scene/ExtendedMath.h"
#include "scene/UnitMassSpring.h"
#include "scene/VertexRanges.h"

namespace {

// The largest phase of the stiffest oscillation within one sub-step, in
// radians, and the most sub-steps a tick may take.
constexpr double MaxPhase = 0.1;
constexpr int MaxSubSteps = 1000;

// Half a sub-step's drift from P with V, and its bounces.
inline TVector HalfDrift(const TVector& P, TVector& V, Extended HalfStep, double FloorY, double RightX,
                         double Restitution) {
  TVector H;
  H.X = double(Extended(P.X) + V.X * HalfStep);
  H.Y = double(Extended(P.Y) + V.Y * HalfStep);
  Bounce(H, V, FloorY, RightX, Restitution);
  return H;
}

}  // namespace

// What one range's moving vertices with springs say of the stiffest
// oscillation; a cache line each, as the tear scans have.
struct alignas(CacheLineSize) TMassSpring::TStiffness {
  double MostPerMass = 0;  // the largest n_i / |m_i|
  double MostEntries = 0;  // the largest n_i
  double LeastMass = std::numeric_limits<double>::infinity();  // the smallest |m_i|
  int Stiffest = -1;       // the vertex of MostPerMass, the first in vertex order

  // Takes in a vertex, or what a range after those taken found.
  void Include(double PerMass, double Entries, double Mass, int Vertex) {
    if (PerMass > MostPerMass) {
      MostPerMass = PerMass;
      Stiffest = Vertex;
    }
    MostEntries = std::max(MostEntries, Entries);
    LeastMass = std::min(LeastMass, Mass);
  }
};

// The constants of one tick.
struct TMassSpring::TNewtonTick {
  Extended SpringPerTick;   // k Dt²
  Extended GravityPerTick;  // g S Dt²
  Extended HalfStep;        // h / 2
  Extended KeptSquared;     // d²
  Extended KeptStep;        // d h
  double Restitution;
  double FloorY;
  double RightX;
};

void TMassSpring::NewtonStartRange(int Begin, int End, TStiffness& Stiffness) {
  TStiffness Found;
  for (int I = Begin; I < End; ++I) {
    const TParticles& Particle = FParticles[std::size_t(I)];
    const bool Moves = Particle.Mass != 0 && !Held(I);
    FMoves[std::size_t(I)] = Moves;
    FWorkPosition[std::size_t(I)] = Particle.Position;
    FWorkVelocity[std::size_t(I)] = Particle.Velocity;
    if (!Moves || Particle.Springs.empty()) continue;
    const double Mass = std::fabs(Particle.Mass);
    const double Entries = double(Particle.Springs.size());
    Found.Include(Entries / Mass, Entries, Mass, I);
  }
  Stiffness = Found;
}

void TMassSpring::NewtonHalfRange(int Begin, int End, const TNewtonTick& Tick) {
  for (int I = Begin; I < End; ++I) {
    const TVector& P = FWorkPosition[std::size_t(I)];
    FHalfPosition[std::size_t(I)] =
        FMoves[std::size_t(I)]
            ? HalfDrift(P, FWorkVelocity[std::size_t(I)], Tick.HalfStep, Tick.FloorY, Tick.RightX, Tick.Restitution)
            : P;
  }
}

int TMassSpring::NewtonSubStepRange(int Begin, int End, const TNewtonTick& Tick, bool Last, bool& FarOff) {
  const TParticles* const Particles = FParticles.data();
  const TVector* const Half = FHalfPosition.data();
  TVector* const NextHalf = FNextHalfPosition.data();
  TVector* const WorkPosition = FWorkPosition.data();
  TVector* const WorkVelocity = FWorkVelocity.data();
  const double FloorY = Tick.FloorY, RightX = Tick.RightX, Restitution = Tick.Restitution;
  // Whether a position lies beyond the tear look's reach (Bounces.h), as
  // the original step tells it.
  bool Far = false;
  const auto Reach = [&Far](const TVector& P) { Far |= BeyondReach(P); };

  for (int I = Begin; I < End; ++I) {
    if (!FMoves[std::size_t(I)]) {
      NextHalf[I] = WorkPosition[I];
      Reach(WorkPosition[I]);
      continue;
    }
    const TParticles& Particle = Particles[I];
    const TVector H = Half[I];
    Extended SX = 0, SY = 0;
    for (const TSpring& Spring : Particle.Springs) {
      const TVector& Q = Half[Spring.Target];
      const Extended DX = Extended(Q.X) - H.X, DY = Extended(Q.Y) - H.Y;
      const Extended D = std::sqrt(DX * DX + DY * DY);
      if (D != 0) {
        const Extended Stretch = (D - Spring.RestLength) / D;
        SX += Stretch * DX;
        SY += Stretch * DY;
      }
    }
    const Extended PerMass = Tick.SpringPerTick / Particle.Mass;
    const Extended AX = PerMass * SX, AY = PerMass * SY + Tick.GravityPerTick;

    TVector V = WorkVelocity[I];
    V.X = double(Tick.KeptSquared * V.X + Tick.KeptStep * AX);
    V.Y = double(Tick.KeptSquared * V.Y + Tick.KeptStep * AY);
    const TVector P = HalfDrift(H, V, Tick.HalfStep, FloorY, RightX, Restitution);
    WorkPosition[I] = P;
    // The next sub-step's first half drift, with its bounces (which change
    // the velocity that sub-step starts from).
    if (!Last) NextHalf[I] = HalfDrift(P, V, Tick.HalfStep, FloorY, RightX, Restitution);
    WorkVelocity[I] = V;
    Reach(P);
    // An overflow, or a force without a value (a spring of infinite
    // length), reaches the position or the velocity of this vertex.
    if (!std::isfinite((P.X + P.Y) + (V.X + V.Y))) return I;
  }
  FarOff = Far;
  return -1;
}

void TMassSpring::NewtonStep(bool BreakSprings, double Dt) {
  const std::size_t Count = FParticles.size();
  FWorkPosition.resize(Count);
  FWorkVelocity.resize(Count);
  FMoves.resize(Count);
  FHalfPosition.resize(Count);
  FNextHalfPosition.resize(Count);
  if (!FHeld.empty()) FHeld.resize(Count, 0);
  TWorkerPool& Pool = WorkerPool();
  const int Parts = Pool.PartsFor(int(Count), FVerticesPerPart);

  // The working copies, which vertices move, and the stiffest oscillation.
  TStiffness Ranges[TWorkerPool::MaxThreads];
  ForVertexRanges(Pool, int(Count), Parts,
                  [&](int Begin, int End, int Part) { NewtonStartRange(Begin, End, Ranges[Part]); });
  TStiffness Stiffness;
  for (int Part = 0; Part < Parts; ++Part) {
    const TStiffness& Range = Ranges[Part];
    Stiffness.Include(Range.MostPerMass, Range.MostEntries, Range.LeastMass, Range.Stiffest);
  }
  const TPhysicsSettings& Physics = FPhysics;
  const double Omega =
      Stiffness.Stiffest < 0
          ? 0
          : std::sqrt(Physics.SpringConstant *
                      (1.5 * Stiffness.MostPerMass + 0.5 * Stiffness.MostEntries / Stiffness.LeastMass));
  const double Needed = std::ceil(Omega * std::fabs(Dt) / MaxPhase);
  if (!(Needed <= MaxSubSteps)) {
    const int Stiffest = std::max(Stiffness.Stiffest, 0);
    throw EOverflow("Krok učebnicového modelu by potreboval viac ako " + std::to_string(MaxSubSteps) +
                    " podkrokov: vrchol " + std::to_string(Stiffest) + " s hmotnosťou " +
                    FloatToStr(Stiffness.Stiffest < 0 ? 0 : FParticles[std::size_t(Stiffest)].Mass) +
                    " kg je na tuhosť pružín " + FloatToStr(Physics.SpringConstant) + " N/m a krok " +
                    FloatToStr(Dt) + " s príliš ľahký.");
  }
  const int SubSteps = std::max(1, int(Needed));

  TNewtonTick Tick;
  const Extended Step = Extended(1) / SubSteps;
  Tick.HalfStep = Step / 2;
  const double Kept = std::exp(double(-(Extended(Physics.Damping) * Dt) * Tick.HalfStep));
  Tick.KeptSquared = Extended(Kept) * Kept;
  Tick.KeptStep = Extended(Kept) * Step;
  Tick.SpringPerTick = (Extended(Physics.SpringConstant) * Dt) * Dt;
  Tick.GravityPerTick = ((Extended(Physics.Gravity) * Physics.Scale) * Dt) * Dt;
  Tick.Restitution = Physics.Restitution;
  Tick.FloorY = FFloorY;
  Tick.RightX = FRightX;

  ForVertexRanges(Pool, int(Count), Parts, [&](int Begin, int End, int) { NewtonHalfRange(Begin, End, Tick); });
  int Failed[TWorkerPool::MaxThreads];
  bool FarOff[TWorkerPool::MaxThreads];
  for (int Sub = 0; Sub < SubSteps; ++Sub) {
    const bool Last = Sub + 1 == SubSteps;
    ForVertexRanges(Pool, int(Count), Parts, [&](int Begin, int End, int Part) {
      Failed[Part] = NewtonSubStepRange(Begin, End, Tick, Last, FarOff[Part]);
    });
    // The first vertex in vertex order whose motion overflowed ends the
    // tick, and nothing of it is written back.
    for (int Part = 0; Part < Parts; ++Part)
      if (Failed[Part] >= 0)
        throw EOverflow("Pretečenie pri výpočte kroku učebnicového modelu (vrchol " + std::to_string(Failed[Part]) +
                        "): hodnota je mimo rozsahu reálnych čísel.");
    FHalfPosition.swap(FNextHalfPosition);
  }
  bool Near = true;
  for (int Part = 0; Part < Parts; ++Part) Near = Near && !FarOff[Part];
  WriteBackAndTear(BreakSprings, Parts, Near);
}
