// The ports installer over the whole road of a run, without the driver: the FreeBSD build of
// the generated update source read over HTTP from 127.0.0.1 on a host declared FreeBSD 7.2
// i386, the installed packages from /var/db/pkg, build loading and installed-state detection;
// then the configurator and the installer that the factories pick for the host, the ports tree
// deployed, the selection resolved against the ports index and built by the stand-in tools of
// tests/support/freebsd; and the same road again over the changed host.
#include "installers/InstallPkg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/BuildManager.h"
#include "common/Opsys.h"
#include "common/error.h"
#include "components/BuildLoading.h"
#include "components/ComponentManager.h"
#include "components/VnComponent.h"
#include "configurators/BSDPortsConfigurator.h"
#include "configurators/BSDPortsProduct.h"
#include "configurators/PortsConfiguratorHost.h"
#include "drivers/BackendFactories.h"
#include "installers/InstallOptions.h"
#include "packages/Package.h"
#include "packages/Repository.h"
#include "settings/Options.h"
#include "sources/FileFetcher.h"
#include "sources/SourceSysPkg.h"
#include "support/ComponentLookup.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/FreeBsdHost.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"

namespace {

typedef std::vector<std::string> Texts;

const std::string list = "products-freebsd.inf3";

Texts namesAndKinds(const cpkgs_t& packages) {
    Texts out;
    for (const Package* p : packages) out.push_back(p->getName() + std::string(" ") + static_cast<char>(p->getType()));
    return out;
}

// One run's holders, as the driver keeps them: the installed packages read by the pkg_info
// reader, the catalogue read from `url` and checked against them, Tarnix 10.1 loaded and
// committed, every component's installed state detected; then the configurator and the
// installer of the host. The members go in reverse order.
class Road {
public:
    Road(const std::string& url, const std::string& target) {
        installed.reset(new SourceSysPkg(&repo));
        repo.getBriefInfo();
        FileFetcher fetcher(url + list, target);
        fetcher.quiet = true;
        catalogue.reset(new BuildManager(&fetcher, list));
        catalogue->checkInstallationState(&repo);
        catalogue->deselectAll();
        catalogue->selectRelease("tarnix", "tarnix-10.1");
        run.reset(new testutil::LoadRun(repo, url, target));
        run->loadSelected(*catalogue, repo);
        configurator = createSystemConfigurator(&repo, &run->fetcher, url + list, &run->components, PortsSettings(),
                                                &run->sources);
    }
    ~Road() {
        installer.reset();
        configurator.reset();
    }

    // Everything the tree offers, then what the selection needs.
    void selectAll() {
        ComponentManager& tree = run->components;
        ComponentManager::selectAll(tree.nodes.begin(), tree.nodes.end(), true, "");
        ComponentManager::MarkNeedForChecked need(&tree);
        tree.visit(need);
    }

    Installer& makeInstaller() {
        installer = createInstaller(&repo, &run->components, configurator.get(), &run->sources);
        return *installer;
    }

    VnComponent& component(const std::string& name) { return testutil::componentNamed(run->components, name); }

    Repository repo;
    std::unique_ptr<SourceSysPkg> installed;
    std::unique_ptr<BuildManager> catalogue;
    std::unique_ptr<testutil::LoadRun> run;
    std::unique_ptr<SystemSpecificConfigurator> configurator;
    std::unique_ptr<Installer> installer;
};

class InstallPkgRoad : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        Opsys::override_os_name = "FreeBSD";
        Opsys::override_os_vendor = "FreeBSD";
        Opsys::override_os_version = "7.2";
        Opsys::override_os_arch = "i386";
        const Opsys declared;
        if (declared.os_vendor() != "FreeBSD" || declared.version() != "7.2" || declared.arch() != "i386")
            FAIL() << "the host was detected before this test could declare it";
        installertest::plainOptions();
        Options::instance().workMode = Options::CommandLine;
        server.reset(new testutil::HttpServer(testutil::updateSource()));
    }
    void TearDown() override {
        server.reset();
        Opsys::override_os_name.clear();
        Opsys::override_os_vendor.clear();
        Opsys::override_os_version.clear();
        Opsys::override_os_arch.clear();
        testutil::EnglishTest::TearDown();
    }

    std::unique_ptr<Road> road() {
        testutil::LogCapture log(3);
        try {
            return std::unique_ptr<Road>(new Road(server->url(), target / "download"));
        } catch (const error& e) {
            ADD_FAILURE() << e.text() << log.text();
            throw;
        }
    }

    testutil::FreeBsdHost host;
    testutil::TempDir target;
    // The product ports deployment writes its names file into the working directory.
    testutil::TempDir work;
    portstest::ScopedCwd workDir{work.path()};
    std::unique_ptr<testutil::HttpServer> server;
};

TEST_F(InstallPkgRoad, BuildsTheSelectionFromTheDeployedTreeThenFindsItInstalled) {
    {
        std::unique_ptr<Road> first = road();
        ASSERT_TRUE(dynamic_cast<BSDPortsConfigurator*>(first->configurator.get()));
        first->selectAll();
        first->configurator->configure();
        Installer& installer = first->makeInstaller();
        ASSERT_TRUE(dynamic_cast<InstallPkg*>(&installer));
        testutil::LogCapture log(2);
        const cpkgs_t resolved = installer.resolveAll();
        EXPECT_EQ(namesAndKinds(resolved), (Texts{"nvo-base b", "nvo-web b", "apache b"})) << log.text();
        try {
            installer.install(false);
        } catch (const error& e) {
            ADD_FAILURE() << e.text() << log.text();
        }
        const Texts tools = portstest::toolsRun(host);
        Texts built;
        for (const std::string& line : tools)
            if (line.compare(0, 12, "ql-install: ") == 0) built.push_back(line.substr(12));
        EXPECT_EQ(built, (Texts{"nvo-base-10.1", "nvo-web-10.1", "apache-2.2.17"})) << log.text();
    }
    EXPECT_EQ(testutil::shell("ls /var/db/pkg | grep -v -e ^perl -e ^ruby -e ^db41 -e ^portupgrade -e ^cvsup").out,
              "apache-2.2.17\nnvo-base-10.1\nnvo-web-10.1\nports-common-10.1\n")
        << "the selection, and the product's common port that the configurator puts in";

    std::unique_ptr<Road> second = road();
    for (const char* name : {"base", "web"})
        EXPECT_EQ(second->component(name).getInstalledVersion(), "10.1-0") << name;
}

}  // namespace
