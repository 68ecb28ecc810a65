#include "WordWrap.h"

namespace {

// Whether the terminal gives the character two columns: the wide scripts of East Asia and the
// full-width forms.
bool wide(unsigned long c) {
    return (c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0xa4cf && c != 0x303f) ||
           (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f) ||
           (c >= 0xff00 && c <= 0xff60) || (c >= 0xffe0 && c <= 0xffe6) || (c >= 0x20000 && c <= 0x3fffd);
}

// The wide characters a line may not begin with: closing brackets and punctuation, the small
// kana, the marks of repetition and of a long sound.
bool closes(unsigned long c) {
    static const unsigned long marks[] = {
        0x3001, 0x3002, 0x3005, 0x3009, 0x300b, 0x300d, 0x300f, 0x3011, 0x3015, 0x3017, 0x3019, 0x301b, 0x301c,
        0x301e, 0x301f, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308e, 0x3095,
        0x3096, 0x309b, 0x309c, 0x309d, 0x309e, 0x30a1, 0x30a3, 0x30a5, 0x30a7, 0x30a9, 0x30c3, 0x30e3, 0x30e5,
        0x30e7, 0x30ee, 0x30f5, 0x30f6, 0x30fb, 0x30fc, 0x30fd, 0x30fe, 0xff01, 0xff09, 0xff0c, 0xff0e, 0xff1a,
        0xff1b, 0xff1f, 0xff3d, 0xff5d, 0xff5e, 0xff60};
    for (const unsigned long m : marks)
        if (c == m) return true;
    return false;
}

// The wide characters a line may not end with: opening brackets.
bool opens(unsigned long c) {
    static const unsigned long marks[] = {0x3008, 0x300a, 0x300c, 0x300e, 0x3010, 0x3014, 0x3016, 0x3018,
                                          0x301a, 0x301d, 0xff08, 0xff3b, 0xff5b, 0xff5f};
    for (const unsigned long m : marks)
        if (c == m) return true;
    return false;
}

// The bytes of a character that begins with `lead`.
size_t lengthOf(unsigned char lead) { return lead < 0xc0 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4; }

// The character of those bytes.
unsigned long decoded(const std::string& character) {
    const size_t length = character.size();
    const unsigned char lead = static_cast<unsigned char>(character[0]);
    unsigned long c = length == 1 ? lead : lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(character[k]) & 0x3f);
    return c;
}

// The columns a word of UTF-8 takes on the terminal; a byte that starts no character counts one.
size_t columns(const std::string& word) {
    size_t n = 0;
    for (size_t i = 0; i < word.size();) {
        size_t length = lengthOf(static_cast<unsigned char>(word[i]));
        if (i + length > word.size()) length = 1;
        n += length > 1 && wide(decoded(word.substr(i, length))) ? 2 : 1;
        i += length;
    }
    return n;
}

}  // namespace

void WordWrap::breakBeforeEdge(std::string& out) {
    if (edge.empty()) return;
    out += '\n';
    out += edge;
    column = columns(edge);
    broken = true;
    edge.clear();
    edgeSpaces = 0;
}

void WordWrap::put(std::string& out) {
    if (word.empty()) return;
    // The line goes on past a word that took it to its last columns: it does not fit.
    breakBeforeEdge(out);
    const size_t wordColumns = columns(word);
    if (column > 0 && column + spaces + wordColumns > width) {
        if (!broken && column + spaces + wordColumns <= fits) {
            // Whole so far, and it fits if it ends here.
            edge = word;
            edgeSpaces = spaces;
            spaces = 0;
            word.clear();
            return;
        }
        out += '\n';
        column = 0;
        broken = true;
    } else {
        out.append(spaces, ' ');
        column += spaces;
    }
    spaces = 0;
    out += word;
    column += wordColumns;
    word.clear();
}

void WordWrap::take(std::string& out, const std::string& character) {
    const unsigned long c = character.size() > 1 ? decoded(character) : static_cast<unsigned char>(character[0]);
    // Between two wide characters a line may end, unless the next one closes or this one opens.
    if (!word.empty() && wide(last) && wide(c) && !opens(last) && !closes(c)) put(out);
    word += character;
    last = c;
}

void WordWrap::endLine(std::string& out, bool lineEnd) {
    put(out);
    // Where what is given so far ends with blanks (a question, the answer typed after it), the
    // line takes them too.
    if (!lineEnd && !edge.empty() && column + edgeSpaces + columns(edge) + spaces > fits) breakBeforeEdge(out);
    if (!edge.empty()) {
        out.append(edgeSpaces, ' ');
        out += edge;
        column += edgeSpaces + columns(edge);
        edge.clear();
        edgeSpaces = 0;
    }
    // The blanks that end a line of the text stay where the line is whole and they fit.
    if (!lineEnd || (!broken && column + spaces <= fits)) {
        out.append(spaces, ' ');
        column += spaces;
    }
    spaces = 0;
    if (!lineEnd) return;
    out += '\n';
    column = 0;
    broken = false;
}

std::string WordWrap::feed(const std::string& piece) {
    std::string out;
    for (const char c : piece) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == ' ') {
            // A character cut short by a blank or a line end stays as its bytes are.
            if (!partial.empty()) {
                word += partial;
                partial.clear();
            }
        }
        if (c == '\n') {
            endLine(out, true);
        } else if (c == ' ') {
            put(out);
            last = 0;
            ++spaces;
        } else if (byte >= 0x80 && byte < 0xc0 && !partial.empty()) {
            partial += c;
            if (partial.size() == lengthOf(static_cast<unsigned char>(partial[0]))) {
                take(out, partial);
                partial.clear();
            }
        } else {
            // A character cut short by the next one stays as its bytes are.
            if (!partial.empty()) {
                word += partial;
                partial.clear();
                last = 0;
            }
            if (lengthOf(byte) == 1 || byte >= 0xf8)
                take(out, std::string(1, c));
            else
                partial = std::string(1, c);
        }
    }
    return out;
}

std::string WordWrap::flush() {
    std::string out;
    endLine(out, false);
    return out;
}

std::string WordWrap::finish() {
    word += partial;
    partial.clear();
    return flush();
}

std::string wrappedAtWords(const std::string& text, size_t width, size_t fits) {
    WordWrap wrap(width, fits);
    std::string out = wrap.feed(text);
    return out + wrap.finish();
}

std::string consoleText(const std::string& text) { return wrappedAtWords(text, consolePageWidth, consoleWidth); }
