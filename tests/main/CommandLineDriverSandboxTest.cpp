// The command-line work mode from the outside: the real vantrell, run in the namespace helper
// against the fixture update source served on 127.0.0.1, with the real apt and dpkg of this
// machine over the namespace's own /etc, /var, /opt and /root. Also the driver's disk-space
// step on its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <functional>
#include <regex>

#include "common/Lock.h"
#include "common/XmlReader.h"
#include "common/error.h"
#include "common/utils.h"
#include "main/runCommandLine.h"
#include "support/EnglishTest.h"
#include "support/FixtureApt.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/FullTmp.h"
#include "support/HalfDonePackage.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace commandlinedriversandboxtest {

using testutil::count;
using testutil::mustRun;

namespace fs = boost::filesystem;

const std::string bin = VN_VANTRELL_BIN;
const std::string goldens = VN_FIXTURES_DIR "/cli/";
const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
const std::string optionsIni = "/root/.vantrell/options.ini";
const std::string nvoRecord = "/root/nvo.record";
const std::string installOk = "The packages were installed successfully.";
const std::string alreadyInstalled =
    "You already have the latest version of product(s) and all selected components\n"
    " installed. Installation will not continue.";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
bool exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

// ---- the disk-space step

struct SpaceCase {
    const char* name;
    bool enabled;
    const char* source;
    uint64_t required;
    bool known;  // whether the free space can be asked
    uint64_t available;
    bool raises;
    bool installerChecks;
};

TEST(CommandLineDriverDiskSpace, ComparesTheDownloadWithTheTargetsFreeSpace) {
    const SpaceCase cases[] = {
        {"one KiB short", true, "http://updates.example.invalid/products.inf3", 1000, true, 999, true, false},
        {"exactly fits", true, "http://updates.example.invalid/products.inf3", 999, true, 999, false, true},
        {"nothing to download", true, "http://updates.example.invalid/", 0, true, 0, false, true},
        {"local source", true, "/srv/updates/products.inf3", 1000, true, 999, false, true},
        {"no space check", false, "http://updates.example.invalid/products.inf3", 1000, true, 999, false, false},
        {"free space unknown", true, "http://updates.example.invalid/products.inf3", 1000, false, 0, false, true},
        {"beyond 32 bits free", true, "http://updates.example.invalid/", 4294967295u, true, 8589934592ull, false,
         true},
    };
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool asked = false, checked = false;
        testutil::LogCapture log(1);
        try {
            checkDownloadSpace(
                c.enabled, c.source, "/t", c.required, [&] { checked = true; },
                [&](const std::string& path, uint64_t& kib) {
                    EXPECT_EQ(path, "/t");
                    asked = true;
                    if (c.known) kib = c.available;
                    return c.known;
                });
            EXPECT_FALSE(c.raises);
        } catch (const error& e) {
            EXPECT_TRUE(c.raises) << e.text();
            EXPECT_EQ(e.text(),
                      "Downloading files from the server requires more free disk space than you have in the /t "
                      "directory.\nYou need to free up some disk space.\n");
            EXPECT_EQ(e.e_class, 4);
            EXPECT_EQ(e.e_rep, 1);
            EXPECT_EQ(e.e_sys, 1);
            EXPECT_EQ(e.e_supp, 2);
            EXPECT_TRUE(contains(log.text(),
                                 "There is no space in /t for downloading (required 1000 Kb, available 999 KB).\n"))
                << log.text();
        }
        EXPECT_EQ(checked, c.installerChecks);
        EXPECT_EQ(asked, c.enabled && c.source[0] != '/');
    }
}

TEST(CommandLineDriverDiskSpace, AFailedQueryOfTheRealFileSystemSkipsOnlyTheComparison) {
    testutil::TempDir dir;
    const std::string missing = dir.path() + "/no/such/directory";
    bool checked = false;
    testutil::LogCapture log(0);
    checkDownloadSpace(true, "http://updates.example.invalid/", missing, UINT64_MAX, [&] { checked = true; },
                       queryFreeSpace);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(contains(log.text(), "Warning! Unable to determine the amount of free disk space: ")) << log.text();
    EXPECT_FALSE(contains(log.text(), "There is no space")) << log.text();
}

// ---- whole runs

class CommandLineDriver : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        ASSERT_EQ(std::string(::getenv("VN_SANDBOXED") ? "yes" : "no"), "yes");
        testutil::prepareFixtureHost(root, nvoRecord);
        if (HasFatalFailure()) return;
        server.reset(new testutil::HttpServer(root));
    }

    testutil::RunResult vantrell(const std::vector<std::string>& args, const std::string& catalogue = "products.inf3",
                                 std::map<std::string, std::string> env = {}) {
        return vantrellFrom(server->url(catalogue), args, std::move(env));
    }
    testutil::RunResult vantrellFrom(const std::string& source, const std::vector<std::string>& args,
                                     std::map<std::string, std::string> env = {},
                                     const std::string& executable = bin) {
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.compare(0, 3, "LC_") == 0) env[entry.substr(0, entry.find('='))] = testutil::unset;
        }
        for (const char* name : {"LANGUAGE", "TARNIX_INSTALLER_DEBUG", "VANTRELL_STATUS_COOKIE", "FTP_PROXY",
                                 "HTTP_PROXY", "HTTP_PROXY_AUTH", "TARNIX_DISABLE_HOSTNAME_CHECKING"})
            env[name] = testutil::unset;
        env["LANG"] = "C";
        env["HOME"] = "/root";
        std::vector<std::string> argv{executable, "--source", source, "--target", target.path()};
        argv.insert(argv.end(), args.begin(), args.end());
        return testutil::run(argv, env);
    }

    void snapshotEtcApt() { mustRun("rm -rf " + saved.path() + "/apt && cp -a /etc/apt " + saved.path() + "/apt"); }
    std::string etcAptChanges() {
        const testutil::RunResult r = testutil::run({"/usr/bin/diff", "-r", saved.path() + "/apt", "/etc/apt"});
        return r.out + r.err;
    }
    // name=version of the installed fixture packages, one a line.
    std::string installedFixturePackages() {
        return testutil::shell("dpkg-query -W -f '${db:Status-Status} ${Package}=${Version}\\n' "
                               "'vantrell-fixture-*' 2>/dev/null | sed -n 's/^installed //p' | sort")
            .out;
    }
    static std::string golden(const std::string& name) { return testutil::readFile(goldens + name); }

    const std::string root = testutil::updateSource();
    testutil::TempDir target;
    testutil::TempDir saved;
    std::unique_ptr<testutil::HttpServer> server;
};

// What "--install-everything" of tarnix 10.1 installs: the components of the release and of
// both add-ons, and what apt adds for them.
const std::string everythingInstalled =
    "vantrell-fixture-addon=1.0-1\nvantrell-fixture-core=10.1-1\nvantrell-fixture-docs=1.0-1\n"
    "vantrell-fixture-lazy=1.0-1\nvantrell-fixture-mta-light=10.1-1\nvantrell-fixture-web=10.1-1\n";

const std::vector<std::string> tarnixLatest{"--select-product-id", "tarnix", "--select-release-latest"};

std::vector<std::string> with(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

struct ListingCase {
    const char* name;
    std::vector<std::string> args;
    const char* golden;  // file under tests/fixtures/cli
};

TEST_F(CommandLineDriver, ListingsMatchTheirGoldensAndLeaveTheHostAsItWas) {
    mustRun("mkdir -p /root/.vantrell && printf '[tarnix]\\nkept=\"yes\"\\n' >" + optionsIni);
    const std::string answers = testutil::readFile(optionsIni);
    snapshotEtcApt();
    const ListingCase cases[] = {
        {"all releases", {"--show-all-releases"}, "show-all-releases.txt"},
        {"all releases, XML", with(tarnixLatest, {"--show-all-releases", "--enable-xml-output"}),
         "show-all-releases.xml"},
        {"operating systems", with(tarnixLatest, {"--show-os-list"}), "show-os-list.txt"},
        {"components with settings", with(tarnixLatest, {"--show-components", "--show-options"}),
         "show-components-options.txt"},
        {"components, XML", with(tarnixLatest, {"--show-components", "--enable-xml-output"}),
         "show-components.xml"},
        {"packages", with(tarnixLatest, {"--install-everything", "--show-packages"}), "show-packages.txt"},
        {"releases", with(tarnixLatest, {"--show-releases"}), "show-releases.txt"},
        {"releases of a product not installed", {"--select-product-id", "tarnix", "--select-release-current",
                                                 "--show-releases"}, "show-releases.txt"},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const testutil::RunResult r = vantrell(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, golden(c.golden)) << r.err;
        EXPECT_EQ(etcAptChanges(), "");
        EXPECT_FALSE(exists("/etc/apt/sources.list.vn_back"));
        EXPECT_FALSE(exists("/etc/apt/sources.list.d/50ql_vantrell.list"));
        EXPECT_EQ(testutil::readFile(optionsIni), answers);
        EXPECT_EQ(installedFixturePackages(), "");
    }
}

// A listing's status service ends with it; an installation's stays for the scripts that ask it
// for "finished", and a later listing leaves that one alone.
TEST_F(CommandLineDriver, AListingStopsOnlyTheStatusServiceItStarted) {
    const auto service = [] { return Lock::test(Lock::slotStatusService); };
    ASSERT_EQ(service(), 0);
    testutil::RunResult r = vantrell({"--show-all-releases"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(testutil::waitUntil([&] { return service() == 0; }, 10)) << "the listing's status service outlived it";

    r = vantrell(with(tarnixLatest, {"--install-everything"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const int installs = service();
    EXPECT_NE(installs, 0) << "the installation's status service is gone";
    r = vantrell({"--show-all-releases"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(testutil::waitUntil([&] { return service() != installs; }, 2)) << "the listing stopped another run's service";
}

TEST_F(CommandLineDriver, XmlListingsThatCannotBeMadeEndInAnErrorReport) {
    const testutil::RunResult os = vantrell(with(tarnixLatest, {"--show-os-list", "--enable-xml-output"}));
    EXPECT_EQ(os.status, 0);
    EXPECT_TRUE(contains(os.out, "You cannot use the options --enable-xml-output and --show-os-list at once."))
        << os.out;
    EXPECT_TRUE(contains(os.out, "status=\"error\"")) << os.out;

    const testutil::RunResult options =
        vantrell(with(tarnixLatest, {"--show-components", "--show-options", "--enable-xml-output"}));
    EXPECT_EQ(options.status, 0);
    EXPECT_EQ(options.out.rfind(decl, 0), 0u) << options.out;
    EXPECT_TRUE(contains(options.out, "status=\"error\"")) << options.out;
    EXPECT_TRUE(contains(options.out, "error_class=\"internal\"")) << options.out;
    EXPECT_TRUE(contains(options.out, "ComponentsReporter: --show-options with --enable-xml-output is not implemented."))
        << options.out;
}

// The answers file as a run must leave it: the same bytes, and not written again at all when
// `rewritten` is false.
void expectAnswers(const std::string& content, const struct stat& planted, bool rewritten) {
    EXPECT_EQ(testutil::readFile(optionsIni), content);
    struct stat now;
    ASSERT_EQ(::stat(optionsIni.c_str(), &now), 0);
    if (!rewritten) {
        EXPECT_EQ(now.st_ino, planted.st_ino) << "the answers file was written again";
        EXPECT_EQ(now.st_mtim.tv_nsec, planted.st_mtim.tv_nsec) << "the answers file was written again";
    }
}

// Saved answers of components that no run of this catalogue declares.
const std::string savedAnswers = "[tarnix]\nkept=\"yes\"\n\n\n\n[vemdo]\nvemdo_port=\"8443\"\n\n\n\n";

struct stat plantAnswers() {
    mustRun("mkdir -p /root/.vantrell && rm -f " + optionsIni);
    testutil::writeFile(optionsIni, savedAnswers);
    struct stat st;
    ::stat(optionsIni.c_str(), &st);
    return st;
}

// The release ids of a text listing (the second word of each line after the heading) and of an
// XML one.
std::vector<std::string> textReleaseIds(const std::string& out) {
    std::vector<std::string> ids;
    for (const std::string& line : testutil::splitLines(out)) {
        if (line.rfind("---", 0) == 0) continue;
        const size_t blank = line.find(' ');
        ids.push_back(line.substr(blank + 1, line.find(' ', blank + 1) - blank - 1));
    }
    return ids;
}
std::vector<std::string> xmlReleaseIds(const std::string& out) {
    std::vector<std::string> ids;
    const std::regex release("<release id=\"([^\"]*)\"");
    for (std::sregex_iterator m(out.begin(), out.end(), release), end; m != end; ++m) ids.push_back((*m)[1]);
    return ids;
}

// Without a selected product the XML list of every release names what the text list names;
// the installation state is not worked out, so no release carries an action.
TEST_F(CommandLineDriver, AllReleasesNameTheSameReleasesInTextAndXml) {
    const std::string example = VN_BINARY_DIR "/example-update-source";
    testutil::HttpServer exampleServer(example);
    const struct {
        const char* name;
        std::string source;
    } sources[] = {{"example", exampleServer.url("products.inf3")}, {"two products", server->url("products.inf3")}};
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        const testutil::RunResult text = vantrellFrom(s.source, {"--show-all-releases"});
        const testutil::RunResult xml = vantrellFrom(s.source, {"--show-all-releases", "--enable-xml-output"});
        EXPECT_EQ(text.status, 0) << text.err;
        EXPECT_EQ(xml.status, 0) << xml.err;
        EXPECT_FALSE(textReleaseIds(text.out).empty()) << text.out;
        EXPECT_EQ(xmlReleaseIds(xml.out), textReleaseIds(text.out)) << text.out << xml.out;
        EXPECT_TRUE(contains(xml.out, "<vantrell status=\"ok\">")) << xml.out;
        EXPECT_FALSE(contains(xml.out, "action=")) << xml.out;
    }
}

// "--show-releases" without a named product stands for the control panel's releases; the
// example's source has none, so its XML names what its text names, each with what installing
// would do.
TEST_F(CommandLineDriver, ReleasesFromASourceWithoutTheControlPanelAreListedInXmlAsInText) {
    testutil::HttpServer exampleServer(VN_BINARY_DIR "/example-update-source");
    const std::string source = exampleServer.url("products.inf3");
    const testutil::RunResult text = vantrellFrom(source, {"--show-releases"});
    const testutil::RunResult xml = vantrellFrom(source, {"--show-releases", "--enable-xml-output"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(xml.status, 0) << xml.err;
    EXPECT_FALSE(textReleaseIds(text.out).empty()) << text.out;
    EXPECT_EQ(xmlReleaseIds(xml.out), textReleaseIds(text.out)) << text.out << xml.out;
    EXPECT_TRUE(contains(xml.out, "<vantrell status=\"ok\"><releases><release id=\"vexample-1.0\" action=\"install\">"))
        << xml.out;
}

// A product description reference longer than a file name may be (a local source, where the
// name is looked up on this system) ends in the catalogue's own error, never in an escaped
// exception of the file-system library.
TEST_F(CommandLineDriver, AReferenceTooLongForAFileNameIsACatalogueError) {
    testutil::UpdateSourceCopy copy(root);
    const std::string reference = std::string(300, 'a');
    testutil::replaceInFile(copy / "products.inf3", "reference=\"tarnix/product.inf3\"",
                            "reference=\"" + reference + "\"");
    const testutil::RunResult r = vantrellFrom(copy / "products.inf3", with(tarnixLatest, {"--show-releases"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out + r.err, "ERROR: The file " + copy / reference + " was not found.\n")) << r.out << r.err;
    EXPECT_FALSE(contains(r.out + r.err, "Unexpected")) << r.out << r.err;
}

// A malformed digest in the package list of a release (a file's "5:" line with a 'g') ends the
// run with its error; in XML mode standard output is the report alone, one well-formed
// document, and standard error carries no byte of debugging.
TEST_F(CommandLineDriver, AMalformedDigestInAPackageListLeavesOneXmlDocument) {
    testutil::UpdateSourceCopy copy(root);
    const std::string list = copy / "tarnix/centos7/rpms/packages.gz";
    std::string records = testutil::run({"/bin/gzip", "-dc", list}).out;
    size_t digest = records.find("\n5:");
    while (digest != std::string::npos && records.find('\n', digest + 1) - digest < 35)
        digest = records.find("\n5:", digest + 1);
    ASSERT_NE(digest, std::string::npos) << "no file digest in the list";
    records[digest + 3 + 9] = 'g';
    testutil::writeFile(list, testutil::run({"/bin/gzip", "-n", "-c"}, {}, records).out);

    const testutil::RunResult r = vantrellFrom(
        copy / "products.inf3",
        with(tarnixLatest, {"--override-os-name", "Linux", "--override-os-vendor", "CentOS", "--override-os-version",
                            "7", "--override-os-arch", "x86_64", "--install-everything", "--show-packages",
                            "--enable-xml-output"}));
    EXPECT_EQ(r.out.rfind(decl, 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("<?xml", 1), std::string::npos) << r.out;
    TiXmlDocument report;
    XmlReader reader;
    ASSERT_TRUE(reader.parse(report, r.out)) << reader.errorText() << "\n" << r.out;
    ASSERT_NE(report.RootElement(), nullptr) << r.out;
    EXPECT_EQ(r.out.substr(r.out.rfind('>') + 1), "\n") << r.out;
    EXPECT_TRUE(contains(r.out, "<vantrell status=\"install_error\" error_message=\"Failed to read the list of "
                                "product packages.")) << r.out;
    EXPECT_FALSE(contains("\n" + r.err, "\n67\n")) << r.err;
    // The details are the log's.
    const std::string log = testutil::readFile("/tmp/vantrell3.log");
    EXPECT_TRUE(contains(log, "MD5 string contains non-hex symbol: g (103, 0x67)")) << log;
}

TEST_F(CommandLineDriver, InstallsPatchesAndFindsNothingToDoTheSecondTime) {
    const std::string hostStatus = testutil::readFile("/var/lib/dpkg/status");
    const std::vector<std::string> everything = with(tarnixLatest, {"--install-everything"});
    // An installation keeps the answers of the components it did not visit.
    struct stat planted = plantAnswers();

    const testutil::RunResult first = vantrell(everything);
    expectAnswers(savedAnswers, planted, true);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "\n\n");
    EXPECT_TRUE(contains(first.err, installOk)) << first.err;
    EXPECT_TRUE(contains(first.err, "Installing patches...")) << first.err;
    EXPECT_TRUE(contains(first.err, "Patches were installed successfully.")) << first.err;
    EXPECT_EQ(installedFixturePackages(),
              everythingInstalled);
    EXPECT_TRUE(exists("/opt/vantrell-fixture/web")) << testutil::shell("ls -R /opt/vantrell-fixture").out;
    const std::string patched = "/opt/vantrell-fixture/core/app.conf";
    EXPECT_EQ(testutil::readFile(patched), testutil::readFile(root + "/tarnix/debian12/patch-files/app.conf"));
    EXPECT_EQ(testutil::shell("stat -c '%U:%G %a' " + patched).out, "daemon:nogroup 640\n");
    EXPECT_EQ(testutil::readFile(nvoRecord), "restart\n");

    const std::string afterFirst = testutil::readFile("/var/lib/dpkg/status");
    // Runs with nothing to do leave the answers file alone (a nightly upgrade job among them).
    planted = plantAnswers();
    const testutil::RunResult second = vantrell(everything);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(contains(second.err, alreadyInstalled)) << second.err;
    EXPECT_FALSE(contains(second.err, installOk)) << second.err;
    EXPECT_FALSE(contains(second.err, "Installing patches...")) << second.err;
    EXPECT_EQ(testutil::readFile("/var/lib/dpkg/status"), afterFirst);
    EXPECT_EQ(testutil::readFile(nvoRecord), "restart\n");
    expectAnswers(savedAnswers, planted, false);

    const testutil::RunResult upgrade = vantrell(with(tarnixLatest, {"--upgrade-installed-components"}));
    EXPECT_EQ(upgrade.status, 0) << upgrade.err;
    EXPECT_FALSE(contains(upgrade.err, installOk)) << upgrade.err;
    EXPECT_EQ(testutil::readFile("/var/lib/dpkg/status"), afterFirst);
    expectAnswers(savedAnswers, planted, false);

    // The host's own database is another file: the namespace's overlay took every change.
    EXPECT_NE(afterFirst, hostStatus);
}

// A patch description in ISO-8859-1 delivers bytes that are no UTF-8 (a version "1é" written as a
// character reference, a timestamp with the raw byte): the run records them, and the next run
// reads what it recorded and finds nothing to do.
TEST_F(CommandLineDriver, APatchOfALegacyDescriptionIsRecordedForTheNextRun) {
    testutil::UpdateSourceCopy copy(root);
    const std::string description = copy / "tarnix/debian12/patches.xml";
    testutil::replaceInFile(description, "encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
    testutil::replaceInFile(description, "<patch version=\"1\" timestamp=\"1700000000\"",
                            "<patch version=\"1&#xE9;\" timestamp=\"1700000000\xE9\"");
    const std::vector<std::string> everything = with(tarnixLatest, {"--install-everything"});
    const testutil::RunResult first = vantrellFrom(copy / "products.inf3", everything);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(contains(first.err, "Patches were installed successfully.")) << first.err;
    const std::string database = testutil::readFile("/root/.vantrell/microupdates.xml");
    EXPECT_TRUE(contains(database, "<patch version=\"1\xE9\" timestamp=\"1700000000\xE9\" />")) << database;

    const testutil::RunResult second = vantrellFrom(copy / "products.inf3", everything);
    EXPECT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_TRUE(contains(second.err, alreadyInstalled)) << second.err;
    EXPECT_FALSE(contains(second.err, "Installing patches...")) << second.err;
}

// A patch description that is no XML ends the run with an error that names it, once; so does
// an installed-patches database that is none, and its error says how to go on.
TEST_F(CommandLineDriver, UnreadablePatchFilesAreNamedInTheError) {
    testutil::UpdateSourceCopy copy(root);
    const auto times = [](const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    const std::vector<std::string> everything = with(tarnixLatest, {"--install-everything"});
    testutil::writeFile(copy / "tarnix/debian12/patches.xml", "<?xml version=\"1.0\"?>\n<patches><product id=");
    testutil::RunResult r = vantrellFrom(copy / "products.inf3", everything);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(times(r.out, "Syntax error in file "), 1u) << r.out;
    EXPECT_EQ(times(r.out, "tarnix/debian12/patches.xml"), 1u) << r.out;
    EXPECT_EQ(installedFixturePackages(), "");

    const std::string database = "/root/.vantrell/microupdates.xml";
    mustRun("mkdir -p /root/.vantrell");
    testutil::writeFile(database, "<patches><product id=\"tarnix\"");
    r = vantrellFrom(server->url("products.inf3"), everything);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(times(r.out, database), 1u) << r.out;
    EXPECT_TRUE(contains(r.out, "Remove the file or move it aside to go on")) << r.out;
}

// The compatibility of the selected releases, as the command line says it: products that may
// not share a server end the run with their error, nothing installed; a release that works better
// with another version of the other selected product is a warning, and the run goes on.
TEST_F(CommandLineDriver, TheSelectedReleasesCompatibilityIsSaid) {
    testutil::UpdateSourceCopy copy(root);
    // The same list without VEMDO's incompatibility with Tarnix.
    testutil::replaceInFile(copy / "products.inf3", "<incompatible_with prod_id=\"tarnix\"/>", "");
    testutil::writeFile(copy / "incompatible.inf3", testutil::readFile(root + "/products.inf3"));
    const auto both = [](const std::string& vemdo) {
        return std::vector<std::string>{"--select-product-id", "tarnix", "--select-release-id", "tarnix-10.1",
                                        "--select-product-id", "vemdo",  "--select-release-id", vemdo,
                                        "--show-components"};
    };
    const std::string worksBetter = "Warning: \nTarnix 10.1 works better with VEMDO 4.1, but VEMDO 4.0 was selected\n";
    const std::string incompatible = "The products 'VEMDO' and 'Tarnix' cannot be installed on the same server.";
    struct Row {
        const char* title;
        const char* list;
        const char* vemdo;
        int status;
        bool warned;
        bool refused;
    } rows[] = {
        {"products that may not share a server", "incompatible.inf3", "vemdo-4.1", 1, false, true},
        {"a release that works better with another version", "products.inf3", "vemdo-4.0", 0, true, false},
        {"the version it works best with", "products.inf3", "vemdo-4.1", 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        const testutil::RunResult r = vantrellFrom(copy / row.list, both(row.vemdo));
        const std::string said = r.out + r.err;
        EXPECT_EQ(r.status, row.status) << said;
        EXPECT_EQ(count(said, worksBetter), row.warned ? 1u : 0u) << said;
        EXPECT_EQ(count(said, incompatible), row.refused ? 1u : 0u) << said;
        EXPECT_EQ(contains(said, "works better"), row.warned) << said;
        EXPECT_EQ(installedFixturePackages(), "");
    }
}

// A run stopped after dpkg unpacked the packages and before it configured them leaves them
// "unpacked", which counts as installed: the next installation completes them before it finds
// nothing to do, and a listing leaves them as they are.
TEST_F(CommandLineDriver, PackagesLeftUnpackedAreCompletedBeforeNothingIsFoundToDo) {
    const std::vector<std::string> everything = with(tarnixLatest, {"--install-everything"});
    const testutil::RunResult first = vantrell(everything);
    ASSERT_EQ(first.status, 0) << first.err;
    mustRun("dpkg --unpack " + root + "/tarnix/debian12/apt/pool/main/vantrell-fixture-core_10.1-1_all.deb >/dev/null");
    const auto coreStatus = [] {
        return testutil::shell("dpkg-query -W -f '${db:Status-Status}' vantrell-fixture-core").out;
    };
    ASSERT_EQ(coreStatus(), "unpacked");
    // The completion's line, with the names it takes in or without.
    const std::string completion = "An interrupted package installation is being completed";

    const testutil::RunResult listing = vantrell(with(tarnixLatest, {"--show-releases"}));
    EXPECT_EQ(listing.status, 0) << listing.err;
    EXPECT_FALSE(contains(listing.err, completion)) << listing.err;
    EXPECT_EQ(coreStatus(), "unpacked");

    const testutil::RunResult second = vantrell(everything);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(count(second.err, completion), 1u) << second.err;
    EXPECT_TRUE(contains(second.err, completion + ": vantrell-fixture-core.\n")) << second.err;
    EXPECT_TRUE(contains(second.err, alreadyInstalled)) << second.err;
    EXPECT_EQ(coreStatus(), "installed");
    EXPECT_EQ(installedFixturePackages(), everythingInstalled);
}

// Packages of the administrator's that dpkg left half done are not the run's business: the
// completion reinstalls only what is wanted installed, in the version dpkg was installing, and
// a package it cannot reinstall is named, not a failure, unless the run then installs (and
// apt refuses it, as it did before any completion).
TEST_F(CommandLineDriver, PackagesOfTheAdministratorLeftHalfDoneAreTouchedOnlyAsFarAsTheyMust) {
    // The administrator's packages, and a source of their own that offers some of them.
    testutil::TempDir made;
    testutil::TempDir offered;
    mustRun("chmod 755 " + made.path() + " " + offered.path());
    const auto build = [&](const std::string& name, const std::string& version) {
        const std::string dir = made / (name + "_" + version);
        mustRun("mkdir -p " + dir + "/DEBIAN && printf '%s\\n' 'Package: " + name + "' 'Version: " + version +
                "' 'Architecture: all' 'Maintainer: Vantrell Tests <tests@example.invalid>' "
                "'Description: a package of the administrator' >" + dir +
                "/DEBIAN/control && chmod -R u=rwX,go=rX " + dir + " && dpkg-deb --root-owner-group --build " + dir +
                " " + dir + ".deb >/dev/null");
        return dir + ".deb";
    };
    const std::string unoffered = build("vntest-admin-gone", "1.0");
    const std::string removed = build("vntest-admin-removed", "1.0");
    const std::string older = build("vntest-admin-kept", "1.0");
    mustRun("cp " + removed + " " + older + " " + build("vntest-admin-kept", "2.0") + " " + offered.path() +
            " && cd " + offered.path() + " && dpkg-scanpackages -m . /dev/null >Packages 2>/dev/null");
    testutil::writeFile("/etc/apt/sources.list.d/vntest-admin.list", "deb [trusted=yes] file:" + offered.path() + " ./\n");
    // Installed, then left as a stopped dpkg leaves a package: `status` is the selection's
    // word and dpkg's state after the stop.
    const auto leave = [](const std::string& deb, const std::string& name, const std::string& status) {
        mustRun("dpkg -i " + deb + " >/dev/null && sed -i '/^Package: " + name + "$/,/^$/ s/^Status: .*/Status: " +
                status + "/' /var/lib/dpkg/status");
    };
    const auto state = [](const std::string& name) {
        return testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}${Version}' " + name).out;
    };
    const auto forget = [](const std::string& name) {
        mustRun("dpkg --purge --force-remove-reinstreq " + name + " >/dev/null 2>&1");
    };
    const std::string warning = "Warning: the package vntest-admin-gone 1.0 is left half installed and cannot be "
                                "reinstalled: no package source offers that version.";
    const std::vector<std::string> everything = with(tarnixLatest, {"--install-everything"});
    // The completion's line (with the names it takes in or without) and dpkg's call, once per run
    // and only when dpkg has work for them.
    const std::string completing = "An interrupted package installation is being completed";
    const std::string configuring = "--force-confold --configure -a\n";
    const auto run = [&](size_t lines, size_t warnings) {
        const size_t logged = testutil::readFile("/tmp/vantrell3.log").size();
        const testutil::RunResult r = vantrell(everything);
        EXPECT_EQ(count(r.err, completing), lines) << r.err;
        EXPECT_EQ(count(testutil::readFile("/tmp/vantrell3.log").substr(logged), configuring), lines ? 1u : 0u);
        EXPECT_EQ(count(r.err, warning), warnings) << r.err;
        return r;
    };

    {
        SCOPED_TRACE("a run that installs, with a package of the administrator's left unpacked");
        leave(unoffered, "vntest-admin-gone", "install reinstreq half-installed");
        mustRun("dpkg --unpack " + build("vntest-admin-unpacked", "1.0") + " >/dev/null");
        const testutil::RunResult r = run(1, 1);
        EXPECT_EQ(r.status, 1) << r.err;
        // What it cannot reinstall it does not take in.
        EXPECT_TRUE(contains(r.err, completing + ": vntest-admin-unpacked.\n")) << r.err;
        EXPECT_EQ(state("vntest-admin-unpacked"), "ii 1.0");
        EXPECT_TRUE(contains(r.err, "E: The package vntest-admin-gone needs to be reinstalled, but I can't find an "
                                    "archive for it.")) << r.err;
        EXPECT_TRUE(contains(r.out + r.err, "Installation will not continue")) << r.out << r.err;
        EXPECT_EQ(state("vntest-admin-gone"), "iHR1.0");
        forget("vntest-admin-gone");
    }
    const testutil::RunResult first = vantrell(everything);
    ASSERT_EQ(first.status, 0) << first.err;
    {
        SCOPED_TRACE("a run with nothing to do");
        leave(unoffered, "vntest-admin-gone", "install reinstreq half-installed");
        const testutil::RunResult r = run(0, 1);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.err, alreadyInstalled)) << r.err;
        EXPECT_EQ(state("vntest-admin-gone"), "iHR1.0");
        forget("vntest-admin-gone");
    }
    {
        SCOPED_TRACE("a removal cut short, and a package whose source offers a newer version");
        leave(removed, "vntest-admin-removed", "deinstall reinstreq half-installed");
        leave(older, "vntest-admin-kept", "install reinstreq half-installed");
        const size_t logged = testutil::readFile("/tmp/vantrell3.log").size();
        const testutil::RunResult r = vantrell(everything);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.err, alreadyInstalled)) << r.err;
        EXPECT_FALSE(contains(r.err, "Warning: the package")) << r.err;
        EXPECT_EQ(count(r.err, completing), 1u) << r.err;
        // A removal cut short is none of its work.
        EXPECT_TRUE(contains(r.err, completing + ": vntest-admin-kept.\n")) << r.err;
        // Nothing is left unpacked or half configured: the reinstall alone.
        EXPECT_EQ(count(testutil::readFile("/tmp/vantrell3.log").substr(logged), configuring), 0u);
        EXPECT_EQ(state("vntest-admin-removed"), "rHR1.0");
        EXPECT_EQ(state("vntest-admin-kept"), "ii 1.0");
        EXPECT_EQ(testutil::run({"/usr/bin/dpkg", "--audit"}).out.find("vntest-admin-kept"), std::string::npos);
    }
    {
        // dpkg's audit goes on listing it, but neither dpkg nor apt has anything to do with it.
        SCOPED_TRACE("the removal cut short, left to the administrator");
        const testutil::RunResult r = run(0, 0);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(state("vntest-admin-removed"), "rHR1.0");
    }
    EXPECT_EQ(installedFixturePackages(), everythingInstalled);
}

// The key package left unpacked from a copy of the same version whose configuration fails, the
// source holding the good one: while it is so the release is not installed, in a listing as in
// an installation; the installation puts the package back from the source before it is
// configured, installs the rest, and runs the release's set-up.
TEST_F(CommandLineDriver, AKeyPackageLeftHalfDoneIsNotInstalledAndIsPutBackFromTheSource) {
    testutil::TempDir made;
    mustRun("chmod 755 " + made.path());
    mustRun("dpkg --unpack " + testutil::failingCopyOfTheKeyPackage(root, made.path()) + " >/dev/null");
    ASSERT_EQ(testutil::dpkgState("vantrell-fixture-core"), "iU ");

    const testutil::RunResult listing = vantrell(with(tarnixLatest, {"--show-components", "--enable-xml-output"}));
    EXPECT_EQ(listing.status, 0) << listing.err;
    EXPECT_EQ(listing.out, golden("show-components.xml")) << listing.err;
    EXPECT_EQ(testutil::dpkgState("vantrell-fixture-core"), "iU ");

    const testutil::RunResult r = vantrell(with(tarnixLatest, {"--install-everything"}));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.err, installOk)) << r.err;
    EXPECT_FALSE(contains(r.err, alreadyInstalled)) << r.err;
    EXPECT_EQ(installedFixturePackages(), everythingInstalled);
    EXPECT_EQ(testutil::run({"/usr/bin/dpkg", "--audit"}).out, "");
    const std::string script = "/var/lib/dpkg/info/vantrell-fixture-core.postinst";
    EXPECT_FALSE(exists(script) && contains(testutil::readFile(script), "bad copy")) << "the copy's script stayed";
    EXPECT_TRUE(exists("/var/lib/vantrell-fixture/hostname-check")) << "the release's set-up did not run";
}

// The key package put in place by hand, unpacked and never configured, with no record of a
// set-up owed: the completion configures it, but no run has set it up, so the release is not
// installed for this run: the installation runs its set-up instead of finding nothing to do.
TEST_F(CommandLineDriver, AProductPackageCompletedWithoutASetUpIsSetUp) {
    const std::vector<std::string> everything = with(tarnixLatest, {"--install-everything"});
    ASSERT_EQ(vantrell(everything).status, 0);
    const std::string setUp = "/var/lib/vantrell-fixture/hostname-check";
    mustRun("rm -f " + setUp + " && dpkg --purge --force-depends vantrell-fixture-core >/dev/null 2>&1 && dpkg "
            "--unpack " + root + "/tarnix/debian12/apt/pool/main/vantrell-fixture-core_10.1-1_all.deb >/dev/null");
    ASSERT_EQ(testutil::dpkgState("vantrell-fixture-core"), "iU ");

    const testutil::RunResult r = vantrell(everything);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(contains(r.err, alreadyInstalled)) << r.err;
    EXPECT_EQ(testutil::dpkgState("vantrell-fixture-core"), "ii ");
    EXPECT_EQ(installedFixturePackages(), everythingInstalled);
    EXPECT_TRUE(exists(setUp)) << "the release's set-up did not run\n" << r.err;

    // Set up once: the next run finds nothing to do.
    const testutil::RunResult again = vantrell(everything);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(contains(again.err, alreadyInstalled)) << again.err;
}

// The key package left unpacked at a version the source does not hold: the start's completion
// configures it, and apt then refuses to put the release's older version in its place. The
// end names apt's own words for it, and nothing of the release is installed.
TEST_F(CommandLineDriver, AnInstallationThatAptRefusesNamesAptsOwnWords) {
    testutil::TempDir made;
    mustRun("chmod 755 " + made.path());
    mustRun("dpkg --unpack " + testutil::newerCopyOfTheKeyPackage(root, made.path()) + " >/dev/null");
    ASSERT_EQ(testutil::dpkgState("vantrell-fixture-core"), "iU ");

    const testutil::RunResult r = vantrell(with(tarnixLatest, {"--install-everything"}));
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const size_t at = r.out.rfind("ERROR: ");
    ASSERT_NE(at, std::string::npos) << r.out << r.err;
    const std::string shown = r.out.substr(at);
    EXPECT_EQ(shown.rfind("ERROR: Installation will not continue\napt-get reported:\nE: Packages were downgraded and -y "
                          "was used without --allow-downgrades.\n",
                          0),
              0u)
        << shown;
    EXPECT_EQ(testutil::dpkgState("vantrell-fixture-core"), "ii ");
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${Version}' vantrell-fixture-core").out, "10.2-1");
}

// A package of the administrator's whose configuration fails, left unpacked: the start's
// completion cannot complete it, and an installation that does not install it ends before its
// package step, naming it with dpkg's words and the way on. Nothing of the product is
// installed, the package sources are as they were, and the package stays as dpkg left it.
TEST_F(CommandLineDriver, ACompletionThatFailsOnAnotherPackageEndsTheRunBeforeItsPackageStep) {
    testutil::TempDir made;
    mustRun("chmod 755 " + made.path());
    const std::string dir = made / "vntest-admin-left";
    mustRun("mkdir -p " + dir + "/DEBIAN && printf '%s\\n' 'Package: vntest-admin-left' 'Version: 1.0' "
            "'Architecture: all' 'Maintainer: Vantrell Tests <tests@example.invalid>' "
            "'Description: a package of the administrator' >" + dir + "/DEBIAN/control && printf "
            "'#!/bin/sh\\necho vntest-admin-left cannot be configured\\nexit 1\\n' >" + dir +
            "/DEBIAN/postinst && chmod 755 " + dir + "/DEBIAN/postinst && chmod -R u=rwX,go=rX " + dir +
            " && dpkg-deb --root-owner-group --build " + dir + " " + dir + ".deb >/dev/null && dpkg --unpack " + dir +
            ".deb >/dev/null");
    ASSERT_EQ(testutil::dpkgState("vntest-admin-left"), "iU ");
    snapshotEtcApt();

    const testutil::RunResult r = vantrell(with(tarnixLatest, {"--install-everything"}));
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const std::string said =
        "dpkg could not complete what was left half done of vntest-admin-left (installed vntest-admin-left package "
        "post-installation script subprocess returned error exit status 1), which this installation does not "
        "install. Nothing more was changed and no package was installed. Complete the package (dpkg --configure "
        "-a) or remove it (dpkg --remove), then run the installation again.";
    EXPECT_EQ(count(r.out + r.err, said), 1u) << r.out << r.err;
    EXPECT_FALSE(contains(r.err, installOk)) << r.err;
    EXPECT_EQ(installedFixturePackages(), "");
    EXPECT_EQ(testutil::dpkgState("vntest-admin-left"), "iF ");
    EXPECT_EQ(etcAptChanges(), "");
    EXPECT_FALSE(exists("/var/lib/vantrell-fixture/hostname-check"));
}

// Everything the run allocated is freed or still reachable when it ends: a whole install of
// the program under the address sanitizer, whose leak checker fails the run otherwise.
TEST_F(CommandLineDriver, AWholeInstallUnderTheAddressSanitizerLeavesNoLeak) {
    const testutil::RunResult r =
        vantrellFrom(server->url("products.inf3"), with(tarnixLatest, {"--install-everything"}),
                     {{"ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1:exitcode=66:fast_unwind_on_malloc=0"}},
                     VN_VANTRELL_ASAN_BIN);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(contains(r.err, "Sanitizer")) << r.err;
    EXPECT_TRUE(contains(r.err, installOk)) << r.err;
    EXPECT_EQ(installedFixturePackages(), everythingInstalled);
}

// A script learns when nothing it asked for exists: a user error that names what was asked
// for, before anything changes on the host.
TEST_F(CommandLineDriver, NothingThatWasAskedForExistsEndsInAUserError) {
    const std::string noComponents =
        "None of the components you specified was found: 'nosuch' 'other'\n"
        "To see the available components, run the Corvane Products Installer utility with the --show-components "
        "option.";
    const std::string noType =
        "You specified an unknown installation type 'NoSuch'.\n"
        "The available installation types are: Typical, Full, Custom";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string text;
    } rows[] = {
        {"components of the product", with(tarnixLatest, {"--install-component", "nosuch", "--install-component", "other"}),
         noComponents},
        {"components of any product", {"--select-release-latest", "--install-component", "other", "--install-component",
                                       "nosuch"}, noComponents},
        {"installation type of the product", with(tarnixLatest, {"--installation-type", "NoSuch"}), noType},
        {"installation type of any product", {"--select-release-latest", "--installation-type", "NoSuch"}, noType},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const testutil::RunResult text = vantrell(row.args);
        EXPECT_EQ(text.status, 1) << text.err;
        EXPECT_TRUE(contains(text.out + text.err, "ERROR: " + row.text + "\n")) << text.out << text.err;
        EXPECT_FALSE(contains(text.err, "contact product technical support")) << text.err;
        EXPECT_FALSE(contains(text.err, alreadyInstalled)) << text.err;

        const testutil::RunResult xml = vantrell(with(row.args, {"--enable-xml-output", "--no-daemon"}));
        EXPECT_EQ(xml.out.rfind(decl, 0), 0u) << xml.out;
        // The report of an installation run carries its status prefix.
        const std::string status = row.args.end()[-2] == "--install-component" ? "install_error" : "error";
        std::string attribute;
        for (char c : row.text + "\n") attribute += c == '\'' ? "&apos;" : c == '\n' ? "&#x0A;" : std::string(1, c);
        EXPECT_EQ(xml.out, decl + "<vantrell status=\"" + status + "\" error_message=\"" + attribute +
                               "\" error_class=\"user\" />\n");
        EXPECT_EQ(installedFixturePackages(), "");
    }
}

// Some of the named components exist: the others are only a warning, and they are installed.
TEST_F(CommandLineDriver, NamedComponentsThatExistAreInstalledAndTheOthersWarnedOf) {
    const testutil::RunResult r =
        vantrell(with(tarnixLatest, {"--install-component", "nosuch", "--install-component", "web"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "Warning: following component(s) not found in product tarnix: 'nosuch'\n")) << r.err;
    EXPECT_TRUE(contains(r.err, installOk)) << r.err;
    EXPECT_TRUE(contains(installedFixturePackages(), "vantrell-fixture-web=10.1-1\n")) << installedFixturePackages();
}

TEST_F(CommandLineDriver, XmlInstallReportsOnlyTheOutcome) {
    const testutil::RunResult r =
        vantrell(with(tarnixLatest, {"--enable-xml-output", "--no-daemon", "--install-everything"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, decl + "<vantrell status=\"install_ok\" />\n");
    EXPECT_EQ(installedFixturePackages(),
              everythingInstalled);
}

TEST_F(CommandLineDriver, DisabledMajorUpdatesInstallNothing) {
    const testutil::RunResult r = vantrell(with(tarnixLatest, {"--disable-major-updates", "--install-everything"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err,
                         "Available updates were not installed because they are major updates, and batch\n"
                         "mode installation of such updates is forbidden by the current setting\n"
                         "of --disable-major-updates option.\n"))
        << r.err;
    EXPECT_EQ(installedFixturePackages(), "");
}

TEST_F(CommandLineDriver, AnUnresolvableHostNameIsOnlyAWarningThatChildrenInherit) {
    mustRun("echo '127.0.0.1 localhost' >/etc/hosts");
    const testutil::RunResult r = vantrell(with(tarnixLatest, {"--install-everything"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "Warning: Host name check failed.\n")) << r.err;
    EXPECT_TRUE(contains(r.err, installOk)) << r.err;
    EXPECT_EQ(testutil::readFile("/var/lib/vantrell-fixture/hostname-check"), "1\n");
}

// /etc/apt fills up while sources.list is backed up: that run fails with the copy's error and
// the next one neither finds a partial backup to put back nor leaves one.
TEST_F(CommandLineDriver, AFullDiskDuringTheAptBackupLeavesSourcesListWhole) {
    std::string hostLines;
    for (int i = 0; hostLines.size() < 9000; ++i) hostLines += "# the host's own line " + std::to_string(i) + "\n";
    testutil::writeFile("/etc/apt/sources.list", hostLines);
    // What the fixture host keeps in /etc/apt, on six pages: the key, the apt setting and
    // sources.list take five, the backup gets one.
    const std::string host = saved.path() + "/host-apt";
    mustRun("cp -a /etc/apt " + host + " && mount -t tmpfs -o size=24k,mode=0755 vn-apt /etc/apt && cd /etc/apt && "
            "mkdir sources.list.d trusted.gpg.d apt.conf.d preferences.d && cp -p " + host + "/sources.list . && cp -p " +
            host + "/trusted.gpg.d/vantrell-fixture.gpg trusted.gpg.d/ && cp -p " + host +
            "/apt.conf.d/00vantrell-test apt.conf.d/");
    snapshotEtcApt();
    for (const char* run : {"the failed run", "the next run"}) {
        SCOPED_TRACE(run);
        const testutil::RunResult r = vantrell(with(tarnixLatest, {"--install-everything"}));
        EXPECT_NE(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.out + r.err,
                             "Failed to back up the file /etc/apt/sources.list:\n"
                             "Failed to write to the file /etc/apt/sources.list.vn_back: No space left on device.\n"))
            << r.out << r.err;
        EXPECT_EQ(etcAptChanges(), "");
    }
    EXPECT_EQ(installedFixturePackages(), "");
}

TEST_F(CommandLineDriver, ACatalogueThatNeedsANewerInstallerRunsTheDownloadedOne) {
    const std::string record = "/tmp/fake-installer.record";
    const testutil::RunResult r = vantrell({"--show-all-releases"}, "products-newer-installer.inf3",
                                           {{"FAKE_INSTALLER_VERSION", "3.9.1"}, {"FAKE_INSTALLER_RECORD", record}});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = testutil::splitLines(testutil::readFile(record));
    ASSERT_EQ(lines.size(), 7u) << testutil::readFile(record);
    EXPECT_EQ(lines[0].rfind("/var/cache/corvane_installer/corvane_installer_Debian_", 0), 0u) << lines[0];
    std::string name;
    for (fs::directory_iterator it(root + "/Corvane_Installer"), end; it != end; ++it)
        if (it->path().extension() != ".md5sum") name = it->path().filename().string();
    EXPECT_EQ(lines[0], "/var/cache/corvane_installer/" + name);
    const std::vector<std::string> original{"--source", server->url("products-newer-installer.inf3"), "--target",
                                            target.path(), "--show-all-releases"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1), original);
    EXPECT_EQ(lines.back(), "mark A");
}

// ---- a product source that apt cannot use

// The example update source as the README sets it up, all but its key: apt does not trust the
// product's source, and the run ends without installing. The error on the terminal keeps its
// own words and then gives apt's lines about that source, so the administrator sees the cause.
// Those are the words of apt-key's own signature check.
class UntrustedExample : public CommandLineDriver {
protected:
    void SetUp() override {
        CommandLineDriver::SetUp();
        if (HasFatalFailure()) return;
        testutil::prepareFixtureHost(example, nvoRecord, "vexample/debian12/apt/key.gpg");
        if (HasFatalFailure()) return;
        testutil::useAptKeyWrapper();
        fs::remove_all("/etc/apt/trusted.gpg.d");
        fs::create_directories("/etc/apt/trusted.gpg.d");
        exampleServer.reset(new testutil::HttpServer(example));
    }

    // The error the run ends with on the terminal, from its first line ("ERROR: ...") on.
    static std::string errorOf(const testutil::RunResult& r) {
        const size_t at = r.out.rfind("ERROR: ");
        return at == std::string::npos ? "(no error)\n" + r.err + "\nstandard output:\n" + r.out : r.out.substr(at);
    }

    const std::string example = VN_BINARY_DIR "/example-update-source";
    std::unique_ptr<testutil::HttpServer> exampleServer;
    testutil::TempDir hostRelease;
};

TEST_F(UntrustedExample, TheErrorOnTheTerminalGivesAptsLinesAboutTheSource) {
    struct Case {
        const char* name;
        bool hostReleaseSource;  // the host has a source of its own release, as a real one has
        const char* error;       // the error's own first line
    };
    const Case cases[] = {
        {"a host with its own release source: the packages are not found", true, "Installation will not continue"},
        {"a host without other sources: the release source is not found", false,
         "Not found source for system packages (release "},
    };
    const std::string sourceLine = exampleServer->url("vexample/debian12/apt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::writeFile("/etc/apt/sources.list", "");
        if (c.hostReleaseSource) testutil::addHostReleaseSource(hostRelease.path());
        ASSERT_FALSE(HasFatalFailure());
        const std::string sourcesBefore = testutil::readFile("/etc/apt/sources.list");
        const testutil::RunResult r =
            vantrellFrom(exampleServer->url("products.inf3"),
                         {"--select-product-id", "vexample", "--select-release-latest", "--install-everything"});
        EXPECT_NE(r.status, 0) << r.err;
        const std::string shown = errorOf(r);
        const std::vector<std::string> lines = testutil::splitLines(shown);
        EXPECT_EQ(shown.rfind(std::string("ERROR: ") + c.error, 0), 0u) << shown;
        // Where apt refused the installation, its own words of why come first.
        if (c.hostReleaseSource) {
            EXPECT_TRUE(contains(shown, "Installation will not continue\napt-get reported:\nE: Unable to locate package "
                                        "vantrell-example-core\n"))
                << shown;
        }
        // apt's lines follow the error's own, under a line that names where they come from.
        size_t from = 0;
        while (from < lines.size() && lines[from] != "apt-get update reported:") ++from;
        EXPECT_LT(from, lines.size()) << shown;
        EXPECT_GT(from, 0u) << shown;
        std::string apt;
        for (size_t i = from + 1; i < lines.size() && (lines[i].rfind("W: ", 0) == 0 || lines[i].rfind("E: ", 0) == 0);
             ++i)
            apt += lines[i] + "\n";
        EXPECT_TRUE(contains(apt, "NO_PUBKEY")) << shown;
        EXPECT_TRUE(contains(apt, "is not signed")) << shown;
        // Every one of them is about the product's source or about none.
        for (const std::string& line : testutil::splitLines(apt))
            EXPECT_TRUE(contains(line, sourceLine.substr(7)) || !contains(line, ":/")) << line;
        EXPECT_EQ(testutil::shell("dpkg-query -W 'vantrell-example-*' 2>/dev/null").out, "");
        // The host's sources are as they were, for the next run once the key is in place.
        EXPECT_EQ(testutil::readFile("/etc/apt/sources.list"), sourcesBefore);
        EXPECT_FALSE(exists("/etc/apt/sources.list.vn_back"));
        EXPECT_FALSE(exists("/etc/apt/sources.list.d/50ql_vantrell.list"));
    }

    // With the key in place, as the README says, the next run installs.
    testutil::writeFile("/etc/apt/trusted.gpg.d/vantrell-example.gpg",
                        testutil::readFile(example + "/vexample/debian12/apt/key.gpg"));
    const testutil::RunResult next =
        vantrellFrom(exampleServer->url("products.inf3"),
                     {"--select-product-id", "vexample", "--select-release-latest", "--install-everything"});
    EXPECT_EQ(next.status, 0) << next.out << next.err;
    EXPECT_TRUE(contains(next.err, installOk)) << next.err;
}

}  // namespace commandlinedriversandboxtest

// ---- a full /tmp

namespace commandlinedriversandboxtest {

// The sandbox's /tmp full to its last block while the program runs.
class FullTmp : testutil::TestFilesOutsideTmp, public CommandLineDriver {
protected:
    const std::map<std::string, std::string> noTmpdir{{"TMPDIR", testutil::unset}};
    const std::string logUnwritable = "Warning: unable to write to the log file /tmp/vantrell3.log: No space left on device\n";
};

// A listing whose log cannot be written gives its report and exit status as ever, and says
// once that its log is lost and why.
TEST_F(FullTmp, AListingSaysOnceThatItsLogCannotBeWritten) {
    testutil::FilledTmp full;
    const testutil::RunResult r = vantrell(with(tarnixLatest, {"--show-releases"}), "products.inf3", noTmpdir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, golden("show-releases.txt"));
    EXPECT_EQ(count(r.err, logUnwritable), 1u) << r.err;
}

// apt's own temporary files fail too, so the installation fails; among what it says is the
// log file it cannot write and why.
TEST_F(FullTmp, AnInstallationNamesTheLogFileItCannotWrite) {
    testutil::FilledTmp full;
    const testutil::RunResult r = vantrell(with(tarnixLatest, {"--install-everything"}), "products.inf3", noTmpdir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(count(r.err, logUnwritable), 1u) << r.err;
    EXPECT_EQ(installedFixturePackages(), "");
}

}  // namespace commandlinedriversandboxtest
