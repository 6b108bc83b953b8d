// The way back through a run on a hanging grid of about 10,000 vertices,
// 2,000 steps in: a step back (Shift+F6) and a jump of the timeline's slider
// to the step that needs the most steps worked out again (the one before a
// kept state), each the scene put back exactly. "spacing" is how many steps
// lie between the kept states by then, "kept_mib" what the timeline keeps.
// BM_RunTick is one tick of the scene document with the timeline kept, beside
// BM_SceneStep, the bare step of the scene, to show what keeping costs.
//   bench_timeline [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include "platform/core/NullImage.h"
#include "samples/GridScene.h"
#include "scene/DrawingArea.h"
#include "window/SceneDocument.h"
#include "window/time/Speed.h"

namespace {

constexpr long long RunSteps = 2000;

struct TRun {
  TNullImage Image{DesignImageWidth, DesignImageHeight};
  TSceneDocument Document{&Image};
  explicit TRun(int Count, long long Steps) {
    AddGrid(Document.Scene(), GridOfAbout(Count));
    Document.NewRun();
    for (long long I = 0; I < Steps; ++I) Document.Step(true, TickSeconds);
    Document.RunStopped();
  }
};

void Counters(benchmark::State& State, const TRun& Run) {
  State.counters["vertices"] = double(Run.Document.Scene().Particles().size());
  State.counters["spacing"] = double(Run.Document.Timeline().Spacing());
  State.counters["kept_mib"] = double(Run.Document.Timeline().HeldBytes()) / (1 << 20);
}

void BM_StepBack(benchmark::State& State) {
  TRun Run(int(State.range(0)), RunSteps);
  for (auto _ : State) {
    Run.Document.StepBack();
    State.PauseTiming();
    Run.Document.GoToStep(RunSteps);
    State.ResumeTiming();
  }
  Counters(State, Run);
}

void BM_TimelineJump(benchmark::State& State) {
  TRun Run(int(State.range(0)), RunSteps);
  const TRunTimeline& Timeline = Run.Document.Timeline();
  // The step before the middle kept state: the most steps from the kept
  // state before it.
  const long long Middle = Timeline.First() + (RunSteps / 2 / Timeline.Spacing()) * Timeline.Spacing();
  const long long Far = Middle - 1;
  for (auto _ : State) {
    Run.Document.GoToStep(Far);
    State.PauseTiming();
    Run.Document.GoToStep(RunSteps);
    State.ResumeTiming();
  }
  Counters(State, Run);
  State.counters["steps_worked_out"] = double(Timeline.Spacing() - 1);
}

void BM_RunTick(benchmark::State& State) {
  TRun Run(int(State.range(0)), 0);
  for (auto _ : State) Run.Document.Step(true, TickSeconds);
  Counters(State, Run);
}

void BM_SceneStep(benchmark::State& State) {
  TRun Run(int(State.range(0)), 0);
  for (auto _ : State) Run.Document.Scene().Step(true, TickSeconds);
  State.counters["vertices"] = double(Run.Document.Scene().Particles().size());
}

}  // namespace

BENCHMARK(BM_StepBack)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineJump)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunTick)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneStep)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
