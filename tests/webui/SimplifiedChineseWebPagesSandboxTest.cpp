// The web pages under the "Chinese" language choice: the pages stay well-formed, the cancel
// confirmations show two Chinese lines, the group counter runs its numbers into the Chinese
// without blanks, and the recommended product stands inside the notice's sentence, in the page
// as the browser shows it after its scripts ran.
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

class SimplifiedChineseWebPages : public webpagetest::WebPageTest {
protected:
    void SetUp() override {
        WebPageTest::SetUp();
        answerComponentTree();
        engine.answer("get_components_settings", golden("settings/answer-fields.xml"));
        get("/preferences.html?locale=zh_CN");
    }

    std::string inTheBrowser(const std::vector<std::string>& args, const char* script) {
        std::vector<std::string> argv = {"/usr/bin/python3", std::string(VN_SOURCE_DIR) + "/tests/webui/browser/" + script,
                                         "http://127.0.0.1:" + std::to_string(webpagetest::port), cookie};
        argv.insert(argv.end(), args.begin(), args.end());
        const testutil::RunResult r = testutil::run(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
};

const std::string cancelAnyway = "仍要取消？";

TEST_F(SimplifiedChineseWebPages, ComponentPagesParseAndTheirScriptStringsHoldTheCounter) {
    const struct {
        const char* url;
        std::string statement;
    } pages[] = {{"/select_components.html", "产品安装未完成。"},
                 {"/update_components.html", "更新组件未完成。"},
                 {"/add_components.html", "添加组件未完成。"},
                 {"/cp.html", "产品安装未完成。"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.url);
        const std::string page = get(p.url);
        ASSERT_EQ(page.rfind(htmlHead, 0), 0u) << page.substr(0, 300);
        TiXmlDocument doc;
        doc.Parse(page.c_str() + htmlHead.size(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_FALSE(doc.Error()) << doc.ErrorDesc() << " at row " << doc.ErrorRow() << ", column " << doc.ErrorCol();
        EXPECT_NE(page.find("'" + p.statement + "\\n" + cancelAnyway + "')"), std::string::npos);
    }
    const std::string page = get("/select_components.html");
    EXPECT_NE(page.find("message = '(' + '' + selectedVal + '/' + totalVal + '已选' + ')';"), std::string::npos);
}

// A group with 3 of its 10 components selected; the add-components page's cancel link asks on
// two lines, stays on "cancel" and leaves on "OK".
TEST_F(SimplifiedChineseWebPages, CounterAndCancelDialogInTheBrowser) {
    engine.answer("get_components_list", golden("components/answer-ten.xml"));
    EXPECT_EQ(inTheBrowser({"/select_components.html", "/add_components.html"}, "cancel_links.py"),
              "counter: (3/10已选)\n"
              "/select_components.html|产品安装未完成。\\n" + cancelAnyway + "|stayed|left\n"
              "/add_components.html|添加组件未完成。\\n" + cancelAnyway + "|stayed|left\n");
}

// The recommended product and version stand between "与" and "搭配工作良好", the page's full
// stop after the whole sentence.
TEST_F(SimplifiedChineseWebPages, BetterVersionsNoticeInTheBrowser) {
    const std::string products = testutil::readFile(std::string(VN_FIXTURES_DIR) + "/webui/iup/products.xml");
    engine.answer("get_releases_list",
                  testutil::FakeEngine::document("warning", "",
                                       products +
                                           "<bestwith_info><product id=\"a\" description=\"Tarnix\" version=\"10.1\">"
                                           "<bestwith id=\"v\" description=\"VEMDO &lt;R&gt;\" version=\"3.0\" "
                                           "instead_of=\"2.0\"/></product></bestwith_info>"));
    EXPECT_EQ(inTheBrowser({"/iup.html", "div.msg-warning li"}, "page_parts.py"),
              "/iup.html|Tarnix v.10.1与VEMDO &lt;R&gt; v.3.0搭配工作良好.<br>您已选择: VEMDO &lt;R&gt; v.2.0\n");
}

}  // namespace
