#pragma once
// Handing memory back between cores. A buffer that one thread writes and
// another thread reads, over and over (the canvas's list of primitives,
// drawn by the worker pool), is costly to write again: every cache line the
// reader holds must be taken back from its cache before the writer may
// change it, and each such take-back waits for the other core. On a
// two-core machine that nearly tripled the time to list a picture of
// 10,000 vertices. When the reader lets go of the lines as soon as it is
// done, the writer finds them in memory and writes at full speed.

#include <cstddef>

// Writes back and drops from every cache the lines that hold the Bytes
// bytes at Data (CLFLUSHOPT, where the processor has it; elsewhere nothing).
// Only the speed of later access changes, never a value.
void ReleaseCacheLines(const void* Data, std::size_t Bytes);
