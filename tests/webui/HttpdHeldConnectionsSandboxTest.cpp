// Connections that clients hold without using them, against the embedded HTTP server on fixed
// ports: the time limits of a first request and of an answer nobody reads (shortened here), the
// room a full worker makes for a newcomer, the share of connections of an address (an IPv6 one
// by its /64), and where every refusal is reported.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/RawHttpClient.h"
#include "support/TestUtil.h"
#include "webui/HttpdHarness.h"
#include "webui/httpd/httpd.h"
#include "webui/httpd/parse_http_request.h"
#include "webui/httpd/server_context.h"

namespace {

using namespace vnhttpd;
using httpdtest::connectTo;
using httpdtest::Owned;
using httpdtest::PolledServer;
using httpdtest::readAll;
using httpdtest::RecordClient;
using httpdtest::smallSocketBuffers;
using httpdtest::waitFor;
using rawhttp::connectTcp;
using rawhttp::RawHttpClient;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Owned<SSL_CTX> clientContext() {
    Owned<SSL_CTX> tls(SSL_CTX_new(TLS_client_method()));
    SSL_CTX_set_verify(tls.get(), SSL_VERIFY_NONE, nullptr);
    return tls;
}

// A connection held one way or another; `socket` is the client's end. `drip`, when set, sends
// its pieces one by one, 50 ms apart, while the test waits for the server.
struct Held {
    std::unique_ptr<RecordClient> tls;
    int plain = -1;
    std::vector<std::string> drip;
    std::thread dripping;
    int socket() const { return tls ? tls->socket() : plain; }
    void startDripping() {
        if (drip.empty()) return;
        dripping = std::thread([this] {
            for (const std::string& piece : drip) {
                if (::send(socket(), piece.data(), piece.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(piece.size()))
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~Held() {
        if (plain >= 0) ::shutdown(plain, SHUT_RDWR);
        if (tls) ::shutdown(tls->socket(), SHUT_RDWR);
        if (dripping.joinable()) dripping.join();
        if (plain >= 0) ::close(plain);
    }
};

// Each byte of `text` in a TLS record of its own.
std::vector<std::string> recordPerByte(RecordClient& c, const std::string& text) {
    std::vector<std::string> records;
    for (char byte : text) records.push_back(c.seal(std::string(1, byte)));
    return records;
}

// Each byte of one TLS record of `text`: the record is cut short until the last.
std::vector<std::string> bytesOfOneRecord(RecordClient& c, const std::string& text) {
    std::vector<std::string> bytes;
    for (char byte : c.seal(text)) bytes.push_back(std::string(1, byte));
    return bytes;
}

// A client must send a request's head within its limit: the first of the accept, TLS handshake
// included, a later one of its first byte. A kept-alive connection that waits for the next
// request with nothing of it come is not held to that limit.
TEST(HttpdHeldConnections, EveryRequestHeadMustComeInTime) {
    testutil::TempDir tmp;
    const std::string pem = httpdtest::makePem(tmp);
    testutil::writeFile(tmp / "file.txt", "file body");
    server_limits limits;
    limits.request_head_ms = 300;
    PolledServer server({"-ports", "8080,8447s", "-ssl_cert", pem, "-root", tmp.path()}, parse_http_request, &limits);
    const Owned<SSL_CTX> tls = clientContext();
    const std::string request = "GET /file.txt HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto keptAliveOverTls = [&](Held& h) {
        h.tls.reset(new RecordClient(tls.get(), 8447));
        h.tls->sendAll(h.tls->seal(request));
        ASSERT_NE(h.tls->readUntil("file body").find("file body"), std::string::npos);
    };
    const struct {
        const char* what;
        std::function<void(Held&)> open;
    } rows[] = {
        {"plain, nothing sent", [](Held& h) { h.plain = connectTo("127.0.0.1", 8080); }},
        {"plain, a head cut short",
         [&](Held& h) {
             h.plain = connectTo("127.0.0.1", 8080);
             ASSERT_EQ(::send(h.plain, request.data(), 30, MSG_NOSIGNAL), 30);
         }},
        {"TLS, nothing sent", [](Held& h) { h.plain = connectTo("127.0.0.1", 8447); }},
        {"TLS, half a ClientHello",
         [&](Held& h) {
             h.tls.reset(new RecordClient(tls.get(), connectTo("127.0.0.1", 8447), false));
             h.tls->sendAll(h.tls->hello().substr(0, 40));
         }},
        {"TLS, a head cut short after the handshake",
         [&](Held& h) {
             h.tls.reset(new RecordClient(tls.get(), 8447));
             h.tls->sendAll(h.tls->seal(request.substr(0, 30)));
         }},
        // After a whole request answered, the next head comes a byte at a time and never ends.
        {"plain, the next head dripped",
         [&](Held& h) {
             h.plain = connectTo("127.0.0.1", 8080);
             RawHttpClient first(::dup(h.plain));
             first.send(request);
             ASSERT_NE(first.readUntil("file body", 5).find("file body"), std::string::npos);
             for (char byte : request.substr(0, 30)) h.drip.push_back(std::string(1, byte));
         }},
        {"TLS, the next head dripped in records of a byte",
         [&](Held& h) {
             keptAliveOverTls(h);
             h.drip = recordPerByte(*h.tls, request.substr(0, 30));
         }},
        {"TLS, the next head's record dripped",
         [&](Held& h) {
             keptAliveOverTls(h);
             h.drip = bytesOfOneRecord(*h.tls, request.substr(0, 30));
             h.drip.resize(20);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto start = std::chrono::steady_clock::now();
        Held held;
        row.open(held);
        ASSERT_FALSE(HasFatalFailure());
        const auto dripFrom = std::chrono::steady_clock::now();
        held.startDripping();
        // However late a busy machine lets the server look: only the limit of a whole request (a
        // minute) or the idle one would end the connection otherwise.
        const httpdtest::ReadResult r = readAll(held.socket(), 30);
        if (!held.drip.empty()) {
            // A later head has its time from its first byte, not from the accept.
            EXPECT_GE(secondsSince(dripFrom), 0.25);
        }
        const double seconds = secondsSince(start);
        EXPECT_TRUE(r.eof);
        EXPECT_EQ(r.data.find("HTTP/1.1"), std::string::npos) << r.data;
        EXPECT_GE(seconds, 0.25);
        EXPECT_LT(seconds, 30.0);
    }
    // A head in time: answered, and the connection then waits for the next request.
    RawHttpClient kept("127.0.0.1", 8080);
    kept.send(request);
    EXPECT_NE(kept.readUntil("file body", 5).find("file body"), std::string::npos);
    EXPECT_TRUE(kept.quietFor(1000));
    kept.send(request);
    EXPECT_NE(kept.readUntil("file body", 5).find("file body"), std::string::npos);
    RecordClient secure(tls.get(), 8447);
    secure.sendAll(secure.seal(request));
    EXPECT_NE(secure.readUntil("file body").find("file body"), std::string::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    secure.sendAll(secure.seal(request));
    EXPECT_NE(secure.readUntil("file body").find("file body"), std::string::npos);
}

// An answer the client takes nothing of for the limit ends its connection, although the idle
// limit is far; a client that reads slowly but steadily gets its whole answer.
TEST(HttpdHeldConnections, AnAnswerNobodyReadsEndsItsConnection) {
    smallSocketBuffers();
    server_limits limits;
    httpdtest::generatedLength() = 100000;
    {
        limits.unread_answer_ms = 1000;
        PolledServer server({"-ports", "8080"}, httpdtest::generatingParser, &limits);
        const int stalled = connectTcp("127.0.0.1", 8080, "", 4096);
        ASSERT_EQ(::send(stalled, "x", 1, MSG_NOSIGNAL), 1);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(waitFor([&] { return server.connections() == 1; }));
        // Never before the limit; in the end, however late a busy machine lets the server look:
        // the request is whole, so only the idle limit of an hour would end it otherwise.
        EXPECT_TRUE(waitFor([&] { return server.connections() == 0; }, 30));
        EXPECT_GE(secondsSince(start), 0.95);
        ::close(stalled);
    }

    // 4 KiB every half second: longer for the whole answer than the limit, but never long
    // without a byte taken. The limit is far above the pause, so that a busy machine that holds
    // the reader still for seconds does not make it a reader that takes nothing.
    limits.unread_answer_ms = 8000;
    PolledServer server({"-ports", "8080"}, httpdtest::generatingParser, &limits);
    const int slow = connectTcp("127.0.0.1", 8080, "", 4096);
    ASSERT_EQ(::send(slow, "x", 1, MSG_NOSIGNAL), 1);
    const auto start = std::chrono::steady_clock::now();
    std::string got;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Nothing within the bound is an end the server chose (or a server that hangs).
        const httpdtest::ReadResult r = readAll(slow, 30, 4096);
        got += r.data;
        if (r.eof || r.data.empty() || got.size() >= 100000) break;
    }
    got += readAll(slow, 2).data;
    EXPECT_EQ(got.size(), 100000u);
    EXPECT_EQ(httpdtest::patternMismatch(got), -1);
    // What proves the limit runs from the last byte taken, not from the answer's start.
    EXPECT_GT(secondsSince(start), 8.0);
    ::close(slow);
}

// One request answered on `c`, which then waits for its next request.
void keepAlive(RawHttpClient& c) {
    c.send("GET /b.txt HTTP/1.1\r\nHost: x\r\n\r\n");
    c.readUntil("\r\n\r\nX", 5);
}

const std::string nextHead = "GET /b.txt HTTP/1.1\r\nHost: x\r\n\r\n";

// A kept-alive connection from `from` in the middle of its next request's head.
std::unique_ptr<RawHttpClient> busyClient(const std::string& from) {
    std::unique_ptr<RawHttpClient> c(new RawHttpClient(connectTo("127.0.0.1", 8080, from)));
    keepAlive(*c);
    c->send(nextHead.substr(0, 10));
    return c;
}

// Whether the rest of a busy client's head is answered.
bool answersTheRest(RawHttpClient& c) {
    try {
        c.send(nextHead.substr(10));
    } catch (const std::exception&) {
        return false;
    }
    return c.readUntil("\r\n\r\nX", 5).find("\r\n\r\nX") != std::string::npos;
}

// A connection whose first request's head is still coming, from `from`.
std::unique_ptr<RawHttpClient> halfHeadClient(const std::string& from) {
    std::unique_ptr<RawHttpClient> c(new RawHttpClient(connectTo("127.0.0.1", 8080, from)));
    c->send("GET /b.txt HTTP/1.1\r\nHost");
    return c;
}

// A newcomer's request, answered or not.
std::string newcomer(const std::string& from) {
    RawHttpClient c(connectTo("127.0.0.1", 8080, from));
    try {
        c.send("GET /b.txt HTTP/1.0\r\n\r\n");
    } catch (const std::exception&) {
        return std::string();  // closed already
    }
    return c.readToClose(5);
}

bool endedByServer(RawHttpClient& c) {
    c.readToClose(5);
    return c.closed();
}

// A full worker makes room for a newcomer: first by ending the kept-alive connection that has
// waited longest for its next request with nothing of it come, then by ending the oldest
// connection whose client has not sent a whole first request head. A connection in the middle
// of a later request is never ended for it: with only such ones the newcomer is refused, and
// the refusal goes to the program's log alone.
TEST(HttpdHeldConnections, AFullWorkerMakesRoomForANewcomer) {
    testutil::StderrCapture err;
    httpdtest::forgetLoggedLines();
    server_set_log_sink(httpdtest::recordLogLine);
    httpdtest::FixtureRoot root;
    server_limits limits;
    limits.max_connections = 4;
    limits.max_per_client = 1000;
    {
        PolledServer server({"-ports", "8080", "-root", root.path()}, parse_http_request, &limits);
        // The oldest connection has not sent its first head. Of the three kept alive, the last
        // to connect has waited longest, but has begun its next request (unread by the server,
        // or read: either way it is on its way).
        auto unheard = halfHeadClient("127.0.0.1");
        std::vector<std::unique_ptr<RawHttpClient>> idle;
        for (int i = 0; i < 3; ++i) idle.emplace_back(new RawHttpClient(connectTo("127.0.0.1", 8080)));
        for (int i = 2; i >= 0; --i) {
            keepAlive(*idle[static_cast<size_t>(i)]);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        idle[2]->send(nextHead.substr(0, 10));
        ASSERT_TRUE(waitFor([&] { return server.connections() == 4; }));
        EXPECT_NE(newcomer("127.0.0.2").find("\r\n\r\nX"), std::string::npos);
        EXPECT_TRUE(endedByServer(*idle[1]));
        EXPECT_TRUE(idle[0]->quietFor(100));
        EXPECT_TRUE(unheard->quietFor(100));
        EXPECT_TRUE(answersTheRest(*idle[2]));
    }
    {
        // None waits idle: the oldest of those that have not sent their first head goes, however
        // many connections the other addresses hold.
        PolledServer server({"-ports", "8080", "-root", root.path()}, parse_http_request, &limits);
        auto oldest = halfHeadClient("127.0.0.3");
        auto busy = busyClient("127.0.0.1");
        auto busyToo = busyClient("127.0.0.1");
        auto younger = halfHeadClient("127.0.0.3");
        ASSERT_TRUE(waitFor([&] { return server.connections() == 4; }));
        EXPECT_NE(newcomer("127.0.0.2").find("\r\n\r\nX"), std::string::npos);
        EXPECT_TRUE(endedByServer(*oldest));
        ASSERT_TRUE(waitFor([&] { return server.connections() == 3; }));
        auto youngest = halfHeadClient("127.0.0.4");
        ASSERT_TRUE(waitFor([&] { return server.connections() == 4; }));
        EXPECT_NE(newcomer("127.0.0.3").find("\r\n\r\nX"), std::string::npos);
        EXPECT_TRUE(endedByServer(*younger));
        EXPECT_TRUE(youngest->quietFor(100));
        // Then only connections in the middle of a request: the newcomer is refused, and they
        // are answered.
        ASSERT_TRUE(waitFor([&] { return server.connections() == 3; }));
        youngest->send("\r\n\r\n");
        ASSERT_NE(youngest->readUntil("\r\n\r\nX", 5).find("\r\n\r\nX"), std::string::npos);
        youngest->send(nextHead.substr(0, 10));
        auto busyAsWell = busyClient("127.0.0.5");
        ASSERT_TRUE(waitFor([&] { return server.connections() == 4; }));
        EXPECT_EQ(newcomer("127.0.0.2"), "");
        for (RawHttpClient* c : {busy.get(), busyToo.get(), youngest.get(), busyAsWell.get()})
            EXPECT_TRUE(answersTheRest(*c));
    }
    server_set_log_sink(nullptr);
    EXPECT_EQ(err.text(), "");
    const std::vector<std::string> lines = httpdtest::loggedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("ctx 0x[0-9a-f]+: discarding socket [0-9]+, too busy")))
        << lines[0];
}

// Every refusal of a client goes to the program's log when it has one, and to standard error
// only without: any client can cause them at will, each would otherwise reach the terminal.
TEST(HttpdHeldConnections, RefusalsGoToTheLogAlone) {
    struct Row {
        const char* what;
        std::vector<std::string> options;
        std::function<void()> refused;
        std::string line;
    };
    httpdtest::FixtureRoot root;
    server_limits limits;
    limits.max_connections = 1;
    std::unique_ptr<RawHttpClient> first;
    const Row rows[] = {
        {"the access list", {"-acl", "-0.0.0.0/0,+127.0.0.1"}, [] { EXPECT_EQ(newcomer("127.0.0.2"), ""); },
         "127\\.0\\.0\\.2 is not allowed to connect"},
        {"a full worker", {},
         [&] {
             first = busyClient("127.0.0.1");
             EXPECT_EQ(newcomer("127.0.0.2"), "");
         },
         "ctx 0x[0-9a-f]+: discarding socket [0-9]+, too busy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const bool sink : {true, false}) {
            httpdtest::forgetLoggedLines();
            testutil::StderrCapture err;
            server_set_log_sink(sink ? httpdtest::recordLogLine : nullptr);
            std::vector<std::string> options{"-ports", "8080", "-root", root.path()};
            options.insert(options.end(), row.options.begin(), row.options.end());
            {
                PolledServer server(options, parse_http_request, &limits);
                row.refused();
                waitFor([&] { return !httpdtest::loggedLines().empty() || !err.text().empty(); }, 5);
                first.reset();
            }
            server_set_log_sink(nullptr);
            const std::vector<std::string> lines = httpdtest::loggedLines();
            if (sink) {
                EXPECT_EQ(err.text(), "");
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_TRUE(std::regex_match(lines[0], std::regex(row.line))) << lines[0];
            } else {
                EXPECT_TRUE(lines.empty());
                EXPECT_TRUE(std::regex_match(err.text(), std::regex(row.line + "\n"))) << err.text();
            }
        }
    }
}

// The addresses of one IPv6 /64 count as one client: a host has as many of them as it likes.
TEST(HttpdHeldConnections, IPv6ClientsShareTheirCountPerSlash64) {
    for (const char* address : {"2001:db8:1:2::1", "2001:db8:1:2::2", "2001:db8:1:2:ffff::3", "2001:db8:1:3::1"})
        testutil::mustRun(std::string("ip -6 addr add ") + address + "/64 dev lo nodad");
    ASSERT_FALSE(HasFatalFailure());
    server_limits limits;
    limits.max_per_client = 2;
    httpdtest::forgetLoggedLines();
    server_set_log_sink(httpdtest::recordLogLine);
    PolledServer server({"-ports", "8080"}, parse_http_request, &limits);
    std::vector<std::unique_ptr<RawHttpClient>> held;
    for (const char* address : {"2001:db8:1:2::1", "2001:db8:1:2::2"}) {
        held.emplace_back(new RawHttpClient(connectTcp("::1", 8080, address)));
        held.back()->send("GET / HTTP/1.1\r\n");
    }
    ASSERT_TRUE(waitFor([&] { return server.connections() == 2; }));
    RawHttpClient third(connectTcp("::1", 8080, "2001:db8:1:2:ffff::3"));
    EXPECT_EQ(third.readToClose(5), "");
    EXPECT_TRUE(third.closed());
    RawHttpClient other(connectTcp("::1", 8080, "2001:db8:1:3::1"));
    EXPECT_TRUE(waitFor([&] { return server.connections() == 3; }));
    EXPECT_TRUE(other.quietFor(100));
    server_set_log_sink(nullptr);
}

}  // namespace
