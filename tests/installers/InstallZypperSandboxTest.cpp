// The zypper installer with the real zypper: the dry run that resolves, the final run that
// installs into the sandbox's /var/lib/rpm and /opt, their failures, and the output file at
// its fixed name in /tmp. The repository comes over HTTP, registered by the zypper
// configurator; a logging "zypper" first on PATH records every run.
#include "installers/InstallZypper.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/Build.h"
#include "catalogue/BuildInfFile.h"
#include "common/BoundedWait.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "common/exec_cmd.h"
#include "common/tinybind.h"
#include "common/utils.h"
#include "components/ComponentManager.h"
#include "components/SourceDistTarnix.h"
#include "components/SourceManager.h"
#include "components/TreeCatalogue.h"
#include "components/VnComponent.h"
#include "configurators/ZypperConfigurator.h"
#include "installers/InstallOptions.h"
#include "packages/Package.h"
#include "packages/Repository.h"
#include "packages/Version.h"
#include "sources/FileFetcher.h"
#include "sources/SourceDirectory.h"
#include "sources/SourceSysRPM.h"
#include "support/RpmHost.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/FreePackages.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/ZypperHost.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace installzyppersandboxtest {

using testutil::mustRun;

using testutil::codesOf;
using testutil::raisedError;
using Strings = std::vector<std::string>;

const std::string outputFile = "/tmp/vn3_zypper_output.xml";

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

class ZypperRun : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        installertest::plainOptions();
        mustRun("mkdir -p /etc/zypp/repos.d " + root.path() + "/R1 && ln -s " + testutil::ZypperHost::repository() +
                " " + root.path() + "/R1/dist");
        host.db.registerInstalled({"zypper-old.rpm", "zypper-beta.rpm"});
    }
    void TearDown() override {
        installer.reset();
        testutil::freePackages(repo);
        testutil::EnglishTest::TearDown();
    }

    // The repository registered, the pool read (installed packages and the repository's
    // files), and one selected component listing `packages` (offered ones, or made up) that
    // wants `removals` removed.
    void load(const Strings& packages, const Strings& removals = {}) {
        auto build = std::make_shared<Build>();
        auto description = std::make_shared<BuildInfFile>();
        description->config = "R1/build.inf3";
        description->release_id = "R1";
        description->build_dir = "dist";
        build->description = description;
        const FileFetcher remote(server.url("products.inf3"), target.path());
        sources.sources.push_back(std::make_shared<SourceDistTarnix>(&repo, remote, build));
        configurator.configure();

        offered.reset(new SourceDirectory(&repo, testutil::ZypperHost::repository()));
        repo.getBriefInfo();
        repo.getFullInfo();
        std::shared_ptr<VnComponent> c = catalogue.component(*manager.arena(), "web", 1);
        for (const std::string& name : packages) c->packages.push_back(offeredOrMade(name));
        c->rmpackages = removals;
        c->setSelected(true);
        manager.nodes.push_back(c);
        component = c;
        installer.reset(new InstallZypper(&repo, &manager, &configurator));
    }

    Package* offeredOrMade(const std::string& name) {
        for (Package* p : repo.pkgList)
            if (p->getType() != 's' && name == p->getName()) return p;
        Package* made = new Package(name, "1.0-1");
        made->setType('u');
        repo.addPackage(made, nullptr);
        return made;
    }

    Strings installList() const {
        Strings out;
        for (const Package* p : installer->getInstallList()) out.push_back(p->toString());
        return out;
    }

    testutil::ZypperHost host;
    testutil::TempDir root;
    testutil::TempDir target;
    testutil::HttpServer server{root.path()};
    testutil::TreeCatalogue catalogue{"tarnix", "1.0", {"Linux", "SuSE", "15.5", "x86_64"}};
    Repository repo;
    SourceSysRPM installed{&repo};
    std::unique_ptr<SourceDirectory> offered;
    SourceManager sources{repo};
    ZypperConfigurator configurator{"", &sources, &repo};
    ComponentManager manager;
    std::shared_ptr<VnComponent> component;
    std::unique_ptr<InstallZypper> installer;
};

class RpmInstallZypper : public ZypperRun {
protected:
    const testutil::AnRpmHost rpmHost;
};

TEST_F(RpmInstallZypper, DryRunResolvesAndTheFinalRunInstalls) {
    load({"vntest-alpha"}, {"vntest-old"});
    testutil::LogCapture log;
    const cpkgs_t list = installer->resolveAll();
    EXPECT_NE(log.text().find("read output of zypper --non-interactive --no-gpg-checks --xmlout install --dry-run "
                              "--force-resolution vntest-alpha -vntest-old \n"),
              std::string::npos)
        << log.text();
    EXPECT_EQ(installList(), (Strings{"vntest-alpha-1.0-1.noarch", "vntest-lib-1:2.3-4", "dummy_obsoleter_vntest-old-0.0"}));
    const Package* lib = list.at(1);
    EXPECT_EQ(lib->getVersion()->toString(), "1:2.3-4");
    EXPECT_EQ(lib->getType(), 'u');
    EXPECT_EQ(list.at(2)->getType(), 'd');
    EXPECT_NE(log.text().find("  add to install list vntest-lib-1:2.3-4\n"), std::string::npos);
    EXPECT_NE(log.text().find("Determining the packages that need to be installed.\n"), std::string::npos);
    EXPECT_EQ(installer->getRequested().size(), 1u);
    struct stat st;
    ASSERT_EQ(::lstat(outputFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    installer->install(false);
    EXPECT_NE(log.text().find("Execute command zypper --non-interactive --no-gpg-checks install "
                              "--auto-agree-with-licenses --force-resolution vntest-alpha -vntest-old \n"),
              std::string::npos)
        << log.text();
    EXPECT_EQ(host.db.installed(), (Strings{"vntest-alpha-1.0.noarch", "vntest-beta-1.0.noarch", "vntest-lib-2.3.noarch"}));
    EXPECT_TRUE(installer->isInstalled());
    EXPECT_TRUE(exists("/opt/vntest/vntest-alpha"));
    installer->finish();
    EXPECT_FALSE(exists(outputFile));
}

TEST_F(RpmInstallZypper, DebugAddsVerboseAndInstallPackagesLeavesRemovalsOut) {
    installertest::plainOptions().debug = true;
    load({"vntest-alpha"}, {"vntest-beta"});
    testutil::LogCapture log;
    installer->resolveAll();
    EXPECT_NE(log.text().find("read output of zypper --verbose --non-interactive --no-gpg-checks --xmlout install "
                              "--dry-run --force-resolution vntest-alpha -vntest-beta \n"),
              std::string::npos);
    // Whatever it is given, the requested packages, without removals.
    installer->installPackages(cpkgs_t{}, false);
    EXPECT_NE(log.text().find("Execute command zypper --verbose --non-interactive --no-gpg-checks install "
                              "--auto-agree-with-licenses --force-resolution vntest-alpha \n"),
              std::string::npos)
        << log.text();
    EXPECT_EQ(host.db.installed(), (Strings{"vntest-alpha-1.0.noarch", "vntest-beta-1.0.noarch", "vntest-lib-2.3.noarch",
                                            "vntest-old-1.0.noarch"}));
    installer.reset();
    EXPECT_FALSE(exists(outputFile));
}

TEST_F(RpmInstallZypper, AFailingDryRunShowsZyppersWordsAndKeepsItsOutput) {
    struct Row {
        const char* package;
        const char* status;
        const char* shown;
    };
    const Row rows[] = {
        {"vntest-broken", "zypper exited with code 4\n",
         "\nProblem: nothing provides vntest-nosuch needed by vntest-broken-1.0-1.noarch\n"
         " Solution 1: do not install vntest-broken-1.0-1.noarch\n"
         " Solution 2: break vntest-broken-1.0-1.noarch by ignoring some of its dependencies\n"},
        {"vntest-nosuch", "zypper exited with code 104\n", "No provider of 'vntest-nosuch' found.\n"},
        // The name stays one word: zypper looks for it and finds nothing.
        {"x;touch /tmp/pwned", "zypper exited with code 104\n", "No provider of 'x;touch /tmp/pwned' found.\n"},
    };
    load({});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.package);
        component->packages = {offeredOrMade(r.package)};
        installer.reset(new InstallZypper(&repo, &manager, &configurator));
        testutil::LogCapture log;
        const error e = raisedError([&] { installer->resolveAll(); });
        EXPECT_EQ(codesOf(e), "(5,1,1,3)");
        EXPECT_EQ(e.text(), "Installation will not continue\n");
        EXPECT_NE(log.text().find(r.status), std::string::npos) << log.text();
        EXPECT_NE(log.text().find(r.shown), std::string::npos) << log.text();
        installer.reset();
        struct stat st;
        ASSERT_EQ(::lstat(outputFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_FALSE(exists("/tmp/pwned"));
}

TEST_F(RpmInstallZypper, AFailingFinalRunKeepsTheOutputFile) {
    load({"vntest-alpha"});
    installer->resolveAll();
    mustRun("mkdir -p /opt/vntest && mount -t tmpfs -o ro vn-ro /opt/vntest");
    const error e = raisedError([&] { installer->install(false); });
    EXPECT_EQ(codesOf(e), "(6,1,3,3)");
    EXPECT_EQ(e.text(), "The Zypper utility failed to install the required packages.\n");
    EXPECT_FALSE(installer->isInstalled());
    installer.reset();
    EXPECT_TRUE(exists(outputFile));
}

TEST_F(RpmInstallZypper, NothingRequestedRunsNoZypper) {
    load({});
    const Strings before = host.commands();
    EXPECT_TRUE(installer->resolveAll().empty());
    EXPECT_EQ(host.commands(), before);
    EXPECT_FALSE(exists(outputFile));
}

TEST_F(RpmInstallZypper, APlantedLinkIsNotWrittenThrough) {
    load({"vntest-alpha"});
    const std::string victim = target / "victim";
    testutil::writeFile(victim, "keep\n");
    ASSERT_EQ(::symlink(victim.c_str(), outputFile.c_str()), 0);
    installer->resolveAll();
    EXPECT_EQ(testutil::readFile(victim), "keep\n");
    struct stat st;
    ASSERT_EQ(::lstat(outputFile.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

// An administrator's zypper at its prompt, on a terminal of its own, holds zypp's lock for as
// long as it asks, and zypper refuses any other run meanwhile ("System management is locked",
// exit 7). The dry run, the plan of the package step, waits for it as the package step would,
// naming it, and makes its plan once the administrator's zypper has ended.
// An administrator's zypper at its prompt, on a terminal of its own, holding zypp's lock; not a
// process below this one. It is answered "n" once `no` exists, and writes its exit status into
// `ended`. How the run names it.
class AdministratorsZypper {
public:
    explicit AdministratorsZypper(const testutil::TempDir& dir)
        : asked(dir / "asked"), no(dir / "no"), ended(dir / "ended") {
        testutil::shell("( (while [ ! -e " + no + " ]; do sleep 0.1; done; echo n) | "
                        "script -qfec '/usr/bin/zypper --no-gpg-checks install vntest-lib' /dev/null >" + asked +
                        " 2>&1; echo $? >" + ended + " ) </dev/null >/dev/null 2>&1 &");
    }
    ~AdministratorsZypper() { answer(); }
    // At its prompt: how the run names it; empty (a test failure) when it never got there.
    std::string named() const {
        if (!testutil::waitUntil([&] { return testutil::readFile(asked).find("Continue?") != std::string::npos; },
                                 60)) {
            ADD_FAILURE() << testutil::readFile(asked);
            return std::string();
        }
        const int zypper = std::atoi(testutil::readFile("/run/zypp.pid").c_str());
        EXPECT_GT(zypper, 0);
        return "zypper (pid " + std::to_string(zypper) + ", user root, not started by this installer)";
    }
    // Answers "n"; its exit status (empty where it did not end within a minute).
    std::string answer() const {
        testutil::writeFile(no, "");
        testutil::waitUntil([&] { return !testutil::readFile(ended).empty(); }, 60);
        return testutil::readFile(ended);
    }

private:
    const std::string asked, no, ended;
};

TEST_F(RpmInstallZypper, TheDryRunWaitsForAnAdministratorsZypperAtItsPrompt) {
    load({"vntest-alpha"});
    const AdministratorsZypper administrators(target);
    const std::string named = administrators.named();
    ASSERT_FALSE(named.empty());

    testutil::LogCapture log;
    std::atomic<bool> returned(false);
    std::string got;
    std::thread plan([&] {
        try {
            installer->resolveAll();
            got = "planned:";
            for (const std::string& p : installList()) got += " " + p;
        } catch (const error& e) {
            got = codesOf(e) + " " + e.text();
        }
        returned = true;
    });
    const std::string waiting = "The package database is locked by " + named + ". Waiting up to 2 minutes";
    const auto waits = [&] { return log.text().find(waiting) != std::string::npos; };
    EXPECT_TRUE(testutil::waitUntil([&] { return waits() || returned; }, 60)) << log.text();
    EXPECT_TRUE(waits()) << got << "\n" << log.text();
    EXPECT_FALSE(returned) << got;
    const std::string status = administrators.answer();
    plan.join();
    EXPECT_EQ(status, "4\n");
    EXPECT_EQ(got, "planned: vntest-alpha-1.0-1.noarch vntest-lib-1:2.3-4") << log.text();
    EXPECT_NE(log.text().find("The wait for " + named + " has ended; the run goes on.\n"), std::string::npos)
        << log.text();
    EXPECT_EQ(log.text().find("System management is locked"), std::string::npos) << log.text();
    EXPECT_EQ(host.db.installed(), (Strings{"vntest-beta-1.0.noarch", "vntest-old-1.0.noarch"}));
}

// The administrator's zypper stays at its prompt past the run's bound: the dry run does not start,
// and the run ends with the wait's own end, naming it, not with zypper's refusal of a locked
// database taken for a plan that failed ("Installation will not continue").
TEST_F(RpmInstallZypper, PastTheWaitsBoundTheDryRunDoesNotStart) {
    load({"vntest-alpha"});
    const AdministratorsZypper administrators(target);
    const std::string named = administrators.named();
    ASSERT_FALSE(named.empty());
    const size_t runsBefore = host.commands().size();
    testutil::LogCapture log;
    BoundedWait::setBoundForTest(1000);
    BoundedWait::newRun();
    std::string got = "planned";
    try {
        installer->resolveAll();
    } catch (const error& e) {
        got = codesOf(e) + " " + e.text();
    }
    BoundedWait::setBoundForTest(BoundedWait::longestBoundMs);
    BoundedWait::newRun();
    const Strings runs = host.commands();
    EXPECT_EQ(administrators.answer(), "4\n");
    EXPECT_EQ(got, "(4,2,1,2) " + named +
                       " still works on the package database after 2 minutes. Nothing was changed: let it end, then "
                       "run the installation again.\n");
    EXPECT_EQ(Strings(runs.begin() + std::min(runsBefore, runs.size()), runs.end()), Strings{})
        << "zypper ran past the bound";
    EXPECT_NE(log.text().find("The package database is locked by " + named + ". Waiting up to 2 minutes"),
              std::string::npos)
        << log.text();
    EXPECT_EQ(log.text().find("System management is locked"), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("Installation will not continue"), std::string::npos) << log.text();
    EXPECT_EQ(host.db.installed(), (Strings{"vntest-beta-1.0.noarch", "vntest-old-1.0.noarch"}));
}

extern "C" void askToStop(int signal) { requestTermination(signal); }
extern "C" void askForNothing(int) {}

// A signal while the dry run's output is awaited, with more of it to come than a pipe holds:
// one that asks to stop stops zypper's group instead of waiting for zypper while zypper waits
// for us; any other is no end of the output. A zypper that does not end when told to (it
// changes nothing in a dry run) is killed with its group after the bound.
TEST_F(RpmInstallZypper, ASignalDuringTheDryRun) {
    struct Row {
        int signal;
        void (*handler)(int);
        bool ignoresStop;
        const char* expected;
    };
    const Row rows[] = {
        {SIGTERM, askToStop, false, "(2,2,2,1) Interrupted by user\n"},
        {SIGUSR1, askForNothing, false, "resolved: vntest-alpha-1.0-1.noarch vntest-lib-1:2.3-4"},
        {SIGTERM, askToStop, true, "(2,2,2,1) Interrupted by user\n"},
    };
    load({"vntest-alpha"});
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.signal) + (r.ignoresStop ? " to a zypper that ignores it" : ""));
        host.holdFirst("--dry-run", testutil::ZypperHost::beforeRun,
                       std::string("head -c 200000 /dev/zero | tr '\\0' ' '") + (r.ignoresStop ? "; sleep 120" : ""),
                       r.ignoresStop);
        installer.reset(new InstallZypper(&repo, &manager, &configurator));
        const std::string result = testutil::inChild([&] {
            setInterruptingHandler(r.signal, r.handler);
            setCommandStopGraceForTest(1500);
            std::atomic<bool> done(false);
            bool killed = false;
            // To the thread that reads, as a signal from outside may come.
            const pthread_t reader = ::pthread_self();
            std::thread signaller([&] {
                if (!host.waitHeld(60)) return;
                ::pthread_kill(reader, r.signal);
                host.release();
                // A reader that waits for zypper while zypper waits for it would hang: end
                // zypper, and say so.
                if (!testutil::waitUntil([&] { return done.load(); }, 60)) {
                    killed = true;
                    host.killHeld();
                }
            });
            std::string got;
            try {
                installer->resolveAll();
                got = "resolved:";
                for (const std::string& p : installList()) got += " " + p;
            } catch (const error& e) {
                got = codesOf(e) + " " + e.text();
            } catch (const tinybind::err& e) {
                got = "tinybind " + e.message;
            }
            done = true;
            signaller.join();
            if (killed) got += " (hung)";
            if (!testutil::waitUntil([&] { return !host.heldGroupAlive(); }, 20)) got += " (zypper's group is left)";
            return got;
        });
        EXPECT_EQ(result, r.expected);
    }
}

// zypper's output canned: a stand-in prints a document and exits with a status.
TEST_F(RpmInstallZypper, OutputThatIsNoUsableResult) {
    load({"vntest-alpha"});
    struct Row {
        const char* document;
        const char* status;
        const char* expected;
    };
    const Row rows[] = {
        {"result-root.xml", "0", "Root element name not match"},
        {"no-summary.xml", "0", "InstallZypper, line 131."},
        {"problem.xml", "4", "Installation will not continue"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.document);
        testutil::CommandShims canned;
        canned.add("zypper", std::string("cat ") + VN_FIXTURES_DIR "/installers/zypper/" + r.document + "; exit " +
                                 r.status);
        installer.reset(new InstallZypper(&repo, &manager, &configurator));
        testutil::LogCapture log;
        std::string got;
        try {
            installer->resolveAll();
        } catch (const error& e) {
            got = e.text();
        } catch (const tinybind::err& e) {
            got = std::to_string(e.code) + " " + e.message;
        }
        EXPECT_NE(got.find(r.expected), std::string::npos) << got;
        if (std::string(r.status) != "0") {
            // Messages and prompt descriptions in document order, a prompt without one skipped.
            EXPECT_NE(log.text().find("\nLoading repository data...\nProblem: nothing provides vntest-nosuch needed by "
                                      "vntest-broken-1.0-1.noarch\n Solution 1: do not install "
                                      "vntest-broken-1.0-1.noarch\n Solution 2: break vntest-broken-1.0-1.noarch by "
                                      "ignoring some of its dependencies\n\nNo provider of 'vntest-nosuch' found.\n\n"),
                      std::string::npos)
                << log.text();
        }
    }
}

}  // namespace installzyppersandboxtest
