/*
 * Polls an ended recording every 50 ms from the event loop until its encoder is through, then
 * hands it to the callback exactly once. Until then each look may create the progress window or
 * refresh its count.
 */
#include "window/recording/RecordingEnd.h"

#include <QProgressDialog>
#include <QWidget>

#include "platform/core/NumberText.h"
#include "platform/qt/TextFile.h"

TRecordingEnd::TRecordingEnd(QWidget* Window, std::unique_ptr<TWindowRecording> Recording, TDone Done)
    : QObject(Window), FWindow(Window), FRecording(std::move(Recording)), FDone(std::move(Done)) {
  FSince.start();
  FTimer.setInterval(50);
  connect(&FTimer, &QTimer::timeout, this, [this] { Look(); });
  FTimer.start();
}

// The progress window's parent is FWindow, so it would outlive this object if not deleted here.
TRecordingEnd::~TRecordingEnd() { delete FProgress; }

QString TRecordingEnd::Label() const {
  return QStringLiteral("Zapisujú sa snímky nahrávky do súboru „") +
         QString::fromStdString(FileNameText(FRecording->FileName())) + QStringLiteral("“: ") +
         QString::fromStdString(CountText(FRecording->Written())) + QStringLiteral(" z ") +
         QString::fromStdString(CountText(FRecording->Frames())) + QStringLiteral(".");
}

void TRecordingEnd::Look() {
  if (FThrough) return;
  if (FRecording->Ended()) {
    FTimer.stop();
    FThrough = true;
    delete FProgress;
    // Deletion waits for the event loop, so the recording is still there while the callback uses
    // it.
    deleteLater();
    FDone(*FRecording, FCancelled);
    return;
  }
  // FCancelled keeps the window from coming back while the encoder finishes after a cancel.
  if (FProgress == nullptr && !FCancelled && FSince.elapsed() >= ShowAfterMs) {
    // Not modal: the window goes on answering, and may record again.
    FProgress = new QProgressDialog(Label(), QStringLiteral("Zrušiť"), 0, FRecording->Frames(), FWindow);
    FProgress->setObjectName(QStringLiteral("RecordingEnd"));
    FProgress->setWindowTitle(QStringLiteral("Dokončuje sa nahrávka"));
    FProgress->setWindowModality(Qt::NonModal);
    // Otherwise the dialog would reset and hide itself once the count reaches its maximum, though
    // the encoder may not have ended.
    FProgress->setAutoClose(false);
    FProgress->setAutoReset(false);
    FProgress->setMinimumDuration(0);
    connect(FProgress, &QProgressDialog::canceled, this, [this] {
      FCancelled = true;
      FRecording->Cancel();
      FProgress->hide();
      // The dialog is still emitting canceled here, so it must not be deleted at once.
      FProgress->deleteLater();
      FProgress = nullptr;
    });
    FProgress->show();
  }
  if (FProgress != nullptr) {
    FProgress->setValue(FRecording->Written());
    FProgress->setLabelText(Label());
  }
}
