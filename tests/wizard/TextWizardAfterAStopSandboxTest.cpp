// The real program in console mode on a terminal (tmux), installing the example update source
// served on 127.0.0.1 with the real apt-get and dpkg over the namespace's /etc, /var and /opt.
// Ctrl-C comes while dpkg unpacks (a stand-in dpkg over /usr/bin holds the real one after its
// first unpack and, once the test lets it go, ends it in the middle of its work, as an apt-get
// killed under it leaves it); then the wizard runs again and is given the same answers.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/ExampleWizardAnswers.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/UsrBinOverlay.h"
#include "webui/WebWizardHarness.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace wizardafterastop {

using testutil::TmuxSession;

const std::string example = VN_BINARY_DIR "/example-update-source";
// Written by the stand-in dpkg (tests/fixtures/main/dpkg-stopped-after-first-unpack) with its
// process id when it holds dpkg.
const std::string gate = "/tmp/apt-get-gate";
// Made by the test once Ctrl-C has gone: the stand-in then cuts dpkg off. A stopped run waits
// for dpkg's call, so without it the stand-in would hold dpkg for as long as it waits for
// apt-get to go.
const std::string release = "/tmp/apt-get-release";
const std::string logPath = "/tmp/vantrell3.log";
const std::string completing = "An interrupted package installation is being completed.";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class TextWizardAfterAStop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        testutil::prepareFixtureHost(example, "/root/nvo.record", "vexample/debian12/apt/key.gpg");
        ASSERT_FALSE(HasFatalFailure());
        testutil::resolveThisHost();
        ASSERT_FALSE(HasFatalFailure());
        for (const std::string& gone : {gate, release, logPath}) std::filesystem::remove(gone);
        server.reset(new testutil::HttpServer(example));
    }

    std::unique_ptr<TmuxSession> startTheWizard() {
        return std::unique_ptr<TmuxSession>(
            new TmuxSession({VN_VANTRELL_BIN, "--no-clear", "--source", server->url(), "--target", target.path()},
                            testutil::consoleWizardTerminal()));
    }

    // One step of the conversation; nothing once a step has failed.
    void answer(TmuxSession& session, const std::string& text, const std::string& keys) {
        if (HasFatalFailure()) return;
        const std::string missing = session.answer(text, keys);
        ASSERT_TRUE(missing.empty()) << missing;
    }

    // The pages up to the releases page, with their default answers.
    void upToTheReleases(TmuxSession& session, bool completionShown) {
        answer(session, "Welcome to the Corvane", "");
        // The notice stays until it is seen: the next page clears the screen.
        if (completionShown) answer(session, completing, "");
        answer(session, "Source of installation files", "");
        answer(session, "Proxy server settings", "");
    }

    // The installation of the release with its default answers, from the start.
    std::unique_ptr<TmuxSession> installThroughTheWizard() {
        std::unique_ptr<TmuxSession> session = startTheWizard();
        upToTheReleases(*session, false);
        for (const testutil::WizardAnswer& a : testutil::exampleReleaseAnswers()) answer(*session, a.first, a.second);
        for (const testutil::WizardAnswer& a : testutil::exampleInstallationAnswers())
            answer(*session, a.first, a.second);
        return session;
    }

    testutil::TempDir target;
    std::unique_ptr<testutil::HttpServer> server;
};

// Unpacked packages count as installed: a wizard that did not complete the stopped work first
// would show the release installed while it is not, and offer nothing to install. Here dpkg had
// unpacked both packages of the release when it was stopped: when the administrator leaves the
// first page, the wizard completes their installation and says so. The stopped run never set
// the release up, so the releases page offers it again rather than calling it installed: the
// installation that follows does its set-up.
TEST_F(TextWizardAfterAStop, CtrlCInTheInstallationIsCompletedWhenTheFirstPageIsLeft) {
    testutil::overlayUsrBin({{"dpkg", VN_FIXTURES_DIR "/main/dpkg-stopped-after-first-unpack"},
                             {"dpkg.real", "/usr/bin/dpkg"}});
    {
        std::unique_ptr<TmuxSession> stopped = installThroughTheWizard();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(testutil::waitUntil([] { return ::access(gate.c_str(), F_OK) == 0; }, 120))
            << "dpkg never unpacked\n"
            << stopped->screen();
        stopped->pressKey("C-c");
        // The run has taken the stop and waits for dpkg's call to end.
        EXPECT_TRUE(testutil::waitUntil([] { return contains(testutil::readFile(logPath), "Waiting for dpkg (pid "); },
                                        30))
            << testutil::readFile(logPath);
        testutil::writeFile(release, "");
        EXPECT_EQ(stopped->waitForExit(120), 1) << stopped->screen();
        EXPECT_TRUE(contains(stopped->screen(), "Interrupted by user")) << stopped->screen();
        // The stand-in ends once dpkg has.
        const std::string holder = "/proc/" + std::to_string(std::atoi(testutil::readFile(gate).c_str()));
        ASSERT_TRUE(testutil::waitUntil([&] { return ::access(holder.c_str(), F_OK) != 0; }, 60));
    }
    const std::string left = testutil::run({"/usr/bin/dpkg", "--audit"}).out;
    ASSERT_FALSE(left.empty()) << "the stop left nothing to complete\n" << testutil::readFile(logPath);

    std::unique_ptr<TmuxSession> again = startTheWizard();
    upToTheReleases(*again, true);
    ASSERT_TRUE(again->waitForNext("Product versions", 60)) << again->screen();
    EXPECT_EQ(webwizard::installedExamplePackages(), "vantrell-example-core 1.0-1\nvantrell-example-greeter 1.0-1\n");
    EXPECT_EQ(testutil::run({"/usr/bin/dpkg", "--audit"}).out, "");
    EXPECT_TRUE(contains(again->screen(), "1. [ ] Vantrell Example\n")) << again->screen();
    EXPECT_FALSE(contains(again->screen(), "(currently installed)")) << again->screen();
    answer(*again, "Select an action [N]:", "Q");
    EXPECT_EQ(again->waitForExit(60), 0) << again->screen();
}

}  // namespace wizardafterastop
