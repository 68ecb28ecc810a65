// An installation stopped from the web pages while dpkg works: the real program in web mode
// over the update source's slowfix, whose package's preinst works until the test lets it go
// and whose component's POST action appends a line to a file; apt-get and dpkg in the namespace
// helper; headless Chromium through the pages (tests/webui/browser/stopped_install.py and
// framed_progress.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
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
// The stop note's link: the log of the stopped installation is offered as a failure's is.
const std::string stoppedLogLink = "log.html Download error log";
// What the summary says after the stop, above the set-up that the stop left owed: after a stop
// in this web session it waits for the next installation the administrator starts.
const std::string summaryAfterTheStop =
    "The installation was stopped before it was complete.\n"
    "The set-up of Slow fixture 1.0 is not done yet: the installation was stopped before it was done. It stays "
    "owed: the next installation you start does it first.\n";

// The program in web mode over the update source, slowfix among its products, and a browser
// script run against it that installs slowfix.
class WebWizardStoppedInstall : public ::testing::Test {
protected:
    // The script's run into `r`, its pictures under the artifacts' `shotsName`; slowfix's preinst
    // is let go at the end, whatever the script met.
    void runScript(const std::string& script, const std::string& shotsName, testutil::RunResult& r) {
        host.prepare(testutil::updateSource(), "tarnix/debian12/apt/key.gpg");
        ASSERT_FALSE(HasFatalFailure());
        for (const std::string& gone : {preinstStarted, preinstRelease, postActionDone, record}) fs::remove(gone);
        const std::string shots = webwizard::artifactsDirectory(shotsName);
        program.reset(new WizardProgram({"--web-interface", "--with-ssl", "--disable-browser", "--source",
                                         host.server->url("products-web.inf3"), "--target", target.path()},
                                        {}, start.path()));
        ASSERT_TRUE(contains(program->waitForAddress(60), ":8447/")) << program->diagnostics();
        r = webwizard::runBrowserScript(
            script, {address, host.password, shots, "slowfix", preinstStarted, preinstRelease, webwizard::logPath});
        testutil::writeFile(preinstRelease, "");
    }

    webwizard::WizardHost host;
    testutil::TempDir target, start;
    std::unique_ptr<WizardProgram> program;
};

// While dpkg runs slowfix's preinst, a page on another port of the host loads /cancel.html as a
// picture with the administrator's cookie: the installation goes on. That page opens the
// progress page in a window of its own, which stays open and follows the installation from its
// own place in the log, taking no part of it from any other page. /cancel.html
// typed into the wizard's tab stops the installation: dpkg completes the package, the run ends
// stopped and leaves the set-up owed. The browser goes on as the pages send it: the progress
// page (the other window's page has not taken the end from it), which tells the stop as a stop
// (no failure mark, no error note), then, with its OK button, the summary, whose catalogue load
// leaves the owed set-up to the next installation. The summary says that the installation was
// stopped, above the set-up that stays owed, and says it once.
TEST_F(WebWizardStoppedInstall, TheSummarySaysTheInstallationWasStoppedAboveTheSetUpThatFollows) {
    testutil::RunResult r;
    ASSERT_NO_FATAL_FAILURE(runScript("stopped_install.py", "web-wizard-stopped-install", r));
    WizardProgram& program = *this->program;
    ASSERT_EQ(r.status, 0) << r.out << r.err << program.diagnostics();
    const std::string& out = r.out;

    EXPECT_EQ(observed(out, "other service refused"), "yes") << out << program.diagnostics();
    EXPECT_EQ(observed(out, "stop after the other service"), "no") << out << program.diagnostics();
    EXPECT_EQ(observed(out, "stop waited for dpkg"), "yes") << out << program.diagnostics();
    EXPECT_EQ(observed(out, "page after the cancel"), "/install_progress.html") << out;
    EXPECT_EQ(observed(out, "other window's placeless feed requests"), "0") << out;
    EXPECT_EQ(observed(out, "progress error note"), "none") << out;
    EXPECT_EQ(observed(out, "progress stopped note"), "block") << out;
    EXPECT_EQ(observed(out, "progress stopped text"), "The installation was stopped before it was complete.") << out;
    EXPECT_EQ(observed(out, "progress stopped log link"), stoppedLogLink) << out;
    EXPECT_EQ(observed(out, "progress row notes"), "") << out;
    EXPECT_EQ(allObserved(out, "summary warning"), summaryAfterTheStop) << out << program.diagnostics();
    EXPECT_EQ(allObserved(out, "summary error"), "") << out;
    EXPECT_EQ(allObserved(out, "summary again warning"), "") << out;
    EXPECT_EQ(observed(out, "severe"), "[]") << out;
    // The set-up has not run: it stays owed for the next installation.
    EXPECT_FALSE(fs::exists(postActionDone)) << testutil::readFile(postActionDone);
    EXPECT_TRUE(fs::exists(record));
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}${Version}' vantrell-fixture-slow").out,
              "ii 1.0-1");
    EXPECT_EQ(program.interrupt(10), 1) << program.diagnostics();
}

// A page on another port of the host holds the progress page in a frame while slowfix's preinst
// works, and opens it in a window of its own; it keeps both while the administrator's own
// progress page stops the installation; once the installation has ended, it frames the page
// again. The browser refuses both frames, and the window's page reads the output from its own
// place in it, so the administrator's page gets the whole output (the page loaded anew shows no
// line more), the stop note and its log link, and the summary that follows says that the
// installation was stopped.
TEST_F(WebWizardStoppedInstall, NoPageOfAnotherPortFramesTheProgressWhileTheInstallRunsOrAfterItsStop) {
    testutil::RunResult r;
    ASSERT_NO_FATAL_FAILURE(runScript("framed_progress.py", "web-wizard-framed-progress", r));
    WizardProgram& program = *this->program;
    ASSERT_EQ(r.status, 0) << r.out << r.err << program.diagnostics();
    const std::string& out = r.out;

    EXPECT_EQ(observed(out, "frame while running"), "refused") << out;
    EXPECT_EQ(observed(out, "frame after the stop"), "refused") << out;
    EXPECT_EQ(observed(out, "other window's placeless feed requests"), "0") << out;
    EXPECT_EQ(observed(out, "stop waited for dpkg"), "yes") << out << program.diagnostics();
    // The stop's own lines came while the other page was open.
    EXPECT_NE(observed(out, "lines after the stop"), "0") << out;
    EXPECT_EQ(observed(out, "whole output shown"), "yes") << out << program.diagnostics();
    EXPECT_EQ(observed(out, "stopped note"), "block") << out;
    EXPECT_EQ(observed(out, "stopped log link"), stoppedLogLink) << out;
    EXPECT_EQ(allObserved(out, "summary warning"), summaryAfterTheStop) << out << program.diagnostics();
    // The browser names the policy for each frame it refused; the wizard's pages met no error.
    EXPECT_EQ(observed(out, "refusals the browser names"), "2") << out;
    EXPECT_EQ(observed(out, "severe"), "[]") << out;
    EXPECT_EQ(program.interrupt(10), 1) << program.diagnostics();
}

}  // namespace stoppedinstall
