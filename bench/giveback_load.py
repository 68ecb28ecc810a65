#!/usr/bin/env python3
"""The loads of bench/compare_giveback.sh, driven against the product's web mode on 8447.

usage: giveback_load.py run OUT_JSON ROUNDS SERVER_CPU CLIENT_CPU NAME=BUILD_DIR...
       giveback_load.py table OUT_JSON NAME NAME (the table: the first build beside the second)
       giveback_load.py serve|poller ...        (internal: a build's web mode; the kept-alive poll)

`run` starts the web mode of every build at once (build/vantrell --web-interface, TLS, logged in
through the launcher's one-time secret), each in a network namespace of its own (they listen on
the same port) and each pinned to SERVER_CPU; the clients run on CLIENT_CPU, where the caller
pinned this script. Each process lives for the whole run, as a web wizard's does. The builds take
turns load by load (the first of each pair turning from load to load and round to round), so
that each pair meets the machine alike; their poll loads go on at the same time, each build's
polls half a second after the other's, so that a slow spell of the machine falls on both. For
each number of held kept-alive connections (1, 9, 12) there are three loads:
  poll    the progress page's poll: a new TLS connection (session resumed, as a browser does) asks
          for /percentage.html with the session's cookie (the page asks the engine for the progress;
          with no installation running, its answer is the engine's redirect), the answer ends the
          connection, and the next poll comes one second after the answer; 30 polls;
  burst   10 bursts of 64 TLS connections at once (4 client addresses), each asking for the style
          sheet and ending, 1 to 2 s apart (the same pauses for every build of a round), beside an
          administrator's kept-alive connection asking for the style sheet every 100 ms;
  across  64 TLS connections at once, each asking for the style sheet 20 times on its connection.
Before each load the last load's held connections are closed, the engine is asked for the
progress once (web mode ends after 30 minutes without a request that reaches it), and new held
connections opened (each has had its answer and says nothing more; the server ends one that has
said nothing for a minute), 6 s before the load, so that what the last ones took has gone back
where the build gives back.
Measured: the web-server process's CPU time (schedstat) at the start of each poll,
burst or load and at the load's end: the first apart (where a build gave back, it takes that
memory again there), the others per poll or burst; the polling clients' latencies (a poll:
connect to the answer's end; the administrator's: request to answer), over the whole load and
from its second poll or burst on; the resident size of the web-server process before the load
(the held connections open), at the load's end, and every 0.2 s for 15 s after: when it is back
within 2 MiB of the level before, and where it is at 15 s; and the CPU time of those 15 s.
"""
import asyncio
import glob
import json
import os
import random
import select
import socket
import ssl
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HOST, PORT = "127.0.0.1", 8447
SECRET = "benchsecretgivebackload"
HELD = (1, 9, 12)
# VN_GIVEBACK_POLLS: more polls make the p99 of a poll load more than its slowest poll or two.
POLLS = int(os.environ.get("VN_GIVEBACK_POLLS", "30"))
# VN_GIVEBACK_SHAPES: the loads to run (all three by default).
SHAPES = tuple(os.environ.get("VN_GIVEBACK_SHAPES", "poll burst across").split())
# VN_GIVEBACK_CLIENT: the client of the polls and bursts, this script's own ("python") or curl's
# ("curl": a new process and a full handshake for each poll; a burst is four curls of 16
# connections each). The administrator's kept-alive poll is this script's in both.
CLIENT = os.environ.get("VN_GIVEBACK_CLIENT", "python")
BURSTS = 10
BURST_CONNECTIONS = 64
LOAD_REQUESTS = 20
WATCH_S = 15.0
# From opening a load's held connections to its start: longer than the quiet spell after which
# the build gives back what the last ones took.
SETTLE_S = 6.0
BACK_KIB = 2048
STYLE = b"GET /css/style.css HTTP/1.1\r\nHost: localhost\r\n\r\n"


def client_tls():
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    ctx.check_hostname = False
    ctx.verify_mode = ssl.CERT_NONE
    return ctx


def cpu_ns(pid):
    """CPU time of every thread of the process, in ns."""
    total = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            total += int(open(path).read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def rss_kib(pid):
    for line in open("/proc/%d/status" % pid):
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def read_answer(sock, until_close=False):
    """One whole answer: by its Content-length, or to the end of the connection."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            return data
        data += chunk
    head, body = data.split(b"\r\n\r\n", 1)
    length = None
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value)
    while until_close or (length is not None and len(body) < length):
        try:
            chunk = sock.recv(65536)
        except (ssl.SSLError, OSError):
            break
        if not chunk:
            break
        body += chunk
    return head + b"\r\n\r\n" + body


def connect(source, session=None):
    raw = socket.create_connection((HOST, PORT), source_address=(source, 0))
    raw.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return client_tls_shared.wrap_socket(raw, session=session)


client_tls_shared = client_tls()


def percentile(values, p):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, max(0, int(round(p / 100.0 * len(ordered) + 0.5)) - 1))]


class Held:
    """Kept-alive connections that have had their answers and say nothing more."""

    def __init__(self, count):
        self.conns = []
        for _ in range(count):
            c = connect("127.0.0.6")
            c.sendall(STYLE)
            if not read_answer(c).startswith(b"HTTP/1.1 200"):
                raise RuntimeError("a held connection had no answer")
            self.conns.append(c)

    def ask(self):
        for c in self.conns:
            c.sendall(STYLE)
            if not read_answer(c).startswith(b"HTTP/1.1 200"):
                raise RuntimeError("a held connection was not served")

    def all_open(self):
        # A held connection the server ended is readable (its end); an open one has nothing.
        readable, _, _ = select.select(self.conns, [], [], 0) if self.conns else ([], [], [])
        return not readable

    def close(self):
        for c in self.conns:
            c.close()
        self.conns = []


def log_in():
    c = connect("127.0.0.7")
    c.sendall(("GET /?secret=%s HTTP/1.1\r\nHost: localhost\r\n\r\n" % SECRET).encode())
    answer = read_answer(c, until_close=True)
    c.close()
    for line in answer.split(b"\r\n"):
        if line.lower().startswith(b"set-cookie: sessionid="):
            return line.split(b":", 1)[1].split(b";")[0].strip().decode()
    raise RuntimeError("no session from the secret: %r" % answer[:200])


def ask_engine(cookie):
    """One request that reaches the engine: web mode ends by itself after 30 minutes in which no
    page asked it anything, which the loads without polls would let pass."""
    c = connect("127.0.0.7")
    c.sendall(("GET /percentage.html HTTP/1.1\r\nHost: localhost\r\nCookie: %s\r\n\r\n" % cookie).encode())
    answer = read_answer(c, until_close=True)
    c.close()
    if not answer.startswith(b"HTTP/1.1 "):
        raise RuntimeError("the engine's page had no answer")


def curl(source, urls, *options):
    """curl's own client, from the client address `source`: the URLs one after another on one
    connection, or with "--parallel" each on a connection of its own. Gives the time_total of each."""
    out = subprocess.run(["curl", "-sk", "--http1.1", "--interface", source, "-w", "%{time_total}\\n"] +
                         list(options) + [a for url in urls for a in ("-o", "/dev/null", url)],
                         capture_output=True, text=True)
    times = out.stdout.split()
    if out.returncode != 0 or len(times) != len(urls):
        raise RuntimeError("curl: exit %d, %d of %d answers" % (out.returncode, len(times), len(urls)))
    return [float(t) * 1000 for t in times]


def poll_load(cookie, polls, mark):
    if CLIENT == "curl":
        latencies = []
        for _ in range(polls):
            mark()
            start = time.monotonic()
            latencies.append((start, curl("127.0.0.7", ["https://%s:%d/percentage.html" % (HOST, PORT)],
                                          "-H", "Cookie: " + cookie)[0]))
            time.sleep(1.0)
        return latencies
    request = ("GET /percentage.html HTTP/1.1\r\nHost: localhost\r\nCookie: %s\r\n\r\n" % cookie).encode()
    latencies, session = [], None
    for _ in range(polls):
        mark()
        start = time.monotonic()
        c = connect("127.0.0.7", session)
        c.sendall(request)
        answer = read_answer(c, until_close=True)
        end = time.monotonic()
        if not answer.startswith(b"HTTP/1.1 "):
            raise RuntimeError("a poll had no answer")
        session = c.session
        c.close()
        latencies.append((start, (end - start) * 1000))
        time.sleep(1.0)
    return latencies


async def one_connection(source, requests):
    reader, writer = await asyncio.open_connection(HOST, PORT, ssl=client_tls_shared, local_addr=(source, 0),
                                                   server_hostname="localhost")
    for _ in range(requests):
        writer.write(STYLE)
        head = await reader.readuntil(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n"):
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":")[1])
        await reader.readexactly(length)
        if not head.startswith(b"HTTP/1.1 200"):
            raise RuntimeError("a burst's request was refused")
    writer.close()
    try:
        await writer.wait_closed()
    except (ssl.SSLError, ConnectionError):
        pass


def many_connections_curl(requests):
    """64 connections at once from 4 addresses, each asking for the style sheet `requests` times."""
    url = "https://%s:%d/css/style.css" % (HOST, PORT)
    if requests == 1:
        runs = [("127.0.0.%d" % (2 + a), [url] * (BURST_CONNECTIONS // 4), ("--parallel", "--parallel-immediate",
                 "--parallel-max", str(BURST_CONNECTIONS // 4))) for a in range(4)]
    else:
        runs = [("127.0.0.%d" % (2 + i % 4), [url] * requests, ()) for i in range(BURST_CONNECTIONS)]
    failed = []

    def one(source, urls, options):
        try:
            curl(source, urls, *options)
        except RuntimeError as e:
            failed.append(str(e))

    threads = [threading.Thread(target=one, args=run) for run in runs]
    [t.start() for t in threads]
    [t.join() for t in threads]
    if failed:
        raise RuntimeError("a burst's curl failed: " + failed[0])


async def many_connections(requests):
    await asyncio.gather(*[one_connection("127.0.0.%d" % (2 + i % 4), requests) for i in range(BURST_CONNECTIONS)])


def connections_at_once(requests):
    """64 connections at once, by the chosen client."""
    if CLIENT == "curl":
        many_connections_curl(requests)
    else:
        asyncio.run(many_connections(requests))


def burst_load(pauses, mark):
    poller = subprocess.Popen([sys.executable, __file__, "poller", "0.1"], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    if poller.stdout.readline().strip() != "ready":
        raise RuntimeError("the administrator's poll did not start")
    time.sleep(0.5)
    for k in range(len(pauses) + 1):
        mark()
        connections_at_once(1)
        if k < len(pauses):
            time.sleep(pauses[k])
    end = time.monotonic()
    out, _ = poller.communicate("")
    latencies = []
    for line in out.splitlines():
        at, ms = line.split()
        if float(at) <= end:
            latencies.append((float(at), float(ms)))
    return latencies


def across_load(mark):
    mark()
    connections_at_once(LOAD_REQUESTS)
    return []


def poller(interval):
    """The administrator's kept-alive poll, until standard input ends: "monotonic latency_ms" lines."""
    c = connect("127.0.0.8")
    c.sendall(STYLE)
    read_answer(c)
    print("ready", flush=True)
    stop = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), stop.set()), daemon=True).start()
    lines = []
    while not stop.is_set():
        start = time.monotonic()
        c.sendall(STYLE)
        if not read_answer(c).startswith(b"HTTP/1.1 200"):
            raise RuntimeError("the administrator's poll was refused")
        lines.append("%.6f %.3f" % (start, (time.monotonic() - start) * 1000))
        stop.wait(interval)
    c.close()
    print("\n".join(lines), flush=True)


def server_pid():
    out = subprocess.run(["ss", "-Hltnp", "sport = :%d" % PORT], capture_output=True, text=True).stdout
    at = out.find("pid=")
    return int(out[at + 4:].split(",")[0]) if at >= 0 else None


def wait_listening(seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            socket.create_connection((HOST, PORT), timeout=1).close()
            return True
        except OSError:
            time.sleep(0.1)
    return False


def still(pid, seconds=3.0, limit=30.0):
    """Waits until the resident size has held still for `seconds` (at most `limit`)."""
    deadline, last, since = time.monotonic() + limit, None, time.monotonic()
    while time.monotonic() < deadline:
        now = rss_kib(pid)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= seconds:
            break
        time.sleep(0.2)


def measure(pid, held, run):
    """Runs a load and watches the resident size after it. `run` calls the mark it is given as
    each of its polls, bursts or loads begins."""
    before = rss_kib(pid)
    marks = []
    latencies = run(lambda: marks.append((time.monotonic(), cpu_ns(pid))))
    t1 = time.monotonic()
    cpu1 = cpu_ns(pid)
    at_end = rss_kib(pid)
    back, samples = None, []
    while time.monotonic() - t1 < WATCH_S:
        time.sleep(0.2)
        now = rss_kib(pid)
        samples.append(now)
        if back is None and now <= before + BACK_KIB:
            back = time.monotonic() - t1
    cpu2 = cpu_ns(pid)
    # Each poll or burst's CPU time, from its start to the next one's (the pause's idle passes
    # included); the first apart: it takes again what the last give-back gave back.
    units = len(marks)
    unit_ms = [(b - a) / 1e6 for (_, a), (_, b) in zip(marks, marks[1:] + [(t1, cpu1)])]
    steady_from = marks[1] if units > 1 else marks[0]
    return {"units": units, "cpu_ms": (cpu1 - marks[0][1]) / 1e6, "first_cpu_ms": unit_ms[0],
            "steady_cpu_ms": statistics.median(unit_ms[1:] or unit_ms), "steady_units_cpu_ms": unit_ms[1:],
            "after_cpu_ms": (cpu2 - cpu1) / 1e6,
            "latencies": [ms for _, ms in latencies],
            "steady_latencies": [ms for at, ms in latencies if at >= steady_from[0]],
            "before": before, "at_end": at_end, "at_15": samples[-1],
            "peak": max([at_end] + samples), "back_s": back, "held_open": held.all_open()}


def serve_build(build, server_cpu, work, example):
    """One build's web mode, in this process's own network namespace, for the whole run, driven by
    the lines of standard input: "SHAPE HELD POLLS PAUSE,PAUSE,... DELAY" (a burst more than pauses
    between them) opens that many held connections
    (after closing the last ones), lets what the last ones took go back (where the build gives
    back), waits DELAY seconds more, runs one load and answers with its figures as a line of JSON."""
    env = dict(os.environ, WEB_SECRET=SECRET)
    product = subprocess.Popen(["taskset", "-c", str(server_cpu), os.path.join(build, "vantrell"), "--web-interface",
                                "--ssl-cert", os.path.join(work, "cert.pem"), "--disable-browser", "--source", example],
                               cwd=tempfile.mkdtemp(dir=work), env=env, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(work, "product.%d.err" % os.getpid()), "w"))
    try:
        if not wait_listening():
            raise RuntimeError("%s: the web mode did not listen" % build)
        pid = server_pid()
        still(pid)
        cookie = log_in()
        print("ready", flush=True)
        held = Held(0)
        for line in sys.stdin:
            shape, count, polls, pauses, delay = line.split()
            pauses = [float(p) for p in pauses.split(",")]
            held.close()
            ask_engine(cookie)
            held = Held(int(count))
            time.sleep(SETTLE_S + float(delay))
            run = {"poll": lambda mark: poll_load(cookie, int(polls), mark),
                   "burst": lambda mark: burst_load(pauses, mark),
                   "across": across_load}[shape]
            print(json.dumps(measure(pid, held, run)), flush=True)
        held.close()
    finally:
        product.terminate()
        try:
            product.wait(20)
        except subprocess.TimeoutExpired:
            product.kill()
            product.wait()


def busy_share(before, after, cpu):
    """Share of the time CPU `cpu` was busy between two readings of /proc/stat."""
    def fields(text):
        for line in text.splitlines():
            if line.startswith("cpu%d " % cpu):
                return [int(v) for v in line.split()[1:]]
        return None
    a, b = fields(before), fields(after)
    if not a or not b:
        return float("nan")
    total = sum(b) - sum(a)
    idle = (b[3] + b[4]) - (a[3] + a[4])
    return (total - idle) / total if total else float("nan")


def run(out_path, rounds, server_cpu, client_cpu, builds):
    # Outside /tmp, which each web mode has of its own.
    work = tempfile.mkdtemp(dir="/var/tmp")
    subprocess.run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=bench -keyout key.pem -out crt.pem"
                   " >/dev/null 2>&1 && cat key.pem crt.pem >cert.pem", shell=True, cwd=work, check=True)
    example = os.path.join(builds[0][1], "example-update-source", "products.inf3")
    # What each web mode reads of this machine's /tmp (a checkout or a build tree there): bound
    # back at its own path over the web mode's own /tmp, parents first.
    script = os.path.abspath(__file__)
    kept = sorted({os.path.abspath(p) for p in [os.path.dirname(script)] + [b for _, b in builds]
                   if os.path.abspath(p).startswith("/tmp/")}, key=len)
    # Each build's web mode listens on the same port, in a network namespace of its own, and
    # takes the program's run lock (in /tmp and System V IPC) in namespaces of its own.
    children = {}
    for name, build in builds:
        outer = os.path.join(work, "outer-tmp-" + name)
        os.mkdir(outer)
        children[name] = subprocess.Popen(
            ["unshare", "--net", "--ipc", "--mount", "--", "sh", "-c",
             'outer=$0 n=$1; shift\n'
             'mount --rbind /tmp "$outer" && mount -t tmpfs tmpfs /tmp || exit 1\n'
             'while [ "$n" -gt 0 ]; do\n'
             '  mkdir -p "$1" && mount --bind "$outer${1#/tmp}" "$1" || exit 1\n'
             '  shift; n=$((n - 1))\n'
             'done\n'
             'ip link set lo up && exec "$@"',
             outer, str(len(kept))] + kept + [sys.executable, script,
             "serve", build, str(server_cpu), work, example], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if children[name].stdout.readline().strip() != "ready":
            raise RuntimeError("%s: the web mode did not start" % name)
    names = [name for name, _ in builds]
    stat_before = open("/proc/stat").read()
    data = {"rounds": [], "loadavg": [], "server_cpu": server_cpu, "client_cpu": client_cpu}
    for r in range(rounds):
        pick = random.Random(r)
        pauses = ",".join("%.3f" % pick.uniform(1.0, 2.0) for _ in range(BURSTS - 1))
        got = {name: {} for name in names}
        data["loadavg"].append(open("/proc/loadavg").read().split()[:3])
        print("round %d (load %s)" % (r + 1, " ".join(data["loadavg"][-1])), file=sys.stderr, flush=True)
        for count in HELD:
            for k, shape in enumerate(SHAPES):
                turn = (r + k + count) % len(names)
                order = names[turn:] + names[:turn]
                # The polls of every build go on at the same time, each build's half a second after
                # the one before: a slow spell of the machine falls on them alike. The other loads
                # take the machine in turns (a burst would slow the other's answers).
                together = shape == "poll"
                batches = [order] if together else [[name] for name in order]
                for batch in batches:
                    for i, name in enumerate(batch):
                        children[name].stdin.write("%s %d %d %s %.2f\n" % (shape, count, POLLS, pauses, 0.5 * i))
                        children[name].stdin.flush()
                    for name in batch:
                        answer = children[name].stdout.readline()
                        if not answer:
                            raise RuntimeError("%s: no figures for %s/%d" % (name, shape, count))
                        got[name]["%s/%d" % (shape, count)] = json.loads(answer)
        data["rounds"].append(got)
        json.dump(data, open(out_path, "w"))
    for child in children.values():
        child.stdin.close()
        child.wait()
    stat_after = open("/proc/stat").read()
    data["busy"] = {str(c): busy_share(stat_before, stat_after, c) for c in (server_cpu, client_cpu)}
    data["loadavg"].append(open("/proc/loadavg").read().split()[:3])
    json.dump(data, open(out_path, "w"))


def table(path, mine, other):
    data = json.load(open(path))
    rounds = data["rounds"]
    names = [mine, other]
    shapes = [s for s in ("poll", "burst", "across") if any(s + "/1" in r.get(mine, {}) for r in rounds)]

    def runs(name, key):
        return [r[name][key] for r in rounds if name in r and key in r[name]]

    def med(name, key, fn):
        v = [fn(m) for m in runs(name, key)]
        return statistics.median(v) if v else float("nan")

    def pooled(name, key, field, p):
        # One percentile over the answers of every run together: a load's p99 of 30 polls is
        # its slowest poll, and a median of those follows one slow spell of the machine.
        return percentile([ms for m in runs(name, key) for ms in m[field]], p)

    def pooled_cpu(name, key):
        # The median of every poll or burst of every run together (from the second of each
        # load on), where the runs kept them; else the median of the runs' medians.
        units = [ms for m in runs(name, key) for ms in m.get("steady_units_cpu_ms", [])]
        return statistics.median(units) if units else med(name, key, lambda m: m["steady_cpu_ms"])

    def ratio(a, b):
        return "%.2f" % (a / b) if b else "-"

    print("%d alternated rounds; server on CPU %s, clients on CPU %s; load averages seen: %s" % (
        len(rounds), data["server_cpu"], data["client_cpu"], ", ".join("/".join(l) for l in data["loadavg"])))
    if "busy" in data:
        print("busy share of those CPUs over the whole run (ours and others'): CPU %s" % ", CPU ".join(
            "%s %.0f%%" % (c, 100 * v) for c, v in sorted(data["busy"].items())))

    print("\nWhile the load goes on: the web-server process's CPU time of a poll (the median of polls 2 to %d) and "
          "of a burst (of bursts 2 to %d), ms, and the polling client's latency over them (the page's poll: connect "
          "to the answer's end; beside the bursts, the administrator's kept-alive poll), ms; the CPU's median and the "
          "latencies' percentiles over every run's polls or bursts together"
          % (POLLS, BURSTS))
    print("%-10s" % "shape" + "".join("%12s" % ("cpu " + n) for n in names) + "%7s" % "ratio" +
          "".join("%11s%11s" % ("p50 " + n, "p99 " + n) for n in names) + "%10s" % "p99 ratio")
    for shape in [s for s in shapes if s != "across"]:
        for count in HELD:
            key = "%s/%d" % (shape, count)
            cpu = [pooled_cpu(n, key) for n in names]
            p50 = [pooled(n, key, "steady_latencies", 50) for n in names]
            p99 = [pooled(n, key, "steady_latencies", 99) for n in names]
            print("%-10s" % key + "".join("%12.2f" % c for c in cpu) + "%7s" % ratio(*cpu) +
                  "".join("%11.2f%11.2f" % (a, b) for a, b in zip(p50, p99)) + "%10s" % ratio(*p99))

    print("\nWhat a load begins with: the web-server process's CPU time of its first poll, first burst, and of "
          "the whole 64-connection load across the held connections, ms (where the build gave back, it takes that "
          "memory again here); the whole load per poll or burst, the first included, with the polling client's "
          "p99 over it (every run's answers together); and the CPU time of the 15 s after the load (the give-back, and "
          "the idle passes); medians")
    print("%-10s" % "shape" + "".join("%12s" % ("first " + n) for n in names) + "%7s" % "ratio" +
          "".join("%12s" % ("whole " + n) for n in names) + "%7s" % "ratio" +
          "".join("%11s" % ("p99 " + n) for n in names) + "%7s" % "ratio" +
          "".join("%12s" % ("after " + n) for n in names))
    for shape in shapes:
        for count in HELD:
            key = "%s/%d" % (shape, count)
            first = [med(n, key, lambda m: m["first_cpu_ms"]) for n in names]
            whole = [med(n, key, lambda m: m["cpu_ms"] / m["units"]) for n in names]
            after = [med(n, key, lambda m: m["after_cpu_ms"]) for n in names]
            row = "%-10s" % key + "".join("%12.2f" % c for c in first) + "%7s" % ratio(*first)
            row += "".join("%12.2f" % c for c in whole) + "%7s" % ratio(*whole)
            if shape == "across":
                row += "%11s%11s%7s" % ("-", "-", "-")
            else:
                p99 = [pooled(n, key, "latencies", 99) for n in names]
                row += "".join("%11.2f" % v for v in p99) + "%7s" % ratio(*p99)
            print(row + "".join("%12.2f" % c for c in after))

    print("\nResident KiB of the web-server process: before the load (the held connections open), at its end, "
          "15 s after (medians); seconds from the load's end until back within 2 MiB of before (the most of the "
          "runs; never: not within 15 s in some run)")
    print("%-10s" % "" + "".join("%36s" % n for n in names))
    print("%-10s" % "shape" + "%9s%9s%9s%9s" % ("before", "end", "15 s", "back") * len(names))
    for shape in shapes:
        for count in HELD:
            key = "%s/%d" % (shape, count)
            row = "%-10s" % key
            for n in names:
                backs = [m["back_s"] for m in runs(n, key)]
                worst = "never" if not backs or any(b is None for b in backs) else "%.1f" % max(backs)
                row += "%9d%9d%9d%9s" % (med(n, key, lambda m: m["before"]), med(n, key, lambda m: m["at_end"]),
                                         med(n, key, lambda m: m["at_15"]), worst)
            closed = [n for n in names if not all(m["held_open"] for m in runs(n, key))]
            if closed:
                row += "   (a held connection was ended: %s)" % ", ".join(closed)
            print(row)


if __name__ == "__main__":
    if sys.argv[1] == "poller":
        poller(float(sys.argv[2]))
    elif sys.argv[1] == "serve":
        serve_build(sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5])
    elif sys.argv[1] == "run":
        run(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]),
            [tuple(a.split("=", 1)) for a in sys.argv[6:]])
    elif sys.argv[1] == "table":
        table(sys.argv[2], sys.argv[3], sys.argv[4])
