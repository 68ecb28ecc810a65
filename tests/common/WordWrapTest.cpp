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
        // A Latin word in a wide script's sentence (a name, an address) is a word of its own.
        {"a row may end between a Latin word and a wide character", {"ab製\n"}, 3, "ab\n製\n"},
        {"and between a wide character and a Latin word", {"により、http://x/ で\n"}, 12,
         "により、\nhttp://x/ で\n"},
        {"a number stays with the wide character it counts", {"12個\n"}, 3, "12個\n"},
        {"a word of katakana stays whole", {"製品パッケージ\n"}, 10, "製品\nパッケージ\n"},
        {"a word of katakana wider than a row is broken inside", {"製品パッケージパッケージ\n"}, 10,
         "製品\nパッケージ\nパッケージ\n"},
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
        // Columns as the terminal counts them.
        {"an emoji takes two columns", {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80 ab\n"}, 8,
         "\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\nab\n"},
        {"a tab goes on to the next multiple of eight", {"a\tbcd efgh\n"}, 12, "a\tbcd\nefgh\n"},
        {"a combining accent takes none", {"cafe\xcc\x81 ab\n"}, 7, "cafe\xcc\x81 ab\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapped(c), c.shown) << c.name;
}

// A line that does not fit runs on with the lines after it in its paragraph: its last word never
// stands alone on a row while its sentence goes on. Lines that fit stay as they are.
TEST(WordWrap, ALineThatDoesNotFitRunsOnWithTheRestOfItsParagraph) {
    const std::vector<Case> cases = {
        {"the next line runs on after it", {"aaaa bbbb cccc\ndd ee\n"}, 10, "aaaa bbbb\ncccc dd ee\n"},
        {"the lines before it stay", {"aa bb\naaaa bbbb cccc\ndd\n"}, 10, "aa bb\naaaa bbbb\ncccc dd\n"},
        {"every line up to the paragraph's end", {"aaaa bbbb cccc\ndd\nee ff\n\ngg\n"}, 10,
         "aaaa bbbb\ncccc dd ee\nff\n\ngg\n"},
        {"a blank line ends it", {"aaaa bbbb cccc\n\ndd\n"}, 10, "aaaa bbbb\ncccc\n\ndd\n"},
        {"a list item ends it", {"aaaa bbbb cccc\n* dd\n"}, 10, "aaaa bbbb\ncccc\n* dd\n"},
        {"a key ends it", {"aaaa bbbb cccc\nN) Next\n"}, 10, "aaaa bbbb\ncccc\nN) Next\n"},
        {"an indented line ends it", {"aaaa bbbb cccc\n  dd\n"}, 10, "aaaa bbbb\ncccc\n  dd\n"},
        {"an indented paragraph keeps its indentation", {"  aaaa bbbb cccc\n  dd\nee\n"}, 12,
         "  aaaa bbbb\n  cccc dd\nee\n"},
        {"the rows of a list item go on under its text", {"* aaaa bbbb cccc\n  dd\n"}, 12, "* aaaa bbbb\n  cccc dd\n"},
        {"the blanks that end it stay where they fit", {"aaaa bbbb cccc  \n  dd\n"}, 10, "aaaa bbbb\ncccc  \n  dd\n"},
        {"a wide script's lines run on without a blank", {"製品製品製品\n製品\n"}, 9, "製品製品\n製品製品\n"},
        {"a text given in pieces runs on as one", {"aaaa bbbb", " cccc\ndd", "\n"}, 10, "aaaa bbbb\ncccc dd\n"},
        {"a question after it waits on its row", {"aaaa bbbb cccc\nName: "}, 12, "aaaa bbbb\ncccc Name: "},
        // The console wizard's pages: what fits the terminal stays as it is.
        {"a paragraph whose lines fit stays", {"abcd efgh ij\nkl\n"}, 10, "abcd efgh ij\nkl\n", 12},
        {"one whose line does not is broken within the width", {"abcd efgh ijklm\nno\n"}, 10,
         "abcd efgh\nijklm no\n", 12},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapped(c), c.shown) << c.name;
}

// Where a line of Japanese runs on into a Latin or Cyrillic word, its line end stays a blank,
// as the catalogues write one between the two, unless the line ends in punctuation that closes
// (、。」） and their kin), which carries its own space. A small kana, a long-sound mark or a
// mark of repetition is a letter of its word, not punctuation. Each row: a first line too long
// for 12 columns, so that the line after it runs on.
TEST(WordWrap, AJapaneseLineEndStaysABlankBeforeALatinWordUnlessItEndsInClosingPunctuation) {
    const struct {
        const char* name;
        std::string end;   // what the first line ends with
        std::string word;  // the line after it
        std::string joined;
    } rows[] = {
        {"after a long-sound mark", "サーバー", "Ab", "サーバー Ab"},
        {"after a small kana", "シュ", "Ab", "シュ Ab"},
        {"after a mark of repetition", "人々", "Ab", "人々 Ab"},
        {"before a Cyrillic word", "サーバー", "Пб", "サーバー Пб"},
        {"after a full stop", "です。", "Ab", "です。Ab"},
        {"after a comma", "製品、", "Ab", "製品、Ab"},
        {"after a closing corner bracket", "「製品」", "Ab", "「製品」Ab"},
        {"after a full-width closing parenthesis", "（製品）", "Ab", "（製品）Ab"},
        // Two wide characters touch, as ever.
        {"between two wide characters", "製品", "製品", "製品製品"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(wrappedAtWords("xxxxxxxxxx " + row.end + "\n" + row.word + "\n", 12), "xxxxxxxxxx\n" + row.joined + "\n")
            << row.name;
    // As it was seen: a name after a word of katakana.
    EXPECT_EQ(wrappedAtWords("この新しい製品のサーバー\nCorvane Panel\n", 20), "この新しい製品の\nサーバー Corvane\nPanel\n");
}

// A combining voiced sound mark (U+3099, U+309A) belongs to the kana before it: no row begins
// with one, and a word of katakana written with them stays whole as the composed word does.
TEST(WordWrap, ACombiningVoicedMarkStaysWithItsKana) {
    const std::string semiVoiced = "\xe3\x82\x9a";
    const std::string voiced = "\xe3\x82\x99";
    const std::vector<Case> cases = {
        // パッケージ decomposed.
        {"no row begins with the mark", {"製品ハ" + semiVoiced + "ッケーシ" + voiced + "\n"}, 10,
         "製品\nハ" + semiVoiced + "ッケーシ" + voiced + "\n"},
        // ドライバ decomposed.
        {"the word of katakana stays whole", {"製品ト" + voiced + "ライハ" + voiced + "\n"}, 10,
         "製品\nト" + voiced + "ライハ" + voiced + "\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapped(c), c.shown) << c.name;
}

// A line of keys is a legend: it breaks only between its items, never between a key and what it
// does; so does every line after it, each on its own, up to a blank line.
TEST(WordWrap, ALegendBreaksOnlyBetweenItsItems) {
    const std::vector<Case> cases = {
        {"before a key", {"N) Next page; Q) Cancel it\n"}, 20, "N) Next page;\nQ) Cancel it\n"},
        {"before a key in brackets", {"(1) Local, (2) Other one: "}, 16, "(1) Local,\n(2) Other one: "},
        {"a legend that fits stays", {"N) Next;  Q) Quit\n"}, 20, "N) Next;  Q) Quit\n"},
        {"an item wider than a row goes on under what its key does", {"L) Look at the list of them\n"}, 16,
         "L) Look at the\n   list of them\n"},
        {"the lines after it stand alone",
         {"N) Next; Q) Quit now\nType the number of it;\nSelect [N]: "},
         16,
         "N) Next;\nQ) Quit now\nType the number\nof it;\nSelect [N]: "},
        {"a blank line ends the legend", {"N) Next\n\naaaa bbbb cccc\ndd\n"}, 10, "N) Next\n\naaaa bbbb\ncccc dd\n"},
        {"a wide script's item stays whole", {"N) 次のページ; Q) インストールのキャンセル\n"}, 30,
         "N) 次のページ;\nQ) インストールのキャンセル\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapped(c), c.shown) << c.name;
}

// The console wizard's rule: a line of 80 columns stays, one of 81 is broken within 79.
TEST(WordWrap, TheConsoleKeepsALineThatFitsItsSmallestTerminal) {
    const std::string eighty = std::string(70, 'a') + " " + std::string(9, 'b');
    EXPECT_EQ(consoleText(eighty + "\n"), eighty + "\n");
    EXPECT_EQ(consoleText(eighty + "b\n"), std::string(70, 'a') + "\n" + std::string(10, 'b') + "\n");
    EXPECT_EQ(consoleText(""), "");
    // A report's lines are messages of their own (a tool's among them): none runs on.
    const std::string report = eighty + "b\nE: a tool's line\n";
    EXPECT_EQ(consoleLines(report), std::string(70, 'a') + "\n" + std::string(10, 'b') + "\nE: a tool's line\n");
    EXPECT_EQ(consoleText(report), std::string(70, 'a') + "\n" + std::string(10, 'b') + " E: a tool's line\n");
}

}  // namespace
