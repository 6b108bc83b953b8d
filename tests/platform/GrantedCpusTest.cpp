// The processors the system grants: the affinity mask a thread sets for
// itself, and the control groups' quotas read from folders laid out as
// /proc and /sys are.
#include <gtest/gtest.h>
#include <sched.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/GrantedCpus.h"
#include "platform/core/WorkerPool.h"

namespace {

// The CPUs of the calling thread's mask, in order.
std::vector<int> MaskCpus() {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  std::vector<int> Cpus;
  // Pid 0 asks for the calling thread's own mask. If the call fails the list stays empty, which
  // the test below catches before it uses the list.
  if (sched_getaffinity(0, sizeof Set, &Set) != 0) return Cpus;
  for (int Cpu = 0; Cpu < CPU_SETSIZE; ++Cpu)
    if (CPU_ISSET(Cpu, &Set)) Cpus.push_back(Cpu);
  return Cpus;
}

// Replaces the mask of the calling thread only, so other threads keep theirs. An empty list makes
// an empty mask, which the kernel refuses, and the result is then false.
bool HoldTo(const std::vector<int>& Cpus) {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  for (int Cpu : Cpus) CPU_SET(Cpu, &Set);
  return sched_setaffinity(0, sizeof Set, &Set) == 0;
}

TEST(GrantedCpus, TheDefaultThreadCountFollowsTheAffinityMaskAThreadSetsForItself) {
  const std::vector<int> Cpus = MaskCpus();
  ASSERT_FALSE(Cpus.empty());
  EXPECT_EQ(AffinityCpuCount(), int(Cpus.size()));
  // On a thread of its own, so that the test program keeps its mask.
  std::thread([&] {
    // One CPU first, then two: the second round widens the mask again, which a thread may do
    // without privileges as long as the CPUs come from the mask it started with.
    for (std::size_t Held : {std::size_t(1), std::size_t(2)}) {
      // With a single CPU in the starting mask the round for two is left out.
      if (Held > Cpus.size()) continue;
      // A failed ASSERT returns from the lambda only, so the thread still ends normally and is
      // joined.
      ASSERT_TRUE(HoldTo(std::vector<int>(Cpus.begin(), Cpus.begin() + std::ptrdiff_t(Held))));
      // The kernel can narrow a requested mask without reporting an error, so the mask is read
      // back before the counts are compared with it.
      ASSERT_EQ(MaskCpus().size(), Held);
      EXPECT_EQ(AffinityCpuCount(), int(Held));
      // The machine running the test may have a quota of its own, so the expected count is the
      // smaller of the two: two CPUs held with a quota of 1 give 1, with a quota of 3 give 2. A
      // quota of 0 means no limit.
      const int Quota = CgroupCpuLimit();
      const int Granted = Quota > 0 && Quota < int(Held) ? Quota : int(Held);
      EXPECT_EQ(GrantedCpuCount(), Granted);
      EXPECT_EQ(ThreadCountFromText(nullptr), Granted);
      EXPECT_EQ(ThreadCountFromText("5"), 5);  // the variable still decides
    }
  }).join();
}

TEST(GrantedCpus, CpuMaxTexts) {
  // Quota over period, rounded up: 250000 / 100000 is 2.5 and gives 3, while 1000 / 100000 still
  // gives 1. "max", a quota or period that is not positive, and text that does not parse all give
  // 0, no limit.
  const std::pair<const char*, int> Cases[] = {
      {"max 100000\n", 0},   {"100000 100000\n", 1}, {"150000 100000\n", 2}, {"250000 100000", 3},
      {"50000 100000\n", 1}, {"1000 100000\n", 1},   {"400000 50000\n", 8},  {"0 100000", 0},
      {"-1 100000", 0},      {"100000 0", 0},        {"", 0},                {"max", 0},
      {"two 100000", 0},     {"1.5 100000", 0},
  };
  for (const auto& [Text, Cpus] : Cases) EXPECT_EQ(CpuMaxCpus(Text), Cpus) << '"' << Text << '"';
}

// A folder laid out as the root of a system: Files maps each path below
// it to its text.
class TCgroupFolder {
 public:
  explicit TCgroupFolder(const std::vector<std::pair<std::string, std::string>>& Files) {
    for (const auto& [Path, Text] : Files) {
      // The paths begin with a slash, so they are joined as strings; the path operator / would
      // drop the root and name the real system's files.
      const std::filesystem::path Name = Root() + Path;
      std::filesystem::create_directories(Name.parent_path());
      // The temporary stream closes at the end of the statement, so the text is on disk before
      // anything reads it.
      std::ofstream(Name) << Text;
    }
  }
  std::string Root() const { return FDir.path().toStdString(); }

 private:
  // Deletes the folder when the object goes, so the object must outlive every read below Root().
  QTemporaryDir FDir;
};

const std::string UnifiedMount = "30 23 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw\n";
const std::string OlderMounts =
    "24 23 0:20 / /sys/fs/cgroup/cpu,cpuacct rw,nosuid shared:5 - cgroup cgroup rw,cpu,cpuacct\n"
    "25 23 0:21 / /sys/fs/cgroup/memory rw,nosuid shared:6 - cgroup cgroup rw,memory\n";
// Built from OlderMounts, which must stay above it: constants in one file are initialised in the
// order they are written.
const std::string HybridMounts = OlderMounts +
    "26 23 0:22 / /sys/fs/cgroup/unified rw,nosuid shared:7 - cgroup2 cgroup2 rw\n";

TEST(GrantedCpus, TheTightestQuotaOfTheGroupAndTheGroupsAboveIt) {
  // Cpus is the smallest rounded-up quota on the way from the group to the mount point, or 0
  // without one. For the mount of /docker/abc, that prefix is taken off the group's path, leaving
  // /worker: 4 CPUs there and 3 at the mount point give 3. The memory case holds files that would
  // give 1 if they were read as a processor limit.
  const struct {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files;
    int Cpus;
  } Cases[] = {
      {"own group, two and a half CPUs",
       {{"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
        {"/proc/self/mountinfo", UnifiedMount},
        {"/sys/fs/cgroup/user.slice/app.scope/cpu.max", "250000 100000\n"},
        {"/sys/fs/cgroup/user.slice/cpu.max", "max 100000\n"}},
       3},
      {"a group above is tighter",
       {{"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
        {"/proc/self/mountinfo", UnifiedMount},
        {"/sys/fs/cgroup/user.slice/app.scope/cpu.max", "max 100000\n"},
        {"/sys/fs/cgroup/user.slice/cpu.max", "100000 100000\n"}},
       1},
      {"no quota anywhere",
       {{"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
        {"/proc/self/mountinfo", UnifiedMount},
        {"/sys/fs/cgroup/user.slice/app.scope/cpu.max", "max 100000\n"}},
       0},
      {"a container sees its own group at the mount point",
       {{"/proc/self/cgroup", "0::/\n"},
        {"/proc/self/mountinfo", "40 35 0:30 / /sys/fs/cgroup ro,nosuid - cgroup2 cgroup2 rw\n"},
        {"/sys/fs/cgroup/cpu.max", "200000 100000\n"}},
       2},
      {"a mount of a group below the root",
       {{"/proc/self/cgroup", "0::/docker/abc/worker\n"},
        {"/proc/self/mountinfo", "40 35 0:30 /docker/abc /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
        {"/sys/fs/cgroup/worker/cpu.max", "400000 100000\n"},
        {"/sys/fs/cgroup/cpu.max", "300000 100000\n"}},
       3},
      {"the older hierarchy's quota and period",
       {{"/proc/self/cgroup", "4:memory:/batch\n3:cpu,cpuacct:/batch\n"},
        {"/proc/self/mountinfo", OlderMounts},
        {"/sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_quota_us", "150000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_period_us", "100000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
       2},
      {"the older hierarchy without a quota",
       {{"/proc/self/cgroup", "3:cpu,cpuacct:/\n"},
        {"/proc/self/mountinfo", OlderMounts},
        {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
       0},
      {"both hierarchies, the unified one limiting",
       {{"/proc/self/cgroup", "3:cpu,cpuacct:/\n0::/ci/job\n"},
        {"/proc/self/mountinfo", HybridMounts},
        {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"},
        {"/sys/fs/cgroup/unified/ci/job/cpu.max", "100000 100000\n"}},
       1},
      {"a memory limit is no processor limit",
       {{"/proc/self/cgroup", "4:memory:/batch\n"},
        {"/proc/self/mountinfo", OlderMounts},
        {"/sys/fs/cgroup/memory/batch/cpu.cfs_quota_us", "100000\n"},
        {"/sys/fs/cgroup/memory/batch/cpu.cfs_period_us", "100000\n"}},
       0},
      {"nothing to read", {}, 0},
  };
  for (const auto& Case : Cases) {
    // A new folder for each case, so that no file of an earlier case can supply a quota.
    const TCgroupFolder Folder(Case.Files);
    EXPECT_EQ(CgroupCpuLimit(Folder.Root()), Case.Cpus) << Case.Name;
  }
}

}  // namespace
