// One simulation step: spring forces, gravity, damping, rest on the ground,
// motion, bounces, tearing of the most stretched spring, repaint.
//
// Every value assigned below is a double; the right-hand sides are worked out
// in the extended format, in the order the parentheses give. The distance D
// and the factor k stay extended. Doubles stay doubles until an operation
// widens them, so that the few extended values that must be kept fit in the
// processor's registers.
//
// The step walks the vertex list twice: once for the motion, into working
// copies, and once to write the copies back and, in the same walk, look for
// the spring to tear. Large scenes are bound by memory traffic, not by
// arithmetic, so no pass is made that is not needed.
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/Exceptions.h"
#include "scene/ExtendedMath.h"
#include "scene/UnitMassSpring.h"

namespace {

bool Finite(const TVector& V) { return std::isfinite(V.X) && std::isfinite(V.Y); }

std::string SpringPlace(int Index, int Target) {
  return "vrchol " + std::to_string(Index) + ", pružina k vrcholu " + std::to_string(Target);
}

}  // namespace

void TMassSpring::Step(bool BreakSprings, double Dt) {
  const int Count = int(FParticles.size());
  FWorkPosition.resize(Count);
  FWorkVelocity.resize(Count);

  // Forces and motion, all from the positions at the start of the step, into
  // the working copies. Fixed vertices and the dragged one keep their copy.
  for (int I = 0; I < Count; ++I) {
    const TParticles& Particle = FParticles[I];
    TVector& P = FWorkPosition[I];
    TVector& V = FWorkVelocity[I];
    P = Particle.Position;
    V = Particle.Velocity;
    const double M = Particle.Mass;
    if (M == 0 || I == FDragged) continue;
    const Extended InverseMassSquared = 1 / (Extended(M) * M);
    const double PX = Particle.Position.X, PY = Particle.Position.Y;

    TVector F = MakeVector(0, 0);
    for (const TSpring& Spring : Particle.Springs) {
      const TVector& Q = FParticles[Spring.Target].Position;
      const Extended D = Distance(PX, PY, Q.X, Q.Y);
      const double DD = double(Spring.RestLength - D);
      const Extended K = (SpringFactor * DD) * InverseMassSquared;
      F.X = double(F.X - K * (Extended(Q.X) - PX));
      F.Y = double(F.Y - K * (Extended(Q.Y) - PY));
    }
    F.X = double(Extended(F.X) * M + (Extended(Gravity.X) * M) * 5);
    F.Y = double(Extended(F.Y) * M + (Extended(Gravity.Y) * M) * 5);

    V.X = double(((Extended(Dt) * F.X) / M + V.X) * DampingFactor);
    V.Y = double(((Extended(Dt) * F.Y) / M + V.Y) * DampingFactor);

    // Rest: slow just above the ground (y is still the start position).
    if (P.Y > double(FFloorY - 1) && std::fabs(V.Y) < 1) V.Y = 0;

    P.X = double(Extended(P.X) + V.X);
    P.Y = double(Extended(P.Y) + V.Y);

    // Bounces: ground, right wall, left edge, top edge, each at most once.
    if (P.Y > FFloorY) {
      P.Y = double(Extended(FFloorY) - (Extended(P.Y) - FFloorY));
      V.Y = double(Extended(-V.Y) * BounceFactor);
    }
    if (P.X > FRightX) {
      P.X = double(Extended(FRightX) - (Extended(P.X) - FRightX));
      V.X = double(Extended(-V.X) * BounceFactor);
    }
    if (P.X < 0) {
      P.X = -P.X;
      V.X = double(Extended(-V.X) * BounceFactor);
    }
    if (P.Y < 0) {
      P.Y = -P.Y;
      V.Y = double(Extended(-V.Y) * BounceFactor);
    }

    // A value beyond the double range ends the step before anything is
    // written back. Once one assignment has overflowed, the infinity reaches
    // the position or the velocity of this vertex, so testing those two
    // catches every overflow of the vertex's computation.
    if (!Finite(P) || !Finite(V))
      throw EOverflow("Pretečenie pri výpočte kroku simulácie (vrchol " + std::to_string(I) +
                      "): hodnota je mimo rozsahu reálnych čísel.");
  }

  // Write back, and look for the spring to tear: the entry with the largest
  // ratio of length to rest length among the entries held by the
  // higher-indexed end, the first in scan order among equals, measured on
  // the written-back positions (the working copies). Only a ratio above 4
  // tears, so a ratio is worked out exactly only where it may be above 4 or
  // may leave the double range (which ends the step); a look at the squared
  // length in doubles tells that without a square root.
  const auto WriteBackFrom = [this, Count](int First) {
    for (int I = First; I < Count; ++I) {
      FParticles[I].Velocity = FWorkVelocity[I];
      FParticles[I].Position = FWorkPosition[I];
    }
  };
  if (!BreakSprings) {
    WriteBackFrom(0);
    Draw();
    return;
  }
  double Best = 0;
  int BestFrom = -1, BestTarget = -1;
  for (int I = 0; I < Count; ++I) {
    TParticles& Particle = FParticles[I];
    Particle.Velocity = FWorkVelocity[I];
    Particle.Position = FWorkPosition[I];
    const TVector& P = Particle.Position;
    for (const TSpring& Spring : Particle.Springs) {
      const TVector& Q = FWorkPosition[Spring.Target];
      const double L = Spring.RestLength;
      if (L == 0) {
        WriteBackFrom(I + 1);  // the step ends here, with every vertex written back
        const std::string Where = " (" + SpringPlace(I, Spring.Target) + " s nulovou dĺžkou)";
        if (Distance(P.X, P.Y, Q.X, Q.Y) == 0)
          throw EInvalidOp("Neplatná operácia pri výpočte natiahnutia pružiny" + Where + ".");
        throw EZeroDivide("Delenie nulou pri výpočte natiahnutia pružiny" + Where + ".");
      }
      // With a rest length of at least 1 and a finite squared length the
      // ratio stays far inside the double range, and a squared length
      // clearly below (4 L)^2 cannot tear (the look in doubles errs by
      // about 1e-15 relative, the margin is 1e-9).
      const double DX = Q.X - P.X, DY = Q.Y - P.Y;
      const double Square = DX * DX + DY * DY;
      if (L >= 1 && Square <= DBL_MAX && !(Spring.Target < I && Square >= (16 * L * L) * (1 - 1e-9)))
        continue;
      const double Ratio = double(Distance(P.X, P.Y, Q.X, Q.Y) / L);
      if (!std::isfinite(Ratio)) {
        WriteBackFrom(I + 1);
        throw EOverflow("Pretečenie pri výpočte natiahnutia pružiny (" + SpringPlace(I, Spring.Target) +
                        ").");
      }
      if (Spring.Target < I && Ratio > Best) {
        Best = Ratio;
        BestFrom = I;
        BestTarget = Spring.Target;
      }
    }
  }
  if (Best > 4) Disconnect(BestFrom, BestTarget);

  Draw();
}
