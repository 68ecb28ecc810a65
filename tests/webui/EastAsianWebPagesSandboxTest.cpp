// The web pages under the Japanese, "Chinese" and "Chinese TW" language choices: the pages stay
// well-formed, the cancel confirmations show two lines of the language, the group counter and
// the recommended product stand where the language's sentence puts them, and the self-upgrade
// link sits inside its note, in the page as the browser shows it after its scripts ran. One
// table of languages serves every check.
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

struct Language {
    const char* choice;  // the value of the language list
    const char* label;   // its label there
    std::string cancelAnyway;
    // The statement of each page's cancel confirmation; empty: only the question is checked.
    std::string selectStatement, updateStatement, addStatement, settingsStatement;
    std::string counterScript;
    // Pages whose cancel link the browser clicks, and what it reports.
    std::vector<std::string> cancelPages;
    std::string cancelReport;
    std::string betterVersions, selfUpgradeNote;
};

const Language japanese = {
    "ja_JP",
    "Japanese",
    "キャンセルしてよろしいですか?",
    "", "", "", "",
    "message = '(' + '' + selectedVal + ' 個（全 ' + totalVal + ' 個中） 選択済み' + ')';",
    {"/select_components.html", "/cp.html"},
    "counter: (3 個（全 10 個中） 選択済み)\n"
    "/select_components.html|製品インストールが終了しませんでした。\\nキャンセルしてよろしいですか?|stayed|left\n"
    "/cp.html|製品インストールが終了しませんでした。\\nキャンセルしてよろしいですか?|stayed|left\n",
    "/iup.html|Tarnix v.10.1 は VEMDO &lt;R&gt; v.3.0 があるとより良く動作します.<br>選択済み: VEMDO &lt;R&gt; v.2.0\n",
    "/summary.html|このページはまもなく自動的に再表示されます。<br>再表示されない場合は、この"
    "<a href=\"/\">リンク</a>をクリックして下さい.\n",
};

const Language simplifiedChinese = {
    "zh_CN",
    "Chinese",
    "仍要取消？",
    "产品安装未完成。", "更新组件未完成。", "添加组件未完成。", "产品安装未完成。",
    "message = '(' + '' + selectedVal + '/' + totalVal + '已选' + ')';",
    {"/select_components.html", "/add_components.html"},
    "counter: (3/10已选)\n"
    "/select_components.html|产品安装未完成。\\n仍要取消？|stayed|left\n"
    "/add_components.html|添加组件未完成。\\n仍要取消？|stayed|left\n",
    "/iup.html|Tarnix v.10.1与VEMDO &lt;R&gt; v.3.0搭配工作良好.<br>您已选择: VEMDO &lt;R&gt; v.2.0\n",
    "/summary.html|此页稍后会自动更新。<br>若遇到任何问题，请点击<a href=\"/\">链接</a>.\n",
};

const Language traditionalChinese = {
    "zh_TW",
    "Chinese TW",
    "仍要取消？",
    "產品安裝未完成。", "更新組件未完成。", "新增組件未完成。", "產品安裝未完成。",
    "message = '(' + '' + selectedVal + '/' + totalVal + '已選' + ')';",
    {"/select_components.html", "/add_components.html", "/update_components.html"},
    "counter: (3/10已選)\n"
    "/select_components.html|產品安裝未完成。\\n仍要取消？|stayed|left\n"
    "/add_components.html|新增組件未完成。\\n仍要取消？|stayed|left\n"
    "/update_components.html|更新組件未完成。\\n仍要取消？|stayed|left\n",
    "/iup.html|Tarnix v.10.1與VEMDO &lt;R&gt; v.3.0搭配工作良好.<br>您已選擇: VEMDO &lt;R&gt; v.2.0\n",
    "/summary.html|此頁稍後會自動更新。<br>若遇到任何問題，請按一下<a href=\"/\">連結</a>.\n",
};

void PrintTo(const Language* l, std::ostream* os) { *os << l->choice; }

class EastAsianWebPages : public webpagetest::WebPageTest, public ::testing::WithParamInterface<const Language*> {
protected:
    void SetUp() override {
        WebPageTest::SetUp();
        answerComponentTree();
        engine.answer("get_components_settings", golden("settings/answer-fields.xml"));
        get(std::string("/preferences.html?locale=") + GetParam()->choice);
    }

    // Headless Chromium on the pages, through one of the scripts of tests/webui/browser.
    std::string inTheBrowser(const char* script, const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"/usr/bin/python3", std::string(VN_SOURCE_DIR) + "/tests/webui/browser/" + script,
                                         "http://127.0.0.1:" + std::to_string(webpagetest::port), cookie};
        argv.insert(argv.end(), args.begin(), args.end());
        const testutil::RunResult r = testutil::run(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
};

TEST_P(EastAsianWebPages, ComponentPagesParseAndTheirScriptStringsHoldTheCounter) {
    const Language& l = *GetParam();
    const struct {
        const char* url;
        std::string statement;
    } pages[] = {{"/select_components.html", l.selectStatement},
                 {"/update_components.html", l.updateStatement},
                 {"/add_components.html", l.addStatement},
                 {"/cp.html", l.settingsStatement}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.url);
        const std::string page = get(p.url);
        ASSERT_EQ(page.rfind(htmlHead, 0), 0u) << page.substr(0, 300);
        TiXmlDocument doc;
        doc.Parse(page.c_str() + htmlHead.size(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_FALSE(doc.Error()) << doc.ErrorDesc() << " at row " << doc.ErrorRow() << ", column " << doc.ErrorCol();
        const std::string confirmation =
            (p.statement.empty() ? "" : "'" + p.statement) + "\\n" + l.cancelAnyway + "')";
        EXPECT_NE(page.find(confirmation), std::string::npos) << confirmation;
    }
    const std::string page = get("/select_components.html");
    EXPECT_NE(page.find(l.counterScript), std::string::npos);
}

// The choice is the language list's selected entry on the settings page.
TEST_P(EastAsianWebPages, LanguageListMarksTheChoice) {
    const Language& l = *GetParam();
    const std::string page = get("/preferences.html");
    EXPECT_NE(page.find(std::string("<option value=\"") + l.choice + "\" selected>" + l.label + "</option>"),
              std::string::npos);
    EXPECT_EQ(page.find("<option value=\"en_US\" selected>"), std::string::npos);
}

// A group with 3 of its 10 components selected; the cancel links ask on two lines, stay on
// "cancel" and leave on "OK".
TEST_P(EastAsianWebPages, CounterAndCancelDialogInTheBrowser) {
    engine.answer("get_components_list", golden("components/answer-ten.xml"));
    EXPECT_EQ(inTheBrowser("cancel_links.py", GetParam()->cancelPages), GetParam()->cancelReport);
}

// The recommended product and version stand where the item's sentence names them, the page's
// full stop after the whole sentence.
TEST_P(EastAsianWebPages, BetterVersionsNoticeInTheBrowser) {
    const std::string products = testutil::readFile(std::string(VN_FIXTURES_DIR) + "/webui/iup/products.xml");
    engine.answer("get_releases_list",
                  testutil::FakeEngine::document("warning", "",
                                       products +
                                           "<bestwith_info><product id=\"a\" description=\"Tarnix\" version=\"10.1\">"
                                           "<bestwith id=\"v\" description=\"VEMDO &lt;R&gt;\" version=\"3.0\" "
                                           "instead_of=\"2.0\"/></product></bestwith_info>"));
    EXPECT_EQ(inTheBrowser("page_parts.py", {"/iup.html", "div.msg-warning li"}), GetParam()->betterVersions);
}

// The link of the self-upgrade note stands inside the note's sentence.
TEST_P(EastAsianWebPages, SelfUpgradeNoteInTheBrowser) {
    engine.answer("get_releases_list", testutil::FakeEngine::document("prepare_self_upgrade"));
    EXPECT_EQ(inTheBrowser("page_parts.py", {"/summary.html", "p[style]"}), GetParam()->selfUpgradeNote);
}

INSTANTIATE_TEST_SUITE_P(Languages, EastAsianWebPages, ::testing::Values(&japanese, &simplifiedChinese, &traditionalChinese),
                         [](const ::testing::TestParamInfo<const Language*>& info) {
                             std::string name = info.param->choice;
                             name.erase(name.find('_'), 1);
                             return name;
                         });

}  // namespace
