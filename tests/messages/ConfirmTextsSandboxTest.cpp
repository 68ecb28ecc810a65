// The cancel confirmations of every language with web texts, as a browser shows them: each
// written into a link's "return confirm('...')" by the helper the pages use for catalogue texts
// in script strings, clicked in headless Chromium (tests/messages/browser/confirm_texts.py).
// The dialog shows the statement, one line break and the question, and the link is not
// followed when the user cancels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/Messages.h"
#include "support/EnglishTest.h"
#include "support/TestUtil.h"
#include "webui/PageBase.h"
#include "webui/WebTextsCheck.h"

namespace {

using webtexts::dialogText;

const char* const confirmationKeys[] = {"web_iup_cancel_confirm", "web_ac_cancel_confirm", "web_uc_cancel_confirm",
                                        "web_install_cancel_confirm"};

// The locale of each language a web fixture may exist for.
const std::pair<const char*, const char*> languages[] = {
    {"de", "de_DE.UTF-8"}, {"fr", "fr_FR.UTF-8"}, {"es", "es_ES.UTF-8"}, {"it", "it_IT.UTF-8"},
    {"nl", "nl_NL.UTF-8"}, {"ru", "ru_RU.UTF-8"}, {"ja", "ja_JP.UTF-8"}, {"zh_CN", "zh_CN.UTF-8"},
    {"zh_TW", "zh_TW.UTF-8"},
};

// English always; every other language once its web texts have a fixture.
std::vector<std::string> localesWithWebTexts() {
    std::vector<std::string> locales{"en_US"};
    for (const auto& l : languages) {
        const std::string fixture =
            std::string(VN_FIXTURES_DIR) + "/messages/catalogue-" + l.first + "-web.txt";
        if (::access(fixture.c_str(), F_OK) == 0) locales.push_back(l.second);
    }
    return locales;
}

// As confirm_texts.py prints it.
std::string shown(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

class ConfirmTexts : public testutil::EnglishTest {};

TEST_F(ConfirmTexts, EveryConfirmationShowsStatementAndQuestion) {
    struct Link {
        std::string id;
        std::string text;
    };
    std::vector<Link> links;
    for (const std::string& locale : localesWithWebTexts()) {
        Messages::setLocale(locale);
        for (const char* key : confirmationKeys) links.push_back({locale + "-" + key, Messages::getMessage(key)});
    }
    Messages::setLocale("en_US");
    // A text holding plain apostrophes and one whose apostrophe is escaped already both show
    // plain apostrophes; a double quote and markup characters stay what they are.
    links.push_back({"sample-plain", "L'installation n'est pas finie.\\nAnnuler quand m\xc3\xaame ?"});
    links.push_back({"sample-escaped", "L\\'installation n\\'est pas finie.\\nAnnuler quand m\xc3\xaame ?"});
    links.push_back({"sample-markup", "Stop \"now\" & <later>?\\nReally?"});

    testutil::TempDir dir;
    const std::string page = dir / "confirm.html";
    {
        std::ofstream out(page, std::ios::binary);
        out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\" /><title>confirmations</title></head><body>\n";
        for (const Link& l : links)
            out << "<p><a id=\"" << l.id << "\" href=\"followed.html\" onclick=\"return confirm('"
                << catalogueScriptText(l.text) << "')\">" << l.id << "</a></p>\n";
        out << "</body></html>\n";
    }

    std::string expected;
    for (const Link& l : links) {
        const std::string shownText = dialogText(l.text);
        EXPECT_EQ(std::count(shownText.begin(), shownText.end(), '\n'), 1) << l.id;
        EXPECT_EQ(shownText.find('\\'), std::string::npos) << l.id;
        expected += l.id + "|" + shown(shownText) + "|stayed\n";
    }
    const testutil::RunResult r = testutil::run(
        {"/usr/bin/python3", std::string(VN_SOURCE_DIR) + "/tests/messages/browser/confirm_texts.py", page});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    EXPECT_NE(r.out.find("sample-escaped|L'installation n'est pas finie.\\nAnnuler quand m\xc3\xaame ?|stayed\n"),
              std::string::npos);
}

}  // namespace
