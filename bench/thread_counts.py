#!/usr/bin/env python3
"""The program's own thread count against fixed counts, on the same CPUs.

  bench/thread_counts.py ROUNDS CPUS COUNTS FILTER BINARY

Runs BINARY (a Google Benchmark program) with --benchmark_filter=FILTER held
to CPUS with taskset ("all": not held), once without MASSSPRING_THREADS (the
count the program chooses from what the system grants) and once with each
of COUNTS (comma separated, e.g. 1,2,3), the runs taking turns within each
of ROUNDS rounds, so that all are timed in the same minutes of a shared
machine. Prints for each benchmark the best real time of the rounds of each
count and the median in brackets, and the default's best and median over
those of the best fixed count.

  bench/thread_counts.py 5 4,5 1,2 'BM_TickShownOver/vertices:(1000|10000|40000)/labels:1' build/bench/bench_scene
"""
import json
import os
import subprocess
import sys


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    rounds, cpus, counts, pattern, binary = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
    runs = ["default"] + counts.split(",")
    times = {}
    names = []
    for _ in range(rounds):
        for run in runs:
            env = dict(os.environ)
            env.pop("MASSSPRING_THREADS", None)
            if run != "default":
                env["MASSSPRING_THREADS"] = run
            command = [binary, "--benchmark_min_time=0.2", "--benchmark_filter=" + pattern,
                       "--benchmark_format=json"]
            if cpus != "all":
                command = ["taskset", "-c", cpus] + command
            out = subprocess.run(command, env=env, capture_output=True, text=True, check=True).stdout
            for result in json.loads(out)["benchmarks"]:
                if result["name"] not in names:
                    names.append(result["name"])
                times.setdefault((result["name"], run), []).append(result["real_time"])
    unit = "us"
    print(f"CPUs {cpus}, {rounds} rounds; real time in {unit}, best (median)")
    for name in names:
        best = {run: sorted(times[(name, run)])[0] for run in runs}
        middle = {run: sorted(times[(name, run)])[len(times[(name, run)]) // 2] for run in runs}
        fixed = min(runs[1:], key=lambda run: best[run])
        cells = "  ".join(f"{run}: {best[run]:.0f} ({middle[run]:.0f})" for run in runs)
        print(f"{name}\n  {cells}\n  default / best fixed ({fixed}): {best['default'] / best[fixed]:.2f} "
              f"({middle['default'] / middle[fixed]:.2f})")


if __name__ == "__main__":
    main()
