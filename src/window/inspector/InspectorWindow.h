#pragma once
// "Vlastnosti": a tool window beside the main window that shows the scene's
// totals and the vertex last pressed in the drawing area, with its springs,
// and lets the user type a vertex's mass, position and velocity and a
// spring's rest length. Values are shown rounded for reading and exactly
// while a field is edited (TValueField). Each edit is one undo entry of
// TSceneDocument, and a field left as it was makes none; a typed number
// (with a point or a comma) that does not read or is out of range is
// refused with a message beside the fields and changes nothing.
//
// It reads the scene only while it is shown, at most 20 times a second, so
// it costs the animation nothing while hidden and one pass over the
// vertices per refresh while shown.
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class TValueField;
class QPushButton;
class QTableWidget;
class TSceneDocument;

class TInspectorWindow : public QWidget {
 public:
  // Running tells whether the animation runs; Dt is its time step.
  TInspectorWindow(QWidget* Parent, TSceneDocument& Document, const QTimer& Animation, double Dt);

  // Reads the scene again into every field not being edited.
  void Refresh();

  // The fields, for the window's tests.
  QLabel* Totals;
  QLabel* TickRate;
  // Under the textbook model only: the scene's energies in joules, and the
  // vertex's position and velocity in SI units; the spring table then has
  // a column of each spring's force in newtons.
  QLabel* Energies;
  QLabel* SIValues;
  QLabel* Vertex;
  TValueField* Mass;
  QPushButton* Fix;
  TValueField* PositionX;
  TValueField* PositionY;
  TValueField* VelocityX;
  TValueField* VelocityY;
  QLabel* Message;  // why the last typed number was refused; empty otherwise
  QTableWidget* Springs;

  // The column of the spring table that can be edited, and the one of the
  // force (the textbook model's).
  static constexpr int RestLengthColumn = 1;
  static constexpr int ForceColumn = 4;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

 private:
  // A typed vertex value: read, checked and made an undo entry, or refused.
  void VertexEdited(TValueField* Field);
  void FixVertex();
  void RestLengthEdited(int Row, int Column);
  // Shows Text as the reason a number was refused (empty: none).
  void Refuse(const QString& Text);
  void RefreshTotals();
  void RefreshVertex();
  void RefreshSprings(int Index);
  void RefreshTextbook(int Index);

  TSceneDocument& FDocument;
  const QTimer& FAnimation;
  double FDt;
  QTimer FRefresh;
  // Ticks per second: the steps counted over the last stretch of time.
  QElapsedTimer FClock;
  long long FStepsAtClock = 0;
  double FTicksPerSecond = 0;
  bool FFilling = false;   // the table is being filled, not edited
  int FShownVertex = -2;   // the vertex whose springs the table shows
};
