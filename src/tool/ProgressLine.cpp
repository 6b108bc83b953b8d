/*
 * Shows the progress of long work as a bar on one terminal line. Report decides whether it is time
 * to paint, then passes the share done and the time elapsed to Line, which joins the bar, the
 * percentage and the estimated time left. The constructor starts the clock that both the quiet
 * time and the estimate use, and the destructor ends the line only if one was painted.
 */
#include "tool/ProgressLine.h"

#include <algorithm>
#include <cstdio>

std::string ProgressBarText(double Done) {
  const int Width = 30;
  // Cut down, not rounded: 0.99 gives 29 of 30, so the bar fills only when the work is done.
  const int Filled = std::clamp(int(Done * Width), 0, Width);
  return "[" + std::string(std::size_t(Filled), '#') + std::string(std::size_t(Width - Filled), '.') + "]";
}

std::string ClockText(double Seconds) {
  // Rounded before the form is chosen, so 3599.5 seconds reads 1:00:00.
  const long long Whole = (long long)(Seconds + 0.5);
  char Text[32];
  if (Whole >= 3600)
    std::snprintf(Text, sizeof Text, "%lld:%02lld:%02lld", Whole / 3600, Whole / 60 % 60, Whole % 60);
  else
    std::snprintf(Text, sizeof Text, "%lld:%02lld", Whole / 60, Whole % 60);
  return Text;
}

std::chrono::milliseconds TTerminalProgress::QuietTime{500};

TTerminalProgress::TTerminalProgress(std::ostream& Out, std::string What)
    : FOut(Out), FWhat(std::move(What)), FStart(std::chrono::steady_clock::now()), FLastShown(FStart) {}

TTerminalProgress::~TTerminalProgress() {
  if (FShown) FOut << "\n" << std::flush;
}

void TTerminalProgress::Report(std::int64_t Done, std::int64_t Total) {
  using std::chrono::milliseconds;
  const auto Now = std::chrono::steady_clock::now();
  if (Now - FStart < QuietTime || (FShown && Now - FLastShown < milliseconds(100))) return;
  // An unknown or empty total counts as nothing done, which avoids a division by zero and shows
  // "?" as the time left.
  const double Share = Total > 0 ? double(Done) / double(Total) : 0;
  const double Elapsed = std::chrono::duration<double>(Now - FStart).count();
  // Back to the line's start, the bar, and the rest of the old line erased.
  FOut << "\r" + Line(FWhat, Share, Elapsed) + "\x1B[K" << std::flush;
  FShown = true;
  FLastShown = Now;
}

std::string TTerminalProgress::Line(const std::string& What, double Done, double Elapsed) {
  // Assumes the pace so far continues: 10 seconds for a share of 0.25 leaves 10 * 0.75 / 0.25 = 30
  // seconds.
  return ProgressBarText(Done) + " " + What + " " + std::to_string(std::clamp(int(Done * 100), 0, 100)) +
         " %, zostáva " + (Done > 0 ? ClockText(Elapsed * (1 - Done) / Done) : "?");
}
