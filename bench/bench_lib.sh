# shellcheck shell=bash
# The checks the bench/compare_*.sh scripts share; sourced by them, not run.

# need_built FILE...: each file is a program of the build, or the script ends.
need_built() {
  local f
  for f in "$@"; do
    [ -x "$f" ] || { echo "missing $f: build the project first" >&2; exit 1; }
  done
}

# need_python_apt: make_pool.py --from-apt reads the package index through python3-apt.
need_python_apt() {
  /usr/bin/python3 -c 'import apt_pkg' 2>/dev/null ||
    { echo "missing python3-apt (make_pool.py --from-apt reads the package index through it)" >&2; exit 1; }
}

# have_peer NAME PACKAGE WHAT TOOL...: true when every tool is on the PATH; otherwise names the
# first one missing on standard error ("peer NAME missing (TOOL, package PACKAGE): WHAT") and
# is false.
have_peer() {
  local name=$1 package=$2 what=$3 tool
  shift 3
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    echo "peer $name missing ($tool, package $package): $what" >&2
    return 1
  done
}

# side_by_side PROGRAM BUILD_DIR...: what a script that sets builds side by side starts with:
# `builds` (the build directories, each holding PROGRAM, e.g. bench/bench_XmlReader, or the
# script ends), `rounds` (ROUNDS, default 5), `cpu` (CPU, default 0), `min_time` (MIN_TIME,
# default 0.5) and `work`, a temporary directory removed when the script ends.
side_by_side() {
  local program=$1 b
  shift
  [ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR..." >&2; exit 2; }
  builds=("$@")
  for b in "${builds[@]}"; do need_built "$b/$program"; done
  # For the calling script.
  # shellcheck disable=SC2034
  rounds=${ROUNDS:-5} cpu=${CPU:-0} min_time=${MIN_TIME:-0.5}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}
