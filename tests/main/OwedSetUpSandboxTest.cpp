// A run stopped while dpkg works leaves the release's packages installed by dpkg's own call;
// their set-up (the POST actions) must then be done by the next run, never lost. The real
// program, apt-get and dpkg in the namespace helper, against the update source's slowfix
// (served on 127.0.0.1): the preinst of its one package works until the test lets it go, and
// the POST action of its one component appends a line to a file.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/XmlReader.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/SlowFixture.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/UpdateSource.h"
#include "support/WebModeRun.h"
#include "webui/WebUiTransport.h"
#include "webui/WebWizardHarness.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace owedsetup {

const std::string logPath = "/tmp/vantrell3.log";
using testutil::slowfix::preinstRelease;
using testutil::slowfix::preinstStarted;
const std::string& postDone = testutil::slowfix::postActionDone;
const std::string record = "/root/.vantrell/owed-setup.xml";
const std::string engineSocket = "/tmp/vantrell_webui_socket";

const std::string leftToNextRun = "The packages are installed; their set-up (the POST actions) is left to the next run.";
const std::string runningOwed = "Setting up Slow fixture 1.0, whose packages an earlier run installed but did not set up.";
const std::string owedPending =
    "The set-up of Slow fixture 1.0 was left undone by an earlier run: the next install or upgrade run does it.";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool running(const char* name) { return testutil::shell(std::string("pgrep -x ") + name + " >/dev/null").status == 0; }

class OwedSetUp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        testutil::prepareFixtureHost(root, "/root/nvo.record");
        ASSERT_FALSE(HasFatalFailure());
        testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
        for (const std::string& gone : {logPath, preinstStarted, preinstRelease, postDone, record, engineSocket})
            std::filesystem::remove(gone);
        server.reset(new testutil::HttpServer(root));
    }

    std::vector<std::string> commandLine(std::vector<std::string> more = {"--install-everything"}) const {
        std::vector<std::string> all = {"--source", server->url("products-web.inf3"), "--target", target.path(),
                                        "--select-product-id", "slowfix", "--select-release-latest"};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }

    static std::map<std::string, std::string> environment() {
        return {{"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"}, {"VANTRELL_STATUS_COOKIE", testutil::unset}};
    }

    // A command-line install of slowfix, ended by `signal` while the preinst works; returns once
    // the run and every package tool have ended, with the run's error output.
    std::string stopTheInstallInThePreinst(int signal) {
        webwizard::WizardProgram run(commandLine(), environment(), "/");
        EXPECT_TRUE(testutil::waitUntil([] { return ::access(preinstStarted.c_str(), F_OK) == 0; }, 120))
            << "the preinst never began\n"
            << run.diagnostics();
        EXPECT_EQ(::kill(run.pid(), signal), 0);
        if (signal != SIGKILL) {
            EXPECT_TRUE(
                testutil::waitUntil([] { return contains(testutil::readFile(logPath), "Waiting for dpkg (pid "); }, 20))
                << testutil::readFile(logPath);
        }
        testutil::writeFile(preinstRelease, "");
        EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 60)) << run.diagnostics();
        EXPECT_TRUE(testutil::waitUntil([] { return !running("apt-get") && !running("dpkg"); }, 60));
        if (signal != SIGKILL) {
            EXPECT_EQ(run.status, 1) << run.diagnostics();
        }
        EXPECT_FALSE(std::filesystem::exists(postDone));
        EXPECT_TRUE(std::filesystem::exists(record));
        return run.errorOutput();
    }

    // The next command-line install: it sets up what the stopped run installed, once.
    void expectTheNextRunSetsUp() {
        const testutil::RunResult next = runToTheEnd(commandLine());
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_TRUE(contains(next.err, runningOwed)) << next.err << testutil::readFile(logPath);
        EXPECT_EQ(testutil::readFile(postDone), "post\n");
        EXPECT_FALSE(std::filesystem::exists(record));
        EXPECT_EQ(testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}' vantrell-fixture-slow").out, "ii ");
    }

    testutil::RunResult runToTheEnd(const std::vector<std::string>& arguments) {
        webwizard::WizardProgram run(arguments, environment(), "/");
        EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 120)) << run.diagnostics();
        testutil::RunResult result;
        result.status = run.status;
        result.out = run.output();
        result.err = run.errorOutput();
        return result;
    }

    const std::string root = testutil::updateSource();
    testutil::TempDir target;
    std::unique_ptr<testutil::HttpServer> server;
};

// SIGINT lets apt-get finish: dpkg installs the package, the run ends stopped and says the
// set-up is owed. A listing then only says so (on the terminal, never in its XML document); the
// next install run, which finds nothing left to install, does the set-up first.
TEST_F(OwedSetUp, AnInterruptInThePreinstLeavesTheSetUpToTheNextCommandLineRun) {
    const std::string stopped = stopTheInstallInThePreinst(SIGINT);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(contains(stopped, leftToNextRun)) << stopped;
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}' vantrell-fixture-slow").out, "ii ");

    const std::string before = testutil::readFile(record);
    const testutil::RunResult listing = runToTheEnd(commandLine({"--show-components", "--enable-xml-output"}));
    EXPECT_EQ(listing.status, 0) << listing.err;
    EXPECT_TRUE(contains(listing.err, owedPending)) << listing.err;
    EXPECT_FALSE(contains(listing.out, owedPending));
    TiXmlDocument document;
    XmlReader reader;
    EXPECT_TRUE(reader.parse(document, listing.out)) << reader.errorText() << "\n" << listing.out;
    EXPECT_EQ(listing.out.compare(0, 5, "<?xml"), 0) << listing.out;
    EXPECT_FALSE(std::filesystem::exists(postDone));
    EXPECT_EQ(testutil::readFile(record), before);

    expectTheNextRunSetsUp();
}

// A run killed outright says nothing; the record written before the package step stands for
// it, and dpkg's work is completed by the next run before the set-up.
TEST_F(OwedSetUp, AKillInThePreinstLeavesTheSetUpToTheNextCommandLineRun) {
    stopTheInstallInThePreinst(SIGKILL);
    ASSERT_FALSE(HasFatalFailure());
    expectTheNextRunSetsUp();
}

// The console wizard does the owed set-up as soon as it has read the catalogue, before the
// user chooses anything.
TEST_F(OwedSetUp, AnInterruptInThePreinstLeavesTheSetUpToTheNextConsoleWizard) {
    stopTheInstallInThePreinst(SIGINT);
    ASSERT_FALSE(HasFatalFailure());

    testutil::TmuxSession wizard(
        {VN_VANTRELL_BIN, "--no-clear", "--source", server->url("products-web.inf3"), "--target", target.path()},
        testutil::consoleWizardTerminal());
    for (const char* page : {"Welcome to the Corvane", "Source of installation files", "Proxy server settings"}) {
        const std::string missing = wizard.answer(page, "");
        ASSERT_TRUE(missing.empty()) << missing;
    }
    ASSERT_TRUE(wizard.waitForNext("Product versions", 60)) << wizard.screen();
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_TRUE(contains(testutil::readFile(logPath), runningOwed)) << testutil::readFile(logPath);
    const std::string missing = wizard.answer("Select an action [N]:", "Q");
    EXPECT_TRUE(missing.empty()) << missing;
    EXPECT_EQ(wizard.waitForExit(60), 0) << wizard.screen();
}

// The web engine does it when it first reads the catalogue, at the pages' first request.
TEST_F(OwedSetUp, AnInterruptInThePreinstLeavesTheSetUpToTheNextWebEngine) {
    stopTheInstallInThePreinst(SIGINT);
    ASSERT_FALSE(HasFatalFailure());

    webwizard::WizardProgram engine({"--web-interface", "--without-ssl", "--disable-browser", "--source",
                                     server->url("products-web.inf3"), "--target", target.path()},
                                    environment(), "/");
    ASSERT_TRUE(testutil::waitUntil([] { return ::access(engineSocket.c_str(), F_OK) == 0; }, 30))
        << engine.diagnostics();
    const std::string releases = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "slowfix-1.0")) << releases;
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_TRUE(contains(testutil::readFile(logPath), runningOwed)) << testutil::readFile(logPath);
    EXPECT_TRUE(testutil::sendWebExit());
    EXPECT_TRUE(testutil::waitUntil([&] { return engine.ended(); }, 60)) << engine.diagnostics();
}

}  // namespace owedsetup
