// Numbers shown to be read (rounded, in the usual text form, infinities in
// words) and numbers typed with either decimal separator.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/ShownNumber.h"

namespace {

struct TReadableCase {
  double Value;
  // The decimal mark expected in Text; the words for infinity and not-a-number come out the same
  // with either mark.
  char Separator;
  const char* Text;
};

TEST(ShownNumber, ReadableTextRoundsToSixDigitsInOneForm) {
  const double Inf = std::numeric_limits<double>::infinity();
  // Six significant digits, with trailing zeros dropped: 0.9999999999999996 rounds up to a bare 1,
  // and 123456789 becomes 123457000, zeros filling the places lost. Negative zero loses its sign.
  const TReadableCase Cases[] = {
      {309.947427739140, '.', "309.947"},
      {309.947427739140, ',', "309,947"},
      {1.7557514434820513e-07, '.', "1.75575E-7"},
      {0.9999999999999996, '.', "1"},
      {9.946030311378719, ',', "9,94603"},
      {-0.0, '.', "0"},
      {0.00012345678, '.', "0.000123457"},
      {123456789.0, '.', "123457000"},
      {1e267, '.', "1E267"},
      {-2.5, ',', "-2,5"},
      {Inf, '.', "nekonečno"},
      {-Inf, ',', "-nekonečno"},
      {std::nan(""), '.', "nečíslo"},
  };
  for (const TReadableCase& C : Cases)
    EXPECT_EQ(ReadableText(C.Value, C.Separator), C.Text) << C.Text;
}

TEST(ShownNumber, TypedNumbersReadWithEitherSeparator) {
  // Own must not decide which mark is accepted, so each text has to give the same value under both
  // settings.
  for (const char Own : {'.', ','}) {
    EXPECT_EQ(TypedToFloat("0.5", Own), 0.5) << Own;
    EXPECT_EQ(TypedToFloat("0,5", Own), 0.5) << Own;
    // Blanks around the number are skipped and the exponent is applied after the comma is read:
    // -1.25 times 100 is -125, exact in binary, so no tolerance is needed.
    EXPECT_EQ(TypedToFloat(" -1,25e2 ", Own), -125) << Own;
    EXPECT_EQ(TypedToFloat("7", Own), 7) << Own;
  }
}

TEST(ShownNumber, ATypedTextThatIsNoNumberIsQuotedAsTyped) {
  const struct {
    const char* Typed;
    const char* Message;
  } Cases[] = {
      {"1,5.2", "„1,5.2“ nie je platné reálne číslo."},
      {"abc", "„abc“ nie je platné reálne číslo."},
      {"", "„“ nie je platné reálne číslo."},
  };
  for (const auto& C : Cases) {
    // Caught by hand because the message is compared too, which EXPECT_THROW cannot do.
    try {
      TypedToFloat(C.Typed, ',');
      ADD_FAILURE() << C.Typed << " was read";
    } catch (const EConvertError& Error) {
      EXPECT_EQ(Error.Message(), C.Message);
    }
  }
  // Well formed but beyond the largest double, about 1.8e308, so it raises a different exception
  // from text that is no number.
  EXPECT_THROW(TypedToFloat("1,5e999", '.'), EOverflow);
}

}  // namespace
