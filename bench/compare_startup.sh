#!/usr/bin/env bash
# What starting the program costs, against apt-get (Debian package apt) starting for its own
# version text, side by side in one run: "vantrell --version" and "vantrell --help" (which
# start no child and read nothing but the settings) against "apt-get --version".
#
# Each figure is the median over ROUNDS rounds (default 201) of one process's CPU time (user
# + system, from wait4: the figure to trust on a busy machine) and wall time; every round
# runs the three commands one after the other, so a change of the machine's load falls on
# all of them alike. A run that fails or prints nothing ends the script: it yields no ratio.
# The program runs with HOME in an empty directory, so no settings of this machine's user
# take part. A missing peer is named and the script ends.
#
# usage: bench/compare_startup.sh [BUILD_DIR]     (default: build)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
program=$build/vantrell
# shellcheck source=bench/bench_lib.sh
. "$here/bench_lib.sh"
need_built "$program"
have_peer apt apt "nothing to compare with" apt-get || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ROUNDS=${ROUNDS:-201} HOME=$work /usr/bin/python3 - "$program" "$(command -v apt-get)" <<'EOF'
import os, statistics, subprocess, sys, time

program, apt = sys.argv[1], sys.argv[2]
rounds = int(os.environ["ROUNDS"])
commands = [
    ("vantrell --version", [program, "--version"]),
    ("vantrell --help", [program, "--help"]),
    ("apt-get --version", [apt, "--version"]),
]

def run(argv):
    """CPU seconds (user + system) and wall seconds of one run of argv."""
    start = time.monotonic()
    child = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = child.stdout.read()
    child.stdout.close()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    child.returncode = 0  # reaped above
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0 or not out:
        sys.exit("run failed: %s (status %d, %d bytes of output)" % (" ".join(argv), status, len(out)))
    return usage.ru_utime + usage.ru_stime, wall

cpu = {name: [] for name, _ in commands}
wall = {name: [] for name, _ in commands}
for _ in range(rounds):
    for name, argv in commands:
        c, w = run(argv)
        cpu[name].append(c)
        wall[name].append(w)

peer = "apt-get --version"
peer_cpu = statistics.median(cpu[peer])
peer_wall = statistics.median(wall[peer])
print("%d rounds; medians; ratio = ours / apt-get --version" % rounds)
print("%-20s %12s %12s %10s %10s" % ("command", "CPU ms", "wall ms", "CPU ratio", "wall ratio"))
for name, _ in commands:
    c = statistics.median(cpu[name])
    w = statistics.median(wall[name])
    print("%-20s %12.2f %12.2f %10.2f %10.2f" % (name, c * 1e3, w * 1e3, c / peer_cpu, w / peer_wall))
EOF
