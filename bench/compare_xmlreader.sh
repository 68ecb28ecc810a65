#!/usr/bin/env bash
# The XML reader of several builds side by side: bench_XmlReader (the same bench source compiled
# into each tree, e.g. an older commit's worktree with bench/XmlReaderBench.cpp copied in) run
# ROUNDS times each (default 5), the builds alternated within every round, each run pinned to
# one CPU (CPU, default 0). Prints, per benchmark, the median CPU time of each build and its
# ratio to the first build's.
#
# usage: bench/compare_xmlreader.sh BUILD_DIR...      (each holding bench/bench_XmlReader)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/bench_lib.sh
. "$here/bench_lib.sh"
side_by_side bench/bench_XmlReader "$@"

for ((round = 1; round <= rounds; round++)); do
  for i in "${!builds[@]}"; do
    taskset -c "$cpu" "${builds[$i]}/bench/bench_XmlReader" --benchmark_min_time="$min_time" \
      --benchmark_format=json >"$work/$i-$round.json" 2>/dev/null
  done
done

/usr/bin/python3 - "$work" "${builds[@]}" <<'EOF'
import json, statistics, sys, glob, os
work, builds = sys.argv[1], sys.argv[2:]
times = {}  # (benchmark, build index) -> CPU times in µs
labels = {}
for i in range(len(builds)):
    for path in glob.glob(os.path.join(work, f"{i}-*.json")):
        for b in json.load(open(path))["benchmarks"]:
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
            times.setdefault((b["name"], i), []).append(b["cpu_time"] * scale)
            labels[b["name"]] = b.get("label", "")
names = sorted(labels, key=lambda n: (n.split("/")[0], int(n.split("/")[1])))
print("median CPU µs per call over %d runs; ratio to %s" % (len(times[(names[0], 0)]), builds[0]))
print("| benchmark | " + " | ".join(builds) + " | " + " | ".join("ratio " + str(i) for i in range(1, len(builds))) + " |")
for n in names:
    med = [statistics.median(times[(n, i)]) for i in range(len(builds))]
    row = [f"{n} ({labels[n]})"] + [f"{m:,.1f}" for m in med] + [f"{m / med[0]:.3f}" for m in med[1:]]
    print("| " + " | ".join(row) + " |")
EOF
