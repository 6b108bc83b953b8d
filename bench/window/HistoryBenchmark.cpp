// Undo and redo of whole-scene changes on hanging grids of about 1,000 to
// 90,000 vertices: a replacing load is taken back and made again by swapping
// vertex lists, an appending load by moving its vertices, and each undo and
// redo then counts the entry's kept bytes again, walking every vertex the
// entry keeps; "kept_bytes" is what the history keeps for the one entry.
//   bench_history [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include "platform/core/NullImage.h"
#include "samples/GridScene.h"
#include "scene/DrawingArea.h"
#include "window/SceneCommands.h"

namespace {

// The grid's vertex list as a load reads it.
std::vector<TParticles> GridList(int Count) {
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Grid(&Image);
  AddGrid(Grid, GridOfAbout(Count));
  return TMassSpring::ReadText(Grid.SaveToText(), 0);
}

template <typename TCommand>
void UndoRedo(benchmark::State& State) {
  const int Count = int(State.range(0));
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  std::vector<TParticles> Present = GridList(Count);
  Scene.ExchangeParticles(Present);
  TSceneHistory History;
  History.Push(new TCommand(Scene, QStringLiteral("load"), GridList(Count)));
  State.counters["kept_bytes"] = double(History.HeldBytes());
  for (auto _ : State) {
    History.Undo();
    History.Redo();
  }
  State.counters["vertices"] = double(Count);
}

void BM_UndoRedoLoad(benchmark::State& State) { UndoRedo<TReplaceCommand>(State); }
void BM_UndoRedoLoadToPresentVertices(benchmark::State& State) { UndoRedo<TAppendCommand>(State); }

}  // namespace

BENCHMARK(BM_UndoRedoLoad)->Arg(1000)->Arg(10000)->Arg(90000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoLoadToPresentVertices)->Arg(1000)->Arg(10000)->Arg(90000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
