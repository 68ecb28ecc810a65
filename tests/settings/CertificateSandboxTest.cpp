// The names a browser can reach the host by, in the self-signed certificate of the web
// interface, under chosen host names and hosts files; and the README's recipe that makes a
// browser trust it. Runs inside the namespace helper: the host name, /etc and /root are the
// namespace's own.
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

// The indented block of the README that holds its certutil lines, without the indent.
std::string readmeCertificateRecipe() {
    std::string block;
    for (const std::string& line : testutil::splitLines(testutil::readFile(VN_SOURCE_DIR "/README.md"))) {
        if (line.rfind("    ", 0) == 0) {
            block += line.substr(4) + "\n";
            continue;
        }
        if (block.find("certutil ") != std::string::npos) return block;
        block.clear();
    }
    return block.find("certutil ") != std::string::npos ? block : std::string();
}

// The recipe as an administrator pastes it, in the home `home` and without a terminal: its own
// session, standard input /dev/null. A password prompt repeated without end meets the
// file-size bound of the output (1 MiB) instead of filling the disk. The exit status, and
// what the recipe printed in front.
testutil::RunResult runRecipe(const std::string& recipe, const std::string& home) {
    const std::string script = home + "/recipe.sh";
    testutil::writeFile(script, recipe);
    testutil::RunResult r = testutil::run(
        {"/bin/bash", "-c",
         "ulimit -f 1024 && cd \"$HOME\" && exec setsid -w /bin/bash -e \"$0\" </dev/null >\"$HOME/out\" 2>&1", script},
        {{"HOME", home}});
    r.out = testutil::readFile(home + "/out").substr(0, 400);
    return r;
}

// "nickname trust" of every certificate of the NSS database under `home`.
std::string listed(const std::string& home) {
    const testutil::RunResult r = testutil::run({"/usr/bin/certutil", "-L", "-d", "sql:" + home + "/.pki/nssdb"});
    std::string out;
    for (const std::string& line : testutil::splitLines(r.out)) {
        const size_t gap = line.find("  ");
        // The heading's two lines: "Certificate Nickname ..." and the trust columns' names.
        if (gap == std::string::npos || gap == 0 || line.rfind("Certificate Nickname", 0) == 0) continue;
        const size_t trust = line.find_first_not_of(' ', gap);
        if (trust == std::string::npos) continue;
        out += line.substr(0, gap) + " " + line.substr(trust, line.find_last_not_of(' ') + 1 - trust) + "\n";
    }
    return out + (r.status == 0 ? "" : "certutil -L failed: " + r.err);
}

// The README's lines that make Chromium trust the program's certificate can be run again (the
// program made a new certificate, or the lines were pasted twice), and over a database the
// browser made itself: each run ends at once without asking anything, keeps the database that
// is there, and leaves the certificate trusted for TLS servers.
TEST(CertificateRecipe, TheReadmeRecipeRunsAgainAndKeepsADatabaseThatIsThere) {
    ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
    const std::string recipe = readmeCertificateRecipe();
    ASSERT_NE(recipe.find("/root/.vantrell/vantrell.pem"), std::string::npos) << recipe;
    testutil::mustRun("mkdir -p /root/.vantrell");
    generateSelfSignedCertificate("/root/.vantrell/vantrell.pem");

    testutil::TempDir fresh;
    for (int run = 1; run <= 2; ++run) {
        const testutil::RunResult r = runRecipe(recipe, fresh.path());
        EXPECT_EQ(r.status, 0) << "run " << run << ": " << r.out;
        EXPECT_EQ(r.out, "") << "run " << run;
        EXPECT_EQ(listed(fresh.path()), "vantrell C,,\n") << "run " << run;
    }

    // The browser's own database, already trusting another certificate.
    testutil::TempDir browsers;
    const std::string database = "sql:" + browsers / ".pki/nssdb";
    testutil::mustRun("mkdir -p " + browsers / ".pki/nssdb" + " && certutil -N -d " + database +
                      " --empty-password && openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=other -days 2 -keyout " +
                      browsers / "other.key" + " -out " + browsers / "other.crt" + " 2>/dev/null && certutil -A -d " +
                      database + " -n other -t C,, -i " + browsers / "other.crt");
    const testutil::RunResult r = runRecipe(recipe, browsers.path());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(listed(browsers.path()), "other C,,\nvantrell C,,\n");
}

}  // namespace
