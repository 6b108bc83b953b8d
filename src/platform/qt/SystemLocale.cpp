/*
 * Reads the system locale on each call, not QLocale's default one.
 */
#include "platform/qt/SystemLocale.h"

#include <QLocale>
#include <QString>

char SystemDecimalSeparator() { return QLocale::system().decimalPoint() == QLatin1String(",") ? ',' : '.'; }
