#pragma once
// Progress lines on a terminal: a bar redrawn in place on one line, and the
// progress of loading a scene file shown on such a line once it takes long.
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/core/Progress.h"

// "[####......]": Done (0 to 1) of a bar 30 characters wide.
std::string ProgressBarText(double Done);
// "m:ss", or "h:mm:ss" from an hour on.
std::string ClockText(double Seconds);

// The progress of one piece of work (What: "načítanie") on a terminal:
// nothing while it takes less than half a second, then a bar with the share
// done and the time left, redrawn in place at most ten times a second. Its
// line, once shown, is ended when the object is destroyed, so that whatever
// follows starts a line.
class TTerminalProgress : public TProgress {
 public:
  TTerminalProgress(std::ostream& Out, std::string What);
  TTerminalProgress(const TTerminalProgress&) = delete;
  TTerminalProgress& operator=(const TTerminalProgress&) = delete;
  ~TTerminalProgress() override;

  void Report(std::int64_t Done, std::int64_t Total) override;

  // The line for Done (0 to 1) of the work after Elapsed seconds.
  static std::string Line(const std::string& What, double Done, double Elapsed);

  // How long a piece of work goes without a line: half a second. The tests
  // shorten it, so that a line shows whatever the machine's speed.
  static std::chrono::milliseconds QuietTime;

 private:
  std::ostream& FOut;
  std::string FWhat;
  bool FShown = false;
  std::chrono::steady_clock::time_point FStart;
  std::chrono::steady_clock::time_point FLastShown;
};
