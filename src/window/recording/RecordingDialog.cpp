/*
 * Builds the dialog that asks for K and keeps a line of text under the field in step with it: a
 * change of the number runs UpdateFrameLength, which reads the field back through Every().
 */
#include "window/recording/RecordingDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TRecordingDialog::TRecordingDialog(QWidget* Parent, int Every) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("Nahrať animáciu"));
  EveryTicks = new QSpinBox(this);
  EveryTicks->setObjectName(QStringLiteral("EveryTicks"));
  // The range goes in before the value: a spin box starts with a maximum of 99 and would cut a
  // larger K down to it.
  EveryTicks->setRange(1, 1000);
  EveryTicks->setValue(Every);
  FrameLength = new QLabel(this);
  FrameLength->setObjectName(QStringLiteral("FrameLength"));
  auto* Fields = new QFormLayout;
  Fields->addRow(QStringLiteral("Snímka každých K tikov, K:"), EveryTicks);
  Fields->addRow(QString(), FrameLength);

  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Zrušiť"));
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* All = new QVBoxLayout(this);
  All->addLayout(Fields);
  All->addWidget(Buttons);

  connect(EveryTicks, qOverload<int>(&QSpinBox::valueChanged), this, [this] { UpdateFrameLength(); });
  // The value was set before the signal was connected, so the text is filled in once by hand.
  UpdateFrameLength();
}

int TRecordingDialog::Every() const { return EveryTicks->value(); }

void TRecordingDialog::UpdateFrameLength() {
  FrameLength->setText(QStringLiteral("Snímka trvá %1 ms.").arg(Every() * 5));
}
