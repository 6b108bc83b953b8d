// The speeds by their names.
#include "window/time/Speed.h"

#include <QStringList>

int SpeedIndexOf(const QString& Text) {
  QString Name = Text.trimmed();
  if (Name.endsWith(QChar(0xD7)) || Name.endsWith(QLatin1Char('x'))) Name.chop(1);
  Name.replace(QLatin1Char(','), QLatin1Char('.'));
  for (int I = 0; I < SpeedCount; ++I) {
    QString Fraction = QString::fromUtf8(Speeds[I].Caption);
    Fraction.chop(1);
    // Both sides have lost their sign, so "1/4×" and "1/4" meet the fraction "1/4"; "0,25x" has
    // become "0.25" by now and meets Value instead.
    if (Name == QLatin1String(Speeds[I].Value) || Name == Fraction) return I;
  }
  return -1;
}

QString SpeedValues() {
  QStringList Values;
  for (const TSpeed& Speed : Speeds) Values << QLatin1String(Speed.Value);
  return Values.join(QStringLiteral(", "));
}
