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
#include <QSpinBox>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/NumberText.h"
#include "platform/qt/TextFile.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/MessageDlg.h"
#include "scene/Physics.h"
#include "scene/SceneMeasures.h"
#include "window/SceneDocument.h"
#include "window/plot/AxisTicks.h"
#include "window/plot/ColumnExtremes.h"

namespace {

// Marks a quantity a row has no value for. NaN is not equal even to itself, so it has to be tested
// with isnan; the chart skips it and the CSV leaves the field empty.
constexpr double None = std::numeric_limits<double>::quiet_NaN();

struct TQuantityLook {
  const char* Caption;  // the check box and the series
  const char* Column;   // the CSV's header
  bool Energy;          // on the energy axis
  // Under the textbook model, with the units in them.
  const char* TextbookCaption;
  const char* TextbookColumn;
};
constexpr TQuantityLook Looks[TPlotWindow::QuantityCount] = {
    {"x [px]", "x", false, "x [px]", "x_px"},
    {"y [px]", "y", false, "y [px]", "y_px"},
    {"rýchlosť [px/s]", "speed", false, "rýchlosť [px/s]", "speed_px_per_s"},
    {"dĺžka pružiny [px]", "spring_length", false, "dĺžka pružiny [px]", "spring_length_px"},
    {"kinetická energia", "kinetic_energy", true, "kinetická energia [J]", "kinetic_energy_J"},
    {nullptr, nullptr, true, "gravitačná energia [J]", "gravitational_energy_J"},
    {nullptr, nullptr, true, "energia pružnosti [J]", "elastic_energy_J"},
    {nullptr, nullptr, true, "celková energia [J]", "total_energy_J"}};
constexpr int OriginalQuantities = TPlotWindow::qKineticEnergy + 1;

// A row's values in the order of the quantities.
std::array<double, TPlotWindow::QuantityCount> Values(const TPlotWindow::TRow& Row) {
  return {Row.X, Row.Y, Row.Speed, Row.SpringLength, Row.KineticEnergy, Row.GravitationalEnergy, Row.ElasticEnergy,
          Row.TotalEnergy};
}

// The types of "Uložiť ako CSV…", in the order of TCsvStyle.
const char* const CsvTypes =
    "CSV (desatinná bodka, čiarky)|*.csv|"
    "CSV pre tabuľkový procesor so slovenským nastavením (desatinná čiarka, bodkočiarky)|*.csv";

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

  // The textbook model's further energies in a row of their own, so that
  // the window stays as narrow as the original's.
  auto* Choices = new QHBoxLayout();
  auto* MoreChoices = new QHBoxLayout();
  for (int Q = 0; Q < QuantityCount; ++Q) {
    Shows[Q] = new QCheckBox(QString::fromUtf8(Looks[Q].Caption ? Looks[Q].Caption : Looks[Q].TextbookCaption), this);
    Shows[Q]->setObjectName(QLatin1String(Looks[Q].Column ? Looks[Q].Column : Looks[Q].TextbookColumn));
    Shows[Q]->setVisible(Q < OriginalQuantities);
    Shows[Q]->setChecked(Q == qY);
    (Q < OriginalQuantities ? Choices : MoreChoices)->addWidget(Shows[Q]);
    if (Q == qSpringLength) {
      SpringChoice = new QComboBox(this);
      SpringChoice->setObjectName(QStringLiteral("SpringChoice"));
      SpringChoice->setMinimumContentsLength(12);
      Choices->addWidget(SpringChoice);
    }
  }
  Choices->addStretch();
  Layout->addLayout(Choices);
  MoreChoices->addStretch();
  Layout->addLayout(MoreChoices);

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
    FSeries[Q]->setName(Shows[Q]->text());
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
    RefreshModel();
    RefreshSpringChoice();
    RefreshChart();
  });
}

void TPlotWindow::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  RefreshModel();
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
  RefreshModel();
  const TMassSpring& Scene = FDocument.Scene();
  // The time is the scene document's clock, as the timeline shows it; after the
  // scene was set back (a run undone, a step back) the rows after it go.
  const long long Step = FDocument.Clock();
  while (!FRows.empty() && FRows.back().Step >= Step) FRows.pop_back();
  TRow Row{Step, SimulatedTime(Step), FDocument.Inspected(), None, None, None, None, None, None,
           None, None};
  if (FTextbook) {
    const TEnergies E = Energies(Scene, FDt);
    Row.KineticEnergy = E.Kinetic;
    Row.GravitationalEnergy = E.Gravitational;
    Row.ElasticEnergy = E.Elastic;
    Row.TotalEnergy = E.Total;
  } else {
    Row.KineticEnergy = KineticEnergy(Scene, FDt);
  }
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
  FDropping = false;
  // The time starts at 0 again, the timeline's with it.
  FDocument.RestartClock();
  RefreshChart();
}

void TPlotWindow::StartAfresh(const QString& Why) {
  // Said only where there was something to forget.
  const bool Had = !FRows.empty();
  ClearRows();
  if (Had) Tell(QStringLiteral("Graf začal odznova: ") + Why + QStringLiteral("."));
}

void TPlotWindow::Tell(const QString& Text) {
  Notice->setText(Text);
  Notice->show();
  FNoticeShown.start(NoticeMilliseconds);
}

void TPlotWindow::RefreshModel() {
  const bool Textbook = FDocument.Scene().Physics().Model == TPhysicsModel::Newton;
  if (Textbook == FTextbook) return;
  FTextbook = Textbook;
  for (int Q = 0; Q < QuantityCount; ++Q) {
    const char* Caption = Textbook || Looks[Q].Caption == nullptr ? Looks[Q].TextbookCaption : Looks[Q].Caption;
    Shows[Q]->setText(QString::fromUtf8(Caption));
    Shows[Q]->setVisible(Textbook || Q < OriginalQuantities);
    FSeries[Q]->setName(Shows[Q]->text());
  }
  FEnergyAxis->setTitleText(Textbook ? QStringLiteral("energia [J]")
                                     : QStringLiteral("kinetická energia [hmotnosť · px²/s²]"));
  // The rows of the other model go; the time goes on, as the timeline's.
  FRows.clear();
  FDropping = false;
}

void TPlotWindow::RefreshSpringChoice() {
  // The inspected vertex's springs, by the other end, as its list has them.
  const int Vertex = FDocument.Inspected();
  const int Count = Vertex < 0 ? 0 : int(FDocument.Scene().Particles()[std::size_t(Vertex)].Springs.size());
  // Leaves the list alone while vertex and count are the same, so regular refreshes do not rebuild
  // it under the user's hand.
  if (Vertex == FSpringVertex && Count == FSpringCount) return;
  const int Kept = Vertex == FSpringVertex ? SpringChoice->currentIndex() : 0;
  SpringChoice->clear();
  for (int Place = 0; Place < Count; ++Place)
    SpringChoice->addItem(
        QStringLiteral("k vrcholu %1")
            .arg(FDocument.Scene().Particles()[std::size_t(Vertex)].Springs[std::size_t(Place)].Target));
  // Keeps the chosen place where it still exists: place 2 of three springs becomes place 1 when
  // two are left. A newly inspected vertex starts at place 0.
  SpringChoice->setCurrentIndex(Count == 0 ? -1 : qMin(qMax(Kept, 0), Count - 1));
  FSpringVertex = Vertex;
  FSpringCount = Count;
}

// Starts over even if a refresh is half done, then runs it to the end within this call.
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
    if (!Shows[Q]->isChecked() || Shows[Q]->isHidden()) continue;
    for (auto Row = Begin; Row != FRows.end(); ++Row) {
      const double Value = Values(*Row)[std::size_t(Q)];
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
    FSeries[Q]->setVisible(Shows[Q]->isChecked() && !Shows[Q]->isHidden());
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

std::string TPlotWindow::CsvText(TCsvStyle Style) const {
  TCsvWriter Csv(Style);
  const int Columns = FTextbook ? QuantityCount : OriginalQuantities;
  Csv.Text(FTextbook ? "time_s" : "time");
  Csv.Text("vertex");
  for (int Q = 0; Q < Columns; ++Q) Csv.Text(FTextbook ? Looks[Q].TextbookColumn : Looks[Q].Column);
  Csv.EndRow();
  for (const TRow& Row : FRows) {
    Csv.Number(Row.Time);
    if (Row.Vertex < 0) Csv.Empty(); else Csv.Integer(Row.Vertex);
    const auto Of = Values(Row);
    for (int Q = 0; Q < Columns; ++Q) Csv.Number(Of[std::size_t(Q)]);
    Csv.EndRow();
  }
  return Csv.Take();
}

void TPlotWindow::SaveCsv() {
  TSaveDialog Dialog;
  Dialog.Filter = QString::fromUtf8(CsvTypes);
  // The spreadsheet's type first where the user writes a decimal comma.
  Dialog.FilterIndex = FCsvType >= 0 ? FCsvType : int(CsvStyleFor(FormatSettings.DecimalSeparator));
  Dialog.FileName = FCsvName.isEmpty() ? QDir::home().filePath(QStringLiteral("graf.csv")) : FCsvName;
  if (!Dialog.Execute(this)) return;
  QString FileName = Dialog.FileName;
  if (!FileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) FileName += QStringLiteral(".csv");
  if (FileExists(FileName) && !MessageDlg(this, QStringLiteral("Prepísať existujúci súbor?"))) return;
  WriteWholeFile(FileName, QByteArray::fromStdString(CsvText(TCsvStyle(Dialog.FilterIndex))));
  FCsvName = FileName;
  FCsvType = Dialog.FilterIndex;
  if (FDropping && !FRows.empty())
    Tell(QStringLiteral("CSV má len posledných %1 krokov, od času %2 s; staršie graf už nemá.")
             .arg(QString::fromStdString(CountText((long long)FRows.size())),
                  QString::fromStdString(ShortestText(FRows.front().Time, FormatSettings.DecimalSeparator))));
}
