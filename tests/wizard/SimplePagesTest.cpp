// The five simple console pages through the factory, as the driver and the pages that ask a
// follow-up question use them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/LogCapture.h"
#include "wizard/DlgHello.h"
#include "wizard/DlgMessage.h"
#include "wizard/DlgPrompt.h"
#include "wizard/DlgStrongYesNo.h"
#include "wizard/DlgYesNo.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/TextDlgHello.h"
#include "wizard/TextDlgMaker.h"
#include "wizard/TextDlgPrompt.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace simplepagestest {

using testutil::ScriptedConsole;

// Runs the simple console pages on scripted input and compares their results and the exact text
// they print. Three tests hand a page-making lambda and a table of rows to checkRows; the others
// make a page, put a ScriptedConsole in place and then call run, so the console has to exist
// first. The results are plain numbers here: 200 for going on, 202 for quitting, 203 and 204 for
// yes and no, 205 for a finished message or prompt.
const std::string rule(79, '=');

// Has to stay below rule, which it is built from at start-up: objects of one source file are
// initialised in the order of their definitions.
const std::string welcomePage =
    "\n\n\n\n\n"
    "Welcome to the Corvane Installation and Upgrade Wizard!\n" +
    rule +
    "\n\n"
    "This wizard will guide you through the installation or upgrade process. Before\n"
    "installing or upgrading Corvane products, be sure to back up your data.\n\n"
    "To start the installation or upgrade, press N and then press Enter.\n"
    "To quit the installer, press Q and then press Enter.\n\n"
    "------ IMPORTANT ------\n"
    "\n"
    "* Before installing or upgrading Corvane products, be sure to back up your data.\n"
    "\n"
    "* New installation of product(s) should be performed on clean servers only.\n"
    "  Only the operating system with the networking option should be\n"
    "  installed for new installations.\n"
    "  Corvane will not be held liable for damages resulting from installation\n"
    "  of products on a server with anything other than a fresh installation of the\n"
    "  operating system for which the product installation was intended.\n"
    "\n"
    "By using this wizard, you agree to the Corvane terms of use, which are\n"
    "published at http://www.corvane.example/legal/terms-of-use/\n"
    "Please read them before you continue.\n\n"
    "N) Next page;  Q) Cancel installing\n"
    "Select an action [N]: ";

// What a page prints for a single character it does not offer. It then waits for Enter, so a
// script needs one extra line after the refused one, and the whole page is printed again.
const std::string listedOnly = "\n\nPlease type one of the listed characters.\n(press Enter to continue) ";
// The reply to a line of several letters. There is no wait for Enter and the page is not repeated;
// the next line of input is taken as the new answer.
const std::string invalidInput =
    "To select or deselect an item, type the respective number.\n"
    "To perform an action, type the respective letter.\n"
    "Please type a number or letter: \n";

using testutil::PageRow;

class SimplePagesTest : public testutil::ConsoleTest {
protected:
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();

    // A template, because the lambdas return pointers to different page types.
    template <class Make>
    void checkRows(Make make, const std::vector<PageRow>& rows) {
        testutil::checkPageRows(make, rows);
    }
};

TEST_F(SimplePagesTest, WelcomePageGoesOnOrQuitsAndNeverGoesBack) {
    // In the row with p, the empty line after it answers the wait for Enter, the page comes again
    // and q ends it with 202. After "next" the empty line is already the answer and takes the
    // default N, hence 200.
    checkRows([&] { return maker->createHello(); },
              {
                  {"an empty line goes on", "\n", 200, welcomePage},
                  {"n goes on", "n\n", 200, welcomePage},
                  {"q quits", "q\n", 202, welcomePage},
                  {"p is no way back", "p\n\nq\n", 202, welcomePage + listedOnly + welcomePage},
                  {"another letter: Enter, then the page again", "x\n\nn\n", 200,
                   welcomePage + listedOnly + welcomePage},
                  {"a number", "1\n\nq\n", 202, welcomePage + listedOnly + welcomePage},
                  {"a word never reaches the page", "next\n\n", 200, welcomePage + invalidInput},
              });
}

TEST_F(SimplePagesTest, YesNoPageWantsYOrN) {
    const std::string page =
        "\nShall we?\n\n"
        "Y) Yes;  N) No\n"
        "Type Y for yes, or N for No: ";
    // This page has no default. Of two empty lines the first is the refused answer and the second
    // only ends the wait for Enter; y then gives 203.
    checkRows([&] { return maker->createYesNo("Shall we?"); },
              {
                  {"y", "y\n", 203, page},
                  {"N", "N\n", 204, page},
                  {"an empty line is no answer", "\n\ny\n", 203, page + listedOnly + page},
                  {"q is no answer here", "q\n\nn\n", 204, page + listedOnly + page},
                  {"a number is no answer", "1\n\ny\n", 203, page + listedOnly + page},
                  {"a word never reaches the page", "yes\ny\n", 203, page + invalidInput},
              });
}

TEST_F(SimplePagesTest, StrongYesNoPageWantsTheWholeWord) {
    const std::string question = "\nReally?\n";
    const std::string ask = "Type either Yes or No: \n [N]: ";
    // A refused word costs one line of input: there is no wait for Enter, and only ask follows,
    // not the question.
    const std::string again = "Please type one of the listed characters.\n";
    // The answer is neither trimmed nor freely folded in case: NO is refused although No and no
    // are taken. The last row feeds six refused lines before Yes, so again + ask stands six times
    // after the first ask.
    checkRows([&] { return maker->createStrongYesNo("Really?"); },
              {
                  {"Yes", "Yes\n", 203, question + ask},
                  {"empty is N", "\n", 204, question + ask},
                  {"n", "n\n", 204, question + ask},
                  {"N", "N\n", 204, question + ask},
                  {"No", "No\n", 204, question + ask},
                  {"no", "no\n", 204, question + ask},
                  {"yes, YES, y, Y and blanks are refused, the question not repeated",
                   "yes\nYES\ny\nY\n Yes\nNO\nYes\n", 203, question + ask + again + ask + again + ask + again + ask +
                   again + ask + again + ask + again + ask},
              });
}

TEST_F(SimplePagesTest, MessagePageIsDoneAfterOneCharacter) {
    testutil::LogCapture log(1);
    std::unique_ptr<DlgMessage> page = maker->createMessage("Notice");
    // The page takes just the x; the rest of the line must still be there for whoever reads next.
    ScriptedConsole console("xyz\n");
    EXPECT_EQ(page->run(), 205);
    EXPECT_EQ(console.output(), "\n\nNotice\n(press Enter to continue) ");
    EXPECT_EQ(console.rest(), "yz\n");
    EXPECT_EQ(log.text(), "Notice\n");
}

// A text wider than a terminal of 80 columns (the components a choice needs besides, named
// after the sentence) is broken at words, as every line of the pages.
TEST_F(SimplePagesTest, AMessageWiderThanThePageIsBrokenAtWords) {
    std::unique_ptr<DlgMessage> page = maker->createMessage(
        "The components you selected will require installation of packages from the following components: "
        "alpha, beta");
    ScriptedConsole console("\n");
    EXPECT_EQ(page->run(), 205);
    // The first row ends after 74 columns, because the next word, "following", would take it to
    // 84. The blank at the break gives way to the newline.
    EXPECT_EQ(console.output(),
              "\n\nThe components you selected will require installation of packages from the\n"
              "following components: alpha, beta\n(press Enter to continue) ");
}

// A report's lines are messages of their own: where its first line is wider than the terminal,
// the reason after it keeps its row, where a notice's prose runs on. The log has the text as it
// was said either way.
TEST_F(SimplePagesTest, AReportsLinesKeepTheirRowsWhereProseRunsOn) {
    // The newline after "source:" is the one that matters: prose treats it as a blank and fills
    // the row on, a report keeps it.
    const std::string text =
        "Failed to download the package http://127.0.0.1:8080/old/products.inf3 from its source:\n"
        "The requested URL returned error: 404";
    const struct {
        bool report;
        std::string shown;
    } rows[] = {
        {false,
         "Failed to download the package http://127.0.0.1:8080/old/products.inf3 from its\n"
         "source: The requested URL returned error: 404\n"},
        {true,
         "Failed to download the package http://127.0.0.1:8080/old/products.inf3 from its\n"
         "source:\nThe requested URL returned error: 404\n"},
    };
    for (const auto& row : rows) {
        testutil::LogCapture log(1);
        std::unique_ptr<DlgMessage> page = maker->createMessage(text);
        // Set between creation and run, so the page must not settle its layout when it is made.
        page->report = row.report;
        ScriptedConsole console("\n");
        EXPECT_EQ(page->run(), 205);
        EXPECT_EQ(console.output(), "\n\n" + row.shown + "(press Enter to continue) ") << row.report;
        EXPECT_EQ(log.text(), text + "\n") << row.report;
    }
}

TEST_F(SimplePagesTest, PromptPageStoresTheAnswerAsTyped) {
    struct Row {
        const char* label;
        std::string defaultAnswer;
        std::string input;
        std::string answer;
        std::string output;
    };
    // Only an empty line takes the default; blanks count as text and are not trimmed. With an
    // empty default the prompt has no brackets.
    const Row rows[] = {
        {"empty: the default", "abc", "\n", "abc", "Name [abc]: "},
        {"blanks kept", "abc", " x \n", " x ", "Name [abc]: "},
        {"empty with an empty default", "", "\n", "", "Name: "},
    };
    for (const Row& row : rows) {
        std::unique_ptr<DlgPrompt> page = maker->createPrompt("Name", row.defaultAnswer);
        // The default is not put into answer beforehand; it arrives there through run.
        EXPECT_EQ(page->answer, "") << row.label;
        ScriptedConsole console(row.input);
        EXPECT_EQ(page->run(), 205) << row.label;
        EXPECT_EQ(page->answer, row.answer) << row.label;
        EXPECT_EQ(console.output(), row.output) << row.label;
    }
}

TEST_F(SimplePagesTest, EndOfInputLeavesThePageUsable) {
    std::unique_ptr<DlgPrompt> page = maker->createPrompt("Name", "abc");
    {
        // With an empty script the first read meets the end of input. The inner scope ends this
        // console before the next one is made.
        ScriptedConsole console("");
        const error e = testutil::raisedError([&] { page->run(); });
        EXPECT_EQ(testutil::codesOf(e), "(4,2,1,1)");
    }
    ScriptedConsole console("again\n");
    EXPECT_EQ(page->run(), 205);
    EXPECT_EQ(page->answer, "again");
}

TEST_F(SimplePagesTest, TwoFactoriesAtOnceMakeIndependentPagesThatOwnTheirTexts) {
    std::unique_ptr<DlgMaker> other = createTextDlgMaker();
    std::unique_ptr<DlgPrompt> first;
    std::unique_ptr<DlgPrompt> second;
    {
        std::string question = "First";
        first = maker->createPrompt(question, "one");
        second = other->createPrompt("Second", "two");
        // The string is changed here and gone before the page runs, so the prompt can only show
        // "First" if the page has a copy.
        question.assign("changed after the call");
    }
    // The page outlives the factory that made it.
    other.reset();
    // Three answers for three runs: empty for first, "mine" for second, and empty for first again,
    // which gives "one" both times.
    ScriptedConsole console("\nmine\n\n");
    EXPECT_EQ(first->run(), 205);
    EXPECT_EQ(second->run(), 205);
    EXPECT_EQ(first->run(), 205);
    EXPECT_EQ(first->answer, "one");
    EXPECT_EQ(second->answer, "mine");
    EXPECT_EQ(console.output(), "First [one]: Second [two]: First [one]: ");
    EXPECT_NE(dynamic_cast<TextDlgPrompt*>(first.get()), nullptr);
    EXPECT_NE(dynamic_cast<TextDlgHello*>(maker->createHello().get()), nullptr);
}

}  // namespace simplepagestest
