#include "common/TerminationState.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "common/SystemCmd.h"
#include "common/error.h"
#include "common/exec_cmd.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

class TerminationTest : public ::testing::Test {
protected:
    void SetUp() override { resetTermination(); }
    void TearDown() override {
        resetTermination();
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
    }
    testutil::LogCapture log;
};

extern "C" void onSignal(int sig) { requestTermination(sig); }

void installHandler(int sig) {
    struct sigaction sa;
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    ::sigaction(sig, &sa, nullptr);
}

// The codes and text of what checkTermination raised, or "-".
std::string checkpoint() {
    try {
        checkTermination();
        return "-";
    } catch (error& e) {
        return testutil::codesOf(e) + " " + e.text();
    }
}

const std::string canceled = "(2,2,2,1) Interrupted by user\n";
const std::string stoppedLine =
    "\nCorvane Products Installer process has received termination signal and stopped working";

// Taken once; ended at the first checkpoint, which logs; every later checkpoint raises again,
// so a handler that swallowed the first one only delays the end.
TEST_F(TerminationTest, SignalIsTakenOnceAndEndsTheRunAtEveryLaterCheckpoint) {
    installHandler(SIGINT);
    std::raise(SIGINT);
    EXPECT_FALSE(isTerminated());
    EXPECT_TRUE(acceptTerminationRequest());
    EXPECT_FALSE(acceptTerminationRequest());
    EXPECT_EQ(checkpoint(), canceled);
    EXPECT_EQ(log.text(), stoppedLine + " (signal number 2).\n");
    EXPECT_EQ(checkpoint(), canceled);
    EXPECT_TRUE(isTerminated());
    EXPECT_FALSE(acceptTerminationRequest());
    EXPECT_EQ(log.text(), stoppedLine + " (signal number 2).\n") << "logged once";
}

TEST_F(TerminationTest, FirstRequestKeepsItsNumber) {
    installHandler(SIGHUP);
    requestTermination(2);
    std::raise(SIGHUP);
    EXPECT_EQ(checkpoint(), canceled);
    EXPECT_EQ(log.text(), stoppedLine + " (signal number 2).\n");
}

TEST_F(TerminationTest, CancelWithoutSignalHasNoNumber) {
    requestTermination(0);
    EXPECT_EQ(checkpoint(), canceled);
    EXPECT_EQ(log.text(), stoppedLine + ".\n");
}

// Events: R<n> request, A accept (1/0), C checkpoint (x raised, - nothing), T isTerminated
// (1/0), Z reset. The outputs of A, C and T in order.
std::string play(const std::string& events) {
    std::istringstream in(events);
    std::string ev, out;
    while (in >> ev) {
        switch (ev[0]) {
            case 'R': requestTermination(std::stoi(ev.substr(1))); break;
            case 'A': out += acceptTerminationRequest() ? "1" : "0"; break;
            case 'C': out += checkpoint() == "-" ? "-" : "x"; break;
            case 'T': out += isTerminated() ? "1" : "0"; break;
            case 'Z': resetTermination(); break;
        }
    }
    return out;
}

TEST_F(TerminationTest, StateTable) {
    struct Row {
        const char* events;
        const char* outputs;
        const char* why;
    };
    const Row table[] = {
        {"A C T", "0-0", "running: nothing to take, nothing to end"},
        {"R15 T C T C", "0x1x", "a request not taken still ends the run at the checkpoint, and the next"},
        {"R2 C C A C", "xx0x", "a stop swallowed by a handler is raised again at every later checkpoint"},
        {"R2 A A C T", "10x1", "taken once, then ended once"},
        {"R2 C A R1 A T", "x001", "once terminated, new requests and takes change nothing"},
        {"R2 C Z T R1 A C", "x01x", "after a reset a new request starts over"},
        {"R2 Z A C", "0-", "a reset drops a pending request"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.events);
        resetTermination();
        EXPECT_EQ(play(row.events), row.outputs) << row.why;
    }
}

// Between threads: one request is taken by exactly one of them and logged once; it ends the run
// at every thread's checkpoint.
TEST_F(TerminationTest, RacingThreadsTakeEachRequestOnceAndAllEndTheRun) {
    const int threads = 8, rounds = 1000;
    std::atomic<int> round{0}, finished{0}, accepted{0}, raised{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (int r = 1; r <= rounds; ++r) {
                while (round.load() < r) std::this_thread::yield();
                if (acceptTerminationRequest()) ++accepted;
                try {
                    checkTermination();
                } catch (error&) {
                    ++raised;
                }
                ++finished;
            }
        });
    }
    int wrongRounds = 0;
    for (int r = 1; r <= rounds; ++r) {
        resetTermination();
        accepted = 0;
        raised = 0;
        requestTermination(2);
        round = r;
        while (finished.load() < threads * r) std::this_thread::yield();
        if (accepted.load() != 1 || raised.load() != threads) ++wrongRounds;
    }
    for (auto& th : pool) th.join();
    EXPECT_EQ(wrongRounds, 0);
    const std::string text = log.text();
    size_t lines = 0;
    for (size_t at = text.find(stoppedLine); at != std::string::npos; at = text.find(stoppedLine, at + 1)) ++lines;
    EXPECT_EQ(lines, static_cast<size_t>(rounds)) << "one termination line per request";
}

// The end-of-run work puts the host back after the stop: no checkpoint of its own raises, and
// the stop is still there when it is done.
TEST_F(TerminationTest, UnderADeferralAStoppedRunRaisesNothingUntilItEnds) {
    requestTermination(15);
    EXPECT_EQ(checkpoint(), canceled);
    {
        const TerminationDeferral deferred;
        EXPECT_EQ(checkpoint(), "-");
        EXPECT_FALSE(acceptTerminationRequest());
    }
    EXPECT_EQ(checkpoint(), canceled);
}

// After a stop that a planted handler took for an ordinary failure, no command starts: each
// way of running one raises the stop before the command runs. Under the end-of-run deferral
// they run as ever.
TEST_F(TerminationTest, NoCommandStartsAfterAStopThatWasSwallowed) {
    testutil::TempDir dir;
    const std::string marker = dir / "ran";
    const std::string touch = "touch " + marker;
    struct Row {
        const char* what;
        std::function<void()> start;
    };
    const Row rows[] = {
        {"executeCommand", [&] { executeCommand(touch.c_str(), false, false); }},
        {"getCommandOutput", [&] { getCommandOutput(touch, ""); }},
        {"SystemCmd", [&] {
             SystemCmd command(touch, SystemCmd::read_mode, false);
             command.wait();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ::unlink(marker.c_str());
        resetTermination();
        requestTermination(15);
        try {
            checkTermination();
        } catch (const error&) {
            // the planted handler
        }
        try {
            row.start();
            ADD_FAILURE() << "no error was raised";
        } catch (const error& e) {
            EXPECT_EQ(testutil::codesOf(e) + " " + e.text(), canceled);
        }
        EXPECT_NE(::access(marker.c_str(), F_OK), 0) << "the command ran";
        {
            const TerminationDeferral deferred;
            row.start();
        }
        EXPECT_EQ(::access(marker.c_str(), F_OK), 0) << "the command did not run under the deferral";
    }
}

}  // namespace
