// The real program's console wizard on a terminal (tmux) on our FreeBSD host: the FreeBSD host
// declared on the command line, the FreeBSD build of the generated update source served, the
// stand-in tools of tests/support/freebsd building the ports. Keys go through the releases and
// the ports page (its master sites and updating settings, back and forward again) to the
// installation.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/FreeBsdHost.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/UpdateSource.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace textwizardfreebsdportsterminalfreebsdsandboxtest {

using testutil::TmuxSession;

const std::string installOk = "The packages were installed successfully.";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class TextWizardFreeBSDPortsTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        testutil::resolveThisHost();
        testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
        ::unlink("/tmp/vantrell3.log");
    }

    void start() {
        TmuxSession::Settings settings;
        settings.width = 100;
        settings.height = 40;
        settings.directory = workDir.path();
        settings.env["LANG"] = "C";
        settings.env["LC_ALL"] = "C";
        settings.env["HOME"] = "/root";
        // The stand-in tools first, as the host has them.
        settings.env["PATH"] = std::getenv("PATH");
        settings.env["VN_FREEBSD_LOG"] = host.logFile();
        settings.env["RUBYLIB"] = std::getenv("RUBYLIB");
        settings.env["TZ"] = "UTC";
        for (const char* name : {"LANGUAGE", "TARNIX_INSTALLER_DEBUG", "HTTP_PROXY", "FTP_PROXY", "HTTP_PROXY_AUTH",
                                 "TARNIX_DISABLE_HOSTNAME_CHECKING"})
            settings.env[name] = testutil::unset;
        session.reset(new TmuxSession({VN_VANTRELL_BIN, "--no-clear", "--override-os-name", "FreeBSD",
                                       "--override-os-vendor", "FreeBSD", "--override-os-version", "7.2",
                                       "--override-os-arch", "i386", "--source", server.url("products-freebsd.inf3"),
                                       "--target", target.path()},
                                      settings));
    }

    // One step of the conversation (TmuxSession::answer). Nothing after a failed step.
    void answer(const std::string& text, const std::string& keys, double timeoutSeconds = 60) {
        if (HasFatalFailure()) return;
        const std::string missing = session->answer(text, keys, timeoutSeconds);
        ASSERT_TRUE(missing.empty()) << missing;
    }

    testutil::FreeBsdHost host;
    testutil::HttpServer server{testutil::updateSource()};
    testutil::TempDir target;
    testutil::TempDir workDir;
    std::unique_ptr<TmuxSession> session;
};

// Master sites and cvsup on the first visit; back from the installation types to the page,
// which shows what was applied, and on with other master sites: the configurator of the first
// visit puts the host back and a new one is configured with the new sites, without the internal
// error of a second configuration. The installation then completes through the product ports'
// own target.
TEST_F(TextWizardFreeBSDPortsTerminal, ChangedMasterSitesOnAReturnConfigureANewConfiguratorAndInstall) {
    start();
    answer("Welcome to the Corvane", "");
    answer("Source of installation files", "");
    answer("Proxy server settings", "");
    answer("Product versions", "1");
    answer("Product versions", "");
    answer("FreeBSD ports collection", "M");
    answer("Enter URLs or local paths separated by spaces: ", "http://mirror.example/d1");
    // The line before is wider than the terminal: broken at a word.
    answer("local path):\n  http://mirror.example/d1\n", "U");
    answer("Do you want to update the ports collection using the cvsup utility?", "y");
    answer("Enter the host name of the CVS server: ", "cvsup.example.org");
    answer("Ports updating:\n  Update ports by cvsup.example.org\n", "");
    answer("Select the installation type for Tarnix", "P", 120);
    ASSERT_TRUE(session->waitForNext("FreeBSD ports collection", 60)) << session->screen();
    const std::string applied = "  http://mirror.example/d1\n\nPorts updating:\n  Update ports by cvsup.example.org\n";
    ASSERT_TRUE(session->waitForNext(applied, 60)) << session->screen();
    answer("Select an action [N]: ", "M");
    answer("Enter URLs or local paths separated by spaces: ", "http://mirror.example/d2");
    answer("local path):\n  http://mirror.example/d2\n", "", 120);
    answer("Select the installation type for Tarnix", "", 120);
    answer("Disk space", "", 120);
    answer("Packages to install", "", 120);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(session->waitForExit(120), 0) << session->screen();
    const std::string screen = session->screen();
    EXPECT_TRUE(contains(screen, installOk)) << screen;

    const std::string log = testutil::readFile("/tmp/vantrell3.log");
    const std::string tarball = server.url("tarnix/freebsd72/updates/ports.tgz");
    const std::string line =
        "Ports configuration page: ports_tarball=" + tarball + ", distfiles=http://mirror.example/";
    EXPECT_EQ(count(log, "Ports configuration page: "), 2u) << log;
    EXPECT_TRUE(contains(log, line + "d1, cvsup_file=cvsup.example.org\n")) << log;
    EXPECT_TRUE(contains(log, line + "d2, cvsup_file=cvsup.example.org\n")) << log;
    EXPECT_LT(log.find(line + "d1"), log.find(line + "d2"));
    EXPECT_FALSE(contains(log, "internal error")) << log;

    const std::string installed = testutil::shell("ls /var/db/pkg").out;
    EXPECT_TRUE(contains(installed, "nvo-base-10.1\n")) << installed;
    EXPECT_TRUE(contains(installed, "nvo-web-10.1\n")) << installed;
    size_t cvsupRuns = 0, qlInstalls = 0;
    for (const std::string& tool : host.commands()) {
        cvsupRuns += contains(tool, ": cvsup /usr/local/etc/supfile");
        qlInstalls += contains(tool, "make ql-install") && !contains(tool, "check");
    }
    EXPECT_EQ(cvsupRuns, 2u) << "once per configuration";
    EXPECT_EQ(qlInstalls, 3u) << "the product ports and the web server port";
    EXPECT_EQ(testutil::shell("ls -d /usr/ports/tmp_extract_ports_* 2>/dev/null").out, "");
}

}  // namespace textwizardfreebsdportsterminalfreebsdsandboxtest
