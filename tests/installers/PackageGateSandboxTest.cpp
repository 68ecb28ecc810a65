// The wait before a package step on an rpm host, with the real tools: rpm (the installer base's
// groups, by rpm's command lines and by its transaction in a child), dnf behind our yum, zypper,
// and dnf behind our up2date-nox, over the sandbox's rpm database. An administrator's rpm killed
// in a %post leaves the scriptlet working on alone; the run's package step, which upgrades that
// package, waits for it before its tool starts, also where only rpm's test run would meet it.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/TerminationState.h"
#include "common/error.h"
#include "components/ComponentManager.h"
#include "components/SourceManager.h"
#include "components/TreeCatalogue.h"
#include "components/VnComponent.h"
#include "configurators/Up2dateConfigurator.h"
#include "configurators/YumConfigurator.h"
#include "configurators/ZypperConfigurator.h"
#include "installers/InstallOptions.h"
#include "installers/InstallUp2date.h"
#include "installers/InstallYum.h"
#include "installers/InstallZypper.h"
#include "installers/Installer.h"
#include "packages/Package.h"
#include "packages/Repository.h"
#include "sources/SourceDirectory.h"
#include "sources/SourceSysRPM.h"
#include "support/EnglishTest.h"
#include "support/FreePackages.h"
#include "support/LogCapture.h"
#include "support/RpmFixtures.h"
#include "support/RpmHost.h"
#include "support/SlowScriptlet.h"
#include "support/TestUtil.h"
#include "support/UsrBinOverlay.h"
#include "support/ZypperHost.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace packagegatesandboxtest {

using testutil::codesOf;

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The installer base, whose groups rpm installs.
class GroupInstaller : public Installer {
public:
    GroupInstaller(Repository* repository, ComponentManager* manager) : Installer(repository, manager, nullptr) {}
    cpkgs_t resolveAll() override { return resolvedPackages; }
    void checkDiskSpace() override {}
};

// rpm's command lines, or its transaction in a child (a group that removes a package too); or
// rpm's command lines over a group that rpm's test run refuses (vntest-withnext alone, without
// the vntest-slowpost 1.1 it needs), so that no command but the test run comes.
enum class Kind { rpm, rpmTransaction, rpmTestRefuses, yum, zypper, up2date };

struct Row {
    const char* title;
    Kind kind;
    // How the step ends ("returned", or the error's codes and text), how many runs of the %post
    // there were, one at a time, and what rpm's database holds then.
    const char* end;
    int runs;
    std::vector<std::string> installed;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.title; }

// The repository of vntest-slowpost 1.1 and of vntest-withnext, which needs it.
std::string nextRepository() { return testutil::rpmFixture("yum") + "/slownext"; }

// One run of an installer of `kind` that is to install vntest-withnext, and with it vntest-slowpost
// 1.1: made, and what it plans planned, as at the run's start; packageStep() is its package step.
class PackageRun {
public:
    explicit PackageRun(Kind kind) {
        switch (kind) {
            case Kind::rpm:
            case Kind::rpmTransaction:
            case Kind::rpmTestRefuses: {
                const std::string packages = dir / "packages";
                testutil::mustRun("mkdir -p " + packages + " && cp " + nextRepository() + "/*.rpm " + packages);
                // What the transaction's group removes besides.
                if (kind == Kind::rpmTransaction) testutil::mustRun("rpm -U " + testutil::rpmFixture("vntest-e.rpm"));
                installed.reset(new SourceSysRPM(&repo));
                offered.reset(new SourceDirectory(&repo, packages));
                repo.getBriefInfo();
                repo.getFullInfo();
                GroupInstaller* groups = new GroupInstaller(&repo, &manager);
                installer.reset(groups);
                // The groups as the base's step makes them: what the other needs first.
                std::vector<cpkgs_t> list;
                for (const char* name : {"vntest-slowpost", "vntest-withnext"}) {
                    if (kind == Kind::rpmTestRefuses && name == std::string("vntest-slowpost")) continue;
                    for (Package* p : repo.pkgList)
                        if (p->getType() != 's' && name == std::string(p->getName())) list.push_back({p});
                }
                if (kind == Kind::rpmTransaction) list.front().push_back(repo.addRemoverFor("vntest-e"));
                step = [groups, list] {
                    for (const cpkgs_t& group : list) groups->installGroup(group);
                };
                break;
            }
            case Kind::yum: {
                testutil::overlayUsrBin({{"yum", VN_SOURCE_DIR "/tests/support/yum"}});
                testutil::mustRun("rm -rf /var/cache/dnf /etc/yum.repos.d && mkdir -p /etc/yum.repos.d");
                testutil::writeFile("/etc/yum.repos.d/slownext.repo", "[slownext]\nname=slownext\nbaseurl=file://" +
                                                                          nextRepository() +
                                                                          "\nenabled=1\ngpgcheck=0\n");
                yum.reset(new YumConfigurator("http://mirror.example/vn/products.inf3", &sources, &repo));
                yum->configure();
                installer.reset(new InstallYum(&repo, &manager, yum.get()));
                const cpkgs_t list = {asked()};
                step = [this, list] { installer->installPackages(list, false); };
                break;
            }
            case Kind::zypper: {
                testutil::ZypperHost::onlyRepository("slownext", "file://" + nextRepository());
                std::shared_ptr<VnComponent> c = catalogue.component(*manager.arena(), "web", 1);
                c->packages.push_back(asked());
                c->setSelected(true);
                manager.nodes.push_back(c);
                zypper.reset(new ZypperConfigurator("", &sources, &repo));
                installer.reset(new InstallZypper(&repo, &manager, zypper.get()));
                // zypper's plan: its dry run.
                const cpkgs_t list = installer->resolveAll();
                step = [this, list] { installer->installPackages(list, false); };
                break;
            }
            case Kind::up2date: {
                testutil::mustRun("rm -rf /var/cache/dnf /etc/sysconfig/rhn && mkdir -p /etc/sysconfig/rhn");
                path.reset(new testutil::ScopedEnv("PATH", standIns + ":" + std::string(::getenv("PATH"))));
                pythonPath.reset(new testutil::ScopedEnv("PYTHONPATH", standIns + "/rhn"));
                channel.reset(new testutil::ScopedEnv("VN_UP2DATE_CHANNEL", nextRepository()));
                up2date.reset(new Up2dateConfigurator("http://127.0.0.1:8080/products.inf3", &sources));
                installer.reset(new InstallUp2date(&repo, &manager, up2date.get()));
                const cpkgs_t list = {asked()};
                step = [this, list] { installer->installPackages(list, false); };
                break;
            }
        }
    }
    ~PackageRun() {
        installer.reset();
        offered.reset();
        installed.reset();
        testutil::freePackages(repo);
    }
    PackageRun(const PackageRun&) = delete;
    PackageRun& operator=(const PackageRun&) = delete;

    void packageStep() const { step(); }

private:
    const std::string standIns = VN_SOURCE_DIR "/tests/support/up2date";

    // The package a front end is asked for by name, in the pool.
    Package* asked() {
        Package* p = new Package("vntest-withnext", "1.0-1");
        p->setType('u');
        repo.addPackage(p, nullptr);
        return p;
    }

    testutil::TempDir dir;
    testutil::TreeCatalogue catalogue{"tarnix", "1.0", {"Linux", "CentOS", "5.5", "x86_64"}};
    Repository repo;
    SourceManager sources{repo};
    ComponentManager manager;
    std::unique_ptr<SourceSysRPM> installed;
    std::unique_ptr<SourceDirectory> offered;
    std::unique_ptr<YumConfigurator> yum;
    std::unique_ptr<ZypperConfigurator> zypper;
    std::unique_ptr<Up2dateConfigurator> up2date;
    std::unique_ptr<testutil::ScopedEnv> path, pythonPath, channel;
    std::unique_ptr<Installer> installer;
    std::function<void()> step;
};

class RpmPackageGate : public testutil::EnglishTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        installertest::plainOptions();
        resetTermination();
    }
    void TearDown() override {
        resetTermination();
        testutil::EnglishTest::TearDown();
    }
};

// An administrator's rpm -U of vntest-slowpost 1.0, killed (SIGKILL) in its %post once the run
// has made its plan: rpm's database holds 1.0, and the %post works on alone. The run's package
// step, which upgrades the package to 1.1 (whose %post is the same), waits for the left one,
// naming it, before its tool starts; once it has ended, the step installs: the scriptlet's own
// log shows one run at a time, the left one's, then the upgrade's. rpm's test run judges the
// database that the left %post is not done with: it waits too, and its refusal comes after.
TEST_P(RpmPackageGate, AScriptletLeftBeforeThePackageStepIsWaitedForAndRunsOnceAtATime) {
    const Row& row = GetParam();
    const Kind kind = row.kind;
    // zypper's database is always /var/lib/rpm.
    std::unique_ptr<testutil::ZypperHost> zypperHost(kind == Kind::zypper ? new testutil::ZypperHost : nullptr);
    std::unique_ptr<testutil::PrivateRpmDatabase> db(kind == Kind::zypper ? nullptr : new testutil::PrivateRpmDatabase);
    testutil::PrivateRpmDatabase& database = zypperHost ? zypperHost->db : *db;
    database.registerShell();
    const testutil::AnRpmHost rpmHost;
    const testutil::SlowScriptlet post("slowpost");
    PackageRun run(kind);
    ASSERT_FALSE(HasFatalFailure());

    // Not a process below this one.
    testutil::shell("( rpm -U " + testutil::rpmFixture("vntest-slowpost.rpm") + " </dev/null >/dev/null 2>&1 & )");
    ASSERT_TRUE(testutil::waitUntil([&] { return post.firstStarted() > 0; }, 60)) << post.log();
    ASSERT_EQ(testutil::shell("pkill -9 -x rpm").status, 0);
    ASSERT_TRUE(testutil::waitUntil([] { return testutil::shell("pgrep -x rpm").status != 0; }, 30));
    const pid_t scriptlet = post.firstStarted();
    ASSERT_TRUE(testutil::processAlive(scriptlet));
    const std::vector<std::string> before = database.installed();
    EXPECT_NE(std::find(before.begin(), before.end(), "vntest-slowpost-1.0.noarch"), before.end());

    testutil::LogCapture log;
    std::atomic<bool> returned(false);
    std::string got;
    std::thread step([&] {
        try {
            run.packageStep();
            got = "returned";
        } catch (const error& e) {
            got = codesOf(e) + " " + e.text();
        }
        returned = true;
    });
    // The wait's line names the scriptlet by its pid, whatever words go with it.
    const std::regex waiting("Waiting for [^\n]*\\(pid " + std::to_string(scriptlet) + "[^0-9]");
    const auto waits = [&] { return std::regex_search(log.text(), waiting); };
    // A second run of the %post, or the step's end, ends the look too.
    EXPECT_TRUE(testutil::waitUntil([&] { return waits() || count(post.log(), "start ") > 1 || returned; }, 120))
        << log.text();
    EXPECT_TRUE(waits()) << log.text();
    EXPECT_EQ(count(post.log(), "start "), 1u) << post.log();
    EXPECT_FALSE(returned) << got;
    post.release();
    step.join();
    EXPECT_EQ(got, row.end) << log.text();
    EXPECT_EQ(post.runsOneAtATime(), row.runs) << post.log();
    EXPECT_EQ(database.installed(), row.installed);
    std::string names;
    for (const std::string& p : row.installed) names += " " + p.substr(0, p.rfind('-'));
    EXPECT_EQ(testutil::shell("rpm -V" + names + " 2>&1").out, "");
}

const std::vector<std::string> upgraded = {"vntest-slowpost-1.1.noarch", "vntest-withnext-1.0.noarch"};

INSTANTIATE_TEST_SUITE_P(
    Rpm, RpmPackageGate,
    ::testing::Values(Row{"Rpm", Kind::rpm, "returned", 2, upgraded},
                      Row{"RpmTransaction", Kind::rpmTransaction, "returned", 2, upgraded},
                      Row{"RpmTestRunRefuses", Kind::rpmTestRefuses, "(5,1,2,3) Installation will not continue\n", 1,
                          {"vntest-slowpost-1.0.noarch"}},
                      Row{"Yum", Kind::yum, "returned", 2, upgraded},
                      Row{"Zypper", Kind::zypper, "returned", 2, upgraded},
                      Row{"Up2date", Kind::up2date, "returned", 2, upgraded}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.title); });

}  // namespace packagegatesandboxtest
