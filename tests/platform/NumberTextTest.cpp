// Numbers as text and back: the forms written into scene files and labels,
// what the readers accept, their error messages, and the read-back property.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "CaseName.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/QuotedText.h"

namespace {

// Swaps each full stop in its own copy of the text, so a form without one, such as "1E15", comes
// back unchanged and is expected alike under both separators.
std::string WithSeparator(std::string Text, char Separator) {
  for (char& C : Text)
    if (C == '.') C = Separator;
  return Text;
}

// The standard library's locale-independent parse, used only to build
// expected values.
double Parse(const std::string& Text) {
  // from_chars leaves Value untouched when nothing parses or the result is out of range, so this
  // start value is what the caller then gets. It also takes no leading '+', and the error code is
  // not looked at, so callers must pass well-formed text within the range of double.
  double Value = 0;
  std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return Value;
}

// ------------------------------------------------------------- writing reals

struct WriteCase {
  double Value;
  const char* Text;  // with '.' as the separator
};

// The shortest text that reads back as the value.
std::string ShortestText(double Value) {
  // Room enough: the shortest form of a double takes at most 24 characters.
  char Text[32];
  const auto End = std::to_chars(Text, Text + sizeof Text, Value).ptr;
  // to_chars writes no terminating NUL, so the string is built from the two pointers.
  return std::string(Text, End);
}

// Rows are named after the value written.
std::string CaseName(const WriteCase& C) { return ShortestText(C.Value); }
// GoogleTest finds PrintTo by argument-dependent lookup when it prints a parameter, so it has to
// stay in the namespace of the row type.
void PrintTo(const WriteCase& C, std::ostream* Out) {
  *Out << ShortestText(C.Value) << " written as \"" << C.Text << '"';
}

class FloatToStrWrites : public testing::TestWithParam<WriteCase> {};

// One expected text serves both separators: the comma form is derived from the full-stop form, so
// the two calls may differ in nothing but that character.
TEST_P(FloatToStrWrites, TheSameDigitsUnderFullStopAndComma) {
  const WriteCase& C = GetParam();
  EXPECT_EQ(FloatToStr(C.Value, '.'), C.Text);
  EXPECT_EQ(FloatToStr(C.Value, ','), WithSeparator(C.Text, ','));
}

// The rows fix the layout: at most 15 significant digits, no trailing zeros, no sign on zero, and
// an exponent from 1E15 upwards and from 1E-5 downwards. So 1e14 is spelled out with all its zeros
// and 0.0001 stays plain, while 0.1 + 0.2, really 0.30000000000000004, loses its last digits to
// the rounding.
INSTANTIATE_TEST_SUITE_P(
    Common, FloatToStrWrites,
    testing::Values(WriteCase{0.0, "0"}, WriteCase{-0.0, "0"}, WriteCase{100.0, "100"},
                    WriteCase{-0.75, "-0.75"}, WriteCase{1.0 / 3.0, "0.333333333333333"},
                    WriteCase{2.0 / 3.0, "0.666666666666667"}, WriteCase{-2.0 / 3.0, "-0.666666666666667"},
                    WriteCase{123.5, "123.5"}, WriteCase{0.0001, "0.0001"},
                    WriteCase{0.000012345, "1.2345E-5"}, WriteCase{0.00001, "1E-5"},
                    WriteCase{1e15 - 1, "999999999999999"}, WriteCase{1e15, "1E15"},
                    WriteCase{1152921504606846976.0 /* 2^60 */, "1.15292150460685E18"}, WriteCase{1.0, "1"},
                    WriteCase{10.0, "10"}, WriteCase{1e14, "100000000000000"},
                    WriteCase{123456789012345.0, "123456789012345"}, WriteCase{1.5e14, "150000000000000"},
                    WriteCase{0.1 + 0.2, "0.3"}, WriteCase{0.00012345, "0.00012345"},
                    WriteCase{1e100, "1E100"}, WriteCase{-1.5e-10, "-1.5E-10"}, WriteCase{1e-100, "1E-100"}),
    TCaseName());

// 1000000000000005 and 1000000000000025 are below 2^53 and so exact as doubles. Their first 15
// digits end in 0 and 2 with a 5 after them: rounding to even would keep both, rounding half up
// gives 1 and 3.
INSTANTIATE_TEST_SUITE_P(
    HalfUpAtSixteenthDigit, FloatToStrWrites,
    testing::Values(
        // Exact ties in the 16th digit go up in magnitude, never to even.
        WriteCase{1000000000000005.0, "1.00000000000001E15"},
        WriteCase{1000000000000025.0, "1.00000000000003E15"},
        WriteCase{-1000000000000005.0, "-1.00000000000001E15"},
        WriteCase{0.1000000000000005, "0.100000000000001"}, WriteCase{1000000000000004.0, "1E15"},
        // Carries running through every digit shift the exponent and may cross
        // a layout threshold.
        WriteCase{0.99999999999999989 /* just below 1 */, "1"}, WriteCase{999999999999999.875, "1E15"},
        WriteCase{-999999999999999.875, "-1E15"}, WriteCase{0.000099999999999999995, "0.0001"},
        WriteCase{0.0000099999999999999995, "1E-5"}, WriteCase{9.9999999999999982, "10"}),
    TCaseName());

// The text for DBL_MAX is rounded up and so names a number above the largest double; StrToFloat
// has to take it back all the same, which its own rows check. DBL_MIN shows 14 digits because its
// 15th is a zero and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Extremes, FloatToStrWrites,
    testing::Values(WriteCase{DBL_MAX, "1.79769313486232E308"}, WriteCase{-DBL_MAX, "-1.79769313486232E308"},
                    WriteCase{DBL_MIN, "2.2250738585072E-308"},
                    WriteCase{std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
                    WriteCase{-std::numeric_limits<double>::denorm_min(), "-4.94065645841247E-324"},
                    WriteCase{DBL_EPSILON, "2.22044604925031E-16"}),
    TCaseName());

// Infinity keeps its sign and NaN loses it. These texts go one way only: StrToFloat rejects "INF"
// and "NAN".
TEST(FloatToStr, NonFiniteValues) {
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity(), '.'), "INF");
  EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity(), ','), "-INF");
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN(), '.'), "NAN");
  EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::quiet_NaN(), '.'), "NAN");
}

// Splits a written real into its significant digits (no leading or trailing
// zeros) and the decimal exponent of the first digit, whatever the layout.
struct Decimal {
  // Empty for zero; otherwise it starts and ends with a nonzero digit, so equal numbers compare
  // equal however they were laid out.
  std::string Digits;
  int Exponent = 0;
  bool operator==(const Decimal& O) const { return Digits == O.Digits && Exponent == O.Exponent; }
};

// Drops the sign, so callers that care about it must check it themselves. "123.5" and "1.235e+02"
// both give digits 1235 and exponent 2.
Decimal DecimalOf(const std::string& Text) {
  std::string Mantissa = Text;
  int Exponent = 0;
  const size_t E = Text.find_first_of("Ee");
  if (E != std::string::npos) {
    Mantissa = Text.substr(0, E);
    Exponent = std::atoi(Text.c_str() + E + 1);
  }
  // The sign has to go before the separator is looked for, since Point is used as the count of
  // digits in front of it.
  if (!Mantissa.empty() && (Mantissa[0] == '-' || Mantissa[0] == '+')) Mantissa.erase(0, 1);
  size_t Point = Mantissa.find_first_of(".,");
  // Without a separator the point stands after the last digit: "100" has Point 3, and so exponent
  // 2.
  if (Point == std::string::npos) Point = Mantissa.size();
  std::string All;
  for (char C : Mantissa)
    if (C >= '0' && C <= '9') All += C;
  const size_t First = All.find_first_not_of('0');
  // Digits that are all zeros give the empty Decimal with exponent 0, whatever exponent was
  // written.
  if (First == std::string::npos) return {};
  Decimal D;
  // For "0.00012345" Point is 1 and the first nonzero digit is at index 4 of "000012345", so the
  // exponent is 0 + 1 - 4 - 1 = -4, as in 1.2345E-4.
  D.Exponent = Exponent + static_cast<int>(Point) - static_cast<int>(First) - 1;
  D.Digits = All.substr(First);
  // The first digit is nonzero here, so the search finds something and at least one digit is left.
  D.Digits.erase(D.Digits.find_last_not_of('0') + 1);
  return D;
}

// Draws whole 64-bit patterns rather than values from a range, so both signs and all binary
// exponents turn up, with subnormals among them. Infinities and NaNs are thrown away and drawn
// again, so the result holds exactly Count values.
std::vector<double> RandomFiniteDoubles(size_t Count, unsigned Seed) {
  std::mt19937_64 Random(Seed);
  std::vector<double> Values;
  while (Values.size() < Count) {
    const std::uint64_t Bits = Random();
    double V;
    // Copying the bytes is the well-defined way to view the bits as a double; a pointer cast would
    // break the aliasing rules.
    std::memcpy(&V, &Bits, sizeof V);
    if (std::isfinite(V)) Values.push_back(V);
  }
  return Values;
}

// Values of the kind a scene holds: the doubles nearest to decimals of at
// most five digits with moderate exponents.
std::vector<double> RandomNiceDoubles(size_t Count, unsigned Seed) {
  // A draw of -12345 and -3 becomes "-12345e-3", the double nearest to -12.345. Nonzero magnitudes
  // run from 1e-8 to 99999e8, so small values reach the exponent form but none gets up to 1e15;
  // zero can occur too.
  std::mt19937 Random(Seed);
  std::uniform_int_distribution<int> Mantissa(-99999, 99999), Scale(-8, 8);
  std::vector<double> Values;
  for (size_t I = 0; I < Count; ++I)
    Values.push_back(Parse(std::to_string(Mantissa(Random)) + "e" + std::to_string(Scale(Random))));
  return Values;
}

// Against the C library's correctly rounded 15 digits: the digits must agree
// except where the 16th to 18th digits read 500 (an exact tie, which we round
// up, or a value just below a tie, which the 18-digit step rounds up).
TEST(FloatToStr, DigitsMatchCorrectRoundingOutsideTies) {
  for (double V : RandomFiniteDoubles(100000, 12345)) {
    if (V == 0) continue;
    char Rounded15[64], Rounded18[64];
    // %e puts one digit before the point, so .14 gives 15 significant digits and .17 gives 18.
    std::snprintf(Rounded15, sizeof Rounded15, "%.14e", V);
    std::snprintf(Rounded18, sizeof Rounded18, "%.17e", V);
    const std::string Text = FloatToStr(V, '.');
    // Compared as decimals because the layouts differ: printf writes an exponent every time,
    // FloatToStr only outside its plain range.
    if (DecimalOf(Text) == DecimalOf(Rounded15)) continue;
    // In "d.ddd..." the point takes index 1, so the 16th digit stands at index 16, and one further
    // on after a minus sign.
    const std::string Tail = std::string(Rounded18).substr(V < 0 ? 17 : 16, 3);
    EXPECT_EQ(Tail, "500") << "value " << Rounded18 << " written " << Text;
  }
}

// In the tie zone the written digits are the 18 digits the C library rounds
// to, rounded half up at the 16th: doubles next to decimals whose 16th to
// 18th digits are 500, 499 or 501, with both neighbours, at every scale.
TEST(FloatToStr, TieZoneFollowsEighteenCorrectlyRoundedDigits) {
  // Builds the expected digits by hand from the C library's 18, so it checks the very zone that
  // the test above lets pass.
  std::mt19937_64 Random(2024);
  // The lower bound keeps the first digit nonzero, so the tail appended below really starts at the
  // 16th significant digit.
  std::uniform_int_distribution<long long> Fifteen(100000000000000LL, 999999999999999LL);
  std::uniform_int_distribution<int> Scale(-320, 300);
  for (int Case = 0; Case < 20000; ++Case) {
    // "5" alone stands for 500, as the digits after it are zeros. The three tails take turns by
    // case number.
    const char* Tail = Case % 3 == 0 ? "5" : Case % 3 == 1 ? "499" : "501";
    const double Near =
        Parse("0." + std::to_string(Fifteen(Random)) + Tail + "e" + std::to_string(Scale(Random)));
    // Near is positive and below 1e300, so stepping towards 0 and towards 1e308 gives its lower
    // and upper neighbour. The negated value checks that rounding goes by magnitude.
    for (double V : {std::nextafter(Near, 0.0), Near, std::nextafter(Near, 1e308), -Near}) {
      if (V == 0 || !std::isfinite(V)) continue;
      char Raw[64];
      std::snprintf(Raw, sizeof Raw, "%.17e", std::fabs(V));
      Decimal Expected = DecimalOf(Raw);
      // DecimalOf has cut the trailing zeros; they are put back so that index 15 is the 16th digit
      // even for a short decimal.
      std::string Digits = Expected.Digits + std::string(18 - Expected.Digits.size(), '0');
      // The 16th digit alone decides: 499 stays down, 500 and 501 go up. If the C library's
      // rounding to 18 digits has already turned a value just below a tie into 500, it goes up as
      // well.
      const bool Up = Digits[15] >= '5';
      Digits.resize(15);
      // Carries from the 15th digit leftwards: a 9 becomes 0 and passes the carry on, any other
      // digit takes it and ends the loop. Without Up the loop does not run at all.
      for (int I = 14; Up && I >= 0; --I) {
        if (Digits[std::size_t(I)] != '9') {
          ++Digits[std::size_t(I)];
          break;
        }
        Digits[std::size_t(I)] = '0';
        // The carry ran through all 15 nines and left zeros. A 1 goes in front, one zero drops off
        // the end to keep 15 digits, and the exponent rises: 9.99...9E4 becomes 1E5.
        if (I == 0) {
          Digits.insert(Digits.begin(), '1');
          Digits.pop_back();
          ++Expected.Exponent;
        }
      }
      // Back to the form without trailing zeros that DecimalOf gives; otherwise equal numbers
      // would compare as different.
      Digits.erase(Digits.find_last_not_of('0') + 1);
      Expected.Digits = Digits;
      const std::string Text = FloatToStr(V, '.');
      ASSERT_EQ(DecimalOf(Text), Expected) << Raw << " written " << Text;
      // The sign is checked apart, because DecimalOf drops it and the expected digits come from
      // the absolute value.
      ASSERT_EQ(Text[0] == '-', V < 0) << Text;
    }
  }
}

// -------------------------------------------------------------- reading reals

struct ReadCase {
  const char* Text;
  char Separator;
  double Value;
};

std::string CaseName(const ReadCase& C) { return C.Text; }
void PrintTo(const ReadCase& C, std::ostream* Out) {
  *Out << '"' << C.Text << "\" under '" << C.Separator << "' as " << ShortestText(C.Value);
}

class StrToFloatAccepts : public testing::TestWithParam<ReadCase> {};

// Compares without any tolerance, so a neighbouring double fails. Zeros of either sign count as
// equal, so the row for "-1E-400" accepts both.
TEST_P(StrToFloatAccepts, GivesNearestDouble) {
  const ReadCase& C = GetParam();
  EXPECT_EQ(StrToFloat(C.Text, C.Separator), C.Value) << "text \"" << C.Text << "\"";
}

// Spaces around the number, a plus sign, leading zeros and a missing digit on one side of the
// separator are all allowed, and the exponent letter may be of either case.
INSTANTIATE_TEST_SUITE_P(
    Forms, StrToFloatAccepts,
    testing::Values(ReadCase{"0", '.', 0.0}, ReadCase{"123.5", '.', 123.5}, ReadCase{"123,5", ',', 123.5},
                    ReadCase{"-0.75", '.', -0.75}, ReadCase{"+2", '.', 2.0}, ReadCase{"5.", '.', 5.0},
                    ReadCase{".5", '.', 0.5}, ReadCase{",5", ',', 0.5}, ReadCase{"-.5", '.', -0.5},
                    ReadCase{"   7", '.', 7.0}, ReadCase{"7   ", ',', 7.0}, ReadCase{"  -7.25  ", '.', -7.25},
                    ReadCase{"1E-5", '.', 0.00001}, ReadCase{"1e-5", ',', 0.00001},
                    ReadCase{"1.5E+3", '.', 1500.0}, ReadCase{"1,5e3", ',', 1500.0},
                    ReadCase{"1E15", '.', 1e15}, ReadCase{"007", '.', 7.0}, ReadCase{"2.5E0", '.', 2.5},
                    ReadCase{"0.666666666666667", '.', 0.666666666666667}, ReadCase{"0.1", '.', 0.1},
                    ReadCase{"1.15292150460685E18", '.', 1.15292150460685e18},
                    // Underflow is not an error: the nearest double is a denormal or zero.
                    ReadCase{"4.94065645841247E-324", '.', 4.94065645841247e-324},
                    ReadCase{"1E-400", '.', 0.0}, ReadCase{"-1E-400", '.', -0.0},
                    // The largest written magnitude reads back as the largest double.
                    ReadCase{"1.79769313486232E308", '.', DBL_MAX},
                    ReadCase{"-1.79769313486232E308", '.', -DBL_MAX}),
    TCaseName());

// The value may come back as -0.0, which equals 0.0; what matters is that writing it again shows
// no minus sign.
TEST(StrToFloat, NegativeZeroReadsAsZero) {
  const double V = StrToFloat("-0", '.');
  EXPECT_EQ(V, 0.0);
  EXPECT_EQ(FloatToStr(V, '.'), "0");
}

// Both texts have hundreds of digits but lie well inside the range, near 1.2e-301 and 1e200, so
// Parse gives a real reference value.
TEST(StrToFloat, LongMantissaReadsToNearestDouble) {
  const std::string Long = "0." + std::string(300, '0') + "1" + std::string(200, '2');
  EXPECT_EQ(StrToFloat(Long, '.'), Parse(Long));
  const std::string Wide = std::string(200, '9');
  EXPECT_EQ(StrToFloat(Wide, '.'), Parse(Wide));
}

struct RejectCase {
  const char* Text;
  char Separator;
};

std::string CaseName(const RejectCase& C) { return C.Text; }
void PrintTo(const RejectCase& C, std::ostream* Out) {
  *Out << '"' << C.Text << "\" under '" << C.Separator << '\'';
}

class StrToFloatRejects : public testing::TestWithParam<RejectCase> {};

// ADD_FAILURE is reached only if the call returns. An exception of another type, EOverflow for
// one, is not caught here and fails the test too.
TEST_P(StrToFloatRejects, WithConvertErrorQuotingTheText) {
  const RejectCase& C = GetParam();
  try {
    StrToFloat(C.Text, C.Separator);
    ADD_FAILURE() << "accepted \"" << C.Text << "\"";
  } catch (const EConvertError& E) {
    // Control characters are shown escaped.
    EXPECT_EQ(E.Message(), QuotedText(C.Text) + " nie je platné reálne číslo.");
  }
}

// The separator of the other setting is an error, not the end of the number, and there is no
// grouping of thousands. Only spaces may surround the number: a tab, carriage return or newline is
// refused. An exponent needs digits of its own and a mantissa digit before it.
INSTANTIATE_TEST_SUITE_P(
    Forms, StrToFloatRejects,
    testing::Values(RejectCase{"", '.'}, RejectCase{"   ", '.'}, RejectCase{"abc", '.'},
                    RejectCase{"1,5", '.'}, RejectCase{"1.5", ','}, RejectCase{"1.000,5", ','},
                    RejectCase{"1,000.5", '.'}, RejectCase{"1.2.3", '.'}, RejectCase{"1 000", '.'},
                    RejectCase{"- 1", '.'}, RejectCase{"--1", '.'}, RejectCase{"+-1", '.'},
                    RejectCase{"+", '.'}, RejectCase{"-", '.'}, RejectCase{".", '.'}, RejectCase{"-.", '.'},
                    RejectCase{"1e", '.'}, RejectCase{"1e+", '.'}, RejectCase{"E5", '.'},
                    RejectCase{".e5", '.'}, RejectCase{"1e5.5", '.'}, RejectCase{"1e 5", '.'},
                    RejectCase{"1.5x", '.'}, RejectCase{"inf", '.'}, RejectCase{"INF", '.'},
                    RejectCase{"NAN", '.'}, RejectCase{"nan", '.'}, RejectCase{"0x10", '.'},
                    RejectCase{"1d5", '.'}, RejectCase{"\t1", '.'}, RejectCase{"1.5\r", '.'},
                    RejectCase{"1\n", '.'}, RejectCase{"1#", '.'}),
    TCaseName());

TEST(StrToFloat, TextWithEmbeddedNulIsRejected) {
  // The length is passed because a constructor working from the pointer alone would stop at the
  // NUL and leave the valid text "1". The literal is in two pieces because "\05" would be read as
  // one octal escape.
  const std::string Text(
      "1\0"
      "5",
      3);
  EXPECT_THROW(StrToFloat(Text, '.'), EConvertError);
}

// 1.797693134862321E308 lies just above 1.79769313486232E308, which is still read as DBL_MAX, so
// the allowance for the rounded-up text ends there. The last text has an exponent too big for any
// integer type, and its spaces must show up in the message.
TEST(StrToFloat, TooLargeRaisesOverflowQuotingTheText) {
  for (const std::string& Text :
       {std::string("1E400"), std::string("-1e309"), std::string("1.797693134862321E308"),
        std::string(" 1E99999999999999999999 ")}) {
    try {
      StrToFloat(Text, '.');
      ADD_FAILURE() << "accepted \"" << Text << "\"";
    } catch (const EOverflow& E) {
      EXPECT_EQ(E.Message(), "„" + Text + "“ je príliš veľké číslo.");
    }
  }
}

TEST(NumberText, ALongTextIsCutInTheMessage) {
  // A broken scene file can hold a field of megabytes; the message shows its
  // start, a mark that it goes on, and its length.
  const std::string Zeros = "1" + std::string(400, '0');
  try {
    StrToFloat(Zeros, '.');
    ADD_FAILURE() << "accepted";
  } catch (const EOverflow& E) {
    // 40 characters are shown, the 1 and 39 zeros, while the length given is that of the whole
    // text, 401.
    EXPECT_EQ(E.Message(), "„1" + std::string(39, '0') + "…“ (401 znakov) je príliš veľké číslo.");
  }
  const std::string Garbage = std::string(1 << 20, 'x');
  try {
    StrToInt(Garbage);
    ADD_FAILURE() << "accepted";
  } catch (const EConvertError& E) {
    // The integer reader cuts its message the same way; 1 << 20 is 1048576.
    EXPECT_EQ(E.Message(), "„" + std::string(40, 'x') + "…“ (1048576 znakov) nie je platné celé číslo.");
  }
  // A cut never splits a letter of two bytes.
  const std::string Letters = std::string(39, 'a') + "ľľľ";
  try {
    StrToFloat(Letters, '.');
    ADD_FAILURE() << "accepted";
  } catch (const EConvertError& E) {
    // Each ľ takes two bytes in UTF-8, so a cut after 40 bytes would fall inside the first one and
    // the text stops at 39. The length counts bytes: 39 + 3 * 2 = 45.
    EXPECT_EQ(E.Message(), "„" + std::string(39, 'a') + "…“ (45 znakov) nie je platné reálne číslo.");
  }
}

TEST(StrToFloat, OverloadsWithoutSeparatorFollowFormatSettings) {
  // FormatSettings is shared by the whole process, so the separator is put back at the end for the
  // tests that run later.
  const char Saved = FormatSettings.DecimalSeparator;
  FormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(FloatToStr(-0.75), "-0,75");
  EXPECT_EQ(StrToFloat("2,5"), 2.5);
  EXPECT_THROW(StrToFloat("2.5"), EConvertError);
  FormatSettings.DecimalSeparator = '.';
  EXPECT_EQ(FloatToStr(-0.75), "-0.75");
  EXPECT_EQ(StrToFloat("2.5"), 2.5);
  EXPECT_THROW(StrToFloat("2,5"), EConvertError);
  FormatSettings.DecimalSeparator = Saved;
}

// Looks at a fresh object, not at the shared FormatSettings, so the result does not depend on what
// other tests have set.
TEST(NumberText, DefaultSeparatorIsFullStop) { EXPECT_EQ(TFormatSettings{}.DecimalSeparator, '.'); }

// A program may switch the process locale (the GUI toolkit does so from the
// environment); neither direction may follow it.
TEST(NumberText, IgnoresProcessNumericLocale) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string Saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* Found = nullptr;
  for (const char* Name :
       {"de_DE.UTF-8", "de_DE.utf8", "sk_SK.UTF-8", "sk_SK.utf8", "fr_FR.UTF-8", "cs_CZ.UTF-8"}) {
    // A locale that is not installed gives null and leaves the current one in force, so the names
    // are tried until one takes.
    if (std::setlocale(LC_NUMERIC, Name) != nullptr) {
      Found = Name;
      break;
    }
  }
  // Nothing has been changed at this point, so leaving early needs no restoring.
  if (Found == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
  // Makes sure the locale really has a decimal comma; with a full stop the checks below would pass
  // without showing anything.
  const bool Comma = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
  EXPECT_TRUE(Comma) << Found;
  EXPECT_EQ(FloatToStr(0.000012345, '.'), "1.2345E-5");
  EXPECT_EQ(FloatToStr(123.5, '.'), "123.5");
  EXPECT_EQ(StrToFloat("123.5", '.'), 123.5);
  EXPECT_EQ(StrToFloat("123,5", ','), 123.5);
  EXPECT_THROW(StrToFloat("123,5", '.'), EConvertError);
  std::setlocale(LC_NUMERIC, Saved.c_str());
}

// ---------------------------------------------------------------- read-back

void ExpectReadsBack(double V) {
  // A failed ASSERT returns from this function only, so the calling loop goes on with its next
  // value.
  for (char Separator : {'.', ','}) {
    const std::string Text = FloatToStr(V, Separator);
    ASSERT_LE(Text.size(), std::size_t(LongestRealText)) << Text;  // what the scene file limit counts on
    double Back = 0;
    // Back is declared outside because the macro puts its statement in a block of its own, and the
    // checks below need the value.
    ASSERT_NO_THROW(Back = StrToFloat(Text, Separator)) << Text;
    // The text has to be stable even where the value is not: V may move by the rounding, but
    // writing it again must give the same characters. The bound that follows is half a unit in the
    // 15th digit, at worst 5e-15 of the value, with a little to spare; the added denorm_min covers
    // subnormals, where the relative bound shrinks to nothing.
    ASSERT_EQ(FloatToStr(Back, Separator), Text);
    // At most the rounding to 15 digits apart.
    ASSERT_LE(std::fabs(Back - V), std::fabs(V) * 5.1e-15 + std::numeric_limits<double>::denorm_min())
        << Text;

    const char Other = Separator == '.' ? ',' : '.';
    // Under the wrong separator a text must be refused, never read as some other number. Texts
    // without a separator, such as "1E15", mean the same under both.
    if (Text.find(Separator) != std::string::npos) {
      ASSERT_THROW(StrToFloat(Text, Other), EConvertError) << Text;
    } else {
      ASSERT_EQ(StrToFloat(Text, Other), Back) << Text;
    }
  }
}

TEST(ReadBack, RandomBitPatterns) {
  for (double V : RandomFiniteDoubles(50000, 2024)) ExpectReadsBack(V);
}

TEST(ReadBack, RandomSceneValues) {
  for (double V : RandomNiceDoubles(50000, 7)) ExpectReadsBack(V);
}

// 1.7976931348623152e308 is written with the same 15 digits as DBL_MAX and so reads back as
// DBL_MAX: another double, but the same text.
TEST(ReadBack, ExtremesAndThresholds) {
  const double Min = std::numeric_limits<double>::denorm_min();
  for (double V : {DBL_MAX, -DBL_MAX, std::nextafter(DBL_MAX, 0.0), 1.7976931348623152e308, DBL_MIN, -DBL_MIN,
                   Min, -Min, 3 * Min, std::nextafter(DBL_MIN, 0.0), 0.0001, 0.00001, 1e15, 1e15 - 1,
                   999999999999999.875, 1000000000000005.0})
    ExpectReadsBack(V);
}

TEST(FloatToStr, TheLongestTextIsAsLongAsTheLimitCountsOn) {
  // Sign, 15 digits, point, E, minus and a three-digit exponent add up to 22 characters. If the
  // written form ever grows, LongestRealText has to grow with it.
  EXPECT_EQ(FloatToStr(-1.23456789012345e-100, '.'), "-1.23456789012345E-100");
  EXPECT_EQ(FloatToStr(-1.23456789012345e-100, '.').size(), std::size_t(LongestRealText));
}

TEST(ReadBack, FewDigitsComeBackExactly) {
  // A double that is the nearest to a short decimal is written as that
  // decimal and reads back as itself.
  for (double V : RandomNiceDoubles(20000, 99)) {
    // Exact equality, which is stricter than ExpectReadsBack: five digits fit into the 15 written,
    // so no rounding takes place.
    ASSERT_EQ(StrToFloat(FloatToStr(V, '.'), '.'), V) << FloatToStr(V, '.');
    ASSERT_EQ(StrToFloat(FloatToStr(V, ','), ','), V) << FloatToStr(V, ',');
  }
}

// --------------------------------------------------------------- integers

TEST(CountText, SpacesBetweenThousands) {
  // The negative rows check that the sign is not counted as a digit: -100 gets no space, -1000
  // gets one.
  const struct {
    long long Count;
    const char* Text;
  } Cases[] = {{0, "0"},       {999, "999"},           {1000, "1 000"},           {-1000, "-1 000"},
               {-100, "-100"}, {1000000, "1 000 000"}, {268435456, "268 435 456"}};
  for (const auto& Case : Cases) EXPECT_EQ(CountText(Case.Count), Case.Text);
}

// INT_MIN is the awkward row, as its magnitude does not fit into an int.
TEST(IntToStr, DecimalForm) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(7), "7");
  EXPECT_EQ(IntToStr(-12), "-12");
  EXPECT_EQ(IntToStr(INT_MAX), "2147483647");
  EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
}

// Leading spaces are accepted but trailing ones are not ("12 " is rejected below), unlike in
// StrToFloat. Leading zeros do not count towards the range, however many there are.
TEST(StrToInt, AcceptedForms) {
  EXPECT_EQ(StrToInt("0"), 0);
  EXPECT_EQ(StrToInt("12"), 12);
  EXPECT_EQ(StrToInt("  12"), 12);
  EXPECT_EQ(StrToInt("+12"), 12);
  EXPECT_EQ(StrToInt("-12"), -12);
  EXPECT_EQ(StrToInt("007"), 7);
  EXPECT_EQ(StrToInt("-0"), 0);
  EXPECT_EQ(StrToInt("2147483647"), INT_MAX);
  EXPECT_EQ(StrToInt("-2147483648"), INT_MIN);
  EXPECT_EQ(StrToInt("000000000000000000002147483647"), INT_MAX);
  for (int V : {0, 1, -1, 12, INT_MAX, INT_MIN, INT_MIN + 1}) EXPECT_EQ(StrToInt(IntToStr(V)), V);
}

// The last text holds digits of another script: only the ASCII digits count.
TEST(StrToInt, RejectsOtherTextQuotingIt) {
  for (const char* Text : {"", " ", "12a", "a12", "1.0", "1,0", "12 ", "- 1", "+", "-", "--1", "0x1A", "1e3",
                           "1 2", "\t1", "1\r", "١٢"}) {
    try {
      StrToInt(Text);
      ADD_FAILURE() << "accepted \"" << Text << "\"";
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), QuotedText(Text) + " nie je platné celé číslo.");
    }
  }
}

// Out of range is an EConvertError here with its own message, where StrToFloat raises EOverflow.
// 4294967296 is 2^32, which would wrap round to 0 if cut to 32 bits, and the longest texts do not
// fit into 64 bits either.
TEST(StrToInt, RejectsValuesOutsideThirtyTwoBits) {
  for (const char* Text : {"2147483648", "-2147483649", "4294967296", "99999999999999999999999999999",
                           "-99999999999999999999999999999"}) {
    try {
      StrToInt(Text);
      ADD_FAILURE() << "accepted \"" << Text << "\"";
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), std::string("„") + Text + "“ je mimo rozsahu celého čísla.");
    }
  }
}

}  // namespace
