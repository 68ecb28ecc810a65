// A stop while a package tool works, with the real dpkg over a dpkg database of the test's own
// (tmpfs inside the namespace helper): the tool ends its step, what its maintainer scripts left
// running outlives the stop, and the run does not wait for it.
#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "common/Log.h"
#include "common/Messages.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "common/CommandProbe.h"
#include "common/exec_cmd.h"
#include "installers/PackageTools.h"
#include "support/FixtureApt.h"
#include "support/FixtureServers.h"
#include "support/LogCapture.h"
#include "support/RpmFixtures.h"
#include "support/SlowScriptlet.h"
#include "support/PackageTree.h"
#include "support/TestUtil.h"
#include "support/ZypperHost.h"

namespace packagetoolstop {


bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using commandprobe::processesWith;

// The processes of the kernel's name `name` that have not ended.
std::vector<pid_t> processesNamed(const std::string& name) {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    while (dirent* d = ::readdir(proc)) {
        if (d->d_name[0] < '0' || d->d_name[0] > '9') continue;
        const std::string stat = testutil::readFile(std::string("/proc/") + d->d_name + "/stat");
        const size_t open = stat.find('(');
        const size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size()) continue;
        if (stat.substr(open + 1, close - open - 1) == name && stat[close + 2] != 'Z') found.push_back(std::atoi(d->d_name));
    }
    ::closedir(proc);
    return found;
}

// Whether a process of the kernel's name `name` runs.
bool programRuns(const std::string& name) { return !processesNamed(name).empty(); }

// The parent of `pid`, or -1 when it is gone.
pid_t parentOf(pid_t pid) {
    const std::string stat = testutil::readFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 4 >= stat.size() ? -1 : std::atoi(stat.c_str() + close + 4);
}

class PackageToolStop : public commandprobe::CommandTest {
protected:
    // The pid of the process that runs the script `path` ("/bin/sh <path>"), or 0.
    static pid_t processOf(const std::string& path) {
        pid_t found = 0;
        DIR* proc = ::opendir("/proc");
        if (!proc) return 0;
        while (dirent* d = ::readdir(proc)) {
            if (d->d_name[0] < '0' || d->d_name[0] > '9') continue;
            const std::string cmdline = testutil::readFile(std::string("/proc/") + d->d_name + "/cmdline");
            if (cmdline == std::string("/bin/sh") + '\0' + path + '\0') found = std::atoi(d->d_name);
        }
        ::closedir(proc);
        return found;
    }

    void SetUp() override {
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        commandprobe::CommandTest::SetUp();
        ASSERT_EQ(::mount("vn-dpkg", "/var/lib/dpkg", "tmpfs", 0, "mode=0755"), 0) << std::strerror(errno);
        for (const char* d : {"info", "updates", "triggers"})
            ASSERT_EQ(::mkdir((std::string("/var/lib/dpkg/") + d).c_str(), 0755), 0);
        testutil::writeFile("/var/lib/dpkg/status", "");
        testutil::writeFile("/var/lib/dpkg/available", "");
    }

    // A package whose postinst runs `script`; `control` adds lines to its control file.
    std::string package(const std::string& name, const std::string& script, const std::string& control = "") {
        const std::string dir = made / name;
        testutil::mustRun("mkdir -p " + dir + "/DEBIAN");
        testutil::writeFile(dir + "/DEBIAN/control", "Package: " + name +
                                                         "\nVersion: 1.0\nArchitecture: all\n"
                                                         "Maintainer: Vantrell Tests <tests@example.invalid>\n" +
                                                         control + "Description: A package that starts a service\n");
        testutil::writeFile(dir + "/DEBIAN/postinst", "#!/bin/sh\n" + script);
        ::chmod((dir + "/DEBIAN/postinst").c_str(), 0755);
        testutil::openModes(dir);
        testutil::mustRun("dpkg-deb --root-owner-group --build " + dir + " " + dir + ".deb >/dev/null");
        return dir + ".deb";
    }

    testutil::TempDir made;
};

// The service a postinst starts outlives a stop that came while the postinst still worked;
// the run ends with dpkg, not the bound later.
TEST_F(PackageToolStop, AServiceThatAMaintainerScriptStartedOutlivesTheStop) {
    const std::string started = made / "started";
    const std::string release = made / "release";
    const std::string deb = package("vntest-service",
                                    "(setsid sleep 30.0501 </dev/null >/dev/null 2>&1 &)\n"
                                    // one that a SIGTERM would not end either
                                    "(trap '' TERM; setsid sleep 30.0502 </dev/null >/dev/null 2>&1 &)\n"
                                    "touch '" + started + "'\n"
                                    // works until the run has said it waits for dpkg (a minute at most)
                                    "i=0; while [ ! -e '" + release + "' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
                                    "echo postinst of vntest-service ends\n");
    testutil::LogCapture log(3);
    std::string got;
    std::thread call([&] {
        try {
            executeCommand(("dpkg -i " + deb).c_str(), true, false, packagetools::toolPolicy());
            got = "returned";
        } catch (const error& e) {
            got = e.text();
        }
    });
    ASSERT_TRUE(testutil::waitUntil([&] { return ::access(started.c_str(), F_OK) == 0; }, 30));
    requestTermination(SIGTERM);
    EXPECT_TRUE(testutil::waitUntil([&] { return contains(log.text(), "Waiting for dpkg (pid "); }, 60)) << log.text();
    testutil::writeFile(release, "");
    ASSERT_TRUE(testutil::waitUntil([] { return !programRuns("dpkg"); }, 30));
    call.join();

    EXPECT_EQ(got, "Interrupted by user\n");
    // Not the bound later: its end would have killed the services, and said so.
    EXPECT_EQ(processesWith({"sleep", "30.0501"}), 1) << "the service did not outlive the stop";
    EXPECT_EQ(processesWith({"sleep", "30.0502"}), 1) << "the service did not outlive the stop";
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}' vntest-service").out, "ii ");
    Log(2) << "--\n";
    const std::string text = log.text();
    EXPECT_TRUE(contains(text, "postinst of vntest-service ends")) << text;
    EXPECT_TRUE(contains(text, "Waiting for dpkg (pid ")) << text;
    EXPECT_FALSE(contains(text, "every process it started is killed")) << text;
    processesWith({"sleep", "30.0501"}, SIGKILL);
    processesWith({"sleep", "30.0502"}, SIGKILL);
}

// The installer dies while a stopped tool command waits for dpkg: the middle process goes on
// waiting for dpkg's step, as the installer would have, and then ends, leaving the service a
// maintainer script started (it does not wait as long as the service runs).
TEST_F(PackageToolStop, AMiddleProcessWhoseInstallerDiedEndsWithThePackageTool) {
    const std::string started = made / "started";
    const std::string release = made / "release";
    const std::string middleFile = made / "middle";
    const std::string dpkg = made / "dpkg";
    testutil::writeFile(dpkg, "#!/bin/sh\n"
                              "(setsid sleep 30.0521 </dev/null >/dev/null 2>&1 &)\n"
                              "touch '" + started + "'\n"
                              "i=0; while [ ! -e '" + release + "' ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n");
    ::chmod(dpkg.c_str(), 0755);
    // The shell's parent is the middle process.
    const std::string line = "echo $PPID > '" + middleFile + "'; '" + dpkg + "'";
    const pid_t installer = ::fork();
    ASSERT_GE(installer, 0);
    if (installer == 0) {
        std::thread call([&] {
            try {
                executeCommand(line.c_str(), false, false, packagetools::toolPolicy());
            } catch (...) {
            }
        });
        while (::access(started.c_str(), F_OK) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        requestTermination(SIGTERM);
        call.join();
        ::_exit(0);
    }
    const auto ended = [](pid_t pid) {
        const std::string stat = testutil::readFile("/proc/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z';
    };
    ASSERT_TRUE(testutil::waitUntil([&] { return ::access(started.c_str(), F_OK) == 0; }, 30));
    const pid_t middle = std::atoi(testutil::readFile(middleFile).c_str());
    ASSERT_GT(middle, 0);
    // The stop has come once dpkg's shell, told to stop, has gone and dpkg is the middle
    // process's own.
    ASSERT_TRUE(testutil::waitUntil([&] { return parentOf(processOf(dpkg)) == middle; }, 30));
    ASSERT_EQ(::kill(installer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(installer, &status, 0), installer);
    // dpkg works on; nothing of it is cut off or left alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(ended(middle));
    EXPECT_GT(processOf(dpkg), 0);
    testutil::writeFile(release, "");
    ASSERT_TRUE(testutil::waitUntil([&] { return processOf(dpkg) <= 0; }, 30));
    EXPECT_TRUE(testutil::waitUntil([&] { return ended(middle); }, 5)) << "the middle process waits for the service";
    EXPECT_EQ(processesWith({"sleep", "30.0521"}), 1) << "the service did not outlive the stop";
    processesWith({"sleep", "30.0521"}, SIGKILL);
}

// The pids of the children of `pid`.
std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> found;
    std::istringstream list(testutil::readFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
    for (pid_t child; list >> child;) found.push_back(child);
    return found;
}

// The kernel's name of `pid`'s program, or "" when it is gone.
std::string nameOf(pid_t pid) {
    std::string name = testutil::readFile("/proc/" + std::to_string(pid) + "/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

void wakeUp(int) {}

// The real apt-get and dpkg: apt-get calls dpkg once for each step (unpack, configure) of three
// packages that each pre-depend on the one before, six calls in all. The stop comes in the gap
// after a call (the first, then the second and so on; or a later one where the watch missed its
// moment): apt-get alive, that dpkg ended, the next one not yet started, but apt-get has forked
// for it, and the fork, still apt-get, prepares dpkg's start. The stop reaches apt-get alone,
// which lets dpkg's calls end whole: no call is cut off, every package dpkg unpacked is
// configured (apt configures what it unpacked before it ends), and the next run installs the
// rest.
TEST_F(PackageToolStop, AStopBetweenTwoCallsOfDpkgLetsEveryCallEndWhole) {
    ASSERT_EQ(::mount("vn-etc-apt", "/etc/apt", "tmpfs", 0, "mode=0755"), 0) << std::strerror(errno);
    for (const char* d : {"sources.list.d", "apt.conf.d", "preferences.d", "trusted.gpg.d"})
        ASSERT_EQ(::mkdir((std::string("/etc/apt/") + d).c_str(), 0755), 0);
    testutil::writeFile("/etc/apt/sources.list", "");
    testutil::writeFile("/etc/apt/apt.conf.d/00vantrell-test", testutil::aptTestSettings());
    const std::vector<std::string> names = {"vntest-chain-a", "vntest-chain-b", "vntest-chain-c"};
    std::string debs;
    for (size_t i = 0; i < names.size(); ++i)
        debs += " " + package(names[i], "echo postinst of " + names[i] + "\n",
                              i == 0 ? "" : "Pre-Depends: " + names[i - 1] + "\n");
    const std::string install = "DEBIAN_FRONTEND=noninteractive LANG=C apt-get --assume-yes install" + debs;
    const auto states = [&] {
        std::string text;
        for (const std::string& name : names)
            text += testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}' " + name + " 2>/dev/null").out + "\n";
        return text;
    };
    // The run's loop wakes at once, as its own signal handler wakes it.
    struct sigaction wake {}, old {};
    wake.sa_handler = wakeUp;
    ASSERT_EQ(::sigaction(SIGUSR2, &wake, &old), 0);

    for (int gap = 1; gap < 6; ++gap) {
        SCOPED_TRACE("after dpkg's call " + std::to_string(gap));
        // The gap lasts from apt-get's fork to its exec of dpkg, a moment the watch can miss on
        // a busy machine; after the last call but one there is no later gap to take instead, so
        // a missed one is tried again on a fresh installation.
        std::unique_ptr<testutil::LogCapture> capture;
        std::string got;
        bool sent = false;
        for (int attempt = 0; attempt < 20 && !sent; ++attempt) {
            resetTermination();
            testutil::shell("dpkg --purge vntest-chain-c vntest-chain-b vntest-chain-a");
            ASSERT_EQ(states(), "\n\n\n");
            capture.reset();
            capture.reset(new testutil::LogCapture(3));
            got.clear();
            std::atomic<bool> returned(false);
            std::atomic<pthread_t> runner(::pthread_self());
            std::thread call([&] {
                runner = ::pthread_self();
                try {
                    executeCommand(install.c_str(), true, false, packagetools::toolPolicy());
                    got = "returned";
                } catch (const error& e) {
                    got = testutil::codesOf(e) + " " + e.text();
                }
                returned = true;
            });
            // Watches apt-get's children; dpkg's calls of the installation carry --status-fd. The
            // front end is looked for among all processes until found, then only its children.
            std::set<pid_t> live;
            int ended = 0;
            pid_t apt = 0;
            while (!returned && !sent) {
                if (apt && nameOf(apt) != "apt-get") apt = 0;
                if (!apt)
                    for (const pid_t pid : processesNamed("apt-get"))
                        if (nameOf(parentOf(pid)) != "apt-get") apt = pid;
                std::set<pid_t> now;
                bool forked = false;
                for (const pid_t child : apt ? childrenOf(apt) : std::vector<pid_t>()) {
                    const std::string name = nameOf(child);
                    forked = forked || name == "apt-get";
                    if (name == "dpkg" &&
                        contains(testutil::readFile("/proc/" + std::to_string(child) + "/cmdline"), "--status-fd"))
                        now.insert(child);
                }
                for (const pid_t pid : live) ended += now.count(pid) ? 0 : 1;
                live = now;
                if (ended >= gap && live.empty() && forked) {
                    requestTermination(SIGINT);
                    ::pthread_kill(runner, SIGUSR2);
                    sent = true;
                }
            }
            call.join();
        }
        testutil::LogCapture& log = *capture;
        ASSERT_TRUE(sent) << "apt-get never forked for dpkg after its call " << gap << " of dpkg\n" << log.text();

        Log(2) << "--\n";
        const std::string text = log.text();
        EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n") << text;
        EXPECT_FALSE(contains(text, "\nE: ")) << text;
        EXPECT_EQ(testutil::shell("dpkg --audit").out, "") << text;
        // Every package whose unpack came before the stop is configured, and so may be the ones
        // apt-get went on to; what it had not reached is not there at all.
        const std::string after = states();
        bool whole = false;
        for (int done = (gap + 1) / 2; done <= 3; ++done) {
            std::string expected;
            for (int i = 0; i < 3; ++i) expected += i < done ? "ii \n" : "\n";
            whole = whole || after == expected;
        }
        EXPECT_TRUE(whole) << after << text;

        // The next run installs the rest.
        resetTermination();
        EXPECT_EQ(executeCommand(install.c_str(), false, false, packagetools::toolPolicy()), 0) << log.text();
        EXPECT_EQ(states(), "ii \nii \nii \n");
        EXPECT_EQ(testutil::shell("dpkg --audit").out, "");
    }
    ::sigaction(SIGUSR2, &old, nullptr);
}

// The same with the real zypper, run as the zypper installer runs it, installing a package
// whose %post works until the test lets it go: zypper takes the stop's SIGINT, but neither the
// package nor its scriptlet is cut off.
class RpmPackageToolStop : public commandprobe::CommandTest {};

TEST_F(RpmPackageToolStop, ZyppersTransactionRunsToItsEnd) {
    ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
    testutil::ZypperHost host;
    host.db.registerShell();
    const testutil::SlowScriptlet post("slowpost");
    testutil::ZypperHost::onlyRepository("slow", "file://" + testutil::rpmFixture("yum") + "/slow");
    testutil::LogCapture log(3);
    const std::string got = post.stopWhileItWorks(
        [] {
            executeCommand("zypper --non-interactive --no-gpg-checks install --auto-agree-with-licenses "
                           "--force-resolution vntest-slowpost",
                           true, false, packagetools::toolPolicy());
        },
        log, "zypper");

    EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n") << log.text();
    // zypper, stopped, does not show what rpm wrote meanwhile: the scriptlet leaves a file.
    EXPECT_TRUE(post.ended()) << "the %post was cut off";
    EXPECT_EQ(host.db.installed(), std::vector<std::string>{"vntest-slowpost-1.0.noarch"});
}

// zypper as the zypper installer runs it, with the package that comes from `url` (and the one
// it needs).
const char* const zypperInstall =
    "zypper --non-interactive --no-gpg-checks install --auto-agree-with-licenses --force-resolution vntest-after";

void zypperRepository(const std::string& url) { testutil::ZypperHost::onlyRepository("slowpre", url); }

// A stop while zypper downloads a package that the source holds half sent: zypper takes SIGINT
// and ends at once, nothing is installed, and the next run installs.
TEST_F(RpmPackageToolStop, AStopDuringZyppersDownloadEndsItBeforeItInstalls) {
    ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
    testutil::ZypperHost host;
    host.db.registerShell();
    const std::string repos = testutil::rpmFixture("yum");
    testutil::LogCapture log(3);
    {
        testutil::HttpServer server(repos, {"--hold", "slowpre/*.rpm"});
        zypperRepository(server.url("slowpre"));
        std::string got;
        std::thread call([&] {
            try {
                executeCommand(zypperInstall, true, false, packagetools::toolPolicy());
                got = "returned";
            } catch (const error& e) {
                got = e.text();
            }
        });
        const auto downloading = [&] {
            for (const std::string& path : server.requestedPaths())
                if (path.size() > 4 && path.compare(path.size() - 4, 4, ".rpm") == 0) return true;
            return false;
        };
        const bool held = testutil::waitUntil(downloading, 120);
        requestTermination(SIGTERM);
        call.join();
        ASSERT_TRUE(held) << log.text();

        // At once: zypper ended on its signal while the download was still held, not killed
        // once the bound had passed.
        EXPECT_FALSE(contains(log.text(), "every process it started is killed")) << log.text();
        EXPECT_EQ(got, "Interrupted by user\n");
        EXPECT_EQ(host.db.installed(), std::vector<std::string>{});
    }

    resetTermination();
    zypperRepository("file://" + repos + "/slowpre");
    testutil::SlowScriptlet("slowpre").release();
    EXPECT_EQ(executeCommand(zypperInstall, false, false, packagetools::toolPolicy()), 0) << log.text();
    EXPECT_EQ(host.db.installed(), (std::vector<std::string>{"vntest-after-1.0.noarch", "vntest-slowpre-1.0.noarch"}));
    EXPECT_EQ(testutil::shell("rpm -V vntest-slowpre vntest-after 2>&1").out, "");
}

// A stop while zypper's transaction runs a package's %pre: zypper takes SIGINT, but only after
// that package is installed whole (its scriptlet is not signalled) does it end; the run says
// it waits for zypper, the database verifies, and the next run installs the rest.
TEST_F(RpmPackageToolStop, AStopWhileAPreScriptletWorksLetsZypperCompleteThatPackage) {
    ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
    testutil::ZypperHost host;
    host.db.registerShell();
    const testutil::SlowScriptlet pre("slowpre");
    zypperRepository("file://" + testutil::rpmFixture("yum") + "/slowpre");
    testutil::LogCapture log(3);
    const std::string got = pre.stopWhileItWorks(
        [] { executeCommand(zypperInstall, true, false, packagetools::toolPolicy()); }, log, "zypper");

    EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n") << log.text();
    // zypper, stopped, does not show what rpm wrote meanwhile: the scriptlet leaves a file.
    EXPECT_TRUE(pre.ended()) << "the %pre was cut off";
    EXPECT_EQ(host.db.installed(), std::vector<std::string>{"vntest-slowpre-1.0.noarch"});
    EXPECT_EQ(testutil::shell("rpm -V vntest-slowpre 2>&1").out, "");

    resetTermination();
    EXPECT_EQ(executeCommand(zypperInstall, false, false, packagetools::toolPolicy()), 0) << log.text();
    EXPECT_EQ(host.db.installed(), (std::vector<std::string>{"vntest-after-1.0.noarch", "vntest-slowpre-1.0.noarch"}));
    EXPECT_EQ(testutil::shell("rpm -V vntest-slowpre vntest-after 2>&1").out, "");
}

// How a stopped command's processes are told to stop, by the program each one runs: a stand-in
// of that name records the signal it got, or "ended" when it worked until the test let it end. apt's
// front ends, and the rpm family's (yum/dnf, zypper, up2date), get the signal with which each
// ends its current step; a front end that works on after it (in its transaction) is waited
// for, named and never killed, also past the bound. dpkg and rpm, and what any of them runs,
// get nothing, but a front end that a front end runs (the tool behind a wrapper) gets its
// signal too, also when the wrapper is a script named like the tool it runs: the tool is another
// program than the wrapper's shell. The same for any command of the run and for an installer's
// run of its tool.
struct StoppedProgram {
    const char* name;
    // The stand-in runs below a program of this name that only waits for it, or nullptr.
    const char* below;
    // After its signal the stand-in works on until it is let end, as a front end does whose
    // transaction holds the signal back.
    bool worksOn;
    // What the stand-in recorded, line by line.
    const char* outcome;
    // The package tool that the level-0 line, said at least twice, names; "" for no such line;
    // nullptr where a program that ends at once may or may not be seen at work first.
    const char* waitedFor;
};

void PrintTo(const StoppedProgram& row, std::ostream* os) {
    *os << row.name << (row.below ? std::string(" below ") + row.below : "") << (row.worksOn ? " working on" : "");
}

// A table of rows, each run as any command of the run and as an installer's own run of its
// tool, with the stop policy of each. A row's command makes the file $STARTED once it is under
// way; its stand-ins record what reaches them in the file $MARKER.
template <class Row>
class EitherCommandTest : public commandprobe::CommandTest,
                          public ::testing::WithParamInterface<std::tuple<Row, bool>> {
public:
    // The test's name: the row's, without '-', and the kind of command.
    static std::string nameOf(std::string name, bool toolCommand) {
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name + (toolCommand ? "_ToolCommand" : "_AnyCommand");
    }

protected:
    void SetUp() override {
        commandprobe::CommandTest::SetUp();
        log.reset(new testutil::LogCapture(3));
    }

    const Row& row() const { return std::get<0>(this->GetParam()); }

    // Runs `command` and then "echo after" as one command line; once the command is under way,
    // the run is asked to stop (as SIGTERM asks), and `afterTheRequest`, where given, is called.
    // Gives "returned" or the raised error as "(c,r,s,p) text", or "never started".
    std::string stopOnceStarted(const std::string& command, const std::function<void()>& afterTheRequest = nullptr) {
        const StopPolicy policy =
            std::get<1>(this->GetParam()) ? packagetools::toolPolicy() : packagetools::commandPolicy();
        std::string got;
        std::thread call([&] {
            try {
                executeCommand((command + "; echo after").c_str(), false, false, policy);
                got = "returned";
            } catch (const error& e) {
                got = testutil::codesOf(e) + " " + e.text();
            }
        });
        const bool ran = testutil::waitUntil([&] { return ::access(started.c_str(), F_OK) == 0; }, 10);
        requestTermination(15);
        if (ran && afterTheRequest) afterTheRequest();
        call.join();
        return ran ? got : "never started";
    }

    // The log after the stop, which killed nothing, and after which the shell, told to stop
    // too, ran nothing.
    std::string logAfterTheStop() const {
        const std::string text = commandprobe::flushedText(*log);
        EXPECT_EQ(text.find("every process it started is killed"), std::string::npos) << text;
        EXPECT_EQ(text.find("\nafter\n"), std::string::npos) << text;
        return text;
    }

    std::unique_ptr<testutil::LogCapture> log;
    testutil::TempDir tmp;
    const std::string marker = tmp / "marker";
    const std::string started = tmp / "started";
    const testutil::ScopedEnv markerName{"MARKER", marker};
    const testutil::ScopedEnv startedName{"STARTED", started};
};

class StoppedProgramTest : public EitherCommandTest<StoppedProgram> {};

TEST_P(StoppedProgramTest, GetsTheStopThatLeavesItsStepWhole) {
    const StoppedProgram& row = this->row();
    const std::string program = tmp / row.name;
    const std::string then = row.worksOn ? "" : "; exit 0";
    // A wrapper named like the program it runs is a shell; the program behind it is not that
    // shell (a tool's own executable), which is all that tells the two apart.
    const bool sameName = row.below && std::string(row.below) == row.name;
    const char* const shell = sameName ? "/bin/bash" : "/bin/sh";
    if (sameName) {
        ASSERT_NE(std::filesystem::canonical("/bin/sh"), std::filesystem::canonical(shell))
            << "the wrapper's shell and the program's are one";
    }
    // It works until the test lets it end (a minute at most): the stop reaches it at work
    // however slowly a busy machine lets the run take the stop and look again.
    const std::string release = tmp / "release";
    const testutil::ScopedEnv releaseName("RELEASE", release);
    testutil::writeFile(program,
                        std::string("#!") + shell + "\n"
                        "trap 'echo INT >> \"$MARKER\"" + then + "' INT\n"
                        "trap 'echo TERM >> \"$MARKER\"" + then + "' TERM\n"
                        "touch \"$STARTED\"\n"
                        "i=0; while [ ! -e \"$RELEASE\" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
                        "echo ended >> \"$MARKER\"\n");
    ::chmod(program.c_str(), 0755);
    std::string command = "'" + program + "'";
    if (row.below) {
        // It goes on with whatever reaches it: what it runs decides the outcome.
        const std::string wrapper = tmp / "wrapper" + "/" + row.below;
        testutil::mustRun("mkdir -p " + tmp / "wrapper");
        testutil::writeFile(wrapper, "#!/bin/sh\ntrap : INT TERM\n\"$@\"\n");
        ::chmod(wrapper.c_str(), 0755);
        command = "'" + wrapper + "' " + command;
    }
    // The bound passes while the writer works: it still runs its step out. A package tool the
    // run waits for is let end once the wait has been said twice, the second time after the
    // bound (shortened here); what is left after it then has the whole bound to end, as has a
    // program that its signal ends: a busy machine may be slow to run a signalled shell's trap.
    const bool waitedFor = row.waitedFor && *row.waitedFor;
    const std::string line = std::string("Waiting for ") + (waitedFor ? row.waitedFor : "") + " (pid ";
    const auto saidTimes = [&line](const std::string& text) {
        size_t said = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++said;
        return said;
    };
    setCommandStopGraceForTest(waitedFor ? 800 : commandStopGraceMs);
    const std::string got = stopOnceStarted(command, [&] {
        if (!waitedFor) return;
        EXPECT_TRUE(testutil::waitUntil([&] { return saidTimes(log->text()) >= 2; }, 60)) << log->text();
        setCommandStopGraceForTest(commandStopGraceMs);
        testutil::writeFile(release, "");
    });
    setCommandStopGraceForTest(commandStopGraceMs);

    EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n");
    EXPECT_EQ(testutil::readFile(marker), std::string(row.outcome) + "\n");
    const std::string text = logAfterTheStop();
    if (waitedFor) {
        // Said at once and again after each bound's time (here 0.8 s).
        EXPECT_GE(saidTimes(text), 2u) << text;
        EXPECT_NE(text.find(") to finish its current step before the run stops.\n"), std::string::npos) << text;
    } else if (row.waitedFor) {
        EXPECT_EQ(text.find("Waiting for "), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StoppedProgramTest,
    ::testing::Combine(::testing::Values(StoppedProgram{"apt-get", nullptr, false, "INT", ""},
                                         StoppedProgram{"zypper", nullptr, false, "INT", nullptr},
                                         StoppedProgram{"yum", nullptr, false, "INT", nullptr},
                                         StoppedProgram{"dnf", nullptr, false, "INT", nullptr},
                                         StoppedProgram{"up2date-nox", nullptr, false, "INT", nullptr},
                                         StoppedProgram{"zypper", nullptr, true, "INT\nended", "zypper"},
                                         StoppedProgram{"dnf", nullptr, true, "INT\nended", "dnf"},
                                         StoppedProgram{"dnf", "yum", false, "INT", nullptr},
                                         StoppedProgram{"zypper", "zypper", false, "INT", nullptr},
                                         StoppedProgram{"scriptlet", "dnf", false, "ended", "dnf"},
                                         StoppedProgram{"dpkg", nullptr, false, "ended", "dpkg"},
                                         StoppedProgram{"rpm", nullptr, false, "ended", "rpm"},
                                         StoppedProgram{"preinst", "dpkg", false, "ended", "dpkg"}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<StoppedProgram, bool>>& info) {
        const StoppedProgram& row = std::get<0>(info.param);
        std::string name = row.name;
        if (row.below) {
            std::string below = row.below;
            below[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(below[0])));
            name += "Below" + below;
        }
        if (row.worksOn) name += "InItsTransaction";
        return StoppedProgramTest::nameOf(name, std::get<1>(info.param));
    });

// A front end that calls its database writer forks and runs the writer in the fork, as apt-get
// runs dpkg and zypper rpm; until it runs the writer, the fork carries the front end's name and
// program. A stop that comes while the fork holds there reaches the front end alone: neither
// the fork nor the writer it becomes gets a signal, and the writer's call runs to its end. The
// front end (a stand-in that records each signal it gets) lets its fork go on once it has its
// own, so that a signal sent to the fork afterwards would meet the writer.
struct FrontEndFork {
    const char* frontEnd;
    const char* writer;
};

void PrintTo(const FrontEndFork& row, std::ostream* os) { *os << row.frontEnd << " forking for " << row.writer; }

class FrontEndForkTest : public EitherCommandTest<FrontEndFork> {};

TEST_P(FrontEndForkTest, OnlyTheFrontEndGetsTheStop) {
    const FrontEndFork& row = this->row();
    const testutil::ScopedEnv releaseName("RELEASE", tmp / "release");
    const std::string writer = tmp / row.writer;
    testutil::writeFile(writer, "#!/bin/sh\n"
                                "trap 'echo writer: INT >> \"$MARKER\"' INT\n"
                                "trap 'echo writer: TERM >> \"$MARKER\"' TERM\n"
                                "echo writer ends >> \"$MARKER\"\n");
    ::chmod(writer.c_str(), 0755);
    const testutil::ScopedEnv writerName("WRITER", writer);
    const std::string frontEnd = tmp / row.frontEnd;
    testutil::writeFile(frontEnd,
                        "#!/usr/bin/python3\n"
                        "import os, signal, time\n"
                        "def note(text):\n"
                        "    with open(os.environ['MARKER'], 'a') as f:\n"
                        "        f.write(text + '\\n')\n"
                        "def stopped(signum, frame):\n"
                        "    note('front end: ' + signal.Signals(signum).name)\n"
                        "    open(os.environ['RELEASE'], 'w').close()\n"
                        "def forkStopped(signum, frame):\n"
                        "    note('fork: ' + signal.Signals(signum).name)\n"
                        "for s in (signal.SIGINT, signal.SIGTERM):\n"
                        "    signal.signal(s, stopped)\n"
                        "child = os.fork()\n"
                        "if child == 0:\n"
                        "    for s in (signal.SIGINT, signal.SIGTERM):\n"
                        "        signal.signal(s, forkStopped)\n"
                        "    open(os.environ['STARTED'], 'w').close()\n"
                        "    while not os.path.exists(os.environ['RELEASE']):\n"
                        "        time.sleep(0.01)\n"
                        "    os.execv(os.environ['WRITER'], [os.environ['WRITER']])\n"
                        "os.waitpid(child, 0)\n");
    ::chmod(frontEnd.c_str(), 0755);
    const std::string got = stopOnceStarted("'" + frontEnd + "'");

    EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n");
    EXPECT_EQ(testutil::readFile(marker), "front end: SIGINT\nwriter ends\n");
    logAfterTheStop();
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FrontEndForkTest,
    ::testing::Combine(::testing::Values(FrontEndFork{"apt-get", "dpkg"}, FrontEndFork{"zypper", "rpm"}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<FrontEndFork, bool>>& info) {
        const FrontEndFork& row = std::get<0>(info.param);
        return FrontEndForkTest::nameOf(std::string(row.frontEnd) + "_" + row.writer, std::get<1>(info.param));
    });

}  // namespace packagetoolstop
