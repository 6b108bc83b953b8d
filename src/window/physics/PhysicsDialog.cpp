/*
 * Builds a form for the model of motion and its numbers, and turns what was typed back into a
 * TPhysicsSettings. The rows follow the PhysicsQuantities table, whose member pointers both fill
 * the fields and store what is read, so Numbers[I] must stay the field of entry I. ModelChosen
 * switches the fields on or off with the model, and accept gathers the numbers in a local value
 * that replaces FSettings only after the last one passes. Cancel leaves FSettings as it was given.
 */
#include "window/physics/PhysicsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/ShownNumber.h"

namespace {

QString Number(double Value) { return QString::fromStdString(FloatToStr(Value)); }

}  // namespace

TPhysicsDialog::TPhysicsDialog(QWidget* Parent, const TPhysicsSettings& Settings)
    : QDialog(Parent), FSettings(Settings) {
  setWindowTitle(QStringLiteral("Fyzika"));
  setObjectName(QStringLiteral("PhysicsDialog"));

  Model = new QComboBox;
  Model->setObjectName(QStringLiteral("Model"));
  // The order of the two items is relied on: index 1 means the textbook model here, in ModelChosen
  // and in accept.
  Model->addItem(QStringLiteral("pôvodný (pohyb programu)"));
  Model->addItem(QStringLiteral("učebnicový (Hookove pružiny, jednotky SI)"));
  Model->setCurrentIndex(Settings.Model == TPhysicsModel::Newton ? 1 : 0);

  auto* Form = new QFormLayout;
  Form->addRow(QStringLiteral("Model:"), Model);
  // The numbers show the scene's own, or for the original model the
  // textbook model's at start.
  const TPhysicsSettings Shown = Settings.Model == TPhysicsModel::Newton ? Settings : NewtonPhysics();
  for (std::size_t I = 0; I < PhysicsQuantities.size(); ++I) {
    const TPhysicsQuantityInfo& Info = PhysicsQuantities[I];
    auto* Field = new QLineEdit(Number(Shown.*Info.Field));
    Field->setObjectName(QStringLiteral("Number_") + QLatin1String(Info.Key));
    Numbers[I] = Field;
    auto* Row = new QHBoxLayout;
    Row->addWidget(Field);
    Row->addWidget(new QLabel(QString::fromUtf8(Info.Unit)));
    // Presets is made only in this row, and ModelChosen uses it unchecked, so the table must have
    // an entry for gravity.
    if (Info.Quantity == TPhysicsQuantity::Gravity) {
      Presets = new QComboBox;
      Presets->setObjectName(QStringLiteral("Presets"));
      Presets->addItem(QStringLiteral("predvoľba…"));
      for (const TGravityPreset& Preset : GravityPresets)
        Presets->addItem(QString::fromUtf8(Preset.Name) + QLatin1Char(' ') + Number(Preset.Gravity));
      // Item 0 is the caption, so item 2 puts GravityPresets[1] into the field. Only a choice by
      // the user emits activated, so going back to the caption does not run this again.
      connect(Presets, &QComboBox::activated, this, [this, Field](int Index) {
        if (Index > 0) Field->setText(Number(GravityPresets[std::size_t(Index - 1)].Gravity));
        Presets->setCurrentIndex(0);
      });
      Row->addWidget(Presets);
    }
    Form->addRow(QLatin1String(Info.Key) + QStringLiteral(" (") + QString::fromUtf8(Info.Name) +
                     QStringLiteral("):"),
                 Row);
  }

  Error = new QLabel;
  Error->setObjectName(QStringLiteral("Error"));
  Error->setStyleSheet(QStringLiteral("color: #c00000"));
  Error->setWordWrap(true);
  Error->hide();

  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Zrušiť"));
  connect(Buttons, &QDialogButtonBox::accepted, this, &TPhysicsDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Form);
  Layout->addWidget(Error);
  Layout->addWidget(Buttons);

  connect(Model, &QComboBox::currentIndexChanged, this, [this] { ModelChosen(); });
  // The signal reports later changes only, so the first state is set by hand, once the fields,
  // Presets and Error that it touches exist.
  ModelChosen();
}

void TPhysicsDialog::ModelChosen() {
  const bool Newton = Model->currentIndex() == 1;
  // Disabled fields keep their text, so numbers typed before a switch to the original model are
  // there again after switching back.
  for (QLineEdit* Field : Numbers) Field->setEnabled(Newton);
  Presets->setEnabled(Newton);
  Error->hide();
}

void TPhysicsDialog::accept() {
  // The original model has no numbers to keep.
  TPhysicsSettings Read;
  if (Model->currentIndex() == 1) {
    Read.Model = TPhysicsModel::Newton;
    for (std::size_t I = 0; I < PhysicsQuantities.size(); ++I) {
      const TPhysicsQuantityInfo& Info = PhysicsQuantities[I];
      std::string Reason;
      try {
        // A point or a comma, as every number field of the window takes.
        const double Value = TypedToFloat(Numbers[I]->text().trimmed().toStdString(), FormatSettings.DecimalSeparator);
        // A number can fail in two ways: text that does not read throws, and a value that reads
        // but is refused gives a reason here. Read may already hold the refused value, which does
        // no harm because the return below comes before FSettings is assigned.
        Reason = PhysicsValueError(Info.Quantity, Value);
        Read.*Info.Field = Value;
      } catch (const Exception& Failure) {
        Reason = std::string(Info.Key) + " (" + Info.Name + "): " + Failure.Message();
      }
      if (!Reason.empty()) {
        Error->setText(QString::fromStdString(Reason));
        Error->show();
        Numbers[I]->setFocus();
        Numbers[I]->selectAll();
        // Leaving without QDialog::accept is what keeps the dialog open; later fields are not
        // checked until OK is pressed again.
        return;
      }
    }
  }
  FSettings = Read;
  QDialog::accept();
}
