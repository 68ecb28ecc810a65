#ifndef VN_TESTS_CONFIGURATORS_BSDPORTSPRODUCT_H
#define VN_TESTS_CONFIGURATORS_BSDPORTSPRODUCT_H

// FreeBSD sandbox tests of the ports configurator's deployment, sequences and port operations: a
// product update source on the local disk with one FreeBSD build, and the runs over it.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/Build.h"
#include "catalogue/BuildInfFile.h"
#include "common/ShellQuote.h"
#include "components/SourceManager.h"
#include "configurators/BSDPortsRun.h"
#include "configurators/PortsConfiguratorHost.h"
#include "configurators/PortsSettings.h"
#include "packages/Repository.h"
#include "sources/FileFetcher.h"
#include "support/EnglishTest.h"
#include "support/FreeBsdHost.h"
#include "support/FreeBsdSource.h"
#include "support/TestUtil.h"

namespace portstest {

// The working directory changed to `dir` while it lives (the configurator writes a file there).
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& dir) {
        char* now = ::getcwd(nullptr, 0);
        old = now ? now : "/";
        std::free(now);
        if (::chdir(dir.c_str()) != 0) ADD_FAILURE() << "chdir " << dir;
    }
    ~ScopedCwd() {
        if (::chdir(old.c_str()) != 0) ADD_FAILURE() << "chdir back to " << old;
    }
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;

private:
    std::string old;
};

// "tarnix/ports.inf3" below root(): a FreeBSD build (ports directory "ports", updates
// directory "updates") whose description names the ports date, the product ports archives,
// the packages to remove before preparing the ports and one port's options. Each archive (a
// file in tarnix/ports/) holds the product's ports at version 1.0 and the templates, as
// testutil::ProductPortsArchive writes them; its supfile template ends with "ports-all".
struct ProductDescription {
    std::string portsDate = "20090501";
    std::vector<std::string> archives = {"prod-a.tgz", "prod-b.tgz"};
    std::vector<std::string> forceRemove = {"old-tool-1.0", "legacy-lib-2.1"};
};

class ProductSource {
public:
    typedef ProductDescription Description;

    explicit ProductSource(testutil::FreeBsdHost&, const Description& d = Description()) : description(d) {
        std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<build os_name=\"FreeBSD\" os_vendor=\"FreeBSD\" os_version=\"7.2\" os_arch=\"i386\" environment=\"\"\n"
            "       build_dir=\"ports\">\n"
            "  <product id=\"tarnix\"><release id=\"P1\" name=\"Tarnix P1\" version=\"9.5\"/></product>\n"
            "  <component name=\"base\" description=\"Base system\">\n"
            "    <keypackages><keypackage name=\"nvo-base\"/></keypackages>\n"
            "  </component>\n"
            "  <updates updates_dir=\"updates\">\n"
            "    <package name=\"www/apache22\"><option name=\"SSL\" value=\"on\"/></package>\n"
            "  </updates>\n"
            "  <force_remove_packages>\n";
        for (const std::string& name : d.forceRemove) text += "    <package name=\"" + name + "\"/>\n";
        text += "  </force_remove_packages>\n  <ports freebsd-ports-date=\"" + d.portsDate + "\">\n";
        for (const std::string& a : d.archives) text += "    <archive filename=\"" + a + "\"/>\n";
        text += "  </ports>\n</build>\n";
        std::filesystem::create_directories(dir / "tarnix/ports");
        std::filesystem::create_directories(dir / "tarnix/updates");
        testutil::writeFile(dir / "tarnix/ports.inf3", text);
        const std::string archive = target / "product.tgz";
        testutil::ProductPortsArchive ports;
        ports.supfileTemplate += "ports-all\n";
        ports.write(archive);
        for (const std::string& a : d.archives)
            std::filesystem::copy_file(archive, archivePath(a), std::filesystem::copy_options::overwrite_existing);
    }

    std::string root() const { return dir.path(); }
    std::string archivePath(const std::string& name) const { return dir / ("tarnix/ports/" + name); }
    // The run's fetcher for this source, served from `url` (a directory URL ending in '/', or
    // "" for the local disk).
    FileFetcher fetcher(const std::string& url = std::string()) const {
        return FileFetcher((url.empty() ? root() + "/" : url) + "products.inf3", target / "fetched");
    }

    // The build with its parsed description, as build loading leaves it.
    std::shared_ptr<Build> build() const {
        const std::string config = "tarnix/ports.inf3";
        auto parsed = std::make_shared<BuildInfFile>(dir / config, config);
        auto made = std::make_shared<Build>(nullptr, parsed->os_name, parsed->os_vendor, parsed->os_version,
                                            parsed->os_arch, parsed->os_release_name, parsed->environment, config,
                                            "");
        made->base_dir = "tarnix";
        made->description = parsed;
        return made;
    }

    // The sources of a run over this source, with what build loading records for the whole
    // run: the names to remove, the ports options and the system ports archive `snapshot`.
    void addTo(SourceManager& sources, const FileFetcher& runFetcher, const std::string& snapshot) const {
        const std::shared_ptr<Build> b = build();
        sources.addBuildSources(runFetcher, b);
        for (const std::string& name : b->description->force_remove_packages)
            addUniqueName(sources.buildData->forceRemovePackages, name);
        for (const auto& port : b->description->update_package_options)
            sources.mergePortOptions(port.first, port.second);
        sources.setPortsArchive(snapshot, b->description->ports_date);
        builds.push_back(b);
    }

    Description description;

private:
    testutil::TempDir dir;
    testutil::TempDir target;
    mutable std::vector<std::shared_ptr<Build>> builds;
};

// The tests of the configurator over a ProductSource: our FreeBSD host, the product, and the
// installed packages and sources of the run of the configurator last made. The working
// directory is a private one (the product deployment writes its names file there).
class ProductRunTest : public testutil::EnglishTest {
protected:
    ProductRunTest() : workDir(work.path()) {}

    // The configurator of a new run over the installed `packages`: its sources over the
    // product, fetched through `fetcher`, with the system ports snapshot at `snapshot`.
    std::unique_ptr<testutil::PortsUnderTest> newConfigurator(const std::string& snapshot, const FileFetcher& fetcher,
                                                              const PortsSettings& settings = portsSettings(),
                                                              const std::vector<std::string>& packages = {},
                                                              ComponentManager* components = nullptr) {
        sources.reset();
        installed.reset(new InstalledPackages(host, packages));
        sources.reset(new SourceManager(installed->repository));
        product.addTo(*sources, fetcher, snapshot);
        return std::unique_ptr<testutil::PortsUnderTest>(
            new testutil::PortsUnderTest(installed->repository, sources.get(), settings, components, fetcher));
    }

    testutil::FreeBsdHost host;
    ProductSource product{host};
    std::unique_ptr<InstalledPackages> installed;
    std::unique_ptr<SourceManager> sources;
    testutil::TempDir work;
    ScopedCwd workDir;
};

}  // namespace portstest

#endif
