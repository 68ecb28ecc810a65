// The real program in console mode on a terminal (tmux), with the real dpkg over the namespace's
// /var: whichever way the wizard starts, it completes what dpkg was left with before it first
// reads what is installed, and a completion that dpkg cannot finish does not end it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/FixtureHost.h"
#include "support/HalfDonePackage.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/UpdateSource.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace wizardcompletion {

using testutil::count;
using testutil::TmuxSession;

const std::string logPath = "/tmp/vantrell3.log";
// The notice page's line, the completion's own line that names what it takes in (here the
// administrator's package), and the beginning of either.
const std::string completing = "An interrupted package installation is being completed.";
const std::string completingAdmins = "An interrupted package installation is being completed: vntest-admin-left.";
const std::string completion = "An interrupted package installation is being completed";
const std::string configuring = "--force-confold --configure -a\n";

// The completion ran dpkg once and said so once as it began, naming the package; when it
// completed the work, the notice page that holds the news on the screen writes its line into the
// log as well.
void expectOneCompletion(bool completed) {
    const std::string log = testutil::readFile(logPath);
    EXPECT_EQ(count(log, configuring), 1u) << log;
    EXPECT_EQ(count(log, completingAdmins + "\n"), 1u) << log;
    EXPECT_EQ(count(log, completing + "\n"), completed ? 1u : 0u) << log;
}

// The screen's lines as one: a text wrapped at words reads as it was written.
std::string asOneLine(std::string screen) {
    for (char& c : screen)
        if (c == '\n') c = ' ';
    return screen;
}

// Every line fits in 79 columns, as the wizard's pages are wrapped: the screen joins the lines
// the terminal broke, so a longer line is one the terminal cut wherever its width fell.
void expectWrappedAtWords(const std::string& screen) {
    size_t from = 0;
    while (from <= screen.size()) {
        const size_t end = std::min(screen.find('\n', from), screen.size());
        EXPECT_LE(end - from, 79u) << "cut by the terminal: " << screen.substr(from, end - from);
        from = end + 1;
    }
}

class TextWizardCompletion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        testutil::resolveThisHost();
        ASSERT_FALSE(HasFatalFailure());
        std::filesystem::remove(logPath);
        source = testutil::updateSource() + "/products.inf3";
    }
    void TearDown() override { testutil::shell("umount /root/.vantrell/commands 2>/dev/null"); }

    // A package of the administrator's, vntest-admin-left 1.0, whose configuration runs
    // `postinst`; the path of its archive.
    std::string adminPackage(const std::string& postinst) {
        const std::string dir = made / "vntest-admin-left";
        testutil::mustRun("mkdir -p " + dir + "/DEBIAN && printf '%s\\n' 'Package: vntest-admin-left' 'Version: 1.0' "
                          "'Architecture: all' 'Maintainer: Vantrell Tests <tests@example.invalid>' "
                          "'Description: a package of the administrator' >" + dir + "/DEBIAN/control && printf "
                          "'#!/bin/sh\\n%s\\n' '" + postinst + "' >" + dir + "/DEBIAN/postinst && chmod 755 " + dir +
                          "/DEBIAN/postinst && chmod -R u=rwX,go=rX " + dir +
                          " && dpkg-deb --root-owner-group --build " + dir + " " + dir + ".deb >/dev/null");
        return dir + ".deb";
    }

    static std::string state() {
        return testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}' vntest-admin-left").out;
    }

    // On a terminal of `width` columns.
    std::unique_ptr<TmuxSession> startTheWizard(const std::vector<std::string>& more, int width = 100) {
        std::vector<std::string> argv{VN_VANTRELL_BIN, "--no-clear", "--source", source};
        argv.insert(argv.end(), more.begin(), more.end());
        TmuxSession::Settings terminal = testutil::consoleWizardTerminal();
        terminal.width = width;
        return std::unique_ptr<TmuxSession>(new TmuxSession(argv, terminal));
    }

    // One step of the conversation; nothing once a step has failed.
    void answer(TmuxSession& session, const std::string& text, const std::string& keys) {
        if (HasFatalFailure()) return;
        const std::string missing = session.answer(text, keys);
        ASSERT_TRUE(missing.empty()) << missing;
    }

    testutil::TempDir made;
    std::string source;
};

// dpkg cannot configure a package of the administrator's: the wizard says so at level 0, as the
// web engine does, on a page that holds the warning alone (nothing was completed), and goes on
// to its pages.
TEST_F(TextWizardCompletion, AConfigurationThatFailsIsAWarningAndTheWizardGoesOn) {
    const std::string deb = adminPackage("echo vntest-admin-left cannot be configured; exit 1");
    testutil::shell("dpkg -i " + deb + " >/dev/null 2>&1");
    ASSERT_EQ(state(), "iF ");

    std::unique_ptr<TmuxSession> session = startTheWizard({});
    answer(*session, "Welcome to the Corvane", "");
    answer(*session, "Warning: An error occurred on attempt to install packages.", "");
    answer(*session, "Source of installation files", "");
    answer(*session, "Select an action [N]:", "Q");
    EXPECT_EQ(session->waitForExit(30), 0) << session->screen();
    const std::string screen = session->screen();
    EXPECT_EQ(count(screen, "vntest-admin-left cannot be configured"), 1u) << screen;
    EXPECT_EQ(count(screen, completingAdmins), 1u) << screen;
    EXPECT_EQ(count(screen, completing), 0u) << screen;
    EXPECT_EQ(screen.find("ERROR:"), std::string::npos) << screen;
    EXPECT_EQ(state(), "iF ");
    expectOneCompletion(false);
}

// The look for left work fails itself (dpkg's database cannot be read): nothing was completed
// and the wizard never says it is; its warning stays on a page of its own until the user goes
// on, and the wizard goes on to its pages.
TEST_F(TextWizardCompletion, ALookThatFailsIsAWarningOnAPageOfItsOwn) {
    const std::string status = "/var/lib/dpkg/status";
    const std::string kept = testutil::readFile(status);
    testutil::writeFile(status, kept + "\nPackage: vntest-unreadable\nno field here\n");

    std::unique_ptr<TmuxSession> session = startTheWizard({});
    answer(*session, "Welcome to the Corvane", "");
    ASSERT_TRUE(session->waitFor("Warning: ", 60)) << session->screen();
    // The look is over once its warning shows.
    testutil::writeFile(status, kept);
    answer(*session, "Warning: ", "");
    answer(*session, "Source of installation files", "");
    answer(*session, "Select an action [N]:", "Q");
    EXPECT_EQ(session->waitForExit(30), 0) << session->screen();
    const std::string screen = session->screen();
    EXPECT_EQ(count(screen, "vntest-unreadable"), 1u) << screen;
    EXPECT_EQ(count(screen, completion), 0u) << screen;
    EXPECT_EQ(screen.find("ERROR:"), std::string::npos) << screen;
    const std::string log = testutil::readFile(logPath);
    EXPECT_EQ(count(log, completion), 0u) << log;
    EXPECT_EQ(count(log, configuring), 0u) << log;
}

// The start that names its interaction mode (as the restart after a self-upgrade does) begins
// at the releases page: it completes first, as the default start does when its first page is
// left, and shows the same notice.
TEST_F(TextWizardCompletion, TheTextUiStartCompletesAsTheDefaultStartDoes) {
    testutil::mustRun("dpkg --unpack " + adminPackage("true") + " >/dev/null");
    ASSERT_EQ(state(), "iU ");

    std::unique_ptr<TmuxSession> session = startTheWizard({"--set-user-interaction-mode", "textUI"});
    answer(*session, completing, "");
    ASSERT_TRUE(session->waitForNext("Product versions", 60)) << session->screen();
    EXPECT_EQ(state(), "ii ");
    answer(*session, "Select an action [N]:", "Q");
    EXPECT_EQ(session->waitForExit(30), 0) << session->screen();
    expectOneCompletion(true);
}

// The key package left unpacked from a copy of the same version whose configuration fails: the
// start's completion cannot complete it and says so on its page, naming it with dpkg's words,
// wrapped at words on the smallest terminal (80 columns) as the pages are; the releases page
// then offers its release for installation, not as the installed one.
TEST_F(TextWizardCompletion, AKeyPackageLeftHalfDoneLeavesItsReleaseToInstall) {
    testutil::mustRun("dpkg --unpack " + testutil::failingCopyOfTheKeyPackage(testutil::updateSource(), made.path()) +
                      " >/dev/null");
    ASSERT_EQ(testutil::dpkgState("vantrell-fixture-core"), "iU ");

    std::unique_ptr<TmuxSession> session = startTheWizard({"--set-user-interaction-mode", "textUI"}, 80);
    ASSERT_TRUE(session->waitFor("Warning: An error occurred on attempt to install packages.", 60))
        << session->screen();
    ASSERT_TRUE(session->waitForRead(60)) << session->screen();
    const std::string warned = session->screen();
    const size_t said = warned.find("Warning: An error occurred");
    expectWrappedAtWords(warned.substr(said, warned.find("(press Enter", said) - said));
    EXPECT_EQ(count(asOneLine(warned), "dpkg could not complete what was left half done of vantrell-fixture-core "
                                       "(installed vantrell-fixture-core package post-installation script subprocess "
                                       "returned error exit status 1)."),
              1u)
        << warned;
    answer(*session, "Warning: An error occurred on attempt to install packages.", "");
    ASSERT_TRUE(session->waitForNext("Product versions", 60)) << session->screen();
    ASSERT_TRUE(session->waitFor("Select an action [N]:", 60)) << session->screen();
    const std::string page = session->screen();
    EXPECT_TRUE(page.find("1. [ ] Tarnix") != std::string::npos) << page;
    EXPECT_EQ(page.find("currently installed"), std::string::npos) << page;
    answer(*session, "Select an action [N]:", "Q");
    EXPECT_EQ(session->waitForExit(30), 0) << session->screen();
    EXPECT_EQ(testutil::dpkgState("vantrell-fixture-core"), "iF ");
    // The warning's page named the package with dpkg's words.
    EXPECT_EQ(count(testutil::readFile(logPath),
                    "dpkg could not complete what was left half done of vantrell-fixture-core (installed "
                    "vantrell-fixture-core package post-installation script subprocess returned error exit status 1)."),
              1u);
}

// The notes of the wizard's commands cannot be written (their directory is on a read-only file
// system): the wizard says so, with the way on, on a page that waits until the user goes on,
// before the next page clears the screen.
TEST_F(TextWizardCompletion, CommandsThatCannotNoteThemselvesAreSaidOnAPageOfTheirOwn) {
    const std::string notes = "/root/.vantrell/commands";
    std::filesystem::create_directories(notes);
    ::chmod("/root/.vantrell", 0700);
    ASSERT_EQ(testutil::shell("mount -t tmpfs -o ro,mode=0700 none " + notes).status, 0);
    const std::string said = "This run cannot keep notes of its commands for later runs: the file system of " + notes +
                             " is read-only; remount it read-write.";

    std::unique_ptr<TmuxSession> session = startTheWizard({});
    answer(*session, "Welcome to the Corvane", "");
    ASSERT_TRUE(session->waitForNext("Notes of this run's commands\n" + std::string(79, '=') + "\n", 60))
        << "no heading of its own\n" << session->screen();
    ASSERT_TRUE(session->waitForNext("remount it read-write.", 60)) << session->screen();
    ASSERT_TRUE(session->waitForRead(30)) << session->screen();
    EXPECT_EQ(session->screen().find("Source of installation files"), std::string::npos)
        << "the next page came without waiting\n" << session->screen();
    const std::string screen = session->screen();
    expectWrappedAtWords(screen.substr(screen.rfind("Notes of this run's commands")));
    session->pressKey("Enter");
    answer(*session, "Source of installation files", "");
    answer(*session, "Select an action [N]:", "Q");
    EXPECT_EQ(session->waitForExit(30), 0) << session->screen();
    EXPECT_EQ(count(asOneLine(session->screen()), said), 1u) << session->screen();
}

}  // namespace wizardcompletion
