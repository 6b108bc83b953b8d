// One simulation step of the original model (the textbook model's is in
// NewtonStep.cpp): spring forces, gravity, damping, rest on the ground,
// motion, bounces, tearing of the most stretched spring, repaint.
//
// The physics. Positions are in pixels, y grows downwards, and a velocity V
// is a displacement per step: the move is P := P + V, and Dt (in seconds,
// 0.005 for the window's 5 ms tick) scales only the change of velocity. Fixed
// vertices (mass 0), the dragged one (FDragged) and the held ones (FHeld) neither move nor slow
// down. For a vertex at P of mass M, each spring entry (target at Q, rest
// length L, distance D) adds to the force, from FX = FY = 0,
//   FX := FX - Factor (Q.X - P.X),  FY likewise,
//   Factor = (SpringFactor DD) InverseMassSquared,
// with the stretch DD = L - D and InverseMassSquared = 1 / (M M); gravity
// and the velocity then give
//   F.X = FX M + (Gravity.X M) 5,  V.X := ((Dt F.X) / M + V.X) DampingFactor,
// the same for y. F is multiplied by M and divided by M again, so what
// reaches the velocity is Dt FX: a spring changes it by Dt 0.8 (D - L)
// (Q - P) / M^2, along the whole difference of positions (not a unit
// vector), inversely proportional to the square of the mass; gravity,
// Gravity = (0, 9.81) times the gravity factor 5, changes it by Dt 49.05,
// 0.24525 pixels per step at Dt 0.005, whatever the mass.
// DampingFactor, the extended value nearest to 0.98, takes 2 % off the whole
// new velocity each step.
//
// Rest: a vertex whose start position lies in the band just above the ground,
// P.Y > FFloorY - 1 (AboveFloorY), and whose new vertical speed is below 1,
// |V.Y| < 1, gets V.Y := 0 before the move (V.X is kept); FFloorY is the
// image's height less 30. After the move four bounces, in this order, each on
// what the one before left, with strict comparisons and nothing clamped
// afterwards: the ground (P.Y > FFloorY: P.Y := FFloorY - (P.Y - FFloorY)),
// the right wall (P.X > FRightX, the image's width, likewise), the left edge
// (P.X < 0: P.X := -P.X) and the top edge (P.Y < 0: P.Y := -P.Y); each
// reverses the velocity's component across the line (V.Y at the ground and
// the top, V.X at the sides) and multiplies it by BounceFactor, 0.8. Tearing,
// when BreakSprings is on: on the positions written back, every entry held by
// the higher-indexed end (Target < I) has the Ratio D / L; a ratio strictly
// above the best so far (Scan.Best, from 0) replaces it, so the first of the
// largest in scan order (vertex index, then list order) is kept, and it
// tears, by Disconnect of both its entries, when its ratio is greater than 4.
// At most one spring tears per step.
//
// Every value assigned below is a double; the right-hand sides are worked out
// in the extended format, in the order the parentheses give. The distance D
// and Factor stay extended. Doubles stay doubles until an operation widens
// them, so that the few extended values that must be kept fit in the
// processor's registers, and a vertex's own coordinates are read through a
// reference to the vertex: a copy in a double local would reach the x87 unit
// only through a vector register and a store.
//
// The step walks the vertex list twice: once for the motion, into working
// copies, and once to write the copies back and, in the same walk, look for
// the spring to tear. Large scenes are bound by the latency of the x87
// arithmetic, not by memory traffic: each spring entry is a chain of a
// square root, a rounding to double through memory and the products that
// depend on it, and each vertex adds two divisions. So the vertices go in
// blocks (loop blocking, for instruction-level parallelism): first the
// stretches of all the block's spring entries (square roots that do not
// wait for each other), then the block's forces, then its motion (divisions
// that do not wait for each other); and 1 / m^2 is cached per vertex and
// divided out again only when a vertex's mass is new.
//
// Large scenes share both walks out to the worker pool in consecutive ranges
// of vertices. Every part writes only its own vertices and reads only the
// positions at the start of the step (the motion) or the working copies (the
// write-back), so the results are the same with any number of parts; errors
// and the spring to tear are taken from the parts in vertex order, exactly as
// one walk from the first vertex finds them.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/CacheLines.h"
#include "platform/core/Exceptions.h"
#include "platform/core/WorkerPool.h"
#include "scene/Bounces.h"
#include "scene/ExtendedMath.h"
#include "scene/UnitMassSpring.h"
#include "scene/VertexRanges.h"

namespace {

// Vertices whose stretches, forces and motion are worked out one stage
// after the other.
constexpr int Block = 16;

bool Finite(const TVector& V) { return std::isfinite(V.X) && std::isfinite(V.Y); }

std::string SpringPlace(int Index, int Target) {
  return "vrchol " + std::to_string(Index) + ", pružina k vrcholu " + std::to_string(Target);
}

}  // namespace

// What one range of the write-back found: the first error that ends the
// step, and the spring to tear (the first of the largest ratio). Each part's
// scan has a cache line to itself, so that the threads writing neighbouring
// scans cause no false sharing; std::vector allocates such over-aligned
// elements on that alignment (C++17 aligned new).
struct alignas(CacheLineSize) TMassSpring::TTearScan {
  enum TFault { None, ZeroLength, RatioOverflow };
  TFault Fault = None;
  int FaultFrom = -1;
  int FaultTarget = -1;
  double Best = 0;
  int BestFrom = -1;
  int BestTarget = -1;
};

TWorkerPool& TMassSpring::WorkerPool() const { return FPool != nullptr ? *FPool : TWorkerPool::Shared(); }

template <bool AnyHeld>
int TMassSpring::MoveRange(int Begin, int End, double Dt, bool& FarOff) {
  const TParticles* const Particles = FParticles.data();
  TVector* const WorkPosition = FWorkPosition.data();
  TVector* const WorkVelocity = FWorkVelocity.data();
  // The bounds as the comparisons and the bounces use them, read once: the
  // stores below would otherwise make the compiler read them again for
  // every vertex.
  const double FloorY = FFloorY, AboveFloorY = double(FFloorY - 1), RightX = FRightX;
  int Moving[Block];  // the block's vertices that move, in order
  TVector Force[Block];
  constexpr std::size_t StretchRoom = 512;
  double StretchOnStack[StretchRoom];
  std::vector<double> StretchOnHeap;
  // Whether a copy lies beyond the tear look's reach (Bounces.h).
  bool Far = false;
  const auto Reach = [&Far](const TVector& P) { Far |= BeyondReach(P); };

  for (int First = Begin; First < End; First += Block) {
    const int Last = std::min(End, First + Block);

    // The list of the vertices that move; fixed vertices and the dragged
    // one keep their place and speed in the working copies. The spring
    // lists of a block further on are prefetched now: each is a memory block
    // of its own, and the stretches below would otherwise wait for it (a
    // cache miss).
    int Count = 0;
    std::size_t Entries = 0;
    for (int I = First; I < Last; ++I) {
      const TParticles& Particle = Particles[I];
      if (I + 2 * Block < End) __builtin_prefetch(Particles[I + 2 * Block].Springs.data());
      if (Particle.Mass != 0 && I != FDragged && !(AnyHeld && FHeld[std::size_t(I)])) {
        Moving[Count++] = I;
        Entries += Particle.Springs.size();
      } else {
        WorkPosition[I] = Particle.Position;
        WorkVelocity[I] = Particle.Velocity;
        Reach(Particle.Position);
      }
    }

    // The stretch L - D of every spring entry of the moving vertices first:
    // independent square roots, one after another.
    double* Stretch = StretchOnStack;
    if (Entries > StretchRoom) {
      StretchOnHeap.resize(Entries);
      Stretch = StretchOnHeap.data();
    }
    double* Next = Stretch;
    for (int K = 0; K < Count; ++K) {
      const TParticles& Particle = Particles[Moving[K]];
      const TVector& P = Particle.Position;
      for (const TSpring& Spring : Particle.Springs) {
        const TVector& Q = Particles[Spring.Target].Position;
        *Next++ = double(Spring.RestLength - Distance(P.X, P.Y, Q.X, Q.Y));
      }
    }

    // Forces, from the positions at the start of the step.
    Next = Stretch;
    for (int K = 0; K < Count; ++K) {
      const int I = Moving[K];
      const TParticles& Particle = Particles[I];
      const double M = Particle.Mass;
      if (!(FInverseMassOf[I] == M)) {
        FInverseMassSquared[I] = 1 / (Extended(M) * M);
        FInverseMassOf[I] = M;
      }
      const Extended InverseMassSquared = FInverseMassSquared[I];
      const TVector& P = Particle.Position;

      double FX = 0, FY = 0;
      for (const TSpring& Spring : Particle.Springs) {
        const TVector& Q = Particles[Spring.Target].Position;
        const double DD = *Next++;
        const Extended Factor = (SpringFactor * DD) * InverseMassSquared;
        FX = double(FX - Factor * (Extended(Q.X) - P.X));
        FY = double(FY - Factor * (Extended(Q.Y) - P.Y));
      }
      Force[K].X = double(Extended(FX) * M + (Extended(Gravity.X) * M) * 5);
      Force[K].Y = double(Extended(FY) * M + (Extended(Gravity.Y) * M) * 5);
    }

    // Motion of the moving vertices, from the start of the step into their
    // working copies.
    for (int K = 0; K < Count; ++K) {
      const int I = Moving[K];
      const double M = Particles[I].Mass;
      TVector P = Particles[I].Position;
      TVector V = Particles[I].Velocity;
      const TVector& F = Force[K];

      V.X = double(((Extended(Dt) * F.X) / M + V.X) * DampingFactor);
      V.Y = double(((Extended(Dt) * F.Y) / M + V.Y) * DampingFactor);

      // Rest: slow just above the ground (y is still the start position).
      if (P.Y > AboveFloorY && std::fabs(V.Y) < 1) V.Y = 0;

      P.X = double(Extended(P.X) + V.X);
      P.Y = double(Extended(P.Y) + V.Y);

      Bounce(P, V, FloorY, RightX, BounceFactor);
      WorkPosition[I] = P;
      WorkVelocity[I] = V;
      Reach(P);

      // A value beyond the double range ends the step. Once one assignment
      // has overflowed, the infinity reaches the position or the velocity of
      // this vertex, so testing those two catches every overflow of the
      // vertex's computation. A finite sum of the four says so at once.
      if (!std::isfinite((P.X + P.Y) + (V.X + V.Y)) && (!Finite(P) || !Finite(V))) return I;
    }
  }
  FarOff = Far;
  return -1;
}

void TMassSpring::WriteBackRange(int Begin, int End, bool BreakSprings, bool Near, TTearScan& Scan) {
  if (!BreakSprings) {
    for (int I = Begin; I < End; ++I) {
      FParticles[I].Velocity = FWorkVelocity[I];
      FParticles[I].Position = FWorkPosition[I];
    }
    return;
  }
  // Only a ratio above 4, and above the largest one found so far, counts. A
  // squared length below (R L)^2 (1 - 1e-9), R the larger of the two, has a
  // smaller ratio: the look in doubles errs by about 1e-15 relative, the
  // margin is 1e-9. Once a spring is torn that far, most of the springs
  // stretched beyond 4 need no square root.
  const auto ClearlyShortFor = [](double Best) {
    const double R = std::max(4.0, Best);
    return R * R * (1 - 1e-9);
  };
  double ClearlyShort = ClearlyShortFor(Scan.Best);
  TParticles* const Particles = FParticles.data();
  const TVector* const WorkPosition = FWorkPosition.data();
  const TVector* const WorkVelocity = FWorkVelocity.data();
  for (int I = Begin; I < End; ++I) {
    TParticles& Particle = Particles[I];
    const TVector P = WorkPosition[I];
    Particle.Velocity = WorkVelocity[I];
    Particle.Position = P;
    if (Scan.Fault != TTearScan::None) continue;  // the rest is only written back
    for (const TSpring& Spring : Particle.Springs) {
      const int Target = Spring.Target;
      const double L = Spring.RestLength;
      // An entry held by the lower end never tears, and with a rest length
      // of at least 1 and both ends nearer than 2^1020 its ratio, below
      // 2^1022, cannot leave the double range: no need to look at the
      // other end.
      if ((Target >= I) & (L >= 1) & Near) continue;
      const TVector Q = WorkPosition[Target];
      // With a rest length of at least 1 and a finite squared length the
      // ratio stays far inside the double range; an entry held by the lower
      // end, or clearly short, cannot tear. The three looks are taken
      // together, without a branch each.
      const double DX = Q.X - P.X, DY = Q.Y - P.Y;
      const double Square = DX * DX + DY * DY;
      const bool CannotTear = Target >= I || Square < (L * L) * ClearlyShort;
      if ((L >= 1) & (Square <= DBL_MAX) & CannotTear) continue;
      if (L == 0) {
        Scan.Fault = TTearScan::ZeroLength;
        Scan.FaultFrom = I;
        Scan.FaultTarget = Target;
        break;
      }
      const double Ratio = double(Distance(P.X, P.Y, Q.X, Q.Y) / L);
      if (!std::isfinite(Ratio)) {
        Scan.Fault = TTearScan::RatioOverflow;
        Scan.FaultFrom = I;
        Scan.FaultTarget = Target;
        break;
      }
      if (Target < I && Ratio > Scan.Best) {
        Scan.Best = Ratio;
        Scan.BestFrom = I;
        Scan.BestTarget = Target;
        ClearlyShort = ClearlyShortFor(Ratio);
      }
    }
  }
}

void TMassSpring::Step(bool BreakSprings, double Dt) {
  if (FPhysics.Model == TPhysicsModel::Newton) {
    NewtonStep(BreakSprings, Dt);
    return;
  }
  const int Count = int(FParticles.size());
  FWorkPosition.resize(Count);
  FWorkVelocity.resize(Count);
  FInverseMassSquared.resize(Count);
  FInverseMassOf.resize(Count, std::numeric_limits<double>::quiet_NaN());
  if (!FHeld.empty()) FHeld.resize(std::size_t(Count), 0);
  TWorkerPool& Pool = WorkerPool();
  const int Parts = Pool.PartsFor(Count, FVerticesPerPart);

  // Forces and motion, all from the positions at the start of the step, into
  // the working copies; an overflow ends the step before anything is written
  // back, at the first vertex where it happens.
  int Failed[TWorkerPool::MaxThreads];
  bool FarOff[TWorkerPool::MaxThreads];
  ForVertexRanges(Pool, Count, Parts, [&](int Begin, int End, int Part) {
    Failed[Part] = FHeld.empty() ? MoveRange<false>(Begin, End, Dt, FarOff[Part])
                                 : MoveRange<true>(Begin, End, Dt, FarOff[Part]);
  });
  bool Near = true;
  for (int Part = 0; Part < Parts; ++Part) {
    if (Failed[Part] >= 0)
      throw EOverflow("Pretečenie pri výpočte kroku simulácie (vrchol " + std::to_string(Failed[Part]) +
                      "): hodnota je mimo rozsahu reálnych čísel.");
    Near = Near && !FarOff[Part];
  }
  WriteBackAndTear(BreakSprings, Parts, Near);
}

void TMassSpring::WriteBackAndTear(bool BreakSprings, int Parts, bool Near) {
  const int Count = int(FParticles.size());
  TWorkerPool& Pool = WorkerPool();
  // Write back, and look for the spring to tear: the entry with the largest
  // ratio of length to rest length among the entries held by the
  // higher-indexed end, the first in scan order among equals, measured on
  // the written-back positions (the working copies). Only a ratio above 4
  // tears, so a ratio is worked out exactly only where it may be above 4 or
  // may leave the double range (which ends the step); a look at the squared
  // length in doubles tells that without a square root. An error ends the
  // step with every vertex written back, without tearing.
  TTearScan One;
  std::vector<TTearScan> Many(Parts > 1 ? std::size_t(Parts) : 0);
  TTearScan* const Scans = Parts > 1 ? Many.data() : &One;
  ForVertexRanges(Pool, Count, Parts, [&](int Begin, int End, int Part) {
    WriteBackRange(Begin, End, BreakSprings, Near, Scans[Part]);
  });
  if (!BreakSprings) {
    Draw();
    return;
  }
  TTearScan Chosen;
  for (int Part = 0; Part < Parts; ++Part) {
    const TTearScan& Scan = Scans[Part];
    if (Scan.Fault == TTearScan::ZeroLength) {
      const TVector& P = FWorkPosition[Scan.FaultFrom];
      const TVector& Q = FWorkPosition[Scan.FaultTarget];
      const std::string Where = " (" + SpringPlace(Scan.FaultFrom, Scan.FaultTarget) + " s nulovou dĺžkou)";
      if (Distance(P.X, P.Y, Q.X, Q.Y) == 0)
        throw EInvalidOp("Neplatná operácia pri výpočte natiahnutia pružiny" + Where + ".");
      throw EZeroDivide("Delenie nulou pri výpočte natiahnutia pružiny" + Where + ".");
    }
    if (Scan.Fault == TTearScan::RatioOverflow)
      throw EOverflow("Pretečenie pri výpočte natiahnutia pružiny (" +
                      SpringPlace(Scan.FaultFrom, Scan.FaultTarget) + ").");
    if (Scan.Best > Chosen.Best) Chosen = Scan;
  }
  if (Chosen.Best > 4) Disconnect(Chosen.BestFrom, Chosen.BestTarget);

  Draw();
}
