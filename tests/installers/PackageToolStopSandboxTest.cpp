// A stop while a package tool works, with the real dpkg over a dpkg database of the test's own
// (tmpfs inside the namespace helper): the tool ends its step, what its maintainer scripts left
// running outlives the stop, and the run does not wait for it.
#include <dirent.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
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
#include "support/LogCapture.h"
#include "support/RpmFixtures.h"
#include "support/TestUtil.h"
#include "support/ZypperHost.h"

namespace packagetoolstop {

using Clock = std::chrono::steady_clock;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using commandprobe::processesWith;

// Whether a process of the kernel's name `name` runs.
bool programRuns(const std::string& name) {
    bool found = false;
    DIR* proc = ::opendir("/proc");
    if (!proc) return false;
    while (dirent* d = ::readdir(proc)) {
        if (d->d_name[0] < '0' || d->d_name[0] > '9') continue;
        const std::string stat = testutil::readFile(std::string("/proc/") + d->d_name + "/stat");
        const size_t open = stat.find('(');
        const size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size()) continue;
        if (stat.substr(open + 1, close - open - 1) == name && stat[close + 2] != 'Z') found = true;
    }
    ::closedir(proc);
    return found;
}

class PackageToolStop : public commandprobe::CommandTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        commandprobe::CommandTest::SetUp();
        ASSERT_EQ(::mount("vn-dpkg", "/var/lib/dpkg", "tmpfs", 0, "mode=0755"), 0) << std::strerror(errno);
        for (const char* d : {"info", "updates", "triggers"})
            ASSERT_EQ(::mkdir((std::string("/var/lib/dpkg/") + d).c_str(), 0755), 0);
        testutil::writeFile("/var/lib/dpkg/status", "");
        testutil::writeFile("/var/lib/dpkg/available", "");
    }

    // A package whose postinst runs `script`.
    std::string package(const std::string& name, const std::string& script) {
        const std::string dir = made / name;
        testutil::mustRun("mkdir -p " + dir + "/DEBIAN");
        testutil::writeFile(dir + "/DEBIAN/control", "Package: " + name +
                                                         "\nVersion: 1.0\nArchitecture: all\n"
                                                         "Maintainer: Vantrell Tests <tests@example.invalid>\n"
                                                         "Description: A package that starts a service\n");
        testutil::writeFile(dir + "/DEBIAN/postinst", "#!/bin/sh\n" + script);
        ::chmod((dir + "/DEBIAN/postinst").c_str(), 0755);
        testutil::mustRun("dpkg-deb --root-owner-group --build " + dir + " " + dir + ".deb >/dev/null");
        return dir + ".deb";
    }

    testutil::TempDir made;
};

// The service a postinst starts outlives a stop that came while the postinst still worked;
// the run ends with dpkg, not the bound later.
TEST_F(PackageToolStop, AServiceThatAMaintainerScriptStartedOutlivesTheStop) {
    const std::string started = made / "started";
    const std::string deb = package("vntest-service",
                                    "(setsid sleep 30.0501 </dev/null >/dev/null 2>&1 &)\n"
                                    // one that a SIGTERM would not end either
                                    "(trap '' TERM; setsid sleep 30.0502 </dev/null >/dev/null 2>&1 &)\n"
                                    "touch '" + started + "'\n"
                                    "i=0; while [ $i -lt 30 ]; do sleep 0.1; i=$((i+1)); done\n"
                                    "echo postinst of vntest-service ends\n");
    testutil::LogCapture log(3);
    std::string got;
    Clock::time_point returned;
    std::thread call([&] {
        try {
            executeCommand(("dpkg -i " + deb).c_str(), true, false, packagetools::toolPolicy());
            got = "returned";
        } catch (const error& e) {
            got = e.text();
        }
        returned = Clock::now();
    });
    ASSERT_TRUE(testutil::waitUntil([&] { return ::access(started.c_str(), F_OK) == 0; }, 30));
    requestTermination(SIGTERM);
    ASSERT_TRUE(testutil::waitUntil([] { return !programRuns("dpkg"); }, 30));
    const Clock::time_point dpkgEnded = Clock::now();
    call.join();

    EXPECT_EQ(got, "Interrupted by user\n");
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(returned - dpkgEnded).count(), 5000);
    EXPECT_EQ(processesWith({"sleep", "30.0501"}), 1) << "the service did not outlive the stop";
    EXPECT_EQ(processesWith({"sleep", "30.0502"}), 1) << "the service did not outlive the stop";
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}' vntest-service").out, "ii ");
    Log(2) << "--\n";
    const std::string text = log.text();
    EXPECT_TRUE(contains(text, "postinst of vntest-service ends")) << text;
    EXPECT_TRUE(contains(text, "Waiting for dpkg (pid ")) << text;
    processesWith({"sleep", "30.0501"}, SIGKILL);
    processesWith({"sleep", "30.0502"}, SIGKILL);
}

// The same with the real zypper, run as the zypper installer runs it, installing a package
// whose %post works until the test lets it go: zypper and its scriptlet are never cut off.
class RpmPackageToolStop : public commandprobe::CommandTest {};

TEST_F(RpmPackageToolStop, ZyppersTransactionRunsToItsEnd) {
    ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
    testutil::ZypperHost host;
    host.db.registerShell();
    const std::string started = "/tmp/vntest-slowpost.started";
    const std::string release = "/tmp/vntest-slowpost.release";
    ::unlink(started.c_str());
    ::unlink(release.c_str());
    testutil::mustRun("mkdir -p /etc/zypp/repos.d && rm -f /etc/zypp/repos.d/*");
    testutil::writeFile("/etc/zypp/repos.d/slow.repo", "[slow]\nname=slow\nbaseurl=file://" +
                                                           testutil::rpmFixture("yum") +
                                                           "/slow\nenabled=1\ngpgcheck=0\nautorefresh=1\n");
    testutil::LogCapture log(3);
    std::string got;
    std::thread call([&] {
        try {
            executeCommand("zypper --non-interactive --no-gpg-checks install --auto-agree-with-licenses "
                           "--force-resolution vntest-slowpost",
                           true, false, packagetools::toolPolicy());
            got = "returned";
        } catch (const error& e) {
            got = e.text();
        }
    });
    ASSERT_TRUE(testutil::waitUntil([&] { return ::access(started.c_str(), F_OK) == 0; }, 120)) << log.text();
    requestTermination(SIGTERM);
    EXPECT_TRUE(testutil::waitUntil([&] { return contains(log.text(), "Waiting for zypper (pid "); }, 10)) << log.text();
    EXPECT_TRUE(got.empty()) << got;
    testutil::writeFile(release, "");
    call.join();

    EXPECT_EQ(got, "Interrupted by user\n");
    Log(2) << "--\n";
    EXPECT_TRUE(contains(log.text(), "post of vntest-slowpost ends\n")) << log.text();
    EXPECT_EQ(host.db.installed(), std::vector<std::string>{"vntest-slowpost-1.0.noarch"});
}

// How a stopped command's processes are told to stop, by the program each one runs: a stand-in
// of that name records the signal it got, or "ended" when it ran its two seconds out. Package
// database writers (dpkg, rpm, yum/dnf, zypper, up2date), and what they run, are never stopped
// nor killed, also past the bound; apt's front ends get the signal that lets dpkg's current
// call end. The same for any command of the run and for an installer's run of its tool.
struct StoppedProgram {
    const char* name;
    // The stand-in runs below a "dpkg" that only waits for it.
    bool belowDpkg;
    const char* outcome;
    // The package tool the level-0 line says the run waits for, or nullptr.
    const char* waitedFor;
};

void PrintTo(const StoppedProgram& row, std::ostream* os) {
    *os << row.name << (row.belowDpkg ? " below dpkg" : "");
}

class StoppedProgramTest : public commandprobe::CommandTest,
                           public ::testing::WithParamInterface<std::tuple<StoppedProgram, bool>> {};

TEST_P(StoppedProgramTest, GetsTheStopThatLeavesItsStepWhole) {
    const StoppedProgram& row = std::get<0>(GetParam());
    const StopPolicy policy = std::get<1>(GetParam()) ? packagetools::toolPolicy() : packagetools::commandPolicy();
    testutil::LogCapture log(3);
    testutil::TempDir tmp;
    const std::string marker = tmp / "marker";
    const std::string started = tmp / "started";
    ASSERT_EQ(::setenv("MARKER", marker.c_str(), 1), 0);
    ASSERT_EQ(::setenv("STARTED", started.c_str(), 1), 0);
    const std::string program = tmp / row.name;
    testutil::writeFile(program,
                        "#!/bin/sh\n"
                        "trap 'echo INT > \"$MARKER\"; exit 0' INT\n"
                        "trap 'echo TERM > \"$MARKER\"; exit 0' TERM\n"
                        "touch \"$STARTED\"\n"
                        "i=0; while [ $i -lt 20 ]; do sleep 0.1; i=$((i+1)); done\n"
                        "echo ended > \"$MARKER\"\n");
    ::chmod(program.c_str(), 0755);
    std::string command = "'" + program + "'";
    if (row.belowDpkg) {
        const std::string dpkg = tmp / "dpkg";
        testutil::writeFile(dpkg, "#!/bin/sh\n\"$@\"\n");
        ::chmod(dpkg.c_str(), 0755);
        command = "'" + dpkg + "' " + command;
    }
    // The bound passes while the writer works: it still runs its step out.
    setCommandStopGraceForTest(800);
    std::string got;
    std::thread call([&] {
        try {
            executeCommand((command + "; echo after").c_str(), false, false, policy);
            got = "returned";
        } catch (const error& e) {
            got = testutil::codesOf(e) + " " + e.text();
        }
    });
    ASSERT_TRUE(testutil::waitUntil([&] { return ::access(started.c_str(), F_OK) == 0; }, 10));
    requestTermination(15);
    call.join();
    setCommandStopGraceForTest(commandStopGraceMs);
    ::unsetenv("MARKER");
    ::unsetenv("STARTED");

    EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n");
    EXPECT_EQ(testutil::readFile(marker), std::string(row.outcome) + "\n");
    const std::string text = commandprobe::flushedText(log);
    if (row.waitedFor) {
        // Said at once and again after each bound's time (here 0.8 s of the program's 2 s).
        const std::string line = std::string("Waiting for ") + row.waitedFor + " (pid ";
        size_t said = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++said;
        EXPECT_GE(said, 2u) << text;
        EXPECT_NE(text.find(") to finish its current step before the run stops.\n"), std::string::npos) << text;
    } else {
        EXPECT_EQ(text.find("Waiting for "), std::string::npos) << text;
    }
    EXPECT_EQ(text.find("every process it started is killed"), std::string::npos) << text;
    // The shell, told to stop too, ran nothing after the stopped program.
    EXPECT_EQ(text.find("\nafter\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Programs, StoppedProgramTest,
                         ::testing::Combine(::testing::Values(StoppedProgram{"apt-get", false, "INT", nullptr},
                                           StoppedProgram{"zypper", false, "ended", "zypper"},
                                           StoppedProgram{"yum", false, "ended", "yum"},
                                           StoppedProgram{"dnf", false, "ended", "dnf"},
                                           StoppedProgram{"up2date-nox", false, "ended", "up2date-nox"},
                                           StoppedProgram{"dpkg", false, "ended", "dpkg"},
                                           StoppedProgram{"rpm", false, "ended", "rpm"},
                                           StoppedProgram{"preinst", true, "ended", "dpkg"}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<StoppedProgram, bool>>& info) {
                             const StoppedProgram& row = std::get<0>(info.param);
                             std::string name = row.name;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name + (row.belowDpkg ? "BelowDpkg" : "") +
                                    (std::get<1>(info.param) ? "_ToolCommand" : "_AnyCommand");
                         });

}  // namespace packagetoolstop
