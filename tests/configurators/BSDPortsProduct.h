#ifndef VN_TESTS_CONFIGURATORS_BSDPORTSPRODUCT_H
#define VN_TESTS_CONFIGURATORS_BSDPORTSPRODUCT_H

// FreeBSD sandbox tests of the ports configurator's deployment and sequences: a product update
// source on the local disk with one FreeBSD build, and the run's sources over it.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/Build.h"
#include "catalogue/BuildInfFile.h"
#include "common/ShellQuote.h"
#include "components/SourceManager.h"
#include "packages/Repository.h"
#include "sources/FileFetcher.h"
#include "support/FreeBsdHost.h"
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
// file in tarnix/ports/) holds the category quellit (its Makefile and the ports nvo-base,
// nvo-web and ports-common) and the templates: make.conf and tarnix.install.mk as
// FreeBsdHost::templateText gives them, a supfile template and a pkgtools.conf template with
// their placeholders.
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
        testutil::mustRun("mkdir -p " + shellQuote(dir / "tarnix/ports") + " " + shellQuote(dir / "tarnix/updates"));
        testutil::writeFile(dir / "tarnix/ports.inf3", text);
        const std::string archive = productArchive();
        for (const std::string& a : d.archives)
            testutil::mustRun("cp " + shellQuote(archive) + " " + shellQuote(archivePath(a)));
    }

    static std::string supfileTemplate() {
        return "*default host=@@HOST@@\n*default prefix=@@PREFIX@@\n*default date=@@DATE@@\nports-all\n";
    }
    static std::string pkgtoolsTemplate() {
        return "module PkgConfig\n  # TARNIX_VANTRELL_INSERT_POINT_FOR_PKG_SITES_ARRAY\nend\n";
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
    std::string productArchive() const {
        const std::string stage = target / "stage";
        const auto put = [&](const std::string& path, const std::string& text) {
            testutil::mustRun("mkdir -p " + shellQuote(stage + "/" + path.substr(0, path.rfind('/'))));
            testutil::writeFile(stage + "/" + path, text);
        };
        put("ports/quellit/Makefile", ".include <vn.subdir.mk>\n");
        for (const char* port : {"nvo-base", "nvo-web", "ports-common"})
            put(std::string("ports/quellit/") + port + "/Makefile",
                testutil::FreeBsdHost::revisionTag(std::string("quellit/") + port) + "\nPORTNAME=\t" + port +
                    "\nPORTVERSION=\t1.0\n.include <vn.port.mk>\n");
        put("local/etc/make.conf", testutil::FreeBsdHost::templateText("/local/etc/make.conf"));
        put("share/mk/tarnix.install.mk", testutil::FreeBsdHost::templateText("/share/mk/tarnix.install.mk"));
        put("local/etc/supfile.templ", supfileTemplate());
        put("local/etc/pkgtools.conf.templ", pkgtoolsTemplate());
        const std::string archive = target / "product.tgz";
        testutil::mustRun("tar czf " + shellQuote(archive) + " -C " + shellQuote(stage) + " ports local share");
        return archive;
    }

    testutil::TempDir dir;
    testutil::TempDir target;
    mutable std::vector<std::shared_ptr<Build>> builds;
};

}  // namespace portstest

#endif
