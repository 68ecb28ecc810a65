// Console pages under the Dutch catalogue with scripted input: the pages read the English
// answer letters and words whatever the language shows, and each prompt leaves the answer on
// its own line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Messages.h"
#include "settings/Options.h"
#include "wizard/DlgSource.h"
#include "wizard/DlgStrongYesNo.h"
#include "wizard/DlgYesNo.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/TextDlgMaker.h"

namespace {

using testutil::ScriptedConsole;

class DutchPages : public testutil::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        Messages::setLocale("nl_NL");
    }
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    const std::string listedOnly = "Typ een van de vermelde tekens.";
};

// The ordinary question reads the letters Y and N, which its prompt glosses with the Dutch
// words; those words, like an empty line, are no answers. The strong question reads only the
// word "Yes" as yes, its request names both words, and the default follows on its own line.
TEST_F(DutchPages, QuestionsReadTheEnglishAnswers) {
    const std::string ask = "\nDoorgaan?\n\nY) Ja;  N) Nee\nGeef Y op voor Ja (Yes), of N voor Nee (No): ";
    const std::string refused = "\n\n" + listedOnly + "\n(druk op Enter om verder gaan) ";
    const std::string strongAsk = "\nDoorgaan?\nTyp Yes of No: \n [N]: ", strongAgain = listedOnly + "\n";
    const std::string again = "Typ Yes of No: \n [N]: ";
    const struct {
        const char* label;
        bool strong;
        std::string input;
        int result;
        std::string output;
    } rows[] = {
        {"Y", false, "Y\n", PageResult::yes, ask},
        {"y", false, "y\n", PageResult::yes, ask},
        {"N", false, "N\n", PageResult::no, ask},
        // A word never reaches the page: the console asks again for a number or a letter, its
        // line wider than the terminal broken at a word, the rest of its paragraph run on.
        {"Ja is no answer", false, "Ja\nY\n", PageResult::yes,
         ask +
             "Om een onderdeel te selecteren of om de selectie ongedaan te maken, geeft u het\n"
             "juiste getal op. Om een handeling uit te voeren, geeft u de juiste letter op.\n"
             "Geef een getal of letter op: \n"},
        {"J is no answer", false, "J\n\nN\n", PageResult::no, ask + refused + ask},
        {"empty is no answer", false, "\n\nN\n", PageResult::no, ask + refused + ask},
        {"strong: Yes", true, "Yes\n", PageResult::yes, strongAsk},
        {"strong: No", true, "No\n", PageResult::no, strongAsk},
        {"strong: empty is N", true, "\n", PageResult::no, strongAsk},
        {"strong: the Dutch words are no answers", true, "Ja\nNee\nYes\n", PageResult::yes,
         strongAsk + strongAgain + again + strongAgain + again},
        {"strong: yes is refused", true, "yes\nNo\n", PageResult::no, strongAsk + strongAgain + again},
    };
    for (const auto& row : rows) {
        std::unique_ptr<Dialog> page;
        if (row.strong)
            page = maker->createStrongYesNo("Doorgaan?");
        else
            page = maker->createYesNo("Doorgaan?");
        ScriptedConsole console(row.input);
        EXPECT_EQ(page->run(), row.result) << row.label;
        EXPECT_EQ(console.output(), row.output) << row.label;
        EXPECT_EQ(console.rest(), "") << row.label;
    }
}

// The source page names N, P, Q, S and T and ends with the prompt and its default, so the
// answer is typed on the prompt's line; the letters do what they do in English.
TEST_F(DutchPages, SourcePageLettersAndPrompt) {
    const std::string bottom =
        "N) Volgende pagina; P) Terugkeren;  Q) Installatie annuleren\n"
        "S) Bron wijzigen; T) Doelmap wijzigen;\n"
        "Selecteer een optie en druk op ENTER [N]: ";
    const std::string target = "/root/corvane";
    const struct {
        const char* label;
        std::string input;
        int result;
        std::string source;
        std::string targetDir;
        int pagesShown;
    } rows[] = {
        {"N", "N\n", PageResult::next, defaultUpdateServerUrl, target, 1},
        {"empty is N", "\n", PageResult::next, defaultUpdateServerUrl, target, 1},
        {"P", "P\n", PageResult::previous, defaultUpdateServerUrl, target, 1},
        {"Q", "q\n", PageResult::quit, defaultUpdateServerUrl, target, 1},
        {"S, then another server", "S\n3\nhttp://mirror.example/c/\nN\n", PageResult::next, "http://mirror.example/c/",
         target, 2},
        {"T", "T\n/var/tmp/elders\nN\n", PageResult::next, defaultUpdateServerUrl, "/var/tmp/elders", 2},
        {"a Dutch word is refused", "V\n\nN\n", PageResult::next, defaultUpdateServerUrl, target, 2},
    };
    for (const auto& row : rows) {
        std::unique_ptr<DlgSource> page = maker->createSource(SourceUrl(defaultUpdateServerUrl), target);
        const testutil::PageOutcome o = testutil::runPage(*page, row.input);
        EXPECT_EQ(o.result, row.result) << row.label << o.error;
        EXPECT_EQ(static_cast<const std::string&>(page->source), row.source) << row.label;
        EXPECT_EQ(page->targetDir, row.targetDir) << row.label;
        // Each showing of the page ends with the prompt, right where the answer is read.
        size_t shown = 0;
        for (size_t at = o.out.find(bottom); at != std::string::npos; at = o.out.find(bottom, at + 1)) ++shown;
        EXPECT_EQ(shown, size_t(row.pagesShown)) << row.label << ":\n" << o.out;
        EXPECT_NE(o.out.find("Bron van de installatiebestanden\n"), std::string::npos) << row.label;
        EXPECT_NE(o.out.find(" Producten installeren vanaf Server van Corvane\n"), std::string::npos) << row.label;
    }
    std::unique_ptr<DlgSource> page = maker->createSource(SourceUrl(defaultUpdateServerUrl), target);
    const testutil::PageOutcome o = testutil::runPage(*page, "S\n2\nN\n");
    EXPECT_NE(o.out.find("\n(1) Lokaal medium, (2) Offici\xc3\xable update-server van Corvane, (3) Andere server: "),
              std::string::npos)
        << o.out;
    EXPECT_EQ(o.out.substr(o.out.size() - bottom.size()), bottom);
}

}  // namespace
