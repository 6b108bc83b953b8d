// Quoted fields in messages: every byte visible, valid UTF-8, never cut
// inside a letter.
#include <gtest/gtest.h>

#include <QString>

#include "CaseName.h"
#include "platform/core/QuotedText.h"

namespace {

struct TQuoteCase {
  std::string Text;
  std::string Shown;
  const char* Name = nullptr;  // when the text itself makes no readable name
};
std::string CaseName(const TQuoteCase& Case) { return Case.Name ? Case.Name : Case.Text; }

class QuotedTextTable : public testing::TestWithParam<TQuoteCase> {};

}  // namespace

TEST_P(QuotedTextTable, ShowsEveryByteVisibly) {
  const std::string Quoted = QuotedText(GetParam().Text);
  EXPECT_EQ(Quoted, GetParam().Shown);
  EXPECT_EQ(Quoted.find('\0'), std::string::npos);
  // What is shown is valid UTF-8: it converts to UTF-16 and back unchanged.
  EXPECT_EQ(QString::fromUtf8(Quoted.data(), qsizetype(Quoted.size())).toStdString(), Quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedTextTable,
    testing::Values(TQuoteCase{"", "„“"}, TQuoteCase{"1,5", "„1,5“"}, TQuoteCase{"ťava", "„ťava“"},
                    TQuoteCase{std::string("1\0"
                                           "2",
                                           3),
                               "„1\\x002“"},
                    TQuoteCase{"\t\r\n\x7F", "„\\x09\\x0D\\x0A\\x7F“"},
                    TQuoteCase{"a\\b", "„a\\\\b“"},          // a backslash is not taken for an escape
                    TQuoteCase{"\xC2\x85", "„\\xC2\\x85“"},  // a control character of two bytes
                    TQuoteCase{"\xC3\x28", "„\\xC3(“"},      // a lead byte without its follower
                    TQuoteCase{"\xC0\xAF", "„\\xC0\\xAF“"},  // an overlong form
                    TQuoteCase{"\xED\xA0\x80", "„\\xED\\xA0\\x80“"},           // a surrogate
                    TQuoteCase{"\xF4\x90\x80\x80", "„\\xF4\\x90\\x80\\x80“"},  // beyond U+10FFFF
                    TQuoteCase{"\xF0\x9F\x98\x80", "„\xF0\x9F\x98\x80“"},      // four bytes, valid
                    TQuoteCase{"\xE2\x82", "„\\xE2\\x82“"},                    // cut short at the end
                    TQuoteCase{std::string(39, 'a') + "\x01" + "bc",
                               "„" + std::string(39, 'a') + "\\x01…“ (42 znakov)",
                               "LongCutAfterAControlByte"},
                    TQuoteCase{std::string(39, 'a') + "ľľ", "„" + std::string(39, 'a') + "…“ (43 znakov)",
                               "LongCutBeforeATwoByteLetter"},
                    TQuoteCase{std::string(40, '\0'),
                               "„" +
                                   [] {
                                     std::string S;
                                     for (int I = 0; I < 40; ++I) S += "\\x00";
                                     return S;
                                   }() +
                                   "“",
                               "FortyNulBytes"}),
    TCaseName());

TEST(VisibleText, ShowsEveryByteOfAWholeNameWithoutQuotes) {
  const struct {
    std::string Text;
    std::string Shown;
  } Cases[] = {
      {"/home/ján/scéna 1.txt", "/home/ján/scéna 1.txt"},  // an ordinary name stays as it is
      {"a\nb.txt", "a\\x0Ab.txt"},
      {"a\\x0Ab.txt", "a\\\\x0Ab.txt"},  // not taken for the escaped line break above
      {"\xFFz\r", "\\xFFz\\x0D"},
      {std::string(100, 'n') + "\t", std::string(100, 'n') + "\\x09"},  // never cut
  };
  for (const auto& Case : Cases) EXPECT_EQ(VisibleText(Case.Text), Case.Shown);
}
