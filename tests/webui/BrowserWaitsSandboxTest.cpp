// The waits of the browser steps (tests/webui/browser/web_wizard.py) in headless Chromium: a
// page that changes under a look is looked at again, a failure names what the wait met (not a
// time-out that did not happen), and a browser that fails under the script is said to be the
// browser's, with a status of its own.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/TestUtil.h"
#include "webui/WebWizardHarness.h"

namespace {

// A wait's failure as the script reports it ("failed after N s: TEXT"): N and TEXT; -1 and the
// line when it did not fail.
std::pair<int, std::string> waitFailure(const std::string& line) {
    const std::string head = "failed after ";
    const size_t unit = line.find(" s: ");
    if (line.compare(0, head.size(), head) != 0 || unit == std::string::npos) return {-1, line};
    return {std::stoi(line.substr(head.size(), unit - head.size())), line.substr(unit + 4)};
}

TEST(BrowserWaits, SayWhatTheyMet) {
    const std::string shots = webwizard::artifactsDirectory("browser-waits");
    const testutil::RunResult r = webwizard::runBrowserScript("wait_checks.py", {"page", shots}, 120);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(webwizard::observed(r.out, "replaced"), "passed");
    // Refused at once and named; not a wait of 30 s.
    const auto refused = waitFailure(webwizard::observed(r.out, "refused"));
    EXPECT_TRUE(refused.first >= 0 && refused.first < 10) << r.out;
    const std::string named = "02-refused: waiting for element: InvalidSelectorException: invalid selector";
    EXPECT_EQ(refused.second.substr(0, named.size()), named) << r.out;
    // A time-out that happened says so, and what the last look met.
    const auto absent = waitFailure(webwizard::observed(r.out, "absent"));
    EXPECT_GE(absent.first, 1) << r.out;
    const std::string timedOut = "03-absent: no element b within 1 s (at data:";
    EXPECT_EQ(absent.second.substr(0, timedOut.size()), timedOut) << r.out;
    EXPECT_TRUE(webwizard::contains(absent.second, "; last look: NoSuchElementException: ")) << r.out;
}

TEST(BrowserWaits, ABrowserThatFailsIsNamed) {
    for (const char* mode : {"gone", "gone-outside"}) {
        SCOPED_TRACE(mode);
        const std::string shots = webwizard::artifactsDirectory(std::string("browser-waits-") + mode);
        const testutil::RunResult r = webwizard::runBrowserScript("wait_checks.py", {mode, shots}, 120);
        EXPECT_EQ(r.status, webwizard::browserFailed) << r.out << r.err;
        EXPECT_TRUE(webwizard::contains(r.err, "browser failed (not the page): ")) << r.err;
        EXPECT_TRUE(webwizard::contains(r.err, "InvalidSessionIdException")) << r.err;
        EXPECT_EQ(webwizard::observed(r.out, "after the browser went"), "(no \"after the browser went\" line)");
    }
}

}  // namespace
