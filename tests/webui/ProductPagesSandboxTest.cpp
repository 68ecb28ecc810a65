// The product selection page, the progress page, the progress feed and the product icons over
// HTTP from prog_webserver, with the fake engine's canned answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/base64.h"
#include "common/utils.h"
#include "support/FakeEngine.h"
#include "support/RawHttpClient.h"
#include "support/TestUtil.h"
#include "webui/PageVariablesGolden.h"
#include "webui/WebPageHarness.h"
#include "webui/percentagePage.h"

namespace {

using testutil::FakeEngine;
using webpagetest::htmlHead;

const std::string redirectToSummary = "HTTP/1.1 303 See Other\r\nLocation: /summary.html?token=TOKEN\r\n\r\n";
const std::string gifHead = "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nContent-length: ";

std::string resource(const std::string& name) {
    return testutil::readFile(std::string(VN_SOURCE_DIR) + "/src/webui/resources/" + name);
}

std::string gifAnswer(const std::string& bytes) { return gifHead + std::to_string(bytes.size()) + "\r\n\r\n" + bytes; }

std::string iconAnswer(const std::string& bytes) {
    return FakeEngine::document(
        "ok", "",
        "<data encoding=\"base64\">" +
            base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) + "</data>");
}

class ProductPages : public webpagetest::WebPageTest {
protected:
    // A request without a session cookie.
    std::string anonymous(const std::string& target) {
        rawhttp::RawHttpClient client("127.0.0.1", webpagetest::port);
        client.send("GET " + target + " HTTP/1.0\r\n\r\n");
        return client.readToClose();
    }
};

TEST_F(ProductPages, IconsWithoutIdOrFromAFailingEngineAreTheDefaults) {
    const std::string enabled = resource("images/icon_default_product.gif");
    const std::string disabled = resource("images/icon_default_product_disabled.gif");
    ASSERT_EQ(enabled.size(), 1586u);
    ASSERT_EQ(disabled.size(), 764u);
    engine.answer("get_product_icon", FakeEngine::document("error", "error_message=\"A URL for a product icon is "
                                                                    "not defined.\""));
    engine.answer("get_product_icon", FakeEngine::document("warning", "", "<data>R0lG</data>"), 2);
    engine.answer("get_product_icon", FakeEngine::document("ok", "", "<data encoding=\"base64\"></data>"), 3);
    engine.answer("get_product_icon", FakeEngine::document("ok", "", "<data>Q</data>"), 4);
    engine.answer("get_product_icon", FakeEngine::document("ok"), 5);
    engine.answer("get_product_icon", FakeEngine::document("bad_page"), 6);
    EXPECT_EQ(anonymous("/get_enabled_product_icon"), gifAnswer(enabled));
    EXPECT_EQ(anonymous("/get_disabled_product_icon?prod_id="), gifAnswer(disabled));
    EXPECT_EQ(anonymous("/get_disabled_product_icon?other=x"), gifAnswer(disabled));
    EXPECT_TRUE(commands().empty() || commands().back() != "get_product_icon");
    // error, another status, no text, nothing decoded, no element, bad_page
    for (int call = 1; call <= 6; ++call)
        EXPECT_EQ(anonymous(call % 2 ? "/get_enabled_product_icon?prod_id=x" : "/get_disabled_product_icon?prod_id=x"),
                  gifAnswer(call % 2 ? enabled : disabled))
            << "answer " << call;
}

TEST_F(ProductPages, IconFromTheEngine) {
    const std::string picture = resource("images/corvane.gif");
    engine.answer("get_product_icon", iconAnswer(picture));
    EXPECT_EQ(anonymous("/get_enabled_product_icon?prod_id=tar%20nix%26co"), gifAnswer(picture));
    EXPECT_EQ(lastRequest("get_product_icon"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><request><command "
              "value=\"get_product_icon\" prod_id=\"tar nix&amp;co\" enabled=\"true\" /></request>");
    get("/get_disabled_product_icon?prod_id=v");
    EXPECT_NE(lastRequest("get_product_icon").find("prod_id=\"v\" enabled=\"false\""), std::string::npos);
}

// A picture larger than the output space cannot follow its head: the default answers.
TEST_F(ProductPages, IconLargerThanTheOutputSpaceIsTheDefault) {
    engine.answer("get_product_icon", iconAnswer(std::string(1100000, 'G')));
    EXPECT_EQ(anonymous("/get_enabled_product_icon?prod_id=big"), gifAnswer(resource("images/icon_default_product.gif")));
}

TEST_F(ProductPages, SelectionFormGoesToTheEngine) {
    engine.answer("product_selection", FakeEngine::document("ok"));
    EXPECT_EQ(post("/iup.html", "selected_products=a+b&rel_a=r1&itypes_a=Full&preview_a=TRUE&rel_b="),
              redirectToSummary);
    EXPECT_EQ(lastRequest("product_selection"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><request><command "
              "value=\"product_selection\" /><products><product id=\"a\" release_id=\"r1\" installation_type=\"Full\" "
              "customize=\"false\" /></products></request>\n");
}

TEST_F(ProductPages, SelectionPages) {
    struct Case {
        const char* what;
        std::string answer;
        const char* golden;
    };
    const std::string products = testutil::readFile(goldens::fixture("iup/products.xml"));
    const Case cases[] = {
        {"an installed and a new product", FakeEngine::document("ok", "", products), "iup/two_products.html"},
        {"a warning with the better-versions notice",
         FakeEngine::document("warning", "",
                              products +
                                  "<bestwith_info><product id=\"a\" description=\"Tarnix\" version=\"10.1\"><bestwith "
                                  "id=\"v\" description=\"VEMDO\" version=\"3.0\" instead_of=\"2.0\"/></product>"
                                  "</bestwith_info><warning>Mirror &lt;slow&gt;</warning>"),
         "iup/warning.html"},
        {"every product installed",
         FakeEngine::document("ok", "",
                              "<products><product name=\"T\" id=\"t\" current_version=\"2.0\"><releases><release "
                              "id=\"1\" version=\"1.0\"/><release id=\"2\" version=\"2.0\"/></releases></product>"
                              "</products>"),
         "iup/all_installed.html"},
        {"the engine fails", FakeEngine::document("error", "error_message=\"No &lt;catalogue&gt;\""), "iup/error.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.answer("get_releases_list", c.answer);
        const std::string page = get("/iup.html");
        if (const char* update = std::getenv("VN_UPDATE_GOLDENS"))
            if (std::string(update) == "1") testutil::writeFile(goldens::fixture(c.golden), page.substr(htmlHead.size()));
        EXPECT_EQ(page, htmlHead + golden(c.golden));
    }
    EXPECT_EQ(lastRequest("get_releases_list"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<request>  <command "
              "value=\"get_releases_list\" /></request>");
}

// The engine's notices (what the last catalogue load did with a set-up an earlier run left, a
// stop of the installation before it) come as several warnings: the page shows each, escaped,
// in its warning box, also when it lists no product, where the box then ends with why.
TEST_F(ProductPages, EveryNoticeOfTheEngineIsShown) {
    struct Case {
        const char* what;
        std::string products;
        // What the notices add to the page as it is without them.
        std::string added;
    };
    const std::string notices = "<warning>The installation was stopped.</warning><warning>The set-up of "
                                "Caf&lt;&#xE9;&gt; 1.0 is done.</warning>";
    const std::string shown = "The installation was stopped.<br />The set-up of Caf&lt;\xC3\xA9&gt; 1.0 is done.";
    const Case cases[] = {
        {"products to offer", testutil::readFile(goldens::fixture("iup/products.xml")),
         "    <div class=\"msg-warning\">" + shown + "</div>\n"},
        {"no product", "<products />", shown + "<br />"},
        {"every product installed",
         "<products><product name=\"T\" id=\"t\" current_version=\"2.0\"><releases><release id=\"2\" "
         "version=\"2.0\"/></releases></product></products>",
         shown + "<br />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.answer("get_releases_list", FakeEngine::document("ok", "", c.products));
        const std::string plain = get("/iup.html");
        engine.answer("get_releases_list", FakeEngine::document("warning", "", c.products + notices));
        std::string page = get("/iup.html");
        const size_t at = page.find(c.added);
        if (at == std::string::npos) {
            ADD_FAILURE() << "not on the page: " << c.added << "\n" << page;
            continue;
        }
        page.erase(at, c.added.size());
        EXPECT_EQ(page, plain);
    }
}

// Releases the engine could not offer (their descriptions unreadable: the source went away)
// leave products without a row: the page says why, and not that the products are up to date,
// which it still says when only other notices come with the rows it lacks.
TEST_F(ProductPages, ReleasesThatCannotBeOfferedAreWhyAProductHasNoRow) {
    const std::string leftOut =
        "<warning release_id=\"vemdo-2.0\">The release VEMDO 2.0 cannot be offered, as its description cannot be "
        "read: The file /media/&lt;src&gt;/build.inf3 was not found.</warning>";
    const std::string leftOutShown = "The release VEMDO 2.0 cannot be offered, as its description cannot be read: The "
                                     "file /media/&lt;src&gt;/build.inf3 was not found.";
    const std::string upToDate = Messages::getMessage("web_products_allready_installed");
    const std::string installedTarnix =
        "<product name=\"Tarnix\" id=\"tarnix\" current_version=\"10.1\"><releases><release id=\"tarnix-10.1\" "
        "version=\"10.1\"/></releases></product>";
    const std::string newVemdo = "<product name=\"VEMDO\" id=\"vemdo\"><releases /></product>";
    const struct {
        const char* what;
        std::string answer;
        std::string box;
    } cases[] = {
        {"a new product without its release",
         FakeEngine::document("warning", "", "<products>" + newVemdo + "</products>" + leftOut), leftOutShown},
        {"beside an installed product that is up to date",
         FakeEngine::document("warning", "", "<products>" + installedTarnix + newVemdo + "</products>" + leftOut),
         leftOutShown},
        {"with the notice of a stopped installation",
         FakeEngine::document("warning", "",
                              "<products>" + installedTarnix + newVemdo + "</products><warning>Stopped.</warning>" +
                                  leftOut),
         "Stopped.<br />" + leftOutShown},
        {"another notice only",
         FakeEngine::document("warning", "", "<products>" + installedTarnix + "</products><warning>Stopped.</warning>"),
         "Stopped.<br />" + upToDate},
        {"beside a product offered",
         FakeEngine::document("warning", "",
                              testutil::readFile(goldens::fixture("iup/products.xml")) + leftOut),
         leftOutShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.answer("get_releases_list", c.answer);
        const std::string page = get("/iup.html");
        EXPECT_NE(page.find("    <div class=\"msg-warning\">" + c.box + "</div>\n"), std::string::npos) << page;
    }
}

// The engine refuses a selection (a source it cannot use, say): the page shows why, offers the
// products again from a new release list, and shows that list's notices as a GET does; the
// engine sends each notice once.
TEST_F(ProductPages, ARefusedSelectionShowsTheNoticesOfTheListItAsksFor) {
    const std::string products = testutil::readFile(goldens::fixture("iup/products.xml"));
    engine.answer("product_selection", FakeEngine::document("error", "error_message=\"No &lt;key&gt;\""));
    engine.answer("get_releases_list",
                  FakeEngine::document("warning", "", products + "<warning>The set-up of Caf&lt;&#xE9;&gt; 1.0 is done."
                                                                 "</warning>"));
    const std::string page = post("/iup.html", "selected_products=vemdo&rel_vemdo=vemdo-2.0");
    EXPECT_EQ(lastRequest("get_releases_list"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<request>  <command "
              "value=\"get_releases_list\" /></request>");
    EXPECT_NE(page.find("    <div class=\"msg-error\">No &lt;key&gt;\n</div>\n"
                        "    <div class=\"msg-warning\">The set-up of Caf&lt;\xC3\xA9&gt; 1.0 is done.</div>\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("id=\"checker_vemdo\""), std::string::npos) << page;
}

TEST_F(ProductPages, NoJobRedirects) {
    engine.answer("get_releases_list", FakeEngine::document("bad_page"));
    engine.answer("get_progress", FakeEngine::document("bad_page"));
    engine.answer("get_progress_delta", FakeEngine::document("bad_page"));
    EXPECT_EQ(get("/iup.html"), redirectToSummary);
    EXPECT_EQ(get("/install_progress.html"), redirectToSummary);
    // Nothing after the redirect: no feed head, no "[]".
    EXPECT_EQ(get("/percentage.html"), redirectToSummary);
}

// Without an installation the progress page and its feed send the browser to the engine's
// page however they were asked for: typed, bookmarked or from a page without the session's
// value, they only look, and a look has nothing to ask about.
TEST_F(ProductPages, WithoutAnInstallationTheProgressAndItsFeedSendToTheCurrentPageHoweverAskedFor) {
    engine.answer("get_progress", FakeEngine::document("bad_page"));
    engine.answer("get_progress_delta", FakeEngine::document("bad_page"));
    for (const char* target : {"/install_progress.html", "/percentage.html", "/percentage.html?place=120"}) {
        for (bool carried : {true, false}) {
            SCOPED_TRACE(std::string(target) + (carried ? " with the value" : " without the value"));
            EXPECT_EQ(request("GET", target, "", carried),
                      "HTTP/1.1 303 See Other\r\nLocation: /summary.html" + std::string(carried ? "?token=TOKEN" : "") +
                          "\r\n\r\n");
        }
    }
}

// The page sends the feed the place its log has got to; the engine's answer goes on from there
// and says the place it reached, which the feed's console entry carries on. A request with
// the session's value acts (it may take the end of the job as seen); one without only looks.
// A request without a place is the feed of old, sent as it always was (see Feed).
TEST_F(ProductPages, TheFeedAsksFromThePlaceThePageSends) {
    engine.answer("get_progress_delta",
                  FakeEngine::document("ok", "",
                                       "<products><product id=\"a\"><progress status=\"in_progress\" percentage=\"40\"/>"
                                       "</product></products><console place=\"440\">\"TEXT\"</console>"));
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
    struct Row {
        const char* target;
        bool carried;
        std::string sent;
        std::string console;
    };
    const Row rows[] = {
        {"/percentage.html?place=120", true,
         head + "<request><command value=\"get_progress_delta\" place=\"120\" /></request>",
         "[{ \"output\": \"TEXT\", \"place\": \"440\"}]"},
        {"/percentage.html?place=120", false,
         head + "<request><command value=\"get_progress_delta\" place=\"120\" look_only=\"true\" /></request>",
         "[{ \"output\": \"TEXT\", \"place\": \"440\"}]"},
        // What the page could not have sent goes to the engine as it came, to be refused there.
        {"/percentage.html?place=1%22%3C", true,
         head + "<request><command value=\"get_progress_delta\" place='1&quot;&lt;' /></request>",
         "[{ \"output\": \"TEXT\", \"place\": \"440\"}]"},
        {"/percentage.html", false,
         head + "<request><command value=\"get_progress_delta\" look_only=\"true\" /></request>",
         "[{ \"output\": \"TEXT\", \"place\": \"440\"}]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.target) + (row.carried ? " with the value" : " without the value"));
        EXPECT_EQ(request("GET", row.target, "", row.carried),
                  std::string(feedHead) + "[[{ \"prodId\": \"a\", \"status\": \"in_progress\" , \"percentage\": \"40\"}], " +
                      row.console + "]");
        EXPECT_EQ(lastRequest("get_progress_delta"), row.sent);
    }
}

// The progress page starts its feed from where the log it shows ends, whether it acts or only
// looks; without the engine's answer it has nothing, and starts from the log's beginning.
TEST_F(ProductPages, TheProgressPageFollowsFromWhereItsLogEnds) {
    const std::string progress = FakeEngine::document(
        "ok", "",
        "<products><product id=\"a\" name=\"Tarnix\" action=\"install\" version=\"10.1\">"
        "<progress status=\"in_progress\" percentage=\"10\"/></product></products>"
        "<console place=\"3075\">Installing&lt;br /&gt;</console>");
    engine.answer("get_progress", progress, 1);
    engine.answer("get_progress", progress, 2);
    engine.answer("get_progress", FakeEngine::document("error", "error_message=\"gone\""), 3);
    struct Row {
        bool carried;
        const char* place;
        const char* asked;
    };
    const Row rows[] = {
        {true, "3075", "<command value=\"get_progress\" />"},
        {false, "3075", "<command value=\"get_progress\" look_only=\"true\" />"},
        {true, "0", "<command value=\"get_progress\" />"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.place) + (row.carried ? " with the value" : " without the value"));
        const std::string page = request("GET", "/install_progress.html", "", row.carried);
        EXPECT_NE(page.find("<body onload=\"document.getElementById('console').style.height = '300px'; showConsoleEnd();"
                            " do_ajax()\">"),
                  std::string::npos)
            << page;
        EXPECT_NE(page.find("var place = '" + std::string(row.place) + "';"), std::string::npos) << page;
        EXPECT_NE(lastRequest("get_progress").find(row.asked), std::string::npos) << lastRequest("get_progress");
    }
}

TEST_F(ProductPages, ProgressPages) {
    engine.answer("get_progress",
                  FakeEngine::document("ok", "",
                                       "<products><product id=\"a\" name=\"Tarnix\" action=\"install\" version=\"10.1\">"
                                       "<progress status=\"waiting\" percentage=\"0\"/></product>"
                                       "<product id=\"b\" name=\"VEMDO\" action=\"upgrade\" version=\"3.0\">"
                                       "<progress status=\"failed\" percentage=\"100\"/></product></products>"
                                       "<console>Installing&lt;br /&gt;</console>"));
    const std::string page = get("/install_progress.html");
    if (const char* update = std::getenv("VN_UPDATE_GOLDENS"))
        if (std::string(update) == "1")
            testutil::writeFile(goldens::fixture("progress/page.html"), page.substr(htmlHead.size()));
    EXPECT_EQ(page, htmlHead + golden("progress/page.html"));

    engine.answer("get_progress", FakeEngine::document("error", "error_message=\"gone\""));
    const std::string failed = get("/install_progress.html");
    EXPECT_NE(failed.find("    <div class=\"msg-error\">gone\n</div>\n"), std::string::npos) << failed;
    EXPECT_NE(failed.find("<caption></caption>"), std::string::npos);
}

TEST_F(ProductPages, Feed) {
    engine.answer("get_progress_delta",
                  FakeEngine::document("ok", "",
                                       "<products><product id=\"a\"><progress status=\"in_progress\" percentage=\"40\"/>"
                                       "</product><product id=\"b\"><progress status=\"waiting\"/></product></products>"
                                       "<console>\"TEXT\"</console>"));
    engine.answer("get_progress_delta", FakeEngine::document("error", "error_message=\"gone\""), 2);
    EXPECT_EQ(get("/percentage.html"),
              std::string(feedHead) +
                  "[[{ \"prodId\": \"a\", \"status\": \"in_progress\" , \"percentage\": \"40\"}, { \"prodId\": \"b\", "
                  "\"status\": \"waiting\" }], [{ \"output\": \"TEXT\"}]]");
    EXPECT_EQ(get("/percentage.html"), std::string(feedHead) + "[]");
    EXPECT_EQ(lastRequest("get_progress_delta"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<request>  <command "
              "value=\"get_progress_delta\" /></request>");
}

// The pages, unlike the pictures, need a session.
TEST_F(ProductPages, PagesNeedASession) {
    for (const char* page : {"/iup.html", "/install_progress.html", "/percentage.html"}) {
        const std::string answer = anonymous(page);
        EXPECT_EQ(answer.find("[]"), std::string::npos) << page;
        EXPECT_NE(answer.find("<form"), std::string::npos) << page << answer.substr(0, 300);
    }
}

}  // namespace
