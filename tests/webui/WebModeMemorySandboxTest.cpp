// What a load of connections took in web mode is given back once they have ended: the real
// program in web mode over TLS, its web-server process under many connections at once, and its
// resident size afterwards.
#include <gtest/gtest.h>

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/RawHttpClient.h"
#include "support/TestUtil.h"
#include "webui/WebWizardHarness.h"

namespace {

using webwizard::contains;
using webwizard::WizardProgram;

// The resident size of a process in KiB; 0 when it is gone.
long residentKiB(pid_t pid) {
    for (const std::string& line : testutil::splitLines(testutil::readFile("/proc/" + std::to_string(pid) + "/status")))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct Tls {
    SSL* ssl;
    int fd;
};

// The answer to one kept-alive request, read up to the end of its body.
std::string answerOf(SSL* ssl) {
    std::string reply;
    char buf[16384];
    size_t headEnd = std::string::npos;
    size_t length = 0;
    for (;;) {
        if (headEnd != std::string::npos && reply.size() >= headEnd + 4 + length) return reply;
        const int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) return reply;
        reply.append(buf, static_cast<size_t>(n));
        if (headEnd == std::string::npos && (headEnd = reply.find("\r\n\r\n")) != std::string::npos) {
            const size_t at = reply.find("Content-Length: ");
            if (at == std::string::npos || at > headEnd) return reply;
            length = std::stoul(reply.substr(at + 16));
        }
    }
}

// `count` TLS connections to the web mode, from four addresses as four browsers (each address
// has a share of the connections), each asking for the style sheet and kept open until all of
// them have had their answers; then all of them end. Returns how many answers were "200 OK".
int loadOfConnections(SSL_CTX* tls, int count) {
    const std::string request = "GET /css/style.css HTTP/1.1\r\nHost: localhost\r\n\r\n";
    std::vector<Tls> open;
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        const int fd = rawhttp::connectTcp("127.0.0.1", webwizard::port, "127.0.0." + std::to_string(2 + i % 4));
        if (fd < 0) continue;
        const timeval limit{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        SSL* ssl = SSL_new(tls);
        SSL_set_fd(ssl, fd);
        open.push_back({ssl, fd});
        if (SSL_connect(ssl) != 1) continue;
        SSL_write(ssl, request.data(), static_cast<int>(request.size()));
        if (answerOf(ssl).rfind("HTTP/1.1 200 OK\r\n", 0) == 0) ++answered;
    }
    for (const Tls& c : open) {
        SSL_shutdown(c.ssl);
        SSL_free(c.ssl);
        ::close(c.fd);
    }
    return answered;
}

// The web-server process serves 64 TLS connections at once, three times over. Once they have
// ended and it is idle, its resident size comes back within 2 MiB of what it was before: the
// heap the connections' TLS state took and the pages of their buffers go back to the system.
TEST(WebModeMemory, WhatConnectionsTookIsGivenBackOnceTheyEnd) {
    webwizard::WizardHost host;
    host.prepare();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    testutil::TempDir target, start;
    WizardProgram program({"--web-interface", "--with-ssl", "--disable-browser", "--source", host.sourceUrl(),
                           "--target", target.path()},
                          {}, start.path());
    ASSERT_TRUE(contains(program.waitForAddress(60), ":8447/")) << program.diagnostics();
    // The web-server process: the one that listens on the port.
    const std::string listening = testutil::shell("ss -Hltnp 'sport = :8447'").out;
    const size_t at = listening.find("pid=");
    ASSERT_NE(at, std::string::npos) << listening;
    const pid_t server = static_cast<pid_t>(std::stol(listening.substr(at + 4)));
    const std::vector<pid_t> children = program.children();
    ASSERT_NE(std::find(children.begin(), children.end(), server), children.end()) << listening;
    const long before = residentKiB(server);
    ASSERT_GT(before, 0);

    std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> tls(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    long peak = 0;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(loadOfConnections(tls.get(), 64), 64) << program.diagnostics();
        peak = std::max(peak, residentKiB(server));
    }
    // Given back within a few seconds of idleness.
    long after = residentKiB(server);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (after > before + 2048 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        after = residentKiB(server);
    }
    EXPECT_LE(after, before + 2048) << "resident KiB before " << before << ", at the peak " << peak
                                    << ", 10 s after the connections " << after;
    EXPECT_EQ(program.interrupt(10), 1) << program.diagnostics();
}

}  // namespace
