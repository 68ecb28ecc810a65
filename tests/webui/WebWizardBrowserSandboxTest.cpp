// The web wizard end to end: the real program in web mode over HTTPS, its web-server process,
// the pages, the engine and the apt installer, driven by headless Chromium through the
// example update source; then a second start logged in once by the one-time secret.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "common/Opsys.h"
#include "common/utils.h"
#include "support/FixtureApt.h"
#include "support/TestUtil.h"
#include "webui/WebWizardHarness.h"

namespace {

using webwizard::address;
using webwizard::contains;
using webwizard::observed;
using webwizard::WizardProgram;

const std::string dpkgStatus = "/var/lib/dpkg/status";

// An address the wizard's own pages lead to, with the session's value written as TOKEN: the
// value itself differs from session to session, its presence and shape do not.
std::string tokenAsWord(const std::string& address) {
    static const std::regex value("([?&]token=)[a-z]{32}(&|$)");
    return std::regex_replace(address, value, "$1TOKEN$2");
}

class WebWizardBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        // The example with its optional components in a group, so the page shows a counter.
        webwizard::copyExampleWithGroup(source.path());
        ASSERT_FALSE(HasFatalFailure());
        host.prepare(source.path());
        ASSERT_FALSE(HasFatalFailure());
        // One directory per test: the tests of this suite run side by side.
        shots = webwizard::artifactsDirectory(std::string("web-wizard-") +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The host's own package database, seen past the namespace's overlay of /var through a
        // read-only view of the root file system (removed again, never deleted into).
        testutil::mustRun("mkdir -p " + hostRoot + " && mount --bind -o ro / " + hostRoot);
        ASSERT_FALSE(HasFatalFailure());
        mounted = true;
        ASSERT_NE(::access(hostRoot.c_str(), W_OK), 0) << hostRoot << " is writable";
        hostStatusBefore = testutil::readFile(hostRoot + dpkgStatus);
        ASSERT_FALSE(hostStatusBefore.empty());
        // A file the server must not hand out: it lies in the program's start directory.
        testutil::writeFile(start / "start-marker.txt", "not for the browser\n");
    }
    void TearDown() override {
        if (mounted && ::umount2(hostRoot.c_str(), MNT_DETACH) == 0) ::rmdir(hostRoot.c_str());
    }

    std::vector<std::string> arguments() const {
        return {"--web-interface", "--with-ssl", "--disable-browser", "--source", host.sourceUrl(), "--target",
                target.path()};
    }

    // Starts the program and waits for its address line.
    void startProgram(WizardProgram& program) {
        const std::string shown = program.waitForAddress(60);
        ASSERT_TRUE(contains(shown, "https://") && contains(shown, ":8447/")) << program.diagnostics();
    }

    // SIGINT ends the program, its web-server process and the engine's socket.
    void interrupt(WizardProgram& program) {
        const std::vector<pid_t> children = program.children();
        EXPECT_FALSE(children.empty()) << "no web-server process";
        const int status = program.interrupt(10);
        EXPECT_NE(status, -1) << "still running 10 s after SIGINT\n" << program.diagnostics();
        EXPECT_EQ(status, 1) << program.diagnostics();
        EXPECT_TRUE(contains(testutil::readFile(webwizard::logPath),
                             "Corvane Products Installer process has received termination signal and stopped "
                             "working (signal number 2)."))
            << program.diagnostics();
        EXPECT_EQ(webwizard::programProcesses(), std::vector<std::string>());
        EXPECT_NE(::access(webwizard::socketPath.c_str(), F_OK), 0) << webwizard::socketPath << " left behind";
    }

    testutil::TempDir source;
    webwizard::WizardHost host;
    testutil::TempDir target;
    testutil::TempDir start;
    const std::string hostRoot = "/tmp/vn-host-root";
    bool mounted = false;
    std::string shots;
    std::string hostStatusBefore;
};

TEST_F(WebWizardBrowser, InstallsTheExampleAndLogsInOnceBySecret) {
    {
        WizardProgram program(arguments(), {}, start.path());
        startProgram(program);
        ASSERT_FALSE(HasFatalFailure());

        const testutil::RunResult r =
            webwizard::runBrowserScript("web_wizard.py", {"install", address, host.password, shots, "start-marker.txt"});
        const std::string& out = r.out;
        ASSERT_EQ(r.status, 0) << out << r.err << program.diagnostics();

        EXPECT_EQ(observed(out, "login pre-filled"), "root");
        EXPECT_EQ(observed(out, "login box picture"), "loaded");
        EXPECT_EQ(observed(out, "wrong password box"),
                  "Unable to log you in. Check whether you entered the right login name and password, and that the "
                  "user account exists in the system.");
        EXPECT_EQ(observed(out, "wrong password login kept"), "root");
        EXPECT_EQ(observed(out, "summary row"), "Vantrell Example Not installed | product disabled");
        EXPECT_EQ(observed(out, "summary icon"), "/get_disabled_product_icon?prod_id=vexample width 32");
        EXPECT_EQ(observed(out, "header picture"), "loaded");
        EXPECT_EQ(tokenAsWord(observed(out, "install link")), "/iup.html?token=TOKEN");
        EXPECT_EQ(observed(out, "product fields before"),
                  "rels_vexample=off itypes_vexample=off preview_vexample=off submitProds=off");
        EXPECT_EQ(observed(out, "product fields after"),
                  "rels_vexample=on itypes_vexample=on preview_vexample=on submitProds=on");
        EXPECT_EQ(observed(out, "release"), "Vantrell Example 1.0");
        EXPECT_EQ(observed(out, "installation type"), "Typical");

        const std::string counter = observed(out, "counter unchecked");
        const std::string again = observed(out, "counter checked again");
        const std::regex counterText("^\\((\\d+) of (\\d+) selected\\)$");
        std::smatch m1, m2;
        EXPECT_TRUE(std::regex_match(counter, m1, counterText)) << counter;
        EXPECT_TRUE(std::regex_match(again, m2, counterText)) << again;
        if (m1.size() == 3 && m2.size() == 3) {
            EXPECT_EQ(std::stoi(m1[1]) + 1, std::stoi(m2[1])) << counter << " -> " << again;
            EXPECT_EQ(m1[2], m2[2]);
        }
        EXPECT_TRUE(contains(observed(out, "counters"), "=" + again)) << out;
        EXPECT_EQ(observed(out, "cancel dialog lines"), "2");
        EXPECT_EQ(observed(out, "page kept after no"), "True");

        EXPECT_EQ(observed(out, "setting field"), "vexample_greeter_port");
        EXPECT_EQ(observed(out, "marked fields"), "label form-error vexample_greeter_port");
        EXPECT_EQ(observed(out, "refused value kept"), "eighty");
        EXPECT_EQ(observed(out, "warning box"),
                  "Some fields are empty or contain improper values. Please specify the required information.");
        EXPECT_EQ(observed(out, "cancel without a session"), "200 login form");
        EXPECT_EQ(observed(out, "msg_success"), "block");
        EXPECT_EQ(observed(out, "successor"), "block");
        EXPECT_EQ(observed(out, "error_note"), "none");
        EXPECT_EQ(observed(out, "success note"),
                  "All products and components have been successfully installed and upgraded.");
        EXPECT_TRUE(contains(observed(out, "progress changes"), "vexample_ok style=block")) << out;
        EXPECT_EQ(observed(out, "installed row"), "Vantrell Example v. 1.0 | product");
        EXPECT_EQ(observed(out, "installed icon"), "/get_enabled_product_icon?prod_id=vexample width 32");
        EXPECT_EQ(observed(out, "passwd in the browser"), "not shown");
        EXPECT_TRUE(contains(observed(out, "passwd console"), "/etc/passwd - Failed to load resource: the server "
                                                                  "responded with a status of 404 (Not Found)"))
            << out;
        EXPECT_EQ(observed(out, "severe"), "[]");

        // The log as an attachment, the script framework whole over TLS, nothing of the file
        // system at unregistered URLs.
        EXPECT_EQ(observed(out, "log status"), "200");
        EXPECT_TRUE(contains(observed(out, "log disposition"), "attachment")) << out;
        EXPECT_TRUE(contains(observed(out, "log disposition"), "corvane-installation-log.txt")) << out;
        const std::string log = testutil::readFile(shots + "/log.txt");
        EXPECT_TRUE(contains(log, "vantrell-example-greeter")) << log;
        EXPECT_EQ(observed(out, "prototype.js"),
                  "200 " + std::to_string(testutil::readFile("/usr/share/javascript/prototype/prototype.js").size()) +
                      " bytes");
        EXPECT_EQ(observed(out, "GET /etc/passwd"), "404");
        EXPECT_EQ(observed(out, "GET /start-marker.txt"), "404");

        // What the installation left in the namespace.
        EXPECT_EQ(webwizard::installedExamplePackages(),
                  "vantrell-example-core 1.0-1\nvantrell-example-greeter 1.0-1\n");
        for (const char* file : {"/opt/vantrell-example/core/README", "/opt/vantrell-example/greeter/README"})
            EXPECT_EQ(::access(file, F_OK), 0) << file;

        interrupt(program);
    }

    // A second start: the one-time secret logs in once.
    {
        const std::string secret = randomLowercaseLetters(20);
        std::map<std::string, std::string> env;
        env["WEB_SECRET"] = secret;
        WizardProgram program(arguments(), env, start.path());
        startProgram(program);
        ASSERT_FALSE(HasFatalFailure());
        const testutil::RunResult r = webwizard::runBrowserScript("web_wizard.py", {"secret", address, secret, shots});
        const std::string& out = r.out;
        ASSERT_EQ(r.status, 0) << out << r.err << program.diagnostics();
        EXPECT_EQ(observed(out, "login form"), "none");
        EXPECT_EQ(observed(out, "summary row"), "Vantrell Example v. 1.0 | product");
        EXPECT_EQ(tokenAsWord(observed(out, "address")), "/summary.html?token=TOKEN");
        EXPECT_EQ(observed(out, "severe"), "[]");
        EXPECT_EQ(observed(out, "second use"), "login form");
        interrupt(program);
    }

    EXPECT_TRUE(testutil::readFile(hostRoot + dpkgStatus) == hostStatusBefore) << "the host's dpkg status changed";
}

// The package tool does not trust the source's key: the engine's failure, with apt's lines that
// name the key, reaches the page that was sent, in its error box, and nothing is installed; the
// page still offers the product, checked as it was sent, and Continue. Once the key is trusted,
// Continue on that very page installs: the failure is not held against the new try. apt's lines
// are those of apt-key's own signature check.
TEST_F(WebWizardBrowser, AnInstallThatFailsBeforeItsProgressPageShowsWhy) {
    testutil::useAptKeyWrapper();
    testutil::TempDir keys;
    testutil::mustRun("cp -a /etc/apt/trusted.gpg.d/. " + keys.path() + "/ && rm -f /etc/apt/trusted.gpg.d/*");
    ASSERT_FALSE(testutil::shell("ls " + keys.path()).out.empty()) << "the fixture host trusts no key";
    WizardProgram program(arguments(), {}, start.path());
    startProgram(program);
    ASSERT_FALSE(HasFatalFailure());

    const testutil::RunResult r = webwizard::runBrowserScript("web_wizard.py", {"untrusted", address, host.password,
                                                                                shots, keys.path()});
    const std::string& out = r.out;
    ASSERT_EQ(r.status, 0) << out << r.err << program.diagnostics();
    // apt's complaint is in the log; the failure the engine made of it is on the page.
    const std::string log = testutil::readFile(webwizard::logPath);
    EXPECT_TRUE(contains(log, "NO_PUBKEY")) << log;
    std::string engineError;
    for (const std::string& line : testutil::splitLines(log))
        if (line.rfind("Error: ", 0) == 0 && engineError.empty()) engineError = line.substr(7);
    EXPECT_EQ(engineError, "Not found source for system packages (release " + Opsys().version() +
                               ") in APT software sources configuration")
        << log;
    EXPECT_EQ(observed(out, "page"), "/iup.html") << out;
    // The error's own line first, then apt's lines that say why (the page joins lines with blanks).
    const std::string box = observed(out, "error box");
    EXPECT_EQ(box.rfind(engineError + " apt-get update reported: W: GPG error: ", 0), 0u)
        << out << program.diagnostics();
    EXPECT_TRUE(contains(box, "NO_PUBKEY")) << out;
    EXPECT_EQ(observed(out, "products offered"), "vexample=checked") << out;
    EXPECT_EQ(observed(out, "continue"), "enabled") << out;

    EXPECT_EQ(observed(out, "installed before trust"), "") << out;
    EXPECT_EQ(observed(out, "page after trust"), "/install_progress.html") << out << program.diagnostics();
    EXPECT_EQ(observed(out, "error box after trust"), "") << out;
    EXPECT_EQ(observed(out, "success note after trust"),
              "All products and components have been successfully installed and upgraded.")
        << out << program.diagnostics();
    EXPECT_EQ(webwizard::installedExamplePackages(), "vantrell-example-core 1.0-1\nvantrell-example-greeter 1.0-1\n");
    interrupt(program);
}

}  // namespace
