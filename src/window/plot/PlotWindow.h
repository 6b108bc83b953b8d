#pragma once
// "Graf": quantities over simulated time, on a scrolling time axis: the
// inspected vertex's x, y and speed, the length of one of its springs, and
// the kinetic energy of the scene; under the textbook model the energies in
// joules, the gravitational, elastic and total energy besides (the rows
// start again when the model changes). Every step of the animation (a tick or a
// single step) while the window is shown and not paused records one row;
// "Uložiť ako CSV" writes every row kept: the last MaxRows (ten minutes of
// animation), so that the memory the plot holds stays bounded (about 8 MB
// of rows) however long it records. A load that replaces the scene, or a
// clearing of it, starts the plot afresh and says so.
//
// Recording reads one vertex and one spring, and passes once over the
// vertices for the energy; nothing is read while the window is hidden or
// paused. The chart is brought up to date at most 20 times a second; while
// the animation runs, in small pieces after the ticks, so that the chart
// never holds a tick up.
#include <QString>
#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/core/CsvText.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TSceneDocument;

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

class TPlotWindow : public QWidget {
 public:
  TPlotWindow(QWidget* Parent, TSceneDocument& Document, double Dt);

  // Called after every step of the animation.
  void Stepped();

  // One recorded step. Values that do not exist (no vertex inspected, no
  // spring chosen) are not numbers and are written as empty fields.
  struct TRow {
    long long Step;  // the scene document's clock (Clock)
    double Time;     // SimulatedTime(Step), in seconds
    int Vertex;      // the inspected vertex, or -1
    double X, Y;     // its position, pixels
    double Speed;    // pixels per second
    double SpringLength;
    double KineticEnergy;  // joules under the textbook model
    // The textbook model's others, in joules; not numbers under the original.
    double GravitationalEnergy, ElasticEnergy, TotalEnergy;
  };
  const std::vector<TRow>& Rows() const { return FRows; }
  // The CSV text of every recorded row in Style: a header, then a row a step.
  // Rows of the textbook model have the three energies more, and every
  // column's unit in its header name.
  std::string CsvText(TCsvStyle Style = TCsvStyle::Point) const;
  void SaveCsv();
  // Forgets every row and starts the time at 0 again (the scene document's
  // clock, which the timeline shows too).
  void ClearRows();
  // The same, its time starting at 0 again, with a notice above the chart
  // of why when it had recorded steps: after a load that replaces the
  // scene, or its clearing.
  void StartAfresh(const QString& Why);

  // The quantities and their controls, in the order of the CSV's columns
  // after the vertex.
  enum TQuantity {
    qX,
    qY,
    qSpeed,
    qSpringLength,
    qKineticEnergy,
    // The textbook model's alone: their boxes show only under it.
    qGravitationalEnergy,
    qElasticEnergy,
    qTotalEnergy,
    QuantityCount
  };
  QCheckBox* Shows[QuantityCount];
  QComboBox* SpringChoice;  // which spring of the inspected vertex
  QSpinBox* Seconds;        // how much of the past the time axis shows
  QPushButton* Pause;
  QPushButton* Clear;
  QPushButton* Save;
  QLabel* Notice;  // why the plot started afresh or drops its oldest rows
  QChartView* View;
  // The chart's axes, for the window's tests.
  QValueAxis* TimeAxis() const { return FTimeAxis; }
  QValueAxis* LengthAxis() const { return FLengthAxis; }
  QValueAxis* EnergyAxis() const { return FEnergyAxis; }

  // Rows kept at most, ten minutes of animation at 200 steps a second, of
  // 64 bytes each: the oldest tenth goes when they are reached.
  static constexpr std::size_t MaxRows = 120000;

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

 private:
  bool Recording() const;
  // The chart brought up to date at once, or in pieces: BeginChart takes
  // the rows and sets the axes, each ContinueChart lays out one series; the
  // view repaints when the last is done.
  void RefreshChart();
  void BeginChart();
  void ContinueChart();
  void RefreshSpringChoice();
  // The captions and boxes of the scene's model; a change of the model
  // forgets the rows of the other.
  void RefreshModel();
  bool FTextbook = false;  // the rows and captions are the textbook model's
  void SetPaused(bool Paused);
  // The axes' titles, ticks and visibility for the quantities shown.
  void SetAxes();
  void Tell(const QString& Text);

  TSceneDocument& FDocument;
  double FDt;
  std::vector<TRow> FRows;
  bool FDropping = false;   // the oldest rows have been dropped since
  bool FPaused = false;
  QTimer FRefresh;
  QElapsedTimer FSinceRefresh;  // since the chart was last brought up to date
  QElapsedTimer FSinceStep;     // since the last step recorded
  int FNextSeries = -1;         // the series ContinueChart lays out next, or -1
  QList<QPointF> FPoints[QuantityCount];  // for the series not yet laid out
  QChart* FChart;
  QValueAxis* FTimeAxis;
  QValueAxis* FLengthAxis;
  QValueAxis* FEnergyAxis;
  QLineSeries* FSeries[QuantityCount];
  int FSpringVertex = -2;  // the vertex whose springs SpringChoice lists
  int FSpringCount = -1;
  QString FCsvName;
  int FCsvType = -1;  // the type of CSV chosen last, or -1
  QTimer FNoticeShown;
};
