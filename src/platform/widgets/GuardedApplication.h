#pragma once
// The application object of the program: a QApplication that reports any
// exception an event handler lets out, instead of letting it unwind through
// Qt's event loop. The window's handlers report their own errors; this is the
// last line behind them (painting, layout, anything Qt calls).
#include <QApplication>

class TGuardedApplication : public QApplication {
 public:
  TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* Receiver, QEvent* Event) override;
};
