// The package step succeeded when the package database says so, not when its tool ended with 0.
// The real program, apt-get and dpkg in the namespace helper, against the update source (served
// on 127.0.0.1): the preinst of slowfix's one package works until the test lets it go, and the
// POST action of its one component appends a line to a file.
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/OwedSetUpHost.h"
#include "support/RpmFixtures.h"
#include "support/SlowFixture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "webui/WebWizardHarness.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace packagestepverdict {

namespace fs = std::filesystem;
namespace slow = testutil::slowfix;
using webwizard::contains;

// The record of owed set-ups of root, who runs the program here.
using testutil::owedsetuphost::record;

// The package of slowfix's one component as dpkg holds it: its abbreviated status, then its
// version ("iHR1.0-1", "ii 1.0-1"); empty when dpkg does not know it.
std::string slowPackage() {
    return testutil::owedsetuphost::dpkgState("vantrell-fixture-slow");
}

// The parent of process `pid`, and its name, as /proc tells them (0 and "" once it has ended).
pid_t parentOf(pid_t pid) {
    const std::string stat = testutil::readFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // ") S PPID ..."
    return static_cast<pid_t>(std::atol(stat.c_str() + close + 4));
}
std::string nameOf(pid_t pid) {
    std::string comm = testutil::readFile("/proc/" + std::to_string(pid) + "/comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    return comm;
}

class PackageStepVerdict : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        testutil::prepareFixtureHost(root, "/root/nvo.record");
        testutil::resolveThisHost();
        ASSERT_FALSE(HasFatalFailure());
        for (const std::string& gone :
             {webwizard::logPath, slow::preinstStarted, slow::preinstRelease, slow::postActionDone, record})
            fs::remove(gone);
        server.reset(new testutil::HttpServer(root));
    }

    // The command line of an install of slowfix's release.
    std::vector<std::string> installSlowfix() const {
        return {"--source",           server->url("products-web.inf3"), "--target", target.path(),
                "--select-product-id", "slowfix", "--select-release-latest", "--install-everything"};
    }

    static std::map<std::string, std::string> environment(const std::string& path = "/usr/sbin:/usr/bin:/sbin:/bin") {
        return {{"PATH", path}, {"VANTRELL_STATUS_COOKIE", testutil::unset}};
    }

    std::string root = testutil::updateSource();
    testutil::TempDir target;
    std::unique_ptr<testutil::HttpServer> server;
};

// An install cut in the package's preinst (apt-get ended by SIGTERM, as "pkill -f apt-get"
// ends it) leaves the package half installed and to be reinstalled; the administrator's purge
// of it is refused and leaves it selected for purge. apt then finds it "already the newest
// version" and ends with 0: the same install reinstalls it before the set-up, which then runs
// once, for the cut run's entry and its own.
TEST_F(PackageStepVerdict, AHalfInstalledPackageSelectedForPurgeIsReinstalledBeforeItsSetUp) {
    {
        webwizard::WizardProgram cut(installSlowfix(), environment(), "/");
        ASSERT_TRUE(testutil::waitUntil([] { return ::access(slow::preinstStarted.c_str(), F_OK) == 0; }, 120))
            << cut.diagnostics();
        // The apt-get whose dpkg runs the preinst, up its chain of parents.
        pid_t aptGet = static_cast<pid_t>(std::atol(testutil::readFile(slow::preinstStarted).c_str()));
        while (aptGet > 1 && nameOf(aptGet) != "apt-get") aptGet = parentOf(aptGet);
        ASSERT_EQ(nameOf(aptGet), "apt-get") << testutil::shell("ps -eo pid,ppid,args").out;
        ASSERT_EQ(::kill(aptGet, SIGTERM), 0);
        testutil::writeFile(slow::preinstRelease, "");
        ASSERT_TRUE(testutil::waitUntil([&] { return cut.ended(); }, 60)) << cut.diagnostics();
        EXPECT_EQ(cut.status, 1) << cut.diagnostics();
        ASSERT_TRUE(testutil::waitUntil([] { return testutil::shell("pgrep -x dpkg >/dev/null").status != 0; }, 60));
    }
    ASSERT_EQ(slowPackage(), "iHR1.0-1");
    const testutil::RunResult purge = testutil::shell("dpkg --purge vantrell-fixture-slow");
    EXPECT_NE(purge.status, 0);
    EXPECT_TRUE(contains(purge.err, "reinstall it before attempting a removal")) << purge.err;
    ASSERT_EQ(slowPackage(), "pHR1.0-1");
    fs::remove(slow::preinstStarted);

    const testutil::RunResult again = webwizard::runToTheEnd(installSlowfix(), environment());
    EXPECT_EQ(again.status, 0) << again.err << testutil::readFile(webwizard::logPath);
    EXPECT_EQ(slowPackage(), "ii 1.0-1") << again.err;
    EXPECT_EQ(fs::exists(slow::postActionDone) ? testutil::readFile(slow::postActionDone) : "", "post\n") << again.err;
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

// An apt-get first on PATH that answers 0 to an install and installs nothing: the package step
// failed as the package tool's failure, named with what the package database holds; the
// release's set-up does not run and stays owed.
TEST_F(PackageStepVerdict, AToolThatAnswersSuccessWithoutInstallingFailsTheStep) {
    const std::string wrapper = "/tmp/vn-broken-apt";
    fs::create_directories(wrapper);
    testutil::writeFile(wrapper + "/apt-get",
                        "#!/bin/sh\ncase \" $* \" in *\" --just-print \"*) ;; *\" install \"*) exit 0 ;; esac\n"
                        "exec /usr/bin/apt-get \"$@\"\n");
    ::chmod((wrapper + "/apt-get").c_str(), 0755);
    const testutil::RunResult run =
        webwizard::runToTheEnd(installSlowfix(), environment(wrapper + ":/usr/sbin:/usr/bin:/sbin:/bin"));
    EXPECT_EQ(run.status, 1) << run.err;
    // (6,1,3,3): no word of trying again, the system may be unusable, support is needed.
    EXPECT_TRUE(contains(run.err + run.out,
                         "The package tool reported success, but not every package it was to install is installed: "
                         "vantrell-fixture-slow 1.0-1 was to be installed, and the package database does not know "
                         "it.\n"
                         "Attention! Your software might be inoperable.\nPlease, contact product technical support."))
        << run.out << run.err;
    EXPECT_FALSE(contains(run.err, "The packages were installed successfully.")) << run.err;
    EXPECT_EQ(slowPackage(), "");
    EXPECT_FALSE(fs::exists(slow::postActionDone));
    ASSERT_TRUE(fs::exists(record));
    EXPECT_TRUE(contains(testutil::readFile(record), "<package name=\"vantrell-fixture-slow\" version=\"1.0-1\" />"))
        << testutil::readFile(record);
    fs::remove_all(wrapper);
}

// A Debian host where rpm is installed too, and rpm's own database holds the product's package
// at the version the run installs (an administrator's rpm -i of the product's rpm build): the
// host's packages are dpkg's, and only dpkg's database is asked. An apt-get that answers 0 and
// installs nothing fails the step as it does where rpm knows nothing, the set-up stays owed;
// the install that works then starts no rpm, as neither did the failed one.
class RpmBesideDpkg : public PackageStepVerdict {};

TEST_F(RpmBesideDpkg, OnADebianHostOnlyDpkgsDatabaseIsAskedAndNoRpmIsStarted) {
    const testutil::RunResult registered =
        testutil::run({"/usr/bin/rpm", "--dbpath", "/root/.rpmdb", "-i", "--justdb", "--nodeps", "--replacefiles",
                       testutil::rpmFixture("installed-vantrell-fixture-slow-1.0.rpm")});
    ASSERT_EQ(registered.status, 0) << registered.out << registered.err;
    ASSERT_EQ(testutil::run({"/usr/bin/rpm", "--dbpath", "/root/.rpmdb", "-q", "--qf", "%{NAME} %{VERSION}-%{RELEASE}",
                             "vantrell-fixture-slow"})
                  .out,
              "vantrell-fixture-slow 1.0-1");
    // rpm first on PATH notes each start of it.
    const std::string wrapper = "/tmp/vn-rpm-beside";
    const std::string rpmRuns = "/tmp/vn-rpm-runs";
    fs::create_directories(wrapper);
    testutil::writeFile(wrapper + "/rpm", "#!/bin/sh\necho \"$*\" >> " + rpmRuns + "\nexec /usr/bin/rpm \"$@\"\n");
    ::chmod((wrapper + "/rpm").c_str(), 0755);
    testutil::writeFile(wrapper + "/apt-get",
                        "#!/bin/sh\ncase \" $* \" in *\" --just-print \"*) ;; *\" install \"*) exit 0 ;; esac\n"
                        "exec /usr/bin/apt-get \"$@\"\n");
    ::chmod((wrapper + "/apt-get").c_str(), 0755);
    const std::string path = wrapper + ":/usr/sbin:/usr/bin:/sbin:/bin";

    const testutil::RunResult run = webwizard::runToTheEnd(installSlowfix(), environment(path));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(contains(run.err + run.out,
                         "The package tool reported success, but not every package it was to install is installed: "
                         "vantrell-fixture-slow 1.0-1 was to be installed, and the package database does not know "
                         "it."))
        << run.out << run.err;
    EXPECT_FALSE(contains(run.err, "The packages were installed successfully.")) << run.err;
    EXPECT_EQ(slowPackage(), "");
    EXPECT_FALSE(fs::exists(slow::postActionDone));
    EXPECT_TRUE(fs::exists(record));
    EXPECT_FALSE(fs::exists(rpmRuns)) << testutil::readFile(rpmRuns);

    fs::remove(wrapper + "/apt-get");
    const testutil::RunResult again = webwizard::runToTheEnd(installSlowfix(), environment(path));
    EXPECT_EQ(again.status, 0) << again.err << testutil::readFile(webwizard::logPath);
    EXPECT_EQ(slowPackage(), "ii 1.0-1") << again.err;
    EXPECT_EQ(fs::exists(slow::postActionDone) ? testutil::readFile(slow::postActionDone) : "", "post\n") << again.err;
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    EXPECT_FALSE(fs::exists(rpmRuns)) << testutil::readFile(rpmRuns);
    fs::remove_all(wrapper);
}

}  // namespace packagestepverdict
