#ifndef VN_TESTS_SUPPORT_TERMINALTEXT_H
#define VN_TESTS_SUPPORT_TERMINALTEXT_H

#include <locale.h>
#include <wchar.h>

#include <string>
#include <vector>

#include "support/TestUtil.h"

// Text as a terminal shows it: the columns of each character counted as the terminal counts
// them (the C library's character widths under a UTF-8 locale), not as the program counts them.
namespace testutil {

struct TerminalCharacter {
    std::string bytes;
    int columns;  // 0 for a byte that starts no character
};

inline std::vector<TerminalCharacter> terminalCharacters(const std::string& text) {
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    const locale_t before = ::uselocale(utf8);
    std::vector<TerminalCharacter> out;
    mbstate_t state{};
    for (size_t i = 0; i < text.size();) {
        wchar_t c = 0;
        const size_t n = std::mbrtowc(&c, text.data() + i, text.size() - i, &state);
        if (n == 0 || n > text.size() - i) {
            state = mbstate_t{};
            out.push_back({text.substr(i, 1), 0});
            ++i;
            continue;
        }
        const int width = ::wcwidth(c);
        out.push_back({text.substr(i, n), width < 0 ? 1 : width});
        i += n;
    }
    ::uselocale(before);
    return out;
}

// A tab takes the cursor to the next multiple of 8.
inline size_t terminalColumns(const std::string& line) {
    size_t n = 0;
    for (const TerminalCharacter& c : terminalCharacters(line)) n = c.bytes == "\t" ? (n / 8 + 1) * 8 : n + static_cast<size_t>(c.columns);
    return n;
}

// The lines of `text` wider than `width` columns, each with its width; empty when none is.
inline std::string linesWiderThan(const std::string& text, size_t width) {
    std::string wider;
    for (const std::string& line : splitLines(text))
        if (terminalColumns(line) > width) wider += std::to_string(terminalColumns(line)) + ": [" + line + "]\n";
    return wider;
}

// What the program wrote with each line end, and the indentation of the row after it, read back
// as what breaking a line at words takes away: nothing between a wide character and another or
// a Latin letter (Japanese and Chinese write no blanks between words), a blank anywhere else. A
// text of one line stands whole in it wherever it was broken.
inline std::string joinedAcrossBreaks(const std::string& shown) {
    const std::vector<TerminalCharacter> chars = terminalCharacters(shown);
    auto latin = [](const TerminalCharacter& c) {
        return c.bytes.size() == 1 && ((c.bytes[0] >= 'a' && c.bytes[0] <= 'z') || (c.bytes[0] >= 'A' && c.bytes[0] <= 'Z'));
    };
    std::string out;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].bytes != "\n") {
            out += chars[i].bytes;
            continue;
        }
        size_t next = i + 1;
        while (next < chars.size() && chars[next].bytes == " ") ++next;
        const bool wideBefore = i > 0 && chars[i - 1].columns == 2;
        const bool wideAfter = next < chars.size() && chars[next].columns == 2;
        const bool latinBefore = i > 0 && latin(chars[i - 1]);
        const bool latinAfter = next < chars.size() && latin(chars[next]);
        if (!((wideBefore && (wideAfter || latinAfter)) || (latinBefore && wideAfter))) out += ' ';
        i = next - 1;
    }
    return out;
}

}  // namespace testutil

#endif
