// A whole tick (Step plus Draw, the picture finished) of a hanging grid with
// the paths and the velocity arrows drawn over it, beside the same tick with
// both off, and the paths recorded after the step as the window records
// them. The cloth has fallen for 600 steps first (3 s, a full path), so that
// every vertex moves and the paths are as long as they get.
//   bench_scene --benchmark_filter=TickMotion
// motion: 0 both off (the overlay set), 1 arrows, 2 paths of 100 marked
// vertices, 3 both, 4 arrows and the path of one vertex (the inspected one,
// none marked), 5 paths with every vertex marked. The marks' rings hide a
// few springs.
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "platform/qt/BitmapImage.h"
#include "samples/GridScene.h"
#include "scene/DrawingArea.h"
#include "scene/MotionOverlay.h"

namespace {

constexpr double Dt = 0.005;

void BM_TickMotion(benchmark::State& State) {
  TBitmapImage Image;
  Image.SetSize(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  Scene.SetShowWeights(State.range(1) != 0);
  AddGrid(Scene, GridOfAbout(int(State.range(0))));
  const int Motion = int(State.range(2));
  const int Count = int(Scene.Particles().size());
  TMotionOverlay Overlay(Dt);
  Overlay.SetVelocities(Motion == 1 || Motion == 3 || Motion == 4);
  Overlay.SetPaths(Motion >= 2);
  std::vector<int> Traced;
  if (Motion == 2 || Motion == 3) {
    Traced.resize(100);
    std::iota(Traced.begin(), Traced.end(), Count / 2);
  } else if (Motion == 4) {
    Traced = {Count / 2};
  } else if (Motion == 5) {
    Traced.resize(std::size_t(Count));
    std::iota(Traced.begin(), Traced.end(), 0);
  }
  if (Motion != 4) Scene.SetMarked(Traced);
  Scene.SetOverlay(&Overlay);
  for (std::size_t Step = 0; Step < TMotionOverlay::TrailSteps; ++Step) {
    Scene.Step(true, Dt);
    Overlay.Record(Scene, Scene.Marked().empty() ? Traced : Scene.Marked());
  }
  for (auto _ : State) {
    Scene.Step(true, Dt);
    Overlay.Record(Scene, Scene.Marked().empty() ? Traced : Scene.Marked());
    benchmark::DoNotOptimize(Image.Bitmap().constBits());
  }
  State.counters["vertices"] = double(Count);
}

}  // namespace

BENCHMARK(BM_TickMotion)
    ->ArgsProduct({{10000}, {1}, {0, 1, 2, 3, 4, 5}})
    ->ArgNames({"vertices", "labels", "motion"})
    ->Unit(benchmark::kMicrosecond);
