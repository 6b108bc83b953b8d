// Ticks per second of the real window: the main window is shown, a grid
// scene is put in, the animation is started as F5 starts it, and the event
// loop runs for a few seconds while the ticks are counted. Painting happens
// as it does for the user (offscreen unless another platform is chosen).
//
// Ticks are counted apart from pictures: a tick is a step of the
// simulation, a picture one the drawing area painted (at most one each
// refresh of the screen). The processor time of the program and of the X
// server it shows on (found by the display it serves, when one runs on this
// machine) is read from /proc before and after, and given in cores (1 is a
// core busy all the time).
//
// Usage: bench_window_ticks [SECONDS [VERTICES[:labels|:nolabels][:tools][:record[.EXT]|:idle][:newton] ...]]
//   SECONDS   per scene, default 5
//   VERTICES  about how many vertices the grid has; labels (the weights,
//             "Zobrazenie váh") are on unless ":nolabels" follows; ":tools"
//             opens the inspector and the plot (F7, F8) with a vertex
//             inspected and every quantity plotted; ":record" records the
//             drawing area as "Súbor → Nahrať animáciu…" does, a frame every
//             4 ticks, into an MP4 video (":record.gif", ":record.webp" into
//             those), and the file is completed after the run; ":idle"
//             leaves the animation stopped (the window idle); ":newton"
//             runs the textbook model (Physics.h) at its start values. Without any,
//             the grids of about 100, 1,000 and 5,000 vertices, labels on.
// "late" is the share of the timer's timeouts that came more than 7.5 ms
// after the one before, "gap ms" the longest such time, "tick ms" the
// longest handler of a timeout.
// Then it times ticks called directly: "tick handler ms" is the handler
// alone (the step, and the picture listed for the drawing area), "to
// picture ms" the handler and the picture drawn into its bitmap and shown
// in the window, as the user waits for it.
// Examples: bench_window_ticks 5 10000 10000:tools 10000 10000:tools
//           bench_window_ticks 5 1000 1000:record 10000 10000:record
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/widgets/GuardedApplication.h"
#include "samples/GridScene.h"
#include "scene/Physics.h"
#include "window/Unit1.h"
#include "window/plot/PlotWindow.h"

namespace {

struct TScene {
  int About = 0;
  bool Labels = true;
  bool Tools = false;
  std::string Record;  // the recording's ending, or empty
  bool Idle = false;   // the animation left stopped
  bool Newton = false; // the textbook model (at its start values) instead of the original
};

// Seconds of processor time process Pid (0: this one) has used, from the
// utime and stime fields of /proc/PID/stat; negative when it cannot be read.
double ProcessorSeconds(long Pid) {
  std::ifstream Stat(Pid == 0 ? std::string("/proc/self/stat") : "/proc/" + std::to_string(Pid) + "/stat");
  std::string Text;
  if (!std::getline(Stat, Text)) return -1;
  // The name in parentheses may hold spaces: the fields after it are counted.
  const std::size_t Close = Text.rfind(')');
  if (Close == std::string::npos) return -1;
  std::istringstream Fields(Text.substr(Close + 2));
  std::string Field;
  unsigned long long User = 0, System = 0;
  for (int Index = 3; Index <= 15 && Fields >> Field; ++Index) {
    if (Index == 14) User = std::stoull(Field);
    if (Index == 15) System = std::stoull(Field);
  }
  return double(User + System) / double(sysconf(_SC_CLK_TCK));
}

// The process of the X server that serves $DISPLAY on this machine (an Xvfb,
// Xorg or X started with the display as an argument); 0 when none is found.
long XServerPid() {
  const QString Display = qEnvironmentVariable("DISPLAY").section(QLatin1Char('.'), 0, 0);
  if (Display.isEmpty()) return 0;
  for (const QString& Entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool Number = false;
    const long Pid = Entry.toLong(&Number);
    if (!Number) continue;
    std::ifstream CommandLine("/proc/" + Entry.toStdString() + "/cmdline");
    std::vector<std::string> Arguments;
    for (std::string Argument; std::getline(CommandLine, Argument, '\0');) Arguments.push_back(Argument);
    if (Arguments.empty()) continue;
    const std::string Program = Arguments[0].substr(Arguments[0].rfind('/') + 1);
    if (Program != "Xvfb" && Program != "Xorg" && Program != "X") continue;
    for (const std::string& Argument : Arguments)
      if (Argument == Display.toStdString()) return Pid;
  }
  return 0;
}

// Counts the paints of a widget.
class TPaintCounter : public QObject {
 public:
  long long Paints = 0;
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Paints;
    return QObject::eventFilter(Watched, Event);
  }
};

// When each tick began (the timer's event reaching the timer, before its
// handler runs) and when its handler ended.
class TTickTimes : public QObject {
 public:
  TTickTimes() { FClock.start(); }
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Timer) FStarts.push_back(FClock.nsecsElapsed());
    return QObject::eventFilter(Watched, Event);
  }
  void Ended() {
    if (FEnds.size() < FStarts.size()) FEnds.push_back(FClock.nsecsElapsed());
  }
  template <class TResult>
  void Summarise(TResult& Result) const {
    int Slow = 0;
    for (std::size_t I = 1; I < FStarts.size(); ++I) {
      const double Gap = double(FStarts[I] - FStarts[I - 1]) / 1e6;
      Result.LongestGapMs = std::max(Result.LongestGapMs, Gap);
      if (Gap > 7.5) ++Slow;
    }
    if (FStarts.size() > 1) Result.SlowShare = double(Slow) / double(FStarts.size() - 1);
    for (std::size_t I = 0; I < FEnds.size(); ++I)
      Result.LongestTickMs = std::max(Result.LongestTickMs, double(FEnds[I] - FStarts[I]) / 1e6);
  }

 private:
  QElapsedTimer FClock;
  std::vector<qint64> FStarts, FEnds;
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
  Scene.Newton = TakeSuffix(Rest, ":newton");
  for (const char* Ending : {"", ".mp4", ".gif", ".webp"})
    if (TakeSuffix(Rest, std::string(":record") + Ending)) Scene.Record = *Ending ? Ending : ".mp4";
  Scene.Idle = Scene.Record.empty() && TakeSuffix(Rest, ":idle");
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
  bool Idle = false;
  bool Newton = false;
  double TicksPerSecond = 0;
  double PicturesPerSecond = 0;
  double ProgramCores = 0;  // processor time over the run's time
  double ServerCores = -1;  // the same of the X server; negative when none was found
  double LongestGapMs = 0;  // the longest time from the start of one tick to the next
  double SlowShare = 0;     // the share of gaps longer than 1.5 intervals: ticks the timer gave late
  double LongestTickMs = 0; // the longest handler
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
  if (Scene.Newton) MassSpring->SetPhysics(NewtonPhysics());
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

  // When each timeout began (the timer's event, before the handler) and
  // ended; the ticks are the steps the scene document counts (a late
  // timeout runs the ticks it owes).
  TTickTimes Times;
  Form.Timer1->installEventFilter(&Times);
  QObject::connect(Form.Timer1, &QTimer::timeout, &Form, [&] { Times.Ended(); });

  TPaintCounter Pictures;
  Form.Image1->installEventFilter(&Pictures);
  const long Server = XServerPid();

  if (!Scene.Idle) Form.animation->trigger();
  QElapsedTimer Clock;
  Clock.start();
  const long long StepsBefore = Form.Document().Steps();
  const double ProgramBefore = ProcessorSeconds(0);
  const double ServerBefore = Server != 0 ? ProcessorSeconds(Server) : -1;
  QEventLoop Run;
  QTimer::singleShot(int(Seconds * 1000), &Run, &QEventLoop::quit);
  Run.exec();
  const double Elapsed = double(Clock.nsecsElapsed()) / 1e9;
  const long long Ticks = Form.Document().Steps() - StepsBefore;
  Result.ProgramCores = (ProcessorSeconds(0) - ProgramBefore) / Elapsed;
  if (ServerBefore >= 0) Result.ServerCores = (ProcessorSeconds(Server) - ServerBefore) / Elapsed;
  Result.PicturesPerSecond = double(Pictures.Paints) / Elapsed;
  Form.Image1->removeEventFilter(&Pictures);
  Form.Timer1->removeEventFilter(&Times);
  Times.Summarise(Result);

  // The tick handler alone, called while the animation still runs (a
  // stopped one's handler does nothing): the step, and the picture made
  // when the screen's next refresh is due.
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
  if (!Scene.Idle) Form.animation->trigger();

  if (Form.Recording()) {
    Result.Frames = Form.Recording()->Frames();
    Clock.restart();
    Form.StopRecording();
    Result.FinishMs = double(Clock.nsecsElapsed()) / 1e6;
    Result.FileKilobytes = double(QFileInfo(Out).size()) / 1024;
  }
  Result.Record = Scene.Record;
  Result.Newton = Scene.Newton;
  Result.Vertices = int(MassSpring->Particles().size());
  Result.Labels = Form.CheckBox3->isChecked();
  Result.Tools = Scene.Tools;
  Result.Idle = Scene.Idle;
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
                 "usage: bench_window_ticks [SECONDS [VERTICES[:labels|:nolabels][:tools][:record[.EXT]|:idle][:newton] ...]]\n");
    return 2;
  }
  std::vector<TScene> Scenes;
  for (int I = 2; I < argc; ++I) {
    TScene Scene;
    if (!ParseScene(argv[I], Scene)) {
      std::fprintf(stderr,
                   "not a grid size: %s (VERTICES, VERTICES:labels or VERTICES:nolabels, then :tools, :record or :idle)\n",
                   argv[I]);
      return 2;
    }
    Scenes.push_back(Scene);
  }
  if (Scenes.empty()) Scenes = {{100, true, false, "", false}, {1000, true, false, "", false}, {5000, true, false, "", false}};

  std::printf("platform %s, %.1f s per scene, timer interval 5 ms (at most 200 ticks/s)\n",
              qPrintable(QGuiApplication::platformName()), Seconds);
  std::printf("%9s %7s %6s %7s %8s %9s %10s %10s %9s %9s %16s %16s %9s %8s %9s %8s %10s %9s\n", "vertices", "labels", "tools",
              "record", "model", "ticks/s", "of 200", "pictures/s", "cores", "X cores", "tick handler ms", "to picture ms",
              "late", "gap ms", "tick ms", "frames", "finish ms", "file KB");
  for (const TScene& Scene : Scenes) {
    const TResult R = Measure(Scene, Seconds);
    char Server[16] = "-";
    if (R.ServerCores >= 0) std::snprintf(Server, sizeof Server, "%.3f", R.ServerCores);
    std::printf("%9d %7s %6s %7s %8s %9.1f %9.0f%% %10.1f %9.3f %9s %16.2f %16.2f %8.1f%% %8.1f %9.1f", R.Vertices,
                R.Labels ? "on" : "off", R.Tools ? "open" : "-",
                R.Idle ? "idle" : R.Record.empty() ? "-" : R.Record.c_str() + 1, R.Newton ? "newton" : "original",
                R.TicksPerSecond, R.TicksPerSecond / 2, R.PicturesPerSecond, R.ProgramCores, Server, R.HandlerMs,
                R.PictureMs, 100 * R.SlowShare, R.LongestGapMs, R.LongestTickMs);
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
