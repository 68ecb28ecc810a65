// The installation types, components and settings pages over trees loaded from the build
// descriptions of tests/fixtures/wizard/components, with scripted console input.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <vector>
#include <memory>
#include <string>

#include "common/Messages.h"
#include "components/ParamInteger.h"
#include "components/ParamString.h"
#include "components/VnRadioGroup.h"
#include "support/LogCapture.h"
#include "support/TerminalText.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/TextDlgComponents.h"
#include "wizard/TextDlgInstTypes.h"
#include "wizard/TextDlgMaker.h"
#include "wizard/TextDlgOptions.h"
#include "wizard/WizardTree.h"

namespace {

using testutil::ScriptedConsole;
using wizardtest::WizardTreeTest;

using Outcome = testutil::PageOutcome;
using testutil::runPage;

// As wide as the line the pages draw under a title. The last test also looks for it in the output
// to find where the text of the page begins.
const std::string rule(79, '=');

// The five line breaks belong to the heading, so a fragment that ends in them and a title shows
// that the page was drawn again with nothing printed in between.
std::string header(const std::string& title) { return "\n\n\n\n\n" + title + "\n" + rule + "\n\n"; }

// This refusal waits for Enter, so a script must follow a refused letter with an empty line: in
// "X\n\nQ\n" the empty line answers the pause and Q answers the page drawn after it. Without it
// the pause would swallow the Q.
const std::string listedOnly = "\n\nPlease type one of the listed characters.\n(press Enter to continue) ";

// One string per list keeps the expected values in the tables short. The order of the names counts
// in the comparison, and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

// Fragments that an output must hold, in this order.
void expectInOrder(const std::string& out, const std::vector<std::string>& fragments, const char* label) {
    // The search position moves past each match, so a fragment listed three times must occur three
    // separate times. The ASSERT leaves just this helper: the calling test goes on with its next
    // check.
    size_t from = 0;
    for (const std::string& fragment : fragments) {
        const size_t at = out.find(fragment, from);
        ASSERT_NE(std::string::npos, at) << label << ": missing, or out of order:\n" << fragment << "\n--- in:\n" << out;
        from = at + fragment.size();
    }
}

// --- Installation types

// Its lines wider than a terminal of 80 columns are broken at a word, as every line of the pages;
// the legend only before a key.
const std::string typesBottom =
    "N) Continue installation with selected type; P) Go the previous page;\n"
    "Q) Cancel installing;\n"
    "L) View or change components marked for installation;\n"
    "To select an installation type or choose another product, type the respective\n"
    "number;\n"
    "Select an action [N]: ";

// Adds nothing to its base; it gives these tests a suite name of their own.
class InstTypesPage : public WizardTreeTest {};

TEST_F(InstTypesPage, OneProductNamesItInTheHeaderAndNumbersTheTypesFromOne) {
    // With a single product loaded the page has no product lines, so the numbering of the types
    // starts at 1. With two products the same types start at 3.
    load(wizardtest::usualHost(), {{"alpha", "alpha-2.0"}});
    TextDlgInstTypes page(&tree());
    const Outcome o = runPage(page, "N\n");
    EXPECT_EQ(PageResult::next, o.result) << o.error;
    EXPECT_EQ(header("Select the installation type for Alpha Server") +
                  "Installation types for the product:\n\n"
                  " 1. (*) Typical\n"
                  "       Base, web pages and the control panel\n\n"
                  " 2. ( ) Minimal\n"
                  "       The base only\n\n"
                  " 3. ( ) Full\n"
                  "       Install all components.\n\n"
                  " 4. ( ) Custom\n"
                  "       Custom components selection. Recommended only for experienced users.\n\n"
                  "\n" +
                  typesBottom,
              o.out);
    // Nothing was chosen in this run, yet the preselected type is recorded: the caller finds an
    // entry for the product even when the user just goes on.
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"alpha", "Typical"}}), page.choices);
}

TEST_F(InstTypesPage, TwoProductsComeFirstAndEachKeepsItsChoice) {
    load();
    TextDlgInstTypes page(&tree());
    // The numbers run on from the products to the types of the current product: 1 and 2 are
    // products, 3 to 6 are Alpha's types. So 4 means Minimal here, but Full once Beta, whose list
    // also starts at 3, is the current product.
    const std::string twoProductsPage =
        header("Installation types") +
        "Installation types for the product:\n\n"
        " 1. (*) Alpha Server (Typical installation)\n"
        " 2. ( ) Beta Mail (Standard installation)\n"
        "\nSelect the installation type for Alpha Server:\n\n"
        " 3. (*) Typical\n"
        "       Base, web pages and the control panel\n\n"
        " 4. ( ) Minimal\n"
        "       The base only\n\n"
        " 5. ( ) Full\n"
        "       Install all components.\n\n"
        " 6. ( ) Custom\n"
        "       Custom components selection. Recommended only for experienced users.\n\n"
        "\n" +
        typesBottom;
    // Numbers that name nothing change nothing and say nothing: the same page three times.
    Outcome o = runPage(page, "0\n7\nN\n");
    EXPECT_EQ(PageResult::next, o.result) << o.error;
    // One drawing at the start, one after 0 and one after 7, which is one past the last type; N
    // then ends the run. A message about a wrong number would show up as extra text between the
    // copies.
    EXPECT_EQ(twoProductsPage + twoProductsPage + twoProductsPage, o.out);

    // What one run types and what must hold afterwards. The choices are compared as a whole and in
    // order, so a row also proves that the other product's choice was left alone.
    struct Row {
        const char* label;
        std::string input;
        int result;
        std::vector<std::pair<std::string, std::string>> choices;
        std::vector<std::string> lastPage;
    };
    // The rows build on each other and must stay in this order. The first sets Alpha to Minimal,
    // the second switches to Beta and sets Full, and the last two expect both choices although
    // they change nothing. In the third, 6 is one past Beta's last type, 5.
    const Row rows[] = {
        {"a type of the first product", "4\nN\n", PageResult::next, {{"alpha", "Minimal"}, {"beta", "Standard"}},
         {" 1. (*) Alpha Server (Minimal installation)\n", " 4. (*) Minimal\n"}},
        {"the second product, then its Full type", "2\n4\nP\n", PageResult::previous,
         {{"alpha", "Minimal"}, {"beta", "Full"}},
         {" 1. ( ) Alpha Server (Minimal installation)\n", " 2. (*) Beta Mail (Full installation)\n",
          "Select the installation type for Beta Mail:\n\n 3. ( ) Standard\n", " 4. (*) Full\n", " 5. ( ) Custom\n"}},
        {"past the second product's last type", "2\n6\nQ\n", PageResult::quit,
         {{"alpha", "Minimal"}, {"beta", "Full"}},
         {" 2. (*) Beta Mail (Full installation)\n", " 5. ( ) Custom\n"}},
        {"a letter the page does not offer", "X\n\nQ\n", PageResult::quit,
         {{"alpha", "Minimal"}, {"beta", "Full"}},
         {listedOnly}},
    };
    // One page object throughout: choices outlive runs, and each run starts on the first product.
    for (const Row& row : rows) {
        o = runPage(page, row.input);
        EXPECT_EQ(row.result, o.result) << row.label << o.error;
        EXPECT_EQ(row.choices, page.choices) << row.label;
        expectInOrder(o.out, row.lastPage, row.label);
        // Looks at the whole output, not its end: the second row finishes on Beta, so its mark on
        // Alpha can come just from the first drawing of the run.
        EXPECT_NE(std::string::npos, o.out.find(" 1. (*) Alpha Server")) << row.label;
        EXPECT_FALSE(page.viewComponents) << row.label;
    }
}

// L ends the page with the same result as N, so the flag is the one thing that tells the caller to
// show the components next. The small letter is typed to show that case does not matter.
TEST_F(InstTypesPage, LeavingWithLSetsTheComponentsFlagUntilTheNextRun) {
    load();
    TextDlgInstTypes page(&tree());
    Outcome o = runPage(page, "l\n");
    EXPECT_EQ(PageResult::next, o.result) << o.error;
    EXPECT_TRUE(page.viewComponents);
    // An empty line takes the offered N. The same page object is used again, so this shows that a
    // run clears the flag the run before it had set.
    o = runPage(page, "\n");
    EXPECT_EQ(PageResult::next, o.result) << o.error;
    EXPECT_FALSE(page.viewComponents);
}

TEST_F(InstTypesPage, TheProductLineShowsTheTableNameOfAChoiceWrittenInAnotherCase) {
    load();
    TextDlgInstTypes page(&tree());
    // choiceFor hands out a reference to the stored choice, so the test can plant a spelling the
    // page itself would not write. The product line finds the type without regard to case and
    // prints the table's own spelling.
    page.choiceFor("alpha") = "mINIMAL";
    const Outcome o = runPage(page, "N\n");
    EXPECT_EQ(PageResult::next, o.result) << o.error;
    expectInOrder(o.out, {" 1. (*) Alpha Server (Minimal installation)\n", " 4. ( ) Minimal\n"}, "case");
    // The mark compares exactly: no type is marked.
    EXPECT_EQ(std::string::npos, o.out.find(". (*) M"));
    // An unknown product gets an empty choice of its own.
    EXPECT_EQ("", page.choiceFor("gamma"));
    // Asking for the unknown product added an entry: alpha, beta and now gamma.
    EXPECT_EQ(3u, page.choices.size());
}

TEST_F(InstTypesPage, AnEmptyTableLeavesAtOnceWithoutDrawing) {
    // A table without products. The script is empty too, so the page has to return without an
    // answer to read.
    ComponentManager empty;
    TextDlgInstTypes page(&empty);
    const Outcome o = runPage(page, "");
    EXPECT_EQ(PageResult::next, o.result) << o.error;
    EXPECT_EQ("", o.out);
    // The constructor itself refuses a null table, so no page object without one can come into
    // being.
    EXPECT_NE(std::string::npos, testutil::raisedError([] { TextDlgInstTypes(nullptr); }).text().find("Try of use NULL pointer"));
}

// --- Components

const std::string mainBottom =
    "\nN) Next page; P) Go back;  Q) Cancel installing;\n"
    "A) Select all; D) Deselect all;\n"
    "Enter number to toggle the component or to view the group;\n"
    "Type a number or a character of desired action [N]: ";

// Alpha's lines when two products take the numbers 1 and 2. The marks tell the states apart: a
// bare star is required, [=] is up to date, [!] is unavailable, round brackets belong to a radio
// group and <+> opens a sub-group. The heading of the radio group and the empty lines take no
// number, so the scripts below count just the numbered lines.
const std::string alphaNodes =
    " 3.  *  Base of Alpha\n"
    " 4. [*] Web pages of Alpha\n"
    " 5. [ ] Control panel\n"
    " 6. [ ] Statistics\n"
    " 7. [=] Documentation\n"
    " 8. [!] Broken module\n"
    "\n"
    "  Mail transfer agent\n"
    " 9. (=) Small mail transfer agent\n"
    "10. ( ) Full mail transfer agent\n"
    "11. ( ) Tiny mail transfer agent\n"
    "\n"
    "12. [ ] <+> Tools // 0 of 2 components selected\n";

class ComponentsPage : public WizardTreeTest {
protected:
    // Call this after load(), because the page gets pointers into the loaded tree and catalogue.
    // The products are set after construction; they decide which products the page offers, while
    // the tree keeps all that were loaded.
    std::unique_ptr<TextDlgComponents> page(const std::set<std::string>& products = {"alpha", "beta"}) {
        std::unique_ptr<TextDlgComponents> made(new TextDlgComponents(&tree(), catalogue.get()));
        made->productIds = products;
        return made;
    }
    // Reads the tree and not the page, so it shows what a run really left selected. The names come
    // as product/component, in the tree's order.
    std::string selection() { return joined(tree().getSelection()); }
};

TEST_F(ComponentsPage, TwoProductsComeFirstThenTheCurrentProductsTree) {
    load();
    auto p = page();
    // The base is to be installed: selected and required; web is to be upgraded: selected.
    EXPECT_EQ("alpha/base alpha/web", selection());
    // Q at once leaves a single drawing to compare. The 10 components are the base, web, panel,
    // stats, docs, broken, the legacy panel, backup, filter and archive; the three mail transfer
    // agents count together as the one radio group.
    const Outcome o = runPage(*p, "Q\n");
    EXPECT_EQ(PageResult::quit, o.result) << o.error;
    // The legacy "Previous panel" has no line but counts: 11 = 10 components + 1 radio group.
    // A radio group counts for every product, so Beta's total holds Alpha's group.
    EXPECT_EQ(header("Primary components list") +
                  "Show components for the product:\n\n"
                  " 1. (*) Alpha Server  ........ 2 of 11 components selected\n"
                  " 2. ( ) Beta Mail  ........ 0 of 3 components selected\n"
                  "\nPlease select the components of Alpha Server you want to install:\n\n" +
                  alphaNodes + mainBottom,
              o.out);
}

TEST_F(ComponentsPage, OneOfferedProductHasNoProductLines) {
    load();
    // Both products are loaded but one is offered. The title then names the product, its count
    // stands alone without a number, and the components are numbered from 1 instead of 3.
    auto p = page({"beta"});
    const Outcome o = runPage(*p, "Q\n");
    EXPECT_EQ(PageResult::quit, o.result) << o.error;
    EXPECT_EQ(header("Main components list for Beta Mail") +
                  " 0 of 3 components selected\n"
                  "\nPlease select the components of Beta Mail you want to install:\n\n"
                  " 1. [ ] Base of Beta\n"
                  " 2. [ ] Beta tools\n"
                  "\nN) Next page; P) Go back;  Q) Cancel installing;\n"
                  "A) Select all; D) Deselect all;\n"
                  // Alpha's sub-group counts: the toggle text looks at every product's nodes.
                  "Enter number to toggle the component or to view the group;\n"
                  "Type a number or a character of desired action [N]: ",
              o.out);
}

TEST_F(ComponentsPage, ChoicesOnTheMainListAndInsideGroups) {
    // Number 5, the panel, needs stats. Y selects both and N selects neither, so a refusal must
    // leave the selection as it was.
    const std::string needAlso =
        "\nThe component you selected works only together with the following components:\n\nstats\n\n"
        "Do you want to select them as well?\n\n";
    // The opposite direction: web depends on the base, so deselecting the base first asks about
    // web.
    const std::string uncheckAlso =
        "\nThe following components work only together with the component you deselected:\n\nweb\n\n"
        "Do you want to deselect them as well?\n\n";
    // One script on a freshly loaded tree. The selection is compared exactly, while the output
    // needs to hold just the listed fragments in their order.
    struct Row {
        const char* label;
        std::string input;
        int result;
        std::string selection;
        std::vector<std::string> output;
    };
    // The numbers are those of the list above. For the required base, 3 asks about web, Y
    // deselects it, then the base refuses and the empty line answers that pause: web is gone and
    // the base stays. In the sub-groups, 12 opens Tools, 1 marks Backup, 2 opens Mail tools, A
    // marks both members, L goes back to Tools, and the empty line takes the offered L back to the
    // main list, where Q ends.
    const Row rows[] = {
        {"need-also question, yes", "5\nY\nN\n", PageResult::next, "alpha/base alpha/web alpha/panel alpha/stats",
         {needAlso, " 5. [*] Control panel\n 6. [*] Statistics\n"}},
        {"need-also question, no", "5\nn\nQ\n", PageResult::quit, "alpha/base alpha/web", {needAlso, " 5. [ ] Control panel\n"}},
        {"a component without ties", "6\nP\n", PageResult::previous, "alpha/base alpha/web alpha/stats",
         {" 6. [*] Statistics\n"}},
        {"an up-to-date component", "7\n\nQ\n", PageResult::quit, "alpha/base alpha/web",
         {"\n\nThe component docs is already installed.\n\n(press Enter to continue) "}},
        {"an unavailable component", "8\n\nQ\n", PageResult::quit, "alpha/base alpha/web",
         {"(press Enter to continue) "}},
        {"the required base: the tied web goes, then the base refuses", "3\nY\n\nQ\n", PageResult::quit, "alpha/base",
         {uncheckAlso, "\n(press Enter to continue) ", " 3.  *  Base of Alpha\n 4. [ ] Web pages of Alpha\n"}},
        {"a radio member, then the up-to-date member empties the group", "10\n9\nQ\n", PageResult::quit,
         "alpha/base alpha/web", {"10. (*) Full mail transfer agent\n", " 9. (=) Small mail transfer agent\n10. ( ) Full"}},
        {"the selected member again", "11\n11\nQ\n", PageResult::quit, "alpha/base alpha/web",
         {"11. (*) Tiny mail transfer agent\n", "11. ( ) Tiny mail transfer agent\n"}},
        {"into the sub-groups and out", "12\n1\n2\nA\nL\n\nQ\n", PageResult::quit,
         "alpha/base alpha/web alpha/backup alpha/filter alpha/archive",
         {header("Primary components list / tools") + "Select the components you want to install:\n\n"
              " 1. [ ] Backup tool\n"
              " 2. [ ] <+> Mail tools // 0 of 2 components selected\n"
              "\n(A) Select all, (D) Deselect all,\n"
              "(L) Back to primary components list,  (Q) Cancel installing\n"
              "Enter number to toggle the component or to view the group;\n"
              "Type a number or a character of desired action [L]: ",
          " 1. [*] Backup tool\n 2. [ ] <+> Mail tools // 0 of 2 components selected\n",
          header("Primary components list / mailtools") + "Select the components you want to install:\n\n",
          "To select or deselect a component, enter its number;\n",
          " 1. [*] Mail filter\n 2. [*] Mail archive\n",
          " 2. [*] <+> Mail tools // 2 of 2 components selected\n",
          "12. [*] <+> Tools // 2 of 2 components selected\n"}},
        {"P refused inside a group, D there", "12\nP\n\nA\nD\nQ\n", PageResult::quit, "alpha/base alpha/web",
         {listedOnly, " 1. [*] Backup tool\n 2. [*] <+> Mail tools // 2 of 2", " 1. [ ] Backup tool\n"}},
        {"select all: what can be selected", "A\nQ\n", PageResult::quit,
         "alpha/base alpha/web alpha/panel alpha/stats alpha/backup alpha/filter alpha/archive",
         {" 1. (*) Alpha Server  ........ 7 of 11 components selected\n"}},
        {"deselect all keeps the required base", "D\nQ\n", PageResult::quit, "alpha/base",
         {" 1. (*) Alpha Server  ........ 1 of 11 components selected\n"}},
        {"the second product", "2\n3\nQ\n", PageResult::quit, "alpha/base alpha/web beta/beta-core",
         {" 1. ( ) Alpha Server  ........ 2 of 11 components selected\n"
          " 2. (*) Beta Mail  ........ 0 of 3 components selected\n"
          "\nPlease select the components of Beta Mail you want to install:\n\n"
          " 3. [ ] Base of Beta\n"
          " 4. [ ] Beta tools\n",
          " 3. [*] Base of Beta\n"}},
        {"numbers that name no line", "0\n\n13\n\n-1\n\nQ\n", PageResult::quit, "alpha/base alpha/web",
         {"There is no item with the number you typed.\n(press Enter to continue) ",
          "There is no item with the number you typed.\n(press Enter to continue) ",
          "There is no item with the number you typed.\n(press Enter to continue) "}},
        {"a letter the main list does not offer", "L\n\nQ\n", PageResult::quit, "alpha/base alpha/web", {listedOnly}},
    };
    for (const Row& row : rows) {
        // Loading again gives the row the starting selection of base and web, so these rows do not
        // depend on each other. The page comes after it, as it points into the new tree.
        load();
        auto p = page();
        const Outcome o = runPage(*p, row.input);
        EXPECT_EQ(row.result, o.result) << row.label << "\n" << o.error;
        EXPECT_EQ(row.selection, selection()) << row.label;
        // The order matters here: several rows look for a line in its state before a toggle and
        // then for the same line after it.
        expectInOrder(o.out, row.output, row.label);
    }
}

TEST_F(ComponentsPage, RefusalsReachTheUserWithTheirTexts) {
    load();
    auto p = page();
    // 8 is refused and its pause takes the empty line; 3 puts the question about web, N declines
    // it and Q leaves. The second fragment runs from the question straight into the next title, so
    // declining prints no message.
    const Outcome o = runPage(*p, "8\n\n3\nN\nQ\n");
    EXPECT_EQ(PageResult::quit, o.result) << o.error;
    expectInOrder(o.out,
                  {"\n\nThe component alpha/broken is not available.\n\n(press Enter to continue) ",
                   "Do you want to deselect them as well?\n\nY) Yes;  N) No\nType Y for yes, or N for No: \n\n\n\n\n"
                   "Primary components list\n"},
                  "refusals");
    // "No" changed nothing.
    EXPECT_EQ("alpha/base alpha/web", selection());
    // The texts themselves, as the page shows them.
    VnComponent& broken = component("alpha", "broken");
    EXPECT_EQ(4, broken.getStatus());
    // Called without the page's loop, toggleComponent throws its refusal. In a run the page
    // catches the error and prints its text between empty lines with a pause, which is why the
    // same words are expected in both forms.
    const error notAvailable = testutil::raisedError([&] { p->toggleComponent(&broken); });
    EXPECT_EQ("The component alpha/broken is not available.\n", notAvailable.text());
    // The two refusals name the component differently: this one by its name alone, the one before
    // it with the product in front.
    const error docs = testutil::raisedError([&] { p->toggleComponent(&component("alpha", "docs")); });
    EXPECT_EQ("The component docs is already installed.\n", docs.text());
    EXPECT_EQ(2, docs.e_class);
}

TEST_F(ComponentsPage, NextNeedsASelectedComponent) {
    // The base installed as offered: nothing is selected at the start.
    load({{"vnwiz-base", "2.0-1"}});
    auto p = page();
    EXPECT_EQ("", selection());
    // N is refused while nothing is selected and waits for Enter; Q must then still work, which
    // shows that the page stays open after the refusal.
    const Outcome o = runPage(*p, "N\n\nQ\n");
    EXPECT_EQ(PageResult::quit, o.result) << o.error;
    EXPECT_NE(std::string::npos, o.out.find("\n\nPlease select at least one component.\n(press Enter to continue) "));
}

TEST_F(ComponentsPage, EverythingUpToDateEndsTheWizard) {
    // The packages of both products, all at the offered version: 13 of Alpha, with the unavailable
    // and the legacy one among them, and 2 of Beta. Leave one out and there is something to
    // install, so the page would be drawn.
    wizardtest::Installed all;
    for (const char* name : {"base", "web", "panel", "stats", "docs", "oldpanel", "broken", "backup", "filter",
                             "archive", "mta-light", "mta-full", "mta-tiny", "beta-base", "beta-tools"})
        all.emplace_back(std::string("vnwiz-") + name, "2.0-1");
    load(all);
    auto p = page();
    // No input is given: the page reports and quits by itself. An empty table of installation
    // types, by contrast, counts as "next".
    const Outcome o = runPage(*p, "");
    EXPECT_EQ(PageResult::quit, o.result) << o.error;
    EXPECT_EQ("\nYou already have the latest version of product(s) and all selected components\n"
              " installed. Installation will not continue.\n",
              o.out);
}

TEST_F(ComponentsPage, NoSelectedReleaseIsAnInternalError) {
    load();
    // The release must be deselected before the page is made, because it is the constructor that
    // checks for it and throws.
    catalogue->deselectAll();
    const error e = testutil::raisedError([&] { TextDlgComponents(&tree(), catalogue.get()); });
    EXPECT_NE(std::string::npos, e.text().find("TextDlgComponents, line 29")) << e.text();
}

// --- Settings

const std::string settingsHeader = header("Component settings");
// The menu when no component is complete. It offers neither U nor R, which the test of the letters
// relies on.
const std::string noneComplete =
    "Now you need to define each parameter you will be asked for.\n\n"
    "N) Start specifying parameters for all components,\n"
    "L) Return to primary components list, Q) Cancel installing\n"
    "Select an action [N]: ";

// The question after the last setting of a component. It takes one answer of its own, so a script
// needs an N or an empty line here before the next component's first setting.
std::string componentDone(const std::string& name) {
    return "\nComponent '" + name +
           "': all required parameters were defined.\n\n"
           "R) Redefine the values I just entered; N) Proceed further\n"
           "Select an action [N]: ";
}

class OptionsPage : public WizardTreeTest {
protected:
    // As the driver has it after the components page: the base to install and web to upgrade
    // selected (so web's settings are read-only), the panel selected by the user.
    void SetUp() override {
        // The override replaces the base's SetUp, so that one has to be called by hand, and before
        // load().
        WizardTreeTest::SetUp();
        load();
        // Made for the effect of its constructor, which selects what is to be installed or
        // upgraded, and dropped at once. No page is shown and no input is read.
        TextDlgComponents(&tree(), catalogue.get());
        // Set on the component itself rather than through the page, so the question whether to
        // select Statistics as well does not come up.
        component("alpha", "panel").setSelected(true);
    }
    // Looks a setting up by its id alone, whichever component it belongs to.
    std::string value(const std::string& id) { return param(id)->getStoredValue(); }
    // The settings of the base and of Beta complete; the panel's not.
    void completeAllButThePanel() {
        // With TLS on, the certificate file is needed too and is not set here, so the page still
        // counts the base as open. The port is not needed: it belongs to the branch of the other
        // storage choice, one file per message. An ASSERT that fails ends this helper, not the
        // test that called it.
        for (const auto& v : std::vector<std::pair<const char*, const char*>>{{"storage", "mbox"},
                                                                             {"tls", "true"},
                                                                             {"admin_password", "secret9"},
                                                                             {"beta_host", "beta.example.org"}})
            ASSERT_TRUE(param(v.first)->setValue(v.second)) << v.first;
    }
};

TEST_F(OptionsPage, AsksEveryEditableSettingComponentByComponentAndRedoesOnRequest) {
    TextDlgOptions page(&params());
    // The refused numbers 0 and 3 pause, so an empty line follows each. The refused path does not
    // pause: the question comes again at once, and the empty line after it accepts the offered
    // path. After R, five empty lines keep storage, port, TLS, certificate and password; a kept
    // password is not asked for twice.
    const Outcome o = runPage(page,
                            "N\n"
                            // base: enum (0 and 3 refused), port, bool, path (refused once), password
                            "0\n\n3\n\n2\n\n\nrelative\n\nsecret1\nsecret1\n"
                            // redo the base: every value offered back as the default
                            "R\n\n\n\n\n\nN\n"
                            // panel: only the path asks
                            "\nN\n");
    EXPECT_EQ(PageResult::next, o.result) << o.error;
    // Beta's unselected component counts among the three configurable ones.
    expectInOrder(o.out,
                  {settingsHeader + "3 components selected for installation require that you specify certain\nsettings. " +
                       noneComplete,
                   "\n\n1) Component: base\n\n"
                   "How mail is stored\n"
                   "  1) One file per folder\n"
                   "  2) One file per message\n"
                   // The default text matches no choice: the first is offered.
                   "Enter a number to select an item [1]: " +
                       listedOnly + "Enter a number to select an item [1]: " + listedOnly +
                       "Enter a number to select an item [1]: "
                       // The chosen branch follows its choice.
                       "\n\n --- Limits ---\n\n"
                       "The port the server listens on\n"
                       "Port [25]: "
                       "Encrypt connections\n"
                       "Use TLS [yes]: "
                       "The certificate file\n"
                       "Certificate [/etc/alpha/certs]: "
                       // The refusal is wider than the page: broken at a word.
                       "Specify an absolute path. - Specified path is not full. Please specify a full\npath.\n"
                       "Certificate [/etc/alpha/certs]: "
                       "The administrator password\n"
                       "Password: Retype password: " +
                       componentDone("base"),
                   "\n\n1) Component: base\n\n"
                   "How mail is stored\n"
                   "  1) One file per folder\n"
                   "  2) One file per message\n"
                   "Enter a number to select an item [2]: "
                   "\n\n --- Limits ---\n\n"
                   "The port the server listens on\n"
                   "Port [25]: "
                   "Encrypt connections\n"
                   "Use TLS [yes]: "
                   "The certificate file\n"
                   "Certificate [/etc/alpha/certs]: "
                   "The administrator password\n"
                   "Password [*******]: " +
                       componentDone("base"),
                   // web's setting is read-only: no question and no heading of its own.
                   "\n\n2) Component: panel\n\n"
                   "\nRead this first\nNotice: see the manual\n\n"
                   "Where the panel keeps its data\n"
                   "Data directory [/srv/alpha]: " +
                       componentDone("panel")},
                  "walk");
    EXPECT_EQ(std::string::npos, o.out.find("Component: web"));
    // The panel is number 2 although web stands before it, so components without a question take
    // no number. Beta is counted in the sentence at the top but is not walked through, as it is
    // not selected.
    EXPECT_EQ(std::string::npos, o.out.find("3) Component"));
    EXPECT_EQ("maildir", value("storage"));
    EXPECT_EQ("true", value("tls"));
    EXPECT_EQ("/etc/alpha/certs", value("tls_cert"));
    EXPECT_EQ("25", value("port"));
    EXPECT_EQ("secret1", value("admin_password"));
    // No question was asked for this value or the next one, yet the walk stored both: the notice
    // is just shown, and the key does not appear at all.
    EXPECT_EQ("see the manual", value("notice"));
    EXPECT_EQ("K-1", value("install_key"));
    EXPECT_EQ("/srv/alpha", value("data_dir"));
    // Neither a read-only setting nor one of an unselected component gets a value from the walk,
    // not even its default.
    EXPECT_FALSE(param("web_title")->isSet());
    EXPECT_FALSE(param("beta_host")->isSet());
}

TEST_F(OptionsPage, UndefinedOnlyPassesOverWhatIsSetButEntersTheBranchOfAChoiceMade) {
    completeAllButThePanel();
    TextDlgOptions page(&params());
    // U, the certificate, N after the base, an empty line for the panel's directory and N after
    // the panel. One question too many would take an answer meant for a later one, so the script
    // itself guards the number of questions.
    const Outcome o = runPage(page, "U\n/srv/certs\nN\n\nN\n");
    EXPECT_EQ(PageResult::next, o.result) << o.error;
    // The tests find 1 here when no component is complete, 2 when some are and 0 when all are.
    EXPECT_EQ(2, page.mode);
    expectInOrder(o.out,
                  {"3 components selected for installation require that you specify certain\n"
                   "settings. Parameters for 2 components require specification.\n"
                   "N) Start specifying parameters for all components;\n"
                   "U) Specify undefined parameters only;\n",
                   // TLS is chosen already; its certificate is not.
                   "\n\n1) Component: base\n\nThe certificate file\nCertificate [/etc/alpha/certs]: " +
                       componentDone("base"),
                   "\n\n2) Component: panel\n\n"},
                  "undefined only");
    // Pieces of the texts the full walk shows. The Limits heading and the port belong to the
    // branch of the other storage choice, so they stay away together; the rest already have
    // values.
    for (const char* asked : {"How mail is stored", "Encrypt connections", "Limits", "Port [", "Password"})
        EXPECT_EQ(std::string::npos, o.out.find(asked)) << asked;
    EXPECT_EQ("/srv/certs", value("tls_cert"));
    EXPECT_EQ("mbox", value("storage"));
}

// A refused answer is explained in the setting's own words, with the check's detail where it
// gives one; a setting whose description has no words for it says that the value was refused
// (and what it takes, where the description bounds it: the port's range), never an empty line,
// and the question comes again.
TEST_F(OptionsPage, ARefusalIsExplainedWhetherOrNotTheDescriptionHasWordsForIt) {
    const std::string refused = Messages::getMessage("options_value_refused");
    // Pins the English text, because the rows below put the message into their expected output and
    // would otherwise agree with whatever it says.
    EXPECT_EQ(refused, "The value was refused.");
    // Each script gives a bad answer and then an empty line, which takes the default. The detail
    // breaks in one row and not in the other by its width: with the setting's own words the line
    // is 83 characters and "path." moves down, with the general sentence it is exactly 80 and
    // stays whole.
    const struct {
        const char* label;
        const char* id;
        bool ownWords;
        std::string answers;
        std::string shown;
    } rows[] = {
        {"own words", "port", true, "x\n\n", "Port [25]: Specify a port number.\nPort [25]: "},
        {"own words and the detail", "tls_cert", true, "relative\n\n",
         "Certificate [/etc/alpha/certs]: Specify an absolute path. - Specified path is not full. Please specify a "
         "full\npath.\nCertificate [/etc/alpha/certs]: "},
        {"no words", "port", false, "x\n\n",
         "Port [25]: The value was refused: it must be a whole number from 1 to 65535.\nPort [25]: "},
        {"no words but the detail", "tls_cert", false, "relative\n\n",
         "Certificate [/etc/alpha/certs]: " + refused +
             " - Specified path is not full. Please specify a full path.\nCertificate [/etc/alpha/certs]: "},
    };
    for (const auto& row : rows) {
        const std::shared_ptr<Param> setting = param(row.id);
        // Kept because the next line may blank it. The setting belongs to the shared tree, and two
        // rows use the same one; putting the words back after the run keeps the rows free of their
        // order.
        const std::string words = setting->getErrorMessage();
        if (!row.ownWords) setting->setTexts(setting->getName(), setting->getDescription(), "");
        TextDlgOptions::Asker asker;
        std::string out;
        {
            ScriptedConsole console(row.answers);
            // Asks this one setting alone, without the page's menu or the component's heading, so
            // the output holds nothing but the description, the prompts and the refusal.
            asker.askParam(setting);
            out = console.output();
        }
        setting->setTexts(setting->getName(), setting->getDescription(), words);
        // Skips the first line, which is the description. Were there no line break, npos + 1 would
        // wrap to 0 and the whole output would be compared.
        const size_t question = out.find('\n') + 1;
        EXPECT_EQ(out.substr(question), row.shown) << row.label;
    }
}

// Where the description gives no words for a refusal but bounds the value (an integer's "min"
// and "max", a text's "min-length" and "max-length"), the refusal says what the setting takes;
// where the bounds are not what refused the value (a pattern did), or a bound reads as no
// number, it only says that the value was refused. A description's own words stay.
TEST_F(OptionsPage, ARefusedValueSaysWhatTheSettingTakesWhereItsDescriptionBoundsIt) {
    VnComponent& panel = component("alpha", "panel");
    // Settings made here and not taken from the build descriptions, with the panel as their owner.
    // Bounds are given as text and an empty one means no bound. With 3 to 8 characters, "ab" has 2
    // and "abcdefghi" has 9, so the length is named; "ABCD" has 4 and fails on the pattern, so
    // naming the length would mislead the user.
    const struct {
        const char* label;
        std::shared_ptr<Param> setting;
        const char* answer;
        std::string said;
    } rows[] = {
        {"an integer between bounds", std::make_shared<ParamInteger>(&panel, "limit", "1", "100"), "500",
         "The value was refused: it must be a whole number from 1 to 100."},
        {"an integer with a minimum", std::make_shared<ParamInteger>(&panel, "limit", "1", ""), "0",
         "The value was refused: it must be a whole number of at least 1."},
        {"an integer with a maximum", std::make_shared<ParamInteger>(&panel, "limit", "", "100"), "x",
         "The value was refused: it must be a whole number of at most 100."},
        {"an integer without bounds", std::make_shared<ParamInteger>(&panel, "limit", "", ""), "x",
         "The value was refused: it must be a whole number."},
        {"an integer bound that is no number", std::make_shared<ParamInteger>(&panel, "limit", "low", "100"), "5",
         "The value was refused."},
        {"a text too short", std::make_shared<ParamString>(&panel, "code", "3", "8", ""), "ab",
         "The value was refused: it must be from 3 to 8 characters long."},
        {"a text too long", std::make_shared<ParamString>(&panel, "code", "3", "8", ""), "abcdefghi",
         "The value was refused: it must be from 3 to 8 characters long."},
        {"a text with a minimum length", std::make_shared<ParamString>(&panel, "code", "3", "", ""), "ab",
         "The value was refused: it must be at least 3 characters long."},
        {"a text with a maximum length", std::make_shared<ParamString>(&panel, "code", "", "8", ""), "abcdefghi",
         "The value was refused: it must be at most 8 characters long."},
        // The length is right: its pattern refused it, which has no words.
        {"a text its pattern refuses", std::make_shared<ParamString>(&panel, "code", "3", "8", "^[a-z]+$"), "ABCD",
         "The value was refused."},
    };
    for (const auto& row : rows) {
        // The empty third text is the point of these rows: without words of its own the setting
        // has to fall back on its bounds.
        row.setting->setTexts("Value", "What it is", "");
        TextDlgOptions::Asker asker;
        std::string out;
        {
            // Refused, asked again, and then the input ends.
            ScriptedConsole console(std::string(row.answer) + "\n");
            // The settings have no default and the script ends after one answer, so the second
            // question finds no input and throws. That ends the loop of questions, and the output
            // up to there can still be read.
            EXPECT_THROW(asker.askParam(row.setting), error) << row.label;
            out = console.output();
        }
        // The description comes once and the prompt twice: a repeated question does not repeat its
        // explanation. There are no brackets in the prompt, since there is no default to offer.
        EXPECT_EQ(out, "What it is\nValue: " + row.said + "\nValue: ") << row.label;
    }
    // The description's own words are the refusal, as the Part has it.
    const std::shared_ptr<Param> port = std::make_shared<ParamInteger>(&panel, "limit", "1", "100");
    port->setTexts("Value", "What it is", "Specify a number of seconds.");
    std::string out;
    {
        ScriptedConsole console("500\n");
        EXPECT_THROW(TextDlgOptions::Asker().askParam(port), error);
        out = console.output();
    }
    EXPECT_EQ(out, "What it is\nValue: Specify a number of seconds.\nValue: ");
}

TEST_F(OptionsPage, LettersByHowCompleteTheSettingsAre) {
    {
        // None complete: 'U' and 'R' refused.
        TextDlgOptions page(&params());
        // Three refused answers, each with an empty line for its pause, then L. The 5 shows that a
        // number is treated like a letter that is not offered.
        const Outcome o = runPage(page, "U\n\nR\n\n5\n\nL\n");
        EXPECT_EQ(PageResult::previous, o.result) << o.error;
        EXPECT_EQ(1, page.mode);
        expectInOrder(o.out, {noneComplete + listedOnly, listedOnly, listedOnly}, "none complete");
        // No refused answer may start the questions: U and R are valid letters of the page's other
        // menus.
        EXPECT_EQ(std::string::npos, o.out.find("Component:"));
    }
    // Comes after the first block, which needs the settings untouched. The blocks from here on
    // share these values.
    completeAllButThePanel();
    ASSERT_TRUE(param("tls_cert")->setValue("/srv/certs"));
    ASSERT_TRUE(param("data_dir")->setValue("/srv/data"));
    // The notice and the key are not asked for, but a walk would store them. As no walk has run
    // here, they are set by hand so that the panel counts as complete.
    ASSERT_TRUE(param("notice")->setValue("see the manual"));
    ASSERT_TRUE(param("install_key")->setValue("K-1"));
    {
        // All complete: 'N' skips the questions. The count and its sentence are wider than a
        // terminal of 80 columns: broken at a word, as every line of the pages.
        TextDlgOptions page(&params());
        const Outcome o = runPage(page, "N\n");
        EXPECT_EQ(PageResult::next, o.result) << o.error;
        EXPECT_EQ(0, page.mode);
        // The whole output is compared, which also proves that N went on without a single
        // question. The sentence with the count is 81 characters wide, so "settings." moves to the
        // second line.
        EXPECT_EQ(settingsHeader + "3 components selected for installation require that you specify certain\n"
                                   "settings. Parameters for all components have already been defined.\n\n"
                                   "R) Redefine parameters for all components;\n"
                                   "N) Skip parameters specification;\n"
                                   "L) Return to primary components list; Q) Cancel installing\n"
                                   "Select an action [N]: ",
                  o.out);
    }
    {
        // ... and 'U' asks everything, as 'R' does.
        TextDlgOptions page(&params());
        // Four empty lines keep storage, TLS, certificate and password. The port is not asked,
        // because the stored choice is the first one and the port follows the second. N closes the
        // base, an empty line keeps the directory and N closes the panel.
        const Outcome o = runPage(page, "U\n\n\n\n\nN\n\nN\n");
        EXPECT_EQ(PageResult::next, o.result) << o.error;
        expectInOrder(o.out, {"Enter a number to select an item [1]: ", "Use TLS [yes]: ", "Certificate [/srv/certs]: ",
                              "Password [*******]: ", "Data directory [/srv/data]: "},
                      "redefine");
        EXPECT_EQ("mbox", value("storage"));
    }
}

// Beta alone: one component whose settings the page asks. Its count has a sentence of its own in
// every language, as the packages page's counts of one have, never the plural one's; in English
// it is wider than the terminal and broken at a word, the next sentence run on after it, in
// German it fits the 80 columns whole.
class OneConfiguredComponent : public WizardTreeTest {};

TEST_F(OneConfiguredComponent, HasASentenceOfItsOwnInEveryLanguage) {
    load(wizardtest::usualHost(), {{"beta", "beta-3.0"}});
    // An ASSERT, as the sentences checked below mean something just for a count of one.
    ASSERT_EQ(params().countConfiguredComponents(), 1);
    // Exact openings for two languages. The English sentence is 81 characters and loses its last
    // word to the next line; the German one is 80 and stays whole. In UTF-8 the German one takes
    // 82 bytes, so the page has to measure characters and not bytes.
    const std::map<std::string, std::string> exactly = {
        {"en_US",
         "1 component selected for installation requires that you specify certain\n"
         "settings. Now you need to define each parameter you will be asked for.\n"},
        {"de_DE", "1 für die Installation ausgewählte Komponente erfordert bestimmte Einstellungen.\n"},
    };
    for (const char* locale : {"en_US", "de_DE", "fr_FR", "es_ES", "it_IT", "nl_NL", "ru_RU", "ja_JP", "zh_CN", "zh_TW"}) {
        // Set before the page is made and run, so that all its texts come in this language.
        Messages::setLocale(locale);
        TextDlgOptions page(&params());
        const Outcome o = runPage(page, "Q\n");
        EXPECT_EQ(PageResult::quit, o.result) << locale << o.error;
        // Undoes the page's line breaks, so a sentence is found wherever its language happens to
        // break it.
        const std::string shown = testutil::joinedAcrossBreaks(o.out);
        std::string one = Messages::getMessage("options_page_one_component");
        // Cuts the last byte off, so the search does not depend on what ends the message. The text
        // must not be empty for this; the plural is cut in the same way, which keeps the two
        // comparable.
        one.pop_back();
        EXPECT_NE(shown.find(one), std::string::npos) << locale << "\n" << o.out;
        // Japanese and Chinese count without a plural: their two sentences are one.
        std::string plural = Messages::placeValue("options_page_body1", "1", Messages::Side::Before);
        plural.pop_back();
        // Where both sentences are the same text, the check inside would contradict the one just
        // made, so it is skipped.
        if (plural != one) {
            EXPECT_EQ(shown.find(plural), std::string::npos) << locale << "\n" << o.out;
        }
        const auto golden = exactly.find(locale);
        if (golden != exactly.end()) {
            // The text starts after the line under the title and the two line breaks that follow
            // it.
            const size_t below = o.out.find(rule + "\n\n") + rule.size() + 2;
            // Both the length and substr count bytes, so the umlauts do not shift the comparison.
            EXPECT_EQ(o.out.substr(below, golden->second.size()), golden->second) << o.out;
        }
    }
    // The locale is shared by the whole process, and the other tests compare English texts. The
    // loop uses EXPECT and not ASSERT, so a failed check there does not skip this line.
    Messages::setLocale("en_US");
}

}  // namespace
