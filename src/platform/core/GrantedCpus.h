#pragma once
// How many processors the system lets this process use: the CPUs of its
// affinity mask (what taskset, a container's cpuset or a batch system
// leaves it) and, where its control group caps its processor time, that
// quota rounded up, whichever is fewer. The processor's own count says
// nothing of either: a process held to 3 of 15 CPUs that starts 15 threads
// has them wait for each other's CPUs at every job.
//
// The quota is read from the control groups the process is in
// (/proc/self/cgroup), under their mount points (/proc/self/mountinfo):
// cpu.max on the unified hierarchy, cpu.cfs_quota_us and cpu.cfs_period_us
// on the older one; the tightest limit of the group and of every group
// above it counts, as the kernel applies them all.
#include <string>

// The CPUs of the calling thread's affinity mask; 0 when it cannot be read.
int AffinityCpuCount();

// The CPUs a quota of Quota microseconds in every Period allows, rounded
// up; 0 for no limit (a quota that is not positive, or no period).
int QuotaCpus(long long Quota, long long Period);

// The text of a cpu.max file ("max 100000", "150000 100000") as CPUs: 0
// for no limit or a text that does not read.
int CpuMaxCpus(const std::string& Text);

// The CPUs the control groups' quotas allow this process, reading the files
// named above below Root (empty for the real ones, a folder of the same
// layout for a test); 0 when no quota limits it.
int CgroupCpuLimit(const std::string& Root = std::string());

// The processors granted: the affinity mask's CPUs (the processor's count
// when the mask cannot be read), cut to the quota; at least 1.
int GrantedCpuCount();
