#ifndef VN_COMMON_WORDWRAP_H
#define VN_COMMON_WORDWRAP_H

#include <cstddef>
#include <string>

// Text that goes to a terminal in pieces, broken into rows of at most `width` columns, as a
// page's own texts are: a row never ends mid-word. The text is UTF-8; its columns are counted
// as the terminal counts them (a letter one, a character of the wide East Asian scripts or an
// emoji two, a combining mark none, a tab up to the next multiple of 8).
//
// A line of the text that fits `fits` columns (`width` where none is given) is given as it is,
// its trailing blanks too. A longer line is broken, and so are the lines after it in the same
// paragraph, which run on after it instead of keeping their line ends: a sentence that goes on
// never leaves its last word alone on a row. A paragraph ends at a blank line, at a list item
// ("* ", "- ", or a key such as "N) " or "(1) ") and at a line indented otherwise than its rows
// go on; the rows after the first begin where its text begins (under the text of a list item).
// A line of keys ("N) Next page; Q) Cancel") is a legend, a paragraph of its own, as is every
// line after it up to a blank line: a legend is broken only before its keys, never between a
// key and what it does.
//
// Where a row may end: at blanks, which the break drops; between two wide characters, never
// before closing punctuation (、。」） and the like) nor after an opening bracket, nor inside a
// word of katakana unless the word alone is wider than the row; and between a wide character
// and a word of Latin letters. A word longer than the width (a long path) stands alone on its
// row, whole. The position on the row is kept from one piece to the next, so a line given in
// pieces wraps as one.
class WordWrap {
public:
    // Without `runOn`, every line of the text is a paragraph of its own: for a text whose lines
    // are separate messages (an error's lines, a tool's output quoted).
    explicit WordWrap(size_t width, size_t fits = 0, bool runOn = true)
        : width(width), fits(fits > width ? fits : width), runOn(runOn) {}
    // The piece as it goes to the terminal. A line is held back until its end says whether it
    // fits, and a broken paragraph until the next line says whether it goes on (flush() gives
    // them out).
    std::string feed(const std::string& piece);
    // What is held back, but for a character not yet whole: its bytes wait for the rest of it.
    // A line not yet ended is laid out as far as it goes, its trailing blanks kept (the cursor
    // waits after them).
    std::string flush();
    // What is held back, at the end of the text: a character not yet whole too, as its bytes are.
    std::string finish();

    // How the rows of a line go on after its first.
    struct Style {
        size_t hang = 0;     // the column where its later rows begin
        bool alone = false;  // it ends its paragraph (a legend, or a line of one)
        bool keys = false;   // a legend: broken only before its keys
    };

private:
    size_t width;
    size_t fits;
    bool runOn;
    // Where the cursor stands on its row.
    size_t column = 0;
    // The line of the text on the cursor's row has been broken already: what is left of it no
    // longer fits as it is.
    bool broken = false;
    // What was given of the line on the cursor's row and already laid out (flush() gave out a
    // line not yet ended), and how its rows go on.
    bool lineBegun = false;
    Style lineStyle;
    // The lines of the text since the last line end.
    std::string pending;
    // A broken paragraph waiting for the line after it: its text so far, lines run together.
    std::string paragraph;
    Style paragraphStyle;
    bool paragraphHeld = false;
    // The cursor's column and state where the held paragraph begins.
    size_t paragraphColumn = 0;
    bool paragraphBroken = false;
    // Lines of a legend: from a line of keys up to a blank line.
    bool inLegend = false;

    // A whole line of the text (without its end), or what is left of it when it was begun.
    void takeLine(std::string& out, const std::string& line);
    // The held paragraph laid out; `lineEnd` where its last line has ended.
    void layOutParagraph(std::string& out, bool lineEnd);
    // `text`, which goes on from the cursor, laid out in rows of `style`.
    void layOut(std::string& out, const std::string& text, const Style& style, bool lineEnd);
};

// The console wizard's pages: a line of 79 columns, the last of the smallest terminal (80) left
// free, so that a full line never makes the terminal break it again.
constexpr size_t consolePageWidth = 79;
// The smallest terminal: a line of the console wizard that fits it is shown as it is.
constexpr size_t consoleWidth = 80;

// The whole of `text` wrapped at `width` columns, its lines that fit `fits` kept whole.
std::string wrappedAtWords(const std::string& text, size_t width, size_t fits = 0, bool runOn = true);

// The column where the cursor stands after `text` (one line) written from `column` on, as a
// terminal counts.
size_t columnAfter(const std::string& text, size_t column = 0);

// `text` as the console wizard shows it: each line that does not fit the smallest terminal
// broken at words within consolePageWidth columns, the rest of its paragraph run on after it;
// the other lines as they are.
std::string consoleText(const std::string& text);

// The same for a text whose lines are separate messages (an error's report, with the output of
// a tool it quotes): each line that does not fit broken on its own, never run on with the next.
std::string consoleLines(const std::string& text);

// How the log wraps what it gives standard error: at `width` columns (0: as it comes), its
// lines that fit `fits` kept whole.
struct ConsoleWidth {
    size_t width = 0;
    size_t fits = 0;
};

// From now on, what the log gives standard error is wrapped so, as the console wizard's pages
// are, each line whole however many pieces a statement gives it in (the lines a statement gives
// at once, a paragraph among them, together); raw output of child processes never is. The first text after a stop request begins on a
// line of its own: the terminal may have put "^C" where the cursor stood. Returns the wrapping
// before.
ConsoleWidth wrapConsoleAt(ConsoleWidth wrapping);

// While it lives, the log's console output is wrapped at `width`, its lines that fit `fits` kept
// whole (wrapConsoleAt); the wrapping before comes back with its end. The console wizard's
// terminal is ConsoleWrap(consolePageWidth, consoleWidth): consoleText's rule.
class ConsoleWrap {
public:
    explicit ConsoleWrap(size_t width, size_t fits = 0) : before(wrapConsoleAt({width, fits})) {}
    ~ConsoleWrap() { wrapConsoleAt(before); }
    ConsoleWrap(const ConsoleWrap&) = delete;
    ConsoleWrap& operator=(const ConsoleWrap&) = delete;

private:
    ConsoleWidth before;
};

#endif
