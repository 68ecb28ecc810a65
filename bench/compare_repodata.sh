#!/usr/bin/env bash
# Our reading of a yum repository against libsolv's (Debian package libsolv-tools), side by
# side in one run, on metadata made from this machine's apt index (bench/make_pool.py
# --from-apt: real names, versions and dependencies, and the file lists of the packages
# installed here as /var/lib/dpkg/info/*.list has them) at 10 %, 50 % and 100 % of the index
# (PERCENTS to choose others). Two works, each as whole processes reading the same files:
#
#   primary              ours: bench_Repodata, one brief read (index, unpacking, parsing, one
#                        package per entry); peer: "zcat primary.xml.gz | rpmmd2solv"
#   primary + filelists  ours: bench_Repodata, one brief and one full read; peer:
#                        "repo2solv -F" on the repository directory
#
# Each figure is the median of ROUNDS runs (default 3), ours and the peer alternated;
# /usr/bin/time gives wall time, CPU time (user + system; the figure to trust on a busy
# machine) and peak resident memory. A missing peer is named and its rows are skipped.
#
# usage: bench/compare_repodata.sh [BUILD_DIR]     (default: build)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
bench=$build/bench/bench_Repodata
# shellcheck source=bench/bench_lib.sh
. "$here/bench_lib.sh"
need_built "$bench"
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time: apt-get install time" >&2; exit 1; }
need_python_apt
have_primary=1
have_full=1
have_peer rpmmd2solv libsolv-tools "primary rows skipped" rpmmd2solv || have_primary=0
have_peer repo2solv libsolv-tools "primary + filelists rows skipped" repo2solv || have_full=0
rounds=${ROUNDS:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure FILE COMMAND...: runs the command; appends "<wall s> <cpu s> <peak KB>" to FILE.
measure() {
  local out=$1
  shift
  /usr/bin/time -o "$work/time" -f "%e %U %S %M" "$@" >/dev/null 2>&1
  read -r wall user sys kb <"$work/time"
  echo "$wall $(echo "$user + $sys" | bc -l) $kb" >>"$out"
}

# median FILE COLUMN
median() { cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# row LABEL: prints the medians of $work/ours and $work/peer and their ratios.
row() {
  local ow pw oc pc ok pk
  ow=$(median "$work/ours" 1); pw=$(median "$work/peer" 1)
  oc=$(median "$work/ours" 2); pc=$(median "$work/peer" 2)
  ok=$(median "$work/ours" 3); pk=$(median "$work/peer" 3)
  printf '%-22s %14.2f %14.2f %14.2f %14.2f %14.0f %14.0f   CPU %.2f, memory %.2f, wall %.2f\n' "$1" \
    "$ow" "$pw" "$oc" "$pc" "$(echo "$ok/1024" | bc -l)" "$(echo "$pk/1024" | bc -l)" \
    "$(echo "$oc/$pc" | bc -l)" "$(echo "$ok/$pk" | bc -l)" "$(echo "$ow/$pw" | bc -l)"
}

printf '%-22s %14s %14s %14s %14s %14s %14s   %s\n' "work" "ours wall s" "peer wall s" \
  "ours CPU s" "peer CPU s" "ours peak MB" "peer peak MB" "ratios ours/peer"
for percent in ${PERCENTS:-10 50 100}; do
  repo=$work/repo-$percent
  /usr/bin/python3 "$here/make_pool.py" --from-apt --percent "$percent" --repodata "$repo"
  primary=$repo/repodata/primary.xml.gz
  packages=$(zcat "$primary" | grep -c '<package ')
  files=$(zcat "$repo/repodata/filelists.xml.gz" | grep -c '<file')
  echo "$percent %: $packages packages, $files file entries"
  if [ $have_primary = 1 ]; then
    : >"$work/ours"; : >"$work/peer"
    for _ in $(seq "$rounds"); do
      measure "$work/ours" env VN_BENCH_REPODATA="$repo" "$bench" --benchmark_filter='^BM_RepodataBriefOnce'
      measure "$work/peer" sh -c "zcat '$primary' | rpmmd2solv"
    done
    row "  primary"
  fi
  if [ $have_full = 1 ]; then
    : >"$work/ours"; : >"$work/peer"
    for _ in $(seq "$rounds"); do
      measure "$work/ours" env VN_BENCH_REPODATA="$repo" "$bench" --benchmark_filter='^BM_RepodataFullOnce'
      measure "$work/peer" repo2solv -F -o /dev/null "$repo"
    done
    row "  primary + filelists"
  fi
done
