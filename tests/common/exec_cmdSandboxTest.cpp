// Runs in private namespaces: /proc shows only the processes of this test, so a command left
// running after a cancellation is seen, and none can outlive the test.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/ChildCommand.h"
#include "common/Lock.h"
#include "common/Log.h"
#include "common/Messages.h"
#include "common/PopenCommand.h"
#include "common/ProcStat.h"
#include "common/SkippableRefresh.h"
#include "common/StopWaitsForCommand.h"
#include "common/SystemCmd.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "common/exec_cmd.h"
#include "common/CommandProbe.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

using commandprobe::flushedText;
using commandprobe::readAll;
using testutil::codesOf;

namespace {

class exec_cmdSandboxTest : public commandprobe::CommandTest {};

using commandprobe::processesWith;

// Polls `f` every 50 ms for at most `ms` milliseconds.
template <class F>
bool eventually(F f, int ms) {
    for (int waited = 0;; waited += 50) {
        if (f()) return true;
        if (waited >= ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// What `call` gave ("returned ..." or "(c,r,s,p) text"; "never ran" when `marker` never ran) when
// the run is asked to stop (as SIGINT asks) once `marker` runs, and how long after the request
// it ended.
struct Stopped {
    std::string got;
    long ms;
};

Stopped stopOnceRunning(const std::vector<std::string>& marker, const std::function<std::string()>& call) {
    Stopped s{std::string(), 0};
    std::chrono::steady_clock::time_point returned;
    std::thread run([&] {
        try {
            s.got = "returned " + call();
        } catch (const error& e) {
            s.got = codesOf(e) + " " + e.text();
        }
        returned = std::chrono::steady_clock::now();
    });
    const bool ran = eventually([&] { return processesWith(marker) == 1; }, 10000);
    const auto asked = std::chrono::steady_clock::now();
    requestTermination(2);
    run.join();
    s.ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(returned - asked).count());
    if (!ran) s.got = "never ran";
    return s;
}

class CancellationTest : public exec_cmdSandboxTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CancellationTest, StopsTheCommandAndEverythingItStarted) {
    testutil::LogCapture log(3);
    const std::vector<std::string> marker = {"sleep", "30.0417"};
    const Stopped stopped =
        stopOnceRunning(marker, [this] { return std::to_string(executeCommand(GetParam(), false, false)); });

    // At once (three polls of 750 ms: the one under way, the signal, the reap), not once the
    // sleep's 30 s are over: the bound only keeps such a wait from passing, far above what any
    // load adds.
    EXPECT_LT(stopped.ms, 20000);
    EXPECT_EQ(stopped.got, "(2,2,2,1) Interrupted by user\n");
    EXPECT_TRUE(isTerminated());
    const std::string text = flushedText(log);
    EXPECT_NE(text.find("\nstarted\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\nnever\n"), std::string::npos) << text;
    EXPECT_NE(text.find("DEBUG: send SIGTERM to child process because Corvane Installer was canceled by user.\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(eventually([&] { return processesWith(marker) == 0; }, 20000)) << "the sleep is still running";
}

INSTANTIATE_TEST_SUITE_P(Commands, CancellationTest,
                         ::testing::Values(
                             // the shell has become the sleep
                             "echo started; exec sleep 30.0417",
                             // the sleep is a child of the shell: only its process group reaches it
                             "echo started; sleep 30.0417; echo never"));

// A cancelled command that finishes its step first: the call returns only once everything the
// command started has ended, with all of its output in the log, and still raises the
// cancellation.
struct FinishingCommand {
    const char* line;
    const char* sleep;  // the argument of the sleep that shows the command under way
};

void PrintTo(const FinishingCommand& row, std::ostream* os) { *os << row.line; }

class CancelledCommandFinishesTest : public exec_cmdSandboxTest,
                                     public ::testing::WithParamInterface<FinishingCommand> {};

TEST_P(CancelledCommandFinishesTest, CallWaitsForItsEnd) {
    testutil::LogCapture log(3);
    testutil::TempDir tmp;
    const std::string marker = tmp / "marker";
    ASSERT_EQ(::setenv("MARKER", marker.c_str(), 1), 0);
    std::string got;
    bool markerAtReturn = false;
    std::thread call([&] {
        try {
            executeCommand(GetParam().line, false, false);
            got = "returned";
        } catch (const error& e) {
            got = codesOf(e) + " " + e.text();
        }
        markerAtReturn = ::access(marker.c_str(), F_OK) == 0;
    });
    ASSERT_TRUE(eventually([&] { return processesWith({"sleep", GetParam().sleep}) == 1; }, 10000));
    requestTermination(15);
    call.join();
    ::unsetenv("MARKER");

    EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n");
    EXPECT_TRUE(markerAtReturn) << "the call returned before the command had ended";
    const std::string text = flushedText(log);
    EXPECT_NE(text.find("\nfinished\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Commands, CancelledCommandFinishesTest,
                         ::testing::Values(
                             // the shell itself and its command ignore the signal
                             FinishingCommand{"trap '' TERM; sleep 3.0427; echo done > \"$MARKER\"; echo finished",
                                              "3.0427"},
                             // the shell dies of it, a process it started in the background does not
                             FinishingCommand{"(trap '' TERM; sleep 3.0437; echo done > \"$MARKER\"; echo finished) & "
                                              "sleep 30.0437",
                                              "3.0437"},
                             // the shell dies of it, a process that left the command's group and
                             // session (as a daemon does, or dpkg under apt-get's terminal) does not;
                             // it is waited for only because it stays below the middle process,
                             // which must outlive the stop to wait for it
                             FinishingCommand{"setsid sh -c 'trap \"\" TERM; sleep 3.0447; echo done > \"$MARKER\"; "
                                              "echo finished' & sleep 30.0447",
                                              "3.0447"}));

// A command that does not end on SIGTERM gets the bound, then every process it started is
// killed: its group, and one that left the group and the session.
TEST_F(exec_cmdSandboxTest, CancelledCommandThatNeverEndsIsKilledAfterTheBound) {
    testutil::LogCapture log(3);
    setCommandStopGraceForTest(1500);
    const std::vector<std::string> shell = {"sleep", "30.0418"};
    const std::vector<std::string> background = {"sleep", "30.0419"};
    const std::vector<std::string> ownSession = {"sleep", "30.0420"};
    std::string got;
    std::chrono::steady_clock::time_point returned;
    std::thread call([&] {
        try {
            executeCommand("trap '' TERM; setsid sleep 30.0420 & sleep 30.0419 & echo started; sleep 30.0418", false,
                           false);
            got = "returned";
        } catch (const error& e) {
            got = codesOf(e) + " " + e.text();
        }
        returned = std::chrono::steady_clock::now();
    });
    ASSERT_TRUE(eventually(
        [&] { return processesWith(shell) == 1 && processesWith(background) == 1 && processesWith(ownSession) == 1; },
        10000));
    const auto asked = std::chrono::steady_clock::now();
    requestTermination(2);
    call.join();
    setCommandStopGraceForTest(commandStopGraceMs);

    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(returned - asked).count(), 1500);
    EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n");
    EXPECT_EQ(processesWith(shell), 0);
    EXPECT_EQ(processesWith(background), 0);
    EXPECT_EQ(processesWith(ownSession), 0);
    const std::string text = flushedText(log);
    EXPECT_NE(text.find("\nstarted\n"), std::string::npos) << text;
    EXPECT_NE(text.find("The command trap did not end within 1 s after it was told to stop: every process it "
                        "started is killed.\n"),
              std::string::npos)
        << text;
}

// A look at a stopped command that comes only once the command has ended and the bound has
// passed (the run held up on a busy machine) finds nothing left below the middle process:
// nothing outlived the bound, and nothing is said to be killed. The reader of the command's
// output holds the run up between its look at the middle process and the next look at the
// command, as a busy machine may.
TEST_F(exec_cmdSandboxTest, ALateLookAtAStoppedCommandThatHasEndedKillsNothing) {
    testutil::LogCapture log(3);
    testutil::TempDir tmp;
    const std::string rpm = tmp / "rpm";
    const std::string go = tmp / "go";
    const std::string release = tmp / "release";
    const std::string started = tmp / "started";
    testutil::writeFile(rpm, "#!/bin/sh\ntouch '" + started + "'\nwhile [ ! -e '" + go +
                             "' ]; do sleep 0.05; done\necho last words\n"
                             "while [ ! -e '" + release + "' ]; do sleep 0.05; done\n");
    ::chmod(rpm.c_str(), 0755);
    StopPolicy policy;
    policy.databaseWriters = {"rpm"};
    setCommandStopGraceForTest(800);
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC | O_NONBLOCK), 0);
    {
        ChildCommand command("'" + rpm + "'", pipe[1], -1, policy);
        ::close(pipe[1]);
        // The stop comes to rpm at work, not to the shell on its way to it.
        ASSERT_TRUE(eventually([&] { return ::access(started.c_str(), F_OK) == 0; }, 30000));
        command.stop();
        std::string said;
        bool held = false;
        const int read = command.readToEnd(pipe[0], [&](const char* bytes, size_t n) {
            said.append(bytes, n);
            if (held || said.find("last words\n") == std::string::npos) return;
            held = true;
            // The command ends, and the bound passes after the run's last look, before it looks again.
            testutil::writeFile(release, "");
            EXPECT_TRUE(eventually(
                [&] {
                    ProcStat middle;
                    return !middle.read(std::to_string(command.pid()).c_str()) || middle.state == 'Z';
                },
                30000));
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        }, [&] {
            // Once a look has found rpm at work.
            if (::access(go.c_str(), F_OK) != 0 && log.text().find("Waiting for rpm (pid ") != std::string::npos)
                testutil::writeFile(go, "");
        });
        EXPECT_EQ(read, 0);
        EXPECT_TRUE(held) << said;
    }
    ::close(pipe[0]);
    setCommandStopGraceForTest(commandStopGraceMs);
    const std::string text = flushedText(log);
    EXPECT_NE(text.find("Waiting for rpm (pid "), std::string::npos) << text;
    EXPECT_EQ(text.find("did not end within"), std::string::npos) << text;
}

// The stop is told to the middle process before any signal of it goes out: a middle process that
// runs again only once the signal has ended the shell (a busy machine) still knows the shell's end
// for the stop's, not for a cut from outside, and says nothing of a command that has ended with
// work still below it.
TEST_F(exec_cmdSandboxTest, AShellThatTheStopEndedBeforeTheMiddleProcessRanIsTheStops) {
    testutil::LogCapture log(3);
    testutil::TempDir tmp;
    const std::string aptGet = tmp / "apt-get";
    const std::string release = tmp / "release";
    // A front end that works on after its signal until it is let end.
    testutil::writeFile(aptGet, "#!/bin/sh\ntrap : INT\ntouch '" + tmp / "started" + "'\nwhile [ ! -e '" + release +
                                    "' ]; do sleep 0.05; done\n");
    ::chmod(aptGet.c_str(), 0755);
    StopPolicy policy;
    policy.signals = {{"apt-get", SIGINT}};
    {
        ChildCommand command("'" + aptGet + "'; echo after", -1, -1, policy);
        ASSERT_TRUE(eventually([&] { return ::access((tmp / "started").c_str(), F_OK) == 0; }, 10000));
        const pid_t middle = command.pid();
        const auto childrenOf = [](pid_t pid) {
            return testutil::readFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
        };
        const pid_t shell = std::atoi(childrenOf(middle).c_str());
        ASSERT_GT(shell, 0);
        ASSERT_EQ(::kill(middle, SIGSTOP), 0);
        ASSERT_TRUE(eventually(
            [&] {
                ProcStat m;
                return m.read(std::to_string(middle).c_str()) && m.state == 'T';
            },
            10000));
        command.stop();
        ASSERT_TRUE(eventually(
            [&] {
                ProcStat sh;
                return sh.read(std::to_string(shell).c_str()) && sh.state == 'Z';
            },
            10000));
        ASSERT_EQ(::kill(middle, SIGCONT), 0);
        // It has reaped the shell and waits again: whatever it says of the shell's end, it has said.
        const std::string waiting = std::to_string(SYS_ppoll) + " ";
        EXPECT_TRUE(eventually(
            [&] {
                return !testutil::processAlive(shell) &&
                       testutil::readFile("/proc/" + std::to_string(middle) + "/syscall").compare(0, waiting.size(), waiting) == 0;
            },
            10000));
        testutil::writeFile(release, "");
        command.wait();
    }
    const std::string text = flushedText(log);
    EXPECT_EQ(text.find("that has ended"), std::string::npos) << text;
    EXPECT_EQ(text.find("\nafter\n"), std::string::npos) << text;
}

// A command that signals its own process group (the `trap 'kill 0' EXIT` idiom) asked for no
// stop: the call ends with its shell, leaves what the command left running (as any command
// does) and gives the shell's exit status.
TEST_F(exec_cmdSandboxTest, ACommandThatSignalsItsOwnGroupIsAnOrdinaryCommand) {
    const struct {
        const char* line;
        const char* outcome;
    } rows[] = {
        {"trap '' TERM; (setsid sleep 8.0491 &); kill -TERM 0", "return 0"},
        {"trap '' TERM; (setsid sleep 8.0491 &); kill -TERM 0; exit 3", "return 3"},
        {"trap '' INT HUP; (setsid sleep 8.0491 &); kill -INT 0; kill -HUP 0; exit 4", "return 4"},
        // a signal that the middle process does not start with blocked: its own block holds it
        {"trap '' USR1; (setsid sleep 8.0491 &); kill -USR1 0; exit 5", "return 5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const std::string got = commandprobe::outcome([&] { return executeCommand(row.line, false, false); });
        EXPECT_EQ(got, row.outcome);
        EXPECT_FALSE(terminationRequested());
        // What it left running goes on (setsid may still be on its way to the sleep): the call
        // did not wait for it.
        EXPECT_TRUE(eventually([&] { return processesWith({"sleep", "8.0491"}) == 1; }, 20000));
        processesWith({"sleep", "8.0491"}, SIGKILL);
        EXPECT_TRUE(eventually([&] { return processesWith({"sleep", "8.0491"}) == 0; }, 20000));
    }
}

// The readers of a command's output (getCommandOutput, a SystemCmd's stream, a PopenCommand)
// take a stop while their caller reads: the command is stopped as executeCommand stops one,
// the output ends with it and the reader raises the stop.
TEST_F(exec_cmdSandboxTest, ReadersOfACommandsOutputTakeAStop) {
    const std::string line = "echo started; sleep 30.0481; echo never";
    const struct {
        const char* label;
        std::function<std::string(const std::string&)> read;
    } readers[] = {
        {"getCommandOutput",
         [](const std::string& cmd) {
             std::string out;
             for (const std::string& l : getCommandOutput(cmd, "")) out += l + "\n";
             return out;
         }},
        {"SystemCmd",
         [](const std::string& cmd) {
             SystemCmd reader(cmd, SystemCmd::read_mode, true);
             const std::string out = readAll(reader.fp);
             reader.wait();
             return out;
         }},
        {"PopenCommand",
         [](const std::string& cmd) {
             PopenCommand reader(cmd, true);
             return readAll(reader.fp);
         }},
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.label);
        resetTermination();
        const std::vector<std::string> marker = {"sleep", "30.0481"};
        const Stopped stopped = stopOnceRunning(marker, [&] { return reader.read(line); });

        // At once, not once the sleep's 30 s are over (a fail-safe far above what load adds).
        EXPECT_LT(stopped.ms, 20000);
        EXPECT_EQ(stopped.got, "(2,2,2,1) Interrupted by user\n");
        EXPECT_TRUE(isTerminated());
        EXPECT_TRUE(eventually([&] { return processesWith(marker) == 0; }, 20000)) << "the sleep is still running";
    }
}

// The process between the installer and a command is not a copy of the installer: what the
// installer holds (here 64 MiB more) does not come with it.
TEST_F(exec_cmdSandboxTest, TheMiddleProcessIsNoCopyOfTheInstaller) {
    const size_t ballast = 64u << 20;
    std::unique_ptr<char[]> held(new char[ballast]);
    std::memset(held.get(), 1, ballast);
    // The middle process is the parent of the shell.
    const std::string query = "sed -n 's/^VmRSS:[^0-9]*\\([0-9]*\\) kB$/\\1/p' /proc/$PPID/status";
    std::string executed;
    EXPECT_EQ(executeCommand(query.c_str(), false, true, &executed), 0);
    const std::vector<std::string> read = getCommandOutput(query, "");
    ASSERT_EQ(read.size(), 1u);
    for (const std::string& kb : {executed, read.front()}) {
        SCOPED_TRACE(kb);
        EXPECT_LT(std::atol(kb.c_str()), 8 * 1024);
    }
    EXPECT_EQ(held[ballast - 1], 1);
}

// The descriptor of the middle process's program, a memory file of this process, once a
// command has run; -1 when there is none.
int programInMemory() {
    int image = -1;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return -1;
    while (dirent* e = ::readdir(fds)) {
        char target[256] = {};
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        if (::readlink(link.c_str(), target, sizeof target - 1) > 0 &&
            std::string(target).compare(0, 17, "/memfd:vn-command") == 0)
            image = std::atoi(e->d_name);
    }
    ::closedir(fds);
    return image;
}

// The program of the middle process lives in a memory file of this process. Should its
// descriptor be closed and the number used again, by a file that could run too, no command
// runs that file: the program is made again.
TEST_F(exec_cmdSandboxTest, AProgramDescriptorThatWasClosedAndReusedIsNeverRun) {
    EXPECT_EQ(executeCommand("true", false, true), 0);
    const int image = programInMemory();
    ASSERT_GE(image, 0) << "no program in memory";
    testutil::TempDir tmp;
    const std::string impostor = tmp / "impostor";
    const std::string marker = tmp / "ran";
    testutil::writeFile(impostor, "#!/bin/sh\ntouch '" + marker + "'\n");
    ::chmod(impostor.c_str(), 0755);
    const int fd = ::open(impostor.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::dup2(fd, image), image);
    ::close(fd);

    std::string out;
    EXPECT_EQ(executeCommand("echo ran", false, true, &out), 0);
    EXPECT_EQ(out, "ran\n");
    EXPECT_NE(::access(marker.c_str(), F_OK), 0) << "the file in the program's place ran";
    ::close(image);
}

// Nobody changes the program of the middle process once it is made: a process of root that
// opens the memory file for writing, through this process's descriptor in /proc, can neither
// write into it nor make it longer or shorter, and every command still runs the program as made.
TEST_F(exec_cmdSandboxTest, TheProgramInMemoryCannotBeChanged) {
    EXPECT_EQ(executeCommand("true", false, true), 0);
    const int image = programInMemory();
    ASSERT_GE(image, 0) << "no program in memory";
    struct stat made;
    ASSERT_EQ(::fstat(image, &made), 0);
    const std::string path = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(image);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const char zero[4] = {};
    EXPECT_EQ(::pwrite(fd, zero, sizeof zero, 0), -1) << "written into";
    EXPECT_EQ(::pwrite(fd, zero, sizeof zero, made.st_size), -1) << "written beyond its end";
    EXPECT_NE(::ftruncate(fd, made.st_size + 4096), 0) << "made longer";
    EXPECT_NE(::fallocate(fd, 0, made.st_size, 4096), 0) << "made longer";
    EXPECT_NE(::ftruncate(fd, 0), 0) << "cut";
    void* mapped = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    EXPECT_EQ(mapped, MAP_FAILED) << "mapped for writing";
    if (mapped != MAP_FAILED) ::munmap(mapped, 4096);
    ::close(fd);

    struct stat after;
    ASSERT_EQ(::fstat(image, &after), 0);
    EXPECT_EQ(after.st_size, made.st_size);
    testutil::LogCapture log(2);
    std::string out;
    EXPECT_EQ(executeCommand("echo ran", false, true, &out), 0);
    EXPECT_EQ(out, "ran\n");
    EXPECT_EQ(programInMemory(), image);
    EXPECT_EQ(flushedText(log).find("Commands start from a copy"), std::string::npos) << flushedText(log);
}

// The refresh of the lists at the end of a run: under the end-of-run deferral no request stops
// a command, except a second one while a refresh runs. The first is answered with a line. The
// second cuts the command: the line after its sleep is never said.
TEST_F(exec_cmdSandboxTest, ASecondRequestCutsTheRefreshThatEndsARun) {
    testutil::LogCapture log(3);
    const std::vector<std::string> marker = {"sleep", "30.0471"};
    std::string got, said;
    bool skipped = false;
    std::thread call([&] {
        const TerminationDeferral deferred;
        const SkippableRefresh refresh;
        try {
            executeCommand("echo started; sleep 30.0471; echo never", false, false, &said);
            got = "returned";
        } catch (const error& e) {
            got = codesOf(e) + " " + e.text();
        }
        skipped = refresh.skipped();
    });
    ASSERT_TRUE(eventually([&] { return processesWith(marker) == 1; }, 10000));
    const std::string line = Messages::getMessage("restoring_sources_after_stop");
    requestTermination(15);
    // The first request is only answered: the command goes on.
    EXPECT_TRUE(eventually([&] { return flushedText(log).find(line) != std::string::npos; }, 3000)) << log.text();
    EXPECT_EQ(processesWith(marker), 1);
    requestTermination(2);
    call.join();

    EXPECT_EQ(said, "started\n");
    EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n");
    EXPECT_TRUE(skipped);
    EXPECT_TRUE(eventually([&] { return processesWith(marker) == 0; }, 20000)) << "the sleep is still running";
    // The deferral kept the request for the run's end.
    EXPECT_TRUE(terminationRequested());
    EXPECT_EQ(terminationSignal(), 15);
}

// Two requests before the refresh began (the second one cut a set-up's command): the refresh is
// skipped at once, and the line says that it is, not that a second request would skip it.
TEST_F(exec_cmdSandboxTest, TwoRequestsBeforeTheRefreshSkipItAndTheLineSaysSo) {
    testutil::LogCapture log(3);
    const std::vector<std::string> marker = {"sleep", "30.0472"};
    requestTermination(15);
    requestTermination(2);
    std::string got;
    bool skipped = false;
    {
        const TerminationDeferral deferred;
        const SkippableRefresh refresh;
        try {
            executeCommand("sleep 30.0472; echo never", false, false);
            got = "returned";
        } catch (const error& e) {
            got = codesOf(e) + " " + e.text();
        }
        skipped = refresh.skipped();
    }
    EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n");
    EXPECT_TRUE(skipped);
    EXPECT_TRUE(eventually([&] { return processesWith(marker) == 0; }, 30000)) << "the sleep is still running";
    const std::string text = flushedText(log);
    EXPECT_EQ(text.find(Messages::getMessage("restoring_sources_after_stop")), std::string::npos) << text;
    EXPECT_EQ(testutil::count(text, Messages::getMessage("restoring_sources_refresh_skipped") + "\n"), 1u) << text;
}

// Without a refresh under way the end-of-run work lets every request wait.
TEST_F(exec_cmdSandboxTest, RequestsWaitForTheRestOfTheEndOfRunWork) {
    testutil::LogCapture log(3);
    std::string got;
    std::thread call([&] {
        const TerminationDeferral deferred;
        got = commandprobe::outcome([] { return executeCommand("echo started; sleep 1.5; echo finished", false, false); });
    });
    ASSERT_TRUE(eventually([&] { return processesWith({"sleep", "1.5"}) == 1; }, 10000));
    requestTermination(15);
    requestTermination(15);
    call.join();
    EXPECT_EQ(got, "return 0");
    const std::string text = flushedText(log);
    EXPECT_NE(text.find("\nfinished\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(Messages::getMessage("restoring_sources_after_stop")), std::string::npos) << text;
}

// A command that a stop must not cut midway: the first request lets it end, which is said once
// naming its shell and pid, and the call returns as it would have, the request left to the
// caller's next checkpoint; a second request cuts it as any stop does.
TEST_F(exec_cmdSandboxTest, AStopLetsACommandThatMustNotBeCutEnd) {
    for (const int requests : {1, 2}) {
        SCOPED_TRACE(requests);
        resetTermination();
        testutil::TempDir dir;
        const std::string pidFile = dir.path() + "/pid", release = dir.path() + "/release";
        const std::string command = "echo $$ > " + pidFile + ".new && mv " + pidFile + ".new " + pidFile +
                                    "; while [ ! -e " + release + " ]; do sleep 0.05; done; echo finished";
        testutil::LogCapture log(3);
        std::string got;
        std::thread call([&] {
            const StopWaitsForCommand whole([](const std::string& process) { return "waiting for " + process; });
            got = commandprobe::outcome([&] { return executeCommandWaitStatus(command.c_str(), false); });
        });
        EXPECT_TRUE(eventually([&] { return !testutil::readFile(pidFile).empty(); }, 10000));
        std::string pid = testutil::readFile(pidFile);
        if (!pid.empty()) pid.pop_back();
        requestTermination(15);
        const std::string line = "waiting for sh (pid " + pid + ")\n";
        EXPECT_TRUE(eventually([&] { return flushedText(log).find(line) != std::string::npos; }, 5000)) << log.text();
        if (requests == 2)
            requestTermination(2);
        else
            testutil::writeFile(release, "");
        call.join();
        const std::string text = flushedText(log);
        EXPECT_EQ(text.find(line), text.rfind(line)) << text;
        if (requests == 1) {
            EXPECT_EQ(got, "return 0");
            EXPECT_NE(text.find("\nfinished\n"), std::string::npos) << text;
            EXPECT_EQ(testutil::raisedError([] { checkTermination(); }).text(), "Interrupted by user\n");
        } else {
            EXPECT_EQ(got, "error (2,2,2,1) Interrupted by user\n");
            EXPECT_EQ(text.find("\nfinished\n"), std::string::npos) << text;
        }
    }
}

// Descriptors of ours are close-on-exec; whatever the test process got from whoever started
// it is no concern here and is closed first.
void closeInheritedDescriptors() {
    std::vector<int> inherited;
    DIR* d = ::opendir("/proc/self/fd");
    ASSERT_NE(d, nullptr);
    while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        int fd = std::atoi(e->d_name);
        if (fd > 2 && fd != ::dirfd(d) && !(::fcntl(fd, F_GETFD) & FD_CLOEXEC)) inherited.push_back(fd);
    }
    ::closedir(d);
    for (int fd : inherited) ::close(fd);
}

TEST_F(exec_cmdSandboxTest, CommandsGetOnlyTheStandardDescriptors) {
    closeInheritedDescriptors();
    testutil::LogCapture log(2);  // the log file is open
    testutil::TempDir tmp;
    Lock run(Lock::slotRun, false);  // and so is the lock file

    // A stream whose pipes stay open in this process while the other commands start.
    SystemCmd holder("true", SystemCmd::read_mode, false);
    holder.wait();

    // "ls" itself opens 3 for the directory.
    const std::string own = "0\n1\n2\n3\n";
    EXPECT_EQ(executeCommand("ls /proc/self/fd", false, true), 0);
    // The process between the installer and the shell keeps no copy of the installer's
    // descriptors either, only its own channel.
    EXPECT_EQ(executeCommand("sleep 0.2; ls /proc/$PPID/fd", false, true), 0);
    {
        SystemCmd lister("ls /proc/self/fd", SystemCmd::read_mode, true);
        EXPECT_EQ(readAll(lister.fp), own);
    }
    const std::string listed = tmp / "listed";
    launchCommand("ls /proc/self/fd > " + listed);
    int status = 0;
    ASSERT_GT(::waitpid(-1, &status, 0), 0);
    EXPECT_EQ(testutil::readFile(listed), own);

    EXPECT_EQ(flushedText(log), "vantrell: read output of true\n"
                                "Execute command ls /proc/self/fd\n" + own +
                                    // and the socket on which it hears of a stop
                                    "Execute command sleep 0.2; ls /proc/$PPID/fd\n0\n1\n2\n3\n"
                                    "vantrell: read output of ls /proc/self/fd\n"
                                    "Execute command ls /proc/self/fd > " + listed + "\n--\n");
}

}  // namespace
