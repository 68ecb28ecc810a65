// portupgrade and the pkgtools configuration on our FreeBSD host: installed packages in
// /var/db/pkg, the portupgrade port built by the real BSD make behind the portupgrade
// stand-in, and the real ruby with the stand-in pkgtools library, which loads every written
// configuration back.
#include <signal.h>
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Messages.h"
#include "common/RunChanges.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "common/fileops.h"
#include "components/SourceManager.h"
#include "components/SourceTree.h"
#include "configurators/BSDPortsRun.h"
#include "configurators/PortsConfiguratorHost.h"
#include "packages/Repository.h"
#include "settings/Options.h"
#include "sources/FileFetcher.h"
#include "support/EnglishTest.h"
#include "support/FreeBsdHost.h"
#include "support/LogCapture.h"
#include "support/NotedChanges.h"
#include "support/TestUtil.h"

namespace {

using portstest::InstalledPackages;
using testutil::PortsUnderTest;
using testutil::FreeBsdHost;

typedef std::vector<std::string> Texts;

// The three paths are the files whose fate the tests follow: the package database and the index
// database go after a successful upgrade, while the written configuration has to survive each
// failure whole.
const std::string pkgDatabase = "/var/db/pkg/pkgdb.db";
const std::string indexDatabase = "/usr/ports/INDEX-7.db";
const std::string written = "/usr/local/etc/pkgtools.conf.quellit";
// With the ports-common templates in place, the template is looked up below /usr.
const std::string templatePath = "/usr/local/etc/pkgtools.conf.templ";
// The template line that carries this text is replaced as a whole by the PKG_SITES array, so the
// text has to occur in the template exactly once.
const char* const marker = "TARNIX_VANTRELL_INSERT_POINT_FOR_PKG_SITES_ARRAY";
const char* const hostSite = "ftp://ftp.freebsd.org/pub/FreeBSD/ports/i386/packages-7.2-release/";
// The command as the host's log shows it, after the shell has taken the quoting away. It prints
// one site per line, so a site with a blank in it still comes back as one entry.
const char* const rubyRun =
    "ruby -e require \"pkgtools\"; init_pkgtools_global; load_config(); $pkg_sites.map { |i| print i; print "
    "\"\\n\"}";

using testutil::present;

// ---------------------------------------------------------------------------------------
// portupgrade

class BSDPortsPkgtools : public testutil::EnglishTest {
protected:
    // The portupgrade port at ports-mgmt (or `origin`) with the given version variables.
    void addPortupgradePort(const FreeBsdHost::Vars& vars, const std::string& origin = "ports-mgmt/portupgrade") {
        // PORTNAME goes in first, so a row has to list just the version variables that matter to
        // it.
        FreeBsdHost::Vars all = {{"PORTNAME", "portupgrade"}};
        all.insert(all.end(), vars.begin(), vars.end());
        host.addPort(origin, all);
    }
    // Writes the index as well as its database, so that a test can tell the removal of INDEX-7.db
    // from a removal of everything named INDEX-7.
    void addDatabases() {
        testutil::writeFile(pkgDatabase, "db");
        testutil::writeFile("/usr/ports/INDEX-7", "");
        testutil::writeFile(indexDatabase, "db");
    }

    FreeBsdHost host;
    PortsSettings settings = portstest::portsSettings();
};

// Each row sets up one state of installed packages against a port that offers 2.4.6 with epoch 2.
// The devel package is looked at when the plain one is missing; with both installed, an old plain
// package asks for the upgrade even though the devel one is new enough.
TEST_F(BSDPortsPkgtools, VersionCheckUpgradesAnOldPortupgradeOnly) {
    struct Row {
        const char* label;
        Texts installed;
        const char* verdict;
        // Chooses which half of the loop body applies: the full set of effects of an upgrade, or
        // the proof that nothing was touched.
        bool upgraded;
    };
    const Row rows[] = {
        {"epoch 2, newer", {"portupgrade-2.4.6,2"}, "version is OK", false},
        {"epoch 2, older", {"portupgrade-2.1.0,2"}, "need to update", true},
        // A missing epoch sorts below a present one.
        {"no epoch", {"portupgrade-2.4.6"}, "need to update", true},
        {"only the devel package, newer", {"portupgrade-devel-2.4.6,2"}, "version is OK", false},
        {"only the devel package, older", {"portupgrade-devel-2.1.0,2"}, "need to update", true},
        {"the plain package decides", {"portupgrade-2.1.0,2", "portupgrade-devel-2.4.6,2"}, "need to update", true},
        {"neither", {"ruby-1.8.7"}, "not installed", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // The host lives as long as the test, so packages, ports and databases of one row would
        // otherwise decide the next one. The upgrade in a row leaves portupgrade-2.4.6,2
        // installed, for instance.
        testutil::mustRun("rm -rf /var/db/pkg/* /usr/ports/*");
        addPortupgradePort({{"PORTVERSION", "2.4.6"}, {"PORTEPOCH", "2"}});
        addDatabases();
        // Has to come before the configurator, which is built on this object's repository of
        // installed packages.
        InstalledPackages installed(host, r.installed);
        PortsUnderTest ports(installed.repository, nullptr, settings);
        testutil::LogCapture log(2);
        // The noted changes are shared by the whole process; without this, a row that upgrades
        // nothing would still show the note of the row before it.
        RunChanges::clear();
        ports.checkPortupgradeVersion();
        EXPECT_EQ(testutil::notedChanges(), r.upgraded ? "packages: ports-mgmt/portupgrade" : "");

        // The verdict follows the dots with no blank between them, as in "Checking portupgrade
        // version...need to update".
        const std::string first = "Checking portupgrade version..." + std::string(r.verdict) + "\n";
        if (!r.upgraded) {
            EXPECT_EQ(log.text(), first);
            // Looks at all commands rather than at the tools alone: a verdict of OK or not
            // installed is reached without even asking the port for its version through make.
            EXPECT_EQ(host.commands(), Texts{}) << "nothing runs";
            EXPECT_TRUE(present(pkgDatabase));
            EXPECT_TRUE(present(indexDatabase));
            continue;
        }
        // An upgrade logs more after the verdict, so the beginning alone is compared here, where
        // the rows without an upgrade compare the whole log.
        EXPECT_EQ(log.text().substr(0, first.size()), first);
        EXPECT_NE(log.text().find("Execute command portupgrade -P ports-mgmt/portupgrade\n"), std::string::npos)
            << log.text();
        const Texts tools = portstest::toolsRun(host);
        // The order proves that portupgrade was started for the port's origin and that the build
        // and the installation happened under it.
        const Texts upgrade = {"portupgrade -P ports-mgmt/portupgrade", "make install",
                               "build: portupgrade-2.4.6,2", "install: portupgrade-2.4.6,2"};
        // Entry 0 is the make -V that reads the port's version; entries 1 to 4 are compared with
        // the four expected lines.
        EXPECT_EQ(Texts(tools.begin() + 1, tools.begin() + 1 + upgrade.size()), upgrade)
            << "after the port's make -V";
        EXPECT_TRUE(present("/var/db/pkg/portupgrade-2.4.6,2"));
        EXPECT_FALSE(present(pkgDatabase));
        EXPECT_FALSE(present(indexDatabase));
        EXPECT_TRUE(present("/usr/ports/INDEX-7")) << "only the database of the index goes";
    }
}

// The check can fail at two points: before portupgrade starts, because the port could not deliver
// a new enough version, and after it, because the tool returned an error. Both must leave the two
// database files, which are removed after a successful upgrade alone.
TEST_F(BSDPortsPkgtools, AnOutdatedPortOrAFailedUpgradeStopsBeforeTheDatabases) {
    struct Row {
        const char* label;
        FreeBsdHost::Vars port;
        const char* status;  // VN_PORTUPGRADE_STATUS
        const char* codes;
        std::string text;
        bool ran;  // portupgrade ran
    };
    const Row rows[] = {
        {"the port is older as well",
         {{"PORTVERSION", "2.1.0"}, {"PORTREVISION", ""}},
         "",
         "(4,2,1,2)",
         "The ports collection found in your system is outdated.\n"
         "It provides the portupgrade utility version 2.1.0; however, a version 2.2.2.0 or later is required for "
         "installation of the product.\n",
         false},
        {"portupgrade fails",
         {{"PORTVERSION", "2.4.6"}, {"PORTEPOCH", "2"}},
         "3",
         "(0,0,0,0)",
         "Command portupgrade exited with non-zero status (3).\n",
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        testutil::mustRun("rm -rf /var/db/pkg/* /usr/ports/*");
        addPortupgradePort(r.port);
        addDatabases();
        InstalledPackages installed(host, {"portupgrade-2.1.0,2"});
        PortsUnderTest ports(installed.repository, nullptr, settings);
        // Set for this row alone; the old value is back when the loop body ends, so the status of
        // one row does not reach the next.
        testutil::ScopedEnv status("VN_PORTUPGRADE_STATUS", r.status);
        RunChanges::clear();
        const error e = testutil::raisedError([&] { ports.checkPortupgradeVersion(); });
        // A portupgrade under way may change the packages, whatever its end.
        EXPECT_EQ(testutil::notedChanges(), r.ran ? "packages: ports-mgmt/portupgrade" : "");
        EXPECT_EQ(testutil::codesOf(e), r.codes);
        EXPECT_EQ(e.text(), r.text);
        const Texts tools = portstest::toolsRun(host);
        // The last tool in the log tells how far the check came: portupgrade itself when it was
        // started, some earlier step when the port was turned down.
        EXPECT_EQ(tools.back() == "portupgrade -P ports-mgmt/portupgrade", r.ran);
        EXPECT_TRUE(present(pkgDatabase));
        EXPECT_TRUE(present(indexDatabase));
    }
}

// A termination has to end the check with the cancellation error and not as a failed or finished
// upgrade, and the databases must stay because the upgrade did not complete.
TEST_F(BSDPortsPkgtools, ATerminationWhilePortupgradeRunsLeavesTheDatabases) {
    addPortupgradePort({{"PORTVERSION", "2.4.6"}, {"PORTEPOCH", "2"}});
    addDatabases();
    InstalledPackages installed(host, {"portupgrade-2.1.0,2"});
    testutil::ScopedEnv hang("VN_PORTUPGRADE_HANG", "1");
    // The termination request is state of the process. Making it in a child keeps it from
    // cancelling the tests that run afterwards.
    const std::string result = testutil::inChild([&] {
        PortsUnderTest ports(installed.repository, nullptr, settings);
        std::thread interrupt([&] {
            // Waits for up to 400 times 25 ms, which is 10 seconds, until the log shows
            // portupgrade as the latest tool. A request made earlier would test a termination
            // before the upgrade and not during it.
            for (int i = 0; i < 400; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                const Texts tools = portstest::toolsRun(host);
                if (!tools.empty() && tools.back() == "portupgrade -P ports-mgmt/portupgrade") break;
            }
            // Also reached when the wait runs out, so the check under test is asked to stop in
            // either case.
            requestTermination(SIGTERM);
        });
        std::string out;
        try {
            ports.checkPortupgradeVersion();
            out = "no error";
        } catch (const error& e) {
            out = testutil::codesOf(e) + " " + e.text();
        }
        // The thread has to be joined before the lambda returns, since destroying a joinable
        // std::thread ends the process. This is also why the error is caught above instead of
        // being left to pass through.
        interrupt.join();
        return out;
    });
    EXPECT_EQ(result, "(2,2,2,1) " + Messages::getMessage("user_canceled") + "\n");
    EXPECT_TRUE(present(pkgDatabase));
    EXPECT_TRUE(present(indexDatabase));
}

// Finding the port and recognising the installed package are separate questions, and each row asks
// both. The port is looked for at two origins, the package under two names.
TEST_F(BSDPortsPkgtools, PortAndPackageOfPortupgrade) {
    struct Row {
        const char* label;
        Texts ports;
        Texts installed;
        const char* port;  // "" when none is found
        bool isInstalled;
    };
    // With both origins present, ports-mgmt wins over sysutils. The last row has near misses, a
    // portupgrade-devel port and a portupgrade-tools package, which must not be taken for the real
    // ones.
    const Row rows[] = {
        {"both ports", {"sysutils/portupgrade", "ports-mgmt/portupgrade"}, {"portupgrade-2.4.6,2"},
         "ports-mgmt/portupgrade", true},
        {"the older place", {"sysutils/portupgrade"}, {"portupgrade-devel-2.4.6,2"}, "sysutils/portupgrade", true},
        {"neither", {"sysutils/portupgrade-devel"}, {"portupgrade-tools-1.0"}, "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        testutil::mustRun("rm -rf /var/db/pkg/* /usr/ports/*");
        // No version variables are needed here, because the lookup goes by the origin.
        for (const std::string& origin : r.ports) addPortupgradePort({}, origin);
        InstalledPackages installed(host, r.installed);
        PortsUnderTest ports(installed.repository, nullptr, settings);
        EXPECT_EQ(ports.isPortupgradeInstalled(), r.isInstalled);
        // An empty expected origin stands for the error case, which the lines after the branch
        // check.
        if (*r.port) {
            EXPECT_EQ(ports.findPortupgradePort(), r.port);
            continue;
        }
        const error e = testutil::raisedError([&] { ports.findPortupgradePort(); });
        EXPECT_EQ(testutil::codesOf(e), "(4,1,1,2)");
        EXPECT_EQ(e.text(), "Failed to find the port of the portupgrade utility.\n");
    }
}

// ---------------------------------------------------------------------------------------
// pkgtools.conf

const std::string templateHead = "# pkgtools.conf of the product's packages\nmodule PkgConfig\n  USE_PKGS = ['*']\n";
// Head and tail surround the marker line in the templates, and the expected files contain them
// unchanged: outside the replaced line the template is copied as it is.
const std::string templateTail = "  PKG_FORCE = false\nend\n";

// Each test prepares a template and a host configuration, runs the configurator in a child through
// inRun, and compares the text that comes back. The checks on files and on the tool log are then
// made in the parent.
class BSDPortsPkgtoolsConf : public testutil::EnglishTest {
protected:
    // The host's file holds one site, by which the tests recognise that the host's configuration
    // was read. PKGTOOLS_CONF is removed because a value inherited from the environment would name
    // some other configuration as the host's.
    void SetUp() override {
        EnglishTest::SetUp();
        testutil::mustRun("mkdir -p /usr/local/etc");
        testutil::writeFile("/usr/local/etc/pkgtools.conf",
                            "module PkgConfig\n  PKG_SITES = [\n    '" + std::string(hostSite) + "',\n  ]\nend\n");
        testutil::writeFile(templatePath, templateHead + "  # " + marker + "\n" + templateTail);
        ::unsetenv("PKGTOOLS_CONF");
    }

    // In a child: the settings from `rcFile`, the sources of two product builds (two
    // distribution locations, one updates location) below `source` (the tree's own place
    // when empty), then `body` with the configurator; its result, or the error it raised.
    std::string inRun(const std::string& rcFile, bool systemPortsCurrent,
                      const std::function<std::string(PortsUnderTest&)>& body,
                      const std::string& source = std::string()) {
        // The settings and PKGTOOLS_CONF are changed for the whole process by the code under test.
        // They end with the child, so each run starts from what SetUp left.
        return testutil::inChild([&] {
            testutil::settingsFromRcFile(rcFile);
            Repository repository;
            SourceManager sources(repository);
            const FileFetcher fetcher =
                source.empty() ? tree.fetcher() : FileFetcher(source + "/products.inf3", target.path());
            // The two builds together give three package directories, tarnix/dist, tarnix/ports
            // and tarnix/updates, and that is the order in which the written file lists them.
            sources.addBuildSources(fetcher, tree.build("tarnix/r1.inf3"));
            sources.addBuildSources(fetcher, tree.build("tarnix/ports-a.inf3"));
            PortsUnderTest ports(repository, &sources, portstest::portsSettings());
            // Stands for a finished re-installation of ports-common, which makes templatePath the
            // template that is read.
            ports.ports_common_reinstalled = true;
            // When this is false the host's own sites are added to the product's; when it is true
            // they are left out.
            ports.system_ports_current = systemPortsCurrent;
            try {
                return body(ports);
            } catch (const error& e) {
                // The child hands back text, so an error becomes its codes and message, as in
                // "(4,1,1,2) Failed to ...". Tests compare it like a normal result.
                return testutil::codesOf(e) + " " + e.text();
            }
        });
    }

    // The product's package directories as the written file lists them.
    std::string productSites(const std::string& base) const {
        // The directories end in a slash and "/packages/" begins with one, so the double slash in
        // "tarnix/dist//packages/" is expected. The product's lines are sprintf calls, unlike
        // those of the host and the settings, which are plain strings.
        std::string out;
        for (const char* dir : {"tarnix/dist/", "tarnix/ports/", "tarnix/updates/"})
            out += "    sprintf('" + base + dir + "/packages/', OS_PLATFORM),\n";
        return out;
    }
    std::string base() const { return tree.fetcher().sourceUrls.front(); }

    // The file that PKGTOOLS_CONF names, the sites that the pkgtools library loads from it.
    static std::string loadedBack() {
        // Has to be called inside the child, in the body given to inRun: the variable is set in
        // the child's environment and the parent does not see it.
        const char* conf = std::getenv("PKGTOOLS_CONF");
        std::string out = "PKGTOOLS_CONF=" + std::string(conf ? conf : "(unset)") + "\n";
        // Reading goes through ruby and therefore adds a ruby entry to the tool log, which tests
        // that compare the log have to count.
        for (const std::string& site : BSDPortsConfigurator::readPkgSites()) out += "site " + site + "\n";
        return out;
    }

    FreeBsdHost host;
    testutil::SourceTree tree;
    // Receives what the fetcher for a given source stores, and one test also places its oddly
    // named source tree below it.
    testutil::TempDir target;
};

// Fixes the order of the three groups: the product's sites, then the host's, then those from the
// settings. A second preparation must give the same bytes, although PKGTOOLS_CONF by then names
// the file written by the first one.
TEST_F(BSDPortsPkgtoolsConf, SitesOfTheProductTheHostAndTheSettingsReplaceTheMarker) {
    const std::string rc = "FREEBSD_PKG_SITES = \"ftp://a/ 'ftp://b c/'\"\n";
    const std::string result = inRun(rc, false, [](PortsUnderTest& ports) {
        ports.preparePkgtoolsConf();
        const std::string first = testutil::readFile(written);
        // Sources are switched again later in a run: the same file, the host's site once.
        ports.preparePkgtoolsConf();
        const std::string second = testutil::readFile(written);
        // When the two texts differ, the second is put into the result, so that the failure
        // message shows what changed.
        return first + (second == first ? "same again\n" : "second differs:\n" + second) + loadedBack();
    });
    const std::string block = "  PKG_SITES = [\n" + productSites(base()) + "    '" + hostSite +
                              "',\n"
                              "    'ftp://a/',\n"
                              "    'ftp://b c/',\n"
                              "  ]\n";
    EXPECT_EQ(result, templateHead + block + templateTail + "same again\nPKGTOOLS_CONF=" + written + "\n" + "site " +
                          base() + "tarnix/dist//packages/\nsite " + base() + "tarnix/ports//packages/\nsite " +
                          base() + "tarnix/updates//packages/\nsite " + hostSite + "\nsite ftp://a/\nsite ftp://b c/\n");
    // The host's sites were read once; the check above read the written file.
    const Texts tools = portstest::toolsRun(host);
    // The first preparation gives uname -r, uname -m and ruby, the second gives the two uname
    // calls alone, and the last ruby entry comes from loadedBack.
    EXPECT_EQ(tools, (Texts{"uname -r", "uname -m", rubyRun, "uname -r", "uname -m", rubyRun}));
    // Users other than the one who wrote the file have to be able to read it, since it is named to
    // tools through the environment.
    EXPECT_EQ(testutil::shell("stat -c %a " + written).out, "644\n");
}

// With no sites in the settings either, the product's three lines are the whole array. The host's
// configuration still exists, so its absence from the result comes from the flag.
TEST_F(BSDPortsPkgtoolsConf, TheProductsOwnPortsTreeLeavesOutTheHostsSites) {
    const std::string result = inRun("", true, [](PortsUnderTest& ports) {
        ports.preparePkgtoolsConf();
        return testutil::readFile(written);
    });
    EXPECT_EQ(result, templateHead + "  PKG_SITES = [\n" + productSites(base()) + "  ]\n" + templateTail);
    EXPECT_EQ(portstest::toolsRun(host), (Texts{"uname -r", "uname -m"})) << "ruby did not run";
}

// A missing host configuration is not an error: the preparation logs it and goes on with the sites
// of the product and of the settings.
TEST_F(BSDPortsPkgtoolsConf, AHostWhoseSitesCannotBeReadAddsNone) {
    testutil::mustRun("rm /usr/local/etc/pkgtools.conf");
    const std::string result = inRun("FREEBSD_PKG_SITES = ftp://a/\n", false, [](PortsUnderTest& ports) {
        // The log has to be captured inside the child, where the message is written; the body
        // turns it into a word that travels back with the file.
        testutil::LogCapture log(2);
        ports.preparePkgtoolsConf();
        const std::string text = log.text();
        const char* const line = "Can't read binary package sources from pkgtools.conf\n";
        return testutil::readFile(written) + (text.find(line) != std::string::npos ? "logged\n" : "not logged\n");
    });
    EXPECT_EQ(result, templateHead + "  PKG_SITES = [\n" + productSites(base()) + "    'ftp://a/',\n  ]\n" +
                          templateTail + "logged\n");
}

// Once PKGTOOLS_CONF names this program's file, the host's own configuration is the one named
// before: a configurator that needs the host's sites only then still gets the host's.
TEST_F(BSDPortsPkgtoolsConf, TheHostsSitesComeFromTheHostsConfigurationAfterTheFileIsNamed) {
    // The first call needs no host sites but makes PKGTOOLS_CONF name the written file. If the
    // second call then read the file named there, it would find the product's own sites and miss
    // the host's.
    const std::string result = inRun("", true, [](PortsUnderTest& ports) {
        ports.preparePkgtoolsConf();
        // Switches the same configurator over between the calls, so what it remembered from the
        // first one is still in place.
        ports.system_ports_current = false;
        ports.preparePkgtoolsConf();
        return testutil::readFile(written) + loadedBack();
    });
    EXPECT_EQ(result, templateHead + "  PKG_SITES = [\n" + productSites(base()) + "    '" + hostSite + "',\n  ]\n" +
                          templateTail + "PKGTOOLS_CONF=" + written + "\nsite " + base() +
                          "tarnix/dist//packages/\nsite " + base() + "tarnix/ports//packages/\nsite " + base() +
                          "tarnix/updates//packages/\nsite " + hostSite + "\n");
}

// Sites end up in single-quoted Ruby strings, where an apostrophe would close the string, and the
// product's ones also pass through sprintf, where a percent sign starts a directive. Loading the
// file back with ruby proves that both come out unchanged.
TEST_F(BSDPortsPkgtoolsConf, QuotesAndPercentSignsOfSitesReachRubyAsTheyAre) {
    // An update source whose path has a quote, a blank and an escaped character.
    const std::string odd = target / "it's 100%41";
    // The path contains an apostrophe and a blank, so it is put in double quotes for the shell.
    // The copy is a complete source tree, which lets the sources be added from it.
    testutil::mustRun("mkdir -p \"" + odd + "\" && cp -r " + tree.path() + "/. \"" + odd + "\"");
    const std::string rc = "FREEBSD_PKG_SITES = \"\\\"ftp://o'brien/x\\\"\"\n";
    const std::string result = inRun(rc, true, [](PortsUnderTest& ports) {
        ports.preparePkgtoolsConf();
        return loadedBack();
    }, odd);
    EXPECT_EQ(result, "PKGTOOLS_CONF=" + written + "\nsite " + odd + "/tarnix/dist//packages/\nsite " + odd +
                          "/tarnix/ports//packages/\nsite " + odd + "/tarnix/updates//packages/\nsite ftp://o'brien/x\n");
}

// Covers the ways in which a template or uname can be odd but usable, and those in which the
// preparation must give up without touching the file in use.
TEST_F(BSDPortsPkgtoolsConf, TemplatesAndHostsThatFailLeaveThePreviousFileInUse) {
    struct Row {
        const char* label;
        std::string templateText;  // "" for a directory in its place
        Texts environment;         // NAME=value while it runs
        std::string expected;      // the file written, or the error
    };
    // The rows run with the product's own ports tree and without sites in the settings, so the
    // array holds the product's three lines alone.
    const std::string plain = "  PKG_SITES = [\n" + productSites(base()) + "  ]\n";
    const std::string t = "The template " + templatePath;
    // "7.2" is accepted as a release though it has no dash, while "RELEASE" is refused because no
    // digits lead it. A last line without a line end gets one in the result, and text that shares
    // a line with the marker, such as "(keep)", is dropped with it.
    const Row rows[] = {
        {"the marker inside a line costs the whole line",
         templateHead + "  PKG_SITES = [] # " + marker + " (keep)\n" + templateTail, {},
         templateHead + plain + templateTail},
        {"a last line without its end", templateHead + "  #" + marker + "\nend", {}, templateHead + plain + "end\n"},
        {"a release without a dash", templateHead + "  #" + marker + "\n" + templateTail, {"VN_UNAME_R=7.2"},
         templateHead + plain + templateTail},
        {"two markers", templateHead + "  #" + marker + "\n  #" + marker + "\n" + templateTail, {},
         "(1,1,1,3) Failed to create pkgtools configuration file:\n" + t + " contains multiple substitutions.\n"},
        {"no marker", templateHead + templateTail, {},
         "(1,1,1,3) Failed to create pkgtools configuration file:\n" + t + " contains no substitutions.\n"},
        {"a directory for a template", "", {},
         "(4,1,1,2) Failed to create the pkgtools configuration file:\nUnable to open the template " + templatePath +
             ".\n"},
        {"no digits before the dash", templateHead + "  #" + marker + "\n" + templateTail, {"VN_UNAME_R=RELEASE"},
         "(4,1,1,2) Failed to detect the release of your operating system.\n"},
        {"uname fails", templateHead + "  #" + marker + "\n" + templateTail, {"VN_UNAME_FAIL=1"},
         "(4,2,2,2) Failed to detect the release of your operating system.\nvantrell: Error in execution of "
         "uname\n"},
    };
    const std::string previous = "# written by an earlier run\nmodule PkgConfig\n  PKG_SITES = []\nend\n";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // The path may be a directory left by the row before, which a plain write could not
        // replace.
        testutil::mustRun("rm -rf " + templatePath);
        if (r.templateText.empty())
            testutil::mustRun("mkdir " + templatePath);
        else
            testutil::writeFile(templatePath, r.templateText);
        // Put back for each row, since the rows that succeed overwrite it and the ones that fail
        // are checked against it.
        testutil::writeFile(written, previous);
        // Holds the variables until the end of the loop body, past the run in the child. Each
        // "NAME=value" is cut at its first equals sign.
        std::vector<std::unique_ptr<testutil::ScopedEnv>> environment;
        for (const std::string& e : r.environment)
            environment.emplace_back(new testutil::ScopedEnv(e.substr(0, e.find('=')), e.substr(e.find('=') + 1)));
        const std::string result = inRun("", true, [](PortsUnderTest& ports) {
            ports.preparePkgtoolsConf();
            return testutil::readFile(written);
        });
        EXPECT_EQ(result, r.expected);
        // An error text begins with its codes in parentheses and a written file with the
        // template's "#", so the first character tells the two apart.
        if (r.expected[0] == '(') {
            EXPECT_EQ(testutil::readFile(written), previous) << "the previous file stays whole";
        }
        // Checked after successes and failures alike: a fourth name in the directory would be a
        // temporary file left behind.
        EXPECT_EQ(testutil::shell("ls -A /usr/local/etc").out,
                  "pkgtools.conf\npkgtools.conf.quellit\npkgtools.conf.templ\n")
            << "no temporary file stays";
    }
}

// A disk that fills while the new file is written: the old one stays whole and in use.
TEST_F(BSDPortsPkgtoolsConf, AFullDiskLeavesThePreviousFileWholeAndNamed) {
    const std::string previous = "# written by an earlier run\nmodule PkgConfig\n  PKG_SITES = ['ftp://old/']\nend\n";
    const std::string etc = "/usr/local/etc";
    // The directory becomes a mount point, so the files from SetUp go. This is why the listing at
    // the end has no pkgtools.conf.
    testutil::mustRun("rm -rf " + etc + " && mkdir " + etc);
    // Two pages: the template and the file in use.
    ASSERT_EQ(::mount("vn-full", etc.c_str(), "tmpfs", 0, "size=8k"), 0) << std::strerror(errno);
    // Each of the two small files takes one 4 KB page, which uses up the 8 KB of the file system
    // and leaves no room for the data of a new file.
    testutil::writeFile(templatePath, templateHead + "  #" + marker + "\n" + templateTail);
    testutil::writeFile(written, previous);
    const std::string result = inRun("", true, [&](PortsUnderTest& ports) {
        ::setenv("PKGTOOLS_CONF", written.c_str(), 1);
        std::string out;
        try {
            ports.preparePkgtoolsConf();
            out = "written\n";
        } catch (const error& e) {
            out = testutil::codesOf(e) + " " + e.text();
        }
        // The variable was set before the preparation, as after an earlier successful run. Loading
        // through it after the failure shows that it still names the old file.
        return out + loadedBack();
    });
    // Taken before the file system is unmounted, because its contents disappear with it.
    const std::string listing = testutil::shell("ls -A " + etc).out;
    ::umount(etc.c_str());
    EXPECT_EQ(result, "(4,1,1,2) Failed to create the pkgtools configuration file:\nUnable to write to the file " +
                          written + ".\nPKGTOOLS_CONF=" + written + "\nsite ftp://old/\n");
    EXPECT_EQ(listing, "pkgtools.conf.quellit\npkgtools.conf.templ\n") << "no temporary file stays";
}

}  // namespace
