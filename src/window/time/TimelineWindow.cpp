// The timeline and the stopwatch.
#include "window/time/TimelineWindow.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/core/NumberText.h"
#include "platform/widgets/ErrorGuard.h"
#include "scene/SceneMeasures.h"
#include "window/SceneDocument.h"
#include "window/time/Speed.h"

// QString::number writes a point in any locale, so the configured separator is put in afterwards.
// Three decimals show whole milliseconds: 247 steps of 5 ms read 1.235 with a point.
QString TTimelineWindow::SecondsText(long long Steps) {
  QString Text = QString::number(SimulatedTime(Steps), 'f', 3);
  Text.replace(QLatin1Char('.'), QLatin1Char(FormatSettings.DecimalSeparator));
  return Text + QStringLiteral(" s");
}

QString TTimelineWindow::TimeText(long long Step) {
  return QStringLiteral("t = ") + SecondsText(Step) + QStringLiteral(" · krok ") + QString::number(Step);
}

TTimelineWindow::TTimelineWindow(QWidget* Parent, TSceneDocument& Document, TControls Controls)
    : QWidget(Parent, Qt::Tool), FDocument(Document), FControls(std::move(Controls)) {
  setObjectName(QStringLiteral("Timeline"));
  setWindowTitle(QStringLiteral("Časová os"));

  auto* Layout = new QVBoxLayout(this);
  Time = new QLabel(this);
  Time->setObjectName(QStringLiteral("Time"));
  QFont Larger = Time->font();
  Larger.setPointSizeF(Larger.pointSizeF() * 1.5);
  Time->setFont(Larger);
  Layout->addWidget(Time);

  Position = new QSlider(Qt::Horizontal, this);
  Position->setObjectName(QStringLiteral("Position"));
  Position->setToolTip(QStringLiteral("Kroky tohto behu animácie: posunutím sa scéna vráti presne do zvoleného "
                                      "kroku (keď animácia stojí)"));
  Layout->addWidget(Position);
  RunRange = new QLabel(this);
  RunRange->setObjectName(QStringLiteral("RunRange"));
  Layout->addWidget(RunRange);

  auto* Row = new QHBoxLayout;
  Play = new QPushButton(this);
  Play->setObjectName(QStringLiteral("Play"));
  Row->addWidget(Play);
  Row->addWidget(new QLabel(QStringLiteral("Rýchlosť:"), this));
  SpeedChoice = new QComboBox(this);
  SpeedChoice->setObjectName(QStringLiteral("SpeedChoice"));
  for (const TSpeed& Speed : Speeds) SpeedChoice->addItem(QString::fromUtf8(Speed.Caption));
  Row->addWidget(SpeedChoice);
  Row->addStretch();
  Layout->addLayout(Row);

  auto* Watch = new QGroupBox(QStringLiteral("Stopky (simulovaný čas)"), this);
  auto* WatchLayout = new QGridLayout(Watch);
  StopwatchTime = new QLabel(Watch);
  StopwatchTime->setObjectName(QStringLiteral("StopwatchTime"));
  StopwatchTime->setFont(Larger);
  WatchLayout->addWidget(StopwatchTime, 0, 0, 1, 3);
  StartStop = new QPushButton(Watch);
  StartStop->setObjectName(QStringLiteral("StartStop"));
  Lap = new QPushButton(QStringLiteral("Medzičas"), Watch);
  Lap->setObjectName(QStringLiteral("Lap"));
  Reset = new QPushButton(QStringLiteral("Vynulovať"), Watch);
  Reset->setObjectName(QStringLiteral("Reset"));
  WatchLayout->addWidget(StartStop, 1, 0);
  WatchLayout->addWidget(Lap, 1, 1);
  WatchLayout->addWidget(Reset, 1, 2);
  Laps = new QListWidget(Watch);
  Laps->setObjectName(QStringLiteral("Laps"));
  WatchLayout->addWidget(Laps, 2, 0, 1, 3);
  Layout->addWidget(Watch);

  // Wraps a handler so that it runs through Guarded. Handler is captured by value because the
  // connection outlives this constructor.
  const auto Guard = [this](std::function<void()> Handler) {
    return [this, Handler] { Guarded(this, Handler); };
  };
  connect(Play, &QPushButton::clicked, this, Guard([this] { FControls.PlayPause->trigger(); }));
  // The activated signal comes only from the user's choice, so the setCurrentIndex in Refresh does
  // not set the speed again.
  connect(SpeedChoice, &QComboBox::activated, this, [this](int Index) {
    Guarded(this, [&] { FControls.SetSpeed(Index); });
  });
  // valueChanged also fires when Refresh moves the slider; without the FRefreshing test each
  // refresh could send the scene to a step.
  connect(Position, &QSlider::valueChanged, this, [this](int Value) {
    if (!FRefreshing) Guarded(this, [&] { FControls.GoToStep(Value); });
  });
  // The stopwatch reads Steps() and not Clock(), because the clock can start again from 0 in the
  // middle of a measurement.
  connect(StartStop, &QPushButton::clicked, this, Guard([this] {
            const long long Now = FDocument.Steps();
            if (FStopwatch.Running())
              FStopwatch.Stop(Now);
            else
              FStopwatch.Start(Now);
            Refresh();
          }));
  connect(Lap, &QPushButton::clicked, this, Guard([this] {
            FStopwatch.Lap(FDocument.Steps());
            Refresh();
          }));
  connect(Reset, &QPushButton::clicked, this, Guard([this] {
            FStopwatch.Reset();
            Refresh();
          }));

  FRefresh.setInterval(50);  // at most 20 times a second
  connect(&FRefresh, &QTimer::timeout, this, Guard([this] { Refresh(); }));
  resize(360, 380);
}

void TTimelineWindow::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // Fills the labels at once instead of after the first 50 ms; hideEvent stops the timer, so a
  // hidden window does no work.
  Refresh();
  FRefresh.start();
}

void TTimelineWindow::hideEvent(QHideEvent* Event) {
  FRefresh.stop();
  QWidget::hideEvent(Event);
}

void TTimelineWindow::Refresh() {
  if (!isVisible()) return;
  const long long Now = FDocument.Steps();
  // Origin is the step count at which the shown time was 0. With Now 500 and Clock() 200 it is
  // 300, so a run recorded from 250 to 500 reads as steps 0 to 200.
  const long long Origin = Now - FDocument.Clock();
  const bool Running = FControls.Running();
  Time->setText(TimeText(FDocument.Clock()));

  // The slider covers the run as far as it was recorded.
  const TRunTimeline& Run = FDocument.Timeline();
  const bool Reachable = FDocument.CanGoToStep();
  FRefreshing = true;
  if (Reachable) {
    // The slider works in document steps, not in shown ones, as GoToStep gets its value unchanged.
    // Setting the range may already move the value, so it too must lie inside the FRefreshing
    // bracket.
    Position->setRange(int(Run.First()), int(Run.Last()));
    Position->setValue(int(Now));
  } else {
    Position->setRange(0, 0);
  }
  FRefreshing = false;
  // The slider is usable only while the animation stands and the run has more than one state to
  // choose from.
  Position->setEnabled(Reachable && !Running && Run.Last() > Run.First());
  // A run begun before the clock last started again (the plot cleared)
  // begins at 0 here, as the time does.
  RunRange->setText(Reachable ? QStringLiteral("Tento beh: krok %1 až %2")
                                                .arg(qMax(0LL, Run.First() - Origin))
                                                .arg(qMax(0LL, Run.Last() - Origin))
                              : QStringLiteral("Tento beh: zatiaľ žiadne kroky na návrat"));

  Play->setText(Running ? QStringLiteral("Pozastaviť (F5)") : QStringLiteral("Spustiť (F5)"));
  SpeedChoice->setCurrentIndex(FControls.Speed());

  StopwatchTime->setText(SecondsText(FStopwatch.StepsAt(Now)));
  StartStop->setText(FStopwatch.Running() ? QStringLiteral("Stop") : QStringLiteral("Štart"));
  Lap->setEnabled(FStopwatch.Running());
  RefreshLaps();
}

void TTimelineWindow::RefreshLaps() {
  // Laps are only appended or all cleared, so comparing the counts is enough and the rows already
  // shown stay untouched. This relies on the Reset button refreshing at once, before new laps
  // could hide the change. takeItem hands over ownership, so a removed row has to be deleted here.
  const std::vector<long long>& Times = FStopwatch.Laps();
  while (Laps->count() > int(Times.size())) delete Laps->takeItem(Laps->count() - 1);
  for (int I = Laps->count(); I < int(Times.size()); ++I) {
    const long long Total = Times[std::size_t(I)];
    // Laps at 100 and 260 steps give a second split of 160 steps, shown as 0.800 s after the total
    // of 1.300 s; the first lap is its own split.
    const long long Split = I == 0 ? Total : Total - Times[std::size_t(I) - 1];
    Laps->addItem(QStringLiteral("%1. %2 (+%3)").arg(I + 1).arg(SecondsText(Total), SecondsText(Split)));
  }
}
