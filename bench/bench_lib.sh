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
