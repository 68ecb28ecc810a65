// The serving loop of the embedded HTTP server with real clients on fixed ports: access
// control over IPv4 and IPv6, TLS with openssl and python clients, descriptor limits and
// exhaustion, worker threads and their control channel, the time limits of connections.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "support/FixtureServers.h"
#include "support/RawHttpClient.h"
#include "support/TestUtil.h"
#include "webui/HttpdHarness.h"
#include "webui/httpd/httpd.h"
#include "webui/httpd/parse_http_request.h"
#include "webui/httpd/server_context.h"
#include "webui/httpd/serving_loop.h"

namespace {

using namespace vnhttpd;
using httpdtest::connectTo;
using httpdtest::PolledServer;
using httpdtest::readAll;
using httpdtest::waitFor;
using httpdtest::answersIn;
using httpdtest::pipeliningClient;
using httpdtest::smallSocketBuffers;

void noParser(connection*) {}

// Takes any byte for a whole request head, whose answer never comes: the connection is in the
// middle of a request. Counts the heads.
std::atomic<int> headsTaken{0};
void headOfAnyByte(connection* c) {
    if (io_data_len(&c->rem.io) == 0) return;
    c->rem.flags |= STREAM_HEADERS_PARSED;
    ++headsTaken;
}

// Nothing arrives on the socket within `ms`: the server keeps the connection without a word.
bool staysQuiet(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 0;
}

TEST(HttpdServing, AccessListRefusesOtherClientsAndIPv6) {
    testutil::StderrCapture err;
    PolledServer server({"-ports", "8447", "-acl", "-0.0.0.0/0,+127.0.0.1"}, noParser);

    int allowed = connectTo("127.0.0.1", 8447);
    ASSERT_TRUE(waitFor([&] { return server.connections() == 1; }));
    EXPECT_TRUE(staysQuiet(allowed, 300));
    EXPECT_EQ(server.connections(), 1);

    for (const auto& refused : {std::make_pair(std::string("127.0.0.1"), std::string("127.0.0.2")),
                                std::make_pair(std::string("::1"), std::string())}) {
        int s = connectTo(refused.first, 8447, refused.second);
        httpdtest::ReadResult r = readAll(s, 5);
        EXPECT_TRUE(r.eof) << refused.first << " from " << refused.second;
        EXPECT_EQ(r.data, "");
        ::close(s);
    }
    ASSERT_TRUE(waitFor([&] { return err.text().find("::1 is not") != std::string::npos; }));
    EXPECT_EQ(err.text(), "127.0.0.2 is not allowed to connect\n::1 is not allowed to connect\n");
    EXPECT_EQ(server.connections(), 1);
    ::close(allowed);
}

class HttpdTls : public ::testing::Test {
protected:
    testutil::TempDir tmp;
    std::string pem = httpdtest::makePem(tmp);
};

TEST_F(HttpdTls, OpensslClientCompletesTheHandshake) {
    PolledServer server({"-ports", "8447s", "-ssl_cert", pem}, noParser);
    testutil::RunResult r =
        testutil::run({"/usr/bin/openssl", "s_client", "-connect", "127.0.0.1:8447", "-brief"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("CONNECTION ESTABLISHED"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Protocol version: TLSv1."), std::string::npos) << r.err;
}

// A key under a pass phrase is refused as the file it is in, without asking for the phrase:
// a server has no one to ask. Without a terminal of its own the TLS library would ask on
// standard error and read standard input, which is where the prompt would show.
TEST_F(HttpdTls, AKeyUnderAPassPhraseIsRefusedWithoutAskingForIt) {
    const std::string locked = tmp / "locked.pem";
    testutil::mustRun("cd " + tmp.path() + " && openssl req -x509 -newkey rsa:2048 -sha256 -passout pass:secret -days 2 "
                      "-subj /CN=localhost -keyout locked.key -out locked.crt 2>&1 && cat locked.key locked.crt > " +
                      locked);
    const testutil::RunResult r = testutil::run(
        {"/usr/bin/setsid", "-w", testutil::program("prog_httpd"), "-ports", "8447s", "-ssl_cert", locked}, {}, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "cannot open " + locked + "\n");
}

// Below TLS 1.3 only forward-secret (ECDHE) key exchange with AEAD ciphers is taken; the client
// asks for one cipher (its own security level lowered, so that the server is the one refusing).
TEST_F(HttpdTls, BelowTls13OnlyEcdheWithAeadCiphers) {
    PolledServer server({"-ports", "8447s", "-ssl_cert", pem}, noParser);
    const struct {
        std::vector<std::string> options;
        bool taken;
    } rows[] = {
        {{"-cipher", "AES128-SHA", "-tls1_2"}, false},
        {{"-cipher", "AES128-SHA@SECLEVEL=0", "-tls1_2"}, false},
        {{"-cipher", "AES256-GCM-SHA384@SECLEVEL=0", "-tls1_2"}, false},  // AEAD, no forward secrecy
        {{"-cipher", "DHE-RSA-AES128-GCM-SHA256@SECLEVEL=0", "-tls1_2"}, false},
        {{"-cipher", "ECDHE-RSA-AES128-SHA@SECLEVEL=0", "-tls1_2"}, false},  // forward secret, not AEAD
        {{"-cipher", "DEFAULT@SECLEVEL=0", "-tls1_1"}, false},
        {{"-cipher", "ECDHE-RSA-AES128-GCM-SHA256", "-tls1_2"}, true},
        {{"-cipher", "ECDHE-RSA-CHACHA20-POLY1305", "-tls1_2"}, true},
        {{"-tls1_3"}, true},
    };
    for (const auto& row : rows) {
        std::vector<std::string> argv{"/usr/bin/openssl", "s_client", "-connect", "127.0.0.1:8447", "-brief"};
        argv.insert(argv.end(), row.options.begin(), row.options.end());
        const testutil::RunResult r = testutil::run(argv);
        const bool taken = r.status == 0 && r.err.find("CONNECTION ESTABLISHED") != std::string::npos;
        std::string asked;
        for (const std::string& option : row.options) asked += option + " ";
        EXPECT_EQ(taken, row.taken) << asked << ": " << r.err;
    }
}

// A client with a small receive buffer that reads nothing for a while, then slowly: the
// server's TLS writes must wait for the socket and retry from a moving buffer.
const char* const slowTlsClient = R"(
import socket, ssl, sys, time
port, n = int(sys.argv[1]), int(sys.argv[2])
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
ctx.check_hostname = False
ctx.verify_mode = ssl.CERT_NONE
raw = socket.socket()
raw.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
raw.connect(("127.0.0.1", port))
s = ctx.wrap_socket(raw)
s.sendall(b"x")
time.sleep(0.5)
data = bytearray()
slow = 0
while True:
    chunk = s.recv(16384)
    if not chunk:
        break
    data += chunk
    if slow < 20:
        time.sleep(0.02)
        slow += 1
expected = bytes((i * 7 + i // 1021) % 251 for i in range(n))
print(len(data), data == expected)
)";

TEST_F(HttpdTls, LargeAnswerReachesASlowClientWhole) {
    const uint64_t length = 3 * 1048576;
    httpdtest::generatedLength() = length;
    smallSocketBuffers();
    PolledServer server({"-ports", "8447s", "-ssl_cert", pem});
    testutil::RunResult r = testutil::run({testutil::systemPython(), "-c", slowTlsClient, "8447", std::to_string(length)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::to_string(length) + " True\n") << r.err;
    EXPECT_TRUE(waitFor([&] { return server.connections() == 0; }));
}

TEST_F(HttpdTls, SilentClientIsEndedAtTheHeaderLimit) {
    server_limits limits;
    limits.header_timeout = 1;
    PolledServer server({"-ports", "8447s", "-ssl_cert", pem}, noParser, &limits);
    int s = connectTo("127.0.0.1", 8447);
    auto start = std::chrono::steady_clock::now();
    httpdtest::ReadResult r = readAll(s, 15);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(r.eof);
    EXPECT_EQ(r.data, "");
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 10);
    ::close(s);
}

TEST(HttpdServing, ClientThatStopsReadingIsEndedAtTheIdleLimit) {
    server_limits limits;
    limits.idle_timeout = 1;
    httpdtest::generatedLength() = 64 * 1048576;
    PolledServer server({"-ports", "8080"}, httpdtest::generatingParser, &limits);
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    int small = 4096;
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ::close(s);
    s = connectTo("127.0.0.1", 8080);
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ASSERT_EQ(::send(s, "x", 1, 0), 1);
    ASSERT_TRUE(waitFor([&] { return server.connections() == 1; }));
    // The sends are refused from now on; refusals do not keep the connection alive.
    EXPECT_TRUE(waitFor([&] { return server.connections() == 0; }, 10));
    ::close(s);
}

// Descriptors of this process taken with dup() up to and including `last`.
class Filler {
public:
    explicit Filler(int last) {
        for (;;) {
            int fd = ::dup(0);
            if (fd < 0) break;
            fds.push_back(fd);
            if (fd >= last) break;
        }
    }
    ~Filler() {
        for (int fd : fds) ::close(fd);
    }
    int highest() const { return fds.empty() ? -1 : fds.back(); }

private:
    std::vector<int> fds;
};

void raiseDescriptorLimit(rlim_t n) {
    rlimit rl{n, n};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &rl), 0) << std::strerror(errno);
}

TEST(HttpdServing, ClientAboveDescriptor1024IsServed) {
    raiseDescriptorLimit(20000);
    httpdtest::generatedLength() = 5000;
    PolledServer server({"-ports", "8080"});
    Filler filler(1500);
    ASSERT_EQ(filler.highest(), 1500);
    int s = connectTo("127.0.0.1", 8080);
    EXPECT_GT(s, 1024);
    ASSERT_EQ(::send(s, "x", 1, 0), 1);
    httpdtest::ReadResult r = readAll(s);
    EXPECT_TRUE(r.eof);
    EXPECT_EQ(r.data.size(), 5000u);
    EXPECT_EQ(httpdtest::patternMismatch(r.data), -1);
    ::close(s);
}

TEST(HttpdServing, DescriptorAbove16383IsRefused) {
    raiseDescriptorLimit(20000);
    testutil::StderrCapture err;
    PolledServer server({"-ports", "8080"}, noParser);
    Filler filler(16382);
    ASSERT_EQ(filler.highest(), 16382);
    int s = connectTo("127.0.0.1", 8080);  // 16383; the server's end is 16384
    ASSERT_EQ(s, 16383);
    httpdtest::ReadResult r = readAll(s, 5);
    EXPECT_TRUE(r.eof);
    EXPECT_EQ(r.data, "");
    ASSERT_TRUE(waitFor([&] { return !err.text().empty(); }));
    EXPECT_TRUE(std::regex_match(err.text(), std::regex("ctx 0x[0-9a-f]+: discarding socket 16384, too busy\n")))
        << err.text();
    EXPECT_EQ(server.connections(), 0);
    ::close(s);
}

// With every connection in the middle of a request, none is ended to make room.
TEST(HttpdServing, ConnectionsBeyondTheCapAreRefused) {
    testutil::StderrCapture err;
    server_limits limits;
    limits.max_per_client = 1000;
    headsTaken = 0;
    PolledServer server({"-ports", "8080"}, headOfAnyByte, &limits);
    std::vector<int> clients;
    for (int i = 0; i < 256; ++i) {
        clients.push_back(connectTo("127.0.0.1", 8080));
        ASSERT_EQ(::send(clients.back(), "G", 1, MSG_NOSIGNAL), 1);
    }
    ASSERT_TRUE(waitFor([&] { return server.connections() == 256 && headsTaken.load() == 256; }));
    EXPECT_EQ(err.text(), "");
    int extra = connectTo("127.0.0.1", 8080);
    httpdtest::ReadResult r = readAll(extra, 5);
    EXPECT_TRUE(r.eof);
    EXPECT_EQ(r.data, "");
    ASSERT_TRUE(waitFor([&] { return !err.text().empty(); }));
    EXPECT_TRUE(std::regex_match(err.text(), std::regex("ctx 0x[0-9a-f]+: discarding socket [0-9]+, too busy\n")))
        << err.text();
    EXPECT_EQ(server.connections(), 256);
    EXPECT_TRUE(staysQuiet(clients.front(), 100));
    for (int fd : clients) ::close(fd);
    ::close(extra);
}

// One client address holds a few connections at most: the next one from it is closed at
// once, while other addresses are still taken.

TEST(HttpdServing, OneAddressHoldsAtMostItsShareOfConnections) {
    testutil::StderrCapture err;
    httpdtest::forgetLoggedLines();
    server_set_log_sink(httpdtest::recordLogLine);
    PolledServer server({"-ports", "8080"}, noParser);
    const int share = server_limits().max_per_client;
    ASSERT_EQ(share, 24);
    std::vector<int> clients;
    for (int i = 0; i < share; ++i) clients.push_back(connectTo("127.0.0.1", 8080));
    ASSERT_TRUE(waitFor([&] { return server.connections() == share; }));
    const int extra = connectTo("127.0.0.1", 8080);
    const httpdtest::ReadResult r = readAll(extra, 5);
    EXPECT_TRUE(r.eof);
    EXPECT_EQ(r.data, "");
    // Any client can cause this refusal at will: it goes to the log, once, never to the terminal.
    ASSERT_TRUE(waitFor([&] { return server.connections() == share; }));
    EXPECT_EQ(err.text(), "");
    const std::vector<std::string> logged = httpdtest::loggedLines();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(std::regex_match(logged[0], std::regex("ctx 0x[0-9a-f]+: discarding socket [0-9]+, too busy")))
        << logged[0];
    const int other = connectTo("127.0.0.1", 8080, "127.0.0.2");
    EXPECT_TRUE(waitFor([&] { return server.connections() == share + 1; }));
    EXPECT_TRUE(staysQuiet(other, 100));
    // A connection that ends gives its address's slot back.
    ::close(clients.back());
    clients.pop_back();
    ASSERT_TRUE(waitFor([&] { return server.connections() == share; }));
    clients.push_back(connectTo("127.0.0.1", 8080));
    EXPECT_TRUE(waitFor([&] { return server.connections() == share + 1; }));
    EXPECT_TRUE(staysQuiet(clients.back(), 100));
    for (int fd : clients) ::close(fd);
    ::close(extra);
    ::close(other);
    server_set_log_sink(nullptr);
}

// The connection a page of the test below last answered on (set on the server's thread).
std::atomic<const connection*> answeredOn{nullptr};

// Fills 20,000 bytes of its reply.
void fillingPage(vnhttpd::page_request* req) {
    if (req->flags & vnhttpd::PAGE_CLOSING) return;
    answeredOn = req->conn;
    vnhttpd::page_printf(req, "HTTP/1.1 200 OK\r\n\r\n");
    std::memset(req->out_buf + req->out_used, 'x', 20000);
    req->out_used += 20000;
    req->flags |= vnhttpd::PAGE_LAST;
}

// Answers how many bytes of its connection's buffers are not zero past what its own request
// brought: its whole reply space and the input buffer behind the request (which is shorter
// than 64 bytes and lies at the buffer's front).
void lookingPage(vnhttpd::page_request* req) {
    if (req->flags & vnhttpd::PAGE_CLOSING) return;
    answeredOn = req->conn;
    const io& in = req->conn->rem.io;
    size_t inDirty = 0;
    for (size_t i = std::max<size_t>(in.head, 64); i < in.size; ++i) inDirty += in.buf[i] != 0;
    size_t outDirty = 0;
    for (int i = 0; i < req->out_len; ++i) outDirty += req->out_buf[i] != 0;
    vnhttpd::page_printf(req, "HTTP/1.1 200 OK\r\n\r\nin %zu out %zu", inDirty, outDirty);
    req->flags |= vnhttpd::PAGE_LAST;
}

// A closed connection's memory serves the next one, and reads as fresh memory does: nothing of
// the last request or reply is left in it.
TEST(HttpdServing, TheNextConnectionFindsTheLastOnesMemoryEmpty) {
    PolledServer server({"-ports", "8080"}, parse_http_request);
    server_register_page(server.ctx(), "/fill", fillingPage, nullptr);
    server_register_page(server.ctx(), "/look", lookingPage, nullptr);

    rawhttp::RawHttpClient first("127.0.0.1", 8080);
    first.send("GET /fill HTTP/1.1\r\nX-Filler: " + std::string(3000, 'y') + "\r\n\r\n");
    EXPECT_EQ(first.readToClose().size(), 19u + 20000u);
    const connection* filled = answeredOn.load();
    ASSERT_TRUE(waitFor([&] { return server.connections() == 0; }));

    rawhttp::RawHttpClient next("127.0.0.1", 8080);
    next.send("GET /look HTTP/1.1\r\n\r\n");
    EXPECT_EQ(next.readToClose(), "HTTP/1.1 200 OK\r\n\r\nin 0 out 0");
    EXPECT_EQ(answeredOn.load(), filled);
}

void bodyPage(vnhttpd::page_request* req) {
    if (req->flags & (vnhttpd::PAGE_CLOSING | vnhttpd::PAGE_MORE_INPUT)) return;
    vnhttpd::page_printf(req, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n%d\n", req->in_len);
    req->flags |= vnhttpd::PAGE_LAST;
}

// The header limit covers the body too: a body that trickles in, a byte now and then, does not
// hold the connection beyond it; a body that comes in time is served.
TEST(HttpdServing, ABodyTricklingPastTheHeaderLimitEndsTheConnection) {
    server_limits limits;
    limits.header_timeout = 1;
    PolledServer server({"-ports", "8080"}, parse_http_request, &limits);
    server_register_page(server.ctx(), "/post", bodyPage, nullptr);
    const std::string head = "POST /post HTTP/1.1\r\nContent-Length: 1000\r\n\r\n";

    rawhttp::RawHttpClient whole("127.0.0.1", 8080);
    whole.send(head + std::string(1000, 'x'));
    EXPECT_EQ(whole.readToClose(), "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n1000\n");

    const int s = connectTo("127.0.0.1", 8080);
    ASSERT_EQ(::send(s, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    const auto start = std::chrono::steady_clock::now();
    bool ended = false;
    for (int i = 0; i < 50 && !ended; ++i) {
        ended = ::send(s, "x", 1, MSG_NOSIGNAL) != 1 || readAll(s, 0.2).eof;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(ended);
    EXPECT_GE(seconds, 0.9);
    ::close(s);
    EXPECT_TRUE(waitFor([&] { return server.connections() == 0; }));
}

// The password files' question of a pass is answered by the worker's look at its wait, which
// sees every change since the pass's wait: a name made in a watched directory, and a mount
// (whose report the look takes, so the look itself must pass it on).
TEST(HttpdServing, TheLookOfAPassSeesAChangeSinceItsWait) {
    const struct {
        const char* what;
        std::function<void(const std::string& dir)> change;
    } rows[] = {
        {"written", [](const std::string& dir) { testutil::writeFile(dir + "/.htpasswd", "x\n"); }},
        {"mounted",
         [](const std::string& dir) {
             ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
             testutil::writeFile(dir + "/.htpasswd", "x\n");
         }},
    };
    for (const auto& row : rows) {
        testutil::TempDir root;
        const std::string dir = root / "dir";
        ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
        httpdtest::Args args({"-ports", "0"});
        server_context* ctx = server_init(args.argc(), args.argv());
        worker* w = ctx->workers.front();
        const std::string path = dir + "/.htpasswd";
        w->missing.remember(path.c_str(), 0);
        ++w->pass;
        EXPECT_TRUE(w->missing.known(path.c_str(), w->pass, 0)) << row.what;
        row.change(dir);
        ++w->pass;
        EXPECT_FALSE(w->missing.known(path.c_str(), w->pass, 0)) << row.what;
        server_free(ctx);
        ::umount2(dir.c_str(), MNT_DETACH);
    }
}

TEST(HttpdServing, ExhaustedDescriptorsPauseTheListeners) {
    httpdtest::generatedLength() = 100;
    PolledServer server({"-ports", "8080"});
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    long pollsBefore;
    {
        // Every descriptor up to the client's is taken and the limit ends right behind it.
        Filler filler(s);
        rlimit none{static_cast<rlim_t>(s) + 1, old.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(8080);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int connected = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        pollsBefore = server.pollCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const long polls = server.pollCount() - pollsBefore;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
        ASSERT_EQ(connected, 0);
        // The listener stays readable; without the pause every wait would end at once.
        EXPECT_LT(polls, 200);
        EXPECT_GT(polls, 2);
    }
    ASSERT_EQ(::send(s, "x", 1, 0), 1);
    httpdtest::ReadResult r = readAll(s, 10);
    EXPECT_EQ(r.data.size(), 100u);
    ::close(s);
}

// Requests written back to back in one send are all answered, in order, over plain HTTP and
// TLS; with TLS the later ones already lie decrypted in the channel when the first is done, and
// the socket shows nothing more to read.
TEST(HttpdServing, PipelinedRequestsAreAnsweredInOrder) {
    httpdtest::FixtureRoot root;
    testutil::TempDir tmp;
    const std::string pem = httpdtest::makePem(tmp);
    PolledServer server({"-ports", "8080,8447s", "-ssl_cert", pem, "-root", root.path()}, parse_http_request);
    const std::vector<std::string> expected{"HTTP/1.1 200 OK | X", "HTTP/1.1 200 OK | part of the root",
                                            "HTTP/1.1 404 Not Found | Error: 404\r\n"};
    for (const std::string port : {"8080", "8447"}) {
        const testutil::RunResult r = testutil::run(
            {testutil::systemPython(), "-c", pipeliningClient, port, port == std::string("8447") ? "tls" : "plain",
             "GET /b.txt HTTP/1.1\r\nHost: x\r\n\r\n", "GET /part.html HTTP/1.1\r\nHost: x\r\n\r\n",
             "GET /missing HTTP/1.1\r\nHost: x\r\n\r\n"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(answersIn(r.out), expected) << "port " << port << ":\n" << r.out << r.err;
    }
}


TEST(HttpdServing, ThreadedWorkersTakeOneClientEach) {
    PolledServer server({"-ports", "8080", "-threads", "3"}, noParser);
    ASSERT_TRUE(server.ctx()->threaded);
    ASSERT_EQ(server.ctx()->workers.size(), 3u);
    std::vector<int> clients;
    for (int i = 1; i <= 3; ++i) {
        clients.push_back(connectTo("127.0.0.1", 8080));
        ASSERT_TRUE(waitFor([&] { return server.connections() == i; }));
    }
    for (worker* w : server.ctx()->workers) EXPECT_EQ(w->num_conns.load(), 1);
    for (int fd : clients) ::close(fd);
}

TEST(HttpdServing, ThreadedWorkerServesTls) {
    testutil::TempDir tmp;
    const std::string pem = httpdtest::makePem(tmp);
    httpdtest::generatedLength() = 300000;
    smallSocketBuffers();
    PolledServer server({"-ports", "8447s", "-ssl_cert", pem, "-threads", "2"});
    testutil::RunResult r =
        testutil::run({testutil::systemPython(), "-c", slowTlsClient, "8447", "300000"});
    EXPECT_EQ(r.out, "300000 True\n") << r.err;
}

TEST(HttpdServing, UnknownControlCommandEndsTheProcess) {
    testutil::StderrCapture err;
    std::string result = testutil::inChild([] {
        httpdtest::Args a({"-ports", "", "-threads", "3"});
        server_context* ctx = server_init(a.argc(), a.argv());
        const uint32_t command = 7;
        if (::write(ctx->workers[1]->ctl[1], &command, sizeof command) != 4) return std::string("not written");
        ::sleep(10);
        return std::string("survived");
    });
    EXPECT_EQ(result, "[child status 256]");
    EXPECT_TRUE(std::regex_match(err.text(), std::regex("ctx 0x[0-9a-f]+: ctl cmd 7\n"))) << err.text();
}

}  // namespace
