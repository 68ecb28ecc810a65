// The rpm installer over real rpm packages: the vntest fixtures come through a local package
// directory, the installed ones through a private rpm database (HOME with its own .rpmmacros),
// and the resolved list is installed by the real rpm into the sandbox's private /opt.
#include "installers/InstallRPM.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/error.h"
#include "components/Bootstrapper.h"
#include "components/ComponentManager.h"
#include "components/TreeCatalogue.h"
#include "components/VnComponent.h"
#include "installers/InstallOptions.h"
#include "packages/PkgManager.h"
#include "packages/Repository.h"
#include "settings/Options.h"
#include "sources/SourceDirectory.h"
#include "sources/SourceSysRPM.h"
#include "support/RpmHost.h"
#include "support/EnglishTest.h"
#include "support/FreePackages.h"
#include "support/LogCapture.h"
#include "support/PrepPostActions.h"
#include "support/RpmFixtures.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace installrpmsandboxtest {

using testutil::codesOf;
using testutil::rpmFixture;
using testutil::splitLines;

// What a test may look at besides the list: the protected figures of the run.
class ProbedInstallRPM : public InstallRPM {
public:
    using InstallRPM::InstallRPM;
    // The installer's download figure in whole KiB. It stays 0 when no resolver ran, which the
    // tests of the early exits rely on.
    int32_t size() const { return downloadSize; }
    const cpkgs_t& bootstrap() const { return bootstrapPackages; }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Holds one installer run taken apart: a directory of offered packages, a private database of
// installed ones, the pool both are read into, and a component tree built by hand. A test calls
// load() first, since component() and offered() look into the pool that load() fills, then
// describes the tree, then calls the installer.
class InstallRPMTest : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        installertest::plainOptions();
        // The private database has to stand before load() creates the source that reads the
        // installed packages.
        db.reset(new testutil::PrivateRpmDatabase);
        db->registerShell();
    }
    void TearDown() override {
        // The order runs from the users to the used: the installer holds plain pointers to the
        // manager and the pool, and the sources were built over the pool. The packages are freed
        // while the pool can still list them, and the database goes last.
        installer.reset();
        manager.reset();
        dirSource.reset();
        sysSource.reset();
        // A test that ends before load() has no pool, hence the check.
        if (repo) testutil::freePackages(*repo);
        repo.reset();
        db.reset();
    }

    // The package directory offers `fixtures`; a fresh pool reads it and the installed
    // packages. Offered packages are build packages unless named in `system`.
    void load(const std::vector<std::string>& fixtures, const std::vector<std::string>& system = {}) {
        // The directory outlives a load(), and nothing clears it. A second call in the same test
        // therefore offers the earlier fixtures too, besides those named now.
        for (const std::string& f : fixtures) {
            const testutil::RunResult r = testutil::run({"/bin/cp", rpmFixture(f), packages / f});
            ASSERT_EQ(r.status, 0) << r.err;
        }
        // The old installer goes before the manager and the pool that it points to are replaced.
        installer.reset();
        manager.reset(new ComponentManager);
        repo.reset(new Repository);
        sysSource.reset(new SourceSysRPM(repo.get()));
        dirSource.reset(new SourceDirectory(repo.get(), packages.path()));
        // Both sources are already attached to the pool here; reading it any earlier would miss
        // their packages.
        repo->getBriefInfo();
        repo->getFullInfo();
        // The kind decides how the installer treats and counts a package. With a, b and e offered
        // and b named in `system`, b becomes 'u' and the other two 'b'.
        for (Package* p : repo->pkgList) {
            // Installed packages keep their 's'; turning them into offers would hide from the
            // installer what the host already has.
            if (p->getType() == 's') continue;
            bool isSystem = false;
            for (const std::string& name : system) isSystem = isSystem || name == p->getName();
            p->setType(isSystem ? 'u' : 'b');
        }
        installer.reset(new ProbedInstallRPM(repo.get(), manager.get(), nullptr));
    }

    // Installed packages are passed over, so a name that is both installed and offered gives the
    // offered one. An unknown name throws, which ends the test at the lookup instead of handing a
    // null pointer to a component.
    Package* offered(const std::string& name) {
        for (Package* p : repo->pkgList)
            if (p->getType() != 's' && name == p->getName()) return p;
        throw std::runtime_error("no offered package " + name);
    }
    char kindOf(const std::string& name) { return static_cast<char>(offered(name)->getType()); }

    // A top-level component listing the offered packages `names`.
    std::shared_ptr<VnComponent> component(const std::string& name, const std::vector<std::string>& names,
                                           bool selected) {
        std::shared_ptr<VnComponent> c = catalogue.component(*manager->arena(), name, 1);
        // Components hold pointers into the pool, not copies. Two components that name the same
        // package share one object, and the demotion tests depend on that.
        for (const std::string& n : names) c->packages.push_back(offered(n));
        c->setSelected(selected);
        // Only components hung into the manager's nodes are met when the tree is walked.
        manager->nodes.push_back(c);
        return c;
    }

    // Keeps the order of the list, so comparing the result checks the installation order as well
    // as the content.
    static std::vector<std::string> names(const cpkgs_t& list) {
        std::vector<std::string> out;
        for (const Package* p : list) out.push_back(p->getName());
        return out;
    }

    testutil::TreeCatalogue catalogue{"tarnix"};
    std::unique_ptr<testutil::PrivateRpmDatabase> db;
    // Lives as long as the fixture object, so it survives a TearDown() and SetUp() called by hand
    // inside a test.
    testutil::TempDir packages;
    std::unique_ptr<Repository> repo;
    std::unique_ptr<SourceSysRPM> sysSource;
    std::unique_ptr<SourceDirectory> dirSource;
    std::unique_ptr<ComponentManager> manager;
    std::unique_ptr<ProbedInstallRPM> installer;
};

// The host declaration is a member, so it is made before SetUp() runs and lasts until after
// TearDown().
class RpmInstallRPM : public InstallRPMTest {
protected:
    const testutil::AnRpmHost rpmHost;
};

TEST_F(RpmInstallRPM, ResolvesBootstrapAndSelectionAndInstallsThemBetweenPrepAndPost) {
    // Package a requires b, and b is offered as an upgrade that no component lists. It can reach
    // the list only through the resolver.
    load({"vntest-a.rpm", "vntest-b.rpm", "vntest-e.rpm"}, {"vntest-b"});
    const std::string marker = packages / "marker";
    // The prep and post commands find the marker through this variable, so it must stay set until
    // install() has returned.
    testutil::ScopedEnv markerEnv("M", marker);
    std::shared_ptr<VnComponent> base = component("base", {"vntest-a"}, true);
    base->bootstrapperPackages.push_back(offered("vntest-e"));
    // The commands append, so the marker shows their order, and an action run twice would leave an
    // additional line.
    testutil::addPrepPostActions(*base, [](const std::string& sequence) { return "echo " + sequence + " >> \"$M\""; });

    testutil::LogCapture log;
    const cpkgs_t list = installer->resolveAll();
    // Bootstrap first, then the selection, then what the resolver pulled in.
    EXPECT_EQ(names(list), (std::vector<std::string>{"vntest-e", "vntest-a", "vntest-b"}));
    EXPECT_EQ(names(installer->bootstrap()), std::vector<std::string>{"vntest-e"});
    // a and e are build packages, b a system upgrade: two sums, divided apart.
    EXPECT_EQ(installer->size(),
              static_cast<int32_t>((offered("vntest-a")->size + offered("vntest-e")->size) / 1024 + offered("vntest-b")->size / 1024));
    EXPECT_TRUE(contains(log.text(), "Determining the packages that need to be installed.\n")) << log.text();

    installer->checkPackageSet({});
    // An error becomes a failure with its text, and the checks below still run and show how far
    // the installation came.
    try {
        installer->install(false);
    } catch (const error& e) {
        ADD_FAILURE() << e.text();
    }
    EXPECT_EQ(db->installed(), (std::vector<std::string>{"vntest-a-1.0.noarch", "vntest-b-1.0.noarch", "vntest-e-1.0.noarch"}));
    EXPECT_EQ(splitLines(testutil::readFile(marker)), (std::vector<std::string>{"prep", "post"}));
}

TEST_F(RpmInstallRPM, OnlyPackagesThatNoSelectedComponentListsAreDemoted) {
    // base lists b; the unselected optional component shares b and lists e of its own.
    struct DemotionCase {
        const char* title;
        bool applied;
        char kindOfShared;
        char kindOfOwn;
    };
    const std::vector<DemotionCase> cases = {
        {"walked only", false, 'b', 'b'},
        {"applied", true, 'b', 't'},
    };
    for (const DemotionCase& c : cases) {
        SCOPED_TRACE(c.title);
        load({"vntest-b.rpm", "vntest-e.rpm"});
        component("base", {"vntest-b"}, true);
        component("optional", {"vntest-b", "vntest-e"}, false);
        // The visitor is used directly because resolveAll() would walk and apply in one go. The
        // walk alone must leave both packages at 'b'; only apply() turns e into 't'. Package b
        // stays 'b', since the selected base lists it too.
        InstallRPM::NotCheckedToUpdates demotion(repo.get());
        manager->visit(demotion);
        if (c.applied) demotion.apply();
        EXPECT_EQ(kindOf("vntest-b"), c.kindOfShared);
        EXPECT_EQ(kindOf("vntest-e"), c.kindOfOwn);
        // apply() changes the packages themselves, so each case starts from a new pool. The
        // closing SetUp() also leaves a complete fixture for the framework's own TearDown().
        TearDown();
        SetUp();
    }
}

// Here resolveAll() does the demotion itself. Package e is offered but ends as 't', so neither the
// list nor the size includes it.
TEST_F(RpmInstallRPM, ResolveAllDemotesAndTheDemotedPackageDoesNotCount) {
    load({"vntest-b.rpm", "vntest-e.rpm"});
    component("base", {"vntest-b"}, true);
    component("optional", {"vntest-b", "vntest-e"}, false);
    const cpkgs_t list = installer->resolveAll();
    EXPECT_EQ(names(list), std::vector<std::string>{"vntest-b"});
    EXPECT_EQ(kindOf("vntest-b"), 'b');
    EXPECT_EQ(kindOf("vntest-e"), 't');
    EXPECT_EQ(installer->size(), static_cast<int32_t>(offered("vntest-b")->size / 1024));
}

TEST_F(RpmInstallRPM, DownloadSizeCountsBuildAndUpgradeSizesInWholeKiB) {
    load({"vntest-a.rpm", "vntest-b.rpm", "vntest-e.rpm", "vntest-new.rpm"});
    struct SizeCase {
        const char* title;
        std::vector<std::pair<char, int64_t>> packages;  // kind and size, one offered package each
        int32_t expected;
    };
    // The products below need 64 bits: 3 GiB is already beyond a signed 32-bit number.
    const int64_t gib = int64_t(1) << 30;
    // In the first row the builds add up to 3072 bytes, so 3 KiB, where rounding each package
    // would give 2; the upgrade's 1023 bytes give 0. In the last row the builds are 5 GiB and 1024
    // bytes, so 5242881 KiB, and the upgrade adds 1, which makes 5242882.
    const std::vector<SizeCase> cases = {
        {"two builds and an upgrade, divided apart", {{'b', 1536}, {'b', 1536}, {'u', 1023}}, 3},
        {"extras and installed packages add nothing", {{'t', 4096}, {'s', 8192}, {'b', 2048}}, 2},
        {"build sizes past 32 bits", {{'b', 3 * gib}, {'b', 2 * gib + 1024}, {'u', 1024}}, int32_t(5 * (gib / 1024) + 2)},
    };
    // Looked up once, before the loop. The second row turns vntest-b into 's', and offered() would
    // no longer find it for the third.
    const std::vector<Package*> offers = {offered("vntest-a"), offered("vntest-b"), offered("vntest-e"),
                                          offered("vntest-new")};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.title);
        cpkgs_t list;
        for (size_t i = 0; i < c.packages.size(); ++i) {
            Package* p = offers.at(i);
            p->setType(c.packages[i].first);
            p->size = c.packages[i].second;
            list.push_back(p);
        }
        const ResolverOptions options = {true, false};
        // The list is handed over ready made and only the statistics are asked for, so the
        // requirements between the fixtures play no part.
        PkgManager resolver(repo.get(), &list, &options);
        ResolveStatistics statistics;
        resolver.getStatistics(statistics);
        EXPECT_EQ(downloadSizeOf(statistics), c.expected);
    }
}

TEST_F(RpmInstallRPM, ASecondResolveIsAnInternalError) {
    load({"vntest-e.rpm", "vntest-b.rpm"});
    component("base", {"vntest-e"}, true)->bootstrapperPackages.push_back(offered("vntest-b"));
    installer->resolveAll();
    // The capture starts after the first resolve, so the bootstrapper line found below can only
    // come from the second.
    testutil::LogCapture log;
    try {
        installer->resolveAll();
        FAIL() << "no error";
    } catch (const error& e) {
        // The full text is compared, its figures included, so a change of those in the installer
        // has to be repeated here.
        EXPECT_EQ(e.text(), "An internal error occured in vantrell, rev.297274 InstallRPM, line 118.\n");
        EXPECT_EQ(codesOf(e), "(3,1,1,3)");
    }
    // The bootstrap packages were looked up again before the check.
    EXPECT_TRUE(contains(log.text(), "Get bootstrapper packages to installation from selected component base"))
        << log.text();
}

TEST_F(RpmInstallRPM, AnUnresolvableRequirementCarriesTheResolverReport) {
    // a requires vntest-b, which nothing offers.
    load({"vntest-a.rpm"});
    component("base", {"vntest-a"}, true);
    testutil::LogCapture log;
    try {
        installer->resolveAll();
        FAIL() << "no error";
    } catch (const error& e) {
        // The resolver's own line, the report appended to it, and the empty oldest line.
        const std::string head = "Unable to install the \"vntest-a-1.0-1.noarch\" package.";
        const std::string text = e.text();
        ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
        const std::string report = text.substr(head.size());
        const std::string reportHead = "\n\nThe following could cause the installation failure:\n";
        EXPECT_EQ(report.compare(0, reportHead.size(), reportHead), 0) << text;
        EXPECT_NE(report.find("The dependency for \"vntest-b\" required\n by the \"vntest-a-1.0-1.noarch\" package"),
                  std::string::npos)
            << text;
        // The empty line adds its own line end after the one that closes the report.
        EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
        EXPECT_EQ(e.lines.size(), 2u);
        // The lines are stored oldest first, while text() starts with the newest. That is why the
        // empty line is at the front here but at the end of the text.
        EXPECT_EQ(e.lines.front(), "");
        EXPECT_EQ(codesOf(e), "(5,1,1,3)");
        EXPECT_TRUE(e.hasMark(0));
        // The report is in the log once.
        const std::string logged = log.text();
        // The two leading line ends only join the report to the resolver's line, so the search in
        // the log leaves them out.
        const std::string::size_type first = logged.find(reportHead.substr(2));
        ASSERT_NE(first, std::string::npos) << logged;
        EXPECT_EQ(logged.find(reportHead.substr(2), first + 1), std::string::npos) << logged;
    }
}

TEST_F(RpmInstallRPM, WithMajorUpdatesDisabledOnlyTheSelectionIsListed) {
    load({"vntest-a.rpm", "vntest-e.rpm"});
    component("base", {"vntest-a"}, true)->bootstrapperPackages.push_back(offered("vntest-e"));
    // The options are one object for the whole process. Replacing them in a child leaves the
    // following tests with the plain ones, and the findings come back as a single string.
    const std::string outcome = testutil::inChild([&] {
        // The settings of a run started with the switch, as the program builds them.
        char name[] = "vantrell", option[] = "--disable-major-updates";
        // Built like the arguments of main: writable strings with a null pointer at the end, which
        // the count of 2 leaves out.
        char* argv[] = {name, option, nullptr};
        Options::instance() = Options(2, argv);
        if (!Options::instance().disableMajorUpdates) return std::string("switch not read");
        testutil::LogCapture log;
        const cpkgs_t list = installer->resolveAll();
        std::string out;
        for (const std::string& n : names(list)) out += n + " ";
        // The component names e as a bootstrapper package, yet the count must be 0: this path does
        // not gather them.
        out += "size " + std::to_string(installer->size()) + " bootstrap " + std::to_string(installer->bootstrap().size());
        if (contains(log.text(), "Determining the packages")) out += " step";
        return out;
    });
    // a requires b, which nothing offers: no resolver ran, or this would have failed.
    EXPECT_EQ(outcome, "vntest-a size 0 bootstrap 0");
}

TEST_F(RpmInstallRPM, NothingToInstallRunsNoResolver) {
    load({"vntest-a.rpm"});
    // A selected component without packages: the selection exists but asks for nothing.
    component("base", {}, true);
    component("optional", {"vntest-a"}, false);
    const cpkgs_t list = installer->resolveAll();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(installer->size(), 0);
    // No walk: the unselected component's package keeps its kind.
    EXPECT_EQ(kindOf("vntest-a"), 'b');
}

TEST_F(RpmInstallRPM, DiskSpaceCheckNeedsTheComponentManager) {
    load({});
    // The pool is a real one, so the absent manager is the only difference from the fixture's own
    // installer.
    ProbedInstallRPM orphan(repo.get(), nullptr, nullptr);
    EXPECT_THROW(orphan.checkDiskSpace(), error);
}

}  // namespace installrpmsandboxtest
