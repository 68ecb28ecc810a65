// An installation stopped from the web pages while dpkg works: the real program in web mode
// over the update source's slowfix, whose package's preinst works until the test lets it go
// and whose component's POST action appends a line to a file; apt-get and dpkg in the namespace
// helper; headless Chromium through the pages (tests/webui/browser/stopped_install.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/SlowFixture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "webui/WebWizardHarness.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace stoppedinstall {

namespace fs = std::filesystem;

using testutil::slowfix::postActionDone;
using testutil::slowfix::preinstRelease;
using testutil::slowfix::preinstStarted;
using webwizard::address;
using webwizard::allObserved;
using webwizard::contains;
using webwizard::observed;
using webwizard::WizardProgram;

const std::string record = "/root/.vantrell/owed-setup.xml";

// While dpkg runs slowfix's preinst, a page on another port of the host loads /cancel.html as a
// picture with the administrator's cookie: the installation goes on. /cancel.html typed into
// the wizard's tab stops it: dpkg completes the package, the run ends stopped and leaves the
// set-up owed. The browser goes on as the pages send it: the progress page, which tells the
// stop as a stop (no failure mark, no error note), then, with its OK button, the summary, whose
// catalogue load does the owed set-up. The summary says that the installation was stopped,
// above what that set-up did, and says it once.
TEST(WebWizardStoppedInstall, TheSummarySaysTheInstallationWasStoppedAboveTheSetUpThatFollows) {
    webwizard::WizardHost host;
    host.prepare(testutil::updateSource(), "tarnix/debian12/apt/key.gpg");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (const std::string& gone : {preinstStarted, preinstRelease, postActionDone, record}) fs::remove(gone);
    const std::string shots = webwizard::artifactsDirectory("web-wizard-stopped-install");
    testutil::TempDir target, start;
    WizardProgram program({"--web-interface", "--with-ssl", "--disable-browser", "--source",
                           host.server->url("products-web.inf3"), "--target", target.path()},
                          {}, start.path());
    ASSERT_TRUE(contains(program.waitForAddress(60), ":8447/")) << program.diagnostics();
    const testutil::RunResult r = webwizard::runBrowserScript(
        "stopped_install.py",
        {address, host.password, shots, "slowfix", preinstStarted, preinstRelease, webwizard::logPath});
    // The preinst ends whatever the script met.
    testutil::writeFile(preinstRelease, "");
    ASSERT_EQ(r.status, 0) << r.out << r.err << program.diagnostics();
    const std::string& out = r.out;

    EXPECT_EQ(observed(out, "other service refused"), "yes") << out << program.diagnostics();
    EXPECT_EQ(observed(out, "stop after the other service"), "no") << out << program.diagnostics();
    EXPECT_EQ(observed(out, "stop waited for dpkg"), "yes") << out << program.diagnostics();
    EXPECT_EQ(observed(out, "progress error note"), "none") << out;
    EXPECT_EQ(observed(out, "progress stopped note"), "block") << out;
    EXPECT_EQ(observed(out, "progress stopped text"), "The installation was stopped before it was complete.") << out;
    // The log of the stopped installation is offered as a failure's is.
    EXPECT_EQ(observed(out, "progress stopped log link"), "log.html Download error log") << out;
    EXPECT_EQ(observed(out, "progress row notes"), "") << out;
    EXPECT_EQ(allObserved(out, "summary warning"),
              "The installation was stopped before it was complete.\n"
              "Setting up Slow fixture 1.0, whose packages an earlier run installed but did not set up.\n"
              "The set-up of Slow fixture 1.0 is done.\n")
        << out << program.diagnostics();
    EXPECT_EQ(allObserved(out, "summary error"), "") << out;
    EXPECT_EQ(allObserved(out, "summary again warning"), "") << out;
    EXPECT_EQ(observed(out, "severe"), "[]") << out;
    // The set-up ran once, and nothing of it is owed any more.
    EXPECT_EQ(testutil::readFile(postActionDone), "post\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}${Version}' vantrell-fixture-slow").out,
              "ii 1.0-1");
    EXPECT_EQ(program.interrupt(10), 1) << program.diagnostics();
}

}  // namespace stoppedinstall
