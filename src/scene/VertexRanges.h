#pragma once
// Work over the vertex list shared out to the worker pool in consecutive
// ranges of vertices: the same ranges for the step and the drawing, so that
// each thread works on the vertices it has just written.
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
