// Ticks per second of the real window: the main window is shown, a grid
// scene is put in, the animation is started as F5 starts it, and the event
// loop runs for a few seconds while the ticks are counted. Painting happens
// as it does for the user (offscreen unless another platform is chosen).
//
// Usage: bench_window_ticks [SECONDS [VERTICES[:labels|:nolabels][:tools] ...]]
//   SECONDS   per scene, default 5
//   VERTICES  about how many vertices the grid has; labels (the weights,
//             "Zobrazenie váh") are on unless ":nolabels" follows; ":tools"
//             opens the inspector and the plot (F7, F8) with a vertex
//             inspected and every quantity plotted. Without any, the grids
//             of about 100, 1,000 and 5,000 vertices, labels on.
// Then it times ticks called directly: "tick handler ms" is the handler
// alone (the step, and the picture listed for the drawing area), "to
// picture ms" the handler and the picture drawn into its bitmap and shown
// in the window, as the user waits for it.
// Example: bench_window_ticks 5 10000 10000:tools 10000 10000:tools
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/widgets/GuardedApplication.h"
#include "samples/GridScene.h"
#include "window/Unit1.h"
#include "window/plot/PlotWindow.h"

namespace {

struct TScene {
  int About = 0;
  bool Labels = true;
  bool Tools = false;
};

// "N", "N:labels" or "N:nolabels", each optionally followed by ":tools";
// false when the text is none of these.
bool ParseScene(const char* Text, TScene& Scene) {
  char* End = nullptr;
  const long About = std::strtol(Text, &End, 10);
  if (End == Text || About <= 0 || About > 10000000) return false;
  Scene.About = int(About);
  std::string Rest = End;
  const std::string Tools = ":tools";
  Scene.Tools = Rest.size() >= Tools.size() && Rest.compare(Rest.size() - Tools.size(), Tools.size(), Tools) == 0;
  if (Scene.Tools) Rest.resize(Rest.size() - Tools.size());
  if (Rest.empty() || Rest == ":labels") {
    Scene.Labels = true;
    return true;
  }
  if (Rest == ":nolabels") {
    Scene.Labels = false;
    return true;
  }
  return false;
}

struct TResult {
  int Vertices = 0;
  bool Labels = true;
  bool Tools = false;
  double TicksPerSecond = 0;
  double HandlerMs = 0;  // mean time of the tick handler alone: the step and the picture listed
  double PictureMs = 0;  // mean time from the tick to the picture finished and shown
};

TResult Measure(const TScene& Scene, double Seconds) {
  TForm1 Form;
  Form1 = &Form;
  Form.show();
  // Through the form, as the user does it, so that its handler tells the
  // scene; set both ways so that the handler surely runs.
  Form.CheckBox3->setChecked(!Scene.Labels);
  Form.CheckBox3->setChecked(Scene.Labels);
  QEventLoop Settle;
  QTimer::singleShot(200, &Settle, &QEventLoop::quit);
  Settle.exec();

  AddGrid(*MassSpring, GridOfAbout(Scene.About));
  MassSpring->Draw();
  if (Scene.Tools) {
    // A vertex of the middle row inspected, every quantity plotted.
    Form.Document().Inspect(int(MassSpring->Particles().size()) / 2);
    if (!getenv("NOINSP")) Form.properties->trigger();
    if (!getenv("NOPLOT")) Form.plot->trigger();
    for (QCheckBox* Box : Form.Plot->Shows) Box->setChecked(true);
  }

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

  // The tick handler alone: the step, and the picture listed for the
  // drawing area (the picture's pixels are drawn when it is shown).
  const int Calls = 20;
  Clock.restart();
  for (int I = 0; I < Calls; ++I) Form.Timer1Timer();
  const double HandlerMs = double(Clock.nsecsElapsed()) / 1e6 / Calls;
  // The tick as the user waits for it: the handler, then the picture drawn
  // into its bitmap and shown in the window (painted at once).
  Clock.restart();
  for (int I = 0; I < Calls; ++I) {
    Form.Timer1Timer();
    Form.Image1->repaint();
  }
  const double PictureMs = double(Clock.nsecsElapsed()) / 1e6 / Calls;

  TResult Result;
  Result.Vertices = int(MassSpring->Particles().size());
  Result.Labels = Form.CheckBox3->isChecked();
  Result.Tools = Scene.Tools;
  Result.TicksPerSecond = double(Ticks) / Elapsed;
  Result.HandlerMs = HandlerMs;
  Result.PictureMs = PictureMs;
  Form1 = nullptr;
  return Result;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TGuardedApplication Application(argc, argv);
  Application.setQuitOnLastWindowClosed(false);
  const double Seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  if (!(Seconds > 0)) {
    std::fprintf(stderr, "usage: bench_window_ticks [SECONDS [VERTICES[:labels|:nolabels][:tools] ...]]\n");
    return 2;
  }
  std::vector<TScene> Scenes;
  for (int I = 2; I < argc; ++I) {
    TScene Scene;
    if (!ParseScene(argv[I], Scene)) {
      std::fprintf(stderr, "not a grid size: %s (VERTICES, VERTICES:labels or VERTICES:nolabels)\n", argv[I]);
      return 2;
    }
    Scenes.push_back(Scene);
  }
  if (Scenes.empty()) Scenes = {{100, true}, {1000, true}, {5000, true}};

  std::printf("platform %s, %.1f s per scene, timer interval 5 ms (at most 200 ticks/s)\n",
              qPrintable(QGuiApplication::platformName()), Seconds);
  std::printf("%9s %7s %6s %12s %10s %16s %16s\n", "vertices", "labels", "tools", "ticks/s", "of 200",
              "tick handler ms", "to picture ms");
  for (const TScene& Scene : Scenes) {
    const TResult R = Measure(Scene, Seconds);
    std::printf("%9d %7s %6s %12.1f %9.0f%% %16.2f %16.2f\n", R.Vertices, R.Labels ? "on" : "off",
                R.Tools ? "open" : "-", R.TicksPerSecond, R.TicksPerSecond / 2, R.HandlerMs, R.PictureMs);
    std::fflush(stdout);
  }
  return 0;
}
