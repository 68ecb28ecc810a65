// A stop that comes while a set-up's command works (a POST action: the run's own, or one that an
// earlier run left owed) lets that command end: a later run would otherwise do again what it
// did before the stop. The run says what it waits for, ends as stopped once the command has
// ended, and no run does that command again; a second stop cuts the command, which then stays
// owed. The real program, apt-get and dpkg in the namespace helper, against the update source
// (served on 127.0.0.1). Each set-up's command, a script its shell reads, notes the shell's pid,
// appends "run", works until the test lets it go, then appends "end".
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/ChildCommand.h"
#include "common/utils.h"
#include "common/Messages.h"
#include "support/ExampleWizardAnswers.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/OwedSetUpHost.h"
#include "support/SlowFixture.h"
#include "support/TerminalText.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/UpdateSource.h"
#include "support/WebModeRun.h"
#include "webui/WebUiTransport.h"
#include "webui/WebWizardHarness.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace setupstop {

namespace fs = std::filesystem;

using testutil::webEngineSocket;
using testutil::owedsetuphost::contains;
using testutil::owedsetuphost::dpkgState;
using testutil::owedsetuphost::owedDone;
using testutil::owedsetuphost::record;
using testutil::owedsetuphost::runningOwed;
using webwizard::logPath;
const std::string owedName = "Owed fixture 1.0";
const std::string slowfix = "Slow fixture 1.0";
const std::string stoppedNotice = "The installation was stopped before it was complete.";

// A set-up's command: ". <script>", which notes its shell's pid in `pid`, appends "run" to
// `marks`, works until `release` exists (90 s at most), then appends "end".
struct SlowCommand {
    std::string script, marks, pid, release;

    std::string line() const { return ". " + script; }
    void write() const {
        testutil::writeFile(script, "echo $$ > " + pid + "\necho run >> " + marks + "\ni=0\nwhile [ ! -e " + release +
                                        " ] && [ $i -lt 900 ]; do sleep 0.1; i=$((i+1)); done\necho end >> " + marks +
                                        "\n");
    }
    // Once it has begun its work.
    bool working() const { return fs::exists(marks) && testutil::readFile(marks) == "run\n"; }
    // The level-0 line of a stop that waits for it.
    std::string waitedFor(const std::string& name) const {
        return "Waiting for " + shell() + ", a command of the set-up of " + name +
               ", to end before the run stops. A second stop request cuts it short; the set-up then stays owed.";
    }
    // The same in the web wizard, whose pages have no stop control.
    std::string waitedForOnTheWeb(const std::string& name) const {
        return "Waiting for " + shell() + ", a command of the set-up of " + name +
               ", to end before the installation stops. To cut it short, open the address /cancel.html again; the "
               "set-up then stays owed, and the next installation does it first.";
    }
    std::string shell() const {
        std::string shell = testutil::readFile(pid);
        while (!shell.empty() && shell.back() == '\n') shell.pop_back();
        return "sh (pid " + shell + ")";
    }
};

const std::string fixtureDir = "/var/lib/vantrell-fixture";
// The owed set-up's, and slowfix's own POST action in a copy of the update source.
const SlowCommand owedAction{fixtureDir + "/owed-action.sh", fixtureDir + "/owed-action",
                             fixtureDir + "/owed-action.pid", "/tmp/vn-owed-action.release"};
const SlowCommand postAction{fixtureDir + "/slowfix-post.sh", testutil::slowfix::postActionDone,
                             fixtureDir + "/slowfix-post.pid", "/tmp/vn-slow-post.release"};

std::string stoppedOwed(const std::string& name) {
    return "The set-up of " + name +
           " was stopped before it was done. It stays owed: the next installation or upgrade run does it first.";
}
const std::string leftToNextRun = "its set-up is not done yet";
// What a run says of a set-up whose command a signal it did not send ended.
std::string cutFromOutside(const std::string& name, int signal) {
    return "The set-up of " + name + " was cut short: a command of it was ended by signal " + std::to_string(signal) +
           ", which this run did not send. What of it ran to its end is done and is not run again; the rest of it "
           "stays owed: the next installation or upgrade run does it first.";
}
using testutil::count;

std::string marks(const SlowCommand& command) {
    return fs::exists(command.marks) ? testutil::readFile(command.marks) : std::string();
}

// A program that a set-up's shell runs (`program`): it notes its shell's pid and its own in
// `pids`, then works until `release` exists (90 s at most).
struct ShellWork {
    std::string program, pids, release;

    void write() const {
        for (const std::string& gone : {pids, release}) fs::remove(gone);
        testutil::writeFile(program, "#!/bin/sh\necho $PPID $$ > " + pids + ".new && mv " + pids + ".new " + pids +
                                         "\ni=0\nwhile [ ! -e " + release + " ] && [ $i -lt 900 ]; do sleep 0.1; "
                                         "i=$((i+1)); done\n");
        ::chmod(program.c_str(), 0755);
    }

    // `run` once a signal from outside (SIGTERM) ended the shell that ran `line` while this
    // works: the run waits for this and names it, and what ended above it as that shell, not as
    // the line's first word; once this is let go, it says that the wait has ended, and the run
    // ends failed. What the run said.
    std::string cutItsShell(webwizard::WizardProgram& run, const std::string& line) const {
        if (!testutil::waitUntil([&] { return fs::exists(pids) || run.ended(); }, 120) || !fs::exists(pids)) {
            ADD_FAILURE() << program << " did not start\n" << run.diagnostics();
            return std::string();
        }
        std::istringstream read(testutil::readFile(pids));
        std::string shell, own;
        read >> shell >> own;
        if (std::atoi(shell.c_str()) <= 1 || ::kill(std::atoi(shell.c_str()), SIGTERM) != 0) {
            ADD_FAILURE() << "no shell to end: " << testutil::readFile(pids);
            return std::string();
        }
        const std::string worker = fs::path(program).filename().string() + " (pid " + own + ")";
        const std::string waiting = "Waiting for " + worker + ", which still works below the shell sh (pid " + shell +
                                    ") that ran \"" + line + "\" and has ended (at most 2 minutes).\n";
        EXPECT_TRUE(testutil::waitUntil([&] { return contains(run.errorOutput(), waiting) || run.ended(); }, 60))
            << waiting << run.diagnostics();
        testutil::writeFile(release, "");
        EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 60)) << run.diagnostics();
        EXPECT_EQ(run.status, 1) << run.diagnostics();
        const std::string said = run.output() + run.errorOutput();
        EXPECT_EQ(count(said, waiting), 1u) << said;
        EXPECT_EQ(count(said, "The wait for " + worker + " has ended; the run goes on.\n"), 1u) << said;
        EXPECT_FALSE(contains(said, "the command mkdir")) << said;
        return said;
    }
};

// The document the XML output ends with when the installation failed with `failure`, (4,0,2,2):
// the failure's text and codes, nothing more.
std::string installErrorDocument(const std::string& failure) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><vantrell status=\"install_error\" "
           "error_message=\"" + failure +
           "&#x0A;Warning! Not all packages were installed.&#x0A;Please check if your system services are "
           "operable.&#x0A;Please resolve this issue and try installing the packages again.&#x0A;If you cannot "
           "resolve the issue on your own, contact product technical support for assistance.\" "
           "error_class=\"system\" />\n";
}
// What the text output says after such a failure: the system may be partly changed.
const std::string partlyChangedAdvice =
    "Warning! Not all packages were installed.\nPlease check if your system services are operable.";

class SetUpStop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        testutil::prepareFixtureHost(root, "/root/nvo.record");
        ASSERT_FALSE(HasFatalFailure());
        testutil::resolveThisHost();
        fs::remove(logPath);
        fs::remove(record);
        fs::remove(webEngineSocket);
        fs::create_directories(fixtureDir);
        for (const SlowCommand* c : {&owedAction, &postAction}) {
            for (const std::string& gone : {c->marks, c->pid, c->release}) fs::remove(gone);
            c->write();
        }
        // slowfix's package installs at once: only the set-ups' commands are held.
        testutil::writeFile(testutil::slowfix::preinstRelease, "");
    }

    void serve() { server.reset(new testutil::HttpServer(root)); }
    std::unique_ptr<testutil::TmuxSession> consoleAtThePostAction();
    std::unique_ptr<testutil::TmuxSession> consoleInstall();

    // slowfix's POST action in a copy of the update source: the slow command. The copy lists
    // slowfix alone too (products-slowfix.inf3).
    void slowPostAction() {
        copy.reset(new testutil::UpdateSourceCopy);
        testutil::replaceInFile(copy->path() + "/slowfix/debian12/build.inf3",
                                "echo post &gt;&gt; /var/lib/vantrell-fixture/slowfix-post", postAction.line());
        testutil::writeFile(copy->path() + "/products-slowfix.inf3",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vendors>\n  <vendor>\n    <products>\n"
                            "      <product id=\"slowfix\" name=\"slowfix\" reference=\"slowfix/product.inf3\"/>\n"
                            "    </products>\n  </vendor>\n</vendors>\n");
        root = copy->path();
    }

    // A record that owes the set-up of "Owed fixture 1.0", a release of slowfix whose package
    // (dpkg itself) is in place: its one action is `command`, the slow command unless named. The
    // record's bytes.
    std::string plantAnOwedSetUp(const std::string& command = owedAction.line()) const {
        fs::create_directories(fs::path(record).parent_path());
        ::chmod(fs::path(record).parent_path().c_str(), 0700);
        testutil::writeFile(record,
                            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<owed-setup>\n"
                            "  <release product=\"slowfix\" id=\"slowfix-1.0\" name=\"" + owedName +
                                "\" version=\"1.0\" build=\"slowfix/debian12/build.inf3\" run=\"planted\">\n"
                                "    <package name=\"dpkg\" version=\"1.0\" />\n"
                                "    <action stage=\"execute\" sequence-order=\"0\" exec-cmd=\"" +
                                command + "\" />\n  </release>\n</owed-setup>\n");
        ::chmod(record.c_str(), 0600);
        return testutil::readFile(record);
    }

    std::vector<std::string> install() const {
        return {"--source", server->url("products-web.inf3"), "--target", target.path(), "--select-product-id",
                "slowfix", "--select-release-latest", "--install-everything"};
    }

    static std::map<std::string, std::string> environment() {
        return {{"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"}, {"VANTRELL_STATUS_COOKIE", testutil::unset}};
    }

    // The run stopped while `command` works: `stops` times SIGINT, each once the run has said
    // that it waits for the command (of the set-up of `name`); a single stop lets the command go
    // on once said. Returns once the run has ended.
    void stopWhileItWorks(webwizard::WizardProgram& run, const SlowCommand& command, const std::string& name,
                          int stops) {
        ASSERT_TRUE(testutil::waitUntil([&] { return command.working() || run.ended(); }, 120)) << run.diagnostics();
        ASSERT_TRUE(command.working()) << run.diagnostics();
        ASSERT_EQ(::kill(run.pid(), SIGINT), 0);
        const std::string line = command.waitedFor(name);
        // The whole line: it may come in pieces.
        EXPECT_TRUE(testutil::waitUntil([&] { return contains(run.errorOutput(), line + "\n") || run.ended(); }, 30))
            << run.diagnostics();
        EXPECT_TRUE(contains(run.errorOutput(), line + "\n")) << line << "\n" << run.diagnostics();
        if (stops == 2)
            ASSERT_EQ(::kill(run.pid(), SIGINT), 0);
        else
            testutil::writeFile(command.release, "");
        EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 60)) << run.diagnostics();
        EXPECT_EQ(run.status, 1) << run.diagnostics();
    }

    // The next install, which finds the set-up done: it runs no command of it again and owes
    // nothing.
    void expectTheNextInstallToLeaveItDone() {
        const std::string before = marks(postAction);
        const std::pair<int, std::string> next = nextInstall();
        EXPECT_EQ(next.first, 0) << next.second;
        EXPECT_FALSE(contains(next.second, runningOwed(slowfix))) << next.second;
        EXPECT_EQ(marks(postAction), before);
        EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    }

    // The next install, run to its end: its exit status and error output.
    std::pair<int, std::string> nextInstall() {
        webwizard::WizardProgram run(install(), environment(), "/");
        EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 180)) << run.diagnostics();
        return {run.status, run.errorOutput()};
    }

    std::string root = testutil::updateSource();
    std::unique_ptr<testutil::UpdateSourceCopy> copy;
    testutil::TempDir target;
    std::unique_ptr<testutil::HttpServer> server;
};

struct OwedRow {
    const char* title;
    int stops;
};

void PrintTo(const OwedRow& row, std::ostream* out) { *out << row.title; }

class OwedSetUpStop : public SetUpStop, public ::testing::WithParamInterface<OwedRow> {};

// An install run first does the set-up an earlier run left owed. A stop while that set-up's
// command works lets the command end: the set-up is done, the run ends stopped before its
// package step, and the next run does not do the set-up again. A second stop cuts the command:
// the set-up stays owed as it was, and the next run does it whole.
TEST_P(OwedSetUpStop, TheCommandUnderWayEndsOnceOrStaysOwed) {
    const OwedRow& row = GetParam();
    serve();
    const std::string written = plantAnOwedSetUp();
    {
        webwizard::WizardProgram run(install(), environment(), "/");
        stopWhileItWorks(run, owedAction, owedName, row.stops);
        ASSERT_FALSE(HasFatalFailure());
        const std::string said = run.errorOutput();
        EXPECT_TRUE(contains(said, runningOwed(owedName) + "\n")) << said;
        if (row.stops == 1) {
            EXPECT_EQ(marks(owedAction), "run\nend\n");
            EXPECT_TRUE(contains(said, owedDone(owedName) + "\n")) << said;
            EXPECT_FALSE(contains(said, stoppedOwed(owedName))) << said;
            EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
        } else {
            EXPECT_EQ(marks(owedAction), "run\n");
            EXPECT_TRUE(contains(said, stoppedOwed(owedName) + "\n")) << said;
            EXPECT_FALSE(contains(said, owedDone(owedName))) << said;
            EXPECT_EQ(testutil::readFile(record), written);
        }
    }
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "") << "stopped before its package step";

    testutil::writeFile(owedAction.release, "");
    const std::pair<int, std::string> next = nextInstall();
    EXPECT_EQ(next.first, 0) << next.second;
    EXPECT_EQ(contains(next.second, runningOwed(owedName) + "\n" + owedDone(owedName) + "\n"), row.stops == 2)
        << next.second;
    EXPECT_EQ(marks(owedAction), row.stops == 1 ? "run\nend\n" : "run\nrun\nend\n");
    EXPECT_EQ(testutil::readFile(postAction.marks), "post\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

INSTANTIATE_TEST_SUITE_P(Stops, OwedSetUpStop,
                         ::testing::Values(OwedRow{"OneStop", 1}, OwedRow{"TwoStops", 2}),
                         [](const ::testing::TestParamInfo<OwedRow>& info) { return std::string(info.param.title); });

// The run's own POST action, stopped while it works: it ends, the run ends stopped with its
// packages installed and owing nothing, and the next run does not run the action again.
TEST_F(SetUpStop, TheRunsOwnPostActionEndsOnceAndNoRunDoesItAgain) {
    slowPostAction();
    serve();
    {
        webwizard::WizardProgram run(install(), environment(), "/");
        stopWhileItWorks(run, postAction, slowfix, 1);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(contains(run.errorOutput(), leftToNextRun)) << run.errorOutput();
    }
    EXPECT_EQ(marks(postAction), "run\nend\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    expectTheNextInstallToLeaveItDone();
}

// A signal that the run did not send ends the POST action's shell (an administrator's kill of
// the "sh -c" they see under the middle process, the out-of-memory killer): the action was cut,
// not failed. The set-up stays owed as after a second stop, the run's end says so and that the
// next run does it, and the next run does it, once.
TEST_F(SetUpStop, ThePostActionCutFromOutsideStaysOwedAndTheNextRunDoesItOnce) {
    slowPostAction();
    serve();
    {
        webwizard::WizardProgram run(install(), environment(), "/");
        ASSERT_TRUE(testutil::waitUntil([&] { return postAction.working() || run.ended(); }, 120))
            << run.diagnostics();
        ASSERT_TRUE(postAction.working()) << run.diagnostics();
        const pid_t shell = std::atoi(testutil::readFile(postAction.pid).c_str());
        ASSERT_GT(shell, 1);
        ASSERT_EQ(::kill(shell, SIGTERM), 0);
        EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 60)) << run.diagnostics();
        EXPECT_EQ(run.status, 1) << run.diagnostics();
        // The error report goes to the standard output.
        const std::string said = run.output() + run.errorOutput();
        EXPECT_TRUE(contains(said, "ERROR: " + cutFromOutside(slowfix, SIGTERM) + "\n")) << said;
        EXPECT_FALSE(contains(said, "An error occurred during performing of installation POST actions")) << said;
    }
    EXPECT_EQ(marks(postAction), "run\n");
    EXPECT_TRUE(fs::exists(record));
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");

    testutil::writeFile(postAction.release, "");
    const std::pair<int, std::string> next = nextInstall();
    EXPECT_EQ(next.first, 0) << next.second;
    EXPECT_EQ(count(next.second, runningOwed(slowfix) + "\n"), 1u) << next.second;
    EXPECT_EQ(count(next.second, owedDone(slowfix) + "\n"), 1u) << next.second;
    EXPECT_EQ(marks(postAction), "run\nrun\nend\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

// A signal from outside ends the shell of the run's own POST action while a program that the
// shell started still works: the run waits for that program and names it, and names what ended
// above it as the shell that ran the action's line, not as the action's first word (mkdir, which
// ended long before), says when the wait has ended, and ends with the set-up owed as after any
// cut.
TEST_F(SetUpStop, WhatStillWorksBelowACutSetUpIsNamed) {
    const ShellWork work{fixtureDir + "/slow-work", fixtureDir + "/slow-work.pids", "/tmp/vn-slow-work.release"};
    work.write();
    copy.reset(new testutil::UpdateSourceCopy);
    root = copy->path();
    testutil::replaceInFile(copy->path() + "/slowfix/debian12/build.inf3",
                            "echo post &gt;&gt; /var/lib/vantrell-fixture/slowfix-post", work.program);
    serve();
    webwizard::WizardProgram run(install(), environment(), "/");
    const std::string said = work.cutItsShell(run, "mkdir -p /var/lib/vantrell-fixture && " + work.program);
    EXPECT_FALSE(contains(said, "what the shell")) << said;
    EXPECT_TRUE(contains(said, "ERROR: " + cutFromOutside(slowfix, SIGTERM) + "\n")) << said;
    EXPECT_TRUE(fs::exists(record));
}

// The console wizard on a terminal of 80 columns, the smallest, installing slowfix, once its
// slow POST action works; null (a test failure) when a page or the action did not come.
std::unique_ptr<testutil::TmuxSession> SetUpStop::consoleAtThePostAction() {
    slowPostAction();
    serve();
    std::unique_ptr<testutil::TmuxSession> wizard = consoleInstall();
    if (!wizard) return nullptr;
    if (testutil::waitUntil([&] { return postAction.working(); }, 120)) return wizard;
    ADD_FAILURE() << "the POST action did not begin\n" << wizard->screen();
    return nullptr;
}

// The console wizard on a terminal of 80 columns, the smallest, once it has started to install
// slowfix from the served source; null (a test failure) when a page did not come.
std::unique_ptr<testutil::TmuxSession> SetUpStop::consoleInstall() {
    testutil::TmuxSession::Settings terminal = testutil::consoleWizardTerminal();
    terminal.width = 80;
    for (const auto& e : environment()) terminal.env[e.first] = e.second;
    std::unique_ptr<testutil::TmuxSession> wizard(new testutil::TmuxSession(
        {VN_VANTRELL_BIN, "--no-clear", "--source", server->url("products-web.inf3"), "--target", target.path()},
        terminal));
    for (const testutil::WizardAnswer& a :
         std::vector<testutil::WizardAnswer>{{"Welcome to the Corvane", ""},
                                             {"Source of installation files", ""},
                                             {"Proxy server settings", ""},
                                             {"Product versions", "3"},
                                             {"Product versions", ""},
                                             {"Select the installation type for slowfix", ""},
                                             {"Disk space", ""},
                                             {"Packages to install", "N"}}) {
        const std::string missing = wizard->answer(a.first, a.second);
        if (!missing.empty()) {
            ADD_FAILURE() << missing;
            return nullptr;
        }
    }
    return wizard;
}

// The console wizard's Ctrl-C while the run's own POST action works: what the stop waits for is
// said on the terminal wrapped at word boundaries, as its pages are, and the action ends once.
// The log holds the line as it was said, not the terminal's rows.
TEST_F(SetUpStop, TheConsoleWizardSaysWhatTheStopWaitsForWrapped) {
    const std::unique_ptr<testutil::TmuxSession> console = consoleAtThePostAction();
    ASSERT_TRUE(console);
    testutil::TmuxSession& wizard = *console;
    wizard.pressKey("C-c");
    const std::string line = postAction.waitedFor(slowfix);
    const auto oneLine = [](const std::string& text) { return std::regex_replace(text, std::regex("[ \n]+"), " "); };
    EXPECT_TRUE(testutil::waitUntil([&] { return contains(oneLine(wizard.screen()), line); }, 30)) << wizard.screen();
    // No line of the terminal is longer than its page's width, and no word is cut.
    const std::string screen = wizard.screen();
    const size_t from = screen.find("Waiting for sh (pid ");
    ASSERT_NE(from, std::string::npos) << screen;
    for (const std::string& row : testutil::splitLines(screen.substr(from, screen.find("owed.", from) + 5 - from)))
        EXPECT_LE(row.size(), 79u) << row << "\n" << screen;
    testutil::writeFile(postAction.release, "");
    EXPECT_EQ(wizard.waitForExit(60), 1) << wizard.screen();
    EXPECT_EQ(marks(postAction), "run\nend\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    const std::string log = testutil::readFile(logPath);
    EXPECT_EQ(count(log, line + "\n"), 1u) << log;
}

// The second Ctrl-C cuts the POST action short: what the run says after it (the set-up left
// owed, the sources put back, the end) begins on a line of its own after the "^C" the terminal
// put where the cursor stood, and is wrapped at words as the pages are.
TEST_F(SetUpStop, TheConsoleWizardsSecondStopIsSaidOnLinesOfItsOwn) {
    const std::unique_ptr<testutil::TmuxSession> console = consoleAtThePostAction();
    ASSERT_TRUE(console);
    testutil::TmuxSession& wizard = *console;
    wizard.pressKey("C-c");
    ASSERT_TRUE(wizard.waitFor("A second stop request cuts it", 30)) << wizard.screen();
    wizard.pressKey("C-c");
    EXPECT_EQ(wizard.waitForExit(60), 1) << wizard.screen();
    const std::string screen = wizard.screen();
    const size_t from = screen.find("^C");
    ASSERT_NE(from, std::string::npos) << screen;
    for (const std::string& row : testutil::splitLines(screen.substr(from))) {
        EXPECT_LE(row.size(), 79u) << row << "\n" << screen;
        if (contains(row, "^C")) {
            EXPECT_EQ(row, "^C") << screen;
        }
    }
    const std::string oneLine = std::regex_replace(screen, std::regex("[ \n]+"), " ");
    EXPECT_EQ(count(oneLine, "The packages of " + slowfix + " are installed, but its set-up is not done yet: the next "
                             "installation or upgrade run does it first, whatever it installs and from whichever "
                             "update source, as long as these packages stay installed."),
              1u)
        << screen;
    // Cut, the command stays owed.
    EXPECT_EQ(marks(postAction), "run\n");
    EXPECT_TRUE(fs::exists(record));
    testutil::writeFile(postAction.release, "");
}

// The text of the element `name` below the root of the web engine's `answer`.
std::string textOf(const std::string& answer, const char* name) {
    TiXmlDocument document;
    document.Parse(answer.c_str());
    const TiXmlElement* element = document.RootElement() ? document.RootElement()->FirstChildElement(name) : nullptr;
    EXPECT_TRUE(element && element->GetText()) << answer;
    return element && element->GetText() ? element->GetText() : std::string();
}

// The text of `key` in the catalogue of `locale`, its "%s" filled by `value` where given.
std::string textIn(const char* locale, const char* key, const std::string& value = std::string()) {
    Messages::setLocale(locale);
    const std::string text = value.empty() ? Messages::getMessage(key) : Messages::fill(key, value);
    Messages::setLocale("en_US");
    return text;
}

// The console wizard in `locale` on a terminal of the smallest size, 80 columns and 24 lines,
// on the served source.
std::unique_ptr<testutil::TmuxSession> consoleIn(const char* locale, const std::string& source) {
    testutil::TmuxSession::Settings terminal = testutil::consoleWizardTerminal();
    terminal.width = 80;
    terminal.height = 24;
    terminal.env["LC_ALL"] = std::string(locale) + ".UTF-8";
    terminal.env["PATH"] = "/usr/sbin:/usr/bin:/sbin:/bin";
    return std::unique_ptr<testutil::TmuxSession>(
        new testutil::TmuxSession({VN_VANTRELL_BIN, "--no-clear", "--source", source}, terminal));
}

// What the program itself printed on the terminal: without the lines of apt-get's own output
// ("Get:1 http://…" in the language of the locale), which reach the terminal as apt-get writes
// them.
std::string withoutAptsLines(const std::string& screen) {
    static const std::regex aptLine("[^ ]+:[0-9]+ (https?|file|cdrom):.*");
    std::string kept;
    for (const std::string& line : testutil::splitLines(screen))
        if (!std::regex_match(line, aptLine)) kept += line + "\n";
    return kept;
}

// Once the terminal shows `text` (a text of the program's, read across the line ends of its
// breaking), the program waits for an answer: empty, else what did not come, with the screen.
std::string saidAndAsked(testutil::TmuxSession& wizard, const std::string& text) {
    if (!testutil::waitUntil([&] { return contains(testutil::joinedAcrossBreaks(wizard.screen()), text); }, 120))
        return "no \"" + text + "\" on:\n" + wizard.screen();
    if (!wizard.waitForRead(60)) return "no read after \"" + text + "\" on:\n" + wizard.screen();
    return std::string();
}

// The console wizard in `locale` through its first three pages to the notice that the set-up of
// slowfix waits for the installation the administrator starts, which waits for Enter.
std::string toTheOwedSetUpsNotice(testutil::TmuxSession& wizard, const char* locale) {
    for (const char* page : {"hello_page_hdr", "source_page_hdr", "proxy_page_hdr"}) {
        const std::string missing = wizard.answer(textIn(locale, page), "");
        if (!missing.empty()) return missing;
    }
    return saidAndAsked(wizard, textIn(locale, "owed_setup_waits_for_installation", slowfix));
}

// A second Ctrl-C in the console wizard cut slowfix's POST action: the set-up stays owed. The
// console wizard started again does not run it as it loads the catalogue, as the web wizard does
// not: a page says that the installation the administrator starts does it first. One who leaves
// there without an installation is told that it stays owed (the end a failure); the installation
// started for it in the next console wizard runs it, once. Those two runs are a German and a
// Japanese one on the smallest terminal, 80 columns and 24 lines: no line they print is wider,
// their texts broken at words (Japanese between two wide characters), their closing error too.
TEST_F(SetUpStop, TheConsoleWizardLeavesTheSetUpItsSecondStopCutToTheInstallationStartedForIt) {
    {
        const std::unique_ptr<testutil::TmuxSession> console = consoleAtThePostAction();
        ASSERT_TRUE(console);
        console->pressKey("C-c");
        ASSERT_TRUE(console->waitFor("A second stop request cuts it", 30)) << console->screen();
        console->pressKey("C-c");
        ASSERT_EQ(console->waitForExit(60), 1) << console->screen();
        // The package sources are put back; the second request, made already, skips the refresh
        // of the lists, and the line says so.
        const std::string said = testutil::joinedAcrossBreaks(console->screen());
        EXPECT_TRUE(contains(said, textIn("en_US", "restoring_sources_refresh_skipped"))) << console->screen();
        EXPECT_FALSE(contains(said, "A second stop request skips")) << console->screen();
    }
    ASSERT_EQ(marks(postAction), "run\n");
    ASSERT_TRUE(fs::exists(record));
    // Run again, the command ends at once.
    testutil::writeFile(postAction.release, "");
    const std::string source = server->url("products-slowfix.inf3");

    const std::unique_ptr<testutil::TmuxSession> german = consoleIn("de_DE", source);
    std::string missing = toTheOwedSetUpsNotice(*german, "de_DE");
    ASSERT_TRUE(missing.empty()) << missing;
    EXPECT_EQ(marks(postAction), "run\n") << "the catalogue's load ran the set-up\n" << german->screen();
    german->pressKey("Enter");
    missing = german->answer(textIn("de_DE", "releases_page_hdr"), "Q");
    ASSERT_TRUE(missing.empty()) << missing;
    EXPECT_EQ(german->waitForExit(60), 1) << german->screen();
    const std::string germanScreen = german->screen();
    EXPECT_EQ(testutil::linesWiderThan(germanScreen, 80), "") << germanScreen;
    EXPECT_TRUE(contains(testutil::joinedAcrossBreaks(germanScreen),
                         "ERROR: " + textIn("de_DE", "err_owed_setup_left_owed", slowfix)))
        << germanScreen;
    EXPECT_EQ(marks(postAction), "run\n");
    EXPECT_TRUE(fs::exists(record));

    const std::unique_ptr<testutil::TmuxSession> japanese = consoleIn("ja_JP", source);
    missing = toTheOwedSetUpsNotice(*japanese, "ja_JP");
    ASSERT_TRUE(missing.empty()) << missing;
    japanese->pressKey("Enter");
    // slowfix's release is installed, and so selected: nothing to install but the set-up.
    missing = japanese->answer(textIn("ja_JP", "releases_page_hdr"), "");
    ASSERT_TRUE(missing.empty()) << missing;
    missing = saidAndAsked(*japanese, textIn("ja_JP", "owed_setup_offered", slowfix));
    ASSERT_TRUE(missing.empty()) << missing;
    japanese->sendKeys("Y");
    japanese->pressKey("Enter");
    EXPECT_EQ(japanese->waitForExit(180), 0) << japanese->screen();
    const std::string japaneseScreen = japanese->screen();
    EXPECT_EQ(testutil::linesWiderThan(withoutAptsLines(japaneseScreen), 80), "") << japaneseScreen;
    EXPECT_EQ(count(testutil::joinedAcrossBreaks(japaneseScreen), textIn("ja_JP", "owed_setup_done", slowfix)), 1u)
        << japaneseScreen;
    EXPECT_EQ(marks(postAction), "run\nrun\nend\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

// The web wizard on the served source, its engine's socket there, and slowfix's installation
// started as its product page starts it, once its POST action works.
class WebSetUpStop : public SetUpStop {
protected:
    void startTheInstallation(const std::string& list = "products-web.inf3") {
        startTheEngine(list);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(contains(ask(testutil::webCommand("get_releases_list")), "slowfix-1.0"));
        installTheSlowFixture();
    }

    void startTheEngine(const std::string& list = "products-web.inf3") {
        slowPostAction();
        serve();
        startWebMode(list);
    }

    // slowfix's installation started as its product page starts it, once its POST action works.
    void installTheSlowFixture() {
        const std::string selected =
            ask(testutil::webCommand("product_selection", "",
                                     "<products><product id=\"slowfix\" release_id=\"slowfix-1.0\" "
                                     "installation_type=\"\" customize=\"false\"/></products>"));
        EXPECT_TRUE(contains(selected, ok)) << selected;
        ASSERT_TRUE(testutil::waitUntil([&] { return postAction.working() || engine->ended(); }, 120))
            << engine->diagnostics();
        ASSERT_TRUE(postAction.working()) << engine->diagnostics();
    }

    // Web mode over `list` of the served source, its pages open to a login by the secret.
    void startWebMode(const std::string& list) {
        std::map<std::string, std::string> env = environment();
        env["WEB_SECRET"] = secret;
        fs::remove(webEngineSocket);
        engine.reset(new webwizard::WizardProgram({"--web-interface", "--without-ssl", "--disable-browser", "--source",
                                                   server->url(list), "--target", target.path()},
                                                  env, "/"));
        ASSERT_TRUE(testutil::waitUntil([] { return ::access(webEngineSocket.c_str(), F_OK) == 0; }, 30))
            << engine->diagnostics();
    }

    static std::string ask(const std::string& request) { return WebUiTransport(0).request(request); }

    // The cancel as /cancel.html sends it: answered at once, while the action still works, and
    // the log then says what the stop waits for and how to send the second stop.
    void cancelWhileItWorks() {
        const std::string cancelled = ask(testutil::webCommand("cancel"));
        EXPECT_TRUE(contains(cancelled, ok)) << cancelled;
        EXPECT_EQ(marks(postAction), "run\n") << "the cancel was answered once the action had ended";
        const std::string line = postAction.waitedForOnTheWeb(slowfix);
        std::string log;
        EXPECT_TRUE(testutil::waitUntil(
            [&] {
                log = ask(testutil::webCommand("get_log", " size=\"100000\""));
                return contains(log, line);
            },
            30))
            << line << "\n" << log << engine->diagnostics();
    }

    // The cancel, and a second one that cuts the action: the installation ends stopped and the
    // set-up stays owed. Were it run again then, the action would end at once.
    void cutTheSetUp() {
        cancelWhileItWorks();
        const std::string second = ask(testutil::webCommand("cancel"));
        EXPECT_TRUE(contains(second, ok)) << second;
        const std::string ended = endedProgress();
        EXPECT_TRUE(contains(ended, "<progress status=\"stopped\" ")) << ended;
        EXPECT_EQ(marks(postAction), "run\n");
        ASSERT_TRUE(fs::exists(record));
        testutil::writeFile(postAction.release, "");
    }

    // The progress once the job has ended.
    std::string endedProgress() {
        std::string progress;
        EXPECT_TRUE(testutil::waitUntil(
            [&] {
                progress = ask(testutil::webCommand("get_progress"));
                return !contains(progress, "status=\"waiting\"") && !contains(progress, "status=\"started\"") &&
                       !contains(progress, "status=\"in_progress\"");
            },
            120))
            << progress;
        return progress;
    }

    void exitWebMode() {
        EXPECT_TRUE(testutil::sendWebExit());
        EXPECT_TRUE(testutil::waitUntil([&] { return engine->ended(); }, 60)) << engine->diagnostics();
    }

    const std::string ok = "<vantrell status=\"ok\" />";
    // What the release list says of the set-up a stop left owed.
    const std::string owedLine = "The set-up of " + slowfix +
                                 " is not done yet: the installation was stopped before it was done. It stays owed: "
                                 "the next installation you start does it first.";
    const std::string secret = "setupstopsecretsetupstop";
    std::unique_ptr<webwizard::WizardProgram> engine;
};

// The administrator's pages of the web wizard, as a browser keeps its cookie: logged in by the
// secret, the session's value taken from the login's redirect.
class AdministratorsPages {
public:
    // The login; the test fails when it does not log in.
    explicit AdministratorsPages(const std::string& secret) {
        const testutil::RunResult r = curl({"-D", "-", "-o", "/dev/null", base + "/?secret=" + secret});
        std::smatch m;
        EXPECT_TRUE(std::regex_search(r.out, m, std::regex("\r\nLocation: [^\r]*token=([a-z]{32})\r\n"))) << r.out;
        token = m.size() > 1 ? m[1].str() : std::string();
    }
    // The page at `path` carrying the session's value, as the wizard's own links do.
    std::string get(const std::string& path) const { return curl({base + path + "?token=" + token}).out; }
    // A form of the wizard posted, with the session's value; the answer's head and body.
    std::string post(const std::string& path, const std::string& fields) const {
        return curl({"-i", "--data", fields + "&token=" + token, base + path}).out;
    }

private:
    testutil::RunResult curl(std::vector<std::string> args) const {
        args.insert(args.begin(), {"/usr/bin/curl", "-s", "-S", "-c", jar.path() + "/jar", "-b", jar.path() + "/jar"});
        testutil::RunResult r = testutil::run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }

    const std::string base = "http://127.0.0.1:8447";
    testutil::TempDir jar;
    std::string token;
};

// The web wizard's cancel while the installation's POST action works is a stop as a signal's:
// the cancel is answered at once (the browser goes back to the progress page, never to a blank
// one), the progress says what the stop waits for, and the action ends. It was the last thing
// the installation had to do, so the installation is complete, not stopped before it was, and
// the next catalogue load does not run the action again.
TEST_F(WebSetUpStop, AWebCancelLetsThePostActionEndAndTheInstallationIsComplete) {
    startTheInstallation();
    ASSERT_FALSE(HasFatalFailure());
    cancelWhileItWorks();
    testutil::writeFile(postAction.release, "");
    const std::string ended = endedProgress();
    EXPECT_TRUE(contains(ended, "<progress status=\"completed\" ")) << ended;
    EXPECT_EQ(marks(postAction), "run\nend\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);

    const std::string releases = ask(testutil::webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "<vantrell status=\"ok\"><products>")) << releases;
    EXPECT_FALSE(contains(releases, stoppedNotice)) << releases;
    EXPECT_EQ(marks(postAction), "run\nend\n");
    exitWebMode();
}

// Where an owed set-up fails in an installation of the web wizard: at the job's start (an
// administrator's apt-get held dpkg's lock when the pages first read the catalogue, so it was left
// to the installation), or right after the job's package step (the record was written once the
// pages had read the catalogue).
struct OwedFailureRow {
    const char* title;
    bool atTheStart;
};

void PrintTo(const OwedFailureRow& row, std::ostream* out) { *out << row.title; }

class WebOwedSetUpFailure : public WebSetUpStop, public ::testing::WithParamInterface<OwedFailureRow> {};

// An owed set-up of the installation failed; a cancel then comes while the installation's own
// POST action, its last work, runs, and the cancel lets it end. The installation did everything
// it had to and one set-up of it failed: it has failed, and it was not stopped before it was
// complete.
TEST_P(WebOwedSetUpFailure, MakesTheInstallationFailedWhateverTheCancelLetEnd) {
    const OwedFailureRow& row = GetParam();
    std::unique_ptr<testutil::Background> holder;
    if (row.atTheStart) {
        plantAnOwedSetUp("exit 3");
        holder.reset(new testutil::Background(testutil::owedsetuphost::dpkgLockHolder()));
        ASSERT_EQ(holder->readLine(30), "locked");
    }
    startTheEngine();
    ASSERT_FALSE(HasFatalFailure());
    const std::string releases = ask(testutil::webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "slowfix-1.0")) << releases;
    EXPECT_EQ(contains(releases, "works on the package database. What earlier runs left undone"), row.atTheStart)
        << releases;
    if (row.atTheStart) {
        EXPECT_TRUE(fs::exists(record));
        holder->stop(SIGKILL);
    } else {
        plantAnOwedSetUp("exit 3");
    }
    installTheSlowFixture();
    ASSERT_FALSE(HasFatalFailure());
    cancelWhileItWorks();
    testutil::writeFile(postAction.release, "");
    const std::string ended = endedProgress();
    EXPECT_TRUE(contains(ended, "<progress status=\"failed\" ")) << ended;
    const std::string log = textOf(ask(testutil::webCommand("get_log", " size=\"100000\"")), "log");
    EXPECT_EQ(count(log, "The set-up of " + owedName + " failed: its command \"exit 3\" ended with exit status 3."), 1u)
        << log;
    EXPECT_TRUE(contains(log, "An error occurred during performing of installation POST actions")) << log;
    EXPECT_EQ(marks(postAction), "run\nend\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);

    const std::string after = ask(testutil::webCommand("get_releases_list"));
    EXPECT_FALSE(contains(after, stoppedNotice)) << after;
    exitWebMode();
}

INSTANTIATE_TEST_SUITE_P(Where, WebOwedSetUpFailure,
                         ::testing::Values(OwedFailureRow{"AtTheStart", true},
                                           OwedFailureRow{"AfterThePackageStep", false}),
                         [](const ::testing::TestParamInfo<OwedFailureRow>& info) {
                             return std::string(info.param.title);
                         });

// A second cancel cuts the action: the installation ends stopped, the set-up stays owed, and
// the summary's catalogue loads do not run it again unasked: they say that it is owed and that
// the next installation does it first. The next installation the administrator starts (another
// product) does it, once, before its own.
TEST_F(WebSetUpStop, ASecondWebCancelLeavesTheSetUpToTheNextInstallation) {
    startTheInstallation();
    ASSERT_FALSE(HasFatalFailure());
    cutTheSetUp();
    ASSERT_FALSE(HasFatalFailure());

    const std::string releases = ask(testutil::webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "</products><warning>" + stoppedNotice + "</warning><warning>" + owedLine +
                                       "</warning></vantrell>"))
        << releases;
    const std::string again = ask(testutil::webCommand("get_releases_list"));
    EXPECT_FALSE(contains(again, runningOwed(slowfix))) << again;
    EXPECT_EQ(marks(postAction), "run\n");
    EXPECT_TRUE(fs::exists(record));

    const std::string selected =
        ask(testutil::webCommand("product_selection", "",
                                 "<products><product id=\"tarnix\" release_id=\"tarnix-10.1\" "
                                 "installation_type=\"Typical\" customize=\"false\"/></products>"));
    EXPECT_TRUE(contains(selected, ok)) << selected;
    const std::string next = endedProgress();
    EXPECT_TRUE(contains(next, "<progress status=\"completed\" ")) << next;
    const std::string log = ask(testutil::webCommand("get_log", " size=\"1000000\""));
    EXPECT_EQ(count(log, runningOwed(slowfix)), 1u) << log;
    EXPECT_EQ(count(log, owedDone(slowfix)), 1u) << log;
    EXPECT_EQ(marks(postAction), "run\nrun\nend\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    exitWebMode();
}

// Where the administrator goes on after a second cancel cut the set-up: in the same web mode, or
// in web mode started again, having loaded the summary before it ended or not.
struct WayOnRow {
    const char* title;
    bool summaryBeforeTheEnd;
    bool restart;
};

void PrintTo(const WayOnRow& row, std::ostream* out) { *out << row.title; }

class WebSetUpStopWayOn : public WebSetUpStop, public ::testing::WithParamInterface<WayOnRow> {};

// A second cancel cuts slowfix's POST action, the only product of the list, whose packages are
// then installed: the set-up stays owed. No page load runs it, in this web mode or the next. The
// summary offers "Install or Upgrade Product", and the product page offers slowfix's release
// saying that installing it runs the set-up; the installation the administrator starts there
// runs it, once, the progress showing the release until it is complete and then that its set-up
// is done. Then nothing is owed and nothing is offered.
TEST_P(WebSetUpStopWayOn, TheCutSetUpIsOfferedAndOnlyTheInstallationStartedForItRunsIt) {
    const WayOnRow& row = GetParam();
    startTheInstallation("products-slowfix.inf3");
    ASSERT_FALSE(HasFatalFailure());
    cutTheSetUp();
    ASSERT_FALSE(HasFatalFailure());

    const std::string offered = "<li class=\"install_upgrade_product\"><a href=\"iup.html?token=";
    // The summary says what is owed once a web mode (the notices of a catalogue load are said
    // once), and offers the installation as long as it is owed.
    bool said = false;
    auto summaryOffers = [&](const AdministratorsPages& pages) {
        const std::string summary = pages.get("/summary.html");
        EXPECT_TRUE(contains(summary, offered)) << summary;
        EXPECT_FALSE(contains(summary, "install_upgrade_product disabled")) << summary;
        EXPECT_EQ(contains(summary, owedLine), !said) << summary;
        said = true;
        EXPECT_EQ(marks(postAction), "run\n") << "a page load ran the set-up";
    };
    std::unique_ptr<AdministratorsPages> loggedIn(new AdministratorsPages(secret));
    if (row.summaryBeforeTheEnd) summaryOffers(*loggedIn);
    if (row.restart) {
        exitWebMode();
        startWebMode("products-slowfix.inf3");
        ASSERT_FALSE(HasFatalFailure());
        loggedIn.reset(new AdministratorsPages(secret));
        said = false;
    }
    const AdministratorsPages& pages = *loggedIn;
    summaryOffers(pages);
    const std::string products = pages.get("/iup.html");
    EXPECT_TRUE(contains(products, "<option value=\"slowfix-1.0\" selected=\"\" >Slow fixture 1.0</option>")) << products;
    EXPECT_TRUE(contains(products, "The set-up of " + slowfix + " is not done yet: installing this release runs that "
                                   "set-up."))
        << products;
    EXPECT_FALSE(contains(products, "You already have the latest product versions")) << products;
    EXPECT_EQ(marks(postAction), "run\n") << "a page load ran the set-up";

    const std::string started = pages.post("/iup.html", "selected_products=slowfix&rel_slowfix=slowfix-1.0");
    EXPECT_TRUE(contains(started, "HTTP/1.1 303 See Other\r\nLocation: /install_progress.html")) << started;
    // The row names the release as an upgrade; beside the success note the page says that the
    // set-up is done, on a page loaded while the installation works and on one loaded after.
    const std::string setUpDone = "<div class=\"msg-success\" id=\"setup_done\" style=\"display: none\">The set-up of " +
                                  slowfix + " is done.</div>";
    const std::string progressPage = pages.get("/install_progress.html");
    EXPECT_TRUE(contains(progressPage, "Slow fixture 1.0") || contains(progressPage, "slowfix")) << progressPage;
    EXPECT_EQ(count(progressPage, setUpDone), 1u) << progressPage;
    const std::string ended = endedProgress();
    EXPECT_TRUE(contains(ended, "<products><product id=\"slowfix\" name=\"slowfix\" action=\"up2date\" version=\"1.0\">"
                                "<progress percentage=\"0\" status=\"completed\" /></product></products>"))
        << ended;
    EXPECT_TRUE(contains(ended, "</console><setup release=\"" + slowfix + "\" /></vantrell>")) << ended;
    const std::string endedPage = pages.get("/install_progress.html");
    EXPECT_EQ(count(endedPage, setUpDone), 1u) << endedPage;
    EXPECT_TRUE(contains(endedPage, "Upgraded")) << endedPage;
    const std::string log = ask(testutil::webCommand("get_log", " size=\"1000000\""));
    EXPECT_EQ(count(log, runningOwed(slowfix)), 1u) << log;
    EXPECT_EQ(count(log, owedDone(slowfix)), 1u) << log;
    EXPECT_EQ(marks(postAction), "run\nrun\nend\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);

    const std::string after = pages.get("/summary.html");
    EXPECT_TRUE(contains(after, "install_upgrade_product disabled")) << after;
    EXPECT_FALSE(contains(after, "is not done yet")) << after;
    EXPECT_EQ(marks(postAction), "run\nrun\nend\n");
    exitWebMode();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WebSetUpStopWayOn,
    ::testing::Values(WayOnRow{"SameWebMode", true, false}, WayOnRow{"RestartedFromTheProgressPage", false, true},
                      WayOnRow{"RestartedAfterTheSummary", true, true}),
    [](const ::testing::TestParamInfo<WayOnRow>& info) { return std::string(info.param.title); });

// ---- How a failed POST action's end is said.

// How the run's own POST action ended, and where the run is watched. Its command: slowfix's
// note of the action, then `ending`.
enum class Face { commandLine, xml, consoleWizard, webWizard };

struct FailureRow {
    const char* title;
    std::string ending;
    // How the line says the command ended.
    std::string how;
    Face face;
    // The next install is run too: it does nothing of the set-up again.
    bool nextRun = false;
};

void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.title; }

class SetUpFailure : public WebSetUpStop, public ::testing::WithParamInterface<FailureRow> {};

// A POST action of the run's own that fails by itself (a shell that sends itself SIGSEGV or
// SIGABRT, a program that crashes, a non-zero exit status) has failed: its rollback pass runs,
// nothing of the set-up stays owed, and the run ends with the POST actions' failure, whose text
// and codes stay as they are. Before that failure, on every face (the command line's text, its
// XML output, the console wizard, the web wizard's progress and log), a line says which release's
// set-up failed, its command and how that ended; the log names the whole command to run by hand.
TEST_P(SetUpFailure, IsSaidWithTheReleaseTheCommandAndHowItEnded) {
    const FailureRow& row = GetParam();
    copy.reset(new testutil::UpdateSourceCopy);
    root = copy->path();
    const std::string build = copy->path() + "/slowfix/debian12/build.inf3";
    const std::string rolledBack = fixtureDir + "/slowfix-rollback";
    fs::remove(rolledBack);
    const std::string command = "echo post >> " + testutil::slowfix::postActionDone + "; " + row.ending;
    const std::string escaped = std::regex_replace(
        std::regex_replace(std::regex_replace(command, std::regex("&"), "&amp;"), std::regex(">"), "&gt;"),
        std::regex("\""), "&quot;");
    testutil::replaceInFile(build, "mkdir -p /var/lib/vantrell-fixture &amp;&amp; echo post &gt;&gt; "
                                   "/var/lib/vantrell-fixture/slowfix-post",
                            escaped);
    testutil::replaceInFile(build, "    </bootstrapper>",
                            "      <action sequence=\"post\" stage=\"rollback\" exec-cmd=\"echo rollback &gt;&gt; " +
                                rolledBack + "\"/>\n    </bootstrapper>");
    serve();
    // A long command is shortened on the line: the log holds it whole.
    const std::string line = "The set-up of " + slowfix + " failed: its command \"" + shortenedCommandLine(command) +
                             "\" " + row.how +
                             " It is not tried again: the log " + logPath +
                             " names the command, to run by hand once its cause is mended.";
    const std::string postFailed =
        "An error occurred during performing of installation POST actions (see log for details).";
    switch (row.face) {
        case Face::commandLine:
        case Face::xml: {
            std::vector<std::string> arguments = install();
            // A script that reads the XML output and waits for the installation's end.
            if (row.face == Face::xml) arguments.insert(arguments.end(), {"--enable-xml-output", "--no-daemon"});
            webwizard::WizardProgram run(arguments, environment(), "/");
            EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 180)) << run.diagnostics();
            const std::string said = run.errorOutput();
            // The line, then the failure: its text on the standard output, or the XML document
            // there and the text on the standard error.
            EXPECT_EQ(count(said, line + "\n"), 1u) << said;
            if (row.face == Face::commandLine) {
                EXPECT_EQ(run.status, 1) << run.diagnostics();
                EXPECT_TRUE(contains(run.output(), "\nERROR: " + postFailed + "\n" + partlyChangedAdvice + "\n"))
                    << run.output();
            } else {
                EXPECT_EQ(run.status, 0) << run.diagnostics();
                EXPECT_TRUE(contains(said, "ERROR: " + postFailed + "\n" + partlyChangedAdvice + "\n")) << said;
                EXPECT_LT(said.find(line), said.find("ERROR: ")) << said;
                // The document as scripts read it.
                EXPECT_EQ(run.output(), installErrorDocument(postFailed));
            }
            EXPECT_FALSE(contains(said + run.output(), "was cut short")) << said;
            EXPECT_FALSE(contains(said + run.output(), leftToNextRun)) << said;
            break;
        }
        case Face::consoleWizard: {
            const std::unique_ptr<testutil::TmuxSession> console = consoleInstall();
            ASSERT_TRUE(console);
            EXPECT_EQ(console->waitForExit(180), 1) << console->screen();
            const std::string said = console->said();
            EXPECT_EQ(count(said, line), 1u) << console->screen();
            EXPECT_LT(said.find(line), said.find("ERROR: " + postFailed)) << console->screen();
            break;
        }
        case Face::webWizard: {
            startWebMode("products-web.inf3");
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(contains(ask(testutil::webCommand("get_releases_list")), "slowfix-1.0"));
            const std::string selected =
                ask(testutil::webCommand("product_selection", "",
                                         "<products><product id=\"slowfix\" release_id=\"slowfix-1.0\" "
                                         "installation_type=\"\" customize=\"false\"/></products>"));
            EXPECT_TRUE(contains(selected, ok)) << selected;
            const std::string ended = endedProgress();
            EXPECT_TRUE(contains(ended, "<progress status=\"failed\" ")) << ended;
            // The progress page's console, in the HTML lines the page shows, and the log download.
            const std::string shown = textOf(ended, "console");
            EXPECT_EQ(count(shown, textToHtmlLines(line + "\n")), 1u) << shown;
            const std::string log = textOf(ask(testutil::webCommand("get_log", " size=\"100000\"")), "log");
            EXPECT_EQ(count(log, line + "\n"), 1u) << log;
            EXPECT_LT(log.find(line), log.rfind(postFailed)) << log;
            exitWebMode();
            break;
        }
    }
    const std::string log = testutil::readFile(logPath);
    EXPECT_EQ(count(log, line + "\n"), 1u) << log;
    EXPECT_EQ(count(log, "The command of the set-up of " + slowfix + " that failed, to run by hand: " + command + "\n"),
              1u)
        << log;
    EXPECT_EQ(marks(postAction), "post\n");
    EXPECT_EQ(testutil::readFile(rolledBack), "rollback\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    if (!row.nextRun) return;
    expectTheNextInstallToLeaveItDone();
    EXPECT_EQ(testutil::readFile(rolledBack), "rollback\n");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SetUpFailure,
    ::testing::Values(
        FailureRow{"ItsShellSendsItselfSIGSEGV", "kill -SEGV $$", "was ended by signal SIGSEGV (11).", Face::commandLine,
                   true},
        // The program the shell became reads a null pointer.
        FailureRow{"ItsProgramCrashesInXml", "exec " + testutil::systemPython() + " -c \"import ctypes; ctypes.string_at(0)\"",
                   "was ended by signal SIGSEGV (11).", Face::xml},
        FailureRow{"ItsShellSendsItselfSIGABRTOnTheConsole", "kill -ABRT $$", "was ended by signal SIGABRT (6).",
                   Face::consoleWizard},
        FailureRow{"ItExitsWithAStatusOnTheWeb", "exit 3", "ended with exit status 3.", Face::webWizard}),
    [](const ::testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.title); });

// ---- How a failed PREP action's end is said.

const std::string prepDone = fixtureDir + "/slowfix-prep";
const std::string prepRolledBack = fixtureDir + "/slowfix-prep-rollback";
const std::string prepFailed = "An error occurred during performing of installation PREP actions (see log for details). "
                               "Installation was rolled back.";

// A PREP action of `stage` ("": the execute stage), as a build description holds it: written by
// the XML library, which keeps a line end of `command` as a reference.
std::string prepActionElement(const std::string& stage, const std::string& command) {
    TiXmlElement action("action");
    action.SetAttribute("sequence", "prep");
    if (!stage.empty()) action.SetAttribute("stage", stage);
    action.SetAttribute("exec-cmd", command);
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    action.Accept(&printer);
    return printer.Str();
}

// The line of a failed PREP action of slowfix: its command as the line shows it, `shown`, and how
// it ended, `how`.
std::string prepFailedLine(const std::string& shown, const std::string& how) {
    return "A PREP action of " + slowfix + " failed: its command \"" + shown + "\" " + how +
           " The log " + logPath + " names the whole command.";
}

struct PrepRow {
    const char* title;
    // The action's command after its note.
    std::string ending;
    // The whole command as the line shows it, and how it ended.
    std::string shown;
    std::string how;
    bool xml;
};

void PrintTo(const PrepRow& row, std::ostream* out) { *out << row.title; }

class PrepFailure : public SetUpStop, public ::testing::WithParamInterface<PrepRow> {
protected:
    // slowfix's build in a copy of the update source with a PREP action `command` and a PREP
    // rollback action that notes itself.
    void prepAction(const std::string& command) {
        for (const std::string& gone : {prepDone, prepRolledBack}) fs::remove(gone);
        copy.reset(new testutil::UpdateSourceCopy);
        root = copy->path();
        testutil::replaceInFile(copy->path() + "/slowfix/debian12/build.inf3", "    </bootstrapper>",
                                "      " + prepActionElement("", command) + "\n      " +
                                    prepActionElement("rollback", "echo rollback >> " + prepRolledBack) +
                                    "\n    </bootstrapper>");
        serve();
    }
};

// A PREP action that fails by itself (a shell that sends itself SIGSEGV, a command of several
// lines that exits with a status) ends the run with the PREP actions' failure, its text and
// codes as they are, after its rollback pass; nothing is installed and nothing is owed. Before
// that failure a line says which release's PREP action failed, its command, where the command's
// lines end, and how it ended; the log names the whole command.
TEST_P(PrepFailure, IsSaidWithTheReleaseTheCommandAndHowItEnded) {
    const PrepRow& row = GetParam();
    const std::string command = "echo prep >> " + prepDone + row.ending;
    prepAction(command);
    std::vector<std::string> arguments = install();
    if (row.xml) arguments.insert(arguments.end(), {"--enable-xml-output", "--no-daemon"});
    webwizard::WizardProgram run(arguments, environment(), "/");
    EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 180)) << run.diagnostics();
    const std::string said = run.errorOutput();
    const std::string line = prepFailedLine(row.shown, row.how);
    EXPECT_EQ(count(said, line + "\n"), 1u) << line << "\n" << said;
    if (!row.xml) {
        EXPECT_EQ(run.status, 1) << run.diagnostics();
        EXPECT_TRUE(contains(run.output(), "\nERROR: " + prepFailed + "\n" + partlyChangedAdvice + "\n")) << run.output();
    } else {
        EXPECT_EQ(run.status, 0) << run.diagnostics();
        EXPECT_TRUE(contains(said, "ERROR: " + prepFailed + "\n" + partlyChangedAdvice + "\n")) << said;
        EXPECT_LT(said.find(line), said.find("ERROR: ")) << said;
        EXPECT_EQ(run.output(), installErrorDocument(prepFailed));
    }
    const std::string log = testutil::readFile(logPath);
    EXPECT_EQ(count(log, line + "\n"), 1u) << log;
    EXPECT_EQ(count(log, "The command of the PREP action of " + slowfix + " that failed: " + command + "\n"), 1u)
        << log;
    EXPECT_EQ(testutil::readFile(prepDone), "prep\n");
    EXPECT_EQ(testutil::readFile(prepRolledBack), "rollback\n");
    EXPECT_FALSE(fs::exists(postAction.marks)) << "the POST action ran";
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PrepFailure,
    ::testing::Values(PrepRow{"ItsShellSendsItselfSIGSEGV", "; kill -SEGV $$", "echo prep >> " + prepDone + "; kill -SEGV $$",
                              "was ended by signal SIGSEGV (11).", false},
                      // The line shows where the command's lines end.
                      PrepRow{"ItsSecondLineExitsWithAStatusInXml", "\nexit 5",
                              "echo prep >> " + prepDone + " \xe2\x86\xb5 exit 5", "ended with exit status 5.", true}),
    [](const ::testing::TestParamInfo<PrepRow>& info) { return std::string(info.param.title); });

// A signal from outside ends the shell of a PREP action while a program that the shell started
// still works: the run waits for that program and names it, names what ended above it as the
// shell that ran the action's line (not as the line's first word, mkdir, which ended long
// before), says when the wait has ended, and ends with the PREP actions' failure, saying how the
// action's command ended.
TEST_F(PrepFailure, WhatStillWorksBelowACutPrepActionIsNamed) {
    const ShellWork work{fixtureDir + "/slow-prep", fixtureDir + "/slow-prep.pids", "/tmp/vn-slow-prep.release"};
    work.write();
    const std::string command = "mkdir -p " + fixtureDir + " && " + work.program;
    prepAction(command);
    webwizard::WizardProgram run(install(), environment(), "/");
    const std::string said = work.cutItsShell(run, command);
    EXPECT_EQ(count(said, prepFailedLine(command, "was ended by signal SIGTERM (15).") + "\n"), 1u) << said;
    EXPECT_TRUE(contains(said, "ERROR: " + prepFailed + "\n")) << said;
    EXPECT_EQ(testutil::readFile(prepRolledBack), "rollback\n");
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

}  // namespace setupstop
