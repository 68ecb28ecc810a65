// The names a browser can reach the host by, in the self-signed certificate of the web
// interface, under chosen host names and hosts files; the README's recipe that makes a browser
// trust it; and the administrator's own certificate in web mode. Runs inside the namespace
// helper: the host name, /etc and /root are the namespace's own.
#include "settings/Certificate.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "settings/CertificateFiles.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"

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

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// `when` in UTC as `format` writes it.
std::string utc(std::time_t when, const char* format) {
    std::tm parts{};
    ::gmtime_r(&when, &parts);
    char text[64] = "";
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

// The SHA-256 fingerprint of the certificate in `file`, or of the one the web server at
// 127.0.0.1:8447 shows, as the openssl tool prints it.
std::string fingerprintOfFile(const std::string& file) {
    return testutil::shell("openssl x509 -noout -fingerprint -sha256 -in " + file + " 2>&1").out;
}
std::string fingerprintServed() {
    return testutil::shell("openssl s_client -connect 127.0.0.1:8447 </dev/null 2>/dev/null | "
                           "openssl x509 -noout -fingerprint -sha256 2>&1")
        .out;
}

// The administrator's certificate with the real program in web mode, run on a terminal (the pane
// of a private tmux server) where a pass phrase could be asked for: a certificate that browsers
// will warn about is used as it is, at the default path as named with --ssl-cert, saying when
// its validity ended or ends; a key under a pass phrase ends the run at once, saying why,
// without asking for the phrase. The file stays as it was.
TEST(AdministratorsCertificate, IsUsedAsItIsOrRefusedWithoutAskingAnything) {
    ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
    const std::string home = "/root/.vantrell";
    const std::string atDefault = home + "/vantrell.pem";
    const std::string named = "/root/mine.pem";
    const std::time_t now = std::time(nullptr);
    const std::time_t soon = now + 12 * 3600;
    const std::string notUsable = "The certificate " + atDefault + " cannot be used by the web server (the key has a "
                                  "pass phrase). This installer did not make it, so it is left as it is";
    const std::string atDefaultWays =
        " This installer did not make it, so it is used as it is: renew it in its place, give another with "
        "--ssl-cert, or move it away to have a new self-signed one made at the next start.";
    const std::string namedWays = " It is used as it is: renew it in its place, or give another with --ssl-cert.";
    const auto warning = [&](const std::string& end) {
        return "Warning: the certificate " + atDefault + " is not valid after " + end +
               ", and browsers warn about it or refuse it from then on." + atDefaultWays;
    };
    const auto endedWarning = [&](const std::string& end) {
        return "Warning: the certificate " + atDefault + " is no longer valid: its validity ended on " + end +
               ", and browsers warn about it or refuse it." + atDefaultWays;
    };
    const auto namedWarning = [&](const std::string& end) {
        return "Warning: the certificate " + named + " given with --ssl-cert is not valid after " + end +
               ", and browsers warn about it or refuse it from then on." + namedWays;
    };
    const auto namedEndedWarning = [&](const std::string& end) {
        return "Warning: the certificate " + named + " given with --ssl-cert is no longer valid: its validity ended on " +
               end + ", and browsers warn about it or refuse it." + namedWays;
    };
    const auto expired = [](const std::string& dir, const std::string& name) {
        return certfiles::selfSignedBetween(dir, name, "", "20200101000000Z", "20200301120000Z");
    };
    const auto endsSoon = [&](const std::string& dir, const std::string& name) {
        return certfiles::selfSignedBetween(dir, name, "", utc(now - 3600, "%Y%m%d%H%M%SZ"), utc(soon, "%Y%m%d%H%M%SZ"));
    };
    const std::string soonText = utc(soon, "%Y-%m-%d %H:%M:%S UTC");
    struct Row {
        const char* label;
        std::string file;
        std::function<std::string(const std::string& dir, const std::string& name)> make;
        std::vector<std::string> args;
        bool serves;
        std::string said;
    } rows[] = {
        {"expired, at the default path", atDefault, expired, {}, true, endedWarning("2020-03-01 12:00:00 UTC")},
        {"expires within a day, at the default path", atDefault, endsSoon, {}, true, warning(soonText)},
        {"expired, named", named, expired, {"--ssl-cert", named}, true, namedEndedWarning("2020-03-01 12:00:00 UTC")},
        {"expires within a day, named", named, endsSoon, {"--ssl-cert", named}, true, namedWarning(soonText)},
        {"a key under a pass phrase, named", named, certfiles::underPassPhrase, {"--ssl-cert", named}, false,
         "Can't start build-in web-server\nThe private key in " + named +
             " is protected by a pass phrase, which the web server cannot ask for. Give with --ssl-cert a file whose "
             "key has no pass phrase.\n"},
        {"a key under a pass phrase, at the default path", atDefault, certfiles::underPassPhrase, {}, false, notUsable},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        testutil::mustRun("rm -rf " + home + " " + named + " && mkdir -p " + home);
        const std::string dir = row.file.substr(0, row.file.rfind('/'));
        ASSERT_EQ(row.make(dir, row.file.substr(dir.size() + 1)), "");
        const std::string before = testutil::readFile(row.file);

        std::vector<std::string> argv{VN_VANTRELL_BIN, "--web-interface", "--disable-browser"};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        testutil::TmuxSession::Settings terminal = testutil::consoleWizardTerminal();
        for (const char* name : {"DISPLAY", "WEB_SECRET", "VN_WEB_UI_SESSION_ID", "VN_WEB_UI_DEFAULT_PAGE_OVERRIDE"})
            terminal.env[name] = testutil::unset;
        testutil::TmuxSession pane(argv, terminal);
        // Whichever comes first: the announcement, the end of the run, a question.
        int status = -1;
        ASSERT_TRUE(testutil::waitUntil(
            [&] {
                const std::string screen = pane.screen();
                status = pane.waitForExit(0);
                return status >= 0 || contains(screen, "Please visit") || contains(screen, "phrase:");
            },
            120))
            << pane.screen();
        EXPECT_FALSE(contains(pane.screen(), "phrase:")) << pane.screen();
        if (row.serves) {
            EXPECT_EQ(status, -1) << pane.screen();
            EXPECT_TRUE(contains(pane.screen(), "Please visit https://")) << pane.screen();
            EXPECT_EQ(fingerprintServed(), fingerprintOfFile(row.file));
            pane.pressKey("C-c");
            EXPECT_GE(pane.waitForExit(60), 0) << pane.screen();
        } else {
            EXPECT_EQ(status, 1) << pane.screen();
            EXPECT_FALSE(contains(pane.screen(), "Please visit")) << pane.screen();
        }
        EXPECT_TRUE(contains(pane.screen(), row.said)) << pane.screen();
        EXPECT_TRUE(testutil::readFile(row.file) == before) << "the file changed";
    }
}

}  // namespace
