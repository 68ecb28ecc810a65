// The up2date installer with our stand-in of up2date-nox first on PATH: the two channels and
// their command lines, each way a run can fail, and the real road where the stand-in lets
// dnf install from a channel directory of real packages into the test's rpm database.
#include "installers/InstallUp2date.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Log.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "components/ComponentManager.h"
#include "components/SourceManager.h"
#include "components/TreeCatalogue.h"
#include "components/VnComponent.h"
#include "configurators/Up2dateConfigurator.h"
#include "installers/InstallOptions.h"
#include "packages/Package.h"
#include "packages/RPMPackage.h"
#include "packages/Repository.h"
#include "support/RpmHost.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/PrepPostActions.h"
#include "support/RpmFixtures.h"
#include "support/SlowScriptlet.h"
#include "support/TestUtil.h"

namespace {

using testutil::codesOf;
using testutil::raisedError;
using testutil::readFile;

const std::string standIns = VN_SOURCE_DIR "/tests/support/up2date";

// Uses lstat, so a dangling symbolic link counts as present; every failure of the call counts as
// absent.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The installer with a list given by the test.
class TestInstaller : public InstallUp2date {
public:
    using InstallUp2date::InstallUp2date;
    // Writes the inherited list directly, which lets a test put the installer in the state that a
    // finished resolveAll() leaves.
    void setList(const cpkgs_t& list) { resolvedPackages = list; }
};

// A run with one component and an up2date configurator that was never configured (the
// installer does not ask it).
struct Up2dateRun {
    Up2dateRun() : up2date("http://127.0.0.1:8080/products.inf3", &sources) {
        component = catalogue.component(*manager.arena(), "web", 1);
        manager.nodes.push_back(component);
    }
    // The installer goes first, while the packages and the members it was given pointers to are
    // still alive. Only packages made by packages() are deleted here.
    ~Up2dateRun() {
        installer.reset();
        for (Package* p : owned) delete p;
    }
    // Each call replaces the installer, so a reference from an earlier call is no longer valid.
    TestInstaller& make() {
        installer.reset(new TestInstaller(&repo, &manager, &up2date));
        return *installer;
    }
    // The returned list holds the same pointers as `owned`, in the order of `names`; they stay
    // valid until the run is destroyed.
    cpkgs_t packages(const std::vector<std::string>& names) {
        cpkgs_t list;
        for (const std::string& name : names) {
            owned.push_back(new Package(name, "1.0-1"));
            list.push_back(owned.back());
        }
        return list;
    }

    testutil::TreeCatalogue catalogue{"tarnix", "1.0", {"Linux", "RedHat", "el4", "i386"}};
    Repository repo;
    // Its initializer takes `repo`, and `up2date` takes the address of this member, so the three
    // must stay declared in this order.
    SourceManager sources{repo};
    ComponentManager manager;
    Up2dateConfigurator up2date;
    std::shared_ptr<VnComponent> component;
    std::unique_ptr<TestInstaller> installer;
    std::vector<Package*> owned;
};

class InstallUp2dateTest : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        installertest::plainOptions();
        // The termination request belongs to the process: one left by an earlier test would stop
        // the first run here. TearDown() clears it again for tests of other fixtures.
        resetTermination();
        // Leaves the directory empty, so an up2date file written by another test does not carry
        // over. A failure here is fatal, and the test body is then not run.
        ASSERT_EQ(testutil::shell("rm -rf /etc/sysconfig/rhn && mkdir -p /etc/sysconfig/rhn").status, 0);
    }
    void TearDown() override { resetTermination(); }

    testutil::TempDir scratch;
    // The path is built from `scratch`, which must be declared before it. The file does not exist
    // until something writes to it, and the tests take its appearance as the sign that the tool
    // has started.
    const std::string up2dateLog = scratch / "up2date.log";
    testutil::ScopedEnv logEnv{"VN_UP2DATE_LOG", up2dateLog};
    testutil::ScopedEnv path{"PATH", standIns + ":" + std::string(::getenv("PATH"))};
    testutil::ScopedEnv pythonPath{"PYTHONPATH", standIns + "/rhn"};
};

// Works on the static listPackageNames() alone, so it needs neither the fixture nor a process.
// Names keep the order of the list, each is followed by a blank, and one with shell characters is
// put in quotes.
TEST(InstallUp2dateChannels, NamesByBeginning) {
    const std::vector<std::string> names = {"nvo-updates-foo", "bar",       "nvo-hotfix-baz", "my-nvo-updates",
                                            "nvo-update",      "x;touch /tmp/pwned", "nvo-hotfix"};
    std::vector<std::unique_ptr<Package>> owned;
    cpkgs_t list;
    for (const std::string& name : names) {
        owned.emplace_back(new Package(name, "1.0-1"));
        list.push_back(owned.back().get());
    }
    struct Row {
        int channel;
        const char* names;
    };
    // The two channels split the list with nothing lost or doubled: of seven names, four are
    // ordinary and three are updates. `nvo-hotfix` alone is enough to count as an update, while
    // `nvo-update`, lacking the s, is ordinary.
    const Row rows[] = {
        {InstallUp2date::allPackages,
         "nvo-updates-foo bar nvo-hotfix-baz my-nvo-updates nvo-update 'x;touch /tmp/pwned' nvo-hotfix "},
        // The words further on, or a shorter beginning, do not count.
        {InstallUp2date::ordinaryPackages, "bar my-nvo-updates nvo-update 'x;touch /tmp/pwned' "},
        {InstallUp2date::updatePackages, "nvo-updates-foo nvo-hotfix-baz nvo-hotfix "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.channel);
        EXPECT_EQ(InstallUp2date::listPackageNames(list, r.channel), r.names);
    }
    EXPECT_EQ(InstallUp2date::listPackageNames(cpkgs_t{}, InstallUp2date::allPackages), "");
}

TEST_F(InstallUp2dateTest, CommandsAndTheirFailures) {
    struct Row {
        const char* label;
        std::vector<std::string> list;
        const char* failOn;
        // These are the arguments after the shell has read the command, so a name that was quoted
        // on the command line appears here without its quotes.
        const char* calls;  // what the stand-in logged
        const char* error;  // "" for none
    };
    const Row rows[] = {
        {"ordinary packages first, then updates and hot-fixes",
         {"nvo-updates-foo", "vntest-alpha", "nvo-hotfix-baz"},
         "",
         "--nosig vntest-alpha \n--nosig nvo-updates-foo nvo-hotfix-baz \n",
         ""},
        {"only updates: one command", {"nvo-hotfix-baz", "nvo-updates-foo"}, "", "--nosig nvo-hotfix-baz nvo-updates-foo \n", ""},
        {"a name that only holds the word is ordinary", {"my-nvo-updates"}, "", "--nosig my-nvo-updates \n", ""},
        {"an empty list runs nothing", {}, "", "", ""},
        {"the first command fails: the second never runs",
         {"vntest-alpha", "nvo-updates-foo"},
         "vntest",
         "--nosig vntest-alpha \n",
         "(6,1,3,3) The up2date utility failed to install the required packages.\n"},
        {"the second command fails",
         {"vntest-alpha", "nvo-hotfix-baz"},
         "hotfix",
         "--nosig vntest-alpha \n--nosig nvo-hotfix-baz \n",
         "(6,1,3,3) The up2date utility failed to install the required packages.\n"},
        {"a name is one word for the shell", {"x;touch /tmp/pwned"}, "", "--nosig x;touch /tmp/pwned \n", ""},
    };
    // All rows log to the same path, so the file is removed before each run; what is read
    // afterwards belongs to that row alone.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        ::unlink(up2dateLog.c_str());
        // Picks the command that fails by a text in it: with `hotfix`, the command for
        // vntest-alpha succeeds and the one for nvo-hotfix-baz fails. It must be set before the
        // run, as the child inherits it.
        testutil::ScopedEnv fail("VN_UP2DATE_FAIL_ON", r.failOn);
        Up2dateRun run;
        std::string got;
        try {
            run.make().installPackages(run.packages(r.list), false);
        } catch (const error& e) {
            got = codesOf(e) + " " + e.text();
        }
        EXPECT_EQ(got, r.error);
        EXPECT_EQ(exists(up2dateLog) ? readFile(up2dateLog) : "", r.calls);
    }
    // Had the shell split the name at the semicolon, touch would have created this file.
    EXPECT_FALSE(exists("/tmp/pwned"));
}

// The blank before the newline is the one that listPackageNames() puts after the last name. The
// list mixes the channels on purpose of order: the ordinary package stands second but its command
// is logged on its own.
TEST_F(InstallUp2dateTest, ExecutedLinesEndWithABlank) {
    Up2dateRun run;
    testutil::LogCapture log(2);
    run.make().installPackages(run.packages({"nvo-updates-foo", "vntest-alpha", "nvo-hotfix-baz"}), false);
    EXPECT_NE(log.text().find("Execute command up2date-nox --nosig vntest-alpha \n"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("Execute command up2date-nox --nosig nvo-updates-foo nvo-hotfix-baz \n"), std::string::npos)
        << log.text();
}

// Death by a signal is told apart from a non-zero exit: it gives (4,2,1,2) with two lines, where a
// failed command gives (6,1,3,3) with one.
TEST_F(InstallUp2dateTest, AKilledRunFailsToRun) {
    testutil::ScopedEnv kill("VN_UP2DATE_KILL", "1");
    Up2dateRun run;
    const error e = raisedError([&] { run.make().installPackages(run.packages({"vntest-alpha", "nvo-hotfix-baz"}), false); });
    EXPECT_EQ(codesOf(e), "(4,2,1,2)");
    // The run's own line heads what went wrong inside it, as every installer's does.
    EXPECT_EQ(e.text(),
              "Failed to run the up2date utility.\n"
              "The executed process was terminated because of unhandled signal received from the system.\n");
    // The updates never ran.
    EXPECT_EQ(readFile(up2dateLog), "--nosig vntest-alpha \n");
}

TEST_F(InstallUp2dateTest, ATerminatedRunGetsTheLineToo) {
    testutil::ScopedEnv hang("VN_UP2DATE_HANG", "1");
    Up2dateRun run;
    TestInstaller& installer = run.make();
    const cpkgs_t list = run.packages({"vntest-alpha"});
    std::string got;
    // installPackages() blocks while the tool hangs, so it runs on its own thread and leaves this
    // one free to request the stop.
    std::thread call([&] {
        try {
            installer.installPackages(list, false);
        } catch (const error& e) {
            got = codesOf(e) + " " + e.text();
        }
    });
    // Waits up to 1000 times 10 ms, about ten seconds, for the tool to start, so that the stop
    // meets a running process. The request is sent even if the log never appears.
    for (int i = 0; i < 1000 && !exists(up2dateLog); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    requestTermination(SIGTERM);
    // `got` is written by the other thread without a lock, so it may be read only after the join.
    call.join();
    EXPECT_EQ(got, "(2,2,2,1) Failed to run the up2date utility.\nInterrupted by user\n");
}

TEST_F(InstallUp2dateTest, InternalErrors) {
    Up2dateRun run;
    TestInstaller& installer = run.make();
    installer.setList(run.packages({"vntest-alpha"}));
    // resolveAll() refuses to run when a list is already there, so an installer can resolve only
    // once.
    const error twice = raisedError([&] { installer.resolveAll(); });
    EXPECT_EQ(codesOf(twice), "(3,1,1,3)");
    EXPECT_EQ(twice.text(), "An internal error occured in vantrell, rev.297274 InstallUp2date, line 39.\n");

    for (bool noRepository : {true, false}) {
        SCOPED_TRACE(noRepository);
        // The first round lacks the repository and has a manager, the second has the repository
        // and lacks the manager; either gap alone must raise the error.
        InstallUp2date none(noRepository ? nullptr : &run.repo, noRepository ? &run.manager : nullptr, &run.up2date);
        const error e = raisedError([&] { none.resolveAll(); });
        EXPECT_EQ(codesOf(e), "(3,1,0,3)");
        // Compares only the first 24 characters, the length of the expected beginning; the rest of
        // the text is left open.
        EXPECT_EQ(e.text().compare(0, 24, "Try of use NULL pointer:"), 0) << e.text();
    }
}

// The real road: the configurator runs its script against the stand-in library, and
// up2date-nox lets dnf install from the channel of real packages into the private database.
class RpmInstallUp2dateRoad : public InstallUp2dateTest {
protected:
    const testutil::AnRpmHost rpmHost;
};

TEST_F(RpmInstallUp2dateRoad, InstallsBothChannelsBetweenPrepAndPost) {
    testutil::ScopedEnv channel("VN_UP2DATE_CHANNEL", testutil::rpmFixture("up2date-channel"));
    testutil::writeFile("/etc/sysconfig/rhn/up2date", "pkgSkipList=kernel*\n");
    for (bool systemOnly : {false, true}) {
        SCOPED_TRACE(systemOnly);
        ::unlink(up2dateLog.c_str());
        ASSERT_EQ(testutil::shell("rm -rf /opt/vntest /var/cache/dnf").status, 0);
        // A new database for each round; otherwise the second would find the packages of the first
        // already installed.
        testutil::PrivateRpmDatabase db;

        Up2dateRun run;
        run.up2date.configure();
        testutil::addPrepPostActions(*run.component,
                                     [&](const std::string& sequence) { return "echo " + sequence + " >> " + up2dateLog; });
        for (const char* name : {"nvo-updates-foo", "vntest-alpha", "nvo-hotfix-baz"}) {
            RPMPackage* p = new RPMPackage(name, "1.0-1");
            p->setType('b');
            // This package is handed to the repository and not entered in `owned`, so the run's
            // destructor does not delete it.
            run.repo.addPackage(p, nullptr);
            run.component->packages.push_back(p);
        }
        run.component->setSelected(true);

        TestInstaller& installer = run.make();
        // Fills the list that install() works from, in the component's order; the split into
        // channels comes later, when the commands are built.
        EXPECT_EQ(InstallUp2date::listPackageNames(installer.resolveAll(), InstallUp2date::allPackages),
                  "nvo-updates-foo vntest-alpha nvo-hotfix-baz ");
        try {
            installer.checkDiskSpace();
            installer.install(systemOnly);
        } catch (const error& e) {
            // Records the error without ending the test, so the checks below still show how far
            // the run got.
            ADD_FAILURE() << e.text();
        }
        EXPECT_EQ(readFile(up2dateLog), "prep\n--nosig vntest-alpha \n--nosig nvo-updates-foo nvo-hotfix-baz \npost\n");
        // vntest-lib was named in neither command: it came in as a dependency. The output is
        // sorted because the query promises no order by name.
        EXPECT_EQ(testutil::shell("rpm -qa --qf '%{name}\\n' | sort").out,
                  "nvo-hotfix-baz\nnvo-updates-foo\nvntest-alpha\nvntest-lib\n");
        EXPECT_EQ(readFile("/opt/vntest/nvo-hotfix-baz"), "nvo-hotfix-baz\n");
    }
}

// A stop while the channel's package runs its %post under up2date-nox (and dnf): the tool takes
// SIGINT, which the transaction holds back, and nothing is cut off; the run says it waits for
// the tool (our up2date-nox has become dnf) and ends as stopped once the package is in.
TEST_F(RpmInstallUp2dateRoad, AStopWhileTheTransactionWorksWaitsForIt) {
    testutil::ScopedEnv channel("VN_UP2DATE_CHANNEL", testutil::rpmFixture("yum") + "/slow");
    const testutil::SlowScriptlet post("slowpost");
    ASSERT_EQ(testutil::shell("rm -rf /opt/vntest /var/cache/dnf").status, 0);
    testutil::PrivateRpmDatabase db;
    db.registerShell();
    Up2dateRun run;
    TestInstaller& installer = run.make();
    const cpkgs_t list = run.packages({"vntest-slowpost"});
    testutil::LogCapture log;
    const std::string got = post.stopWhileItWorks([&] { installer.installPackages(list, false); }, log, "dnf");

    EXPECT_EQ(got, "(2,2,2,1) Failed to run the up2date utility.\nInterrupted by user\n") << log.text();
    Log(2) << "end of the run" << std::endl;
    EXPECT_NE(log.text().find("post of vntest-slowpost ends\n"), std::string::npos) << log.text();
    // Ending as stopped does not mean undone: the error is raised, yet the package is in the
    // database.
    EXPECT_EQ(testutil::shell("rpm -q --qf '%{name}-%{version}\\n' vntest-slowpost").out, "vntest-slowpost-1.0\n");
}

}  // namespace
