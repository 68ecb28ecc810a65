// Requests per second and reply latency (p50, p99) of the embedded HTTP server: a 100-byte and
// a 16 KiB file on disk and a compiled-in style sheet (/css/style.css), each over 1, 6 (a
// browser's connections to one server) and 64 kept-alive connections, plain and TLS; a new
// connection per request; and a whole page as a browser loads it (BM_PageLoad). The client is one
// thread that keeps one request outstanding per connection (a closed loop, as browsers do); a
// server that ends a connection after a reply (our pages do) costs a new connection for the
// next request. The server loop runs on a thread pinned to one CPU, the client on another.
//
// Counters: items_per_second (replies), p50_us and p99_us (request sent to reply complete),
// srv_cpu_us (server CPU time per reply: on a busy machine the fair figure).
//
// With VN_HTTP_TARGET=host:port (and VN_HTTPS_TARGET=host:port for TLS) the same client measures
// another server, which must serve /small (100 bytes), /medium (16 KiB) and /css/style.css;
// VN_HTTP_SERVER_PIDS=pid,pid... names its processes for srv_cpu_us. bench/compare_httpd.sh
// uses it to put other servers beside ours.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "webui/StaticFiles.h"
#include "webui/httpd/httpd.h"
#include "webui/httpd/server_context.h"

namespace {

void pinTo(int cpu) {
    const int cpus = static_cast<int>(std::thread::hardware_concurrency());
    if (cpus <= 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu % cpus, &set);
    ::pthread_setaffinity_np(::pthread_self(), sizeof set, &set);
}

double threadCpuSeconds(clockid_t clock) {
    timespec ts{};
    ::clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// CPU seconds (user + system) of the processes named in VN_HTTP_SERVER_PIDS; -1 without them.
double serverProcessesCpu() {
    const char* env = std::getenv("VN_HTTP_SERVER_PIDS");
    if (!env || !*env) return -1;
    std::stringstream list(env);
    std::string pid;
    double total = 0;
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    while (std::getline(list, pid, ',')) {
        std::ifstream in("/proc/" + pid + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::stringstream fields(text.substr(close + 2));
        std::string field;
        // Fields 3.. of stat(5); utime and stime are 14 and 15.
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i == 14 || i == 15) total += std::strtod(field.c_str(), nullptr) / tick;
    }
    return total;
}

// Writes a self-signed certificate and its key into one PEM file.
void makeCertificate(const std::string& path) {
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=bench -keyout '" + path +
                                ".key' -out '" + path + ".crt' >/dev/null 2>&1 && cat '" + path + ".key' '" + path +
                                ".crt' > '" + path + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl req");
}

// Our server on free ports (its program name in the root, so no configuration file of the
// working directory is read) serving a temporary root and the compiled-in resources, polled by a
// pinned thread. The per-address connection limit is raised: every client here is 127.0.0.1.
class OwnServer {
public:
    OwnServer() {
        // Worker threads made by the server inherit this CPU; the client moves on afterwards.
        pinTo(0);
        char pattern[] = "/tmp/vn-httpbench-XXXXXX";
        if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
        root = pattern;
        std::ofstream(root + "/small") << std::string(100, 's');
        std::ofstream(root + "/medium") << std::string(16384, 'm');
        makeCertificate(root + "/cert.pem");
        std::vector<std::string> words{root + "/prog", "-ports", "0,0s", "-root", root, "-ssl_cert", root + "/cert.pem"};
        std::vector<const char*> argv;
        for (const std::string& w : words) argv.push_back(w.c_str());
        ctx = vnhttpd::server_init(static_cast<int>(argv.size()), argv.data());
        vnhttpd::server_limits limits = ctx->limits;
        limits.max_per_client = 1024;
        vnhttpd::set_test_limits(ctx, limits);
        registerResources(ctx);
        for (const vnhttpd::listener& l : ctx->listeners) {
            sockaddr_in addr{};
            socklen_t len = sizeof addr;
            ::getsockname(l.sock, reinterpret_cast<sockaddr*>(&addr), &len);
            (l.tls ? tlsPort : port) = ntohs(addr.sin_port);
        }
        loop = std::thread([this] {
            pinTo(0);
            ::pthread_getcpuclockid(::pthread_self(), &loopClock);
            ready.store(true);
            while (!stop.load()) vnhttpd::server_poll(ctx, 100);
        });
        while (!ready.load()) std::this_thread::yield();
    }
    ~OwnServer() {
        stop.store(true);
        loop.join();
        vnhttpd::server_free(ctx);
        for (const char* f : {"/small", "/medium", "/cert.pem", "/cert.pem.key", "/cert.pem.crt"})
            std::remove((root + f).c_str());
        ::rmdir(root.c_str());
    }
    double cpuSeconds() const { return threadCpuSeconds(loopClock); }
    int port = 0;
    int tlsPort = 0;

private:
    std::string root;
    vnhttpd::server_context* ctx = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<bool> ready{false};
    clockid_t loopClock{};
    std::thread loop;
};

struct Target {
    std::string host = "127.0.0.1";
    int port = 0;
    int tlsPort = 0;  // 0: no TLS target
    OwnServer* own = nullptr;
    SSL_CTX* tls = nullptr;
};

void parseTarget(const char* env, std::string& host, int& port) {
    const std::string s = env;
    const size_t colon = s.rfind(':');
    host = s.substr(0, colon);
    port = std::atoi(s.c_str() + colon + 1);
}

// The TLS sessions the servers handed over and no connection has offered yet, the newest last.
// A TLS 1.3 session is offered once (OpenSSL's client takes a session it resumed for spent),
// and a server gives one or more with every connection: the client keeps a few.
std::vector<SSL_SESSION*>& unusedSessions() {
    static std::vector<SSL_SESSION*> sessions;
    return sessions;
}

// The newest unused session (the caller's reference), or null.
SSL_SESSION* takeSession() {
    std::vector<SSL_SESSION*>& kept = unusedSessions();
    if (kept.empty()) return nullptr;
    SSL_SESSION* session = kept.back();
    kept.pop_back();
    return session;
}

Target& target() {
    static Target t = [] {
        Target t;
        if (const char* env = std::getenv("VN_HTTP_TARGET")) {
            parseTarget(env, t.host, t.port);
            if (const char* tls = std::getenv("VN_HTTPS_TARGET")) parseTarget(tls, t.host, t.tlsPort);
        } else {
            static OwnServer server;
            t.port = server.port;
            t.tlsPort = server.tlsPort;
            t.own = &server;
        }
        t.tls = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_verify(t.tls, SSL_VERIFY_NONE, nullptr);
        // A TLS 1.3 server hands its session tickets over after the handshake: the newest ones
        // are kept for the page loads to resume.
        SSL_CTX_set_session_cache_mode(t.tls, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
        SSL_CTX_sess_set_new_cb(t.tls, [](SSL*, SSL_SESSION* session) {
            std::vector<SSL_SESSION*>& kept = unusedSessions();
            if (kept.size() == 16) {
                SSL_SESSION_free(kept.front());
                kept.erase(kept.begin());
            }
            kept.push_back(session);
            return 1;  // the reference is ours now
        });
        ::signal(SIGPIPE, SIG_IGN);
        pinTo(1);
        return t;
    }();
    return t;
}

double serverCpu() {
    const Target& t = target();
    return t.own ? t.own->cpuSeconds() : serverProcessesCpu();
}

// srv_cpu_us: the server's CPU time since `cpuBefore` (serverCpu()) per iteration of `state`;
// nothing when the server's time cannot be read.
void countServerCpu(benchmark::State& state, double cpuBefore) {
    const double cpuAfter = serverCpu();
    if (cpuBefore >= 0 && state.iterations() > 0)
        state.counters["srv_cpu_us"] = (cpuAfter - cpuBefore) * 1e6 / static_cast<double>(state.iterations());
}

int connectTo(int port) {
    const Target& t = target();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, t.host.c_str(), &addr.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("connect");
    }
    return fd;
}

using Clock = std::chrono::steady_clock;

// One client connection with at most one request outstanding. Replies are read by their
// Content-Length (any case of the name); a server that closes after a reply is connected again
// before the next request.
class Connection {
public:
    Connection(bool tls, const std::string& request, bool resume = false) : tls(tls), resume(resume), request(request) {
        open();
    }
    ~Connection() { shut(); }

    int fd() const { return sock; }
    void setRequest(const std::string& text) { request = text; }
    // The head of the last complete reply (names in lower case) and the length of its body.
    const std::string& lastHead() const { return head; }
    size_t lastBody() const { return body; }
    const std::string& lastRawHead() const { return rawHead; }
    bool resumed() const { return ssl && SSL_session_reused(ssl); }

    bool isOpen() const { return sock >= 0; }

    void send() {
        if (sock < 0) open();
        sent = Clock::now();
        size_t done = 0;
        while (done < request.size()) {
            const int n = ssl ? SSL_write(ssl, request.data() + done, static_cast<int>(request.size() - done))
                              : static_cast<int>(::send(sock, request.data() + done, request.size() - done, MSG_NOSIGNAL));
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            if (!ssl && n < 0 && errno == EAGAIN) continue;
            if (ssl && SSL_get_error(ssl, n) == SSL_ERROR_WANT_WRITE) continue;
            throw std::runtime_error("send");
        }
    }

    // Reads what has arrived. True when the reply is complete; its latency is in `micros`.
    bool progress(double* micros) {
        for (;;) {
            if (replyComplete()) {
                *micros = std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
                return true;
            }
            char buf[65536];
            int n;
            if (ssl) {
                n = SSL_read(ssl, buf, sizeof buf);
                if (n <= 0) {
                    const int e = SSL_get_error(ssl, n);
                    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return false;
                    n = 0;
                }
            } else {
                n = static_cast<int>(::recv(sock, buf, sizeof buf, 0));
                if (n < 0 && errno == EAGAIN) return false;
            }
            if (n <= 0) {
                if (replyCompleteAtEnd()) {
                    *micros = std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
                    return true;
                }
                // Ended after its last reply without saying so (our pages do): the request
                // goes again over a new connection, its wait counted from the first send.
                if (pending.empty() && replies > 0) {
                    const Clock::time_point first = sent;
                    shut();
                    send();
                    sent = first;
                    reopened = true;
                    return false;
                }
                throw std::runtime_error("connection ended before the reply");
            }
            pending.append(buf, static_cast<size_t>(n));
        }
    }

    // After a complete reply: a connection the server ends (Connection: close) is dropped.
    bool closedByServer() const { return closing; }
    // The connection was made again while waiting: its descriptor is a new one.
    bool takeReopened() {
        const bool r = reopened;
        reopened = false;
        return r;
    }
    // Ends its side with the close alert, as a browser does: OpenSSL forgets the session of a
    // connection freed without it, and the next page load could not resume it.
    void shut() {
        if (ssl) {
            SSL_shutdown(ssl);
            ERR_clear_error();
            SSL_free(ssl);
            ssl = nullptr;
        }
        if (sock >= 0) ::close(sock);
        sock = -1;
    }

private:
    void open() {
        const Target& t = target();
        sock = connectTo(tls ? t.tlsPort : t.port);
        if (tls) {
            ssl = SSL_new(t.tls);
            SSL_set_fd(ssl, sock);
            if (SSL_SESSION* session = resume ? takeSession() : nullptr) {
                SSL_set_session(ssl, session);
                SSL_SESSION_free(session);
            }
            if (SSL_connect(ssl) != 1) throw std::runtime_error("SSL_connect");
        }
        ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
        pending.clear();
        closing = false;
        replies = 0;
    }

    static void lower(std::string& s) {
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }

    bool replyComplete() {
        const size_t end = pending.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        std::string text = pending.substr(0, end + 2);
        lower(text);
        size_t length = 0;
        // 304 has no body, whatever its head says.
        if (text.compare(0, 12, "http/1.1 304") != 0) {
            const size_t at = text.find("\r\ncontent-length:");
            if (at == std::string::npos) return false;  // read to the end
            length = std::strtoul(text.c_str() + at + 17, nullptr, 10);
        }
        const size_t whole = end + 4 + length;
        if (pending.size() < whole) return false;
        closing = text.find("\r\nconnection: close") != std::string::npos;
        head = text;
        rawHead = pending.substr(0, end + 2);
        body = length;
        pending.erase(0, whole);
        ++replies;
        return true;
    }
    bool replyCompleteAtEnd() {
        const size_t end = pending.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        rawHead = head = pending.substr(0, end + 2);
        lower(head);
        body = pending.size() - end - 4;
        pending.clear();
        closing = true;
        return true;
    }

    bool tls;
    bool resume;
    std::string request;
    std::string head;
    std::string rawHead;
    size_t body = 0;
    int sock = -1;
    SSL* ssl = nullptr;
    std::string pending;
    bool closing = false;
    bool reopened = false;
    int replies = 0;  // complete replies over the current connection
    Clock::time_point sent;
};

const char* const paths[] = {"/small", "/medium", "/css/style.css"};

// Replies over `state.range(1)` connections for file `state.range(0)`; `tls` over TLS.
void runClosedLoop(benchmark::State& state, bool tls) {
    const Target& t = target();
    if (tls && t.tlsPort == 0) {
        state.SkipWithError("no TLS target");
        return;
    }
    const std::string request = std::string("GET ") + paths[state.range(0)] + " HTTP/1.1\r\nHost: bench\r\n\r\n";
    const int count = static_cast<int>(state.range(1));
    std::vector<std::unique_ptr<Connection>> conns;
    const int ep = ::epoll_create1(EPOLL_CLOEXEC);
    auto watch = [&](int i) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u32 = static_cast<uint32_t>(i);
        ::epoll_ctl(ep, EPOLL_CTL_ADD, conns[static_cast<size_t>(i)]->fd(), &ev);
    };
    std::vector<double> latencies;
    latencies.reserve(1 << 20);
    try {
        for (int i = 0; i < count; ++i) {
            conns.emplace_back(new Connection(tls, request));
            watch(i);
        }
        for (auto& c : conns) c->send();
        const double cpuBefore = serverCpu();
        std::vector<int> done;  // replies completed and not yet counted
        epoll_event events[64];
        for (auto _ : state) {
            while (done.empty()) {
                const int n = ::epoll_wait(ep, events, 64, 5000);
                if (n <= 0) throw std::runtime_error("no reply within 5 s");
                for (int k = 0; k < n; ++k) {
                    const int i = static_cast<int>(events[k].data.u32);
                    double micros;
                    Connection& c = *conns[static_cast<size_t>(i)];
                    const int oldFd = c.fd();
                    if (c.progress(&micros)) {
                        latencies.push_back(micros);
                        done.push_back(i);
                    } else if (c.takeReopened()) {
                        ::epoll_ctl(ep, EPOLL_CTL_DEL, oldFd, nullptr);  // closed already: a no-op
                        watch(i);
                    }
                }
            }
            const int i = done.back();
            done.pop_back();
            Connection& c = *conns[static_cast<size_t>(i)];
            if (c.closedByServer()) {
                ::epoll_ctl(ep, EPOLL_CTL_DEL, c.fd(), nullptr);
                c.shut();
                c.send();
                watch(i);
            } else {
                c.send();
            }
        }
        countServerCpu(state, cpuBefore);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    ::close(ep);
    conns.clear();
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        state.counters["p50_us"] = latencies[latencies.size() / 2];
        state.counters["p99_us"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_KeepAlive(benchmark::State& state) { runClosedLoop(state, false); }
void BM_TlsKeepAlive(benchmark::State& state) { runClosedLoop(state, true); }

void fileAndConnections(benchmark::internal::Benchmark* b) {
    b->ArgNames({"file", "conns"});
    for (int file = 0; file < 3; ++file)
        for (int conns : {1, 6, 64}) b->Args({file, conns});
}
BENCHMARK(BM_KeepAlive)->Apply(fileAndConnections)->UseRealTime();
BENCHMARK(BM_TlsKeepAlive)->Apply(fileAndConnections)->UseRealTime();

// The paths of a page load: VN_PAGE_LOAD="/,/css/style.css,..." (the page first).
std::vector<std::string> pageLoadPaths() {
    std::vector<std::string> paths;
    const char* env = std::getenv("VN_PAGE_LOAD");
    if (!env) return paths;
    std::stringstream list(env);
    std::string path;
    while (std::getline(list, path, ','))
        if (!path.empty()) paths.push_back(path);
    return paths;
}

// A header's value in a reply head as it was sent; "" when absent.
std::string headerValue(const std::string& rawHead, const std::string& name) {
    std::string lowered = rawHead;
    for (char& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const size_t at = lowered.find("\r\n" + name + ":");
    if (at == std::string::npos) return std::string();
    size_t from = at + 3 + name.size();
    while (from < rawHead.size() && rawHead[from] == ' ') ++from;
    return rawHead.substr(from, rawHead.find("\r\n", from) - from);
}

// Waits for the reply of every busy connection; `done(i)` runs for each completed one.
template <typename Done>
void awaitReplies(std::vector<std::unique_ptr<Connection>>& conns, std::vector<bool>& busy, Done done) {
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<size_t> which;
        for (size_t i = 0; i < conns.size(); ++i)
            if (busy[i]) {
                fds.push_back(pollfd{conns[i]->fd(), POLLIN, 0});
                which.push_back(i);
            }
        if (fds.empty()) return;
        if (::poll(fds.data(), fds.size(), 5000) <= 0) throw std::runtime_error("no reply within 5 s");
        for (size_t k = 0; k < fds.size(); ++k) {
            if (!fds[k].revents) continue;
            double micros;
            if (conns[which[k]]->progress(&micros)) {
                busy[which[k]] = false;
                done(which[k]);
            }
        }
    }
}

// A page as a browser loads it over TLS: the page over one connection, then every resource of
// VN_PAGE_LOAD over at most 6 connections (the page's, when the server keeps it, and new
// ones), each taking the next resource once its reply is complete; every connection offers a
// TLS session of an earlier connection that no connection has offered yet. Arg 0: the first
// load, nothing cached; arg 1: the load again, each resource asked with the validators the
// first load was given (If-None-Match, If-Modified-Since); the page itself is asked as on the
// first load. Counters: p50_us and p99_us of the whole load, and per load:
// resource_body_bytes (0 when every resource was answered 304), not_modified (such answers),
// connections (made), resumed (connections made that resumed a TLS session).
void BM_PageLoad(benchmark::State& state) {
    const Target& t = target();
    const std::vector<std::string> paths = pageLoadPaths();
    if (paths.empty() || t.tlsPort == 0) {
        state.SkipWithError("no VN_PAGE_LOAD or no TLS target");
        return;
    }
    const bool again = state.range(0) == 1;
    const size_t maxConns = 6;
    std::map<std::string, std::pair<std::string, std::string>> validators;  // path: Etag, Last-Modified
    auto requestFor = [&](size_t i, bool conditional) {
        std::string text = "GET " + paths[i] + " HTTP/1.1\r\nHost: bench\r\n";
        const auto v = validators.find(paths[i]);
        if (conditional && i > 0 && v != validators.end()) {
            if (!v->second.first.empty()) text += "If-None-Match: " + v->second.first + "\r\n";
            if (!v->second.second.empty()) text += "If-Modified-Since: " + v->second.second + "\r\n";
        }
        return text + "\r\n";
    };
    std::vector<double> latencies;
    double bodyBytes = 0, notModified = 0, made = 0, resumed = 0;
    // One load; `conditional`: with the validators kept.
    auto load = [&](bool conditional) {
        std::vector<std::unique_ptr<Connection>> conns;
        std::vector<bool> busy;
        std::vector<size_t> asked;
        size_t next = 1;
        auto count = [&](size_t i) {
            const Connection& c = *conns[i];
            if (asked[i] > 0) {
                bodyBytes += static_cast<double>(c.lastBody());
                if (c.lastHead().compare(0, 12, "http/1.1 304") == 0) ++notModified;
            }
            if (!conditional && asked[i] > 0)
                validators[paths[asked[i]]] = {headerValue(c.lastRawHead(), "etag"),
                                               headerValue(c.lastRawHead(), "last-modified")};
        };
        auto give = [&](size_t i) {
            Connection& c = *conns[i];
            if (c.closedByServer()) c.shut();
            const bool making = !c.isOpen();
            if (making) ++made;
            c.setRequest(requestFor(next, conditional));
            asked[i] = next++;
            c.send();
            if (making && c.resumed()) ++resumed;
            busy[i] = true;
        };
        conns.emplace_back(new Connection(true, requestFor(0, false), true));
        ++made;
        if (conns[0]->resumed()) ++resumed;
        busy.push_back(true);
        asked.push_back(0);
        conns[0]->send();
        awaitReplies(conns, busy, [&](size_t) {});
        while (conns.size() < maxConns && conns.size() < paths.size() - 1) {
            conns.emplace_back(new Connection(true, "", true));
            ++made;
            if (conns.back()->resumed()) ++resumed;
            busy.push_back(false);
            asked.push_back(0);
        }
        for (size_t i = 0; i < conns.size() && next < paths.size(); ++i) give(i);
        awaitReplies(conns, busy, [&](size_t i) {
            count(i);
            if (next < paths.size()) give(i);
        });
    };
    try {
        // A visit before: the TLS session to resume, and for the second load the validators.
        load(false);
        bodyBytes = notModified = made = resumed = 0;
        const double cpuBefore = serverCpu();
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            load(again);
            latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        countServerCpu(state, cpuBefore);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["resource_body_bytes"] = bodyBytes / n;
    state.counters["not_modified"] = notModified / n;
    state.counters["connections"] = made / n;
    state.counters["resumed"] = resumed / n;
    std::sort(latencies.begin(), latencies.end());
    state.counters["p50_us"] = latencies[latencies.size() / 2];
    state.counters["p99_us"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageLoad)->ArgName("again")->Arg(0)->Arg(1)->UseRealTime();

// 1,000 GETs of the compiled-in style sheet written back to back over one kept-alive connection
// (over TLS one record per request, as a client writes them), then every answer read: the time
// of the whole batch, plain (arg 0) and TLS (arg 1). Counters: per_request_us, and srv_cpu_us per
// batch. A pipelined request must not wait for a pass of the server's loop once the answer
// before it is sent.
void BM_Pipelined(benchmark::State& state) {
    const Target& t = target();
    const bool tls = state.range(0) == 1;
    if (tls && t.tlsPort == 0) {
        state.SkipWithError("no TLS target");
        return;
    }
    const int count = 1000;
    const std::string request = "GET /css/style.css HTTP/1.1\r\nHost: bench\r\n\r\n";
    int sock = -1;
    SSL* ssl = nullptr;
    auto readSome = [&](char* buf, size_t len) {
        const int n = ssl ? SSL_read(ssl, buf, static_cast<int>(len)) : static_cast<int>(::recv(sock, buf, len, 0));
        if (n <= 0) throw std::runtime_error("connection ended before the answers");
        return static_cast<size_t>(n);
    };
    auto writeAll = [&](const std::string& bytes) {
        if (ssl ? SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size())
                : ::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("send");
    };
    try {
        sock = connectTo(tls ? t.tlsPort : t.port);
        if (tls) {
            ssl = SSL_new(t.tls);
            SSL_set_fd(ssl, sock);
            if (SSL_connect(ssl) != 1) throw std::runtime_error("SSL_connect");
        }
        // One answer first: its length is the length of every answer of the batch.
        writeAll(request);
        std::string first;
        char buf[65536];
        size_t answerLength = 0;
        while (answerLength == 0 || first.size() < answerLength) {
            first.append(buf, readSome(buf, sizeof buf));
            const size_t end = first.find("\r\n\r\n");
            const std::string length = end == std::string::npos ? "" : headerValue(first.substr(0, end + 2), "content-length");
            if (!length.empty()) answerLength = end + 4 + std::strtoul(length.c_str(), nullptr, 10);
        }
        const double cpuBefore = serverCpu();
        const Clock::time_point start = Clock::now();
        for (auto _ : state) {
            if (ssl) {
                for (int i = 0; i < count; ++i) writeAll(request);
            } else {
                std::string batch;
                for (int i = 0; i < count; ++i) batch += request;
                writeAll(batch);
            }
            size_t left = answerLength * count;
            while (left > 0) left -= std::min(left, readSome(buf, sizeof buf));
        }
        countServerCpu(state, cpuBefore);
        state.counters["per_request_us"] =
            std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
            (static_cast<double>(count) * static_cast<double>(state.iterations()));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    if (ssl) SSL_free(ssl);
    if (sock >= 0) ::close(sock);
}
BENCHMARK(BM_Pipelined)->ArgName("tls")->Arg(0)->Arg(1)->UseRealTime();

// A new connection per request, closed by the server after its reply.
void BM_ConnectionPerRequest(benchmark::State& state) {
    const std::string closing = "GET /small HTTP/1.1\r\nHost: bench\r\nConnection: close\r\n\r\n";
    const double cpuBefore = serverCpu();
    for (auto _ : state) {
        const int fd = connectTo(target().port);
        ::send(fd, closing.data(), closing.size(), MSG_NOSIGNAL);
        char buf[16384];
        while (::recv(fd, buf, sizeof buf, 0) > 0) {
        }
        ::close(fd);
    }
    countServerCpu(state, cpuBefore);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConnectionPerRequest)->UseRealTime();

}  // namespace
