#pragma once
// Numbers as text and back: the forms of the scene files and the mass labels.
//
// Real text form: general notation with at most 15 significant digits (a 5 or
// more in the 16th rounds the magnitude up), no trailing zeros, no exponent
// for decimal exponents -4..14, else d.dddE[-]x; zero of either sign is "0";
// infinities "INF"/"-INF", not-a-number "NAN".
// Integer text form: decimal digits, "-" for negatives.
//
// Reading a real accepts optional spaces, an optional sign, digits with at
// most one decimal separator among them, an optional exponent (E or e,
// optional sign, digits) and optional trailing spaces; the value is the
// nearest double. Reading an integer accepts optional leading spaces, an
// optional sign and decimal digits within the 32-bit range. Anything else
// raises EConvertError quoting the text; a real too large for a double raises
// EOverflow.
#include <string>
#include <string_view>

struct TFormatSettings {
  char DecimalSeparator = '.';
};

// The program's number format, set once at start from the user's locale.
extern TFormatSettings FormatSettings;

std::string FloatToStr(double Value, char DecimalSeparator);
// The same forms written straight into Out, which must have room for
// RealTextRoom (IntegerTextRoom) characters; return the end of the text.
constexpr int RealTextRoom = 32;
constexpr int IntegerTextRoom = 12;
// The longest text form of a finite real: "-d.ddddddddddddddE-ddd".
constexpr int LongestRealText = 22;
char* WriteReal(char* Out, double Value, char DecimalSeparator);
char* WriteInteger(char* Out, int Value);
std::string FloatToStr(double Value);  // with FormatSettings
std::string IntToStr(int Value);
// The shortest text that reads back to the same double (with StrToFloat and
// this separator, or as a C number when it is '.'): for values shown to be
// edited and for data files, where 15 digits would change the value.
std::string ShortestText(double Value, char DecimalSeparator = '.');
double StrToFloat(std::string_view S, char DecimalSeparator);
double StrToFloat(std::string_view S);  // with FormatSettings
int StrToInt(std::string_view S);

// A count as messages give it, with a space between thousands: "1 000 000".
std::string CountText(long long Count);
