// What a load of connections took in web mode is given back once they have ended, also while
// browsers keep connections open: the real program in web mode over TLS, its web-server process
// under the loads a web wizard meets, and its resident size afterwards.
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
#include "webui/HttpdHarness.h"
#include "webui/WebWizardHarness.h"

namespace {

using webwizard::contains;
using webwizard::WizardProgram;

const std::string styleSheet = "GET /css/style.css HTTP/1.1\r\nHost: localhost\r\n\r\n";

// Asks for the style sheet on `c`; whether the answer is "200 OK".
bool asked(httpdtest::RecordClient& c) {
    c.sendAll(c.seal(styleSheet));
    return c.readUntil(httpdtest::wholeAnswer).rfind("HTTP/1.1 200 OK\r\n", 0) == 0;
}

// `count` TLS connections to the web mode, from four addresses as four browsers (each address
// has a share of the connections), each asking for the style sheet and kept open until all of
// them have had their answers; then all of them end. Returns how many answers were "200 OK".
int loadOfConnections(SSL_CTX* tls, int count) {
    std::vector<std::unique_ptr<httpdtest::RecordClient>> open;
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        try {
            open.emplace_back(new httpdtest::RecordClient(
                tls, rawhttp::connectTcp("127.0.0.1", webwizard::port, "127.0.0." + std::to_string(2 + i % 4)), true));
            if (asked(*open.back())) ++answered;
        } catch (const std::exception&) {
            // not answered
        }
    }
    return answered;
}

// The loads a web wizard meets, each given as how many answers it asks for and how it runs;
// `administrator` is a kept-alive connection held open across it.
struct Load {
    const char* name;
    int answers;
    int (*run)(SSL_CTX* tls, httpdtest::RecordClient& administrator);
};

const Load loads[] = {
    // 64 connections at once.
    {"a load of 64", 64, [](SSL_CTX* tls, httpdtest::RecordClient&) { return loadOfConnections(tls, 64); }},
    // The progress page's polls: a new connection a second after the last answer, which ends it.
    {"a page's polls", 4,
     [](SSL_CTX* tls, httpdtest::RecordClient&) {
         int answered = 0;
         for (int poll = 0; poll < 4; ++poll) {
             if (poll > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
             httpdtest::RecordClient page(tls, rawhttp::connectTcp("127.0.0.1", webwizard::port, "127.0.0.7"), true);
             if (asked(page)) ++answered;
         }
         return answered;
     }},
    // A burst: waves of 64 connections a second or two apart, while the administrator's
    // kept-alive connection asks again and again.
    {"a burst's waves", 3 * 64,
     [](SSL_CTX* tls, httpdtest::RecordClient& administrator) {
         int answered = 0;
         for (const double pause : {1.0, 2.0, 0.0}) {
             answered += loadOfConnections(tls, 64);
             const auto waveEnded = std::chrono::steady_clock::now();
             while (std::chrono::steady_clock::now() - waveEnded < std::chrono::duration<double>(pause)) {
                 EXPECT_TRUE(asked(administrator)) << "the administrator's connection during the burst";
                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
             }
         }
         return answered;
     }},
};

// The web-server process serves 64 TLS connections at once, three times over. Once they have
// ended, its resident size comes back within 2 MiB of what it was before: the heap the
// connections' TLS state took and the pages of their buffers go back to the system. So it does
// while browsers keep connections open (one, a browser's nine, two browsers' twelve): kept-alive
// TLS connections that have had their answers, one of them an administrator's that asks again
// during a burst, the others saying nothing more; after each load a web wizard meets (64 at
// once, a progress page's polls, a burst's waves) it comes back within 2 MiB of the level with
// them open before the loads, and they are still served afterwards. How soon is the benchmark's
// (bench/compare_giveback.sh): here the wait is long enough for a loaded machine.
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
    ASSERT_GT(testutil::residentKilobytes(server), 0);

    std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> tls(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    // Is back within 2 MiB of `before` once what `label` took has been given back.
    const auto givenBackTo = [&](long before, long peak, const std::string& label) {
        long after = 0;
        const bool back = testutil::waitUntil(
            [&] {
                after = testutil::residentKilobytes(server);
                return after <= before + 2048;
            },
            30);
        EXPECT_TRUE(back) << label << ": resident KiB before " << before << ", at the end " << peak
                          << ", 30 s after " << after;
    };
    // With nothing open.
    const long idle = testutil::residentKilobytes(server);
    {
        SCOPED_TRACE("no connection open");
        long peak = 0;
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(loadOfConnections(tls.get(), 64), 64) << program.diagnostics();
            peak = std::max(peak, testutil::residentKilobytes(server));
        }
        givenBackTo(idle, peak, "three loads of 64");
    }
    // Each load is measured from the level with the held connections open, before the first
    // load: one that kept what another took would not hide behind it. The held connections say
    // nothing between two loads for longer than the wait for the give-back, well within the
    // minute after which the server ends one that has said nothing.
    for (const int held : {1, 9, 12}) {
        SCOPED_TRACE(std::to_string(held) + " kept-alive connections open");
        std::vector<std::unique_ptr<httpdtest::RecordClient>> browser;
        for (int i = 0; i < held; ++i) {
            browser.emplace_back(new httpdtest::RecordClient(
                tls.get(), rawhttp::connectTcp("127.0.0.1", webwizard::port, "127.0.0.6"), true));
            ASSERT_TRUE(asked(*browser.back()));
        }
        const long before = testutil::residentKilobytes(server);
        for (const Load& load : loads) {
            EXPECT_EQ(load.run(tls.get(), *browser.front()), load.answers) << load.name << "\n" << program.diagnostics();
            givenBackTo(before, testutil::residentKilobytes(server), load.name);
            for (auto& open : browser)
                EXPECT_TRUE(asked(*open)) << load.name << ": a kept-alive connection was not served after it";
        }
        // Once they too have ended, the level is the one with nothing open, before the next ones.
        browser.clear();
        givenBackTo(idle, testutil::residentKilobytes(server), "the kept-alive connections closed");
    }
    EXPECT_EQ(program.interrupt(10), 1) << program.diagnostics();
}

}  // namespace
