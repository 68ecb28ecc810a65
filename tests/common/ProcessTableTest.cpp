#include "common/ProcessTable.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace processtabletest {

// Children of the test that wait for the end of one pipe; they end when the pipe does, and are
// killed and reaped in any case.
class Children {
public:
    Children() { EXPECT_EQ(::pipe2(keep, O_CLOEXEC), 0); }
    ~Children() {
        ::close(keep[1]);
        for (const pid_t pid : pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // A child that waits, as a copy of the test.
    pid_t waiting() {
        const pid_t pid = ::fork();
        if (pid == 0) {
            char byte;
            while (::read(keep[0], &byte, 1) < 0) {
            }
            ::_exit(0);
        }
        pids.push_back(pid);
        return pid;
    }

    // A child that runs `sh -c "read x" WORDS...`, reading the pipe until it ends.
    pid_t shell(const std::vector<const char*>& words) { return execLater(-1, words); }

    // The same, as a copy of the test that waits until a byte comes on `go` first (-1: none).
    pid_t execLater(int go, const std::vector<const char*>& words) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            char byte;
            while (go >= 0 && ::read(go, &byte, 1) < 0) {
            }
            ::dup2(keep[0], 0);
            std::vector<const char*> line = {"sh", "-c", "read x"};
            line.insert(line.end(), words.begin(), words.end());
            line.push_back(nullptr);
            ::execv("/bin/sh", const_cast<char* const*>(line.data()));
            ::_exit(127);
        }
        pids.push_back(pid);
        return pid;
    }

    // Until `pid` runs the program `name` with its command line (an exec names the program
    // before it lays out the new command line).
    static void waitForProgram(pid_t pid, const std::string& name) {
        for (int tries = 0; tries < 10000; ++tries) {
            ProcessTable now;
            now.read();
            const ProcessTable::Process* p = now.find(pid);
            if (p && p->name == name && !now.arguments(*p).empty()) return;
            ::usleep(1000);
        }
        FAIL() << pid << " does not run " << name;
    }

    std::vector<pid_t> pids;

private:
    int keep[2] = {-1, -1};
};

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
    for (const ProcessTable::Process* p : now.processes(true)) EXPECT_EQ(now.find(p->pid), p);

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

// What the look asks of a process only where its name makes it worth asking: its command line,
// who runs it (from its status: the owner of its files under /proc may be root's for any process
// that cannot be dumped) and a variable of its environment; the same answers whether the whole
// table was read first or not.
TEST(ProcessTable, ACommandLineOwnerAndEnvironmentAreAskedOfOneProcess) {
    Children children;
    ::setenv("VN_TABLE_PROBE", "vn-table probe", 1);
    const pid_t script = children.shell({"/var/lib/dpkg/info/vn-table.postinst", "configure"});
    ::unsetenv("VN_TABLE_PROBE");
    Children::waitForProgram(script, "sh");
    for (const bool wholeFirst : {false, true}) {
        ProcessTable now;
        now.read();
        if (wholeFirst) now.processes(true);
        const ProcessTable::Process* p = now.find(script);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(now.arguments(*p),
                  (std::vector<std::string>{"sh", "-c", "read x", "/var/lib/dpkg/info/vn-table.postinst", "configure"}));
        EXPECT_FALSE(p->kernelThread);
        const ProcessTable::Owner& owner = now.owner(*p);
        EXPECT_TRUE(owner.known);
        EXPECT_EQ(owner.uid, ::geteuid());
        EXPECT_EQ(owner.root, ::getuid() == 0 && ::geteuid() == 0);
        EXPECT_EQ(now.environmentValue(*p, "VN_TABLE_PROBE"), "vn-table probe");
        EXPECT_EQ(now.environmentValue(*p, "VN_TABLE"), "");
        EXPECT_EQ(now.environmentValue(*p, "VN_NO_SUCH_VARIABLE"), "");
    }
}

// How each process started, read after its command line: a fork that never exec'd is marked by
// the kernel, a program exec'd is not; a fork that execs after the listing is read again, name,
// command line and all, and is the program it execs.
TEST(ProcessTable, AForkAndAnExecdProgramAreToldApartAfterTheirCommandLines) {
    ASSERT_TRUE(ProcStat::forkFlagShown()) << "this kernel does not show which processes are forks";
    Children children;
    int go[2];
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    const pid_t forked = children.waiting();
    const pid_t execd = children.shell({"/var/lib/dpkg/info/vn-table.postinst", "configure"});
    const pid_t later = children.execLater(go[0], {"/var/lib/dpkg/info/vn-later.postinst", "configure"});
    Children::waitForProgram(execd, "sh");
    ProcessTable now;
    now.read();
    now.processes(true);
    const ProcessTable::Process* f = now.find(forked);
    const ProcessTable::Process* e = now.find(execd);
    const ProcessTable::Process* l = now.find(later);
    ASSERT_TRUE(f && e && l);
    const std::string ownName = l->name;
    const std::vector<std::string> ownLine = now.arguments(*l);
    // How it started as its two stat lines tell, on this kernel that shows the mark.
    const auto start = [&now](const ProcessTable::Process& p) {
        const ProcessTable::Settled settled = now.settle(p);
        return !settled.settled ? ProcessStart::unknown : settled.forkMark ? ProcessStart::forkOnly : ProcessStart::exec;
    };
    EXPECT_EQ(start(*f), ProcessStart::forkOnly);
    EXPECT_EQ(start(*e), ProcessStart::exec);
    EXPECT_EQ(now.arguments(*e),
              (std::vector<std::string>{"sh", "-c", "read x", "/var/lib/dpkg/info/vn-table.postinst", "configure"}));
    // Listed, its command line read, as the fork it was; it execs before its start is asked.
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    Children::waitForProgram(later, "sh");
    EXPECT_NE(ownName, "sh");
    EXPECT_EQ(start(*l), ProcessStart::exec);
    EXPECT_EQ(l->name, "sh");
    EXPECT_NE(now.arguments(*l), ownLine);
    EXPECT_EQ(now.arguments(*l),
              (std::vector<std::string>{"sh", "-c", "read x", "/var/lib/dpkg/info/vn-later.postinst", "configure"}));
    // Asked once: the answer stays.
    EXPECT_EQ(start(*f), ProcessStart::forkOnly);
    ::close(go[0]);
    ::close(go[1]);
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
