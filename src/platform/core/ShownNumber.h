#pragma once
// Numbers as the window shows them to be read and takes them as typed.
//
// A value to be read is rounded to a few significant digits and written in
// the real text form (no exponent for decimal exponents -4..14, else
// d.dddddE[-]x), so that 309.947427739140 reads "309.947" and
// 1.7557514434820513e-07 "1.75575E-7"; an infinity is "nekonečno" and
// "-nekonečno", not-a-number "nečíslo".
//
// A typed number may use a point or a comma as its decimal separator,
// whatever the user's own is: numbers have no thousands separator to
// confuse the two with.
#include <string>
#include <string_view>

// Significant digits of a value shown to be read.
constexpr int ShownDigits = 6;

std::string ReadableText(double Value, char DecimalSeparator, int Digits = ShownDigits);

// Typed read as StrToFloat reads it under DecimalSeparator, with either
// separator; raises EConvertError quoting Typed as it was typed, EOverflow
// for a value too large for a double.
double TypedToFloat(std::string_view Typed, char DecimalSeparator);
