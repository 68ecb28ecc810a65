// The console wizard's ports step on our FreeBSD host, with scripted pages over the real
// managers and the real ports configurator: a served update source with one FreeBSD build
// (its product ports archive and the system ports snapshot), the stand-in tools of
// tests/support/freebsd.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Opsys.h"
#include "common/ShellQuote.h"
#include "support/EnglishTest.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/FreeBsdHost.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "wizard/DlgFreeBSDPorts.h"
#include "wizard/DlgReleases.h"
#include "wizard/ScriptedDlgMaker.h"
#include "wizard/ScriptedWizardRun.h"

namespace {

using testutil::FreeBsdHost;
using testutil::ScriptedDlgMaker;
typedef ScriptedDlgMaker::Step Step;

const int next = PageResult::next, previous = PageResult::previous, quit = PageResult::quit;

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

std::string portPackage(const std::string& port) {
    return "<package name=\"" + port + "\" file=\"quellit/" + port +
           "\" version=\"1.0\" release=\"\" arch=\"i386\" md5=\"\" size=\"0\" buildtime=\"1288960496\"/>";
}

// An update source with the release tarnix-10.1 for FreeBSD 7.2 i386: the components base and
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
                    "\nPORTVERSION=\t1.0\n" + (std::string(port) == "nvo-base" ? "VN_HAS_QL=\tyes\n" : "") +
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

void selectTarnix(Dialog& page) { static_cast<DlgReleases&>(page).buildManager->selectRelease("tarnix", "tarnix-10.1"); }

class TextWizardFreeBSDPorts : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        testutil::resolveThisHost();
    }

    // In the child: our FreeBSD host declared and the settings built.
    void start() {
        Opsys::override_os_name = "FreeBSD";
        Opsys::override_os_vendor = "FreeBSD";
        Opsys::override_os_version = "7.2";
        Opsys::override_os_arch = "i386";
        testutil::startWith({"--source", server.url(), "--target", target.path()}, false);
    }

    FreeBsdHost host;
    FreeBsdSource source{host};
    testutil::HttpServer server{source.root()};
    testutil::TempDir target;
};

// Back from the installation types to the ports page and on with other distfile sites: the
// configurator configured with the old sites puts the host back and a new one is configured
// with the new ones. Going on unchanged configures nothing again.
TEST_F(TextWizardFreeBSDPorts, ChangedPortsSettingsOnAReturnConfigureANewConfigurator) {
    const std::string out = testutil::inChild([&] {
        start();
        testutil::LogCapture log(2);
        const auto distfiles = [](Dialog& p) { static_cast<DlgFreeBSDPorts&>(p).distfiles = "http://mirror.example/d"; };
        ScriptedDlgMaker maker({{"Hello", next, nullptr},
                                {"Source", next, nullptr},
                                {"Proxy", next, nullptr},
                                {"Releases", next, selectTarnix},
                                {"FreeBSDPorts", next, nullptr},
                                {"InstTypes", previous, nullptr},
                                {"FreeBSDPorts", next, distfiles},
                                {"InstTypes", previous, nullptr},
                                {"FreeBSDPorts", next, nullptr},
                                {"InstTypes", quit, nullptr}});
        std::string result = testutil::runWizard(maker);
        const std::string text = log.text();
        result += "page lines: " + std::to_string(count(text, "Ports configuration page: ")) + "\n";
        result += "configured with the new sites: " +
                  std::to_string(count(text, "Ports configuration page: ports_tarball=" +
                                                  server.url("tarnix/freebsd72/updates/ports.tgz") +
                                                  ", distfiles=http://mirror.example/d, cvsup_file=\n")) +
                  "\n";
        result += "internal error: " + std::to_string(count(text, "internal error")) + "\n";
        return result;
    });
    EXPECT_EQ(out,
              "create Hello\nrun Hello -> 200\ncreate Source\nrun Source -> 200\ncreate Proxy\nrun Proxy -> 200\n"
              "create Releases\nrun Releases -> 200\ncreate FreeBSDPorts\nrun FreeBSDPorts -> 200\n"
              "create InstTypes\nrun InstTypes -> 201\nrun FreeBSDPorts -> 200\ncreate InstTypes\n"
              "run InstTypes -> 201\nrun FreeBSDPorts -> 200\ncreate InstTypes\nrun InstTypes -> 202\nreturned\n"
              "page lines: 2\nconfigured with the new sites: 1\ninternal error: 0\n");
}

}  // namespace
