#include "common/WordWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<std::string> pieces;
    size_t width;
    std::string shown;
    // A line that fits this many columns stays whole (0: the width).
    size_t fits = 0;
};

// Each piece as the log gives it, with what is held back given out after it.
std::string wrapped(const Case& c) {
    WordWrap wrap(c.width, c.fits);
    std::string out;
    for (const std::string& piece : c.pieces) {
        out += wrap.feed(piece);
        out += wrap.flush();
    }
    return out;
}

TEST(WordWrap, LinesEndAtSpacesWithinTheWidth) {
    const std::vector<Case> cases = {
        {"short line as it is", {"a b c\n"}, 10, "a b c\n"},
        {"broken at the last space that fits", {"Waiting up to 2 minutes\n"}, 16, "Waiting up to 2\nminutes\n"},
        {"a word that ends at the width stays", {"abcd efgh\n"}, 9, "abcd efgh\n"},
        {"a word one past the width goes down", {"abcd efghi\n"}, 9, "abcd\nefghi\n"},
        {"a path longer than the width stands whole",
         {"at /root/.vantrell/commands now\n"},
         10,
         "at\n/root/.vantrell/commands\nnow\n"},
        {"line ends of the text kept", {"one two\nthree four\n"}, 9, "one two\nthree\nfour\n"},
        {"a line in pieces wraps as one", {"Warning: ", "An error occurred", "\n"}, 12, "Warning: An\nerror\noccurred\n"},
        {"spaces inside a line kept", {"a  b\n"}, 10, "a  b\n"},
        {"a trailing space of a piece kept", {"Press: "}, 10, "Press: "},
        {"the column starts again after a line end", {"aaaa\n", "bbbb cccc\n"}, 9, "aaaa\nbbbb cccc\n"},
        // The width is the terminal's columns, not bytes.
        {"a letter of several bytes is one column", {"Пакеты будут удалены\n"}, 12, "Пакеты будут\nудалены\n"},
        {"accents count once", {"été déjà fini\n"}, 8, "été déjà\nfini\n"},
        {"a wide character is two columns", {"製品 製品 製品\n"}, 9, "製品 製品\n製品\n"},
        {"full-width punctuation is wide too", {"有1个，是 否 是\n"}, 12, "有1个，是 否\n是\n"},
        // Japanese and Chinese write no blanks between their words.
        {"a line may end between two wide characters", {"製品製品製品\n"}, 9, "製品製品\n製品\n"},
        {"a blank is a place to end too", {"製品 製品製品\n"}, 9, "製品 製品\n製品\n"},
        {"a letter and a wide character stay together", {"ab製\n"}, 3, "ab製\n"},
        {"never before closing punctuation", {"製品製品。製品\n"}, 9, "製品製\n品。製品\n"},
        {"never after an opening bracket", {"製品製「品」\n"}, 8, "製品製\n「品」\n"},
        {"a wide character cut between two feeds", {"製品\xe8", "\xa3\xbd品\n"}, 5, "製品\n製品\n"},
        // The console wizard's pages: a line that fits the terminal stays as it is.
        {"a line that fits stays whole", {"abcd efgh ij\n"}, 10, "abcd efgh ij\n", 12},
        {"a line one column wider is broken within the width", {"abcd efgh ijk\n"}, 10, "abcd efgh\nijk\n", 12},
        {"the rest of a broken line keeps to the width", {"aaaaaaaaa b ccccccc dd\n"}, 10, "aaaaaaaaa\nb ccccccc\ndd\n",
         12},
        {"a line of wide characters that fits stays whole", {"製品製品製品\n"}, 10, "製品製品製品\n", 12},
        {"a word that ends a feed and fits goes out with it", {"abcd efgh ij", "\n"}, 10, "abcd efgh ij\n", 12},
        {"the blanks that end a whole line stay", {"ab  \ncd\n"}, 10, "ab  \ncd\n"},
        {"a question's blank counts on its line", {"abcd efgh ij: "}, 10, "abcd efgh\nij: ", 12},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapped(c), c.shown) << c.name;
}

// The console wizard's rule: a line of 80 columns stays, one of 81 is broken within 79.
TEST(WordWrap, TheConsoleKeepsALineThatFitsItsSmallestTerminal) {
    const std::string eighty = std::string(70, 'a') + " " + std::string(9, 'b');
    EXPECT_EQ(consoleText(eighty + "\n"), eighty + "\n");
    EXPECT_EQ(consoleText(eighty + "b\n"), std::string(70, 'a') + "\n" + std::string(10, 'b') + "\n");
    EXPECT_EQ(consoleText(""), "");
}

}  // namespace
