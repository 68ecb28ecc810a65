// The page that asks before acting on an address typed into the browser, in headless Chromium
// (tests/webui/browser/ask_once_button.py): prog_webserver with the fake engine, the language
// chosen as the wizard's pages choose it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/FakeEngine.h"
#include "support/TestUtil.h"
#include "webui/WebPageHarness.h"

namespace askoncepagebrowsersandboxtest {

using testutil::FakeEngine;

const std::vector<std::string> locales = {"en_US", "de_DE", "fr_FR", "es_ES", "it_IT",
                                          "nl_NL", "ru_RU", "ja_JP", "zh_CN", "zh_TW"};

class AskOncePageBrowser : public webpagetest::WebPageTest {
protected:
    void SetUp() override {
        WebPageTest::SetUp();
        engine.answer("get_preferences", golden("preferences/get_preferences.xml"));
        const std::string done = FakeEngine::document(
            "ok", "",
            "<products><product id=\"a\" name=\"Tarnix\" action=\"install\" version=\"10.1\"><progress "
            "status=\"completed\" percentage=\"100\"/></product></products><console>Done</console>");
        engine.answer("get_progress", done);
        engine.answer("get_progress_delta", done);
    }

    // The script's lines for `targets` in every language, the engine standing at `page`.
    std::string run(const std::string& page, const std::vector<std::string>& targets) {
        engine.answer("get_current_page", FakeEngine::document("ok", "", page));
        const char* shots = std::getenv("VN_BROWSER_SHOTS");
        std::vector<std::string> argv{"/usr/bin/python3",
                                      std::string(VN_SOURCE_DIR) + "/tests/webui/browser/ask_once_button.py",
                                      "http://127.0.0.1:" + std::to_string(webpagetest::port), cookie,
                                      shots ? shots : "-"};
        argv.insert(argv.end(), locales.begin(), locales.end());
        argv.push_back("--");
        argv.insert(argv.end(), targets.begin(), targets.end());
        const testutil::RunResult r = testutil::run(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    // Each target in each language on its button, then the other pages' buttons as they were.
    static std::string onTheirButtons(const std::vector<std::string>& targets) {
        std::string out;
        for (const std::string& locale : locales)
            for (const std::string& target : targets) out += locale + " " + target + ": on its button\n";
        return out +
               "preferences button: 21px, 0px 12px 0px 12px, 0px none, btn_bg.gif, no-repeat, 11px, nowrap\n"
               "progress button: 21px, 0px 12px 0px 12px, 0px none, btn_bg.gif, no-repeat, 11px, nowrap\n"
               "severe: []\n";
    }
};

// Every kind of label the page has (the stop, the clear, the language, the page it goes on to),
// in every language: the whole label stands on the painted button, which stays in the page's
// column; the buttons of the other pages keep their look.
TEST_F(AskOncePageBrowser, EveryLabelStandsOnItsButtonInEveryLanguage) {
    // No job: the clear, the language, the pages the addresses name, the stop's current page.
    const std::vector<std::string> idle = {"/cancel.html",           "/clear.html",
                                           "/iup.html",              "/update_components.html",
                                           "/add_components.html",   "/summary.html?locale=zh_TW"};
    EXPECT_EQ(run("<page id=\"releases\" />", idle), onTheirButtons(idle));
    // An installation that runs: the stop, and its progress.
    const std::vector<std::string> installing = {"/cancel.html", "/summary.html"};
    EXPECT_EQ(run("<page id=\"installation\" job=\"running\" />", installing), onTheirButtons(installing));
}

}  // namespace askoncepagebrowsersandboxtest
