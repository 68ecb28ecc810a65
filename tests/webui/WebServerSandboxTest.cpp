// The web-server process over HTTP: prog_webserver runs runWebServer on 8447 as the launcher
// does, the fake engine plays the installing process.
#include <gtest/gtest.h>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "WebServerHarness.h"
#include "webui/EmbeddedResources.h"
#include "webui/HttpdHarness.h"
#include "settings/Certificate.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"
#include "webui/StaticFiles.h"
#include "webui/runWebServer.h"

namespace {

using webservertest::port;
using webservertest::secret;
using webservertest::Start;
using webservertest::WebServerTest;

// Names under /tmp that the process may have made.
std::vector<std::string> webDirectories() {
    std::vector<std::string> names;
    if (DIR* d = ::opendir("/tmp")) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name).rfind("vantrell-web.", 0) == 0) names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

TEST_F(WebServerTest, TheSecretLeavesTheEnvironmentAndLogsIn) {
    start({{"WEB_SECRET", secret}});
    const std::string environ = testutil::readFile("/proc/" + std::to_string(pid) + "/environ");
    EXPECT_EQ(environ.find("WEB_SECRET"), std::string::npos);
    const std::string id = login();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(get("/", id), "HTTP/1.1 303 See Other\r\nLocation: /select_components.html?token=TOKEN\r\n\r\n");
    EXPECT_TRUE(isLoginPage(get("/")));
}

TEST_F(WebServerTest, WithoutASecretTheLoginPage) {
    start();
    EXPECT_TRUE(isLoginPage(get("/?secret=")));
    EXPECT_TRUE(isLoginPage(get("/")));
}

TEST_F(WebServerTest, NothingOfTheWorkingDirectoryIsServedOrRead) {
    const std::string dir = work / "start";
    testutil::shell("mkdir -p " + dir + "/sub && cd " + dir +
                    " && printf 'dir_list yes\\nroot /\\n' > vnhttpd.conf && echo a > a.txt"
                    " && printf '#!/bin/sh\\necho x\\n' > x.cgi && chmod +x x.cgi && echo '<!--#echo var=\"DATE_LOCAL\" -->' > x.shtml");
    const std::vector<std::string> before = webDirectories();
    Start how;
    how.dir = dir;
    how.env = {{"WEB_SECRET", secret}};
    start(how);
    const std::string id = login();
    for (const char* target : {"/etc/passwd", "/a.txt", "/x.cgi", "/x.shtml", "/sub", "/sub/", "/vnhttpd.conf"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(get(target, id).substr(0, 13), "HTTP/1.1 404 ");
    }
    // The process's working directory is gone: nothing can be made there.
    const std::string cwd = "/proc/" + std::to_string(pid) + "/cwd";
    EXPECT_NE(::mkdir((cwd + "/d").c_str(), 0700), 0);
    EXPECT_EQ(errno, ENOENT);
    stop();
    EXPECT_EQ(testutil::readFile(work / "stderr").find("Loading config file"), std::string::npos);
    EXPECT_EQ(webDirectories(), before);
}

// The engine leaves the add page's request unanswered: the page names the failure in its
// error box, offers nothing to submit, and the process serves on.
TEST_F(WebServerTest, APageWhoseEngineCallFailsIsAnsweredAndTheProcessServesOn) {
    start({{"WEB_SECRET", secret}});
    const std::string id = login();
    const std::string failed = get("/add_components.html", id);
    EXPECT_EQ(failed.rfind("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", 0), 0u) << failed;
    EXPECT_NE(failed.find("<div class=\"msg-error\">"), std::string::npos) << failed;
    EXPECT_NE(failed.find("id=\"continue_button\" disabled>"), std::string::npos) << failed;
    EXPECT_EQ(get("/", id), "HTTP/1.1 303 See Other\r\nLocation: /select_components.html?token=TOKEN\r\n\r\n");
}

// The engine dies in the middle of its answer while a helper process of it still holds the
// connection: the page gives up once the engine is gone and takes its error path.
TEST_F(WebServerTest, AnEngineDyingInItsAnswerGivesThePageItsErrorPath) {
    start({{"WEB_SECRET", secret}});
    const std::string id = login();
    engine.dieInAnswer("get_components_for_update", testutil::FakeEngine::document("ok", "", "<products />"));
    rawhttp::RawHttpClient client("127.0.0.1", port);
    client.send("GET /add_components.html?token=" + token + " HTTP/1.0\r\nCookie: sessionID=" + id + "\r\n\r\n");
    testutil::waitUntil([&] { return !testutil::processAlive(engine.pid()); }, 10);
    ASSERT_FALSE(testutil::processAlive(engine.pid()));
    // The helper keeps the connection until the client closes it: a page that waited on it would
    // have nothing to show when this read gives up, long before the server's idle end.
    const std::string failed = client.readToClose(15);
    EXPECT_EQ(failed.rfind("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", 0), 0u) << failed;
    EXPECT_NE(failed.find("<div class=\"msg-error\">"), std::string::npos) << failed;
    EXPECT_EQ(get("/css/style.css").substr(0, 15), "HTTP/1.1 200 OK");
}

// Clients of one address that trickle their bodies hold no more than their share of the
// connections: another address is still answered at once, and one more connection of theirs is
// closed at once.
TEST_F(WebServerTest, TricklingClientsOfOneAddressLeaveRoomForOthers) {
    start();
    std::vector<std::unique_ptr<rawhttp::RawHttpClient>> flood;
    for (int i = 0; i < 300; ++i) {
        flood.emplace_back(new rawhttp::RawHttpClient("127.0.0.1", port));
        try {
            flood.back()->send("POST /summary.html HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\nx");
        } catch (const std::exception&) {
            // closed already: one past the address's share
        }
    }
    // Answered while the flood still holds its connections (their bodies are owed for far longer
    // than this read waits), not once the server's limits have ended them.
    rawhttp::RawHttpClient other(rawhttp::connectTcp("127.0.0.1", port, "127.0.0.2"));
    other.send("GET / HTTP/1.0\r\n\r\n");
    const std::string answer = other.readToClose(5);
    EXPECT_TRUE(isLoginPage(answer)) << answer.substr(0, 200);

    // The workers take the flood's connections in turns, so an early one may still wait for its
    // worker while later ones are refused. Once the server has taken them all, the address holds
    // exactly its share, and one more is closed at once.
    int held = 0;
    testutil::waitUntil(
        [&] {
            held = 0;
            for (const auto& f : flood) {
                if (!f->closed()) f->readToClose(0.001);
                if (!f->closed()) ++held;
            }
            return held <= 24;
        },
        10);
    EXPECT_EQ(held, 24);
    // Closed by the server within the read's wait, while the address's share still holds.
    rawhttp::RawHttpClient more("127.0.0.1", port);
    EXPECT_EQ(more.readToClose(5), "");
    EXPECT_TRUE(more.closed());
}

TEST_F(WebServerTest, TheStopFlagEndsTheProcess) {
    start();
    ::kill(pid, SIGUSR1);
    int status = -1;
    for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    pid = -1;
}

// The bytes a static file is made from: its source file, or the Debian package's script.
std::string sourceOf(const std::string& url) {
    if (url == "/js/prototype.js") return testutil::readFile("/usr/share/javascript/prototype/prototype.js");
    return testutil::readFile(std::string(VN_SOURCE_DIR) + "/src/webui/resources" + url);
}

std::string contentTypeOf(const std::string& url) {
    const std::string extension = url.substr(url.rfind('.') + 1);
    if (extension == "gif") return "image/gif";
    if (extension == "png") return "image/png";
    if (extension == "css") return "text/css";
    if (extension == "js") return "text/javascript";
    return "?";
}

// The entity tag of a static file: the first 20 digits of its content's SHA-256.
std::string tagOf(const std::string& url) {
    const std::string source = url == "/js/prototype.js" ? "/usr/share/javascript/prototype/prototype.js"
                                                         : std::string(VN_SOURCE_DIR) + "/src/webui/resources" + url;
    const testutil::RunResult sum = testutil::run({"/usr/bin/sha256sum", source});
    EXPECT_EQ(sum.status, 0) << sum.err;
    return sum.out.substr(0, 20);
}

// The build's time, which every static file gives as its modification time.
std::string builtAt() {
    const EmbeddedResource* r = findEmbeddedResource("css/style.css");
    const time_t t = r ? static_cast<time_t>(r->modified) : 0;
    struct tm tm {};
    ::gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return text;
}

std::string validatorsOf(const std::string& url) {
    return "Etag: \"" + tagOf(url) + "\"\r\nLast-Modified: " + builtAt() + "\r\n";
}

std::string staticHead(const std::string& url) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentTypeOf(url) + "\r\nContent-length: " +
           std::to_string(sourceOf(url).size()) + "\r\n" + validatorsOf(url) + "\r\n";
}

std::string staticAnswer(const std::string& url) { return staticHead(url) + sourceOf(url); }

// Every static file is its source byte for byte, without a session and whatever the method.
TEST_F(WebServerTest, StaticFilesAreTheirSources) {
    start();
    ASSERT_EQ(staticFileCount, 56u);
    for (size_t i = 0; i < staticFileCount; ++i) {
        const std::string url = staticFiles[i].url;
        SCOPED_TRACE(url);
        const std::string answer = get(url);
        EXPECT_TRUE(answer == staticAnswer(url)) << answer.substr(0, 200);
    }
    EXPECT_EQ(request("POST /css/style.css HTTP/1.0\r\nContent-Length: 3\r\n\r\na=b"), staticAnswer("/css/style.css"));
    const std::string prototype = get("/js/prototype.js");
    EXPECT_EQ(prototype.substr(0, prototype.find("\r\n\r\n") + 4),
              "HTTP/1.1 200 OK\r\nContent-Type: text/javascript\r\nContent-length: 199825\r\n" +
                  validatorsOf("/js/prototype.js") + "\r\n");
    // Only the exact names.
    for (const char* target : {"/CSS/style.css", "/images/GAUGE/fill.gif", "/js/Prototype.js", "/images/", "/js",
                               "/images/gauge/fill.gif.bak", "/templates/login.xhtml"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(get(target).substr(0, 13), "HTTP/1.1 404 ");
    }
}

// Over TLS the same files, whole across many records, to curl and to openssl's client; the
// secret login's cookie is then for secure connections only. The certificate is the one the
// engine makes when the user names none.
TEST_F(WebServerTest, TlsServesTheSameFiles) {
    generateSelfSignedCertificate(work / "web.pem");
    Start how;
    how.certificate = work / "web.pem";
    how.env = {{"WEB_SECRET", secret}};
    start(how);
    const std::string url = "https://127.0.0.1:" + std::to_string(port);

    const testutil::RunResult curl = testutil::run(
        {"/usr/bin/curl", "-k", "-s", "-S", "--http1.1", "-D", work / "head", "-o", work / "body", url + "/js/prototype.js"});
    ASSERT_EQ(curl.status, 0) << curl.err;
    EXPECT_EQ(testutil::readFile(work / "head"), staticHead("/js/prototype.js"));
    EXPECT_TRUE(testutil::readFile(work / "body") == sourceOf("/js/prototype.js"));

    const testutil::RunResult login =
        testutil::run({"/usr/bin/curl", "-k", "-s", "-S", "-D", "-", "-o", "/dev/null", url + "/?secret=" + secret});
    ASSERT_EQ(login.status, 0) << login.err;
    EXPECT_NE(login.out.find("Set-Cookie: sessionID="), std::string::npos) << login.out;
    EXPECT_NE(login.out.find("Secure"), std::string::npos) << login.out;

    for (const std::string target : {"/images/gauge/fill.gif", "/css/style.css"}) {
        SCOPED_TRACE(target);
        const testutil::RunResult answer =
            testutil::run({"/usr/bin/openssl", "s_client", "-connect", "127.0.0.1:" + std::to_string(port), "-quiet", "-ign_eof"},
                          {}, "GET " + target + " HTTP/1.0\r\n\r\n");
        EXPECT_TRUE(answer.out == staticAnswer(target)) << answer.out.substr(0, 200) << answer.err;
    }
}

// A browser's way with the static files, on one HTTP/1.1 connection: each answer says its
// length and the connection stays; asked again with the validators it was given, the answer is
// 304 without a body. A page after them still ends the connection, as does HEAD (which is sent
// the whole file, as ever).
TEST_F(WebServerTest, StaticFilesKeepTheConnectionAndAreCachedByTheBrowser) {
    start();
    const std::string css = "/css/style.css";
    const std::string unmodified = "HTTP/1.1 304 Not Modified\r\n" + validatorsOf(css) + "\r\n";
    struct Case {
        std::string headers;
        std::string answer;
    } const cases[] = {
        {"", staticAnswer(css)},
        {"If-None-Match: \"" + tagOf(css) + "\"\r\n", unmodified},
        {"If-None-Match: \"0123\", W/\"" + tagOf(css) + "\"\r\n", unmodified},
        {"If-None-Match: \"" + tagOf("/css/ie.css") + "\"\r\n", staticAnswer(css)},
        {"If-Modified-Since: " + builtAt() + "\r\n", unmodified},
        {"If-Modified-Since: Thu, 01 Jan 2015 00:00:00 GMT\r\n", staticAnswer(css)},
        {"If-None-Match: \"0123\"\r\nIf-Modified-Since: " + builtAt() + "\r\n", staticAnswer(css)},
    };
    rawhttp::RawHttpClient client("127.0.0.1", port);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.headers);
        client.send("GET " + css + " HTTP/1.1\r\nHost: x\r\n" + k.headers + "\r\n");
        EXPECT_TRUE(client.readBytes(k.answer.size(), 10) == k.answer);
        EXPECT_TRUE(client.quietFor(50));
    }
    client.send("GET /images/ok.gif HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(client.readBytes(staticAnswer("/images/ok.gif").size()) == staticAnswer("/images/ok.gif"));
    // A page: no length, so the connection ends after it.
    client.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(isLoginPage(client.readToClose()));
    EXPECT_TRUE(client.closed());

    rawhttp::RawHttpClient head("127.0.0.1", port);
    head.send("HEAD " + css + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(head.readToClose() == staticAnswer(css));
    EXPECT_TRUE(head.closed());
}

// Static files asked for back to back in one send get their answers in order on the one
// connection, over plain HTTP and TLS.
TEST_F(WebServerTest, PipelinedStaticFilesAreAnsweredInOrder) {
    generateSelfSignedCertificate(work / "web.pem");
    const std::vector<std::string> urls{"/css/style.css", "/images/gauge/fill.gif", "/js/common.js"};
    std::vector<std::string> expected;
    for (const std::string& url : urls) expected.push_back("HTTP/1.1 200 OK | " + sourceOf(url));
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "plain");
        Start how;
        if (tls) how.certificate = work / "web.pem";
        start(how);
        std::vector<std::string> args{testutil::systemPython(), "-c", httpdtest::pipeliningClient,
                                      std::to_string(port), tls ? "tls" : "plain"};
        for (const std::string& url : urls) args.push_back("GET " + url + " HTTP/1.1\r\nHost: x\r\n\r\n");
        const testutil::RunResult r = testutil::run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(httpdtest::answersIn(r.out) == expected) << r.out.substr(0, 400);
        stop();
    }
}

// Run by a user the password database does not know, the login page cannot be made: "/" gets
// the error page naming why, and the process serves on.
TEST_F(WebServerTest, AUserWithoutPasswordEntryGetsTheErrorPage) {
    const uid_t nobodyKnown = 54321;
    ASSERT_EQ(::getpwuid(nobodyKnown), nullptr);
    Start how;
    how.uid = nobodyKnown;
    start(how);
    const std::string failed = get("/");
    EXPECT_EQ(failed.rfind("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", 0), 0u) << failed;
    EXPECT_NE(failed.find("Can&#39;t get user info for pid=54321"), std::string::npos) << failed;
    EXPECT_EQ(failed.find("name=\"password\""), std::string::npos) << failed;
    EXPECT_TRUE(get("/css/style.css") == staticAnswer("/css/style.css"));
}

// The head of an answer, up to its blank line.
std::string headOf(const std::string& answer) { return answer.substr(0, answer.find("\r\n\r\n") + 2); }

// The pages of the wizard that a logged-in session asks for, each answered with HTML.
const char* const wizardPages[] = {"/summary.html", "/preferences.html", "/iup.html", "/select_components.html",
                                   "/update_components.html", "/add_components.html", "/cp.html",
                                   "/install_progress.html"};

// No page of the wizard may stand in a frame of another page: another site's page would run
// it with the administrator's cookie, take what the administrator's own page was to get and
// have its clicks taken as the administrator's. Every HTML answer says so, and so do the
// server's own error answers; each request of the table is answered with HTML (or the error).
TEST_F(WebServerTest, EveryHtmlAnswerRefusesToBeFramed) {
    const std::string refusal = "Content-Security-Policy: frame-ancestors 'none'\r\nX-Frame-Options: DENY\r\n";
    auto expectRefusal = [&](const std::string& what, const std::string& answer, const std::string& firstLines) {
        SCOPED_TRACE(what);
        const std::string head = headOf(answer);
        EXPECT_EQ(head.rfind(firstLines, 0), 0u) << answer.substr(0, 300);
        EXPECT_NE(head.find("\r\n" + refusal), std::string::npos) << answer.substr(0, 300);
    };
    const std::string page = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
    start({{"WEB_SECRET", secret}});
    expectRefusal("login page", get("/"), page + "Set-Cookie: sessionID=");
    expectRefusal("login refused",
                  request("POST / HTTP/1.0\r\nContent-Length: 26\r\n\r\nlogin=nosuch&password=none"),
                  page + "Set-Cookie: sessionID=");
    const std::string id = login();
    // The engine answers no command: every page shows its error box.
    for (const char* target : wizardPages) expectRefusal(target, get(target, id), page);
    expectRefusal("not found", get("/nosuch.html", id), "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n");
    expectRefusal("bad request", request("BAD\r\n\r\n"), "HTTP/1.1 400 ");
    // Without the running user in the password database, the internal error page.
    expectRefusal("internal error page", internalErrorAnswer(), page);
}

// The address of a page of the wizard holds the session's value: no link, picture or script
// that leaves the page may tell another site that address. Every HTML answer of the wizard's
// says so, as its pages have no other way to keep the browser from sending it; the feed, which
// no browser shows, keeps its head as it is.
TEST_F(WebServerTest, NoPageTellsAnotherSiteItsAddress) {
    const std::string policy = "\r\nReferrer-Policy: same-origin\r\n";
    auto expectPolicy = [&](const std::string& what, const std::string& answer) {
        SCOPED_TRACE(what);
        const std::string head = headOf(answer);
        EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", 0), 0u) << answer.substr(0, 300);
        EXPECT_NE(head.find(policy), std::string::npos) << answer.substr(0, 300);
    };
    start({{"WEB_SECRET", secret}});
    expectPolicy("login page", get("/"));
    expectPolicy("login refused",
                 request("POST / HTTP/1.0\r\nContent-Length: 26\r\n\r\nlogin=nosuch&password=none"));
    const std::string id = login();
    // The engine answers no command: every page shows its error box.
    for (const char* target : wizardPages) expectPolicy(target, get(target, id));
    const std::string typedStop = request("GET /cancel.html HTTP/1.0\r\nCookie: sessionID=" + id + "\r\n\r\n");
    ASSERT_NE(typedStop.find("id=\"go_on\""), std::string::npos) << typedStop;
    expectPolicy("the page that asks once", typedStop);
    const std::string feed = get("/percentage.html", id);
    EXPECT_EQ(headOf(feed), std::string("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nPragma: No-cache\r\n"
                                        "Cache-Control: post-check=0, pre-check=0, no-store, no-cache, "
                                        "must-revalidate, post-check=0, pre-check=0\r\n"))
        << feed;
    // Without the running user in the password database, the internal error page.
    expectPolicy("internal error page", internalErrorAnswer());
}

TEST(WebServerChildren, OneSignalReapsEveryExitedChild) {
    const std::string out = testutil::inChild([] {
        std::signal(SIGCHLD, SIG_DFL);
        std::vector<pid_t> kids;
        for (int i = 0; i < 3; ++i) {
            const pid_t k = ::fork();
            if (k == 0) ::_exit(0);
            kids.push_back(k);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        reapChildren(SIGUSR1);  // not SIGCHLD: nothing is reaped
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(kids[0]), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            info.si_pid != kids[0])
            return std::string("reaped by another signal");
        reapChildren(SIGCHLD);
        std::string left;
        for (pid_t k : kids)
            if (::waitpid(k, nullptr, WNOHANG) != -1 || errno != ECHILD) left += std::to_string(k) + " ";
        return left.empty() ? std::string("all reaped") : "left: " + left;
    });
    EXPECT_EQ(out, "all reaped");
}

}  // namespace
