// The session gate and the login over HTTP: prog_httpd serves "/gated" (the gate, then
// "ran <session id>") and "/call" (backendCall); the fake engine plays the installing process
// and pam_wrapper's test modules play PAM.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/FakeEngine.h"
#include "support/RawHttpClient.h"
#include "common/utils.h"
#include "support/TestUtil.h"
#include "webui/HttpdHarness.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace sessiongatesandboxtest {

using httpdtest::ProgServer;
using testutil::FakeEngine;

const int port = 8080;
const std::string secret = "qwertyuiopasdfghjklz";
const std::string pamModules = "/usr/lib/x86_64-linux-gnu/pam_wrapper/";
const std::string headPattern =
    "HTTP/1\\.1 200 OK\r\nContent-Type: text/html\r\nSet-Cookie: sessionID=([a-z]{24}); HttpOnly; SameSite=Strict\r\n"
    "Content-Security-Policy: frame-ancestors 'none'\r\nX-Frame-Options: DENY\r\nReferrer-Policy: same-origin\r\n\r\n";

std::string golden(const std::string& name) {
    return testutil::readFile(std::string(VN_FIXTURES_DIR) + "/webui/login/" + name);
}

// The error page of a refused login, the login field holding `shown`.
std::string errorPageShowing(const std::string& shown) {
    std::string page = golden("login_error.html");
    const std::string field = "name=\"login\" value=\"root\"";
    page.replace(page.find(field), field.size(), "name=\"login\" value=\"" + shown + "\"");
    return page;
}

struct Answer {
    std::string head;  // up to and including the empty line
    std::string body;
};

Answer split(const std::string& whole) {
    const size_t end = whole.find("\r\n\r\n");
    if (end == std::string::npos) return {whole, ""};
    return {whole.substr(0, end + 4), whole.substr(end + 4)};
}

// The web-server process of the tests with the engine, PAM and the log in place.
class SessionGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.answer("get_current_page", FakeEngine::document("ok", "", "<page id=\"components\" />"));
        engine.answer("set_locale", FakeEngine::document("ok"));
        testutil::shell("mkdir -p /etc/pam.d " + pam.path() + "/pam && rm -f /etc/pam.d/system-auth && touch /etc/pam.d/common-auth");
        testutil::writeFile(pam / "passdb", "root:s3cret:common-auth\nnobody:n0body:common-auth\n");
        // A text message before the password check shows in the log whenever PAM is asked.
        testutil::writeFile(pam / "pam/common-auth", "auth required " + pamModules + "pam_chatty.so num_lines=1 info\n" +
                                                         "auth required " + pamModules + "pam_matrix.so passdb=" +
                                                         pam / "passdb\n");
    }

    void start(const std::map<std::string, std::string>& extraEnv = {}, const std::vector<std::string>& extraArgs = {}) {
        std::map<std::string, std::string> env{{"LANG", "C"},
                                               {"LC_ALL", "C"},
                                               {"LD_PRELOAD", "libpam_wrapper.so"},
                                               {"PAM_WRAPPER", "1"},
                                               {"PAM_WRAPPER_SERVICE_DIR", pam / "pam"}};
        for (const auto& e : extraEnv) env[e.first] = e.second;
        std::vector<std::string> args{"-ports", std::to_string(port), "--session-pages", "--log", logFile()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        server.reset(new ProgServer(args, env));
        ASSERT_TRUE(server->ready);
    }

    std::string logFile() const { return pam / "web.log"; }
    void startWithHandedOverSession(const std::string& preset);

    // One request, the whole answer; from the loopback address `from` when one is given.
    std::string request(const std::string& bytes, const std::string& from = std::string()) {
        rawhttp::RawHttpClient client(rawhttp::connectTcp("127.0.0.1", port, from));
        client.send(bytes);
        return client.readToClose();
    }
    std::string get(const std::string& target, const std::string& cookie = std::string()) {
        return request("GET " + target + " HTTP/1.0\r\n" + (cookie.empty() ? "" : "Cookie: sessionID=" + cookie + "\r\n") +
                       "\r\n");
    }
    static std::string postBytes(const std::string& target, const std::string& body, const std::string& cookie) {
        return "POST " + target + " HTTP/1.0\r\nCookie: sessionID=" + cookie +
               "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    }
    std::string post(const std::string& target, const std::string& body, const std::string& cookie,
                     const std::string& from = std::string()) {
        return request(postBytes(target, body, cookie), from);
    }

    // PAM as pam_vn_delay holds it up: every check waits, before pam_matrix decides, until the
    // file release() exists; each check is a line of the file calls().
    void holdPam() {
        testutil::writeFile(pam / "pam/common-auth", "auth required " + std::string(VN_TEST_PROGRAMS_DIR) +
                                                         "/pam_vn_delay.so calls=" + calls() + " release=" + release() +
                                                         "\nauth required " + pamModules + "pam_matrix.so passdb=" +
                                                         pam / "passdb\n");
    }
    std::string calls() const { return pam / "calls"; }
    std::string release() const { return pam / "release"; }
    size_t pamCalls() const { return testutil::splitLines(testutil::readFile(calls())).size(); }

    // The id of a login page's cookie; fails the test on another head.
    std::string loginPageSession(const Answer& a) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(a.head, m, std::regex(headPattern))) << a.head;
        return m.size() > 1 ? m[1].str() : std::string();
    }
    std::string newSession() { return loginPageSession(split(get("/gated"))); }
    // The session of a password login (its id is the login answer's).
    // The session's value that a login's refresh carries ("" when none).
    static std::string carriedToken(const Answer& a) {
        std::smatch m;
        return std::regex_search(a.body, m, std::regex("url=/summary\\.html\\?token=([a-z]{32})\"")) ? m[1].str() : "";
    }
    // The session's value that the login's refresh carries is kept in `token`.
    std::string loggedInSession() {
        const Answer a = split(post("/gated", "login=root&password=s3cret", newSession()));
        EXPECT_NE(a.body.find("url=/summary.html"), std::string::npos) << a.body;
        std::smatch m;
        token = std::regex_search(a.body, m, std::regex("url=/summary\\.html\\?token=([a-z]{32})\"")) ? m[1].str() : "";
        EXPECT_FALSE(token.empty()) << a.body;
        return loginPageSession(a);
    }

    testutil::TempDir pam;
    FakeEngine engine;
    std::unique_ptr<ProgServer> server;
    std::string token;
};

TEST_F(SessionGateTest, WithoutACookieTheLoginPage) {
    start();
    const std::string whole = get("/gated");
    EXPECT_TRUE(std::regex_match(whole.substr(0, 232),
                                 std::regex("HTTP/1\\.1 200 OK\r\nContent-Type: text/html\r\nSet-Cookie: "
                                            "sessionID=[a-z]{24}; HttpOnly; SameSite=Strict\r\n"
                                            "Content-Security-Policy: frame-ancestors 'none'\r\n"
                                            "X-Frame-Options: DENY\r\nReferrer-Policy: same-origin\r\n\r\n\r\n"
                                            "<!DOCTYPE")))
        << whole;
    const Answer a = split(whole);
    EXPECT_FALSE(loginPageSession(a).empty());
    // The goldens hold the body from the line break after the head's empty line.
    EXPECT_EQ(a.body, golden("login.html"));
    // A cookie naming no session, a malformed one: a new session and the login page again.
    for (const char* cookie : {"Cookie: sessionID=nosuchsession\r\n", "Cookie: sessionID\r\n", "Cookie: a=1;\r\n"}) {
        SCOPED_TRACE(cookie);
        const Answer again = split(request("GET /gated HTTP/1.0\r\n" + std::string(cookie) + "\r\n"));
        EXPECT_FALSE(loginPageSession(again).empty());
        EXPECT_EQ(again.body, golden("login.html"));
    }
}

TEST_F(SessionGateTest, TheSecretLogsInOnce) {
    start({{"WEB_SECRET", secret}});
    const std::string answer = get("/gated?secret=" + secret);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(answer, m,
                                 std::regex("HTTP/1\\.1 303 See Other\r\nLocation: /select_components\\.html\\?token=[a-z]{32}\r\n"
                                            "Set-Cookie: sessionID=([a-z]{24}); HttpOnly; SameSite=Strict\r\n\r\n")))
        << answer;
    const std::string id = m[1];
    EXPECT_EQ(split(get("/gated", id)).body, "ran " + id + "\n");
    // Spent: the same URL from another browser, and a wrong secret, get the login page.
    for (const std::string& target : std::vector<std::string>{"/gated?secret=" + secret, "/gated?secret=" + secret.substr(1), "/gated?secret="}) {
        SCOPED_TRACE(target);
        const Answer a = split(get(target));
        EXPECT_FALSE(loginPageSession(a).empty());
        EXPECT_EQ(a.body, golden("login.html"));
    }
}

// A HEAD request changes nothing: a link checker that looks at the secret's address leaves it
// to the administrator's browser.
TEST_F(SessionGateTest, AHeadRequestSpendsNoSecret) {
    start({{"WEB_SECRET", secret}});
    const Answer head = split(request("HEAD /gated?secret=" + secret + " HTTP/1.0\r\n\r\n"));
    EXPECT_FALSE(loginPageSession(head).empty()) << head.head;
    EXPECT_EQ(get("/gated?secret=" + secret).substr(0, 22), "HTTP/1.1 303 See Other");
}

TEST_F(SessionGateTest, AWrongOrShortenedSecretIsNoLogin) {
    start({{"WEB_SECRET", secret}});
    for (const std::string& target : std::vector<std::string>{"/gated?secret=" + secret + "x", "/gated?secret=" + secret.substr(0, 19),
                                      "/gated?secret=" + std::string(20, 'a')}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(split(get(target)).body, golden("login.html"));
    }
    // Still unspent.
    EXPECT_EQ(get("/gated?secret=" + secret).substr(0, 22), "HTTP/1.1 303 See Other");
}

TEST_F(SessionGateTest, PasswordLogin) {
    start();
    const std::string before = newSession();
    const Answer a = split(post("/gated", "login=root&password=s3cret", before));
    // The login gets a session id of its own: the one the browser came with is dropped.
    const std::string id = loginPageSession(a);
    EXPECT_NE(id, before);
    // The page that follows the login carries the session's value.
    EXPECT_EQ(a.body,
              "\r\n<html>\r\n<head>\r\n<meta http-equiv=\"refresh\" content=\"0; url=/summary.html?token=" + carriedToken(a) +
                  "\"></head><body>\r\n</body></html>\r\n");
    EXPECT_EQ(split(get("/gated", id)).body, "ran " + id + "\n");
    EXPECT_NE(loginPageSession(split(get("/gated", before))), before);
    // The login of another browser ends this one's.
    const std::string other = loggedInSession();
    EXPECT_EQ(split(get("/gated", other)).body, "ran " + other + "\n");
    EXPECT_EQ(split(get("/gated", id)).body, golden("login.html"));
}

// An id that someone without a login obtained and planted in the administrator's browser
// (cookies are not told apart by port) is not what the administrator's login logs in.
TEST_F(SessionGateTest, APlantedSessionIdIsNotLoggedInByTheVictimsLogin) {
    start({{"WEB_SECRET", secret}});
    struct Case {
        const char* what;
        bool bySecret;
    } cases[] = {{"password", false}, {"secret", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string planted = newSession();
        std::string answer = c.bySecret ? get("/gated?secret=" + secret, planted)
                                        : post("/gated", "login=root&password=s3cret", planted);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(answer, m, std::regex("\r\nSet-Cookie: sessionID=([a-z]{24});"))) << answer;
        const std::string victim = m[1];
        EXPECT_NE(victim, planted);
        EXPECT_EQ(split(get("/gated", victim)).body, "ran " + victim + "\n");
        // The attacker's copy is no session at all any more: a new one and the login page.
        const Answer a = split(get("/gated", planted));
        EXPECT_NE(loginPageSession(a), planted);
        EXPECT_EQ(a.body, golden("login.html"));
    }
}

// About 40 new browsers fill the table of 32 sessions; the logged-in one is never the one
// that makes room, however early it expires.
TEST_F(SessionGateTest, AFloodOfNewBrowsersLeavesTheLoginStanding) {
    start();
    const std::string id = loggedInSession();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i) get("/gated");
        ASSERT_EQ(split(get("/gated", id)).body, "ran " + id + "\n") << "round " << round;
    }
}

TEST_F(SessionGateTest, RefusedLogins) {
    start();
    struct Case {
        const char* what;
        std::string body;
        const char* shownLogin;
        bool pamAsked;
    } cases[] = {
        {"wrong password", "login=root&password=wrong", "root", true},
        // The server runs under the C locale, whose texts are the list's first entry, English.
        {"wrong password with the language list as shown", "login_locale=en_US&login=root&password=wrong", "root",
         true},
        {"another case of the name: PAM is not asked", "login=Root&password=s3cret", "Root", false},
        {"another user with his own password", "login=nobody&password=n0body", "nobody", false},
        {"empty login", "login=&password=s3cret", "", false},
        {"markup typed as the login", "login=%3Cb%3E%22x&password=s3cret", "&lt;b&gt;&quot;x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = newSession();
        testutil::writeFile(logFile(), "");
        const Answer a = split(post("/gated", c.body, id));
        EXPECT_EQ(loginPageSession(a), id);
        EXPECT_EQ(a.body, errorPageShowing(c.shownLogin));
        EXPECT_EQ(testutil::readFile(logFile()).find("Notice: PAM Message") != std::string::npos, c.pamAsked);
        EXPECT_EQ(split(get("/gated", id)).body, golden("login.html"));
    }
}

// PAM takes seconds over a wrong password; the server goes on serving meanwhile.
TEST_F(SessionGateTest, AWrongPasswordKeepsNoOtherClientWaiting) {
    holdPam();
    testutil::TempDir root;
    testutil::writeFile(root / "style.css", "body { margin: 0 }\n");
    start({}, {"-root", root.path()});
    const std::string id = newSession();
    rawhttp::RawHttpClient login("127.0.0.1", port);
    login.send(postBytes("/gated", "login=root&password=wrong", id));
    testutil::waitUntil([&] { return pamCalls() != 0; }, 5);
    ASSERT_EQ(pamCalls(), 1u);

    // While PAM holds the check: a static file, another browser's login page.
    rawhttp::RawHttpClient file("127.0.0.1", port);
    file.send("GET /style.css HTTP/1.0\r\n\r\n");
    const std::string css = file.readToClose(5);
    EXPECT_NE(css.find("\r\n\r\nbody { margin: 0 }\n"), std::string::npos) << css;
    rawhttp::RawHttpClient other("127.0.0.1", port);
    other.send("GET /gated HTTP/1.0\r\n\r\n");
    const std::string form = other.readToClose(5);
    EXPECT_NE(form.find("name=\"password\""), std::string::npos) << form;
    EXPECT_TRUE(login.quietFor(100));

    testutil::writeFile(release(), "");
    const Answer a = split(login.readToClose());
    EXPECT_EQ(loginPageSession(a), id);
    EXPECT_EQ(a.body, errorPageShowing("root"));
    EXPECT_EQ(pamCalls(), 1u);
}

// Five wrong passwords from one address: its further attempts are refused as wrong ones
// without asking PAM, for a minute; other addresses log in as before.
TEST_F(SessionGateTest, TheSixthWrongPasswordDoesNotReachPam) {
    holdPam();
    testutil::writeFile(release(), "");
    start();
    const std::string id = newSession();
    for (int i = 0; i < 5; ++i) ASSERT_EQ(split(post("/gated", "login=root&password=wrong", id)).body, errorPageShowing("root"));
    EXPECT_EQ(pamCalls(), 5u);
    EXPECT_EQ(split(post("/gated", "login=root&password=wrong", id)).body, errorPageShowing("root"));
    EXPECT_EQ(split(post("/gated", "login=root&password=s3cret", id)).body, errorPageShowing("root"));
    EXPECT_EQ(pamCalls(), 5u);
    // A language change still shows the form in the new language, as for any refused login.
    const Answer changed = split(post("/gated", "login_locale=de_DE&login=root&password=s3cret", id));
    EXPECT_EQ(changed.body.find("msg-error"), std::string::npos);
    EXPECT_NE(changed.body.find("<option value=\"de_DE\" selected>"), std::string::npos);
    EXPECT_EQ(pamCalls(), 5u);

    // Another address: a success clears its count.
    const std::string second = loginPageSession(split(request("GET /gated HTTP/1.0\r\n\r\n", "127.0.0.2")));
    for (int i = 0; i < 4; ++i) post("/gated", "login_locale=de_DE&login=root&password=wrong", second, "127.0.0.2");
    const Answer in = split(post("/gated", "login_locale=de_DE&login=root&password=s3cret", second, "127.0.0.2"));
    EXPECT_NE(in.body.find("url=/summary.html"), std::string::npos) << in.body;
    EXPECT_EQ(pamCalls(), 10u);
    const std::string third = loginPageSession(split(request("GET /gated HTTP/1.0\r\n\r\n", "127.0.0.2")));
    for (int i = 0; i < 5; ++i) post("/gated", "login_locale=de_DE&login=root&password=wrong", third, "127.0.0.2");
    EXPECT_EQ(pamCalls(), 15u);
}

// A form posted to a gated page must come from a page of this server: SameSite cookies go
// along with a form that a page on another port of the same host posts.
TEST_F(SessionGateTest, AFormPostedFromAnotherSiteIsRefused) {
    start();
    const std::string id = loggedInSession();
    const std::string here = "127.0.0.1:" + std::to_string(port);
    const std::string refused = "HTTP/1.1 303 See Other\r\nLocation: /select_components.html\r\n\r\n";
    const std::string ran = "ran " + id + "\n";
    struct Case {
        std::string headers;
        bool served;
    } cases[] = {
        {"Host: " + here + "\r\nOrigin: http://" + here + "\r\n", true},
        {"Host: " + here + "\r\nOrigin: HTTP://127.0.0.1:" + std::to_string(port) + "\r\n", true},
        {"Host: " + here + "\r\nOrigin: http://127.0.0.1:8447\r\n", false},
        {"Host: " + here + "\r\nOrigin: http://evil.example\r\n", false},
        {"Host: " + here + "\r\nOrigin: null\r\n", false},
        {"Origin: http://" + here + "\r\n", false},
        // Without an origin, the page that sent the form.
        {"Host: " + here + "\r\nReferer: http://" + here + "/summary.html?x=1\r\n", true},
        {"Host: " + here + "\r\nReferer: http://127.0.0.1:9/summary.html\r\n", false},
        // The origin decides over the page.
        {"Host: " + here + "\r\nOrigin: http://" + here + "\r\nReferer: http://127.0.0.1:9/\r\n", true},
        {"Host: " + here + "\r\nOrigin: http://127.0.0.1:9\r\nReferer: http://" + here + "/\r\n", false},
        // Fetch metadata, where the browser sends them, decide: one rule with the requests
        // that change the wizard by GET.
        {"Host: " + here + "\r\nSec-Fetch-Site: same-origin\r\nOrigin: http://" + here + "\r\n", true},
        {"Host: " + here + "\r\nSec-Fetch-Site: none\r\n", true},
        {"Host: " + here + "\r\nSec-Fetch-Site: same-site\r\nOrigin: http://127.0.0.1:9\r\n", false},
        {"Host: " + here + "\r\nSec-Fetch-Site: cross-site\r\n", false},
        {"Host: " + here + "\r\nSec-Fetch-Site: same-site\r\nOrigin: http://" + here + "\r\n", false},
        // Default ports are the same origin written either way.
        {"Host: example.test\r\nOrigin: http://example.test:80\r\n", true},
        // Another scheme is another origin: this server serves plain HTTP, whatever the
        // browser names.
        {"Host: example.test:443\r\nOrigin: https://example.test\r\n", false},
        {"Host: " + here + "\r\nOrigin: https://" + here + "\r\n", false},
        {"Host: " + here + "\r\nReferer: https://" + here + "/summary.html\r\n", false},
        // Neither header: not a browser's form; served as always.
        {"Host: " + here + "\r\n", true},
        {"", true},
        // Another header that merely begins with the name is not it.
        {"Host: " + here + "\r\nOrigin-Trial: http://127.0.0.1:9\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers);
        const std::string body = "x=1&token=" + token;
        const std::string answer = request("POST /gated HTTP/1.0\r\nCookie: sessionID=" + id + "\r\n" + c.headers +
                                           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        if (c.served)
            EXPECT_EQ(split(answer).body, ran) << answer;
        else
            EXPECT_EQ(answer, refused);
    }
    // Only posted forms: a link from elsewhere still opens the page. The login form is one of
    // them: another site's post logs nobody in (nor spends a guess, see below).
    EXPECT_EQ(split(request("GET /gated HTTP/1.0\r\nCookie: sessionID=" + id + "\r\nHost: " + here +
                            "\r\nReferer: http://127.0.0.1:9/\r\n\r\n")).body,
              ran);
    const std::string form = "login=root&password=s3cret";
    EXPECT_EQ(request("POST /gated HTTP/1.0\r\nCookie: sessionID=" + newSession() + "\r\nHost: " + here +
                      "\r\nOrigin: http://127.0.0.1:9\r\nContent-Length: " + std::to_string(form.size()) +
                      "\r\n\r\n" + form),
              refused);
}

// Wrong passwords that a page of another site posts from the administrator's browser are
// refused before PAM is asked: they use up none of the address's guesses, and the
// administrator's own login from that address goes through.
TEST_F(SessionGateTest, ALoginPostedFromAnotherSiteSpendsNoGuess) {
    holdPam();
    testutil::writeFile(release(), "");
    start();
    const std::string here = "127.0.0.1:" + std::to_string(port);
    const std::string refused = "HTTP/1.1 303 See Other\r\nLocation: /select_components.html\r\n\r\n";
    auto login = [&](const std::string& id, const std::string& password, const std::string& source) {
        const std::string form = "login_locale=en_US&login=root&password=" + password;
        return request("POST /gated HTTP/1.0\r\nCookie: sessionID=" + id + "\r\nHost: " + here + "\r\n" + source +
                       "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                       std::to_string(form.size()) + "\r\n\r\n" + form);
    };
    const std::string elsewhere[] = {"Sec-Fetch-Site: cross-site\r\nOrigin: http://127.0.0.1:9\r\n",
                                     "Sec-Fetch-Site: same-site\r\nOrigin: http://127.0.0.1:9\r\n",
                                     "Origin: http://127.0.0.1:9\r\n", "Referer: http://127.0.0.1:9/\r\n",
                                     "Origin: https://" + here + "\r\n", "Origin: null\r\n"};
    const std::string id = newSession();
    for (const std::string& source : elsewhere) {
        SCOPED_TRACE(source);
        EXPECT_EQ(login(id, "wrong", source), refused);
    }
    EXPECT_EQ(pamCalls(), 0u);
    EXPECT_NE(testutil::readFile(logFile()).find("Refused a form posted from another site to /gated\n"),
              std::string::npos);
    const Answer in = split(login(id, "s3cret", "Sec-Fetch-Site: same-origin\r\nOrigin: http://" + here + "\r\n"));
    EXPECT_NE(in.body.find("url=/summary.html"), std::string::npos) << in.body;
    EXPECT_EQ(pamCalls(), 1u);
}

// What changes the wizard goes on only with the session's value: a request that says nothing
// of where it comes from (a picture of another site's page over plain HTTP, with no referrer)
// changes nothing, whatever else it carries. A GET without it is asked about once (the answer
// carries the value for the administrator's click); a posted form without it is sent to the
// current page. The value of another session, a shortened or a longer one are no value.
TEST_F(SessionGateTest, WhatChangesTheWizardNeedsTheSessionsValue) {
    start();
    const std::string other = loggedInSession();
    const std::string otherToken = token;
    const std::string id = loggedInSession();
    ASSERT_NE(token, otherToken);
    std::string upper = token;
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    const std::string acts = "ran " + id + " acts\n";
    const std::string refused = "HTTP/1.1 303 See Other\r\nLocation: /select_components.html\r\n\r\n";
    const std::string here = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    enum Outcome { goesOn, asksOnce, sentAway };
    struct Case {
        std::string what;
        std::string method;
        std::string query;  // after "/gated_change"
        std::string body;
        std::string headers;
        Outcome outcome;
    } cases[] = {
        {"GET with the value", "GET", "?token=" + token, "", here, goesOn},
        {"GET with the value after another variable", "GET", "?x=1&token=" + token, "", here, goesOn},
        {"GET with the value, typed into a browser", "GET", "?token=" + token, "", here + "Sec-Fetch-Site: none\r\n", goesOn},
        {"GET without the value", "GET", "", "", here, asksOnce},
        {"GET without the value, no headers at all", "GET", "", "", "", asksOnce},
        {"GET without the value, typed", "GET", "?x=1", "", here + "Sec-Fetch-Site: none\r\n", asksOnce},
        {"GET with an empty value", "GET", "?token=", "", here, asksOnce},
        {"GET with another session's value", "GET", "?token=" + otherToken, "", here, asksOnce},
        {"GET with the value shortened", "GET", "?token=" + token.substr(0, 31), "", here, asksOnce},
        {"GET with the value and more", "GET", "?token=" + token + "a", "", here, asksOnce},
        {"GET with the value in upper case", "GET", "?token=" + upper, "", here, asksOnce},
        {"GET with the value, from another site", "GET", "?token=" + token, "", here + "Sec-Fetch-Site: cross-site\r\n",
         sentAway},
        {"GET without the value, from another port", "GET", "", "", here + "Referer: http://127.0.0.1:9/\r\n", sentAway},
        {"HEAD with the value", "HEAD", "?token=" + token, "", here, sentAway},
        {"POST with the value", "POST", "", "x=1&token=" + token, here, goesOn},
        {"POST with the value in the query", "POST", "?token=" + token, "x=1", here, goesOn},
        {"POST without the value", "POST", "", "x=1", here, sentAway},
        {"POST with a wrong value", "POST", "", "x=1&token=" + otherToken, here, sentAway},
        {"POST with the value, from another origin", "POST", "", "x=1&token=" + token,
         here + "Origin: http://127.0.0.1:9\r\n", sentAway},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.method + " /gated_change" + c.query + " HTTP/1.0\r\nCookie: sessionID=" + id + "\r\n" + c.headers;
        if (c.method == "POST")
            text += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(c.body.size()) +
                    "\r\n";
        const std::string answer = request(text + "\r\n" + c.body);
        if (c.outcome == goesOn) {
            EXPECT_EQ(split(answer).body, acts) << answer;
        } else if (c.outcome == sentAway) {
            EXPECT_EQ(answer, refused);
        } else {
            const Answer a = split(answer);
            EXPECT_EQ(a.head, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nCache-Control: no-store\r\n"
                              "Content-Security-Policy: frame-ancestors 'none'\r\nX-Frame-Options: DENY\r\n"
                              "Referrer-Policy: same-origin\r\n\r\n");
            // The button asks for the same address, its other variables kept, with the value.
            EXPECT_NE(a.body.find("<form action=\"/gated_change\" method=\"get\">\n" +
                                  std::string(c.query.find("x=1") != std::string::npos
                                                  ? "<input type=\"hidden\" name=\"x\" value=\"1\" />\n"
                                                  : "") +
                                  "<input type=\"hidden\" name=\"token\" value=\"" + token + "\" />\n"),
                      std::string::npos)
                << a.body;
            EXPECT_NE(a.body.find("<button type=\"submit\" id=\"go_on\"><span>Go on</span></button>"), std::string::npos)
                << a.body;
        }
    }
    // The other session's value is no longer of any use after its login was replaced; its
    // cookie needs a new login.
    EXPECT_TRUE(std::regex_match(split(get("/gated_change?token=" + otherToken, other)).head, std::regex(headPattern)));
}

// The page that asks once shows the address in the page's language, and a value that a page of
// another site put into it stays text.
TEST_F(SessionGateTest, ThePageThatAsksKeepsTheAddressAsText) {
    start();
    const std::string id = loggedInSession();
    const Answer a = split(get("/gated_change?a%22b=%3Cscript%3E&c=d+e%26", id));
    EXPECT_NE(a.body.find("<strong id=\"asked_address\">/gated_change?a%22b=%3Cscript%3E&amp;c=d+e%26</strong>"),
              std::string::npos)
        << a.body;
    EXPECT_NE(a.body.find("<input type=\"hidden\" name=\"a&quot;b\" value=\"&lt;script&gt;\" />\n"
                          "<input type=\"hidden\" name=\"c\" value=\"d e&amp;\" />\n"),
              std::string::npos)
        << a.body;
    EXPECT_EQ(a.body.find("<script"), std::string::npos) << a.body;
    const std::string log = testutil::readFile(logFile());
    EXPECT_NE(log.find("Asked before going on with /gated_change: the request did not carry the session's value\n"),
              std::string::npos)
        << log;
}

// Served over TLS, the wizard's origin is its https one: the same host and port named with
// "http" is another origin.
TEST_F(SessionGateTest, UnderTlsAPlainOriginIsAnotherOne) {
    testutil::TempDir dir;
    const std::string pem = httpdtest::makePem(dir);
    start({{"WEB_SECRET", secret}}, {"-ports", "8447s", "-ssl_cert", pem});
    const std::string base = "https://127.0.0.1:8447";
    testutil::RunResult r = testutil::run({"/usr/bin/curl", "-k", "-s", "-S", "-i", base + "/gated?secret=" + secret});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("Set-Cookie: sessionID=([a-z]{24});"))) << r.out << r.err;
    const std::string id = m[1];
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("Location: [^\r]*token=([a-z]{32})"))) << r.out;
    const std::string value = m[1];
    const std::string refused = "HTTP/1.1 303 See Other\r\nLocation: /select_components.html\r\n\r\n";
    struct Case {
        std::vector<std::string> headers;
        bool served;
    } cases[] = {
        {{"Origin: https://127.0.0.1:8447"}, true},
        {{"Referer: https://127.0.0.1:8447/summary.html"}, true},
        {{"Origin: http://127.0.0.1:8447"}, false},
        {{"Referer: http://127.0.0.1:8447/summary.html"}, false},
        {{"Host: example.test:443", "Origin: https://example.test"}, true},
        {{"Host: example.test", "Origin: https://example.test:443"}, true},
        {{"Host: example.test", "Origin: http://example.test"}, false},
        {{"Host: example.test:80", "Origin: http://example.test"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"/usr/bin/curl", "-k", "-s", "-S", "-i", "-H", "Cookie: sessionID=" + id,
                                      "--data-binary", "x=1&token=" + value};
        std::string trace;
        for (const std::string& h : c.headers) {
            args.push_back("-H");
            args.push_back(h);
            trace += h + "; ";
        }
        SCOPED_TRACE(trace);
        args.push_back(base + "/gated");
        r = testutil::run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        if (c.served)
            EXPECT_EQ(split(r.out).body, "ran " + id + "\n") << r.out;
        else
            EXPECT_EQ(r.out, refused);
    }
}

// A refusal is one line of the log, without a piece that stands for an empty text.
TEST_F(SessionGateTest, ARefusalIsOneLineOfTheLog) {
    start();
    const std::string id = loggedInSession();
    struct Case {
        std::string request;
        std::string line;
    } cases[] = {
        {"HEAD /gated?locale=de_DE HTTP/1.0\r\nCookie: sessionID=" + id + "\r\n\r\n",
         "Refused a HEAD request to /gated: it would change the wizard\n"},
        {"GET /gated?locale=de_DE HTTP/1.0\r\nCookie: sessionID=" + id + "\r\nSec-Fetch-Site: cross-site\r\n\r\n",
         "Refused a request to /gated from another site: it would change the wizard\n"},
        {"POST /gated HTTP/1.0\r\nCookie: sessionID=" + id + "\r\nSec-Fetch-Site: cross-site\r\nContent-Length: 3\r\n\r\nx=1",
         "Refused a form posted from another site to /gated\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testutil::writeFile(logFile(), "");
        EXPECT_EQ(request(c.request), "HTTP/1.1 303 See Other\r\nLocation: /select_components.html\r\n\r\n");
        const std::string log = testutil::readFile(logFile());
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(log.find("~empty"), std::string::npos) << log;
    }
}

TEST_F(SessionGateTest, APasswordIsTakenWholeAsTyped) {
    // 64 characters with blanks inside (pam_matrix trims its list's fields, not the answers).
    const std::string password = "pass word " + std::string(54, 'p');
    testutil::writeFile(pam / "passdb", "root:" + password + ":common-auth\n");
    start();
    const std::string id = newSession();
    for (const std::string& typed : std::vector<std::string>{password.substr(0, 19), " " + password, password + " "}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(split(post("/gated", "login=root&password=" + percentEncoded(typed), id)).body, golden("login_error.html"));
    }
    // The login is trimmed.
    const Answer a = split(post("/gated", "login=+root+&password=" + percentEncoded(password), id));
    EXPECT_NE(a.body.find("url=/summary.html"), std::string::npos) << a.body;
    const std::string loggedIn = loginPageSession(a);
    EXPECT_EQ(split(get("/gated", loggedIn)).body, "ran " + loggedIn + "\n");
}

TEST_F(SessionGateTest, ALanguageChangeShowsTheFormAgain) {
    start();
    const std::string id = newSession();
    const Answer a = split(post("/gated", "login_locale=de_DE&login=root&password=wrong", id));
    EXPECT_EQ(loginPageSession(a), id);
    EXPECT_EQ(a.body.find("msg-error"), std::string::npos);
    EXPECT_NE(a.body.find("<option value=\"de_DE\" selected>"), std::string::npos);
    EXPECT_NE(a.body.find("<input type=\"text\" name=\"login\" value=\"root\" />"), std::string::npos);
    EXPECT_NE(a.body.find("<input type=\"password\" name=\"password\" value=\"\" />"), std::string::npos);
    EXPECT_EQ(a.body.find("wrong"), std::string::npos);
    // The engine hears of the language only with a login.
    for (const std::string& r : engine.requests()) EXPECT_EQ(r.find("set_locale"), std::string::npos) << r;

    EXPECT_NE(split(post("/gated", "login_locale=de_DE&login=root&password=s3cret", id)).body.find("url=/summary.html"),
              std::string::npos);
    const std::vector<std::string> requests = engine.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
              "<request>  <command value=\"set_locale\" />  <locale name=\"de_DE\" /></request>");
}

// Anyone can switch the login form's language before logging in: each language's texts are
// built once, however often it is chosen.
TEST_F(SessionGateTest, LanguageSwitchesCostNoMemory) {
    start();
    const std::string id = newSession();
    const long before = testutil::residentKilobytes(server->pid());
    ASSERT_GT(before, 0);
    for (int i = 0; i < 2000; ++i) {
        const std::string answer =
            post("/gated", std::string("login_locale=") + (i % 2 ? "fr_FR" : "de_DE") + "&login=&password=", id);
        ASSERT_NE(answer.find(i % 2 ? "<option value=\"fr_FR\" selected>" : "<option value=\"de_DE\" selected>"),
                  std::string::npos)
            << i << answer;
    }
    EXPECT_LT(testutil::residentKilobytes(server->pid()) - before, 10 * 1024);
}

TEST_F(SessionGateTest, APostInTwoPartsIsAnsweredWhenWhole) {
    start();
    const std::string id = newSession();
    const std::string body = "login=root&password=s3cret";
    rawhttp::RawHttpClient client("127.0.0.1", port);
    client.send("POST /gated HTTP/1.0\r\nCookie: sessionID=" + id + "\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\n\r\n" + body.substr(0, 10));
    EXPECT_TRUE(client.quietFor(300));
    client.send(body.substr(10));
    const Answer a = split(client.readToClose());
    EXPECT_NE(loginPageSession(a), id);
    EXPECT_NE(a.body.find("url=/summary.html"), std::string::npos) << a.body;
}

TEST_F(SessionGateTest, TheLocaleOfAValidSessionGoesToTheEngineFirst) {
    start();
    const std::string id = loggedInSession();
    EXPECT_EQ(split(get("/gated?locale=de_DE&token=" + token, id)).body, "ran " + id + "\n");
    const std::vector<std::string> requests = engine.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
              "<request>  <command value=\"set_locale\" />  <locale name=\"de_DE\" /></request>");
    // A name that would break the request's markup arrives escaped.
    get("/gated?locale=x%22%20a%3D%22%3C&token=" + token, id);
    EXPECT_EQ(engine.requests().back(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
              "<request>  <command value=\"set_locale\" />  <locale name=\"x&quot; a=&quot;&lt;\" /></request>");
}

// The web-server process after a restart, handed the session `preset`: its first presentation
// makes it again, logged in.
void SessionGateTest::startWithHandedOverSession(const std::string& preset) {
    start({{"VN_WEB_UI_SESSION_ID", preset}});
    EXPECT_EQ(get("/gated", preset),
              "HTTP/1.1 303 See Other\r\nLocation: /select_components.html\r\nSet-Cookie: sessionID=" + preset +
                  "; HttpOnly; SameSite=Strict\r\n\r\n");
}

TEST_F(SessionGateTest, ThePresetSessionSurvivesARestart) {
    const std::string preset = "presetsessionidfromenvxx";
    startWithHandedOverSession(preset);
    EXPECT_EQ(split(get("/gated", preset)).body, "ran " + preset + "\n");
}

// The handed-over session comes back once. Once the administrator has logged in again and
// forty browsers without a cookie have pushed the old session out of the table, its cookie is
// unknown: it gets a new session and the login page, and the administrator stays logged in.
TEST_F(SessionGateTest, TheHandedOverSessionOncePushedOutNeverComesBack) {
    const std::string preset = "handedoversessionfromenv";
    startWithHandedOverSession(preset);
    const std::string admin = loggedInSession();
    EXPECT_EQ(split(get("/gated", admin)).body, "ran " + admin + "\n");
    for (int i = 0; i < 40; ++i) EXPECT_FALSE(newSession().empty());

    for (int again = 0; again < 2; ++again) {
        const Answer old = split(get("/gated", preset));
        const std::string fresh = loginPageSession(old);
        EXPECT_NE(fresh, preset);
        EXPECT_NE(old.body.find("name=\"password\""), std::string::npos) << old.body;
    }
    EXPECT_EQ(split(get("/gated", admin)).body, "ran " + admin + "\n");
}

TEST_F(SessionGateTest, CookiesAreSecureUnderTls) {
    testutil::TempDir dir;
    const std::string pem = httpdtest::makePem(dir);
    std::map<std::string, std::string> env{{"WEB_SECRET", secret}};
    start(env, {"-ports", "8447s", "-ssl_cert", pem});
    testutil::RunResult r = testutil::run({"/usr/bin/curl", "-k", "-s", "-S", "-i", "https://127.0.0.1:8447/gated"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::regex_search(
        r.out, std::regex("\r\nSet-Cookie: sessionID=[a-z]{24}; HttpOnly; SameSite=Strict; Secure\r\n"
                          "Content-Security-Policy: frame-ancestors 'none'\r\nX-Frame-Options: DENY\r\n"
                          "Referrer-Policy: same-origin\r\n\r\n\r\n<!DOCTYPE")))
        << r.out;
    r = testutil::run({"/usr/bin/curl", "-k", "-s", "-S", "-i", "https://127.0.0.1:8447/gated?secret=" + secret});
    EXPECT_TRUE(std::regex_match(r.out, std::regex("HTTP/1\\.1 303 See Other\r\nLocation: /select_components\\.html\\?token=[a-z]{32}\r\n"
                                                   "Set-Cookie: sessionID=[a-z]{24}; HttpOnly; SameSite=Strict; Secure\r\n\r\n")))
        << r.out;
}

TEST_F(SessionGateTest, CurlWithACookieJar) {
    start();
    testutil::TempDir dir;
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    const std::string jar = dir / "jar";
    std::string page = httpdtest::curl({"-c", jar, "-b", jar, base + "/gated"});
    EXPECT_NE(page.find("name=\"password\""), std::string::npos);
    page = httpdtest::curl({"-c", jar, "-b", jar, "--data", "login=root&password=s3cret", base + "/gated"});
    EXPECT_NE(page.find("url=/summary.html"), std::string::npos);
    page = httpdtest::curl({"-c", jar, "-b", jar, base + "/gated"});
    EXPECT_EQ(page.substr(0, 4), "ran ");
}

// --- backendCall through "/call". ---

std::string requestFor(const std::string& command) { return "<request>  <command value=\"" + command + "\" /></request>"; }

TEST_F(SessionGateTest, BackendCallByStatus) {
    engine.answer("c_ok", FakeEngine::document("ok", "", "<components /><more />"));
    engine.answer("c_empty", FakeEngine::document("ok"));
    engine.answer("c_warning", FakeEngine::document("warning", "", "<w />"));
    engine.answer("c_bad_values", FakeEngine::document("bad_values", "", "<form />"));
    engine.answer("c_bad_page", FakeEngine::document("bad_page"));
    engine.answer("c_error", FakeEngine::document("error", "error_message=\"it broke\""));
    engine.answer("c_error_bare", FakeEngine::document("error"));
    engine.answer("c_prepare", FakeEngine::document("prepare_self_upgrade", "", "<x />"));
    engine.answer("c_other_root", "<other status=\"ok\" />");
    engine.answer("c_no_status", "<vantrell />");
    engine.answer("c_not_xml", "not xml");
    start();
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    struct Case {
        const char* command;
        std::string answer;
    } cases[] = {
        {"c_ok", ok + "status=ok\nmessage=\nelement=components\n"},
        {"c_empty", ok + "status=ok\nmessage=\nelement=(null)\n"},
        {"c_warning", ok + "status=warning\nmessage=\nelement=w\n"},
        {"c_bad_values", ok + "status=bad_values\nmessage=\nelement=form\n"},
        {"c_bad_page", "HTTP/1.1 303 See Other\r\nLocation: /select_components.html\r\n\r\n"},
        {"c_error", ok + "error=it broke\n"},
        {"c_error_bare", ok + "error=Unknown error occured in backend.\n"},
        {"c_prepare", ok + "status=prepare_self_upgrade\nmessage=\nelement=(null)\n"},
        {"c_other_root", ok + "error=Bad response from backend: wrong root element.\n"},
        {"c_no_status", ok + "error=Bad response from backend: the status attribute is missing.\n"},
        {"c_not_xml", ok + "error=Bad response from backend: no root element.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(get("/call?request=" + percentEncoded(requestFor(c.command))), c.answer);
        // The request text went to the engine as it was (a redirect asks for the page after it).
        const std::vector<std::string> sent = engine.requests();
        ASSERT_FALSE(sent.empty());
        EXPECT_TRUE(sent.back() == requestFor(c.command) ||
                    (sent.size() > 1 && sent[sent.size() - 2] == requestFor(c.command)));
    }
    // An answer file path in the query changes nothing: the engine answers.
    EXPECT_EQ(get("/call?unit=%2Fetc%2Fpasswd&request=" + percentEncoded(requestFor("c_ok"))),
              ok + "status=ok\nmessage=\nelement=components\n");
    EXPECT_EQ(get("/call?request=" + percentEncoded(requestFor("c_error")) + "&unit=" +
                  percentEncoded("<vantrell status=\"ok\"><fake /></vantrell>")),
              ok + "error=it broke\n");
}

TEST_F(SessionGateTest, BackendCallOfAPostedForm) {
    engine.answer("c_ok", FakeEngine::document("ok", "", "<components />"));
    engine.answer("c_bad_values", FakeEngine::document("bad_values", "", "<form />"));
    engine.answer("c_prepare", FakeEngine::document("prepare_self_upgrade"));
    engine.answer("c_bad_page", FakeEngine::document("bad_page"));
    start();
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    struct Case {
        const char* command;
        std::string answer;
    } cases[] = {
        {"c_ok", "HTTP/1.1 303 See Other\r\nLocation: /select_components.html\r\n\r\n"},
        {"c_bad_values",
         ok + "status=bad_values\nmessage=Some fields contain improper values. Please specify proper values.\nelement=form\n"},
        // Only the four accepted statuses pass a posted form.
        {"c_prepare", ok + "error=Unknown error occured in backend.\n"},
        {"c_bad_page", "HTTP/1.1 303 See Other\r\nLocation: /select_components.html\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string body = "request=" + percentEncoded(requestFor(c.command));
        EXPECT_EQ(request("POST /call?request=" + percentEncoded(requestFor("c_never")) + " HTTP/1.0\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body),
                  c.answer);
    }
    for (const std::string& r : engine.requests()) EXPECT_EQ(r.find("c_never"), std::string::npos);
}

TEST_F(SessionGateTest, TheCurrentPageDecidesTheRedirects) {
    start();
    struct Case {
        std::string answer;  // to get_current_page
        const char* location;
    } cases[] = {
        {FakeEngine::document("ok", "", "<page id=\"releases\" />"), "/summary.html"},
        {FakeEngine::document("ok", "", "<page id=\"components\" />"), "/select_components.html"},
        {FakeEngine::document("ok", "", "<page id=\"params\" />"), "/cp.html"},
        {FakeEngine::document("ok", "", "<page id=\"installation\" />"), "/install_progress.html"},
        {FakeEngine::document("ok", "", "<page id=\"update_components\" />"), "/update_components.html"},
        {FakeEngine::document("ok", "", "<other /><page id=\"params\" />"), "/cp.html"},
        {FakeEngine::document("ok", "", "<page id=\"elsewhere\" />"), "/summary.html"},
        {FakeEngine::document("ok", "", "<page />"), "/summary.html"},
        {FakeEngine::document("ok"), "/summary.html"},
        {FakeEngine::document("warning", "", "<page id=\"params\" />"), "/summary.html"},
        {"<other status=\"ok\"><page id=\"params\" /></other>", "/summary.html"},
        {"garbage", "/summary.html"},
    };
    engine.answer("c_bad_page", FakeEngine::document("bad_page"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        engine.answer("get_current_page", c.answer);
        EXPECT_EQ(get("/call?request=" + percentEncoded(requestFor("c_bad_page"))),
                  "HTTP/1.1 303 See Other\r\nLocation: " + std::string(c.location) + "\r\n\r\n");
    }
    // No answer at all, then no engine at all.
    engine.silence("get_current_page");
    EXPECT_EQ(get("/call?request=" + percentEncoded(requestFor("c_bad_page"))),
              "HTTP/1.1 303 See Other\r\nLocation: /summary.html\r\n\r\n");
}

TEST_F(SessionGateTest, WithTheEngineGoneRedirectsGoToTheSummary) {
    start({{"WEB_SECRET", secret}});
    engine.stop();
    std::smatch m;
    const std::string answer = get("/gated?secret=" + secret);
    EXPECT_TRUE(std::regex_match(answer, m,
                                 std::regex("HTTP/1\\.1 303 See Other\r\nLocation: /summary\\.html\\?token=[a-z]{32}\r\n"
                                            "Set-Cookie: sessionID=[a-z]{24}; HttpOnly; SameSite=Strict\r\n\r\n")))
        << answer;
    const std::string call = get("/call?request=" + percentEncoded(requestFor("c_ok")));
    EXPECT_NE(call.find("error=Can't connect to backend: "), std::string::npos) << call;
}

}  // namespace sessiongatesandboxtest
