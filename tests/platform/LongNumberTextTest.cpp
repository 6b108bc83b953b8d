// Reals written with thousands or millions of digits (a broken or hostile
// file): read to the same nearest double as all their digits give, quickly
// and without copying the text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "CaseName.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"

namespace {

std::string Zeros(std::size_t Count) { return std::string(Count, '0'); }

struct TLongCase {
  const char* Name;
  std::string Text;  // with a full stop
};

class LongRealText : public testing::TestWithParam<TLongCase> {};

}  // namespace

TEST_P(LongRealText, ReadsAsAllItsDigitsDoUnderEitherSeparator) {
  // The C library reads every digit: the reference.
  const std::string& Text = GetParam().Text;
  const double Expected = std::strtod(Text.c_str(), nullptr);
  ASSERT_TRUE(std::isfinite(Expected));
  EXPECT_EQ(StrToFloat(Text, '.'), Expected);
  std::string Comma = Text;
  for (char& C : Comma)
    if (C == '.') C = ',';
  const double Read = StrToFloat(Comma, ',');
  EXPECT_EQ(std::signbit(Read), std::signbit(Expected));
  EXPECT_EQ(Read, Expected);
}

// 2^53 + 1 lies halfway between two doubles: it rounds to even, but a single
// 1 two thousand digits further on takes it up. Likewise below the smallest
// normal and at the largest double.
INSTANTIATE_TEST_SUITE_P(
    Texts, LongRealText,
    testing::Values(
        TLongCase{"HalfwayTiesToEven", "9007199254740993." + Zeros(2000)},
        TLongCase{"HalfwayAndALittleMore", "9007199254740993." + Zeros(2000) + "1"},
        TLongCase{"HalfwayAndALittleLess", "9007199254740992." + std::string(2000, '9')},
        TLongCase{"LongIntegerPart", "12345" + Zeros(290) + "." + Zeros(1000)},
        TLongCase{"LeadingZeros", "-" + Zeros(3000) + "1.5e-3"},
        TLongCase{"ManyFractionZerosThenAnExponent", "0." + Zeros(2999) + "1e3000"},
        TLongCase{"TinyHalfway", "2.4703282292062327208828439643411068618252990130716238221279284125033775" +
                                     Zeros(1100) + "1e-324"},
        TLongCase{"Subnormal", "4.9406564584124654417656879286822137236505980e-324" + Zeros(2000)},
        TLongCase{"NearTheLargest",
                  "1."
                  "797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586"
                  "327668781715404589535143824642343213268894641827684675467035375169860499105765512820762454"
                  "900903893289440758685541" +
                      Zeros(1000) + "e308"},
        TLongCase{"AllZero", "-0." + Zeros(5000) + "e999999999999999999999"},
        TLongCase{"NinesCarry", "0." + std::string(3000, '9')}),
    TCaseName());

TEST(LongRealText, AHugeExponentOrIntegerPartStillOverflows) {
  for (const std::string& Text : {"1" + Zeros(400) + "." + Zeros(1000),
                                  "0." + Zeros(1200) + "1e999999999999999999", "-1" + Zeros(100000)}) {
    EXPECT_THROW(StrToFloat(Text, '.'), EOverflow) << Text.size();
  }
  // and a long one far below the range reads as zero
  EXPECT_EQ(StrToFloat("1" + Zeros(2000) + "e-999999999999999", '.'), 0.0);
}

TEST(LongRealText, AFieldOfTenMillionDigitsIsRefusedOrReadWhole) {
  const std::string Digits = "1" + Zeros(10000000 - 1);
  EXPECT_THROW(StrToFloat(Digits, '.'), EOverflow);
  EXPECT_EQ(StrToFloat("0." + Digits, '.'), 0.1);
  EXPECT_THROW(StrToFloat(Digits + "x", '.'), EConvertError);
}
