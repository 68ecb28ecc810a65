// The command-line work mode on our FreeBSD host: the real vantrell with the FreeBSD host
// declared, against the FreeBSD build of the generated update source served on 127.0.0.1, with
// the stand-in tools of tests/support/freebsd building the ports.
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/FreeBsdHost.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"

namespace {

const std::string bin = VN_VANTRELL_BIN;
const std::string installOk = "The packages were installed successfully.";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
bool fileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

class CommandLineFreeBsd : public ::testing::Test {
protected:
    void SetUp() override { testutil::resolveThisHost(); }

    testutil::RunResult vantrell(const std::vector<std::string>& args) {
        // In a working directory of its own: the ports configurator leaves a file there.
        std::vector<std::string> argv{"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", workDir.path(), bin,
                                      "--override-os-name", "FreeBSD", "--override-os-vendor", "FreeBSD",
                                      "--override-os-version", "7.2", "--override-os-arch", "i386",
                                      "--source", server.url("products-freebsd.inf3"), "--target", target.path()};
        argv.insert(argv.end(), args.begin(), args.end());
        return testutil::run(argv, {{"LANG", "C"}, {"LANGUAGE", testutil::unset}, {"HOME", "/root"}});
    }

    testutil::FreeBsdHost host;
    testutil::HttpServer server{testutil::updateSource()};
    testutil::TempDir target;
    testutil::TempDir workDir;
};

// A fresh host: the snapshot deployed, the tools the configurator needs added from the build's
// binary packages, the product and the web server port built through the product's own install
// target; the second run finds nothing to do. The host's make.conf and the ports tree keep nothing of the
// run's own.
TEST_F(CommandLineFreeBsd, InstallsTheProductPortsAndFindsNothingToDoTheSecondTime) {
    const testutil::RunResult first = vantrell({"--select-product-id", "tarnix", "--select-release-latest", "--install-everything"});
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_TRUE(contains(first.err, installOk)) << first.err;
    EXPECT_TRUE(contains(first.err, "Installing the port quellit/nvo-base")) << first.err;
    EXPECT_TRUE(contains(first.err, "Installing the port quellit/nvo-web")) << first.err;
    EXPECT_TRUE(contains(first.err, "Installing the port www/apache22")) << first.err;
    EXPECT_TRUE(fileExists("/usr/ports/UPDATING"));
    const std::string installed = testutil::shell("ls /var/db/pkg").out;
    EXPECT_TRUE(contains(installed, "nvo-base-10.1\n")) << installed;
    EXPECT_TRUE(contains(installed, "nvo-web-10.1\n")) << installed;
    EXPECT_TRUE(contains(installed, "apache-2.2.17\n")) << installed;
    for (const char* package : {"perl-5.8.9", "ruby-1.8.7,1", "portupgrade-2.4.6,2"})
        EXPECT_EQ(testutil::readFile(std::string("/var/db/pkg/") + package + "/+COMMENT"),
                  std::string(package) + " binary package\n");
    const std::vector<std::string> tools = host.commands();
    size_t qlInstalls = 0;
    for (const std::string& line : tools) qlInstalls += contains(line, "make ql-install") && !contains(line, "check");
    EXPECT_EQ(qlInstalls, 3u);

    const testutil::RunResult second =
        vantrell({"--select-product-id", "tarnix", "--select-release-latest", "--install-everything"});
    EXPECT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_FALSE(contains(second.err, installOk)) << second.err;
    EXPECT_TRUE(contains(second.err, "You already have the latest version")) << second.err;

    EXPECT_EQ(testutil::shell("ls -d /usr/ports/tmp_extract_ports_* 2>/dev/null").out, "");
    // Only the include of the product's settings stays: the run's download sites are gone.
    EXPECT_EQ(fileExists("/etc/make.conf") ? testutil::readFile("/etc/make.conf") : "",
              "\n## This is appended by Vantrell from Quellit for \n"
              "## make software installation from ports with proper params.\n"
              ".if exists(/usr/local/etc/make.conf)\n.include \"/usr/local/etc/make.conf\"\n.endif\n\n\n");
}

}  // namespace
