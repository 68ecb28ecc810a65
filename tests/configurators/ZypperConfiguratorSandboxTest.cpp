// The zypper configurator with the real zypper on the sandbox's /etc and /var: the
// repositories it registers and removes, its failures, the package look-up and the check of
// zypper itself. A logging "zypper" first on PATH records every command it runs.
#include "configurators/ZypperConfigurator.h"

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/Build.h"
#include "catalogue/BuildInfFile.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "components/SourceDistTarnix.h"
#include "components/SourceManager.h"
#include "components/SourceTarnix.h"
#include "packages/Package.h"
#include "packages/Repository.h"
#include "packages/Version.h"
#include "sources/FileFetcher.h"
#include "sources/SourceSysRPM.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/LogCapture.h"
#include "support/ReleaseBuild.h"
#include "support/TestUtil.h"
#include "support/UsrBinOverlay.h"
#include "support/ZypperHost.h"

namespace {

using testutil::mustRun;

using testutil::codesOf;
using testutil::raisedError;
using Strings = std::vector<std::string>;

class ZypperTest : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        mustRun("mkdir -p /etc/zypp/repos.d && cp -a /etc/zypp " + before.path() + "/zypp");
        // The update source: R1's distribution is the fixture repository, its third-party
        // directory an empty one.
        mustRun("mkdir -p " + root.path() + "/R1/thirdparty && ln -s " + testutil::ZypperHost::repository() + " " +
                root.path() + "/R1/dist && createrepo_c --quiet " + root.path() + "/R1/thirdparty");
    }

    // R1 with its distribution, updates and third-party sources, from the local update source.
    void addRelease(const std::string& releaseId = "R1") {
        const FileFetcher local(root / "products.inf3", target.path());
        auto build = testutil::releaseBuild(releaseId);
        sources.sources.push_back(std::make_shared<SourceDistTarnix>(&repo, local, build));
        sources.sources.push_back(std::make_shared<SourceTarnix>(&repo, local, build, 'u'));
        sources.sources.push_back(std::make_shared<SourceTarnix>(&repo, local, build, 't'));
    }

    std::string etcZyppChanges() { return testutil::shell("diff -r " + before.path() + "/zypp /etc/zypp 2>&1").out; }
    std::string registered() { return testutil::shell("ls /etc/zypp/repos.d").out; }

    testutil::ZypperHost host;
    testutil::TempDir before;
    testutil::TempDir root;
    testutil::TempDir target;
    Repository repo;
    SourceManager sources{repo};
};

typedef ZypperTest RpmZypperConfigurator;

// A stop request of the test's own, gone when the test ends however it ends.
struct TerminationRequestOnHold {
    ~TerminationRequestOnHold() {
        if (asker.joinable()) asker.join();
        resetTermination();
    }
    // Asks to stop once `host` holds a zypper run.
    void whenHeld(const testutil::ZypperHost& host) {
        asker = std::thread([&host] {
            if (host.waitHeld(60)) requestTermination(SIGTERM);
        });
    }
    std::thread asker;
};

TEST_F(RpmZypperConfigurator, RegistersTheProductSourcesAndFollowsTheAddOns) {
    testutil::LogCapture log;
    addRelease();
    ZypperConfigurator zypper(root / "products.inf3", &sources, &repo);
    zypper.configure();
    const std::string dist = root / "R1/dist/";
    const std::string thirdparty = root / "R1/thirdparty/";
    // Each addition is checked with zypper's listing of it.
    EXPECT_EQ(host.commands(), (Strings{"addrepo -t rpm-md " + dist + " R1-dist", "--non-interactive lr R1-dist",
                                        "addrepo -t rpm-md " + thirdparty + " R1-thirdparty",
                                        "--non-interactive lr R1-thirdparty"}));
    EXPECT_EQ(zypper.repoIds(), (Strings{"R1-dist", "R1-thirdparty"}));
    const std::string listed = testutil::shell("/usr/bin/zypper -q lr").out;
    EXPECT_NE(listed.find("R1-dist"), std::string::npos) << listed;
    EXPECT_NE(listed.find("R1-thirdparty"), std::string::npos) << listed;
    EXPECT_NE(log.text().find("Configuring the Zypper package sources...\n"), std::string::npos);

    // An add-on over HTTP switched on: only its own repository is added.
    testutil::HttpServer server(root.path());
    auto addon = testutil::releaseBuild("A1");
    const FileFetcher remote(server.url("products.inf3"), target.path());
    sources.sources.push_back(std::make_shared<SourceDistTarnix>(&repo, remote, addon));
    sources.sources.push_back(std::make_shared<SourceTarnix>(&repo, remote, addon, 'u'));
    zypper.reconfigureSources();
    EXPECT_EQ(host.commands().size(), 6u);
    EXPECT_EQ(host.commands().at(4), "addrepo -t rpm-md " + server.url("A1/dist/") + " A1-dist");
    EXPECT_EQ(host.commands().back(), "--non-interactive lr A1-dist");
    EXPECT_EQ(zypper.repoIds(), (Strings{"R1-dist", "R1-thirdparty", "A1-dist"}));

    // Nothing changed: no zypper at all.
    zypper.reconfigureSources();
    EXPECT_EQ(host.commands().size(), 6u);

    // Switched off: exactly its repository goes.
    sources.dropBuildSources(addon);
    zypper.reconfigureSources();
    EXPECT_EQ(host.commands().size(), 7u);
    EXPECT_EQ(host.commands().back(), "removerepo A1-dist");
    EXPECT_EQ(registered(), "R1-dist.repo\nR1-thirdparty.repo\n");

    zypper.restore();
    const Strings all = host.commands();
    EXPECT_EQ(Strings(all.begin() + 7, all.end()), (Strings{"removerepo R1-dist", "removerepo R1-thirdparty"}));
    EXPECT_TRUE(zypper.repoIds().empty());
    EXPECT_NE(log.text().find("Restoring the previous Zypper package sources...\n"), std::string::npos);
    EXPECT_EQ(etcZyppChanges(), "");
}

TEST_F(RpmZypperConfigurator, TheDestructorRemovesWhatIsRegistered) {
    addRelease();
    {
        ZypperConfigurator zypper(root / "products.inf3", &sources, &repo);
        zypper.configure();
    }
    const Strings all = host.commands();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(Strings(all.begin() + 4, all.end()), (Strings{"removerepo R1-dist", "removerepo R1-thirdparty"}));
    EXPECT_EQ(etcZyppChanges(), "");
}

// A repository that stays registered is the user's to remove: the failure is on the console,
// once; zypper's answer would not change, so the removal is not tried again.
TEST_F(RpmZypperConfigurator, AFailedRemovalIsLoggedWithTheRepository) {
    addRelease();
    testutil::LogCapture log(0);
    {
        ZypperConfigurator zypper(root / "products.inf3", &sources, &repo);
        zypper.configure();
        mustRun("mount --bind /etc/zypp/repos.d /etc/zypp/repos.d && mount -o remount,ro,bind /etc/zypp/repos.d");
    }
    mustRun("umount /etc/zypp/repos.d");
    const std::string text = log.text();
    const Strings commands = host.commands();
    for (const char* id : {"R1-dist", "R1-thirdparty"}) {
        const std::string warning = std::string("Warning: Unable to remove the repository '") + id +
                                    "' from zypper (exit code 1), it stays registered.\n";
        const size_t first = text.find(warning);
        EXPECT_NE(first, std::string::npos) << text;
        EXPECT_EQ(text.find(warning, first + 1), std::string::npos) << "warned twice\n" << text;
        EXPECT_EQ(std::count(commands.begin(), commands.end(), std::string("removerepo ") + id), 1) << id;
    }
    EXPECT_EQ(registered(), "R1-dist.repo\nR1-thirdparty.repo\n");
}

TEST_F(RpmZypperConfigurator, ALeftOverRepositoryIsReplaced) {
    // Left by an earlier run with another address.
    mustRun("/usr/bin/zypper -q addrepo -t rpm-md " + root / "R1/thirdparty" + " R1-dist");
    testutil::LogCapture log;
    addRelease();
    ZypperConfigurator zypper(root / "products.inf3", &sources, &repo);
    zypper.configure();
    const std::string add = "addrepo -t rpm-md " + root / "R1/dist/" + " R1-dist";
    EXPECT_EQ(host.commands(), (Strings{add, "removerepo R1-dist", add, "--non-interactive lr R1-dist",
                                        "addrepo -t rpm-md " + root / "R1/thirdparty/" + " R1-thirdparty",
                                        "--non-interactive lr R1-thirdparty"}));
    EXPECT_NE(log.text().find("Info: zypper return non-zero code: try to remove this ID and add it again.\n"),
              std::string::npos);
    EXPECT_EQ(zypper.repoIds(), (Strings{"R1-dist", "R1-thirdparty"}));
    // zypper stores the address with links resolved.
    const std::string stored = testutil::readFile("/etc/zypp/repos.d/R1-dist.repo");
    EXPECT_EQ(stored.find("thirdparty"), std::string::npos) << stored;
    EXPECT_NE(stored.find("baseurl="), std::string::npos) << stored;
}

TEST_F(RpmZypperConfigurator, ARegistrationThatFailsRaises) {
    struct Row {
        const char* label;
        bool leftOver;
        const char* debugLine;
        const char* text;
    };
    // A read-only repository directory: a new id fails to be added twice; a left-over id
    // fails to be removed, whose command error keeps its codes and gets the line.
    mustRun("mkdir " + root / "R9" + " && ln -s " + testutil::ZypperHost::repository() + " " + root / "R9/dist");
    const Row rows[] = {
        {"new id", false, "DEBUG: Unable to add R9-dist to zypper: exit code is 1.\n",
         "Unable to add repository to zypper\n"},
        {"left-over id", true, nullptr, "Unable to add repository to zypper\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        if (r.leftOver) mustRun("/usr/bin/zypper -q addrepo -t rpm-md " + testutil::ZypperHost::repository() + " R9-dist");
        mustRun("mount --bind /etc/zypp/repos.d /etc/zypp/repos.d && mount -o remount,ro,bind /etc/zypp/repos.d");
        testutil::LogCapture log;
        Repository repository;
        SourceManager rowSources{repository};
        const FileFetcher local(root / "products.inf3", target.path());
        rowSources.sources.push_back(std::make_shared<SourceDistTarnix>(&repository, local, testutil::releaseBuild("R9")));
        {
            ZypperConfigurator zypper(root / "products.inf3", &rowSources, &repository);
            const error e = raisedError([&] { zypper.configure(); });
            EXPECT_EQ(e.text().substr(0, std::string(r.text).size()), r.text) << e.text();
            if (!r.leftOver) {
                EXPECT_EQ(codesOf(e), "(4,1,1,2)");
            }
            EXPECT_TRUE(zypper.repoIds().empty());
            EXPECT_FALSE(zypper.isConfigured());
            if (r.debugLine) {
                EXPECT_NE(log.text().find(r.debugLine), std::string::npos) << log.text();
            }
        }
        mustRun("umount /etc/zypp/repos.d && rm -f /etc/zypp/repos.d/R9-dist.repo");
    }
}

// zypper stopped after it wrote the repository's file: the id was on the list before the
// command ran, so the undo of the failed step removes it.
TEST_F(RpmZypperConfigurator, AStoppedRegistrationIsRemovedAtOnce) {
    addRelease();
    host.holdFirst("addrepo", testutil::ZypperHost::afterRun);
    TerminationRequestOnHold stop;
    stop.whenHeld(host);
    testutil::LogCapture log;
    ZypperConfigurator zypper(root / "products.inf3", &sources, &repo);
    const error e = raisedError([&] { zypper.configure(); });
    EXPECT_EQ(codesOf(e) + " " + e.text(), "(2,2,2,1) Interrupted by user\n");
    EXPECT_EQ(host.commands(), (Strings{"addrepo -t rpm-md " + root / "R1/dist/" + " R1-dist", "removerepo R1-dist"}));
    EXPECT_NE(log.text().find("Info: the zypper repository R1-dist is listed for removal before it is added.\n"),
              std::string::npos)
        << log.text();
    EXPECT_EQ(registered(), "");
    EXPECT_EQ(etcZyppChanges(), "");
}

// A removal that is stopped is done again when the repository's guard goes.
TEST_F(RpmZypperConfigurator, AStoppedRemovalIsTriedAgain) {
    addRelease();
    {
        ZypperConfigurator zypper(root / "products.inf3", &sources, &repo);
        zypper.configure();
        host.holdFirst("removerepo", testutil::ZypperHost::beforeRun);
        TerminationRequestOnHold stop;
        stop.whenHeld(host);
        const error e = raisedError([&] { zypper.restore(); });
        EXPECT_EQ(codesOf(e), "(2,2,2,1)");
    }
    const Strings all = host.commands();
    EXPECT_EQ(Strings(all.begin() + 4, all.end()),
              (Strings{"removerepo R1-dist", "removerepo R1-dist", "removerepo R1-thirdparty"}));
    EXPECT_EQ(registered(), "");
    EXPECT_EQ(etcZyppChanges(), "");
}

// zypper leaves an empty file in a full directory and says it added the repository.
TEST_F(RpmZypperConfigurator, AFullRepositoriesDirectoryIsNamed) {
    mustRun("mount -t tmpfs -o size=64k vn-full /etc/zypp/repos.d && head -c 1M /dev/zero "
            ">/etc/zypp/repos.d/fill 2>/dev/null; test -s /etc/zypp/repos.d/fill");
    struct Unmount {
        ~Unmount() { testutil::shell("umount /etc/zypp/repos.d"); }
    } unmount;
    addRelease();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ZypperConfigurator zypper(root / "products.inf3", &sources, &repo);
        const error e = raisedError([&] { zypper.configure(); });
        EXPECT_EQ(codesOf(e), "(4,1,1,2)");
        EXPECT_EQ(e.text(),
                  "Unable to add repository to zypper\n"
                  "zypper did not store the repository 'R1-dist' in /etc/zypp/repos.d: No space left on device\n");
        // What the step added is gone: no further run finds a file of it.
        EXPECT_EQ(registered(), "fill\n");
    }
    mustRun("rm /etc/zypp/repos.d/fill");
    {
        ZypperConfigurator zypper(root / "products.inf3", &sources, &repo);
        zypper.configure();
        EXPECT_EQ(registered(), "R1-dist.repo\nR1-thirdparty.repo\n");
    }
    EXPECT_EQ(registered(), "");
}

// The repositories the failed pass registered go at once, while the object lives.
TEST_F(RpmZypperConfigurator, OneIdTwiceInAPassRaisesAndRemovesWhatItRegistered) {
    addRelease();
    // An add-on whose build carries the release's id.
    addRelease();
    ZypperConfigurator zypper(root / "products.inf3", &sources, &repo);
    const error e = raisedError([&] { zypper.configure(); });
    EXPECT_EQ(codesOf(e), "(1,1,1,3)");
    EXPECT_EQ(e.text(), "Unable to configure sources to zypper: Used Release and Addons have not uniq IDs.\n");
    EXPECT_TRUE(zypper.repoIds().empty());
    EXPECT_EQ(etcZyppChanges(), "");
}

TEST_F(RpmZypperConfigurator, LooksPackagesUpInZypperInfo) {
    addRelease();
    ZypperConfigurator zypper(root / "products.inf3", &sources, &repo);
    zypper.configure();
    testutil::LogCapture log;
    const Package* lib = zypper.getPackage("vntest-lib");
    ASSERT_NE(lib, nullptr);
    EXPECT_STREQ(lib->getName(), "vntest-lib");
    EXPECT_EQ(lib->toString(), "vntest-lib-1:2.3-4");
    EXPECT_EQ(lib->getType(), 'u');
    EXPECT_EQ(const_cast<Package*>(lib)->getFileName(), "package_from_zypper_info");
    EXPECT_NE(log.text().find("Zypper output: Version        : 1:2.3-4\n"), std::string::npos);

    // zypper says "not found" and exits 0; a name with shell syntax stays one word.
    for (const char* name : {"vntest-nosuch", "x;touch /tmp/pwned"}) {
        EXPECT_EQ(zypper.getPackage(name), nullptr);
        EXPECT_NE(log.text().find("Package " + std::string(name) + " is not found in zypper repos\n"),
                  std::string::npos);
    }
    EXPECT_EQ(host.commands().back(),
              "--non-interactive --gpg-auto-import-keys --no-gpg-checks info x;touch /tmp/pwned");
    struct stat st;
    EXPECT_NE(::lstat("/tmp/pwned", &st), 0);

    // zypper failing: logged, no package.
    testutil::CommandShims failing;
    failing.add("zypper", "echo broken >&2; exit 1");
    EXPECT_EQ(zypper.getPackage("vntest-lib"), nullptr);
    EXPECT_NE(log.text().find("Error: "), std::string::npos) << log.text();
}

// A look-up that a stop ended says nothing about the package: the run ends as stopped instead of
// taking the package as missing from the repositories.
TEST_F(RpmZypperConfigurator, ALookUpEndedByAStopEndsTheRun) {
    addRelease();
    ZypperConfigurator zypper(root / "products.inf3", &sources, &repo);
    zypper.configure();
    host.holdFirst("info", testutil::ZypperHost::beforeRun);
    const std::string outcome = testutil::inChild([&] {
        // The signal reaches the program and the command alike.
        std::thread terminal([&] {
            if (!host.waitHeld(60)) return;
            requestTermination(SIGTERM);
            host.killHeld();
        });
        const error e = raisedError([&] { zypper.getPackage("vntest-lib"); });
        terminal.join();
        return codesOf(e) + " " + e.text();
    });
    EXPECT_EQ(outcome, "(2,2,2,1) Interrupted by user\n");
}

TEST_F(RpmZypperConfigurator, CheckUsableComparesTheInstalledVersion) {
    struct Row {
        const char* fixture;  // registered as the installed "zypper", none when null
        const char* expected;  // the raised text, or "ok"
        const char* logLine;
    };
    const Row rows[] = {
        {nullptr, "ok", "Notice: seems zypper is ready to use\n"},
        {"zypper-0.11.6.rpm", "ok", "Notice: seems zypper is ready to use\n"},
        {"zypper-0.11.5.rpm",
         "An unsupported version of Zypper detected (at least 0.11.6 is required).\nInstallation will not continue\n",
         "Info: zypper version is 0.11.5-1\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture ? r.fixture : "none");
        testutil::shell("rpm -e --justdb --nodeps zypper");
        if (r.fixture) host.db.registerInstalled({r.fixture});
        testutil::LogCapture log;
        Repository repository;
        SourceSysRPM installed(&repository);
        repository.getBriefInfo();
        SourceManager none{repository};
        ZypperConfigurator zypper("", &none, &repository);
        std::string got = "ok";
        try {
            zypper.checkUsable();
        } catch (const error& e) {
            got = e.text();
            EXPECT_EQ(codesOf(e), "(4,1,1,2)");
        }
        EXPECT_EQ(got, r.expected);
        EXPECT_NE(log.text().find(r.logLine), std::string::npos) << log.text();
    }
}

TEST_F(RpmZypperConfigurator, CheckUsableWithoutZypper) {
    testutil::overlayUsrBin({}, {"zypper"});
    ZypperConfigurator zypper("", &sources, &repo);
    const error e = raisedError([&] { zypper.checkUsable(); });
    EXPECT_EQ(codesOf(e), "(4,1,1,2)");
    EXPECT_EQ(e.text(), "The Zypper utility is not installed in your system.\n");
}

}  // namespace
