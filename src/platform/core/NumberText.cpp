#include "platform/core/NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/QuotedText.h"

TFormatSettings FormatSettings;

namespace {

// ---------------------------------------------------------------- writing

constexpr int kDigits = 15;       // significant digits written
constexpr int kGuardDigits = 18;  // correctly rounded digits taken before our rounding

// Writes a finite, non-zero magnitude into Out (no sign) and returns the
// length. Out must hold at least 32 characters.
int FormatMagnitude(double Magnitude, char Separator, char* Out) {
  // The standard library rounds correctly to 18 significant digits, in the
  // form d.dddddddddddddddddde-dd whatever the process locale.
  char Raw[40];
  const char* const RawEnd =
      std::to_chars(Raw, Raw + sizeof Raw, Magnitude, std::chars_format::scientific, kGuardDigits - 1).ptr;
  int Digit[kGuardDigits];
  Digit[0] = Raw[0] - '0';
  for (int I = 1; I < kGuardDigits; ++I) Digit[I] = Raw[I + 1] - '0';
  const char* P = Raw + kGuardDigits + 2;  // after the "e"
  const bool NegativeExponent = *P++ == '-';
  int Exponent = 0;
  for (; P < RawEnd; ++P) Exponent = Exponent * 10 + (*P - '0');
  if (NegativeExponent) Exponent = -Exponent;

  // Half-up at the 16th digit: a 5 or more there raises the 15th digit,
  // and the carry may run through a row of nines up to a new leading 1.
  if (Digit[kDigits] >= 5) {
    int I = kDigits - 1;
    while (I >= 0 && Digit[I] == 9) Digit[I--] = 0;
    if (I >= 0) {
      ++Digit[I];
    } else {
      Digit[0] = 1;
      ++Exponent;
    }
  }
  int N = kDigits;
  while (N > 1 && Digit[N - 1] == 0) --N;

  int Len = 0;
  if (Exponent >= -4 && Exponent <= 14) {
    if (Exponent >= 0) {
      for (int I = 0; I <= Exponent; ++I) Out[Len++] = static_cast<char>('0' + (I < N ? Digit[I] : 0));
      if (N > Exponent + 1) {
        Out[Len++] = Separator;
        for (int I = Exponent + 1; I < N; ++I) Out[Len++] = static_cast<char>('0' + Digit[I]);
      }
    } else {
      Out[Len++] = '0';
      Out[Len++] = Separator;
      for (int I = 0; I < -Exponent - 1; ++I) Out[Len++] = '0';
      for (int I = 0; I < N; ++I) Out[Len++] = static_cast<char>('0' + Digit[I]);
    }
  } else {
    Out[Len++] = static_cast<char>('0' + Digit[0]);
    if (N > 1) {
      Out[Len++] = Separator;
      for (int I = 1; I < N; ++I) Out[Len++] = static_cast<char>('0' + Digit[I]);
    }
    Out[Len++] = 'E';
    if (Exponent < 0) Out[Len++] = '-';
    int Magn = Exponent < 0 ? -Exponent : Exponent;
    char Rev[8];
    int R = 0;
    do {
      Rev[R++] = static_cast<char>('0' + Magn % 10);
      Magn /= 10;
    } while (Magn > 0);
    while (R > 0) Out[Len++] = Rev[--R];
  }
  return Len;
}

// ---------------------------------------------------------------- reading

// The "C" locale, made once: the process locale (which the GUI toolkit sets
// from the environment) must not change how numbers are read.
locale_t CLocale() {
  static const locale_t Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return Locale;
}

[[noreturn]] void ThrowNotReal(std::string_view S) {
  throw EConvertError(QuotedText(S) + " nie je platné reálne číslo.");
}

[[noreturn]] void ThrowTooLarge(std::string_view S) {
  throw EOverflow(QuotedText(S) + " je príliš veľké číslo.");
}

[[noreturn]] void ThrowNotInteger(std::string_view S) {
  throw EConvertError(QuotedText(S) + " nie je platné celé číslo.");
}

[[noreturn]] void ThrowIntegerRange(std::string_view S) {
  throw EConvertError(QuotedText(S) + " je mimo rozsahu celého čísla.");
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The largest magnitude the writing produces (the largest double rounded to
// 15 digits). It lies above the largest double, so the C library calls it an
// overflow; it is read as the largest double so that every written real
// reads back.
constexpr const char* kLargestWritten = "1.79769313486232e308";

double ConvertAccepted(const char* Text, std::string_view Original) {
  errno = 0;
  char* End = nullptr;
  const double Value = strtod_l(Text, &End, CLocale());
  if (errno == ERANGE && std::isinf(Value)) {
    static const long double Limit = strtold_l(kLargestWritten, nullptr, CLocale());
    errno = 0;
    const long double Wide = strtold_l(Text, nullptr, CLocale());
    if (errno == 0 && std::fabs(Wide) <= Limit) return Value < 0 ? -DBL_MAX : DBL_MAX;
    ThrowTooLarge(Original);
  }
  // Underflow to zero or a denormal is the nearest double: no error.
  return Value;
}

// A real's text longer than this is condensed before the C library sees it.
constexpr size_t kLongText = 1024;
// Significant digits kept by the condensing: a double, and every midpoint
// between two doubles, has at most 767 significant decimal digits, so the
// first 800 digits and one sticky digit for the rest decide the rounding as
// all of them do.
constexpr size_t kKeptDigits = 800;

// The accepted text of a real (sign, digits with at most one separator,
// exponent) as "[-]0.DIGITSeEXP" of at most kKeptDigits + 1 digits and the
// same nearest double; a text of megabytes is neither copied nor handed to
// the C library whole. Exponents beyond any double's range are clamped.
std::string Condensed(std::string_view Text, char Separator) {
  std::string Out;
  size_t I = 0;
  if (Text[I] == '+' || Text[I] == '-') Out += Text[I++];
  long long Point = 0;  // decimal exponent of the first significant digit, as in 0.d1d2...
  bool Significant = false, SeenSeparator = false, Sticky = false;
  std::string Digits;
  for (; I < Text.size() && (IsDigit(Text[I]) || Text[I] == Separator); ++I) {
    if (Text[I] == Separator) {
      SeenSeparator = true;
      continue;
    }
    if (!Significant && Text[I] == '0') {
      if (SeenSeparator) --Point;
      continue;
    }
    Significant = true;
    if (!SeenSeparator) ++Point;
    if (Digits.size() < kKeptDigits)
      Digits += Text[I];
    else
      Sticky = Sticky || Text[I] != '0';
  }
  if (!Significant) return Out + "0";
  if (Sticky) Digits += '1';
  // The exponent saturates far beyond the range where a double overflows or
  // becomes zero.
  constexpr long long Far = 1000000000;
  long long Exponent = 0;
  bool NegativeExponent = false;
  if (I < Text.size()) {
    ++I;  // E or e
    if (Text[I] == '+' || Text[I] == '-') NegativeExponent = Text[I++] == '-';
    for (; I < Text.size(); ++I) Exponent = std::min(Exponent * 10 + (Text[I] - '0'), Far);
  }
  const long long Total = std::max(-Far, std::min(Far, (NegativeExponent ? -Exponent : Exponent) + Point));
  return Out + "0." + Digits + "e" + std::to_string(Total);
}

}  // namespace

char* WriteReal(char* Out, double Value, char DecimalSeparator) {
  if (std::isnan(Value)) return std::copy_n("NAN", 3, Out);
  if (std::isinf(Value)) return Value < 0 ? std::copy_n("-INF", 4, Out) : std::copy_n("INF", 3, Out);
  if (Value == 0) {
    *Out = '0';
    return Out + 1;
  }
  if (Value < 0) *Out++ = '-';
  return Out + FormatMagnitude(std::fabs(Value), DecimalSeparator, Out);
}

char* WriteInteger(char* Out, int Value) { return std::to_chars(Out, Out + IntegerTextRoom, Value).ptr; }

std::string FloatToStr(double Value, char DecimalSeparator) {
  char Out[RealTextRoom];
  return std::string(Out, WriteReal(Out, Value, DecimalSeparator));
}

std::string FloatToStr(double Value) { return FloatToStr(Value, FormatSettings.DecimalSeparator); }

std::string IntToStr(int Value) {
  char Out[IntegerTextRoom];
  return std::string(Out, WriteInteger(Out, Value));
}

double StrToFloat(std::string_view S, char DecimalSeparator) {
  const size_t Size = S.size();
  size_t I = 0;
  while (I < Size && S[I] == ' ') ++I;
  const size_t Start = I;
  if (I < Size && (S[I] == '+' || S[I] == '-')) ++I;
  size_t MantissaDigits = 0;
  bool SeenSeparator = false;
  size_t SeparatorAt = 0;
  for (; I < Size; ++I) {
    if (IsDigit(S[I])) {
      ++MantissaDigits;
    } else if (S[I] == DecimalSeparator && !SeenSeparator) {
      SeenSeparator = true;
      SeparatorAt = I;
    } else {
      break;
    }
  }
  if (MantissaDigits == 0) ThrowNotReal(S);
  if (I < Size && (S[I] == 'E' || S[I] == 'e')) {
    ++I;
    if (I < Size && (S[I] == '+' || S[I] == '-')) ++I;
    size_t ExponentDigits = 0;
    while (I < Size && IsDigit(S[I])) {
      ++I;
      ++ExponentDigits;
    }
    if (ExponentDigits == 0) ThrowNotReal(S);
  }
  const size_t Stop = I;
  while (I < Size && S[I] == ' ') ++I;
  if (I != Size) ThrowNotReal(S);

  // The accepted characters are converted by the standard library, which
  // rounds to the nearest double as the C library does, needs no copy where
  // the separator is a full stop, and takes no sign "+". Values beyond the
  // double range, and below it, go the C library's way.
  {
    const char* First = S.data() + Start;
    const char* const Last = S.data() + Stop;
    if (*First == '+') ++First;
    if (!SeenSeparator || DecimalSeparator == '.') {
      double Value = 0;
      const auto Result = std::from_chars(First, Last, Value);
      if (Result.ec == std::errc() && Result.ptr == Last) return Value;
    }
  }
  // Hand the accepted characters to the C library with its own separator.
  const size_t Length = Stop - Start;
  if (Length > kLongText)
    return ConvertAccepted(Condensed(S.substr(Start, Length), DecimalSeparator).c_str(), S);
  char Buffer[kLongText + 1];
  std::memcpy(Buffer, S.data() + Start, Length);
  Buffer[Length] = '\0';
  if (SeenSeparator) Buffer[SeparatorAt - Start] = '.';
  return ConvertAccepted(Buffer, S);
}

double StrToFloat(std::string_view S) { return StrToFloat(S, FormatSettings.DecimalSeparator); }

int StrToInt(std::string_view S) {
  const size_t Size = S.size();
  size_t I = 0;
  while (I < Size && S[I] == ' ') ++I;
  bool Negative = false;
  if (I < Size && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
  if (I == Size) ThrowNotInteger(S);
  // Magnitude saturates just past the range so that long texts cannot wrap.
  constexpr long long Saturated = static_cast<long long>(INT_MAX) + 2;
  long long Magnitude = 0;
  for (; I < Size; ++I) {
    if (!IsDigit(S[I])) ThrowNotInteger(S);
    Magnitude = Magnitude * 10 + (S[I] - '0');
    if (Magnitude > Saturated) Magnitude = Saturated;
  }
  const long long Value = Negative ? -Magnitude : Magnitude;
  if (Value < INT_MIN || Value > INT_MAX) ThrowIntegerRange(S);
  return static_cast<int>(Value);
}

std::string ShortestText(double Value, char DecimalSeparator) {
  char Text[RealTextRoom];
  const std::to_chars_result Result = std::to_chars(Text, Text + sizeof Text, Value);
  std::string Out(Text, Result.ptr);
  for (char& C : Out)
    if (C == '.') C = DecimalSeparator;
  return Out;
}

std::string CountText(long long Count) {
  std::string Digits = std::to_string(Count);
  const int First = Count < 0 ? 1 : 0;
  for (int At = int(Digits.size()) - 3; At > First; At -= 3) Digits.insert(std::size_t(At), " ");
  return Digits;
}
