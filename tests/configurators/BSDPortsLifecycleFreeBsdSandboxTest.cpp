// The ports configurator's life on our FreeBSD host: what its construction decides about the
// ports tree, the whole configuration of a fresh host as one recorded sequence of the host's
// tools, a second run within the hour, and undoing at the end. Each run is a process of its
// own (the environment and the templates root are process-wide).
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <memory>
#include <string>
#include <vector>

#include "common/ShellQuote.h"
#include "common/error.h"
#include "components/SourceManager.h"
#include "configurators/BSDPortsConfigurator.h"
#include "configurators/BSDPortsProduct.h"
#include "configurators/BSDPortsRun.h"
#include "configurators/PortsConfiguratorHost.h"
#include "settings/Options.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/FreeBsdHost.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/TracedRun.h"
#include "wizard/ScriptedConsole.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace bsdportslifecyclefreebsdsandboxtest {

using testutil::FreeBsdHost;
using testutil::PortsUnderTest;
using testutil::mustRun;
using testutil::present;
using testutil::readFile;
using testutil::writeFile;

typedef std::vector<std::string> Texts;

const char* const buildDate = "20090501";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class BSDPortsLifecycle : public portstest::ProductRunTest {
protected:
    // The configurator of a run over the installed `packages`; the product served over HTTP,
    // the build's snapshot a local archive.
    std::unique_ptr<PortsUnderTest> configurator(const PortsSettings& settings = portstest::portsSettings(),
                                                 const Texts& packages = {}) {
        return newConfigurator(snapshotLocation, product.fetcher(server.url()), settings, packages);
    }
    // A ports tree whose UPDATING holds `updating`.
    void tree(const std::string& updating) {
        host.addSubdirMakefile("/usr/ports");
        writeFile("/usr/ports/UPDATING", updating);
    }

    testutil::HttpServer server{product.root()};
    std::string snapshot = host.systemPortsArchive();
    // Where the build description says the snapshot is.
    std::string snapshotLocation = snapshot;
};

TEST_F(BSDPortsLifecycle, NoTimezoneNoConfigurator) {
    mustRun("mv /etc/localtime /etc/localtime.aside");
    const std::string result = testutil::inChild([&] {
        try {
            configurator();
            return std::string("made");
        } catch (const error& e) {
            return testutil::codesOf(e) + " " + e.text();
        }
    });
    mustRun("mv /etc/localtime.aside /etc/localtime");
    EXPECT_EQ(result, "(4,2,1,2) There is no /etc/localtime file in the system.\n"
                      "Run tzsetup as root to set up your timezone\n");
}

TEST_F(BSDPortsLifecycle, PortsDirectoryWithoutTrailingSlash) {
    struct Row {
        const char* env;  // nullptr: unset
        const char* portsdir;
    };
    const Row rows[] = {
        {"/usr/ports/", "/usr/ports"},
        {"/usr/local/tree//", "/usr/local/tree"},
        {"", "/usr/ports"},
        {nullptr, "/usr/ports"},
    };
    for (const Row& r : rows) {
        const std::string result = testutil::inChild([&] {
            if (r.env)
                ::setenv("PORTSDIR", r.env, 1);
            else
                ::unsetenv("PORTSDIR");
            return configurator()->getPortsdir();
        });
        EXPECT_EQ(result, r.portsdir) << (r.env ? r.env : "unset");
    }
}

TEST_F(BSDPortsLifecycle, ConstructionDecidesWhichTreeTheRunWorksWith) {
    struct Row {
        const char* label;
        const char* updating;  // nullptr: no ports tree
        int workMode;
        int snapshot;
        const char* customTarball;
        const char* answer;  // console input; "" for none
        const char* tarball;  // "archive" for the build's snapshot
        const char* logLine;  // a line the log must hold, or ""
    };
    const Row rows[] = {
        {"no tree", nullptr, Options::CommandLine, 0, "", "", "archive", ""},
        {"no tree, custom tarball", nullptr, Options::Web, 1, "http://m/p/ports.tgz", "", "http://m/p/ports.tgz", ""},
        {"tree of the build's date", "VN_EXTRACTED_PORTS_DATE: 20090501\n", Options::Console, 0, "", "", "",
         "VN_EXTRACTED_PORTS_DATE from UPDATING file: 20090501\n"},
        {"tree of another date", "VN_EXTRACTED_PORTS_DATE: 20080101\n", Options::Web, 2, "", "", "archive",
         "system ports version not match with current: 20090501\n"},
        {"unknown tree, web, keep the system's", "news\n", Options::Web, 2, "", "", "",
         "do not touch system ports, banned from config options\n"},
        {"unknown tree, web, the product's", "news\n", Options::Web, 0, "", "", "archive",
         "VN_EXTRACTED_PORTS_DATE from UPDATING file: \n"},
        {"unknown tree, command line", "news\n", Options::CommandLine, 2, "", "", "", ""},
        {"unknown tree, console says Yes", "news\n", Options::Console, 0, "", "Yes\n", "", ""},
        {"unknown tree, console says yes", "news\n", Options::Console, 0, "", "yes\nNo\n", "archive", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        mustRun("rm -rf /usr/ports/*");
        if (r.updating) tree(r.updating);
        const std::string result = testutil::inChild([&] {
            Options::instance().workMode = r.workMode;
            PortsSettings settings = portstest::portsSettings();
            settings.setSnapshot(r.snapshot, r.customTarball);
            testutil::LogCapture log(2);
            std::string out;
            {
                testutil::ScriptedConsole console(r.answer);
                out = configurator(settings)->getPortsTarball() + "\n";
                if (*r.answer) out += std::string(contains(console.output(), "Do you still want to use your installed ports?")
                                                      ? "asked"
                                                      : "not asked") + " rest=" + console.rest() + "\n";
            }
            if (*r.logLine && !contains(log.text(), r.logLine)) out += "log:\n" + log.text();
            return out;
        });
        std::string expected = std::string(std::string(r.tarball) == "archive" ? snapshot : r.tarball) + "\n";
        if (*r.answer) expected += "asked rest=\n";
        EXPECT_EQ(result, expected);
    }
}

TEST_F(BSDPortsLifecycle, DistfileSitesFromTheSettingsElseFromMake) {
    struct Row {
        const char* settings;
        const char* makeValue;  // MASTER_SITE_OVERRIDE in make's environment; nullptr: none
        const char* distfiles;
    };
    const Row rows[] = {
        {"http://d/", "http://m/", "http://d/${DIST_SUBDIR}/"},
        {"", "http://m/ ftp://n/", "http://m/${DIST_SUBDIR}/ ftp://n/${DIST_SUBDIR}/"},
        {"", nullptr, ""},
    };
    for (const Row& r : rows) {
        const std::string result = testutil::inChild([&] {
            if (r.makeValue) ::setenv("MASTER_SITE_OVERRIDE", r.makeValue, 1);
            PortsSettings settings = portstest::portsSettings();
            settings.setDistfiles(r.settings);
            return configurator(settings)->getDistfiles();
        });
        EXPECT_EQ(result, r.distfiles) << r.settings;
    }
}

// ---------------------------------------------------------------------------------------
// configure and undo

class BSDPortsConfigure : public BSDPortsLifecycle {
protected:
    // The snapshot where build loading records it: the build's updates directory on the server.
    BSDPortsConfigure() {
        Options::instance().workMode = Options::CommandLine;
        mustRun("cp " + shellQuote(snapshot) + " " + shellQuote(product.root() + "/tarnix/updates/ports.tgz"));
        snapshotLocation = server.url("tarnix/updates/ports.tgz");
    }

    // One run in a process of its own: configure (with the cvsup host), then what `after`
    // returns; or the error.
    std::string run(const std::function<std::string(PortsUnderTest&)>& after = nullptr,
                    const PortsSettings& settings = portstest::portsSettings()) {
        return testutil::inChild(configuring(after, settings));
    }
    // The same, with what the run did to the host in order.
    testutil::TracedRun tracedRun(const std::function<std::string(PortsUnderTest&)>& after) {
        return testutil::traceInChild(configuring(after, portstest::portsSettings()));
    }

private:
    std::function<std::string()> configuring(const std::function<std::string(PortsUnderTest&)>& after,
                                             const PortsSettings& settings) {
        return [this, after, settings] {
            auto ports = configurator(settings);
            ports->setCvsupHost("cvsup.example.org");
            try {
                ports->configure();
            } catch (const error& e) {
                return testutil::codesOf(e) + " " + e.text();
            }
            return after ? after(*ports) : std::string("configured");
        };
    }
};

// An entry of a traced run with its random parts as "*" and the tests' private directories
// as "<test>"; the make include directory by its usual name.
std::string normalised(const std::string& entry) {
    static const std::regex randomName(
        "(tmp_extract_ports_|vantrell_ports_|\\.options\\.|LAST_PRODUCT_PORTS_URLS_FILE\\.|\\.pkgtools\\.conf\\.quellit\\.|"
        "\\.make\\.conf\\.vnbackup\\.|\\.make\\.conf\\.|\\.tarnix\\.install\\.mk\\.)"
        "[A-Za-z0-9]{6}");
    static const std::regex download("\\.vantrell-download-[0-9a-f]+");
    static const std::regex testDir("/tmp/vn-test-[A-Za-z0-9]{6}");
    std::string out = std::regex_replace(entry, randomName, "$1*");
    out = std::regex_replace(out, download, ".vantrell-download-*");
    out = std::regex_replace(out, testDir, "<test>");
    char* mk = ::realpath("/usr/share/mk", nullptr);
    if (mk) {
        const std::string::size_type at = out.find(std::string(mk) + "/");
        if (at != std::string::npos) out.replace(at, std::strlen(mk), "/usr/share/mk");
        std::free(mk);
    }
    return out;
}

// What installing a port from source leaves in the record, when no binary package is offered.
Texts fromSource(const std::string& pkgName, const std::string& site) {
    return {"make -V PORTNAME -V PORTVERSION -V PORTREVISION -V PORTEPOCH -V OPTIONSFILE -V PKGNAME",
            "pkg_add -r " + pkgName,
            "PACKAGESITE=" + site,
            "make all install clean",
            "build: " + pkgName,
            "install: " + pkgName,
            "clean: " + pkgName,
            "pkg_info"};
}

TEST_F(BSDPortsConfigure, FreshHostInOrder) {
    mustRun("mkdir -p /usr/local/bin");
    writeFile("/usr/local/bin/use.perl", "#!/bin/sh\necho \"$(pwd): use.perl $*\" >>\"$VN_FREEBSD_LOG\"\n");
    ::chmod("/usr/local/bin/use.perl", 0755);
    const testutil::TracedRun traced = tracedRun([](PortsUnderTest& ports) {
        return std::string(ports.system_ports_current ? "current" : "not current") + " " + ports.getPortsTarball();
    });
    EXPECT_EQ(traced.result, "current " + snapshotLocation);

    // Everything the run did to the host, in order: the construction's make queries, then the
    // configuration. Left out: the run's lock, the tests' own files and the re-reading of the
    // installed packages after each port.
    Texts record;
    for (const std::string& entry : traced.record) {
        const std::string e = normalised(entry);
        if (e != "write: /tmp/nvo-installer.lock" && e != "write: <test>/freebsd.log" && e != "run: pkg_info")
            record.push_back(e);
    }
    const std::string queryPort = " && make -V PORTNAME -V PORTVERSION -V PORTREVISION -V PORTEPOCH -V OPTIONSFILE -V PKGNAME";
    const Texts apacheOptions = {"run: cd /usr/ports/www/apache22" + queryPort,
                                 "run: cd /usr/ports/www/apache22 && make -V OPTIONS",
                                 "write: /var/db/ports/apache/.options.*",
                                 "rename: /var/db/ports/apache/.options.* /var/db/ports/apache/options"};
    const std::string download = "/tmp/vantrell_ports_*/";
    const std::string fetched = "<test>/fetched/tarnix/ports/";
    Texts want = {"run: cd / && make -V PORTSDIR .MAIN",
                  "run: cd /usr/ports && make -V MASTER_SITE_OVERRIDE .MAIN",
                  "run: pkg_delete old-tool-1.0",
                  "run: pkg_delete legacy-lib-2.1",
                  // the snapshot, downloaded privately, extracted aside and moved in, stamped
                  "write: " + download + ".vantrell-download-*",
                  "rename: " + download + ".vantrell-download-* " + download + "ports.tgz",
                  "run: tar xzf " + download + "ports.tgz -C /usr/ports/tmp_extract_ports_*"};
    for (const char* entry : {"Makefile", "UPDATING", "lang", "databases", "net", "ports-mgmt", "www"})
        want.push_back(std::string("rename: /usr/ports/tmp_extract_ports_*/ports/") + entry + " /usr/ports/" + entry);
    // The backup takes its name only once it is whole.
    want.insert(want.end(), {"write: /usr/ports/UPDATING", "write: /etc/make.conf", "write: /etc/.make.conf.vnbackup.*",
                             "rename: /etc/.make.conf.vnbackup.* /etc/make.conf.vnbackup"});
    want.insert(want.end(), apacheOptions.begin(), apacheOptions.end());
    const auto port = [&](const std::string& dir, const std::string& pkgName) {
        want.insert(want.end(), {"run: cd /usr/ports/" + dir + queryPort, "run: pkg_add -r " + pkgName,
                                 "run: cd /usr/ports/" + dir + " && make all install clean"});
    };
    port("lang/perl5.8", "perl-5.8.9");
    want.push_back("run: /usr/local/bin/use.perl port");
    port("net/cvsup-without-gui", "cvsup-without-gui-16.1h");
    port("lang/ruby18", "ruby-1.8.7,1");
    port("databases/db41", "db41-4.1.25");
    port("databases/ruby-bdb", "ruby18-bdb-0.6.5");
    port("ports-mgmt/portupgrade", "portupgrade-2.4.6,2");
    // The supfile's template comes from the product's archives, fetched once and extracted
    // aside before they are merged.
    for (const char* archive : {"prod-a.tgz", "prod-b.tgz"})
        want.insert(want.end(), {"write: " + fetched + ".vantrell-download-*",
                                 "rename: " + fetched + ".vantrell-download-* " + fetched + archive,
                                 "run: tar xzf " + fetched + archive + " -C /usr/ports/tmp_extract_ports_*"});
    want.insert(want.end(), {"run: find /usr/ports/tmp_extract_ports_* -maxdepth 2 -name ports -type d",
                             "run: sed -e 's/@@HOST@@/cvsup.example.org/' -e 's/@@PREFIX@@/\\/usr/' -e "
                             "'s/@@DATE@@/20090501/' /usr/ports/tmp_extract_ports_*/local/etc/supfile.templ > "
                             "/usr/local/etc/supfile",
                             "run: cvsup /usr/local/etc/supfile"});
    want.insert(want.end(), apacheOptions.begin(), apacheOptions.end());
    // The index of the build's own snapshot is current and portupgrade new enough: the
    // product ports are merged next.
    for (const char* archive : {"prod-a.tgz", "prod-b.tgz"}) {
        want.insert(want.end(), {"run: tar xzf " + fetched + archive + " -C /usr/ports/tmp_extract_ports_*",
                                 "run: find /usr/ports/tmp_extract_ports_* -maxdepth 2 -name ports -type d"});
        for (const char* entry : {"Makefile", "nvo-base", "nvo-web", "ports-common"})
            want.push_back(std::string("rename: /usr/ports/tmp_extract_ports_*/ports/quellit/") + entry +
                           " /usr/ports/quellit/" + entry);
    }
    want.insert(want.end(), {"write: <test>/LAST_PRODUCT_PORTS_URLS_FILE.*",
                             "rename: LAST_PRODUCT_PORTS_URLS_FILE.* LAST_PRODUCT_PORTS_URLS_FILE",
                             "write: /tmp/vantrell_last_deployProductPorts",
                             "run: pkg_delete 'ports-common-*'",
                             "run: cd /usr/ports/quellit/ports-common && make deinstall",
                             "run: cd /usr/ports/quellit/ports-common && make clean install",
                             "write: /usr/local/etc/.make.conf.*",
                             "rename: /usr/local/etc/.make.conf.* /usr/local/etc/make.conf",
                             "write: /usr/share/mk/.tarnix.install.mk.*",
                             "rename: /usr/share/mk/.tarnix.install.mk.* /usr/share/mk/tarnix.install.mk",
                             "run: uname -r",
                             "run: uname -m",
                             "write: /usr/local/etc/.pkgtools.conf.quellit.*",
                             "rename: /usr/local/etc/.pkgtools.conf.quellit.* /usr/local/etc/pkgtools.conf.quellit"});
    std::string recorded;
    for (const std::string& e : record) recorded += e + "\n";
    EXPECT_EQ(record, want) << recorded;

    const std::string site = server.url("tarnix/updates/packages/All/");
    const Texts options = {"make -V PORTNAME -V PORTVERSION -V PORTREVISION -V PORTEPOCH -V OPTIONSFILE -V PKGNAME",
                           "make -V OPTIONS"};
    Texts expected = {"pkg_delete old-tool-1.0", "pkg_delete legacy-lib-2.1"};
    // The snapshot is fetched and extracted without the host's tools; then the options of
    // its www/apache22, the tools the ports machinery needs.
    expected.insert(expected.end(), options.begin(), options.end());
    const auto add = [&](const Texts& more) { expected.insert(expected.end(), more.begin(), more.end()); };
    add(fromSource("perl-5.8.9", site));
    add({"use.perl port"});
    add(fromSource("cvsup-without-gui-16.1h", site));
    for (const char* p : {"ruby-1.8.7,1", "db41-4.1.25", "ruby18-bdb-0.6.5", "portupgrade-2.4.6,2"})
        add(fromSource(p, site));
    add({"cvsup /usr/local/etc/supfile"});
    add(options);
    // The index of the build's own snapshot is current; portupgrade is new enough; the
    // product ports are extracted by tar; then the common ports package and the pkgtools
    // configuration (the host's sites are not asked for the build's snapshot).
    add({"pkg_delete ports-common-*", "make deinstall", "deinstall: ports-common-1.0", "make clean install",
         "clean: ports-common-1.0", "build: ports-common-1.0", "install: ports-common-1.0", "uname -r", "uname -m"});
    EXPECT_EQ(portstest::toolsRun(host), expected);

    EXPECT_EQ(readFile(host.logFile() + ".supfile"),
              "*default host=cvsup.example.org\n*default prefix=/usr\n*default date=20090501\nports-all\n");
    EXPECT_TRUE(present("/var/db/ports/apache/options"));
    EXPECT_TRUE(contains(readFile("/etc/make.conf"), "MASTER_SITE_OVERRIDE")) << readFile("/etc/make.conf");
    EXPECT_EQ(readFile("/usr/local/etc/make.conf"), FreeBsdHost::templateText("/local/etc/make.conf"));
    EXPECT_EQ(readFile("/usr/share/mk/tarnix.install.mk"), FreeBsdHost::templateText("/share/mk/tarnix.install.mk"));
    EXPECT_TRUE(present("/usr/local/etc/pkgtools.conf.quellit"));
    EXPECT_TRUE(present("/usr/ports/quellit/nvo-base/Makefile"));
}

TEST_F(BSDPortsConfigure, SecondRunWithinAnHourMergesNothingAndUndoingCleansUp) {
    ASSERT_EQ(run(), "configured");
    writeFile("/usr/ports/quellit/nvo-base/Makefile", "changed since\n");
    host.clearCommands();
    const std::string second = run([&](PortsUnderTest& ports) {
        std::string out = ports.extracted_product.size() == 2 ? "extracted for templates\n" : "not extracted\n";
        writeFile("/var/db/pkg/pkgdb.db", "db\n");
        ports.restore();
        return out;
    });
    EXPECT_EQ(second, "extracted for templates\n");
    EXPECT_EQ(readFile("/usr/ports/quellit/nvo-base/Makefile"), "changed since\n");
    // Nothing to install a second time, no snapshot to deploy.
    for (const std::string& t : portstest::toolsRun(host)) {
        EXPECT_FALSE(contains(t, "pkg_add")) << t;
        EXPECT_FALSE(contains(t, "make all install clean")) << t;
    }
    // Undone: make.conf includes the product's settings and nothing else of the run.
    EXPECT_EQ(readFile("/etc/make.conf"),
              "\n## This is appended by Vantrell from Quellit for \n"
              "## make software installation from ports with proper params.\n"
              ".if exists(/usr/local/etc/make.conf)\n.include \"/usr/local/etc/make.conf\"\n.endif\n\n\n");
    EXPECT_FALSE(present("/etc/make.conf.vnbackup"));
    EXPECT_EQ(testutil::shell("ls /usr/ports | grep -c tmp_extract_ports_").out, "0\n");
    EXPECT_FALSE(present("/var/db/pkg/pkgdb.db"));
}

TEST_F(BSDPortsConfigure, TreeOfTheBuildsDateIsKeptAndItsIndexCurrent) {
    struct Row {
        const char* label;
        const char* stamp;  // appended to the tree's UPDATING
        int snapshot;
        const char* result;
        bool indexUpdated;
    };
    const Row rows[] = {
        {"stamped with the build's date", "\nVN_EXTRACTED_PORTS_DATE: 20090501\n", 0, "current, tarball ''", false},
        {"unstamped, kept by the settings", "", PortsSettings::SNAPSHOT_SYSTEM, "not current, tarball ''", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        mustRun("rm -rf /usr/ports/* /var/db/pkg/* /tmp/vantrell_last_*");
        // The build's snapshot, put in place by an earlier run, and what the host added since.
        mustRun("tar xzf " + shellQuote(snapshot) + " -C /usr && mkdir -p /usr/ports/distfiles");
        writeFile("/usr/ports/UPDATING", readFile("/usr/ports/UPDATING") + r.stamp);
        writeFile("/usr/ports/distfiles/big-1.0.tgz", "downloaded source\n");
        host.clearCommands();
        const std::size_t requestsBefore = server.requestedPaths().size();
        PortsSettings settings = portstest::portsSettings();
        settings.setSnapshot(r.snapshot, "");
        const std::string result = run(
            [](PortsUnderTest& ports) {
                return std::string(ports.system_ports_current ? "current" : "not current") + ", tarball '" +
                       ports.getPortsTarball() + "'";
            },
            settings);
        EXPECT_EQ(result, r.result);
        // The tree stayed: nothing of the snapshot was fetched, the host's files are there.
        EXPECT_EQ(readFile("/usr/ports/distfiles/big-1.0.tgz"), "downloaded source\n");
        const std::vector<std::string> requests = server.requestedPaths();
        for (std::size_t i = requestsBefore; i < requests.size(); ++i)
            EXPECT_NE(requests[i], "tarnix/updates/ports.tgz");
        const Texts tools = portstest::toolsRun(host);
        EXPECT_EQ(std::count(tools.begin(), tools.end(), "portsdb -F"), r.indexUpdated ? 1 : 0);
    }
}

TEST_F(BSDPortsConfigure, ReconfiguringExtractsTheProductArchivesAgainFetchedOnce) {
    const std::string result = run([&](PortsUnderTest& ports) {
        std::string out;
        for (int i = 0; i < 2; ++i) {
            writeFile("/usr/ports/quellit/nvo-web/Makefile", "changed since\n");
            ports.reconfigureSources();
            out += std::to_string(ports.extracted_product.size()) + " " +
                   (readFile("/usr/ports/quellit/nvo-web/Makefile") == "changed since\n" ? "kept" : "merged") + "\n";
        }
        // An archive that no longer extracts.
        for (auto& fetched : ports.fetched_distfiles) writeFile(fetched.second, "");
        try {
            ports.reconfigureSources();
        } catch (const error& e) {
            out += testutil::codesOf(e) + " " + e.text().substr(0, e.text().find('\n')) + "\n";
        }
        return out;
    });
    // Configuring extracted two (the supfile's templates) and merged two.
    EXPECT_EQ(result, "6 merged\n8 merged\n(4,1,1,2) Failed to install product ports:\n");
    int fetches = 0;
    for (const std::string& path : server.requestedPaths())
        if (path == "tarnix/ports/prod-a.tgz") ++fetches;
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(contains(readFile("/etc/make.conf"), "MASTER_SITE_OVERRIDE"));
}

TEST_F(BSDPortsLifecycle, UndoingRemovesLeftoverTemporaryTreesOnly) {
    Options::instance().workMode = Options::CommandLine;
    struct Row {
        const char* label;
        bool explicitly;  // restore() called; else only the destructor
    };
    const Row rows[] = {{"restore", true}, {"destructor", false}};
    host.addSubdirMakefile("/usr/ports");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        mustRun("mkdir -p /usr/ports/tmp_extract_ports_abcdef/ports/lang /usr/ports/tmp_extract_ports_/x");
        writeFile("/usr/ports/tmp_extract_ports_ghijkl", "a file of that name\n");
        writeFile("/var/db/pkg/pkgdb.db", "db\n");
        const std::string result = testutil::inChild([&] {
            testutil::LogCapture log(1);
            {
                auto ports = configurator();
                ports->undoWhenGone = true;
                if (r.explicitly) ports->restore();
            }
            return log.text();
        });
        EXPECT_TRUE(contains(result, "Notice: remove orphaned temporary directory /usr/ports/tmp_extract_ports_abcdef\n"))
            << result;
        EXPECT_FALSE(present("/usr/ports/tmp_extract_ports_abcdef"));
        EXPECT_FALSE(present("/usr/ports/tmp_extract_ports_"));
        EXPECT_TRUE(present("/usr/ports/tmp_extract_ports_ghijkl"));
        EXPECT_FALSE(present("/var/db/pkg/pkgdb.db"));
    }
}

TEST_F(BSDPortsLifecycle, UndoingGoesOnPastAFailure) {
    Options::instance().workMode = Options::CommandLine;
    host.addSubdirMakefile("/usr/ports");
    mustRun("mkdir -p /usr/ports/tmp_extract_ports_aaaaaa/sub /usr/ports/tmp_extract_ports_bbbbbb");
    // A mount point inside cannot be removed: the next directory is still tried.
    mustRun("mount -t tmpfs vn-busy /usr/ports/tmp_extract_ports_aaaaaa/sub");
    const std::string result = testutil::inChild([&] {
        testutil::LogCapture log(0);
        {
            auto ports = configurator();
            ports->undoWhenGone = true;
        }
        return log.text();
    });
    mustRun("umount /usr/ports/tmp_extract_ports_aaaaaa/sub");
    EXPECT_FALSE(present("/usr/ports/tmp_extract_ports_bbbbbb"));
    EXPECT_TRUE(contains(result, "Warning! failed to remove the temporary directory /usr/ports/tmp_extract_ports_aaaaaa: "))
        << result;
}

}  // namespace bsdportslifecyclefreebsdsandboxtest
