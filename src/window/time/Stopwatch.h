#pragma once
// A stopwatch of simulated time: it reads the scene document's step count, so it
// runs only while the scene moves and a pupil can time a period exactly.
// Started, stopped, started again, it adds up; lap times are read off the
// running total.
#include <vector>

class TStopwatch {
 public:
  // Now is the step count at the moment of the press.
  void Start(long long Now);
  void Stop(long long Now);
  void Reset();
  // A lap time at Now, while it runs.
  void Lap(long long Now);

  bool Running() const { return FRunning; }
  // Steps counted up to Now; a clock set back below the start (an undo, a
  // step back) counts as no time.
  long long StepsAt(long long Now) const;
  // The total at each lap, in steps.
  const std::vector<long long>& Laps() const { return FLaps; }

 private:
  bool FRunning = false;
  long long FStartedAt = 0;
  long long FBefore = 0;  // counted before the last start
  std::vector<long long> FLaps;
};
