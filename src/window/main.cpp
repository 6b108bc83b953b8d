// The program: one window over one scene. It takes no command line, reads no
// settings and keeps nothing between runs but the scene files the user saves.
#include <QIcon>

#include "platform/NumberText.h"
#include "platform/SystemLocale.h"
#include "platform/WorkerPool.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/GuardedApplication.h"
#include "platform/widgets/QtTranslations.h"
#include "window/Unit1.h"

int main(int argc, char** argv) {
  TGuardedApplication Application(argc, argv);
  Application.setApplicationName(QStringLiteral("massspring"));
  Application.setApplicationDisplayName(QStringLiteral("Mass spring system"));
  Application.setDesktopFileName(QStringLiteral("massspring"));
  Application.setWindowIcon(QIcon(QStringLiteral(":/massspring.png")));

  // Qt's own texts (the buttons of the questions, the file choosers) in the
  // user's language, where Qt's translations for it are installed.
  InstallQtTranslations(Application);

  FormatSettings.DecimalSeparator = SystemDecimalSeparator();

  // The worker threads are made once, for the whole run, before the window
  // opens; a thread count in the environment that is not one is reported
  // and the program does not start.
  try {
    TWorkerPool::Shared();
  } catch (...) {
    HandleException();
    return 1;
  }

  Form1 = new TForm1();
  Form1->show();
  const int Result = Application.exec();
  delete Form1;
  return Result;
}
