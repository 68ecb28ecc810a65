// The names a browser can reach the host by, in the self-signed certificate of the web
// interface, under chosen host names and hosts files. Runs inside the namespace helper: the host
// name and /etc are the namespace's own.
#include "settings/Certificate.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestUtil.h"

namespace {

const std::string loopbacks = "DNS:localhost, IP Address:127.0.0.1, IP Address:0:0:0:0:0:0:0:1";

class CertificateNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        char name[256] = "";
        ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
        hostName = name;
        // Names come from the hosts file alone: no resolver is asked.
        testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
        hostsBefore = testutil::readFile("/etc/hosts");
    }
    void TearDown() override {
        ::sethostname(hostName.c_str(), hostName.size());
        testutil::writeFile("/etc/hosts", hostsBefore);
    }
    std::string hostName, hostsBefore;
    testutil::TempDir tmp;
};

// The subjectAltName of a certificate made under each host name and hosts file, as the openssl
// tool prints it.
TEST_F(CertificateNames, TheHostsNamesAndTheLoopbackAreInAMadeCertificate) {
    struct Row {
        const char* label;
        std::string host;
        std::string hosts;
        std::string names;
    } rows[] = {
        {"a name with a fully qualified one", "vn-host", "127.0.1.1 vn-host.example.test vn-host\n",
         "DNS:vn-host, DNS:vn-host.example.test, " + loopbacks},
        {"a name the hosts file does not know", "vn-host", "127.0.0.1 localhost\n", "DNS:vn-host, " + loopbacks},
        {"a host named by its fully qualified name", "vn-host.example.test",
         "127.0.1.1 vn-host.example.test vn-host\n", "DNS:vn-host.example.test, " + loopbacks},
        {"a host named localhost", "localhost", "127.0.0.1 localhost\n", loopbacks},
        // The first name of the line is localhost's, not a name of this host's own.
        {"a name on localhost's line", "vn-host", "127.0.0.1 localhost.localdomain localhost vn-host\n",
         "DNS:vn-host, " + loopbacks},
        // No browser could match it, and its comma would add a name of the host's choosing.
        {"a name that is no DNS name", "vn_host,IP:192.0.2.1", "", loopbacks},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_EQ(::sethostname(row.host.c_str(), row.host.size()), 0);
        testutil::writeFile("/etc/hosts", row.hosts);
        const std::string path = tmp / "vantrell.pem";
        generateSelfSignedCertificate(path);
        const testutil::RunResult r =
            testutil::run({"/usr/bin/openssl", "x509", "-noout", "-ext", "subjectAltName", "-in", path});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = testutil::splitLines(r.out);
        ASSERT_EQ(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines[0], "X509v3 Subject Alternative Name: ");
        EXPECT_EQ(lines[1], "    " + row.names);
    }
}

}  // namespace
