#pragma once
// Work over the vertex list shared out to the worker pool in consecutive
// ranges of vertices: the same ranges for the step and the drawing, so that
// each thread works on the vertices it has just written, or ranges that
// follow the time their work took.
#include <algorithm>
#include <chrono>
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
  std::vector<int> Starts(std::size_t(Parts) + 1, Count);
  double Before = 0;
  for (int Part = 0; Part < Parts; ++Part) {
    const int Start = int(std::lround(Before * Count));
    Starts[std::size_t(Part)] = Part == 0 ? 0 : std::clamp(Start, Starts[std::size_t(Part) - 1], Count);
    Before += Shares[std::size_t(Part)];
  }
  std::vector<double> Seconds(static_cast<std::size_t>(Parts));
  Pool.Run(Parts, [&](int Part) {
    const auto Start = std::chrono::steady_clock::now();
    Task(Starts[std::size_t(Part)], Starts[std::size_t(Part) + 1], Part);
    Seconds[std::size_t(Part)] = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  });
  Balance.Measured(Seconds);
}
