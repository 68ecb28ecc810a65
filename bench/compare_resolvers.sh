#!/usr/bin/env bash
# Resolves the same start lists over the same universe with three solvers (apt and libsolv each
# in two forms, named below) and prints, per list
# and solver, whether it solved, the packages its solution installs or upgrades, and its
# median times:
#
#   ours         bench_Resolver over the pool of bench/make_pool.py --from-apt, one process
#                per list: both cache files read, every index the resolver asks for built, the
#                list resolved and the result printed (the resolution alone is timed in the
#                process too)
#   apt-nocache  "apt-get -s install", from a private flat repository, status file and caches,
#                with apt's binary cache off (it parses the text indexes in every run; hosts
#                whose apt.conf.d empties Dir::Cache::pkgcache, as container images do, run so)
#   apt-cache    the same with the binary cache on (a private pkgcache.bin, made once before
#                the timed rounds, as on a host where apt keeps it)
#   solv-file    "testsolv" on a test case over the same universe, reading .solv files that
#                deb2solv made before the timed rounds (libsolv's own fast path)
#   solv-text    deb2solv on both text indexes and testsolv on the result, as one timed
#                pipeline: libsolv from the same text that ours reads
#
# Whole process is set against whole process (load + resolve + print): wall time, CPU time
# (user + system; the figure to trust on a busy machine) and peak resident memory. The
# resolution alone is set only against a peer's whole process minus the same peer's no-op
# (the same command with nothing to install, measured in the same rounds). A list that a
# solver fails is named as a failure of that solver, and the ratios are taken over the lists
# both sides solved.
#
# The universe is this machine's package index reduced as make_pool.py reduces it (one
# alternative per dependency item; no Recommends) with this host's installed set; apt reads it
# with Recommends off, without the dpkg lock, and no solver changes the host. Start lists:
# texlive-full, gnome, kde-full and 5 random lists each of 1, 10, 50 and 200 names (fixed seed).
# Each of ROUNDS rounds (default 3) runs ours, apt and libsolv over every list in turn; the
# medians are printed. A missing peer is named and skipped.
#
# usage: bench/compare_resolvers.sh [BUILD_DIR]
#   ROUNDS=N        rounds (default 3)
#   POOL="ARGS"     more arguments of make_pool.py, e.g. "--packages 10000 --keep libgfal2-dev"
#   LISTS="a,b;c"   these start lists instead (lists separated by ';', names by ',')
#   KEEP=DIR        work in DIR and keep it
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
bench=$build/bench/bench_Resolver
# shellcheck source=bench/bench_lib.sh
. "$here/bench_lib.sh"
need_built "$bench"
need_python_apt
have_apt=1
have_solv=1
have_peer apt apt skipped apt-get || have_apt=0
have_peer libsolv libsolv-tools skipped deb2solv testsolv || have_solv=0

if [ -n "${KEEP:-}" ]; then
  work=$KEEP
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
# shellcheck disable=SC2086
/usr/bin/python3 "$here/make_pool.py" --from-apt ${POOL:-} --cache "$work/pool" --debian "$work/deb" --start-lists "$work/lists"
if [ -n "${LISTS:-}" ]; then
  tr ';' '\n' <<<"$LISTS" | awk -F, 'NF { print $1 (NF > 1 ? "+" (NF - 1) : "") "\t" $0 }' >"$work/lists"
fi
echo "universe: $(grep -c '^X:' "$work/pool/pool.cache") offered, $(grep -c '^X:' "$work/pool/installed.cache") installed"

# apt, private: its own sources, lists, caches and status; of /etc/apt only apt.conf(.d).
if [ $have_apt = 1 ]; then
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts"
echo "deb [trusted=yes] file:$work/deb/repo ./" >"$work/apt/sources.list"
: >"$work/apt/extended_states"
cat >"$work/apt/options" <<OPTS
-o Dir::Etc::SourceList=$work/apt/sources.list -o Dir::Etc::SourceParts=$work/apt/parts
-o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts=$work/apt/parts
-o Dir::State::Lists=$work/apt/lists -o Dir::Cache=$work/apt/cache
-o Dir::State::status=$work/deb/status -o Dir::State::extended_states=$work/apt/extended_states
-o Debug::NoLocking=1 -o APT::Install-Recommends=false -o APT::Install-Suggests=false
-o APT::Architecture=amd64 -o APT::Architectures::=amd64 -o APT::Sandbox::User=$(id -un)
OPTS
# Both forms are set here, whatever the host's apt.conf.d says: off (empty names), and on (files
# in the private cache directory).
echo "-o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=" >"$work/apt/nocache"
echo "-o Dir::Cache::pkgcache=pkgcache.bin -o Dir::Cache::srcpkgcache=srcpkgcache.bin" >"$work/apt/cache-on"
# shellcheck disable=SC2046
apt-get $(cat "$work/apt/options" "$work/apt/nocache") update >"$work/apt/update.out" 2>&1 ||
  { cat "$work/apt/update.out" >&2; exit 1; }
# The binary cache, made once outside the timing.
# shellcheck disable=SC2046
apt-get $(cat "$work/apt/options" "$work/apt/cache-on") check >"$work/apt/check.out" 2>&1 ||
  { cat "$work/apt/check.out" >&2; exit 1; }
[ -s "$work/apt/cache/pkgcache.bin" ] || { echo "apt made no binary cache in $work/apt/cache" >&2; exit 1; }
fi

# libsolv: the same two files as solv repositories.
if [ $have_solv = 1 ]; then
  deb2solv -r <"$work/deb/repo/Packages" >"$work/available.solv"
  deb2solv -r <"$work/deb/status" >"$work/system.solv"
fi

/usr/bin/python3 - "$work" "$bench" "${ROUNDS:-3}" "$have_apt" "$have_solv" <<'PY'
import json, os, statistics, subprocess, sys, time

work, bench, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
peers = [name for name, have in (("apt-nocache", sys.argv[4]), ("apt-cache", sys.argv[4]),
                                  ("solv-file", sys.argv[5]), ("solv-text", sys.argv[5])) if have == "1"]
lists = [line.rstrip("\n").split("\t") for line in open(os.path.join(work, "lists")) if line.strip()]
lists = [(label, names.split(",")) for label, names in lists]


def apt_options(form):
    if sys.argv[4] != "1":
        return []
    return (open(os.path.join(work, "apt", "options")).read().split() +
            open(os.path.join(work, "apt", form)).read().split())


apt_forms = {"apt-nocache": apt_options("nocache"), "apt-cache": apt_options("cache-on")}


class Run:
    """One whole process: solved, packages installed or upgraded, wall ms, CPU ms, peak KB, and
    for ours the resolution alone (CPU ms, measured inside the process)."""

    def __init__(self, solved, installs, wall, cpu, peak_kb, resolve_cpu=None):
        self.solved, self.installs, self.wall, self.cpu, self.peak_kb = solved, installs, wall, cpu, peak_kb
        self.resolve_cpu = resolve_cpu


def whole(command, env=None, errors=subprocess.STDOUT):
    """Runs a command as a whole process; its output, status, wall ms, CPU ms and peak KB."""
    start = time.perf_counter()
    child = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=errors, text=True)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter() - start) * 1000
    child.returncode = os.waitstatus_to_exitcode(status)
    return out, child.returncode, wall, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss


def ours(names):
    env = dict(os.environ, VN_BENCH_POOL=os.path.join(work, "pool"), VN_BENCH_ITERATIONS="1",
               VN_BENCH_START_LISTS=",".join(names))
    out, status, wall, cpu, kb = whole([bench, "--benchmark_filter=^BM_ResolveList/", "--benchmark_format=json"], env,
                                       subprocess.DEVNULL)
    if status != 0:
        return Run(False, 0, wall, cpu, kb)
    found = [b for b in json.loads(out)["benchmarks"] if b["name"].startswith("BM_ResolveList/")]
    if not found or found[0].get("error_occurred"):
        return Run(False, 0, wall, cpu, kb)
    b = found[0]
    return Run(b["errors"] == 0, int(b["installs"]), wall, cpu, kb, b["cpu_time"])


def apt(form, names):
    out, status, wall, cpu, kb = whole(["apt-get"] + apt_forms[form] + ["-s", "install"] + names)
    return Run(status == 0, sum(line.startswith("Inst ") for line in out.splitlines()), wall, cpu, kb)


def libsolv(label, names, from_text):
    case = os.path.join(work, "case-%s" % label)
    with open(case, "w") as out:
        # File names are read relative to the test case.
        out.write("repo system 0 solv system.solv\nrepo available 0 solv available.solv\n"
                  "system amd64 deb system\n")
        out.writelines("job install name %s\n" % n for n in names)
        out.write("result transaction,problems <inline>\n")
    if from_text:
        # One process tree, timed as a whole (wait4 counts the children the shell reaped): the
        # text indexes converted into this run's own .solv files, then the same test case.
        text = os.path.join(work, "text-%s" % label)
        os.makedirs(text, exist_ok=True)
        with open(os.path.join(text, "case"), "w") as out:
            out.write(open(case).read())
        script = ('deb2solv -r <"$1/deb/repo/Packages" >"$2/available.solv" && '
                  'deb2solv -r <"$1/deb/status" >"$2/system.solv" && exec testsolv "$2/case"')
        out, status, wall, cpu, kb = whole(["sh", "-c", script, "sh", work, text])
    else:
        out, status, wall, cpu, kb = whole(["testsolv", case])
    lines = out.splitlines()
    # testsolv exits 1 whenever its output differs from the expected result, which is left empty.
    solved = not any(line.startswith("+problem") for line in lines)
    return Run(solved, sum(line.startswith(("+install ", "+upgrade ", "+downgrade ")) for line in lines),
               wall, cpu, kb)


peer_run = {"apt-nocache": lambda label, names: apt("apt-nocache", names),
            "apt-cache": lambda label, names: apt("apt-cache", names),
            "solv-file": lambda label, names: libsolv(label, names, False),
            "solv-text": lambda label, names: libsolv(label, names, True)}
# The no-op of each peer: the same command with nothing to install.
NOOP = "(no-op)"
runs = {label: {s: [] for s in ["ours"] + peers} for label, _ in lists + [(NOOP, [])]}
for _ in range(rounds):
    for label, names in lists:
        runs[label]["ours"].append(ours(names))
        for peer in peers:
            runs[label][peer].append(peer_run[peer](label, names))
    for peer in peers:
        runs[NOOP][peer].append(peer_run[peer]("noop", []))


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def cell(samples):
    """Solved in every round, the solution size, and the medians."""
    return (all(s.solved for s in samples), samples[-1].installs, median([s.wall for s in samples]),
            median([s.cpu for s in samples]), median([s.peak_kb for s in samples]),
            median([s.resolve_cpu for s in samples]))


def num(v, digits=1):
    return "-" if v is None else "%.*f" % (digits, v)


def ratio(a, b):
    return "-" if a is None or not b else "%.2f" % (a / b)


noop = {peer: cell(runs[NOOP][peer]) for peer in peers}
for peer in peers:
    print("%s no-op (nothing to install): wall %s ms, CPU %s ms, peak %s MB" % (
        peer, num(noop[peer][2]), num(noop[peer][3]), num(noop[peer][4] / 1024)))
print()
print("whole process (load + resolve + print), medians: wall ms / CPU ms / peak MB")
head = "%-14s | %-31s" % ("start list", "ours: result pkgs wall cpu MB")
for peer in peers:
    head += " | %-31s | %-15s" % ("%s: result pkgs wall cpu MB" % peer, "CPU / mem ratio")
print(head)
failures = {s: [] for s in ["ours"] + peers}
both = {peer: [] for peer in peers}
for label, _ in lists:
    o = cell(runs[label]["ours"])
    word = lambda ok: "solved" if ok else "FAILED"
    line = "%-14s | %-6s %4d %6s %6s %5s" % (label, word(o[0]), o[1], num(o[2], 0), num(o[3], 0), num(o[4] / 1024, 0))
    if not o[0]:
        failures["ours"].append(label)
    for peer in peers:
        c = cell(runs[label][peer])
        if not c[0]:
            failures[peer].append(label)
        line += " | %-6s %4d %6s %6s %5s | %6s %6s" % (
            word(c[0]), c[1], num(c[2], 0), num(c[3], 0), num(c[4] / 1024, 0),
            ratio(o[3], c[3]) if o[0] and c[0] else "-", ratio(o[4], c[4]) if o[0] and c[0] else "-")
        if o[0] and c[0]:
            both[peer].append((o, c))
    print(line)
print()
for solver, failed in failures.items():
    print("failed by %s: %s" % (solver, ", ".join(failed) if failed else "none"))
print()
for peer in peers:
    pairs = both[peer]
    if not pairs:
        print("no list solved by both ours and %s" % peer)
        continue
    n = noop[peer]
    print("over the %d lists ours and %s both solved:" % (len(pairs), peer))
    print("  whole process, CPU: ours/%s %.3f (sums), median of the per-list ratios %.3f; wall %.3f (sums);"
          " peak memory, median of the per-list ratios %.3f" % (
              peer, sum(o[3] for o, _ in pairs) / sum(c[3] for _, c in pairs),
              statistics.median(o[3] / c[3] for o, c in pairs),
              sum(o[2] for o, _ in pairs) / sum(c[2] for _, c in pairs),
              statistics.median(o[4] / c[4] for o, c in pairs)))
    alone = [(o[5], c[3] - n[3]) for o, c in pairs if o[5] is not None]
    alone = [(a, b) for a, b in alone if b > 0]
    if alone:
        print("  resolution alone, CPU: ours (in process) against %s minus its no-op (%s ms): %.3f (sums)"
              " over %d lists where the difference is above zero" % (
                  peer, num(n[3]), sum(a for a, _ in alone) / sum(b for _, b in alone), len(alone)))
    else:
        print("  resolution alone: %s's whole process is not above its no-op on any list" % peer)
PY
