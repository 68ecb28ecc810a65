// Start-up of the embedded HTTP server: fatal cases of the real driver program with their exact
// messages, the configuration file and its precedence, the listeners, the user switch and
// inetd mode. Runs inside the namespace helper: start-up opens fixed ports.
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/TestUtil.h"
#include "webui/HttpdHarness.h"
#include "webui/httpd/server_context.h"
#include "webui/httpd/serving_loop.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace httpdstartupsandboxtest {

using namespace vnhttpd;

// The same string is argv[0] of the started program and part of the expected usage text, so the
// two agree wherever the program lies.
const std::string prog = testutil::program("prog_httpd");

// Compared as a whole with standard error, tabs included, so a new option, a reworded line or a
// changed default in the program's usage must be repeated here.
std::string usageText() {
    return "VNHTTPD version 1.41\n"
           "usage: " + prog + " [options] [config_file]\n"
           "  -A <htpasswd_file> <realm> <user> <passwd>\n"
           "  -root\t\tWeb root directory (default: .)\n"
           "  -index_files\tIndex files (default: index.html,index.htm,index.php,index.cgi)\n"
           "  -ssl_cert\tSSL certificate file\n"
           "  -ports\tListening ports (default: 80)\n"
           "  -dir_list\tDirectory listing (default: yes)\n"
           "  -cfg_uri\tConfig uri\n"
           "  -protect\tURI to htpasswd mapping\n"
           "  -cgi_ext\tCGI extensions (default: cgi,pl,php)\n"
           "  -cgi_interp\tCGI interpreter\n"
           "  -cgi_env\tAdditional CGI env vars\n"
           "  -ssi_ext\tSSI extensions (default: shtml,shtm)\n"
           "  -auth_realm\tAuthentication domain name (default: localhost)\n"
           "  -auth_gpass\tGlobal passwords file\n"
           "  -auth_PUT\tPUT,DELETE auth file\n"
           "  -inetd\tInetd mode (default: no)\n"
           "  -uid\t\tRun as user\n"
           "  -access_log\tAccess log file\n"
           "  -error_log\tError log file\n"
           "  -mime_types\tAdditional mime types list\n"
           "  -aliases\tPath=URI mappings\n"
           "  -acl\t\tAllow/deny IP addresses/subnets\n"
           "  -threads\tNumber of worker threads (default: 1)\n";
}

// A listening IPv4 socket on `port` of every address, as another program would hold it.
int holdPort(int port) {
    // Close-on-exec keeps the held socket out of programs started later with exec; the caller owns
    // the descriptor and closes it.
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    // The zeroed address is INADDR_ANY, hence every IPv4 address. The check is EXPECT, not ASSERT,
    // because ASSERT returns without a value and this function must return the socket.
    EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(s, 1), 0);
    return s;
}

// Each case runs the program to its end and compares exit status, standard error and standard
// output exactly, so an additional warning fails the case just as a missing message does.
TEST(HttpdStartup, FatalCasesGiveTheirMessageAndStatusOne) {
    testutil::TempDir tmp;
    testutil::writeFile(tmp / "name-only.conf", "root\nports 8080\n");
    // Held until the loop has ended, so that the case with port 8081 finds it in use. The other
    // cases must not rely on that port.
    const int held = holdPort(8081);
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string invalid = tmp / "name-only.conf";
    // Where two lines are expected, the failing step reports first and its caller adds the second,
    // as for port 8081. An -A with one argument instead of four is not taken as the password
    // command but looked up as an ordinary option, hence "no such option: [A]".
    const Case cases[] = {
        {{"-ports", "8447s"}, "cannot add SSL socket, please specify certificate file\n"},
        {{"-ports", "8080", "extra", "file"}, usageText()},  // a second argument without '-'
        {{"-ports"}, usageText()},                            // an option without its value
        {{"-acl", "+10.0.0.1/40"}, "bad subnet mask: 40 [+10.0.0.1/40]\n"},
        {{"-acl", "10.0.0.1"}, "flag must be + or -: [10.0.0.1]\n"},
        // The message quotes the list from the bad entry to its end.
        {{"-acl", "+1.2.3.4, +1.2.3.256,+5.6.7.8"}, "bad ip address: [+1.2.3.256,+5.6.7.8]\n"},
        {{"-acl", "+1.2.3.-1"}, "bad ip address: [+1.2.3.-1]\n"},
        {{"-acl", "+1.2.3"}, "[+1.2.3]: subnet must be [+|-]x.x.x.x[/x]\n"},
        {{"-acl", "+1.2.3.4/-1"}, "bad subnet mask: -1 [+1.2.3.4/-1]\n"},
        {{"-nosuch", "1"}, "no such option: [nosuch]\n"},
        {{"-A", "f"}, "no such option: [A]\n"},
        {{"-uid", "nosuchuser"}, "set_uid: unknown user [nosuchuser]\n"},
        {{tmp / "missing.conf"}, "cannot open config file " + tmp / "missing.conf" + ": No such file or directory\n"},
        {{invalid}, "Loading config file " + invalid + "\nline 1 in " + invalid + " is invalid\n"},
        {{"-ports", "8081"}, "open_listening_port(8081): Address already in use\ncannot open port 8081\n"},
        {{"-ports", "70000"}, "open_listening_port(70000): Invalid argument\ncannot open port 70000\n"},
        {{"-ssl_cert", tmp / "none.pem"}, "cannot open " + tmp / "none.pem" + "\n"},
        {{"-ports", "0", "-error_log", tmp / "no/such/dir"},
         "cannot open log file " + tmp / "no/such/dir" + ": No such file or directory\n"},
    };
    for (const Case& k : cases) {
        std::vector<std::string> argv{prog};
        argv.insert(argv.end(), k.args.begin(), k.args.end());
        testutil::RunResult r = testutil::run(argv);
        // Joins the arguments into a label, since the loop would otherwise not tell which case
        // failed.
        std::string shown;
        for (auto& a : k.args) shown += a + " ";
        EXPECT_EQ(r.status, 1) << shown;
        EXPECT_EQ(r.err, k.err) << shown;
        EXPECT_EQ(r.out, "") << shown;
    }
    ::close(held);
}

TEST(HttpdStartup, DefaultsOpenPortEightyForBothFamilies) {
    // No arguments at all, so the port comes from the built-in default. Binding port 80 normally
    // takes root rights.
    testutil::Background server({prog});
    // The line is awaited before connecting; without it the connections below could come before
    // the listeners are open.
    ASSERT_EQ(server.readLine(), "ready");
    for (const char* address : {"127.0.0.1", "::1"}) {
        int s = httpdtest::connectTo(address, 80);
        // EXPECT lets the second family be tried and the server be stopped even when the first
        // connection fails.
        EXPECT_GE(s, 0) << address;
        ::close(s);
    }
    EXPECT_EQ(server.stop(SIGTERM), 0);
}

// Option values a start-up leaves in the context, read in a child so that each start is fresh.
std::string startAndShow(const std::vector<std::string>& args, const std::vector<int>& slots,
                         const std::string& configBesideProgram = std::string()) {
    return testutil::inChild([&] {
        httpdtest::Args a(args);
        // Has to be written before server_init, which looks for this file while it starts. With an
        // empty text no file is made, which is the case without any configuration.
        if (!configBesideProgram.empty()) testutil::writeFile(a.directory() / "vnhttpd.conf", configBesideProgram);
        server_context* ctx = server_init(a.argc(), a.argv());
        std::string out;
        for (int slot : slots) {
            // An option that is not set gives a null pointer, which must not be made into a
            // std::string; it is shown as "(null)" and so differs from an empty value, "[]".
            const char* v = option_value(ctx, slot);
            out += std::string("[") + (v ? v : "(null)") + "]";
        }
        return out;
    });
}

TEST(HttpdStartup, ConfigurationFileAndCommandLine) {
    testutil::TempDir tmp;
    const std::string conf = tmp / "server.conf";
    // Covers a comment line, an empty line, a trailing comment, several blanks between name and
    // value, and blanks inside a value. The three blanks before "no" vanish, while the two inside
    // "a.html,  b.html" stay.
    testutil::writeFile(conf,
                        "# comment\n"
                        "\n"
                        "root /srv/www #c\n"
                        "dir_list   no\n"
                        "auth_realm example.org\n"
                        "index_files a.html,  b.html\n");
    struct Case {
        std::vector<std::string> args;
        std::string config;  // beside the program
        std::string expected;
    };
    // The bracketed values follow the order of the slots passed to startAndShow below: root,
    // dir_list, auth_realm, index_files, ports.
    const Case cases[] = {
        // The value runs to the '#' and keeps the blank before it.
        {{"-ports", "", conf}, "", "[/srv/www ][no][example.org][a.html,  b.html][]"},
        // Command-line pairs override the file, wherever they stand before it.
        {{"-root", "/x", "-ports", "", conf}, "", "[/x][no][example.org][a.html,  b.html][]"},
        // Without a named file, "vnhttpd.conf" beside the program is read.
        {{"-ports", ""}, "root /beside\n", "[/beside][yes][localhost][index.html,index.htm,index.php,index.cgi][]"},
        {{"-ports", ""}, "", "[.][yes][localhost][index.html,index.htm,index.php,index.cgi][]"},
    };
    for (const Case& k : cases) {
        // A new capture for each case, set up before the child starts so that the child's output
        // lands in it and no text of an earlier case is left over.
        testutil::StderrCapture err;
        std::string shown = startAndShow(k.args, {OPT_ROOT, OPT_DIR_LIST, OPT_AUTH_REALM, OPT_INDEX_FILES, OPT_PORTS},
                                         k.config);
        EXPECT_EQ(shown, k.expected) << k.args.front();
        // The message must come first on standard error exactly when a file is read: in the first
        // two cases the named one, in the third the one beside the program. The fourth has neither
        // and must not print it.
        EXPECT_EQ(err.text().find("Loading config file ") == 0, k.args.back() == conf || !k.config.empty())
            << err.text();
    }
}

TEST(HttpdStartup, ListenersOfAPortList) {
    testutil::TempDir tmp;
    const std::string pem = httpdtest::makePem(tmp);
    std::string shown = testutil::inChild([&] {
        // The suffix "s" makes 8443 a TLS port, which needs the certificate; the blank after the
        // comma is not part of the port.
        httpdtest::Args a({"-ports", "8080, 8443s", "-ssl_cert", pem});
        server_context* ctx = server_init(a.argc(), a.argv());
        std::string out;
        for (const listener& l : ctx->listeners) {
            // Large enough for either family. Family and port lie at the same offsets in
            // sockaddr_in, so an IPv4 listener would be printed correctly too.
            sockaddr_in6 addr{};
            socklen_t len = sizeof addr;
            ::getsockname(l.sock, reinterpret_cast<sockaddr*>(&addr), &len);
            // Starts at -1 so that a failed query, as on an IPv4 socket, does not look like 0. The
            // value 0 means that one IPv6 socket also takes IPv4 connections.
            int v6only = -1;
            socklen_t olen = sizeof v6only;
            ::getsockopt(l.sock, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, &olen);
            out += std::to_string(ntohs(addr.sin6_port)) + (l.tls ? " tls" : " plain") +
                   (addr.sin6_family == AF_INET6 ? " ipv6" : " ipv4") + " v6only=" + std::to_string(v6only) +
                   (::fcntl(l.sock, F_GETFD) & FD_CLOEXEC ? " cloexec" : "") +
                   (::fcntl(l.sock, F_GETFL) & O_NONBLOCK ? " nonblocking" : "") + "\n";
        }
        server_free(ctx);
        return out;
    });
    EXPECT_EQ(shown,
              "8080 plain ipv6 v6only=0 cloexec nonblocking\n"
              "8443 tls ipv6 v6only=0 cloexec nonblocking\n");
}

TEST(HttpdStartup, UserSwitchDropsRootGroups) {
    // Changing groups and user needs root; without it the test would fail later with a less clear
    // message.
    ASSERT_EQ(::getuid(), 0u);
    struct passwd* pw = ::getpwnam("nobody");
    ASSERT_NE(pw, nullptr);
    // User id, group id, then the whole supplementary list, which must hold the account's own
    // group alone: with both ids 65534 that is "65534 65534 [65534]".
    const std::string expected = std::to_string(pw->pw_uid) + " " + std::to_string(pw->pw_gid) + " [" +
                                 std::to_string(pw->pw_gid) + "]";
    // Giving up root cannot be undone, so it happens in a child and the test process keeps its
    // rights for later tests.
    std::string shown = testutil::inChild([] {
        // Root holds supplementary groups that the account does not have.
        gid_t extra[] = {0, 4, 27};
        ::setgroups(3, extra);
        httpdtest::Args a({"-ports", "8080", "-uid", "nobody"});
        server_context* ctx = server_init(a.argc(), a.argv());
        gid_t groups[64];
        // Returns -1 if there are more than 64 groups; the loop then adds nothing and the empty
        // list fails the comparison.
        int n = ::getgroups(64, groups);
        std::string out = std::to_string(::getuid()) + " " + std::to_string(::getgid()) + " [";
        for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(groups[i]);
        out += "]";
        // The privileged port was opened before the switch.
        out += ctx->listeners.size() == 1 ? "" : " no listener";
        return out;
    });
    EXPECT_EQ(shown, expected);
}

// One end of a socket pair plays the accepted connection that inetd hands over as descriptor 0;
// the test is the client at the other end.
TEST(HttpdStartup, InetdServesDescriptorZeroAndEndsWithIt) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    // Must exist before the fork so that the child inherits the captured standard error.
    testutil::StderrCapture err;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(pair[0], 0);
        httpdtest::Args a({"-inetd", "yes", "-threads", "4"});
        server_context* ctx = server_init(a.argc(), a.argv());
        // Replaced after server_init and before the first poll, so the reply is 3000 generated
        // bytes whatever the request says.
        ctx->parse_request = httpdtest::generatingParser;
        httpdtest::generatedLength() = 3000;
        // Inetd mode has no listeners and no port value, and it keeps to one unthreaded worker
        // although four were asked for. That worker already owns the connection on descriptor 0.
        bool shape = ctx->listeners.empty() && !ctx->threaded && ctx->workers.size() == 1 &&
                     ctx->workers.front()->num_conns.load() == 1 && option_value(ctx, OPT_PORTS) == nullptr;
        // Status 3 tells a wrong set-up from the expected 0; _exit also keeps the child from
        // running the test program's exit handlers.
        if (!shape) ::_exit(3);
        // Would appear in the parent's capture if start-up had left standard error in place.
        std::fprintf(stderr, "not shown\n");
        // The loop has no exit of its own, so the process can end normally only from within
        // server_poll, once the connection is finished.
        for (;;) server_poll(ctx, 1000);
    }
    ::close(pair[0]);
    // One byte is enough to wake the server, as the substituted parser needs no complete request.
    // The parent's copy of the other end is closed by now, so end of file depends on the child
    // alone.
    ASSERT_EQ(::write(pair[1], "x", 1), 1);
    httpdtest::ReadResult r = httpdtest::readAll(pair[1], 10);
    EXPECT_TRUE(r.eof);
    EXPECT_EQ(r.data.size(), 3000u);
    EXPECT_EQ(httpdtest::patternMismatch(r.data), -1);
    int status = 0;
    // Blocks until the child is gone, so a server that outlived its connection would hang the test
    // here.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(err.text(), "") << "standard error goes to /dev/null";
    ::close(pair[1]);
}

}  // namespace httpdstartupsandboxtest
