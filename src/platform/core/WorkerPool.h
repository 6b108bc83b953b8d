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
// Written over the standard library (threads, a mutex and two condition
// variables): a job is a handful of parts per animation tick, so what counts
// is a short hand-over, not a scheduler; nothing else to install, and it runs
// unchanged under the sanitizers.
#include <atomic>
#include <chrono>
#include <condition_variable>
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

  // The threads jobs are cut for now: Threads(), or fewer for a while when
  // the times of the last jobs showed that a thread did not help (another
  // program holds its processor: the job took as long on all its threads as
  // its parts' processor time would have on one thread fewer). Every result
  // is the same at any count; only the time differs.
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
  // Learns from a job of Parts parts that took Wall seconds whether its
  // threads helped, and sets InUse().
  void Judge(int Parts, double Wall);
  // After a while with fewer threads, one more; whether it was so.
  bool TryMore(std::chrono::steady_clock::time_point Now);

  bool FAdapts;
  int FInUse;
  // What the last jobs showed: of FJudged jobs of InUse() parts, FSlow took
  // longer than their parts' work would have on a thread fewer.
  int FJudged = 0;
  int FSlow = 0;
  std::chrono::steady_clock::time_point FFewerUntil{};
  std::vector<double> FCpuSeconds;  // of each part of the job in hand

  int FThreads;
  std::vector<std::thread> FWorkers;
  std::mutex FMutex;
  std::condition_variable FStart;
  std::condition_variable FDone;
  // The job in hand: changed only under FMutex while no part runs.
  std::atomic<unsigned> FGeneration{0};
  int FParts = 0;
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
