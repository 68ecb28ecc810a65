#ifndef VN_TESTS_CONFIGURATORS_BSDPORTSRUN_H
#define VN_TESTS_CONFIGURATORS_BSDPORTSRUN_H

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "components/SourceManager.h"
#include "components/SourceTree.h"
#include "configurators/BSDPortsConfigurator.h"
#include "packages/Repository.h"
#include "settings/Options.h"
#include "sources/FileFetcher.h"
#include "support/TestUtil.h"

namespace testutil {

// Sources without any build, for tests whose steps read none.
struct NoBuildSources {
    explicit NoBuildSources(Repository& repository) : noBuilds(repository) {}
    SourceManager noBuilds;
};

// The ports configurator with its state open to the tests. Without a source manager it gets
// one without builds (the configurator reads the builds' ports archive when it is made).
class PortsUnderTest : private NoBuildSources, public BSDPortsConfigurator {
public:
    PortsUnderTest(Repository& repository, SourceManager* sources, const PortsSettings& settings,
                   ComponentManager* components = nullptr,
                   const FileFetcher& fetcher = FileFetcher("/nonexistent/products.inf3", "/nonexistent/fetched"))
        : NoBuildSources(repository),
          BSDPortsConfigurator(&repository, components, settings, sources ? sources : &noBuilds, fetcher) {
        // The make queries of the construction are not what the tests look at.
        if (const char* log = std::getenv("VN_FREEBSD_LOG")) writeFile(log, "");
    }
    // The tests of single steps look at the host as the step left it: undoing runs at the
    // end only when a test asks for it.
    ~PortsUnderTest() override {
        if (!undoWhenGone) restored = true;
    }

    bool undoWhenGone = false;

    using BSDPortsConfigurator::cvsup_host;
    using BSDPortsConfigurator::distfiles;
    using BSDPortsConfigurator::doBeforeInstall;
    using BSDPortsConfigurator::doConfigure;
    using BSDPortsConfigurator::doGetPackage;
    using BSDPortsConfigurator::extracted_product;
    using BSDPortsConfigurator::fetched_distfiles;
    using BSDPortsConfigurator::ports_archive;
    using BSDPortsConfigurator::ports_extract_dir;
    using BSDPortsConfigurator::ports_tarball;
    using BSDPortsConfigurator::portsdir;
    using BSDPortsConfigurator::restored;
    using BSDPortsConfigurator::ports_common_reinstalled;
    using BSDPortsConfigurator::system_ports_current;
};

// What a FreeBSD run has besides the host: the package pool and the sources of two product
// builds, parsed from their descriptions (two "b" locations), and settings with /usr/ports as
// the ports directory.
struct PortsRun {
    PortsRun() : sources(repository) {
        sources.addBuildSources(tree.fetcher(), ports);
        sources.addBuildSources(tree.fetcher(), dist);
        settings.portsdir = "/usr/ports";
    }

    // MASTER_SITES as the run's two build sources give it.
    std::string masterSites() const {
        std::string out;
        for (const std::string& url : sources.getBuildSourceUrls()) out += url + "/distfiles/ ";
        return out;
    }

    std::unique_ptr<PortsUnderTest> configurator() {
        return std::unique_ptr<PortsUnderTest>(new PortsUnderTest(repository, &sources, settings));
    }

    SourceTree tree;
    std::shared_ptr<Build> ports = tree.build("tarnix/ports-a.inf3");
    std::shared_ptr<Build> dist = tree.build("tarnix/r2.inf3");
    Repository repository;
    SourceManager sources;
    PortsSettings settings;
};

// The run's settings, built in this (forked) process from an rc file holding `rcText`.
inline void settingsFromRcFile(const std::string& rcText) {
    static TempDir config;
    writeFile(config / ".vantrellrc", rcText);
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    static char program[] = "vantrell";
    static char* argv[] = {program, nullptr};
    commandLineArgs.argc = 1;
    commandLineArgs.argv = argv;
    Options::instance();
}

inline std::string modeOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return "missing";
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return text;
}

inline bool present(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace testutil

#endif
