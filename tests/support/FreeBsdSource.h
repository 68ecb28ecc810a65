#ifndef VN_TESTS_SUPPORT_FREEBSDSOURCE_H
#define VN_TESTS_SUPPORT_FREEBSDSOURCE_H

// An update source for FreeBSD sandbox tests (*FreeBsdSandboxTest.cpp) that run the whole
// program or wizard against our FreeBSD host.

#include <string>

#include "common/ShellQuote.h"
#include "support/FreeBsdHost.h"
#include "support/TestUtil.h"

namespace testutil {

// The product's own ports archive as a release ships it: the category quellit (its Makefile
// and the ports nvo-base, nvo-web and ports-common at `portVersion`, nvo-base's Makefile with
// `baseLines` added) and beside "ports" the templates: make.conf and tarnix.install.mk as
// FreeBsdHost::templateText gives them, the supfile template `supfileTemplate` and a
// pkgtools.conf template with its insert point.
struct ProductPortsArchive {
    std::string portVersion = "1.0";
    std::string baseLines;
    std::string supfileTemplate = "*default host=@@HOST@@\n*default prefix=@@PREFIX@@\n*default date=@@DATE@@\n";

    static std::string pkgtoolsTemplate() {
        return "module PkgConfig\n  # TARNIX_VANTRELL_INSERT_POINT_FOR_PKG_SITES_ARRAY\nend\n";
    }

    // Writes the .tgz as `archive`.
    void write(const std::string& archive) const {
        const TempDir stage;
        const auto put = [&](const std::string& path, const std::string& text) {
            mustRun("mkdir -p " + shellQuote(stage / path.substr(0, path.rfind('/'))));
            writeFile(stage / path, text);
        };
        put("ports/quellit/Makefile", ".include <vn.subdir.mk>\n");
        for (const std::string port : {"nvo-base", "nvo-web", "ports-common"})
            put("ports/quellit/" + port + "/Makefile", FreeBsdHost::revisionTag("quellit/" + port) + "\nPORTNAME=\t" +
                                                           port + "\nPORTVERSION=\t" + portVersion + "\n" +
                                                           (port == "nvo-base" ? baseLines : std::string()) +
                                                           ".include <vn.port.mk>\n");
        put("local/etc/make.conf", FreeBsdHost::templateText("/local/etc/make.conf"));
        put("share/mk/tarnix.install.mk", FreeBsdHost::templateText("/share/mk/tarnix.install.mk"));
        put("local/etc/supfile.templ", supfileTemplate);
        put("local/etc/pkgtools.conf.templ", pkgtoolsTemplate());
        mustRun("tar czf " + shellQuote(archive) + " -C " + shellQuote(stage.path()) + " ports local share");
    }
};

inline std::string portPackage(const std::string& port) {
    return "<package name=\"" + port + "\" file=\"quellit/" + port +
           "\" version=\"10.1\" release=\"\" arch=\"i386\" md5=\"\" size=\"0\" buildtime=\"1288960496\"/>";
}

// An update source with the release tarnix-10.1 for FreeBSD 7.2 i386 (its ports at version 10.1,
// so an installed product reads as that release): the components base and
// web (product ports), the product ports archive, an updates directory without packages and,
// where build loading looks for it, the system ports snapshot.
class FreeBsdSource {
public:
    explicit FreeBsdSource(FreeBsdHost& host) {
        const std::string build = dir / "tarnix/freebsd72";
        testutil::mustRun("mkdir -p " + shellQuote(build + "/ports") + " " + shellQuote(build + "/updates/packages/All"));
        testutil::writeFile(dir / "products.inf3",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vendors><vendor><products>\n"
                            "  <product id=\"tarnix\" name=\"Tarnix\" reference=\"tarnix/product.inf3\"/>\n"
                            "</products></vendor></vendors>\n");
        testutil::writeFile(dir / "tarnix/product.inf3",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<product id=\"tarnix\">\n"
                            "  <keypackages><keypackage>nvo-base</keypackage></keypackages>\n"
                            "  <release id=\"tarnix-10.1\" name=\"Tarnix 10.1\" version=\"10.1\" "
                            "upgrade_allowed_from=\"9.0\">\n"
                            "    <build os_name=\"FreeBSD\" os_vendor=\"FreeBSD\" os_version=\"7.2\" os_arch=\"i386\" "
                            "config=\"freebsd72/build.inf3\"/>\n"
                            "  </release>\n</product>\n");
        testutil::writeFile(
            build + "/build.inf3",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<build os_name=\"FreeBSD\" os_vendor=\"FreeBSD\" os_version=\"7.2\" os_arch=\"i386\" environment=\"\" "
            "build_dir=\"ports\">\n"
            "  <product id=\"tarnix\">\n"
            "    <keypackages><keypackage>nvo-base</keypackage></keypackages>\n"
            "    <release id=\"tarnix-10.1\" name=\"Tarnix 10.1\" version=\"10.1\" upgrade_allowed_from=\"9.0\"/>\n"
            "  </product>\n"
            "  <component name=\"base\" description=\"Base of the product\">\n"
            "    <keypackages><keypackage name=\"nvo-base\"/></keypackages>\n    " +
                portPackage("nvo-base") +
                "\n  </component>\n"
                "  <component name=\"web\" description=\"Web pages\">\n"
                "    <requires>base</requires>\n    " +
                portPackage("nvo-web") +
                "\n  </component>\n"
                "  <updates updates_dir=\"updates\"></updates>\n"
                "  <ports freebsd-ports-date=\"20090501\"><archive filename=\"product.tgz\"/></ports>\n"
                "</build>\n");
        testutil::mustRun("cp " + shellQuote(host.systemPortsArchive("snapshot.tgz")) +
                          " " + shellQuote(build + "/updates/ports.tgz"));
        ProductPortsArchive archive;
        archive.portVersion = "10.1";
        archive.baseLines = "VN_HAS_QL=\tyes\n";
        archive.write(build + "/ports/product.tgz");
    }

    std::string root() const { return dir.path(); }

private:
    testutil::TempDir dir;
};

}  // namespace testutil

#endif
