#include "window/time/TickPace.h"

void TTickPace::Start(std::int64_t Now, std::int64_t Interval) {
  FBase = Now;
  FInterval = Interval > 0 ? Interval : 1;
  FDone = 0;
}

std::int64_t TTickPace::Due(std::int64_t Now) const { return Now > FBase ? (Now - FBase) / FInterval : 0; }

void TTickPace::Timeout(std::int64_t Now) {
  // The timeout's own interval is the one after those run; what is owed
  // beyond the limit is forgiven by moving the clock's start on.
  const std::int64_t Owed = Due(Now) - (FDone + 1);
  if (Owed > MostOwed) FBase += (Owed - MostOwed) * FInterval;
  ++FDone;
}

bool TTickPace::Another(std::int64_t Now, std::int64_t Spent) {
  // Another interval only while the work so far took less than half an
  // interval: a tick that fills the interval has no time to spare, and
  // the events waiting (the mouse, a paint) come first.
  if (Spent * 2 >= FInterval || Due(Now) <= FDone) return false;
  ++FDone;
  return true;
}
