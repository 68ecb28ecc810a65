// The component selection pages and the component settings page over HTTP: what each page
// asks the engine, the form it shows, and the request its POST makes of the form.
#include <gtest/gtest.h>

#include <string>

#include "support/FakeEngine.h"
#include "webui/WebPageHarness.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace componentpagessandboxtest {

using testutil::FakeEngine;
using webpagetest::htmlHead;

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

bool contains(const std::string& page, const std::string& part) { return page.find(part) != std::string::npos; }

class ComponentPages : public webpagetest::WebPageTest {
protected:
    void SetUp() override {
        WebPageTest::SetUp();
        answerComponentTree();
    }
};

TEST_F(ComponentPages, EachModeAsksItsCommandAndShowsItsFrame) {
    const struct {
        const char* url;
        const char* command;
        const char* header;
        const char* back;
        const char* caption;
        const char* confirm;
    } cases[] = {
        {"/select_components.html", "get_components_list", "install_upgrade_product", "inline",
         "Select the components you want to install or update.", "Product installation was not finished.\\nCancel anyway?"},
        {"/update_components.html", "get_components_for_update", "update_components", "none",
         "Below is a list of components for which updates are available.",
         "Updating of components was not finished.\\nCancel anyway?"},
        {"/add_components.html", "get_components_for_update", "add_remove_components", "none",
         "Select the components that you want to add.", "Addition of components was not finished.\\nCancel anyway?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::string page = get(c.url);
        ASSERT_EQ(page.rfind(htmlHead, 0), 0u) << page.substr(0, 300);
        EXPECT_EQ(lastRequest(c.command), declaration + "\n<request>  <command value=\"" + c.command + "\" /></request>");
        EXPECT_TRUE(contains(page, std::string("<div id=\"header\" class=\"") + c.header + "\">"));
        EXPECT_TRUE(contains(page, std::string("style=\"display: ") + c.back + "\">&lt; Back</button>"));
        EXPECT_TRUE(contains(page, std::string("<p>") + c.caption));
        EXPECT_TRUE(contains(page, std::string("onclick=\"return confirm('") + c.confirm + "')\""));
        EXPECT_TRUE(contains(page, "<button type=\"submit\" id=\"continue_button\" >"));
        EXPECT_TRUE(contains(page, "<input type=\"hidden\" name=\"product_list\" value=\"tarnix mardell\" />"));
        EXPECT_TRUE(contains(page, "<div class=\"sh-box show\">"));
    }
}

TEST_F(ComponentPages, TheSelectionGoesToTheEngineAsOneRequest) {
    engine.answer("component_selection", FakeEngine::document("ok"));
    const std::string answer = post("/select_components.html",
                                    "product_list=p1+p2&p1_components=a+b+&p1_a=true&p1_altcomponents=g+&p1_g=c2");
    EXPECT_EQ(answer.rfind("HTTP/1.1 303 See Other\r\nLocation: /", 0), 0u) << answer;
    EXPECT_EQ(lastRequest("component_selection"),
              declaration +
                  "<request><command value=\"component_selection\" /><products><product id=\"p1\"><components>"
                  "<component id=\"a\" selected=\"true\" /><component id=\"c2\" selected=\"true\" /></components>"
                  "</product><product id=\"p2\"><components /></product></products></request>\n");
    for (const std::string& c : commands()) EXPECT_NE(c, "get_components_list");
}

TEST_F(ComponentPages, ALongComponentListArrivesWhole) {
    engine.answer("component_selection", FakeEngine::document("ok"));
    std::string list;
    std::string checked;
    std::string expected;
    for (int i = 0; i < 600; ++i) {
        const std::string id = "c" + std::to_string(i);
        list += id + "+";
        checked += "&p_" + id + "=true";
        expected += "<component id=\"" + id + "\" selected=\"true\" />";
    }
    ASSERT_GT(list.size(), 2045u);
    post("/update_components.html", "product_list=p&p_components=" + list + checked);
    EXPECT_EQ(lastRequest("component_selection"),
              declaration + "<request><command value=\"component_selection\" /><products><product id=\"p\"><components>" +
                  expected + "</components></product></products></request>\n");
}

TEST_F(ComponentPages, ADependencyWarningShowsTheNoticeAboveTheButtons) {
    engine.answer("component_selection",
                  FakeEngine::document("warning", "",
                                       "<dependencies_info><component description=\"Web mail\"><requires "
                                       "description=\"Base of Tarnix\" /><requires description=\"SSL\" /></component>"
                                       "</dependencies_info><products><product id=\"p\" name=\"P\"><components><component "
                                       "id=\"a\"><description>A</description></component></components></product></products>"));
    const std::string page = post("/select_components.html", "product_list=p&p_components=a+&p_a=true");
    ASSERT_EQ(page.rfind(htmlHead, 0), 0u) << page.substr(0, 300);
    const size_t notice = page.find("<li>For Web mail: Base of Tarnix, SSL</li>");
    ASSERT_NE(notice, std::string::npos) << page;
    EXPECT_LT(page.find("id=\"p_a\""), notice);
    EXPECT_LT(notice, page.find("id=\"continue_button\""));
}

TEST_F(ComponentPages, AnEngineThatIsGoneLeavesNothingToSubmit) {
    engine.stop();
    const std::string page = get("/select_components.html");
    ASSERT_EQ(page.rfind(htmlHead, 0), 0u) << page.substr(0, 300);
    EXPECT_TRUE(contains(page, "<div class=\"msg-error\">"));
    EXPECT_TRUE(contains(page, "<button type=\"submit\" id=\"continue_button\" disabled>"));
    EXPECT_TRUE(contains(page, "<p></p>"));
    EXPECT_FALSE(contains(page, "sh-box"));
}

class ComponentSettingsPage : public webpagetest::WebPageTest {
protected:
    void SetUp() override {
        WebPageTest::SetUp();
        engine.answer("get_components_settings", golden("settings/answer-fields.xml"));
    }
};

TEST_F(ComponentSettingsPage, TheFormOfTheEngineSettings) {
    const std::string page = get("/cp.html");
    ASSERT_EQ(page.rfind(htmlHead, 0), 0u) << page.substr(0, 300);
    EXPECT_EQ(lastRequest("get_components_settings"),
              declaration + "\n<request>  <command value=\"get_components_settings\" /></request>");
    EXPECT_LT(page.find("<h3>Tarnix</h3>"), page.find("<h3>Mardell</h3>"));
    EXPECT_TRUE(contains(page, "<input type=\"hidden\" name=\"product_list\" value=\"tarnix mardell nosettings \" />"));
    EXPECT_TRUE(contains(page, "<p>Some components selected for installation or upgrade require"));
    EXPECT_TRUE(contains(page, "<span class=\"all-required\">All fields are required</span>"));
    EXPECT_TRUE(contains(page, "<button type=\"submit\" >"));
    EXPECT_TRUE(contains(page, "onclick=\"return confirm('Product installation was not finished.\\nCancel anyway?')\""));
    EXPECT_FALSE(contains(page, "msg-warning"));
    EXPECT_FALSE(contains(page, "msg-error"));
}

TEST_F(ComponentSettingsPage, PostedValuesGoToTheEngineAsXml) {
    engine.answer("set_component_params", FakeEngine::document("ok"));
    const struct {
        const char* body;
        const char* products;
    } cases[] = {
        {"x=1", "<products />"},
        {"product_list=p+q+&p_parameters=a+b+c+&p_a=a%26b%3C%22c&p_c=3&q_parameters=",
         "<products><product id=\"p\"><settings><setting id=\"a\" value='a&amp;b&lt;&quot;c' /><setting id=\"b\" "
         "value=\"\" /><setting id=\"c\" value=\"3\" /></settings></product><product id=\"q\"><settings /></product>"
         "</products>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string answer = post("/cp.html", c.body);
        EXPECT_EQ(answer.rfind("HTTP/1.1 303 See Other\r\nLocation: /", 0), 0u) << answer;
        EXPECT_EQ(lastRequest("set_component_params"),
                  declaration + "<request><command value=\"set_component_params\" />" + c.products + "</request>\n");
    }
}

TEST_F(ComponentSettingsPage, RejectedValuesComeBackMarked) {
    engine.answer("set_component_params", golden("answers/settings-set.xml"));
    const std::string page = post("/cp.html", "product_list=tarnix&tarnix_parameters=max_upload&tarnix_max_upload=5x");
    ASSERT_EQ(page.rfind(htmlHead, 0), 0u) << page.substr(0, 300);
    EXPECT_TRUE(contains(page, "    <div class=\"msg-warning\">Some fields are empty or contain improper values. Please "
                               "specify the required information.</div>\n"));
    EXPECT_TRUE(contains(page, "        <div class=\"label form-error\">\n          <span class=\"field-name\">Upload</span>\n"
                               "          <span class=\"field-value\"><input class=\"input-text\" type=\"text\" "
                               "name=\"tarnix_max_upload\" id=\"tarnix_max_upload\" value=\"5x\" /></span>\n"));
    EXPECT_TRUE(contains(page, "<div class=\"form-error-description\">Specify a number of megabytes.</div>"));
}

TEST_F(ComponentSettingsPage, AnswersThatShowNoForm) {
    engine.answer("get_components_settings",
                  FakeEngine::document("ok", "", "<products><product id=\"a\" name=\"A\" /><product id=\"b\" /></products>"));
    const std::string noName = get("/cp.html");
    EXPECT_TRUE(contains(noName, "Bad response from backend: product name is missing.")) << noName;
    EXPECT_FALSE(contains(noName, "<h3>A</h3>"));
    EXPECT_FALSE(contains(noName, "form-selection"));

    engine.answer("get_components_settings", FakeEngine::document("warning", "error_message=\"w\"", "<products />"));
    const std::string warning = get("/cp.html");
    EXPECT_FALSE(contains(warning, "msg-warning")) << warning;
    EXPECT_TRUE(contains(warning, "<button type=\"submit\" >"));

    engine.stop();
    const std::string gone = get("/cp.html");
    EXPECT_TRUE(contains(gone, "    <div class=\"msg-error\">")) << gone;
    EXPECT_TRUE(contains(gone, "<button type=\"submit\" disabled>"));
    EXPECT_TRUE(contains(gone, "<p></p>"));
    EXPECT_TRUE(contains(gone, "<span class=\"all-required\"></span>"));
}

}  // namespace componentpagessandboxtest
