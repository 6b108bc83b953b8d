#!/usr/bin/env python3
"""Rounds of Google Benchmark binaries on one thread and both cores in turn.

  bench/rounds.py ROUNDS FILTER BINARY...

Runs every BINARY with --benchmark_filter=FILTER, once with
MASSSPRING_THREADS=1 and once with 2, all held to the CPUs of $CPUS
(default 2,3) with taskset, ROUNDS times over, the binaries taking turns
within each round, so that all are timed in the same minutes of a shared
machine. Prints, for each benchmark and binary, the best real time of the
rounds and the median in brackets, and the two-thread time over the
one-thread time.
"""
import json
import os
import subprocess
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    rounds, pattern, binaries = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    cpus = os.environ.get("CPUS", "2,3")
    times = {}
    names = []
    for _ in range(rounds):
        for binary in binaries:
            for threads in (1, 2):
                env = dict(os.environ, MASSSPRING_THREADS=str(threads))
                out = subprocess.run(
                    ["taskset", "-c", cpus, binary, "--benchmark_min_time=0.2",
                     "--benchmark_filter=" + pattern, "--benchmark_format=json"],
                    env=env, capture_output=True, text=True, check=True).stdout
                for result in json.loads(out)["benchmarks"]:
                    if result["name"] not in names:
                        names.append(result["name"])
                    times.setdefault((result["name"], binary, threads), []).append(result["real_time"])
    for name in names:
        print(name)
        for binary in binaries:
            one = sorted(times[(name, binary, 1)])
            two = sorted(times[(name, binary, 2)])
            best1, best2 = one[0], two[0]
            mid1, mid2 = one[len(one) // 2], two[len(two) // 2]
            print(f"  {binary}: one {best1:.1f} ({mid1:.1f}), both {best2:.1f} ({mid2:.1f}), "
                  f"both / one {best2 / best1:.2f} ({mid2 / mid1:.2f})")


if __name__ == "__main__":
    main()
