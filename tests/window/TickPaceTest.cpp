// The animation's pace: a timeout that comes late runs the ticks the run
// owes, as far as there is time to spare, and a run far behind is let off.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "window/time/TickPace.h"

namespace {

constexpr std::int64_t Ms = 1000000;
constexpr std::int64_t Interval = 5 * Ms;

// A timer of 5 ms as Qt's is: each timeout is due an interval after the one
// before was due, or an interval after it fired when that was a whole
// interval late. Each tick takes the time Costs gives for its number (from
// 0); the ticks a timeout runs are counted.
struct TRun {
  std::vector<int> PerTimeout;
  std::int64_t Ticks = 0;
  std::int64_t End = 0;
};

template <class TCost>
TRun Simulate(int Timeouts, TCost Cost, bool Paced = true) {
  TTickPace Pace;
  Pace.Start(0, Interval);
  TRun Run;
  std::int64_t Due = Interval, Now = 0;
  for (int T = 0; T < Timeouts; ++T) {
    if (Now < Due) Now = Due;
    const std::int64_t Began = Now;
    Pace.Timeout(Now);
    int Ran = 0;
    do {
      Now += Cost(Run.Ticks++);
      ++Ran;
    } while (Paced && Pace.Another(Now, Now - Began));
    Run.PerTimeout.push_back(Ran);
    // Qt: the next timeout an interval after this one was due, unless that
    // is already past when this one fired.
    Due += Interval;
    if (Due < Began) Due = Began + Interval;
  }
  Run.End = Now;
  return Run;
}

TEST(TickPace, ARunThatKeepsUpRunsOneTickATimeout) {
  const TRun Run = Simulate(200, [](std::int64_t) { return 2 * Ms; });
  for (int Ran : Run.PerTimeout) EXPECT_EQ(Ran, 1);
  EXPECT_EQ(Run.Ticks, 200);
}

TEST(TickPace, TicksLostToLongPicturesAreMadeUpWhereTimeIsSpare) {
  // Every fourth tick draws for 11 ms, the rest step in 1 ms: 14 ms of
  // work in 20. Qt's timer alone loses a tick at every picture.
  const auto Cost = [](std::int64_t Tick) { return Tick % 4 == 0 ? 11 * Ms : 1 * Ms; };
  const TRun Unpaced = Simulate(300, Cost, false);
  EXPECT_LT(Unpaced.Ticks, Unpaced.End / Interval * 9 / 10);
  const TRun Run = Simulate(300, Cost);
  const std::int64_t ClockTicks = Run.End / Interval;
  EXPECT_GE(Run.Ticks, ClockTicks - TTickPace::MostOwed - 1);
  EXPECT_LE(Run.Ticks, ClockTicks + 1);
  int Most = 0;
  for (int Ran : Run.PerTimeout) Most = std::max(Most, Ran);
  EXPECT_LE(Most, 3) << "a timeout runs at most as many ticks as fit in half an interval after the first";
}

TEST(TickPace, ARunThatCannotKeepUpIsNotRushed) {
  // Ticks of 20 ms: every timeout is late, and never runs a second tick.
  const TRun Run = Simulate(50, [](std::int64_t) { return 20 * Ms; });
  for (int Ran : Run.PerTimeout) EXPECT_EQ(Ran, 1);
}

TEST(TickPace, AHoldUpIsForgivenBeyondALimit) {
  // One tick held up for a second (a window dragged, the system busy), the
  // others short: the run makes up at most the limit, not 200 ticks.
  const auto Cost = [](std::int64_t Tick) { return Tick == 10 ? 1000 * Ms : Ms / 2; };
  const TRun Run = Simulate(100, Cost);
  int Extra = 0;
  for (int Ran : Run.PerTimeout) Extra += Ran - 1;
  EXPECT_GE(Extra, TTickPace::MostOwed - 1);
  EXPECT_LE(Extra, TTickPace::MostOwed + 1);
}

TEST(TickPace, AStartBeginsOwingNothing) {
  TTickPace Pace;
  Pace.Start(0, Interval);
  Pace.Timeout(50 * Ms);
  EXPECT_TRUE(Pace.Another(50 * Ms, 0));
  // Started again (a new run, another speed): what was owed is gone.
  Pace.Start(60 * Ms, Interval);
  Pace.Timeout(65 * Ms);
  EXPECT_FALSE(Pace.Another(66 * Ms, Ms));
  EXPECT_EQ(Pace.Done(), 1);
}

}  // namespace
