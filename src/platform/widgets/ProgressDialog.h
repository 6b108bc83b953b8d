#pragma once
// The progress of long work done on the user-interface thread: a modal
// dialog with a bar and "Zrušiť", shown once the work is seen to take more
// than half a second in all (by the share done so far), and after half a
// second at the latest. While the work reports, the program goes on answering its events
// (repaints, a running animation), but takes no input meant for its windows
// before the dialog is up, and none but the dialog's once it is.
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>

#include "platform/core/Progress.h"

class TProgressDialog : public TProgress {
 public:
  TProgressDialog(QWidget* Parent, const QString& Label);

  // Moves the bar; once "Zrušiť" is clicked (or the dialog closed with
  // Escape), throws EAbort, and the work then leaves everything as it was.
  void Report(std::int64_t Done, std::int64_t Total) override;

  // The dialog, for the tests.
  QProgressDialog& Dialog() { return FDialog; }

  // The time of work after which the dialog shows itself.
  static constexpr int ShowAfterMs = 500;

 private:
  QProgressDialog FDialog;
  QElapsedTimer FSinceEvents;
};
