// The web pages under the Japanese language choice: the pages stay well-formed, the cancel
// confirmations show two Japanese lines, and the values that a Japanese sentence places inside
// itself (the group counter's total, the recommended product, the self-upgrade link) stand
// there, in the page as the browser shows it after its scripts ran.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "common/Messages.h"
#include "support/FakeEngine.h"
#include "support/TestUtil.h"
#include "webui/PageBase.h"
#include "webui/WebPageHarness.h"

namespace {

using webpagetest::htmlHead;

class JapaneseWebPages : public webpagetest::WebPageTest {
protected:
    void SetUp() override {
        WebPageTest::SetUp();
        answerComponentTree();
        engine.answer("get_components_settings", golden("settings/answer-fields.xml"));
        get("/preferences.html?locale=ja_JP");
    }

    // Headless Chromium on the pages: "PAGE|HTML" per page and CSS selector.
    std::string inTheBrowser(const std::vector<std::string>& pagesAndSelectors) {
        std::vector<std::string> args = {"/usr/bin/python3",
                                         std::string(VN_SOURCE_DIR) + "/tests/webui/browser/page_parts.py",
                                         "http://127.0.0.1:" + std::to_string(webpagetest::port), cookie};
        args.insert(args.end(), pagesAndSelectors.begin(), pagesAndSelectors.end());
        const testutil::RunResult r = testutil::run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
};

const std::string notFinished = "製品インストールが終了しませんでした。";
const std::string cancelAnyway = "キャンセルしてよろしいですか?";

TEST_F(JapaneseWebPages, ComponentPagesParseAndTheirScriptStringsHoldTheCounter) {
    for (const char* url : {"/select_components.html", "/update_components.html", "/add_components.html", "/cp.html"}) {
        SCOPED_TRACE(url);
        const std::string page = get(url);
        ASSERT_EQ(page.rfind(htmlHead, 0), 0u) << page.substr(0, 300);
        TiXmlDocument doc;
        doc.Parse(page.c_str() + htmlHead.size(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_FALSE(doc.Error()) << doc.ErrorDesc() << " at row " << doc.ErrorRow() << ", column " << doc.ErrorCol();
        EXPECT_NE(page.find("\\n" + cancelAnyway + "')"), std::string::npos);
    }
    const std::string page = get("/select_components.html");
    EXPECT_NE(page.find("message = '(' + '' + selectedVal + ' 個（全 ' + totalVal + ' 個中） 選択済み' + ')';"),
              std::string::npos);
}

// A group with 3 of its 10 components selected: the total stands inside the sentence. The
// cancel link of the settings page asks on two lines.
TEST_F(JapaneseWebPages, CounterAndCancelDialogInTheBrowser) {
    engine.answer("get_components_list", golden("components/answer-ten.xml"));
    const testutil::RunResult r = testutil::run(
        {"/usr/bin/python3", std::string(VN_SOURCE_DIR) + "/tests/webui/browser/cancel_links.py",
         "http://127.0.0.1:" + std::to_string(webpagetest::port), cookie, "/select_components.html", "/cp.html"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "counter: (3 個（全 10 個中） 選択済み)\n"
                     "/select_components.html|" + notFinished + "\\n" + cancelAnyway + "|stayed|left\n"
                     "/cp.html|" + notFinished + "\\n" + cancelAnyway + "|stayed|left\n");
}

// The recommended product and version stand after "は", inside the sentence of the item.
TEST_F(JapaneseWebPages, BetterVersionsNoticeInTheBrowser) {
    const std::string products = testutil::readFile(std::string(VN_FIXTURES_DIR) + "/webui/iup/products.xml");
    engine.answer("get_releases_list",
                  testutil::FakeEngine::document("warning", "",
                                       products +
                                           "<bestwith_info><product id=\"a\" description=\"Tarnix\" version=\"10.1\">"
                                           "<bestwith id=\"v\" description=\"VEMDO &lt;R&gt;\" version=\"3.0\" "
                                           "instead_of=\"2.0\"/></product></bestwith_info>"));
    EXPECT_EQ(inTheBrowser({"/iup.html", "div.msg-warning li"}),
              "/iup.html|Tarnix v.10.1 は VEMDO &lt;R&gt; v.3.0 があるとより良く動作します.<br>選択済み: VEMDO &lt;R&gt; v.2.0\n");
}

// The link of the self-upgrade note stands between "この" and the request to follow it.
TEST_F(JapaneseWebPages, SelfUpgradeNoteInTheBrowser) {
    engine.answer("get_releases_list", testutil::FakeEngine::document("prepare_self_upgrade"));
    EXPECT_EQ(inTheBrowser({"/summary.html", "p[style]"}),
              "/summary.html|このページはまもなく自動的に再表示されます。<br>再表示されない場合は、この"
              "<a href=\"/\">リンク</a>をクリックして下さい.\n");
}

}  // namespace
