// The run's one wait: its decision after each look as a table, and the run's one bound over
// several waits, the waits' clock moved on by the looks instead of waited for.
#include "common/BoundedWait.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/LogCapture.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace boundedwaittest {

using Step = BoundedWait::Step;

struct Row {
    const char* what;
    BoundedWait::Look look;
    BoundedWait::Decision decision;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.what; }

BoundedWait::Look look(bool working, bool saidBefore, bool sameAsSaid, long long waitedMs) {
    BoundedWait::Look l;
    l.working = working;
    l.saidBefore = saidBefore;
    l.sameAsSaid = sameAsSaid;
    l.waitedMs = waitedMs;
    l.boundMs = 1000;
    return l;
}

BoundedWait::Decision decision(Step step, bool sayWaiting, bool sayEnded, bool endedRunning = false) {
    BoundedWait::Decision d;
    d.step = step;
    d.sayWaiting = sayWaiting;
    d.sayEnded = sayEnded;
    d.endedRunning = endedRunning;
    return d;
}

// Nothing works, while the process the wait said it waits for still runs.
BoundedWait::Look stillRunning(BoundedWait::Look l) {
    l.saidStillRuns = true;
    return l;
}

const Row rows[] = {
    {"nothing works at the first look: the run goes on, saying nothing", look(false, false, false, 0),
     decision(Step::goOn, false, false)},
    {"nothing works once the wait has said what it waits for: it says that the wait ended",
     look(false, true, true, 400), decision(Step::goOn, false, true)},
    {"nothing works past the bound: the run goes on all the same", look(false, true, true, 5000),
     decision(Step::goOn, false, true)},
    // No longer taken for work (a job the kernel told a fork, its package set up meanwhile): the
    // wait ends, and says that what it waited for runs on, not that it has ended.
    {"nothing works while what the wait said still runs: the wait says it ended, and that it runs",
     stillRunning(look(false, true, true, 400)), decision(Step::goOn, false, true, true)},
    {"nothing works at the first look, a process of that pid running: nothing is said",
     stillRunning(look(false, false, false, 0)), decision(Step::goOn, false, false, false)},
    {"something works at the first look: the run waits and says for what", look(true, false, false, 0),
     decision(Step::wait, true, false)},
    {"the same holder again: the wait goes on without a word", look(true, true, true, 500),
     decision(Step::wait, false, false)},
    {"another holder: the wait says it, its bound unchanged", look(true, true, false, 500),
     decision(Step::wait, true, false)},
    {"the bound reached: the wait gives up", look(true, true, true, 1000), decision(Step::giveUp, false, false)},
    {"another holder past the bound: no new wait", look(true, true, false, 1500), decision(Step::giveUp, false, false)},
    {"a run that waited its bound before meets a holder: it gives up at once, promising no wait",
     look(true, false, false, 1000), decision(Step::giveUp, false, false)},
};

class Decisions : public ::testing::TestWithParam<Row> {};

TEST_P(Decisions, AfterEachLook) {
    const Row& row = GetParam();
    const BoundedWait::Decision got = BoundedWait::decide(row.look);
    EXPECT_TRUE(got == row.decision) << "step " << static_cast<int>(got.step) << " waiting " << got.sayWaiting
                                     << " ended " << got.sayEnded << " running " << got.endedRunning;
}

INSTANTIATE_TEST_SUITE_P(Table, Decisions, ::testing::ValuesIn(rows));

class RunsBound : public ::testing::Test {
protected:
    void SetUp() override {
        bound = BoundedWait::boundMs();
        BoundedWait::setBoundForTest(100000);
        BoundedWait::newRun();
    }
    void TearDown() override {
        BoundedWait::moveClockOnForTest(-moved);
        BoundedWait::setBoundForTest(bound);
        BoundedWait::newRun();
    }
    // A look that finds `what` (pid 7) `times` times, moving the clock on by `stepMs` each time, then
    // nothing.
    std::function<BoundedWait::Found()> holder(const std::string& what, int times, int stepMs) {
        return [this, what, times, stepMs, n = 0]() mutable {
            ++looks;
            if (n++ >= times) return BoundedWait::Found();
            BoundedWait::moveClockOnForTest(stepMs);
            moved += stepMs;
            return BoundedWait::Found{what, 7, 0};
        };
    }
    static std::string line(const BoundedWait::Found& f) { return "Waiting for " + f.what + "."; }

    int bound = 0;
    long long moved = 0;
    int looks = 0;
};

// The bound is the run's: a wait after one that waited counts on from where that one ended, and
// the time between waits is not waited time. Each wait says what it waits for, and that it ended.
// The looks move the clock on by 30 s each, far more than the real moments between them; a
// wait's first look is looking, not waiting, and counts for nothing.
TEST_F(RunsBound, ASecondWaitCountsOnFromTheFirst) {
    testutil::LogCapture log(0);
    EXPECT_FALSE(BoundedWait::until(holder("dpkg (pid 7)", 3, 30000), line).working());
    EXPECT_EQ(log.text(), "Waiting for dpkg (pid 7).\nThe wait for dpkg (pid 7) has ended; the run goes on.\n");
    BoundedWait::moveClockOnForTest(50000);
    moved += 50000;
    looks = 0;
    const BoundedWait::Found still = BoundedWait::until(holder("apt-get (pid 7)", 100, 30000), line);
    EXPECT_EQ(still.what, "apt-get (pid 7)");
    // 60 s waited before (and the moments the looks took); after this wait's first look, 60 s
    // more reach the bound of 100 s.
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(testutil::splitLines(log.text()).back(), "Waiting for apt-get (pid 7).");
    // A run that waited its bound waits no more, and says no wait.
    looks = 0;
    EXPECT_TRUE(BoundedWait::until(holder("rpm (pid 7)", 100, 30000), line).working());
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(log.text().find("rpm (pid 7)"), std::string::npos) << log.text();
    // A new run of a process that stays counts anew.
    BoundedWait::newRun();
    looks = 0;
    EXPECT_FALSE(BoundedWait::until(holder("rpm (pid 7)", 2, 30000), line).working());
    EXPECT_EQ(looks, 3);
}

// On a busy host one look may take longer than the whole bound (the tests shorten it to a
// second): a run that had time left still says what it waits for, and gives up at the next look.
TEST_F(RunsBound, AFirstLookLongerThanTheBoundStillSaysWhatItWaitsFor) {
    testutil::LogCapture log(0);
    const BoundedWait::Found still = BoundedWait::until(holder("dpkg (pid 7)", 100, 150000), line);
    EXPECT_EQ(still.what, "dpkg (pid 7)");
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(log.text(), "Waiting for dpkg (pid 7).\n");
    EXPECT_EQ(BoundedWait::leftMs(), 0) << "the second look's time is waited time";
}

// A wait lasts its bound from the end of its first look, which is looking, not waiting: from that
// look's start it lasts its bound and that look more, and the look in which it reaches the bound
// ends past it, counted as waited. The looks move the clock on by far more than the real moments
// between them.
TEST_F(RunsBound, AWaitLastsItsBoundAndItsFirstLookMore) {
    struct Case {
        const char* what;
        int firstMs;  // the first look
        int laterMs;  // each look after it
        int looks;    // until the wait gives up
    };
    // The bound of 100 s is reached at the 4th and the 3rd of the later looks, each look before
    // those at least 10 s short of it.
    const Case cases[] = {
        {"a first look longer than the bound, then looks of 30 s", 150000, 30000, 5},
        {"a first look of 5 s, then looks of 45 s", 5000, 45000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoundedWait::newRun();
        looks = 0;
        int n = 0;
        const auto look = [&] {
            ++looks;
            const int ms = n++ == 0 ? c.firstMs : c.laterMs;
            BoundedWait::moveClockOnForTest(ms);
            moved += ms;
            return BoundedWait::Found{"dpkg (pid 7)", 7, 0};
        };
        const long long start = BoundedWait::nowMs();
        EXPECT_TRUE(BoundedWait::until(look, line).working());
        const long long lasted = BoundedWait::nowMs() - start;
        EXPECT_EQ(looks, c.looks);
        EXPECT_GE(lasted, c.firstMs + 100000);
        // The look that reaches the bound is the last (a minute's room for the real moments).
        EXPECT_LT(lasted, c.firstMs + 100000 + c.laterMs + 60000);
        EXPECT_EQ(BoundedWait::leftMs(), 0);
    }
}

}  // namespace boundedwaittest
