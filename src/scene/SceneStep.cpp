// One simulation step: spring forces, gravity, damping, rest on the ground,
// motion, bounces, tearing of the most stretched spring, repaint.
//
// Every value assigned below is a double; the right-hand sides are worked out
// in the extended format, in the order the parentheses give. The distance D
// and the factor k stay extended.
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
  const Extended FloorY = FFloorY, RightX = FRightX;
  const Extended GravityX = Gravity.X, GravityY = Gravity.Y, ExtDt = Dt;
  for (int I = 0; I < Count; ++I) {
    const TParticles& Particle = FParticles[I];
    const double MassValue = Particle.Mass;
    if (MassValue == 0 || I == FDragged) continue;
    const Extended M = MassValue;
    const Extended InverseMassSquared = 1 / (M * M);
    const Extended PX = Particle.Position.X, PY = Particle.Position.Y;

    TVector F = MakeVector(0, 0);
    for (const TSpring& Spring : Particle.Springs) {
      const TVector& Q = FParticles[Spring.Target].Position;
      const Extended D = Distance(Particle.Position.X, Particle.Position.Y, Q.X, Q.Y);
      const double DD = double(Extended(Spring.RestLength) - D);
      const Extended K = (SpringFactor * DD) * InverseMassSquared;
      F.X = double(F.X - K * (Q.X - PX));
      F.Y = double(F.Y - K * (Q.Y - PY));
    }
    F.X = double(F.X * M + (GravityX * M) * 5);
    F.Y = double(F.Y * M + (GravityY * M) * 5);

    TVector& V = FWorkVelocity[I];
    TVector& P = FWorkPosition[I];
    V.X = double(((ExtDt * F.X) / M + V.X) * DampingFactor);
    V.Y = double(((ExtDt * F.Y) / M + V.Y) * DampingFactor);

    if (P.Y > double(FFloorY - 1) && std::fabs(V.Y) < 1) V.Y = 0;

    P.X = double(Extended(P.X) + V.X);
    P.Y = double(Extended(P.Y) + V.Y);

    if (P.Y > FFloorY) {
      P.Y = double(FloorY - (Extended(P.Y) - FloorY));
      V.Y = double(Extended(-V.Y) * BounceFactor);
    }
    if (P.X > FRightX) {
      P.X = double(RightX - (Extended(P.X) - RightX));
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
        const Extended DX = Extended(Q.X) - P.X, DY = Extended(Q.Y) - P.Y;
        const Extended Square = DX * DX + DY * DY;
        const bool MayOverflow = !(std::fabs(L) >= 1 && Square <= 1e616L);  // else ratio <= 1e308
        const bool MayTear = Spring.Target < I && L > 0 && Square >= (16 * Extended(L) * L) * (1 - 1e-12L);
        if (!MayOverflow && !MayTear) continue;
        const double Ratio = double(std::sqrt(Square) / L);  // the same value as Distance / L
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
