#pragma once
// Work over the vertex list shared out to the worker pool in consecutive
// ranges of vertices: the same ranges for the step and the drawing, so that
// each thread works on the vertices it has just written, or ranges that
// follow the time their work took.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/core/WorkBalance.h"
#include "platform/core/WorkerPool.h"

// Runs Task(Begin, End, Part) over Count vertices in Parts consecutive
// ranges (on the calling thread alone when Parts is 1).
template <typename TTask>
void ForVertexRanges(TWorkerPool& Pool, int Count, int Parts, TTask&& Task) {
  if (Parts == 1) {
    Task(0, Count, 0);
    return;
  }
  Pool.Run(Parts, [&](int Part) {
    const auto Range = PartRange(Count, Part, Parts);
    Task(Range.first, Range.second, Part);
  });
}

// The same, for work whose cost per vertex differs from range to range: the
// ranges follow Balance's shares of the vertices, and Balance learns from
// their times. The ranges still follow each other in order.
template <typename TTask>
void ForBalancedRanges(TWorkerPool& Pool, int Count, int Parts, TWorkBalance& Balance, TTask&& Task) {
  if (Parts == 1) {
    Task(0, Count, 0);
    return;
  }
  const std::vector<double>& Shares = Balance.Shares(Parts);
  std::vector<int> Starts(std::size_t(Parts) + 1, 0);
  double Before = 0;  // the shares of the ranges before this one
  for (int Part = 1; Part < Parts; ++Part) {
    Before += Shares[std::size_t(Part) - 1];
    Starts[std::size_t(Part)] = std::clamp(int(std::lround(Before * Count)), Starts[std::size_t(Part) - 1], Count);
  }
  Starts[std::size_t(Parts)] = Count;
  Balance.Run(Pool, Parts, [&](int Part) { Task(Starts[std::size_t(Part)], Starts[std::size_t(Part) + 1], Part); });
}
