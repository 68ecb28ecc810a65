#ifndef VN_COMMON_WORDWRAP_H
#define VN_COMMON_WORDWRAP_H

#include <cstddef>
#include <string>

// Text that goes to a terminal in pieces, broken into lines of at most `width` columns at
// spaces, as a page's own texts are: a line never ends mid-word. The text is UTF-8; a
// character takes one column, one of the wide East Asian scripts two. A word longer than the width
// (a long path) stands alone on its line, whole. Line ends of the text are kept; the spaces
// where a line is broken are dropped. The position on the line is kept from one piece to the
// next, so a line given in pieces wraps as one.
class WordWrap {
public:
    explicit WordWrap(size_t width) : width(width) {}
    // The piece as it goes to the terminal. A word at the piece's end is held back until the
    // next piece or line end says whether it goes on (flush() gives it out).
    std::string feed(const std::string& piece);
    // What is held back.
    std::string flush();

private:
    size_t width;
    size_t column = 0;
    size_t spaces = 0;
    std::string word;
    // The held word, after the held spaces or on a line of its own.
    void put(std::string& out);
};

// The console wizard's pages: a line of 79 columns, the last of the smallest terminal (80) left
// free, so that a full line never makes the terminal break it again.
constexpr size_t consolePageWidth = 79;

// The whole of `text` wrapped at `width` columns.
std::string wrappedAtWords(const std::string& text, size_t width);

// From now on, what the log gives standard error is wrapped so at `width` columns (0: given as
// it comes), as the console wizard's pages are; raw output of child processes never is. The
// first text after a stop request begins on a line of its own: the terminal may have put "^C"
// where the cursor stood. Returns the width before.
size_t wrapConsoleAt(size_t width);

// While it lives, the log's console output is wrapped at `width` (wrapConsoleAt); the width
// before comes back with its end.
class ConsoleWrap {
public:
    explicit ConsoleWrap(size_t width) : before(wrapConsoleAt(width)) {}
    ~ConsoleWrap() { wrapConsoleAt(before); }
    ConsoleWrap(const ConsoleWrap&) = delete;
    ConsoleWrap& operator=(const ConsoleWrap&) = delete;

private:
    size_t before;
};

#endif
