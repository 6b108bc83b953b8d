#include "platform/core/ShownNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/QuotedText.h"

std::string ReadableText(double Value, char DecimalSeparator, int Digits) {
  if (std::isnan(Value)) return "nečíslo";
  if (std::isinf(Value)) return Value < 0 ? "-nekonečno" : "nekonečno";
  // Rounded to Digits digits by the C library's decimal conversion, then
  // written in the usual form, which drops the trailing zeros.
  char Text[40];
  std::snprintf(Text, sizeof Text, "%.*e", Digits - 1, Value);
  return FloatToStr(std::strtod(Text, nullptr), DecimalSeparator);
}

double TypedToFloat(std::string_view Typed, char DecimalSeparator) {
  std::string Text(Typed);
  for (char& C : Text)
    if (C == '.' || C == ',') C = DecimalSeparator;
  // The messages quote the text as it was typed, not as converted.
  try {
    return StrToFloat(Text, DecimalSeparator);
  } catch (const EOverflow&) {
    throw EOverflow(QuotedText(Typed) + " je príliš veľké číslo.");
  } catch (const EConvertError&) {
    throw EConvertError(QuotedText(Typed) + " nie je platné reálne číslo.");
  }
}
