// The worker pool: every part runs once on a thread of its own, a job ends
// only when all its parts have, errors reach the caller, and the thread count
// that MASSSPRING_THREADS asks for, and the threads left out while they do
// not help.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>

#include "platform/core/Exceptions.h"
#include "platform/core/WorkerPool.h"

namespace {

TEST(WorkerPool, RunsEveryPartOnceOnDistinctThreadsJobAfterJob) {
  for (int Threads : {1, 2, 3, 8}) {
    TWorkerPool Pool(Threads);
    EXPECT_EQ(Pool.Threads(), Threads);
    for (int Job = 0; Job < 200; ++Job) {
      // Parts runs from 1 to Threads + 2: with 3 threads the jobs ask for 1 to 5 parts, and 4 and
      // 5 are cut to 3.
      const int Parts = 1 + Job % (Threads + 2);  // also more parts than threads
      const int Expected = std::min(Parts, Threads);
      // Two slots more than threads, so a part number past the cut would still land inside the
      // vector and be counted. Each part writes only its own slot, so plain ints need no lock.
      std::vector<int> Runs(std::size_t(Threads + 2), 0);
      std::vector<std::thread::id> Ids(std::size_t(Threads + 2));
      Pool.Run(Parts, [&](int Part) {
        ++Runs[std::size_t(Part)];
        Ids[std::size_t(Part)] = std::this_thread::get_id();
      });
      // Run returns only after the last part: every count is final here.
      for (int Part = 0; Part < int(Runs.size()); ++Part)
        ASSERT_EQ(Runs[std::size_t(Part)], Part < Expected ? 1 : 0) << Threads << " threads, part " << Part;
      // Part 0 runs on the calling thread itself.
      EXPECT_EQ(Ids[0], std::this_thread::get_id());
      EXPECT_EQ(std::set<std::thread::id>(Ids.begin(), Ids.begin() + Expected).size(), std::size_t(Expected));
    }
  }
}

TEST(WorkerPool, PassesOnTheLowestFailingPartsErrorAfterAllParts) {
  TWorkerPool Pool(4);
  std::atomic<int> Finished{0};
  try {
    Pool.Run(4, [&](int Part) {
      ++Finished;
      // The count goes up before either throw, so failing parts are counted too. The caller must
      // get the error of part 2 even if part 3 fails earlier in time.
      if (Part == 2) throw EOverflow("part 2");
      if (Part == 3) throw EZeroDivide("part 3");
    });
    FAIL() << "no error passed on";
  } catch (const EOverflow& Error) {
    EXPECT_STREQ(Error.what(), "part 2");
  }
  EXPECT_EQ(Finished.load(), 4);
  // The pool goes on working after an error.
  std::atomic<int> Sum{0};
  Pool.Run(4, [&](int Part) { Sum += Part; });
  EXPECT_EQ(Sum.load(), 6);
}

TEST(WorkerPool, WorksWithTheThreadsItCouldStartWhenTheSystemGivesNoMore) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer needs more address space than the limit leaves";
#endif
  // In a child process whose address space leaves room for a few thread
  // stacks only: the pool once waited for ever in its own undoing there.
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    ::alarm(20);  // a pool that waits for ever ends the child by a signal
    rlimit Limit{};
    ::getrlimit(RLIMIT_AS, &Limit);
    // What the process holds now, and about 40 MB more: four or five stacks.
    std::FILE* Status = std::fopen("/proc/self/statm", "r");
    unsigned long Pages = 0;
    if (Status == nullptr || std::fscanf(Status, "%lu", &Pages) != 1) ::_exit(3);
    std::fclose(Status);
    Limit.rlim_cur = rlim_t(Pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(40) << 20);
    if (::setrlimit(RLIMIT_AS, &Limit) != 0) ::_exit(3);
    TWorkerPool Pool(64);
    std::atomic<int> Sum{0};
    Pool.Run(64, [&](int Part) { Sum += Part + 1; });
    const int Threads = Pool.Threads();
    ::_exit(Threads >= 1 && Threads < 64 && Sum.load() == Threads * (Threads + 1) / 2 ? 0 : 1);
  }
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status)) << "ended by signal " << WTERMSIG(Status);
  EXPECT_EQ(WEXITSTATUS(Status), 0);
}

TEST(WorkerPool, PartsForKeepsSmallJobsWhole) {
  TWorkerPool Pool(3);
  // A part must have at least as many items as the second argument: 1999 / 1000 gives 1 part, 2000
  // / 1000 gives 2. No items still make 1 part, and 1000000 / 1000 = 1000 is cut to the 3 threads.
  EXPECT_EQ(Pool.PartsFor(0, 1000), 1);
  EXPECT_EQ(Pool.PartsFor(1999, 1000), 1);
  EXPECT_EQ(Pool.PartsFor(2000, 1000), 2);
  EXPECT_EQ(Pool.PartsFor(1000000, 1000), 3);
  EXPECT_EQ(TWorkerPool(1).PartsFor(1000000, 1), 1);
}

TEST(WorkerPool, PartRangesAreConsecutiveAndCoverEveryItem) {
  for (int Count : {0, 1, 7, 100, 1001})
    for (int Parts : {1, 2, 3, 8}) {
      int Next = 0;
      for (int Part = 0; Part < Parts; ++Part) {
        const auto [Begin, End] = PartRange(Count, Part, Parts);
        // Each range starts where the one before ended, which with the last check against Count
        // rules out gaps and overlaps. 7 items in 3 parts give 2 or 3 each; 1 item in 8 parts
        // leaves seven ranges empty.
        EXPECT_EQ(Begin, Next);
        EXPECT_LE(End - Begin, Count / Parts + 1);
        EXPECT_GE(End - Begin, Count / Parts);
        Next = End;
      }
      EXPECT_EQ(Next, Count);
    }
}

TEST(WorkerPool, UsesAThreadFewerForAWhileWhenItDoesNotHelp) {
  // Part 1 waits without working, as a thread whose processor another
  // program holds: the job takes far longer than its work would on part 0
  // alone. A pool that does not adapt (a count the user set) keeps its
  // threads; one that does goes down to one thread fewer than the jobs had
  // parts, also when they had fewer parts than the pool has threads.
  const auto Busy = [](std::chrono::microseconds For) {
    const auto End = std::chrono::steady_clock::now() + For;
    while (std::chrono::steady_clock::now() < End) {
    }
  };
  struct TCase {
    int Threads;
    bool Adapts;
    int InUseAfter;
  };
  for (const TCase& Case : {TCase{2, true, 1}, TCase{2, false, 2}, TCase{4, true, 1}}) {
    SCOPED_TRACE(std::to_string(Case.Threads) + " threads, " + (Case.Adapts ? "adapts" : "keeps its count"));
    TWorkerPool Pool(Case.Threads, Case.Adapts);
    for (int Job = 0; Job < 200 && (Case.Adapts ? Pool.InUse() != Case.InUseAfter : Job < 100); ++Job)
      Pool.Run(std::min(Pool.PartsFor(1000, 1), 2), [&](int Part) {
        if (Part == 0) Busy(std::chrono::microseconds(500));
        else std::this_thread::sleep_for(std::chrono::milliseconds(3));
      });
    EXPECT_EQ(Pool.Threads(), Case.Threads);
    EXPECT_EQ(Pool.InUse(), Case.InUseAfter);
    if (!Case.Adapts) continue;
    EXPECT_EQ(Pool.PartsFor(1000, 1), 1);
    // A while later, it tries one more again, though every job since was
    // cut into one part (which never reaches the pool).
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(Pool.PartsFor(1000, 1), 2);
    EXPECT_EQ(Pool.InUse(), 2);
  }
}

TEST(WorkerPool, KeepsFewerThreadsWhenTheJobsTakeNoLongerOnThem) {
  // Every part works the same 300 us however many parts the job has, as
  // work that does not shrink with more threads: fewer threads do it as
  // fast as four, so the pool comes down from four (its speed-up, the
  // parts' time over the job's, is higher on four, which must not keep
  // them; a try of three may look faster by the noise and stay).
  const auto Busy = [](std::chrono::microseconds For) {
    const auto End = std::chrono::steady_clock::now() + For;
    while (std::chrono::steady_clock::now() < End) {
    }
  };
  TWorkerPool Pool(4, true);
  // Jobs for half a second, then the count most jobs of the next 0.3 s ran
  // at (a try of another count lasts a few jobs).
  std::map<int, int> JobsAt;
  const auto Start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < Start + std::chrono::milliseconds(800)) {
    const int Parts = Pool.PartsFor(1000, 1);
    Pool.Run(Parts, [&](int) { Busy(std::chrono::microseconds(300)); });
    if (std::chrono::steady_clock::now() > Start + std::chrono::milliseconds(500)) ++JobsAt[Parts];
  }
  const auto Most = std::max_element(JobsAt.begin(), JobsAt.end(),
                                     [](const auto& A, const auto& B) { return A.second < B.second; });
  ASSERT_NE(Most, JobsAt.end());
  EXPECT_LT(Most->first, 4);
}

TEST(WorkerPool, ThreadCountFromTheEnvironmentText) {
  EXPECT_EQ(ThreadCountFromText(nullptr), CoreCount());
  EXPECT_EQ(ThreadCountFromText(""), CoreCount());
  const struct {
    const char* Text;
    int Count;
  } Accepted[] = {{"1", 1}, {"2", 2}, {" 8 ", 8}, {"256", 256}, {"007", 7}};
  for (const auto& Case : Accepted) EXPECT_EQ(ThreadCountFromText(Case.Text), Case.Count) << Case.Text;
  // 257 is one past the largest count accepted, the 20-digit number does not fit 64 bits, and a
  // sign is refused even before a valid count.
  for (const char* Text : {"0", "-2", "+2", "257", "99999999999999999999", "two", "2x", "1.5", " "}) {
    try {
      ThreadCountFromText(Text);
      ADD_FAILURE() << "accepted " << Text;
    } catch (const EConvertError& Error) {
      const std::string Message = Error.what();
      EXPECT_NE(Message.find("MASSSPRING_THREADS"), std::string::npos) << Message;
      EXPECT_NE(Message.find(std::string("„") + Text + "“"), std::string::npos) << Message;
    }
  }
}

}  // namespace
