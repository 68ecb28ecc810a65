#ifndef VN_TESTS_SUPPORT_FREEBSDSOURCE_H
#define VN_TESTS_SUPPORT_FREEBSDSOURCE_H

// An update source for FreeBSD sandbox tests (*FreeBsdSandboxTest.cpp) that run the whole
// program or wizard against our FreeBSD host.

#include <string>

#include "common/ShellQuote.h"
#include "support/FreeBsdHost.h"
#include "support/TestUtil.h"

namespace testutil {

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
        productArchive(build + "/ports/product.tgz");
    }

    std::string root() const { return dir.path(); }

private:
    void productArchive(const std::string& archive) {
        const std::string stage = dir / "stage";
        const auto put = [&](const std::string& path, const std::string& text) {
            testutil::mustRun("mkdir -p " + shellQuote(stage + "/" + path.substr(0, path.rfind('/'))));
            testutil::writeFile(stage + "/" + path, text);
        };
        put("ports/quellit/Makefile", ".include <vn.subdir.mk>\n");
        for (const char* port : {"nvo-base", "nvo-web", "ports-common"})
            put(std::string("ports/quellit/") + port + "/Makefile",
                FreeBsdHost::revisionTag(std::string("quellit/") + port) + "\nPORTNAME=\t" + port +
                    "\nPORTVERSION=\t10.1\n" + (std::string(port) == "nvo-base" ? "VN_HAS_QL=\tyes\n" : "") +
                    ".include <vn.port.mk>\n");
        put("local/etc/make.conf", FreeBsdHost::templateText("/local/etc/make.conf"));
        put("share/mk/tarnix.install.mk", FreeBsdHost::templateText("/share/mk/tarnix.install.mk"));
        put("local/etc/supfile.templ", "*default host=@@HOST@@\n*default prefix=@@PREFIX@@\n*default date=@@DATE@@\n");
        put("local/etc/pkgtools.conf.templ", "module PkgConfig\n  # TARNIX_VANTRELL_INSERT_POINT_FOR_PKG_SITES_ARRAY\nend\n");
        testutil::mustRun("tar czf " + shellQuote(archive) + " -C " + shellQuote(stage) + " ports local share && rm -rf " +
                          shellQuote(stage));
    }

    testutil::TempDir dir;
};

}  // namespace testutil

#endif
