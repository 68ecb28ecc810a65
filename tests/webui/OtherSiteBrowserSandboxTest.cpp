// Another site's page against the logged-in wizard in headless Chromium, the wizard named by a
// host name: over plain HTTP the browser then tells nothing of where a request comes from.
// prog_webserver serves the pages, the fake engine counts what reaches it.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/FakeEngine.h"
#include "support/TestUtil.h"
#include "webui/HttpdHarness.h"
#include "webui/WebPageHarness.h"

namespace othersitebrowsersandboxtest {

using testutil::FakeEngine;

const std::string hostName = "wizard-host.test";

class OtherSiteBrowser : public webpagetest::WebPageTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The name stands for this host, as the host's own name does where the program runs.
        testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
        testutil::writeFile("/etc/hosts", "127.0.0.1 localhost " + hostName + "\n");
        engine.answer("get_current_page", FakeEngine::document("ok", "", "<page id=\"releases\" />"));
        for (const char* command : {"set_locale", "cancel", "clear", "set_preferences"})
            engine.answer(command, FakeEngine::document("ok"));
        engine.answer("get_releases_list", FakeEngine::document("ok", "", "<products />"));
        engine.answer("get_preferences", golden("preferences/get_preferences.xml"));
        // No installation runs: the progress and its feed send the browser to the current page.
        engine.answer("get_progress", FakeEngine::document("bad_page"));
        engine.answer("get_progress_delta", FakeEngine::document("bad_page"));
        if (tls()) certificate = httpdtest::makePem(keys);
        start();
        // The secret's login, as the browser the program opens does: the cookie.
        const testutil::RunResult r = testutil::run({"/usr/bin/curl", "-k", "-s", "-S", "-i",
                                                     base127() + "/?secret=" + webpagetest::secret});
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, std::regex("Set-Cookie: sessionID=([a-z]+)"))) << r.out << r.err;
        cookie = m[1];
    }
    bool tls() const { return GetParam(); }
    std::string scheme() const { return tls() ? "https" : "http"; }
    std::string base127() const { return scheme() + "://127.0.0.1:" + std::to_string(webpagetest::port); }

    // The locales of the engine's set_locale requests, in order.
    std::vector<std::string> locales() const {
        std::vector<std::string> out;
        for (const std::string& r : engine.requests()) {
            std::smatch m;
            if (std::regex_search(r, m, std::regex("<locale name=\"([^\"]*)\""))) out.push_back(m[1].str());
        }
        return out;
    }
    size_t count(const std::string& command) const {
        size_t n = 0;
        for (const std::string& c : commands()) n += c == command;
        return n;
    }
    // The requests of `command` that did not ask only to look.
    size_t acting(const std::string& command) const {
        size_t n = 0;
        for (const std::string& r : engine.requests())
            n += r.find("<command value=\"" + command + "\"") != std::string::npos &&
                 r.find("look_only=\"true\"") == std::string::npos;
        return n;
    }

    testutil::TempDir keys;
};

// Pictures, forms and popups of a page on another port of the same host change nothing and
// take nothing of the feed: the language stays, nothing is stopped or cleared, the engine's
// progress is asked for only to look (no installation runs: the progress page and its feed
// send the browser to the current page). The administrator's own clicks act; the stop typed
// into the address bar asks once, and its one click stops.
TEST_P(OtherSiteBrowser, AnotherPortChangesNothingAndTheAdministratorsClicksAct) {
    const std::string base = scheme() + "://" + hostName + ":" + std::to_string(webpagetest::port);
    const testutil::RunResult r = testutil::run(
        {"/usr/bin/python3", std::string(VN_SOURCE_DIR) + "/tests/webui/browser/other_site.py", base, cookie});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // Over TLS the browser says where each request comes from: each is sent to the current
    // page, which it only looks at, as before. Over plain HTTP it says nothing: the form sent
    // by GET meets the page that asks once; a posted form still names its origin; the progress
    // page and its feed only look, and without an installation send to the current page.
    const std::string windows =
        tls() ? "window /summary.html: page (opener none)\n"
                "window /summary.html: page (opener none)\n"
                "window /summary.html: page (opener none)\n"
                "window /summary.html: page (opener none)\n"
              : "window /clear.html: asks once (opener none)\n"
                "window /summary.html: page (opener none)\n"
                "window /summary.html: page (opener none)\n"
                "window /summary.html: page (opener none)\n";
    EXPECT_EQ(r.out, "pictures: answered\n" + windows +
                         "typed address: /summary.html, page\n"
                         "after saving: /summary.html, page, heading Corvane-Produkte installieren und aktualisieren\n"
                         "typed stop: /cancel.html, asks once\n"
                         "after the click: /summary.html, page\n");
    EXPECT_EQ(locales(), std::vector<std::string>{"de_DE"});
    EXPECT_EQ(count("cancel"), 1u);
    EXPECT_EQ(count("clear"), 0u);
    EXPECT_EQ(acting("get_progress"), 0u);
    EXPECT_EQ(acting("get_progress_delta"), 0u);
    EXPECT_EQ(count("set_preferences"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Schemes, OtherSiteBrowser, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tls" : "PlainHttp"; });

}  // namespace othersitebrowsersandboxtest
