// Pages of the embedded HTTP server over real sockets: the driver program prog_httpd with its
// test pages, raw clients, curl over plain and TLS ports, the access log in two time zones, the
// configuration page, and inetd mode. Runs inside the namespace helper: fixed ports.
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/RawHttpClient.h"
#include "support/TestUtil.h"
#include "webui/HttpdHarness.h"

namespace {

using httpdtest::waitFor;
using rawhttp::RawHttpClient;

// The inetd test execs this path itself, with a socket it prepared as descriptor 0; the other
// tests leave starting the driver to Server and check its `ready`.
const std::string prog = testutil::program("prog_httpd");

using Server = httpdtest::ProgServer;
using httpdtest::curl;

// Rebuilds the body of a --bytes page without asking the server: the value of a byte depends on
// its index alone.
std::string expectedBytes(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = httpdtest::patternByte(i);
    return s;
}

TEST(HttpdPages, GetPageArrivesUnchangedThenTheConnectionCloses) {
    Server server({"-ports", "8080", "--bytes", "/big", "300000", "--echo", "/echo*"});
    ASSERT_TRUE(server.ready);
    {
        RawHttpClient client("127.0.0.1", 8080);
        client.send("GET /big HTTP/1.1\r\nHost: x\r\n\r\n");
        // The request does not ask for a close, so this read returns because the server ends the
        // connection after the page.
        const std::string answer = client.readToClose();
        EXPECT_TRUE(client.closed()) << "a page answer is never kept alive";
        EXPECT_EQ(answer, "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 300000\r\n\r\n" +
                              expectedBytes(300000));
    }
    // What a page reads of the request.
    RawHttpClient client("127.0.0.1", 8080);
    // The path is decoded (%41b becomes Ab) while the query stays raw. The variable v occurs in
    // the query and in the 7-byte body; the page reports the decoded query value, so q+1 shows as
    // "q 1" and body1 appears in the raw body line alone.
    client.send("POST /echo/%41b?x=1&v=q+1 HTTP/1.1\r\nCookie: s=2\r\nContent-Length: 7\r\n\r\nv=body1");
    EXPECT_EQ(client.readToClose(),
              "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n"
              "method=POST\nuri=/echo/Ab\nquery=x=1&v=q+1\nvar=q 1\naddr=127.0.0.1\ncookie=s=2\nbody=v=body1\nuser=(null)\n");
}

TEST(HttpdPages, PostInPiecesSeesMoreInputUntilComplete) {
    Server server({"-ports", "8080", "--post", "/post"});
    ASSERT_TRUE(server.ready);
    RawHttpClient client("127.0.0.1", 8080);
    // Each piece is sent once the page has shown that it saw the one before, still waiting.
    client.send("POST /post HTTP/1.1\r\nContent-Length: 30\r\n\r\n0123456789");
    // The header came with 10 of the 30 announced bytes. Waiting for the page's own line before
    // sending more keeps two pieces from arriving as one, which would skip a step of the count.
    std::string seen = client.readUntil("more 10\n");
    ASSERT_NE(seen.find("more 10\n"), std::string::npos) << seen;
    client.send("abcdefghij");
    seen += client.readUntil("more 20\n");
    ASSERT_NE(seen.find("more 20\n"), std::string::npos) << seen;
    client.send("ABCDEFGHIJ");
    seen += client.readToClose();
    // The comparison starts at the first "more 20", so a second such line, or anything else
    // between it and "done 30", fails the test.
    EXPECT_EQ(seen.substr(seen.find("more 20\n")), "more 20\ndone 30 0123456789abcdefghijABCDEFGHIJ\n");
    // With the 30th byte in, the page is called without the sign that more input follows, so it
    // goes straight to "done".
    EXPECT_EQ(seen.find("more 30"), std::string::npos);
    EXPECT_TRUE(client.closed());
}

TEST(HttpdPages, ClientLeavingMidPageCausesOneClosingCall) {
    testutil::TempDir dir;
    const std::string file = dir / "closing";
    Server server({"-ports", "8080", "--counter", "/count", file});
    ASSERT_TRUE(server.ready);
    {
        // The inner block ends the client's life, and with it the connection, while the page is
        // unfinished. Reading "started" first makes sure that the page has run and holds state by
        // then.
        RawHttpClient client("127.0.0.1", 8080);
        client.send("GET /count HTTP/1.1\r\n\r\n");
        const std::string head = client.readUntil("started\n");
        ASSERT_NE(head.find("started\n"), std::string::npos) << head;
    }
    // An rfind limited to position 0 is a starts-with test, so an empty file keeps the wait going.
    ASSERT_TRUE(waitFor([&] { return testutil::readFile(file).rfind("closings=", 0) == 0; }));
    // The page stays unfinished for good: nothing may call it again once its connection went.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::smatch m;
    const std::string text = testutil::readFile(file);
    ASSERT_TRUE(std::regex_match(text, m, std::regex("closings=(\\d+) calls=(\\d+)"))) << text;
    EXPECT_EQ(m[1], "1");
    EXPECT_GE(std::stol(m[2]), 2) << "the state counted the calls before the closing one";
}

TEST(HttpdPages, LargePageOverTlsIsByteIdenticalForCurl) {
    testutil::TempDir dir;
    const std::string pem = httpdtest::makePem(dir);
    // 3145728 bytes. A TLS record carries at most 16384 bytes of content, so the page crosses at
    // least 192 records.
    const size_t length = 3 * 1048576;
    // The `s` behind the port number makes it a TLS port, which is why a certificate file is given
    // as well.
    Server server({"-ports", "8447s", "-ssl_cert", pem, "--bytes", "/big", std::to_string(length)});
    ASSERT_TRUE(server.ready);
    testutil::RunResult r =
        testutil::run({"/usr/bin/curl", "-k", "-s", "-S", "-o", dir / "out", "https://127.0.0.1:8447/big"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string body = testutil::readFile(dir / "out");
    // patternMismatch is given the body but not the wanted length, so a body cut short has to be
    // caught here.
    ASSERT_EQ(body.size(), length);
    EXPECT_EQ(httpdtest::patternMismatch(body), -1);
}

TEST(HttpdPages, AccessLogLinesInTheirTimeZone) {
    struct Case {
        const char* zone;
        const char* offsets;
    };
    // The offsets are regular expression pieces, hence the escaped plus sign. Berlin is one hour
    // ahead of UTC in winter and two in summer, so both are accepted and the test does not depend
    // on the day it runs.
    for (const Case& k : {Case{"UTC", "\\+0000"}, Case{"Europe/Berlin", "\\+0[12]00"}}) {
        testutil::TempDir dir;
        const std::string log = dir / "access.log";
        // TZ is set for the server process, so the stamps follow that zone and not the one the
        // test runs in.
        Server server({"-ports", "8080", "-access_log", log, "--bytes", "/p", "1000"}, {{"TZ", k.zone}});
        ASSERT_TRUE(server.ready);
        {
            RawHttpClient client("127.0.0.1", 8080);
            client.send("GET /p HTTP/1.1\r\n\r\n");
            // Reading to the end before the second client connects fixes the order of the two log
            // lines.
            client.readToClose();
        }
        {
            RawHttpClient client("127.0.0.1", 8080);
            client.send("GET /q?x HTTP/1.1\r\nReferer: http://r/a b\r\nUser-Agent: agent/1\r\nConnection: close\r\n\r\n");
            client.readToClose();
        }
        // The end of a connection does not tell the client that its log line is in the file, so
        // the file is polled for both.
        ASSERT_TRUE(waitFor([&] { return testutil::splitLines(testutil::readFile(log)).size() == 2; }));
        const std::vector<std::string> lines = testutil::splitLines(testutil::readFile(log));
        // Matches a stamp such as [06/Nov/1994:08:49:37 +0000].
        const std::string stamp = std::string("\\[\\d\\d/\\w{3}/\\d{4}:\\d\\d:\\d\\d:\\d\\d ") + k.offsets + "\\]";
        // The header counts as bytes the page wrote: 81 here, so the log shows 1081 for a body of
        // 1000.
        const size_t head = std::string("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                                        "1000\r\n\r\n").size();
        // A page sets no status; the bytes are those it wrote.
        EXPECT_TRUE(std::regex_match(lines[0], std::regex("^127\\.0\\.0\\.1 - - " + stamp + " \"GET /p HTTP/1\\.1\" 0 " +
                                                           std::to_string(head + 1000) + " - -$")))
            << k.zone << ": " << lines[0];
        // A canned reply counts 0 bytes; Referer and User-Agent are quoted.
        EXPECT_TRUE(std::regex_match(lines[1], std::regex("^127\\.0\\.0\\.1 - - " + stamp +
                                                           " \"GET /q\\?x HTTP/1\\.1\" 404 0 \"http://r/a b\" "
                                                           "\"agent/1\"$")))
            << k.zone << ": " << lines[1];
    }
}

TEST(HttpdPages, ConfigurationPage) {
    Server server({"-ports", "8080", "-cfg_uri", "/cfg", "--echo", "/e"});
    ASSERT_TRUE(server.ready);
    const std::string url = "http://127.0.0.1:8080/cfg";

    // With -d curl sends a POST; o names the option and v is its new value.
    std::string page = curl({"-d", "o=dir_list&v=no", url});
    EXPECT_EQ(page.rfind("<html><body><h1>VNHTTPD v. 1.41</h1><table border=1<tr><th>Option</th><th>Description</th>"
                         "<th colspan=2>Value</th></tr><p style='color: green'>Saved: dir_list=no</p>"
                         "<form method=post><tr><td>root</td><td>\tWeb root directory</td>"
                         "<input type=hidden name=o value='root'><td><input type=text name=v value='.'></td>"
                         "<td><input type=submit value=save></td></form></tr>",
                         0),
              0u)
        << page;
    // The curl helper's result ends with a line feed and the status code. The closing tags take 22
    // bytes and that ending 4, which makes the 26 compared.
    EXPECT_EQ(page.substr(page.size() - 26), "</table></body></html>\n200");
    // Every option has its row, in table order, with its current value.
    page = curl({url});
    // A separate GET shows that the value was stored and not merely echoed in the answer to the
    // POST.
    EXPECT_NE(page.find("<td>dir_list</td><td>Directory listing</td><input type=hidden name=o value='dir_list'><td>"
                        "<input type=text name=v value='no'>"),
              std::string::npos);
    EXPECT_EQ(page.find("Saved:"), std::string::npos);
    size_t rows = 0;
    for (size_t at = page.find("<form method=post>"); at != std::string::npos; at = page.find("<form method=post>", at + 1))
        ++rows;
    // Each option has one form, so adding or removing an option changes this number.
    EXPECT_EQ(rows, 22u);
    EXPECT_LT(page.find("<td>ssl_cert</td>"), page.find("<td>ports</td>"));

    // Names and values are shown as text.
    page = curl({"-d", "o=mime_types&v=%3Cb%3E'x", url});
    EXPECT_NE(page.find("<p style='color: green'>Saved: mime_types=&lt;b&gt;&#39;x</p>"), std::string::npos) << page;
    EXPECT_NE(page.find("value='&lt;b&gt;&#39;x'"), std::string::npos);
    // The page's own "<body>" does not match, because the search includes the closing bracket.
    EXPECT_EQ(page.find("<b>"), std::string::npos);

    // Refusals answer 400 and change nothing; the server goes on.
    page = curl({"-d", "o=nosuch&v=1", url});
    EXPECT_EQ(page.substr(page.size() - 3), "400");
    EXPECT_NE(page.find("no such option: [nosuch]"), std::string::npos);
    page = curl({"-d", "o=acl&v=bad", url});
    EXPECT_EQ(page.substr(page.size() - 3), "400");
    EXPECT_NE(page.find("[bad]: subnet must be [+|-]x.x.x.x[/x]"), std::string::npos) << page;
    EXPECT_NE(curl({url}).find("<input type=hidden name=o value='acl'><td><input type=text name=v value=''>"),
              std::string::npos);
    // Twelve characters take in the whole method line and the first letter of the next, enough to
    // show that the echo page still answers.
    EXPECT_EQ(curl({"http://127.0.0.1:8080/e"}).substr(0, 12), "method=GET\nu");

    // A new configuration address replaces every registered page.
    page = curl({"-d", "o=cfg_uri&v=/cfg2", url});
    // The request that changes the address is itself still answered by the page at the old one.
    EXPECT_EQ(page.substr(page.size() - 3), "200");
    EXPECT_EQ(curl({"http://127.0.0.1:8080/e"}), "Error: 404\r\n\n404");
    EXPECT_EQ(curl({url}), "Error: 404\r\n\n404");
    EXPECT_EQ(curl({"http://127.0.0.1:8080/cfg2"}).substr(0, 36), "<html><body><h1>VNHTTPD v. 1.41</h1>");
}

TEST(HttpdPages, InetdAnswersOneRequestThenExits) {
    int pair[2];
    // Close-on-exec drops both original descriptors in the child. The copy that dup2 makes on
    // descriptor 0 does not inherit the flag, so it is the one that reaches the server.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // If the exec fails, _exit(127) leaves without running the test program's exit handlers in the
    // child, and the status check at the end reports it.
    if (pid == 0) {
        ::dup2(pair[0], 0);
        ::execl(prog.c_str(), prog.c_str(), "-inetd", "yes", "-ports", "", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pair[0]);
    // The parent has closed its copy of pair[0], so the end of the server process shows up here as
    // the end of the stream.
    RawHttpClient client(pair[1]);
    // HTTP/1.1 would be kept alive; under inetd the end of the answer ends the process.
    client.send("GET /nothing HTTP/1.1\r\n\r\n");
    EXPECT_EQ(client.readToClose(),
              "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n"
              "Content-Security-Policy: frame-ancestors 'none'\r\nX-Frame-Options: DENY\r\n"
              "Content-Length: 12\r\n\r\nError: 404\r\n");
    EXPECT_TRUE(client.closed());
    int status = 0;
    // Reaps the child and blocks until it exits; WIFEXITED then tells a normal exit from death by
    // a signal.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
