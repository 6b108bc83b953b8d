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
// The jobs a count is judged by; how often a neighbouring count is tried;
// how much faster it must be to be kept (a margin against the noise).
constexpr int JobsJudged = 16;
constexpr std::chrono::milliseconds TryEvery(100);
constexpr double BetterBy = 1.05;
// The kinds of job told apart (the program has a handful).
constexpr std::size_t MaxKinds = 16;

}  // namespace

TWorkerPool::TWorkerPool(int Threads, bool Adapts)
    : FAdapts(Adapts),
      FThreads(std::clamp(Threads, 1, MaxThreads)),
      FStarts(std::size_t(FThreads)),
      FErrors(std::size_t(FThreads)) {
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
  FWoken.assign(std::size_t(FThreads), 0);
  for (auto* Kinds : {&FKinds, &FBaseKinds, &FHotKinds, &FBaseHotKinds, &FEndedKinds, &FEndedHotKinds})
    Kinds->reserve(MaxKinds);
}

TWorkerPool::~TWorkerPool() {
  {
    std::lock_guard<std::mutex> Lock(FMutex);
    FStop = true;
  }
  for (int Part = 1; Part < FThreads; ++Part) FStarts[std::size_t(Part)].notify_one();
  for (std::thread& Worker : FWorkers) Worker.join();
}

int TWorkerPool::PartsFor(long long Items, long long MinimumPerPart) {
  // Down to one thread, the question is what tells the time to try two
  // again: a job cut into one part never reaches the pool.
  if (FInUse == 1 && FThreads > 1 && !FTrying && std::chrono::steady_clock::now() >= FNextTry) {
    FBase = 1;
    FBaseSpeed = 1;
    FBaseKinds.clear();
    FKinds.clear();
    FBaseHotKinds.clear();
    FHotKinds.clear();
    FInUse = 2;
    FTrying = true;
  }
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

void TWorkerPool::Judge(int Parts, double Wall) {
  if (!FAdapts || Parts < 2 || !(Wall > 0)) return;
  double Work = 0;
  for (int Part = 0; Part < Parts; ++Part) Work += FCpuSeconds[std::size_t(Part)];
  if (Work < ShortestJudged) return;
  // Each kind's time, wake-ups and all: a count whose threads must be woken
  // for a job every time (a job of more parts than the others keep busy)
  // pays for them in that job's time.
  FJudgedParts = std::max(FJudgedParts, Parts);
  AddKind(FKinds, FInvoke, Wall);
  // A job that had to wake a sleeping worker tells what the wake-up costs
  // (the spin's matter), not whether the threads' processors are free:
  // the speed-up leaves it out.
  for (int Part = 1; Part < Parts; ++Part)
    if (FWoken[std::size_t(Part)]) return;
  // The speed-up: the parts' processor time (about what one thread would
  // take) over the time the job took. Jobs of fewer parts than InUse()
  // count too (a scene of a few thousand vertices is cut into fewer parts
  // than a large machine has threads).
  AddKind(FHotKinds, FInvoke, Wall);
  FWork += Work;
  FWall += Wall;
  if (++FJudged < JobsJudged) return;
  const double Speed = FWork / FWall;
  const int Largest = FJudgedParts;
  FJudged = FJudgedParts = 0;
  FWork = FWall = 0;
  // The period's kinds move aside (their room cycles through the four
  // lists: nothing is allocated once each has room for every kind).
  FEndedKinds.swap(FKinds);
  FEndedHotKinds.swap(FHotKinds);
  FKinds.clear();
  FHotKinds.clear();
  const auto Now = std::chrono::steady_clock::now();
  if (FTrying) {
    // A neighbouring count tried: fewer threads kept when no slower, more
    // only when clearly faster; by the speed-up where no kind compares.
    FTrying = false;
    // Fewer threads by all jobs' times (they save the wake-ups of threads
    // woken for one job each time), more by those of jobs that woke none
    // (a thread just taken into use sleeps until its first part).
    const bool Fewer = FInUse < FBase;
    const double Faster = Fewer ? FasterBy(FEndedKinds, FBaseKinds) : FasterBy(FEndedHotKinds, FBaseHotKinds);
    bool Keep;
    if (!Fewer && Largest < FInUse)
      Keep = false;  // more threads than any job had parts for change nothing
    else if (Faster > 0)
      Keep = Fewer ? Faster >= 1 : Faster > BetterBy;
    else
      Keep = Speed > FBaseSpeed * BetterBy;
    if (!Keep) FInUse = FBase;
    // After a change the next tries come soon again (the work may have
    // changed: another scene), after none ever more seldom.
    FTryAfter = Keep ? FirstTryAfter : std::min<std::chrono::steady_clock::duration>(TryEvery, FTryAfter * 3 / 2);
    FNextTry = Now + FTryAfter;
    return;
  }
  if (Now < FNextTry) return;
  FNextTry = Now + FTryAfter;
  // Half as many or twice as many: a large machine's count is found in a
  // few tries. Fewer than the jobs had parts, which may be fewer than the
  // count in use; more only when they had as many parts as threads (else
  // more would change nothing).
  const int Used = std::min(FInUse, Largest);
  FDown = !FDown;
  const bool Up = FInUse < FThreads && Largest >= FInUse && !(FDown && Used > 1);
  if (!Up && Used <= 1) return;
  const int Count = Up ? std::min(FThreads, FInUse * 2)
                       : std::max(1, std::min(Used - 1, Used / 2));
  if (Count == 1) {
    // One thread does the work in the time it takes: a speed-up of 1.
    if (Speed * BetterBy < 1) FInUse = 1;
    return;
  }
  FBase = FInUse;
  FBaseSpeed = Speed;
  FBaseKinds.swap(FEndedKinds);
  FBaseHotKinds.swap(FEndedHotKinds);
  FInUse = Count;
  FTrying = true;
}

void TWorkerPool::AddKind(std::vector<TKindTime>& Kinds, TInvoke Kind, double Wall) {
  const auto Found = std::find_if(Kinds.begin(), Kinds.end(), [&](const TKindTime& K) { return K.Kind == Kind; });
  if (Found != Kinds.end()) {
    Found->Wall += Wall;
    ++Found->Jobs;
  } else if (Kinds.size() < MaxKinds) {
    Kinds.push_back({Kind, Wall, 1});
  }
}

double TWorkerPool::FasterBy(const std::vector<TKindTime>& Tried, const std::vector<TKindTime>& Base) {
  double TriedWall = 0, BaseWall = 0;
  for (const TKindTime& T : Tried)
    for (const TKindTime& B : Base)
      if (T.Kind == B.Kind) {
        TriedWall += T.Wall;
        BaseWall += B.Wall / B.Jobs * T.Jobs;
      }
  return TriedWall > 0 ? BaseWall / TriedWall : 0;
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
    FInvoke = Invoke;
    FContext = Context;
    std::fill(FErrors.begin(), FErrors.end(), nullptr);
    // Only the workers with a part answer: one without reads nothing but
    // the job's word, so none waits for a worker that has nothing to do
    // (and may not even run, on a processor another program holds).
    FPending.store(Parts - 1, std::memory_order_relaxed);
    const std::uint64_t Next = (FJob.load(std::memory_order_relaxed) >> PartsBits) + 1;
    FJob.store(Next << PartsBits | std::uint64_t(Parts), std::memory_order_release);
  }
  // Only the workers with a part are woken, if they sleep: the others
  // would wake just to find nothing to do, on processors the parts need.
  for (int Part = 1; Part < Parts; ++Part) FStarts[std::size_t(Part)].notify_one();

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
  std::uint64_t Seen = 0;
  bool Worked = false;  // had a part of the last job
  for (;;) {
    std::uint64_t Now = Seen;
    bool Woken = false;
    if (!SpinFor(Worked ? WorkerSpin : IdleSpin,
                 [&] { return (Now = FJob.load(std::memory_order_acquire)) != Seen; })) {
      std::unique_lock<std::mutex> Lock(FMutex);
      FStarts[std::size_t(Part)].wait(Lock, [&] { return FStop || FJob.load(std::memory_order_acquire) != Seen; });
      if (FStop) return;
      Now = FJob.load(std::memory_order_acquire);
      Woken = true;
    }
    Seen = Now;
    // A worker with a part: the job's fields were set before its word, and
    // stay as they are until every part of it has finished, so the next job
    // comes only after this one's answer. A worker without one may see a
    // later job's word than the next; it has no part in the jobs between.
    Worked = Part < int(Now & PartsMask);
    if (!Worked) continue;
    FWoken[std::size_t(Part)] = Woken;
    RunPart(Part);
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
