#include "platform/core/BandBalance.h"

#include <algorithm>
#include <cstddef>

const std::vector<double>& TBandBalance::Shares(int Bands) {
  if (Bands < 1) Bands = 1;
  if (FShares.size() != std::size_t(Bands)) FShares.assign(std::size_t(Bands), 1.0 / Bands);
  return FShares;
}

void TBandBalance::Measured(const std::vector<double>& Seconds) {
  const std::size_t Bands = FShares.size();
  if (Bands < 2 || Seconds.size() != Bands) return;
  double Total = 0;
  for (const double Time : Seconds) {
    if (!(Time > 0)) return;
    Total += Time;
  }
  if (Total < ShortestJob) return;
  // A band's speed is the share it did per second; shares in proportion to
  // the speeds would have ended every band at once.
  std::vector<double> Wanted(Bands);
  double Speeds = 0;
  for (std::size_t Band = 0; Band < Bands; ++Band) Speeds += Wanted[Band] = FShares[Band] / Seconds[Band];
  const double Least = LeastOfEqual / double(Bands);
  double Sum = 0;
  for (std::size_t Band = 0; Band < Bands; ++Band)
    Sum += FShares[Band] = std::max(Least, (FShares[Band] + Wanted[Band] / Speeds) / 2);
  for (double& Share : FShares) Share /= Sum;
}
