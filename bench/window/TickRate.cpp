// Ticks per second of the real window: the main window is shown, a grid
// scene is put in, the animation is started as F5 starts it, and the event
// loop runs for a few seconds while the ticks are counted. Painting happens
// as it does for the user (offscreen unless another platform is chosen).
//
// Usage: bench_window_ticks [SECONDS [VERTICES[:labels|:nolabels][:tools][:record[.EXT]] ...]]
//   SECONDS   per scene, default 5
//   VERTICES  about how many vertices the grid has; labels (the weights,
//             "Zobrazenie váh") are on unless ":nolabels" follows; ":tools"
//             opens the inspector and the plot (F7, F8) with a vertex
//             inspected and every quantity plotted; ":record" records the
//             drawing area as "Súbor → Nahrať animáciu…" does, a frame every
//             4 ticks, into an MP4 video (":record.gif", ":record.webp" into
//             those), and the file is completed after the run. Without any,
//             the grids of about 100, 1,000 and 5,000 vertices, labels on.
// Then it times ticks called directly: "tick handler ms" is the handler
// alone (the step, and the picture listed for the drawing area), "to
// picture ms" the handler and the picture drawn into its bitmap and shown
// in the window, as the user waits for it.
// Examples: bench_window_ticks 5 10000 10000:tools 10000 10000:tools
//           bench_window_ticks 5 1000 1000:record 10000 10000:record
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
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
  std::string Record;  // the recording's ending, or empty
};

// Takes Suffix off the end of Rest; whether it was there.
bool TakeSuffix(std::string& Rest, const std::string& Suffix) {
  const bool Found =
      Rest.size() >= Suffix.size() && Rest.compare(Rest.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
  if (Found) Rest.resize(Rest.size() - Suffix.size());
  return Found;
}

// "N", "N:labels" or "N:nolabels", each optionally followed by ":tools" and
// then by ":record", ":record.mp4", ":record.gif" or ":record.webp"; false
// when the text is none of these.
bool ParseScene(const char* Text, TScene& Scene) {
  char* End = nullptr;
  const long About = std::strtol(Text, &End, 10);
  if (End == Text || About <= 0 || About > 10000000) return false;
  Scene.About = int(About);
  std::string Rest = End;
  for (const char* Ending : {"", ".mp4", ".gif", ".webp"})
    if (TakeSuffix(Rest, std::string(":record") + Ending)) Scene.Record = *Ending ? Ending : ".mp4";
  Scene.Tools = TakeSuffix(Rest, ":tools");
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
  std::string Record;
  double TicksPerSecond = 0;
  double HandlerMs = 0;  // mean time of the tick handler alone: the step and the picture listed
  double PictureMs = 0;  // mean time from the tick to the picture finished and shown
  int Frames = 0;        // recorded
  bool Stopped = false;  // the recording stopped: its encoder did not keep up
  double FinishMs = 0;   // completing the file after the run
  double FileKilobytes = 0;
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

  TResult Result;
  QTemporaryDir Folder;
  const QString Out = Folder.filePath(QString::fromStdString("bench" + Scene.Record));
  // A message box (the recording stopped) is noted and closed, so that the
  // run goes on.
  QTimer Boxes;
  QObject::connect(&Boxes, &QTimer::timeout, [&] {
    if (auto* Box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      Result.Stopped = true;
      Box->reject();
    }
  });
  Boxes.start(50);
  if (!Scene.Record.empty()) Form.StartRecording(Out, 4);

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

  if (Form.Recording()) {
    Result.Frames = Form.Recording()->Frames();
    Clock.restart();
    Form.StopRecording();
    Result.FinishMs = double(Clock.nsecsElapsed()) / 1e6;
    Result.FileKilobytes = double(QFileInfo(Out).size()) / 1024;
  }
  Result.Record = Scene.Record;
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
    std::fprintf(stderr,
                 "usage: bench_window_ticks [SECONDS [VERTICES[:labels|:nolabels][:tools][:record[.EXT]] ...]]\n");
    return 2;
  }
  std::vector<TScene> Scenes;
  for (int I = 2; I < argc; ++I) {
    TScene Scene;
    if (!ParseScene(argv[I], Scene)) {
      std::fprintf(stderr,
                   "not a grid size: %s (VERTICES, VERTICES:labels or VERTICES:nolabels, then :tools, :record)\n",
                   argv[I]);
      return 2;
    }
    Scenes.push_back(Scene);
  }
  if (Scenes.empty()) Scenes = {{100, true, false, ""}, {1000, true, false, ""}, {5000, true, false, ""}};

  std::printf("platform %s, %.1f s per scene, timer interval 5 ms (at most 200 ticks/s)\n",
              qPrintable(QGuiApplication::platformName()), Seconds);
  std::printf("%9s %7s %6s %7s %12s %10s %16s %16s %8s %10s %9s\n", "vertices", "labels", "tools", "record",
              "ticks/s", "of 200", "tick handler ms", "to picture ms", "frames", "finish ms", "file KB");
  for (const TScene& Scene : Scenes) {
    const TResult R = Measure(Scene, Seconds);
    std::printf("%9d %7s %6s %7s %12.1f %9.0f%% %16.2f %16.2f", R.Vertices, R.Labels ? "on" : "off",
                R.Tools ? "open" : "-", R.Record.empty() ? "-" : R.Record.c_str() + 1, R.TicksPerSecond,
                R.TicksPerSecond / 2, R.HandlerMs, R.PictureMs);
    if (R.Stopped)
      std::printf(" %8s\n", "stopped: the encoder did not keep up");
    else if (!R.Record.empty())
      std::printf(" %8d %10.1f %9.0f\n", R.Frames, R.FinishMs, R.FileKilobytes);
    else
      std::printf("\n");
    std::fflush(stdout);
  }
  return 0;
}
