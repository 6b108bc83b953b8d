/*
 * Builds a form with one page of fields for each kind of shape, turns the page chosen in ShapeKind
 * into a TShape and redraws a preview whenever a field changes. The constructor creates the
 * fields, connects their signals, lets Recall put back earlier values and then draws once. OK
 * passes through accept(), which gives the shape to Insert and stays open if that raises an
 * Exception; closing ends in done(), where Remember stores the fields in a TShapeMemory owned by
 * the parent. Object names tie this together, since they are the keys of the stored values.
 */
#include "window/shapes/ShapeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "platform/core/NumberText.h"
#include "platform/core/Exceptions.h"
#include "platform/widgets/NumberBox.h"

// ---- The preview ----

TShapePreview::TShapePreview(QWidget* Parent) : QWidget(Parent) {
  setMinimumSize(200, 160);
  setObjectName(QStringLiteral("Preview"));
}

// The vertices are generated here, once per change, so that paintEvent only has to scale them.
// After an EConvertError the vertex list stays empty and FError holds the message, which
// paintEvent then draws alone.
void TShapePreview::SetShape(const TShape& Shape) {
  FError.clear();
  FNote.clear();
  FVertices.clear();
  try {
    FVertices = MakeShape(Shape, MakeVector(0, 0));
  } catch (const EConvertError& Error) {
    FError = QString::fromStdString(Error.Message());
  }
  // A wheel whose centre the generator made heavier than its rim says so.
  if (const auto* Ring = std::get_if<TRingShape>(&Shape); Ring && FError.isEmpty() && Ring->Spokes &&
                                                          RingCentreMass(*Ring) > Ring->Mass)
    FNote = QStringLiteral("Stred má hmotnosť %1, aby ho priečky nerozkmitali.")
                .arg(QString::fromStdString(FloatToStr(RingCentreMass(*Ring))));
  update();
}

void TShapePreview::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.fillRect(rect(), Qt::white);
  Painter.setPen(Qt::gray);
  Painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!FError.isEmpty()) {
    Painter.setPen(Qt::red);
    Painter.drawText(rect().adjusted(6, 6, -6, -6), Qt::TextWordWrap | Qt::AlignCenter, FError);
    return;
  }
  if (FVertices.empty()) return;
  QRect Area = rect();
  if (!FNote.isEmpty()) {
    // The note is measured at the same wrapped width it is drawn in, so Area gives up its height
    // plus 6 pixels and the shape is scaled into what remains.
    const QRect Line = fontMetrics().boundingRect(rect().adjusted(6, 0, -6, 0), Qt::TextWordWrap, FNote);
    Area.setBottom(Area.bottom() - Line.height() - 6);
    Painter.setPen(Qt::darkGray);
    Painter.drawText(rect().adjusted(6, Area.height(), -6, -3), Qt::TextWordWrap | Qt::AlignCenter, FNote);
  }
  // Only the right and bottom extents are measured: the shape was made at (0, 0), and that point
  // is drawn at the top left margin.
  double MaxX = 0, MaxY = 0;
  for (const TParticles& P : FVertices) {
    MaxX = std::max(MaxX, P.Position.X);
    MaxY = std::max(MaxY, P.Position.Y);
  }
  const double Margin = 10;
  // One scale serves both axes, so proportions hold: in 220 by 180 pixels without a note, a shape
  // of 400 by 160 gets min(200 / 400, 160 / 160) = 0.5. The lower bound of 1.0 keeps a shape with
  // no width or no height from dividing by zero.
  const double Scale = std::min((width() - 2 * Margin) / std::max(MaxX, 1.0), (Area.height() - 2 * Margin) / std::max(MaxY, 1.0));
  const auto At = [&](const TVector& P) { return QPointF(Margin + P.X * Scale, Margin + P.Y * Scale); };
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(QPen(QColor(0, 160, 0), 1));
  // Springs are drawn only towards a lower index, so one listed at both of its ends is painted
  // once.
  for (std::size_t I = 0; I < FVertices.size(); ++I)
    for (const TSpring& Spring : FVertices[I].Springs)
      if (std::size_t(Spring.Target) < I) Painter.drawLine(At(FVertices[I].Position), At(FVertices[std::size_t(Spring.Target)].Position));
  // The dots follow the scale within limits: 0.5 gives a radius of 1.5, while a tiny scale still
  // gives 1 and a large one stops at 4.
  const double Radius = std::clamp(Scale * 3, 1.0, 4.0);
  Painter.setPen(Qt::NoPen);
  for (const TParticles& P : FVertices) {
    Painter.setBrush(P.Mass == 0 ? QColor(0, 200, 0) : QColor(Qt::black));
    Painter.drawEllipse(At(P.Position), Radius, Radius);
  }
}

// ---- The dialog ----

namespace {

// The range is set before the value, because a new QSpinBox accepts only 0 to 99 and would cut a
// larger default. The upper limit holds for each field alone; the product of columns and rows is
// not limited here.
QSpinBox* Count(int Minimum, int Value, const char* Name) {
  auto* Box = new QSpinBox;
  Box->setObjectName(QLatin1String(Name));
  Box->setRange(Minimum, MaxShapeVertices);
  Box->setValue(Value);
  return Box;
}

// Two decimals make 0.01 the smallest positive entry, which is the minimum used for lengths. Here
// too the range must come before the value, or the box's initial maximum would cut it.
TNumberBox* Real(double Minimum, double Value, const char* Name) {
  auto* Box = new TNumberBox;
  Box->setObjectName(QLatin1String(Name));
  Box->setDecimals(2);
  Box->setRange(Minimum, 1000000);
  Box->setValue(Value);
  return Box;
}

// The order of Items carries meaning, because Shape() reads the index and not the text. The first
// item is current until Recall or the user picks another.
QComboBox* Choice(const QStringList& Items, const char* Name) {
  auto* Box = new QComboBox;
  Box->setObjectName(QLatin1String(Name));
  Box->addItems(Items);
  return Box;
}

// What the fields held when a dialog over the window last closed, by the
// fields' names: a child of the window, so it lasts as long as the window.
class TShapeMemory : public QObject {
 public:
  explicit TShapeMemory(QObject* Window) : QObject(Window) { setObjectName(QStringLiteral("ShapeDialogMemory")); }
  QHash<QString, QVariant> Values;

  // The class has no Q_OBJECT, so the type alone would match any QObject child; the object name is
  // what finds the right one. A dialog without a parent gets null, and both callers then skip the
  // memory.
  static TShapeMemory* Of(QObject* Window) {
    if (Window == nullptr) return nullptr;
    auto* Memory = Window->findChild<TShapeMemory*>(QStringLiteral("ShapeDialogMemory"), Qt::FindDirectChildrenOnly);
    return Memory != nullptr ? Memory : new TShapeMemory(Window);
  }
};

// "Hmotnosť (váha):", so that the main panel's word for it is recognised.
const QString MassCaption = QStringLiteral("Hmotnosť (váha):");

}  // namespace

TShapeDialog::TShapeDialog(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("Vložiť tvar"));
  setObjectName(QStringLiteral("ShapeDialog"));
  const TGridShape Grid;
  const TChainShape Chain;
  const TRingShape Ring;
  const TBridgeShape Bridge;

  // The order of these items, of the Page() calls below and of the cases in Shape() must agree: 0
  // grid, 1 chain, 2 ring, 3 bridge.
  ShapeKind = Choice({QStringLiteral("Mriežka (látka)"), QStringLiteral("Reťaz"), QStringLiteral("Kruh"),
                      QStringLiteral("Priehradový most")},
                     "ShapeKind");
  FPages = new QStackedWidget;
  const auto Page = [&]() {
    auto* Widget = new QWidget;
    auto* Form = new QFormLayout(Widget);
    FPages->addWidget(Widget);
    return Form;
  };

  QFormLayout* F = Page();
  F->addRow(QStringLiteral("Stĺpce:"), GridColumns = Count(1, Grid.Columns, "GridColumns"));
  F->addRow(QStringLiteral("Riadky:"), GridRows = Count(1, Grid.Rows, "GridRows"));
  F->addRow(QStringLiteral("Rozostup (px):"), GridSpacing = Real(0.01, Grid.Spacing, "GridSpacing"));
  F->addRow(MassCaption, GridMass = Real(0, Grid.Mass, "GridMass"));
  F->addRow(QStringLiteral("Pevné:"), GridFixed = Choice({QStringLiteral("horný riadok"), QStringLiteral("horné rohy"),
                                                          QStringLiteral("žiadne")},
                                                         "GridFixed"));
  F->addRow(QStringLiteral("Uhlopriečky:"),
            GridDiagonals = Choice({QStringLiteral("žiadne"), QStringLiteral("jedným smerom"),
                                    QStringLiteral("oboma smermi")},
                                   "GridDiagonals"));

  F = Page();
  F->addRow(QStringLiteral("Vrcholy:"), ChainVertices = Count(2, Chain.Vertices, "ChainVertices"));
  F->addRow(QStringLiteral("Rozostup (px):"), ChainSpacing = Real(0.01, Chain.Spacing, "ChainSpacing"));
  F->addRow(MassCaption, ChainMass = Real(0, Chain.Mass, "ChainMass"));
  F->addRow(QStringLiteral("Pevné:"), ChainFixed = Choice({QStringLiteral("prvý koniec"), QStringLiteral("oba konce"),
                                                           QStringLiteral("žiadny")},
                                                          "ChainFixed"));

  F = Page();
  F->addRow(QStringLiteral("Vrcholy:"), RingVertices = Count(3, Ring.Vertices, "RingVertices"));
  F->addRow(QStringLiteral("Polomer (px):"), RingRadius = Real(0.01, Ring.Radius, "RingRadius"));
  F->addRow(MassCaption, RingMass = Real(0, Ring.Mass, "RingMass"));
  RingSpokes = new QCheckBox(QStringLiteral("Priečky do stredu"));
  RingSpokes->setObjectName(QStringLiteral("RingSpokes"));
  RingSpokes->setChecked(Ring.Spokes);
  F->addRow(QString(), RingSpokes);

  F = Page();
  F->addRow(QStringLiteral("Polia:"), BridgePanels = Count(1, Bridge.Panels, "BridgePanels"));
  F->addRow(QStringLiteral("Šírka poľa (px):"), BridgeWidth = Real(0.01, Bridge.Width, "BridgeWidth"));
  F->addRow(QStringLiteral("Výška (px):"), BridgeHeight = Real(0.01, Bridge.Height, "BridgeHeight"));
  F->addRow(MassCaption, BridgeMass = Real(0, Bridge.Mass, "BridgeMass"));

  Message = new QLabel;
  Message->setObjectName(QStringLiteral("Message"));
  Message->setWordWrap(true);
  Message->setStyleSheet(QStringLiteral("color: #b00000"));
  Message->setMinimumWidth(220);
  Preview = new TShapePreview;
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Zrušiť"));
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* Left = new QVBoxLayout;
  auto* Kind = new QFormLayout;
  Kind->addRow(QStringLiteral("Tvar:"), ShapeKind);
  Left->addLayout(Kind);
  Left->addWidget(FPages);
  Left->addWidget(Message);
  Left->addStretch();
  auto* Row = new QHBoxLayout;
  Row->addLayout(Left);
  Row->addWidget(Preview, 1);
  // Joining the layouts to the dialog's own makes their widgets children of the dialog.
  // findChildren below sees only such children, so the connections have to come after this.
  auto* All = new QVBoxLayout(this);
  All->addLayout(Row);
  All->addWidget(Buttons);

  connect(ShapeKind, qOverload<int>(&QComboBox::currentIndexChanged), FPages, &QStackedWidget::setCurrentIndex);
  for (QSpinBox* Box : findChildren<QSpinBox*>())
    connect(Box, qOverload<int>(&QSpinBox::valueChanged), this, &TShapeDialog::UpdatePreview);
  // TNumberBox is a QDoubleSpinBox, which is no QSpinBox, so the loop above does not reach these
  // fields.
  for (TNumberBox* Box : findChildren<TNumberBox*>())
    connect(Box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TShapeDialog::UpdatePreview);
  for (QComboBox* Box : findChildren<QComboBox*>())
    connect(Box, qOverload<int>(&QComboBox::currentIndexChanged), this, &TShapeDialog::UpdatePreview);
  connect(RingSpokes, &QCheckBox::toggled, this, &TShapeDialog::UpdatePreview);
  // Recall runs after the connections so that a restored ShapeKind also turns FPages to its page.
  // When it changes nothing no signal fires, hence the explicit UpdatePreview after it.
  Recall();
  UpdatePreview();
}

// Stores the fields of all four pages, not just the one shown, so switching the kind next time
// also finds the earlier values.
void TShapeDialog::Remember() const {
  TShapeMemory* Memory = TShapeMemory::Of(parent());
  if (Memory == nullptr) return;
  for (const QSpinBox* Box : findChildren<QSpinBox*>()) Memory->Values[Box->objectName()] = Box->value();
  for (const TNumberBox* Box : findChildren<TNumberBox*>()) Memory->Values[Box->objectName()] = Box->value();
  for (const QComboBox* Box : findChildren<QComboBox*>()) Memory->Values[Box->objectName()] = Box->currentIndex();
  Memory->Values[RingSpokes->objectName()] = RingSpokes->isChecked();
}

void TShapeDialog::Recall() {
  TShapeMemory* Memory = TShapeMemory::Of(parent());
  // An empty memory must stop here, or each lookup would give an invalid QVariant and set its
  // field to 0 or its minimum. Remember writes all the names together, so a filled memory has them
  // all.
  if (Memory == nullptr || Memory->Values.isEmpty()) return;
  const auto Kept = [&](const QObject* Box) { return Memory->Values.value(Box->objectName()); };
  for (QSpinBox* Box : findChildren<QSpinBox*>()) Box->setValue(Kept(Box).toInt());
  for (TNumberBox* Box : findChildren<TNumberBox*>()) Box->setValue(Kept(Box).toDouble());
  for (QComboBox* Box : findChildren<QComboBox*>()) Box->setCurrentIndex(Kept(Box).toInt());
  RingSpokes->setChecked(Kept(RingSpokes).toBool());
}

void TShapeDialog::accept() {
  if (Insert) {
    try {
      Insert(Shape());
    } catch (const Exception& Error) {
      Message->setText(QString::fromStdString(Error.Message()));
      // Returning before QDialog::accept keeps the dialog open with its fields as they were; the
      // message stays until a field changes, when UpdatePreview clears it.
      return;
    }
  }
  QDialog::accept();
}

// QDialog's accept and reject both end here, so a cancelled dialog is remembered as well as an
// accepted one.
void TShapeDialog::done(int Result) {
  Remember();
  QDialog::done(Result);
}

// The casts rely on the combo boxes listing their items in the order of the enums, and the braces
// on the order of the structs' members.
TShape TShapeDialog::Shape() const {
  switch (ShapeKind->currentIndex()) {
    case 1:
      return TChainShape{ChainVertices->value(), ChainSpacing->value(), ChainMass->value(),
                         TChainFixed(ChainFixed->currentIndex())};
    case 2:
      return TRingShape{RingVertices->value(), RingRadius->value(), RingMass->value(), RingSpokes->isChecked()};
    case 3:
      return TBridgeShape{BridgePanels->value(), BridgeWidth->value(), BridgeHeight->value(), BridgeMass->value()};
    default:
      return TGridShape{GridColumns->value(), GridRows->value(), GridSpacing->value(), GridMass->value(),
                        TGridFixed(GridFixed->currentIndex()), TDiagonals(GridDiagonals->currentIndex())};
  }
}

void TShapeDialog::UpdatePreview() {
  Message->clear();
  Preview->SetShape(Shape());
}
