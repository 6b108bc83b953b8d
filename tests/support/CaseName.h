#pragma once
// Names of the rows of parameterised tests. A row is named after its case, so
// the name reads as what the row is about and stays the same from build to
// build (`ctest -R NAME` and `--rerun-failed` find it again).
//
//   INSTANTIATE_TEST_SUITE_P(Edges, DragClamp, ::testing::ValuesIn(Cases), TCaseName());
//
// A row type with a Name field needs nothing more; a table whose rows are
// named by another field declares `std::string CaseName(const TRow&)` beside
// the row type, where argument-dependent lookup finds it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

// A test name made of any text: letters, digits and underscores stay, every
// other character becomes a word between underscores ("-0.75" gives
// "minus_0_point_75", "1,5" gives "1_comma_5"), so texts that differ give
// names that differ. The empty text gives "empty".
inline std::string TestNameOf(std::string_view Text) {
  std::string Name;
  auto AddWord = [&Name](std::string_view Word) {
    if (!Name.empty() && Name.back() != '_') Name += '_';
    Name += Word;
    Name += '_';
  };
  for (const char C : Text) {
    if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_') {
      Name += C;
      continue;
    }
    switch (C) {
      case '-':
        AddWord("minus");
        break;
      case '+':
        AddWord("plus");
        break;
      case '.':
        AddWord("point");
        break;
      case ',':
        AddWord("comma");
        break;
      case ' ':
        AddWord("space");
        break;
      case '\t':
        AddWord("tab");
        break;
      case '\r':
        AddWord("cr");
        break;
      case '\n':
        AddWord("lf");
        break;
      case '#':
        AddWord("hash");
        break;
      default: {
        static const char Hex[] = "0123456789ABCDEF";
        const auto Byte = static_cast<unsigned char>(C);
        const char Code[] = {'x', Hex[Byte >> 4], Hex[Byte & 15], '\0'};
        AddWord(Code);
      }
    }
  }
  if (!Name.empty() && Name.back() == '_' && Text.back() != '_') Name.pop_back();
  return Name.empty() ? "empty" : Name;
}

// The text a row is named after: its Name field.
template <typename TCase>
std::string CaseName(const TCase& Case) {
  return Case.Name;
}

// The namer for INSTANTIATE_TEST_SUITE_P.
struct TCaseName {
  template <typename TCase>
  std::string operator()(const ::testing::TestParamInfo<TCase>& Info) const {
    return TestNameOf(CaseName(Info.param));
  }
};
