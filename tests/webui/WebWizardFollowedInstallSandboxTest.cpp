// An installation followed from every page of the administrator's: the real program in web
// mode over the update source's slowfix, whose package's preinst works until the test lets it
// go; apt-get and dpkg in the namespace helper; headless Chromium through the pages
// (tests/webui/browser/follow_install.py), at the address the program announces: its host's
// name over plain HTTP, where the browser says nothing of where a request comes from, and over
// TLS.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "support/SlowFixture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "webui/WebWizardHarness.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace followedinstall {

namespace fs = std::filesystem;

using testutil::slowfix::preinstHold;
using testutil::slowfix::preinstRelease;
using testutil::slowfix::preinstStarted;
using webwizard::contains;
using webwizard::observed;
using webwizard::WizardProgram;

class WebWizardFollowedInstall : public ::testing::TestWithParam<bool> {
protected:
    bool tls() const { return GetParam(); }

    webwizard::WizardHost host;
    testutil::TempDir target, start;
};

// While dpkg runs slowfix's preinst, the progress page is open in the wizard's own tab, in a
// second tab at the same address, at "/" typed into a third, at its bookmarked address in a
// fourth, in a window that a page on another port of the host opens, and in a browser opened
// again with its restored session. Each follows the installation to its end: its row moves
// from the work to "Installed", its OK button shows, and it holds the whole output, none
// taken by another page. The other port's window reads from its own place too.
TEST_P(WebWizardFollowedInstall, EveryPageOfTheAdministratorsFollowsItToItsEnd) {
    host.prepare(testutil::updateSource(), "tarnix/debian12/apt/key.gpg");
    ASSERT_FALSE(HasFatalFailure());
    for (const std::string& gone : {preinstStarted, preinstRelease}) fs::remove(gone);
    testutil::writeFile(preinstHold, "");
    const std::string shots = webwizard::artifactsDirectory(std::string("web-wizard-followed-install-") +
                                                            (tls() ? "tls" : "plain-http"));
    WizardProgram program({"--web-interface", tls() ? "--with-ssl" : "--without-ssl", "--disable-browser", "--source",
                           host.server->url("products-web.inf3"), "--target", target.path()},
                          {}, start.path());
    const std::string announced = program.waitForAddress(60);
    ASSERT_TRUE(contains(announced, tls() ? "https://" : "http://")) << program.diagnostics();
    ASSERT_FALSE(contains(announced, "127.0.0.1")) << announced;
    const std::string base = announced.substr(0, announced.size() - (announced.back() == '/' ? 1 : 0));
    const testutil::RunResult r = webwizard::runBrowserScript(
        "follow_install.py", {base, host.password, shots, "slowfix", preinstStarted, preinstHold, preinstRelease});
    fs::remove(preinstHold);
    testutil::writeFile(preinstRelease, "");
    ASSERT_EQ(r.status, 0) << r.out << r.err << program.diagnostics();
    const std::string& out = r.out;

    EXPECT_EQ(observed(out, "not every page shows the end"), "(no \"not every page shows the end\" line)") << out;
    for (const char* page : {"wizard's tab", "second tab", "typed /", "bookmark", "other port's window",
                             "browser opened again"}) {
        SCOPED_TRACE(page);
        const std::string p = page;
        EXPECT_TRUE(std::regex_match(observed(out, p + " row"), std::regex("from (inprogress|progress|waiting) to ok")))
            << out;
        EXPECT_EQ(observed(out, p + " OK button"), "block") << out;
        std::smatch m;
        const std::string shown = observed(out, p + " lines");
        ASSERT_TRUE(std::regex_match(shown, m, std::regex("([0-9]+) of ([0-9]+)"))) << out;
        EXPECT_EQ(m[1].str(), m[2].str()) << out;
        EXPECT_NE(m[2].str(), "0") << out;
    }
    EXPECT_EQ(observed(out, "other port's window placeless feed requests"), "0") << out;
    EXPECT_EQ(observed(out, "severe"), "[]") << out;
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}${Version}' vantrell-fixture-slow").out, "ii 1.0-1");
    EXPECT_EQ(program.interrupt(10), 1) << program.diagnostics();
}

INSTANTIATE_TEST_SUITE_P(Schemes, WebWizardFollowedInstall, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tls" : "PlainHttp"; });

}  // namespace followedinstall
