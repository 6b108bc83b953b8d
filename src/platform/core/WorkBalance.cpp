#include "platform/core/WorkBalance.h"

#include <algorithm>
#include <cstddef>

const std::vector<double>& TWorkBalance::Shares(int Parts) {
  if (Parts < 1) Parts = 1;
  if (FShares.size() != std::size_t(Parts)) FShares.assign(std::size_t(Parts), 1.0 / Parts);
  return FShares;
}

void TWorkBalance::Measured(const std::vector<double>& Seconds) {
  const std::size_t Parts = FShares.size();
  if (Parts < 2 || Seconds.size() != Parts) return;
  double Total = 0;
  for (const double Time : Seconds) {
    if (!(Time > 0)) return;
    Total += Time;
  }
  if (Total < ShortestJob) return;
  // A part's speed is the share it did per second; shares in proportion to
  // the speeds would have ended every part at once.
  std::vector<double> Wanted(Parts);
  double Speeds = 0;
  for (std::size_t Part = 0; Part < Parts; ++Part) Speeds += Wanted[Part] = FShares[Part] / Seconds[Part];
  const double Least = LeastOfEqual / double(Parts);
  double Sum = 0;
  for (std::size_t Part = 0; Part < Parts; ++Part)
    Sum += FShares[Part] = std::max(Least, (FShares[Part] + Wanted[Part] / Speeds) / 2);
  for (double& Share : FShares) Share /= Sum;
}
