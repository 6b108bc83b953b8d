#include "window/plot/PlotWindow.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/NumberText.h"
#include "platform/qt/TextFile.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/MessageDlg.h"
#include "scene/SceneMeasures.h"
#include "window/SceneDocument.h"
#include "window/plot/AxisTicks.h"
#include "window/plot/ColumnExtremes.h"

namespace {

constexpr double None = std::numeric_limits<double>::quiet_NaN();

struct TQuantityLook {
  const char* Caption;  // the check box and the series
  const char* Column;   // the CSV's header
  bool Energy;          // on the energy axis
};
constexpr TQuantityLook Looks[TPlotWindow::QuantityCount] = {
    {"x [px]", "x", false},
    {"y [px]", "y", false},
    {"rýchlosť [px/s]", "speed", false},
    {"dĺžka pružiny [px]", "spring_length", false},
    {"kinetická energia", "kinetic_energy", true}};

// A CSV field: the shortest text that reads back to the same double, with a
// point; empty where there is no value.
std::string Field(double Value) { return std::isnan(Value) ? std::string() : ShortestText(Value, '.'); }

// The axes' numbers in the program's decimal separator, without a
// thousands separator.
QLocale AxisLocale() {
  QLocale Locale =
      FormatSettings.DecimalSeparator == ',' ? QLocale(QLocale::Slovak, QLocale::Slovakia) : QLocale::c();
  Locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return Locale;
}

// The axis over Low..High, with ticks at round values about every Pixels
// pixels of its Length.
void SetTicks(QValueAxis* Axis, double Low, double High, double Length, int Pixels) {
  const double Span = High - Low;
  if (!(Span > 0) || !std::isfinite(Span)) {
    // Beyond what round steps can count: the range split evenly.
    Axis->setTickType(QValueAxis::TicksFixed);
    Axis->setRange(Low, High);
    Axis->setLabelFormat(QStringLiteral("%.3g"));
    return;
  }
  const TAxisTicks Ticks = NiceTicks(Span, std::max(2, int(Length / Pixels)));
  Axis->setMinorTickCount(0);
  Axis->setTickAnchor(0);
  Axis->setLabelFormat(QStringLiteral("%.%1f").arg(Ticks.Decimals));
  // The axis lays its ticks out at each change: the range and the step
  // change in the order that never asks it for more ticks than either
  // the old or the new layout has (a small step over a wide range would
  // be millions of them).
  const bool Dynamic = Axis->tickType() == QValueAxis::TicksDynamic;
  if (!Dynamic || Ticks.Step >= Axis->tickInterval()) {
    Axis->setTickInterval(Ticks.Step);
    Axis->setRange(Low, High);
  } else {
    Axis->setRange(Low, High);
    Axis->setTickInterval(Ticks.Step);
  }
  Axis->setTickType(QValueAxis::TicksDynamic);
}

// The first of the titles that fits along Length pixels, else the last.
QString FittingTitle(const QValueAxis* Axis, const QStringList& Titles, double Length) {
  const QFontMetrics Metrics(Axis->titleFont());
  for (const QString& Title : Titles)
    if (Metrics.horizontalAdvance(Title) <= Length - 8) return Title;
  return Titles.last();
}

// How long a notice above the chart stays.
constexpr int NoticeMilliseconds = 15000;

}  // namespace

TPlotWindow::TPlotWindow(QWidget* Parent, TSceneDocument& Document, double Dt)
    : QWidget(Parent, Qt::Tool), FDocument(Document), FDt(Dt) {
  setObjectName(QStringLiteral("PlotWindow"));
  setWindowTitle(QStringLiteral("Graf"));
  auto* Layout = new QVBoxLayout(this);

  auto* Choices = new QHBoxLayout();
  for (int Q = 0; Q < QuantityCount; ++Q) {
    Shows[Q] = new QCheckBox(QString::fromUtf8(Looks[Q].Caption), this);
    Shows[Q]->setObjectName(QLatin1String(Looks[Q].Column));
    Shows[Q]->setChecked(Q == qY);
    Choices->addWidget(Shows[Q]);
    if (Q == qSpringLength) {
      SpringChoice = new QComboBox(this);
      SpringChoice->setObjectName(QStringLiteral("SpringChoice"));
      SpringChoice->setMinimumContentsLength(12);
      Choices->addWidget(SpringChoice);
    }
  }
  Choices->addStretch();
  Layout->addLayout(Choices);

  auto* Buttons = new QHBoxLayout();
  Buttons->addWidget(new QLabel(QStringLiteral("Posledných sekúnd:"), this));
  Seconds = new QSpinBox(this);
  Seconds->setObjectName(QStringLiteral("Seconds"));
  Seconds->setRange(1, 120);
  Seconds->setValue(5);
  Buttons->addWidget(Seconds);
  Pause = new QPushButton(this);
  Pause->setObjectName(QStringLiteral("Pause"));
  Clear = new QPushButton(QStringLiteral("Vymazať"), this);
  Clear->setObjectName(QStringLiteral("Clear"));
  Save = new QPushButton(QStringLiteral("Uložiť ako CSV…"), this);
  Save->setObjectName(QStringLiteral("Save"));
  Save->setToolTip(
      QStringLiteral(
          "Uloží zaznamenané kroky do CSV: najviac posledných %1 krokov (10 minút simulovaného času).")
          .arg(QString::fromStdString(CountText((long long)MaxRows))));
  for (QPushButton* Button : {Pause, Clear, Save}) Buttons->addWidget(Button);
  Buttons->addStretch();
  Layout->addLayout(Buttons);
  Notice = new QLabel(this);
  Notice->setObjectName(QStringLiteral("Notice"));
  Notice->setWordWrap(true);
  Notice->hide();
  Layout->addWidget(Notice);
  FNoticeShown.setSingleShot(true);
  connect(&FNoticeShown, &QTimer::timeout, Notice, &QLabel::hide);

  FChart = new QChart();
  FChart->legend()->setAlignment(Qt::AlignBottom);
  FChart->setLocale(AxisLocale());
  FChart->setLocalizeNumbers(true);
  FTimeAxis = new QValueAxis(FChart);
  FTimeAxis->setTitleText(QStringLiteral("simulovaný čas [s]"));
  FLengthAxis = new QValueAxis(FChart);
  FEnergyAxis = new QValueAxis(FChart);
  FChart->addAxis(FTimeAxis, Qt::AlignBottom);
  FChart->addAxis(FLengthAxis, Qt::AlignLeft);
  FChart->addAxis(FEnergyAxis, Qt::AlignRight);
  for (int Q = 0; Q < QuantityCount; ++Q) {
    FSeries[Q] = new QLineSeries(FChart);
    FSeries[Q]->setName(QString::fromUtf8(Looks[Q].Caption));
    FChart->addSeries(FSeries[Q]);
    FSeries[Q]->attachAxis(FTimeAxis);
    FSeries[Q]->attachAxis(Looks[Q].Energy ? FEnergyAxis : FLengthAxis);
  }
  View = new QChartView(FChart, this);
  View->setObjectName(QStringLiteral("Chart"));
  View->setRenderHint(QPainter::Antialiasing);
  View->setMinimumSize(560, 320);
  Layout->addWidget(View, 1);
  SetPaused(false);

  connect(Pause, &QPushButton::clicked, this, [this] { SetPaused(!FPaused); });
  connect(Clear, &QPushButton::clicked, this, [this] { ClearRows(); });
  connect(Save, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveCsv(); }); });
  for (QCheckBox* Box : Shows) connect(Box, &QCheckBox::toggled, this, [this] { RefreshChart(); });
  connect(Seconds, qOverload<int>(&QSpinBox::valueChanged), this, [this] { RefreshChart(); });
  FRefresh.setInterval(50);
  connect(&FRefresh, &QTimer::timeout, this, [this] {
    // The animation's ticks bring the chart up to date while it runs.
    if (FSinceStep.isValid() && FSinceStep.elapsed() < FRefresh.interval()) return;
    RefreshSpringChoice();
    RefreshChart();
  });
}

void TPlotWindow::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (!FPlaced && parentWidget() != nullptr) {
    // Below the main window where there is room, else over its lower part.
    FPlaced = true;
    const QRect Main = parentWidget()->frameGeometry();
    QPoint At(Main.left(), Main.bottom() + 8);
    if (QScreen* Screen = parentWidget()->screen()) {
      const QRect Room = Screen->availableGeometry();
      At.setY(qMin(At.y(), Room.bottom() - height()));
      At.setX(qMax(Room.left(), qMin(At.x(), Room.right() - width())));
    }
    move(At);
  }
  RefreshSpringChoice();
  RefreshChart();
  FRefresh.start();
}

void TPlotWindow::hideEvent(QHideEvent* Event) {
  FRefresh.stop();
  QWidget::hideEvent(Event);
}

bool TPlotWindow::Recording() const { return isVisible() && !FPaused; }

void TPlotWindow::SetPaused(bool Paused) {
  FPaused = Paused;
  Pause->setText(Paused ? QStringLiteral("Pokračovať") : QStringLiteral("Pozastaviť"));
}

void TPlotWindow::Stepped() {
  if (!Recording()) return;
  const TMassSpring& Scene = FDocument.Scene();
  TRow Row{++FRecorded, SimulatedTime(FRecorded), FDocument.Inspected(), None, None, None, None,
           KineticEnergy(Scene, FDt)};
  if (Row.Vertex >= 0) {
    const TParticles& P = Scene.Particles()[std::size_t(Row.Vertex)];
    Row.X = P.Position.X;
    Row.Y = P.Position.Y;
    Row.Speed = Speed(P, FDt);
    const int Place = SpringChoice->currentIndex();
    if (Row.Vertex == FSpringVertex && Place >= 0 && std::size_t(Place) < P.Springs.size())
      Row.SpringLength = SpringState(Scene, Row.Vertex, Place).Length;
  }
  if (FRows.size() == MaxRows) {
    FRows.erase(FRows.begin(), FRows.begin() + MaxRows / 10);
    if (!FDropping)
      Tell(QStringLiteral("Graf drží posledných %1 krokov (10 minút simulovaného času); staršie zahadzuje a "
                          "CSV ich už nemá.")
               .arg(QString::fromStdString(CountText((long long)MaxRows))));
    FDropping = true;
  }
  // Grown by doubling, but never beyond MaxRows.
  if (FRows.size() == FRows.capacity())
    FRows.reserve(std::min(MaxRows, std::max<std::size_t>(1024, 2 * FRows.size())));
  FRows.push_back(Row);
  // While steps come, the chart follows them a piece after each step, in
  // the time a tick leaves before the next one: no piece holds the next
  // tick up for long, as one whole refresh would (a few milliseconds).
  FSinceStep.start();
  if (FNextSeries >= 0) {
    ContinueChart();
  } else if (!FSinceRefresh.isValid() || FSinceRefresh.elapsed() >= FRefresh.interval()) {
    RefreshSpringChoice();
    BeginChart();
  }
}

void TPlotWindow::ClearRows() {
  FRows.clear();
  FRecorded = 0;
  FDropping = false;
  RefreshChart();
}

void TPlotWindow::StartAfresh(const QString& Why) {
  // Said only where there was something to forget.
  const bool Had = FRecorded > 0;
  ClearRows();
  if (Had) Tell(QStringLiteral("Graf začal odznova: ") + Why + QStringLiteral("."));
}

void TPlotWindow::Tell(const QString& Text) {
  Notice->setText(Text);
  Notice->show();
  FNoticeShown.start(NoticeMilliseconds);
}

void TPlotWindow::RefreshSpringChoice() {
  // The inspected vertex's springs, by the other end, as its list has them.
  const int Vertex = FDocument.Inspected();
  const int Count = Vertex < 0 ? 0 : int(FDocument.Scene().Particles()[std::size_t(Vertex)].Springs.size());
  if (Vertex == FSpringVertex && Count == FSpringCount) return;
  const int Kept = Vertex == FSpringVertex ? SpringChoice->currentIndex() : 0;
  SpringChoice->clear();
  for (int Place = 0; Place < Count; ++Place)
    SpringChoice->addItem(
        QStringLiteral("k vrcholu %1")
            .arg(FDocument.Scene().Particles()[std::size_t(Vertex)].Springs[std::size_t(Place)].Target));
  SpringChoice->setCurrentIndex(Count == 0 ? -1 : qMin(qMax(Kept, 0), Count - 1));
  FSpringVertex = Vertex;
  FSpringCount = Count;
}

void TPlotWindow::RefreshChart() {
  BeginChart();
  while (FNextSeries >= 0) ContinueChart();
}

void TPlotWindow::BeginChart() {
  // The rows of the last Seconds seconds, for the series shown.
  FSinceRefresh.start();
  const double Last = FRows.empty() ? 0 : FRows.back().Time;
  const double First = Last - Seconds->value();
  const auto Begin = std::lower_bound(FRows.begin(), FRows.end(), First,
                                      [](const TRow& Row, double Time) { return Row.Time < Time; });
  double Low[2] = {INFINITY, INFINITY}, High[2] = {-INFINITY, -INFINITY};
  for (int Q = 0; Q < QuantityCount; ++Q) {
    FPoints[Q].clear();
    if (!Shows[Q]->isChecked()) continue;
    for (auto Row = Begin; Row != FRows.end(); ++Row) {
      const double Values[QuantityCount] = {Row->X, Row->Y, Row->Speed, Row->SpringLength, Row->KineticEnergy};
      const double Value = Values[Q];
      if (std::isnan(Value)) continue;
      FPoints[Q].append(QPointF(Row->Time, Value));
      const int Axis = Looks[Q].Energy ? 1 : 0;
      Low[Axis] = std::min(Low[Axis], Value);
      High[Axis] = std::max(High[Axis], Value);
    }
  }
  // The view shows nothing new until every series has its points. Qt
  // Charts lays a series out again whenever an axis moves; emptied first,
  // each series is laid out once, at its new points.
  View->setUpdatesEnabled(false);
  for (QLineSeries* Series : FSeries) Series->clear();
  const double TimeFrom = std::max(0.0, First), TimeTo = std::max(Last, double(Seconds->value()));
  const QRectF Area = FChart->plotArea();
  SetTicks(FTimeAxis, TimeFrom, TimeTo, Area.width(), 90);
  QValueAxis* Axes[2] = {FLengthAxis, FEnergyAxis};
  for (int Axis = 0; Axis < 2; ++Axis) {
    if (!(Low[Axis] <= High[Axis])) {
      SetTicks(Axes[Axis], 0, 1, Area.height(), 50);
      continue;
    }
    const double Margin = std::max((High[Axis] - Low[Axis]) * 0.05, std::max(std::fabs(High[Axis]) * 1e-6, 1e-9));
    SetTicks(Axes[Axis], Low[Axis] - Margin, High[Axis] + Margin, Area.height(), 50);
  }
  SetAxes();
  const int Columns = std::max(1, int(FChart->plotArea().width()));
  for (int Q = 0; Q < QuantityCount; ++Q) FPoints[Q] = ColumnExtremes(FPoints[Q], TimeFrom, TimeTo - TimeFrom, Columns);
  FNextSeries = 0;
}

void TPlotWindow::SetAxes() {
  if (FChart->locale() != AxisLocale()) FChart->setLocale(AxisLocale());
  const auto Shown = [&](TQuantity Q) { return Shows[Q]->isChecked(); };
  const bool Position = Shown(qX) || Shown(qY), Length = Shown(qSpringLength), Fast = Shown(qSpeed);
  const bool Energy = Shown(qKineticEnergy);
  // Each axis only while a quantity on it is shown (the left one also
  // while nothing is).
  FEnergyAxis->setVisible(Energy);
  FLengthAxis->setVisible(Position || Length || Fast || !Energy);
  // The titles name what is shown, shortened where the plot is too low.
  QStringList Names, Units;
  if (Position || Length) {
    Names << (Position && Length ? QStringLiteral("poloha, dĺžka [px]")
              : Position         ? QStringLiteral("poloha [px]")
                                 : QStringLiteral("dĺžka pružiny [px]"));
    Units << QStringLiteral("px");
  }
  if (Fast) Names << QStringLiteral("rýchlosť [px/s]"), Units << QStringLiteral("px/s");
  const double Height = FChart->plotArea().height();
  FLengthAxis->setTitleText(
      Names.isEmpty()
          ? QString()
          : FittingTitle(FLengthAxis,
                         {Names.join(QStringLiteral("; ")),
                          QStringLiteral("[") + Units.join(QStringLiteral("; ")) + QStringLiteral("]")},
                         Height));
  FEnergyAxis->setTitleText(
      FittingTitle(FEnergyAxis,
                   {QStringLiteral("kinetická energia [hmotnosť · px²/s²]"),
                    QStringLiteral("energia [hm. · px²/s²]"), QStringLiteral("[hm. · px²/s²]")},
                   Height));
}

void TPlotWindow::ContinueChart() {
  // One series with points laid out, the empty ones on the way skipped.
  while (FNextSeries < QuantityCount) {
    const int Q = FNextSeries++;
    FSeries[Q]->setVisible(Shows[Q]->isChecked());
    if (!FPoints[Q].isEmpty()) {
      FSeries[Q]->replace(FPoints[Q]);
      FPoints[Q].clear();
      break;
    }
  }
  if (FNextSeries < QuantityCount) return;
  FNextSeries = -1;
  View->setUpdatesEnabled(true);
}

std::string TPlotWindow::CsvText() const {
  std::string Text = "time,vertex";
  for (const TQuantityLook& Look : Looks) Text += std::string(",") + Look.Column;
  Text += "\n";
  for (const TRow& Row : FRows) {
    Text += Field(Row.Time) + ',' + (Row.Vertex < 0 ? std::string() : std::to_string(Row.Vertex));
    for (double Value : {Row.X, Row.Y, Row.Speed, Row.SpringLength, Row.KineticEnergy}) Text += ',' + Field(Value);
    Text += "\n";
  }
  return Text;
}

void TPlotWindow::SaveCsv() {
  TSaveDialog Dialog;
  Dialog.Filter = QStringLiteral("CSV (*.csv)|*.csv");
  Dialog.FileName = FCsvName.isEmpty() ? QDir::home().filePath(QStringLiteral("graf.csv")) : FCsvName;
  if (!Dialog.Execute(this)) return;
  QString FileName = Dialog.FileName;
  if (!FileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) FileName += QStringLiteral(".csv");
  if (FileExists(FileName) && !MessageDlg(this, QStringLiteral("Prepísať existujúci súbor?"))) return;
  WriteWholeFile(FileName, QByteArray::fromStdString(CsvText()));
  FCsvName = FileName;
  if (FDropping && !FRows.empty())
    Tell(QStringLiteral("CSV má len posledných %1 krokov, od času %2 s; staršie graf už nemá.")
             .arg(QString::fromStdString(CountText((long long)FRows.size())),
                  QString::fromStdString(ShortestText(FRows.front().Time, FormatSettings.DecimalSeparator))));
}
