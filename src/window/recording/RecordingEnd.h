#pragma once
// A recording stopped in the window: the frames still waiting for the
// encoder are written on its thread while the window goes on answering.
// Once that takes a moment a small window shows how many are written, with
// "Zrušiť", which drops the rest and keeps the file of those written (it
// plays). When the encoder is through, Done is called on the user-interface
// thread; the object then goes (it is a child of the window).
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "window/recording/WindowRecording.h"

class QProgressDialog;
class QWidget;

class TRecordingEnd : public QObject {
 public:
  // Recording's Finish raises a failure of its encoder; Cancelled: the user
  // dropped the frames that waited.
  using TDone = std::function<void(TWindowRecording& Recording, bool Cancelled)>;

  // Recording is ended (End) already.
  TRecordingEnd(QWidget* Window, std::unique_ptr<TWindowRecording> Recording, TDone Done);
  // Still writing, it waits for the encoder to complete the file.
  ~TRecordingEnd() override;

  // Whether the encoder is still writing (false from Done on).
  bool Writing() const { return !FThrough; }
  // The window of the progress, once shown; null before and after.
  QProgressDialog* Progress() const { return FProgress; }
  // The time the writing goes without the window of its progress.
  static constexpr int ShowAfterMs = 300;

 private:
  void Look();
  QString Label() const;

  QWidget* FWindow;
  std::unique_ptr<TWindowRecording> FRecording;
  TDone FDone;
  QTimer FTimer;
  QElapsedTimer FSince;
  QPointer<QProgressDialog> FProgress;
  bool FCancelled = false;
  bool FThrough = false;
};
