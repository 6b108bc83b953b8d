#pragma once
// "Časová os": where the present run stands, "t = 1,235 s · krok 247", a
// slider over the steps it has made so far that puts the scene back at any
// of them (while the animation stands), play and pause, the speed, and a
// stopwatch of simulated time with lap times. The time is the scene document's
// clock, as the plot's time axis reads it.
//
// The window reads the scene document while it is shown: at every Refresh and
// 20 times a second from its own timer.
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "window/time/Stopwatch.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class TSceneDocument;

class TTimelineWindow : public QWidget {
 public:
  // What the window asks of the form: the animation's action (play and
  // pause) and whether it runs, the speed and its setter, and the jump to a
  // step of the run.
  struct TControls {
    QAction* PlayPause;
    std::function<bool()> Running;
    std::function<int()> Speed;
    std::function<void(int)> SetSpeed;
    std::function<void(long long)> GoToStep;
  };
  TTimelineWindow(QWidget* Parent, TSceneDocument& Document, TControls Controls);

  // Brings every control up to date with the scene document, if shown.
  void Refresh();

  // "t = 1,235 s · krok 247", in the user's decimal form.
  static QString TimeText(long long Step);
  // "1,235 s"
  static QString SecondsText(long long Steps);

  const TStopwatch& Stopwatch() const { return FStopwatch; }

  QLabel* Time;
  QSlider* Position;  // the steps of the present run that can be reached
  QLabel* RunRange;   // where the slider's ends stand
  QPushButton* Play;
  QComboBox* SpeedChoice;
  QLabel* StopwatchTime;
  QPushButton* StartStop;
  QPushButton* Lap;
  QPushButton* Reset;
  QListWidget* Laps;

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

 private:
  void RefreshLaps();
  TSceneDocument& FDocument;
  TControls FControls;
  TStopwatch FStopwatch;
  QTimer FRefresh;
  bool FRefreshing = false;  // the slider moved by Refresh, not by the user
};
