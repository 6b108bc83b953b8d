// The step's arithmetic alone, the plain way: the same extended operations and
// the same roundings to double, on flat arrays (a structure of arrays:
// positions by coordinate, the spring entries of all vertices one after
// another), in one walk, a vertex at a time: no tearing, no resting or bounces,
// no overflow checks, no working copies of the vertex list. BM_Step is measured
// against it (and against BM_StepTearingOff, the step without the look for the
// spring to tear).
//
// Compare them in one run, so that all see the same processor (the
// benchmarks take turns):
//   bench_scene --benchmark_filter='^BM_Step(Arithmetic|TearingOff)?/90000$'
//               --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/NullImage.h"
#include "samples/GridScene.h"
#include "scene/DrawingArea.h"
#include "scene/ExtendedMath.h"
#include "scene/UnitMassSpring.h"

namespace {

struct TFlatScene {
  std::vector<double> X, Y, VelocityX, VelocityY, Mass, NextX, NextY;
  std::vector<int> FirstEntry;  // per vertex, and one past the last entry
  std::vector<int> Target;
  std::vector<double> RestLength;
};

TFlatScene Flatten(const TMassSpring& Scene) {
  TFlatScene Flat;
  for (const TParticles& Particle : Scene.Particles()) {
    Flat.X.push_back(Particle.Position.X);
    Flat.Y.push_back(Particle.Position.Y);
    Flat.VelocityX.push_back(Particle.Velocity.X);
    Flat.VelocityY.push_back(Particle.Velocity.Y);
    Flat.Mass.push_back(Particle.Mass);
    Flat.FirstEntry.push_back(int(Flat.Target.size()));
    for (const TSpring& Spring : Particle.Springs) {
      Flat.Target.push_back(Spring.Target);
      Flat.RestLength.push_back(Spring.RestLength);
    }
  }
  Flat.FirstEntry.push_back(int(Flat.Target.size()));
  Flat.NextX = Flat.X;
  Flat.NextY = Flat.Y;
  return Flat;
}

void ArithmeticStep(TFlatScene& Flat, double Dt) {
  const int Count = int(Flat.X.size());
  for (int I = 0; I < Count; ++I) {
    const double M = Flat.Mass[I];
    const double PX = Flat.X[I], PY = Flat.Y[I];
    if (M == 0) {
      Flat.NextX[I] = PX;
      Flat.NextY[I] = PY;
      continue;
    }
    const Extended InverseMassSquared = 1 / (Extended(M) * M);
    double FX = 0, FY = 0;
    for (int K = Flat.FirstEntry[I]; K < Flat.FirstEntry[I + 1]; ++K) {
      const int T = Flat.Target[K];
      const Extended DX = Extended(Flat.X[T]) - PX, DY = Extended(Flat.Y[T]) - PY;
      const double DD = double(Flat.RestLength[K] - std::sqrt(DX * DX + DY * DY));
      const Extended Factor = (SpringFactor * DD) * InverseMassSquared;
      FX = double(FX - Factor * DX);
      FY = double(FY - Factor * DY);
    }
    const double ForceX = double(Extended(FX) * M + (Extended(Gravity.X) * M) * 5);
    const double ForceY = double(Extended(FY) * M + (Extended(Gravity.Y) * M) * 5);
    const double VX = double(((Extended(Dt) * ForceX) / M + Flat.VelocityX[I]) * DampingFactor);
    const double VY = double(((Extended(Dt) * ForceY) / M + Flat.VelocityY[I]) * DampingFactor);
    Flat.VelocityX[I] = VX;
    Flat.VelocityY[I] = VY;
    Flat.NextX[I] = double(Extended(PX) + VX);
    Flat.NextY[I] = double(Extended(PY) + VY);
  }
  Flat.X.swap(Flat.NextX);
  Flat.Y.swap(Flat.NextY);
}

void BM_StepArithmetic(benchmark::State& State) {
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);  // sets the gravity
  AddGrid(Scene, GridOfAbout(int(State.range(0))));
  TFlatScene Flat = Flatten(Scene);
  for (auto _ : State) {
    ArithmeticStep(Flat, 0.005);
    benchmark::DoNotOptimize(Flat.X.data());
  }
  State.counters["vertices"] = double(Flat.X.size());
}

}  // namespace

BENCHMARK(BM_StepArithmetic)->Arg(100)->Arg(10000)->Arg(90000)->Unit(benchmark::kMicrosecond);
