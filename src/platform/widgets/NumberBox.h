#pragma once
// A field for a real number with arrows, as QDoubleSpinBox, that shows the
// program's decimal separator (FormatSettings) and takes a typed point or
// comma alike, whatever the locale Qt uses for its own texts.
#include <QDoubleSpinBox>

class TNumberBox : public QDoubleSpinBox {
 public:
  explicit TNumberBox(QWidget* Parent = nullptr);

 protected:
  QString textFromValue(double Value) const override;
  double valueFromText(const QString& Text) const override;
  QValidator::State validate(QString& Text, int& Position) const override;
};
