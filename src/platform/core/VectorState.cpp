#include "platform/core/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
namespace {

const bool HasAvx = [] {
  __builtin_cpu_init();  // this may run before the library's own constructors
  return __builtin_cpu_supports("avx") != 0;
}();

}  // namespace

void ClearVectorState() {
  // The compiler is not told to use AVX itself, so the instruction is written out.
  if (HasAvx) asm volatile("vzeroupper" ::: "memory");
}
#else
void ClearVectorState() {}
#endif
