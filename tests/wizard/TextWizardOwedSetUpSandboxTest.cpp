// The console wizard started while an administrator's apt-get waits at its prompt (holding
// dpkg's locks) and a set-up is owed whose packages are all installed: the start leaves the
// set-up to the installation's wait, as the page of earlier runs' work says. Nothing of the
// selection is left to install, where the wizard would end: it offers the installation that does
// the set-up, which waits for apt-get and then does it once; an administrator who leaves without
// it (declines it, or quits a page) is told which set-up stays owed, and the wizard does not end
// with 0. The real program in tmux, apt-get and dpkg in the namespace helper, against the update
// source served on 127.0.0.1.
#include <sys/types.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/OwedSetUpHost.h"
#include "support/SlowFixture.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace textwizardowedsetup {

namespace fs = std::filesystem;

using testutil::owedsetuphost::contains;
using testutil::owedsetuphost::dpkgState;
using testutil::owedsetuphost::owedDone;
using testutil::owedsetuphost::record;
using testutil::owedsetuphost::runningOwed;
using testutil::count;
const std::string& postDone = testutil::slowfix::postActionDone;
const std::string slowfix = "Slow fixture 1.0";
const std::string offered =
    "Everything you selected is installed, but the set-up of " + slowfix +
    " that an earlier run left undone waits for an installation. Run the installation now to do it? It first waits for "
    "what works on the package database to end (at most 2 minutes).";
const std::string leftOwed = "The set-up of " + slowfix +
                             " that an earlier run left undone was not done: it waits for an installation, and the "
                             "wizard ended without one. It stays owed: the next installation or upgrade run does it "
                             "first.";

std::string oneLine(const std::string& text) { return std::regex_replace(text, std::regex("[ \n]+"), " "); }

// How the administrator goes on once the wizard has passed the releases page.
enum class Way { installs, declines, quitsTheReleasesPage };

struct Row {
    const char* title;
    Way way;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.title; }

class TextWizardOwedSetUp : public testutil::OwedSetUpHost, public ::testing::WithParamInterface<Row> {};

TEST_P(TextWizardOwedSetUp, TheSetUpLeftToTheInstallationIsOfferedOrNamedAsOwed) {
    const Row& row = GetParam();
    // slowfix installed and set up, then a set-up of it owed again.
    testutil::writeFile(testutil::slowfix::preinstRelease, "");
    ASSERT_EQ(runToTheEnd(commandLine()).status, 0);
    fs::remove(postDone);
    plantAnOwedSetUpInPlace();
    const std::string before = testutil::readFile(record);

    const std::string asked = "/tmp/vn-admin-apt.out";
    const std::unique_ptr<testutil::Background> admin = aptGetAtItsPrompt(asked);
    ASSERT_FALSE(HasFailure());

    const std::unique_ptr<testutil::TmuxSession> started = theConsoleWizard();
    testutil::TmuxSession& wizard = *started;
    std::string missing = wizard.answer("Welcome to the Corvane", "");
    ASSERT_TRUE(missing.empty()) << missing;
    ASSERT_TRUE(wizard.waitForNext("Work of earlier runs", 60)) << wizard.screen();
    ASSERT_TRUE(wizard.waitForRead(60)) << wizard.screen();
    EXPECT_TRUE(contains(oneLine(wizard.screen()), "works on the package database. What earlier runs left undone"))
        << wizard.screen();
    wizard.pressKey("Enter");
    for (const char* page : {"Source of installation files", "Proxy server settings"}) {
        missing = wizard.answer(page, "");
        ASSERT_TRUE(missing.empty()) << missing;
    }
    int status = -1;
    if (row.way == Way::quitsTheReleasesPage) {
        missing = wizard.answer("Product versions", "Q");
        ASSERT_TRUE(missing.empty()) << missing;
        status = wizard.waitForExit(60);
    } else {
        // slowfix's release is installed, and so selected.
        missing = wizard.answer("Product versions", "");
        ASSERT_TRUE(missing.empty()) << missing;
        ASSERT_TRUE(testutil::waitUntil(
            [&] {
                const std::string shown = oneLine(wizard.screen());
                return contains(shown, offered) || contains(shown, "Installation will not continue");
            },
            120))
            << wizard.screen();
        ASSERT_TRUE(contains(oneLine(wizard.screen()), offered)) << wizard.screen();
        ASSERT_TRUE(wizard.waitForRead(60)) << wizard.screen();
        EXPECT_FALSE(contains(wizard.screen(), "You already have the latest version")) << wizard.screen();
        if (row.way == Way::installs) {
            wizard.sendKeys("Y");
            wizard.pressKey("Enter");
            // It waits for apt-get, and does nothing meanwhile; the administrator then answers no.
            EXPECT_TRUE(wizard.waitFor("apt-get (pid ", 60)) << wizard.screen();
            EXPECT_FALSE(fs::exists(postDone));
            ASSERT_EQ(testutil::shell("pkill -x -P " + std::to_string(admin->pid()) + " sleep").status, 0);
            EXPECT_EQ(admin->readLine(60), "ended 1") << testutil::readFile(asked);
        } else {
            wizard.sendKeys("N");
            wizard.pressKey("Enter");
        }
        status = wizard.waitForExit(120);
    }
    const std::string screen = wizard.screen();
    if (row.way == Way::installs) {
        EXPECT_EQ(status, 0) << screen;
        // The console breaks what the run says at words: read it as one line.
        EXPECT_EQ(count(oneLine(screen), runningOwed(slowfix)), 1u) << screen;
        EXPECT_EQ(count(oneLine(screen), owedDone(slowfix)), 1u) << screen;
        EXPECT_EQ(testutil::readFile(postDone), "post\n");
        EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    } else {
        EXPECT_EQ(status, 1) << screen;
        EXPECT_TRUE(contains(oneLine(screen), "ERROR: " + leftOwed)) << screen;
        EXPECT_FALSE(contains(oneLine(screen), runningOwed(slowfix))) << screen;
        EXPECT_FALSE(fs::exists(postDone));
        EXPECT_EQ(testutil::readFile(record), before);
    }
    EXPECT_EQ(dpkgState("vantrell-fixture-addon"), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, TextWizardOwedSetUp,
                         ::testing::Values(Row{"Installs", Way::installs}, Row{"Declines", Way::declines},
                                           Row{"QuitsTheReleasesPage", Way::quitsTheReleasesPage}),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.title); });

}  // namespace textwizardowedsetup
