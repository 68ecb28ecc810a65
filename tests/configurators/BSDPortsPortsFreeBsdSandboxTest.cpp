// Single ports and packages on our FreeBSD host: packages removed with the pkg_delete stand-in,
// ports installed from the product's binary packages (pkg_add fetching them from the fixture
// HTTP server) or built by the real BSD make, make targets in a port, the product's ports
// cleaned, its common ports package re-installed, the ports' perl, and a port's package.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/RunChanges.h"
#include "common/ShellQuote.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "components/ComponentManager.h"
#include "components/SourceManager.h"
#include "components/VnComponent.h"
#include "configurators/BSDPortsConfigurator.h"
#include "configurators/BSDPortsProduct.h"
#include "configurators/BSDPortsRun.h"
#include "configurators/PortsConfiguratorHost.h"
#include "packages/Package.h"
#include "packages/PkgPackage.h"
#include "packages/Version.h"
#include "packages/internString.h"
#include "settings/Options.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/FreeBsdHost.h"
#include "support/LogCapture.h"
#include "support/NotedChanges.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace bsdportsportsfreebsdsandboxtest {

using testutil::FreeBsdHost;
using testutil::PortsUnderTest;
using testutil::mustRun;
using testutil::present;
using testutil::readFile;
using testutil::writeFile;

typedef std::vector<std::string> Texts;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs the configurator against a product source served over HTTP, so that pkg_add can fetch from
// the same tree in which offerPackage places files. Packages, ports and the tool log belong to the
// host of the base class.
class BSDPortsPorts : public portstest::ProductRunTest {
protected:
    BSDPortsPorts() { Options::instance().workMode = Options::CommandLine; }

    // The configurator over the installed `packages`, with the product source served over
    // HTTP (its updates directory holds the binary packages).
    std::unique_ptr<PortsUnderTest> configurator(const Texts& packages = {}) {
        // The components are passed by address, so a test can add nodes to the member and have the
        // configurator work with them.
        return newConfigurator("/nonexistent/ports.tgz", product.fetcher(server.url()), portstest::portsSettings(),
                               packages, &components);
    }
    // A binary package on the server, under the updates directory.
    void offerPackage(const std::string& name) {
        // The directory lies below the server's root, so a file placed here is at once available
        // at the address that packageSite names.
        const std::string dir = product.root() + "/tarnix/updates/packages/All";
        std::filesystem::create_directories(dir);
        writeFile(dir + "/" + name + ".tbz", "binary package " + name + "\n");
    }
    // The line that the log shows after pkg_add -r: the variable from which that command takes the
    // directory to fetch from.
    std::string packageSite() const { return "PACKAGESITE=" + server.url("tarnix/updates/packages/All/"); }

    // Depends on the product tree of the base class, which is complete before this member is
    // initialised.
    testutil::HttpServer server{product.root()};
    ComponentManager components;
};

// Installing a port goes through three stages: compare the port's version with the installed
// package, try the product's binary package, and build from sources if that fails. The rows stop
// at the first, second and third stage.
TEST_F(BSDPortsPorts, BinaryPackageFirstThenSources) {
    struct Row {
        const char* label;
        Texts installedPackages;
        bool offered;  // the server has ruby-1.8.7,1.tbz
        Texts tools;   // after the port's variables were read
        const char* nowInstalled;
        // What the run notes as changed: the package, whichever way it came.
        const char* noted;
    };
    const std::string pkgAdd = "pkg_add -r ruby-1.8.7,1";
    const Texts fromSource = {"make all install clean", "build: ruby-1.8.7,1", "install: ruby-1.8.7,1",
                              "clean: ruby-1.8.7,1"};
    // The port offers 1.8.7 with epoch 1. An equal or newer installed version ends the work
    // without a tool, and 1.8.6 without an epoch is older, so it is replaced. The tools of the
    // last row are put together in the loop.
    const Row rows[] = {
        {"the same version installed", {"ruby-1.8.7,1"}, true, {}, "ruby-1.8.7,1", ""},
        {"a newer version installed", {"ruby-1.8.8,1"}, true, {}, "ruby-1.8.8,1", ""},
        {"an older version installed", {"ruby-1.8.6"}, true, {pkgAdd, packageSite(), "pkg_info"}, "ruby-1.8.7,1",
         "packages: ruby-1.8.7,1"},
        {"nothing installed, no binary package", {}, false, {}, "ruby-1.8.7,1", "packages: ruby-1.8.7,1"},
    };
    host.addPort("lang/ruby18", {{"PORTNAME", "ruby"}, {"PORTVERSION", "1.8.7"}, {"PORTEPOCH", "1"}});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // Clears the offer of the previous row, on which the last row depends: a package still on
        // the server would keep the build from sources from being reached.
        mustRun("rm -rf " + shellQuote(product.root() + "/tarnix/updates/packages"));
        if (r.offered) offerPackage("ruby-1.8.7,1");
        auto ports = configurator(r.installedPackages);
        testutil::LogCapture log(2);
        RunChanges::clear();
        ports->installPort("lang/ruby18");
        EXPECT_EQ(testutil::notedChanges(), r.noted);
        Texts tools = portstest::toolsRun(host);
        ASSERT_FALSE(tools.empty());
        tools.erase(tools.begin());  // the port's make -V
        Texts expected = r.tools;
        if (!r.offered) {
            // The failed fetch comes first with its two entries, then the four of the build, then
            // pkg_info, which makes seven. As on the binary way, pkg_info comes last.
            expected = {pkgAdd, packageSite()};
            expected.insert(expected.end(), fromSource.begin(), fromSource.end());
            expected.push_back("pkg_info");
        }
        EXPECT_EQ(tools, expected);
        EXPECT_TRUE(present(std::string("/var/db/pkg/") + r.nowInstalled));
        EXPECT_TRUE(contains(log.text(), "Installing  port 'lang/ruby18'...\n")) << log.text();
        // An empty tool list alone would also match the row that builds from sources, so the offer
        // is checked too. What remains are the two rows with a version that is new enough.
        if (r.tools.empty() && r.offered) {
            EXPECT_TRUE(contains(log.text(), " is already installed, skip installation of port lang/ruby18\n"))
                << log.text();
        }
        if (!r.offered) {
            EXPECT_TRUE(contains(log.text(), "install binary package failed, installing from sources\n"
                                             "Execute command cd /usr/ports/lang/ruby18 && make all install clean\n"))
                << log.text();
        }
        // The installed packages were read again: the port's package is known now.
        EXPECT_NE(installed->repository.getInstalledPackage(internString("ruby")), nullptr);
        // The next row starts with its own packages; a ruby left by this one would count as
        // installed there.
        mustRun("rm -rf /var/db/pkg/*");
    }
}

// The name p5-Foo-Bar is cut to p5 for the lookup, so the installed p5-2.0 counts as this port's
// package. Its 2.0 is not below the port's 1.0 and the installation is skipped.
TEST_F(BSDPortsPorts, LookUpNameEndsAtTheFirstDash) {
    host.addPort("devel/p5-Foo-Bar", {{"PORTNAME", "p5-Foo-Bar"}, {"PORTVERSION", "1.0"}});
    auto ports = configurator({"p5-2.0"});
    testutil::LogCapture log(2);
    ports->installPort("devel/p5-Foo-Bar");
    EXPECT_TRUE(contains(log.text(), "Seems package is already installed: p5-2.0 from port devel/p5-Foo-Bar\n"))
        << log.text();
    // The one entry is the make call that reads the port's variables; neither pkg_add nor a build
    // follows.
    EXPECT_EQ(portstest::toolsRun(host).size(), 1u);
}

TEST_F(BSDPortsPorts, PortThatCannotBeBuiltRaisesWithItsName) {
    auto ports = configurator();
    const error e = testutil::raisedError([&] { ports->installPort("lang/nope"); });
    // The first line alone is compared: it names the port, and the lines after it carry the cause.
    EXPECT_EQ(e.text().substr(0, e.text().find('\n')), "Can't install  port 'lang/nope'");
    EXPECT_FALSE(contains(readFile(host.logFile()), "build:"));
}

// A pkg_add that is interrupted fails like one that found no package, and such a failure normally
// leads to a build from sources. The test makes sure that a termination is told apart from it and
// ends the installation.
TEST_F(BSDPortsPorts, TerminationDuringPkgAddStartsNoBuild) {
    host.addPort("lang/ruby18", {{"PORTNAME", "ruby"}, {"PORTVERSION", "1.8.7"}, {"PORTEPOCH", "1"}});
    offerPackage("ruby-1.8.7,1");
    const std::string pidFile = host.logFile() + ".hang";
    testutil::ScopedEnv hang("VN_PKG_ADD_HANG", "1");
    const std::string result = testutil::inChild([&] {
        auto ports = configurator();
        std::atomic<bool> done(false);
        std::thread interrupt([&] {
            for (int i = 0; i < 800 && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                const std::string text = present(pidFile) ? readFile(pidFile) : "";
                // The number counts once its line end is there, since a file read halfway could
                // show 12 of 1234. Anything else gives 0 and another round, which matters because
                // kill with pid 0 would signal the whole process group.
                const pid_t pid = !text.empty() && text.back() == '\n' ? std::atoi(text.c_str()) : 0;
                if (pid <= 0) continue;
                // The request comes before the signal. The other way round, pkg_add could end and
                // be judged as an ordinary failure before the termination is known.
                requestTermination(SIGINT);
                ::kill(pid, SIGINT);
                return;
            }
        });
        std::string out;
        testutil::LogCapture log(2);
        try {
            ports->installPort("lang/ruby18");
            out = "installed";
        } catch (const error& e) {
            out = testutil::codesOf(e) + " " + e.text();
        }
        // Has to be set before the join, which would otherwise wait for the thread's own limit.
        done = true;
        interrupt.join();
        // Adds to the result instead of failing here, because the comparison in the parent is what
        // reports it.
        if (contains(log.text(), "installing from sources")) out += "\nwent on to the sources";
        return out;
    });
    EXPECT_EQ(result, "(2,2,2,1) Interrupted by user\n") << result;
    const Texts tools = portstest::toolsRun(host);
    for (const std::string& t : tools) EXPECT_FALSE(contains(t, "make all")) << t;
    EXPECT_FALSE(present("/var/db/pkg/ruby-1.8.7,1"));
}

// An empty list must leave no trace, not even the heading in the log. With names, each one gets
// its pkg_delete call and its "done", although just one of the three is installed.
TEST_F(BSDPortsPorts, RemovalOfPackagesGoesOnPastFailures) {
    auto ports = configurator({"old-tool-1.0"});
    testutil::LogCapture log(1);
    RunChanges::clear();
    ports->removePackages({});
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(portstest::toolsRun(host), Texts{});
    EXPECT_EQ(testutil::notedChanges(), "");

    ports->removePackages({"legacy-lib-2.1", "old-tool-1.0", "odd 'name'"});
    // Each removal noted as the run's change, whatever its end.
    EXPECT_EQ(testutil::notedChanges(), "packages: legacy-lib-2.1, old-tool-1.0, odd 'name'");
    // The quotes around name are still there in the logged command, so the argument was quoted for
    // the shell, which would have removed them otherwise.
    EXPECT_EQ(portstest::toolsRun(host),
              (Texts{"pkg_delete legacy-lib-2.1", "pkg_delete old-tool-1.0", "pkg_delete odd 'name'"}));
    EXPECT_FALSE(present("/var/db/pkg/old-tool-1.0"));
    EXPECT_EQ(log.text(), "Removing the packages that conflict with the product...\n"
                          "Remove package legacy-lib-2.1 if it installed...done\n"
                          "Remove package old-tool-1.0 if it installed...done\n"
                          "Remove package odd 'name' if it installed...done\n");
}

// Covers a port without a directory, a target that works and a target that fails. None of the
// calls raises; the first and the last leave a warning in the log.
TEST_F(BSDPortsPorts, MakeTargetsWarnOnly) {
    host.addPort("quellit/nvo-base");
    auto ports = configurator();
    testutil::LogCapture log(2);
    ports->makePortTarget("quellit/nvo-none", "all-conflicts");
    ports->makePortTarget("quellit/nvo-base", "all-conflicts");
    {
        // The block limits the failure to this one call. The target's own line, "product-pre-cmd:
        // nvo-base-1.0", is therefore missing from the expected tools.
        testutil::ScopedEnv fail("VN_MAKE_FAIL", "product-pre-cmd");
        ports->makePortTarget("quellit/nvo-base", "product-pre-cmd");
    }
    EXPECT_EQ(portstest::toolsRun(host),
              (Texts{"make all-conflicts", "all-conflicts: nvo-base-1.0", "make product-pre-cmd"}));
    EXPECT_TRUE(contains(log.text(), "Execute target 'all-conflicts' in quellit/nvo-none port\n"
                                     "Warning: not executed, directory not exist\n"))
        << log.text();
    EXPECT_TRUE(contains(log.text(), "Warning: ignore non-success result of 'make product-pre-cmd' target\n"));
}

TEST_F(BSDPortsPorts, CleaningTheProductPortsNeverRaises) {
    auto ports = configurator();
    {
        // Without the ports directory the cd in front of make fails. The error goes to the log and
        // the caller goes on.
        testutil::LogCapture log(0);
        ports->cleanProductPorts();
        EXPECT_EQ(log.text(), "Cleaning up the product ports... \nError: Command cd exited with non-zero status (2).\n");
    }
    host.addSubdirMakefile("/usr/ports/quellit");
    testutil::LogCapture log(0);
    ports->cleanProductPorts();
    EXPECT_EQ(log.text(), "Cleaning up the product ports... done\n");
    EXPECT_EQ(portstest::toolsRun(host).back(), "make clean");
}

// Removal with pkg_delete is tried first. When no package was there to delete, make deinstall
// follows before the port is installed, which is why the second row has two more entries than the
// first.
TEST_F(BSDPortsPorts, CommonPortsPackageIsReinstalled) {
    struct Row {
        const char* label;
        Texts installedPackages;
        const char* failTarget;
        Texts tools;
        const char* error;  // first line; nullptr when it succeeds
    };
    const Row rows[] = {
        {"installed", {"ports-common-1.0"}, nullptr,
         {"pkg_delete ports-common-*", "make clean install", "clean: ports-common-1.1", "build: ports-common-1.1",
          "install: ports-common-1.1"},
         nullptr},
        {"not installed", {}, nullptr,
         {"pkg_delete ports-common-*", "make deinstall", "deinstall: ports-common-1.1", "make clean install",
          "clean: ports-common-1.1", "build: ports-common-1.1", "install: ports-common-1.1"},
         nullptr},
        {"install fails", {}, "install",
         {"pkg_delete ports-common-*", "make deinstall", "deinstall: ports-common-1.1", "make clean install"},
         "An error occurred during installation of the ports-common package."},
    };
    // Without the port in the tree there is a warning but no error. The flag stays false and no
    // change is noted, since no package was touched.
    auto noPort = configurator();
    testutil::LogCapture log(1);
    RunChanges::clear();
    noPort->reinstallPortsCommon();
    EXPECT_EQ(log.text(), "Warning: port quellit/ports-common not found\n");
    EXPECT_FALSE(noPort->ports_common_reinstalled);
    EXPECT_EQ(testutil::notedChanges(), "");

    host.addPort("quellit/ports-common", {{"PORTVERSION", "1.1"}});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        auto ports = configurator(r.installedPackages);
        // Set just for the row that names a target, and undone at the end of the loop body.
        std::unique_ptr<testutil::ScopedEnv> fail;
        if (r.failTarget) fail.reset(new testutil::ScopedEnv("VN_MAKE_FAIL", r.failTarget));
        RunChanges::clear();
        if (r.error) {
            const error e = testutil::raisedError([&] { ports->reinstallPortsCommon(); });
            EXPECT_EQ(e.text().substr(0, e.text().find('\n')), r.error);
        } else {
            ports->reinstallPortsCommon();
        }
        EXPECT_EQ(portstest::toolsRun(host), r.tools);
        // The flag tells later steps that the port's files are in place, so a failed installation
        // must leave it false.
        EXPECT_EQ(ports->ports_common_reinstalled, r.error == nullptr);
        // Holds for the failing row too: the old package may be gone by the time the installation
        // fails.
        EXPECT_EQ(testutil::notedChanges(), "packages: ports-common");
        mustRun("rm -rf /var/db/pkg/*");
    }
}

TEST_F(BSDPortsPorts, PortsPerlIsSwitchedToWhenItsToolIsThere) {
    auto ports = configurator();
    ports->usePortPerl();
    EXPECT_EQ(portstest::toolsRun(host), Texts{});
    mustRun("mkdir -p /usr/local/bin");
    writeFile("/usr/local/bin/use.perl", "#!/bin/sh\necho \"$(pwd): use.perl $*\" >>\"$VN_FREEBSD_LOG\"\nexit 1\n");
    ::chmod("/usr/local/bin/use.perl", 0755);
    ports->usePortPerl();
    EXPECT_EQ(portstest::toolsRun(host), Texts{"use.perl port"});
}

TEST_F(BSDPortsPorts, PackageOfAPortComesFromItsMakefile) {
    host.addPort("lang/perl5.8", {{"PORTNAME", "perl"}, {"PORTVERSION", "5.8.9"}});
    auto ports = configurator();
    // A bare name without a category is no port origin and gives a null pointer, unlike lang/none
    // further down, which has the form of an origin and raises.
    EXPECT_EQ(ports->doGetPackage("perl"), nullptr);
    // The caller owns the returned package, so it goes into a unique_ptr at once.
    std::unique_ptr<Package> perl(ports->doGetPackage("lang/perl5.8"));
    ASSERT_NE(perl, nullptr);
    EXPECT_EQ(std::string(perl->getName()), "perl");
    EXPECT_EQ(perl->getVersion()->getVersionString(), "5.8.9");
    EXPECT_EQ(perl->getType(), 'u');
    // The file name of such a package is the port's origin, which is how the port is found again
    // from the package.
    EXPECT_EQ(perl->getFileName(), "lang/perl5.8");
    // A port that is not there raises.
    testutil::raisedError([&] { std::unique_ptr<Package>(ports->doGetPackage("lang/none")); });
}

// The step before the installation needs the main component's package to know the port in which
// the make targets run. It is called once without a package, to see the error, and once with one.
TEST_F(BSDPortsPorts, BeforeInstallRunsTheBasePortsTargets) {
    host.addSubdirMakefile("/usr/ports/quellit");
    host.addPort("quellit/nvo-base");
    auto base = std::make_shared<VnComponent>(product.build(), "base", "Base", "", std::vector<std::vector<std::string>>{});
    // The test keeps its own pointer to the component, so the package can be added after the
    // configurator was built.
    components.nodes.push_back(base);
    auto ports = configurator();
    const error e = testutil::raisedError([&] { ports->doBeforeInstall(); });
    EXPECT_EQ(testutil::codesOf(e), "(0,0,0,0)");
    EXPECT_EQ(e.text(), "Main component is empty!\n");

    PkgPackage package("nvo-base", "1.0");
    package.setFileName("quellit/nvo-base");
    // The component stores a plain pointer to a local object, so it does not keep the package
    // alive.
    base->packages.push_back(&package);
    testutil::LogCapture log(0);
    ports->doBeforeInstall();
    // The product's ports are cleaned first, then conflicts are removed, then the system packages
    // are updated. A single make clean in the log shows that the call that raised had not run it.
    EXPECT_EQ(portstest::toolsRun(host), (Texts{"make clean", "make all-conflicts", "all-conflicts: nvo-base-1.0",
                                                "make product-pre-cmd", "product-pre-cmd: nvo-base-1.0"}));
    EXPECT_EQ(log.text(), "Cleaning up the product ports... done\nRemoving conflicting packages...\n"
                          "Update system packages (it can take a long time)...\n");
    // The component is also held by the fixture and outlives the local package, so the pointer is
    // taken out before the package is destroyed.
    base->packages.clear();
}

}  // namespace bsdportsportsfreebsdsandboxtest
