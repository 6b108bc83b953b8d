// The shares of a job's parts learnt from their times: parts of different
// speed end together after a few jobs, a part far too slow keeps a least
// share, and what cannot be learnt from (a time missing, another count of
// parts, a job too short to time) leaves the shares as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "platform/core/WorkBalance.h"

namespace {

// The times of a job cut by Shares on bands that do Speeds[K] of the work a
// second, each band taking Fixed seconds more.
std::vector<double> TimesOf(const std::vector<double>& Shares, const std::vector<double>& Speeds,
                            double Scale = 1e-3, double Fixed = 0) {
  std::vector<double> Seconds;
  for (std::size_t K = 0; K < Shares.size(); ++K) Seconds.push_back(Scale * Shares[K] / Speeds[K] + Fixed);
  return Seconds;
}

double Sum(const std::vector<double>& Shares) { return std::accumulate(Shares.begin(), Shares.end(), 0.0); }

TEST(WorkBalance, StartsEqualAndStartsAgainForAnotherCountOfParts) {
  TWorkBalance Balance;
  EXPECT_EQ(Balance.Shares(2), std::vector<double>({0.5, 0.5}));
  Balance.Measured(TimesOf(Balance.Shares(2), {1, 3}));
  EXPECT_NE(Balance.Shares(2)[0], 0.5);
  EXPECT_EQ(Balance.Shares(4), std::vector<double>(4, 0.25));
  EXPECT_EQ(Balance.Shares(0), std::vector<double>({1.0}));
}

TEST(WorkBalance, PartsOfDifferentSpeedsComeToEndTogether) {
  struct TCase {
    std::vector<double> Speeds;
    double Fixed;  // seconds every band takes whatever its share
  };
  const TCase Cases[] = {{{1, 3}, 0}, {{3, 1}, 0}, {{1, 1.3, 0.8}, 0}, {{2, 1, 1, 1, 1, 1, 1, 1}, 0},
                         {{1, 2}, 50e-6}};
  for (const TCase& Case : Cases) {
    TWorkBalance Balance;
    const int Parts = int(Case.Speeds.size());
    for (int Job = 0; Job < 40; ++Job) Balance.Measured(TimesOf(Balance.Shares(Parts), Case.Speeds, 1e-3, Case.Fixed));
    const std::vector<double>& Shares = Balance.Shares(Parts);
    const std::vector<double> Seconds = TimesOf(Shares, Case.Speeds, 1e-3, Case.Fixed);
    EXPECT_NEAR(Sum(Shares), 1.0, 1e-12);
    for (const double Time : Seconds) EXPECT_NEAR(Time, Seconds[0], 1e-3 * 1e-6) << Case.Speeds.size();
  }
}

TEST(WorkBalance, APartFarTooSlowKeepsALeastShare) {
  TWorkBalance Balance;
  for (int Job = 0; Job < 100; ++Job) Balance.Measured(TimesOf(Balance.Shares(2), {1, 1e-9}));
  const std::vector<double>& Shares = Balance.Shares(2);
  EXPECT_GE(Shares[1], TWorkBalance::LeastOfEqual / 2 / (1 + TWorkBalance::LeastOfEqual));
  EXPECT_NEAR(Sum(Shares), 1.0, 1e-12);
}

TEST(WorkBalance, OneOddJobMovesTheSharesHalfwayAtMost) {
  // A core interrupted once makes its band look a hundred times slower.
  TWorkBalance Balance;
  Balance.Measured(TimesOf(Balance.Shares(2), {1, 0.01}));
  EXPECT_GE(Balance.Shares(2)[1], 0.25);
  EXPECT_LT(Balance.Shares(2)[1], 0.5);
}

TEST(WorkBalance, WhatCannotBeLearntFromChangesNothing) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<double>> Unusable = {
      {1e-3, 0},                    // a band not timed
      {1e-3, -1e-3},                // a clock gone back
      {1e-3, NaN},                  //
      {1e-3, 2e-3, 3e-3},           // another count of bands
      {},                           //
      {3e-6, 9e-6},                 // too short to time well
  };
  for (const std::vector<double>& Seconds : Unusable) {
    TWorkBalance Balance;
    Balance.Measured(TimesOf(Balance.Shares(2), {1, 2}));
    const std::vector<double> Before = Balance.Shares(2);
    Balance.Measured(Seconds);
    EXPECT_EQ(Balance.Shares(2), Before) << Seconds.size();
  }
  TWorkBalance One;
  One.Shares(1);
  One.Measured({1e-3});
  EXPECT_EQ(One.Shares(1), std::vector<double>({1.0}));
}

}  // namespace
