// The component pages under the Italian and Dutch language choices: each cancel link's confirm()
// call must stay one intact attribute of a well-formed page and show the language's two lines
// (the Italian text holds escaped apostrophes), and the group counter's pieces must stay
// intact script strings.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "common/Messages.h"
#include "support/TestUtil.h"
#include "webui/PageBase.h"
#include "webui/WebPageHarness.h"

namespace {

using webpagetest::htmlHead;

// The onclick attributes of the page's cancel links: those that lead to clear.html, and on the
// product selection page the one back to the summary.
std::vector<std::string> cancelCalls(const TiXmlElement* element) {
    std::vector<std::string> out;
    for (; element; element = element->NextSiblingElement()) {
        const char* href = element->Attribute("href");
        if (element->ValueStr() == "a" && href && (std::string(href) == "clear.html?token=TOKEN" || std::string(href) == "summary.html?token=TOKEN") &&
            element->Attribute("onclick"))
            out.push_back(element->Attribute("onclick"));
        const std::vector<std::string> inner = cancelCalls(element->FirstChildElement());
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

// What a single-quoted script string literal stands for (the escapes the pages write).
std::string scriptValue(const std::string& literal) {
    std::string out;
    for (size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\' || i + 1 >= literal.size()) {
            EXPECT_NE(literal[i], '\'') << "a bare quote ends the string early: " << literal;
            out += literal[i];
            continue;
        }
        const char next = literal[++i];
        if (next == 'n') {
            out += '\n';
        } else if (next == 'x' && i + 2 < literal.size()) {
            out += static_cast<char>(std::stoi(literal.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += next;
        }
    }
    return out;
}

class TranslatedWebPages : public webpagetest::WebPageTest {
protected:
    void SetUp() override {
        WebPageTest::SetUp();
        answerComponentTree();
        engine.answer("get_components_settings", golden("settings/answer-fields.xml"));
        engine.answer("get_releases_list", testutil::FakeEngine::document("ok", "", golden("iup/products.xml")));
        get("/preferences.html?locale=it_IT");
    }
};
typedef TranslatedWebPages ItalianWebPages;

TEST_F(TranslatedWebPages, CancelConfirmationsParseAndShowTwoLines) {
    const std::string itInstall = "L'installazione del prodotto non \xc3\xa8 completata.\nAnnullare comunque?";
    const std::string nlInstall = "Installatie van product is niet afgerond.\nWilt u toch annuleren?";
    const struct {
        const char* locale;
        const char* url;
        std::string dialog;
    } rows[] = {
        {"it_IT", "/add_components.html", "L'aggiunta dei componenti non \xc3\xa8 stata completata.\nAnnullare comunque?"},
        {"it_IT", "/update_components.html", "L'aggiornamento dei componenti non \xc3\xa8 completato.\nAnnullare comunque?"},
        {"it_IT", "/select_components.html", itInstall},
        {"it_IT", "/cp.html", itInstall},
        {"it_IT", "/iup.html", itInstall},
        // The first Dutch line keeps its closing blank.
        {"nl_NL", "/add_components.html", "Het toevoegen van componenten is niet voltooid. \nWilt u toch annuleren?"},
        {"nl_NL", "/update_components.html", "Het bijwerken van de componenten is niet voltooid.\nWilt u toch annuleren?"},
        {"nl_NL", "/select_components.html", nlInstall},
        {"nl_NL", "/cp.html", nlInstall},
        {"nl_NL", "/iup.html", nlInstall},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " " + row.url);
        get(std::string("/preferences.html?locale=") + row.locale);
        const std::string page = get(row.url);
        ASSERT_EQ(page.rfind(htmlHead, 0), 0u) << page.substr(0, 300);
        TiXmlDocument doc;
        doc.Parse(page.c_str() + htmlHead.size(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_FALSE(doc.Error()) << doc.ErrorDesc() << " at row " << doc.ErrorRow() << ", column " << doc.ErrorCol();
        const std::vector<std::string> calls = cancelCalls(doc.RootElement());
        ASSERT_EQ(calls.size(), 1u);
        const std::string head = "return confirm('", tail = "')";
        const std::string& call = calls[0];
        ASSERT_EQ(call.rfind(head, 0), 0u) << call;
        ASSERT_EQ(call.substr(call.size() - tail.size()), tail) << call;
        const std::string literal = call.substr(head.size(), call.size() - head.size() - tail.size());
        EXPECT_EQ(scriptValue(literal), row.dialog) << call;
        // The stored backslash pairs stay pairs: no backslash is doubled on the way.
        EXPECT_EQ(literal.find("\\\\"), std::string::npos) << call;
        EXPECT_NE(literal.find("\\n"), std::string::npos) << call;
    }
}

TEST_F(TranslatedWebPages, GroupCounterAndLegendInTheLanguage) {
    const struct {
        const char* locale;
        std::vector<std::string> shown;
    } rows[] = {
        {"it_IT",
         {"message = '(' + '' + selectedVal + ' di ' + totalVal + ' selezionati' + ')';", "Stato dei componenti: ",
          "Annulla l'installazione"}},
        // The legend keeps the English word for components that are up to date.
        {"nl_NL",
         {"message = '(' + '' + selectedVal + ' van ' + totalVal + ' geselecteerd' + ')';",
          "Status van componenten: ", "up-to-date", "Installatie annuleren"}},
    };
    for (const auto& row : rows) {
        get(std::string("/preferences.html?locale=") + row.locale);
        const std::string page = get("/select_components.html");
        ASSERT_EQ(page.rfind(htmlHead, 0), 0u) << page.substr(0, 300);
        for (const std::string& text : row.shown) EXPECT_NE(page.find(text), std::string::npos) << row.locale << ": " << text;
    }
}

// Headless Chromium on the product selection page of a group with 3 of its 10 components
// selected: the counter in Italian words, and the page's cancel dialog.
TEST_F(ItalianWebPages, GroupOfTenCountsThreeInTheBrowser) {
    answerComponentTree("components/answer-group-3-of-10.xml");
    const testutil::RunResult r =
        testutil::run({"/usr/bin/python3", std::string(VN_SOURCE_DIR) + "/tests/webui/browser/cancel_links.py",
                       "http://127.0.0.1:" + std::to_string(webpagetest::port), cookie, "/select_components.html"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "counter: (3 di 10 selezionati)\n"
              "/select_components.html|L'installazione del prodotto non \xc3\xa8 completata.\\nAnnullare comunque?|stayed|left\n");
}

// Headless Chromium on the real pages: the group counter reads "(2 di 5 selezionati)"; each
// cancel link's dialog shows the two lines with a plain apostrophe; cancelling keeps the page,
// accepting follows the link.
TEST_F(ItalianWebPages, CancelLinksInTheBrowser) {
    engine.answer("get_components_list", golden("components/answer-browser.xml"));
    engine.answer("get_components_for_update", golden("components/answer-browser.xml"));
    const testutil::RunResult r = testutil::run(
        {"/usr/bin/python3", std::string(VN_SOURCE_DIR) + "/tests/webui/browser/cancel_links.py",
         "http://127.0.0.1:" + std::to_string(webpagetest::port), cookie, "/select_components.html",
         "/update_components.html", "/add_components.html", "/cp.html"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "counter: (2 di 5 selezionati)\n"
              "/select_components.html|L'installazione del prodotto non \xc3\xa8 completata.\\nAnnullare comunque?|stayed|left\n"
              "/update_components.html|L'aggiornamento dei componenti non \xc3\xa8 completato.\\nAnnullare comunque?|stayed|left\n"
              "/add_components.html|L'aggiunta dei componenti non \xc3\xa8 stata completata.\\nAnnullare comunque?|stayed|left\n"
              "/cp.html|L'installazione del prodotto non \xc3\xa8 completata.\\nAnnullare comunque?|stayed|left\n");
}

}  // namespace
