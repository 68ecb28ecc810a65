// The ports installer on our FreeBSD host: the ports INDEX read into the pool, the command
// each port is built with (the product ports' own target or portupgrade), and the ways a port
// run ends. The stand-ins make, portupgrade and pkg_info of tests/support/freebsd act as the
// host's tools; the installed packages come from /var/db/pkg through the real reader.
#include "installers/InstallPkg.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/Messages.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "components/ComponentManager.h"
#include "components/SourceManager.h"
#include "components/TreeCatalogue.h"
#include "components/VnComponent.h"
#include "configurators/BSDPortsRun.h"
#include "configurators/PortsConfiguratorHost.h"
#include "installers/InstallOptions.h"
#include "packages/Dependency.h"
#include "packages/Package.h"
#include "packages/Repository.h"
#include "packages/internString.h"
#include "support/EnglishTest.h"
#include "support/FreeBsdHost.h"
#include "support/LogCapture.h"
#include "support/ProgressProbe.h"
#include "support/TestUtil.h"

namespace {

using portstest::InstalledPackages;
using testutil::FreeBsdHost;

typedef std::vector<std::string> Texts;

// The installer with its lists open to the tests.
class PortsInstaller : public InstallPkg {
public:
    using InstallPkg::InstallPkg;
    using InstallPkg::bootstrapPackages;
    using InstallPkg::resolvedPackages;
};

// The run's ports configurator, with the component tree it prepares the base port of.
class PortsConfigurator : public BSDPortsConfigurator {
public:
    // Both FileFetcher paths lie under /nonexistent, so a test that came to need the products file
    // would find nothing there; the tests work on the ports tree and /var/db/pkg alone.
    PortsConfigurator(Repository& repository, ComponentManager* components, const PortsSettings& settings,
                      SourceManager* sources)
        : BSDPortsConfigurator(&repository, components, settings, sources,
                               FileFetcher("/nonexistent/products.inf3", "/nonexistent/fetched")) {}
};

// One INDEX line of 13 fields: name-version, port directory, ..., run-time dependencies
// (field 12), web site.
std::string indexLine(const std::string& nameVersion, const std::string& portDir, const std::string& runDepends = "") {
    // The five bars after misc leave fields 8 to 11 empty, so runDepends lands in field 12 and the
    // web site in field 13. Adding or dropping a bar here would shift the dependencies into a
    // field that means something else.
    return nameVersion + "|" + portDir + "|/usr/local|a port|" + portDir + "/pkg-descr|ports@FreeBSD.org|misc|||||" +
           runDepends + "|http://example.org/";
}

// Cuts from the last bar on, the bar included, so the 13 fields of indexLine become 12. Cutting
// only the text after the bar would leave an empty 13th field, and the line would still count as
// complete.
std::string withoutLastField(const std::string& line) { return line.substr(0, line.rfind('|')); }

// A FreeBSD run on the host: the installed packages, the run's sources, the ports
// configurator, and a component tree whose components list port packages of the build.
struct PortsInstall {
    // Only the surroundings are built here. The installer waits for make(), so a test can first
    // add components or set another ports directory.
    explicit PortsInstall(FreeBsdHost& host, const Texts& installedPackages = {})
        : installed(host, installedPackages), sources(installed.repository) {
        PortsSettings settings = portstest::portsSettings();
        // The body runs after the members are constructed, so &manager points to a finished object
        // although manager is declared after ports. The manager is still empty; component() fills
        // it later through the same object.
        ports.reset(new PortsConfigurator(installed.repository, &manager, settings, &sources));
        ports->setPortsdir(FreeBsdHost::portsDir());
    }
    // The installer holds pointers to the repository, the manager, the ports configurator and the
    // sources, so it goes first, while all of them still exist. Its place as the last member gives
    // the same order.
    ~PortsInstall() { installer.reset(); }

    // A build package of the port `origin` in the pool, named after the port.
    Package* port(const std::string& origin, const std::string& version = "1.0") {
        // The name is what follows the first slash: "quellit/nvo-base" gives "nvo-base". Without a
        // slash, find returns npos, npos + 1 wraps to 0, and the whole text is the name. The full
        // origin is passed as the third argument.
        Package* p = Package::create(origin.substr(origin.find('/') + 1), version, origin);
        p->setType('b');
        installed.repository.addPackage(p, nullptr);
        return p;
    }

    // A selected component listing the ports (the first component made is the base one).
    std::shared_ptr<VnComponent> component(const std::string& name, const Texts& origins) {
        // The order of calls matters, since nodes keeps it and the first component stands for the
        // base one. Each origin gets a new package through port(), even if the pool has one
        // already, so call list() afterwards to pick up the component's own packages.
        std::shared_ptr<VnComponent> c = catalogue.component(*manager.arena(), name, 1);
        for (const std::string& origin : origins) c->packages.push_back(port(origin));
        c->setSelected(true);
        manager.nodes.push_back(c);
        return c;
    }

    // A second call replaces the installer, so a reference from an earlier call must not be used
    // after it.
    PortsInstaller& make() {
        installer.reset(new PortsInstaller(&installed.repository, &manager, ports.get(), &sources));
        return *installer;
    }

    // Turns file names into the packages the installer takes, in the order given. A name already
    // in the pool gives that very package, so a component's port and the listed port are one
    // object; an unknown name gets a new package, added to the pool.
    cpkgs_t list(const Texts& fileNames) {
        cpkgs_t out;
        for (const std::string& name : fileNames) {
            Package* found = nullptr;
            // The loop runs on after a match, so of several packages with one file name the one
            // latest in the pool is taken.
            for (Package* p : installed.repository.pkgList)
                if (p->getFileName() == name) found = p;
            if (!found) {
                // Any file name, also one that no build description could hold.
                found = new Package(name.substr(name.find('/') + 1), "1.0");
                // The file name is set by hand to the full text, so that "www/my port" keeps its
                // blank and "apache22-2.2.14.tbz" stays without a slash. No type is set, unlike in
                // port().
                found->setFileName(name);
                installed.repository.addPackage(found, nullptr);
            }
            out.push_back(found);
        }
        return out;
    }

    // Declaration order is construction order: installed comes first because sources is built from
    // its repository. The installer is last because it points to the others, and so it is the
    // first destroyed.
    InstalledPackages installed;
    SourceManager sources;
    std::unique_ptr<PortsConfigurator> ports;
    testutil::TreeCatalogue catalogue{"tarnix", "1.0", {"FreeBSD", "FreeBSD", "7.2", "i386"}};
    ComponentManager manager;
    std::unique_ptr<PortsInstaller> installer;
};

// The commands that executeCommand ran, in order.
Texts commandsRun(const std::string& log) {
    // Keeps the lines that begin with the mark and returns what follows it, so "Execute command
    // make index" gives "make index". The log must have been captured at a level that includes
    // these lines; the callers use 2, while a level 0 capture has none of them.
    Texts out;
    const std::string mark = "Execute command ";
    for (const std::string& line : testutil::splitLines(log))
        if (line.compare(0, mark.size(), mark) == 0) out.push_back(line.substr(mark.size()));
    return out;
}

// lstat does not follow links, so a link counts as present even when its target is gone.
bool present(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Writes each package of that name as one text, in pool order: name, version, type letter,
// requires, provides, semicolon. An ordinary port with one dependency reads "foo 1.2 u R:libiconv
// P:foo = 1.2;". No package gives an empty text, and two packages give two texts run together, so
// one comparison also checks the number and the order.
std::string packagesNamed(Repository& repository, const std::string& name) {
    std::ostringstream out;
    for (Package* p : repository.pkgList) {
        if (name != p->getName()) continue;
        out << p->getName() << " " << p->getVersion()->toString() << " " << static_cast<char>(p->getType());
        // The end of the list is known only by the null that getRequire gives for an index past
        // the last one; getProvide is read in the same way.
        for (unsigned i = 0; p->getRequire(i); ++i) out << " R:" << *p->getRequire(i);
        for (unsigned i = 0; p->getProvide(i); ++i) out << " P:" << *p->getProvide(i);
        out << ";";
    }
    return out.str();
}

// Options, the termination state and the environment belong to the whole process, so they are put
// back for each test; otherwise a test's outcome would depend on the ones run before it.
class InstallPkgTest : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        // plainOptions() leaves portupgradeArgs as it was, so it is cleared here. A value left
        // over from another test would replace the default arguments in every expected portupgrade
        // command.
        installertest::plainOptions().portupgradeArgs.clear();
        resetTermination();
        ::unsetenv("PACKAGE_BUILDING");
    }
    // The termination state is cleared again here, so a request made in a test does not cancel
    // what runs after it.
    void TearDown() override {
        resetTermination();
        testutil::EnglishTest::TearDown();
    }

    // GoogleTest makes a new fixture object for each test, so each one gets its own host. Tests
    // that loop over rows share one host and have to clear its directories themselves.
    FreeBsdHost host;
};

TEST_F(InstallPkgTest, IndexLinesBecomePackagesWithTheirRequires) {
    struct Row {
        const char* label;
        std::string line;     // the third line of the INDEX
        const char* name;     // the package looked at afterwards
        const char* package;  // what the pool holds of that name
        const char* warning;  // a level-3 line, or ""
        // Rows that end with the warning get this default. The two rows without a trailing slash
        // give their own value, and the same text without the slash then shows up in the warning.
        const char* portsDir = "/usr/ports/";
    };
    // The name is split at the last dash: "p5-Foo-Bar-0.31" gives p5-Foo-Bar and 0.31. Ports under
    // quellit/ get type b, others u. "/usr/portsX" must be refused with and without the trailing
    // slash, so a bare prefix comparison is not enough. In "libiconv -x" one half has no version
    // and the other no name, so neither becomes a require, yet foo itself is kept.
    const Row rows[] = {
        {"an ordinary port", indexLine("foo-1.2", "/usr/ports/www/foo"), "foo", "foo 1.2 u P:foo = 1.2;", ""},
        {"a product port", indexLine("foo-1.2", "/usr/ports/quellit/foo"), "foo", "foo 1.2 b P:foo = 1.2;", ""},
        {"twelve fields", withoutLastField(indexLine("foo-1.2", "/usr/ports/www/foo")), "foo", "",
         "Warning: line 3 contains 12 fields, less than 13, skip it\n"},
        {"the last dash splits", indexLine("p5-Foo-Bar-0.31", "/usr/ports/www/p5-Foo-Bar"), "p5-Foo-Bar",
         "p5-Foo-Bar 0.31 u P:p5-Foo-Bar = 0.31;", ""},
        {"no name", indexLine("-1.0", "/usr/ports/www/foo"), "", "",
         "Warning: line 3: name-ver field broken: -1.0, skip\n"},
        {"no version", indexLine("foo", "/usr/ports/www/foo"), "foo", "",
         "Warning: line 3: name-ver field broken: foo, skip\n"},
        {"a ports dir that only starts alike", indexLine("foo-1.2", "/usr/portsX/www/foo"), "foo", "",
         "Warning: ports dir of foo-1.2 not in /usr/ports/, skip\n"},
        {"without a trailing slash, a ports dir that only starts alike", indexLine("foo-1.2", "/usr/portsX/www/foo"),
         "foo", "", "Warning: ports dir of foo-1.2 not in /usr/ports, skip\n", "/usr/ports"},
        {"without a trailing slash", indexLine("foo-1.2", "/usr/ports/www/foo"), "foo", "foo 1.2 u P:foo = 1.2;", "",
         "/usr/ports"},
        {"outside the ports tree", indexLine("foo-1.2", "/opt/www/foo"), "foo", "",
         "Warning: ports dir of foo-1.2 not in /usr/ports/, skip\n"},
        {"run-time dependencies", indexLine("foo-1.2", "/usr/ports/www/foo", "libiconv-1.13.1_1 gettext-0.17_1"),
         "foo", "foo 1.2 u R:libiconv R:gettext P:foo = 1.2;", ""},
        {"a broken run-time dependency", indexLine("foo-1.2", "/usr/ports/www/foo", "libiconv -x"), "foo",
         "foo 1.2 u P:foo = 1.2;", "Warning: name-ver field in run-depend of foo broken: libiconv, skip\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        testutil::writeFile("/usr/ports/INDEX-7", indexLine("aaa-1.0", "/usr/ports/misc/aaa") + "\n" +
                                                      indexLine("bbb-2.0", "/usr/ports/misc/bbb") + "\n" + r.line +
                                                      "\n");
        // A new pool for each row; with an old one, aaa and bbb would already be there and the
        // counts below would not hold.
        PortsInstall run(host);
        run.ports->setPortsdir(r.portsDir);
        testutil::LogCapture log(3);
        run.make().getPackagesFromIndex();
        EXPECT_EQ(packagesNamed(run.installed.repository, "aaa"), "aaa 1.0 u P:aaa = 1.0;");
        EXPECT_EQ(packagesNamed(run.installed.repository, "bbb"), "bbb 2.0 u P:bbb = 2.0;");
        // The row without a name has nothing to look up; the pool size below still shows that no
        // third package was made.
        if (*r.name) {
            EXPECT_EQ(packagesNamed(run.installed.repository, r.name), r.package);
        }
        // Three when the row's line gives a package, else only aaa and bbb. This also catches a
        // package made under a name the row does not look for.
        EXPECT_EQ(run.installed.repository.pkgList.size(), *r.package ? 3u : 2u);
        if (*r.warning) {
            EXPECT_NE(log.text().find(r.warning), std::string::npos) << log.text();
        }
        // Checked both ways: a good line must not cause a warning either.
        EXPECT_EQ(log.text().find("Warning:") != std::string::npos, *r.warning != 0) << log.text();
        // The closing line shows that the reading went on to its end after a skipped line instead
        // of breaking off.
        EXPECT_NE(log.text().find("DEBUG: InstallPkg::getPackagesFromIndex(): out\n"), std::string::npos);
    }
}

// When the pool already has the name, the INDEX line makes no package but lends its dependencies
// to the newest one. Here 1.1 gets them and 1.0 stays bare. The provide takes the package's own
// version, 1.1, not the 0.9 of the INDEX, and perl from the first line gives way to libiconv from
// the second.
TEST_F(InstallPkgTest, ANameInThePoolGetsTheIndexRequiresOnItsNewestPackage) {
    PortsInstall run(host);
    Package* older = run.port("quellit/nvo-base", "1.0");
    Package* newer = run.port("quellit/nvo-base", "1.1");
    // Two lines of the name: the later one's dependencies count.
    testutil::writeFile("/usr/ports/INDEX-7", indexLine("nvo-base-0.9", "/usr/ports/quellit/nvo-base", "perl-5.8.9") +
                                                  "\n" +
                                                  indexLine("nvo-base-0.9", "/usr/ports/quellit/nvo-base",
                                                            "libiconv-1.13.1_1") +
                                                  "\n");
    run.make().getPackagesFromIndex();
    EXPECT_EQ(run.installed.repository.pkgList.size(), 2u) << "no package of its own for the INDEX line";
    EXPECT_EQ(older->getRequire(0), nullptr);
    EXPECT_EQ(older->getProvide(0), nullptr);
    EXPECT_EQ(packagesNamed(run.installed.repository, "nvo-base"),
              "nvo-base 1.0 b;nvo-base 1.1 b R:libiconv P:nvo-base = 1.1;");
    EXPECT_NE(newer->getRequire(0), nullptr);
}

TEST_F(InstallPkgTest, AMissingIndexAndAnEmptyPortsDirectory) {
    {
        // The block ends this run and its log before the INDEX is written for the second case.
        PortsInstall run(host);
        testutil::LogCapture log(3);
        run.make().getPackagesFromIndex();
        EXPECT_NE(log.text().find("DEBUG: InstallPkg::getPackagesFromIndex(): entry\n"), std::string::npos);
        EXPECT_NE(log.text().find("DEBUG: InstallPkg::getPackagesFromIndex: index not found\n"), std::string::npos);
        // Without an INDEX the method returns early: the entry line is logged, the closing one is
        // not, and no error is raised.
        EXPECT_EQ(log.text().find("(): out"), std::string::npos);
        EXPECT_TRUE(run.installed.repository.pkgList.empty());
    }
    testutil::writeFile("/usr/ports/INDEX-7", "short|line\n" + indexLine("foo-1.2", "/usr/ports/www/foo") + "\n");
    PortsInstall run(host);
    PortsInstaller& installer = run.make();
    // The INDEX path is found before the ports directory goes.
    ASSERT_EQ(run.ports->getIndexFileName(), "/usr/ports/INDEX-7");
    run.ports->setPortsdir("");
    // An empty ports directory is an error, unlike a missing INDEX.
    const error e = testutil::raisedError([&] { installer.getPackagesFromIndex(); });
    EXPECT_EQ(testutil::codesOf(e), "(3,1,1,3)");
    // The number is part of the expected text, so this check has to change whenever the installer
    // reports another position.
    EXPECT_NE(e.text().find("InstallPkg, line 346"), std::string::npos) << e.text();
}

// The command of each port: with the base port's own install target through make, else
// through portupgrade; the fixed texts stay byte for byte.
TEST_F(InstallPkgTest, TheCommandOfEachPort) {
    // The start shared by the portupgrade commands with default arguments. The two blanks and the
    // "%s::%s" are expected literally, so this is not a format string for the installer to fill
    // in. Each row adds the end of the results file's name, the origin with its slash turned into
    // an underscore.
    const std::string defaults =
        "portupgrade  --verbose --use-packages -w --log-file /tmp/vn3_port_%s::%s.log --results-file "
        "/tmp/vn3_portupgrade_";
    struct Row {
        const char* label;
        bool target;          // the base port has ql-install-check
        bool installed;       // apache22 is installed
        bool systemOnly;
        const char* args;     // PORTUPGRADE_ARGS
        Texts list;
        Texts commands;       // after the ql-install-check
        const char* title;    // the level-0 line of the port, or ""
    };
    // -N appears only for a port that is not installed, and --exclude only for a system-only run.
    // The administrator's arguments replace the defaults, but --results-file is still added. With
    // the make target the title says "Installing" even though nvo-base-0.9 is installed. Arguments
    // with a blank are quoted. A file name without a slash is no port and gets neither command nor
    // title.
    const Row rows[] = {
        {"installed, no target", false, true, false, "", {"www/apache22"},
         {defaults + "www_apache22.log www/apache22"}, "Upgrading the port www/apache22"},
        {"not installed", false, false, false, "", {"www/apache22"},
         {defaults + "www_apache22.log -N www/apache22"}, "Installing the port www/apache22"},
        {"system only", false, false, true, "", {"www/apache22"},
         {defaults + "www_apache22.log --exclude 'quellit/*' -N www/apache22"}, "Installing the port www/apache22"},
        {"the administrator's arguments", false, true, false, "-w --log-file '/tmp/my log'", {"www/apache22"},
         {"portupgrade -w --log-file '/tmp/my log' --results-file /tmp/vn3_portupgrade_www_apache22.log www/apache22"},
         "Upgrading the port www/apache22"},
        {"with the target, system only", true, false, true, "", {"quellit/nvo-base"},
         {"cd /usr/ports/quellit/nvo-base && make -DSYSTEM_ONLY ql-install"}, "Installing the port quellit/nvo-base"},
        {"with the target", true, true, false, "", {"quellit/nvo-base"},
         {"cd /usr/ports/quellit/nvo-base && make ql-install"}, "Installing the port quellit/nvo-base"},
        {"an origin with a blank", false, false, false, "", {"www/my port"},
         {"portupgrade  --verbose --use-packages -w --log-file /tmp/vn3_port_%s::%s.log --results-file "
          "'/tmp/vn3_portupgrade_www_my port.log' -N 'www/my port'"},
         "Installing the port www/my port"},
        {"not a port", false, false, false, "", {"apache22-2.2.14.tbz"}, {}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // The rows share one file system, so ports, installed packages and results files of the
        // row before have to go first.
        testutil::mustRun("rm -rf /usr/ports/* /var/db/pkg/* /tmp/vn3_portupgrade_*");
        host.addPort("quellit/nvo-base", r.target ? FreeBsdHost::Vars{{"VN_HAS_QL", "yes"}} : FreeBsdHost::Vars{});
        host.addPort("www/apache22", {{"PORTVERSION", "2.2.14"}});
        host.addPort("www/my port", {{"PORTNAME", "myport"}});
        installertest::options().portupgradeArgs = r.args;
        PortsInstall run(host, r.installed ? Texts{"apache22-2.2.9", "nvo-base-0.9"} : Texts{});
        run.component("base", {"quellit/nvo-base"});
        PortsInstaller& installer = run.make();
        // The list is made before the log capture starts, and after component(), so
        // "quellit/nvo-base" is found as the component's own package.
        const cpkgs_t list = run.list(r.list);
        testutil::LogCapture log(2);
        installer.installPackages(list, r.systemOnly);

        // The check of the base port comes first in every row, also when its failure leads to
        // portupgrade and when the list holds no port at all.
        Texts expected = {"cd /usr/ports/quellit/nvo-base && make ql-install-check"};
        expected.insert(expected.end(), r.commands.begin(), r.commands.end());
        EXPECT_EQ(commandsRun(log.text()), expected) << log.text();
        EXPECT_NE(log.text().find(r.target ? "Make target ql-install-check success\n"
                                           : "Make target ql-install-check failed\n"),
                  std::string::npos)
            << log.text();
        if (*r.title) {
            EXPECT_NE(log.text().find(std::string(r.title) + "\n"), std::string::npos) << log.text();
        }
        if (r.commands.empty()) {
            EXPECT_EQ(log.text().find("the port"), std::string::npos) << log.text();
        }
        // What the port run did on the host.
        const Texts tools = portstest::toolsRun(host);
        auto ran = [&](const std::string& line) { return std::find(tools.begin(), tools.end(), line) != tools.end(); };
        EXPECT_EQ(ran("ql-install: nvo-base-1.0"), r.target && !r.systemOnly);
        EXPECT_EQ(ran("ql-install -DSYSTEM_ONLY: nvo-base-1.0"), r.target && r.systemOnly);
        // A system-only run must leave the base port unregistered, even when make ran its
        // ql-install target.
        if (r.systemOnly) {
            EXPECT_FALSE(present("/var/db/pkg/nvo-base-1.0"));
        }
        // Only portupgrade writes a results file, so rows built through make or without a command
        // are left out. portLogName turns "www/apache22" into "www_apache22", as in the command.
        if (!r.target && !r.commands.empty()) {
            const std::string origin = r.list.front();
            EXPECT_EQ(testutil::readFile("/tmp/vn3_portupgrade_" + InstallPkg::portLogName(origin) + ".log"),
                      "+ " + origin + "\n");
        }
    }
}

TEST_F(InstallPkgTest, TheInstalledPackagesAreReadAgainAfterEachPort) {
    host.addPort("quellit/nvo-base");
    host.addPort("www/apache22", {{"PORTVERSION", "2.2.14"}});
    PortsInstall run(host);
    run.component("base", {"quellit/nvo-base"});
    PortsInstaller& installer = run.make();
    installer.installPackages(run.list({"www/apache22", "quellit/nvo-base"}), false);
    Repository& repository = run.installed.repository;
    const Package* apache = repository.getInstalledPackage(internString("apache22"));
    ASSERT_NE(apache, nullptr);
    // The version read from /var/db/pkg ends in "-0", although the port's PORTVERSION is plain
    // 2.2.14.
    EXPECT_EQ(apache->getVersion()->toString(), "2.2.14-0");
    EXPECT_NE(repository.getInstalledPackage(internString("nvo-base")), nullptr);
}

// A port that fails ends the installation: the ports after it are never tried.
TEST_F(InstallPkgTest, AFailingPortStopsTheLoop) {
    for (const char* origin : {"quellit/nvo-base", "quellit/nvo-one", "quellit/nvo-two", "quellit/nvo-three"})
        host.addPort(origin);
    PortsInstall run(host);
    run.component("base", {"quellit/nvo-base"});
    PortsInstaller& installer = run.make();
    testutil::ScopedEnv status("VN_PORTUPGRADE_STATUS", "1:quellit/nvo-two");
    testutil::LogCapture log(2);
    const error e = testutil::raisedError(
        [&] { installer.installPackages(run.list({"quellit/nvo-one", "quellit/nvo-two", "quellit/nvo-three"}), false); });
    EXPECT_EQ(testutil::codesOf(e), "(5,1,3,2)");
    EXPECT_EQ(e.text(), "Errors occurred during installation of a package from the port quellit/nvo-two.\n");
    const Texts commands = commandsRun(log.text());
    // The check of the base port, then nvo-one, then nvo-two: index 2 is the failing port. ASSERT
    // is needed because the next line reads that element.
    ASSERT_EQ(commands.size(), 3u) << log.text();
    EXPECT_NE(commands[2].find("-N quellit/nvo-two"), std::string::npos);
    EXPECT_EQ(log.text().find("nvo-three"), std::string::npos);
    EXPECT_TRUE(present("/var/db/pkg/nvo-one-1.0"));
    // nvo-one is known as installed although the loop broke off at the next port. This shows that
    // the installed packages are read after each port and not once at the end.
    EXPECT_NE(run.installed.repository.getInstalledPackage(internString("nvo-one")), nullptr);
}

// A port whose command cannot run (here its results file cannot be made: a directory that is not
// empty stands at the fixed name) ends the installation: the error says so in a new last line,
// which its text gives first, above the cause; the ports after it are never tried.
TEST_F(InstallPkgTest, APortWhoseCommandCannotRunIsSaidAboveTheCause) {
    for (const char* origin : {"quellit/nvo-base", "www/apache22", "www/nginx"}) host.addPort(origin);
    const std::string results = "/tmp/vn3_portupgrade_www_apache22.log";
    // The entry "kept" makes the directory non-empty, so it cannot be removed to make room for the
    // results file.
    testutil::mustRun("rm -rf " + results + " && mkdir -p " + results + "/kept");
    PortsInstall run(host);
    run.component("base", {"quellit/nvo-base"});
    PortsInstaller& installer = run.make();
    testutil::LogCapture log(2);
    const error e = testutil::raisedError(
        [&] { installer.installPackages(run.list({"www/apache22", "www/nginx"}), false); });
    // Removed before the checks, because a failing ASSERT leaves the test at once and the
    // directory would stay in /tmp for later tests.
    testutil::mustRun("rm -rf " + results);
    EXPECT_EQ(testutil::codesOf(e), "(4,1,1,2)");
    // lines holds the cause first and the added sentence last; text() gives them in reverse, as
    // the comparison below shows.
    ASSERT_EQ(e.lines.size(), 2u) << e.text();
    EXPECT_EQ(e.lines.back(), "Failed to execute the command for installing a package from the port www/apache22.");
    EXPECT_EQ(e.text(),
              "Failed to execute the command for installing a package from the port www/apache22.\n"
              "Unable to create the file /tmp/vn3_portupgrade_www_apache22.log: Directory not empty\n");
    // The portupgrade command is not in the log: the results file is prepared before the command
    // is announced, so the failure comes earlier.
    EXPECT_EQ(commandsRun(log.text()), Texts{"cd /usr/ports/quellit/nvo-base && make ql-install-check"})
        << log.text();
    EXPECT_EQ(log.text().find("www/nginx"), std::string::npos) << log.text();
}

TEST_F(InstallPkgTest, PackageBuildingOnlyAroundTheTwoNamedPorts) {
    // The two ports that need the variable, each followed by one that must not see it.
    // "www/nvo-spamassassin" has the name of such a port in another category, so the whole origin
    // has to match, not only the name.
    const Texts origins = {"quellit/nvo-base", "quellit/nvo-tomcat-configurator", "quellit/nvo-web",
                           "quellit/nvo-spamassassin", "www/nvo-spamassassin"};
    for (const std::string& origin : origins) host.addPort(origin);
    PortsInstall run(host);
    run.component("base", {"quellit/nvo-base"});
    PortsInstaller& installer = run.make();
    installer.installPackages(run.list(Texts(origins.begin() + 1, origins.end())), false);
    Texts seen;
    for (const std::string& line : portstest::toolsRun(host)) {
        // The origin is the last word of the command, which holds because none of these origins
        // has a blank.
        if (line.compare(0, 12, "portupgrade ") == 0) seen.push_back(line.substr(line.rfind(' ') + 1));
        if (line.compare(0, 17, "PACKAGE_BUILDING:") == 0) seen.push_back(line);
    }
    // The order carries the result: a PACKAGE_BUILDING line belongs to the origin before it, so an
    // origin followed directly by another ran without the variable.
    EXPECT_EQ(seen, (Texts{"quellit/nvo-tomcat-configurator", "PACKAGE_BUILDING: yes", "quellit/nvo-web",
                           "quellit/nvo-spamassassin", "PACKAGE_BUILDING: yes", "www/nvo-spamassassin"}));
    // The installer also takes the variable out of its own environment after the last port.
    EXPECT_EQ(std::getenv("PACKAGE_BUILDING"), nullptr);
}

// The results file has a fixed name in /tmp: whatever stands there is replaced, a planted link
// is never written through.
TEST_F(InstallPkgTest, APlantedResultsLinkIsNotWrittenThrough) {
    host.addPort("quellit/nvo-base");
    host.addPort("www/apache22");
    testutil::TempDir elsewhere;
    const std::string victim = elsewhere / "victim";
    testutil::writeFile(victim, "precious\n");
    ::unlink("/tmp/vn3_portupgrade_www_apache22.log");
    ASSERT_EQ(::symlink(victim.c_str(), "/tmp/vn3_portupgrade_www_apache22.log"), 0);
    PortsInstall run(host);
    run.component("base", {"quellit/nvo-base"});
    run.make().installPackages(run.list({"www/apache22"}), false);
    EXPECT_EQ(testutil::readFile(victim), "precious\n");
    struct stat st;
    // lstat, because stat would follow a link that was still there and report the regular file
    // behind it.
    ASSERT_EQ(::lstat("/tmp/vn3_portupgrade_www_apache22.log", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(testutil::readFile("/tmp/vn3_portupgrade_www_apache22.log"), "+ www/apache22\n");
}

// The whole resolution: the component's port options written, the product ports indexed, the
// INDEX read, and the resolver adding what the product ports need from the ports tree.
TEST_F(InstallPkgTest, ResolveAllAddsWhatTheProductPortsNeed) {
    struct Row {
        const char* label;
        const char* webNeeds;  // run-time dependencies of the nvo-web port
        Texts list;            // the resolved list: name and type
        bool warned;           // the resolver failed: a warning, no error
    };
    // Types: b for a product port, u for one from the ports tree, s for an installed package.
    // nvo-web asks only for apache22; libiconv comes from apache22's own INDEX line. perl is both
    // in the INDEX and installed, and the installed package is chosen. A need met nowhere gives a
    // warning, and the product ports stay in the list.
    const Row rows[] = {
        {"from the ports tree", "apache22-2.2.14", {"nvo-base b", "nvo-web b", "apache22 u", "libiconv u"}, false},
        {"an installed package", "perl-5.8.9", {"nvo-base b", "nvo-web b", "perl s"}, false},
        {"nowhere", "missing-1.0", {"nvo-base b", "nvo-web b"}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // /var/db/ports is cleared too, since the port options are written there and a file from
        // the row before would satisfy the check on WITH_SSL.
        testutil::mustRun("rm -rf /usr/ports/* /var/db/pkg/* /var/db/ports");
        // SSL is off by default in the port, so WITH_SSL=true in the options file can only come
        // from the component's setting below.
        host.addPort("quellit/nvo-base", {{"OPTIONS", "SSL \"With SSL\" off"}});
        host.addPort("quellit/nvo-web", {{"VN_RUN_DEPENDS", r.webNeeds}});
        host.addSubdirMakefile("/usr/ports/quellit");
        testutil::writeFile("/usr/ports/INDEX-7",
                            indexLine("apache22-2.2.14", "/usr/ports/www/apache22", "libiconv-1.13.1_1") + "\n" +
                                indexLine("libiconv-1.13.1_1", "/usr/ports/converters/libiconv") + "\n" +
                                indexLine("perl-5.8.9", "/usr/ports/lang/perl5.8") + "\n");
        PortsInstall run(host, {"perl-5.8.9"});
        run.component("base", {"quellit/nvo-base"})->setPortOptions({{"quellit/nvo-base", {{"SSL", "on"}}}});
        run.component("web", {"quellit/nvo-web"});
        PortsInstaller& installer = run.make();
        testutil::LogCapture log(3);
        const cpkgs_t list = installer.resolveAll();
        Texts names;
        for (const Package* p : list) names.push_back(p->getName() + std::string(" ") + static_cast<char>(p->getType()));
        EXPECT_EQ(names, r.list) << log.text();
        EXPECT_EQ(installer.getInstallList(), list);
        EXPECT_NE(log.text().find("set component specific option for base\n"), std::string::npos);
        // The web component has no port options, so nothing is written or logged for it.
        EXPECT_EQ(log.text().find("set component specific option for web"), std::string::npos);
        EXPECT_NE(testutil::readFile("/var/db/ports/nvo-base/options").find("WITH_SSL=true\n"), std::string::npos);
        EXPECT_NE(log.text().find("Determining the packages that need to be installed.\n"), std::string::npos);
        const Texts tools = portstest::toolsRun(host);
        EXPECT_NE(std::find(tools.begin(), tools.end(), "make index"), tools.end());
        EXPECT_NE(std::find(tools.begin(), tools.end(), "portsdb -u"), tools.end());
        const bool warned = log.text().find("Warning: ") != std::string::npos &&
                            log.text().find("missing") != std::string::npos;
        EXPECT_EQ(warned, r.warned) << log.text();

        // The resolution works once per installer: a second call on the same object raises an
        // error instead of adding to the list.
        const error e = testutil::raisedError([&] { installer.resolveAll(); });
        EXPECT_EQ(testutil::codesOf(e), "(3,1,1,3)");
        EXPECT_NE(e.text().find("InstallPkg, line 47"), std::string::npos) << e.text();
    }
}

// The installation: the product ports cleaned before and after, the base port's preparation,
// then the components' own ports again (the resolved list only counts the steps).
TEST_F(InstallPkgTest, InstallBuildsTheComponentsPortsBetweenTwoCleanings) {
    struct Row {
        const char* label;
        bool systemOnly;
        Texts ports;  // the port runs, as the stand-in make records them
    };
    const Row rows[] = {
        {"everything", false, {"ql-install: nvo-base-1.0", "ql-install: nvo-web-1.0"}},
        {"system only", true, {"ql-install -DSYSTEM_ONLY: nvo-base-1.0", "ql-install -DSYSTEM_ONLY: nvo-web-1.0"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        testutil::mustRun("rm -rf /usr/ports/* /var/db/pkg/*");
        ::unsetenv("BATCH");
        // Only the base port has the ql-install target marked, yet nvo-web is expected to be built
        // with ql-install too: the check is made on the base port and its answer holds for all the
        // ports.
        host.addPort("quellit/nvo-base", {{"VN_HAS_QL", "yes"}});
        host.addPort("quellit/nvo-web");
        host.addPort("www/apache22");
        host.addSubdirMakefile("/usr/ports/quellit");
        PortsInstall run(host);
        run.component("base", {"quellit/nvo-base"});
        run.component("web", {"quellit/nvo-web"});
        PortsInstaller& installer = run.make();
        // Filled directly instead of through resolveAll(), so the test chooses the list. It
        // includes apache22, which no component owns, to show that such an entry is not built.
        installer.resolvedPackages = run.list({"quellit/nvo-base", "quellit/nvo-web", "www/apache22"});
        host.clearCommands();
        testutil::LogCapture log(2);
        // Catching the error here lets the failure message include the log, and the checks below
        // still run.
        try {
            installer.install(r.systemOnly);
        } catch (const error& e) {
            ADD_FAILURE() << e.text() << log.text();
        }

        Texts seen;
        // Keeps only the steps whose order matters. The prefix "ql-install" also matches
        // "ql-install-check" and "ql-install -DSYSTEM_ONLY", so the check of the base port is part
        // of the sequence.
        for (const std::string& line : portstest::toolsRun(host))
            if (line == "make clean" || line.compare(0, 10, "ql-install") == 0 ||
                line == "all-conflicts: nvo-base-1.0" || line == "product-pre-cmd: nvo-base-1.0")
                seen.push_back(line);
        // Cleaned by the installer, then by the configurator's preparation of the base port.
        Texts expected = {"make clean", "make clean", "all-conflicts: nvo-base-1.0", "product-pre-cmd: nvo-base-1.0",
                          "ql-install-check: nvo-base-1.0"};
        expected.insert(expected.end(), r.ports.begin(), r.ports.end());
        expected.push_back("make clean");
        EXPECT_EQ(seen, expected) << log.text();
        EXPECT_EQ(log.text().find("apache22"), std::string::npos) << "the resolver's additions are not built";
        // Two, not the three put into resolvedPackages above: the installation changes the list.
        EXPECT_EQ(installer.getInstallList().size(), 2u);
        // BATCH was unset at the start of the row, so finding it here shows that this installation
        // set it.
        ASSERT_NE(std::getenv("BATCH"), nullptr);
        EXPECT_STREQ(std::getenv("BATCH"), "yes");
        const std::string text = log.text();
        const std::string start = "Starting installation of packages\n";
        const size_t first = text.find(start);
        ASSERT_NE(first, std::string::npos) << text;
        // Searching from first + 1 skips the occurrence already found, so only a second title
        // satisfies this.
        EXPECT_NE(text.find(start, first + 1), std::string::npos) << "the title once more after the cleaning";
    }
}

// The title of each port as the log and the progress record show it: Japanese puts the port
// inside the sentence, simplified and traditional Chinese run it straight on after the text; in each the port
// is named once and nothing English is left around it.
TEST_F(InstallPkgTest, ThePortTitlesInEachLanguage) {
    struct Row {
        const char* locale;
        const char* upgrade;  // www/apache22, installed
        const char* install;  // www/nginx, not installed
    };
    const Row rows[] = {
        {"en_US", "Upgrading the port www/apache22", "Installing the port www/nginx"},
        {"ja_JP", "ポート www/apache22 をアップグレードしています", "ポート www/nginx をインストールしています"},
        {"zh_CN", "正在升级端口www/apache22", "正在安装端口www/nginx"},
        {"zh_TW", "正在升級連接埠www/apache22", "正在安裝連接埠www/nginx"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.locale);
        testutil::mustRun("rm -rf /usr/ports/* /var/db/pkg/* /tmp/vn3_portupgrade_*");
        host.addPort("quellit/nvo-base");
        host.addPort("www/apache22");
        host.addPort("www/nginx");
        PortsInstall run(host, {"apache22-2.2.9"});
        run.component("base", {"quellit/nvo-base"});
        PortsInstaller& installer = run.make();
        // The locale is switched after the setup and before the capture, so the titles are the
        // first thing made in it.
        Messages::setLocale(r.locale);
        // Level 0 keeps the titles but not the commands, which also contain "www/" and would be
        // collected below as extra titles.
        testutil::LogCapture log(0);
        installer.installPackages(run.list({"www/apache22", "www/nginx"}), false);
        Texts titles;
        for (const std::string& line : testutil::splitLines(log.text()))
            if (line.find("www/") != std::string::npos) titles.push_back(line);
        // Comparing whole lines and their number shows that each port is named in exactly one line
        // with nothing added around it.
        EXPECT_EQ(titles, (Texts{r.upgrade, r.install})) << log.text();
        // The progress record holds the last port's step.
        std::map<std::string, std::string> progress = testutil::progressRecord();
        EXPECT_EQ(progress["stepId"], "install_install_port");
        EXPECT_EQ(progress["stepTitle"], r.install);
    }
}

// The target check runs make in the directory of the base component's port; a component without
// packages offers none, so it raises an error before any command.
TEST_F(InstallPkgTest, ABaseComponentWithoutPackages) {
    PortsInstall run(host);
    run.component("base", {});
    PortsInstaller& installer = run.make();
    const error e = testutil::raisedError([&] { installer.checkInstallTarget(); });
    EXPECT_EQ(testutil::codesOf(e), "(0,0,0,0)");
    EXPECT_EQ(e.text(), "Main component is empty!\n");
}

TEST_F(InstallPkgTest, ATerminationWhilePortupgradeRuns) {
    host.addPort("quellit/nvo-base");
    host.addPort("www/apache22");
    PortsInstall run(host);
    run.component("base", {"quellit/nvo-base"});
    testutil::ScopedEnv hang("VN_PORTUPGRADE_HANG", "1");
    // The termination request changes the state of the whole process, so the run happens in a
    // child, which hands back its outcome as text. The checks are made here in the parent.
    const std::string result = testutil::inChild([&] {
        PortsInstaller& installer = run.make();
        // Waits until the last tool recorded is portupgrade, at most 400 times 25 ms, about ten
        // seconds. Any tool at all would not do, because make runs first for the base port's check
        // and the request would come too early.
        std::thread interrupt([&] {
            for (int i = 0; i < 400; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                const Texts tools = portstest::toolsRun(host);
                if (!tools.empty() && tools.back().compare(0, 12, "portupgrade ") == 0) break;
            }
            // Also sent when the wait ran out, so that the hanging portupgrade is not waited for
            // without end.
            requestTermination(SIGTERM);
        });
        // At level 0 the check command, which names quellit/nvo-base, stays out of the log;
        // otherwise the last check of this test could not hold.
        testutil::LogCapture log(0);
        std::string out;
        try {
            installer.installPackages(run.list({"www/apache22", "quellit/nvo-base"}), false);
            out = "no error";
        } catch (const error& e) {
            out = testutil::codesOf(e) + " " + e.text();
        }
        // Reached with or without an installer error, as the catch turns it into text. A
        // std::thread destroyed while still joinable would end the process.
        interrupt.join();
        return out + "|" + log.text();
    });
    // The part before the first bar is the error, the rest is the log.
    EXPECT_EQ(result.substr(0, result.find('|')), "(2,2,2,1) " + Messages::getMessage("user_canceled") + "\n");
    // A cancelled run must be reported as such, without the sentence added for a command that
    // could not run.
    EXPECT_EQ(result.find("Failed to execute"), std::string::npos) << result;
    // The second port in the list must not even get its title after the termination.
    EXPECT_EQ(result.find("quellit/nvo-base"), std::string::npos) << result;
}

}  // namespace
