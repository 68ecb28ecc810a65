// What holds a later run back while a command of a killed run works: the command's middle
// process, under a name and a command line of its own, keeps the lock on its descriptor 4 and a
// note of itself and its command; killed alone, its note still names the command while it
// works. On both roads to a middle process: a command line (the program in memory) and a body of
// the installer's own in a fork (the rpm library's transaction). /proc shows only this test's
// processes (the namespace helper).
#include "common/CommandLock.h"
#include "common/ProcStat.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/ChildCommand.h"
#include "common/HostWorkVerdict.h"
#include "common/ProcessTable.h"
#include "common/CommandProbe.h"
#include "common/exec_cmd.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace commandlocktest {

namespace fs = std::filesystem;

std::string procFile(pid_t pid, const std::string& name) { return testutil::readFile("/proc/" + std::to_string(pid) + "/" + name); }

// The one child of `parent`; 0 when there is none.
pid_t childOf(pid_t parent) {
    const std::string found = testutil::shell("pgrep -P " + std::to_string(parent)).out;
    return found.empty() ? 0 : std::atoi(found.c_str());
}

// What a later run's look finds of a command of another run, as the verdict on host work
// judges the notes and the lock (the look's other facts play no part here): the process it waits
// for; and, as the look does, the stale notes taken away.
std::vector<pid_t> holders() {
    const std::vector<CommandLock::Note> notes = CommandLock::notes();
    ProcessTable now;
    now.read();
    CommandLock::Holders held;
    if (CommandLock::held()) held = CommandLock::holders(now);
    std::vector<HostFacts::Process> processes;
    for (const ProcessTable::Process* p : now.processes()) {
        HostFacts::Process fact;
        fact.pid = p->pid;
        fact.parent = p->parent;
        fact.group = p->group;
        fact.started = p->started;
        fact.name = p->name;
        processes.push_back(fact);
    }
    std::sort(processes.begin(), processes.end(),
              [](const HostFacts::Process& a, const HostFacts::Process& b) { return a.pid < b.pid; });
    std::vector<HostFacts::Note> noted;
    for (const CommandLock::Note& n : notes) noted.push_back({n.middle, n.middleStarted, n.shell, n.shellStarted});
    HostFacts facts;
    facts.self = ::getpid();
    facts.processes = processes.data();
    facts.processCount = processes.size();
    facts.commandLockUsed = !CommandLock::path().empty();
    facts.commandLockHeld = held.held;
    facts.commandLockHolders = held.onFour.data();
    facts.commandLockHolderCount = held.onFour.size();
    facts.notes = noted.data();
    facts.noteCount = noted.size();
    for (size_t i = 0; i < notes.size(); ++i)
        if (noteIsStale(facts, i)) CommandLock::takeBack(notes[i].name);
    const HostWork work = hostWorkVerdict(facts);
    if (work.kind == HostWork::Kind::earlierRunCommand) return {work.pid};
    if (work.kind == HostWork::Kind::unnamedHolder) return {0};
    return {};
}

// Whether any descriptor of `pid` is open on `file`.
bool hasOpen(pid_t pid, const std::string& file) {
    std::error_code failed;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", failed))
        if (fs::read_symlink(fd.path(), failed) == file) return true;
    return false;
}

// The commands of this process hold a lock of a directory of their own and note themselves
// beside it.
class LockInADirectory : public commandprobe::CommandTest {
protected:
    void SetUp() override {
        commandprobe::CommandTest::SetUp();
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        ::chmod(dir.path().c_str(), 0700);
        CommandLock::use(lock, notes);
        ASSERT_EQ(CommandLock::path(), lock);
        ASSERT_EQ(CommandLock::whyUnnoted(), "");
    }
    void TearDown() override {
        CommandLock::use("");
        commandprobe::CommandTest::TearDown();
    }

    testutil::TempDir dir;
    const std::string lock = dir / "commands.lock";
    const std::string notes = dir / "commands";
};

class CommandLockTest : public LockInADirectory, public ::testing::WithParamInterface<bool> {
protected:
    // A run (a child of the test) that starts `work` as a command line with `policy`, or as a
    // body of its own in a fork (`body`), and waits for it; gives the run's pid.
    static pid_t startARun(bool body, const std::string& work, const StopPolicy& policy) {
        std::fflush(nullptr);
        const pid_t run = ::fork();
        if (run == 0) {
            try {
                if (body) {
                    ChildCommand command([&] { return std::system(work.c_str()) == 0 ? 0 : 1; }, "rpm", -1, -1,
                                         StopPolicy());
                    command.wait();
                } else {
                    executeCommand(work.c_str(), false, false, policy);
                }
            } catch (...) {
            }
            ::_exit(0);
        }
        return run;
    }

    const std::string started = dir / "started";
    const std::string release = dir / "release";
};

// A run (a child of the test, named as the installer) starts a command that works until the
// test lets it go, and is killed; then the command's middle process is killed too.
TEST_P(CommandLockTest, TheMiddleProcessHoldsTheLockUnderItsOwnNameAndItsNoteOutlivesIt) {
    const bool body = GetParam();
    const std::string work = "touch '" + started + "'; while [ ! -e '" + release + "' ]; do sleep 0.05; done";
    const pid_t run = startARun(body, work, StopPolicy());
    ASSERT_TRUE(testutil::waitUntil([&] { return fs::exists(started); }, 30));
    const pid_t middle = childOf(run);
    ASSERT_GT(middle, 0);
    const pid_t command = childOf(middle);
    ASSERT_GT(command, 0);

    // Its name and its command line are its own: no kill meant for the installer reaches it.
    EXPECT_EQ(procFile(middle, "comm"), "vn-command\n");
    std::string line = procFile(middle, "cmdline");
    EXPECT_EQ(line.compare(0, 11, std::string("vn-command\0", 11)), 0) << line;
    EXPECT_EQ(line.find("test_common"), std::string::npos) << line;
    EXPECT_EQ(line.find(release), std::string::npos) << "the command line stays out of it";
    // Nor does a text that reads as a failure in a listing of processes.
    EXPECT_EQ(line.find("Failed to execute"), std::string::npos) << line;
    // The lock on its descriptor 4, as a later run looks for it; the command's shell does not
    // inherit it (a body, a fork of the middle process, shares it).
    struct stat st;
    ASSERT_EQ(::stat(lock.c_str(), &st), 0);
    const std::string info = procFile(middle, "fdinfo/4");
    EXPECT_NE(info.find("ino:\t" + std::to_string(st.st_ino) + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find(" FLOCK "), std::string::npos) << info;
    if (!body) {
        EXPECT_FALSE(hasOpen(command, lock)) << "the shell holds the lock";
        EXPECT_FALSE(hasOpen(command, notes)) << "the shell keeps the notes' directory open";
    }
    // Its note: itself, when it started, and its command.
    std::vector<std::string> noted;
    for (const auto& n : fs::directory_iterator(notes)) noted.push_back(n.path().filename());
    ASSERT_EQ(noted.size(), 1u);
    EXPECT_EQ(noted[0].rfind(std::to_string(middle) + "-", 0), 0u) << noted[0];
    EXPECT_EQ(testutil::readFile(notes + "/" + noted[0]).rfind(std::to_string(command) + " ", 0), 0u);

    // The run's own command holds nothing back; once the run is killed, its middle process does.
    EXPECT_EQ(holders(), std::vector<pid_t>{});
    ::kill(run, SIGKILL);
    ::waitpid(run, nullptr, 0);
    EXPECT_EQ(holders(), std::vector<pid_t>{middle});
    // Killed alone, the middle process takes the lock along; its note names the command.
    ::kill(middle, SIGKILL);
    ASSERT_TRUE(testutil::waitUntil([&] { return ::kill(middle, 0) != 0; }, 30));
    EXPECT_EQ(holders(), std::vector<pid_t>{command});
    testutil::writeFile(release, "");
    ASSERT_TRUE(testutil::waitUntil([&] { return holders().empty(); }, 30));
    EXPECT_TRUE(fs::is_empty(notes)) << "the stale note goes";
}

// What the middle process is given in its environment (the line, the failure's text, the
// scripts' directories) is its own: the command's environment holds none of it, on either road,
// while the middle process of a command line keeps its line where a later run reads it.
TEST_P(CommandLockTest, TheCommandGetsNoneOfTheMiddleProcesssOwnVariables) {
    const bool body = GetParam();
    const std::string printed = dir / "environment";
    const std::string work = "env > '" + printed + "'; touch '" + started + "'; while [ ! -e '" + release +
                             "' ]; do sleep 0.05; done";
    StopPolicy policy;
    policy.scriptDirectories = {"/var/lib/dpkg/info/"};
    const pid_t run = startARun(body, work, policy);
    ASSERT_TRUE(testutil::waitUntil([&] { return fs::exists(started); }, 30));
    const std::string environment = testutil::readFile(printed);
    EXPECT_NE(environment.find("PATH="), std::string::npos) << environment;
    for (const char* own : {"VN_COMMAND_LINE", "VN_COMMAND_FAILURE", "VN_COMMAND_SCRIPTS"})
        EXPECT_EQ(environment.find(own), std::string::npos) << own << " reached the command:\n" << environment;
    if (!body) {
        const std::string kept = procFile(childOf(run), "environ");
        EXPECT_NE(kept.find("VN_COMMAND_LINE=" + work + std::string(1, '\0')), std::string::npos);
        EXPECT_NE(kept.find("VN_COMMAND_SCRIPTS=/var/lib/dpkg/info/"), std::string::npos);
    }
    testutil::writeFile(release, "");
    ::waitpid(run, nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, CommandLockTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ABodyInAFork" : "ACommandLine");
                         });

// A process of its own that is not below this test (its parent gone, it is the namespace's
// init's): as another run's command is to a later run. Runs `line` with the shell; gives its pid.
pid_t orphan(const std::string& line) {
    const std::string pidFile = testutil::TempDir().path() + ".pid";
    testutil::shell("( sh -c 'echo $$ > \"" + pidFile + "\"; exec sh -c \"$0\"' '" + line +
                    "' </dev/null >/dev/null 2>&1 & )");
    EXPECT_TRUE(testutil::waitUntil([&] { return fs::exists(pidFile) && !testutil::readFile(pidFile).empty(); }, 30));
    const pid_t pid = std::atoi(testutil::readFile(pidFile).c_str());
    fs::remove(pidFile);
    return pid;
}

// When process `pid` started, as /proc gives it (the 22nd field of its stat line).
unsigned long long startOf(pid_t pid) {
    const std::string stat = procFile(pid, "stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return std::stoull(field);
}

class CommandNotes : public LockInADirectory {
protected:
    void TearDown() override {
        testutil::shell("pkill -KILL -f 'sleep 30[.]0613'");
        LockInADirectory::TearDown();
    }
    void note(const std::string& name, const std::string& text) const { testutil::writeFile(notes + "/" + name, text); }
};

// A note names its processes by pid and start: a pid that another process has taken since is not
// the noted one, and the note is stale. A note's processes below this run are its own.
TEST_F(CommandNotes, APidIsTheNotedProcessOnlyWithItsStart) {
    const pid_t other = orphan("sleep 30.0613");
    ASSERT_GT(other, 0);
    const std::string right = std::to_string(other) + "-" + std::to_string(startOf(other));
    const std::string wrong = std::to_string(other) + "-" + std::to_string(startOf(other) + 1);
    // Noted as the middle process: with its start it holds; with another, the note is stale.
    note(right, "");
    EXPECT_EQ(holders(), std::vector<pid_t>{other});
    fs::remove(notes + "/" + right);
    note(wrong, "");
    EXPECT_EQ(holders(), std::vector<pid_t>{});
    EXPECT_FALSE(fs::exists(notes + "/" + wrong)) << "the stale note goes";
    // Noted as the shell of a middle process that is gone: the same.
    const std::string gone = "999999-12345";
    note(gone, std::to_string(other) + " " + std::to_string(startOf(other) + 1) + "\n");
    EXPECT_EQ(holders(), std::vector<pid_t>{});
    EXPECT_FALSE(fs::exists(notes + "/" + gone));
    note(gone, std::to_string(other) + " " + std::to_string(startOf(other)) + "\n");
    EXPECT_EQ(holders(), std::vector<pid_t>{other});
}

// Stale notes go in one look, however many; a directory among them is no note, and stays.
TEST_F(CommandNotes, StaleNotesGoInOneLookAndADirectoryIsNoNote) {
    for (int i = 0; i < 3000; ++i) note(std::to_string(900000 + i) + "-" + std::to_string(i), std::to_string(i) + " 1\n");
    fs::create_directory(notes + "/999998-1");
    note(".run-12", "");
    EXPECT_EQ(holders(), std::vector<pid_t>{});
    std::vector<std::string> left;
    for (const auto& n : fs::directory_iterator(notes)) left.push_back(n.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".run-12", "999998-1"}));
}

// The lock held on descriptor 4 by a process that no note names: another run's (a middle process
// of an earlier version, or one whose note could not be written), unless it is below this run.
TEST_F(CommandNotes, AHolderWithoutANoteIsAnotherRunsUnlessItIsBelowThisOne) {
    // Only the shell holds descriptor 4 once the lock is taken: touch, which tells the test so,
    // would otherwise hold it too for as long as it lives.
    const std::string holding =
        "exec 4<\"" + lock + "\"; flock -s 4; touch \"" + lock + ".held\" 4<&-; exec sleep 30.0613";
    // Each look is one moment: on a busy host the holder may be between its lock and the table
    // (the look then says that a process it cannot name holds the lock, and looks again later).
    // What the rule gives is waited for: the holder named, never anything else but that moment.
    const pid_t other = orphan(holding);
    ASSERT_TRUE(testutil::waitUntil([&] { return fs::exists(lock + ".held"); }, 30));
    std::vector<std::vector<pid_t>> seen;
    EXPECT_TRUE(testutil::waitUntil(
        [&] {
            seen.push_back(holders());
            return seen.back() == std::vector<pid_t>{other};
        },
        30));
    for (const std::vector<pid_t>& look : seen)
        EXPECT_TRUE(look == std::vector<pid_t>{other} || look == std::vector<pid_t>{0}) << "a look named another";
    ::kill(other, SIGKILL);
    ASSERT_TRUE(testutil::waitUntil([&] { return holders().empty(); }, 30));
    fs::remove(lock + ".held");
    // The same below this run: its own, never another run's, once the look can name it.
    testutil::Background own({"/bin/sh", "-c", holding});
    ASSERT_TRUE(testutil::waitUntil([&] { return fs::exists(lock + ".held"); }, 30));
    seen.clear();
    EXPECT_TRUE(testutil::waitUntil(
        [&] {
            seen.push_back(holders());
            return seen.back().empty();
        },
        30));
    for (const std::vector<pid_t>& look : seen)
        EXPECT_TRUE(look.empty() || look == std::vector<pid_t>{0}) << "its own taken for another run's";
}

// Where the commands cannot note themselves, the run knows why, with the way on that fits the
// cause: a lock file or a notes directory that is not the user's own alone (a link, another
// user's, group- or other-writable, not a file or not a directory), or a file system that is
// read-only or too full to write a note (the run's own note tells; a killed run leaves no trace
// of a note it could not write).
TEST_F(CommandNotes, WhereCommandsCannotNoteThemselvesTheRunKnowsWhyAndTheWayOn) {
    struct Case {
        const char* title;
        std::function<void()> make;
        std::string why;
    };
    const std::string at = dir / "notes";
    const std::string locks = dir / "locks";
    const std::string lockAt = locks + "/commands.lock";
    const std::string other = dir / "elsewhere";
    const std::string renew = " (the next run makes it anew)";
    const auto ownDirectory = [&] {
        fs::create_directory(at);
        ::chmod(at.c_str(), 0700);
    };
    const auto mode = [&](mode_t m) {
        ownDirectory();
        ::chmod(at.c_str(), m);
    };
    const auto otherUsers = [&] { ASSERT_EQ(::chown(at.c_str(), 1, 1), 0); };
    const std::vector<Case> cases = {
        {"its own", ownDirectory, ""},
        {"made where missing", [] {}, ""},
        {"group-writable", [&] { mode(0770); }, "other users can write to " + at + "; run chmod go-w " + at},
        {"other-writable", [&] { mode(0703); }, "other users can write to " + at + "; run chmod go-w " + at},
        {"another user's",
         [&] {
             ownDirectory();
             otherUsers();
         },
         at + " belongs to another user; run chown root " + at},
        {"another user's that others can write",
         [&] {
             mode(0775);
             otherUsers();
         },
         at + " belongs to another user, and other users can write to it; run chown root " + at +
             " and chmod go-w " + at},
        {"a link",
         [&] {
             fs::create_directory(other);
             fs::create_directory_symlink(other, at);
         },
         at + " is a link; remove it" + renew},
        {"a file", [&] { testutil::writeFile(at, ""); }, at + " is not a directory; remove it" + renew},
        {"on a read-only file system",
         [&] {
             ownDirectory();
             ASSERT_EQ(testutil::shell("mount -t tmpfs -o ro,mode=0700 none '" + at + "'").status, 0);
         },
         "the file system of " + at + " is read-only; remount it read-write"},
        {"the lock a link",
         [&] {
             testutil::writeFile(other, "");
             fs::create_symlink(other, lockAt);
         },
         lockAt + " is a link; remove it" + renew},
        {"the lock another user's",
         [&] {
             testutil::writeFile(lockAt, "");
             ASSERT_EQ(::chown(lockAt.c_str(), 1, 1), 0);
         },
         lockAt + " is not a plain file owned by root; remove it" + renew},
        {"the lock no file", [&] { ASSERT_EQ(::mkfifo(lockAt.c_str(), 0600), 0); },
         lockAt + " is not a plain file owned by root; remove it" + renew},
        {"the lock on a read-only file system",
         [&] { ASSERT_EQ(testutil::shell("mount -t tmpfs -o ro,mode=0700 none '" + locks + "'").status, 0); },
         "the file system of " + lockAt + " is read-only; remount it read-write"},
        // Last: the room made again below.
        {"on a full file system",
         [&] {
             ownDirectory();
             ASSERT_EQ(testutil::shell("mount -t tmpfs -o size=64k,mode=0700 none '" + at + "'").status, 0);
             testutil::shell("head -c 1048576 /dev/zero > '" + at + "/filler' 2>/dev/null");
         },
         "the file system of " + at + " is full; free space on it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        testutil::shell("umount '" + at + "' '" + locks + "' 2>/dev/null");
        for (const std::string& gone : {at, other, locks}) fs::remove_all(gone);
        fs::create_directory(locks);
        ::chmod(locks.c_str(), 0700);
        c.make();
        ASSERT_FALSE(HasFatalFailure());
        CommandLock::use(lockAt, at);
        EXPECT_EQ(CommandLock::whyUnnoted(), c.why);
        EXPECT_EQ(CommandLock::notesDescriptor() >= 0, c.why.empty());
        EXPECT_FALSE(fs::exists(at + "/.run-" + std::to_string(::getpid()))) << "the run's own note is taken back";
    }
    fs::remove(at + "/filler");
    CommandLock::use(lockAt, at);
    EXPECT_EQ(CommandLock::whyUnnoted(), "") << "once there is room again";
    testutil::shell("umount '" + at + "' '" + locks + "' 2>/dev/null");
}

// What of a command still works when its shell has ended keeps the command's middle process, and
// with it the lock and the note that later runs wait for: a maintainer script, however the shell
// ended (a kill of the package tool that ran it); after a shell cut short by a signal from
// outside, a package tool below it or any process of the command's process group. A service that
// left the group, or one that a script started, keeps nothing.
struct KeptRow {
    const char* title;
    // What the command starts in the background before its shell ends; `cut`: the shell is then
    // killed from outside, else it ends by itself.
    std::string background;
    bool cut;
    bool kept;
};

void PrintTo(const KeptRow& row, std::ostream* out) { *out << row.title; }

class KeptMiddle : public commandprobe::CommandTest, public ::testing::WithParamInterface<KeptRow> {};

TEST_P(KeptMiddle, WhatOfTheCommandStillWorksKeepsIt) {
    const KeptRow& row = GetParam();
    ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
    testutil::TempDir work;
    const std::string started = work / "started";
    const std::string release = work / "release";
    const std::string scripts = work / "info";
    fs::create_directories(scripts);
    const std::string waits = "touch \"" + started + "\"; while [ ! -e \"" + release + "\" ]; do sleep 0.05; done";
    // A package tool, by its program's name, and a maintainer script, as dpkg starts it, of a
    // package dpkg knows nothing of (as in an install cut short) and of one installed in full
    // (dpkg itself: what such a script leaves running is the package's own job).
    for (const char* program : {"dpkg", "helper"})
        testutil::writeFile(work / program, "#!/bin/sh\n" + waits + "\n");
    testutil::writeFile(scripts + "/vantrell-probe.preinst", "#!/bin/sh\n" + waits + "\n");
    testutil::writeFile(scripts + "/dpkg.postinst", "#!/bin/sh\n" + waits + "\n");
    // A script that leaves its work to a job of its own and ends; one that execs bash on itself.
    testutil::writeFile(scripts + "/vantrell-probe-job.preinst", "#!/bin/sh\n( " + waits + " ) &\nexit 0\n");
    testutil::writeFile(scripts + "/vantrell-probe-bash.preinst",
                        "#!/bin/sh\n[ -n \"$VN_PROBE_BASH\" ] || VN_PROBE_BASH=1 exec /bin/bash \"$0\" \"$@\"\n" + waits +
                            "\n");
    for (const char* file : {"dpkg", "helper", "info/vantrell-probe.preinst", "info/dpkg.postinst",
                             "info/vantrell-probe-job.preinst", "info/vantrell-probe-bash.preinst"})
        ::chmod((work / file).c_str(), 0755);
    std::string background = row.background;
    for (const auto& [word, path] : std::vector<std::pair<std::string, std::string>>{
             {"@TOOL@", work / "dpkg"},
             {"@HELPER@", work / "helper"},
             {"@SCRIPT@", scripts + "/vantrell-probe.preinst"},
             {"@JOB@", scripts + "/vantrell-probe-job.preinst"},
             {"@BASH@", scripts + "/vantrell-probe-bash.preinst"},
             {"@INSTALLED@", scripts + "/dpkg.postinst"}})
        for (size_t at; (at = background.find(word)) != std::string::npos;) background.replace(at, word.size(), path);
    // The shell ends (or is cut) once what it started in the background runs.
    const std::string line = background + "\nwhile [ ! -e \"" + started + "\" ]; do sleep 0.05; done\n" +
                             (row.cut ? "sleep 30.0614" : "exit 0");
    StopPolicy policy;
    policy.databaseWriters = {"dpkg"};
    policy.scriptDirectories = {scripts + "/"};
    // Known before the fork, as the installer knows it from its start: a fork cannot tell.
    ASSERT_TRUE(ProcStat::forkFlagShown());
    std::fflush(nullptr);
    const pid_t run = ::fork();
    if (run == 0) {
        try {
            executeCommand(line.c_str(), false, false, policy);
        } catch (...) {
        }
        ::_exit(0);
    }
    ASSERT_TRUE(testutil::waitUntil([&] { return fs::exists(started); }, 30));
    const pid_t middle = childOf(run);
    if (row.cut) {
        ASSERT_GT(middle, 0);
        ASSERT_TRUE(testutil::waitUntil([] { return commandprobe::processesWith({"sleep", "30.0614"}) == 1; }, 30));
        // The shell, as pkill -f of its line would: the shell alone, nothing below it.
        const pid_t shell = std::atoi(testutil::shell("pgrep -o -P " + std::to_string(middle) + " -x sh").out.c_str());
        ASSERT_GT(shell, 0);
        ::kill(shell, SIGKILL);
        commandprobe::processesWith({"sleep", "30.0614"}, SIGKILL);
    }
    const auto ended = [&] {
        int status = 0;
        return ::waitpid(run, &status, WNOHANG) == run;
    };
    if (row.kept) {
        // Its shell gone, the middle process looks below it every quarter second: several looks.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        EXPECT_FALSE(ended()) << "the command ended while its work went on";
        testutil::writeFile(release, "");
        EXPECT_TRUE(testutil::waitUntil(ended, 30));
    } else {
        EXPECT_TRUE(testutil::waitUntil(ended, 30)) << "kept for what holds nothing";
        testutil::writeFile(release, "");
    }
    testutil::shell("pkill -KILL -f '" + work.path() + "'");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KeptMiddle,
    ::testing::Values(
        KeptRow{"a maintainer script after a shell that ended", "@SCRIPT@ install &", false, true},
        KeptRow{"a maintainer script after a shell that was cut", "@SCRIPT@ upgrade 1.0-1 &", true, true},
        KeptRow{"a package tool after a shell that was cut", "setsid @TOOL@ &", true, true},
        KeptRow{"a process of its group after a shell that was cut", "@HELPER@ &", true, true},
        KeptRow{"a service that left the group after a shell that was cut", "setsid @HELPER@ &", true, false},
        KeptRow{"a process of its group after a shell that ended", "@HELPER@ &", false, false},
        // What a script starts inherits what dpkg exports, not the script's command line.
        KeptRow{"a program a script started, after a shell that ended",
                "DPKG_MAINTSCRIPT_PACKAGE=vantrell-probe @HELPER@ install &", false, false},
        // A postinst that leaves "( sleep 600; ... ) &": the fork keeps the script's name and
        // command line, and its package is installed in full.
        KeptRow{"a maintainer script's background job once its package is installed, after a shell that ended",
                "@INSTALLED@ configure 1.0 &", false, false},
        KeptRow{"a maintainer script's background job once its package is installed, after a shell that was cut",
                "setsid @INSTALLED@ configure 1.0 &", true, false},
        // The kernel marks a script's own fork: a job it left, its package wherever it is.
        KeptRow{"a job a maintainer script left before it ended, after a shell that ended", "@JOB@ install &", false,
                false},
        // A script that execs bash on itself is named after bash; dpkg's words in its environment tell.
        KeptRow{"a maintainer script that exec'd bash on itself, after a shell that ended",
                "DPKG_MAINTSCRIPT_NAME=preinst DPKG_MAINTSCRIPT_PACKAGE=vantrell-probe-bash @BASH@ install &", false,
                true}),
    [](const ::testing::TestParamInfo<KeptRow>& info) { return testutil::testNameOf(info.param.title); });

}  // namespace commandlocktest
