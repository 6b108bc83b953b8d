#include "platform/core/CacheLines.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>

namespace {

constexpr std::uintptr_t LineSize = CacheLineSize;

const bool HasFlushOpt = [] {
  unsigned A = 0, B = 0, C = 0, D = 0;
  // Leaf 7, sub-leaf 0: EBX bit 23 is CLFLUSHOPT.
  return __get_cpuid_count(7, 0, &A, &B, &C, &D) != 0 && (B & (1u << 23)) != 0;
}();

}  // namespace

void ReleaseCacheLines(const void* Data, std::size_t Bytes) {
  if (!HasFlushOpt || Bytes == 0) return;
  std::uintptr_t Line = reinterpret_cast<std::uintptr_t>(Data) & ~(LineSize - 1);
  const std::uintptr_t End = reinterpret_cast<std::uintptr_t>(Data) + Bytes;
  // The compiler is not told to use the instruction itself, so it is written out.
  for (; Line < End; Line += LineSize) asm volatile("clflushopt (%0)" ::"r"(Line) : "memory");
}
#else
void ReleaseCacheLines(const void*, std::size_t) {}
#endif
