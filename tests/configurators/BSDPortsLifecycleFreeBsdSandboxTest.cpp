// The ports configurator's life on our FreeBSD host: what its construction decides about the
// ports tree, the whole configuration of a fresh host as one recorded sequence of the host's
// tools, a second run within the hour, and undoing at the end. Each run is a process of its
// own (the environment and the templates root are process-wide).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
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
#include "main/Options.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/FreeBsdHost.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "wizard/ScriptedConsole.h"

namespace {

using portstest::InstalledPackages;
using portstest::ProductSource;
using testutil::FreeBsdHost;
using testutil::PortsUnderTest;
using testutil::mustRun;
using testutil::present;
using testutil::readFile;
using testutil::writeFile;

typedef std::vector<std::string> Texts;

const char* const buildDate = "20090501";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class BSDPortsLifecycle : public testutil::EnglishTest {
protected:
    BSDPortsLifecycle() : workDir(work.path()) {}

    // The configurator of a run over the installed `packages`; the product served over HTTP,
    // the build's snapshot a local archive.
    std::unique_ptr<PortsUnderTest> configurator(const PortsSettings& settings = portstest::portsSettings(),
                                                 const Texts& packages = {}) {
        sources.reset();
        installed.reset(new InstalledPackages(host, packages));
        sources.reset(new SourceManager(installed->repository));
        product.addTo(*sources, product.fetcher(server.url()), snapshotLocation);
        return std::unique_ptr<PortsUnderTest>(new PortsUnderTest(installed->repository, sources.get(), settings,
                                                                  nullptr, product.fetcher(server.url())));
    }
    // A ports tree whose UPDATING holds `updating`.
    void tree(const std::string& updating) {
        host.addSubdirMakefile("/usr/ports");
        writeFile("/usr/ports/UPDATING", updating);
    }

    FreeBsdHost host;
    ProductSource product{host};
    testutil::HttpServer server{product.root()};
    std::string snapshot = host.systemPortsArchive();
    // Where the build description says the snapshot is.
    std::string snapshotLocation = snapshot;
    std::unique_ptr<InstalledPackages> installed;
    std::unique_ptr<SourceManager> sources;
    testutil::TempDir work;
    portstest::ScopedCwd workDir;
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
    std::string run(const std::function<std::string(PortsUnderTest&)>& after = nullptr) {
        return testutil::inChild([&] {
            auto ports = configurator();
            ports->setCvsupHost("cvsup.example.org");
            try {
                ports->configure();
            } catch (const error& e) {
                return testutil::codesOf(e) + " " + e.text();
            }
            return after ? after(*ports) : std::string("configured");
        });
    }
};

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
    const std::string result = run([](PortsUnderTest& ports) {
        return std::string(ports.system_ports_current ? "current" : "not current") + " " + ports.getPortsTarball();
    });
    EXPECT_EQ(result, "current " + snapshotLocation);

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

}  // namespace
