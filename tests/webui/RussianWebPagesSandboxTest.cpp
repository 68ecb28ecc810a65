// The pages under the Russian language choice: the summary's notice for a host without products
// keeps its markup live and shows the host's description escaped; in headless Chromium the group
// counter and the cancel confirmations read Russian.
#include <gtest/gtest.h>

#include <string>

#include "support/TestUtil.h"
#include "webui/WebPageHarness.h"

namespace {

using webpagetest::htmlHead;

class RussianWebPages : public webpagetest::WebPageTest {
protected:
    void SetUp() override {
        // A vendor name that is markup, as the override options can give it.
        serverEnvironment = {{"VN_OVERRIDE_OS_NAME", "Linux"},
                             {"VN_OVERRIDE_OS_VENDOR", "<b>&Co"},
                             {"VN_OVERRIDE_OS_VERSION", "1.0"},
                             {"VN_OVERRIDE_OS_ARCH", "x86_64"}};
        WebPageTest::SetUp();
    }
};

TEST_F(RussianWebPages, NoProductsNoticeEscapesTheSystemAndKeepsItsMarkup) {
    engine.answer("get_releases_list", testutil::FakeEngine::document("ok", "", "<other /><products />"));
    const std::string page = get("/summary.html?locale=ru_RU");
    ASSERT_EQ(page.rfind(htmlHead, 0), 0u) << page.substr(0, 300);
    const std::string head = "Выбранный источник не содержит продуктов<br> для вашей операционной системы (";
    const size_t at = page.find(head);
    ASSERT_NE(at, std::string::npos) << page;
    const size_t close = page.find(").<br><br>Вы можете проверить <a href=\"preferences.html\">другой источник</a>.<br>", at);
    ASSERT_NE(close, std::string::npos) << page.substr(at);
    const std::string system = page.substr(at + head.size(), close - at - head.size());
    EXPECT_EQ(system.find("&lt;b&gt;&amp;Co Linux 1.0 x86_64"), 0u) << system;
    EXPECT_EQ(page.find("<b>&Co"), std::string::npos);
    // The page title keeps the English name.
    EXPECT_NE(page.find("Corvane Products Installer"), std::string::npos);
}

// The counter of a group with 3 of its 10 components selected on the install-or-upgrade page
// (the add page lists the components not installed), and each cancel link: the dialog
// shows the two Russian lines; cancelling keeps the page, accepting follows the link.
TEST_F(RussianWebPages, CounterAndCancelLinksInTheBrowser) {
    answerComponentTree("components/answer-group-3-of-10.xml");
    engine.answer("get_components_settings", golden("settings/answer-fields.xml"));
    get("/preferences.html?locale=ru_RU");
    const testutil::RunResult r = testutil::run(
        {"/usr/bin/python3", std::string(VN_SOURCE_DIR) + "/tests/webui/browser/cancel_links.py",
         "http://127.0.0.1:" + std::to_string(webpagetest::port), cookie, "/select_components.html",
         "/add_components.html", "/update_components.html", "/cp.html"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "counter: (3 из 10 выбрано)\n"
              "/select_components.html|Установка продукта не завершена.\\nОтменить операцию?|stayed|left\n"
              "/add_components.html|Добавление компонентов еще не завершено.\\nОтменить операцию?|stayed|left\n"
              "/update_components.html|Обновление компонентов еще не завершено.\\nОтменить операцию?|stayed|left\n"
              "/cp.html|Установка продукта не завершена.\\nОтменить операцию?|stayed|left\n");
}

}  // namespace
