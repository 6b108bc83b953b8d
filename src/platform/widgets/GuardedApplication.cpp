/*
 * Has HandleException show whatever event delivery throws, then returns false, as for an unhandled
 * event.
 */
#include "platform/widgets/GuardedApplication.h"

#include "platform/widgets/ErrorGuard.h"

bool TGuardedApplication::notify(QObject* Receiver, QEvent* Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (...) {
    HandleException();
    return false;
  }
}
