// The installation progress page in a real browser: headless Chromium loads it from
// prog_webserver with Debian's script framework, and polls the feed while the fake engine's
// "get_progress_delta" answers run through a scripted installation.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/utils.h"
#include "support/FakeEngine.h"
#include "support/TestUtil.h"
#include "webui/WebPageHarness.h"

namespace {

using testutil::FakeEngine;

// A progress answer of product "a" with console output written as the engine writes it.
std::string progressAnswer(const std::string& progress, const std::string& output, bool delta) {
    TiXmlElement console("console");
    console.InsertEndChild(TiXmlText(delta ? toQuotedHtmlString(output) : textToHtmlLines(output)));
    TiXmlPrinter printer;
    console.Accept(&printer);
    return FakeEngine::document("ok", "",
                                "<products><product id=\"a\" name=\"Tarnix\" action=\"install\" version=\"10.1\">" +
                                    progress + "</product></products>" + printer.Str());
}

class ProgressPageBrowser : public webpagetest::WebPageTest {};

TEST_F(ProgressPageBrowser, PollsUntilTheEnd) {
    // Package tools print "<" and "&" too: the first render shows them as text, as the updates do.
    engine.answer("get_progress", progressAnswer("<progress status=\"waiting\" percentage=\"0\"/>",
                                                 "Start <script>document.title='run'</script> & go\n", false));
    engine.answer("get_progress_delta", progressAnswer("<progress status=\"waiting\" percentage=\"0\"/>", "", true), 1);
    engine.answer("get_progress_delta",
                  progressAnswer("<progress status=\"in_progress\" percentage=\"40\"/>", "col1\tcol2\n", true), 2);
    engine.answer("get_progress_delta",
                  progressAnswer("<progress status=\"in_progress\" percentage=\"150\"/>", "<b>bold</b>\n", true), 3);
    engine.answer("get_progress_delta", progressAnswer("<progress status=\"completed\" percentage=\"100\"/>", "", true));

    const testutil::RunResult r =
        testutil::run({"/usr/bin/python3", std::string(VN_SOURCE_DIR) + "/tests/webui/browser/progress_page.py",
                       "http://127.0.0.1:" + std::to_string(webpagetest::port), cookie});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "successor at first: none\n"
              "changes: a_waiting style=block | a_waiting style=none | a_progress style=block | "
              "a_filled_part width=40% | a_empty_part width=60% | a_filled_part width=100% | a_empty_part width=0% | "
              "a_end_image_filled style=inline | a_progress style=none | a_ok style=block\n"
              "successor: block\n"
              "msg_success: block\n"
              "inactivity_note: block\n"
              "progress_indicator: none\n"
              "console: none\n"
              "error_note: none\n"
              "a_ok: block\n"
              "a_progress: none\n"
              "console text: \"Start <script>document.title='run'</script> & go\\ncol1\\tcol2\\n<b>bold</b>\\n\"\n"
              "console markup: \"Start &lt;script&gt;document.title='run'&lt;/script&gt; &amp; go<br>\\ncol1\\tcol2<br>\\n"
              "&lt;b&gt;bold&lt;/b&gt;<br>\\n\"\n"
              "severe: []\n");
}

// The web stop's waiting line, in every language, comes by the feed, which writes each blank as
// a no-break space: each screen line of it still ends where the console's box does, broken at
// its blanks (or, in the East Asian languages, between its characters).
TEST_F(ProgressPageBrowser, TheStopsWaitingLineFillsTheConsolesWidthInEveryLanguage) {
    const char* const locales[] = {"en_US", "de_DE", "fr_FR", "es_ES", "it_IT",
                                   "nl_NL", "ru_RU", "ja_JP", "zh_CN", "zh_TW"};
    std::string lines;
    for (const char* locale : locales) {
        std::string line = Messages::messages_rep(std::string(locale) + ".UTF-8").map.at("stop_waits_for_setup_web");
        for (const char* value : {"sh (pid 4242)", "VEMDO 3.0"}) line.replace(line.find("%s"), 2, value);
        lines += line + "\n";
    }
    engine.answer("get_progress", progressAnswer("<progress status=\"in_progress\" percentage=\"100\"/>",
                                                 "The installation is being stopped.\n", false));
    engine.answer("get_progress_delta",
                  progressAnswer("<progress status=\"in_progress\" percentage=\"100\"/>", lines, true), 1);
    engine.answer("get_progress_delta", progressAnswer("<progress status=\"stopped\" percentage=\"100\"/>", "", true));

    const size_t count = 1 + sizeof locales / sizeof locales[0];
    std::vector<std::string> argv{"/usr/bin/python3",
                                  std::string(VN_SOURCE_DIR) + "/tests/webui/browser/console_lines.py",
                                  "http://127.0.0.1:" + std::to_string(webpagetest::port), cookie,
                                  std::to_string(count)};
    if (const char* shots = ::getenv("VN_BROWSER_SHOTS")) argv.push_back(std::string(shots) + "/console-lines.png");
    const testutil::RunResult r = testutil::run(argv);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected;
    for (size_t n = 1; n <= count; ++n) expected += "line " + std::to_string(n) + ": fits\n";
    EXPECT_EQ(r.out, expected + "severe: []\n");
}

}  // namespace
