#ifndef VN_TESTS_WEBUI_WEBPAGEHARNESS_H
#define VN_TESTS_WEBUI_WEBPAGEHARNESS_H

// The pages of the web-server process over HTTP: prog_webserver runs runWebServer on 8447 in
// the English catalogue (LANG=C), the fake engine plays the installing process, and a session
// is logged in by the one-time secret. Sandboxed tests only (fixed port and socket).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/FakeEngine.h"
#include "support/RawHttpClient.h"
#include "support/TestUtil.h"

namespace webpagetest {

const int port = 8447;
const std::string secret = "qwertyuiopasdfghjklz";
// The head of every page answer.
const std::string htmlHead =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
    "Content-Security-Policy: frame-ancestors 'none'\r\nX-Frame-Options: DENY\r\nReferrer-Policy: same-origin\r\n\r\n";

// The browser scripts open the wizard's pages by address, standing for the administrator's
// clicks on the wizard's own links: they carry the session's value of VN_WIZARD_TOKEN.
inline void shareToken(const std::string& token) { ::setenv("VN_WIZARD_TOKEN", token.c_str(), 1); }

class WebPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.answer("get_current_page", testutil::FakeEngine::document("ok", "", "<page id=\"releases\" />"));
        engine.answer("set_locale", testutil::FakeEngine::document("ok"));
        start();
        cookie = login();
    }
    void TearDown() override {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }

    void start() {
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (::chdir(work.path().c_str()) != 0) ::_exit(120);
            FILE* err = std::freopen((work / "stderr").c_str(), "w", stderr);
            (void)err;
            ::setenv("LANG", "C", 1);
            ::setenv("LC_ALL", "C", 1);
            ::setenv("WEB_SECRET", secret.c_str(), 1);
            for (const auto& e : serverEnvironment) ::setenv(e.first.c_str(), e.second.c_str(), 1);
            const std::string prog = testutil::program("prog_webserver");
            if (certificate.empty())
                ::execl(prog.c_str(), prog.c_str(), std::to_string(port).c_str(), static_cast<char*>(nullptr));
            else
                ::execl(prog.c_str(), prog.c_str(), std::to_string(port).c_str(), certificate.c_str(),
                        static_cast<char*>(nullptr));
            ::_exit(121);
        }
        if (!rawhttp::waitUntilListening("127.0.0.1", port)) FAIL() << "prog_webserver did not listen";
    }

    // The whole answer to one request of the logged-in session. As the wizard's own links and
    // forms do, the request carries the session's value ("token"), unless `carry` is false; in
    // the answer, the value reads "TOKEN" (it is drawn anew with each login).
    std::string request(const std::string& method, const std::string& target, const std::string& body = std::string(),
                        bool carry = true) {
        rawhttp::RawHttpClient client("127.0.0.1", port);
        std::string sent = target;
        std::string posted = body;
        if (carry && !token.empty()) {
            if (method == "POST")
                posted += (posted.empty() ? "" : "&") + std::string("token=") + token;
            else
                sent += (sent.find('?') == std::string::npos ? "?" : "&") + std::string("token=") + token;
        }
        std::string text = method + " " + sent + " HTTP/1.0\r\nCookie: sessionID=" + cookie + "\r\n";
        if (method == "POST")
            text += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                    std::to_string(posted.size()) + "\r\n";
        client.send(text + "\r\n" + posted);
        return withoutToken(client.readToClose());
    }
    std::string get(const std::string& target) { return request("GET", target); }
    std::string post(const std::string& target, const std::string& body) { return request("POST", target, body); }

    // `answer` with the session's value written "TOKEN".
    std::string withoutToken(std::string answer) const {
        if (token.empty()) return answer;
        for (size_t at = answer.find(token); at != std::string::npos; at = answer.find(token, at))
            answer.replace(at, token.size(), "TOKEN");
        return answer;
    }

    // Logs in by the secret: the session's cookie; `token` is the value that the redirect
    // carries.
    std::string login() {
        rawhttp::RawHttpClient client("127.0.0.1", port);
        client.send("GET /?secret=" + secret + " HTTP/1.0\r\n\r\n");
        const std::string answer = client.readToClose();
        std::smatch m;
        EXPECT_TRUE(std::regex_search(answer, m, std::regex("Set-Cookie: sessionID=([a-z]+)"))) << answer;
        std::smatch t;
        token = std::regex_search(answer, t, std::regex("Location: [^\r]*[?&]token=([a-z]+)")) ? t[1].str() : std::string();
        EXPECT_FALSE(token.empty()) << answer;
        shareToken(token);
        return m.size() > 1 ? m[1].str() : std::string();
    }

    // The commands the engine received, in order.
    std::vector<std::string> commands() const {
        std::vector<std::string> names;
        const std::regex command("<command value=\"([^\"]*)\"");
        for (const std::string& r : engine.requests()) {
            std::smatch m;
            if (std::regex_search(r, m, command)) names.push_back(m[1].str());
        }
        return names;
    }
    // The last request text of `command` ("" when none came).
    std::string lastRequest(const std::string& command) const {
        std::string found;
        for (const std::string& r : engine.requests())
            if (r.find("<command value=\"" + command + "\"") != std::string::npos) found = r;
        return found;
    }

    static std::string golden(const std::string& path) {
        return testutil::readFile(std::string(VN_FIXTURES_DIR) + "/webui/" + path);
    }
    // The engine answers both component lists with a fixture tree of components/.
    void answerComponentTree(const std::string& file = "components/answer-tree.xml") {
        const std::string tree = golden(file);
        engine.answer("get_components_list", tree);
        engine.answer("get_components_for_update", tree);
    }

    testutil::TempDir work;
    // The certificate file of a TLS listener (none: plain HTTP), set before start().
    std::string certificate;
    // Further variables of prog_webserver's environment, set before SetUp.
    std::vector<std::pair<std::string, std::string>> serverEnvironment;
    testutil::FakeEngine engine;
    pid_t pid = -1;
    std::string cookie;
    // The session's value of the wizard's links and forms.
    std::string token;
};

}  // namespace webpagetest

#endif
