// The rate each speed of "Animácia → Rýchlosť" reaches in the real window:
// the main window is shown with a grid scene, the speed is chosen as the
// menu chooses it, the animation runs for a few seconds, and the timer's
// timeouts and the scene document's steps are counted. "steps/s" is steps of
// 5 ms a second, "sim s/s" the simulated seconds a second (the speed
// itself, as long as the machine keeps up).
//
// Usage: bench_window_speeds [SECONDS [VERTICES]]   (default 5 s, 100)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/widgets/GuardedApplication.h"
#include "samples/GridScene.h"
#include "window/SceneDocument.h"
#include "window/Unit1.h"
#include "window/time/Speed.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TGuardedApplication Application(argc, argv);
  Application.setQuitOnLastWindowClosed(false);
  const double Seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  const int About = argc > 2 ? std::atoi(argv[2]) : 100;
  if (!(Seconds > 0) || About <= 0) {
    std::fprintf(stderr, "usage: bench_window_speeds [SECONDS [VERTICES]]\n");
    return 2;
  }
  std::printf("platform %s, %.1f s per speed, a grid of about %d vertices\n",
              qPrintable(QGuiApplication::platformName()), Seconds, About);
  std::printf("%7s %12s %12s %12s %10s\n", "speed", "interval ms", "timeouts/s", "steps/s", "sim s/s");
  for (int Speed = 0; Speed < SpeedCount; ++Speed) {
    TForm1 Form;
    Form1 = &Form;
    Form.show();
    AddGrid(*MassSpring, GridOfAbout(About));
    MassSpring->Draw();
    Form.Rychlosti1[Speed]->trigger();
    long long Timeouts = 0;
    QObject::connect(Form.Timer1, &QTimer::timeout, &Form, [&] { ++Timeouts; });
    const long long StepsBefore = Form.Document().Steps();
    Form.animation->trigger();
    QElapsedTimer Clock;
    Clock.start();
    QEventLoop Run;
    QTimer::singleShot(int(Seconds * 1000), &Run, &QEventLoop::quit);
    Run.exec();
    const double Elapsed = double(Clock.nsecsElapsed()) / 1e9;
    const long long Steps = Form.Document().Steps() - StepsBefore;
    Form.animation->trigger();
    std::printf("%7s %12d %12.1f %12.1f %10.3f\n", Speeds[Speed].Value, Form.Timer1->interval(),
                double(Timeouts) / Elapsed, double(Steps) / Elapsed, double(Steps) * TickSeconds / Elapsed);
    std::fflush(stdout);
    Form1 = nullptr;
  }
  return 0;
}
