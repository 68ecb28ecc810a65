// What a load of connections took in web mode is given back once they have ended, also while a
// browser keeps a connection open: the real program in web mode over TLS, its web-server process
// under many connections at once, and its resident size afterwards.
#include <gtest/gtest.h>

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/RawHttpClient.h"
#include "support/TestUtil.h"
#include "webui/HttpdHarness.h"
#include "webui/WebWizardHarness.h"

namespace {

using webwizard::contains;
using webwizard::WizardProgram;

// `count` TLS connections to the web mode, from four addresses as four browsers (each address
// has a share of the connections), each asking for the style sheet and kept open until all of
// them have had their answers; then all of them end. Returns how many answers were "200 OK".
int loadOfConnections(SSL_CTX* tls, int count) {
    const std::string request = "GET /css/style.css HTTP/1.1\r\nHost: localhost\r\n\r\n";
    std::vector<std::unique_ptr<httpdtest::RecordClient>> open;
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        try {
            open.emplace_back(new httpdtest::RecordClient(
                tls, rawhttp::connectTcp("127.0.0.1", webwizard::port, "127.0.0." + std::to_string(2 + i % 4)), true));
            httpdtest::RecordClient& c = *open.back();
            c.sendAll(c.seal(request));
            if (c.readUntil(httpdtest::wholeAnswer).rfind("HTTP/1.1 200 OK\r\n", 0) == 0) ++answered;
        } catch (const std::exception&) {
            // not answered
        }
    }
    return answered;
}

// The web-server process serves 64 TLS connections at once, three times over. Once they have
// ended, its resident size comes back within 2 MiB of what it was before: the heap the
// connections' TLS state took and the pages of their buffers go back to the system. So it does
// while browsers keep connections open: kept-alive TLS connections that have had their answers
// and say nothing more (one, a browser's nine, two browsers' twelve), held across a load of 64,
// measured from the level with them open; they are still served afterwards.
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
    const long before = testutil::residentKilobytes(server);
    ASSERT_GT(before, 0);

    std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> tls(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    const std::string request = "GET /css/style.css HTTP/1.1\r\nHost: localhost\r\n\r\n";
    // The browsers' connections say nothing for the length of their load: one round, well within
    // the minute after which the server ends a kept-alive connection that has said nothing.
    const struct {
        const char* open;
        int held;
        int rounds;
    } cases[] = {
        {"no connection open", 0, 3},
        {"a browser's kept-alive connection open", 1, 1},
        {"9 kept-alive connections open", 9, 1},
        {"12 kept-alive connections open", 12, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<httpdtest::RecordClient>> browser;
        for (int i = 0; i < c.held; ++i) {
            browser.emplace_back(new httpdtest::RecordClient(
                tls.get(), rawhttp::connectTcp("127.0.0.1", webwizard::port, "127.0.0.6"), true));
            browser.back()->sendAll(browser.back()->seal(request));
            ASSERT_EQ(browser.back()->readUntil(httpdtest::wholeAnswer).rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
        }
        long peak = 0;
        for (int round = 0; round < c.rounds; ++round) {
            EXPECT_EQ(loadOfConnections(tls.get(), 64), 64) << c.open << "\n" << program.diagnostics();
            peak = std::max(peak, testutil::residentKilobytes(server));
        }
        long after = 0;
        const bool givenBack = testutil::waitUntil(
            [&] {
                after = testutil::residentKilobytes(server);
                return after <= before + 2048;
            },
            30);
        EXPECT_TRUE(givenBack) << c.open << ": resident KiB before " << before << ", at the peak " << peak
                               << ", 30 s after the connections " << after;
        for (auto& open : browser) {
            open->sendAll(open->seal(request));
            EXPECT_EQ(open->readUntil(httpdtest::wholeAnswer).rfind("HTTP/1.1 200 OK\r\n", 0), 0u)
                << c.open << ": a kept-alive connection was not served after the load";
        }
    }
    EXPECT_EQ(program.interrupt(10), 1) << program.diagnostics();
}

}  // namespace
