#ifndef VN_COMMON_WORDWRAP_H
#define VN_COMMON_WORDWRAP_H

#include <cstddef>
#include <string>

// Text that goes to a terminal in pieces, broken into lines of at most `width` columns at
// spaces, as a page's own texts are: a line never ends mid-word. The text is UTF-8; a
// character takes one column, one of the wide East Asian scripts two. Those scripts write no
// spaces between their words: a line may also end between two wide characters, though never
// before closing punctuation (、。」） and the like) nor after an opening bracket. A word longer
// than the width (a long path) stands alone on its line, whole. Line ends of the text are kept;
// the spaces where a line is broken are dropped. A line of the text that fits `fits` columns
// (`width` where none is given) is given as it is, its trailing blanks too; the lines that a
// longer one is broken into are of at most `width` columns each. The position on the line is
// kept from one piece to the next, so a line given in pieces wraps as one.
class WordWrap {
public:
    explicit WordWrap(size_t width, size_t fits = 0) : width(width), fits(fits > width ? fits : width) {}
    // The piece as it goes to the terminal. A word at the piece's end is held back until the
    // next piece or line end says whether it goes on (flush() gives it out).
    std::string feed(const std::string& piece);
    // What is held back, but for a character not yet whole: its bytes wait for the rest of it.
    std::string flush();
    // What is held back, at the end of the text: a character not yet whole too, as its bytes are.
    std::string finish();

private:
    size_t width;
    size_t fits;
    size_t column = 0;
    size_t spaces = 0;
    std::string word;
    // The bytes of a character not yet whole (what is fed may end inside one).
    std::string partial;
    // The last whole character of `word`, for the break between two wide characters.
    unsigned long last = 0;
    // The line of the text has been broken already: what is left of it is no longer whole.
    bool broken = false;
    // The word (and the spaces before it) that took the line's first row past `width` but not
    // past `fits`: it stays on that row if the line ends after it, else it begins the next row.
    std::string edge;
    size_t edgeSpaces = 0;
    // The held word, after the held spaces or on a line of its own.
    void put(std::string& out);
    // The edge word where the line goes on: on a row of its own.
    void breakBeforeEdge(std::string& out);
    // A character of a word is whole.
    void take(std::string& out, const std::string& character);
    // The end of a line of the text, or of what is given so far.
    void endLine(std::string& out, bool lineEnd);
};

// The console wizard's pages: a line of 79 columns, the last of the smallest terminal (80) left
// free, so that a full line never makes the terminal break it again.
constexpr size_t consolePageWidth = 79;
// The smallest terminal: a line of the console wizard that fits it is shown as it is.
constexpr size_t consoleWidth = 80;

// The whole of `text` wrapped at `width` columns, its lines that fit `fits` kept whole.
std::string wrappedAtWords(const std::string& text, size_t width, size_t fits = 0);

// `text` as the console wizard shows it: each line that does not fit the smallest terminal
// broken at words within consolePageWidth columns; the lines that fit as they are.
std::string consoleText(const std::string& text);

// How the log wraps what it gives standard error: at `width` columns (0: as it comes), its
// lines that fit `fits` kept whole.
struct ConsoleWidth {
    size_t width = 0;
    size_t fits = 0;
};

// From now on, what the log gives standard error is wrapped so, as the console wizard's pages
// are; raw output of child processes never is. The first text after a stop request begins on a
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
