/*
 * Adds up stretches of steps: FBefore holds the finished ones and StepsAt adds the running one, so
 * Stop must read the total before it clears FRunning.
 */
#include "window/time/Stopwatch.h"

#include <algorithm>

void TStopwatch::Start(long long Now) {
  if (FRunning) return;
  FRunning = true;
  FStartedAt = Now;
}

void TStopwatch::Stop(long long Now) {
  if (!FRunning) return;
  FBefore = StepsAt(Now);
  FRunning = false;
}

void TStopwatch::Reset() { *this = TStopwatch(); }

void TStopwatch::Lap(long long Now) {
  if (FRunning) FLaps.push_back(StepsAt(Now));
}

long long TStopwatch::StepsAt(long long Now) const {
  return FRunning ? FBefore + std::max(0LL, Now - FStartedAt) : FBefore;
}
