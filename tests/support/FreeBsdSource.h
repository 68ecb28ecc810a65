#ifndef VN_TESTS_SUPPORT_FREEBSDSOURCE_H
#define VN_TESTS_SUPPORT_FREEBSDSOURCE_H

// The product ports archive of the FreeBSD sandbox tests (*FreeBsdSandboxTest.cpp). The tests
// of whole runs serve the FreeBSD build of the generated update source instead.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
            std::filesystem::create_directories(stage / path.substr(0, path.rfind('/')));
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
        const RunResult tar = run({"/bin/tar", "czf", archive, "-C", stage.path(), "ports", "local", "share"});
        ASSERT_EQ(tar.status, 0) << archive << "\n" << tar.out << tar.err;
    }
};

}  // namespace testutil

#endif
