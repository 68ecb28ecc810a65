/*
 * Checks message texts and their translations against fixture files and returns each finding as a
 * line of text. Readers turn a fixture into entries and directives, throwing std::runtime_error
 * with the path and line number for a malformed row. The checks take the texts as maps from key to
 * text and collect problems instead of stopping at the first. checkGroupTexts runs the per-text
 * helpers through one Reporter and leaves missing keys to checkKeySet, so a group needs both
 * calls. checkWebTexts and checkAddresses can be called alone and are also reused by the group
 * check.
 */
#include "CatalogueCheck.h"

#include <algorithm>
#include <boost/format.hpp>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "common/Messages.h"

namespace testutil {

namespace {

// Turns a quoted fixture text into its value. The escapes are backslash-n, backslash-quote and
// backslash-backslash; anything else after a backslash throws, so a typing slip in a fixture
// cannot pass as text. The surrounding quotes must be the first and last characters.
std::string decode(const std::string& quoted, const std::string& where) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        throw std::runtime_error(where + ": text is not in double quotes");
    std::string out;
    // Runs from the character after the opening quote to the one before the closing quote, so a
    // quote met here is an unescaped one inside the text.
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c == '"') throw std::runtime_error(where + ": unescaped quotation mark");
        if (c != '\\') {
            out += c;
            continue;
        }
        // The character after the backslash must still lie before the closing quote. For the four
        // characters "a\" the backslash is at index 2, and 2 + 2 >= 4 throws; without this the
        // closing quote would be read as the escaped character.
        if (i + 2 >= quoted.size()) throw std::runtime_error(where + ": backslash at the end");
        char n = quoted[++i];
        if (n == 'n')
            out += '\n';
        else if (n == '"' || n == '\\')
            out += n;
        else
            throw std::runtime_error(where + ": unknown escape \\" + std::string(1, n));
    }
    return out;
}

// Counts "%s" without overlap, stepping two characters past each hit. It does not look at what
// stands before the percent sign, so the callers that care test stray percent signs in a loop of
// their own.
size_t countPlaceholders(const std::string& text) {
    size_t n = 0;
    for (size_t p = text.find("%s"); p != std::string::npos; p = text.find("%s", p + 2)) ++n;
    return n;
}

// Reads one row: group, key, placeholder count, one blank, then the text or an unquoted mark. A
// text that is itself "~" has to be written in quotes, because the bare character selects the
// InWords kind.
CatalogueEntry parseEntry(const std::string& line, const std::string& where) {
    std::istringstream fields(line);
    CatalogueEntry e;
    std::string count;
    if (!(fields >> e.group >> e.key >> count)) throw std::runtime_error(where + ": too few fields");
    // std::stoi throws its own exception when the field does not start with a number, and that
    // exception carries no path or line.
    e.placeholders = std::stoi(count);
    std::string rest;
    std::getline(fields, rest);
    // getline leaves the blank that followed the count at the front of the rest. Exactly that one
    // blank is removed, so a second one would make decode fail on a missing opening quote.
    if (rest.empty() || rest[0] != ' ') throw std::runtime_error(where + ": no text");
    rest.erase(0, 1);
    if (rest == "~")
        e.kind = CatalogueEntry::InWords;
    else if (rest == "-")
        e.kind = CatalogueEntry::Open;
    else if (rest == "=")
        e.kind = CatalogueEntry::SameAsEnglish;
    else if (rest == "help")
        e.kind = CatalogueEntry::Help;
    else
        e.text = decode(rest, where);
    // Catches a fixture row that contradicts itself before a text is compared with it: a count of
    // 2 beside "Copy %s" throws. The other kinds hold no text to count in. A negative count
    // becomes a huge size_t and cannot match.
    if (e.kind == CatalogueEntry::Exact && countPlaceholders(e.text) != size_t(e.placeholders))
        throw std::runtime_error(where + ": the count does not match the text");
    return e;
}

}  // namespace

// Feeds the values to the stored text in order. With its default settings boost::format throws
// when there are more values than placeholders, and str() throws when there are fewer, so a wrong
// number of values surfaces as an exception here.
std::string filledMessage(const char* key, const std::vector<std::string>& values) {
    boost::format f(Messages::getMessage(key));
    for (const std::string& v : values) f % v;
    return f.str();
}

std::vector<CatalogueEntry> readCatalogueFixture(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<CatalogueEntry> out;
    std::string line;
    // The number advances for skipped lines too, so the place named in an error is the line an
    // editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        out.push_back(parseEntry(line, path + ":" + std::to_string(number)));
    }
    return out;
}

// Compares the texts with the expected keys in both directions: an expected key without a text is
// reported first, then an unexpected key, which gets no further checks as its placeholder count is
// unknown. An empty result means no problem was found.
std::vector<std::string> checkCatalogueTexts(const std::map<std::string, std::string>& texts,
                                             const std::map<std::string, int>& placeholders,
                                             bool asciiOnly) {
    std::vector<std::string> problems;
    for (const auto& p : placeholders)
        if (!texts.count(p.first)) problems.push_back(p.first + ": missing");
    for (const auto& t : texts) {
        const std::string& key = t.first;
        const std::string& text = t.second;
        auto expected = placeholders.find(key);
        if (expected == placeholders.end()) {
            problems.push_back(key + ": not an expected key");
            continue;
        }
        const size_t count = countPlaceholders(text);
        if (count != size_t(expected->second))
            problems.push_back(key + ": " + std::to_string(count) + " placeholders, callers fill " +
                               std::to_string(expected->second));
        // Looks for a percent sign that boost::format would take as some other directive. For "%s"
        // the index moves onto the "s", so the search goes on behind the pair; the first stray
        // sign ends the loop, giving one report per text.
        for (size_t p = text.find('%'); p != std::string::npos; p = text.find('%', p + 1)) {
            if (p + 1 < text.size() && text[p + 1] == 's') {
                ++p;
                continue;
            }
            problems.push_back(key + ": a \"%\" that is no \"%s\"");
            break;
        }
        // The unsigned type matters for the ASCII test: where plain char is signed, bytes from
        // 0x80 up would be negative and would not be greater than 127.
        for (unsigned char c : text) {
            if (c == '\t' || c == '\0') {
                problems.push_back(key + ": holds a tab or NUL");
                break;
            }
            if (asciiOnly && c > 127) {
                problems.push_back(key + ": not 7-bit ASCII");
                break;
            }
        }
        // A trial run with the values "<1>", "<2>" and so on. It finds what the counting misses,
        // as the library itself parses the text and throws on a directive it cannot read or on a
        // wrong number of values.
        try {
            boost::format f(text);
            for (int i = 1; i <= expected->second; ++i) f % ("<" + std::to_string(i) + ">");
            f.str();
        } catch (const boost::io::format_error& e) {
            problems.push_back(key + ": formatting with " + std::to_string(expected->second) +
                               " values fails: " + e.what());
        }
    }
    return problems;
}

namespace {

// These texts are held to the rules of a script string inside confirm(); checkWebTexts looks keys
// up here, so a new confirmation text has to be added to be checked that way.
const std::set<std::string>& cancelConfirmations() {
    static const std::set<std::string> keys = {"web_iup_cancel_confirm", "web_ac_cancel_confirm",
                                               "web_uc_cancel_confirm", "web_install_cancel_confirm"};
    return keys;
}

// Counts without overlap. The piece must not be empty: an empty one is found again at the same
// position and the loop would not end.
size_t countOf(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t p = text.find(piece); p != std::string::npos; p = text.find(piece, p + piece.size())) ++n;
    return n;
}

}  // namespace

// Checks the texts whose key starts with "web_" and passes over the others. The apostrophe
// argument says how the language writes an apostrophe in the cancel confirmations: plain, behind a
// backslash, or not at all. One text can give several problems.
std::vector<std::string> checkWebTexts(const std::map<std::string, std::string>& texts, ConfirmApostrophe apostrophe) {
    // Markup is live in the page, so only these two texts may hold it.
    const std::set<std::string> withMarkup = {"web_releases_no_avail", "web_selfupgrade_autorefresh1"};
    // Parts of a double-quoted script string.
    const std::set<std::string> scriptStrings = {"web_compcount1", "web_compcount2", "web_compcount3"};
    std::vector<std::string> problems;
    for (const auto& t : texts) {
        const std::string& key = t.first;
        const std::string& text = t.second;
        if (key.compare(0, 4, "web_") != 0) continue;
        if (!withMarkup.count(key) && text.find_first_of("<>&\"") != std::string::npos)
            problems.push_back(key + ": holds markup characters");
        if (cancelConfirmations().count(key)) {
            // The argument of confirm() in a script string: a backslash and "n" make the
            // dialog's line break, and the page escapes what else the string needs.
            if (text.find('\n') != std::string::npos) problems.push_back(key + ": holds a line feed");
            // The piece searched for is the two characters backslash and "n", not a line feed. A
            // real line feed is reported just above, since it would break the script string.
            const size_t pairs = countOf(text, "\\n");
            if (pairs != 1)
                problems.push_back(key + ": holds " + std::to_string(pairs) +
                                   " backslash-n pairs between its sentences, one is wanted");
            // Steps two characters on so that the character after a backslash is not taken for the
            // start of a new pair. A doubled backslash is therefore judged once, by its second
            // character, and reported. A backslash at the very end gets NUL as its next character
            // and is reported too.
            for (size_t p = text.find('\\'); p != std::string::npos; p = text.find('\\', p + 2)) {
                const char next = p + 1 < text.size() ? text[p + 1] : '\0';
                if (next == 'n' || (next == '\'' && apostrophe == ConfirmApostrophe::Escaped)) continue;
                problems.push_back(key + (next == '\'' ? ": holds an escaped apostrophe, the language writes it plain"
                                                       : ": holds a backslash that is no backslash-n pair"));
                break;
            }
            if (apostrophe == ConfirmApostrophe::None && text.find('\'') != std::string::npos)
                problems.push_back(key + ": holds an apostrophe, the language writes none");
            if (apostrophe == ConfirmApostrophe::Escaped) {
                // An apostrophe at position 0 has nothing before it, so the index is tested first;
                // such an apostrophe is reported. The loop stops at the first one without its
                // backslash.
                for (size_t p = text.find('\''); p != std::string::npos; p = text.find('\'', p + 1)) {
                    if (p > 0 && text[p - 1] == '\\') continue;
                    problems.push_back(key + ": holds an apostrophe without its backslash");
                    break;
                }
            }
        }
        // These three end up between double quotes in a script, where a quote would end the
        // string, a backslash would start an escape, and a line feed is not allowed.
        if (scriptStrings.count(key) && text.find_first_of("\"\\\n") != std::string::npos)
            problems.push_back(key + ": breaks its script string");
        if (key == "web_selfupgrade_autorefresh1") {
            const size_t br = text.find("<br>");
            // Together the conditions say that the first angle bracket of the text opens the
            // "<br>" and that none follows its four characters. In "a <br> b" the tag is at 2 and
            // the search from 6 finds nothing, so it passes; "a <b> <br>" fails because its first
            // bracket is at 2 and the tag at 6.
            if (br == std::string::npos || text.find("<br>", br + 1) != std::string::npos ||
                text.find_first_of("<>", br + 4) != std::string::npos || text.find_first_of("<>") != br)
                problems.push_back(key + ": must hold exactly one \"<br>\" and no other markup");
        }
    }
    return problems;
}

namespace {

std::string unquote(const std::string& field, const std::string& where) {
    return decode(field, where);
}

// Splits a directive line into words, a double-quoted text counting as one word (kept with its
// quotes, so that unquote decodes it).
std::vector<std::string> directiveWords(const std::string& line, const std::string& where) {
    // For !edge web_x leading "\n " the result is four words, the last still with its quotes and
    // its blank. Only the blank character separates words; a tab would stay part of one.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = i;
        if (line[i] == '"') {
            // A backslash makes the loop jump over the next character, so an escaped quote does
            // not end the word. The jump can carry the index past the end of the line, which is
            // why the test below uses >= and not ==.
            for (end = i + 1; end < line.size() && line[end] != '"'; ++end)
                if (line[end] == '\\') ++end;
            if (end >= line.size()) throw std::runtime_error(where + ": unterminated text");
            ++end;
        } else {
            while (end < line.size() && line[end] != ' ') ++end;
        }
        out.push_back(line.substr(i, end - i));
        i = end;
    }
    return out;
}

// Code points of a UTF-8 text; false when it is not valid UTF-8 (overlong forms, surrogates
// and values past U+10FFFF included).
bool decodeUtf8(const std::string& text, std::vector<unsigned>& out) {
    out.clear();
    // The lead byte gives the length and the first bits, and each following byte adds six more.
    // The bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9. When the function returns false, the
    // output still holds the code points read so far, so callers must not use it.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        unsigned cp;
        size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else {
            // Reached for a continuation byte without a lead byte and for lead bytes from 0xF8 up,
            // which begin no valid sequence.
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes would be
        // read.
        if (i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            const unsigned char d = text[i + k];
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // The smallest value that needs a sequence of n bytes, indexed by n. C0 80 decodes to 0
        // with n = 2, and 0 < 0x80 marks it as overlong.
        static const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += n;
    }
    return true;
}

// Pads to at least four digits and lets longer values grow: 0xE9 gives "U+00E9" and 0x1F600 gives
// "U+1F600". The buffer has room for all eight digits of a 32-bit value.
std::string codePoint(unsigned cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", cp);
    return buf;
}

// A text as it is shown in a problem line: line feeds as backslash-n.
std::string shown(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// For a text of nothing but blanks and line feeds the search gives npos and the whole text is
// returned. trailingRun does the same, so such a text counts as both its leading and its trailing
// run.
std::string leadingRun(const std::string& text) { return text.substr(0, text.find_first_not_of(" \n")); }

std::string trailingRun(const std::string& text) {
    const size_t last = text.find_last_not_of(" \n");
    return last == std::string::npos ? text : text.substr(last + 1);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The separator a caller joins a value or the next line to.
std::string separatorOf(const std::string& english) {
    // The order decides which ending wins: a text ending in a colon and a line feed must match the
    // first entry, as the bare line feed at the end of the list would match it too and lose the
    // colon.
    for (const char* sep : {":\n", ": ", ":", "\n"})
        if (endsWith(english, sep)) return sep;
    return std::string();
}

// Appends capture group number group of each match, 0 being the whole match. Groups let a pattern
// demand a character in front of a word without taking it into the word.
void addMatches(const std::string& text, const std::regex& re, int group, std::vector<std::string>& out) {
    for (std::sregex_iterator m(text.begin(), text.end(), re), end; m != end; ++m) out.push_back((*m)[group].str());
}

// The cast is needed because isalnum is undefined for negative values, which bytes of UTF-8 text
// become where char is signed.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The words of an English text that every translation keeps as they are: option names, rc-file
// keys, file names and paths, addresses, single-quoted values, double-quoted names, character
// references, numbers and product names.
std::vector<std::string> wordsThatStay(const std::string& english) {
    // The result holds each word once, in the order of the pattern groups and not in the order of
    // the text. checkWords demands these words in a translation, and checkNotACopy removes them to
    // see whether anything translatable is left, so a changed pattern affects both.
    static const std::regex option("--[a-z0-9][a-z0-9-]*");
    static const std::regex rcKey("\\b[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+\\b");
    static const std::regex url("[a-z]+://[^\\s\"]+");
    // A path has to follow the start, a blank, a quote or an opening parenthesis, so the slash in
    // "and/or" starts none. Group 1 leaves that character out.
    static const std::regex path("(?:^|[\\s\"'(])(/[A-Za-z0-9_.-]+(?:/[A-Za-z0-9_.-]*)*)");
    static const std::regex file("(?:^|[\\s\"'(])([A-Za-z0-9_-]*(?:\\.[A-Za-z0-9_-]+)*\\.[a-z][a-z0-9]*)");
    // Blanks and percent signs are shut out, so a quoted placeholder such as '%s' does not count
    // as a word to keep; checkPlaceholdersApart compares those.
    static const std::regex singleQuoted("'[^'\\s%]+'");
    static const std::regex doubleQuoted("\"[A-Za-z0-9_.-]+\"");
    static const std::regex reference("&(?:[a-z]+|#[0-9]+);");
    static const std::regex number("[0-9]+(?:\\.[0-9]+)*");
    static const std::regex product("\\b(?:Corvane|Tarnix|BXAgent|KV)\\b");
    std::vector<std::string> words;
    addMatches(english, option, 0, words);
    addMatches(english, rcKey, 0, words);
    addMatches(english, url, 0, words);
    addMatches(english, path, 1, words);
    addMatches(english, file, 1, words);
    addMatches(english, singleQuoted, 0, words);
    addMatches(english, doubleQuoted, 0, words);
    addMatches(english, reference, 0, words);
    addMatches(english, product, 0, words);
    // Numbers go through a loop of their own because std::regex has no lookbehind. The digits of
    // "x86" are dropped for the letter before them and those of "64bit" for the letter after,
    // while "10.5" is one match and stays whole.
    for (std::sregex_iterator m(english.begin(), english.end(), number), end; m != end; ++m) {
        const size_t at = m->position(0), len = m->length(0);
        if (at > 0 && (isWordChar(english[at - 1]) || english[at - 1] == '.')) continue;
        if (at + len < english.size() && isWordChar(english[at + len])) continue;
        words.push_back(m->str());
    }
    std::vector<std::string> out;
    // The path and address patterns also take in a full stop that ends the sentence, so
    // "/etc/hosts." is cut back to "/etc/hosts". Words of one character are dropped after that,
    // which means a single digit such as "5" is not demanded of a translation.
    for (std::string w : words) {
        while (!w.empty() && (w.back() == '.' || w.back() == ',')) w.pop_back();
        if (w.size() > 1 && std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
    }
    return out;
}

// The answer letters "X)" and "(X)" and the bracketed defaults "[X]" of a console text, in order.
std::vector<std::string> answerMarks(const std::string& text) {
    // Group 1 is a letter in both parentheses, group 3 a letter with only the closing one, group 4
    // a bracketed default of up to ten characters without blanks. "(Y) N) [Y]" gives the three
    // marks in that order. A bracket such as "[press Enter]" holds a blank and is passed over.
    static const std::regex mark("\\(([A-Z])\\)|(^|[^A-Za-z0-9(])([A-Z])\\)|\\[([^\\]\\s]{1,10})\\]");
    std::vector<std::string> out;
    for (std::sregex_iterator m(text.begin(), text.end(), mark), end; m != end; ++m) {
        if ((*m)[1].matched)
            out.push_back("(" + (*m)[1].str() + ")");
        else if ((*m)[3].matched)
            out.push_back((*m)[3].str() + ")");
        else
            out.push_back("[" + (*m)[4].str() + "]");
    }
    return out;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

std::vector<std::string> tagsOf(const std::string& text) {
    static const std::regex tag("<[^>]*>");
    std::vector<std::string> out;
    addMatches(text, tag, 0, out);
    return out;
}

// Each run goes from an opening brace to the next closing one. checkPlaceholders compares the
// whole list with English's, so the content, the number and the order of the runs all have to
// agree.
std::vector<std::string> braceRuns(const std::string& text) {
    static const std::regex run("\\{[^}]*\\}");
    std::vector<std::string> out;
    addMatches(text, run, 0, out);
    return out;
}

// Finds the word with no ASCII letter directly beside it: "Y" is found in "Y)" but not in "Yes".
// After a hit inside a longer word the search moves on by one character.
bool hasWordOf(const std::string& text, const std::string& word) {
    for (size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + 1)) {
        const bool before = p == 0 || !std::isalpha(static_cast<unsigned char>(text[p - 1]));
        const bool after = p + word.size() == text.size() || !std::isalpha(static_cast<unsigned char>(text[p + word.size()]));
        if (before && after) return true;
    }
    return false;
}

// Puts the locale, group and key in front of each problem. It keeps references to the group and to
// the problem list, so both must outlive it; the checks create it on the stack next to their list.
class Reporter {
public:
    Reporter(const GroupUnderTest& g, std::vector<std::string>& out) : g_(g), out_(out) {}
    void operator()(const std::string& key, const std::string& problem) {
        out_.push_back(g_.locale + " " + g_.group + " " + key + ": " + problem);
    }

private:
    const GroupUnderTest& g_;
    std::vector<std::string>& out_;
};

// Tests the placeholders by counting, by looking for stray percent signs, and by really filling
// the text. The english pointer may be null, in which case the comparison of the brace runs is
// left out.
void checkPlaceholders(const std::string& key, const std::string& text, int count, const std::string* english,
                       Reporter& report) {
    const size_t found = countPlaceholders(text);
    if (found != size_t(count))
        report(key, "holds " + std::to_string(found) + " \"%s\", callers fill " + std::to_string(count));
    for (size_t p = text.find('%'); p != std::string::npos; p = text.find('%', p + 1)) {
        if (p + 1 < text.size() && text[p + 1] == 's') {
            ++p;
            continue;
        }
        // "%d", "%1$s", "%1%", "%%" and "50 %" are all directives to the formatting library.
        report(key, "holds \"" + text.substr(p, 2) + "\", a \"%\" that is no \"%s\"");
        break;
    }
    std::vector<std::string> values;
    // The control characters around each value keep value 1 from being found inside value 10, and
    // keep a value from matching ordinary words of the text.
    for (int i = 1; i <= count; ++i) values.push_back("\x01value" + std::to_string(i) + "\x02");
    try {
        boost::format f(text);
        for (const std::string& v : values) f % v;
        const std::string filled = f.str();
        // Each value is looked for behind the one before it, which finds swapped positions: "%2%
        // %1%" shows the second value first, so the search for it after the first one fails. The
        // second find reports a value that is shown twice, as with "%1% %1%".
        size_t at = 0;
        for (const std::string& v : values) {
            const size_t p = filled.find(v, at);
            if (p == std::string::npos || filled.find(v, p + 1) != std::string::npos) {
                report(key, "filled with " + std::to_string(count) + " values does not show each once, in order");
                break;
            }
            at = p + v.size();
        }
    } catch (const boost::io::format_error& e) {
        report(key, "formatting with " + std::to_string(count) + " values fails: " + e.what());
    }
    if (english && braceRuns(text) != braceRuns(*english))
        report(key, "\"{...}\" runs \"" + joined(braceRuns(text)) + "\" differ from English's \"" +
                        joined(braceRuns(*english)) + "\"");
}

// Compares the blanks and line feeds at both ends, then the separator at the end. What the fixture
// says for a key takes the place of what is derived from the English text.
void checkEnds(const GroupUnderTest& g, const std::string& key, const std::string& text, const std::string& english,
               Reporter& report) {
    const auto edges = g.fixture.edges.find(key);
    for (const char* end : {"leading", "trailing"}) {
        const bool leading = std::string(end) == "leading";
        std::string wanted = leading ? leadingRun(english) : trailingRun(english);
        const char* from = "English's";
        // The two ends are looked up separately, so a fixture row for the trailing end leaves the
        // leading end compared with English.
        if (edges != g.fixture.edges.end() && edges->second.count(end)) {
            wanted = edges->second.at(end);
            from = "the fixture's";
        }
        const std::string got = leading ? leadingRun(text) : trailingRun(text);
        if (got != wanted)
            report(key, std::string(end) + " blanks and line feeds \"" + shown(got) + "\" differ from " + from + " \"" +
                            shown(wanted) + "\"");
    }
    auto ending = g.fixture.endings.find(key);
    // A fixture row may hold an empty ending, which makes the function return on the next line and
    // so lifts the separator rule for that key.
    const std::string sep = ending != g.fixture.endings.end() ? ending->second : separatorOf(english);
    if (sep.empty()) return;
    // French puts a blank before a colon.
    const bool frenchColon = g.lang == "fr" && sep[0] == ':' && endsWith(text, " " + sep);
    // The three bytes are the full-width colon U+FF1A. It replaces just the colon, so for a
    // separator of colon and line feed the text has to end with the wide colon and the line feed.
    const bool wideColon = g.fixture.fullWidthColon && sep[0] == ':' && endsWith(text, "\xef\xbc\x9a" + sep.substr(1));
    if (!endsWith(text, sep) && !frenchColon && !wideColon)
        report(key, "does not end with \"" + shown(sep) + "\"" +
                        (ending != g.fixture.endings.end() ? "" : " as the English text does"));
}

// Judges each code point by a chain of tests whose order matters. Control characters, combining
// marks and French accented capitals are refused before the fixture's letters are looked at, so a
// fixture cannot allow them. The letters come next, and what remains is reported.
void checkCharacters(const GroupUnderTest& g, const std::string& key, const std::string& text, Reporter& report) {
    std::vector<unsigned> cps;
    if (!decodeUtf8(text, cps)) {
        report(key, "is not valid UTF-8");
        return;
    }
    std::set<std::string> seen;
    // A text with the same wrong character in ten places gives one report, as the problem wording
    // serves as the key of the set.
    auto once = [&](const std::string& problem) {
        if (seen.insert(problem).second) report(key, problem);
    };
    for (unsigned cp : cps) {
        if (cp == '\n') continue;
        // The line feed was let through above, so a tab or a carriage return ends up here.
        if (cp < 0x20 || cp == 0x7F) {
            once("holds the control character " + codePoint(cp));
            continue;
        }
        if (cp < 0x80) continue;
        if (cp <= 0x9F) {
            once("holds the C1 control character " + codePoint(cp));
            continue;
        }
        if ((cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF) ||
            (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE20 && cp <= 0xFE2F)) {
            once("holds the combining mark " + codePoint(cp) + ", letters are precomposed");
            continue;
        }
        // 0xD7 lies within the range of accented capitals but is the multiplication sign, so it
        // goes on to the tests below.
        if (g.lang == "fr" && cp >= 0xC0 && cp <= 0xDD && cp != 0xD7) {
            once("holds the accented capital " + codePoint(cp) + ", French capitals go without accent");
            continue;
        }
        if (g.fixture.letters.count(cp)) continue;
        const auto own = g.fixture.keyLetters.find(key);
        if (own != g.fixture.keyLetters.end() && own->second.count(cp)) continue;
        // A letter that !letters-in allows for another key gets a message of its own, which tells
        // a misplaced character from one the language does not use.
        if (std::any_of(g.fixture.keyLetters.begin(), g.fixture.keyLetters.end(),
                        [cp](const std::pair<const std::string, std::set<unsigned>>& k) { return k.second.count(cp) > 0; })) {
            once("holds " + codePoint(cp) + ", which the fixture allows in other keys only");
            continue;
        }
        // The code point is already refused at this stage; the branches choose the wording. A
        // fixture that wants a no-break blank or a typographic quote lists it among its letters.
        if (cp == 0xA0 || cp == 0x202F || cp == 0x2007 || cp == 0x2009 || cp == 0x2060 || cp == 0xFEFF)
            once("holds the no-break or narrow blank " + codePoint(cp));
        else if (cp == 0x2018 || cp == 0x2019 || cp == 0x201C || cp == 0x201D || cp == 0xAB || cp == 0xBB ||
                 cp == 0x2039 || cp == 0x203A)
            once("holds the typographic apostrophe or guillemet " + codePoint(cp));
        else
            once("holds " + codePoint(cp) + ", which is not among the language's letters");
    }
}

// Demands the words of the English text that wordsThatStay picks out, compared as plain substrings
// with case. The fixture can exempt a word for one key.
void checkWords(const GroupUnderTest& g, const std::string& key, const std::string& text, const std::string& english,
                Reporter& report) {
    const auto exempt = g.fixture.tokenExempt.find(key);
    for (const std::string& word : wordsThatStay(english)) {
        if (exempt != g.fixture.tokenExempt.end() && exempt->second.count(word)) continue;
        if (text.find(word) != std::string::npos) continue;
        // A quoted word may stand in the language's own quotation marks instead. For 'auto' the
        // bare word auto is tried between each pair from the fixture, and between U+300C and
        // U+300D when corner quotes are on. The quote character itself was already tried by the
        // search above.
        const bool quoted = word.size() > 2 && (word[0] == '\'' || word[0] == '"') && word.back() == word[0];
        if (quoted) {
            std::vector<std::pair<std::string, std::string>> marks = g.fixture.quoteMarks;
            if (g.fixture.cornerQuotes) marks.emplace_back("\xe3\x80\x8c", "\xe3\x80\x8d");
            const std::string bare = word.substr(1, word.size() - 2);
            if (std::any_of(marks.begin(), marks.end(), [&](const std::pair<std::string, std::string>& m) {
                    return text.find(m.first + bare + m.second) != std::string::npos;
                }))
                continue;
        }
        report(key, "lacks \"" + word + "\" of the English text");
    }
}

// Covers hiragana and katakana, whose blocks also hold the middle dot and the long vowel mark, two
// ranges of ideographs, and the iteration mark U+3005, which lies outside those ranges.
bool isKanaOrKanji(unsigned cp) {
    return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           cp == 0x3005;
}

// The range test must come first, as isalnum is undefined for code points that do not fit an
// unsigned char.
bool isLatinLetterOrDigit(unsigned cp) { return cp < 0x80 && std::isalnum(static_cast<int>(cp)); }

// One blank stands between a Latin word (or a number, or "%s") and kana or kanji.
void checkLatinBlanks(const GroupUnderTest& g, const std::string& key, const std::string& text, Reporter& report) {
    std::vector<unsigned> cps;
    if (!decodeUtf8(text, cps)) return;  // checkCharacters reports it
    // Byte offsets of the code points, to match the exempt pieces.
    std::vector<size_t> at;
    // Bytes of the form 10xxxxxx continue a character, so the others mark where one starts. As the
    // text has just decoded as valid UTF-8, entry i belongs to code point i and both vectors have
    // the same length.
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) at.push_back(i);
    const auto exempt = g.fixture.latinBlanksExempt.find(key);
    for (size_t i = 0; i + 1 < cps.size(); ++i) {
        // The "s" of a placeholder is a Latin letter here, so "%s" directly before kana is
        // reported like any Latin word.
        const bool touching = (isLatinLetterOrDigit(cps[i]) && isKanaOrKanji(cps[i + 1])) ||
                              (isKanaOrKanji(cps[i]) && isLatinLetterOrDigit(cps[i + 1]));
        if (!touching) continue;
        // A backslash and "n" mark a line break in a script string: the "n" is no letter.
        if (cps[i] == 'n' && i > 0 && cps[i - 1] == '\\') continue;
        bool allowed = false;
        // An exempt piece must cover the pair itself: it starts at or before the first character
        // and reaches into the second. The same two characters elsewhere in the text, outside the
        // piece, are still reported.
        if (exempt != g.fixture.latinBlanksExempt.end())
            for (const std::string& piece : exempt->second)
                for (size_t p = text.find(piece); p != std::string::npos && !allowed; p = text.find(piece, p + 1))
                    allowed = p <= at[i] && at[i + 1] < p + piece.size();
        if (allowed) continue;
        // Cuts out at most three code points before the pair and three after it, at character
        // boundaries so that the report stays valid UTF-8. Near the start the excerpt begins at 0,
        // which also keeps the unsigned subtraction from wrapping.
        const size_t from = at[i > 2 ? i - 3 : 0];
        const size_t to = i + 5 < at.size() ? at[i + 5] : text.size();
        report(key, "a Latin letter or digit touches kana or kanji without a blank: \"" +
                        shown(text.substr(from, to - from)) + "\"");
        return;
    }
}

// Full-width punctuation carries its own spacing: a blank beside it is a slip.
void checkTightPunctuation(const GroupUnderTest& g, const std::string& key, const std::string& text, Reporter& report) {
    std::vector<unsigned> cps;
    if (!decodeUtf8(text, cps)) return;  // checkCharacters reports it
    std::vector<size_t> at;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) at.push_back(i);
    // One more entry, the end of the text, gives a blank in last place an end offset too. Without
    // it at[i + 1] would read past the vector.
    at.push_back(text.size());
    const auto exempt = g.fixture.tightExempt.find(key);
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] != ' ') continue;
        const bool before = i + 1 < cps.size() && g.fixture.tightPunctuation.count(cps[i + 1]);
        const bool after = i > 0 && g.fixture.tightPunctuation.count(cps[i - 1]);
        if (!before && !after) continue;
        bool allowed = false;
        if (exempt != g.fixture.tightExempt.end())
            for (const std::string& piece : exempt->second)
                for (size_t p = text.find(piece); p != std::string::npos && !allowed; p = text.find(piece, p + 1))
                    allowed = p <= at[i] && at[i + 1] <= p + piece.size();
        if (allowed) continue;
        const size_t from = at[i > 2 ? i - 3 : 0];
        const size_t to = at[std::min(i + 4, cps.size())];
        report(key, "a blank stands beside full-width punctuation: \"" + shown(text.substr(from, to - from)) + "\"");
        return;
    }
}

// The runs of Latin letters outside markup, each one of the words the language keeps.
void checkLatinWords(const GroupUnderTest& g, const std::string& key, const std::string& text, Reporter& report) {
    static const std::regex tag("<[^>]*>");
    static const std::regex run("[A-Za-z]+");
    // Tags become a blank rather than nothing, so that "a<br>b" gives the words "a" and "b" and
    // not "ab".
    const std::string plain = std::regex_replace(text, tag, " ");
    std::set<std::string> seen;
    for (std::sregex_iterator m(plain.begin(), plain.end(), run), end; m != end; ++m) {
        const std::string word = m->str();
        // "%s" is a placeholder and "\n" a line break in a script string, not words.
        const size_t at = m->position(0);
        if (at > 0 && (plain[at - 1] == '%' || plain[at - 1] == '\\') && word.size() == 1) continue;
        // The lookup is case-sensitive, so two spellings of a word each need an entry in the
        // fixture. The set keeps a repeated word from being reported again.
        if (!g.fixture.latinWords.count(word) && seen.insert(word).second)
            report(key, "holds the Latin word \"" + word + "\", which the language does not keep");
    }
}

// A Latin word or number runs straight into the Han characters beside it.
void checkNoLatinBlanks(const std::string& key, const std::string& text, Reporter& report) {
    std::vector<unsigned> cps;
    if (!decodeUtf8(text, cps)) return;
    auto han = [](unsigned cp) { return (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF); };
    // Starts at 1 and stops one short of the end because a blank needs a neighbour on both sides.
    // Kana are not part of this test, and unlike checkLatinBlanks it knows no exempt pieces; the
    // two checks ask for opposite spacing.
    for (size_t i = 1; i + 1 < cps.size(); ++i) {
        if (cps[i] != ' ') continue;
        if ((isLatinLetterOrDigit(cps[i - 1]) && han(cps[i + 1])) || (han(cps[i - 1]) && isLatinLetterOrDigit(cps[i + 1]))) {
            report(key, "a blank stands between a Latin letter or digit and a Han character");
            return;
        }
    }
}

// An entry marked as the same as English must equal it. For the others equality is accepted if
// nothing translatable is in the text: "--help /etc/hosts" leaves one blank once the kept words
// are gone, while "Cancel" still has letters and is reported.
void checkNotACopy(const std::string& key, const std::string& text, const std::string& english,
                   const CatalogueEntry& entry, Reporter& report) {
    if (entry.kind == CatalogueEntry::SameAsEnglish) {
        if (text != english) report(key, "differs from the English text, which the fixture says it equals");
        return;
    }
    if (text != english) return;
    std::string rest = english;
    for (const std::string& word : wordsThatStay(english))
        for (size_t p; (p = rest.find(word)) != std::string::npos;) rest.erase(p, word.size());
    if (std::any_of(rest.begin(), rest.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        report(key, "is a copy of the English text");
}

// The program reads the answers as letters, so a translation must show the same marks in the same
// order as English, unless the fixture gives its own for the key.
void checkConsoleRows(const GroupUnderTest& g, const std::string& key, const std::string& text,
                      const std::string& english, Reporter& report) {
    const auto own = g.fixture.answerMarks.find(key);
    const std::string got = joined(answerMarks(text));
    const std::string wanted = own != g.fixture.answerMarks.end() ? own->second : joined(answerMarks(english));
    if (got != wanted)
        report(key, "answer letters \"" + got + "\" differ from " +
                        (own != g.fixture.answerMarks.end() ? "the fixture's" : "English's") + " \"" + wanted + "\"");
    // In these two texts the answers must also stand as words of their own: "Y" within "Yes" does
    // not count for the first.
    const std::vector<std::string> words = key == "yesno_bottom"          ? std::vector<std::string>{"Y", "N"}
                                           : key == "strong_yesno_bottom" ? std::vector<std::string>{"Yes", "No"}
                                                                          : std::vector<std::string>{};
    for (const std::string& w : words)
        if (!hasWordOf(text, w)) report(key, "does not name the answer \"" + w + "\"");
}

void checkWebRows(const GroupUnderTest& g, const std::string& key, const std::string& text, const std::string& english,
                  Reporter& report) {
    // Only the texts that the pages fill in; the templates show any other as it stands.
    if (key != "web_releases_no_avail" && key != "web_release_setup_owed" && text.find("%s") != std::string::npos)
        report(key, "holds a \"%s\", which only web_releases_no_avail and web_release_setup_owed may");
    const auto ownTags = g.fixture.tags.find(key);
    // A fixture row for tags is applied whatever the key, while the comparison with English covers
    // the two texts that may hold markup. Tags are compared as whole strings in order, attributes
    // included.
    if (ownTags != g.fixture.tags.end()) {
        if (tagsOf(text) != ownTags->second)
            report(key, "tags \"" + joined(tagsOf(text)) + "\" differ from the fixture's \"" + joined(ownTags->second) + "\"");
    } else if ((key == "web_releases_no_avail" || key == "web_selfupgrade_autorefresh1") && tagsOf(text) != tagsOf(english)) {
        report(key, "tags \"" + joined(tagsOf(text)) + "\" differ from English's \"" + joined(tagsOf(english)) + "\"");
    }
    // A line feed inside a web text shows as a blank in the page, so a translation may drop
    // or add one only where its fixture says so.
    const auto feeds = g.fixture.lineFeeds.find(key);
    const long wanted = feeds != g.fixture.lineFeeds.end() ? feeds->second : std::count(english.begin(), english.end(), '\n');
    const long got = std::count(text.begin(), text.end(), '\n');
    if (got != wanted)
        report(key, "holds " + std::to_string(got) + " line feeds, " +
                        (feeds != g.fixture.lineFeeds.end() ? "the fixture's" : "English's") + " text " +
                        std::to_string(wanted));
    // Element content shows a double quote as it is: such a text is checked without its quotes.
    std::string checked = text;
    // The quotes are taken out of the copy, so the markup test no longer sees them, while its
    // other characters are still checked.
    if (g.fixture.contentQuotes.count(key)) checked.erase(std::remove(checked.begin(), checked.end(), '"'), checked.end());
    // Runs the general web rules on a map with this one text. Their problems begin with the key, a
    // colon and a blank, which are cut off because the Reporter writes the key itself; a changed
    // prefix there needs a changed length here.
    for (const std::string& problem : checkWebTexts({{key, checked}}, g.fixture.apostrophe))
        report(key, problem.substr(key.size() + 2));
}

// Lines inside a text start at the margin: a blank right after a line feed is an indent.
void checkNoIndentedLines(const std::string& key, const std::string& text, Reporter& report) {
    int line = 1;
    for (size_t p = 0; p < text.size(); ++p) {
        if (text[p] != '\n') continue;
        ++line;
        if (p + 1 < text.size() && text[p + 1] == ' ') {
            report(key, "line " + std::to_string(line) + " begins with a blank");
            return;
        }
    }
}

// A value joined to a letter reads as part of a word ("%sbestand"); a value the English text
// quotes is a name the user must see apart, so the translation quotes it the same way.
void checkPlaceholdersApart(const std::string& key, const std::string& text, const std::string& english,
                            Reporter& report) {
    for (size_t p = text.find("%s"); p != std::string::npos; p = text.find("%s", p + 2)) {
        const bool before = p > 0 && std::isalpha(static_cast<unsigned char>(text[p - 1]));
        const bool after = p + 2 < text.size() && std::isalpha(static_cast<unsigned char>(text[p + 2]));
        // The high bit is set in each byte of a non-ASCII character, so accented letters count as
        // touching. The test does not decode them, which means other non-ASCII characters beside a
        // placeholder are reported as well.
        const bool beforeUtf8 = p > 0 && (static_cast<unsigned char>(text[p - 1]) & 0x80);
        const bool afterUtf8 = p + 2 < text.size() && (static_cast<unsigned char>(text[p + 2]) & 0x80);
        if (before || after || beforeUtf8 || afterUtf8) {
            report(key, "a \"%s\" touches a letter");
            break;
        }
    }
    for (const char* quoted : {"'%s'", "\"%s\""}) {
        // The counts are compared for each kind of quote, so a translation that turns '%s' into
        // "%s" gets two reports.
        const size_t wanted = countOf(english, quoted), got = countOf(text, quoted);
        if (got != wanted)
            report(key, "holds " + std::to_string(got) + " " + quoted + ", English's text " + std::to_string(wanted));
    }
}

}  // namespace

// Reads entries and directives into one GroupFixture. Lines starting with "!" are directives, and
// the rest go to parseEntry. Keys are written bare while texts are quoted, and unquote throws on a
// text without quotes. Directives that fill a set or list add up when repeated; for those that
// assign a value, the last row wins.
GroupFixture readGroupFixture(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    GroupFixture fx;
    fx.path = path;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(number);
        if (line[0] != '!') {
            fx.entries.push_back(parseEntry(line, where));
            continue;
        }
        const std::vector<std::string> w = directiveWords(line, where);
        // There is at least one word, because the line begins with "!".
        const std::string& name = w[0];
        if (name == "!letters" && w.size() == 2) {
            std::vector<unsigned> cps;
            if (!decodeUtf8(unquote(w[1], where), cps)) throw std::runtime_error(where + ": letters are not UTF-8");
            fx.letters.insert(cps.begin(), cps.end());
        } else if (name == "!edge" && w.size() == 4 && (w[2] == "leading" || w[2] == "trailing")) {
            fx.edges[w[1]][w[2]] = unquote(w[3], where);
        } else if (name == "!ending" && w.size() == 3) {
            fx.endings[w[1]] = unquote(w[2], where);
        } else if (name == "!token-exempt" && w.size() == 3) {
            fx.tokenExempt[w[1]].insert(unquote(w[2], where));
        } else if (name == "!confirm-apostrophe" && w.size() == 2 &&
                   (w[1] == "plain" || w[1] == "escaped" || w[1] == "none")) {
            fx.apostrophe = w[1] == "plain"     ? ConfirmApostrophe::Plain
                            : w[1] == "escaped" ? ConfirmApostrophe::Escaped
                                                : ConfirmApostrophe::None;
        } else if (name == "!line-feeds" && w.size() == 3 && !w[2].empty() &&
                   w[2].find_first_not_of("0123456789") == std::string::npos) {
            fx.lineFeeds[w[1]] = std::stoi(w[2]);
        } else if (name == "!no-indented-lines" && w.size() == 1) {
            fx.noIndentedLines = true;
        } else if (name == "!differs-from-english" && w.size() == 1) {
            fx.differsFromEnglish = true;
        } else if (name == "!placeholders-apart" && w.size() == 1) {
            fx.placeholdersApart = true;
        } else if (name == "!colon-endings" && w.size() >= 2) {
            fx.colonEndings.insert(w.begin() + 1, w.end());
        } else if (name == "!letters-range" && w.size() == 3) {
            // The bounds are hexadecimal without a prefix and both belong to the range: 3041 3096
            // adds 0x55 + 1 = 86 code points.
            const unsigned from = std::stoul(w[1], nullptr, 16), to = std::stoul(w[2], nullptr, 16);
            if (from > to) throw std::runtime_error(where + ": empty range");
            for (unsigned cp = from; cp <= to; ++cp) fx.letters.insert(cp);
        } else if (name == "!latin-blanks" && w.size() == 1) {
            fx.latinBlanks = true;
        } else if (name == "!latin-blanks-exempt" && w.size() == 3) {
            fx.latinBlanksExempt[w[1]].push_back(unquote(w[2], where));
        } else if (name == "!forbidden" && w.size() >= 2) {
            // The operator creates the entry even when no key follows, and that is needed: a row
            // with the text alone forbids it in every key, while the keys after it are the ones
            // that may hold it.
            std::set<std::string>& keys = fx.forbidden[unquote(w[1], where)];
            keys.insert(w.begin() + 2, w.end());
        } else if (name == "!prefix" && w.size() == 3) {
            fx.prefixes.emplace_back(unquote(w[1], where), unquote(w[2], where));
        } else if (name == "!prefix-for" && w.size() == 3) {
            fx.prefixFor[w[1]] = unquote(w[2], where);
        } else if (name == "!same" && w.size() >= 3) {
            fx.same.emplace_back(w.begin() + 1, w.end());
        } else if (name == "!answer-marks" && w.size() == 3) {
            fx.answerMarks[w[1]] = unquote(w[2], where);
        } else if (name == "!corner-quotes" && w.size() == 1) {
            fx.cornerQuotes = true;
        } else if (name == "!quotes" && w.size() == 3) {
            fx.quoteMarks.emplace_back(unquote(w[1], where), unquote(w[2], where));
        } else if (name == "!tight-punctuation" && w.size() == 2) {
            std::vector<unsigned> cps;
            if (!decodeUtf8(unquote(w[1], where), cps)) throw std::runtime_error(where + ": punctuation is not UTF-8");
            fx.tightPunctuation.insert(cps.begin(), cps.end());
        } else if (name == "!latin-words" && w.size() >= 2) {
            for (size_t i = 1; i < w.size(); ++i) fx.latinWords.insert(unquote(w[i], where));
        } else if (name == "!full-width-colon" && w.size() == 1) {
            fx.fullWidthColon = true;
        } else if (name == "!no-latin-blanks" && w.size() == 1) {
            fx.noLatinBlanks = true;
        } else if (name == "!tight-punctuation-exempt" && w.size() == 3) {
            fx.tightExempt[w[1]].push_back(unquote(w[2], where));
        } else if (name == "!count-ending" && w.size() == 3) {
            fx.countEnding[unquote(w[1], where)] = std::stoi(w[2]);
        } else if (name == "!placed" && w.size() == 2) {
            fx.placed.insert(w[1]);
        } else if (name == "!letters-in" && w.size() == 3) {
            std::vector<unsigned> cps;
            if (!decodeUtf8(unquote(w[2], where), cps)) throw std::runtime_error(where + ": letters are not UTF-8");
            fx.keyLetters[w[1]].insert(cps.begin(), cps.end());
        } else if (name == "!tags" && w.size() >= 3) {
            // A list and not a set, as checkWebRows compares the tags in order and with repeats. A
            // second row for the same key appends to it.
            std::vector<std::string>& tags = fx.tags[w[1]];
            for (size_t i = 2; i < w.size(); ++i) tags.push_back(unquote(w[i], where));
        } else if (name == "!content-quotes" && w.size() == 2) {
            fx.contentQuotes.insert(w[1]);
        } else if (name == "!pattern" && w.size() == 3) {
            fx.patterns[w[1]] = unquote(w[2], where);
            try {
                // Compiled here just to test it, so that a bad pattern is reported with its line
                // number; checkGroupTexts compiles it again without a handler around it.
                std::regex check(fx.patterns[w[1]]);
            } catch (const std::regex_error&) {
                throw std::runtime_error(where + ": the pattern is no regular expression");
            }
        } else if (name == "!format" && w.size() >= 3) {
            GroupFixture::FormatRow row;
            row.key = w[1];
            // The last word is the expected result and those between it and the key are the
            // values. For !format web_x "A" "B" "A and B" the loop takes A and B. With three words
            // there are no values, and the text is expected as it stands once formatted.
            for (size_t i = 2; i + 1 < w.size(); ++i) row.values.push_back(unquote(w[i], where));
            row.expected = unquote(w.back(), where);
            fx.formats.push_back(row);
        } else {
            // A known directive with the wrong number of words ends up here too, so a slip in a
            // fixture stops the test instead of quietly leaving a check out.
            throw std::runtime_error(where + ": unknown or malformed directive");
        }
    }
    return fx;
}

// Goes through the fixture's entries first, then makes the checks that need several texts
// together. The fixture decides which of the optional checks run: an empty list or an unset flag
// leaves its check out.
std::vector<std::string> checkGroupTexts(const GroupUnderTest& g) {
    std::vector<std::string> problems;
    Reporter report(g, problems);
    for (const CatalogueEntry& entry : g.fixture.entries) {
        const std::string& key = entry.key;
        const auto stored = g.texts.find(key);
        if (stored == g.texts.end()) continue;  // checkKeySet reports it
        const std::string& text = stored->second;
        const auto englishText = g.english.find(key);
        // Null when English has no text for the key; the checks that compare with English are
        // skipped in that case.
        const std::string* english = englishText == g.english.end() ? nullptr : &englishText->second;
        const auto englishCount = g.englishCounts.find(key);
        int count = entry.placeholders;
        if (englishCount != g.englishCounts.end()) {
            if (entry.placeholders != englishCount->second)
                report(key, "the fixture's count " + std::to_string(entry.placeholders) + " differs from English's " +
                                std::to_string(englishCount->second));
            // English's count wins over the fixture's for the checks that follow, so after a
            // mismatch the translation is measured against English.
            count = englishCount->second;
        }
        checkPlaceholders(key, text, count, english, report);
        checkCharacters(g, key, text, report);
        if (english) {
            checkEnds(g, key, text, *english, report);
            checkWords(g, key, text, *english, report);
            if (g.lang != "en") checkNotACopy(key, text, *english, entry, report);
            // Stricter than checkNotACopy, which accepts an equal text made up of kept words; with
            // this flag the fixture has to mark such an entry as the same.
            if (g.fixture.differsFromEnglish && text == *english && entry.kind != CatalogueEntry::SameAsEnglish)
                report(key, "equals the English text");
            if (g.fixture.placeholdersApart) checkPlaceholdersApart(key, text, *english, report);
            // The help holds no answers: its brackets name arguments, which a language may render.
            if (g.group == "console" && entry.kind != CatalogueEntry::Help)
                checkConsoleRows(g, key, text, *english, report);
            // When the English text starts with the first half of a pair, the translation must
            // start with the second half, or with what the fixture gives for this key. An English
            // text shorter than the prefix compares as different and is skipped.
            for (const auto& prefix : g.fixture.prefixes) {
                if (english->compare(0, prefix.first.size(), prefix.first) != 0) continue;
                const auto own = g.fixture.prefixFor.find(key);
                const std::string& wanted = own != g.fixture.prefixFor.end() ? own->second : prefix.second;
                if (text.compare(0, wanted.size(), wanted) != 0)
                    report(key, "does not begin with \"" + wanted + "\" for English's \"" + prefix.first + "\"");
            }
        }
        // Without an English text the text is compared with itself, so the comparisons with
        // English pass and the fixture's own rows still apply.
        if (g.group == "web") checkWebRows(g, key, text, english ? *english : text, report);
        if (entry.kind == CatalogueEntry::Exact && text != entry.text) report(key, "differs from the fixed text");
        if (g.fixture.noIndentedLines) checkNoIndentedLines(key, text, report);
        // One listed key turns the rule on for the whole group: the listed texts must end with a
        // colon and the others must not. Only an ASCII colon as the very last character counts, so
        // a blank or line feed behind it makes the text one without a colon.
        if (!g.fixture.colonEndings.empty()) {
            const bool colon = !text.empty() && text.back() == ':';
            if (colon && !g.fixture.colonEndings.count(key))
                report(key, "ends with a colon, which only the fixture's colon endings do");
            else if (!colon && g.fixture.colonEndings.count(key))
                report(key, "does not end with a colon");
        }
        if (g.fixture.latinBlanks) checkLatinBlanks(g, key, text, report);
        if (!g.fixture.tightPunctuation.empty()) checkTightPunctuation(g, key, text, report);
        if (!g.fixture.latinWords.empty()) checkLatinWords(g, key, text, report);
        if (g.fixture.noLatinBlanks) checkNoLatinBlanks(key, text, report);
        for (const auto& f : g.fixture.forbidden)
            if (!f.second.count(key) && text.find(f.first) != std::string::npos)
                report(key, "holds \"" + f.first + "\", which the language does not write here");
        const auto pattern = g.fixture.patterns.find(key);
        // regex_match needs the pattern to cover the whole text, not just a part of it. In this
        // syntax a dot matches no line feed, which matters for texts of several lines.
        if (pattern != g.fixture.patterns.end() && !std::regex_match(text, std::regex(pattern->second)))
            report(key, "\"" + shown(text) + "\" does not match the fixture's pattern \"" + pattern->second + "\"");
    }
    for (const std::vector<std::string>& keys : g.fixture.same) {
        // The first key is the one the others are compared with. If it has no text, each key of
        // the group is reported, as there is nothing to compare.
        const auto first = g.texts.find(keys[0]);
        for (const std::string& key : keys) {
            const auto t = g.texts.find(key);
            if (first == g.texts.end() || t == g.texts.end())
                report(key, "stands in a group of shared texts but has no text");
            else if (t->second != first->second)
                report(key, "differs from " + keys[0] + ", whose text it shares");
        }
    }
    // Counts over all stored texts, those outside the fixture included. Blanks and line feeds at
    // the end are cut off first: "Done. \n" is looked at as "Done.". The report uses "*" as its
    // key because it belongs to no single text.
    for (const auto& c : g.fixture.countEnding) {
        int n = 0;
        for (const auto& t : g.texts) {
            const size_t last = t.second.find_last_not_of(" \n");
            n += endsWith(t.second.substr(0, last == std::string::npos ? 0 : last + 1), c.first);
        }
        if (n != c.second)
            report("*", std::to_string(n) + " texts end with \"" + c.first + "\", the fixture says " +
                            std::to_string(c.second));
    }
    // checkAddresses returns lines of the form key, colon, blank, problem. They are split at the
    // first such separator so that the Reporter can write the key in its own form.
    for (const std::string& problem : checkAddresses(g.texts)) {
        const size_t colon = problem.find(": ");
        report(problem.substr(0, colon), problem.substr(colon + 2));
    }
    // Fills the stored text with the sample values and compares the complete result, which shows a
    // wrong order of words or values that counting placeholders cannot.
    for (const GroupFixture::FormatRow& row : g.fixture.formats) {
        const auto stored = g.texts.find(row.key);
        if (stored == g.texts.end()) {
            report(row.key, "has a filled row but no text");
            continue;
        }
        try {
            boost::format f(stored->second);
            for (const std::string& v : row.values) f % v;
            const std::string filled = f.str();
            if (filled != row.expected)
                report(row.key, "filled gives \"" + shown(filled) + "\", not \"" + shown(row.expected) + "\"");
        } catch (const boost::io::format_error& e) {
            report(row.key, std::string("filling fails: ") + e.what());
        }
    }
    return problems;
}

// Compares which keys exist, not how their texts are written: fixture against stored texts, stored
// texts against the source that fills them, and both against the catalogue shown under the locale.
// Run beside checkGroupTexts, it supplies the report for keys which that function skips.
std::vector<std::string> checkKeySet(const GroupUnderTest& g, const std::set<std::string>& allowedExtra,
                                     const std::string& fillerSource, const std::string& fillerName,
                                     const std::map<std::string, std::string>& catalogue,
                                     const std::set<std::string>& languageKeys) {
    std::vector<std::string> problems;
    Reporter report(g, problems);
    std::set<std::string> keys;
    for (const CatalogueEntry& e : g.fixture.entries) {
        if (!keys.insert(e.key).second) report(e.key, "stands twice in the fixture");
        if (!g.texts.count(e.key)) report(e.key, "is missing");
    }
    for (const auto& t : g.texts)
        if (!keys.count(t.first) && !allowedExtra.count(t.first)) report(t.first, "is stored but not in the fixture");
    if (!fillerSource.empty()) {
        for (const std::string& key : keys) {
            // The search piece includes the closing quote and bracket, so a key that is the
            // beginning of a longer one is not counted there. Zero means the source does not store
            // the key, two or more that a later line overwrites an earlier one.
            const size_t n = countOf(fillerSource, "map[\"" + key + "\"]");
            if (n != 1) report(key, "is stored " + std::to_string(n) + " times in " + fillerName);
        }
    }
    for (const auto& t : g.texts) {
        // For the keys the language translates, the catalogue must show the stored text. A key
        // absent from the catalogue is passed over here, and err_rc_param is excepted from the
        // comparison.
        const auto shownText = catalogue.find(t.first);
        if (languageKeys.count(t.first) && shownText != catalogue.end() && shownText->second != t.second &&
            t.first != "err_rc_param")
            report(t.first, "shows another text under the locale");
    }
    // The opposite case: keys the language does not translate have to show their English text
    // under the locale, so a missing one and a differing one are both reported.
    for (const auto& e : g.english) {
        if (languageKeys.count(e.first)) continue;
        const auto shownText = catalogue.find(e.first);
        if (shownText == catalogue.end())
            report(e.first, "is missing under the locale");
        else if (shownText->second != e.second)
            report(e.first, "shows \"" + shown(shownText->second) + "\" instead of its English text");
    }
    return problems;
}

// Reports host names outside the reserved example domains. When seen is given, the number of hosts
// found is added to it and not assigned, so one counter can run over several calls; the caller
// sets its start value.
std::vector<std::string> checkAddresses(const std::map<std::string, std::string>& texts, size_t* seen) {
    // A host name after a scheme or an at sign, or any dotted name that ends in a top-level
    // domain; "protocol://path" in a form names no host, as it has no dot.
    static const std::regex afterScheme("(?:[a-z]+://|@)([A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)+)");
    static const std::regex withDomain(
        "\\b((?:[A-Za-z0-9-]+\\.)+(?:com|net|org|info|biz|edu|gov|io|de|fr|es|it|nl|ru|jp|cn|tw|uk|us|eu))\\b");
    // The optional first part must end in a dot, so subdomains of the reserved names pass, while a
    // name that merely ends in the same letters does not.
    static const std::regex reserved("(.*\\.)?(example|example\\.(com|net|org))");
    std::vector<std::string> problems;
    for (const auto& t : texts) {
        // Both patterns can find the same host, as in a full address with a known ending; the set
        // makes it count and be reported once per text.
        std::set<std::string> hosts;
        for (const std::regex* re : {&afterScheme, &withDomain})
            for (std::sregex_iterator m(t.second.begin(), t.second.end(), *re), end; m != end; ++m)
                hosts.insert((*m)[1].str());
        if (seen) *seen += hosts.size();
        for (const std::string& host : hosts)
            if (!std::regex_match(host, reserved))
                problems.push_back(t.first + ": the address \"" + host + "\" is not in a reserved example domain");
    }
    return problems;
}

}  // namespace testutil
