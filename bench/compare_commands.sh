#!/usr/bin/env bash
# What a command costs in several builds side by side: bench_ExternalCommand (the same bench
# source compiled into each tree, e.g. an older commit's worktree with
# bench/ExternalCommandBench.cpp copied in), each benchmark in a process of its own (so the
# 100 MiB that the large runs hold is only theirs), ROUNDS times (default 5), the builds
# alternated within every round, each run pinned to one CPU (CPU, default 0). Prints, per
# benchmark, the medians of each build's CPU time of the benchmark's own process, of the CPU
# time of every process of a call (its own and the waited-for processes it started: the
# middle process, the shell, the command) and of the wall time, and their ratios to the first
# build's.
#
# usage: bench/compare_commands.sh BUILD_DIR...      (each holding bench/bench_ExternalCommand)
#   BENCHMARKS: the benchmarks (default: executeCommand and getCommandOutput of `true` and of
#   `seq 1000`, in a small process and in one holding 100 MiB more)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/bench_lib.sh
. "$here/bench_lib.sh"
side_by_side bench/bench_ExternalCommand "$@"
benchmarks=${BENCHMARKS:-"BM_ExecuteCommand/0/0 BM_ExecuteCommand/1/0 BM_GetCommandOutput/0/0 BM_GetCommandOutput/1/0
  BM_ExecuteCommand/0/100 BM_ExecuteCommand/1/100 BM_GetCommandOutput/0/100 BM_GetCommandOutput/1/100"}

for ((round = 1; round <= rounds; round++)); do
  for name in $benchmarks; do
    for i in "${!builds[@]}"; do
      taskset -c "$cpu" "${builds[$i]}/bench/bench_ExternalCommand" --benchmark_filter="^$name(/|\$)" \
        --benchmark_min_time="$min_time" --benchmark_format=json >"$work/$i-$round-${name//\//_}.json" 2>/dev/null
    done
  done
done

/usr/bin/python3 - "$work" "${builds[@]}" <<'PY'
import json, statistics, sys, glob, os
work, builds = sys.argv[1], sys.argv[2:]
cpu, every, wall, labels = {}, {}, {}, {}
for i in range(len(builds)):
    for path in sorted(glob.glob(os.path.join(work, f"{i}-*.json"))):
        for b in json.load(open(path))["benchmarks"]:
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]]
            cpu.setdefault((b["name"], i), []).append(b["cpu_time"] * scale)
            # child_cpu_ms: the children's CPU per call, counted by the bench itself.
            every.setdefault((b["name"], i), []).append(b["cpu_time"] * scale + b.get("child_cpu_ms", 0.0))
            wall.setdefault((b["name"], i), []).append(b["real_time"] * scale)
            labels[b["name"]] = b.get("label", "")
names = sorted(labels, key=lambda n: (int(n.split("/")[2]), n.split("/")[0], int(n.split("/")[1])))
runs = len(cpu[(names[0], 0)])
print(f"medians over {runs} alternated runs, ms per call; ratios to {builds[0]}")
for i, b in enumerate(builds):
    print(f"build {i}: {b}")
columns = [("CPU own", cpu), ("CPU all", every), ("wall", wall)]
head = ["benchmark", "MiB held"] + [f"{t} {i}" for t, _ in columns for i in range(len(builds))]
head += [f"{t} ratio {i}" for t, _ in columns for i in range(1, len(builds))]
print("| " + " | ".join(head) + " |")
print("|" + "---|" * len(head))
for n in names:
    row = [f"{n.split('/')[0]} `{labels[n]}`", n.split("/")[2]]
    medians = [[statistics.median(m[(n, i)]) for i in range(len(builds))] for _, m in columns]
    row += [f"{x:.3f}" for m in medians for x in m]
    row += [f"{x / m[0]:.2f}" for m in medians for x in m[1:]]
    print("| " + " | ".join(row) + " |")
PY
