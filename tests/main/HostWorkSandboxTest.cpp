// What works on the package database, as the real program meets it on the host: processes that
// only look like a package tool, a package's own background job, an administrator's apt-get at
// its prompt, an administrator's dpkg in a slow postinst. The real program, apt-get and dpkg in
// the namespace helper, against the update source served on 127.0.0.1.
#include <sys/stat.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/OwedSetUpHost.h"
#include "support/SlowFixture.h"
#include "support/SlowScriptlet.h"
#include "support/PackageTree.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/WebModeRun.h"
#include "webui/WebUiTransport.h"
#include "webui/WebWizardHarness.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace hostwork {

namespace fs = std::filesystem;

using namespace testutil::owedsetuphost;
using testutil::count;
using testutil::slowfix::preinstRelease;
const std::string& postDone = testutil::slowfix::postActionDone;
const std::string slowfix = "Slow fixture 1.0";

// What the next run's wait and its end past the bound say of a package tool at work.
std::string lockedBy(const std::string& holder) {
    return "The package database is locked by " + holder + ". Waiting up to 2 minutes";
}
std::string stillWorksAfterTheBound(const std::string& holder) {
    return holder + " still works on the package database after 2 minutes. Nothing was changed: let it end, then run "
                    "the installation again.";
}
// The same end once the run has refreshed the package lists (a wizard does so before anything
// is chosen).
std::string stillWorksAfterTheListsRefresh(const std::string& holder) {
    return holder + " still works on the package database after 2 minutes. This run refreshed the package lists. "
                    "Nothing else was changed: let it end, then run the installation again.";
}
std::string notOurs(const std::string& name, pid_t pid) {
    return name + " (pid " + std::to_string(pid) + ", user root, not started by this installer)";
}
const std::string anEarlierRun = "an earlier run started it";
// How a left script is named.
const std::string toolEnded = "whose package tool has ended";

// Whether the run said that it waits for work on the host. A slow answer of the package
// database ("Waiting for dpkg-query to answer which packages are installed.", said on a busy
// machine) is no such wait.
bool saysItWaits(const std::string& said) {
    static const std::regex slowQuery("Waiting for [^\n]* to answer which packages are installed\\.");
    return contains(std::regex_replace(said, slowQuery, ""), "Waiting for");
}

// The one process of this kernel name; 0 where there is none or more than one.
pid_t onlyProcess(const std::string& name) {
    const testutil::RunResult found = testutil::shell("pgrep -x " + name);
    const std::vector<std::string> pids = testutil::splitLines(found.out);
    return found.status == 0 && pids.size() == 1 ? std::atoi(pids[0].c_str()) : 0;
}

std::string kernelName(pid_t pid) {
    std::string name = testutil::readFile("/proc/" + std::to_string(pid) + "/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

class HostWork : public testutil::OwedSetUpHost {};

// Nothing of what any process can show holds a run back: tail -f of dpkg's files as nobody,
// copies of sleep named dnf and apt-get run by nobody, a pid file of zypper's naming init. The
// install neither waits nor says it does, sets up what was owed and then its own release.
TEST_F(HostWork, ProcessesThatOnlyLookLikeAPackageToolHoldNothingBack) {
    plantAnOwedSetUpInPlace();
    testutil::writeFile(preinstRelease, "");
    const std::string copies = "/tmp/vn-harmless";
    fs::create_directories(copies);
    ::chmod(copies.c_str(), 0755);
    for (const char* name : {"dnf", "apt-get"}) {
        fs::copy_file("/bin/sleep", copies + "/" + name);
        ::chmod((copies + "/" + name).c_str(), 0755);
    }
    const std::vector<std::string> nobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    auto asNobody = [&](std::vector<std::string> argv) {
        argv.insert(argv.begin(), nobody.begin(), nobody.end());
        return argv;
    };
    testutil::Background tail(
        asNobody({"/usr/bin/tail", "-f", "/var/lib/dpkg/info/dpkg.list", "/var/lib/dpkg/info/dpkg.md5sums"}));
    testutil::Background dnf(asNobody({copies + "/dnf", "600"}));
    testutil::Background aptGet(asNobody({copies + "/apt-get", "600"}));
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            return kernelName(tail.pid()) == "tail" && kernelName(dnf.pid()) == "dnf" &&
                   kernelName(aptGet.pid()) == "apt-get";
        },
        30));
    testutil::writeFile("/run/zypp.pid", "1\n");

    // Should anything hold it back, the run says so within a second and ends.
    const testutil::RunResult run = runToTheEnd(commandLine(), {{"VN_EARLIER_RUN_WAIT_MS", "1000"}});
    const std::string said = run.out + run.err;
    EXPECT_EQ(run.status, 0) << said;
    EXPECT_FALSE(saysItWaits(said)) << said;
    EXPECT_FALSE(contains(said, "locked by")) << said;
    EXPECT_EQ(count(run.err, runningOwed(slowfix) + "\n" + owedDone(slowfix) + "\n"), 1u) << run.err;
    EXPECT_EQ(testutil::readFile(postDone), "post\npost\n") << "the owed set-up, then the release's own";
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    for (const testutil::Background* p : {&tail, &dnf, &aptGet}) EXPECT_TRUE(testutil::processAlive(p->pid()));
    fs::remove("/run/zypp.pid");
}

// A Debian host's package database is dpkg's: what the rpm family's tools leave is nothing there,
// whoever runs them. Root's programs named zypper and dnf, each named by its tool's pid file
// (zypper's, dnf's of the rpm database), and root's shell on a scriptlet file of rpm's, as rpm
// writes one (root's, mode 0600), with rpm's own lock free: the install neither waits nor says
// it does, and installs.
TEST_F(HostWork, TheRpmFamilysPidFilesAndScriptletsHoldNothingOnADebianHost) {
    plantAnOwedSetUpInPlace();
    testutil::writeFile(preinstRelease, "");
    const std::string copies = "/tmp/vn-rpm-family";
    fs::create_directories(copies);
    ::chmod(copies.c_str(), 0755);
    for (const char* name : {"zypper", "dnf"}) {
        fs::copy_file("/bin/sleep", copies + "/" + name);
        ::chmod((copies + "/" + name).c_str(), 0755);
    }
    const std::string scriptlet = "/var/tmp/rpm-tmp.Ab12Cd";
    fs::create_directories("/var/tmp");
    testutil::writeFile(scriptlet, "sleep 600\n");
    ::chmod(scriptlet.c_str(), 0600);
    testutil::Background zypper({copies + "/zypper", "600"});
    testutil::Background dnf({copies + "/dnf", "600"});
    testutil::Background shell({"/bin/sh", scriptlet, "1"});
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            return kernelName(zypper.pid()) == "zypper" && kernelName(dnf.pid()) == "dnf" &&
                   kernelName(shell.pid()) == "sh";
        },
        30));
    fs::create_directories("/run");
    fs::create_directories("/var/lib/dnf");
    testutil::writeFile("/run/zypp.pid", std::to_string(zypper.pid()) + "\n");
    testutil::writeFile("/var/lib/dnf/rpmdb_lock.pid", std::to_string(dnf.pid()) + "\n");

    // Should anything hold it back, the run says so within a second and ends.
    const testutil::RunResult run = runToTheEnd(commandLine(), {{"VN_EARLIER_RUN_WAIT_MS", "1000"}});
    const std::string said = run.out + run.err;
    EXPECT_EQ(run.status, 0) << said;
    EXPECT_FALSE(saysItWaits(said)) << said;
    EXPECT_FALSE(contains(said, "locked by")) << said;
    EXPECT_EQ(testutil::readFile(postDone), "post\npost\n") << "the owed set-up, then the release's own";
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    for (const testutil::Background* p : {&zypper, &dnf, &shell}) EXPECT_TRUE(testutil::processAlive(p->pid()));
    for (const char* gone : {"/run/zypp.pid", "/var/lib/dnf/rpmdb_lock.pid"}) fs::remove(gone);
    fs::remove(scriptlet);
}

// A postinst that leaves a job running in the background (a cache warmed, a service poked) and
// ends: the install ends with dpkg, not with the job, and the install after it, at once, while
// the job still works, neither waits for it nor says it does, and installs.
TEST_F(HostWork, APostinstsBackgroundJobHoldsNeitherItsInstallNorTheNext) {
    const std::string started = "/tmp/vn-bgjob.started", release = "/tmp/vn-bgjob.release",
                      ended = "/tmp/vn-bgjob.ended";
    for (const std::string& gone : {started, release, ended}) fs::remove(gone);
    testutil::writeFile(preinstRelease, "");
    pid_t job = 0;
    {
        webwizard::WizardProgram first(commandLine({"--install-everything"}, "bgfix", "products-bgjob.inf3"),
                                       environment(), "/");
        ASSERT_TRUE(testutil::waitUntil([&] { return first.ended(); }, 150))
            << "the install did not end while its postinst's job worked\n"
            << first.diagnostics();
        EXPECT_EQ(first.status, 0) << first.diagnostics();
        job = std::atoi(testutil::readFile(started).c_str());
        ASSERT_GT(job, 0);
        EXPECT_TRUE(testutil::processAlive(job)) << "the job ended before the install did";
        EXPECT_FALSE(saysItWaits(first.errorOutput())) << first.errorOutput();
    }
    EXPECT_EQ(dpkgState("vantrell-fixture-bgjob"), "ii 1.0-1");

    const testutil::RunResult next =
        runToTheEnd(commandLine({"--install-everything"}, "slowfix", "products-bgjob.inf3"),
                    {{"VN_EARLIER_RUN_WAIT_MS", "1000"}});
    EXPECT_EQ(next.status, 0) << next.out << next.err;
    EXPECT_FALSE(saysItWaits(next.out + next.err)) << next.out << next.err;
    EXPECT_FALSE(contains(next.out + next.err, "locked by")) << next.out << next.err;
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    EXPECT_TRUE(testutil::processAlive(job)) << "the job ended before the next install did";
    EXPECT_FALSE(fs::exists(ended));

    testutil::writeFile(release, "");
    EXPECT_TRUE(testutil::waitUntil([&] { return fs::exists(ended) && !testutil::processAlive(job); }, 30));
}

// A postinst that starts a job in the background and then fails ("( sleep 300; true ) &",
// exit 1): dpkg says the error and ends, its database at rest, while the job, which keeps the
// script's name and command line, works on. The install ends with dpkg, not with the job; the
// next one, whose completion of interrupted work runs the postinst again (and fails again, a
// second job left), neither waits for either job nor takes one for a script left by a killed
// package tool.
TEST_F(HostWork, AFailedPostinstsJobHoldsNeitherItsInstallNorTheNext) {
    const std::string started = "/tmp/vn-bgjob.started", release = "/tmp/vn-bgjob.release",
                      ended = "/tmp/vn-bgjob.ended", fail = "/tmp/vn-bgjob.fail";
    for (const std::string& gone : {started, release, ended}) fs::remove(gone);
    testutil::writeFile(fail, "");
    testutil::writeFile(preinstRelease, "");
    pid_t job = 0;
    {
        webwizard::WizardProgram first(commandLine({"--install-everything"}, "bgfix", "products-bgjob.inf3"),
                                       environment(), "/");
        ASSERT_TRUE(testutil::waitUntil([&] { return first.ended(); }, 120))
            << "the install did not end while its failed postinst's job worked\n"
            << first.diagnostics();
        EXPECT_NE(first.status, 0) << first.diagnostics();
        job = std::atoi(testutil::readFile(started).c_str());
        ASSERT_GT(job, 0);
        EXPECT_TRUE(testutil::processAlive(job)) << "the job ended before the install did";
        EXPECT_FALSE(saysItWaits(first.errorOutput() + first.output())) << first.diagnostics();
    }
    EXPECT_EQ(dpkgState("vantrell-fixture-bgjob"), "iF 1.0-1");

    {
        webwizard::WizardProgram next(commandLine({"--install-everything"}, "slowfix", "products-bgjob.inf3"),
                                      environment(), "/");
        ASSERT_TRUE(testutil::waitUntil([&] { return next.ended(); }, 120))
            << "the next install did not end while the jobs worked\n"
            << next.diagnostics();
        const std::string said = next.errorOutput() + next.output();
        EXPECT_FALSE(saysItWaits(said)) << said;
        EXPECT_FALSE(contains(said, "left by a package tool")) << said;
        EXPECT_FALSE(contains(said, "still at work")) << said;
    }
    EXPECT_TRUE(testutil::processAlive(job)) << "the job ended before the next install did";
    EXPECT_EQ(dpkgState("vantrell-fixture-bgjob"), "iF 1.0-1");

    testutil::writeFile(release, "");
    fs::remove(fail);
    EXPECT_TRUE(testutil::waitUntil([&] { return fs::exists(ended) && !testutil::processAlive(job); }, 30));
}

// An administrator's package whose postinst leaves a job and fails, and which has a postrm too
// (its scripts' files named alike to the kernel's 15 bytes), removed with dpkg -r: the job
// outlives the package, its script's file gone. The installs after it neither wait for the job
// nor fail on it.
TEST_F(HostWork, ARemovedPackagesPostinstJobHoldsNoLaterRunBack) {
    const std::string started = "/tmp/vn-forkjob.started", release = "/tmp/vn-forkjob.release";
    for (const std::string& gone : {started, release}) fs::remove(gone);
    const testutil::TempDir build;
    const std::string package = build / "pkg";
    fs::create_directories(package + "/DEBIAN");
    testutil::writeFile(package + "/DEBIAN/control",
                        "Package: vantrell-probe-forkjob\nVersion: 1.0\nArchitecture: all\n"
                        "Maintainer: Nobody <nobody@example.invalid>\nDescription: a postinst that leaves a job\n");
    testutil::writeFile(package + "/DEBIAN/postinst",
                        "#!/bin/sh\n( i=0; while [ ! -e " + release +
                            " ] && [ $i -lt 3000 ]; do sleep 0.1; i=$((i+1)); done ) &\necho $! >" + started +
                            "\nexit 1\n");
    testutil::writeFile(package + "/DEBIAN/postrm", "#!/bin/sh\nexit 0\n");
    for (const char* script : {"/DEBIAN/postinst", "/DEBIAN/postrm"}) ::chmod((package + script).c_str(), 0755);
    testutil::openModes(package);
    const std::string deb = build / "vantrell-probe-forkjob_1.0_all.deb";
    testutil::mustRun("dpkg-deb --root-owner-group -Zgzip --build " + package + " " + deb + " >/dev/null");
    EXPECT_NE(testutil::shell("dpkg -i " + deb + " >/dev/null 2>&1").status, 0);
    testutil::mustRun("dpkg -r vantrell-probe-forkjob >/dev/null 2>&1");
    EXPECT_EQ(dpkgState("vantrell-probe-forkjob"), "rc 1.0");
    const pid_t job = std::atoi(testutil::readFile(started).c_str());
    ASSERT_GT(job, 0);
    ASSERT_TRUE(testutil::processAlive(job));
    EXPECT_EQ(kernelName(job), "vantrell-probe-");
    testutil::writeFile(preinstRelease, "");

    for (int run = 0; run < 2; ++run) {
        const testutil::RunResult later = runToTheEnd(commandLine(), {{"VN_EARLIER_RUN_WAIT_MS", "1000"}});
        const std::string said = later.out + later.err;
        EXPECT_EQ(later.status, 0) << said;
        EXPECT_FALSE(saysItWaits(said)) << said;
        EXPECT_FALSE(contains(said, "left by a package tool")) << said;
    }
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    EXPECT_TRUE(testutil::processAlive(job)) << "the job ended before the runs did";
    testutil::writeFile(release, "");
    EXPECT_TRUE(testutil::waitUntil([&] { return !testutil::processAlive(job); }, 30));
}

// dpkg killed while the preinst of the package it installs works: apt-get fails and its command
// ends, but the preinst goes on alone below the command's middle process. The run waits for it
// no longer than its bound (shortened here), then ends, naming the script it waited for and
// never saying that nothing was changed, while the script still works.
TEST_F(HostWork, AScriptAKilledDpkgLeftBelowTheRunsCommandIsWaitedForOnlyUpToTheBound) {
    fs::remove(preinstRelease);
    fs::remove(testutil::slowfix::preinstStarted);
    std::map<std::string, std::string> env = environment();
    env["VN_EARLIER_RUN_WAIT_MS"] = "2000";
    webwizard::WizardProgram run(commandLine(), env, "/");
    ASSERT_TRUE(testutil::waitUntil([] { return fs::exists(testutil::slowfix::preinstStarted); }, 120))
        << run.diagnostics();
    const pid_t preinst = std::atoi(testutil::readFile(testutil::slowfix::preinstStarted).c_str());
    ASSERT_GT(preinst, 0);
    ASSERT_EQ(testutil::shell("pkill -9 -x dpkg").status, 0);
    ASSERT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 150)) << run.diagnostics();
    const bool scriptStillWorked = testutil::processAlive(preinst);
    const std::string said = run.output() + run.errorOutput();
    EXPECT_TRUE(scriptStillWorked) << "the run waited for the script's end\n" << said;
    EXPECT_NE(run.status, 0) << said;
    // Named as dpkg names the package: never "vantrell-fixture-slow:all".
    const std::string script = "preinst install of vantrell-fixture-slow (pid " + std::to_string(preinst) +
                               ", a maintainer script whose package tool has ended)";
    EXPECT_TRUE(contains(said, script + " still works")) << said;
    // Said once as the wait began, before its end past the bound.
    EXPECT_EQ(count(said, script + ", which still works below the command "), 1u) << said;
    EXPECT_LT(said.find(script + ", which still works below"), said.find(script + " still works")) << said;
    EXPECT_FALSE(contains(said, "Nothing was changed")) << said;
    testutil::writeFile(preinstRelease, "");
    EXPECT_TRUE(testutil::waitUntil([&] { return !testutil::processAlive(preinst); }, 60));
    testutil::mustRun("dpkg --configure -a >/dev/null 2>&1 || true");
}

// The same wait, within its bound: said while the run waits (not only once it is over), naming
// the script; once the script has ended, that the wait has ended, once, and the run goes on
// to its failed package step. The script (of tmp.ci/) is named by dpkg's words at the end of its
// environment, which holds the run's own before them: a few bytes, or 100 KB.
class ScriptBelowTheCommand : public HostWork, public ::testing::WithParamInterface<size_t> {};

TEST_P(ScriptBelowTheCommand, IsSaidAsItsWaitBeginsAndEnds) {
    fs::remove(preinstRelease);
    fs::remove(testutil::slowfix::preinstStarted);
    // The script works until it is released, however long the machine takes.
    testutil::writeFile(testutil::slowfix::preinstHold, "");
    std::map<std::string, std::string> env = environment();
    if (GetParam() > 0) env["VN_RUN_LARGE"] = std::string(GetParam(), 'x');
    webwizard::WizardProgram run(commandLine(), env, "/");
    ASSERT_TRUE(testutil::waitUntil([] { return fs::exists(testutil::slowfix::preinstStarted); }, 120))
        << run.diagnostics();
    const pid_t preinst = std::atoi(testutil::readFile(testutil::slowfix::preinstStarted).c_str());
    ASSERT_GT(preinst, 0);
    ASSERT_EQ(testutil::shell("pkill -9 -x dpkg").status, 0);
    // Named as dpkg names the package: never "vantrell-fixture-slow:all".
    const std::string script = "preinst install of vantrell-fixture-slow (pid " + std::to_string(preinst) +
                               ", a maintainer script whose package tool has ended)";
    const std::string waiting = script + ", which still works below the command ";
    EXPECT_TRUE(testutil::waitUntil([&] { return contains(run.output() + run.errorOutput(), waiting); }, 60))
        << run.diagnostics();
    EXPECT_FALSE(run.ended()) << "the wait was said only once it was over\n" << run.diagnostics();
    EXPECT_TRUE(testutil::processAlive(preinst));
    fs::remove(testutil::slowfix::preinstHold);
    testutil::writeFile(preinstRelease, "");
    ASSERT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 120)) << run.diagnostics();
    const std::string said = run.output() + run.errorOutput();
    EXPECT_FALSE(testutil::processAlive(preinst));
    EXPECT_NE(run.status, 0) << said;
    EXPECT_EQ(count(said, waiting), 1u) << said;
    const size_t end = said.find(script + " has ended; the run goes on.\n");
    EXPECT_NE(end, std::string::npos) << said;
    EXPECT_EQ(count(said, script + " has ended; the run goes on.\n"), 1u) << said;
    EXPECT_LT(said.find(waiting), end) << said;
    EXPECT_FALSE(contains(said, "still works after 2 minutes")) << said;
    testutil::mustRun("dpkg --configure -a >/dev/null 2>&1 || true");
}

INSTANTIATE_TEST_SUITE_P(Rows, ScriptBelowTheCommand, ::testing::Values(size_t(0), size_t(100000)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return info.param == 0 ? std::string("TheRunsOwnEnvironment")
                                                    : "After" + std::to_string(info.param) + "BytesOfTheRunsEnvironment";
                         });

// An administrator's apt-get install at its prompt holds dpkg's locks for as long as it asks.
// The command line waits for it, saying so once, and past the bound (shortened here) changes
// nothing and ends with its own failure naming it; the console wizard goes on at its start,
// saying that what earlier runs left undone waits for it, and at the installation waits and
// fails alike; so does the web wizard, its log saying so. Once the administrator has answered
// no, the same install sets up what was owed, once, and installs.
TEST_F(HostWork, AnAdministratorsAptGetAtItsPromptIsWaitedForThenTheRunGoesOn) {
    plantAnOwedSetUpInPlace();
    const std::string before = testutil::readFile(record);
    testutil::writeFile(preinstRelease, "");
    const std::string asked = "/tmp/vn-admin-apt.out";
    const std::unique_ptr<testutil::Background> started = aptGetAtItsPrompt(asked);
    ASSERT_FALSE(HasFailure());
    testutil::Background& admin = *started;
    const pid_t aptGet = onlyProcess("apt-get");
    ASSERT_GT(aptGet, 0);
    const std::string holder = notOurs("apt-get", aptGet);
    const std::map<std::string, std::string> shortBound = {{"VN_EARLIER_RUN_WAIT_MS", "1000"}};

    const testutil::RunResult line = runToTheEnd(commandLine(), shortBound);
    EXPECT_EQ(line.status, 1) << line.out << line.err;
    EXPECT_EQ(count(line.err, lockedBy(holder)), 1u) << line.err;
    EXPECT_EQ(count(line.out + line.err, "The package database is locked by "), 1u)
        << "one wait, one bound\n" << line.err;
    EXPECT_EQ(count(line.out, stillWorksAfterTheBound(holder) + "\n"), 1u) << line.out;
    EXPECT_TRUE(contains(line.out, "Please try installing packages again later.")) << line.out;
    EXPECT_FALSE(contains(line.out + line.err, "inoperable")) << line.out << line.err;
    EXPECT_FALSE(contains(line.out + line.err, "Could not get lock")) << line.out << line.err;
    EXPECT_FALSE(contains(line.out + line.err, anEarlierRun)) << line.out << line.err;
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "");
    EXPECT_FALSE(fs::exists(postDone));
    EXPECT_EQ(testutil::readFile(record), before);

    {
        const std::unique_ptr<testutil::TmuxSession> started = theConsoleWizard(shortBound);
        testutil::TmuxSession& wizard = *started;
        std::string missing = wizard.answer("Welcome to the Corvane", "");
        ASSERT_TRUE(missing.empty()) << missing;
        // A page of its own, its text wrapped at word boundaries.
        ASSERT_TRUE(wizard.waitForNext("Work of earlier runs", 60)) << wizard.screen();
        ASSERT_TRUE(wizard.waitForRead(60)) << wizard.screen();
        std::string page = wizard.screen();
        page = page.substr(page.rfind("Work of earlier runs"));
        page = std::regex_replace(page, std::regex("[ \n]+"), " ");
        EXPECT_TRUE(contains(page, holder + " works on the package database. What earlier runs left undone "
                                            "(interrupted package work, set-ups) waits for it: once you start "
                                            "the installation, it waits for it to end (at most 2 minutes)."))
            << wizard.screen();
        EXPECT_FALSE(contains(wizard.screen(), "locked by")) << "no wait at the start\n" << wizard.screen();
        wizard.pressKey("Enter");
        for (const char* page : {"Source of installation files", "Proxy server settings"}) {
            missing = wizard.answer(page, "");
            ASSERT_TRUE(missing.empty()) << missing;
        }
        missing = wizard.answer("Product versions", "3");
        ASSERT_TRUE(missing.empty()) << missing;
        missing = wizard.answer("Product versions", "");
        ASSERT_TRUE(missing.empty()) << missing;
        // The installation starts with what earlier runs left undone: it waits for the holder of
        // dpkg's lock, as the lock names it, and past the bound ends having changed nothing but the
        // package lists.
        missing = wizard.answer("Select the installation type for slowfix", "");
        ASSERT_TRUE(missing.empty()) << missing;
        const std::string lockHolder = "apt-get (pid " + std::to_string(aptGet) + ")";
        EXPECT_TRUE(wizard.waitForNext(lockedBy(lockHolder), 60)) << wizard.screen();
        // The closing error is wider than the terminal: broken at words.
        EXPECT_TRUE(wizard.waitForNextSaid(stillWorksAfterTheListsRefresh(lockHolder), 60)) << wizard.screen();
        EXPECT_EQ(wizard.waitForExit(60), 1) << wizard.screen();
        const std::string screen = wizard.screen();
        EXPECT_EQ(count(screen, lockedBy(lockHolder)), 1u) << screen;
        EXPECT_TRUE(contains(screen, "Please try installing packages again later.")) << screen;
        for (const std::string& never : {std::string("inoperable"), std::string("Could not get lock"), anEarlierRun,
                                         runningOwed(slowfix)})
            EXPECT_FALSE(contains(screen, never)) << never << "\n" << screen;
    }
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "");
    EXPECT_FALSE(fs::exists(postDone));
    EXPECT_EQ(testutil::readFile(record), before);

    // The web wizard: its pages go on at once, saying what waits for the tool; the installation
    // waits, naming it, and past the bound ends changing nothing but the package lists, its log
    // saying so.
    {
        const std::unique_ptr<webwizard::WizardProgram> started = startTheWebEngine("products-web.inf3", shortBound);
        webwizard::WizardProgram& engine = *started;
        const std::string releases = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
        EXPECT_TRUE(contains(releases, "slowfix-1.0")) << releases << engine.diagnostics();
        EXPECT_FALSE(contains(releases, "<waiting />")) << releases;
        EXPECT_TRUE(contains(releases, "<warning>" + holder + " works on the package database.")) << releases;
        const std::string progress = installTheSlowFixtureOnThePages(engine);
        EXPECT_TRUE(contains(progress, "failed")) << progress;
        const std::string log = WebUiTransport(0).request(testutil::webCommand("get_log", " size=\"100000\""));
        EXPECT_EQ(count(log, lockedBy(holder)), 1u) << log;
        // The failure heads the log, and the log says it where it came.
        EXPECT_EQ(log.find("===== The installation failed: =====&#x0A;" + stillWorksAfterTheListsRefresh(holder)),
                  log.find("<log>") + 5)
            << log;
        EXPECT_TRUE(contains(log, "Error: " + stillWorksAfterTheListsRefresh(holder))) << log;
        for (const std::string& never : {std::string("inoperable"), std::string("Could not get lock"), anEarlierRun,
                                         runningOwed(slowfix)})
            EXPECT_FALSE(contains(log, never)) << never << "\n" << log;
        EXPECT_TRUE(testutil::sendWebExit());
        EXPECT_TRUE(testutil::waitUntil([&] { return engine.ended(); }, 60)) << engine.diagnostics();
    }
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "");
    EXPECT_FALSE(fs::exists(postDone));
    EXPECT_EQ(testutil::readFile(record), before);

    // The administrator answers no: apt-get reads the end of its input.
    ASSERT_EQ(testutil::shell("pkill -x -P " + std::to_string(admin.pid()) + " sleep").status, 0);
    EXPECT_EQ(admin.readLine(60), "ended 1") << testutil::readFile(asked);
    const testutil::RunResult after = runToTheEnd(commandLine());
    EXPECT_EQ(after.status, 0) << after.out << after.err;
    EXPECT_EQ(count(after.err, runningOwed(slowfix) + "\n" + owedDone(slowfix) + "\n"), 1u) << after.err;
    EXPECT_FALSE(contains(after.err, "locked by")) << after.err;
    EXPECT_EQ(testutil::readFile(postDone), "post\npost\n") << "the owed set-up, then the release's own";
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    EXPECT_EQ(dpkgState("vantrell-fixture-addon"), "") << "the administrator said no";
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    fs::remove("/etc/apt/sources.list.d/unrelated.list");
}

// An administrator completes an unpacked package by hand (dpkg --configure -a) and its postinst
// takes its time: dpkg holds its lock the while, and the install started meanwhile waits for
// dpkg as a package tool at work, never as work of an earlier run of its own, and goes on
// once dpkg has ended.
TEST_F(HostWork, AnAdministratorsDpkgConfigureInASlowPostinstIsWaitedForAsAPackageTool) {
    const std::string started = "/tmp/vn-slowpost.started", release = "/tmp/vn-slowpost.release";
    for (const std::string& gone : {started, release}) fs::remove(gone);
    const testutil::TempDir build;
    const std::string package = build / "pkg";
    fs::create_directories(package + "/DEBIAN");
    testutil::writeFile(package + "/DEBIAN/control",
                        "Package: vantrell-probe-slowpost\nVersion: 1.0\nArchitecture: all\n"
                        "Maintainer: Nobody <nobody@example.invalid>\nDescription: a slow postinst\n");
    testutil::writeFile(package + "/DEBIAN/postinst",
                        "#!/bin/sh\ntouch " + started + "\ni=0\nwhile [ ! -e " + release +
                            " ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i+1)); done\n");
    ::chmod((package + "/DEBIAN/postinst").c_str(), 0755);
    testutil::openModes(package);
    const std::string deb = build / "vantrell-probe-slowpost_1.0_all.deb";
    testutil::mustRun("dpkg-deb --root-owner-group -Zgzip --build " + package + " " + deb + " >/dev/null");
    testutil::mustRun("dpkg --unpack " + deb + " >/dev/null");
    EXPECT_EQ(dpkgState("vantrell-probe-slowpost"), "iU 1.0");
    testutil::Background configure({"/bin/sh", "-c", "dpkg --configure -a >/dev/null 2>&1; echo ended $?"});
    ASSERT_TRUE(testutil::waitUntil([&] { return fs::exists(started); }, 60));
    const pid_t dpkg = onlyProcess("dpkg");
    ASSERT_GT(dpkg, 0);
    testutil::writeFile(preinstRelease, "");

    webwizard::WizardProgram run(commandLine(), environment(), "/");
    EXPECT_TRUE(testutil::waitUntil([&] { return contains(run.errorOutput(), lockedBy(notOurs("dpkg", dpkg))); }, 60))
        << run.diagnostics();
    EXPECT_FALSE(run.ended()) << run.diagnostics();
    testutil::writeFile(release, "");
    EXPECT_EQ(configure.readLine(60), "ended 0");
    ASSERT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 180)) << run.diagnostics();
    EXPECT_EQ(run.status, 0) << run.diagnostics();
    EXPECT_EQ(count(run.errorOutput(), lockedBy(notOurs("dpkg", dpkg))), 1u) << run.errorOutput();
    EXPECT_FALSE(contains(run.errorOutput() + run.output(), anEarlierRun)) << run.diagnostics();
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    EXPECT_EQ(dpkgState("vantrell-probe-slowpost"), "ii 1.0");
}

// A maintainer script that a killed dpkg left working, staged with the real dpkg as an
// administrator meets it, then whatever else writes dpkg's database, then the product's install.
namespace left {

const std::string postinstLog = "/tmp/vn-left-postinst.log";
const std::string postinstRelease = "/tmp/vn-left-postinst.release";
// Where it exists, the postinst execs the interpreter it names on itself before it works.
const std::string postinstReexec = "/tmp/vn-left-postinst.reexec";
// Where it exists, the postinst starts a copy of itself with its own words ("nohup "$0" "$@"
// &") and fails: dpkg ends, not killed, while the copy works.
const std::string postinstCopy = "/tmp/vn-left-postinst.copy";

// Where dpkg is killed: in the postinst of a copy of slowfix's package (its file in info/), the
// same copy's postinst once it has exec'd an interpreter on itself ("exec /bin/bash "$0" "$@"",
// "exec /bin/sh ..."), or reached through "#!/usr/bin/env sh", or in the preinst of slowfix's
// own package (its file in tmp.ci/, the package half installed). Or nowhere: the postinst's copy
// of itself works on after dpkg's own end.
enum class KilledIn { postinst, postinstThroughBash, postinstThroughSh, postinstThroughEnvSh, preinst, notKilledCopy };
// What writes dpkg's database after the kill, and folds the killed dpkg's journal into it.
enum class Then { nothing, aptMarkHold, setSelections, configureAnother, installUnrelated };
// How the administrator's dpkg was started: plainly; told its database's directory as
// "/var/lib/dpkg/", by its option or by its variable (dpkg keeps the directory as it was given,
// and names the script's file "/var/lib/dpkg//info/..."); with 100 KB of the caller's own
// environment, which comes before the words dpkg adds for its script; told its database's
// directory through a symbolic link ("/tmp/dpkgdb/info/..."); or told the install directory "/",
// which dpkg takes off the script's path and runs it from "/" ("var/lib/dpkg/info/...").
enum class Dpkg { plain, adminDirOption, adminDirVariable, largeEnvironment, adminDirLink, instDirRoot };

// The link to dpkg's database that Dpkg::adminDirLink gives dpkg.
const std::string linkedAdminDir = "/tmp/dpkgdb";

struct Row {
    const char* title;
    KilledIn in;
    Then then;
    Dpkg dpkg = Dpkg::plain;
};

// The administrator's command line that installs `archive` as `how` says.
std::string dpkgInstall(Dpkg how, const std::string& archive) {
    switch (how) {
        case Dpkg::plain: break;
        case Dpkg::adminDirOption: return "dpkg --admindir=/var/lib/dpkg/ -i " + archive;
        case Dpkg::adminDirVariable: return "DPKG_ADMINDIR=/var/lib/dpkg/ dpkg -i " + archive;
        case Dpkg::largeEnvironment:
            return "VN_LEFT_LARGE=\"$(head -c 100000 /dev/zero | tr '\\0' x)\" dpkg -i " + archive;
        case Dpkg::adminDirLink:
            return "rm -f " + linkedAdminDir + " && ln -s /var/lib/dpkg " + linkedAdminDir + " && dpkg --admindir=" +
                   linkedAdminDir + " -i " + archive;
        case Dpkg::instDirRoot: return "dpkg --instdir=/ -i " + archive;
    }
    return "dpkg -i " + archive;
}

// The directory of dpkg's scripts as the command line of a script that `how`'s dpkg starts
// names it.
std::string infoAsNamed(Dpkg how) {
    switch (how) {
        case Dpkg::adminDirOption:
        case Dpkg::adminDirVariable: return "/var/lib/dpkg//info/";
        case Dpkg::adminDirLink: return linkedAdminDir + "/info/";
        case Dpkg::instDirRoot: return "var/lib/dpkg/info/";
        default: return "/var/lib/dpkg/info/";
    }
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.title; }

// A package of the test's own, of Architecture all, with a postinst of `postinst` where given:
// its archive's path.
std::string probePackage(const testutil::TempDir& dir, const std::string& name, const std::string& postinst = "") {
    const std::string tree = dir / name;
    fs::create_directories(tree + "/DEBIAN");
    testutil::writeFile(tree + "/DEBIAN/control", "Package: " + name +
                                                      "\nVersion: 1.0\nArchitecture: all\n"
                                                      "Maintainer: Nobody <nobody@example.invalid>\nDescription: a probe\n");
    if (!postinst.empty()) {
        testutil::writeFile(tree + "/DEBIAN/postinst", "#!/bin/sh\n" + postinst);
        ::chmod((tree + "/DEBIAN/postinst").c_str(), 0755);
    }
    testutil::openModes(tree);
    const std::string deb = dir / (name + "_1.0_all.deb");
    testutil::mustRun("dpkg-deb --root-owner-group -Zgzip --build " + tree + " " + deb + " >/dev/null");
    return deb;
}

// The body of a postinst that notes "start PID" in postinstLog, works until postinstRelease
// exists, then notes "end PID" (where postinstReexec exists, it execs the interpreter it names on
// itself first, keeping its pid; where postinstCopy exists, it starts a copy of itself that does
// the work, and fails).
std::string longPostinst() {
    return "[ -n \"$VN_LEFT_REEXEC\" ] || [ ! -e " + postinstReexec +
           " ] || VN_LEFT_REEXEC=1 exec \"$(cat " + postinstReexec + ")\" \"$0\" \"$@\"\n"
           "if [ -z \"$VN_LEFT_COPY\" ] && [ -e " + postinstCopy + " ]; then\n"
           "  VN_LEFT_COPY=1 nohup \"$0\" \"$@\" </dev/null >/dev/null 2>&1 &\n"
           "  exit 1\n"
           "fi\n"
           "echo \"start $$\" >>" + postinstLog + "\n"
           "while [ ! -e " + postinstRelease + " ]; do sleep 0.1; done\n"
           "echo \"end $$\" >>" + postinstLog + "\n";
}

// slowfix's package, vantrell-fixture-slow 1.0-1 from the source's `root`, rebuilt in `dir` with
// the same name and version and longPostinst() after the line `shebang`.
std::string slowCopyWithALongPostinst(const std::string& root, const testutil::TempDir& dir,
                                      const std::string& shebang = "#!/bin/sh") {
    const std::string tree = dir / "slow-copy";
    testutil::mustRun("dpkg-deb -R " + root + testutil::slowfix::slowArchive + " " + tree);
    testutil::writeFile(tree + "/DEBIAN/postinst", shebang + "\n" + longPostinst());
    ::chmod((tree + "/DEBIAN/postinst").c_str(), 0755);
    testutil::openModes(tree);
    const std::string deb = dir / "slow-copy.deb";
    testutil::mustRun("dpkg-deb --root-owner-group -Zgzip --build " + tree + " " + deb + " >/dev/null");
    return deb;
}

// The pid of the first "start PID" line of the log file `log`; 0 where none yet.
pid_t firstStarted(const std::string& log) { return testutil::firstStartedIn(testutil::readFile(log)); }

class LeftScript : public testutil::OwedSetUpHost, public ::testing::WithParamInterface<Row> {};

// dpkg -i of the product's base package, dpkg SIGKILLed while its script works (the package half
// configured or half installed, the script working on alone), then an administrator's write of
// dpkg's database that folds the killed dpkg's journal into it (or none), then the product's
// install: the install waits for the script, naming it, and goes on once it has ended; dpkg's
// completion runs the script again only then, and the script's own log shows one copy at a time.
TEST_P(LeftScript, IsWaitedForWhateverWroteTheDatabaseSince) {
    const Row& row = GetParam();
    using testutil::slowfix::preinstHold;
    using testutil::slowfix::preinstLog;
    const testutil::TempDir build;
    for (const std::string& gone : {postinstLog, postinstRelease, postinstReexec, postinstCopy, preinstHold, preinstLog})
        fs::remove(gone);
    const std::string other = probePackage(build, "vantrell-probe-other");
    const std::string unrelated = probePackage(build, "vantrell-probe-unrelated");
    testutil::mustRun(std::string(row.then == Then::configureAnother ? "dpkg --unpack " : "dpkg -i ") + other +
                      " >/dev/null");
    ASSERT_FALSE(HasFailure());

    const bool preinst = row.in == KilledIn::preinst;
    const std::string log = preinst ? preinstLog : postinstLog;
    if (preinst) {
        testutil::writeFile(preinstHold, "");
    } else {
        testutil::writeFile(preinstRelease, "");
        if (row.in == KilledIn::postinstThroughBash) testutil::writeFile(postinstReexec, "/bin/bash");
        if (row.in == KilledIn::postinstThroughSh) testutil::writeFile(postinstReexec, "/bin/sh");
        if (row.in == KilledIn::notKilledCopy) testutil::writeFile(postinstCopy, "");
    }
    const std::string archive =
        preinst ? root + testutil::slowfix::slowArchive
                : slowCopyWithALongPostinst(root, build,
                                            row.in == KilledIn::postinstThroughEnvSh ? "#!/usr/bin/env sh" : "#!/bin/sh");
    ASSERT_FALSE(HasFailure());
    testutil::Background admin({"/bin/sh", "-c", dpkgInstall(row.dpkg, archive) + " >/dev/null 2>&1; echo ended $?"});
    ASSERT_TRUE(testutil::waitUntil([&] { return firstStarted(log) > 0; }, 60)) << testutil::readFile(log);
    const pid_t script = firstStarted(log);
    if (row.in == KilledIn::notKilledCopy) {
        EXPECT_EQ(admin.readLine(60), "ended 1");
    } else {
        ASSERT_EQ(testutil::shell("pkill -9 -x dpkg").status, 0);
        EXPECT_EQ(admin.readLine(60), "ended 137");
    }
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), preinst ? "iHR1.0-1" : "iF 1.0-1");
    ASSERT_TRUE(testutil::processAlive(script));
    const bool throughSh = row.in == KilledIn::postinstThroughSh || row.in == KilledIn::postinstThroughEnvSh;
    EXPECT_EQ(kernelName(script), row.in == KilledIn::postinstThroughBash ? "bash"
                                  : throughSh                             ? "sh"
                                  : preinst                               ? "preinst"
                                                                          : "vantrell-fixtur");
    // As the process shows itself: its interpreter, the script's file, dpkg's action.
    if (throughSh || (row.in == KilledIn::postinst && row.dpkg != Dpkg::plain)) {
        const std::string line = std::string(row.in == KilledIn::postinstThroughEnvSh ? "sh" : "/bin/sh") + '\0' +
                                 infoAsNamed(row.dpkg) + "vantrell-fixture-slow.postinst" + '\0' + "configure" + '\0';
        EXPECT_EQ(testutil::readFile("/proc/" + std::to_string(script) + "/cmdline").substr(0, line.size()), line);
    }
    // dpkg runs the scripts of an install directory from that directory.
    if (row.dpkg == Dpkg::instDirRoot) {
        EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(script) + "/cwd"), "/");
    }
    // dpkg's words for its script come after the caller's own environment.
    if (row.dpkg == Dpkg::largeEnvironment) {
        const std::string environment = testutil::readFile("/proc/" + std::to_string(script) + "/environ");
        EXPECT_GT(environment.find("DPKG_MAINTSCRIPT_NAME=postinst"), 100000u) << environment.size();
        EXPECT_NE(environment.find("DPKG_MAINTSCRIPT_NAME=postinst"), std::string::npos);
    }

    switch (row.then) {
        case Then::nothing: break;
        case Then::aptMarkHold: testutil::mustRun("apt-mark hold vantrell-probe-other >/dev/null"); break;
        case Then::setSelections:
            testutil::mustRun("echo 'vantrell-probe-other install' | dpkg --set-selections");
            break;
        case Then::configureAnother: testutil::mustRun("dpkg --configure vantrell-probe-other >/dev/null"); break;
        case Then::installUnrelated: testutil::mustRun("dpkg -i " + unrelated + " >/dev/null"); break;
    }
    if (row.then != Then::nothing) {
        EXPECT_TRUE(fs::is_empty("/var/lib/dpkg/updates")) << "the write folded the killed dpkg's journal";
    }
    EXPECT_EQ(fs::exists("/var/lib/dpkg/tmp.ci"), preinst && row.then != Then::installUnrelated);
    ASSERT_TRUE(testutil::processAlive(script));

    const std::string named = std::string(preinst ? "preinst install" : "postinst configure") +
                              " of vantrell-fixture-slow (pid " + std::to_string(script) +
                              ", a maintainer script whose package tool has ended)";
    const std::string waiting = "Waiting for " + named + " to end.";
    webwizard::WizardProgram run(commandLine(), environment(), "/");
    const auto said = [&] { return run.output() + run.errorOutput(); };
    // Waits for the wait's line; a second copy of the script, or the run's end, ends the look too.
    EXPECT_TRUE(testutil::waitUntil(
        [&] { return contains(said(), waiting) || count(testutil::readFile(log), "start ") > 1 || run.ended(); }, 120))
        << run.diagnostics();
    EXPECT_TRUE(contains(said(), waiting)) << said() << "\nthe script's log:\n" << testutil::readFile(log);
    EXPECT_EQ(count(testutil::readFile(log), "start "), 1u) << testutil::readFile(log);
    EXPECT_FALSE(run.ended()) << run.diagnostics();
    // The script ends (the completion's postinst then starts no copy of itself).
    fs::remove(preinstHold);
    fs::remove(postinstCopy);
    testutil::writeFile(preinstRelease, "");
    testutil::writeFile(postinstRelease, "");
    ASSERT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 240)) << run.diagnostics();
    EXPECT_EQ(run.status, 0) << said();
    // What the run said and the script's log, in the test's report.
    RecordProperty("said", said());
    RecordProperty("script_log", testutil::readFile(log));
    EXPECT_EQ(count(said(), waiting), 1u) << said();
    EXPECT_EQ(count(said(), "The wait for " + named + " has ended; the run goes on."), 1u) << said();
    EXPECT_TRUE(contains(said(), "The packages were installed successfully.")) << run.diagnostics();
    // The killed one, then the completion's (the preinst: the reinstall's of the source's archive).
    EXPECT_EQ(testutil::runsOneAtATime(testutil::readFile(log)), 2) << testutil::readFile(log);
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LeftScript,
    ::testing::Values(
        Row{"a postinst, then apt-mark hold of another package", KilledIn::postinst, Then::aptMarkHold},
        Row{"a postinst, then dpkg --set-selections", KilledIn::postinst, Then::setSelections},
        Row{"a postinst, then dpkg --configure of another package", KilledIn::postinst, Then::configureAnother},
        Row{"a postinst, then dpkg -i of an unrelated package", KilledIn::postinst, Then::installUnrelated},
        Row{"a postinst through bash, then apt-mark hold of another package", KilledIn::postinstThroughBash,
            Then::aptMarkHold},
        Row{"a postinst that execs sh on itself, nothing written since", KilledIn::postinstThroughSh, Then::nothing},
        Row{"a postinst through env sh, nothing written since", KilledIn::postinstThroughEnvSh, Then::nothing},
        Row{"a postinst's copy of itself after dpkg's own end", KilledIn::notKilledCopy, Then::nothing},
        Row{"a preinst of tmp.ci, nothing written since", KilledIn::preinst, Then::nothing},
        Row{"a preinst of tmp.ci, then apt-mark hold of another package", KilledIn::preinst, Then::aptMarkHold},
        Row{"a preinst of tmp.ci, then dpkg -i of an unrelated package", KilledIn::preinst, Then::installUnrelated},
        Row{"a postinst of dpkg told its directory by --admindir with a slash after it", KilledIn::postinst,
            Then::nothing, Dpkg::adminDirOption},
        Row{"a postinst through env sh of dpkg told its directory by --admindir with a slash after it",
            KilledIn::postinstThroughEnvSh, Then::nothing, Dpkg::adminDirOption},
        Row{"a postinst of dpkg told its directory by DPKG_ADMINDIR with a slash after it", KilledIn::postinst,
            Then::nothing, Dpkg::adminDirVariable},
        Row{"a postinst of dpkg started with 100 KB of environment", KilledIn::postinst, Then::nothing,
            Dpkg::largeEnvironment},
        Row{"a postinst through env sh of dpkg started with 100 KB of environment", KilledIn::postinstThroughEnvSh,
            Then::nothing, Dpkg::largeEnvironment},
        Row{"a postinst of dpkg told its directory through a symbolic link", KilledIn::postinst, Then::nothing,
            Dpkg::adminDirLink},
        Row{"a postinst through env sh of dpkg told its directory through a symbolic link",
            KilledIn::postinstThroughEnvSh, Then::nothing, Dpkg::adminDirLink},
        Row{"a postinst of dpkg told the install directory slash", KilledIn::postinst, Then::nothing,
            Dpkg::instDirRoot},
        Row{"a postinst through env sh of dpkg told the install directory slash", KilledIn::postinstThroughEnvSh,
            Then::nothing, Dpkg::instDirRoot}),
    [](const ::testing::TestParamInfo<Row>& info) { return testutil::testNameOf(info.param.title); });

// A look-alike of a left postinst: root's "/bin/sh /var/lib/dpkg/L/../info/P.postinst configure",
// dpkg's words for P's postinst exported, P unpacked and not configured, where L is a link to a
// directory elsewhere. The kernel runs "/tmp/vn-lookalike/info/P.postinst", no file of dpkg's,
// whatever the text of the path says: it holds nothing back, and the install completes P and
// goes on without a wait (a short bound: a wait would end the run with nothing changed).
TEST_F(HostWork, ALookAlikeOfALeftScriptThroughALinkHoldsNothing) {
    const std::string elsewhere = "/tmp/vn-lookalike";
    const std::string link = "/var/lib/dpkg/L";
    const std::string log = elsewhere + "/log";
    const std::string release = elsewhere + "/release";
    fs::remove_all(elsewhere);
    fs::remove(link);
    fs::create_directories(elsewhere + "/sub");
    fs::create_directories(elsewhere + "/info");
    fs::create_symlink(elsewhere + "/sub", link);
    const std::string file = elsewhere + "/info/vantrell-fixture-slow.postinst";
    testutil::writeFile(file, "echo \"start $$\" >>" + log + "\nwhile [ ! -e " + release +
                                  " ]; do sleep 0.1; done\necho \"end $$\" >>" + log + "\n");
    testutil::writeFile(preinstRelease, "");
    testutil::mustRun("dpkg --unpack " + root + testutil::slowfix::slowArchive + " >/dev/null 2>&1");
    ASSERT_EQ(dpkgState("vantrell-fixture-slow"), "iU 1.0-1");
    testutil::shell("( DPKG_MAINTSCRIPT_NAME=postinst DPKG_MAINTSCRIPT_PACKAGE=vantrell-fixture-slow "
                    "DPKG_MAINTSCRIPT_ARCH=all setsid /bin/sh " + link +
                    "/../info/vantrell-fixture-slow.postinst configure </dev/null >/dev/null 2>&1 & )");
    ASSERT_TRUE(testutil::waitUntil([&] { return testutil::firstStartedIn(testutil::readFile(log)) > 0; }, 60));
    const pid_t lookAlike = testutil::firstStartedIn(testutil::readFile(log));
    EXPECT_EQ(kernelName(lookAlike), "sh");

    std::map<std::string, std::string> env = environment();
    env["VN_EARLIER_RUN_WAIT_MS"] = "5000";
    webwizard::WizardProgram run(commandLine(), env, "/");
    ASSERT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 240)) << run.diagnostics();
    const std::string said = run.output() + run.errorOutput();
    RecordProperty("said", said);
    EXPECT_EQ(run.status, 0) << said;
    EXPECT_FALSE(saysItWaits(said)) << said;
    EXPECT_TRUE(contains(said, "The packages were installed successfully.")) << said;
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    EXPECT_TRUE(testutil::processAlive(lookAlike));
    testutil::writeFile(release, "");
    EXPECT_TRUE(testutil::waitUntil([&] { return !testutil::processAlive(lookAlike); }, 60));
    fs::remove(link);
}

}  // namespace left

// A script that a killed dpkg left while the run is under way, its start's wait and completion
// over (here while it refreshes the package lists). apt-get, whose dpkg configures what is
// pending, would run it again beside itself; and where nothing wrote dpkg's database since, the
// killed dpkg's journal makes apt refuse to install at all ("dpkg was interrupted"). The package
// step waits for the script, naming it, then completes what the killed dpkg left, as the run's
// start does, and installs: the script's own log shows one copy at a time. A script that ended
// before the package step looked is no wait, but the journal it left is completed all the same.
struct LateRow {
    const char* title;
    // An administrator's write of dpkg's database after the kill, which folds the killed dpkg's
    // journal into it.
    bool writtenSince;
    // The script ends before the run goes on from its refresh of the package lists.
    bool endsBefore;
};

void PrintTo(const LateRow& row, std::ostream* out) { *out << row.title; }

class ScriptLeftWhileTheRunIsUnderWay : public HostWork, public ::testing::WithParamInterface<LateRow> {};

TEST_P(ScriptLeftWhileTheRunIsUnderWay, IsWaitedForAndCompletedBeforeThePackageStep) {
    const LateRow& row = GetParam();
    const std::string listsRelease = "/tmp/vn-lists.release";
    for (const std::string& gone : {listsRelease, left::postinstLog, left::postinstRelease}) fs::remove(gone);
    server.reset(new testutil::HttpServer(root, {"--answer-when", "*InRelease=" + listsRelease}));
    testutil::writeFile(preinstRelease, "");
    const testutil::TempDir build;
    const std::string deb = left::probePackage(build, "vantrell-probe-late", left::longPostinst());
    ASSERT_FALSE(HasFailure());
    webwizard::WizardProgram run(commandLine(), environment(), "/");
    const auto refreshing = [&] {
        for (const std::string& path : server->requestedPaths())
            if (path.size() > 9 && path.compare(path.size() - 9, 9, "InRelease") == 0) return true;
        return false;
    };
    ASSERT_TRUE(testutil::waitUntil(refreshing, 120)) << run.diagnostics();
    testutil::Background admin({"/bin/sh", "-c", "dpkg -i " + deb + " >/dev/null 2>&1; echo ended $?"});
    ASSERT_TRUE(testutil::waitUntil([&] { return left::firstStarted(left::postinstLog) > 0; }, 60));
    const pid_t script = left::firstStarted(left::postinstLog);
    ASSERT_EQ(testutil::shell("pkill -9 -x dpkg").status, 0);
    EXPECT_EQ(admin.readLine(60), "ended 137");
    EXPECT_EQ(dpkgState("vantrell-probe-late"), "iF 1.0");
    if (row.writtenSince) testutil::mustRun("echo 'vantrell-probe-late install' | dpkg --set-selections");
    EXPECT_EQ(fs::is_empty("/var/lib/dpkg/updates"), row.writtenSince);
    if (row.endsBefore) {
        testutil::writeFile(left::postinstRelease, "");
        ASSERT_TRUE(testutil::waitUntil([&] { return !testutil::processAlive(script); }, 60));
    }
    testutil::writeFile(listsRelease, "");

    const std::string named = "postinst configure of vantrell-probe-late (pid " + std::to_string(script) +
                              ", a maintainer script whose package tool has ended)";
    const std::string ended = "The wait for " + named + " has ended; the run goes on.";
    const auto said = [&] { return run.output() + run.errorOutput(); };
    const auto log = [] { return testutil::readFile(left::postinstLog); };
    if (!row.endsBefore) {
        EXPECT_TRUE(testutil::waitUntil(
            [&] { return contains(said(), "Waiting for " + named) || count(log(), "start ") > 1 || run.ended(); },
            120))
            << run.diagnostics();
        EXPECT_EQ(count(said(), "Waiting for " + named + " to end."), 1u) << said() << "\nthe script's log:\n" << log();
        EXPECT_EQ(count(log(), "start "), 1u) << log();
        EXPECT_FALSE(run.ended()) << run.diagnostics();
        testutil::writeFile(left::postinstRelease, "");
    }
    ASSERT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 240)) << run.diagnostics();
    EXPECT_EQ(run.status, 0) << run.diagnostics();
    EXPECT_EQ(count(said(), ended), row.endsBefore ? 0u : 1u) << said();
    EXPECT_FALSE(contains(said(), "dpkg was interrupted")) << said();
    if (!row.writtenSince) {
        // What the killed dpkg left, completed before apt-get (once the wait has ended), named as
        // the completion takes it in: left meanwhile, after the run's own completion.
        const size_t completing =
            said().find("An interrupted package installation is being completed: vantrell-probe-late.");
        EXPECT_NE(completing, std::string::npos) << said();
        if (!row.endsBefore) {
            EXPECT_LT(said().find(ended), completing) << said();
        }
    }
    // The killed one, then the one that dpkg's completion (or apt-get's dpkg) ran with what was
    // pending.
    EXPECT_EQ(testutil::runsOneAtATime(log()), 2) << log();
    EXPECT_EQ(dpkgState("vantrell-probe-late"), "ii 1.0");
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, ScriptLeftWhileTheRunIsUnderWay,
                         ::testing::Values(LateRow{"dpkg's database written since", true, false},
                                           LateRow{"nothing written since", false, false},
                                           LateRow{"nothing written since, the script ended before", false, true}),
                         [](const ::testing::TestParamInfo<LateRow>& info) {
                             return testutil::testNameOf(info.param.title);
                         });

// What a failed postinst leaves working in the background, started as its line says: a job busy
// in a fork of its own ("( while :; do :; done ) &"), keeping the script's name and command line;
// a copy of the script started with a word dpkg never passes it ("setsid "$0" daemon &"), exec'd,
// named and shown as the script is but for that word.
struct JobRow {
    const char* title;
    const char* start;
};

void PrintTo(const JobRow& row, std::ostream* out) { *out << row.title; }

class FailedPostinstsJob : public HostWork, public ::testing::WithParamInterface<JobRow> {};

// The postinst starts its job and fails: dpkg ends, the package half configured, the job works
// on. The next install neither waits for it nor takes it for a script whose tool has ended: its
// completion configures the package (the postinst leaving another job, and succeeding) and it
// installs.
TEST_P(FailedPostinstsJob, HoldsNothingBack) {
    const JobRow& row = GetParam();
    const std::string pids = "/tmp/vn-busy.pids", fail = "/tmp/vn-busy.fail";
    fs::remove(pids);
    const testutil::TempDir build;
    const std::string deb = left::probePackage(build, "vantrell-probe-busy",
                                               "[ \"$1\" != daemon ] || while :; do sleep 1; done\n" +
                                                   std::string(row.start) + "\necho $! >>" + pids + "\n[ ! -e " +
                                                   fail + " ]\n");
    // The jobs go whatever the test's end.
    struct Jobs {
        std::string file;
        ~Jobs() { testutil::shell("kill -9 $(cat " + file + ") 2>/dev/null"); }
    } jobs{pids};
    ASSERT_FALSE(HasFailure());
    testutil::writeFile(fail, "");
    EXPECT_NE(testutil::shell("dpkg -i " + deb + " >/dev/null 2>&1").status, 0);
    EXPECT_EQ(dpkgState("vantrell-probe-busy"), "iF 1.0");
    const pid_t job = std::atoi(testutil::readFile(pids).c_str());
    ASSERT_GT(job, 0);
    ASSERT_TRUE(testutil::processAlive(job));
    EXPECT_EQ(kernelName(job), "vantrell-probe-");
    fs::remove(fail);
    testutil::writeFile(preinstRelease, "");

    // Should anything hold it back, the run says so within a second and ends.
    const testutil::RunResult next = runToTheEnd(commandLine(), {{"VN_EARLIER_RUN_WAIT_MS", "1000"}});
    const std::string said = next.out + next.err;
    EXPECT_EQ(next.status, 0) << said;
    EXPECT_FALSE(saysItWaits(said)) << said;
    EXPECT_FALSE(contains(said, "left by a package tool")) << said;
    EXPECT_EQ(dpkgState("vantrell-probe-busy"), "ii 1.0");
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_TRUE(testutil::processAlive(job)) << "the job ended before the install did";
    EXPECT_EQ(testutil::splitLines(testutil::readFile(pids)).size(), 2u) << "the completion's postinst left one more";
}

INSTANTIATE_TEST_SUITE_P(Rows, FailedPostinstsJob,
                         ::testing::Values(JobRow{"a busy job of its own", "( while :; do :; done ) &"},
                                           JobRow{"a copy of itself started with daemon",
                                                  "setsid \"$0\" daemon </dev/null >/dev/null 2>&1 &"}),
                         [](const ::testing::TestParamInfo<JobRow>& info) {
                             return testutil::testNameOf(info.param.title);
                         });

}  // namespace hostwork
