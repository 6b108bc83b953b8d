// Ticks per second of the real window: the main window is shown, a grid
// scene is put in, the animation is started as F5 starts it, and the event
// loop runs for a few seconds while the ticks are counted. Painting happens
// as it does for the user (offscreen unless another platform is chosen).
//
// Usage: bench_window_ticks [seconds per scene, default 5]
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/widgets/GuardedApplication.h"
#include "samples/GridScene.h"
#include "window/Unit1.h"

namespace {

struct TResult {
  int Vertices = 0;
  double TicksPerSecond = 0;
  double HandlerMs = 0;  // mean time of the tick handler alone (step and drawing)
};

TResult Measure(int About, double Seconds) {
  TForm1 Form;
  Form1 = &Form;
  Form.show();
  QEventLoop Settle;
  QTimer::singleShot(200, &Settle, &QEventLoop::quit);
  Settle.exec();

  AddGrid(*MassSpring, GridOfAbout(About));
  MassSpring->Draw();

  long long Ticks = 0;
  QObject::connect(Form.Timer1, &QTimer::timeout, &Form, [&] { ++Ticks; });

  Form.animation->trigger();
  QElapsedTimer Clock;
  Clock.start();
  QEventLoop Run;
  QTimer::singleShot(int(Seconds * 1000), &Run, &QEventLoop::quit);
  Run.exec();
  const double Elapsed = double(Clock.nsecsElapsed()) / 1e9;
  Form.animation->trigger();

  // The tick handler alone (step and drawing into the bitmap, no showing).
  const int Calls = 20;
  Clock.restart();
  for (int I = 0; I < Calls; ++I) Form.Timer1Timer();
  const double HandlerMs = double(Clock.nsecsElapsed()) / 1e6 / Calls;

  TResult Result;
  Result.Vertices = int(MassSpring->Particles().size());
  Result.TicksPerSecond = double(Ticks) / Elapsed;
  Result.HandlerMs = HandlerMs;
  Form1 = nullptr;
  return Result;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TGuardedApplication Application(argc, argv);
  Application.setQuitOnLastWindowClosed(false);
  const double Seconds = argc > 1 ? std::atof(argv[1]) : 5.0;

  std::printf("platform %s, %.1f s per scene, timer interval 5 ms (at most 200 ticks/s)\n",
              qPrintable(QGuiApplication::platformName()), Seconds);
  std::printf("%9s %12s %10s %16s\n", "vertices", "ticks/s", "of 200", "tick handler ms");
  for (int About : {100, 1000, 5000}) {
    const TResult R = Measure(About, Seconds);
    std::printf("%9d %12.1f %9.0f%% %16.2f\n", R.Vertices, R.TicksPerSecond, R.TicksPerSecond / 2,
                R.HandlerMs);
    std::fflush(stdout);
  }
  return 0;
}
