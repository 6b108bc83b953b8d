#pragma once
// Keeps the animation in real time: the timer's timeouts come late when a
// tick (one with a picture, or one the system held up) takes longer than
// the interval, and the timer never makes up a timeout it missed, so a
// scene whose ticks mostly fit would fall behind the clock. At each
// timeout this tells how many intervals' ticks to run: one, as the timer
// means, and while the run is a whole interval or more behind its clock
// and the timeout's work so far has left time to spare, one more. A run
// too far behind (a scene too big to keep up, a window held still) is let
// off what it owes beyond a few intervals, so it never races to catch up.
//
// Times are in nanoseconds of a steady clock, given by the caller.
#include <cstdint>

class TTickPace {
 public:
  // The run begins (or its interval changes) at Now.
  void Start(std::int64_t Now, std::int64_t Interval);

  // At a timeout, before its first interval's ticks: resets what is owed
  // beyond the limit. The first interval always runs.
  void Timeout(std::int64_t Now);
  // After an interval's ticks, Spent after the timeout began: whether one
  // more interval's ticks should run now.
  bool Another(std::int64_t Now, std::int64_t Spent);

  // Intervals run since the start.
  std::int64_t Done() const { return FDone; }
  // Intervals the run may owe before the rest is let off.
  static constexpr std::int64_t MostOwed = 8;

 private:
  std::int64_t Due(std::int64_t Now) const;

  std::int64_t FBase = 0;
  std::int64_t FInterval = 1;
  std::int64_t FDone = 0;
};
