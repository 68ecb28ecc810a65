// The rows of the installation progress page, from `product` elements of "get_progress":
// which note the status shows, when the OK button starts hidden, and the exact row lines.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "support/EnglishTest.h"
#include "support/TestUtil.h"
#include "webui/PageVariablesGolden.h"
#include "webui/installProgressPage.h"

namespace {

PageVariables render(const std::string& productXml, PageVariables v = PageVariables()) {
    TiXmlDocument document;
    document.Parse(productXml.c_str());
    EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    renderProgressRow(document.RootElement(), v);
    return v;
}

std::string product(const std::string& action, const std::string& progress) {
    return "<product id=\"a\" name=\"Tarnix\" action=\"" + action + "\" version=\"10.1\">" + progress + "</product>";
}

// Whether the element with that id carries the hidden style right after it.
bool hidden(const std::string& row, const std::string& id) {
    const std::string tag = "id=\"" + id + "\"";
    const size_t at = row.find(tag);
    EXPECT_NE(at, std::string::npos) << id;
    const std::string style = " style=\"display: none\"";
    return row.compare(at + tag.size(), style.size(), style) == 0;
}

class ProgressRows : public testutil::EnglishTest {};

TEST_F(ProgressRows, StatusShowsOneElementAndHidesTheButtonWhileWorking) {
    struct Case {
        const char* status;
        const char* shown;  // "" when none
        bool hidesButton;
    };
    const Case cases[] = {
        // A row that reads "In progress" has no OK button under it.
        {"waiting", "a_waiting", true},  {"started", "a_inprogress", true}, {"in_progress", "a_progress", true},
        {"completed", "a_ok", false},    {"failed", "a_error", false},       {"unknown", "", false},
        // A stopped job: the end of the page tells the stop, no row has a mark.
        {"stopped", "", false},
    };
    const std::vector<std::string> ids = {"a_waiting", "a_ok", "a_error", "a_inprogress", "a_progress"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        PageVariables v = render(product("install", std::string("<progress status=\"") + c.status + "\" />"));
        const std::string& row = v["products_status"];
        for (const std::string& id : ids) EXPECT_EQ(hidden(row, id), id != c.shown) << id;
        EXPECT_EQ(v["successor_visibility"], c.hidesButton ? " style=\"display:none\"" : "");
    }
}

// A failed product's error note reads like the done note; the page's log link tells the rest.
TEST_F(ProgressRows, FailedProductShowsItsErrorNoteWithTheDoneText) {
    struct Case {
        const char* action;
        const char* done;
        const char* actionText;
    };
    for (const Case& c : {Case{"install", "Installed", "Install"}, Case{"upgrade", "Upgraded", "Upgrade to"},
                          Case{"Install", "Upgraded", "Upgrade to"}}) {
        SCOPED_TRACE(c.action);
        const std::string row = render(product(c.action, "<progress status=\"failed\" />"))["products_status"];
        EXPECT_NE(row.find("id=\"a_error\" >" + std::string(c.done) + "</span>"), std::string::npos) << row;
        EXPECT_NE(row.find("id=\"a_ok\" style=\"display: none\" >" + std::string(c.done) + "</span>"),
                  std::string::npos);
        EXPECT_NE(row.find("<span class=\"status\">" + std::string(c.actionText) + " v. 10.1</span>"),
                  std::string::npos);
    }
}

TEST_F(ProgressRows, IncompleteProductsGetNoRow) {
    const char* cases[] = {
        "<product name=\"T\" action=\"install\" version=\"1\"><progress status=\"waiting\"/></product>",
        "<product id=\"a\" action=\"install\" version=\"1\"><progress status=\"waiting\"/></product>",
        "<product id=\"a\" name=\"T\" version=\"1\"><progress status=\"waiting\"/></product>",
        "<product id=\"a\" name=\"T\" action=\"install\"><progress status=\"waiting\"/></product>",
        "<product id=\"a\" name=\"T\" action=\"install\" version=\"1\"/>",
        // The last progress decides, and it has no status.
        "<product id=\"a\" name=\"T\" action=\"install\" version=\"1\"><progress status=\"waiting\"/>"
        "<progress percentage=\"3\"/></product>",
    };
    for (const char* xml : cases) {
        const PageVariables v = render(xml);
        EXPECT_EQ(v.count("products_status") ? v.at("products_status") : "", "") << xml;
        EXPECT_EQ(v.count("successor_visibility") ? v.at("successor_visibility") : "", "") << xml;
    }
}

// Once a product waits, a later finished one does not show the button again.
TEST_F(ProgressRows, TheButtonStaysHiddenOverLaterRows) {
    TiXmlDocument document;
    document.Parse(("<products>" + product("install", "<progress status=\"completed\"/><progress status=\"waiting\"/>") +
                    product("install", "<progress status=\"completed\"/>") + "</products>")
                       .c_str());
    PageVariables v;
    renderProgressRows(document.RootElement(), v);
    EXPECT_EQ(v["successor_visibility"], " style=\"display:none\"");
    EXPECT_TRUE(hidden(v["products_status"], "a_ok"));  // the first row: waiting
}

// Lines 1 to 13 of a row byte for byte; the gauge starts empty whatever the percentage.
TEST_F(ProgressRows, RowLinesOfAProductInProgress) {
    const PageVariables v = render(product("upgrade", "<progress status=\"in_progress\" percentage=\"40\" />"));
    EXPECT_EQ(v.at("products_status"), testutil::readFile(goldens::fixture("progress/row_in_progress.txt")));
}

TEST_F(ProgressRows, ValuesAreEscaped) {
    const PageVariables v = render(
        "<product id=\"a&amp;b c\" name=\"&lt;T&gt;\" action=\"install\" version=\"1&quot;\">"
        "<progress status=\"completed\"/></product>");
    const std::string& row = v.at("products_status");
    EXPECT_NE(row.find("prod_id=a%26b%20c'"), std::string::npos) << row;
    EXPECT_NE(row.find("&lt;T&gt; <span class=\"status\">Install v. 1&quot;</span>"), std::string::npos) << row;
    EXPECT_NE(row.find("id=\"a&amp;b c_ok\" >"), std::string::npos) << row;
    EXPECT_EQ(row.find("<T>"), std::string::npos);
}

TEST_F(ProgressRows, ConsoleTextIsTakenAsItIs) {
    PageVariables v;
    for (const char* xml : {"<console>line&lt;br /&gt; &amp;lt;b&amp;gt;</console>", "<console></console>",
                            "<console><!-- c --></console>"}) {
        TiXmlDocument document;
        document.Parse(xml);
        appendConsoleContent(document.RootElement(), v);
    }
    EXPECT_EQ(v["console_content"], "line<br /> &lt;b&gt;");
}

// The releases whose owed set-up the installation does: one sentence that their set-up is
// done, hidden until the success note shows; a release element without a name adds nothing, and
// a name is shown as text.
TEST_F(ProgressRows, TheSetUpsOfTheInstallationAreSaidDoneBesideTheSuccessNote) {
    const std::string start = "<div class=\"msg-success\" id=\"setup_done\" style=\"display: none\">";
    struct Case {
        const char* what;
        std::vector<const char*> elements;
        std::string shown;
    };
    const Case cases[] = {
        {"one release", {"<setup release=\"Slow fixture 1.0\" />"},
         start + "The set-up of Slow fixture 1.0 is done.</div>"},
        {"two releases", {"<setup release=\"Tarnix 10.1\" />", "<setup release=\"vemdo 4.1\" />"},
         start + "The set-up of Tarnix 10.1, vemdo 4.1 is done.</div>"},
        {"no release named", {"<setup />", "<setup release=\"\" />"}, ""},
        {"a name with markup", {"<setup release=\"&lt;b&gt;T &amp; U\" />"},
         start + "The set-up of &lt;b&gt;T &amp; U is done.</div>"},
    };
    for (const Case& c : cases) {
        PageVariables v;
        for (const char* xml : c.elements) {
            TiXmlDocument document;
            document.Parse(xml);
            appendSetUpDone(document.RootElement(), v);
        }
        EXPECT_EQ(v["setup_done"], c.shown) << c.what;
    }
}

}  // namespace
