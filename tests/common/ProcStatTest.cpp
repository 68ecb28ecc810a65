// How a process started, as the kernel marks it: the one decision over two reads of its stat line
// around its command line, as a table, and the kernel's mark on this host.
#include "common/ProcStat.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestUtil.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace procstattest {

namespace fs = std::filesystem;

const unsigned long forkFlag = 0x40;

ProcStat line(unsigned long long started, const char* name, bool forkOnly) {
    ProcStat stat;
    stat.started = started;
    std::strncpy(stat.name, name, sizeof stat.name - 1);
    // Other flags beside the mark change nothing.
    stat.flags = 0x00400100UL | (forkOnly ? forkFlag : 0);
    return stat;
}

TEST(ProcStat, TheStartGoesWithTheCommandLineOnlyWhereBothReadsAgree) {
    struct Case {
        const char* title;
        ProcStat before, after;
        bool shown;
        bool settled;
        ProcessStart start;
    };
    const std::vector<Case> cases = {
        {"a script dpkg exec'd", line(500, "vantrell-fixtur", false), line(500, "vantrell-fixtur", false), true, true,
         ProcessStart::exec},
        {"a fork of the script, still a fork", line(500, "vantrell-fixtur", true), line(500, "vantrell-fixtur", true),
         true, true, ProcessStart::forkOnly},
        // The command line read between may be the fork's, the mark the exec's.
        {"a fork that exec'd between the reads", line(500, "vantrell-fixtur", true), line(500, "sleep", false), true,
         false, ProcessStart::unknown},
        {"a fork that exec'd its own file between the reads (nohup \"$0\")", line(500, "vantrell-fixtur", true),
         line(500, "vantrell-fixtur", false), true, false, ProcessStart::unknown},
        {"an exec'd program that exec'd another between the reads", line(500, "frontend", false),
         line(500, "perl", false), true, false, ProcessStart::unknown},
        {"the pid another process's by now", line(500, "vantrell-fixtur", false), line(900, "vantrell-fixtur", false),
         true, false, ProcessStart::unknown},
        {"the pid another fork's by now", line(500, "vantrell-fixtur", true), line(900, "vantrell-fixtur", true), true,
         false, ProcessStart::unknown},
        {"a kernel that does not show the mark", line(500, "vantrell-fixtur", false),
         line(500, "vantrell-fixtur", false), false, true, ProcessStart::unknown},
        {"a kernel that does not show the mark, a fork that exec'd", line(500, "vantrell-fixtur", true),
         line(500, "sleep", false), false, false, ProcessStart::unknown},
    };
    for (const Case& c : cases) {
        const ProcStat::Start start = ProcStat::startOf(c.before, c.after, c.shown);
        EXPECT_EQ(start.settled, c.settled) << c.title;
        EXPECT_EQ(static_cast<int>(start.start), static_cast<int>(c.start)) << c.title;
    }
}

// This process was exec'd, a child forked to wait was not: the kernel shows the mark, and the
// answer is kept.
TEST(ProcStat, TheKernelShowsWhichProcessIsAFork) {
    ProcStat self;
    ASSERT_TRUE(self.read("self"));
    EXPECT_FALSE(self.forkOnly());
    EXPECT_TRUE(ProcStat::confirmForkFlag());
    EXPECT_TRUE(ProcStat::forkFlagShown());
    EXPECT_TRUE(ProcStat::forkFlagShown());
}

// A process may take any name of 15 bytes, ')' and blanks among them, and one that looks like
// the fields after it: the name ends at the last ')' of the stat line. One process read under a
// plain name (a fork, its parent's), then under each odd name: once it has renamed itself
// (still a fork), and once it has exec'd a file of that name. Its start, parent and group are
// the same throughout, its name is the odd one whole, and the fork flag goes at the exec only.
TEST(ProcStat, ANameWithParenthesesAndBlanksIsReadWhole) {
    const testutil::TempDir dir;
    for (const char* odd : {"a) b (c)", "a) R 1 2 3 4 5", ")", "x (y) z ) "}) {
        SCOPED_TRACE(odd);
        const std::string file = dir / odd;
        ASSERT_EQ(::symlink("/bin/sleep", file.c_str()), 0);
        char* const argv[] = {const_cast<char*>(odd), const_cast<char*>("60"), nullptr};
        int go[2], renamed[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(renamed), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            char c;
            if (::read(go[0], &c, 1) != 1) ::_exit(1);
            ::prctl(PR_SET_NAME, odd, 0, 0, 0);
            if (::write(renamed[1], "r", 1) != 1) ::_exit(1);
            if (::read(go[0], &c, 1) != 1) ::_exit(1);
            ::execv(file.c_str(), argv);
            ::_exit(127);
        }
        const std::string pid = std::to_string(child);
        ProcStat plain, forked, execd;
        EXPECT_TRUE(plain.read(pid.c_str()));
        char c = 0;
        EXPECT_EQ(::write(go[1], "g", 1), 1);
        EXPECT_EQ(::read(renamed[0], &c, 1), 1);
        EXPECT_TRUE(forked.read(pid.c_str()));
        EXPECT_EQ(::write(go[1], "g", 1), 1);
        // The exec is done once the flag is gone; a bound for a process that never gets there.
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((!execd.read(pid.c_str()) || execd.forkOnly()) && std::chrono::steady_clock::now() < bound)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        for (int fd : {go[0], go[1], renamed[0], renamed[1]}) ::close(fd);

        EXPECT_EQ(plain.parent, ::getpid());
        EXPECT_EQ(plain.group, ::getpgrp());
        EXPECT_TRUE(plain.forkOnly());
        EXPECT_GT(plain.started, 0u);
        for (const ProcStat* read : {&forked, &execd}) {
            EXPECT_STREQ(read->name, odd);
            EXPECT_EQ(read->started, plain.started);
            EXPECT_EQ(read->parent, plain.parent);
            EXPECT_EQ(read->group, plain.group);
        }
        EXPECT_TRUE(forked.forkOnly());
        EXPECT_FALSE(execd.forkOnly());
        EXPECT_FALSE(execd.kernelThread());
    }
}

// What one try to confirm the mark tells from what it saw: only a child of this process read,
// this process exec'd, tells; a kernel that does not show the mark is an answer too.
TEST(ProcStat, ATryThatSawNoChildOfItsOwnTellsNothing) {
    const pid_t self = 4000;
    const auto of = [](pid_t parent, bool forkOnly) {
        ProcStat stat = line(500, "vantrell", forkOnly);
        stat.parent = parent;
        return stat;
    };
    const ProcStat child = of(self, true), unmarked = of(self, false), another = of(4001, true);
    const ProcStat exec = of(1, false), fork = of(1, true);
    struct Case {
        const char* title;
        const ProcStat* child;
        const ProcStat* own;
        ProcStat::ForkFlag answer;
    };
    const std::vector<Case> cases = {
        {"the child marked, this process not", &child, &exec, ProcStat::ForkFlag::shown},
        {"the child unmarked: the kernel does not show it", &unmarked, &exec, ProcStat::ForkFlag::notShown},
        {"no child could be made, or read", nullptr, &exec, ProcStat::ForkFlag::noAnswer},
        {"the line read is another process's", &another, &exec, ProcStat::ForkFlag::noAnswer},
        {"this process's own line unread", &child, nullptr, ProcStat::ForkFlag::noAnswer},
        {"this process a fork itself", &child, &fork, ProcStat::ForkFlag::noAnswer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(ProcStat::forkFlagOf(c.child, self, c.own)), static_cast<int>(c.answer)) << c.title;
}

// A process that could make no child when it first asked (a host out of processes for a
// moment) has no answer yet, not "not shown" for good: it asks again, and once a child can be
// made the kernel's answer is kept.
TEST(ProcStat, AFirstTryThatCouldNotForkIsTriedAgain) {
    const testutil::RunResult r = testutil::run({testutil::program("prog_fork_flag")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "a fork failed: yes\n"
              "while none could be made: not shown\n"
              "once one could: shown\n"
              "asked once more: shown\n")
        << r.err;
}

// Kills every child of this process (each of its threads' children).
void killChildren() {
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        for (pid_t child; children >> child;) ::kill(child, SIGKILL);
    }
}

// Threads that start their first commands together each confirm the mark at once: a child
// forked to wait must not keep another one's pipe open, or both children wait for each other
// for ever. Past the bound the waiting children are killed, so the test ends either way.
TEST(ProcStat, ConfirmingTheMarkOnSeveralThreadsAtOnceEnds) {
    std::atomic<bool> done{false};
    std::atomic<bool> all{true};
    std::thread rounds([&] {
        for (int round = 0; round < 200; ++round) {
            std::atomic<int> ready{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < 3; ++t)
                threads.emplace_back([&] {
                    ++ready;
                    while (ready.load() < 3) std::this_thread::yield();
                    if (!ProcStat::confirmForkFlag()) all = false;
                });
            for (std::thread& t : threads) t.join();
        }
        done = true;
    });
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < bound) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool ended = done;
    while (!done) {
        killChildren();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    rounds.join();
    EXPECT_TRUE(ended) << "confirming the mark on three threads at once did not end within 60 s";
    EXPECT_TRUE(all);
}

}  // namespace procstattest
