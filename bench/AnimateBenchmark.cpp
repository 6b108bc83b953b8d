// Writing an animation: samples/tearing.txt at the drawing area's design
// size, a frame every 4 steps, for growing numbers of steps, as a WebP, a
// GIF and an MP4. Besides the
// time, the counters say how many frames were written, the file's size, and
// the process's peak resident memory after the run: it should not grow with
// the frames, which go to the encoder as they are drawn.
//   bench_animate [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/core/NullImage.h"
#include "platform/qt/TextFile.h"
#include "scene/DrawingArea.h"
#include "scene/SceneFile.h"
#include "scene/UnitMassSpring.h"
#include "tool/Animate.h"

namespace {

double PeakMegabytes() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return double(Usage.ru_maxrss) / 1024;
}

void BM_Animate(benchmark::State& State, const char* Ending) {
  const std::string Text = ReadSceneFile(MASSSPRING_SAMPLES_DIR "/tearing.txt");
  QTemporaryDir Folder;
  const QString Out = Folder.filePath(QStringLiteral("tearing") + QLatin1String(Ending));
  TAnimationSettings Settings;
  Settings.Steps = int(State.range(0));
  for (auto _ : State) {
    TNullImage Surface(DesignImageWidth, DesignImageHeight);
    TMassSpring Scene(&Surface);
    Scene.LoadFromText(Text, true);
    WriteAnimation(Scene, Settings, Out);
  }
  State.counters["frames"] = AnimationFrameCount(Settings);
  State.counters["frames/s"] = benchmark::Counter(double(AnimationFrameCount(Settings)),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  State.counters["file_KB"] = double(QFileInfo(Out).size()) / 1024;
  State.counters["peak_MB"] = PeakMegabytes();
}
// In each format; the peak memory is the process's, so a format's own is
// seen when it runs alone (--benchmark_filter=BM_Animate/gif/4000).
BENCHMARK_CAPTURE(BM_Animate, webp, ".webp")
    ->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Animate, gif, ".gif")
    ->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Animate, mp4, ".mp4")
    ->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication Application(argc, argv);  // fonts for the mass labels
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
