// The console wizard's ports step on our FreeBSD host, with scripted pages over the real
// managers and the real ports configurator: the FreeBSD build of the generated update source,
// served (its product ports archive and the system ports snapshot), the stand-in tools of
// tests/support/freebsd.
#include <unistd.h>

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
#include "support/UpdateSource.h"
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

void selectTarnix(Dialog& page) { static_cast<DlgReleases&>(page).buildManager->selectRelease("tarnix", "tarnix-10.1"); }

class TextWizardFreeBSDPorts : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        testutil::resolveThisHost();
    }

    // In the child: our FreeBSD host declared and the settings built, in a working directory of
    // its own (the ports configurator leaves a file there).
    void start() {
        if (::chdir(workDir.path().c_str()) != 0) ADD_FAILURE() << "chdir";
        Opsys::override_os_name = "FreeBSD";
        Opsys::override_os_vendor = "FreeBSD";
        Opsys::override_os_version = "7.2";
        Opsys::override_os_arch = "i386";
        testutil::startWith({"--source", server.url("products-freebsd.inf3"), "--target", target.path()}, false);
    }

    FreeBsdHost host;
    testutil::HttpServer server{testutil::updateSource()};
    testutil::TempDir target;
    testutil::TempDir workDir;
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
