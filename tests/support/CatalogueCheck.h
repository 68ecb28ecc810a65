#ifndef VN_TESTS_SUPPORT_CATALOGUECHECK_H
#define VN_TESTS_SUPPORT_CATALOGUECHECK_H

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Checks shared by the tests of every language's catalogue.
namespace testutil {

// The current catalogue's text of `key` filled with `values` by the formatting library, whose
// checks stay on (a wrong number of values throws).
std::string filledMessage(const char* key, const std::vector<std::string>& values);

// One key of a catalogue fixture (tests/fixtures/messages/catalogue-*.txt).
struct CatalogueEntry {
    std::string group;  // "console", "web" or "errors"
    std::string key;
    int placeholders = 0;  // the number of "%s" that callers fill
    enum Kind { Exact, InWords, Open, Help, SameAsEnglish } kind = Exact;
    std::string text;  // the exact text, for Exact
};

// Reads a fixture: lines "group key count text", where text is a double-quoted text in which
// \n, \" and \\ stand for a line feed, a quotation mark and a backslash, or one of the markers
// "~" (told in words), "-" (left open), "=" (the English text) and "help". Throws on a
// malformed line.
std::vector<CatalogueEntry> readCatalogueFixture(const std::string& path);

// The rules that every text keeps in every language: exactly `placeholders[key]` "%s" and no
// other "%", no tab and no NUL (and 7-bit only with `asciiOnly`), and formatting with that
// many values succeeds. A key of `texts` that `placeholders` lacks, or the other way round,
// is reported too. One line per broken rule; empty when all hold.
std::vector<std::string> checkCatalogueTexts(const std::map<std::string, std::string>& texts,
                                             const std::map<std::string, int>& placeholders,
                                             bool asciiOnly);

// How the cancel confirmations of a language write an apostrophe: as the user reads it (the
// page escapes it for the script string), already escaped as backslash and apostrophe, or
// not at all (the language's confirmations hold none).
enum class ConfirmApostrophe { Plain, Escaped, None };

// The rules for the "web_" texts of `texts`, which pages insert into markup, attributes and
// script strings.
std::vector<std::string> checkWebTexts(const std::map<std::string, std::string>& texts,
                                       ConfirmApostrophe apostrophe = ConfirmApostrophe::Plain);

// One language's fixture of one group (tests/fixtures/messages/catalogue-<lang>-<group>.txt):
// the lines of readCatalogueFixture and directive lines that begin with "!":
//   !letters "CHARS"                     the non-ASCII characters the texts may use
//   !edge KEY leading|trailing "TEXT"    the blanks and line feeds at that end, where they
//                                        differ from the English text's
//   !ending KEY "TEXT"                   the separator the text ends with instead of English's
//   !token-exempt KEY "TOKEN"            a word of the English text the language renders
//   !confirm-apostrophe plain|escaped|none
//   !format KEY "value"... "expected"    the text filled with the values gives `expected`
//   !line-feeds KEY N                    a web text holds N line feeds instead of English's
//                                        number
//   !no-indented-lines                   no line after a line feed inside a text begins with a
//                                        blank (the text's first line keeps its edge rules)
//   !differs-from-english                no text equals the English text of its key, even one
//                                        made only of words that stay
//   !placeholders-apart                  no "%s" touches a letter, and a "%s" that the English
//                                        text sets in quotes stands in the same quotes
//   !colon-endings KEY...                exactly these texts end with a colon (and no blank)
//   !letters-range FROM TO               code points FROM..TO (hexadecimal) are letters too
//   !latin-blanks                        a Latin letter or digit never touches kana or kanji:
//                                        one blank stands between them
//   !latin-blanks-exempt KEY "TEXT"      ...except inside TEXT in KEY's text
//   !forbidden "TEXT" [KEY...]           TEXT stands in no text but the listed keys'
//   !prefix "ENGLISH" "OURS"             a text whose English begins with ENGLISH begins with
//                                        OURS ...
//   !prefix-for KEY "OURS"               ... or, for KEY, with this one
//   !same KEY KEY...                     the keys share one text
//   !answer-marks KEY "MARKS"            the answer letters of KEY, where they differ from
//                                        English's ("A) D) (L) (Q)")
//   !corner-quotes                       a word English quotes may stand in 「」 instead
//   !quotes "OPEN" "CLOSE"               ... or in these marks
//   !latin-words "WORD"...               the only runs of Latin letters outside markup
//   !no-latin-blanks                     no blank between a Latin letter or digit and a Han
//                                        character: the two touch
//   !full-width-colon                    a colon that English ends with may be "："
//   !tight-punctuation "CHARS"           no blank stands right before or after these characters
//   !tight-punctuation-exempt KEY "TEXT" ...except inside TEXT in KEY's text
//   !count-ending "TEXT" N               N texts end with TEXT (blanks and line feeds aside)
//   !placed KEY                          the language puts the appended value of KEY inside
//                                        its sentence (Messages' places table)
//   !letters-in KEY "CHARS"              characters that only this key's text may use
//   !tags KEY "TAG"...                   the markup of a web text, where it differs from the
//                                        English text's
//   !content-quotes KEY                  a web text shown as element content: plain double
//                                        quotes are allowed
//   !pattern KEY "REGEX"                 the whole text matches the regular expression
struct GroupFixture {
    struct FormatRow {
        std::string key;
        std::vector<std::string> values;
        std::string expected;
    };
    std::string path;
    std::vector<CatalogueEntry> entries;
    std::set<unsigned> letters;  // code points
    std::map<std::string, std::map<std::string, std::string>> edges;  // key -> end -> text
    std::map<std::string, std::string> endings;
    std::map<std::string, std::set<std::string>> tokenExempt;
    ConfirmApostrophe apostrophe = ConfirmApostrophe::Plain;
    std::vector<FormatRow> formats;
    std::map<std::string, int> lineFeeds;
    bool noIndentedLines = false;
    bool differsFromEnglish = false;
    bool placeholdersApart = false;
    std::set<std::string> colonEndings;  // empty: not checked
    bool latinBlanks = false;
    std::map<std::string, std::vector<std::string>> latinBlanksExempt;
    std::map<std::string, std::set<std::string>> forbidden;  // text -> keys that may hold it
    std::vector<std::pair<std::string, std::string>> prefixes;
    std::map<std::string, std::string> prefixFor;
    std::vector<std::vector<std::string>> same;
    std::map<std::string, std::string> answerMarks;
    bool cornerQuotes = false;
    std::vector<std::pair<std::string, std::string>> quoteMarks;  // besides 「」 with cornerQuotes
    std::set<unsigned> tightPunctuation;
    std::set<std::string> latinWords;  // empty: not checked
    bool noLatinBlanks = false;
    bool fullWidthColon = false;
    std::map<std::string, std::vector<std::string>> tightExempt;
    std::map<std::string, int> countEnding;
    std::set<std::string> placed;
    std::map<std::string, std::set<unsigned>> keyLetters;
    std::map<std::string, std::vector<std::string>> tags;
    std::set<std::string> contentQuotes;
    std::map<std::string, std::string> patterns;
};
GroupFixture readGroupFixture(const std::string& path);

// What one conformance run compares: a group's texts as its filler stores them, against the
// English texts of the same group and the fixture of the language. Problem lines read
// "<locale> <group> <key>: <problem>".
struct GroupUnderTest {
    std::string locale;  // "de_DE.UTF-8"; "en_US" for English
    std::string lang;    // "de", "fr", ..., "en"
    std::string group;   // "console", "web" or "errors"
    std::map<std::string, std::string> texts;    // what the filler stores
    std::map<std::string, std::string> english;  // what the English filler of the group stores
    std::map<std::string, int> englishCounts;    // "%s" per key, from catalogue-en.txt
    GroupFixture fixture;
};

// The rules on each text: placeholders and format safety, the two ends, the characters, the
// words that stay, no copy of English, answer letters, web rules, example addresses, fixed and
// filled texts. Keys of the fixture only; the key set is checkKeySet's.
std::vector<std::string> checkGroupTexts(const GroupUnderTest& g);

// The key set: the filler stores exactly the fixture's keys (plus `allowedExtra`), each once
// in `fillerSource` (skipped when empty); under the locale, `catalogue` (the whole catalogue
// of the locale) shows each stored text, and the English text of every key of the group that
// the language stores in none of its groups (`languageKeys`).
std::vector<std::string> checkKeySet(const GroupUnderTest& g, const std::set<std::string>& allowedExtra,
                                     const std::string& fillerSource, const std::string& fillerName,
                                     const std::map<std::string, std::string>& catalogue,
                                     const std::set<std::string>& languageKeys);

// Every host name in the texts that follows "://" or "@", or ends in a top-level domain, must
// lie in a reserved example domain. One line per address that does not ("<key>: ..."); `seen`
// (when given) is increased by the number of addresses found.
std::vector<std::string> checkAddresses(const std::map<std::string, std::string>& texts, size_t* seen = nullptr);

}  // namespace testutil

#endif
