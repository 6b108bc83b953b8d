#include "platform/widgets/ProgressDialog.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/core/Exceptions.h"

namespace {

constexpr int Steps = 1000;
// How often the events are answered while the work reports: often enough
// for a smooth bar and a prompt "Zrušiť", seldom enough to cost nothing.
constexpr int EventsEveryMs = 30;

}  // namespace

TProgressDialog::TProgressDialog(QWidget* Parent, const QString& Label)
    : FDialog(Label, QStringLiteral("Zrušiť"), 0, Steps, Parent) {
  FDialog.setWindowModality(Qt::WindowModal);
  FDialog.setMinimumDuration(ShowAfterMs);
  FDialog.setAutoClose(false);
  FDialog.setAutoReset(false);
  FDialog.setValue(0);
  FSinceEvents.start();
}

void TProgressDialog::Report(std::int64_t Done, std::int64_t Total) {
  if (FSinceEvents.elapsed() < EventsEveryMs) return;
  FSinceEvents.restart();
  const int Value = Total > 0 ? int(std::min<std::int64_t>(Done, Total) * Steps / Total) : 0;
  if (Value != FDialog.value()) FDialog.setValue(Value);
  // Before the dialog is up nothing keeps input from the windows, which
  // must not start other work meanwhile; once it is up, it is modal.
  QCoreApplication::processEvents(FDialog.isVisible() ? QEventLoop::AllEvents
                                                      : QEventLoop::ExcludeUserInputEvents);
  if (FDialog.wasCanceled()) throw EAbort();
}
