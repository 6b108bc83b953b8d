/*
 * Shows live figures of the scene and lets the user edit the inspected vertex and the rest lengths
 * of its springs. While the window is visible, a timer calls Refresh, which reads everything again
 * from the document. An edit goes the other way: the text is parsed by ReadNumber, checked against
 * its range and handed to the document through SetVertexValues or SetRestLength, after which
 * Refresh shows the result. Refused input only sets the message label. FFilling and FShownVertex
 * tie the two directions together in the spring table: the first marks changes made by the
 * program, the second says which vertex the rows belong to.
 */
#include "window/inspector/InspectorWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/ShownNumber.h"
#include "scene/Physics.h"
#include "scene/SceneMeasures.h"
#include "window/SceneDocument.h"
#include "window/inspector/ValueField.h"

namespace {

// Bounds of what may be typed: wide enough for every scene a user builds,
// narrow enough that the step's arithmetic stays far from overflow.
constexpr double MinMass = 0.001, MaxMass = 1e6;
// There is no constant for the lower bound: RestLengthEdited demands a length greater than 0.
constexpr double MaxRestLength = 1e6;
constexpr double MaxSpeed = 1e4;  // pixels per step, each component

// A value to read, rounded.
QString Shown(double Value) { return ReadableValue(Value); }

// The typed text (with a point or a comma) as a finite number, or the
// reason it is not one.
std::optional<double> ReadNumber(const QString& Typed, QString& Why) {
  // Text that cannot be converted is reported as not a number. An overflow and a result that is
  // not finite both fall through to the "too big" message below the try block.
  try {
    const double Value = TypedToFloat(Typed.trimmed().toStdString(), FormatSettings.DecimalSeparator);
    // Why is left untouched on success; RestLengthEdited counts on it being empty then.
    if (std::isfinite(Value)) return Value;
  } catch (const EOverflow&) {
  } catch (const EConvertError&) {
    Why = QStringLiteral("„") + Typed + QStringLiteral("“ nie je číslo.");
    return std::nullopt;
  }
  Why = QStringLiteral("Číslo „") + Typed + QStringLiteral("“ je príliš veľké.");
  return std::nullopt;
}

// Parent owns the field; the caller still has to place it in a layout.
TValueField* NumberField(QWidget* Parent, const char* Name) {
  auto* Field = new TValueField(Parent);
  Field->setObjectName(QLatin1String(Name));
  Field->setMinimumWidth(90);
  return Field;
}

}  // namespace

// Builds and connects the controls but fills in no values; that waits for showEvent. Animation is
// only watched, to tell whether the simulation runs, and must outlive the window. Dt is the
// simulated time of one step in seconds.
TInspectorWindow::TInspectorWindow(QWidget* Parent, TSceneDocument& Document, const QTimer& Animation, double Dt)
    : QWidget(Parent, Qt::Tool), FDocument(Document), FAnimation(Animation), FDt(Dt) {
  setObjectName(QStringLiteral("InspectorWindow"));
  setWindowTitle(QStringLiteral("Vlastnosti"));
  auto* Layout = new QVBoxLayout(this);

  auto* SceneBox = new QGroupBox(QStringLiteral("Scéna"), this);
  auto* SceneLayout = new QVBoxLayout(SceneBox);
  Totals = new QLabel(SceneBox);
  Totals->setObjectName(QStringLiteral("Totals"));
  TickRate = new QLabel(SceneBox);
  TickRate->setObjectName(QStringLiteral("TickRate"));
  Energies = new QLabel(SceneBox);
  Energies->setObjectName(QStringLiteral("Energies"));
  // Hidden until RefreshTextbook finds the Newton model in use; the same holds for SIValues.
  Energies->hide();
  SceneLayout->addWidget(Totals);
  SceneLayout->addWidget(Energies);
  SceneLayout->addWidget(TickRate);
  Layout->addWidget(SceneBox);

  auto* VertexBox = new QGroupBox(QStringLiteral("Vrchol"), this);
  auto* Grid = new QGridLayout(VertexBox);
  Vertex = new QLabel(VertexBox);
  Vertex->setObjectName(QStringLiteral("Vertex"));
  Grid->addWidget(Vertex, 0, 0, 1, 3);
  Mass = NumberField(VertexBox, "Mass");
  Fix = new QPushButton(QStringLiteral("Pevný"), VertexBox);
  Fix->setObjectName(QStringLiteral("Fix"));
  Fix->setToolTip(QStringLiteral("Upevní vrchol (hmotnosť 0); napísaná hmotnosť ho znova uvoľní."));
  PositionX = NumberField(VertexBox, "PositionX");
  PositionY = NumberField(VertexBox, "PositionY");
  VelocityX = NumberField(VertexBox, "VelocityX");
  VelocityY = NumberField(VertexBox, "VelocityY");
  // The main panel calls it "váha".
  Grid->addWidget(new QLabel(QStringLiteral("Hmotnosť (váha):"), VertexBox), 1, 0);
  Grid->addWidget(Mass, 1, 1);
  Grid->addWidget(Fix, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Poloha x, y [px]:"), VertexBox), 2, 0);
  Grid->addWidget(PositionX, 2, 1);
  Grid->addWidget(PositionY, 2, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Rýchlosť x, y [px/krok]:"), VertexBox), 3, 0);
  Grid->addWidget(VelocityX, 3, 1);
  Grid->addWidget(VelocityY, 3, 2);
  SIValues = new QLabel(VertexBox);
  SIValues->setObjectName(QStringLiteral("SIValues"));
  SIValues->hide();
  // Row 6 places these values below the message (row 4) and the spring table (row 5), although
  // they are added first.
  Grid->addWidget(SIValues, 6, 0, 1, 3);
  Message = new QLabel(VertexBox);
  Message->setObjectName(QStringLiteral("Message"));
  Message->setWordWrap(true);
  Message->setStyleSheet(QStringLiteral("color: #b00000"));
  Grid->addWidget(Message, 4, 0, 1, 3);

  // Starts with the four columns that every model has; RefreshSprings adds the force column for
  // the Newton model. The order of the headings must match the Cells array there.
  Springs = new QTableWidget(0, 4, VertexBox);
  Springs->setObjectName(QStringLiteral("Springs"));
  Springs->setHorizontalHeaderLabels({QStringLiteral("Druhý koniec"), QStringLiteral("Pokojová dĺžka [px]"),
                                      QStringLiteral("Dĺžka [px]"), QStringLiteral("Natiahnutie")});
  Springs->verticalHeader()->hide();
  Springs->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // These triggers apply to the whole table, but RefreshSprings leaves the editable flag only on
  // the cells with rest lengths.
  Springs->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  Springs->setItemDelegateForColumn(RestLengthColumn, new TExactCellDelegate(Springs));
  // Lets eventFilter see the table's keys before the window's shortcuts take them.
  Springs->installEventFilter(this);
  Grid->addWidget(Springs, 5, 0, 1, 3);
  Layout->addWidget(VertexBox);
  resize(540, 520);

  // A typed value is applied on Enter; merely leaving the field sends nothing to the document from
  // here.
  for (TValueField* Field : {Mass, PositionX, PositionY, VelocityX, VelocityY})
    connect(Field, &QLineEdit::returnPressed, this, [this, Field] { VertexEdited(Field); });
  connect(Fix, &QPushButton::clicked, this, [this] { FixVertex(); });
  // cellChanged also comes when the program itself fills a cell, which is why RestLengthEdited
  // tests FFilling.
  connect(Springs, &QTableWidget::cellChanged, this, [this](int Row, int Column) { RestLengthEdited(Row, Column); });

  // Only the interval is set here. showEvent starts the timer and hideEvent stops it, so a hidden
  // window does no work.
  FRefresh.setInterval(50);  // at most 20 times a second
  connect(&FRefresh, &QTimer::timeout, this, [this] { Refresh(); });
}

bool TInspectorWindow::eventFilter(QObject* Watched, QEvent* Event) {
  // F2 edits the chosen cell, as in every table, instead of saving the scene.
  if (Watched == Springs && Event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_F2) {
    // Qt asks with ShortcutOverride before it fires a shortcut. Accepting it makes F2 arrive as an
    // ordinary key press, which the table's EditKeyPressed trigger turns into editing.
    Event->accept();
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

// The clock and the step count are taken together, so the first rate covers only time since the
// window was shown. Both must be set before Refresh, which reads them.
void TInspectorWindow::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  FClock.start();
  FStepsAtClock = FDocument.Steps();
  FTicksPerSecond = 0;
  // -2 is neither a vertex nor the -1 of "no vertex", so RefreshSprings cannot take the table for
  // up to date and skip it.
  FShownVertex = -2;
  Refresh();
  FRefresh.start();
}

void TInspectorWindow::hideEvent(QHideEvent* Event) {
  FRefresh.stop();
  QWidget::hideEvent(Event);
}

void TInspectorWindow::Refresh() {
  RefreshTotals();
  RefreshVertex();
  RefreshTextbook(FDocument.Inspected());
}

// Index is the inspected vertex, or negative for none. The energies concern the whole scene and
// are shown even then; the SI values need a vertex.
void TInspectorWindow::RefreshTextbook(int Index) {
  const TMassSpring& Scene = FDocument.Scene();
  const bool Newton = Scene.Physics().Model == TPhysicsModel::Newton;
  Energies->setVisible(Newton);
  SIValues->setVisible(Newton && Index >= 0);
  if (!Newton) return;
  // The :: is needed because the label Energies, a member, hides the function of the same name.
  const TEnergies E = ::Energies(Scene, FDt);
  Energies->setText(QStringLiteral("Energia [J]: kinetická %1, gravitačná %2, pružnosti %3, celková %4")
                        .arg(Shown(E.Kinetic), Shown(E.Gravitational), Shown(E.Elastic), Shown(E.Total)));
  if (Index < 0) return;
  const TParticles& P = Scene.Particles()[std::size_t(Index)];
  const TVector At = PositionInMetres(Scene, P), V = VelocityInMetresPerSecond(Scene, P, FDt);
  SIValues->setText(QStringLiteral("Poloha [m]: %1, %2 (%3 nad zemou)\nRýchlosť [m/s]: %4, %5 (veľkosť %6)")
                        .arg(Shown(At.X), Shown(At.Y), Shown(HeightAboveGround(Scene, P)), Shown(V.X), Shown(V.Y),
                             Shown(SpeedInMetresPerSecond(Scene, P, FDt))));
}

void TInspectorWindow::RefreshTotals() {
  const TSceneTotals T = SceneTotals(FDocument.Scene(), FDt);
  Totals->setText(QStringLiteral("Vrcholy: %1 (pevné: %2)\nPružiny: %3\nCelková hmotnosť: %4\n"
                                 "Kinetická energia: %5 (hmotnosť · px²/s²)")
                      .arg(T.Vertices)
                      .arg(T.Fixed)
                      .arg(T.Springs)
                      .arg(Shown(T.Mass), Shown(T.KineticEnergy)));
  // The rate over the last half second or more, while the animation runs.
  if (FClock.elapsed() >= 500) {
    // For example, 30 steps in 600 ms give 30 * 1000 / 600 = 50 ticks per second. The enclosing
    // test keeps the divisor at 500 or more, and between two measurements the last rate stays on
    // show.
    const long long Steps = FDocument.Steps();
    // An undo or a step back sets the clock back: no rate then.
    FTicksPerSecond = std::max(0.0, double(Steps - FStepsAtClock) * 1000.0 / double(FClock.restart()));
    // Must follow each restart of the clock, so that the next difference in steps and the next
    // elapsed time begin at the same moment.
    FStepsAtClock = Steps;
  }
  // The percentage compares simulated time with real time: 50 ticks per second with a Dt of 0.02 s
  // give 50 * 0.02 * 100 = 100 %. Measuring goes on while the animation stands; only the text
  // changes.
  if (FAnimation.isActive())
    TickRate->setText(QStringLiteral("Tiky za sekundu: %1 (%2 % reálneho času)")
                          .arg(qRound(FTicksPerSecond))
                          .arg(qRound(FTicksPerSecond * FDt * 100)));
  else
    TickRate->setText(QStringLiteral("Tiky za sekundu: – (animácia stojí)"));
}

// Only a negative index is treated as "no vertex"; any other must be valid in Particles(), as it
// is used without a further check.
void TInspectorWindow::RefreshVertex() {
  const int Index = FDocument.Inspected();
  const bool Any = Index >= 0;
  for (QWidget* Field : std::initializer_list<QWidget*>{Mass, Fix, PositionX, PositionY, VelocityX, VelocityY})
    Field->setEnabled(Any);
  if (!Any) {
    Vertex->setText(QStringLiteral("Žiadny vrchol: kliknite na vrchol v ploche."));
    for (TValueField* Field : {Mass, PositionX, PositionY, VelocityX, VelocityY}) Field->SetNoValue();
    RefreshSprings(-1);
    return;
  }
  const TParticles& P = FDocument.Scene().Particles()[std::size_t(Index)];
  Vertex->setText(QStringLiteral("Vrchol č. %1, %2, rýchlosť %3 px/s")
                      .arg(Index)
                      .arg(P.Mass == 0 ? QStringLiteral("pevný") : QStringLiteral("pohyblivý"))
                      .arg(Shown(Speed(P, FDt))));
  // A mass of 0 is what makes a vertex fixed, so there is nothing left for the button to do then.
  Fix->setEnabled(P.Mass != 0);
  Mass->SetValue(P.Mass);
  PositionX->SetValue(P.Position.X);
  PositionY->SetValue(P.Position.Y);
  VelocityX->SetValue(P.Velocity.X);
  VelocityY->SetValue(P.Velocity.Y);
  RefreshSprings(Index);
}

void TInspectorWindow::RefreshSprings(int Index) {
  // A rest length being typed is not overwritten.
  QWidget* Focused = QApplication::focusWidget();
  // A focused widget inside the table, other than the table itself, is taken for the editor of an
  // open cell. While it is open, the whole table stands still, lengths and stretches included. If
  // another vertex has been chosen meanwhile, the table is filled again all the same.
  const bool Editing = Focused != nullptr && Focused != Springs && Springs->isAncestorOf(Focused);
  if (Editing && Index == FShownVertex) return;
  // Filling the cells emits cellChanged, which RestLengthEdited would otherwise take for the
  // user's edits. Any return added between here and the reset at the end would leave editing
  // switched off.
  FFilling = true;
  const bool Newton = FDocument.Scene().Physics().Model == TPhysicsModel::Newton;
  // Going back to four columns drops the force column with its heading and cells, so the heading
  // is made again when the column returns.
  if (Springs->columnCount() != (Newton ? 5 : 4)) {
    Springs->setColumnCount(Newton ? 5 : 4);
    if (Newton) Springs->setHorizontalHeaderItem(ForceColumn, new QTableWidgetItem(QStringLiteral("Sila [N]")));
  }
  // With no vertex the table is emptied. Otherwise rows that remain keep their items, and missing
  // ones are created below.
  const int Rows = Index < 0 ? 0 : int(FDocument.Scene().Particles()[std::size_t(Index)].Springs.size());
  Springs->setRowCount(Rows);
  for (int Row = 0; Row < Rows; ++Row) {
    const TSpringState S = SpringState(FDocument.Scene(), Index, Row);
    const QString Cells[] = {QString::number(S.Target), Shown(S.RestLength), Shown(S.Length), Shown(S.Ratio)};
    for (int Column = 0; Column < 4; ++Column) {
      QTableWidgetItem* Item = Springs->item(Row, Column);
      if (Item == nullptr) {
        Item = new QTableWidgetItem();
        if (Column != RestLengthColumn) Item->setFlags(Item->flags() & ~Qt::ItemIsEditable);
        Springs->setItem(Row, Column, Item);
      }
      // A cell whose text is the same is not touched, though this runs up to 20 times a second.
      if (Item->text() != Cells[Column]) Item->setText(Cells[Column]);
    }
    // The visible text is rounded, so the exact length is kept beside it under ExactRole.
    Springs->item(Row, RestLengthColumn)->setData(ExactRole, ExactValue(S.RestLength));
    if (Newton) {
      QTableWidgetItem* Force = Springs->item(Row, ForceColumn);
      if (Force == nullptr) {
        Force = new QTableWidgetItem();
        Force->setFlags(Force->flags() & ~Qt::ItemIsEditable);
        Springs->setItem(Row, ForceColumn, Force);
      }
      Force->setText(Shown(SpringForce(FDocument.Scene(), Index, Row)));
    }
    // The stretch in the colour the spring is drawn in.
    Springs->item(Row, 3)->setBackground(QColor(GetRValue(S.Color), GetGValue(S.Color), GetBValue(S.Color)));
  }
  // From now on the rows belong to this vertex, and RestLengthEdited applies edits to it.
  FShownVertex = Index;
  FFilling = false;
}

// An empty text clears the message; the edit methods use this once the input is accepted.
void TInspectorWindow::Refuse(const QString& Text) { Message->setText(Text); }

// Applies one field to the inspected vertex. Each refusal returns before the document is touched
// and leaves the typed text in the field for correction.
void TInspectorWindow::VertexEdited(TValueField* Field) {
  const int Index = FDocument.Inspected();
  if (Index < 0 || !Field->Changed()) return;
  const TParticles& P = FDocument.Scene().Particles()[std::size_t(Index)];
  QString Why;
  const std::optional<double> Typed = ReadNumber(Field->text(), Why);
  if (!Typed) return Refuse(Why);
  // "-0" is 0, and shows as 0.
  const double Value = *Typed == 0 ? 0.0 : *Typed;
  // SetVertexValues takes the whole set of values, so it starts from the stored ones and only the
  // edited one is replaced.
  TVector Position = P.Position, Velocity = P.Velocity;
  double NewMass = P.Mass;
  QString What;
  if (Field == Mass) {
    // 0 is let through apart from the range because it means a fixed vertex: 0 and 0.001 pass,
    // 0.0005 and -1 are refused.
    if (Value != 0 && !(Value >= MinMass && Value <= MaxMass))
      return Refuse(QStringLiteral("Hmotnosť musí byť 0 (pevný vrchol) alebo od %1 do %2.")
                        .arg(Shown(MinMass), QStringLiteral("1 000 000")));
    NewMass = Value;
    What = Value == 0 ? QStringLiteral("upevnenie vrcholu") : QStringLiteral("zmena hmotnosti");
  } else if (Field == PositionX || Field == PositionY) {
    const TMassSpring& Scene = FDocument.Scene();
    const bool X = Field == PositionX;
    // The limits come from the scene's current size and both ends are allowed: with RightX at 800,
    // x may be 800 but not 800.5.
    const int Limit = X ? Scene.RightX() : Scene.FloorY();
    if (!(Value >= 0 && Value <= Limit))
      return Refuse(QStringLiteral("Poloha musí ležať v ploche: %1 od 0 do %2.")
                        .arg(X ? QStringLiteral("x") : QStringLiteral("y"))
                        .arg(Limit));
    (X ? Position.X : Position.Y) = Value;
    What = QStringLiteral("zmena polohy");
  } else {
    // Each component is tested alone, with either sign. 10 000 in both directions passes, although
    // the speed is then about 14 142.
    if (!(std::fabs(Value) <= MaxSpeed))
      return Refuse(QStringLiteral("Rýchlosť môže mať najviac 10 000 px/krok v každom smere."));
    (Field == VelocityX ? Velocity.X : Velocity.Y) = Value;
    What = QStringLiteral("zmena rýchlosti");
  }
  // Clears an earlier refusal, even when the accepted value turns out to change nothing.
  Refuse(QString());
  // The same value typed in another form changes nothing either.
  const bool Same = Position.X == P.Position.X && Position.Y == P.Position.Y && NewMass == P.Mass &&
                    Velocity.X == P.Velocity.X && Velocity.Y == P.Velocity.Y;
  if (!Same) FDocument.SetVertexValues(What, Index, Position, NewMass, Velocity);
  // Replaces the typed form with the program's own form of the number, also when nothing was
  // changed.
  Field->setText(ExactValue(Value));
  Refresh();
}

// Only the mass changes; position and velocity are passed on as they are. Typing a mass other than
// 0 frees the vertex again.
void TInspectorWindow::FixVertex() {
  const int Index = FDocument.Inspected();
  if (Index < 0) return;
  const TParticles& P = FDocument.Scene().Particles()[std::size_t(Index)];
  Refuse(QString());
  FDocument.SetVertexValues(QStringLiteral("upevnenie vrcholu"), Index, P.Position, 0, P.Velocity);
  Refresh();
}

void TInspectorWindow::RestLengthEdited(int Row, int Column) {
  // Lets through only the user's edits of a rest length in a table that belongs to a vertex; -1
  // and -2 both mean that it does not.
  if (FFilling || Column != RestLengthColumn || FShownVertex < 0) return;
  // The row counts within the vertex the table was filled for, which may no longer be the
  // inspected one if the choice changed since the last refresh.
  const int Index = FShownVertex;
  QString Why;
  const std::optional<double> Typed = ReadNumber(Springs->item(Row, Column)->text(), Why);
  if (Typed && !(*Typed > 0 && *Typed <= MaxRestLength))
    Why = QStringLiteral("Pokojová dĺžka musí byť väčšia ako 0 a najviac 1 000 000 px.");
  // Covers both kinds of refusal: for "abc" there is no number and ReadNumber gave the reason, for
  // "0" there is a number but the range test above set Why.
  if (!Typed || !Why.isEmpty()) {
    Refuse(Why);
    // The cell's editor may still have the focus at this moment, and RefreshSprings would then
    // leave the table of the same vertex alone and keep the refused text.
    FShownVertex = -2;  // the next refresh puts the stored length back
    Refresh();
    return;
  }
  Refuse(QString());
  const TParticles& P = FDocument.Scene().Particles()[std::size_t(Index)];
  // Typing the stored length again, such as 50.0 over 50, does not reach the document; Refresh
  // only tidies the display. The row is compared with the number of springs first, because
  // operator[] does not check it.
  if (std::size_t(Row) < P.Springs.size() && P.Springs[std::size_t(Row)].RestLength == *Typed) return Refresh();
  FDocument.SetRestLength(Index, Row, *Typed);
  Refresh();
}
