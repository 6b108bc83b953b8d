// Step alone, and a whole tick (Step plus Draw on an image of the drawing
// area's design size), on hanging grids of about 100 to 90,000 vertices with
// two springs each, at the start and after the cloth has fallen for a while;
// loading and saving large scenes.
//   bench_scene [--benchmark_filter=...]
// The step and the drawing use MASSSPRING_THREADS threads (default: every
// core); MASSSPRING_THREADS=1 gives the one-thread figures.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <string>

#include "platform/qt/BitmapImage.h"
#include "platform/core/NullImage.h"
#include "platform/core/VectorState.h"
#include "samples/GridScene.h"
#include "scene/DrawingArea.h"
#include "scene/Physics.h"

namespace {

constexpr double Dt = 0.005;

// Steps before the timing starts in the "moved" cases: by then the cloth
// has fallen and swings, its springs stretched.
constexpr int MovedSteps = 400;

// Steps of a hanging grid of range(0) vertices; with tearing off the
// difference is what the look for the spring to tear costs.
void StepGrid(benchmark::State& State, bool Tearing) {
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  AddGrid(Scene, GridOfAbout(int(State.range(0))));
  for (auto _ : State) Scene.Step(Tearing, Dt);
  State.counters["vertices"] = double(Scene.Particles().size());
}

void BM_Step(benchmark::State& State) { StepGrid(State, true); }
void BM_StepTearingOff(benchmark::State& State) { StepGrid(State, false); }

// Either model's step beside the other on a hanging grid of range(0)
// vertices: range(1) 0 the original model, else the textbook model with a
// spring constant of range(1) N/m (its sub-steps a tick grow with the
// constant's square root); with range(2) 1 the step's repaint draws on an
// image of the design size, as a tick of the window does (labels off), else
// on nothing.
void BM_StepModel(benchmark::State& State) {
  const bool Draw = State.range(2) != 0;
  TNullImage Null(DesignImageWidth, DesignImageHeight);
  TBitmapImage Image;
  if (Draw) Image.SetSize(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(Draw ? static_cast<TImage*>(&Image) : &Null);
  Scene.SetShowWeights(false);
  AddGrid(Scene, GridOfAbout(int(State.range(0))));
  if (State.range(1) != 0) {
    TPhysicsSettings Physics = NewtonPhysics();
    Physics.SpringConstant = double(State.range(1));
    Scene.SetPhysics(Physics);
  }
  const std::string Start = Scene.SaveToText();
  int Ticks = 0;
  for (auto _ : State) {
    // The same 200 ticks (a second of the fall) again and again.
    if (Ticks++ == 200) {
      State.PauseTiming();
      Scene.LoadFromText(Start, true);
      Ticks = 1;
      State.ResumeTiming();
    }
    Scene.Step(true, Dt);
    benchmark::DoNotOptimize(Scene.Particles().data());
  }
  State.counters["vertices"] = double(Scene.Particles().size());
}

// A grid of range(0) vertices on an image of the design size, labels on when
// range(1) is not 0, stepped range(2) times before the timing; Run is timed
// once per iteration, until the painting is finished.
template <typename TRun>
void OnPicture(benchmark::State& State, TRun Run) {
  TBitmapImage Image;
  Image.SetSize(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  Scene.SetShowWeights(State.range(1) != 0);
  AddGrid(Scene, GridOfAbout(int(State.range(0))));
  for (int Step = 0; Step < State.range(2); ++Step) Scene.Step(true, Dt);
  for (auto _ : State) {
    Run(Scene);
    benchmark::DoNotOptimize(Image.Bitmap().constBits());
  }
  State.counters["vertices"] = double(Scene.Particles().size());
}

void BM_Tick(benchmark::State& State) {
  OnPicture(State, [](TMassSpring& Scene) { Scene.Step(true, Dt); });
}

void BM_Draw(benchmark::State& State) {
  OnPicture(State, [](TMassSpring& Scene) { Scene.Draw(); });
}

// A tick as the window has it: step, drawing, and the picture finished and
// copied by QPainter into an image of the screen's format; with clear:1 the
// vector state is cleared (vzeroupper) after the copy, as the window does.
// With Over ticks (not 0), the scene starts again from the grid after every
// Over ticks (not timed): the cloth falls, swings and lands on the ground
// in the same ticks however many iterations the run has, so one thread and
// both cores are timed on the same pictures.
void TickShown(benchmark::State& State, int Over) {
  TBitmapImage Image;
  Image.SetSize(DesignImageWidth, DesignImageHeight);
  QImage Screen(DesignImageWidth, DesignImageHeight, QImage::Format_ARGB32_Premultiplied);
  TMassSpring Scene(&Image);
  Scene.SetShowWeights(State.range(1) != 0);
  AddGrid(Scene, GridOfAbout(int(State.range(0))));
  const std::string Start = Over > 0 ? Scene.SaveToText() : std::string();
  const bool Clear = State.range(2) != 0;
  int Ticks = 0;
  for (auto _ : State) {
    if (Over > 0 && Ticks++ == Over) {
      State.PauseTiming();
      Scene.LoadFromText(Start, true);
      Ticks = 1;
      State.ResumeTiming();
    }
    Scene.Step(true, Dt);
    {
      QPainter Painter(&Screen);
      Painter.drawImage(0, 0, Image.Bitmap());
    }
    if (Clear) ClearVectorState();
  }
  State.counters["vertices"] = double(Scene.Particles().size());
}

void BM_TickShown(benchmark::State& State) { TickShown(State, 0); }
void BM_TickShownOver(benchmark::State& State) { TickShown(State, int(State.range(3))); }

// The step right after QPainter has stroked some wide lines (as the canvas
// once drew every spring): with clear:1 the vector state is cleared between.
void BM_StepAfterQtLines(benchmark::State& State) {
  TNullImage Null(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Null);
  AddGrid(Scene, GridOfAbout(int(State.range(0))));
  QImage Picture(DesignImageWidth, DesignImageHeight, QImage::Format_RGB32);
  const bool Clear = State.range(1) != 0;
  for (auto _ : State) {
    {
      QPainter Painter(&Picture);
      Painter.setPen(QPen(QColor(255, 0, 0), 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
      for (int I = 0; I < 100; ++I) Painter.drawLine(QLineF(I, 0, 600 - I, 500));
    }
    if (Clear) ClearVectorState();
    Scene.Step(true, Dt);
  }
}

// A grid of range(0) vertices stepped 10 times, so that its reals have long
// fractions.
void MovedGrid(TMassSpring& Scene, benchmark::State& State) {
  AddGrid(Scene, GridOfAbout(int(State.range(0))));
  for (int I = 0; I < 10; ++I) Scene.Step(true, Dt);
}

void BM_SaveToText(benchmark::State& State) {
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  MovedGrid(Scene, State);
  for (auto _ : State) benchmark::DoNotOptimize(Scene.SaveToText());
  State.counters["vertices"] = double(Scene.Particles().size());
}

void BM_LoadFromText(benchmark::State& State) {
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  MovedGrid(Scene, State);
  const std::string Text = Scene.SaveToText();
  for (auto _ : State) Scene.LoadFromText(Text, true);
  State.counters["vertices"] = double(Scene.Particles().size());
  State.counters["bytes"] = double(Text.size());
}

}  // namespace

BENCHMARK(BM_Step)->Arg(100)->Arg(1000)->Arg(10000)->Arg(20000)->Arg(90000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepModel)
    ->ArgsProduct({{10000, 40000}, {0, 50, 2000}, {0, 1}})
    ->ArgNames({"vertices", "k", "draw"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepTearingOff)->Arg(90000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)
    ->ArgsProduct({{100, 1000, 2500, 5000, 10000, 20000, 90000}, {0, 1}, {0}})
    ->ArgsProduct({{10000, 20000}, {0, 1}, {MovedSteps}})
    ->ArgNames({"vertices", "labels", "moved"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw)
    ->ArgsProduct({{1000, 10000}, {0, 1}, {0}})
    ->ArgNames({"vertices", "labels", "moved"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickShown)
    ->ArgsProduct({{100, 10000}, {1}, {0, 1}})
    ->Args({20000, 1, 1})
    ->Args({40000, 0, 1})
    ->ArgNames({"vertices", "labels", "clear"})
    ->Unit(benchmark::kMicrosecond);
// 600 ticks a run: three times the first second of the fall.
BENCHMARK(BM_TickShownOver)
    ->Args({10000, 1, 1, 200})
    ->Args({20000, 1, 1, 200})
    ->Args({40000, 0, 1, 200})
    ->ArgNames({"vertices", "labels", "clear", "over"})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepAfterQtLines)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"vertices", "clear"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveToText)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromText)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication Application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
