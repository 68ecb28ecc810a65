// The yum installer with our stand-in at /usr/bin/yum: the exact command line it runs, the
// order around the PREP and POST actions, and each way a yum run can fail. The stand-in logs
// every command line; VN_YUM_FAIL="install 0" answers without installing anything.
#include "installers/InstallYum.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/Build.h"
#include "catalogue/BuildInfFile.h"
#include "common/Log.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "components/ComponentManager.h"
#include "components/SourceDistTarnix.h"
#include "components/SourceManager.h"
#include "components/SourceTarnix.h"
#include "components/TreeCatalogue.h"
#include "components/VnComponent.h"
#include "configurators/DebianAPTConfigurator.h"
#include "configurators/YumConfigurator.h"
#include "installers/InstallOptions.h"
#include "packages/Package.h"
#include "packages/RPMPackage.h"
#include "packages/Repository.h"
#include "sources/FileFetcher.h"
#include "support/RpmHost.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/LogCapture.h"
#include "support/PrepPostActions.h"
#include "support/RpmFixtures.h"
#include "support/SlowScriptlet.h"
#include "support/TestUtil.h"
#include "support/UsrBinOverlay.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace installyumsandboxtest {

using testutil::codesOf;
using testutil::raisedError;
using testutil::readFile;

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The installer with a list given by the test.
class TestInstaller : public InstallYum {
public:
    using InstallYum::InstallYum;
    void setList(const cpkgs_t& list) { resolvedPackages = list; }
};

// A run of release R1 whose distribution and third-party packages come from the update
// source, with one component; the configurator is configured when `withSources`.
struct YumRun {
    // `location`: the update source whose R1 directories the sources name.
    explicit YumRun(bool withSources, const std::string& location = "http://mirror.example/vn/products.inf3")
        : yum(location, &sources, &repo) {
        if (withSources) {
            auto description = std::make_shared<BuildInfFile>();
            description->config = "R1/build.inf3";
            description->release_id = "R1";
            description->build_dir = "dist";
            description->thirdparty_dir = "thirdparty";
            catalogue.build->description = description;
            const FileFetcher fetcher(location, target.path());
            sources.sources.push_back(std::make_shared<SourceDistTarnix>(&repo, fetcher, catalogue.build));
            sources.sources.push_back(std::make_shared<SourceTarnix>(&repo, fetcher, catalogue.build, 't'));
        }
        yum.configure();
        component = catalogue.component(*manager.arena(), "web", 1);
        manager.nodes.push_back(component);
    }
    ~YumRun() {
        installer.reset();
        for (Package* p : owned) delete p;
    }
    TestInstaller& make() {
        installer.reset(new TestInstaller(&repo, &manager, &yum));
        return *installer;
    }
    const Package* package(const std::string& name) {
        owned.push_back(new Package(name, "1.0-1"));
        return owned.back();
    }

    testutil::TempDir target;
    testutil::TreeCatalogue catalogue{"tarnix", "1.0", {"Linux", "CentOS", "5.5", "x86_64"}};
    Repository repo;
    SourceManager sources{repo};
    ComponentManager manager;
    YumConfigurator yum;
    std::shared_ptr<VnComponent> component;
    std::unique_ptr<TestInstaller> installer;
    std::vector<Package*> owned;
};

class InstallYumTest : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        installertest::plainOptions();
        resetTermination();
        ASSERT_EQ(testutil::shell("mkdir -p /etc/yum.repos.d").status, 0);
        testutil::overlayUsrBin({{"yum", VN_SOURCE_DIR "/tests/support/yum"}});
    }
    void TearDown() override { resetTermination(); }

    testutil::TempDir scratch;
    const std::string yumLog = scratch / "yum.log";
    testutil::ScopedEnv logEnv{"VN_YUM_LOG", yumLog};
};

TEST_F(InstallYumTest, CommandLine) {
    struct Row {
        const char* label;
        bool sources;
        bool selected;
        std::vector<std::string> excluded;
        std::vector<std::string> list;
        const char* line;
    };
    const Row rows[] = {
        {"repositories, an excluded package, one package", true, true, {"vntest-beta"}, {"vntest-alpha"},
         "yum -y --enablerepo R1-dist --enablerepo R1-thirdparty install --exclude vntest-beta vntest-alpha \n"},
        {"no repositories", false, true, {}, {"vntest-alpha", "vntest-lib"}, "yum -y install vntest-alpha vntest-lib \n"},
        {"an empty list still runs yum", false, true, {}, {}, "yum -y install \n"},
        {"exclusions kept twice, in order", false, true, {"b", "a", "b"}, {"c"},
         "yum -y install --exclude b --exclude a --exclude b c \n"},
        {"an unselected component excludes nothing", false, false, {"vntest-beta"}, {"vntest-alpha"},
         "yum -y install vntest-alpha \n"},
        {"names are one shell word each", false, true, {"x;touch /tmp/pwned"}, {"a b", "$(touch /tmp/pwned)"},
         "yum -y install --exclude 'x;touch /tmp/pwned' 'a b' '$(touch /tmp/pwned)' \n"},
    };
    testutil::ScopedEnv fail("VN_YUM_FAIL", "install 0");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        ::unlink(yumLog.c_str());
        YumRun run(r.sources);
        run.component->expackages = r.excluded;
        run.component->setSelected(r.selected);
        cpkgs_t list;
        for (const std::string& name : r.list) list.push_back(run.package(name));
        testutil::LogCapture log(3);
        run.make().installPackages(list, false);
        EXPECT_EQ(readFile(yumLog), r.line);
        // getName() of a component is its description.
        const bool logged =
            log.text().find("Get list of excluded packages from selected component web description\n") != std::string::npos;
        EXPECT_EQ(logged, r.selected) << log.text();
    }
    EXPECT_FALSE(exists("/tmp/pwned"));
}

TEST_F(InstallYumTest, InstallRunsPrepAndPostAroundYumWhateverSystemOnlyIs) {
    testutil::ScopedEnv fail("VN_YUM_FAIL", "install 0");
    for (bool systemOnly : {false, true}) {
        SCOPED_TRACE(systemOnly);
        ::unlink(yumLog.c_str());
        YumRun run(true);
        testutil::addPrepPostActions(*run.component,
                                     [&](const std::string& sequence) { return "echo " + sequence + " >> " + yumLog; });
        run.component->setSelected(true);
        TestInstaller& installer = run.make();
        installer.setList(cpkgs_t{run.package("vntest-alpha")});
        installer.checkDiskSpace();
        installer.install(systemOnly);
        EXPECT_EQ(readFile(yumLog),
                  "prep\nyum -y --enablerepo R1-dist --enablerepo R1-thirdparty install vntest-alpha \npost\n");
    }
}

TEST_F(InstallYumTest, Failures) {
    struct Row {
        const char* label;
        const char* variable;
        const char* value;
        const char* codes;
        const char* text;
    };
    const Row rows[] = {
        {"yum exits non-zero", "VN_YUM_FAIL", "install 1", "(6,1,3,3)",
         "The Yum utility failed to install the required packages.\n"},
        // The run's own line first, then what went wrong inside it.
        {"yum killed", "VN_YUM_KILL", "install", "(4,2,1,2)",
         "Failed to run the Yum utility.\n"
         "The executed process was terminated because of unhandled signal received from the system.\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        testutil::ScopedEnv play(r.variable, r.value);
        YumRun run(false);
        const error e = raisedError([&] { run.make().installPackages(cpkgs_t{run.package("vntest-alpha")}, false); });
        EXPECT_EQ(codesOf(e), r.codes);
        EXPECT_EQ(e.text(), r.text);
    }
}

TEST_F(InstallYumTest, TerminationAddsNoLine) {
    testutil::ScopedEnv hang("VN_YUM_HANG", "install");
    YumRun run(false);
    TestInstaller& installer = run.make();
    std::string got;
    std::thread call([&] {
        try {
            installer.installPackages(cpkgs_t{}, false);
        } catch (const error& e) {
            got = codesOf(e) + " " + e.text();
        }
    });
    for (int i = 0; i < 1000 && !exists(yumLog); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    requestTermination(SIGTERM);
    call.join();
    EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n");
}

TEST_F(InstallYumTest, InternalErrors) {
    YumRun run(false);
    // Another kind of configurator: the line of the failed run, then the internal error.
    DebianAPTConfigurator apt("http://u.example/", run.manager, run.sources);
    InstallYum other(&run.repo, &run.manager, &apt);
    const error e = raisedError([&] { other.installPackages(cpkgs_t{}, false); });
    EXPECT_EQ(codesOf(e), "(3,1,1,3)");
    EXPECT_EQ(e.text(), "Failed to run the Yum utility.\nAn internal error occured in vantrell, rev.297274 InstallYum, line 94.\n");
    EXPECT_FALSE(exists(yumLog));

    // resolveAll runs once: a list already there is an internal error.
    TestInstaller& installer = run.make();
    installer.setList(cpkgs_t{run.package("vntest-alpha")});
    const error twice = raisedError([&] { installer.resolveAll(); });
    EXPECT_EQ(codesOf(twice), "(3,1,1,3)");
    EXPECT_EQ(twice.text(), "An internal error occured in vantrell, rev.297274 InstallYum, line 31.\n");
}

// The real road: yum is our stand-in over dnf, the product's repositories and the host's one
// are createrepo_c metadata of real packages, and dnf installs into the sandbox's /opt with
// the private rpm database of the test.
class RpmInstallYumRoad : public InstallYumTest {
protected:
    const testutil::AnRpmHost rpmHost;
};

// The road's host: nothing of an earlier row installed or cached, and the host's repository
// among yum's; the fixtures' directory.
std::string roadHost() {
    const std::string repos = testutil::rpmFixture("yum");
    EXPECT_EQ(testutil::shell("rm -rf /opt/vntest /var/cache/dnf /etc/yum.repos.d/*").status, 0);
    testutil::writeFile("/etc/yum.repos.d/host.repo",
                        "[host]\nname=host\nbaseurl=file://" + repos + "/host\nenabled=1\ngpgcheck=0\n");
    return repos;
}

// The run's component lists vntest-alpha and vntest-lib, as build packages, with the PREP and
// POST actions that log their names to `log`; it is selected.
void listAlphaAndLib(YumRun& run, const std::string& log) {
    testutil::addPrepPostActions(*run.component,
                                 [&](const std::string& sequence) { return "echo " + sequence + " >> " + log; });
    for (const char* name : {"vntest-alpha", "vntest-lib"}) {
        RPMPackage* p = new RPMPackage(name, name == std::string("vntest-lib") ? "1:2.3-4" : "1.0-1");
        p->setType('b');
        run.repo.addPackage(p, nullptr);
        run.component->packages.push_back(p);
    }
    run.component->setSelected(true);
}

TEST_F(RpmInstallYumRoad, InstallsTheSelectionAndItsDependencyBetweenPrepAndPost) {
    struct Row {
        const char* label;
        std::vector<std::string> before;  // fixtures registered as installed beforehand
        const char* lib;                  // vntest-lib afterwards
    };
    const Row rows[] = {
        {"fresh host", {}, "1:2.3-4"},
        {"an older vntest-lib is upgraded", {"vntest-lib-2.3-3.rpm"}, "1:2.3-4"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        ::unlink(yumLog.c_str());
        const std::string repos = roadHost();
        testutil::PrivateRpmDatabase db;
        db.registerInstalled(r.before);

        YumRun run(true, repos + "/products.inf3");
        EXPECT_EQ(run.yum.repoIds(), (std::vector<std::string>{"R1-dist", "R1-thirdparty"}));
        run.component->expackages = {"vntest-beta"};
        // The component lists both; yum brings vntest-lib to its release either way.
        listAlphaAndLib(run, yumLog);

        TestInstaller& installer = run.make();
        const cpkgs_t list = installer.resolveAll();
        EXPECT_EQ(InstallYum::packageNames(list), "vntest-alpha vntest-lib ");
        try {
            installer.install(false);
        } catch (const error& e) {
            ADD_FAILURE() << e.text();
        }
        EXPECT_EQ(readFile(yumLog),
                  "prep\nyum -y --enablerepo R1-dist --enablerepo R1-thirdparty install --exclude vntest-beta "
                  "vntest-alpha vntest-lib \npost\n");
        EXPECT_EQ(testutil::shell("rpm -q --qf '%{name} %{epoch}:%{version}-%{release}\\n' vntest-alpha vntest-lib "
                                  "vntest-beta")
                      .out,
                  std::string("vntest-alpha (none):1.0-1\nvntest-lib ") + r.lib + "\npackage vntest-beta is not installed\n");
        EXPECT_EQ(readFile("/opt/vntest/vntest-alpha"), "vntest-alpha\n");
    }
}

// A yum that answers 0 to the install and installs nothing: the package step failed, as the
// package tool's failure naming what rpm's database holds of each package the components name,
// and the POST actions do not run.
TEST_F(RpmInstallYumRoad, AYumThatAnswersSuccessWithoutInstallingFailsTheStep) {
    const std::string repos = roadHost();
    testutil::PrivateRpmDatabase db;
    db.registerInstalled({"vntest-lib-2.3-3.rpm"});
    testutil::ScopedEnv fail("VN_YUM_FAIL", "install 0");
    YumRun run(true, repos + "/products.inf3");
    listAlphaAndLib(run, yumLog);
    TestInstaller& installer = run.make();
    installer.resolveAll();
    const error e = raisedError([&] { installer.install(false); });
    EXPECT_EQ(codesOf(e), "(6,1,3,3)");
    EXPECT_EQ(e.text(),
              "The package tool reported success, but not every package it was to install is installed: vntest-alpha "
              "1.0-1 was to be installed, and the package database does not know it; vntest-lib 1:2.3-4 was to be "
              "installed, and the package database holds 1:2.3-3.\n");
    EXPECT_EQ(readFile(yumLog), "prep\nyum -y --enablerepo R1-dist --enablerepo R1-thirdparty install vntest-alpha "
                                "vntest-lib \n");
}

// A stop while dnf's transaction runs a package's scriptlet: yum and dnf take SIGINT, but the
// transaction holds it back; the scriptlet is not signalled, the package is installed whole,
// the run says it waits for yum and ends as stopped, and the next run finds everything in place.
TEST_F(RpmInstallYumRoad, AStopWhileTheTransactionWorksWaitsForIt) {
    const struct {
        const char* scriptlet;  // the package with the slow one
        const char* repository;
        const char* asked;     // what the run installs
        const char* packages;  // what it brings, in the order of the transaction
        const char* versions;  // rpm -q of them
        const char* said;
    } rows[] = {
        {"slowpost", "slow", "vntest-slowpost", "vntest-slowpost", "vntest-slowpost-1.0\n",
         "post of vntest-slowpost ends\n"},
        // vntest-after needs vntest-slowpre: the %pre comes first
        {"slowpre", "slowpre", "vntest-after", "vntest-slowpre vntest-after", "vntest-slowpre-1.0\nvntest-after-1.0\n",
         "pre of vntest-slowpre ends\n"},
    };
    const std::string repos = testutil::rpmFixture("yum");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scriptlet);
        resetTermination();
        const testutil::SlowScriptlet slow(row.scriptlet);
        ASSERT_EQ(testutil::shell("rm -rf /opt/vntest /var/cache/dnf /etc/yum.repos.d/*").status, 0);
        testutil::writeFile("/etc/yum.repos.d/slow.repo", std::string("[slow]\nname=slow\nbaseurl=file://") + repos +
                                                              "/" + row.repository + "\nenabled=1\ngpgcheck=0\n");
        testutil::PrivateRpmDatabase db;
        db.registerShell();
        YumRun run(false);
        TestInstaller& installer = run.make();
        const cpkgs_t list{run.package(row.asked)};
        testutil::LogCapture log;
        const std::string got = slow.stopWhileItWorks([&] { installer.installPackages(list, false); }, log, "yum");

        EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n") << log.text();
        Log(2) << "end of the run" << std::endl;
        EXPECT_NE(log.text().find(row.said), std::string::npos) << log.text();
        EXPECT_EQ(testutil::shell(std::string("rpm -V vntest-") + row.scriptlet + " 2>&1").out, "");

        // The next run.
        resetTermination();
        installer.installPackages(list, false);
        EXPECT_EQ(testutil::shell(std::string("rpm -q --qf '%{name}-%{version}\\n' ") + row.packages).out, row.versions);
        EXPECT_EQ(testutil::shell(std::string("rpm -V ") + row.packages + " 2>&1").out, "");
    }
}

// `installer` installs `list` on a thread of its own; `got` says then "returned", or the error it
// raised as "(c,r,s,p) text".
std::thread installInThread(TestInstaller& installer, const cpkgs_t& list, std::string& got) {
    return std::thread([&installer, &list, &got] {
        try {
            installer.installPackages(list, false);
            got = "returned";
        } catch (const error& e) {
            got = codesOf(e) + " " + e.text();
        }
    });
}

// rpm killed while a %pre works (of sh, or of bash as "-p /bin/bash" runs it), and the scriptlet's
// file removed since by anyone (where /var/tmp is a link to /tmp, the kernel names it "/tmp/..."):
// the scriptlet goes on alone, its shell holding the file open. The install that comes next waits
// for it before yum's transaction, naming it, says that the wait has ended, then installs: the
// %pre runs once more, after the first has ended, never beside it.
TEST_F(RpmInstallYumRoad, AScriptletLeftByAKilledRpmIsWaitedForBeforeTheTransaction) {
    const struct {
        const char* title;
        const char* package;  // the fixture
        const char* repository;
        const char* shell;    // the kernel's name of the scriptlet's process
        bool varTmpLink;
    } rows[] = {
        {"a %pre given bash, its file removed", "vntest-slowpre-bash.rpm", "slowprebash", "bash", false},
        {"a %pre of sh, /var/tmp a link to /tmp, its file removed", "vntest-slowpre.rpm", "slowpre", "sh", true},
    };
    const std::string repos = testutil::rpmFixture("yum");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        resetTermination();
        const testutil::SlowScriptlet pre("slowpre");
        ASSERT_EQ(testutil::shell("rm -rf /opt/vntest /var/cache/dnf /etc/yum.repos.d/*").status, 0);
        if (row.varTmpLink) {
            ASSERT_EQ(testutil::shell("rm -rf /var/tmp && ln -s /tmp /var/tmp").status, 0);
        }
        testutil::writeFile("/etc/yum.repos.d/slow.repo", std::string("[slow]\nname=slow\nbaseurl=file://") + repos +
                                                              "/" + row.repository + "\nenabled=1\ngpgcheck=0\n");
        testutil::PrivateRpmDatabase db;
        db.registerShell();
        // An rpm of its own, not below this process, killed in the %pre.
        testutil::shell("( rpm -i " + testutil::rpmFixture(row.package) + " </dev/null >/dev/null 2>&1 & )");
        ASSERT_TRUE(testutil::waitUntil([&] { return pre.firstStarted() > 0; }, 60));
        ASSERT_EQ(testutil::shell("pkill -9 -x rpm").status, 0);
        ASSERT_TRUE(testutil::waitUntil([] { return testutil::shell("pgrep -x rpm").status != 0; }, 30));
        const pid_t scriptlet = pre.firstStarted();
        EXPECT_EQ(testutil::readFile("/proc/" + std::to_string(scriptlet) + "/comm"), std::string(row.shell) + "\n");
        const std::string line = testutil::readFile("/proc/" + std::to_string(scriptlet) + "/cmdline");
        const size_t first = line.find('\0') + 1;
        const std::string file = line.substr(first, line.find('\0', first) - first);
        ASSERT_EQ(file.rfind("/var/tmp/rpm-tmp.", 0), 0u) << file;
        ASSERT_EQ(::unlink(file.c_str()), 0);
        ASSERT_TRUE(db.installed().empty());

        YumRun run(false);
        TestInstaller& installer = run.make();
        const cpkgs_t list{run.package("vntest-slowpre")};
        testutil::LogCapture log;
        std::string got;
        std::thread call = installInThread(installer, list, got);
        const std::string named =
            "a scriptlet of rpm (pid " + std::to_string(scriptlet) + ", whose package tool has ended)";
        const bool said = testutil::waitUntil([&] { return log.text().find("Waiting for " + named) != std::string::npos; }, 60);
        EXPECT_TRUE(said) << log.text();
        EXPECT_FALSE(pre.ended()) << "the first %pre ended before the test let it";
        pre.release();
        call.join();
        RecordProperty(std::string("log: ") + row.title, log.text());
        RecordProperty(std::string("script_log: ") + row.title, pre.log());
        EXPECT_EQ(got, "returned") << log.text();
        EXPECT_NE(log.text().find("The wait for " + named + " has ended; the run goes on."), std::string::npos)
            << log.text();
        // The killed one, then the transaction's own, one at a time.
        EXPECT_EQ(pre.runsOneAtATime(), 2) << pre.log();
        EXPECT_EQ(testutil::shell("rpm -q --qf '%{name}-%{version}\\n' vntest-slowpre").out, "vntest-slowpre-1.0\n");
        if (row.varTmpLink) {
            ASSERT_EQ(testutil::shell("rm -f /var/tmp && mkdir -m 1777 /var/tmp").status, 0);
        }
    }
}

// A stop while dnf (behind yum) downloads a package that the source holds half sent: yum and
// dnf take SIGINT and end at once, nothing is installed, and the next run installs.
TEST_F(RpmInstallYumRoad, AStopDuringADownloadEndsTheRunBeforeItInstalls) {
    const std::string repos = testutil::rpmFixture("yum");
    ASSERT_EQ(testutil::shell("rm -rf /opt/vntest /var/cache/dnf /etc/yum.repos.d/*").status, 0);
    testutil::PrivateRpmDatabase db;
    db.registerShell();
    YumRun run(false);
    TestInstaller& installer = run.make();
    const cpkgs_t list{run.package("vntest-after")};
    testutil::LogCapture log;
    {
        testutil::HttpServer server(repos, {"--hold", "slowpre/*.rpm"});
        testutil::writeFile("/etc/yum.repos.d/slowpre.repo",
                            "[slowpre]\nname=slowpre\nbaseurl=" + server.url("slowpre") + "\nenabled=1\ngpgcheck=0\n");
        std::string got;
        std::thread call = installInThread(installer, list, got);
        const auto downloading = [&] {
            for (const std::string& path : server.requestedPaths())
                if (path.size() > 4 && path.compare(path.size() - 4, 4, ".rpm") == 0) return true;
            return false;
        };
        const bool held = testutil::waitUntil(downloading, 120);
        requestTermination(SIGTERM);
        call.join();
        ASSERT_TRUE(held) << log.text();

        // At once: they ended on their signal while the download was still held, not killed once
        // the bound had passed.
        EXPECT_EQ(log.text().find("every process it started is killed"), std::string::npos) << log.text();
        EXPECT_EQ(got, "(2,2,2,1) Interrupted by user\n");
        EXPECT_EQ(testutil::shell("rpm -q vntest-slowpre vntest-after").out,
                  "package vntest-slowpre is not installed\npackage vntest-after is not installed\n");
    }

    // The next run.
    resetTermination();
    testutil::writeFile("/etc/yum.repos.d/slowpre.repo",
                        "[slowpre]\nname=slowpre\nbaseurl=file://" + repos + "/slowpre\nenabled=1\ngpgcheck=0\n");
    testutil::SlowScriptlet("slowpre").release();
    installer.installPackages(list, false);
    EXPECT_EQ(testutil::shell("rpm -q --qf '%{name}\\n' vntest-slowpre vntest-after").out, "vntest-slowpre\nvntest-after\n");
    EXPECT_EQ(testutil::shell("rpm -V vntest-slowpre vntest-after 2>&1").out, "");
}

}  // namespace installyumsandboxtest
