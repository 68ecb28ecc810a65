// The certificate that web mode makes for itself, as an administrator's browser meets it: the
// real program in web mode over HTTPS, and headless Chromium whose NSS database trusts that
// certificate, as the README tells an administrator to set it up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestUtil.h"
#include "webui/WebWizardHarness.h"

namespace {

using webwizard::contains;
using webwizard::observed;
using webwizard::WizardProgram;

// A browser matches the address's host against the certificate's subjectAltName only; once the
// administrator trusts the certificate, the login page at localhost opens with no warning in
// between. Without that trust the browser shows its warning page: the database is what the
// browser goes by.
TEST(TrustedCertificateBrowser, TheLoginPageOpensWithoutAWarningOnceTheCertificateIsTrusted) {
    webwizard::WizardHost host;
    host.prepare();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    testutil::TempDir target, start;
    const std::string shots = webwizard::artifactsDirectory("trusted-certificate");

    WizardProgram program({"--web-interface", "--disable-browser", "--source", host.sourceUrl(), "--target",
                           target.path()},
                          {}, start.path());
    const std::string shown = program.waitForAddress(60);
    ASSERT_TRUE(contains(shown, "https://") && contains(shown, ":8447/")) << program.diagnostics();
    // The program's own certificate, made in the home directory of the run (HOME=/root).
    const std::string pem = "/root/.vantrell/vantrell.pem";

    const testutil::RunResult r =
        webwizard::runBrowserScript("trusted_certificate.py", {"https://localhost:8447/", pem, shots});
    const std::string& out = r.out;
    ASSERT_EQ(r.status, 0) << out << r.err << program.diagnostics();

    EXPECT_EQ(observed(out, "untrusted title"), "Privacy error") << out;
    EXPECT_EQ(observed(out, "untrusted login form"), "absent") << out;

    EXPECT_EQ(observed(out, "trusted title"), "Corvane Products Installer") << out;
    EXPECT_EQ(observed(out, "trusted secure"), "True") << out;
    EXPECT_EQ(observed(out, "trusted login form"), "present") << out;

    EXPECT_NE(program.interrupt(10), -1) << "still running 10 s after SIGINT\n" << program.diagnostics();
}

}  // namespace
