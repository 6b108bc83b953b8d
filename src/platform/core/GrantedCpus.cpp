#include "platform/core/GrantedCpus.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// The whole of a small file; false when it cannot be read.
bool ReadSmallFile(const std::string& Name, std::string& Text) {
  std::ifstream File(Name);
  if (!File) return false;
  std::ostringstream Bytes;
  Bytes << File.rdbuf();
  Text = Bytes.str();
  return true;
}

std::vector<std::string> Split(const std::string& Text, char By) {
  std::vector<std::string> Pieces;
  std::string Piece;
  std::istringstream In(Text);
  while (std::getline(In, Piece, By)) Pieces.push_back(Piece);
  return Pieces;
}

bool HasToken(const std::string& List, const std::string& Token) {
  const std::vector<std::string> Tokens = Split(List, ',');
  return std::find(Tokens.begin(), Tokens.end(), Token) != Tokens.end();
}

// A whole number and nothing else but white space around it.
bool ReadInteger(const std::string& Text, long long& Value) {
  std::istringstream In(Text);
  if (!(In >> Value)) return false;
  In >> std::ws;
  return In.eof();
}

// A mount of a control group hierarchy: the group it shows at its mount
// point (a container sees its own group as "/"), where, of which type, and
// its options (the controllers, for the older hierarchy).
struct TCgroupMount {
  std::string Root, Point, Type, Options;
};

std::vector<TCgroupMount> CgroupMounts(const std::string& MountInfo) {
  // "36 25 0:31 / /sys/fs/cgroup/cpu rw,relatime shared:9 - cgroup cgroup rw,cpu"
  std::vector<TCgroupMount> Mounts;
  for (const std::string& Line : Split(MountInfo, '\n')) {
    std::istringstream In(Line);
    std::vector<std::string> Fields;
    for (std::string Field; In >> Field;) Fields.push_back(Field);
    const auto Dash = std::find(Fields.begin(), Fields.end(), "-");
    if (Fields.size() < 5 || Dash == Fields.end() || Fields.end() - Dash < 4) continue;
    const std::string& Type = Dash[1];
    if (Type == "cgroup" || Type == "cgroup2") Mounts.push_back({Fields[3], Fields[4], Type, Dash[3]});
  }
  return Mounts;
}

// The folders of group Path and of every group above it, up to the mount
// point, below Root; none when the group is not under the mount's own.
std::vector<std::string> GroupFolders(const std::string& Root, const TCgroupMount& Mount, std::string Path) {
  if (Mount.Root != "/") {
    if (Path.compare(0, Mount.Root.size(), Mount.Root) != 0) return {};
    Path.erase(0, Mount.Root.size());
  }
  std::vector<std::string> Folders;
  for (;;) {
    while (!Path.empty() && Path.back() == '/') Path.pop_back();
    Folders.push_back(Root + Mount.Point + Path);
    if (Path.empty()) return Folders;
    Path.erase(Path.rfind('/') == std::string::npos ? 0 : Path.rfind('/'));
  }
}

// The least of two limits in CPUs, 0 standing for none.
int Tighter(int A, int B) { return A == 0 ? B : B == 0 ? A : std::min(A, B); }

}  // namespace

int AffinityCpuCount() {
#if defined(__linux__)
  // A mask large enough for any machine: the fixed cpu_set_t holds 1,024.
  for (int Cpus = 1024; Cpus <= (1 << 16); Cpus *= 4) {
    cpu_set_t* Set = CPU_ALLOC(std::size_t(Cpus));
    if (Set == nullptr) return 0;
    const std::size_t Size = CPU_ALLOC_SIZE(std::size_t(Cpus));
    CPU_ZERO_S(Size, Set);
    const bool Read = sched_getaffinity(0, Size, Set) == 0;
    const int Count = Read ? CPU_COUNT_S(Size, Set) : 0;
    CPU_FREE(Set);
    if (Read) return Count;
  }
#endif
  return 0;
}

int QuotaCpus(long long Quota, long long Period) {
  if (Quota <= 0 || Period <= 0) return 0;
  const long long Cpus = (Quota + Period - 1) / Period;
  return int(std::min<long long>(Cpus, 1 << 20));
}

int CpuMaxCpus(const std::string& Text) {
  // "QUOTA PERIOD", the quota "max" for none.
  std::istringstream In(Text);
  std::string Quota;
  long long Period = 0;
  if (!(In >> Quota >> Period)) return 0;
  long long Value = 0;
  if (Quota == "max" || !ReadInteger(Quota, Value)) return 0;
  return QuotaCpus(Value, Period);
}

int CgroupCpuLimit(const std::string& Root) {
  std::string Groups, MountInfo;
  if (!ReadSmallFile(Root + "/proc/self/cgroup", Groups) || !ReadSmallFile(Root + "/proc/self/mountinfo", MountInfo))
    return 0;
  const std::vector<TCgroupMount> Mounts = CgroupMounts(MountInfo);
  int Limit = 0;
  // "0::/user.slice/session.scope" (unified) or "4:cpu,cpuacct:/batch" (older).
  for (const std::string& Line : Split(Groups, '\n')) {
    const std::size_t First = Line.find(':'), Second = Line.find(':', First + 1);
    if (First == std::string::npos || Second == std::string::npos) continue;
    const std::string Controllers = Line.substr(First + 1, Second - First - 1);
    const std::string Path = Line.substr(Second + 1);
    const bool Unified = Line.compare(0, First, "0") == 0 && Controllers.empty();
    if (!Unified && !HasToken(Controllers, "cpu")) continue;
    for (const TCgroupMount& Mount : Mounts) {
      if (Unified ? Mount.Type != "cgroup2" : Mount.Type != "cgroup" || !HasToken(Mount.Options, "cpu")) continue;
      for (const std::string& Folder : GroupFolders(Root, Mount, Path)) {
        std::string Text, QuotaText, PeriodText;
        long long Quota = 0, Period = 0;
        if (Unified) {
          if (ReadSmallFile(Folder + "/cpu.max", Text)) Limit = Tighter(Limit, CpuMaxCpus(Text));
        } else if (ReadSmallFile(Folder + "/cpu.cfs_quota_us", QuotaText) &&
                   ReadSmallFile(Folder + "/cpu.cfs_period_us", PeriodText) && ReadInteger(QuotaText, Quota) &&
                   ReadInteger(PeriodText, Period)) {
          Limit = Tighter(Limit, QuotaCpus(Quota, Period));
        }
      }
    }
  }
  return Limit;
}

int GrantedCpuCount() {
  int Cpus = AffinityCpuCount();
  if (Cpus <= 0) Cpus = int(std::thread::hardware_concurrency());
  return std::max(1, Tighter(Cpus, CgroupCpuLimit()));
}
