#pragma once
// Handing memory back between cores: the cache line size, and a cache line
// flush. A buffer that one thread writes and another thread reads, over and
// over (the canvas's list of primitives, drawn by the worker pool), is
// costly to write again: by cache coherence, every cache line the reader
// holds must be invalidated in its cache before the writer may change it
// (the writer's read for ownership), and each such invalidation waits for
// the other core. On a two-core machine that nearly tripled the time to
// list a picture of 10,000 vertices. When the reader flushes the lines as
// soon as it is done, the writer finds them in memory and writes at full
// speed.

#include <cstddef>

// The size of a cache line, in bytes (64 on x86-64 and most other
// processors): data that different threads write at the same time is kept
// this far apart, to avoid false sharing.
constexpr std::size_t CacheLineSize = 64;

// A cache line flush: writes back and drops from every cache the lines that
// hold the Bytes bytes at Data (CLFLUSHOPT, where the processor has it;
// elsewhere nothing). Only the speed of later access changes, never a value.
void ReleaseCacheLines(const void* Data, std::size_t Bytes);
