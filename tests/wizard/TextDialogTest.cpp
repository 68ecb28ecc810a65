/*
 * Feeds scripted input to the console helpers of TextDialog and compares the answer, the exact
 * console output and, for some helpers, the input left unread. The larger tests are tables: a row
 * gets its own ScriptedConsole, built before the helper is called and queried after it, so that no
 * row sees another's input or output. An error that ends the wizard is turned into one string of
 * its codes and text and compared like a normal answer. Cases that change a pending termination,
 * the screen-clearing flag or standard output run in a child process, which hands back a string
 * and leaves any other output in files.
 */
#include "wizard/TextDialog.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "common/TerminationState.h"
#include "common/fileops.h"
#include "settings/noClearScreen.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "wizard/Dialog.h"
#include "wizard/ScriptedConsole.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace textdialogtest {

using testutil::ScriptedConsole;

// Compared byte for byte, so the blank between the last colon and the line end belongs to the
// expected text.
const std::string invalidInput =
    "To select or deselect an item, type the respective number.\n"
    "To perform an action, type the respective letter.\n"
    "Please type a number or letter: \n";
const std::string notHost = "Please specify either a domain name (like example.com) or an IP address\n";
const std::string noSuchFile = "The file or directory you specified does not exist.\n";
// This text and the next have the form that failure() builds: the codes, a blank, then the error's
// text with its line end.
const std::string userLost = "(4,2,1,1) You have just finished your session by pressing Ctrl + D.\n";
const std::string interrupted = "(2,2,2,1) Interrupted by user\n";
const std::string rule(79, '=');

// Puts a Choice into words and also tells when the field that should be unused is set: a number 3
// that still carries a letter gives "number 3 and a letter", which matches no expected result.
std::string describe(const TextDialog::Choice& c) {
    if (c.isNumber) return "number " + std::to_string(c.number) + (c.letter ? " and a letter" : "");
    return std::string("letter ") + c.letter + (c.number ? " and a number" : "");
}

// Codes and text of the error `f` raises.
std::string failure(const std::function<void()>& f) {
    const error e = testutil::raisedError(f);
    return testutil::codesOf(e) + " " + e.text();
}

class TextDialogTest : public testutil::ConsoleTest {
protected:
    TextDialog dialog;
};

struct ChoiceRow {
    const char* label;
    std::string input;
    std::string result;
    // What the helper itself prints, without the typed input: a scripted answer is not echoed
    // here.
    std::string output;
    // The input still unread after the call, which shows that the helper took no more than its own
    // line.
    std::string rest;
};

// The first character decides: an ASCII letter must stand alone on its line, anything else is read
// as a number. So "next" is refused, while "3abc" gives 3 and "?" gives 0. After a refusal the
// next line is read within the same call, as in "99999999999" and then "5", which prints the
// refusal once and returns 5.
TEST_F(TextDialogTest, ReadChoiceReadsOneLetterOrNumberPerLine) {
    const ChoiceRow rows[] = {
        {"an empty line is the default letter", "\n", "letter N", "", ""},
        {"a letter is upper-cased", "n\n", "letter N", "", ""},
        {"any letter, offered or not", "q\n", "letter Q", "", ""},
        {"a word is refused and the next line read, the page not drawn again", "next\nq\n", "letter Q",
         invalidInput, ""},
        {"digits, then anything", "3abc\n", "number 3", "", ""},
        {"leading blanks are skipped", " 7\n", "number 7", "", ""},
        {"a sign", "-1\n", "number -1", "", ""},
        {"a line without digits reads as 0", "?\n", "number 0", "", ""},
        {"beyond int is refused", "99999999999\n5\n", "number 5", invalidInput, ""},
        {"below int is refused", "-99999999999\n5\n", "number 5", invalidInput, ""},
        {"one past the largest int is refused", "2147483648\nx\n", "letter X", invalidInput, ""},
        {"the largest int", "2147483647\n", "number 2147483647", "", ""},
        {"the smallest int", "-2147483648\n", "number -2147483648", "", ""},
        {"one line only is read", "4\nrest\n", "number 4", "", "rest\n"},
        {"a last line without a line end", "y", "letter Y", "", ""},
        // Letters are the ASCII ones whatever the locale; anything else reads as a number.
        {"a non-ASCII first byte is no letter", "\xc3\xa9\n", "number 0", "", ""},
    };
    for (const ChoiceRow& row : rows) {
        ScriptedConsole console(row.input);
        EXPECT_EQ(describe(dialog.readChoice('N')), row.result) << row.label;
        EXPECT_EQ(console.output(), row.output) << row.label;
        EXPECT_EQ(console.rest(), row.rest) << row.label;
    }
}

// The choice loop of a page with the actions A and B: the PageResult (or the error that ends
// the wizard), and the output with "<page>" for each drawing and "<A>", "<B>" for the actions.
TEST_F(TextDialogTest, RunPageChoicesActsOnThePagesLetters) {
    const std::string page = "<page>";
    const std::string listedOnly = "\n\nPlease type one of the listed characters.\n(press Enter to continue) ";
    // The actions print marks to the same stream as the page, so one output string shows the order
    // of drawings and actions. For "a", "B" and an empty line that is page, A, page, B, page.
    const std::vector<TextDialog::PageAction> actions = {{'A', [] { std::cout << "<A>"; }},
                                                         {'B', [] { std::cout << "<B>"; }}};
    // Two refusals differ here. A word such as "next" is refused by the read itself and the page
    // is not drawn again, while a letter that is not offered, or a number, leads to a wait and a
    // new drawing. In "x", "qq" the wait takes the first q, the page is drawn, and the remaining
    // "q" quits.
    const struct {
        const char* label;
        std::string input;
        std::string result;
        std::string output;
        std::string rest;
    } rows[] = {
        {"an empty line is the next page", "\n", "next", page, ""},
        {"N", "n\n", "next", page, ""},
        {"P", "p\n", "previous", page, ""},
        {"Q", "Q\n", "quit", page, ""},
        {"an action, then the page again", "a\nB\n\n", "next", page + "<A>" + page + "<B>" + page, ""},
        {"a word is refused and the next line read, the page not drawn again", "next\nq\n", "quit",
         page + invalidInput, ""},
        {"a letter the page does not offer", "x\n\np\n", "previous", page + listedOnly + page, ""},
        {"a number", "1\n\nn\n", "next", page + listedOnly + page, ""},
        {"the wait takes one character: the rest of its line is the next answer", "x\nqq\n", "quit",
         page + listedOnly + page, ""},
        {"one line only is read", "n\nrest\n", "next", page, "rest\n"},
        {"a last line without a line end", "q", "quit", page, ""},
        {"the end of input", "", userLost, page, ""},
        {"the end of input after an action", "a\n", userLost, page + "<A>" + page, ""},
        {"the end of input at the wait", "x\n", userLost, page + listedOnly, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ScriptedConsole console(row.input);
        std::string result;
        // Rows that return and rows that raise share one table, so the error is caught here and
        // written in the form of userLost instead of going through failure(), which is for calls
        // that must raise.
        try {
            const int code = dialog.runPageChoices([&] { std::cout << page; }, actions);
            // An unexpected code falls through to its number, so that a failed comparison shows
            // which value came back.
            result = code == PageResult::next       ? "next"
                     : code == PageResult::previous ? "previous"
                     : code == PageResult::quit     ? "quit"
                                                    : std::to_string(code);
        } catch (const error& e) {
            result = testutil::codesOf(e) + " " + e.text();
        }
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(console.output(), row.output);
        EXPECT_EQ(console.rest(), row.rest);
    }
}

// A row carries its question as a function of the dialog, so each row can bind its own default and
// the answers of askInt can be compared as strings too.
struct AskRow {
    const char* label;
    std::function<std::string(TextDialog&)> ask;
    std::string input;
    std::string result;
    std::string output;
};

// Unread input is not checked here. That a question was asked only once shows in the output, which
// then holds a single prompt.
void checkAsks(TextDialog& dialog, const std::vector<AskRow>& rows) {
    for (const AskRow& row : rows) {
        ScriptedConsole console(row.input);
        EXPECT_EQ(row.ask(dialog), row.result) << row.label;
        EXPECT_EQ(console.output(), row.output) << row.label;
    }
}

TEST_F(TextDialogTest, AskStringTakesTheAnswerAsTypedOrTheDefault) {
    // The outer lambda makes the question for one default. The inner one captures that default by
    // value because it is called later from the table, when the outer parameter no longer exists.
    auto ask = [](const std::string& def) {
        return [def](TextDialog& d) { return d.askString("Name", def); };
    };
    checkAsks(dialog, {
        {"empty: the default", ask("abc"), "\n", "abc", "Name [abc]: "},
        {"no brackets for an empty default", ask(""), "\n", "", "Name: "},
        {"blanks are kept", ask("abc"), " x \n", " x ", "Name [abc]: "},
        {"a last line without a line end", ask("abc"), "last", "last", "Name [abc]: "},
        {"asked once: the next line stays", ask(""), "\nmore\n", "", "Name: "},
    });
}

// Only a typed path is checked: an empty answer returns the default even when that path is
// missing. A refused path prints the message and the full prompt again, so a missing path followed
// by a file gives prompt, message, prompt.
TEST_F(TextDialogTest, AskPathWithMustExistAsksUntilThePathExists) {
    testutil::TempDir dir;
    const std::string missing = dir / "missing";
    const std::string file = dir / "file";
    testutil::writeFile(file, "x");
    auto ask = [](const std::string& def, bool mustExist) {
        return [def, mustExist](TextDialog& d) { return d.askPath("Path", def, mustExist); };
    };
    const std::string prompt = "Path [" + dir.path() + "]: ";
    checkAsks(dialog, {
        {"a missing path, then a file", ask(dir.path(), true), missing + "\n" + file + "\n", file,
         prompt + noSuchFile + prompt},
        {"a directory", ask(dir.path(), true), dir.path() + "\n", dir.path(), prompt},
        {"empty: the default, not checked", ask(missing, true), "\n", missing, "Path [" + missing + "]: "},
        {"a URL is no local path", ask("", true), "http://example.com/\n" + file + "\n", file,
         "Path: " + noSuchFile + "Path: "},
        {"without must-exist anything goes", ask("", false), missing + "\n", missing, "Path: "},
        // The file system cannot even look the name up: it does not exist either.
        {"a name longer than the system allows", ask("", true), std::string(5000, 'a') + "\n" + file + "\n", file,
         "Path: " + noSuchFile + "Path: "},
    });
}

// For "localhost", ".com", "a.b" the first has no dot and the second nothing before it, so two
// refusals stand between three prompts. As with askPath, a default is returned unchecked, even
// "localhost", which is refused when typed.
TEST_F(TextDialogTest, AskHostWantsADotWithTextOnBothSides) {
    auto ask = [](const std::string& def) {
        return [def](TextDialog& d) { return d.askHost("Host", def); };
    };
    checkAsks(dialog, {
        {"a single label, then a dot without a left side", ask(""), "localhost\n.com\na.b\n", "a.b",
         "Host: " + notHost + "Host: " + notHost + "Host: "},
        {"an IPv4 address", ask(""), "192.0.2.7\n", "192.0.2.7", "Host: "},
        {"empty: the default, not checked", ask("localhost"), "\n", "localhost", "Host [localhost]: "},
        {"empty with an empty default", ask(""), "\n", "", "Host: "},
        {"a trailing dot is refused", ask(""), "a.\nb.c\n", "b.c", "Host: " + notHost + "Host: "},
        // Unanchored expressions: a dot with text around it anywhere is enough.
        {"kept: blanks pass", ask(""), "not a host.name\n", "not a host.name", "Host: "},
    });
}

// Stricter than readChoice: "80x" and " 80" are refused here, where the choice would take the
// leading digits and skip the blank.
TEST_F(TextDialogTest, AskIntTakesDigitsAndSignsOnly) {
    auto ask = [](int def) {
        return [def](TextDialog& d) { return std::to_string(d.askInt("Port", def)); };
    };
    // Calls askInt without its second argument. The prompt then has no brackets and an empty
    // answer gives 0; passing INT_MIN gives the same bare prompt, so INT_MIN cannot be offered as
    // a default.
    auto askNoDefault = [](TextDialog& d) { return std::to_string(d.askInt("Port")); };
    checkAsks(dialog, {
        {"empty: the default", ask(3128), "\n", "3128", "Port [3128]: "},
        {"a number", ask(3128), "8080\n", "8080", "Port [3128]: "},
        {"a letter is refused", ask(3128), "80x\n81\n", "81", "Port [3128]: " + invalidInput + "Port [3128]: "},
        {"blanks are refused", ask(3128), " 80\n82\n", "82", "Port [3128]: " + invalidInput + "Port [3128]: "},
        {"beyond int is refused", ask(3128), "99999999999\n83\n", "83",
         "Port [3128]: " + invalidInput + "Port [3128]: "},
        {"a sign", ask(3128), "-7\n", "-7", "Port [3128]: "},
        {"0 is a default too", ask(0), "\n", "0", "Port [0]: "},
        {"without a default empty is 0", askNoDefault, "\n", "0", "Port: "},
        {"INT_MIN means no default", ask(INT_MIN), "5\n", "5", "Port: "},
    });
}

// The mask has one star for each character of the default, four for "abcd". In the last row "a"
// meets an empty retype, which is a mismatch and not a choice of the default; the question starts
// over, and only the empty line at the first prompt returns "abcd". The prompts run together
// because no line end is printed after a scripted answer.
TEST_F(TextDialogTest, AskPasswordShowsTheDefaultMaskedAndWantsItTwice) {
    auto ask = [](const std::string& def) {
        return [def](TextDialog& d) { return d.askPassword("Password", def); };
    };
    checkAsks(dialog, {
        {"empty: the default, never shown", ask("abcd"), "\n", "abcd", "Password [****]: "},
        {"a new one replaces the default", ask("abcd"), "xy\nxy\n", "xy", "Password [****]: Retype password: "},
        {"without a default empty asks again", ask(""), "\n\nsecret\nsecret\n", "secret",
         "Password: Password: Password: Retype password: "},
        {"a mismatch starts over", ask(""), "a\nb\nc\nc\n", "c",
         "Password: Retype password: The specified passwords do not match\nPassword: Retype password: "},
        {"an empty retype is a mismatch", ask("abcd"), "a\n\n\n", "abcd",
         "Password [****]: Retype password: The specified passwords do not match\nPassword [****]: "},
    });
}

TEST_F(TextDialogTest, ReadHiddenReadsOneLineAndLeavesTheRest) {
    ScriptedConsole console("line one\nnext\n");
    EXPECT_EQ(dialog.readHidden(), "line one");
    EXPECT_EQ(console.output(), "");
    EXPECT_EQ(console.rest(), "next\n");
}

// The wait takes only the "a" of "abc", so "bc" is left over and answers the next question. The
// log gets the text alone, without the request to press Enter.
TEST_F(TextDialogTest, WaitForEnterReadsOneCharacterAndLogsTheText) {
    testutil::LogCapture log(1);
    ScriptedConsole console("abc\n");
    EXPECT_EQ(dialog.waitForEnter("W"), 'a');
    EXPECT_EQ(dialog.askString("P", ""), "bc");
    EXPECT_EQ(console.output(), "\n\nW\n(press Enter to continue) P: ");
    EXPECT_EQ(log.text(), "W\n");
}

TEST_F(TextDialogTest, WaitForEnterTextIsNotAConsoleMessage) {
    testutil::LogCapture log(0);
    ScriptedConsole console("\n");
    EXPECT_EQ(dialog.waitForEnter("W"), '\n');
    EXPECT_EQ(log.text(), "");
}

// Here every row must raise, after printing what it had to say first. "next" has no line end, yet
// it is still read and refused as a line; only the read after it finds the end of input.
TEST_F(TextDialogTest, EveryReadEndsTheWizardWhenTheInputHasEnded) {
    struct Row {
        const char* label;
        std::string input;
        std::function<void(TextDialog&)> ask;
        std::string output;
    };
    const Row rows[] = {
        {"readChoice", "", [](TextDialog& d) { d.readChoice('N'); }, ""},
        {"readChoice after a refused line", "next", [](TextDialog& d) { d.readChoice('N'); }, invalidInput},
        {"waitForEnter", "", [](TextDialog& d) { d.waitForEnter("W"); }, "\n\nW\n(press Enter to continue) "},
        {"askString", "", [](TextDialog& d) { d.askString("S", "def"); }, "S [def]: "},
        {"askPath", "", [](TextDialog& d) { d.askPath("P", "/", true); }, "P [/]: "},
        {"askHost after a refused answer", "localhost\n", [](TextDialog& d) { d.askHost("H", ""); },
         "H: " + notHost + "H: "},
        {"askInt", "", [](TextDialog& d) { d.askInt("I", 1); }, "I [1]: "},
        {"askInt without a default", "", [](TextDialog& d) { d.askInt("I"); }, "I: "},
        {"askPassword with an empty default", "", [](TextDialog& d) { d.askPassword("W", ""); }, "W: "},
        {"askPassword at the retype", "a\n", [](TextDialog& d) { d.askPassword("W", ""); },
         "W: Retype password: "},
        {"readHidden", "", [](TextDialog& d) { d.readHidden(); }, ""},
    };
    for (const Row& row : rows) {
        ScriptedConsole console(row.input);
        EXPECT_EQ(failure([&] { row.ask(dialog); }), userLost) << row.label;
        EXPECT_EQ(console.output(), row.output) << row.label;
    }
}

TEST_F(TextDialogTest, APendingTerminationEndsTheChoiceInsteadOfItsLine) {
    // The choice takes the request after each line; the other questions only look at it when
    // their read failed (a signal breaks the read off with EINTR, which looks like the end of
    // input), so Ctrl-C is never reported as Ctrl-D.
    struct Row {
        const char* label;
        std::string input;
        std::function<std::string(TextDialog&)> ask;
        std::string expected;
    };
    const Row rows[] = {
        {"a choice line that was read", "3\n", [](TextDialog& d) { return describe(d.readChoice('N')); },
         interrupted},
        {"a choice read that failed", "", [](TextDialog& d) { return describe(d.readChoice('N')); }, interrupted},
        {"a question read that failed", "", [](TextDialog& d) { return d.askString("S", ""); }, interrupted},
        {"a hidden read that failed", "", [](TextDialog& d) { return d.readHidden(); }, interrupted},
        {"a wait that failed", "", [](TextDialog& d) { return std::to_string(d.waitForEnter("W")); }, interrupted},
        {"a question that was answered", "abc\n", [](TextDialog& d) { return d.askString("S", ""); }, "abc"},
    };
    for (const Row& row : rows) {
        // The request is made in a child so that it cannot stay pending for the rows and tests
        // that follow. It is in place before the question starts, which is why even the readable
        // choice "3" ends as interrupted while the answered "abc" is returned.
        const std::string got = testutil::inChild([&] {
            ScriptedConsole console(row.input);
            requestTermination(2);
            try {
                return row.ask(dialog);
            } catch (const error& e) {
                return testutil::codesOf(e) + " " + e.text();
            }
        });
        EXPECT_EQ(got, row.expected) << row.label;
    }
}

TEST_F(TextDialogTest, ShowHeaderWithoutClearingPrintsFiveEmptyLines) {
    testutil::TempDir dir;
    testutil::CommandShims shims;
    shims.add("clear", "echo ran >> " + dir / "ran");
    ScriptedConsole console("");
    dialog.showHeader("T");
    EXPECT_EQ(console.output(), "\n\n\n\n\nT\n" + rule + "\n\n");
    EXPECT_EQ(rule.size(), 79u);
    EXPECT_FALSE(fileops::exists(dir / "ran"));
}

// The clear command is a program of its own that writes straight to descriptor 1, past the buffer
// of std::cout. The text of the previous page is left unflushed on purpose, so the order in the
// file shows that showHeader writes it out before clearing; otherwise it could land after CLEARED.
TEST_F(TextDialogTest, ShowHeaderClearsTheTerminalAfterThePreviousPage) {
    testutil::TempDir dir;
    testutil::CommandShims shims;
    shims.add("clear", "printf CLEARED; echo ran >> " + dir / "ran");
    const std::string screen = dir / "screen";
    const std::string status = testutil::inChild([&] {
        // The parent's unwritten output is not this child's to write.
        __fpurge(stdout);
        const int fd = ::open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The copy made by dup2 does not inherit O_CLOEXEC, so the clear command can write to the
        // same file through descriptor 1.
        if (fd < 0 || ::dup2(fd, 1) < 0) return std::string("no screen file");
        noClearScreen = false;
        std::cout << "previous page";
        dialog.showHeader("T");
        // Writes the header out while the child still runs, so that the file is complete before
        // the parent reads it.
        std::cout.flush();
        return std::string("ok");
    });
    ASSERT_EQ(status, "ok");
    EXPECT_EQ(testutil::readFile(screen), "previous pageCLEAREDT\n" + rule + "\n\n");
    // The command appends its mark, so a second run would show as a second line.
    EXPECT_EQ(testutil::readFile(dir / "ran"), "ran\n");
}

}  // namespace textdialogtest
