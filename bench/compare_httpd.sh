#!/usr/bin/env bash
# The embedded HTTP server beside other servers, the same client (bench_HttpServer with
# VN_HTTP_TARGET / VN_HTTPS_TARGET) against each:
#   - ours: prog_httpd (single-threaded, as the product runs it), with the product's compiled-in
#     resources and its per-address connection limit raised (every client here is 127.0.0.1);
#   - floor: bench_http_floor, an epoll server answering canned replies from memory: the least a
#     server can do;
#   - lighttpd, with server.max-keep-alive-requests raised, and nginx (one worker), both with
#     sendfile and without access logs: the peers.
#   - before (only with VN_HTTPD_BASELINE): another build of our server, such as the one before a
#     change, started as ours is, so that a change is measured before and after in the same runs.
# Every server is pinned to CPU 0 (the client pins itself to CPU 1) and serves /small (100 B),
# /medium (16 KiB) and /css/style.css (ours from the program's resources, the others the same
# bytes from disk), plain and over TLS (not the floor), over 1, 16 and 64 kept-alive
# connections. Ours ends a connection after each reply of a page, and the program's resources
# are pages, so its style.css rows pay a new connection per request; the ConnectionPerRequest
# row (/small, "Connection: close", one connection after the other) shows what a connection's
# start and end cost each server. Each server answers ROUNDS alternated runs, each round in
# another order (rotated: no server always runs after the same one); the medians of
# requests/s, p50, p99 and the server's CPU time per request are printed with ratios to
# lighttpd (and ours to before), then each server's peak memory. On a busy machine the CPU
# ratio is the fair one.
#
# It runs inside tests/support/sandbox (fixed ports, a private /tmp and /var). A peer that is
# not installed is named and skipped (scripts/install-deps installs them).
#
# usage: bench/compare_httpd.sh [BUILD_DIR] [ROUNDS]    (defaults: build, 3)
#        VN_BENCH_MIN_TIME (seconds per case, default 0.5), VN_HTTPD_FILTER (benchmark regex),
#        VN_HTTPD_PROG (our server program, default BUILD_DIR/tests/programs/prog_httpd),
#        VN_HTTPD_BASELINE (another build of that program, measured as "before")
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${2:-3}
if [ "${VN_HTTPD_COMPARE_INSIDE:-}" != 1 ]; then
  keep_baseline=()
  [ -n "${VN_HTTPD_BASELINE:-}" ] && keep_baseline=(--keep "$(cd "$(dirname "$VN_HTTPD_BASELINE")" && pwd)")
  exec env VN_HTTPD_COMPARE_INSIDE=1 VN_SANDBOX_HELPER="$build/tests/sandbox" "$source_dir/tests/support/sandbox" --keep "$source_dir" --keep "$build" \
    "${keep_baseline[@]}" -- \
    "$here/compare_httpd.sh" "$build" "$rounds"
fi

bench=$build/bench/bench_HttpServer
floor=$build/bench/bench_http_floor
prog=${VN_HTTPD_PROG:-$build/tests/programs/prog_httpd}
# shellcheck source=bench/bench_lib.sh
. "$here/bench_lib.sh"
baseline=${VN_HTTPD_BASELINE:-}
need_built "$bench" "$floor" "$prog" ${baseline:+"$baseline"}

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$work/root/css" "$work/tmp"
head -c 100 /dev/zero | tr '\0' s >"$work/root/small"
head -c 16384 /dev/zero | tr '\0' m >"$work/root/medium"
cp "$source_dir/src/webui/resources/css/style.css" "$work/root/css/style.css"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=bench -keyout "$work/key.pem" -out "$work/crt.pem" \
  >/dev/null 2>&1
cat "$work/key.pem" "$work/crt.pem" >"$work/cert.pem"

wait_port() { for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/"$1") 2>/dev/null && return 0; sleep 0.05; done; return 1; }

# name:port:tlsport:pids (tlsport 0: none)
servers=()

# start_ours NAME PROGRAM PORT TLSPORT
start_ours() {
  (cd "$work" && exec taskset -c 0 "$2" -ports "$3,${4}s" -root "$work/root" -ssl_cert "$work/cert.pem" \
    --resources --max-per-client 1024 >/dev/null 2>&1) &
  pids+=($!)
  wait_port "$3" && servers+=("$1:$3:$4:$!")
}
start_ours ours "$prog" 18180 18190
[ -n "$baseline" ] && start_ours before "$baseline" 18184 18194

taskset -c 0 "$floor" 18181 "$work/root" small medium css/style.css >/dev/null 2>&1 &
pids+=($!)
wait_port 18181 && servers+=("floor:18181:0:$!")

if [ -x /usr/sbin/lighttpd ]; then
  tls_module='server.modules += ("mod_openssl")'
  tls_port=18192
  if [ ! -e /usr/lib/lighttpd/mod_openssl.so ]; then
    echo "lighttpd: mod_openssl missing (lighttpd-mod-openssl): no TLS rows for it" >&2
    tls_module='' tls_port=0
  fi
  cat >"$work/lighttpd.conf" <<CONF
server.document-root = "$work/root"
server.bind = "127.0.0.1"
server.port = 18182
server.errorlog = "$work/lighttpd.err"
server.pid-file = "$work/lighttpd.pid"
server.max-keep-alive-requests = 1000000
server.max-keep-alive-idle = 600
server.max-connections = 4096
server.network-backend = "sendfile"
mimetype.assign = (".css" => "text/css", "" => "text/plain")
$tls_module
CONF
  if [ "$tls_port" != 0 ]; then
    cat >>"$work/lighttpd.conf" <<CONF
\$SERVER["socket"] == "127.0.0.1:$tls_port" { ssl.engine = "enable" ssl.pemfile = "$work/cert.pem" }
CONF
  fi
  taskset -c 0 /usr/sbin/lighttpd -D -f "$work/lighttpd.conf" >/dev/null 2>&1 &
  pids+=($!)
  wait_port 18182 && servers+=("lighttpd:18182:$tls_port:$!")
else
  echo "lighttpd is not installed: its columns are skipped" >&2
fi

if [ -x /usr/sbin/nginx ]; then
  cat >"$work/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx.err;
events { worker_connections 4096; }
http {
  access_log off;
  sendfile on;
  tcp_nodelay on;
  keepalive_requests 1000000;
  keepalive_timeout 600;
  default_type text/plain;
  types { text/css css; }
  client_body_temp_path $work/tmp/body;
  proxy_temp_path $work/tmp/proxy;
  fastcgi_temp_path $work/tmp/fastcgi;
  uwsgi_temp_path $work/tmp/uwsgi;
  scgi_temp_path $work/tmp/scgi;
  server {
    listen 127.0.0.1:18183;
    listen 127.0.0.1:18193 ssl;
    ssl_certificate $work/cert.pem;
    ssl_certificate_key $work/cert.pem;
    root $work/root;
  }
}
CONF
  taskset -c 0 /usr/sbin/nginx -p "$work" -c "$work/nginx.conf" -e "$work/nginx.err" >/dev/null 2>&1 &
  master=$!
  pids+=($master)
  if wait_port 18183; then
    workers=$(pgrep -P "$master" | paste -sd, -)
    servers+=("nginx:18183:18193:$master${workers:+,$workers}")
  fi
else
  echo "nginx is not installed: its columns are skipped" >&2
fi

filter=${VN_HTTPD_FILTER:-'^BM_((Tls)?KeepAlive/|ConnectionPerRequest)'}
for r in $(seq "$rounds"); do
  count=${#servers[@]}
  for k in $(seq 0 $((count - 1))); do
    s=${servers[$(((k + r - 1) % count))]}
    IFS=: read -r name port tls spids <<<"$s"
    f=$filter tls_env=()
    if [ "$tls" = 0 ]; then f=${f//'(Tls)?'/}; else tls_env=("VN_HTTPS_TARGET=127.0.0.1:$tls"); fi
    env "VN_HTTP_TARGET=127.0.0.1:$port" "${tls_env[@]}" "VN_HTTP_SERVER_PIDS=$spids" \
      "$bench" --benchmark_filter="$f" --benchmark_min_time="${VN_BENCH_MIN_TIME:-0.5}" \
      --benchmark_format=json >"$work/$name.$r.json" 2>"$work/$name.$r.err" || cat "$work/$name.$r.err" >&2
  done
done

# Peak and current resident memory of each server (all its processes), after every run.
for s in "${servers[@]}"; do
  IFS=: read -r name port tls spids <<<"$s"
  hwm=0 rss=0
  for p in ${spids//,/ }; do
    h=$(awk '/^VmHWM/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
    c=$(awk '/^VmRSS/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
    hwm=$((hwm + ${h:-0})) rss=$((rss + ${c:-0}))
  done
  echo "$name $hwm $rss" >>"$work/memory"
done

python3 - "$work" "$rounds" "${servers[@]}" <<'PY'
import json, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
servers = [s.split(":")[0] for s in sys.argv[3:]]
values = {}
order = []
for s in servers:
    for r in range(1, rounds + 1):
        try:
            data = json.load(open("%s/%s.%d.json" % (work, s, r)))
        except (OSError, ValueError):
            continue
        for b in data["benchmarks"]:
            if b.get("error_occurred"):
                continue
            name = b["name"].replace("/real_time", "").replace("BM_", "")
            if name not in order:
                order.append(name)
            for key in ("items_per_second", "p50_us", "p99_us", "srv_cpu_us"):
                if key in b:
                    values.setdefault((s, name, key), []).append(b[key])
med = {k: statistics.median(v) for k, v in values.items()}
files = {"file:0": "100 B", "file:1": "16 KiB", "file:2": "style.css"}
def label(n):
    for k, v in files.items():
        n = n.replace(k, v)
    return n.replace("conns:", "")
def fmt(key, v):
    return "%.0f" % v if key == "items_per_second" else "%.0f" % v if v >= 100 else "%.1f" % v
peer = "lighttpd" if "lighttpd" in servers else None
for key, title in (("items_per_second", "requests/s"), ("p50_us", "p50 us"), ("p99_us", "p99 us"),
                   ("srv_cpu_us", "server CPU us per request")):
    print("\n%s (median of %d alternated runs)" % (title, rounds))
    head = "%-30s" % "" + "".join("%11s" % s for s in servers)
    if peer:
        head += "".join("%16s" % ("%s/%s" % (s, peer)) for s in servers if s != peer)
    if "before" in servers:
        head += "%13s" % "ours/before"
    print(head)
    for n in order:
        row = "%-30s" % label(n)
        row += "".join("%11s" % (fmt(key, med[(s, n, key)]) if (s, n, key) in med else "-") for s in servers)
        if peer:
            for s in servers:
                if s == peer:
                    continue
                a, b = med.get((s, n, key)), med.get((peer, n, key))
                row += "%16s" % ("%.2f" % (a / b) if a and b else "-")
        if "before" in servers:
            a, b = med.get(("ours", n, key)), med.get(("before", n, key))
            row += "%13s" % ("%.2f" % (a / b) if a and b else "-")
        print(row)
print("\nserver memory after the runs: peak / current resident KiB")
for line in open(work + "/memory"):
    name, hwm, rss = line.split()
    print("%-10s %10s %10s" % (name, hwm, rss))
PY
