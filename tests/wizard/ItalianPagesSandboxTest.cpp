// Console pages under the Italian catalogue with scripted input: the answers the pages read
// stay the English ones, and the prompts that continue a line do so. Sandbox: the components
// page reads the shared progress record of its loaded tree.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "common/Messages.h"
#include "wizard/DlgStrongYesNo.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/TextDlgComponents.h"
#include "wizard/TextDlgMaker.h"
#include "wizard/WizardTree.h"

namespace {

using testutil::ScriptedConsole;

class ItalianStrongYesNo : public testutil::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        Messages::setLocale("it_IT");
    }
};

// "Yes" is the only yes; the listed no-words and an empty line are no; anything else, lower-case
// "yes" among them, brings the Italian refusal and the question again.
TEST_F(ItalianStrongYesNo, AnswersStayTheEnglishWords) {
    const std::string question = "\nDavvero?\n";
    const std::string ask = "Digitare Yes oppure No:\n [N]: ";
    const std::string again = "Inserire uno dei caratteri elencati.\n";
    const std::vector<testutil::PageRow> rows = {
        {"Yes", "Yes\n", PageResult::yes, question + ask},
        {"No", "No\n", PageResult::no, question + ask},
        {"no", "no\n", PageResult::no, question + ask},
        {"N", "N\n", PageResult::no, question + ask},
        {"n", "n\n", PageResult::no, question + ask},
        {"empty is N", "\n", PageResult::no, question + ask},
        {"yes is refused", "yes\nYes\n", PageResult::yes, question + ask + again + ask},
        {"the Italian words are no answers", "S\xc3\xac\nsi\nNo\n", PageResult::no,
         question + ask + again + ask + again + ask},
    };
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    testutil::checkPageRows([&] { return maker->createStrongYesNo("Davvero?"); }, rows);
}

class ItalianComponentsPage : public wizardtest::WizardTreeTest {};

// With a sub-group among the listed items the toggle text and the bottom prompt share a line,
// on the main list and inside a group, broken at a word where it is wider than the terminal;
// the letters the page reads are the English ones.
TEST_F(ItalianComponentsPage, ToggleTextAndPromptShareOneLine) {
    load();
    Messages::setLocale("it_IT");
    const struct {
        const char* label;
        std::string input;
        int result;
        std::string shows;
    } rows[] = {
        {"the main list", "Q\n", PageResult::quit,
         "\nN) Pagina avanti; P) Indietro; Q) Annulla l'installazione;\n"
         "A) Seleziona tutto; D) Deseleziona tutto;\n"
         "Inserire un numero per attivare il componente o per visualizzare il\n"
         "gruppo;Digita un numero o un carattere per l'azione desiderata [N]: "},
        {"the counter of the product", "Q\n", PageResult::quit, " 0 di 3 componenti selezionati\n"},
        {"A selects all, then N goes on", "A\nN\n", PageResult::next, " 2 di 3 componenti selezionati\n"},
    };
    for (const auto& row : rows) {
        TextDlgComponents page(&tree(), catalogue.get());
        page.productIds = {"beta"};
        const testutil::PageOutcome o = testutil::runPage(page, row.input);
        EXPECT_EQ(o.result, row.result) << row.label << o.error;
        EXPECT_NE(o.out.find(row.shows), std::string::npos) << row.label << ":\n" << o.out;
    }
}

TEST_F(ItalianComponentsPage, InsideAGroupThePromptDefaultsToL) {
    load();
    Messages::setLocale("it_IT");
    TextDlgComponents page(&tree(), catalogue.get());
    page.productIds = {"alpha", "beta"};
    const testutil::PageOutcome o = testutil::runPage(page, "12\nL\nQ\n");
    EXPECT_EQ(o.result, PageResult::quit) << o.error;
    EXPECT_NE(o.out.find("(A) Seleziona tutto, (D) Deseleziona tutto,\n"
                         "(L) Torna alla lista di componenti primari, (Q) Annulla l'installazione\n"
                         "Inserire un numero per attivare il componente o per visualizzare il\n"
                         "gruppo;Digita un numero o un carattere per l'azione desiderata [L]: "),
              std::string::npos)
        << o.out;
}

}  // namespace
