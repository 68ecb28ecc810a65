// The login of the real program in web mode against anyone who can reach its port: a flood of
// new browsers, a session id planted before the administrator's login, and a slow wrong
// password (PAM held up by the test's module) each leave the logged-in administrator working
// and other clients answered at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>

#include "support/RawHttpClient.h"
#include "support/TestUtil.h"
#include "webui/WebWizardHarness.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace webloginattackssandboxtest {

using webwizard::contains;
using webwizard::WizardProgram;

class WebLoginAttacks : public ::testing::Test {
protected:
    void SetUp() override {
        host.prepare();
        ASSERT_FALSE(HasFatalFailure());
        // Every password check waits, before pam_matrix decides, until the file `release`
        // exists; each check is a line of `calls`.
        host.setPamStack("auth required " + std::string(VN_TEST_PROGRAMS_DIR) + "/pam_vn_delay.so calls=" +
                                calls() + " release=" + release() +
                                "\nauth required /usr/lib/x86_64-linux-gnu/pam_wrapper/pam_matrix.so passdb=" +
                                host.pam / "passdb\n");
        testutil::writeFile(release(), "");
        program.reset(new WizardProgram({"--web-interface", "--without-ssl", "--disable-browser", "--source",
                                         host.sourceUrl(), "--target", target.path()},
                                        {}, directory.path()));
        const std::string shown = program->waitForAddress(60);
        ASSERT_TRUE(contains(shown, "http://") && contains(shown, ":8447/")) << program->diagnostics();
    }

    std::string calls() const { return host.pam / "calls"; }
    std::string release() const { return host.pam / "release"; }

    // One request; the whole answer, each wait limited to `seconds`.
    static std::string request(const std::string& bytes, double seconds = 10) {
        rawhttp::RawHttpClient client("127.0.0.1", webwizard::port);
        client.send(bytes);
        return client.readToClose(seconds);
    }
    static std::string get(const std::string& target, const std::string& cookie = std::string(), double seconds = 10) {
        return request("GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1:8447\r\n" +
                           (cookie.empty() ? "" : "Cookie: sessionID=" + cookie + "\r\n") + "\r\n",
                       seconds);
    }
    static std::string loginBytes(const std::string& cookie, const std::string& password) {
        const std::string body = "login_locale=en_US&login=root&password=" + password;
        return "POST / HTTP/1.0\r\nHost: 127.0.0.1:8447\r\nCookie: sessionID=" + cookie +
               "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    }
    // The session id the answer sets; "" when it sets none.
    static std::string cookieOf(const std::string& answer) {
        std::smatch m;
        return std::regex_search(answer, m, std::regex("\r\nSet-Cookie: sessionID=([a-z]{24});")) ? m[1].str() : "";
    }
    static bool loginForm(const std::string& answer) { return contains(answer, "name=\"password\""); }
    // The summary page with `cookie`: logged in when it is no login form.
    static bool loggedIn(const std::string& cookie) {
        const std::string page = get("/summary.html", cookie, 60);
        return contains(page, "HTTP/1.1 200 OK") && !loginForm(page);
    }

    webwizard::WizardHost host;
    testutil::TempDir target;
    testutil::TempDir directory;
    std::unique_ptr<WizardProgram> program;
};

TEST_F(WebLoginAttacks, TheAdministratorStaysLoggedIn) {
    // Fixation: an id fetched by someone without a login and planted in the browser.
    const std::string planted = cookieOf(get("/"));
    ASSERT_FALSE(planted.empty());
    const std::string answer = request(loginBytes(planted, host.password));
    ASSERT_TRUE(contains(answer, "url=/summary.html")) << answer << program->diagnostics();
    const std::string admin = cookieOf(answer);
    ASSERT_FALSE(admin.empty());
    EXPECT_NE(admin, planted);
    EXPECT_TRUE(loggedIn(admin)) << program->diagnostics();
    EXPECT_FALSE(loggedIn(planted));

    // A flood of new browsers.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(loginForm(get("/")));
    EXPECT_TRUE(loggedIn(admin));

    // A wrong password that PAM holds up: everyone else is answered meanwhile.
    testutil::mustRun("rm -f " + release() + " " + calls());
    rawhttp::RawHttpClient guess("127.0.0.1", webwizard::port);
    guess.send(loginBytes(cookieOf(get("/")), "wrong"));
    testutil::waitUntil([&] { return !testutil::readFile(calls()).empty(); }, 5);
    ASSERT_EQ(testutil::readFile(calls()), "call\n");
    const std::string css = get("/css/style.css", "", 2);
    EXPECT_TRUE(contains(css, "HTTP/1.1 200 OK")) << css.substr(0, 200);
    const std::string page = get("/summary.html", admin, 2);
    EXPECT_TRUE(contains(page, "HTTP/1.1 200 OK") && !loginForm(page)) << page.substr(0, 300);
    EXPECT_TRUE(guess.quietFor(100));
    testutil::writeFile(release(), "");
    EXPECT_TRUE(contains(guess.readToClose(), "class=\"msg-error\""));
    EXPECT_TRUE(loggedIn(admin));
}

// The login works through the namespace's /etc/pam.d alone: the program, and so every command
// it runs (apt-get, its methods, gpgv), has no pam_wrapper in its environment, whose start-up
// fails now and then when two preloaded processes begin at the same moment.
TEST_F(WebLoginAttacks, CommandsOfTheProgramRunWithoutAPreloadedPamLibrary) {
    const std::string answer = request(loginBytes(cookieOf(get("/")), host.password));
    ASSERT_TRUE(contains(answer, "url=/summary.html")) << answer << program->diagnostics();
    std::string environment = testutil::readFile("/proc/" + std::to_string(program->pid()) + "/environ");
    std::replace(environment.begin(), environment.end(), '\0', '\n');
    EXPECT_FALSE(contains(environment, "pam_wrapper")) << environment;
    EXPECT_FALSE(contains(environment, "PAM_WRAPPER")) << environment;
}

}  // namespace webloginattackssandboxtest
