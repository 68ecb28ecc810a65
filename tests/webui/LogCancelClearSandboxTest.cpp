// The log, cancel and clear pages of the web-server process, against the fake engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WebServerHarness.h"

namespace {

using testutil::FakeEngine;
using webservertest::secret;

class LogCancelClear : public webservertest::WebServerTest {};

// The three small pages. A 1,000,000-byte log comes whole as the download.
TEST_F(LogCancelClear, AnswersOfTheEngine) {
    const std::string log(1000000, 'l');
    engine.answer("get_log", FakeEngine::document("ok", "", "<other /><log>" + log + "</log>"));
    engine.answer("cancel", FakeEngine::document("error"));
    engine.answer("cancel", FakeEngine::document("ok"), 2);
    engine.answer("clear", FakeEngine::document("ok"));
    start({{"WEB_SECRET", secret}});
    const std::string id = login();

    EXPECT_EQ(get("/log.html", id),
              "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
              "Content-Disposition: attachment; filename=corvane-installation-log.txt\r\n\r\n" + log);
    // The pages that follow carry the session's value on.
    EXPECT_EQ(get("/cancel.html", id),
              "HTTP/1.1 303 See Other\r\nLocation: /select_components.html?token=TOKEN\r\n\r\n");
    const std::string refresh = "<meta http-equiv=\"refresh\" content=\"0; url=/summary.html?token=TOKEN\">";
    const std::string ok = get("/cancel.html", id);
    EXPECT_EQ(ok.rfind("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", 0), 0u) << ok;
    EXPECT_NE(ok.find(refresh), std::string::npos) << ok;
    EXPECT_NE(get("/clear.html", id).find(refresh), std::string::npos);

    // Without a session: the login page, and the engine is not asked.
    const int cancels = engineRequests("cancel"), clears = engineRequests("clear");
    for (const char* page : {"/log.html", "/cancel.html", "/clear.html"}) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(isLoginPage(get(page)));
    }
    EXPECT_EQ(engineRequests("cancel"), cancels);
    EXPECT_EQ(engineRequests("clear"), clears);
}

// A GET or HEAD that changes what the wizard or the engine holds acts only when it carries the
// session's value, which only the wizard's own pages hold, and the browser does not say that
// another site sent it. The session cookie (SameSite=Strict) goes along with a picture that a
// page on another port of the host loads, and over plain HTTP to a host name the browser says
// nothing of where it comes from (no fetch metadata, no origin for a picture, no referrer
// under "no-referrer"): such a request is answered by the page that asks once, or, when the
// browser says it comes from elsewhere, sent to the current page; the engine hears nothing of
// it. A look at the current page itself, or at a page that changes nothing, is served from
// anywhere.
TEST_F(LogCancelClear, AnotherSiteChangesNothing) {
    const std::string ok = FakeEngine::document("ok");
    for (const char* command : {"cancel", "clear", "get_releases_list", "get_components_for_update",
                                "get_components_list", "get_components_settings", "get_progress",
                                "get_progress_delta", "get_log"})
        engine.answer(command, ok);
    start({{"WEB_SECRET", secret}});
    const std::string id = login();
    const std::string here = "127.0.0.1:" + std::to_string(webservertest::port);
    const std::string elsewhere = "http://127.0.0.1:8443";
    const std::string refused = "HTTP/1.1 303 See Other\r\nLocation: /select_components.html\r\n\r\n";

    enum Answer { acts, asks, isRefused };
    enum Value { carried, none, wrong };
    struct Source {
        const char* what;
        std::string method;
        std::string headers;
        Value value;
        Answer answer;
    };
    const Source sources[] = {
        {"a page of the wizard", "GET",
         "Host: " + here + "\r\nSec-Fetch-Site: same-origin\r\nReferer: http://" + here + "/install_progress.html\r\n",
         carried, acts},
        {"a page of the wizard, without the value", "GET",
         "Host: " + here + "\r\nSec-Fetch-Site: same-origin\r\nReferer: http://" + here + "/install_progress.html\r\n",
         none, asks},
        {"an address typed into the browser", "GET", "Host: " + here + "\r\nSec-Fetch-Site: none\r\n", none, asks},
        {"an address typed with the value", "GET", "Host: " + here + "\r\nSec-Fetch-Site: none\r\n", carried, acts},
        {"a page of the wizard in a browser without fetch metadata", "GET",
         "Host: " + here + "\r\nReferer: http://" + here + "/install_progress.html\r\n", carried, acts},
        // A picture over plain HTTP with referrerpolicy="no-referrer".
        {"neither fetch metadata nor a referrer", "GET", "Host: " + here + "\r\n", none, asks},
        {"neither fetch metadata nor a referrer, a wrong value", "GET", "Host: " + here + "\r\n", wrong, asks},
        {"neither fetch metadata nor a referrer, with the value", "GET", "Host: " + here + "\r\n", carried, acts},
        {"no headers at all", "GET", "", none, asks},
        {"no headers at all, with the value", "GET", "", carried, acts},
        {"a page on another port of the host", "GET",
         "Host: " + here + "\r\nSec-Fetch-Site: same-site\r\nReferer: " + elsewhere + "/\r\n", carried, isRefused},
        {"another site", "GET", "Host: " + here + "\r\nSec-Fetch-Site: cross-site\r\n", none, isRefused},
        {"fetch metadata decide over the referrer", "GET",
         "Host: " + here + "\r\nSec-Fetch-Site: cross-site\r\nReferer: http://" + here + "/summary.html\r\n", carried,
         isRefused},
        {"another origin, without fetch metadata", "GET", "Host: " + here + "\r\nOrigin: " + elsewhere + "\r\n",
         none, isRefused},
        {"another port as the referrer, without fetch metadata", "GET",
         "Host: " + here + "\r\nReferer: " + elsewhere + "/page.html\r\n", carried, isRefused},
        {"HEAD, even typed", "HEAD", "Host: " + here + "\r\nSec-Fetch-Site: none\r\n", carried, isRefused},
    };
    struct Change {
        const char* target;
        const char* command;
    };
    const Change changes[] = {
        {"/cancel.html", "cancel"},
        {"/clear.html", "clear"},
        {"/summary.html?locale=en_US", "set_locale"},
        {"/select_components.html?locale=en_US", "set_locale"},
        // Selects the installed releases instead of the chosen ones.
        {"/update_components.html", "get_components_for_update"},
        {"/add_components.html", "get_components_for_update"},
        // Ends a finished job (its log goes with it) and takes the engine's notices once.
        {"/summary.html", "get_releases_list"},
        {"/iup.html", "get_releases_list"},
        // Move the wizard to their page.
        {"/cp.html", "get_components_settings"},
    };
    // Take the end of a job as seen (and the feed of old its part of the log), where they act;
    // any other request of theirs only looks.
    const Change follows[] = {
        {"/install_progress.html", "get_progress"},
        {"/percentage.html", "get_progress_delta"},
    };
    auto ask = [&](const Source& source, std::string target) {
        if (source.value != none)
            target += (target.find('?') == std::string::npos ? "?" : "&") + std::string("token=") +
                      (source.value == carried ? token : std::string(32, 'x'));
        return withoutToken(request(source.method + " " + target + " HTTP/1.0\r\nCookie: sessionID=" + id + "\r\n" +
                                    source.headers + "\r\n"));
    };
    for (const Source& source : sources) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(source.what) + ": " + source.method + " " + change.target);
            const int before = engineRequests(change.command);
            const std::string answer = ask(source, change.target);
            EXPECT_EQ(engineRequests(change.command) - before, source.answer == acts ? 1 : 0) << answer;
            if (source.answer == isRefused) {
                EXPECT_EQ(answer, refused);
            } else if (source.answer == asks) {
                // The page that asks once: its button asks for the same address with the value.
                EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
                EXPECT_NE(answer.find("<input type=\"hidden\" name=\"token\" value=\"TOKEN\" />"), std::string::npos)
                    << answer;
                const std::string path = std::string(change.target).substr(0, std::string(change.target).find('?'));
                EXPECT_NE(answer.find("<form action=\"" + path + "\" method=\"get\">"), std::string::npos) << answer;
                EXPECT_NE(answer.find("id=\"go_on\""), std::string::npos) << answer;
            } else {
                EXPECT_NE(answer, refused);
                EXPECT_EQ(answer.find("id=\"go_on\""), std::string::npos) << answer;
            }
        }
        for (const Change& change : follows) {
            SCOPED_TRACE(std::string(source.what) + ": " + source.method + " " + change.target);
            const size_t before = engine.requests().size();
            const std::string answer = ask(source, change.target);
            EXPECT_NE(answer, refused);
            EXPECT_EQ(answer.find("id=\"go_on\""), std::string::npos) << answer;
            std::vector<std::string> asked;
            const std::vector<std::string> requests = engine.requests();
            for (size_t i = before; i < requests.size(); ++i)
                if (requests[i].find("<command value=\"" + std::string(change.command) + "\"") != std::string::npos)
                    asked.push_back(requests[i]);
            ASSERT_EQ(asked.size(), 1u) << answer;
            EXPECT_EQ(asked[0].find("look_only=\"true\"") == std::string::npos, source.answer == acts) << asked[0];
        }
        // Where a refusal sends the browser, and a page that changes nothing.
        SCOPED_TRACE(source.what);
        const int shown = engineRequests("get_components_list");
        const std::string current = ask(source, "/select_components.html");
        EXPECT_EQ(engineRequests("get_components_list") - shown, 1) << current;
        const int logs = engineRequests("get_log");
        const std::string log = ask(source, "/log.html");
        EXPECT_EQ(engineRequests("get_log") - logs, 1) << log;
    }
}

// Where a refusal sends the browser, the current page is shown to another site too (a redirect
// would send it there again), but the engine is asked only to look: the progress page does
// not mark the end as seen, the summary takes no notice and ends no job. A HEAD request looks
// only, as it changes nothing anywhere. The summary shown to look does not ask again by itself
// (its reload would come from this server and take its notices). The progress page does, from
// wherever it was opened: its feed reads the log from the page's own place and takes nothing
// from any other page, so every page of the administrator's follows the installation.
TEST_F(LogCancelClear, TheCurrentPageLooksOnlyForAnotherSite) {
    engine.answer("get_progress", FakeEngine::document("ok", "", "<products /><console place=\"5\">Go&lt;br /&gt;</console>"));
    // The engine waits for an earlier run: the summary reloads itself.
    engine.answer("get_releases_list", FakeEngine::document("warning", "", "<warning>Waiting.</warning><waiting />"));
    start({{"WEB_SECRET", secret}});
    const std::string id = login();
    const std::string here = "127.0.0.1:" + std::to_string(webservertest::port);

    struct Source {
        const char* what;
        std::string request;  // the method, then the rest after the target
        bool acts;
    };
    const std::string cookie = " HTTP/1.0\r\nCookie: sessionID=" + id + "\r\nHost: " + here + "\r\n";
    // The session's value, after the target.
    const std::string value = "?token=" + token;
    const Source sources[] = {
        {"a page of the wizard", "GET" + value + cookie + "Sec-Fetch-Site: same-origin\r\n", true},
        {"an address typed into the browser", "GET" + cookie + "Sec-Fetch-Site: none\r\n", false},
        {"an address typed with the value", "GET" + value + cookie + "Sec-Fetch-Site: none\r\n", true},
        {"neither fetch metadata nor a referrer", "GET" + cookie, false},
        {"neither fetch metadata nor a referrer, with the value", "GET" + value + cookie, true},
        {"another site", "GET" + value + cookie + "Sec-Fetch-Site: cross-site\r\n", false},
        {"a page on another port of the host", "GET" + value + cookie + "Referer: http://127.0.0.1:8443/\r\n", false},
        {"HEAD, even typed", "HEAD" + value + cookie + "Sec-Fetch-Site: none\r\n", false},
    };
    struct Current {
        const char* page;
        const char* target;
        const char* command;
        const char* asksAgain;  // in the page that asks again by itself
        bool alsoWhenLooking;   // and whether a page shown to look asks again too
        const char* saysSo;     // and what says that it does; empty: nothing
    };
    const Current currents[] = {
        {"installation", "/install_progress.html", "get_progress", " do_ajax()\">", true, ""},
        {"releases", "/summary.html", "get_releases_list", "<meta http-equiv=\"refresh\" content=\"5\">", false,
         "This page will automatically refresh in a while."},
    };
    for (const Current& current : currents) {
        engine.answer("get_current_page", FakeEngine::document("ok", "", "<page id=\"" + std::string(current.page) + "\" />"));
        for (const Source& source : sources) {
            SCOPED_TRACE(std::string(source.what) + ": " + current.target);
            const size_t before = engine.requests().size();
            const std::string method = source.request.substr(0, source.request.find_first_of(" ?"));
            const std::string rest = source.request.substr(method.size());
            const bool valued = rest[0] == '?';
            const std::string answer = request(method + " " + current.target + (valued ? value : "") +
                                               rest.substr(valued ? value.size() : 0) + "\r\n");
            EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
            std::vector<std::string> asked;
            const std::vector<std::string> requests = engine.requests();
            for (size_t i = before; i < requests.size(); ++i)
                if (requests[i].find("<command value=\"" + std::string(current.command) + "\"") != std::string::npos)
                    asked.push_back(requests[i]);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].find("look_only=\"true\"") != std::string::npos, !source.acts) << asked[0];
            EXPECT_EQ(answer.find(current.asksAgain) != std::string::npos, source.acts || current.alsoWhenLooking)
                << answer;
            // A look that does not ask again says nothing of a refresh to come.
            if (*current.saysSo) {
                EXPECT_EQ(answer.find(current.saysSo) != std::string::npos, source.acts) << answer;
            }
            // The feed goes on from where the page's log ends.
            if (current.alsoWhenLooking) {
                EXPECT_NE(answer.find("var place = '5';"), std::string::npos) << answer;
            }
        }
    }
}

// The page that asks once says what its one click does, in the words of the wizard's own pages,
// and why it asks at all. The click does what the address asks for only where there is that to
// do; otherwise the button names the page where the engine then sends the browser: while a job
// is held, mostly the installation's progress.
TEST_F(LogCancelClear, ThePageThatAsksOnceSaysWhatItsButtonDoesAndWhy) {
    start({{"WEB_SECRET", secret}});
    const std::string id = login();
    const std::string why =
        "<p id=\"ask_once_why\">The installer asks because the address came without the mark that its own pages give "
        "every link and form: it cannot tell whether you opened it or a page of another site did.</p>";
    const std::string releases = "<page id=\"releases\" />";
    const std::string components = "<page id=\"components\" />";
    const std::string running = "<page id=\"installation\" job=\"running\" />";
    const std::string ended = "<page id=\"installation\" job=\"ended\" />";
    const std::string shown = "<page id=\"installation\" />";
    const std::string products = "Go on to: Install or Upgrade Corvane Products";
    const std::string progress = "Go on to: Installation progress";
    const std::string summary = "Go on to: Summary";
    struct Row {
        std::string engine;  // its answer to get_current_page
        const char* target;
        std::string button;
    };
    const Row rows[] = {
        // No job: each address to its own page, a stop to the current page.
        {releases, "/cancel.html", summary},
        {components, "/cancel.html", products},
        {releases, "/cancel.html?locale=de_DE", summary},
        {releases, "/clear.html", "Discard your choice of products and components"},
        {releases, "/summary.html?locale=de_DE", "Change the language to German"},
        {releases, "/iup.html?locale=zh_TW", "Change the language to Chinese TW"},
        {releases, "/iup.html", products},
        {releases, "/select_components.html", products},
        {releases, "/cp.html", products},
        {releases, "/update_components.html", "Go on to: Update Product Components"},
        {releases, "/add_components.html", "Go on to: Add Product Components"},
        // An installation that runs: its progress, but for the stop and the language.
        {running, "/cancel.html", "Stop the installation"},
        {running, "/cancel.html?locale=de_DE", "Stop the installation"},
        {running, "/summary.html?locale=de_DE", "Change the language to German"},
        {running, "/summary.html", progress},
        {running, "/iup.html", progress},
        {running, "/select_components.html", progress},
        {running, "/cp.html", progress},
        {running, "/update_components.html", progress},
        {running, "/add_components.html", progress},
        {running, "/clear.html", progress},
        // Ended, its end not shown yet: the release list shows it first.
        {ended, "/cancel.html", progress},
        {ended, "/summary.html", progress},
        {ended, "/iup.html", progress},
        {ended, "/select_components.html", products},
        {ended, "/update_components.html", progress},
        {ended, "/clear.html", progress},
        // Ended and shown: the release list ends the job; the other lists wait for that.
        {shown, "/cancel.html", summary},
        {shown, "/summary.html", summary},
        {shown, "/iup.html", products},
        {shown, "/cp.html", products},
        {shown, "/add_components.html", progress},
        {shown, "/clear.html", progress},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.engine + " " + row.target);
        engine.answer("get_current_page", FakeEngine::document("ok", "", row.engine));
        const std::string answer = withoutToken(request("GET " + std::string(row.target) +
                                                        " HTTP/1.0\r\nCookie: sessionID=" + id + "\r\n\r\n"));
        EXPECT_NE(answer.find("<button type=\"submit\" id=\"go_on\"><span>" + row.button + "</span></button>"),
                  std::string::npos)
            << answer;
        EXPECT_NE(answer.find(why), std::string::npos) << answer;
    }
}

TEST_F(LogCancelClear, LogAnswersWithoutALogAreEmpty) {
    engine.answer("get_log", FakeEngine::document("ok", "", "<other />"));
    engine.answer("get_log", FakeEngine::document("ok", "", "<log />"), 2);
    start({{"WEB_SECRET", secret}});
    const std::string id = login();
    EXPECT_EQ(get("/log.html", id), "");
    EXPECT_EQ(get("/log.html", id), "");
}

// An engine that cannot be reached: the log page tells why, cancel falls back to the summary
// page, clear refreshes as always.
TEST_F(LogCancelClear, EngineGone) {
    start({{"WEB_SECRET", secret}});
    const std::string id = login();
    engine.stop();

    const std::string log = get("/log.html", id);
    const std::string textHead = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
    ASSERT_EQ(log.rfind(textHead, 0), 0u) << log;
    const size_t body = log.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos) << log;
    EXPECT_EQ(log.compare(body + 4, 26, "Can't connect to backend: "), 0) << log;

    EXPECT_EQ(get("/cancel.html", id), "HTTP/1.1 303 See Other\r\nLocation: /summary.html?token=TOKEN\r\n\r\n");
    const std::string clear = get("/clear.html", id);
    EXPECT_EQ(clear.rfind("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", 0), 0u) << clear;
    EXPECT_NE(clear.find("<meta http-equiv=\"refresh\" content=\"0; url=/summary.html?token=TOKEN\">"), std::string::npos)
        << clear;
}

}  // namespace
