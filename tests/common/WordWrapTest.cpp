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
};

// Each piece as the log gives it, with what is held back given out after it.
std::string wrapped(const Case& c) {
    WordWrap wrap(c.width);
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
    };
    for (const Case& c : cases) EXPECT_EQ(wrapped(c), c.shown) << c.name;
}

}  // namespace
