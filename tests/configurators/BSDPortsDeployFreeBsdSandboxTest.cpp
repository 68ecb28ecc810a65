// Ports trees put on our FreeBSD host: the system snapshot (a real .tgz, from a path or over
// HTTP) replacing /usr/ports, product ports archives merged over it, the date stamp in
// UPDATING, the skip of a recent product deployment, and the cvsup configuration file. Trees
// are compared with diff -r against what the archives hold.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/ShellQuote.h"
#include "common/error.h"
#include "components/SourceManager.h"
#include "configurators/BSDPortsConfigurator.h"
#include "configurators/BSDPortsProduct.h"
#include "configurators/BSDPortsRun.h"
#include "configurators/PortsConfiguratorHost.h"
#include "packages/Repository.h"
#include "settings/Options.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/FreeBsdHost.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

// While set, every reading of the wall clock in seconds (time()) is a second later than the one
// before: each step of the program that is timed takes at least a second, as on a slow machine.
std::atomic<bool> clockTicks{false};
std::atomic<time_t> ticked{0};

// A clock that ticks for the length of its scope.
class TickingClock {
public:
    TickingClock() { clockTicks = true; }
    ~TickingClock() {
        clockTicks = false;
        ticked = 0;
    }
    TickingClock(const TickingClock&) = delete;
    TickingClock& operator=(const TickingClock&) = delete;
};

}  // namespace

// The program's readings of the clock in seconds come here before they reach the C library's.
extern "C" time_t time(time_t* out) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const time_t seconds = now.tv_sec + (clockTicks ? ++ticked : time_t{0});
    if (out) *out = seconds;
    return seconds;
}

namespace {

using testutil::FreeBsdHost;
using testutil::PortsUnderTest;
using testutil::mustRun;
using testutil::present;
using testutil::readFile;
using testutil::writeFile;

const std::string sysportsHead = "Failed to install the system ports collection:\n";
const std::string prodportsHead = "Failed to install product ports:\n";
const std::string badUrl =
    "The URL of the ports archive that you specified is incorrect or incomplete.\n"
    "The URL must look like \"ftp://ftp.mirror.example.org/pub/FreeBSD/ports/ports.tar.gz\".\n";
const std::string productStamp = "/tmp/vantrell_last_deployProductPorts";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// `text` as the file `path`, its directories made.
void put(const std::string& path, const std::string& text) {
    const std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) std::filesystem::create_directories(path.substr(0, slash));
    writeFile(path, text);
}

// "diff -r" of two trees, leaving out the temporary extraction directories; "" when equal.
std::string treeDiff(const std::string& expected, const std::string& actual) {
    const testutil::RunResult r = testutil::shell("diff -r -x 'tmp_extract_ports_*' " + shellQuote(expected) + " " +
                                                  shellQuote(actual) + " 2>&1");
    return r.status == 0 ? std::string() : r.out + r.err;
}

// The names in `dir` that begin with "tmp_extract_ports_".
std::vector<std::string> temporaryDirs(const std::string& dir) {
    std::vector<std::string> out;
    for (const std::string& line :
         testutil::splitLines(testutil::shell("ls -1 " + shellQuote(dir) + " 2>/dev/null").out))
        if (line.rfind("tmp_extract_ports_", 0) == 0) out.push_back(line);
    return out;
}

class BSDPortsDeploy : public portstest::ProductRunTest {
protected:
    // An unknown ports tree is no question here.
    BSDPortsDeploy() { Options::instance().workMode = Options::CommandLine; }

    // The snapshot `archive` unpacked into a private directory: the tree a deployment must give.
    std::string expectedTree(const std::string& archive, const std::string& appended = std::string()) {
        const std::string out = expected / "tree";
        mustRun("rm -rf " + shellQuote(out) + " && mkdir -p " + shellQuote(out) + " && tar xzf " + shellQuote(archive) +
                " -C " + shellQuote(out));
        if (!appended.empty()) put(out + "/ports/UPDATING", readFile(out + "/ports/UPDATING") + appended);
        return out + "/ports";
    }
    // The ports tree as it stands, copied aside.
    std::string copyOfTree() {
        const std::string out = expected / "before";
        mustRun("rm -rf " + shellQuote(out) + " && cp -a /usr/ports " + shellQuote(out));
        return out;
    }
    // A tree that a deployment must not lose: distfiles, an old port, the stamp of another date.
    void oldTree() {
        host.addSubdirMakefile("/usr/ports");
        host.addPort("lang/oldlang");
        put("/usr/ports/distfiles/big-1.0.tgz", "downloaded source\n");
        put("/usr/ports/UPDATING", "old news\nVN_EXTRACTED_PORTS_DATE: 20080101\n");
    }
    // The product's archives are fetched from the local disk.
    std::unique_ptr<PortsUnderTest> configurator(const std::string& snapshot) {
        return newConfigurator(snapshot, product.fetcher());
    }

    testutil::TempDir expected;
};

TEST_F(BSDPortsDeploy, EmptyLocationDoesNothingAtAll) {
    oldTree();
    const std::string before = copyOfTree();
    auto ports = configurator("/nonexistent/ports.tgz");
    testutil::LogCapture log(3);
    ports->deploySystemPorts("");
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(host.commands(), std::vector<std::string>{});
    EXPECT_EQ(treeDiff(before, "/usr/ports"), "");
}

TEST_F(BSDPortsDeploy, LocationsWithoutDirectoryOrFileNameAreRefused) {
    auto ports = configurator("/nonexistent/ports.tgz");
    for (const char* location : {"ports.tgz", "http://h/dir/", "http://h/dir/..", "http://h/."}) {
        SCOPED_TRACE(location);
        const error e = testutil::raisedError([&] { ports->deploySystemPorts(location); });
        EXPECT_EQ(testutil::codesOf(e), "(2,1,1,1)");
        EXPECT_EQ(e.text(), sysportsHead + badUrl);
    }
    EXPECT_EQ(host.commands(), std::vector<std::string>{});
}

TEST_F(BSDPortsDeploy, BuildSnapshotReplacesTheTreeAndIsStamped) {
    oldTree();
    const std::string snapshot = host.systemPortsArchive();
    auto ports = configurator(snapshot);
    testutil::LogCapture log(3);
    {
        // However long each step takes.
        TickingClock slow;
        ports->deploySystemPorts(snapshot);
    }
    EXPECT_EQ(treeDiff(expectedTree(snapshot, "\nVN_EXTRACTED_PORTS_DATE: 20090501\n"), "/usr/ports"), "");
    EXPECT_EQ(ports->readExtractedPortsDate(), "20090501");
    // distfiles, lang/oldlang, the category Makefile of lang and the root's files: 7 entries
    // besides the old tree's root, and the root. The seconds are the clock's.
    const std::string timing = std::regex_replace(log.text(), std::regex("[0-9]+ sec\\."), "N sec.");
    EXPECT_TRUE(contains(timing, "Removing of /usr/ports takes N sec. (8 files removed)\nExtracting of " + snapshot +
                                     " takes N sec.\nN sec. total.\n"))
        << log.text();
    EXPECT_TRUE(contains(log.text(), "Deploying the system ports collection...\n")) << log.text();
    EXPECT_TRUE(contains(log.text(), "\ndone\n")) << log.text();

    // Another archive than the build's carries no stamp.
    const std::string custom = host.systemPortsArchive("custom.tgz", "custom news\n");
    ports->deploySystemPorts(custom);
    EXPECT_EQ(treeDiff(expectedTree(custom), "/usr/ports"), "");
    EXPECT_EQ(ports->readExtractedPortsDate(), "");
}

TEST_F(BSDPortsDeploy, ArchiveThatCannotBeDeployedLeavesTheTreeAsItWas) {
    struct Row {
        const char* label;
        std::string archive;
        const char* codes;
        std::string cause;  // the beginning of the text below the heading
    };
    const std::string noMakefile = expected / "nomakefile.tgz";
    mustRun("mkdir -p " + shellQuote(expected / "nm/ports/lang") + " && tar czf " + shellQuote(noMakefile) + " -C " +
            shellQuote(expected / "nm") + " ports");
    const std::string corrupt = host.plainFile("corrupt.tgz", "no gzip data here\n");
    const std::string empty = host.plainFile("empty.tgz", "");
    const Row rows[] = {
        {"corrupt", corrupt, "(4,1,1,2)", "Failed to extract the ports archive file " + corrupt + ":\n"},
        {"empty", empty, "(4,1,1,2)", "The file " + empty + " is empty.\n"},
        {"missing", "/nonexistent/ports.tgz", "(4,2,1,2)", "Failed to find the file /nonexistent/ports.tgz.\n"},
        {"a directory", "/usr/local", "(4,2,1,2)", "Failed to find the file /usr/local.\n"},
        {"no Makefile", noMakefile, "(1,1,1,3)",
         "Unable to find the file /usr/ports/Makefile in the extracted ports archive.\n"},
    };
    oldTree();
    const std::string before = copyOfTree();
    auto ports = configurator("/nonexistent/ports.tgz");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const error e = testutil::raisedError([&] { ports->deploySystemPorts(r.archive); });
        EXPECT_EQ(testutil::codesOf(e), r.codes);
        EXPECT_EQ(e.text().substr(0, sysportsHead.size() + r.cause.size()), sysportsHead + r.cause);
        EXPECT_EQ(treeDiff(before, "/usr/ports"), "");
    }
    // Undoing takes the temporary trees away: the tree is as it was, byte for byte.
    ports->restore();
    const testutil::RunResult same = testutil::shell("diff -r " + shellQuote(before) + " /usr/ports 2>&1");
    EXPECT_EQ(same.status, 0) << same.out;
}

TEST_F(BSDPortsDeploy, StampIsNeverWrittenThroughALinkFromTheArchive) {
    put("/etc/vn-target", "a file of the system\n");
    const std::string stage = expected / "linked";
    put(stage + "/ports/Makefile", ".include <vn.subdir.mk>\n");
    mustRun("ln -s /etc/vn-target " + shellQuote(stage + "/ports/UPDATING"));
    const std::string archive = expected / "linked.tgz";
    mustRun("tar czf " + shellQuote(archive) + " -C " + shellQuote(stage) + " ports");
    auto ports = configurator(archive);
    const error e = testutil::raisedError([&] { ports->deploySystemPorts(archive); });
    EXPECT_EQ(testutil::codesOf(e), "(4,1,1,2)");
    EXPECT_EQ(e.text(), sysportsHead + "Can't write to /usr/ports/UPDATING\n");
    EXPECT_EQ(readFile("/etc/vn-target"), "a file of the system\n");
}

TEST_F(BSDPortsDeploy, SnapshotOverHttpIsDownloadedPrivatelyAndRemoved) {
    oldTree();
    const std::string snapshot = host.systemPortsArchive();
    testutil::TempDir served;
    mustRun("mkdir -p " + shellQuote(served / "snap") + " && cp " + shellQuote(snapshot) + " " +
            shellQuote(served / "snap/ports.tgz"));
    testutil::HttpServer server(served.path());
    const std::string url = server.url("snap/ports.tgz");
    auto ports = configurator(url);
    // A planted file of the archive's name in /tmp is neither read nor written.
    put("/tmp/ports.tgz", "planted\n");
    testutil::LogCapture log(0);
    ports->deploySystemPorts(url);
    EXPECT_EQ(treeDiff(expectedTree(snapshot, "\nVN_EXTRACTED_PORTS_DATE: 20090501\n"), "/usr/ports"), "");
    EXPECT_TRUE(contains(log.text(), "File downloading " + url + ": ")) << log.text();
    EXPECT_EQ(readFile("/tmp/ports.tgz"), "planted\n");
    EXPECT_EQ(testutil::shell("ls /tmp | grep -c vantrell_ports_").out, "0\n");

    const error e = testutil::raisedError([&] { ports->deploySystemPorts(server.url("snap/none.tgz")); });
    EXPECT_EQ(e.text().substr(0, sysportsHead.size()), sysportsHead);
    EXPECT_EQ(testutil::shell("ls /tmp | grep -c vantrell_ports_").out, "0\n");
}

TEST_F(BSDPortsDeploy, TreeElsewhereGoesThroughATemporaryDirectory) {
    const std::string snapshot = host.systemPortsArchive();
    auto ports = configurator(snapshot);
    ports->setPortsdir("/home/ports-tree");
    ports->deploySystemPorts(snapshot);
    EXPECT_EQ(treeDiff(expectedTree(snapshot, "\nVN_EXTRACTED_PORTS_DATE: 20090501\n"), "/home/ports-tree"), "");
    ASSERT_EQ(temporaryDirs("/home/ports-tree").size(), 1u);
    EXPECT_EQ(ports->ports_extract_dir, "/home/ports-tree/" + temporaryDirs("/home/ports-tree")[0]);
    // Not extracted over the parent, as a tree named "ports" is.
    EXPECT_FALSE(present("/home/ports"));
}

TEST_F(BSDPortsDeploy, PortsDirectoryIsFoundAtTheTopOrOneLevelDown) {
    struct Row {
        const char* label;
        FreeBsdHost::ArchiveLayout layout;
        bool found;
    };
    const Row rows[] = {
        {"at the top", FreeBsdHost::archiveAtTop, true},
        {"one level down", FreeBsdHost::archiveOneLevelDown, true},
        {"two levels down", FreeBsdHost::archiveTwoLevelsDown, false},
    };
    host.addSubdirMakefile("/usr/ports");
    auto ports = configurator("/nonexistent/ports.tgz");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        mustRun("rm -rf /usr/ports/quellit");
        const std::string archive = host.productPortsArchive(r.layout);
        std::string tmp;
        if (r.found) {
            ports->extractPortsArchive(archive, tmp);
            EXPECT_TRUE(testutil::shell("test -f /usr/ports/quellit/nvo-base/Makefile").status == 0);
        } else {
            const error e = testutil::raisedError([&] { ports->extractPortsArchive(archive, tmp); });
            EXPECT_EQ(testutil::codesOf(e), "(1,1,1,3)");
            EXPECT_EQ(e.text(), "The ports archive file " + archive + " does not contain the 'ports' directory.\n");
        }
        // The temporary directory is known at once, for undoing.
        EXPECT_EQ(tmp.rfind("/usr/ports/tmp_extract_ports_", 0), 0u) << tmp;
        EXPECT_TRUE(present(tmp));
    }
}

TEST_F(BSDPortsDeploy, CategoriesMergeWhilePortsAndTopFilesAreReplacedWhole) {
    host.addSubdirMakefile("/usr/ports");
    host.addSubdirMakefile("/usr/ports/quellit");
    host.addPort("quellit/keep-me");
    put("/usr/ports/quellit/nvo-base/stale-patch", "old\n");
    put("/usr/ports/UPDATING", "host news\n");
    // An archive with a port of the same name, a new category and a top-level file.
    const std::string stage = expected / "stage";
    put(stage + "/ports/quellit/nvo-base/Makefile", "new base\n");
    put(stage + "/ports/newcat/p/Makefile", "new port\n");
    put(stage + "/ports/UPDATING", "archive news\n");
    const std::string archive = expected / "merge.tgz";
    mustRun("tar czf " + shellQuote(archive) + " -C " + shellQuote(stage) + " ports");

    auto ports = configurator("/nonexistent/ports.tgz");
    std::string tmp;
    ports->extractPortsArchive(archive, tmp);
    EXPECT_EQ(readFile("/usr/ports/quellit/nvo-base/Makefile"), "new base\n");
    EXPECT_FALSE(present("/usr/ports/quellit/nvo-base/stale-patch"));
    EXPECT_TRUE(present("/usr/ports/quellit/keep-me/Makefile"));
    EXPECT_TRUE(present("/usr/ports/quellit/Makefile"));
    EXPECT_EQ(readFile("/usr/ports/newcat/p/Makefile"), "new port\n");
    EXPECT_EQ(readFile("/usr/ports/UPDATING"), "archive news\n");
    // The emptied tree stays until undoing.
    EXPECT_EQ(testutil::shell("find " + shellQuote(tmp) + " -type f | wc -l").out, "0\n");
}

TEST_F(BSDPortsDeploy, LaterDateStampWinsAndAnEmptyOneDoesNotCount) {
    struct Row {
        const char* updating;  // nullptr: no file
        const char* date;
    };
    const Row rows[] = {
        {nullptr, ""},
        {"news\n", ""},
        {"VN_EXTRACTED_PORTS_DATE: 20080101\nnews\nVN_EXTRACTED_PORTS_DATE: 20090501\n", "20090501"},
        {"VN_EXTRACTED_PORTS_DATE: 20080101\nVN_EXTRACTED_PORTS_DATE:\n", "20080101"},
        {"VN_EXTRACTED_PORTS_DATE: \n", ""},
        {"VN_EXTRACTED_PORTS_DATE:  \n", " "},
        {" VN_EXTRACTED_PORTS_DATE: 20090501\n", ""},
    };
    auto ports = configurator("/nonexistent/ports.tgz");
    for (const Row& r : rows) {
        mustRun("rm -f /usr/ports/UPDATING");
        if (r.updating) put("/usr/ports/UPDATING", r.updating);
        EXPECT_EQ(ports->readExtractedPortsDate(), r.date) << (r.updating ? r.updating : "no file");
    }
}

// ---------------------------------------------------------------------------------------
// product ports

class BSDPortsProductDeploy : public BSDPortsDeploy {
protected:
    // One run's deployment in its own process: "merged" or "skipped", then the templates'
    // paths, or the error.
    std::string deployOnce() {
        return testutil::inChild([&] {
            auto ports = configurator("/nonexistent/ports.tgz");
            testutil::LogCapture log(1);
            try {
                ports->deployProductPorts();
            } catch (const error& e) {
                return testutil::codesOf(e) + " " + e.text();
            }
            std::string out = contains(log.text(), "skip extract products ports- it was done less than 60 minutes ago\n")
                                  ? "skipped"
                                  : "merged";
            out += " " + std::to_string(ports->extracted_product.size()) + " " +
                   std::to_string(ports->fetched_distfiles.size());
            // The templates are found either way.
            out += " " + readFile(ports->getTemplatePath("/share/mk/tarnix.install.mk"));
            return out;
        });
    }
    void markTree() { put("/usr/ports/quellit/nvo-base/Makefile", "changed since\n"); }
    bool markKept() { return readFile("/usr/ports/quellit/nvo-base/Makefile") == "changed since\n"; }
};

TEST_F(BSDPortsProductDeploy, SameListWithinAnHourIsMergedOnce) {
    host.addSubdirMakefile("/usr/ports");
    const std::string merged = "merged 2 2 " + FreeBsdHost::templateText("/share/mk/tarnix.install.mk");
    const std::string skipped = "skipped 2 2 " + FreeBsdHost::templateText("/share/mk/tarnix.install.mk");
    EXPECT_EQ(deployOnce(), merged);
    EXPECT_EQ(readFile("LAST_PRODUCT_PORTS_URLS_FILE"), "tarnix/ports/prod-a.tgztarnix/ports/prod-b.tgz");
    markTree();
    EXPECT_EQ(deployOnce(), skipped);
    EXPECT_TRUE(markKept());

    // The words compare joined: white space between them does not count.
    put("LAST_PRODUCT_PORTS_URLS_FILE", "tarnix/ports/prod-a.tgz\n tarnix/ports/prod-b.tgz\n");
    EXPECT_EQ(deployOnce(), skipped);
    // Another list merges again.
    put("LAST_PRODUCT_PORTS_URLS_FILE", "tarnix/ports/prod-a.tgz");
    EXPECT_EQ(deployOnce(), merged);
    EXPECT_FALSE(markKept());
    // So does a stamp more than an hour old.
    markTree();
    const time_t old = std::time(nullptr) - 3601;
    const struct timespec times[2] = {{old, 0}, {old, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, productStamp.c_str(), times, 0), 0);
    EXPECT_EQ(deployOnce(), merged);
    EXPECT_FALSE(markKept());
    ::unlink("LAST_PRODUCT_PORTS_URLS_FILE");
}

// A snapshot deployed again replaces the whole tree, product ports included: within the hour
// they are merged again all the same, and the tree keeps them.
TEST_F(BSDPortsProductDeploy, ATreeReplacedWithinTheHourGetsTheProductPortsAgain) {
    const std::string snapshot = host.systemPortsArchive();
    const auto deployBoth = [&] {
        return testutil::inChild([&] {
            auto ports = configurator(snapshot);
            testutil::LogCapture log(1);
            ports->deploySystemPorts(snapshot);
            ports->deployProductPorts();
            return std::string(contains(log.text(), "skip extract products ports") ? "skipped" : "merged") +
                   (present("/usr/ports/quellit/nvo-base/Makefile") ? " with" : " without") + " the product ports";
        });
    };
    EXPECT_EQ(deployBoth(), "merged with the product ports");
    EXPECT_EQ(deployBoth(), "merged with the product ports");
    // Without a new snapshot the recent deployment still counts.
    EXPECT_EQ(deployOnce().substr(0, 7), "skipped");
    ::unlink("LAST_PRODUCT_PORTS_URLS_FILE");
}

TEST_F(BSDPortsProductDeploy, FailedArchiveIsRepeatedByTheNextRun) {
    host.addSubdirMakefile("/usr/ports");
    put(product.archivePath("prod-b.tgz"), "");
    EXPECT_EQ(deployOnce(), "(4,1,1,2) " + prodportsHead + "The file " + product.archivePath("prod-b.tgz") +
                                " is empty.\n");
    EXPECT_FALSE(present(productStamp));
    EXPECT_FALSE(present("LAST_PRODUCT_PORTS_URLS_FILE"));
}

TEST_F(BSDPortsProductDeploy, NamesFileIsReplacedNotWrittenThroughALink) {
    host.addSubdirMakefile("/usr/ports");
    put(expected / "target", "someone's file\n");
    ASSERT_EQ(::symlink((expected / "target").c_str(), "LAST_PRODUCT_PORTS_URLS_FILE"), 0);
    EXPECT_EQ(deployOnce().substr(0, 6), "merged");
    EXPECT_EQ(readFile(expected / "target"), "someone's file\n");
    EXPECT_EQ(readFile("LAST_PRODUCT_PORTS_URLS_FILE"), "tarnix/ports/prod-a.tgztarnix/ports/prod-b.tgz");
    ::unlink("LAST_PRODUCT_PORTS_URLS_FILE");
}

// ---------------------------------------------------------------------------------------
// cvsup

TEST_F(BSDPortsDeploy, SupfileTakesValuesAsTheyAre) {
    // The common package's copy of the template, so no archive needs extracting.
    put("/usr/local/etc/supfile.templ", "*default host=@@HOST@@\n*default prefix=@@PREFIX@@\n"
                                              "*default date=@@DATE@@\nports-all\n");
    struct Row {
        const char* host;
        const char* supfileHost;  // what the supfile must hold; nullptr when refused
    };
    const Row rows[] = {
        {"cvsup.example.org", "cvsup.example.org"},
        {"a/b&c", "a/b&c"},
        {"x'y", "x'y"},
        {"a\\1\\", "a\\1\\"},
        {"evil\nrm -rf /", nullptr},
    };
    const std::string snapshot = host.systemPortsArchive();
    auto ports = configurator(snapshot);
    ports->ports_common_reinstalled = true;
    ports->setPortsTarball("/elsewhere/custom.tgz");
    const std::string filesBefore = testutil::shell("find /usr/local /tmp /usr/ports -xdev | sort").out;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.host);
        ::unlink("/usr/local/etc/supfile");
        ports->setCvsupHost(r.host);
        if (!r.supfileHost) {
            const error e = testutil::raisedError([&] { ports->createSupfile(); });
            EXPECT_EQ(e.text().substr(0, e.text().find('\n')),
                      "Failed to create the cvsup configuration file /usr/local/etc/supfile from the template "
                      "/usr/local/etc/supfile.templ:");
            EXPECT_FALSE(present("/usr/local/etc/supfile"));
            continue;
        }
        ports->createSupfile();
        EXPECT_EQ(readFile("/usr/local/etc/supfile"), std::string("*default host=") + r.supfileHost +
                                                          "\n*default prefix=/usr\n*default date=.\nports-all\n");
    }
    // The build's own snapshot gives its date.
    ports->setCvsupHost("h");
    ports->setPortsTarball(snapshot);
    ports->createSupfile();
    EXPECT_TRUE(contains(readFile("/usr/local/etc/supfile"), "date=20090501\n"));
    ::unlink("/usr/local/etc/supfile");
    EXPECT_EQ(testutil::shell("find /usr/local /tmp /usr/ports -xdev | sort").out, filesBefore);
}

TEST_F(BSDPortsDeploy, CvsupRunsWithTheSupfileAndItsFailureIsHeaded) {
    put("/usr/local/etc/supfile", "*default host=h\n");
    auto ports = configurator("/nonexistent/ports.tgz");
    ports->runCvsup();
    EXPECT_EQ(readFile(host.logFile() + ".supfile"), "*default host=h\n");
    testutil::ScopedEnv fail("VN_CVSUP_STATUS", "3");
    const error e = testutil::raisedError([&] { ports->runCvsup(); });
    EXPECT_EQ(testutil::codesOf(e), "(4,1,1,2)");
    EXPECT_EQ(e.text(), "Unable to update the system ports using the cvsup utility:\n"
                        "Command cvsup exited with non-zero status (3).\n");
}

}  // namespace
