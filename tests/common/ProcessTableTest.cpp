#include "common/ProcessTable.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/WaitingChildren.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace processtabletest {

using Children = testutil::WaitingChildren;

std::vector<pid_t> pidsOf(const std::vector<const ProcessTable::Process*>& processes) {
    std::vector<pid_t> pids;
    for (const ProcessTable::Process* p : processes) pids.push_back(p->pid);
    return pids;
}

bool has(const std::vector<pid_t>& pids, pid_t pid) { return std::find(pids.begin(), pids.end(), pid) != pids.end(); }

// Enough children that the table is read by several threads where the machine has the cores.
TEST(ProcessTable, ManyProcessesAreEachReadOnceWithTheirParentsAndChildren) {
    Children children;
    for (int i = 0; i < 300; ++i) children.waiting();
    ProcessTable now;
    now.read();
    const pid_t self = ::getpid();
    const std::vector<pid_t> all = pidsOf(now.processes());
    std::vector<pid_t> ours;
    for (const ProcessTable::Process* p : now.childrenOf(self)) {
        EXPECT_EQ(p->parent, self);
        if (has(children.pids, p->pid)) ours.push_back(p->pid);
    }
    std::vector<pid_t> sorted = children.pids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ours, sorted) << "the children of the test, by pid";
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    for (const pid_t pid : children.pids) {
        EXPECT_TRUE(has(all, pid)) << pid;
        const ProcessTable::Process* p = now.find(pid);
        ASSERT_NE(p, nullptr) << pid;
        EXPECT_EQ(p->parent, self);
        EXPECT_TRUE(now.below(pid, self));
        EXPECT_FALSE(now.below(self, pid));
    }
    // One process, one entry: what find gives is what the list holds.
    for (const ProcessTable::Process* p : now.processes()) EXPECT_EQ(now.find(p->pid), p);

    // Every listed process is asked, each once.
    const std::vector<pid_t> even = now.listedWhere([&children](const char* pid) {
        const pid_t asked = static_cast<pid_t>(std::atol(pid));
        const auto at = std::find(children.pids.begin(), children.pids.end(), asked);
        return at != children.pids.end() && (at - children.pids.begin()) % 2 == 0;
    });
    std::vector<pid_t> expected;
    for (size_t i = 0; i < children.pids.size(); i += 2) expected.push_back(children.pids[i]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(even, expected);
}

TEST(ProcessTable, WhatStartsAfterTheListingOrHasEndedIsNotInIt) {
    Children children;
    const pid_t ended = children.waiting();
    const pid_t zombie = children.waiting();
    ProcessTable now;
    now.read();
    const pid_t late = children.waiting();
    ::kill(ended, SIGKILL);
    ::waitpid(ended, nullptr, 0);
    children.pids.erase(std::find(children.pids.begin(), children.pids.end(), ended));
    // Ended, not reaped: a zombie, its state 'Z' once the kill has landed.
    ::kill(zombie, SIGKILL);
    siginfo_t info;
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(zombie), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(now.find(late), nullptr);
    EXPECT_EQ(now.find(ended), nullptr);
    EXPECT_EQ(now.find(zombie), nullptr);
    const std::vector<pid_t> below = pidsOf(now.childrenOf(::getpid()));
    EXPECT_FALSE(has(below, late));
    EXPECT_FALSE(has(below, ended));
    EXPECT_FALSE(has(below, zombie));
    // Listed anew, the late one is there.
    now.read();
    EXPECT_NE(now.find(late), nullptr);
    EXPECT_TRUE(has(pidsOf(now.processes()), late));
}

}  // namespace processtabletest
