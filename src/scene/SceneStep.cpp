// One simulation step: spring forces, gravity, damping, rest on the ground,
// motion, bounces, tearing of the most stretched spring, repaint.
//
// Every value assigned below is a double; the right-hand sides are worked out
// in the extended format, in the order the parentheses give. The distance D
// and the factor k stay extended.
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/Exceptions.h"
#include "scene/ExtendedMath.h"
#include "scene/UnitMassSpring.h"

namespace {

bool Finite(const TVector& V) { return std::isfinite(V.X) && std::isfinite(V.Y); }

}  // namespace

void TMassSpring::Step(bool BreakSprings, double Dt) {
  const int Count = int(FParticles.size());

  // 1. Working copies of the positions and velocities.
  FWorkPosition.resize(Count);
  FWorkVelocity.resize(Count);
  for (int I = 0; I < Count; ++I) {
    FWorkPosition[I] = FParticles[I].Position;
    FWorkVelocity[I] = FParticles[I].Velocity;
  }

  // 2. Forces and motion, all from the positions at the start of the step.
  // Doubles stay doubles until an operation widens them: the extended values
  // that must be kept are few enough to stay in the processor's registers.
  for (int I = 0; I < Count; ++I) {
    const TParticles& Particle = FParticles[I];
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

    TVector& V = FWorkVelocity[I];
    TVector& P = FWorkPosition[I];
    V.X = double(((Extended(Dt) * F.X) / M + V.X) * DampingFactor);
    V.Y = double(((Extended(Dt) * F.Y) / M + V.Y) * DampingFactor);

    if (P.Y > double(FFloorY - 1) && std::fabs(V.Y) < 1) V.Y = 0;

    P.X = double(Extended(P.X) + V.X);
    P.Y = double(Extended(P.Y) + V.Y);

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

  // 3. Write back.
  for (int I = 0; I < Count; ++I) {
    FParticles[I].Velocity = FWorkVelocity[I];
    FParticles[I].Position = FWorkPosition[I];
  }

  // 4. Tearing: the entry with the largest ratio of length to rest length,
  // looked for among the entries held by the higher-indexed end; the first
  // in scan order wins among equals. Only a ratio above 4 tears, so a ratio
  // is worked out exactly only where it may be above 4 (or where it may
  // leave the double range, which ends the step); the squared length tells
  // that without a square root.
  if (BreakSprings) {
    double Best = 0;
    int BestFrom = -1, BestTarget = -1;
    for (int I = 0; I < Count; ++I) {
      const TVector& P = FParticles[I].Position;
      for (const TSpring& Spring : FParticles[I].Springs) {
        const TVector& Q = FParticles[Spring.Target].Position;
        const double L = Spring.RestLength;
        if (L == 0) {
          const std::string Where = " (vrchol " + std::to_string(I) + ", pružina k vrcholu " +
                                    std::to_string(Spring.Target) + " s nulovou dĺžkou)";
          if (Distance(P.X, P.Y, Q.X, Q.Y) == 0)
            throw EInvalidOp("Neplatná operácia pri výpočte natiahnutia pružiny" + Where + ".");
          throw EZeroDivide("Delenie nulou pri výpočte natiahnutia pružiny" + Where + ".");
        }
        // A cheap look in doubles first (a relative error of about 1e-15):
        // with a rest length of at least 1 and a finite squared length the
        // ratio stays far inside the double range, and a squared length
        // clearly below (4 L)^2 cannot tear.
        const double DX = Q.X - P.X, DY = Q.Y - P.Y;
        const double Square = DX * DX + DY * DY;
        if (L >= 1 && Square <= DBL_MAX && !(Spring.Target < I && Square >= (16 * L * L) * (1 - 1e-9))) continue;
        const double Ratio = double(Distance(P.X, P.Y, Q.X, Q.Y) / L);
        if (!std::isfinite(Ratio))
          throw EOverflow("Pretečenie pri výpočte natiahnutia pružiny (vrchol " + std::to_string(I) +
                          ", pružina k vrcholu " + std::to_string(Spring.Target) + ").");
        if (Spring.Target < I && Ratio > Best) {
          Best = Ratio;
          BestFrom = I;
          BestTarget = Spring.Target;
        }
      }
    }
    if (Best > 4) Disconnect(BestFrom, BestTarget);
  }

  // 5. Repaint.
  Draw();
}
