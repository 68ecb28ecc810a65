#!/usr/bin/env bash
# The web-server process's give-back of what a load took, beside a build that never gives back,
# under the loads a web wizard meets (bench/giveback_load.py says what each is and what is
# measured): the progress page's poll every second, bursts of 64 connections every 1-2 s beside
# an administrator's kept-alive poll, and 64 connections across which kept-alive connections
# stay open; each with 1, 9 and 12 kept-alive connections held open. Three tables: the server's
# CPU time per poll and per burst while the load goes on and the polling client's latency, each
# build with their ratio; what a load's first poll or burst costs (where a build gave back, it
# takes the memory again there), the whole load per poll or burst, and the give-back after it;
# and the web-server process's resident size before each load, at its end and 15 s after, with
# the time it took to come back within 2 MiB of the level before.
#
# The build that never gives back is the same sources configured with the compile-time switch
# of the serving loop, and its program built:
#   cmake -S . -B build-keep -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-DVN_HTTPD_KEEP_LOAD_MEMORY
#   cmake --build build-keep -j4 --target vantrell
# Both web modes run for the whole benchmark, each in a network namespace of its own (both
# listen on 8447), and take turns load by load, the pauses between bursts the same for both in a
# round; their poll loads go on at the same time, half a second apart. The servers are pinned to the first of VN_BENCH_CPUS and the clients to the second; on a
# machine where others work, pin them where the others do not, and read the load averages and the
# CPUs' busy share printed above the table.
#
# It runs inside tests/support/sandbox (the fixed port, a private /tmp, /var and /etc). A round
# takes about eleven minutes (a third more with an earlier build beside). The checkout and the
# build trees may lie anywhere, /tmp too: each web mode's own /tmp shows them at their paths.
#
# usage: bench/compare_giveback.sh BUILD_DIR KEEP_BUILD_DIR [ROUNDS]    (ROUNDS default 3)
#        VN_BENCH_CPUS (server CPU,client CPU; default 0,1); VN_GIVEBACK_POLLS (polls a poll load, 30);
#        VN_GIVEBACK_SHAPES (the loads, default "poll burst across"); VN_GIVEBACK_CLIENT (the polls'
#        and bursts' client: python, this benchmark's own, or curl); VN_GIVEBACK_EARLIER (the build
#        tree of an earlier version that gives back, run in the same rounds as a third build, and
#        BUILD_DIR's tables set against it too: a change's before and after). The figures of every
#        load are kept in BUILD_DIR/giveback.json.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR KEEP_BUILD_DIR [ROUNDS]" >&2; exit 2; }
build=$(cd "$1" && pwd)
keep=$(cd "$2" && pwd)
rounds=${3:-3}
earlier=${VN_GIVEBACK_EARLIER:+$(cd "$VN_GIVEBACK_EARLIER" && pwd)}
if [ "${VN_GIVEBACK_COMPARE_INSIDE:-}" != 1 ]; then
  exec env VN_GIVEBACK_COMPARE_INSIDE=1 VN_GIVEBACK_EARLIER="$earlier" VN_SANDBOX_HELPER="$build/tests/sandbox" \
    "$source_dir/tests/support/sandbox" --keep "$source_dir" --keep "$build" --keep "$keep" ${earlier:+--keep "$earlier"} \
    -- "$here/compare_giveback.sh" "$build" "$keep" "$rounds"
fi

# shellcheck source=bench/bench_lib.sh
. "$here/bench_lib.sh"
need_built "$build/vantrell" "$keep/vantrell" ${earlier:+"$earlier/vantrell"}
[ -f "$build/example-update-source/products.inf3" ] ||
  { echo "missing $build/example-update-source: build the target example_update_source" >&2; exit 1; }
IFS=, read -r server_cpu client_cpu <<<"${VN_BENCH_CPUS:-0,1}"
out=$build/giveback.json
taskset -c "$client_cpu" python3 "$here/giveback_load.py" run "$out" "$rounds" "$server_cpu" "$client_cpu" \
  "gives=$build" "keeps=$keep" ${earlier:+"earlier=$earlier"}
python3 "$here/giveback_load.py" table "$out" gives keeps
if [ -n "$earlier" ]; then
  echo
  echo "The same rounds, $build against the earlier $earlier:"
  python3 "$here/giveback_load.py" table "$out" gives earlier
fi
