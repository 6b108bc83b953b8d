#include "platform/widgets/NumberBox.h"

#include <QLocale>

#include "platform/core/NumberText.h"

namespace {

// The text with a point for either separator, and without spaces.
QString WithPoint(QString Text) {
  Text.replace(QLatin1Char(','), QLatin1Char('.'));
  return Text.trimmed();
}

}  // namespace

TNumberBox::TNumberBox(QWidget* Parent) : QDoubleSpinBox(Parent) {}

QString TNumberBox::textFromValue(double Value) const {
  QString Text = QString::number(Value, 'f', decimals());
  Text.replace(QLatin1Char('.'), QLatin1Char(FormatSettings.DecimalSeparator));
  return Text;
}

double TNumberBox::valueFromText(const QString& Text) const { return QLocale::c().toDouble(WithPoint(Text)); }

QValidator::State TNumberBox::validate(QString& Text, int&) const {
  const QString Plain = WithPoint(Text);
  if (Plain.isEmpty() || Plain == QLatin1String("-") || Plain == QLatin1String("+")) return QValidator::Intermediate;
  // A sign, digits and at most one separator followed by at most the
  // field's decimals.
  qsizetype Point = -1;
  for (qsizetype I = 0; I < Plain.size(); ++I) {
    const QChar C = Plain.at(I);
    if (C.isDigit()) continue;
    if (I == 0 && (C == QLatin1Char('-') || C == QLatin1Char('+'))) continue;
    if (C == QLatin1Char('.') && Point < 0) {
      Point = I;
      continue;
    }
    return QValidator::Invalid;
  }
  if (Point >= 0 && Plain.size() - Point - 1 > decimals()) return QValidator::Invalid;
  bool Read = false;
  const double Value = QLocale::c().toDouble(Plain, &Read);
  if (!Read) return QValidator::Intermediate;  // "5." or "-."
  // More digits can only take it further out.
  if (Value > maximum() && Value > 0) return QValidator::Invalid;
  if (Value < minimum() && Value < 0) return QValidator::Invalid;
  return Value >= minimum() && Value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}
