// The plot's thinning of long lines: what is kept must draw the same heights
// in every pixel column, in time order, and stay within two points a column.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>

#include "window/plot/ColumnExtremes.h"

namespace {

struct TLine {
  const char* Name;
  int Count;
  std::function<double(int)> Height;
};

void PrintTo(const TLine& Line, std::ostream* Out) { *Out << Line.Name; }

QList<QPointF> Sampled(const TLine& Line, double First, double Step) {
  QList<QPointF> Points;
  for (int I = 0; I < Line.Count; ++I) Points.append(QPointF(First + I * Step, Line.Height(I)));
  return Points;
}

class ColumnExtremesTest : public ::testing::TestWithParam<TLine> {};

TEST_P(ColumnExtremesTest, KeepsEachColumnsExtremesInTimeOrderAndTheEnds) {
  const TLine& Line = GetParam();
  const double First = 3.0, Span = 5.0;
  const int Columns = 97;
  // The step is a Count-th of the span, so the last point lies one step before the span's end.
  // 24000 points over 97 columns come to about 247 a column.
  const QList<QPointF> Points = Sampled(Line, First, Span / Line.Count);
  const QList<QPointF> Kept = ColumnExtremes(Points, First, Span, Columns);

  ASSERT_FALSE(Kept.isEmpty());
  EXPECT_EQ(Kept.front(), Points.front());
  EXPECT_EQ(Kept.back(), Points.back());
  // The bound is 2 * 97 + 2 = 196: a lowest and a highest point for each column, and the line's
  // two ends.
  EXPECT_LE(Kept.size(), 2 * Columns + 2);
  // A subsequence of the points, so in time order and nothing invented.
  qsizetype At = 0;
  // At only moves forward, past each match, so a kept point that is repeated or comes too early
  // runs it off the end.
  for (const QPointF& Point : Kept) {
    while (At < Points.size() && Points[At] != Point) ++At;
    ASSERT_LT(At, Points.size()) << "not one of the points, or out of order: " << Point.x();
    ++At;
  }
  // Every column's lowest and highest height survives.
  const auto ColumnOf = [&](double X) { return std::min(Columns - 1, int((X - First) / Span * Columns)); };
  // Both maps go from a column to its lowest and highest height. ColumnOf clamps to 96, since X at
  // the span's very end would give 97.
  std::map<int, std::pair<double, double>> Wanted, Got;
  for (const auto& [List, Ranges] : {std::pair{&Points, &Wanted}, std::pair{&Kept, &Got}})
    for (const QPointF& Point : *List) {
      auto [Place, New] = Ranges->try_emplace(ColumnOf(Point.x()), Point.y(), Point.y());
      if (!New) Place->second = {std::min(Place->second.first, Point.y()), std::max(Place->second.second, Point.y())};
    }
  // Comparing whole maps compares the keys too, so a column that lost all its points fails as well
  // as one with a wrong height.
  EXPECT_EQ(Got, Wanted);
}

// The product wraps modulo 2^32 and the shift keeps its top 12 bits, so heights run from 0 to 4095
// and are the same in each run: Noise(0) is 0, Noise(1) is 2531.
unsigned Noise(int I) { return (unsigned(I) * 2654435761u) >> 20; }

INSTANTIATE_TEST_SUITE_P(
    Lines, ColumnExtremesTest,
    ::testing::Values(TLine{"FastSine", 24000, [](int I) { return 100 * std::sin(I * 0.37); }},
                      TLine{"SlowSine", 1000, [](int I) { return 250 + 40 * std::sin(I * 0.01); }},
                      TLine{"Noise", 5000, [](int I) { return double(Noise(I)); }},
                      TLine{"Steps", 3000, [](int I) { return double(I / 700); }},
                      TLine{"Flat", 2000, [](int) { return 7.0; }},
                      TLine{"FewerThanColumns", 150, [](int I) { return double(Noise(I)); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Twelve points are exactly the 2 * 5 + 2 that five columns may keep, so nothing needs dropping.
// The empty line checks that no first or last point is assumed.
TEST(ColumnExtremes, ShortLinesAreKeptWhole) {
  QList<QPointF> Points;
  for (int I = 0; I < 12; ++I) Points.append(QPointF(I, double(Noise(I))));
  EXPECT_EQ(ColumnExtremes(Points, 0, 12, 5), Points);
  EXPECT_TRUE(ColumnExtremes({}, 0, 1, 5).isEmpty());
}

}  // namespace
