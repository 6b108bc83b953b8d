#pragma once
// A pool of worker threads (a thread pool), made once and kept for the life
// of the program, that cuts a job into parts and runs them side by side
// (fork-join: Run returns when all parts are done). The calling thread
// runs part 0 itself, so a pool of one thread has no workers and runs every
// job straight in the caller, with no locking and no waiting.
//
// The thread count of the program's pool comes from the environment variable
// MASSSPRING_THREADS (a whole number from 1 to 256); when it is not set, the
// pool uses the processors the system grants the process (GrantedCpus.h).
//
// Written over the standard library (threads, a mutex and condition
// variables): a job is a handful of parts per animation tick, so what counts
// is a short hand-over, not a scheduler; nothing else to install, and it runs
// unchanged under the sanitizers.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

class TWorkerPool {
 public:
  static constexpr int MaxThreads = 256;

  // Threads counts the calling thread; it is cut to 1 .. MaxThreads, and to
  // the threads the system lets the process start. A pool that Adapts
  // leaves threads out for a while when they do not help (InUse()); one
  // that does not always cuts jobs for Threads().
  explicit TWorkerPool(int Threads, bool Adapts = false);
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  int Threads() const { return FThreads; }

  // The threads jobs are cut for now: at first Threads(); a pool that
  // adapts now and then tries fewer or more threads for a few jobs and
  // compares each kind of job (its task: the step's, the drawing's) with
  // the same kind's time at the count before. Fewer threads are kept when
  // they are no slower, more only when clearly faster (when another
  // program holds a processor, fewer threads are faster; where the work
  // does not grow with more, they only cost power). The speed-up (the
  // parts' processor time over the time they took) decides where no kind
  // compares (from one thread, whose jobs never reach the pool). Every
  // result is the same at any count; only the time differs.
  int InUse() const { return FInUse; }

  // How many parts a job of Items items is best cut into so that every part
  // has at least MinimumPerPart items: 1 .. InUse(). Small jobs stay whole,
  // on the calling thread. Asked a while after a thread was left out, it
  // takes one more into use again.
  int PartsFor(long long Items, long long MinimumPerPart);

  // Runs Task(Part) for every Part in 0 .. Parts - 1 (Parts is cut to
  // 1 .. Threads()), part 0 on the calling thread and each other part on a
  // worker of its own, and returns when every part has finished. When parts
  // throw, the exception of the lowest such part is passed on after all
  // parts have finished. Jobs run one at a time: Run is not for calling from
  // two threads at once, nor from inside a part.
  template <typename TTask>
  void Run(int Parts, TTask&& Task) {
    using TPlain = std::remove_reference_t<TTask>;
    RunParts(
        Parts, [](void* Context, int Part) { (*static_cast<TPlain*>(Context))(Part); },
        const_cast<void*>(static_cast<const void*>(&Task)));
  }

  // The program's pool, made on first use with ThreadCountFromEnvironment()
  // threads; it adapts its count unless MASSSPRING_THREADS sets one. Raises
  // what ThreadCountFromEnvironment raises (and makes no pool).
  static TWorkerPool& Shared();

 private:
  using TInvoke = void (*)(void* Context, int Part);
  void RunParts(int Parts, TInvoke Invoke, void* Context);
  void WorkerLoop(int Part);
  // Runs part Part of the job in hand, noting its processor time.
  void RunPart(int Part);
  // Learns from a job of Parts parts that took Wall seconds how much its
  // threads helped, and sets InUse().
  void Judge(int Parts, double Wall);

  bool FAdapts;
  int FInUse;
  // The jobs judged at the count in use: FJudged of them (of at most
  // FJudgedParts parts), their parts' processor time and their time.
  int FJudged = 0;
  int FJudgedParts = 0;
  double FWork = 0, FWall = 0;
  // A neighbouring count being tried (FInUse) against FBase, whose speed-up
  // was FBaseSpeed; the next try, and whether it goes down.
  bool FTrying = false;
  int FBase = 1;
  double FBaseSpeed = 1;
  std::chrono::steady_clock::time_point FNextTry{};
  // From a try to the next: the first come sooner, so that a large
  // machine's count is found in the first few tenths of a second (10 ms,
  // then half as long again after each try, up to a tenth of a second),
  // and so do those after a try that changed the count.
  static constexpr std::chrono::milliseconds FirstTryAfter{10};
  std::chrono::steady_clock::duration FTryAfter = FirstTryAfter;
  bool FDown = false;
  // The time of each kind of job judged at the count in use, and at the
  // count a try is compared with.
  struct TKindTime {
    TInvoke Kind;
    double Wall;
    int Jobs;
  };
  // Of all jobs (wake-ups and all: what fewer threads save), and of those
  // that woke no worker (what more threads gain, once awake).
  std::vector<TKindTime> FKinds, FBaseKinds, FHotKinds, FBaseHotKinds;
  std::vector<TKindTime> FEndedKinds, FEndedHotKinds;  // of the period just ended
  static void AddKind(std::vector<TKindTime>& Kinds, TInvoke Kind, double Wall);
  // The time the jobs of Tried would take at the speed of the same kinds in
  // Base, over their time in Tried; 0 when no kind is in both.
  static double FasterBy(const std::vector<TKindTime>& Tried, const std::vector<TKindTime>& Base);
  std::vector<double> FCpuSeconds;  // of each part of the job in hand
  std::vector<char> FWoken;         // whether its worker slept before it

  int FThreads;
  std::vector<std::thread> FWorkers;
  std::mutex FMutex;
  std::vector<std::condition_variable> FStarts;  // one a worker, by its part
  std::condition_variable FDone;
  // The job in hand: changed only under FMutex while no part runs. Its
  // word holds the jobs' count above PartsBits bits of its parts.
  static constexpr int PartsBits = 16;
  static constexpr std::uint64_t PartsMask = (std::uint64_t(1) << PartsBits) - 1;
  static_assert(MaxThreads <= PartsMask);
  std::atomic<std::uint64_t> FJob{0};
  TInvoke FInvoke = nullptr;
  void* FContext = nullptr;
  std::atomic<int> FPending{0};
  bool FStop = false;
  std::vector<std::exception_ptr> FErrors;
};

// The first and one past the last of Count items that part Part of Parts
// holds: the parts are consecutive, in order, and differ by at most one item.
inline std::pair<int, int> PartRange(int Count, int Part, int Parts) {
  const long long Begin = (long long)Count * Part / Parts;
  const long long End = (long long)Count * (Part + 1) / Parts;
  return {int(Begin), int(End)};
}

// The thread count that the text of MASSSPRING_THREADS asks for: null or
// empty gives CoreCount(); else a whole number from 1 to MaxThreads with
// optional spaces around it. Raises EConvertError naming the variable and
// quoting the text for anything else.
int ThreadCountFromText(const char* Text);
int ThreadCountFromEnvironment();
// The processors the system grants the process (at least 1).
int CoreCount();
