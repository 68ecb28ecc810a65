// A web installation that fails because apt cannot use the product's source (the example
// without its key, on a host with a source of its own release): the real program in web mode,
// headless Chromium through the pages to the progress page, and the log the page offers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FixtureApt.h"
#include "support/FixtureHost.h"
#include "support/TestUtil.h"
#include "webui/WebWizardHarness.h"

namespace {

using webwizard::address;
using webwizard::contains;
using webwizard::observed;
using webwizard::WizardProgram;

// The program in web mode over `host`'s source, and failed_install.py through its pages to the
// progress page of the failed installation (its pictures in the artifacts folder `shotsName`):
// the script's observations into `out`. The program is interrupted before this returns.
void browseTheFailedInstall(webwizard::WizardHost& host, const std::string& shotsName, std::string& out) {
    const std::string shots = webwizard::artifactsDirectory(shotsName);
    testutil::TempDir target, start;
    WizardProgram program({"--web-interface", "--with-ssl", "--disable-browser", "--source", host.sourceUrl(),
                           "--target", target.path()},
                          {}, start.path());
    ASSERT_TRUE(contains(program.waitForAddress(60), ":8447/")) << program.diagnostics();
    const testutil::RunResult r = webwizard::runBrowserScript("failed_install.py", {address, host.password, shots});
    out = r.out;
    ASSERT_EQ(r.status, 0) << out << r.err << program.diagnostics();
    EXPECT_EQ(observed(out, "error note"), "block") << out;
    program.interrupt(10);
}

// The progress page shows its console's end where it ends (failed_install.py looks in a window
// 1280 px wide and, the page loaded anew, 390 px wide): the console keeps its size and scrolls
// to its last line, and none of it is drawn over the OK button or the time-out note. The
// console holds at least `lines` lines.
void expectTheConsolesEndShown(const std::string& out, int lines) {
    for (const std::string width : {"1280 px: ", "390 px: "}) {
        EXPECT_GE(std::atoi(observed(out, width + "console lines").c_str()), lines) << out;
        EXPECT_EQ(observed(out, width + "console drawn over the OK button"), "no") << out;
        EXPECT_EQ(observed(out, width + "console drawn over the time-out note"), "no") << out;
        EXPECT_EQ(observed(out, width + "console last line drawn whole"), "yes") << out;
    }
}

// apt's words there are those of apt-key's own signature check.
TEST(WebWizardFailedInstall, ThePageAndItsLogNameWhyAptCouldNotUseTheSource) {
    webwizard::WizardHost host;
    host.prepare();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    testutil::useAptKeyWrapper();
    std::filesystem::remove_all("/etc/apt/trusted.gpg.d");
    std::filesystem::create_directories("/etc/apt/trusted.gpg.d");
    testutil::TempDir hostRelease;
    testutil::addHostReleaseSource(hostRelease.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    std::string out;
    ASSERT_NO_FATAL_FAILURE(browseTheFailedInstall(host, "web-wizard-failed-install", out));

    // The page's error: its own words first, then apt's lines about the product's source.
    const std::string console = testutil::readFile(observed(out, "console"));
    const size_t error = console.find("Error: Installation will not continue\n");
    EXPECT_NE(error, std::string::npos) << console;
    const size_t apt = console.find("apt-get update reported:\n", error == std::string::npos ? 0 : error);
    EXPECT_NE(apt, std::string::npos) << console;
    EXPECT_NE(console.find("NO_PUBKEY", apt == std::string::npos ? console.size() : apt), std::string::npos)
        << console;

    // The log offered for download opens with the error, apt's own words of why it refused, and
    // its lines about the sources, each marked as such; the log of the installation follows as
    // before.
    EXPECT_EQ(observed(out, "log status"), "200") << out;
    const std::string log = testutil::readFile(observed(out, "log"));
    const std::string opening = "===== The installation failed: =====\nInstallation will not continue\n"
                              "apt-get reported:\nE: Unable to locate package vantrell-example-core\n";
    EXPECT_EQ(log.substr(0, opening.size()), opening) << log.substr(0, 2000);
    const std::string end = "===== End of the error. The log of the installation follows. =====\n";
    const size_t headEnd = log.find(end);
    ASSERT_NE(headEnd, std::string::npos) << log.substr(0, 2000);
    const std::string head = log.substr(0, headEnd);
    EXPECT_TRUE(contains(head, "\napt-get update reported:\nW: GPG error: ")) << head;
    EXPECT_TRUE(contains(head, "NO_PUBKEY")) << head;
    EXPECT_TRUE(contains(head, "is not signed")) << head;
    EXPECT_TRUE(contains(log.substr(headEnd), "E: Unable to locate package vantrell-example-core")) << log;
    EXPECT_EQ(webwizard::installedExamplePackages(), "");
    expectTheConsolesEndShown(out, 10);
}

// The product's set-up fails after its packages are in place, and says why at length (a POST
// action of its core component, as a service that does not start prints its status): a console
// far longer than its box, and the page still shows its end.
TEST(WebWizardFailedInstall, TheProgressPageShowsTheEndOfALongLog) {
    testutil::TempDir source;
    // The first component's end.
    webwizard::copyExampleInserting(source.path(), "  </component>",
                                    "    <bootstrapper>\n      <action sequence=\"post\" exec-cmd=\"i=0; "
                                    "while [ $i -lt 60 ]; do i=$((i+1)); echo &quot;core: check $i of 60 "
                                    "failed&quot;; done; exit 1\"/>\n    </bootstrapper>\n");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    webwizard::WizardHost host;
    host.prepare(source.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    std::string out;
    ASSERT_NO_FATAL_FAILURE(browseTheFailedInstall(host, "web-wizard-failed-install-long-log", out));
    const std::string console = testutil::readFile(observed(out, "console"));
    EXPECT_TRUE(contains(console, "core: check 1 of 60 failed\n")) << console;
    EXPECT_TRUE(contains(console, "core: check 60 of 60 failed\n")) << console;
    expectTheConsolesEndShown(out, 60);
    EXPECT_EQ(observed(out, "1280 px: console last line"), observed(out, "390 px: console last line")) << out;
}

}  // namespace
