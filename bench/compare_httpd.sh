#!/usr/bin/env bash
# The embedded HTTP server beside other servers, in two tables.
#
# The product: the real web mode (build/vantrell --web-interface: the engine and its web-server
# process, TLS with the benchmark's certificate, the server root it makes and removes) against
# lighttpd and nginx serving the same bytes as static files (the login page as index.html, its
# style sheet and pictures), with the same certificate and the same TLS version and cipher (read
# from ours and set explicitly for both). Measured over TLS:
#   (a) the style sheet /css/style.css over 1, 6 and 64 kept-alive connections, by three
#       clients: the benchmark's own (bench_HttpServer BM_TlsKeepAlive/file:2), wrk and h2load
#       (HTTP/1.1, --h1);
#   (b) the login page as a browser loads it (bench_HttpServer BM_PageLoad): the page and every
#       resource it names (its style sheet and the pictures the style sheet gives the page) over
#       6 connections with TLS sessions resumed, a first load and a load again with the
#       validators of the first (the resources should all be 304, with no body), with the TLS
#       sessions each server lets the client resume per load;
#   (c) resident memory of every process of each server idle before any request (once the
#       server listens and its resident size has held still for 3 s), under 64 connections
#       (during wrk's 64-connection run), idle again 5 s after the last run (the system-call
#       runs included), and 5 s after one more 64-connection wrk run across which an
#       administrator's browser kept a connection open (a kept-alive TLS connection that has had
#       its answer and says nothing more; still open when the sample is taken): for the product
#       its main process (the engine) and the web-server process and anything else below the
#       main process, for nginx its master and worker, for lighttpd its one process; as the sum
#       of their resident sizes and as the sum of their proportional sizes (shared pages divided
#       among the processes that share them);
#   (d) system calls per request of every process of each server, counted with strace -c -f
#       over a 1-connection wrk run (strace slows the servers: these runs give no speed).
# The server CPU time per request counts every process of the server as well. The clients
# connect from 4 addresses of the loopback network (127.0.0.2 to 127.0.0.5), as 4 browsers
# would: the product gives each client address a share of its connections (32), which 64
# connections from one address would pass.
#
# The test server: prog_httpd (single-threaded, as the product runs it) serving files from disk
# with the product's compiled-in resources and its per-address connection limit raised (every
# client here is 127.0.0.1) - a path the product never takes - beside
#   - floor: bench_http_floor, an epoll server answering canned replies from memory: the least a
#     server can do;
#   - lighttpd and nginx, as above;
#   - before (only with VN_HTTPD_BASELINE): another build of prog_httpd, such as the one before a
#     change, started as ours is, so that a change is measured before and after in the same runs.
# serving /small (100 B), /medium (16 KiB) and /css/style.css, plain and over TLS (not the
# floor), over 1, 6 and 64 kept-alive connections; the ConnectionPerRequest row (/small,
# "Connection: close", one connection after the other) shows what a connection's start and end
# cost each server.
#
# Every server is pinned to CPU 0 (the clients to CPU 1). Each server answers ROUNDS alternated
# runs, each round in another order (rotated: no server always runs after the same one); the
# medians of requests/s, p50, p99 and the server's CPU time per request are printed, each of
# ours with its ratio to the better of lighttpd and nginx in that row (named beside it), and
# the test server's to before. A run with a failed or refused request gives no figure (it is
# named on standard error). On a busy machine the CPU ratio is the fair one.
#
# It runs inside tests/support/sandbox (fixed ports, a private /tmp, /var and /etc). A peer or
# client that is not installed is named and skipped (scripts/install-deps installs them).
#
# A whole run takes about two minutes per round (both tables; the product's alone about one).
#
# usage: bench/compare_httpd.sh [BUILD_DIR] [ROUNDS]    (defaults: build, 3)
#        VN_BENCH_MIN_TIME (seconds per case, default 0.5), VN_WRK_SECONDS (per wrk and h2load
#        run, default 2), VN_HTTPD_TABLES ("product test", the default, or either alone),
#        VN_HTTPD_SYSCALLS (0: no system-call table),
#        VN_HTTPD_FILTER (benchmark regex of the test server's table),
#        VN_HTTPD_PROG (the test server program, default BUILD_DIR/tests/programs/prog_httpd),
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
product=$build/vantrell
example=$build/example-update-source/products.inf3
tables=${VN_HTTPD_TABLES:-product test}
wrk_seconds=${VN_WRK_SECONDS:-2}
need_built "$bench" "$floor" "$prog" "$product" ${baseline:+"$baseline"}
[ -f "$example" ] || { echo "missing $example: build the target example_update_source" >&2; exit 1; }
command -v wrk >/dev/null || echo "wrk is not installed (package wrk): its rows are skipped" >&2
command -v h2load >/dev/null || echo "h2load is not installed (package nghttp2-client): its rows are skipped" >&2

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$work/root/css" "$work/root/images" "$work/tmp" "$work/start"
head -c 100 /dev/zero | tr '\0' s >"$work/root/small"
head -c 16384 /dev/zero | tr '\0' m >"$work/root/medium"
cp "$source_dir/src/webui/resources/css/style.css" "$work/root/css/style.css"
# The login page's load: the page, its style sheet, and the pictures the style sheet gives the
# page's elements (body, #login and its box, the button, the footer's name picture).
page_pictures="top_bg.gif top_login_bg.gif header_login_bg.png btn_bg.gif corvane.gif"
page_load=/,/css/style.css
for p in $page_pictures; do
  cp "$source_dir/src/webui/resources/images/$p" "$work/root/images/$p"
  page_load=$page_load,/images/$p
done
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=bench -keyout "$work/key.pem" -out "$work/crt.pem" \
  >/dev/null 2>&1
cat "$work/key.pem" "$work/crt.pem" >"$work/cert.pem"

# The clients' connections to 127.0.0.1 come from 127.0.0.2 to 127.0.0.(1 + VN_CLIENT_ADDRESSES),
# one after the other: a preloaded connect() binds each socket to its source address first.
cat >"$work/spread.c" <<'C'
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
int connect(int fd, const struct sockaddr *to, socklen_t len) {
  static int (*real)(int, const struct sockaddr *, socklen_t);
  static unsigned made;
  if (!real) real = (int (*)(int, const struct sockaddr *, socklen_t))dlsym(RTLD_NEXT, "connect");
  const char *count = getenv("VN_CLIENT_ADDRESSES");
  unsigned spread = count ? (unsigned)atoi(count) : 0;
  if (spread > 0 && to->sa_family == AF_INET &&
      ((const struct sockaddr_in *)to)->sin_addr.s_addr == htonl(INADDR_LOOPBACK)) {
    struct sockaddr_in from = {0};
    int one = 1;
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + __atomic_fetch_add(&made, 1, __ATOMIC_RELAXED) % spread);
    /* The port is taken at connect, for the whole address pair: no shortage of ports. */
    setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
    bind(fd, (const struct sockaddr *)&from, sizeof from);
  }
  return real(fd, to, len);
}
C
cc -O2 -shared -fPIC -o "$work/spread.so" "$work/spread.c" -ldl

# Every process of a server: the one given and all below it, as a comma list.
processes() {
  ps -e -o pid=,ppid= | awk -v root="$1" '
    { parent[$1] = $2 }
    END {
      list = root; found[root] = 1
      do { more = 0; for (p in parent) if (!(p in found) && (parent[p] in found)) { found[p] = 1; list = list "," p; more = 1 } } while (more)
      print list
    }'
}
# resident and proportional KiB of the processes of a comma list
memory() {
  local rss=0 pss=0 p r q
  for p in ${1//,/ }; do
    r=$(awk '/^VmRSS/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
    q=$(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)
    rss=$((rss + ${r:-0})) pss=$((pss + ${q:-0}))
  done
  echo "$rss $pss"
}
# sample_idle NAME ROOT: the idle memory of a server before any request, into $work/idle. A
# server may still be starting when it listens (the product's engine reads the installed
# packages and its catalogue 2 s after its web interface has started): the sample is taken once
# the resident size has held still for 3 s (30 s at most).
sample_idle() {
  local spids now last="" still=0
  for _ in $(seq 60); do
    spids=$(processes "$2")
    now=$(memory "$spids")
    if [ "${now%% *}" = "${last%% *}" ]; then still=$((still + 1)); else still=0; fi
    [ "$still" -ge 6 ] && break
    last=$now
    sleep 0.5
  done
  echo "$1 $now $(tr , '\n' <<<"$spids" | wc -l)" >>"$work/idle"
}

wait_port() { for _ in $(seq 200); do (exec 3<>/dev/tcp/127.0.0.1/"$1") 2>/dev/null && return 0; sleep 0.05; done; return 1; }

# The product's web mode: its web-server process is the one that listens on 8447.
product_pid=""
if [[ $tables == *product* ]]; then
  (cd "$work/start" && exec taskset -c 0 "$product" --web-interface --ssl-cert "$work/cert.pem" --disable-browser \
    --source "$example" >"$work/product.out" 2>&1) &
  pids+=($!)
  product_main=$!
  wait_port 8447 || { echo "the web mode did not listen on 8447:" >&2; cat "$work/product.out" >&2; exit 1; }
  product_pid=$(ss -Hltnp 'sport = :8447' | sed -n 's/.*pid=\([0-9]*\).*/\1/p' | head -1)
  sample_idle product "$product_main"
  # The page as ours sends it, for the peers to serve as a file.
  curl -sk -o "$work/root/index.html" https://127.0.0.1:8447/
fi
# name:port:tlsport:pids (tlsport 0: none): the test server's table, and the product's.
servers=()
peers=()

# start_ours NAME PROGRAM PORT TLSPORT
start_ours() {
  (cd "$work" && exec taskset -c 0 "$2" -ports "$3,${4}s" -root "$work/root" -ssl_cert "$work/cert.pem" \
    --resources --max-per-client 1024 >/dev/null 2>&1) &
  pids+=($!)
  wait_port "$3" && servers+=("$1:$3:$4:$!")
}
if [[ $tables == *test* ]]; then
  start_ours prog_httpd "$prog" 18180 18190
  [ -n "$baseline" ] && start_ours before "$baseline" 18184 18194
  taskset -c 0 "$floor" 18181 "$work/root" small medium css/style.css >/dev/null 2>&1 &
  pids+=($!)
  wait_port 18181 && servers+=("floor:18181:0:$!")
fi

# The protocol and cipher of ours (the product's, else the test server's, which uses the same
# TLS set-up): the peers are set to the same, so that no row compares another handshake.
our_tls=18190
[ -n "$product_pid" ] && our_tls=8447
tls_line=$(openssl s_client -connect "127.0.0.1:$our_tls" </dev/null 2>/dev/null |
  grep -m1 '^New,' || true)
tls_version=$(sed -n 's/^New, \(TLSv[0-9.]*\), Cipher is \(.*\)$/\1/p' <<<"$tls_line")
tls_cipher=$(sed -n 's/^New, \(TLSv[0-9.]*\), Cipher is \(.*\)$/\2/p' <<<"$tls_line")
[ -n "$tls_version" ] || { echo "cannot read the TLS version of our server" >&2; exit 1; }
echo "TLS of every server: $tls_version $tls_cipher"
if [ "$tls_version" = TLSv1.3 ]; then cipher_command=Ciphersuites; else cipher_command=CipherString; fi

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
index-file.names = ("index.html")
mimetype.assign = (".css" => "text/css", ".gif" => "image/gif", ".png" => "image/png", ".html" => "text/html",
                   "" => "text/plain")
$tls_module
CONF
  if [ "$tls_port" != 0 ]; then
    cat >>"$work/lighttpd.conf" <<CONF
\$SERVER["socket"] == "127.0.0.1:$tls_port" {
  ssl.engine = "enable"
  ssl.pemfile = "$work/cert.pem"
  ssl.openssl.ssl-conf-cmd = ("MinProtocol" => "$tls_version", "MaxProtocol" => "$tls_version",
                              "$cipher_command" => "$tls_cipher")
}
CONF
  fi
  taskset -c 0 /usr/sbin/lighttpd -D -f "$work/lighttpd.conf" >/dev/null 2>&1 &
  pids+=($!)
  if wait_port 18182; then
    sample_idle lighttpd $!
    servers+=("lighttpd:18182:$tls_port:$!")
    [ "$tls_port" != 0 ] && peers+=("lighttpd:$tls_port:$tls_port:$!")
  fi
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
  types { text/css css; image/gif gif; image/png png; text/html html; }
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
    ssl_protocols $tls_version;
    ssl_conf_command $cipher_command $tls_cipher;
    ssl_session_cache shared:bench:10m;
    root $work/root;
  }
}
CONF
  taskset -c 0 /usr/sbin/nginx -p "$work" -c "$work/nginx.conf" -e "$work/nginx.err" >/dev/null 2>&1 &
  master=$!
  pids+=($master)
  if wait_port 18183; then
    sample_idle nginx "$master"
    servers+=("nginx:18183:18193:$master")
    peers+=("nginx:18193:18193:$master")
  fi
else
  echo "nginx is not installed: its columns are skipped" >&2
fi

# Every peer must give the same protocol and cipher as ours.
for s in "${peers[@]}"; do
  IFS=: read -r name port _ _ <<<"$s"
  got=$(openssl s_client -connect "127.0.0.1:$port" </dev/null 2>/dev/null | grep -m1 '^New,' || true)
  [ "$got" = "$tls_line" ] || { echo "$name speaks \"$got\", ours \"$tls_line\"" >&2; exit 1; }
done

# CPU seconds (user + system) of the processes of a comma list
cpu_seconds() {
  local p
  for p in ${1//,/ }; do awk '{print $14 + $15}' "/proc/$p/stat" 2>/dev/null || echo 0; done |
    awk -v tick="$(getconf CLK_TCK)" '{t += $1} END {printf "%.4f", t / tick}'
}
# client NAME CONNECTIONS URL: the command line of a client run of wrk_seconds; a client that
# has not ended a minute later is ended (h2load was seen to go on past its time on a loaded
# machine) and its run gives no figure.
client() {
  local bound=$((${wrk_seconds%.*} + 60))
  case $1 in
  wrk) echo timeout "$bound" wrk -t1 -c"$2" -d"${wrk_seconds}s" --latency "$3" ;;
  h2load) echo timeout "$bound" h2load --h1 -t1 -c"$2" -D"$wrk_seconds" "$3" ;;
  esac
}
# browser PORT: an administrator's browser, as a background process: one kept-alive TLS
# connection to 127.0.0.1:PORT (the clients connect from other addresses) that asks for the style
# sheet, prints the status line of the answer once it has all of it, and then says nothing until
# the process is ended.
browser() {
  taskset -c 1 python3 - "$1" <<'PY' &
import socket, ssl, sys, time
tls = ssl.create_default_context()
tls.check_hostname, tls.verify_mode = False, ssl.CERT_NONE
connection = tls.wrap_socket(socket.create_connection(("127.0.0.1", int(sys.argv[1]))))
connection.sendall(b"GET /css/style.css HTTP/1.1\r\nHost: localhost\r\n\r\n")
answer = b""
while b"\r\n\r\n" not in answer:
    answer += connection.recv(65536)
head, body = answer.split(b"\r\n\r\n", 1)
length = int([l for l in head.split(b"\r\n") if l.lower().startswith(b"content-length:")][0].split(b":")[1])
while len(body) < length:
    body += connection.recv(65536)
print(head.split(b"\r\n")[0].decode(), flush=True)
while True:
    time.sleep(3600)
PY
}
clients=()
for c in wrk h2load; do command -v "$c" >/dev/null && clients+=("$c"); done

if [ -n "$product_pid" ]; then
  product=("product:8447:8447:$product_main" "${peers[@]}")
  for r in $(seq "$rounds"); do
    count=${#product[@]}
    for k in $(seq 0 $((count - 1))); do
      s=${product[$(((k + r - 1) % count))]}
      IFS=: read -r name port tls root <<<"$s"
      spids=$(processes "$root")
      env "VN_HTTP_TARGET=127.0.0.1:$port" "VN_HTTPS_TARGET=127.0.0.1:$tls" "VN_HTTP_SERVER_PIDS=$spids" \
        "VN_PAGE_LOAD=$page_load" VN_CLIENT_ADDRESSES=4 "LD_PRELOAD=$work/spread.so" taskset -c 1 "$bench" \
        --benchmark_filter='^BM_(TlsKeepAlive/file:2/|PageLoad)' \
        --benchmark_min_time="${VN_BENCH_MIN_TIME:-0.5}" --benchmark_format=json \
        >"$work/p.$name.$r.json" 2>"$work/p.$name.$r.err" || cat "$work/p.$name.$r.err" >&2
      for tool in "${clients[@]}"; do
        for c in 1 6 64; do
          out=$work/c.$tool.$name.$c.$r.txt
          before=$(cpu_seconds "$spids")
          # shellcheck disable=SC2046
          env VN_CLIENT_ADDRESSES=4 "LD_PRELOAD=$work/spread.so" taskset -c 1 \
            $(client "$tool" "$c" "https://127.0.0.1:$tls/css/style.css") >"$out" 2>&1 &
          client_pid=$!
          if [ "$c" = 64 ] && [ "$tool" = wrk ]; then
            sleep "$(awk -v s="$wrk_seconds" 'BEGIN {print s / 2}')"
            echo "$name $(memory "$(processes "$root")")" >>"$work/busy"
          fi
          wait "$client_pid" || echo "failed" >>"$out"
          echo "cpu $before $(cpu_seconds "$spids")" >>"$out"
        done
      done
    done
  done
  # System calls per request: after the timed runs, which strace would slow.
  if [ "${VN_HTTPD_SYSCALLS:-1}" != 0 ] && command -v strace >/dev/null && command -v wrk >/dev/null; then
    for s in "${product[@]}"; do
      IFS=: read -r name port tls root <<<"$s"
      spids=$(processes "$root")
      strace -c -f -o "$work/s.$name.txt" $(printf -- '-p %s ' ${spids//,/ }) 2>/dev/null &
      strace_pid=$!
      sleep 0.5
      taskset -c 1 wrk -t1 -c1 -d2s "https://127.0.0.1:$tls/css/style.css" >"$work/s.$name.wrk" 2>&1 || true
      sleep 0.2
      kill -INT "$strace_pid" 2>/dev/null || true
      wait "$strace_pid" 2>/dev/null || true
    done
  fi
  # What each server gives back once the load has gone: idle again, 5 s after the last run.
  sleep 5
  for s in "${product[@]}"; do
    IFS=: read -r name _ _ root <<<"$s"
    echo "$name $(memory "$(processes "$root")")" >>"$work/after"
  done
  # And while a browser keeps a connection open: one more 64-connection load across it, each
  # server in turn (the product ends a kept-alive connection that has said nothing for a minute).
  for s in "${product[@]}"; do
    IFS=: read -r name _ tls root <<<"$s"
    browser "$tls" >"$work/browser.$name" 2>&1
    browser_pid=$!
    pids+=($browser_pid)
    for _ in $(seq 200); do grep -q '^HTTP/1.1 200' "$work/browser.$name" && break; sleep 0.05; done
    if grep -q '^HTTP/1.1 200' "$work/browser.$name"; then
      # shellcheck disable=SC2046
      env VN_CLIENT_ADDRESSES=4 "LD_PRELOAD=$work/spread.so" taskset -c 1 \
        $(client wrk 64 "https://127.0.0.1:$tls/css/style.css") >"$work/browser-load.$name" 2>&1 || true
      sleep 5
      if [ -n "$(ss -Htn state established "dport = :$tls and src 127.0.0.1")" ]; then
        echo "$name $(memory "$(processes "$root")")" >>"$work/browser"
      else
        echo "$name: the browser's connection was ended during the load (no figure)" >&2
      fi
    else
      echo "$name: the browser's connection had no answer (no figure):" >&2
      cat "$work/browser.$name" >&2
    fi
    kill "$browser_pid" 2>/dev/null || true
  done
fi

if [[ $tables == *test* ]]; then
  filter=${VN_HTTPD_FILTER:-'^BM_((Tls)?KeepAlive/|ConnectionPerRequest)'}
  for r in $(seq "$rounds"); do
    count=${#servers[@]}
    for k in $(seq 0 $((count - 1))); do
      s=${servers[$(((k + r - 1) % count))]}
      IFS=: read -r name port tls root <<<"$s"
      spids=$(processes "$root")
      f=$filter tls_env=()
      if [ "$tls" = 0 ]; then f=${f//'(Tls)?'/}; else tls_env=("VN_HTTPS_TARGET=127.0.0.1:$tls"); fi
      env "VN_HTTP_TARGET=127.0.0.1:$port" "${tls_env[@]}" "VN_HTTP_SERVER_PIDS=$spids" \
        "$bench" --benchmark_filter="$f" --benchmark_min_time="${VN_BENCH_MIN_TIME:-0.5}" \
        --benchmark_format=json >"$work/t.$name.$r.json" 2>"$work/t.$name.$r.err" || cat "$work/t.$name.$r.err" >&2
    done
  done
  # Peak and current resident memory of each server (all its processes), after every run.
  for s in "${servers[@]}"; do
    IFS=: read -r name port tls root <<<"$s"
    spids=$(processes "$root")
    hwm=0 rss=0
    for p in ${spids//,/ }; do
      h=$(awk '/^VmHWM/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
      c=$(awk '/^VmRSS/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
      hwm=$((hwm + ${h:-0})) rss=$((rss + ${c:-0}))
    done
    echo "$name $hwm $rss" >>"$work/memory"
  done
fi

product_names=""
[ -n "$product_pid" ] && product_names="product ${peers[*]}"
test_names=""
[[ $tables == *test* ]] && test_names="${servers[*]}"
python3 - "$work" "$rounds" "${product_names// /;}" "$test_names" <<'PY'
import glob, json, os, re, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
product = [s.split(":")[0] for s in sys.argv[3].split(";") if s]
test = [s.split(":")[0] for s in sys.argv[4].split() if s]
PEERS = ("lighttpd", "nginx")
# Whether more is better; every other figure is better when less.
MORE_IS_BETTER = {"items_per_second"}

def medians(prefix, servers):
    values, order = {}, []
    for s in servers:
        for r in range(1, rounds + 1):
            try:
                data = json.load(open("%s/%s.%s.%d.json" % (work, prefix, s, r)))
            except (OSError, ValueError):
                continue
            for b in data["benchmarks"]:
                if b.get("error_occurred"):
                    print("%s %s: %s (no figure)" % (s, b["name"], b.get("error_message")), file=sys.stderr)
                    continue
                name = b["name"].replace("/real_time", "").replace("BM_", "")
                if name not in order:
                    order.append(name)
                for key in ("items_per_second", "p50_us", "p99_us", "srv_cpu_us", "resource_body_bytes",
                            "not_modified", "connections", "resumed"):
                    if key in b:
                        values.setdefault((s, name, key), []).append(b[key])
    return {k: statistics.median(v) for k, v in values.items()}, order

files = {"file:0": "100 B", "file:1": "16 KiB", "file:2": "style.css"}
def label(n):
    n = n.replace("TlsKeepAlive/file:2/conns:", "own style.css/")
    for k, v in files.items():
        n = n.replace(k, v)
    return n.replace("conns:", "").replace("PageLoad/again:0", "PageLoad first").replace("PageLoad/again:1", "PageLoad again")
def fmt(key, v):
    return "%.0f" % v if key == "items_per_second" or v >= 100 else "%.1f" % v

def best_peer(med, n, key, servers):
    """The better of the peers in this row: (name, value), or (None, None)."""
    have = [(p, med[(p, n, key)]) for p in PEERS if p in servers and med.get((p, n, key))]
    if not have:
        return None, None
    pick = max if key in MORE_IS_BETTER else min
    return pick(have, key=lambda pv: pv[1])

def table(med, order, servers, keys, extra=None, ratios=True):
    ours = [s for s in servers if s not in PEERS]
    for key, title in keys:
        rows = [n for n in order if any((s, n, key) in med for s in servers)]
        if not rows:
            continue
        print("\n%s (median of %d alternated runs)" % (title, rounds))
        head = "%-24s" % "" + "".join("%11s" % s for s in servers)
        if ratios:
            head += "".join("%22s" % ("%s/best peer" % s) for s in ours)
        if extra:
            head += "%13s" % "/".join(extra)
        print(head)
        for n in rows:
            row = "%-24s" % label(n)
            row += "".join("%11s" % (fmt(key, med[(s, n, key)]) if (s, n, key) in med else "-") for s in servers)
            if ratios:
                peer, value = best_peer(med, n, key, servers)
                for s in ours:
                    a = med.get((s, n, key))
                    row += "%22s" % ("%.2f (%s)" % (a / value, peer) if a and value else "-")
            if extra:
                a, b = med.get((extra[0], n, key)), med.get((extra[1], n, key))
                row += "%13s" % ("%.2f" % (a / b) if a and b else "-")
            print(row)

unit = {"us": 1, "ms": 1e3, "s": 1e6}
def read_wrk(text):
    """(requests/s, p99 us, requests), or None and why for a failed run."""
    bad = re.search(r"Non-2xx or 3xx responses: (\d+)|Socket errors: (.*)|^failed$", text, re.M)
    m = re.search(r"Requests/sec:\s+([\d.]+)", text)
    q = re.search(r"^\s+99%\s+([\d.]+)(us|ms|s)\s*$", text, re.M)
    n = re.search(r"(\d+) requests in", text)
    if bad or not (m and q and n) or not int(n.group(1)):
        return None, bad.group(0) if bad else "no result"
    return (float(m.group(1)), float(q.group(1)) * unit[q.group(2)], int(n.group(1))), None
def read_h2load(text):
    """(requests/s, mean us, requests), or None and why for a failed run."""
    m = re.search(r"finished in [\d.]+\w+, ([\d.]+) req/s", text)
    n = re.search(r"requests: (\d+) total, (\d+) started, (\d+) done, (\d+) succeeded, (\d+) failed, (\d+) errored, (\d+) timeout", text)
    codes = re.search(r"status codes: (\d+) 2xx, (\d+) 3xx, (\d+) 4xx, (\d+) 5xx", text)
    mean = re.search(r"time for request:\s+\S+\s+\S+\s+([\d.]+)(us|ms|s)", text)
    if re.search(r"^failed$", text, re.M) or not (m and n and codes and mean):
        return None, "no result"
    failed = int(n.group(5)) + int(n.group(6)) + int(n.group(7)) + int(codes.group(3)) + int(codes.group(4))
    if failed or not int(n.group(4)):
        return None, "%s failed, %s errored, %s timeout, %s 4xx, %s 5xx" % (n.group(5), n.group(6), n.group(7),
                                                                            codes.group(3), codes.group(4))
    return (float(m.group(1)), float(mean.group(1)) * unit[mean.group(2)], int(n.group(4))), None

def client_medians(servers):
    """requests/s, p99 (wrk) or mean (h2load) latency in us, server CPU us per request."""
    out, order = {}, []
    for tool, reader, latency in (("wrk", read_wrk, "p99_us"), ("h2load", read_h2load, "mean_us")):
        for c in (1, 6, 64):
            name = "%s style.css/%d" % (tool, c)
            for s in servers:
                rps, lat, cpu = [], [], []
                for path in sorted(glob.glob("%s/c.%s.%s.%d.*.txt" % (work, tool, s, c))):
                    text = open(path).read()
                    got, why = reader(text)
                    if not got:
                        print("%s %s %d connections: %s (no figure)" % (tool, s, c, why), file=sys.stderr)
                        continue
                    rps.append(got[0])
                    lat.append(got[1])
                    t = re.search(r"^cpu ([\d.]+) ([\d.]+)$", text, re.M)
                    if t:
                        cpu.append((float(t.group(2)) - float(t.group(1))) * 1e6 / got[2])
                if rps:
                    out[(s, name, "items_per_second")] = statistics.median(rps)
                    out[(s, name, latency)] = statistics.median(lat)
                    if name not in order:
                        order.append(name)
                if cpu:
                    out[(s, name, "srv_cpu_us")] = statistics.median(cpu)
    return out, order

def syscalls(servers):
    """System calls per request of each server (strace -c -f over a 1-connection wrk run)."""
    counts, requests = {}, {}
    for s in servers:
        try:
            n = re.search(r"(\d+) requests in", open("%s/s.%s.wrk" % (work, s)).read())
            lines = open("%s/s.%s.txt" % (work, s)).read().splitlines()
        except OSError:
            continue
        if not n or not int(n.group(1)):
            continue
        requests[s] = int(n.group(1))
        for line in lines:
            f = line.split()
            # % time, seconds, usecs/call, calls, [errors,] syscall
            if len(f) >= 5 and f[3].isdigit() and f[-1] not in ("total", "syscall"):
                counts[(s, f[-1])] = int(f[3]) / requests[s]
    if not requests:
        return
    shown = [s for s in servers if s in requests]
    names = sorted({c for (_, c) in counts}, key=lambda c: -max(counts.get((s, c), 0) for s in shown))
    print("\nsystem calls per request: wrk style.css/1 under strace -c -f, every process of each server")
    print("%-18s" % "" + "".join("%11s" % s for s in shown))
    for c in names:
        if max(counts.get((s, c), 0) for s in shown) >= 0.01:
            print("%-18s" % c + "".join("%11.2f" % counts.get((s, c), 0) for s in shown))
    print("%-18s" % "all" + "".join("%11.2f" % sum(v for (t, _), v in counts.items() if t == s) for s in shown))

keys = (("items_per_second", "requests/s"), ("p50_us", "p50 us"), ("p99_us", "p99 us"),
        ("mean_us", "mean us (h2load gives no percentiles)"),
        ("srv_cpu_us", "server CPU us per request (per page load), every process of the server"))
if product:
    print("\n=== The product: web mode over TLS (the style sheet; the login page as a browser loads it) ===")
    med, order = medians("p", product)
    more, client_order = client_medians(product)
    med.update(more)
    # The style sheet by connections, each with its three clients; then the page loads.
    style = [n for n in order if not n.startswith("PageLoad")] + client_order
    style.sort(key=lambda n: int(re.search(r"(\d+)$", n).group(1)))
    table(med, style + [n for n in order if n.startswith("PageLoad")], product, keys)
    table(med, [n for n in order if n.startswith("PageLoad")], product,
          (("resource_body_bytes", "resource body bytes per page load"), ("not_modified", "304 answers per page load"),
           ("connections", "connections made per page load"), ("resumed", "TLS sessions resumed per page load")),
          ratios=False)
    idle, busy, mem = {}, {}, {}
    for l in open(work + "/idle"):
        n, rss, pss, procs = l.split()
        idle[n] = (int(rss), int(pss), int(procs))
    if os.path.exists(work + "/busy"):
        for l in open(work + "/busy"):
            n, rss, pss = l.split()
            busy.setdefault(n, []).append((int(rss), int(pss)))
    def samples(name):
        got = {}
        if os.path.exists(work + "/" + name):
            for l in open(work + "/" + name):
                n, rss, pss = l.split()
                got[n] = (int(rss), int(pss))
        return got
    after, browser = samples("after"), samples("browser")
    for s in product:
        if s in after:
            mem[(s, "5 s after, resident", "kib")] = after[s][0]
            mem[(s, "5 s after, proportional", "kib")] = after[s][1]
        if s in browser:
            mem[(s, "browser, resident", "kib")] = browser[s][0]
            mem[(s, "browser, proportional", "kib")] = browser[s][1]
        if s in idle:
            mem[(s, "idle, resident", "kib")] = idle[s][0]
            mem[(s, "idle, proportional", "kib")] = idle[s][1]
        if s in busy:
            mem[(s, "64 conns, resident", "kib")] = statistics.median(v[0] for v in busy[s])
            mem[(s, "64 conns, proportional", "kib")] = statistics.median(v[1] for v in busy[s])
    print("\nmemory, every process of each server (%s)" % ", ".join(
        "%s: %d" % (s, idle[s][2]) for s in product if s in idle))
    table(mem, ["idle, resident", "idle, proportional", "64 conns, resident", "64 conns, proportional",
                "5 s after, resident", "5 s after, proportional", "browser, resident",
                "browser, proportional"], product,
          (("kib", "KiB, idle before any request, under wrk's 64 connections, idle 5 s after the runs, and "
                   "5 s after a 64-connection run with a browser's connection open across it"),))
    for s in product:
        if s in idle and s in after:
            print("%-10s after the runs - idle before: %+d KiB resident, %+d KiB proportional" % (
                s, after[s][0] - idle[s][0], after[s][1] - idle[s][1]))
        if s in idle and s in browser:
            print("%-10s a browser's connection open - idle before: %+d KiB resident, %+d KiB proportional" % (
                s, browser[s][0] - idle[s][0], browser[s][1] - idle[s][1]))
    syscalls(product)
if test:
    print("\n=== The test server: prog_httpd serving files from disk (a path the product never takes) ===")
    med, order = medians("t", test)
    table(med, order, test, keys, ["prog_httpd", "before"] if "before" in test else None)
    print("\nserver memory after the runs: peak / current resident KiB")
    for line in open(work + "/memory") if os.path.exists(work + "/memory") else []:
        name, hwm, rss = line.split()
        print("%-10s %10s %10s" % (name, hwm, rss))
PY
