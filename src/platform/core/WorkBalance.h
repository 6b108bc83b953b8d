#pragma once
// How a job cut into parts (bands of rows of a picture, ranges of vertices)
// shares its work out, learnt from the time each part took (load balancing
// by feedback). The canvas cuts its bands by an estimate of the work on
// each row, the scene its ranges by the count of vertices; the estimate is
// the same on every core, but the time is not: a band of densely crowded
// shapes costs more than its estimate says, a range of springs that show
// more than one whose springs are hidden, and a core that must first take
// over the picture's cache lines from the core that showed it draws slower.
// After each job the shares move toward what would have made every part
// end at once, halfway, so that a single slow part (a core interrupted)
// moves them little. The speeds are taken against the shares asked for,
// not against the work each part did get: a crowded row goes whole to one
// band, and only the shares asked for close the loop around that. A part
// that got nothing (two cuts in one row) so looks fast and is given more.
#include <chrono>
#include <vector>

#include "platform/core/WorkerPool.h"

class TWorkBalance {
 public:
  // The share of the work each of Parts parts is to get: they add up to 1,
  // and are equal until a job of as many parts has been measured.
  const std::vector<double>& Shares(int Parts);

  // Seconds: the time each part of the last job took, cut by Shares() of
  // as many parts. A time that is not positive, or a job too short to
  // time well, changes nothing.
  void Measured(const std::vector<double>& Seconds);

  // Runs Task(Part) for Parts parts on Pool (as TWorkerPool::Run does; the
  // parts cut by Shares(Parts), at most Pool.Threads() of them) and learns
  // from the time each part took, unless Learn is false.
  template <typename TTask>
  void Run(TWorkerPool& Pool, int Parts, TTask&& Task, bool Learn = true) {
    std::vector<double> Seconds(static_cast<std::size_t>(Parts));
    Pool.Run(Parts, [&](int Part) {
      const auto Start = std::chrono::steady_clock::now();
      Task(Part);
      Seconds[std::size_t(Part)] = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    });
    if (Learn) Measured(Seconds);
  }

  // No part's share falls much below this part of an equal share, so that
  // a part measured badly once still gets work and is measured again.
  static constexpr double LeastOfEqual = 0.25;
  // Jobs shorter than this (in all) are not learnt from.
  static constexpr double ShortestJob = 20e-6;

 private:
  std::vector<double> FShares;
};
