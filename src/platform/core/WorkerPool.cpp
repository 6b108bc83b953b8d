#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <system_error>

#include <time.h>

#include "platform/core/Exceptions.h"
#include "platform/core/GrantedCpus.h"

namespace {

// A waiting thread first spins (busy-waits) on the job counter, with a
// pause between looks, before it sleeps: waking a sleeping thread (a futex
// wake, on a virtual machine an interrupt to another virtual processor as
// well) takes tens of microseconds, more than the gaps between the jobs of
// one tick. The spin is measured in time, as a pause lasts from a few to
// over a hundred cycles depending on the processor.
// - A worker that had a part of the last job waits for the next job this
//   long: the jobs of one tick follow each other within this (the calling
//   thread's work between them, as the choice of the spring to tear or the
//   copy of the picture to the screen, takes some tens of microseconds),
//   while between the ticks of the animation it soon sleeps. A worker that
//   had no part (a job of fewer parts than the pool has threads) is likely
//   to have none in the next either, and waits only IdleSpin.
// - The calling thread waits this long for the other parts of a job to
//   finish: a job's parts take about equal time, and the thread has
//   nothing else to do meanwhile.
constexpr std::chrono::microseconds WorkerSpin(300);
constexpr std::chrono::microseconds IdleSpin(50);
constexpr std::chrono::microseconds CallerSpin(1000);
// Looks between two reads of the clock.
constexpr int LooksPerClock = 32;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Spins until Done() is true or Budget has passed; returns Done().
template <typename TDone>
bool SpinFor(std::chrono::microseconds Budget, TDone&& Done) {
  const auto Start = std::chrono::steady_clock::now();
  for (;;) {
    for (int Look = 0; Look < LooksPerClock; ++Look) {
      if (Done()) return true;
      Pause();
    }
    if (std::chrono::steady_clock::now() - Start >= Budget) return Done();
  }
}

// The processor time of the calling thread, in seconds.
double ThreadCpuSeconds() {
  timespec Now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
  return double(Now.tv_sec) + double(Now.tv_nsec) * 1e-9;
}

// Jobs whose parts worked less than this in all are too short to judge the
// threads by: waking a thread weighs too much in them.
constexpr double ShortestJudged = 100e-6;
// Jobs judged before the count in use changes, how many of them must have
// been slower than a thread fewer would be (a single job held up by a
// thread that was woken late or preempted for a moment is no reason), and
// how long one thread fewer is kept before one more is tried again.
constexpr int JobsJudged = 8;
constexpr int SlowJobsForFewer = 6;
constexpr std::chrono::milliseconds FewerFor(500);
// How much worse than the thread fewer would do the threads must do before
// a job counts as slow: a margin for the time the hand-over takes.
constexpr double FewerMargin = 0.85;

}  // namespace

TWorkerPool::TWorkerPool(int Threads, bool Adapts)
    : FAdapts(Adapts), FThreads(std::clamp(Threads, 1, MaxThreads)), FErrors(std::size_t(FThreads)) {
  FWorkers.reserve(std::size_t(FThreads - 1));
  for (int Part = 1; Part < FThreads; ++Part) {
    try {
      FWorkers.emplace_back([this, Part] { WorkerLoop(Part); });
    } catch (const std::system_error&) {
      // No more threads to be had (their stacks take address space, which a
      // limit may leave too little of): the pool works with those it has.
      // No job has run, so no worker has read the count yet.
      FThreads = Part;
      break;
    }
  }
  FInUse = FThreads;
  FCpuSeconds.assign(std::size_t(FThreads), 0);
}

TWorkerPool::~TWorkerPool() {
  {
    std::lock_guard<std::mutex> Lock(FMutex);
    FStop = true;
  }
  FStart.notify_all();
  for (std::thread& Worker : FWorkers) Worker.join();
}

int TWorkerPool::PartsFor(long long Items, long long MinimumPerPart) {
  // Down to fewer threads, the question is what tells the time to try more
  // again: a job cut into one part never reaches the pool.
  if (FInUse < FThreads) TryMore(std::chrono::steady_clock::now());
  if (MinimumPerPart < 1) MinimumPerPart = 1;
  const long long Parts = Items / MinimumPerPart;
  return int(std::clamp<long long>(Parts, 1, FInUse));
}

void TWorkerPool::RunPart(int Part) {
  const double Start = ThreadCpuSeconds();
  try {
    FInvoke(FContext, Part);
  } catch (...) {
    FErrors[std::size_t(Part)] = std::current_exception();
  }
  FCpuSeconds[std::size_t(Part)] = ThreadCpuSeconds() - Start;
}

bool TWorkerPool::TryMore(std::chrono::steady_clock::time_point Now) {
  if (FInUse >= FThreads || Now < FFewerUntil) return false;
  // One thread more again: the other program may have ended.
  ++FInUse;
  FJudged = FSlow = 0;
  FFewerUntil = Now + FewerFor;
  return true;
}

void TWorkerPool::Judge(int Parts, double Wall) {
  double Work = 0;
  for (int Part = 0; Part < Parts; ++Part) Work += FCpuSeconds[std::size_t(Part)];
  const auto Now = std::chrono::steady_clock::now();
  if (TryMore(Now)) return;
  if (!FAdapts || Work < ShortestJudged || !(Wall > 0) || Parts != FInUse || Parts < 2) return;
  // On one thread fewer the same work would take Work / (Parts - 1) at best.
  if (Work < FewerMargin * Wall * (Parts - 1)) ++FSlow;
  if (++FJudged < JobsJudged) return;
  if (FSlow >= SlowJobsForFewer) {
    --FInUse;
    FFewerUntil = Now + FewerFor;
  }
  FJudged = FSlow = 0;
}

void TWorkerPool::RunParts(int Parts, TInvoke Invoke, void* Context) {
  Parts = std::clamp(Parts, 1, FThreads);
  if (Parts == 1) {
    Invoke(Context, 0);
    return;
  }
  const auto Start = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> Lock(FMutex);
    FParts = Parts;
    FInvoke = Invoke;
    FContext = Context;
    std::fill(FErrors.begin(), FErrors.end(), nullptr);
    // Every worker answers every job, those without a part too, so that
    // none is still reading this job's fields when the next one is set.
    FPending.store(FThreads - 1, std::memory_order_relaxed);
    FGeneration.fetch_add(1, std::memory_order_release);
  }
  FStart.notify_all();

  RunPart(0);

  if (!SpinFor(CallerSpin, [this] { return FPending.load(std::memory_order_acquire) == 0; })) {
    std::unique_lock<std::mutex> Lock(FMutex);
    FDone.wait(Lock, [this] { return FPending.load(std::memory_order_acquire) == 0; });
  }
  Judge(Parts, std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
  for (int Part = 0; Part < Parts; ++Part)
    if (FErrors[std::size_t(Part)]) std::rethrow_exception(FErrors[std::size_t(Part)]);
}

void TWorkerPool::WorkerLoop(int Part) {
  unsigned Seen = 0;
  bool Worked = false;  // had a part of the last job
  for (;;) {
    unsigned Now = Seen;
    if (!SpinFor(Worked ? WorkerSpin : IdleSpin,
                 [&] { return (Now = FGeneration.load(std::memory_order_acquire)) != Seen; })) {
      std::unique_lock<std::mutex> Lock(FMutex);
      FStart.wait(Lock, [&] { return FStop || FGeneration.load(std::memory_order_acquire) != Seen; });
      if (FStop) return;
      Now = FGeneration.load(std::memory_order_acquire);
    }
    Seen = Now;
    // The job's fields were set before the counter moved on, and stay as
    // they are until every part of it has finished.
    Worked = Part < FParts;
    if (Worked) RunPart(Part);
    if (FPending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard<std::mutex> Lock(FMutex);
      FDone.notify_one();
    }
  }
}

TWorkerPool& TWorkerPool::Shared() {
  static TWorkerPool Pool(ThreadCountFromEnvironment(), std::getenv("MASSSPRING_THREADS") == nullptr ||
                                                            *std::getenv("MASSSPRING_THREADS") == '\0');
  return Pool;
}

int CoreCount() { return GrantedCpuCount(); }

int ThreadCountFromText(const char* Text) {
  if (Text == nullptr || *Text == '\0') return CoreCount();
  const std::string S(Text);
  std::size_t I = 0;
  while (I < S.size() && S[I] == ' ') ++I;
  const std::size_t First = I;
  long long Value = 0;
  while (I < S.size() && S[I] >= '0' && S[I] <= '9' && Value <= TWorkerPool::MaxThreads) {
    Value = Value * 10 + (S[I] - '0');
    ++I;
  }
  const bool Digits = I > First;
  while (I < S.size() && S[I] == ' ') ++I;
  if (!Digits || I != S.size() || Value < 1 || Value > TWorkerPool::MaxThreads)
    throw EConvertError("Premenná prostredia MASSSPRING_THREADS má hodnotu „" + S +
                        "“: počet vlákien musí byť celé číslo od 1 do " +
                        std::to_string(TWorkerPool::MaxThreads) + ".");
  return int(Value);
}

int ThreadCountFromEnvironment() { return ThreadCountFromText(std::getenv("MASSSPRING_THREADS")); }
