// A run killed while its package tool works leaves the tool working on its own: the next run
// waits until it has ended before it reads the package database, and then finds what it put in
// place. The real zypper over the sandbox's rpm database, its transaction held in a %pre
// scriptlet; the run that is killed is a child process of the test that runs zypper as the
// zypper installer runs it. (apt-get and dpkg: the killed-run table of the program's owed
// set-up tests.)
#include "installers/EarlierRunWait.h"
#include "installers/HostSnapshot.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/BoundedWait.h"
#include "common/CommandLock.h"
#include "common/Opsys.h"
#include "common/PackageToolLock.h"
#include "common/TerminationState.h"
#include "common/CommandProbe.h"
#include "common/error.h"
#include "common/exec_cmd.h"
#include "installers/OwedSetUp.h"
#include "installers/PackageTools.h"
#include "installers/OwedSetUpRecord.h"
#include "packages/Repository.h"
#include "packages/Version.h"
#include "support/InstalledDebs.h"
#include "support/FixtureServers.h"
#include "support/LogCapture.h"
#include "support/PackageTree.h"
#include "support/RpmFixtures.h"
#include "support/RpmHost.h"
#include "support/SlowScriptlet.h"
#include "support/TestUtil.h"
#include "support/ZypperHost.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace earlierrunwaittest {

namespace fs = std::filesystem;

const std::string waits = "an earlier run started it, and it is still at work.";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Writes at `program` a python program that takes an fcntl lock on the file it is given first,
// as dpkg, apt, rpm and zypper take theirs (a write lock; a read lock where `read`, as rpm's
// lock file lets any user take), writes its pid to the file it is given second once it holds
// it, and holds it for a minute. Readable by everyone, for a holder of another user.
void writeFcntlLocker(const std::string& program, bool read = false) {
    testutil::writeFile(program, std::string("import fcntl, os, sys, time\nf = open(sys.argv[1], '") +
                                     (read ? "r" : "a") + "')\nfcntl.lockf(f, fcntl." + (read ? "LOCK_SH" : "LOCK_EX") +
                                     ")\nopen(sys.argv[2], 'w').write(str(os.getpid()))\ntime.sleep(60)\n");
    ::chmod(program.c_str(), 0644);
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// How a killed run ended: the run alone, its process group, by the installer's name (as pkill
// and killall find it), or the middle process of its command alone.
enum class Kill { run, group, pkillByName, killallByName, pkillByCommandLine, middleProcess };

// In the forked run: the installer's name and a command line that holds it, where a kill by
// name or by command line finds them (the arguments' place in memory, as /proc names it).
void nameAsInstaller() {
    ::prctl(PR_SET_NAME, "vantrell", 0, 0, 0);
    const std::string stat = testutil::readFile("/proc/self/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long start = 0, end = 0;
    for (int n = 3; fields >> field && n <= 49; ++n) {
        if (n == 48) start = std::stoull(field);
        if (n == 49) end = std::stoull(field);
    }
    const std::string line = "vantrell --install-everything";
    char* area = reinterpret_cast<char*>(static_cast<uintptr_t>(start));
    for (unsigned long long i = 0; start && i < end - start; ++i) area[i] = i < line.size() ? line[i] : '\0';
}

using testutil::AnRpmHost;

class EarlierRunWaitTest : public commandprobe::CommandTest {
protected:
    void SetUp() override {
        commandprobe::CommandTest::SetUp();
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        setCommandStopPolicy(packagetools::toolPolicy());
        // The commands of this process, and of the runs it forks, hold the lock from now on.
        EarlierRunWait::holdCommandsLock();
        ASSERT_FALSE(CommandLock::path().empty());
        bound = EarlierRunWait::boundMs();
        // Each test is a run of its own: the waits of the tests before it count for nothing.
        BoundedWait::newRun();
    }
    void TearDown() override {
        EarlierRunWait::setBoundForTest(bound);
        BoundedWait::newRun();
        CommandLock::use("");
        setCommandStopPolicy(StopPolicy());
        commandprobe::CommandTest::TearDown();
    }


    // A run of `command` in a child process, as an installer runs its package tool, killed with
    // SIGKILL once `atWork` holds, as `how` says. The run names itself as the installer does.
    // Gives false when the moment never came.
    static bool killARunOf(const std::string& command, const std::function<bool()>& atWork, Kill how) {
        std::fflush(nullptr);
        const bool group = how == Kill::group;
        const pid_t run = ::fork();
        if (run == 0) {
            if (group) ::setpgid(0, 0);
            nameAsInstaller();
            try {
                executeCommand(command.c_str(), true, false, packagetools::toolPolicy());
            } catch (...) {
            }
            ::_exit(0);
        }
        if (group) ::setpgid(run, run);
        const bool reached = testutil::waitUntil(atWork, 60);
        switch (how) {
            case Kill::run: ::kill(run, SIGKILL); break;
            case Kill::group: ::kill(-run, SIGKILL); break;
            case Kill::pkillByName: EXPECT_EQ(testutil::shell("pkill -9 vantrell").status, 0); break;
            case Kill::killallByName: EXPECT_EQ(testutil::shell("killall -9 vantrell").status, 0); break;
            case Kill::pkillByCommandLine: testutil::killByCommandLine("vantrell"); break;
            case Kill::middleProcess: {
                // The run's one child.
                const std::string middle = testutil::shell("pgrep -P " + std::to_string(run)).out;
                EXPECT_FALSE(middle.empty()) << "no middle process below the run";
                // The run itself goes on, and ends failed.
                ::kill(std::atoi(middle.c_str()), SIGKILL);
                break;
            }
        }
        ::waitpid(run, nullptr, 0);
        return reached;
    }

    int bound = 0;
};

struct KilledRunRow {
    const char* title;
    Kill how;
};

void PrintTo(const KilledRunRow& row, std::ostream* out) { *out << row.title; }

class KilledZypperRun : public EarlierRunWaitTest, public ::testing::WithParamInterface<KilledRunRow> {};

// While the killed run's zypper works in a %pre, the package is not in the database yet: read
// now, the release would look untouched. However the run was killed, the next run says once
// what it waits for, waits, and then finds the package in place. zypper may end before the rpm
// it runs (its output went to the killed run), while rpm finishes the transaction on its own,
// its lock held a moment longer: which of the two ends last is the machine's load to say, so
// the run may rightly go on to say that it waits for that rpm, by its pid, until it has ended.
TEST_P(KilledZypperRun, TheNextRunWaitsUntilItsTransactionHasEnded) {
    const Kill how = GetParam().how;
    testutil::ZypperHost host;
    host.db.registerShell();
    // zypper's host: its package database is rpm's.
    const AnRpmHost rpmHost;
    const testutil::SlowScriptlet pre("slowpre");
    testutil::ZypperHost::onlyRepository("slowpre", "file://" + testutil::rpmFixture("yum") + "/slowpre");
    ASSERT_TRUE(killARunOf("zypper --non-interactive --no-gpg-checks install --auto-agree-with-licenses "
                           "--force-resolution vntest-slowpre",
                           [] { return ::access("/tmp/vntest-slowpre.started", F_OK) == 0; }, how));

    OwedSetUp::Entry release;
    release.packages = {{"vntest-slowpre", "1.0-1", true}};
    EXPECT_EQ(OwedSetUp::verdictOnHost(release), OwedSetUpVerdict::owesNothing) << "read too early";
    const std::string working = EarlierRunWait::stillWorking();
    EXPECT_EQ(working.rfind("zypper (pid ", 0), 0u) << working;
    // The rpm that zypper runs, below it while the %pre is held.
    const std::string rpm = testutil::shell("pgrep -x rpm").out;
    ASSERT_EQ(std::count(rpm.begin(), rpm.end(), '\n'), 1) << "not one rpm: " << rpm;
    const std::string rpmAtWork =
        "rpm (pid " + rpm.substr(0, rpm.size() - 1) + ", user root, not started by this installer)";

    testutil::LogCapture log(0);
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        pre.release();
    });
    EarlierRunWait::waitUntilNothingWorks();
    letGo.join();
    EXPECT_TRUE(pre.ended());
    const std::string waitingForZypper =
        "Waiting for " + working + " to end: " + waits +
        " Nothing installed is read or set up until it has ended (at most 2 minutes).\n";
    const std::string zypperLast = waitingForZypper + "The wait for " + working + " has ended; the run goes on.\n";
    const std::string rpmLast = waitingForZypper + "The package database is locked by " + rpmAtWork +
                                ". Waiting up to 2 minutes for it to be released.\nThe wait for " + rpmAtWork +
                                " has ended; the run goes on.\n";
    EXPECT_TRUE(log.text() == zypperLast || log.text() == rpmLast)
        << log.text() << "-- is neither --\n" << zypperLast << "-- nor --\n" << rpmLast;
    EXPECT_EQ(EarlierRunWait::stillWorking(), "");
    EXPECT_EQ(host.db.installed(), std::vector<std::string>{"vntest-slowpre-1.0.noarch"});
    EXPECT_EQ(OwedSetUp::verdictOnHost(release), OwedSetUpVerdict::due);
}

INSTANTIATE_TEST_SUITE_P(Rpm, KilledZypperRun,
                         ::testing::Values(KilledRunRow{"InstallerKilled", Kill::run},
                                           KilledRunRow{"ProcessGroupKilled", Kill::group},
                                           KilledRunRow{"KilledByPkill", Kill::pkillByName},
                                           KilledRunRow{"KilledByKillall", Kill::killallByName},
                                           KilledRunRow{"KilledByPkillOfACommandLine", Kill::pkillByCommandLine},
                                           KilledRunRow{"MiddleProcessKilled", Kill::middleProcess}),
                         [](const ::testing::TestParamInfo<KilledRunRow>& info) { return std::string(info.param.title); });

// What outlives a run by design holds nothing back: a service a command started (a process of
// a session of its own), the run's own commands, a command that has ended. A command of a
// killed run that never ends ends the wait at the bound with an error that names it; a stop
// request ends it as a stop. Either way nothing is read or changed.
TEST_F(EarlierRunWaitTest, OnlyAKilledRunsCommandsHoldTheRunBack) {
    const std::string service = "setsid sleep 600.75 </dev/null >/dev/null 2>&1 &";
    EXPECT_EQ(executeCommand(service.c_str(), false, false), 0);
    EXPECT_EQ(EarlierRunWait::stillWorking(), "") << "a service holds nothing";

    // Looked at while the run's own command surely works: it waits for the look to be over.
    std::thread ownCommand([] {
        executeCommand("touch /tmp/own.started; while [ ! -e /tmp/own.looked ]; do sleep 0.05; done", false, false);
    });
    ASSERT_TRUE(testutil::waitUntil([] { return ::access("/tmp/own.started", F_OK) == 0; }, 30));
    const std::string own = EarlierRunWait::stillWorking();
    testutil::writeFile("/tmp/own.looked", "");
    ownCommand.join();
    EXPECT_EQ(own, "") << "the run's own command";

    // The sleep itself: the shell that starts it is there a moment before.
    ASSERT_TRUE(killARunOf("sleep 30.5", [] { return testutil::shell("pgrep -f '^sleep 30[.]5$'").status == 0; },
                           Kill::run));
    const std::string working = EarlierRunWait::stillWorking();
    EXPECT_EQ(working.rfind("sleep (pid ", 0), 0u) << working;

    EarlierRunWait::setBoundForTest(1000);
    testutil::LogCapture log(0);
    const error late = testutil::raisedError([] { EarlierRunWait::waitUntilNothingWorks(); });
    // A command that may end: trying again later may help, and nothing was changed.
    EXPECT_EQ(testutil::codesOf(late), "(4,2,1,2)");
    EXPECT_EQ(late.text(), working +
                               ", which an earlier run started, is still at work after 2 minutes. Nothing was "
                               "changed: run the installation again once it has ended.\n");
    EXPECT_EQ(count(log.text(), waits), 1u) << log.text();

    EarlierRunWait::setBoundForTest(60000);
    std::thread stop([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        requestTermination(SIGTERM);
    });
    const error stopped = testutil::raisedError([] { EarlierRunWait::waitUntilNothingWorks(); });
    stop.join();
    EXPECT_EQ(stopped.text(), "Interrupted by user\n");
    resetTermination();

    testutil::shell("pkill -KILL -f 'sleep 30[.]5'; pkill -KILL -f 'sleep 600[.]75'");
    EXPECT_TRUE(testutil::waitUntil([] { return EarlierRunWait::stillWorking().empty(); }, 10));
}

// The wait lasts as long as the wait for dpkg's lock, two minutes, as its lines say, unless a
// program's tests shorten it through the environment.
TEST_F(EarlierRunWaitTest, TheWaitLastsTwoMinutes) {
    EXPECT_EQ(EarlierRunWait::boundMs(), 120000);
}

// Each wait has one bound from its start, whatever it finds on the way: what holds the run back
// changing (a killed run's command, then a package tool at work; one command, then another)
// starts no new one. The waits' clock is moved on instead of waited for, so that the bound's
// rule alone decides, however slow the machine.
TEST_F(EarlierRunWaitTest, EachWaitHasOneBoundFromItsStartWhateverItFindsOnTheWay) {
    testutil::TempDir work;
    const std::string locking = work / "lock.py";
    writeFcntlLocker(locking);
    // Well within the bound, and past it with the next move, from the wait's start only.
    const int within = EarlierRunWait::boundMs() - 30000, past = 31000;
    auto sleeping = [](const char* seconds) {
        return [seconds] { return testutil::shell(std::string("pgrep -f '^sleep ") + seconds + "$'").status == 0; };
    };
    auto pidOf = [](const char* pattern) {
        return std::atoi(testutil::shell(std::string("pgrep -f '") + pattern + "'").out.c_str());
    };

    // The wait of a run that blocks: a killed run's command, then dpkg's front-end lock held by
    // a process of its own once that command has ended.
    ASSERT_TRUE(killARunOf("sleep 30.5", sleeping("30[.]5"), Kill::run));
    const std::string command = EarlierRunWait::stillWorking();
    ASSERT_EQ(command.rfind("sleep (pid ", 0), 0u) << command;
    testutil::LogCapture log(0);
    std::atomic<bool> over{false};
    error raised;
    std::thread waiting([&] {
        raised = testutil::raisedError([] { EarlierRunWait::waitUntilNothingWorks(); });
        over = true;
    });
    EXPECT_TRUE(testutil::waitUntil([&] { return contains(log.text(), command); }, 30)) << log.text();
    EarlierRunWait::moveClockOnForTest(within);
    testutil::shell("( exec " + testutil::systemPython() + " " + locking + " /var/lib/dpkg/lock-frontend " +
                    work.path() + "/ready </dev/null >/dev/null 2>&1 & )");
    EXPECT_TRUE(testutil::waitUntil([&] { return fs::exists(work / "ready"); }, 30));
    testutil::shell("pkill -KILL -f '^sleep 30[.]5$'");
    const std::string tool =
        "python3 (pid " + std::to_string(pidOf("lock[.]py")) + ", user root, not started by this installer)";
    EXPECT_TRUE(testutil::waitUntil([&] { return contains(log.text(), tool); }, 30)) << log.text();
    EXPECT_FALSE(over) << "ended within the bound";
    EarlierRunWait::moveClockOnForTest(past);
    EXPECT_TRUE(testutil::waitUntil([&] { return over.load(); }, 30))
        << "the bound began again when another holder was found";
    if (!over) requestTermination(SIGTERM);
    waiting.join();
    resetTermination();
    EXPECT_EQ(testutil::codesOf(raised), "(4,2,1,2)");
    EXPECT_EQ(raised.text().rfind(tool, 0), 0u) << raised.text();
    // A line for each holder, none when the bound passed.
    EXPECT_EQ(count(log.text(), "\n"), 2u) << log.text();
    testutil::shell("pkill -KILL -f 'lock[.]py'");
    EarlierRunWait::moveClockOnForTest(-(within + past));

    // The wait of a run that answers meanwhile (web mode), one look at a time: one killed run's
    // command, then another's.
    ASSERT_TRUE(killARunOf("sleep 30.5", sleeping("30[.]5"), Kill::run));
    EarlierRunWait pages;
    EXPECT_TRUE(pages.look());
    EarlierRunWait::moveClockOnForTest(within);
    ASSERT_TRUE(killARunOf("sleep 31.5", sleeping("31[.]5"), Kill::run));
    testutil::shell("pkill -KILL -f '^sleep 30[.]5$'");
    const std::string other = "sleep (pid " + std::to_string(pidOf("^sleep 31[.]5$")) + ")";
    EXPECT_TRUE(testutil::waitUntil([&] { return pages.look() && contains(pages.working(), other); }, 30))
        << pages.working();
    EXPECT_FALSE(pages.pastBound());
    EarlierRunWait::moveClockOnForTest(past);
    EXPECT_TRUE(pages.look());
    EXPECT_TRUE(pages.pastBound()) << "the bound began again when another command was found";
    testutil::shell("pkill -KILL -f '^sleep 31[.]5$'");
    EarlierRunWait::moveClockOnForTest(-(within + past));
    EXPECT_TRUE(testutil::waitUntil([] { return EarlierRunWait::stillWorking().empty(); }, 10));
}

// A package tool at work that no run of ours started holds a run back, by what the tools
// themselves leave: an fcntl lock on dpkg's front-end lock or its own, whoever holds it (named
// with its user), and a pid file of the rpm family's tools naming a live program of its writers
// run as root. Nothing that any process can show holds it back: a name (a copy of sleep named
// dnf, root's dnf without its lock), a command line that names dpkg's files (tail -f of two of
// them, as nobody), a pid file naming another program or a process that is gone, a lock of
// flock(1) that no tool sees, and nothing of this run's own.
TEST_F(EarlierRunWaitTest, APackageToolAtWorkThatNoRunOfOursStartedHoldsTheRunBack) {
    testutil::TempDir work;
    // Where nobody's processes say that they are ready.
    ::chmod(work.path().c_str(), 0777);
    struct Case {
        const char* title;
        // A process of its own (not below this one), or below this one (`ours`), that does this,
        // as root or as nobody.
        std::string holding;
        bool ours;
        bool nobody;
        // A pid file that names it.
        std::string pidFile;
        // How the look names it; empty: nothing holds the run back.
        std::string named;
        // Looked at as an rpm host (the pid files are the rpm family's), else as this Debian host.
        bool rpmHost = false;
    };
    // An fcntl lock, as dpkg, apt, rpm and zypper take theirs.
    const std::string locking = work / "lock.py";
    writeFcntlLocker(locking);
    auto python = [&](const std::string& file) {
        return testutil::systemPython() + " " + locking + " " + file + " " + work.path() + "/ready";
    };
    // Programs of a tool's name: a script keeps the name of its file while it runs, its sleep a
    // child of its own (flock(1)'s program need not).
    for (const std::string name : {"dnf", "zypper", "flocked"}) {
        testutil::writeFile(work / name, "#!/bin/sh\ntouch '" + work.path() + "/ready'\n" +
                                             (name == "flocked" ? "exec " : "") + "sleep 60\n");
        ::chmod((work / name).c_str(), 0755);
    }
    const std::string tail = work / "tail.sh";
    testutil::writeFile(tail, "#!/bin/sh\ntouch '" + work.path() +
                                  "/ready'\nexec tail -f /var/lib/dpkg/info/dpkg.list /var/lib/dpkg/info/dpkg.md5sums\n");
    ::chmod(tail.c_str(), 0755);
    fs::create_directories("/run");
    fs::create_directories("/var/cache/dnf");
    const std::string dnfLock = "/var/cache/dnf/metadata_lock.pid";
    const std::string notOurs = ", not started by this installer)";
    const std::vector<Case> cases = {
        {"dpkg's front-end lock", python("/var/lib/dpkg/lock-frontend"), false, false, "", "python3 (pid @, user root" + notOurs},
        {"dpkg's own lock", python("/var/lib/dpkg/lock"), false, false, "", "python3 (pid @, user root" + notOurs},
        {"dpkg's lock, this run's own", python("/var/lib/dpkg/lock-frontend"), true, false, "", ""},
        {"flock(1) on dpkg's lock", "flock /var/lib/dpkg/lock-frontend " + work.path() + "/flocked", false, false, "", ""},
        {"tail -f of two info files, as nobody", tail, false, true, "", ""},
        {"an fcntl lock on zypper's pid file", python("/run/zypp.pid"), false, false, "", ""},
        {"zypper's pid file naming root's zypper", work / "zypper", false, false, "/run/zypp.pid",
         "zypper (pid @, user root" + notOurs, true},
        {"zypper's pid file naming nobody's zypper", work / "zypper", false, true, "/run/zypp.pid", "", true},
        {"zypper's pid file naming another program", "sleep 60", false, false, "/run/zypp.pid", "", true},
        {"dnf's pid file naming root's dnf", work / "dnf", false, false, dnfLock, "dnf (pid @, user root" + notOurs,
         true},
        {"dnf's pid file naming a copy of sleep named dnf, as nobody", work / "dnf", false, true, dnfLock, "", true},
        {"root's dnf without its pid file", work / "dnf", false, false, "", "", true},
        {"dnf, this run's own", work / "dnf", true, false, dnfLock, "", true},
        // A Debian host's package database is dpkg's: the rpm family's pid files are nothing there.
        {"zypper's pid file naming root's zypper on this Debian host", work / "zypper", false, false, "/run/zypp.pid", ""},
        {"dnf's rpm database pid file naming root's dnf on this Debian host", work / "dnf", false, false,
         "/var/lib/dnf/rpmdb_lock.pid", ""},
    };
    fs::create_directories("/var/lib/dnf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<AnRpmHost> rpmHost(c.rpmHost ? new AnRpmHost : nullptr);
        fs::remove(work / "ready");
        std::unique_ptr<testutil::Background> below;
        pid_t pid = 0;
        const std::string as = c.nobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
        if (c.ours) {
            below.reset(new testutil::Background({"/bin/sh", "-c", "exec " + c.holding}));
            pid = below->pid();
        } else {
            const std::string pidFile = work / "pid";
            testutil::shell("( sh -c 'echo $$ > \"" + pidFile + "\"; exec " + as + c.holding +
                            "' </dev/null >/dev/null 2>&1 & )");
            ASSERT_TRUE(testutil::waitUntil([&] { return !testutil::readFile(pidFile).empty(); }, 30));
            pid = std::atoi(testutil::readFile(pidFile).c_str());
            fs::remove(pidFile);
        }
        if (c.holding == "sleep 60") testutil::writeFile(work / "ready", "");
        ASSERT_TRUE(testutil::waitUntil([&] { return fs::exists(work / "ready"); }, 30));
        if (!c.pidFile.empty()) testutil::writeFile(c.pidFile, std::to_string(pid));
        std::string named = c.named;
        if (named.find('@') != std::string::npos) named.replace(named.find('@'), 1, std::to_string(pid));
        EXPECT_EQ(EarlierRunWait::stillWorking(), named);
        ::kill(pid, SIGKILL);
        below.reset();
        // The pid file of a process that is gone holds nothing.
        ASSERT_TRUE(testutil::waitUntil([&] { return EarlierRunWait::stillWorking().empty(); }, 30));
        if (!c.pidFile.empty()) fs::remove(c.pidFile);
    }
    // "echo 1 > /run/zypp.pid": init is no zypper.
    testutil::writeFile("/run/zypp.pid", "1\n");
    EXPECT_EQ(EarlierRunWait::stillWorking(), "");
    fs::remove("/run/zypp.pid");
}

// On an rpm host, rpm's transaction lock, where its configuration puts it, held by a process
// that no run of ours started holds the run back as long as it is held.
TEST_F(EarlierRunWaitTest, OnAnRpmHostRpmsTransactionLockHoldsTheRunBack) {
    const testutil::PrivateRpmDatabase db;
    const AnRpmHost rpmHost;
    const std::string lock = testutil::shell("rpm --eval '%{_rpmlock_path}'").out;
    ASSERT_FALSE(lock.empty());
    const std::string path = lock.substr(0, lock.size() - 1);
    fs::create_directories(fs::path(path).parent_path());
    writeFcntlLocker(db / "lock.py");
    // A process of its own, not below this one.
    testutil::shell("( " + testutil::systemPython() + " " + db / "lock.py" + " " + path + " " + db / "held" +
                    " </dev/null >/dev/null 2>&1 & )");
    ASSERT_TRUE(testutil::waitUntil([&] { return !testutil::readFile(db / "held").empty(); }, 30));
    const pid_t holder = std::atoi(testutil::readFile(db / "held").c_str());
    EXPECT_EQ(EarlierRunWait::stillWorking(),
              "python3 (pid " + std::to_string(holder) + ", user root, not started by this installer)");
    ::kill(holder, SIGKILL);
    EXPECT_TRUE(testutil::waitUntil([] { return EarlierRunWait::stillWorking().empty(); }, 30));
    // rpm's lock is any user's to read, and a read lock stops rpm's transaction all the same:
    // held by nobody, it holds the run back, named with its user.
    ::chmod(db.home().c_str(), 0777);
    ::chmod(path.c_str(), 0644);
    // The directories between them too, whatever the umask made them.
    for (fs::path d = fs::path(path).parent_path(); d.string().size() > db.home().size(); d = d.parent_path())
        ::chmod(d.c_str(), 0755);
    writeFcntlLocker(db / "read.py", true);
    testutil::shell("( setpriv --reuid=65534 --regid=65534 --clear-groups " + testutil::systemPython() + " " +
                    db / "read.py" + " " + path + " " + db / "read" + " </dev/null >/dev/null 2>&1 & )");
    ASSERT_TRUE(testutil::waitUntil([&] { return !testutil::readFile(db / "read").empty(); }, 30));
    const pid_t reader = std::atoi(testutil::readFile(db / "read").c_str());
    EXPECT_EQ(EarlierRunWait::stillWorking(),
              "python3 (pid " + std::to_string(reader) + ", user nobody, not started by this installer)");
    // Its user was read by the look's own reader, as it named it: once, and counted.
    EXPECT_EQ(EarlierRunWait::readsOfLastLook().owners, 1u);
    ::kill(reader, SIGKILL);
    EXPECT_TRUE(testutil::waitUntil([] { return EarlierRunWait::stillWorking().empty(); }, 30));
}

// Whose command lines a look reads: where a scriptlet file of rpm's is there as rpm writes it
// (root's, mode 0600) on an rpm host, every root process's (a scriptlet's interpreter may have
// any name); else, on a host at rest, none. A file that any user can make, root's of another
// mode, or rpm's file on a host whose database is dpkg's, widens no look.
TEST_F(EarlierRunWaitTest, OnlyAScriptletFileAsRpmWritesItOnAnRpmHostWidensTheLook) {
    const testutil::PrivateRpmDatabase db;
    // A root process that no script's name names.
    testutil::Background sleeping({"/bin/sleep", "60"});
    const std::string file = "/var/tmp/rpm-tmp.x";
    fs::create_directories("/var/tmp");
    ::chmod("/var/tmp", 01777);
    auto linesRead = [] {
        HostSnapshot snapshot;
        snapshot.read();
        hostWorkVerdict(snapshot.facts());
        return snapshot.reads().commandLines;
    };
    struct Case {
        const char* title;
        bool rpmHost;
        // Made by nobody, else by root with this mode.
        bool nobody;
        mode_t mode;
        bool widens;
    };
    const std::vector<Case> cases = {
        {"nobody's file on this Debian host", false, true, 0644, false},
        {"root's file of mode 0600 on this Debian host", false, false, 0600, false},
        {"nobody's file on an rpm host", true, true, 0644, false},
        {"nobody's file of mode 0600 on an rpm host", true, true, 0600, false},
        {"root's file of mode 0644 on an rpm host", true, false, 0644, false},
        {"root's file of mode 0600 on an rpm host", true, false, 0600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<AnRpmHost> rpmHost(c.rpmHost ? new AnRpmHost : nullptr);
        EXPECT_EQ(linesRead(), 0u) << "no scriptlet's file: no command line is read";
        if (c.nobody) {
            const testutil::RunResult made = testutil::run(
                {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "/bin/sh", "-c",
                 "umask 077; touch " + file + "; chmod " + (c.mode == 0600 ? "600 " : "644 ") + file});
            ASSERT_EQ(made.status, 0) << made.err;
        } else {
            testutil::writeFile(file, "");
            ::chmod(file.c_str(), c.mode);
        }
        if (c.widens)
            EXPECT_GT(linesRead(), 0u);
        else
            EXPECT_EQ(linesRead(), 0u);
        fs::remove(file);
    }
}

// The verdicts of a run know what its look could tell: where commands cannot note themselves,
// every run says so at its start, and an entry whose packages are nowhere is kept and said with
// its give-up way, never taken for owing nothing; entries whose packages are in place still run.
TEST_F(EarlierRunWaitTest, WhereCommandsCannotNoteThemselvesNothingIsTakenForOwingNothing) {
    CommandLock::use("");
    ::chmod("/root/.vantrell/commands", 0770);
    {
        testutil::LogCapture log(0);
        const std::string said = EarlierRunWait::holdCommandsLock();
        EXPECT_EQ(log.text(),
                  "This run cannot keep notes of its commands for later runs: other users can write to "
                  "/root/.vantrell/commands; run chmod go-w /root/.vantrell/commands.\n");
        EXPECT_EQ(said + "\n", log.text()) << "the line the wizards show";
    }
    EXPECT_EQ(EarlierRunWait::told().earlier, EarlierRuns::unnoted);
    const std::string marker = testutil::TempDir().path() + "-marker";
    OwedSetUpRecord owed;
    for (const char* package : {"vantrell-probe-nowhere", "vantrell-fixture-core"}) {
        OwedSetUpRecord::Entry e;
        e.product = package;
        e.id = std::string(package) + "-1.0";
        e.name = std::string(package) + " 1.0";
        e.version = "1.0";
        e.packages = {{package, "10.1-1", true}};
        e.actions = {{"execute", 0, std::string("echo ") + package + " >> '" + marker + "'"}};
        owed.entries.push_back(e);
    }
    owed.write();
    OwedSetUp::patchesRecorded = [](const std::string&, const Version&) { return false; };
    const testutil::InstalledDebs none(std::vector<std::pair<std::string, std::string>>{{"vantrell-fixture-core", "10.1-1"}});
    std::vector<std::string> said;
    EXPECT_TRUE(OwedSetUp::settle(const_cast<Repository&>(none.repo), said));
    OwedSetUp::patchesRecorded = nullptr;
    EXPECT_EQ(testutil::readFile(marker), "vantrell-fixture-core\n") << "the entry in place runs";
    const std::vector<std::string> expected = {
        "Whether the set-up of vantrell-probe-nowhere 1.0 that an earlier run left undone is still owed cannot be "
        "told: none of its packages is installed, but the commands of runs cannot note themselves here "
        "(other users can write to /root/.vantrell/commands; run chmod go-w /root/.vantrell/commands), so a command "
        "that a killed run left working may still be putting them in place. It stays owed, "
        "neither run nor given up: every installation or upgrade run asks again, and does it once its packages are "
        "installed. To give it up instead, delete its release element from /root/.vantrell/owed-setup.xml, which "
        "also names the commands it would run.",
        "Setting up vantrell-fixture-core 1.0, whose packages an earlier run installed but did not set up.",
        "The set-up of vantrell-fixture-core 1.0 is done."};
    EXPECT_EQ(said, expected);
    ASSERT_EQ(OwedSetUpRecord::read().entries.size(), 1u);
    EXPECT_EQ(OwedSetUpRecord::read().entries[0].product, "vantrell-probe-nowhere") << "kept";
    // Once the directory is mended, the next run can tell: nothing was put, it owes nothing.
    ::chmod("/root/.vantrell/commands", 0700);
    EXPECT_EQ(EarlierRunWait::holdCommandsLock(), "");
    EXPECT_EQ(EarlierRunWait::told().earlier, EarlierRuns::ended);
    said.clear();
    EXPECT_TRUE(OwedSetUp::settle(const_cast<Repository&>(none.repo), said));
    EXPECT_TRUE(said.empty());
    EXPECT_FALSE(fs::exists(OwedSetUpRecord::fileName()));
    fs::remove(marker);
    // The directory of the lock and the notes itself, with its own way on.
    ::chmod("/root/.vantrell", 0770);
    {
        testutil::LogCapture log(0);
        EarlierRunWait::holdCommandsLock();
        EXPECT_EQ(log.text(), "This run cannot keep notes of its commands for later runs: other users can write to "
                              "/root/.vantrell; run chmod go-w /root/.vantrell.\n");
    }
    EXPECT_EQ(EarlierRunWait::told().earlier, EarlierRuns::unnoted);
    ::chmod("/root/.vantrell", 0700);
}

// A maintainer script whose dpkg was killed goes on alone, as dpkg started it: its file run with
// its action, run as root, no package tool above it, and its package not where the action
// leaves it (here unpacked, not configured). The run waits for it, naming it, and goes on once
// it has ended.
// The postinst of vantrell-probe as a killed dpkg leaves it: the package unpacked, its postinst
// run as dpkg starts it (its file exec'd with its action), its parent gone at once, not a
// process below this one; it works until `release` is there. Its pid, 0 where it did not start.
const std::string probeScript = "/var/lib/dpkg/info/vantrell-probe.postinst";
pid_t leftProbePostinst(const std::string& release) {
    const std::string started = "/tmp/vantrell-probe.started";
    for (const std::string& gone : {started, release}) fs::remove(gone);
    const testutil::TempDir build;
    const std::string tree = build / "probe";
    fs::create_directories(tree + "/DEBIAN");
    testutil::writeFile(tree + "/DEBIAN/control", "Package: vantrell-probe\nVersion: 1.0\nArchitecture: all\n"
                                                  "Maintainer: Nobody <nobody@example.invalid>\nDescription: a probe\n");
    testutil::openModes(tree);
    testutil::mustRun("dpkg-deb --root-owner-group -Zgzip --build " + tree + " " + tree + ".deb >/dev/null && dpkg --unpack " +
                      tree + ".deb >/dev/null");
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}' vantrell-probe").out, "iU ");
    testutil::writeFile(probeScript, "#!/bin/sh\ntouch " + started + "\ni=0\nwhile [ ! -e " + release +
                                         " ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n");
    ::chmod(probeScript.c_str(), 0755);
    testutil::shell("( " + probeScript + " configure </dev/null >/dev/null 2>&1 & )");
    if (!testutil::waitUntil([&] { return fs::exists(started); }, 30)) return 0;
    // The kernel names it after the script's file, cut to 15 bytes.
    return std::atoi(testutil::shell("pgrep -x vantrell-probe.").out.c_str());
}

TEST_F(EarlierRunWaitTest, AMaintainerScriptThatAKilledDpkgLeftHoldsTheRunBackUntilItEnds) {
    const std::string script = probeScript;
    const std::string release = "/tmp/vantrell-probe.release";
    const pid_t probe = leftProbePostinst(release);
    ASSERT_GT(probe, 0);
    const std::string pid = std::to_string(probe);
    const std::string named = "postinst configure of vantrell-probe (pid " + pid +
                              ", a maintainer script whose package tool has ended)";
    EXPECT_EQ(EarlierRunWait::stillWorking(), named);

    testutil::LogCapture log(0);
    std::thread letGo([&] {
        testutil::waitUntil([&] { return contains(log.text(), named); }, 30);
        testutil::writeFile(release, "");
    });
    EarlierRunWait::waitUntilNothingWorks();
    letGo.join();
    EXPECT_FALSE(testutil::processAlive(std::atoi(pid.c_str()))) << "the wait ended while the script worked";
    EXPECT_EQ(log.text(), "Waiting for " + named +
                              " to end. Nothing installed is read or set up until it has ended (at most 2 minutes).\n"
                              "The wait for " + named + " has ended; the run goes on.\n");
    EXPECT_EQ(EarlierRunWait::stillWorking(), "");
    fs::remove(script);
    testutil::shell("dpkg --purge vantrell-probe >/dev/null 2>&1");
}

// The same script, its package set up meanwhile (here its state written into dpkg's status file
// at once, as no tool's lock shows): it is the package's own job from then on, and the wait
// ends while it still runs. The wait says so, never that it has ended.
TEST_F(EarlierRunWaitTest, AWaitThatEndsWhileItsProcessRunsSaysItRunsOn) {
    const std::string script = probeScript;
    const std::string release = "/tmp/vantrell-probe.release";
    const pid_t pid = leftProbePostinst(release);
    ASSERT_GT(pid, 0);
    const std::string named = "postinst configure of vantrell-probe (pid " + std::to_string(pid) +
                              ", a maintainer script whose package tool has ended)";

    testutil::LogCapture log(0);
    std::thread setUp([&] {
        testutil::waitUntil([&] { return contains(log.text(), named); }, 30);
        testutil::mustRun("sed '/^Package: vantrell-probe$/,/^$/s/^Status: install ok unpacked$/Status: install ok "
                          "installed/' /var/lib/dpkg/status >/var/lib/dpkg/status.vn && mv /var/lib/dpkg/status.vn "
                          "/var/lib/dpkg/status");
    });
    EarlierRunWait::waitUntilNothingWorks();
    setUp.join();
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}' vantrell-probe").out, "ii ");
    EXPECT_TRUE(testutil::processAlive(pid));
    EXPECT_EQ(log.text(), "Waiting for " + named +
                              " to end. Nothing installed is read or set up until it has ended (at most 2 minutes).\n" +
                              named +
                              " still runs, but it is no longer taken for work on the package database (a job that a "
                              "script started, or its package is in place by now); the wait has ended and the run "
                              "goes on.\n");
    testutil::writeFile(release, "");
    EXPECT_TRUE(testutil::waitUntil([&] { return !testutil::processAlive(pid); }, 60));
    fs::remove(script);
    testutil::shell("dpkg --purge vantrell-probe >/dev/null 2>&1");
}

// rpm killed while a %pre works: the scriptlet goes on alone, "/bin/sh /var/tmp/rpm-tmp.XXXXXX 1"
// (or its interpreter given with "-p": "/bin/bash ...", "/bin/dash ..."), with rpm's lock free.
// The run waits for it, naming it (its file removed or not), and the same install after the wait
// runs the %pre once more, after the first one has ended, and puts the package in place. Where
// /var/tmp is a link to /tmp, the removed file's shell holds "/tmp/rpm-tmp.XXXXXX (deleted)":
// the same directory as rpm's, by what the kernel says it is.
// (A suite of its own: the built rpm packages come first.)
struct ScriptletRow {
    const char* title;
    // The fixture package, and the kernel's name of its scriptlet's process.
    const char* package;
    const char* shell;
    bool varTmpLink;
};

void PrintTo(const ScriptletRow& row, std::ostream* out) { *out << row.title; }

class RpmLeftScriptlet : public EarlierRunWaitTest, public ::testing::WithParamInterface<ScriptletRow> {};

TEST_P(RpmLeftScriptlet, HoldsTheSameInstallBackUntilItEnds) {
    const ScriptletRow& row = GetParam();
    testutil::PrivateRpmDatabase db;
    db.registerShell();
    const AnRpmHost rpmHost;
    if (row.varTmpLink) {
        fs::remove_all("/var/tmp");
        fs::create_symlink("/tmp", "/var/tmp");
    }
    const testutil::SlowScriptlet pre("slowpre");
    const std::string package = testutil::rpmFixture(row.package);
    // An rpm of its own, not below this process.
    testutil::shell("( rpm -i " + package + " </dev/null >/dev/null 2>&1 & )");
    ASSERT_TRUE(testutil::waitUntil([] { return fs::exists("/tmp/vntest-slowpre.started"); }, 60));
    ASSERT_EQ(testutil::shell("pkill -9 -x rpm").status, 0);
    ASSERT_TRUE(testutil::waitUntil([] { return testutil::shell("pgrep -x rpm").status != 0; }, 30));
    const std::string found =
        testutil::shell(std::string("pgrep -f '^/bin/") + row.shell + " /var/tmp/rpm-tmp[.][A-Za-z0-9]+ 1$'").out;
    const pid_t scriptlet = std::atoi(found.c_str());
    ASSERT_GT(scriptlet, 0) << testutil::shell("ps -eo pid,ppid,comm,args").out;
    EXPECT_EQ(testutil::readFile("/proc/" + std::to_string(scriptlet) + "/comm"), std::string(row.shell) + "\n");
    EXPECT_FALSE(pre.ended());
    const std::string lock = testutil::shell("rpm --eval '%{_rpmlock_path}'").out;
    ASSERT_FALSE(lock.empty());
    EXPECT_EQ(fcntlLockHolder(lock.substr(0, lock.size() - 1).c_str()), 0) << "rpm's lock went with rpm";
    const std::string named =
        "a scriptlet of rpm (pid " + std::to_string(scriptlet) + ", whose package tool has ended)";
    EXPECT_EQ(EarlierRunWait::stillWorking(), named);
    // Its file removed meanwhile (a cleaner of /var/tmp, an administrator), the scriptlet's shell
    // still runs it, holding it open: it is waited for all the same.
    const std::string line = testutil::readFile("/proc/" + std::to_string(scriptlet) + "/cmdline");
    const size_t first = line.find('\0') + 1;
    const std::string file = line.substr(first, line.find('\0', first) - first);
    ASSERT_EQ(file.rfind("/var/tmp/rpm-tmp.", 0), 0u) << file;
    ASSERT_TRUE(fs::remove(file));
    EXPECT_EQ(EarlierRunWait::stillWorking(), named);

    testutil::LogCapture log(0);
    std::thread letGo([&] {
        testutil::waitUntil([&] { return contains(log.text(), named); }, 30);
        pre.release();
    });
    EarlierRunWait::waitUntilNothingWorks();
    letGo.join();
    EXPECT_TRUE(pre.ended()) << "the wait ended while the scriptlet worked";
    EXPECT_FALSE(testutil::processAlive(scriptlet));
    EXPECT_EQ(count(log.text(), "Waiting for " + named + " to end."), 1u) << log.text();
    EXPECT_TRUE(db.installed().empty()) << "the killed transaction put nothing in place";

    // The same install: its %pre runs once more, from its start to its end.
    for (const char* mark : {"/tmp/vntest-slowpre.started", "/tmp/vntest-slowpre.ended"}) fs::remove(mark);
    const testutil::RunResult again = testutil::run({"/usr/bin/rpm", "-i", package});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_TRUE(fs::exists("/tmp/vntest-slowpre.started") && pre.ended());
    EXPECT_EQ(db.installed(), std::vector<std::string>{"vntest-slowpre-1.0.noarch"});
    EXPECT_EQ(EarlierRunWait::stillWorking(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Rpm, RpmLeftScriptlet,
    ::testing::Values(ScriptletRow{"a scriptlet of sh", "vntest-slowpre.rpm", "sh", false},
                      ScriptletRow{"a scriptlet given bash", "vntest-slowpre-bash.rpm", "bash", false},
                      ScriptletRow{"a scriptlet given dash", "vntest-slowpre-dash.rpm", "dash", false},
                      ScriptletRow{"a scriptlet of sh where var tmp is a link", "vntest-slowpre.rpm", "sh", true},
                      ScriptletRow{"a scriptlet given bash where var tmp is a link", "vntest-slowpre-bash.rpm", "bash",
                                   true}),
    [](const ::testing::TestParamInfo<ScriptletRow>& info) { return testutil::testNameOf(info.param.title); });

class RpmScriptletTool : public EarlierRunWaitTest {};

// A front end that writes through rpm's library (packagekitd, dnf5, dnf-automatic: names no list
// of tools holds) runs the scriptlets of its transaction below it while it holds rpm's lock: the
// scriptlet is that tool's work, the run waits for the tool as a package tool at work, never for
// a scriptlet left by a killed one. Here rpm itself under that name.
TEST_F(RpmScriptletTool, AScriptletBelowTheHolderOfRpmsLockIsThatToolsWhateverItsName) {
    testutil::PrivateRpmDatabase db;
    db.registerShell();
    const AnRpmHost rpmHost;
    const testutil::SlowScriptlet pre("slowpre");
    const std::string package = testutil::rpmFixture("vntest-slowpre.rpm");
    const std::string tool = db / "packagekitd";
    fs::copy_file("/usr/bin/rpm", tool);
    ::chmod(tool.c_str(), 0755);
    // A process of its own, not below this process.
    testutil::shell("( " + tool + " -i " + package + " </dev/null >/dev/null 2>&1 & )");
    ASSERT_TRUE(testutil::waitUntil([] { return fs::exists("/tmp/vntest-slowpre.started"); }, 60));
    const std::string found = testutil::shell("pgrep -x packagekitd").out;
    const pid_t holder = std::atoi(found.c_str());
    ASSERT_GT(holder, 0) << testutil::shell("ps -eo pid,ppid,args").out;
    EXPECT_EQ(EarlierRunWait::stillWorking(),
              "packagekitd (pid " + std::to_string(holder) + ", user root, not started by this installer)");
    pre.release();
    EXPECT_TRUE(testutil::waitUntil([&] { return !testutil::processAlive(holder); }, 60));
    EXPECT_TRUE(pre.ended());
    EXPECT_EQ(db.installed(), std::vector<std::string>{"vntest-slowpre-1.0.noarch"});
    EXPECT_EQ(EarlierRunWait::stillWorking(), "");
}

}  // namespace earlierrunwaittest
