// The program: one window over one scene. "massspring [FILE]" opens FILE in
// it; it reads no settings and keeps nothing between runs but the scene files
// the user saves.
#include <QDirIterator>
#include <QIcon>
#include <QTimer>
#include <iostream>

#include "platform/core/NumberText.h"
#include "platform/qt/SystemLocale.h"
#include "platform/qt/TextFile.h"
#include "platform/core/WorkerPool.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/GuardedApplication.h"
#include "platform/widgets/QtTranslations.h"
#include "window/CommandLine.h"
#include "window/Unit1.h"

int main(int argc, char** argv) {
  // A write beyond a file size limit or into a closed pipe fails with the
  // program's own message instead of ending the program.
  IgnoreWriteSignals();

  // --help, --version and a wrong command line are answered before Qt
  // starts: no window, and no display needed.
  const TCommandLine Query = ParseCommandLine(argc, argv);
  if (Query.Kind != TCommandLine::Open) return AnswerCommandLine(Query, std::cout, std::cerr);

  TGuardedApplication Application(argc, argv);
  // Qt has taken out its own options; what is left is at most one file.
  const TCommandLine Line = ParseCommandLine(Application.arguments());
  if (Line.Kind != TCommandLine::Open) return AnswerCommandLine(Line, std::cout, std::cerr);
  Application.setApplicationName(QStringLiteral("massspring"));
  Application.setApplicationDisplayName(QStringLiteral("Mass spring system"));
  Application.setDesktopFileName(QStringLiteral("sk.massspring.MassSpring"));
  // The icon in every size it is made in (resources/Icons.cmake).
  QIcon Icon;
  for (QDirIterator Picture(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories); Picture.hasNext();)
    Icon.addFile(Picture.next());
  Application.setWindowIcon(Icon);

  // Qt's own texts (the buttons of the questions, the file choosers) in
  // Slovak whatever the system's language; numbers keep the user's decimal
  // separator.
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
  if (Line.Speed >= 0) Form1->SetSpeed(Line.Speed);
  Form1->show();
  // The file is loaded once the window is up, so that a file that does not
  // load is reported over the window, which then starts empty.
  QStringList Arguments{Application.arguments().at(0)};
  if (!Line.File.isEmpty()) Arguments << Line.File;
  QTimer::singleShot(0, Form1, [Arguments] { Form1->OpenCommandLine(Arguments); });
  const int Result = Application.exec();
  delete Form1;
  return Result;
}
