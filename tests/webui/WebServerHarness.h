#ifndef VN_TESTS_WEBUI_WEBSERVERHARNESS_H
#define VN_TESTS_WEBUI_WEBSERVERHARNESS_H

// The web-server process over HTTP, for sandboxed tests: prog_webserver runs runWebServer on
// 8447 as the launcher does, the fake engine plays the installing process.
#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/FakeEngine.h"
#include "support/RawHttpClient.h"
#include "support/TestUtil.h"

namespace webservertest {

using testutil::FakeEngine;

const int port = 8447;
// Where start() waits for the port from; no test connects from it.
const char* const probeAddress = "127.0.0.9";
const std::string secret = "qwertyuiopasdfghjklz";

// How prog_webserver is started.
struct Start {
    std::string dir;                            // working directory; the test's own when empty
    std::map<std::string, std::string> env;     // set for the program (WEB_SECRET is unset first)
    std::string certificate;                    // TLS with this file when not empty
    uid_t uid = 0;                              // switched to (from root) before the program runs
};

class WebServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.answer("get_current_page", FakeEngine::document("ok", "", "<page id=\"components\" />"));
        engine.answer("set_locale", FakeEngine::document("ok"));
    }
    void TearDown() override { stop(); }

    // Starts prog_webserver (standard error into work/stderr) and waits for the port. Run as
    // another user, it is a copy that user may reach, wherever the build tree lies.
    void start(const Start& how) {
        const std::string dir = how.dir.empty() ? work.path() : how.dir;
        if (how.uid != 0) anyUser.reset(new testutil::ProgramForAnyUser(testutil::program("prog_webserver")));
        const std::string prog = how.uid != 0 ? anyUser->path() : testutil::program("prog_webserver");
        const std::string portText = std::to_string(port);
        const std::string cannotEnter = "cannot enter " + dir + ": ";
        const std::string cannotSwitch = "cannot switch to uid " + std::to_string(how.uid) + ": ";
        const std::string cannotRun = "cannot run " + prog + " as uid " + std::to_string(how.uid) + ": ";
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Why the child gives up, on its standard error, which the test shows.
            const auto giveUp = [](const std::string& why, int status) {
                const std::string line = why + std::strerror(errno) + "\n";
                if (::write(2, line.data(), line.size()) < 0) {}
                ::_exit(status);
            };
            FILE* err = std::freopen((work / "stderr").c_str(), "w", stderr);
            (void)err;
            if (::chdir(dir.c_str()) != 0) giveUp(cannotEnter, 120);
            ::unsetenv("WEB_SECRET");
            for (const auto& e : how.env) ::setenv(e.first.c_str(), e.second.c_str(), 1);
            if (how.uid != 0 && (::setgid(how.uid) != 0 || ::setuid(how.uid) != 0)) giveUp(cannotSwitch, 122);
            if (how.certificate.empty())
                ::execl(prog.c_str(), prog.c_str(), portText.c_str(), static_cast<char*>(nullptr));
            else
                ::execl(prog.c_str(), prog.c_str(), portText.c_str(), how.certificate.c_str(),
                        static_cast<char*>(nullptr));
            giveUp(cannotRun, 121);
        }
        // The probe connects from an address no test counts: the server holds its connection
        // slot until it has read the probe's close, and a test that fills 127.0.0.1's share
        // must find all of it free.
        // Until it listens or has ended, a bound only for a program that hangs.
        int status = 0;
        bool ended = false;
        const bool listening = testutil::waitUntil(
            [&] {
                if (rawhttp::waitUntilListening("127.0.0.1", port, 1, probeAddress)) return true;
                ended = ::waitpid(pid, &status, WNOHANG) == pid;
                return ended;
            },
            120);
        if (ended) {
            pid = -1;
            FAIL() << "prog_webserver ended (status " << status << ") without listening: "
                   << testutil::readFile(work / "stderr");
        }
        if (!listening) FAIL() << "prog_webserver did not listen: " << testutil::readFile(work / "stderr");
    }
    void start(const std::map<std::string, std::string>& env = {}) {
        Start how;
        how.env = env;
        start(how);
    }
    // Ends the process (SIGTERM) and waits for it.
    void stop() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }

    // "/" of the server started anew as a user the password database does not know: the
    // internal error page, as the login page cannot be made.
    std::string internalErrorAnswer() {
        stop();
        Start how;
        how.uid = 54321;
        EXPECT_EQ(::getpwuid(how.uid), nullptr);
        start(how);
        const std::string failed = get("/");
        EXPECT_NE(failed.find("Internal error occured:"), std::string::npos) << failed;
        return failed;
    }

    std::string request(const std::string& text) {
        rawhttp::RawHttpClient client("127.0.0.1", port);
        client.send(text);
        return client.readToClose();
    }
    // A GET; with the logged-in session's cookie it carries the session's value ("token") as
    // the wizard's own links do. In the answer the value reads "TOKEN".
    std::string get(const std::string& target, const std::string& cookie = std::string()) {
        std::string sent = target;
        if (!cookie.empty() && cookie == loggedIn && !token.empty())
            sent += (sent.find('?') == std::string::npos ? "?" : "&") + std::string("token=") + token;
        return withoutToken(request("GET " + sent + " HTTP/1.0\r\n" +
                                    (cookie.empty() ? "" : "Cookie: sessionID=" + cookie + "\r\n") + "\r\n"));
    }
    std::string withoutToken(std::string answer) const {
        if (token.empty()) return answer;
        for (size_t at = answer.find(token); at != std::string::npos; at = answer.find(token, at))
            answer.replace(at, token.size(), "TOKEN");
        return answer;
    }
    // A session logged in by the secret; `token` is the value its redirect carries.
    std::string login() {
        const std::string answer = request("GET /?secret=" + secret + " HTTP/1.0\r\n\r\n");
        std::smatch m;
        EXPECT_TRUE(std::regex_search(answer, m, std::regex("Set-Cookie: sessionID=([a-z]+)"))) << answer;
        std::smatch t;
        token = std::regex_search(answer, t, std::regex("Location: [^\r]*[?&]token=([a-z]+)")) ? t[1].str() : std::string();
        EXPECT_FALSE(token.empty()) << answer;
        loggedIn = m.size() > 1 ? m[1].str() : std::string();
        // For the browser scripts (tests/webui/browser/vnbrowser.py).
        ::setenv("VN_WIZARD_TOKEN", token.c_str(), 1);
        return loggedIn;
    }
    static bool isLoginPage(const std::string& answer) {
        return answer.rfind("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nSet-Cookie: sessionID=", 0) == 0 &&
               answer.find("name=\"password\"") != std::string::npos;
    }
    int engineRequests(const std::string& command) {
        int n = 0;
        for (const std::string& r : engine.requests())
            if (r.find("<command value=\"" + command + "\"") != std::string::npos) ++n;
        return n;
    }

    testutil::TempDir work;
    FakeEngine engine;
    pid_t pid = -1;
    std::unique_ptr<testutil::ProgramForAnyUser> anyUser;
    // The session of the last login and its value.
    std::string loggedIn;
    std::string token;
};

}  // namespace webservertest

#endif
