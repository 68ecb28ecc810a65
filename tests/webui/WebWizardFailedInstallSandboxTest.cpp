// A web installation that fails because apt cannot use the product's source (the example
// without its key, on a host with a source of its own release): the real program in web mode,
// headless Chromium through the pages to the progress page, and the log the page offers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FixtureHost.h"
#include "support/TestUtil.h"
#include "webui/WebWizardHarness.h"

namespace {

using webwizard::address;
using webwizard::contains;
using webwizard::observed;
using webwizard::WizardProgram;

TEST(WebWizardFailedInstall, ThePageAndItsLogNameWhyAptCouldNotUseTheSource) {
    webwizard::WizardHost host;
    host.prepare();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    std::filesystem::remove_all("/etc/apt/trusted.gpg.d");
    std::filesystem::create_directories("/etc/apt/trusted.gpg.d");
    testutil::TempDir hostRelease;
    testutil::addHostReleaseSource(hostRelease.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string shots = webwizard::artifactsDirectory("web-wizard-failed-install");
    testutil::TempDir target, start;

    WizardProgram program({"--web-interface", "--with-ssl", "--disable-browser", "--source", host.sourceUrl(),
                           "--target", target.path()},
                          {}, start.path());
    const std::string shown = program.waitForAddress(60);
    ASSERT_TRUE(contains(shown, ":8447/")) << program.diagnostics();

    const testutil::RunResult r =
        webwizard::runBrowserScript("failed_install.py", {address, host.password, shots});
    const std::string& out = r.out;
    ASSERT_EQ(r.status, 0) << out << r.err << program.diagnostics();
    EXPECT_EQ(observed(out, "error note"), "block") << out;

    // The page's error: its own words first, then apt's lines about the product's source.
    const std::string console = testutil::readFile(observed(out, "console"));
    const size_t error = console.find("Error: Installation will not continue\n");
    EXPECT_NE(error, std::string::npos) << console;
    const size_t apt = console.find("apt-get update reported:\n", error == std::string::npos ? 0 : error);
    EXPECT_NE(apt, std::string::npos) << console;
    EXPECT_NE(console.find("NO_PUBKEY", apt == std::string::npos ? console.size() : apt), std::string::npos)
        << console;

    // The log offered for download opens with the error and apt's lines, marked as such; the
    // log of the installation follows as before.
    EXPECT_EQ(observed(out, "log status"), "200") << out;
    const std::string log = testutil::readFile(observed(out, "log"));
    const std::string opening = "===== The installation failed: =====\nInstallation will not continue\n"
                              "apt-get update reported:\nW: GPG error: ";
    EXPECT_EQ(log.substr(0, opening.size()), opening) << log.substr(0, 2000);
    const std::string end = "===== End of the error. The log of the installation follows. =====\n";
    const size_t headEnd = log.find(end);
    ASSERT_NE(headEnd, std::string::npos) << log.substr(0, 2000);
    const std::string head = log.substr(0, headEnd);
    EXPECT_TRUE(contains(head, "NO_PUBKEY")) << head;
    EXPECT_TRUE(contains(head, "is not signed")) << head;
    EXPECT_TRUE(contains(log.substr(headEnd), "E: Unable to locate package vantrell-example-core")) << log;
    EXPECT_EQ(webwizard::installedExamplePackages(), "");
    program.interrupt(10);
}

}  // namespace
