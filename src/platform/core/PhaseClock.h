/*
 * Sums the elapsed time of each scope holding a TPhase into a shared slot, and prints the mean per
 * call to stderr when the program exits.
 */
#pragma once
#include <atomic>
#include <chrono>
#include <cstdio>
struct TPhaseClock {
  static constexpr int N = 32;
  std::atomic<long long> Ns[N]{};
  std::atomic<long long> Calls[N]{};
  const char* Names[N]{};
  ~TPhaseClock() {
    /* Slots with no finished call are skipped, so the division is never by zero; 3000000 ns over 2
       calls prints 1500.0 us. */
    for (int I = 0; I < N; ++I)
      if (Calls[I]) std::fprintf(stderr, "%-16s %8.1f us  (%lld)\n", Names[I] ? Names[I] : "?", double(Ns[I]) / 1000.0 / double(Calls[I]) , (long long)Calls[I]);
  }
  static TPhaseClock& Get() { static TPhaseClock C; return C; }
};
struct TPhase {
  int I; std::chrono::steady_clock::time_point T0;
  TPhase(int Index, const char* Name) : I(Index), T0(std::chrono::steady_clock::now()) { TPhaseClock::Get().Names[I] = Name; }
  ~TPhase() { auto& C = TPhaseClock::Get(); C.Ns[I] += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - T0).count(); C.Calls[I]++; }
};
