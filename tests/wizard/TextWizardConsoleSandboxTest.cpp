// The real program in console mode on a terminal (tmux): through the welcome and source pages
// of a local update source to the releases page, then quit or Ctrl-C.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/FixtureHost.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/UpdateSource.h"

namespace {

using testutil::TmuxSession;

// The fixture walks the wizard to the releases page before each test, so a test sends only the
// keys that end the run. Each page's heading is awaited before Enter goes to it, and a failed step
// shows the screen.
class TextWizardConsole : public ::testing::Test {
protected:
    void SetUp() override {
        testutil::resolveThisHost();
        ASSERT_FALSE(HasFatalFailure());
        source = testutil::updateSource() + "/products.inf3";
        TmuxSession::Settings settings;
        settings.env["LANG"] = "C";
        settings.env["LC_ALL"] = "C";
        session = std::make_unique<TmuxSession>(
            std::vector<std::string>{VN_VANTRELL_BIN, "--no-clear", "--source", source}, settings);
        ASSERT_TRUE(session->waitFor("Welcome to the Corvane")) << session->screen();
        session->pressKey("Enter");
        ASSERT_TRUE(session->waitFor("Source of installation files")) << session->screen();
        session->pressKey("Enter");
        ASSERT_TRUE(session->waitFor("Product versions", 30)) << session->screen();
        // Both tests send their keys as soon as SetUp returns, so seeing the heading is not enough
        // here.
        ASSERT_TRUE(session->waitForRead()) << session->screen();
    }

    std::string source;
    std::unique_ptr<TmuxSession> session;
};

TEST_F(TextWizardConsole, QuitOnTheReleasesPageEndsWell) {
    EXPECT_EQ(session->screen().find("Proxy server settings"), std::string::npos) << "a local source needs no proxy";
    session->sendKeys("Q");
    session->pressKey("Enter");
    EXPECT_EQ(session->waitForExit(30), 0) << session->screen();
    const std::string log = testutil::readFile("/tmp/vantrell3.log");
    // The command line names no --target, so the directory logged is the default one, while the
    // source is logged as it was passed.
    EXPECT_NE(log.find("Sources page: source=" + source + ", target_dir=/root/corvane"), std::string::npos) << log;
}

TEST_F(TextWizardConsole, CtrlCOnTheReleasesPageEndsAsInterrupted) {
    session->pressKey("C-c");
    // The exit status tells the two endings apart: 0 after Q, 1 after Ctrl-C.
    EXPECT_EQ(session->waitForExit(30), 1) << session->screen();
    EXPECT_NE(session->screen().find("Interrupted by user"), std::string::npos) << session->screen();
}

}  // namespace
