#include "WordWrap.h"

namespace {

// Whether the terminal gives the character two columns: the wide scripts of East Asia and the
// full-width forms.
bool wide(unsigned long c) {
    return (c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0xa4cf && c != 0x303f) ||
           (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f) ||
           (c >= 0xff00 && c <= 0xff60) || (c >= 0xffe0 && c <= 0xffe6) || (c >= 0x20000 && c <= 0x3fffd);
}

// The columns a word of UTF-8 takes on the terminal; a byte that starts no character counts one.
size_t columns(const std::string& word) {
    size_t n = 0;
    for (size_t i = 0; i < word.size();) {
        const unsigned char lead = static_cast<unsigned char>(word[i]);
        size_t length = lead < 0xc0 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        if (i + length > word.size()) length = 1;
        unsigned long c = length == 1 ? lead : lead & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(word[i + k]) & 0x3f);
        n += length > 1 && wide(c) ? 2 : 1;
        i += length;
    }
    return n;
}

}  // namespace

void WordWrap::put(std::string& out) {
    if (word.empty()) return;
    const size_t wordColumns = columns(word);
    if (column > 0 && column + spaces + wordColumns > width) {
        out += '\n';
        column = 0;
    } else {
        out.append(spaces, ' ');
        column += spaces;
    }
    spaces = 0;
    out += word;
    column += wordColumns;
    word.clear();
}

std::string WordWrap::feed(const std::string& piece) {
    std::string out;
    for (const char c : piece) {
        if (c == '\n') {
            put(out);
            out += '\n';
            column = 0;
            spaces = 0;
        } else if (c == ' ') {
            put(out);
            ++spaces;
        } else {
            word += c;
        }
    }
    return out;
}

std::string WordWrap::flush() {
    std::string out;
    put(out);
    out.append(spaces, ' ');
    column += spaces;
    spaces = 0;
    return out;
}

std::string wrappedAtWords(const std::string& text, size_t width) {
    WordWrap wrap(width);
    std::string out = wrap.feed(text);
    return out + wrap.flush();
}
