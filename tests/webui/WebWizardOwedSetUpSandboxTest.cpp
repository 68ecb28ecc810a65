// An owed set-up on the web pages: the real program in web mode over the update source's
// slowfix, apt and dpkg in the namespace helper, headless Chromium through the pages
// (tests/webui/browser/owed_setup.py, past_bound.py).
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "common/ChildCommand.h"
#include "support/SlowFixture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "webui/WebWizardHarness.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace webowedsetup {

namespace fs = std::filesystem;

using webwizard::address;
using webwizard::allObserved;
using webwizard::contains;
using webwizard::observed;
using webwizard::WizardProgram;

const std::string record = "/root/.vantrell/owed-setup.xml";
const std::string ran = "/var/lib/vantrell-fixture/owed-failed";

// slowfix's package put in place by dpkg, and a record that owes the set-up of its release
// "Slow fixture 1.0": one execute action, `command` as the record's attribute holds it;
// `attributes` added to its release element.
void plantAnOwedSetUp(const std::string& command, const std::string& attributes = std::string()) {
    testutil::writeFile(testutil::slowfix::preinstRelease, "");
    const testutil::RunResult put = testutil::run(
        {"/usr/bin/dpkg", "-i", testutil::updateSource() + "/tarnix/debian12/apt/pool/main/vantrell-fixture-slow_1.0-1_all.deb"});
    ASSERT_EQ(put.status, 0) << put.out << put.err;
    fs::create_directories(fs::path(record).parent_path());
    ::chmod(fs::path(record).parent_path().c_str(), 0700);
    testutil::writeFile(record,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                        "<owed-setup>\n"
                        "  <release product=\"slowfix\" id=\"slowfix-1.0\" name=\"Slow fixture 1.0\" version=\"1.0\" "
                        "build=\"debian12/build.inf3\" run=\"earlier\"" + attributes + ">\n"
                        "    <package name=\"vantrell-fixture-slow\" version=\"1.0-1\"/>\n"
                        "    <action stage=\"execute\" sequence-order=\"0\" exec-cmd=\"" + command + "\"/>\n"
                        "  </release>\n"
                        "</owed-setup>\n");
    ::chmod(record.c_str(), 0600);
}

// The engine's catalogue load runs the owed set-up, whose command fails. The summary says so
// in its warning box, as the set-up's own lines are said, and keeps saying it however often it
// is loaded; the catalogue stays: the products are listed and can be installed, and the product
// selection page says it too. The command ran once.
TEST(WebWizardOwedSetUp, AFailedSetUpIsSaidOnEveryPageThatFollowsWithTheCatalogueKept) {
    webwizard::WizardHost host;
    host.prepare(testutil::updateSource(), "tarnix/debian12/apt/key.gpg");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    fs::remove(ran);
    plantAnOwedSetUp("mkdir -p /var/lib/vantrell-fixture &amp;&amp; echo owed &gt;&gt; " + ran + "; exit 4");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    const std::string shots = webwizard::artifactsDirectory("web-wizard-owed-setup");
    testutil::TempDir target, start;
    WizardProgram program({"--web-interface", "--with-ssl", "--disable-browser", "--source",
                           host.server->url("products-web.inf3"), "--target", target.path()},
                          {}, start.path());
    ASSERT_TRUE(contains(program.waitForAddress(60), ":8447/")) << program.diagnostics();
    const testutil::RunResult r = webwizard::runBrowserScript("owed_setup.py", {address, host.password, shots});
    ASSERT_EQ(r.status, 0) << r.out << r.err << program.diagnostics();
    const std::string& out = r.out;

    // The command as the line shows it, shortened.
    const std::string failed = "The set-up of Slow fixture 1.0 failed: its command \"" +
                               shortenedCommandLine("mkdir -p /var/lib/vantrell-fixture && echo owed >> " + ran +
                                                    "; exit 4") +
                               "\" ended with exit status 4. It is not tried again: the log " + webwizard::logPath +
                               " names the command, to run by hand once its cause is mended.\n";
    EXPECT_EQ(allObserved(out, "summary warning"),
              "Setting up Slow fixture 1.0, whose packages an earlier run installed but did not set up.\n" + failed)
        << out << program.diagnostics();
    EXPECT_EQ(allObserved(out, "summary error"), "") << out;
    EXPECT_NE(observed(out, "summary row"), "none") << out;
    EXPECT_EQ(observed(out, "summary install link"), "1") << "the actions are offered\n" << out;
    EXPECT_EQ(allObserved(out, "summary again warning"), failed + failed) << out;
    EXPECT_EQ(allObserved(out, "iup warning"), failed) << out;
    EXPECT_EQ(allObserved(out, "iup again warning"), failed) << out;
    EXPECT_EQ(allObserved(out, "iup error") + allObserved(out, "iup again error"), "") << out;
    EXPECT_NE(observed(out, "iup products"), "0") << out;
    EXPECT_EQ(observed(out, "severe"), "[]") << out;
    EXPECT_EQ(testutil::readFile(ran), "owed\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    EXPECT_EQ(program.interrupt(10), 1) << program.diagnostics();
}

// The installation that only does an owed set-up: a stop left the set-up of slowfix's release to
// the next installation started in a wizard, its packages in place. The product page offers the
// release and says that installing it runs the set-up; the installation started there runs the
// set-up, once, and at its end the progress page shows, beside its success note, that the
// release's set-up is done.
TEST(WebWizardOwedSetUp, TheInstallationThatOnlySetsUpShowsThatTheSetUpIsDone) {
    webwizard::WizardHost host;
    host.prepare(testutil::updateSource(), "tarnix/debian12/apt/key.gpg");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string done = "/var/lib/vantrell-fixture/owed-done";
    fs::remove(done);
    plantAnOwedSetUp("mkdir -p /var/lib/vantrell-fixture &amp;&amp; echo owed &gt;&gt; " + done,
                     " waits=\"installation\"");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    const std::string shots = webwizard::artifactsDirectory("web-wizard-setup-only-install");
    testutil::TempDir target, start;
    WizardProgram program({"--web-interface", "--with-ssl", "--disable-browser", "--source",
                           host.server->url("products-web.inf3"), "--target", target.path()},
                          {}, start.path());
    ASSERT_TRUE(contains(program.waitForAddress(60), ":8447/")) << program.diagnostics();
    const testutil::RunResult r =
        webwizard::runBrowserScript("setup_only_install.py", {address, host.password, shots, "slowfix"});
    ASSERT_EQ(r.status, 0) << r.out << r.err << program.diagnostics();
    const std::string& out = r.out;

    EXPECT_EQ(allObserved(out, "iup set-up owed"),
              "The set-up of Slow fixture 1.0 is not done yet: installing this release runs that set-up.\n")
        << out;
    EXPECT_EQ(observed(out, "success note shown"), "yes") << out;
    EXPECT_EQ(observed(out, "set-up note shown"), "yes") << out;
    EXPECT_EQ(observed(out, "set-up note"), "The set-up of Slow fixture 1.0 is done.") << out;
    EXPECT_EQ(observed(out, "severe"), "[]") << out;
    EXPECT_EQ(testutil::readFile(done), "owed\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    EXPECT_EQ(program.interrupt(10), 1) << program.diagnostics();
}

// Web mode started while a killed run's preinst works past the wait's bound (shortened here to
// ten seconds): the summary first says what the engine waits for and asks again by itself; past
// the bound every page gets the bound's error, which names the process and says that loading
// the page again looks again, and web mode stays; once the preinst has ended, the next load
// of the summary reads what is installed and sets the release up, once.
TEST(WebWizardOwedSetUp, PastTheWaitsBoundEveryPageSaysSoAndTheNextLoadAfterItSetsUp) {
    // The test's one bound, within ctest's: the browser script gets what is left of it.
    const auto started = std::chrono::steady_clock::now();
    webwizard::WizardHost host;
    host.prepare(testutil::updateSource(), "tarnix/debian12/apt/key.gpg");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string posted = testutil::slowfix::postActionDone;
    for (const std::string& gone : {testutil::slowfix::preinstStarted, testutil::slowfix::preinstRelease, posted})
        fs::remove(gone);
    // The preinst works until the browser lets it go, however long a busy machine takes to get
    // past the bound.
    testutil::writeFile(testutil::slowfix::preinstHold, "");
    testutil::TempDir target, start;
    {
        WizardProgram killed({"--source", host.server->url("products-web.inf3"), "--target", target.path(),
                              "--select-product-id", "slowfix", "--select-release-latest", "--install-everything"},
                             {}, start.path());
        ASSERT_TRUE(testutil::waitUntil([] { return fs::exists(testutil::slowfix::preinstStarted); }, 120))
            << killed.diagnostics();
        ASSERT_EQ(::kill(killed.pid(), SIGKILL), 0);
        ASSERT_TRUE(testutil::waitUntil([&] { return killed.ended(); }, 30));
    }

    const std::string shots = webwizard::artifactsDirectory("web-wizard-past-the-bound");
    WizardProgram program({"--web-interface", "--with-ssl", "--disable-browser", "--source",
                           host.server->url("products-web.inf3"), "--target", target.path()},
                          {{"VN_EARLIER_RUN_WAIT_MS", "10000"}}, start.path());
    ASSERT_TRUE(contains(program.waitForAddress(60), ":8447/")) << program.diagnostics();
    const int left =
        540 - static_cast<int>(
                  std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count());
    // The script's own end comes first, naming the wait it was in.
    const testutil::RunResult r = webwizard::runBrowserScript(
        "past_bound.py", {address, host.password, shots, testutil::slowfix::preinstRelease, std::to_string(left - 30)},
        left);
    ASSERT_EQ(r.status, 0) << r.out << r.err << program.diagnostics();
    const std::string& out = r.out;

    const std::string lateError = observed(out, "late error");
    const std::string process = lateError.substr(0, lateError.find(", which"));
    EXPECT_EQ(process.rfind("apt-get (pid ", 0), 0u) << out;
    const std::string late = process + ", which an earlier run started, is still at work after 2 minutes. Nothing "
                                       "was changed: load the page again to look again once it has ended.";
    EXPECT_EQ(lateError, late) << out;
    // The first load came while the engine waited, unless a slow machine took longer to log in.
    const std::string first = observed(out, "first warning");
    if (first != "(no \"first warning\" line)") {
        // Then the note that the page reloads itself.
        EXPECT_EQ(first.rfind("Waiting for " + process + " to end: an earlier run started it, and it is still at "
                                                       "work. Nothing installed is read or set up until it has ended "
                                                       "(at most 2 minutes).",
                              0),
                  0u)
            << out;
    } else {
        EXPECT_EQ(observed(out, "first error"), late) << out;
    }
    EXPECT_EQ(observed(out, "first reloads itself"), "1") << out;
    EXPECT_EQ(observed(out, "late reloads itself"), "1") << out;
    EXPECT_EQ(observed(out, "late iup error"), late) << out;
    EXPECT_EQ(allObserved(out, "after warning"),
              "Setting up Slow fixture 1.0, whose packages an earlier run installed but did not set up.\n"
              "The set-up of Slow fixture 1.0 is done.\n")
        << out << program.diagnostics();
    EXPECT_EQ(observed(out, "after reloads itself"), "0") << out;
    EXPECT_EQ(observed(out, "severe"), "[]") << out;
    EXPECT_EQ(testutil::readFile(posted), "post\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    EXPECT_EQ(program.interrupt(10), 1) << program.diagnostics();
}

}  // namespace webowedsetup
