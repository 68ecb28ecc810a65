// Utilities that read fixed places: the panel's configuration file, mounted file systems,
// the host's own name, and the mail command.
#include "common/utils.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include "common/Log.h"
#include "common/Messages.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace fs = boost::filesystem;
using testutil::readFile;
using testutil::writeFile;

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace utilssandboxtest {

// The assertion leaves only this helper; a calling SetUp or test continues after a failed command.
void sh(const std::string& cmd) {
    testutil::RunResult r = testutil::shell(cmd);
    ASSERT_EQ(r.status, 0) << cmd << "\n" << r.err;
}

TEST(utilsSandbox, FirstPanelConfValue) {
    struct Case {
        const char* label;
        const char* content;
        const char* value;
    } cases[] = {
        {"comment and empty line first", "#c\n\n  PANEL_ROOT /opt/panel\n", "/opt/panel"},
        {"tabs, trailing blanks kept", "PRODUCT_ROOT_D\t\t/usr/local/panel  \nNEXT /x\n", "/usr/local/panel  "},
        {"value with blanks", "# c\nKEY a b c\n", "a b c"},
        {"comment cut off the value", "KEY value# note\n", "value"},
        {"only comments", "# one\n   # two\n", ""},
        {"empty file", "", ""},
        // the first setting line decides, even without a value; the next one is never read
        {"name without value", "LONELY\nNEXT /x\n", ""},
        {"no line end", "KEY /srv", "/srv"},
    };
    fs::create_directories("/etc/nvo");
    for (const Case& c : cases) {
        writeFile("/etc/nvo/nvo.conf", c.content);
        // Comment lines and empty lines are passed over, then the name and the blanks after it are
        // dropped and the rest of the line is the value. For "KEY a b c" that leaves "a b c",
        // because only the first gap separates name from value.
        EXPECT_EQ(getFirstPanelConfValue(), c.value) << c.label;
    }
    fs::remove("/etc/nvo/nvo.conf");
    // A missing file gives the same empty string as a file without settings, so callers can't tell
    // the two apart.
    EXPECT_EQ(getFirstPanelConfValue(), "");
}

TEST(utilsSandbox, PanelConfValueOfAKey) {
    const char* const conf =
        "# the panel's settings\n"
        "\n"
        "HTTPD_VHOSTS_D /var/www/vhosts\n"
        "   PRODUCT_ROOT_D\t/opt/tarnix # where it lives\n"
        "PRODUCT_ROOT /wrong/prefix/match\n"
        "PRODUCT_ROOT_D /second/one\n"
        "EMPTY_KEY\n"
        "#COMMENTED_KEY /x\n";
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"HTTPD_VHOSTS_D", "/var/www/vhosts"},
        // the first line of the name wins; a comment after the value is cut off
        {"PRODUCT_ROOT_D", "/opt/tarnix "},
        {"PRODUCT_ROOT", "/wrong/prefix/match"},
        {"EMPTY_KEY", ""},
        {"COMMENTED_KEY", ""},
        {"MISSING", ""},
        {"product_root_d", ""},
        {"", ""},
    };
    fs::create_directories("/etc/nvo");
    writeFile("/etc/nvo/nvo.conf", conf);
    // Names must match whole and in the same case: asking for PRODUCT_ROOT passes over the earlier
    // PRODUCT_ROOT_D line and finds its own. The value /opt/tarnix keeps the blank that stood
    // before its comment. An empty key finds nothing, although the file has an empty line.
    for (const Case& c : cases) EXPECT_EQ(getPanelConfValue(c.key), c.value) << c.key;
    // the first setting line is still the first one
    EXPECT_EQ(getFirstPanelConfValue(), "/var/www/vhosts");
    // The file is removed so that the lookup below meets a missing one, and so that nothing is
    // left for other tests.
    fs::remove("/etc/nvo/nvo.conf");
    EXPECT_EQ(getPanelConfValue("PRODUCT_ROOT_D"), "");
}

TEST(utilsSandbox, FreeSpaceInKibibytes) {
    struct Case {
        const char* dir;
        const char* size;
        uint64_t kib;
    } cases[] = {
        {"/tmp/s4", "size=4m", 4096},
        // past 32 bits of KiB
        {"/tmp/s8", "size=8t", 8589934592ull},
    };
    for (const Case& c : cases) {
        fs::create_directory(c.dir);
        // The size of a tmpfs is only an upper limit and reserves no memory, so even 8 TiB can be
        // mounted on a small host. A fresh mount has all of it available: 4 MiB is 4096 KiB, and 8
        // TiB is 2^43 bytes or 2^33 KiB.
        ASSERT_EQ(::mount("vn-space", c.dir, "tmpfs", 0, c.size), 0) << c.dir;
        fs::create_directory(std::string(c.dir) + "/sub");
        EXPECT_EQ(getFreeSpace(c.dir), c.kib) << c.dir;
        // A plain directory below the mount point must report the file system that holds it.
        EXPECT_EQ(getFreeSpace(std::string(c.dir) + "/sub"), c.kib) << c.dir;
        // df serves as a second opinion on the same number. The tail drops its heading, and stoull
        // skips the blanks that pad the column.
        testutil::RunResult df = testutil::shell(std::string("df -k --output=avail ") + c.dir + " | tail -n 1");
        EXPECT_EQ(std::stoull(df.out), c.kib) << c.dir;
    }
}

// The host's name is the sandbox's; /etc/hosts and the resolver settings are the overlay's.
class HostnameTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[256] = "";
        // One byte less than the buffer is offered, so the zero at its end stays even if the name
        // fills the rest.
        ASSERT_EQ(::gethostname(buf, sizeof buf - 1), 0);
        name = buf;
        // Lookups go to /etc/hosts alone, so no name server can change the outcome.
        writeFile("/etc/nsswitch.conf", "hosts: files\n");
        // Puts the address on loopback so that a socket can be bound to it. Using replace instead
        // of add lets this run again before each test, when the address is already there.
        sh("ip addr replace 198.51.100.7/32 dev lo");
    }
    // Rewrites the whole file, so the host's name has just the one address given last.
    void mapName(const std::string& address) { writeFile("/etc/hosts", address + " " + name + "\n"); }
    std::string name;
};

TEST_F(HostnameTest, LocalAddressPassesEvenWhilePort33333IsTaken) {
    // A service on the port the check once used must not make it fail.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    struct sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_port = htons(33333);
    addr.sin_addr.s_addr = ::inet_addr("198.51.100.7");
    ASSERT_EQ(::bind(listener, reinterpret_cast<struct sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 1), 0);

    for (const char* address : {"198.51.100.7", "127.0.0.1"}) {
        mapName(address);
        // A new capture for each address, so the exact comparison below sees the lines of one
        // check only.
        testutil::LogCapture log;
        Log::summaryLevel = 1;
        EXPECT_NO_THROW(checkHostname()) << address;
        EXPECT_EQ(log.text(), "Checking hostname: '" + name + "' is resolved to " + address + "\n"
                              "Checking hostname is sucessfull.\n");
        // At summary level 1 only the closing line reaches the summary, while the full log also
        // holds the line with the address.
        EXPECT_EQ(Log::summaryText(), "Checking hostname is sucessfull.\n");
    }
    ::close(listener);
}

TEST_F(HostnameTest, FailuresCarryTheirOwnTexts) {
    struct Case {
        const char* hosts;
        std::string text;
    } cases[] = {
        {"203.0.113.9", "Can't bind to socket: Cannot assign requested address\n(hostname='" + name +
                            "', ip=203.0.113.9)\n"},
        {nullptr, "Can't get IP address for " + name + "\n"},
    };
    for (const Case& c : cases) {
        // The first case maps the name to an address no interface here has, so the lookup works
        // and the bind fails. The null case leaves the name out of the file, so the lookup itself
        // fails.
        if (c.hosts)
            mapName(c.hosts);
        else
            writeFile("/etc/hosts", "127.0.0.1 localhost\n");
        error e = testutil::raisedError([] { checkHostname(); });
        EXPECT_EQ(e.text(), c.text);
        EXPECT_EQ(testutil::codesOf(e), "(0,0,0,0)");
    }
}

TEST_F(HostnameTest, Ipv6IsSkipped) {
    mapName("2001:db8::5");
    testutil::LogCapture log;
    EXPECT_NO_THROW(checkHostname());
    EXPECT_EQ(log.text(), "Checking hostname: IPv6 not supported yet, skip\n");
}

// The stand-in mail command of the test tree records what it gets.
class MailTest : public ::testing::Test {
protected:
    // Environment variables and log state outlive a single test, so each one starts by clearing
    // the switches an earlier test may have set. The fixture directory goes in front of PATH so
    // that its mail command is found before an installed one.
    void SetUp() override {
        Messages::resetForTest();
        Messages::getLocale();
        Log::resetForTest();
        ::setenv("PATH", (std::string(VN_FIXTURES_DIR "/common/bin:") + ::getenv("PATH")).c_str(), 1);
        ::setenv("VN_MAIL_RECORD", "/tmp/mail", 1);
        ::unsetenv("VN_MAIL_EXIT");
        ::unsetenv("VN_MAIL_SKIP_INPUT");
    }
    void TearDown() override { Log::resetForTest(); }
};

TEST_F(MailTest, ValuesReachTheCommandAsWordsAndTheBodyUnchanged) {
    std::string body = "Report\n\tline with 'quotes' and $(touch /tmp/pwned)\n";
    // The explicit length of 5 is needed because the piece starts with a zero byte; as a plain C
    // string it would be empty. The body thus also covers bytes that aren't text.
    body += std::string("\0\xff\xe2\x82\xac", 5);
    sendMail("a@b; touch /tmp/pwned", "The Panel was successfully updated.", body);

    // The record has one argument per line, so the recipient with its blank and semicolon shows up
    // as a single word and not as a second command.
    EXPECT_EQ(readFile("/tmp/mail.args"), "-s\nThe Panel was successfully updated.\na@b; touch /tmp/pwned\n");
    EXPECT_EQ(readFile("/tmp/mail.body"), body);
    // The file would exist if a shell had run the touch from either the recipient or the body.
    EXPECT_FALSE(fs::exists("/tmp/pwned"));
    EXPECT_EQ(Log::summaryText(), "");
}

TEST_F(MailTest, FailingMailCommandIsLoggedOnly) {
    ::setenv("VN_MAIL_EXIT", "1", 1);
    // A failing mail command raises nothing and leaves only a warning in the summary; the body was
    // still delivered to it in full.
    EXPECT_NO_THROW(sendMail("root@example.com", "s", "body"));
    EXPECT_EQ(Log::summaryText(), "Warning: failed to send the installation report by e-mail.\n");
    EXPECT_EQ(readFile("/tmp/mail.body"), "body");
}

TEST_F(MailTest, MailCommandThatReadsNothingDoesNotEndTheProcess) {
    // The test program ignores SIGPIPE; the installer need not.
    std::signal(SIGPIPE, SIG_DFL);
    ::setenv("VN_MAIL_SKIP_INPUT", "1", 1);
    ::setenv("VN_MAIL_EXIT", "1", 1);
    // One MiB is far more than a pipe holds by default (64 KiB on Linux), so the write can't
    // complete unless someone reads, and it meets the closed end of the pipe.
    sendMail("root@example.com", "s", std::string(1 << 20, 'b'));
    EXPECT_EQ(Log::summaryText(), "Warning: failed to send the installation report by e-mail.\n");
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    // Reaching this line shows the signal did not end the process. The check adds that none was
    // merely blocked and left waiting, which would strike once it was unblocked.
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "no SIGPIPE left behind";
    // The disposition belongs to the whole process, so it is put back for the tests that follow.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace utilssandboxtest
