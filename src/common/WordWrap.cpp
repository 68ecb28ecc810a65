#include "WordWrap.h"

#include <locale.h>
#include <wchar.h>

#include <vector>

namespace {

// Whether the character belongs to the wide scripts of East Asia and their full-width forms,
// which write no blanks between words: a row may end between two of them.
bool ideographic(unsigned long c) {
    return (c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0xa4cf && c != 0x303f) ||
           (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f) ||
           (c >= 0xff00 && c <= 0xff60) || (c >= 0xffe0 && c <= 0xffe6) || (c >= 0x20000 && c <= 0x3fffd);
}

bool among(unsigned long c, const unsigned long* marks, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (c == marks[i]) return true;
    return false;
}

// The punctuation of the wide scripts that closes what goes before it (、。」） and their kin):
// it holds its own space, so a line end after it reads as no blank.
bool closingPunctuation(unsigned long c) {
    static const unsigned long marks[] = {0x3001, 0x3002, 0x3009, 0x300b, 0x300d, 0x300f, 0x3011, 0x3015,
                                          0x3017, 0x3019, 0x301b, 0x301e, 0x301f, 0x30fb, 0xff01, 0xff09,
                                          0xff0c, 0xff0e, 0xff1a, 0xff1b, 0xff1f, 0xff3d, 0xff5d, 0xff60};
    return among(c, marks, sizeof marks / sizeof marks[0]);
}

// The voiced sound marks that combine with the kana before them.
bool combiningVoiceMark(unsigned long c) { return c == 0x3099 || c == 0x309a; }

// The wide characters a row may not begin with: closing punctuation, and the letters that lean
// on the one before them: the small kana, the marks of repetition, of a long sound and of a
// voiced sound (the combining ones too), the wave dashes.
bool closes(unsigned long c) {
    static const unsigned long marks[] = {0x3005, 0x301c, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063,
                                          0x3083, 0x3085, 0x3087, 0x308e, 0x3095, 0x3096, 0x309b, 0x309c,
                                          0x309d, 0x309e, 0x30a1, 0x30a3, 0x30a5, 0x30a7, 0x30a9, 0x30c3,
                                          0x30e3, 0x30e5, 0x30e7, 0x30ee, 0x30f5, 0x30f6, 0x30fc, 0x30fd,
                                          0x30fe, 0xff5e};
    return closingPunctuation(c) || combiningVoiceMark(c) || among(c, marks, sizeof marks / sizeof marks[0]);
}

// The wide characters a row may not end with: opening brackets.
bool opens(unsigned long c) {
    static const unsigned long marks[] = {0x3008, 0x300a, 0x300c, 0x300e, 0x3010, 0x3014, 0x3016, 0x3018,
                                          0x301a, 0x301d, 0xff08, 0xff3b, 0xff5b, 0xff5f};
    return among(c, marks, sizeof marks / sizeof marks[0]);
}

// Katakana and its long-sound mark: a run of them is one word (a loan word such as パッケージ).
bool katakana(unsigned long c) { return (c >= 0x30a1 && c <= 0x30fa) || (c >= 0x30fc && c <= 0x30ff) || (c >= 0x31f0 && c <= 0x31ff); }

bool latinLetter(unsigned long c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where a terminal has no table of widths to ask: the marks that combine with the letter
// before them take no column, the wide scripts and the emoji two.
size_t fallbackColumns(unsigned long c) {
    if ((c >= 0x300 && c <= 0x36f) || (c >= 0x1ab0 && c <= 0x1aff) || (c >= 0x1dc0 && c <= 0x1dff) ||
        (c >= 0x200b && c <= 0x200f) || (c >= 0x20d0 && c <= 0x20ff) || (c >= 0xfe00 && c <= 0xfe0f) ||
        (c >= 0xfe20 && c <= 0xfe2f))
        return 0;
    if (ideographic(c) || (c >= 0x1f300 && c <= 0x1f64f) || (c >= 0x1f680 && c <= 0x1f6ff) ||
        (c >= 0x1f900 && c <= 0x1f9ff) || (c >= 0x1fa70 && c <= 0x1faff))
        return 2;
    return 1;
}

// The table of character widths a terminal on this host counts by: the C library's, under a
// UTF-8 locale, whatever the program's own locale is. Null where the host has no such locale.
locale_t utf8Locale() {
    static const locale_t found = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8"}) {
            const locale_t l = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
            if (l) return l;
        }
        return static_cast<locale_t>(0);
    }();
    return found;
}

// The columns of a whole character other than a tab. One the table does not know (a control
// character) takes one, as a byte that starts no character does.
size_t columnsOf(unsigned long c) {
    if (c < 0x80) return 1;
    const locale_t utf8 = utf8Locale();
    if (!utf8) return fallbackColumns(c);
    const locale_t before = ::uselocale(utf8);
    const int w = ::wcwidth(static_cast<wchar_t>(c));
    ::uselocale(before);
    return w < 0 ? 1 : static_cast<size_t>(w);
}

// The bytes of a character that begins with `lead`.
size_t lengthOf(unsigned char lead) { return lead < 0xc0 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4; }

// A character of a text: where its bytes are, and its code when they are whole. A byte that
// starts no character, or begins one cut short, stands for itself.
struct Character {
    size_t at;
    size_t length;
    unsigned long code;  // 0 where the bytes are not a whole character
};

Character characterAt(const std::string& text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {at, 1, lead};
    const size_t length = lengthOf(lead);
    if (lead < 0xc0 || lead >= 0xf8 || at + length > text.size()) return {at, 1, 0};
    unsigned long c = lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xc0) != 0x80) return {at, 1, 0};
        c = (c << 6) | (next & 0x3f);
    }
    return {at, length, c};
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// The last and the first whole character of two texts.
unsigned long lastCharacter(const std::string& text) {
    size_t at = text.size();
    while (at > 0 && (static_cast<unsigned char>(text[at - 1]) & 0xc0) == 0x80 && text.size() - at < 3) --at;
    if (at == 0) return 0;
    const Character c = characterAt(text, at - 1);
    return c.at + c.length == text.size() ? c.code : 0;
}

unsigned long firstCharacter(const std::string& text) { return text.empty() ? 0 : characterAt(text, 0).code; }

// The bytes at the end of `text` that begin a character the rest of which has not come yet.
size_t unfinishedTail(const std::string& text) {
    for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const unsigned char byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xc0) == 0x80) continue;
        return byte >= 0xc0 && byte < 0xf8 && lengthOf(byte) > back ? back : 0;
    }
    return 0;
}

// How a row may end between two characters written without a blank between them.
enum class Break { never, ifNoOther, yes };

Break between(unsigned long before, unsigned long after) {
    if (ideographic(before) && ideographic(after)) {
        if (opens(before) || closes(after)) return Break::never;
        return katakana(before) && katakana(after) ? Break::ifNoOther : Break::yes;
    }
    // A Latin word within a wide script's sentence (a name, an address) is a word of its own.
    if (ideographic(before) && latinLetter(after)) return opens(before) ? Break::never : Break::yes;
    if (latinLetter(before) && ideographic(after)) return closes(after) ? Break::never : Break::yes;
    return Break::never;
}

// A legend's key: a letter or a number of at most three digits, closed by ")" ("N)"), or
// between brackets ("(1)").
bool isKey(const std::string& word) {
    if (word.size() < 2 || word.back() != ')') return false;
    const size_t from = word[0] == '(' ? 1 : 0;
    const size_t to = word.size() - 1;
    if (to <= from) return false;
    const std::string inside = word.substr(from, to - from);
    if (inside.size() == 1 && latinLetter(static_cast<unsigned char>(inside[0]))) return true;
    if (inside.size() > 3) return false;
    for (const char c : inside)
        if (c < '0' || c > '9') return false;
    return true;
}

bool isBullet(const std::string& word) { return word == "*" || word == "-" || word == "\xe2\x80\xa2"; }

// The first word of a line, after its indentation, and where what follows it begins.
std::string firstWord(const std::string& line, size_t& after) {
    size_t from = 0;
    while (from < line.size() && blank(line[from])) ++from;
    after = from;
    while (after < line.size() && !blank(line[after])) ++after;
    return line.substr(from, after - from);
}

bool blankLine(const std::string& line) {
    for (const char c : line)
        if (!blank(c)) return false;
    return true;
}

// A line that begins with a legend's key ("N) Next page; ...").
bool keyLine(const std::string& line) {
    size_t after = 0;
    return isKey(firstWord(line, after));
}

// A line that begins an item of a list: a bullet and a blank, or a key.
bool listItem(const std::string& line) {
    size_t after = 0;
    const std::string word = firstWord(line, after);
    return isKey(word) || (isBullet(word) && after < line.size());
}

size_t indentation(const std::string& line) {
    size_t from = 0;
    while (from < line.size() && blank(line[from])) ++from;
    return columnAfter(line.substr(0, from));
}

// How the rows of a line that begins a paragraph go on.
WordWrap::Style styleOf(const std::string& line, bool inLegend) {
    WordWrap::Style style;
    size_t after = 0;
    const std::string word = firstWord(line, after);
    style.hang = indentation(line);
    if (isKey(word)) {
        style.alone = true;
        style.keys = true;
    } else if (isBullet(word) && after < line.size()) {
        // The rows of an item begin under its text.
        while (after < line.size() && blank(line[after])) ++after;
        style.hang = columnAfter(line.substr(0, after));
    }
    if (inLegend) style.alone = true;
    return style;
}

// The next line runs on in the paragraph of `style`: not blank, no list item, and indented as
// the paragraph's rows.
bool goesOn(const WordWrap::Style& style, const std::string& line) {
    return !style.alone && !blankLine(line) && !listItem(line) && indentation(line) == style.hang;
}

// `line` run on after `paragraph`: the line end a blank, but between two characters of the wide
// scripts, and after their closing punctuation or before an opening bracket of theirs, nothing.
// After a small kana or a long-sound mark it is a blank: they end a word, not a sentence.
void runOnto(std::string& paragraph, const std::string& line) {
    while (!paragraph.empty() && blank(paragraph.back())) paragraph.pop_back();
    size_t from = 0;
    while (from < line.size() && blank(line[from])) ++from;
    const unsigned long before = lastCharacter(paragraph);
    const unsigned long after = firstCharacter(line.substr(from));
    const bool tight = (ideographic(before) && ideographic(after)) || closingPunctuation(before) || opens(after);
    if (!paragraph.empty() && !tight) paragraph += ' ';
    paragraph.append(line, from, std::string::npos);
}

// A piece of a paragraph between two places where a row may end, with the blanks before it.
struct Segment {
    std::string blanks;
    std::string text;
    // A row may end before it wherever the row is full. Where it is not free (inside a legend's
    // item, inside a word of katakana) a row ends there only when the whole is wider than a row.
    bool free = true;
    bool afterBlank = true;
};

// The pieces of one line of text (no line end in it), and the blanks that end it.
std::vector<Segment> segmentsOf(const std::string& text, bool keys, std::string& trailing) {
    std::vector<Segment> segments;
    std::string blanks;
    unsigned long last = 0;
    for (size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        at += c.length;
        if (c.length == 1 && blank(text[c.at])) {
            blanks += text[c.at];
            last = 0;
            continue;
        }
        const std::string bytes = text.substr(c.at, c.length);
        // A combining mark and its base are one letter: where a row may end after them is
        // where it may end after the base (inside a word of katakana too).
        const bool leans = combiningVoiceMark(c.code) && !segments.empty() && blanks.empty();
        if (segments.empty() || !blanks.empty()) {
            segments.push_back({blanks, bytes, true, true});
            blanks.clear();
        } else {
            const Break b = last && c.code ? between(last, c.code) : Break::never;
            if (b == Break::never)
                segments.back().text += bytes;
            else
                segments.push_back({"", bytes, b == Break::yes && !keys, false});
        }
        if (!leans) last = c.code;
    }
    trailing = blanks;
    if (keys) {
        // A legend's rows end only before a key.
        for (size_t i = 1; i < segments.size(); ++i) {
            if (!segments[i].afterBlank) continue;
            std::string word = segments[i].text;
            for (size_t j = i + 1; j < segments.size() && !segments[j].afterBlank; ++j) word += segments[j].text;
            segments[i].free = isKey(word);
        }
    }
    return segments;
}

}  // namespace

size_t columnAfter(const std::string& text, size_t column) {
    for (size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        at += c.length;
        if (c.code == '\t')
            column = (column / 8 + 1) * 8;
        else
            column += c.code ? columnsOf(c.code) : 1;
    }
    return column;
}

void WordWrap::layOut(std::string& out, const std::string& text, const Style& style, bool lineEnd) {
    std::string trailing;
    const std::vector<Segment> segments = segmentsOf(text, style.keys, trailing);
    // An indentation that leaves too little room is not kept on the later rows.
    const size_t hang = style.hang * 2 > width ? 0 : style.hang;
    // Where the next row begins: under the paragraph's text, or under a legend's item that is
    // broken inside.
    size_t rowStart = hang;
    // The row holds something besides the indentation of its first.
    bool used = column > 0;
    // The blanks before a piece are written where it goes on a row that holds something, and
    // on the first row of the line (its indentation).
    bool first = true;
    auto newRow = [&] {
        out += '\n';
        out.append(rowStart, ' ');
        column = rowStart;
        used = false;
        first = false;
        broken = true;
    };
    auto place = [&](const Segment& s, const std::string& tail) {
        const bool lead = used || first;
        size_t from = lead ? columnAfter(s.blanks, column) : column;
        if (used && columnAfter(s.text + tail, from) > width) {
            newRow();
            from = column;
        } else if (lead) {
            out += s.blanks;
        }
        out += s.text;
        column = columnAfter(s.text, from);
        used = true;
        first = false;
    };
    for (size_t i = 0; i < segments.size();) {
        size_t end = i + 1;
        while (end < segments.size() && !segments[end].free) ++end;
        // What may stand on a row of its own: the pieces up to the next free place, and the
        // line's trailing blanks where the cursor waits after them.
        std::string unit;
        for (size_t k = i; k < end; ++k) unit += (k > i ? segments[k].blanks : std::string()) + segments[k].text;
        const std::string tail = end == segments.size() && !lineEnd ? trailing : std::string();
        auto endsAt = [&] { return columnAfter(unit + tail, used || first ? columnAfter(segments[i].blanks, column) : column); };
        if (used && endsAt() > width) newRow();
        if (end == i + 1 || endsAt() <= width) {
            place({segments[i].blanks, unit, true, true}, tail);
        } else {
            // Wider than a row of its own: broken where it may be, as a last resort; the rows of
            // a legend's item go on under what the key does.
            for (size_t k = i; k < end; ++k) {
                place(segments[k], k + 1 == end ? tail : std::string());
                if (k == i && style.keys && end > i + 1) {
                    const size_t label = columnAfter(segments[i + 1].blanks, column);
                    if (label * 2 <= width) rowStart = label;
                }
            }
            rowStart = hang;
        }
        i = end;
    }
    // A line that is given as far as it goes keeps its trailing blanks: the cursor waits after
    // them. A line that has ended keeps them where they fit its row.
    if (!lineEnd || columnAfter(trailing, column) <= (broken ? width : fits)) {
        out += trailing;
        column = columnAfter(trailing, column);
    }
}

void WordWrap::layOutParagraph(std::string& out, bool lineEnd) {
    paragraphHeld = false;
    layOut(out, paragraph, paragraphStyle, lineEnd);
    paragraph.clear();
    if (lineEnd) {
        out += '\n';
        column = 0;
        broken = false;
        lineBegun = false;
    } else {
        lineBegun = true;
        lineStyle = paragraphStyle;
    }
}

void WordWrap::takeLine(std::string& out, const std::string& line) {
    Style style = lineStyle;
    if (!lineBegun) {
        if (blankLine(line))
            inLegend = false;
        else if (keyLine(line))
            inLegend = true;
        style = styleOf(line, inLegend);
        if (!runOn) style.alone = true;
    }
    size_t body = line.size();
    while (body > 0 && blank(line[body - 1])) --body;
    const size_t limit = broken ? width : fits;
    const size_t bodyEnd = columnAfter(line.substr(0, body), column);
    if (bodyEnd <= limit) {
        // It fits: as it is, its trailing blanks too where they fit.
        const bool blanksFit = columnAfter(line.substr(body), bodyEnd) <= limit;
        out.append(line, 0, blanksFit ? line.size() : body);
        out += '\n';
        column = 0;
        broken = false;
        lineBegun = false;
        return;
    }
    paragraph = line;
    paragraphStyle = style;
    paragraphHeld = true;
    // A legend, or a line of one, has no more lines to wait for.
    if (style.alone) layOutParagraph(out, true);
}

std::string WordWrap::feed(const std::string& piece) {
    std::string out;
    size_t from = 0;
    for (size_t end = piece.find('\n'); end != std::string::npos; end = piece.find('\n', from)) {
        pending.append(piece, from, end - from);
        from = end + 1;
        if (paragraphHeld) {
            if (goesOn(paragraphStyle, pending)) {
                runOnto(paragraph, pending);
                pending.clear();
                continue;
            }
            layOutParagraph(out, true);
        }
        takeLine(out, pending);
        pending.clear();
    }
    pending.append(piece, from, std::string::npos);
    return out;
}

std::string WordWrap::flush() {
    std::string out;
    const size_t keep = unfinishedTail(pending);
    std::string given = pending.substr(0, pending.size() - keep);
    pending.erase(0, pending.size() - keep);
    if (paragraphHeld) {
        if (!given.empty() && goesOn(paragraphStyle, given)) {
            runOnto(paragraph, given);
            given.clear();
            layOutParagraph(out, false);
        } else {
            layOutParagraph(out, true);
        }
    }
    if (!given.empty()) {
        // A line not yet ended, the cursor after it.
        Style style = lineStyle;
        if (!lineBegun) {
            if (keyLine(given)) inLegend = true;
            style = styleOf(given, inLegend);
            if (!runOn) style.alone = true;
        }
        if (columnAfter(given, column) <= (broken ? width : fits)) {
            out += given;
            column = columnAfter(given, column);
        } else {
            layOut(out, given, style, false);
        }
        lineBegun = true;
        lineStyle = style;
    }
    // A legend ends with what was given so far, unless its line goes on.
    if (!lineBegun) inLegend = false;
    return out;
}

std::string WordWrap::finish() {
    std::string out = flush();
    out += pending;
    column = columnAfter(pending, column);
    pending.clear();
    return out;
}

std::string wrappedAtWords(const std::string& text, size_t width, size_t fits, bool runOn) {
    WordWrap wrap(width, fits, runOn);
    std::string out = wrap.feed(text);
    return out + wrap.finish();
}

std::string consoleText(const std::string& text) { return wrappedAtWords(text, consolePageWidth, consoleWidth); }

std::string consoleLines(const std::string& text) {
    return wrappedAtWords(text, consolePageWidth, consoleWidth, false);
}
