// The real program in console mode on a terminal (tmux), installing the example update source
// through apt inside the namespace: every page from the welcome to the installation, a second
// run that shows everything installed, a local source left on the installation types page, and
// an installation that dpkg cannot finish.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace textwizardendtoendsandboxtest {

using testutil::TmuxSession;
using testutil::mustRun;

const std::string example = VN_BINARY_DIR "/example-update-source";
const std::string installOk = "The packages were installed successfully.";
const std::string packagesCache = "/tmp/vantrell_system_packages.cache";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class TextWizardEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        testutil::prepareFixtureHost(example, "/root/nvo.record", "vexample/debian12/apt/key.gpg");
        ASSERT_FALSE(HasFatalFailure());
        testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
        // The pager records how it was started and what it was given.
        testutil::writeFile(pagerDir / "less",
                            "#!/bin/sh\n[ \"$1\" = --version ] && exit 0\nprintf '%s\\n' \"$@\" >" + pagerDir /
                                "argv" + "\ncat >" + pagerDir / "text" + "\n");
        std::filesystem::permissions(pagerDir / "less", std::filesystem::perms(0755));
        mustRun("rm -rf " + saved.path() + "/apt && cp -a /etc/apt " + saved.path() + "/apt");
        server.reset(new testutil::HttpServer(example));
    }

    // The program on a fresh terminal, reading the source `source`.
    void start(const std::string& source) {
        TmuxSession::Settings settings;
        settings.width = 100;
        settings.height = 40;
        settings.env["LANG"] = "C";
        settings.env["LC_ALL"] = "C";
        settings.env["HOME"] = "/root";
        settings.env["PATH"] = pagerDir.path() + ":/usr/sbin:/usr/bin:/sbin:/bin";
        for (const char* name : {"LANGUAGE", "TARNIX_INSTALLER_DEBUG", "HTTP_PROXY", "FTP_PROXY", "HTTP_PROXY_AUTH",
                                 "TARNIX_DISABLE_HOSTNAME_CHECKING"})
            settings.env[name] = testutil::unset;
        session.reset();
        session.reset(new TmuxSession({VN_VANTRELL_BIN, "--no-clear", "--source", source}, settings));
    }

    // One step of the conversation (TmuxSession::answer). Nothing after a failed step.
    void answer(const std::string& text, const std::string& keys, double timeoutSeconds = 60) {
        if (HasFatalFailure()) return;
        const std::string missing = session->answer(text, keys, timeoutSeconds);
        ASSERT_TRUE(missing.empty()) << missing;
    }

    // Welcome, source, proxy (when the source is served) and releases pages, with the
    // example's release chosen (an installed release is chosen already).
    void throughTheReleases(bool served, bool choose = true) {
        answer("Welcome to the Corvane", "");
        answer("Source of installation files", "");
        if (served) answer("Proxy server settings", "");
        if (choose) answer("Product versions", "1");
        answer("Product versions", "");
    }

    // The whole installation over the served source: the Typical type, the disk page, the
    // greeting typed on the options page, the list of packages through the pager, install.
    void installEverything() {
        start(server->url());
        throughTheReleases(true);
        answer("Select the installation type for Vantrell Example", "");
        answer("Disk space", "");
        answer("Component settings", "N");
        answer("Greeting [Hello]:", "Welcome");
        answer("Port [8080]:", "");
        answer("R) Redefine the values I just entered", "");
        answer("Packages to install", "S");
        answer("Packages to install", "N");
    }

    std::string etcAptChanges() const {
        const testutil::RunResult r = testutil::run({"/usr/bin/diff", "-r", saved.path() + "/apt", "/etc/apt"});
        return r.out + r.err;
    }
    static std::string installedExamplePackages() {
        return testutil::shell("dpkg-query -W -f '${db:Status-Status} ${Package}=${Version}\\n' "
                               "'vantrell-example-*' 2>/dev/null | sed -n 's/^installed //p' | sort")
            .out;
    }
    static std::string progressRecord() {
        return testutil::run({"/usr/bin/python3", VN_FIXTURES_DIR "/common/read_progress.py"}).out;
    }

    testutil::TempDir pagerDir;
    testutil::TempDir saved;
    std::unique_ptr<testutil::HttpServer> server;
    std::unique_ptr<TmuxSession> session;
};

TEST_F(TextWizardEndToEnd, InstallsThroughEveryPage) {
    installEverything();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(session->waitForExit(120), 0) << session->screen();
    const std::string screen = session->screen();
    EXPECT_TRUE(contains(screen, installOk)) << screen;

    EXPECT_EQ(installedExamplePackages(), "vantrell-example-core=1.0-1\nvantrell-example-greeter=1.0-1\n");
    for (const char* file : {"/opt/vantrell-example/core/README", "/opt/vantrell-example/greeter/README"})
        EXPECT_EQ(::access(file, F_OK), 0) << file;
    EXPECT_TRUE(contains(testutil::readFile("/root/.vantrell/options.ini"), "Welcome"))
        << testutil::readFile("/root/.vantrell/options.ini");

    EXPECT_NE(::access(packagesCache.c_str(), F_OK), 0) << packagesCache << " left behind";
    EXPECT_EQ(etcAptChanges(), "");
    EXPECT_EQ(testutil::readFile(pagerDir / "argv"),
              "-m\n-C\n-PmUse arrow keys for navigation and 'q' to return to installer\n");

    const std::string log = testutil::readFile("/tmp/vantrell3.log");
    EXPECT_TRUE(contains(log, "The following components were selected:  'vexample/core' 'vexample/greeter'\n")) << log;
    EXPECT_TRUE(contains(progressRecord(), "failed=0\n")) << progressRecord();
}

// After the installation the release is chosen already and the installation types page has
// nothing to offer: the components page comes at once, showing what is installed. It accepts
// no empty choice (installed components cannot be chosen again), so the user leaves there.
TEST_F(TextWizardEndToEnd, ASecondRunShowsTheComponentsInstalled) {
    installEverything();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(session->waitForExit(120), 0) << session->screen();

    start(server->url());
    throughTheReleases(true, false);
    answer("Main components list for Vantrell Example", "Q");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(session->waitForExit(60), 0) << session->screen();
    const std::string screen = session->screen();
    for (const char* line : {" 1. [=] Core files of the example product\n", " 2. [=] A greeting page\n",
                             " 3. [ ] Command-line tools\n"})
        EXPECT_TRUE(contains(screen, line)) << line << " not shown:\n" << screen;
    for (const char* page : {"Select the installation type", "Disk space", "Component settings", "Packages to install"})
        EXPECT_FALSE(contains(screen, page)) << page << " shown:\n" << screen;
    EXPECT_EQ(etcAptChanges(), "");
}

TEST_F(TextWizardEndToEnd, ALocalSourceLeftOnTheInstallationTypes) {
    start(example + "/products.inf3");
    throughTheReleases(false);
    answer("Select the installation type for Vantrell Example", "Q");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(session->waitForExit(60), 0) << session->screen();
    const std::string screen = session->screen();
    for (const char* page : {"Proxy server settings", "Disk space"})
        EXPECT_FALSE(contains(screen, page)) << page << " shown:\n" << screen;
    EXPECT_EQ(etcAptChanges(), "");
    EXPECT_EQ(installedExamplePackages(), "");
}

// The installation directory is a read-only file system: dpkg cannot unpack, the run ends with
// the failure report, the progress record carries that failure, and apt is put back.
TEST_F(TextWizardEndToEnd, AnInstallationDpkgCannotFinishEndsInItsReport) {
    mustRun("mkdir -p /opt/vantrell-example && mount -t tmpfs -o ro tmpfs /opt/vantrell-example");
    installEverything();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(session->waitForExit(120), 1) << session->screen();
    const std::string screen = session->screen();
    EXPECT_FALSE(contains(screen, installOk)) << screen;
    EXPECT_TRUE(contains(screen, "Read-only file system")) << screen;
    const std::string report = "An error occurred on attempt to install packages.";
    EXPECT_TRUE(contains(screen, report)) << screen;
    const std::string progress = progressRecord();
    EXPECT_TRUE(contains(progress, "failed=1\n")) << progress;
    EXPECT_TRUE(contains(progress, "\nerrorText=" + report)) << progress;
    EXPECT_EQ(etcAptChanges(), "");
    EXPECT_EQ(installedExamplePackages(), "");
}

}  // namespace textwizardendtoendsandboxtest
