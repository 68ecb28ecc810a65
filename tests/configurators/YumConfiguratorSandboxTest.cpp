// The yum configurator on the sandbox's /etc: the repository file it writes and removes, its
// refusals, and the check of yum itself with our stand-in at /usr/bin/yum.
#include "configurators/YumConfigurator.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/Build.h"
#include "catalogue/BuildInfFile.h"
#include "common/Opsys.h"
#include "common/RunChanges.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "components/SourceDistTarnix.h"
#include "components/SourceManager.h"
#include "components/SourceTarnix.h"
#include "packages/Package.h"
#include "packages/Repository.h"
#include "sources/FileFetcher.h"
#include "sources/SourceSysRPM.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/NotedChanges.h"
#include "support/ReleaseBuild.h"
#include "support/RpmFixtures.h"
#include "support/TestUtil.h"
#include "support/UsrBinOverlay.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace yumconfiguratorsandboxtest {

using testutil::mustRun;

using testutil::codesOf;
using testutil::raisedError;
using testutil::readFile;

const std::string repoFile = "/etc/yum.repos.d/vantrell-sources.repo";

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A build whose description lists `releaseId` with the three package directories.
struct World {
    testutil::TempDir target;
    Repository repo;
    SourceManager sources{repo};
    std::shared_ptr<Build> r1 = testutil::releaseBuild("R1");
    std::shared_ptr<Build> addon = testutil::releaseBuild("A1");

    // R1: its distribution from a local mirror, updates and third-party packages over http;
    // then the add-on's distribution and updates over http, and no product source at all.
    void addSources() {
        const FileFetcher local("/srv/mirror/products.inf3", target.path());
        const FileFetcher remote("http://mirror.example/vn/products.inf3", target.path());
        sources.sources.push_back(std::make_shared<SourceDistTarnix>(&repo, local, r1));
        sources.sources.push_back(std::make_shared<SourceTarnix>(&repo, remote, r1, 'u'));
        sources.sources.push_back(std::make_shared<SourceTarnix>(&repo, remote, r1, 't'));
        sources.sources.push_back(nullptr);
        sources.sources.push_back(std::make_shared<SourceDistTarnix>(&repo, remote, addon));
        sources.sources.push_back(std::make_shared<SourceTarnix>(&repo, remote, addon, 'u'));
    }
};

const char* const header =
    "\n"
    "## This is temporary appended by Corvane from Quellit for \n"
    "## specify source of product's packages for yum.\n";

std::string section(const std::string& release, const std::string& kind, const std::string& url) {
    const std::string id = release + "-" + kind;
    return "[" + id + "]\n" + "name=Corvane product " + release + " " + kind + "\n" + "baseurl=" + url + "\n" +
           "#mirrorlist=http://updates.corvane.example/" + id + ".mirrors\n" + "enabled=0\n" +
           "#gpgkey=http://updates.corvane.example/RPM-GPG-KEY-corvane\n" + "gpgcheck=0\n" + "\n";
}

class YumRepoFile : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        mustRun("rm -rf /etc/yum.repos.d && mkdir /etc/yum.repos.d");
    }
};

TEST_F(YumRepoFile, RepositoryFileListsTheProductSources) {
    World w;
    w.addSources();
    YumConfigurator yum("/srv/mirror/products.inf3", &w.sources, &w.repo);
    EXPECT_TRUE(yum.repoIds().empty());
    yum.configure();
    EXPECT_EQ(readFile(repoFile), header + section("R1", "dist", "file:///srv/mirror/R1/dist/") +
                                      section("R1", "thirdparty", "http://mirror.example/vn/R1/thirdparty/") +
                                      section("A1", "dist", "http://mirror.example/vn/A1/dist/"));
    EXPECT_EQ(yum.repoIds(), (std::vector<std::string>{"R1-dist", "R1-thirdparty", "A1-dist"}));
    struct stat st;
    ASSERT_EQ(::stat(repoFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // Nothing but the file is left in yum's directory.
    EXPECT_EQ(testutil::shell("ls -A /etc/yum.repos.d").out, "vantrell-sources.repo\n");

    // The add-on dropped: its section and id go with it.
    w.sources.dropBuildSources(w.addon);
    yum.reconfigureSources();
    EXPECT_EQ(readFile(repoFile), header + section("R1", "dist", "file:///srv/mirror/R1/dist/") +
                                      section("R1", "thirdparty", "http://mirror.example/vn/R1/thirdparty/"));
    EXPECT_EQ(yum.repoIds(), (std::vector<std::string>{"R1-dist", "R1-thirdparty"}));

    yum.restore();
    EXPECT_FALSE(exists(repoFile));
}

TEST_F(YumRepoFile, WithoutProductSourcesOnlyTheHeader) {
    World w;
    YumConfigurator yum("http://u.example/", &w.sources, &w.repo);
    yum.configure();
    EXPECT_EQ(readFile(repoFile), header);
    EXPECT_TRUE(yum.repoIds().empty());
}

TEST_F(YumRepoFile, WriteFailuresLeaveItUnconfigured) {
    struct Row {
        const char* label;
        const char* setUp;
        const char* undo;
        const char* reason;
    };
    const Row rows[] = {
        {"no directory", "rm -rf /etc/yum.repos.d", "mkdir /etc/yum.repos.d", "No such file or directory"},
        {"read-only directory",
         "mount --bind /etc/yum.repos.d /etc/yum.repos.d && mount -o remount,ro,bind /etc/yum.repos.d",
         "umount /etc/yum.repos.d", "Read-only file system"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        mustRun(r.setUp);
        World w;
        w.addSources();
        YumConfigurator yum("/srv/mirror/products.inf3", &w.sources, &w.repo);
        const error e = raisedError([&] { yum.configure(); });
        EXPECT_EQ(codesOf(e), "(4,1,1,2)");
        EXPECT_EQ(e.text(), "Failed to open the file /etc/yum.repos.d/vantrell-sources.repo for writing: " +
                                std::string(r.reason) + ".\n");
        EXPECT_TRUE(yum.repoIds().empty());
        EXPECT_FALSE(yum.isConfigured());
        EXPECT_EQ(testutil::shell("ls -A /etc/yum.repos.d 2>/dev/null").out, "");
        mustRun(r.undo);
    }
}

TEST_F(YumRepoFile, ControlBytesFromTheDescriptionAreRefused) {
    const char* const values[] = {"R1\n[evil]", "R1\rx", "R1\tx"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        World w;
        w.r1->description->release_id = value;
        w.addSources();
        testutil::writeFile(repoFile, "kept\n");
        YumConfigurator yum("/srv/mirror/products.inf3", &w.sources, &w.repo);
        const error e = raisedError([&] { yum.configure(); });
        EXPECT_EQ(codesOf(e), "(1,1,1,3)");
        EXPECT_NE(e.text().find(value), std::string::npos) << e.text();
        EXPECT_TRUE(yum.repoIds().empty());
        // The failed step undoes itself at once; the restore removes the product's file,
        // whoever wrote it.
        EXPECT_FALSE(exists(repoFile));
    }
    // A location with a line break.
    World w;
    w.addSources();
    std::static_pointer_cast<SourceTarnix>(w.sources.sources[2])->fetcher.subdirsOffset = "R1/x\ngpgcheck=1/";
    YumConfigurator yum("/srv/mirror/products.inf3", &w.sources, &w.repo);
    EXPECT_EQ(codesOf(raisedError([&] { yum.configure(); })), "(1,1,1,3)");
    EXPECT_FALSE(exists(repoFile));
}

TEST_F(YumRepoFile, RestoreRemovesTheFileWhoeverWroteIt) {
    // A file left by an earlier run goes with a configurator that never configured.
    testutil::writeFile(repoFile, "left over\n");
    {
        World w;
        YumConfigurator yum("http://u.example/", &w.sources, &w.repo);
    }
    EXPECT_FALSE(exists(repoFile));
    // A missing file is no error; restore() twice neither.
    World w;
    YumConfigurator yum("http://u.example/", &w.sources, &w.repo);
    yum.restore();
    yum.restore();
    // Configured after a restore, the destructor removes the file again.
    {
        YumConfigurator again("http://u.example/", &w.sources, &w.repo);
        again.configure();
        again.restore();
        again.reconfigureSources();
        EXPECT_TRUE(exists(repoFile));
    }
    EXPECT_FALSE(exists(repoFile));
}

// --- checkUsable with the stand-in at /usr/bin/yum; rpm's answer after the update is canned.
TEST_F(YumRepoFile, CheckUsable) {
    struct Row {
        const char* label;
        const char* vendor;
        const char* version;
        const char* installedYum;  // "" none
        const char* yumFail;       // VN_YUM_FAIL
        const char* rpmAnswer;     // rpm's version of yum after the update; "" not installed
        const char* yumLog;
        const char* outcome;
        bool notice;
    };
    const std::string unsupported =
        "(4,1,1,2) An unsupported version of Yum detected (at least 3.2.22 is required).\nInstallation will not "
        "continue.\nPlease install the latest updates onto your system and try again.\n";
    const Row rows[] = {
        {"CentOS 5.5, old yum updated", "CentOS", "5.5", "3.2.19", "install 0", "3.2.22", "yum -y install yum\n", "ok",
         true},
        {"CentOS 5.5, update fails", "CentOS", "5.5", "3.2.19", "install 1", "3.2.19", "yum -y install yum\n",
         unsupported.c_str(), false},
        {"CentOS 5.5, rpm knows no yum after the update", "CentOS", "5.5", "3.2.19", "install 0", "",
         "yum -y install yum\n", unsupported.c_str(), false},
        {"CentOS 5.10: versions compare by rpm rules", "CentOS", "5.10", "3.2.3", "install 0", "3.2.22",
         "yum -y install yum\n", "ok", true},
        {"CentOS 5.5, yum new enough", "CentOS", "5.5", "3.2.22", "install 1", "", "", "ok", true},
        {"CentOS 5.5 without yum installed", "CentOS", "5.5", "", "install 1", "", "", "ok", false},
        {"CentOS 6.0", "CentOS", "6.0", "3.2.19", "install 1", "", "", "ok", true},
        {"CentOS 4.9", "CentOS", "4.9", "3.2.19", "install 1", "", "", "ok", true},
        {"Fedora", "Fedora", "5.5", "3.2.19", "install 1", "", "", "ok", true},
    };
    testutil::TempDir scratch;
    testutil::overlayUsrBin({{"yum", VN_SOURCE_DIR "/tests/support/yum"}});
    int index = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string log = scratch / ("yum-" + std::to_string(index++) + ".log");
        const std::string answer = testutil::inChild([&] {
            Opsys::override_os_vendor = r.vendor;
            Opsys::override_os_version = r.version;
            Opsys();
            testutil::ScopedEnv yumLog("VN_YUM_LOG", log);
            testutil::ScopedEnv yumFail("VN_YUM_FAIL", r.yumFail);
            testutil::CommandShims shims;
            shims.add("rpm", *r.rpmAnswer ? std::string("echo ") + r.rpmAnswer : std::string("exit 1"));
            World w;
            SourceSysRPM sysRpm(&w.repo);
            if (*r.installedYum) {
                Package* installed = new Package("yum", r.installedYum);
                installed->setType('s');
                w.repo.addPackage(installed, nullptr);
            }
            testutil::LogCapture capture(3);
            YumConfigurator yum("http://u.example/", &w.sources, &w.repo);
            std::string outcome = "ok";
            try {
                yum.checkUsable();
            } catch (const error& e) {
                outcome = codesOf(e) + " " + e.text();
            }
            const std::string text = capture.text();
            const bool notice = text.find("Notice: seems yum is ready to use\n.") != std::string::npos;
            const bool warned = text.find("Warning: Attemt to update Yum utility failed.\n") != std::string::npos;
            return outcome + "|" + (exists(log) ? readFile(log) : "") + "|" + (notice ? "notice" : "") + "|" +
                   (warned ? "warned" : "") + "|" + testutil::notedChanges();
        });
        const bool warned = std::string(r.yumFail) == "install 1" && *r.yumLog;
        // An update under way may change yum, whatever its end: the run notes it.
        EXPECT_EQ(answer, std::string(r.outcome) + "|" + r.yumLog + "|" + (r.notice ? "notice" : "") + "|" +
                              (warned ? "warned" : "") + "|" + (*r.yumLog ? "packages: yum" : ""));
    }
}

TEST_F(YumRepoFile, CheckUsableWithoutYum) {
    testutil::overlayUsrBin({}, {"yum"});
    World w;
    YumConfigurator yum("http://u.example/", &w.sources, &w.repo);
    const error e = raisedError([&] { yum.checkUsable(); });
    EXPECT_EQ(codesOf(e), "(4,1,1,2)");
    EXPECT_EQ(e.text(), "The Yum utility is not installed in your system.\n");
}

// With the real engine: our stand-in over dnf at /usr/bin/yum, the host's own repository (the
// only one enabled) from createrepo_c metadata, and the test's private rpm database.
class RpmYumConfigurator : public YumRepoFile {
protected:
    void SetUp() override {
        YumRepoFile::SetUp();
        testutil::overlayUsrBin({{"yum", VN_SOURCE_DIR "/tests/support/yum"}});
        testutil::writeFile("/etc/yum.repos.d/host.repo", "[host]\nname=host\nbaseurl=file://" +
                                                               testutil::rpmFixture("yum") +
                                                               "/host\nenabled=1\ngpgcheck=0\n");
    }
};

TEST_F(RpmYumConfigurator, PackagesComeFromTheHostRepositoryOnly) {
    testutil::PrivateRpmDatabase db;
    World w;
    w.addSources();
    YumConfigurator yum("/srv/mirror/products.inf3", &w.sources, &w.repo);
    yum.configure();
    testutil::LogCapture log(2);
    Package* lib = yum.getPackage("vntest-lib");
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->getVersion()->toString(), "2.3-4");
    EXPECT_EQ(lib->getType(), 'u');
    EXPECT_EQ(lib->getFileName(), "package_from_yum_info");
    // The product's sections stay disabled: yum knows no such package and exits 1.
    EXPECT_EQ(yum.getPackage("vntest-alpha"), nullptr);
    EXPECT_NE(log.text().find("Error: "), std::string::npos) << log.text();
}

// A look-up that a stop ended says nothing about the package: the run ends as stopped instead of
// taking the package as missing from the repositories.
TEST_F(RpmYumConfigurator, ALookUpEndedByAStopEndsTheRun) {
    testutil::PrivateRpmDatabase db;
    World w;
    w.addSources();
    YumConfigurator yum("/srv/mirror/products.inf3", &w.sources, &w.repo);
    yum.configure();
    testutil::TempDir dir;
    const std::string pidFile = dir / "pid";
    testutil::CommandShims shims;
    shims.add("yum", "echo $$ > " + pidFile + "; exec sleep 30");
    const std::string outcome = testutil::inChild([&] {
        // The interrupt from the terminal reaches the program and the command alike.
        std::thread terminal([&] {
            std::string pid;
            testutil::waitUntil([&] {
                pid = readFile(pidFile);
                return !pid.empty() && pid.back() == '\n';
            }, 60);
            requestTermination(SIGINT);
            ::kill(std::stoi(pid), SIGINT);
        });
        const error e = raisedError([&] { yum.getPackage("vntest-lib"); });
        terminal.join();
        return codesOf(e) + " " + e.text();
    });
    EXPECT_EQ(outcome, "(2,2,2,1) Interrupted by user\n");
}

// The update changes a package: a wait of the run past its bound after it names it, instead of
// saying that nothing was changed.
TEST_F(RpmYumConfigurator, AnOldYumOnCentOS5IsUpdated) {
    testutil::PrivateRpmDatabase db;
    db.registerInstalled({"yum-3.2.19.rpm"});
    const std::string answer = testutil::inChild([&] {
        Opsys::override_os_vendor = "CentOS";
        Opsys::override_os_version = "5.5";
        World w;
        SourceSysRPM sysRpm(&w.repo);
        w.repo.getBriefInfo();
        testutil::LogCapture capture(2);
        YumConfigurator yum("http://u.example/", &w.sources, &w.repo);
        std::string outcome = "ok";
        try {
            yum.checkUsable();
        } catch (const error& e) {
            outcome = e.text();
        }
        const bool notice = capture.text().find("Notice: seems yum is ready to use\n.") != std::string::npos;
        return outcome + "|" + (notice ? "notice" : "") + "|" +
               RunChanges::pastBound(HostWork::Kind::packageTool, "rpm (pid 7)", RunChanges::Form::run).text();
    });
    EXPECT_EQ(answer, "ok|notice|rpm (pid 7) still works on the package database after 2 minutes. This run installed "
                      "or changed the packages yum. Nothing else was changed: let it end, then run the installation "
                      "again.\n");
    EXPECT_EQ(testutil::shell("rpm -q yum").out, "yum-3.2.22-1.noarch\n");
}

}  // namespace yumconfiguratorsandboxtest
