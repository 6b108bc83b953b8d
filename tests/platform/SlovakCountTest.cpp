// Counts in messages: the noun takes the form Slovak gives it after the number.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "platform/core/SlovakCount.h"

namespace {

struct TCountCase {
  long long Count;
  const char* Shown;  // with NounVertex
};
std::string CaseName(const TCountCase& Case) { return TestNameOf(std::to_string(Case.Count)); }

class SlovakCountTable : public testing::TestWithParam<TCountCase> {};

}  // namespace

TEST_P(SlovakCountTable, TheNounAgreesWithTheNumber) {
  EXPECT_EQ(CountOf(GetParam().Count, NounVertex), GetParam().Shown);
}

// 1; 2 to 4; 0, 5 and more. A number of several digits takes the many
// form whatever its last digit: 21, 22 and 102 as 5 does.
INSTANTIATE_TEST_SUITE_P(Counts, SlovakCountTable,
                         testing::Values(TCountCase{0, "0 vrcholov"}, TCountCase{1, "1 vrchol"},
                                         TCountCase{2, "2 vrcholy"}, TCountCase{3, "3 vrcholy"},
                                         TCountCase{4, "4 vrcholy"}, TCountCase{5, "5 vrcholov"},
                                         TCountCase{11, "11 vrcholov"}, TCountCase{12, "12 vrcholov"},
                                         TCountCase{21, "21 vrcholov"}, TCountCase{22, "22 vrcholov"},
                                         TCountCase{102, "102 vrcholov"}, TCountCase{-1, "-1 vrchol"},
                                         TCountCase{-3, "-3 vrcholy"},
                                         TCountCase{2147483648LL, "2147483648 vrcholov"}),
                         TCaseName());
