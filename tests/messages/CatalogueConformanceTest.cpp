// Every language's catalogue against the English one, group by group, driven by the fixtures
// tests/fixtures/messages/catalogue-<lang>-<group>.txt: a language's group takes part once its
// fixture is there, so adding a language means adding files.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>

#include "common/Messages.h"
#include "support/CatalogueCheck.h"
#include "support/EnglishTest.h"
#include "support/TestUtil.h"

namespace {

using testutil::CatalogueEntry;
using testutil::GroupFixture;
using testutil::GroupUnderTest;
// Maps a message key to its text. The map is ordered by key, so walking it ignores the order in
// which a filler stored its texts.
typedef std::map<std::string, std::string> TextMap;
// A pointer to a member function without arguments, so it can only be called on an instance, as
// storedBy() does. Taking the address in the table below also means that a filler missing from
// messages_rep stops the build.
typedef void (Messages::messages_rep::*Filler)();
typedef Messages::messages_rep Rep;

// The order here is shared. Language::fillers and the prefixes in sourceName() use the same
// indexes, and the loops over groups run to a literal 3. Reordering or adding a group means
// changing those places together.
const char* const groupNames[] = {"console", "web", "errors"};

struct Language {
    // It also begins the gtest parameter name, where only letters, digits and underscores are
    // allowed; "zh_CN" fits, "zh-CN" would not.
    const char* lang;    // as in the fixture names
    // It is handed to the Rep constructor, and TheTenLocalesAreInstalled takes its first five
    // characters as language and country, so a name must keep the form "xx_YY".
    const char* locale;  // the name that selects it
    const char* suffix;  // of the fillers' source files
    // Must follow the order of groupNames. With two entries swapped, a group's texts would be
    // compared with another group's fixture.
    Filler fillers[3];   // console, web, errors
};
// English must stay the first row: english() compares with the address of languages[0], and the
// reference texts come from that row's fillers. The array lives as long as the program, so
// GroupCase can hold pointers into it.
const Language languages[] = {
    {"en", "en_US", "En", {&Rep::loadConsoleEn, &Rep::loadWebEn, &Rep::loadErrorsEn}},
    {"de", "de_DE.UTF-8", "De", {&Rep::loadConsoleDe, &Rep::loadWebDe, &Rep::loadErrorsDe}},
    {"fr", "fr_FR.UTF-8", "Fr", {&Rep::loadConsoleFr, &Rep::loadWebFr, &Rep::loadErrorsFr}},
    {"es", "es_ES.UTF-8", "Es", {&Rep::loadConsoleEs, &Rep::loadWebEs, &Rep::loadErrorsEs}},
    {"it", "it_IT.UTF-8", "It", {&Rep::loadConsoleIt, &Rep::loadWebIt, &Rep::loadErrorsIt}},
    {"nl", "nl_NL.UTF-8", "Nl", {&Rep::loadConsoleNl, &Rep::loadWebNl, &Rep::loadErrorsNl}},
    {"ru", "ru_RU.UTF-8", "Ru", {&Rep::loadConsoleRu, &Rep::loadWebRu, &Rep::loadErrorsRu}},
    {"ja", "ja_JP.UTF-8", "Ja", {&Rep::loadConsoleJa, &Rep::loadWebJa, &Rep::loadErrorsJa}},
    {"zh_CN", "zh_CN.UTF-8", "ZhCn", {&Rep::loadConsoleZhCn, &Rep::loadWebZhCn, &Rep::loadErrorsZhCn}},
    {"zh_TW", "zh_TW.UTF-8", "ZhTw", {&Rep::loadConsoleZhTw, &Rep::loadWebZhTw, &Rep::loadErrorsZhTw}},
};

// English keys that no translation is asked to carry; a filler may still store them.
const std::set<std::string> allowedExtra = {"warn_deprecated_option"};

// One language and one group, the parameter of the conformance test. It is cheap to copy, as it
// holds only a pointer into languages and an index; a pointer to a copied row would break
// english().
struct GroupCase {
    const Language* language;
    int group;  // index into groupNames
    // For the Chinese web group this gives "zh_CN_web". gtest wants these names unique, which the
    // pair of language and group ensures.
    std::string name() const { return std::string(language->lang) + "_" + groupNames[group]; }
    // For German errors this ends in "/messages/catalogue-de-errors.txt". The English texts are
    // read from a file without a group in its name, so fixtureOf() and englishCounts() build that
    // path themselves.
    std::string fixturePath() const {
        return std::string(VN_FIXTURES_DIR) + "/messages/catalogue-" + language->lang + "-" + groupNames[group] + ".txt";
    }
    // Joins prefix and suffix: group 1 of zh_CN gives "WebZhCn.cpp". The conformance test reads
    // that file under src/messages, so renaming a source file means changing the prefix or the
    // suffix too.
    std::string sourceName() const {
        static const char* const prefixes[] = {"Console", "Web", "Errors"};
        return std::string(prefixes[group]) + language->suffix + ".cpp";
    }
    // Compares addresses, not the text of lang, so the pointer has to come from the languages
    // table itself.
    bool english() const { return language == &languages[0]; }
};

// gtest finds this function by argument-dependent lookup, so it has to stay in the namespace of
// GroupCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name(); }

// Runs one filler on a fresh object and returns just what that filler stored. An empty result
// therefore means that the group has no texts, which GroupsNotBuiltYet relies on.
TextMap storedBy(Filler filler) {
    Rep rep("C");
    // Drops whatever the constructor has put in. Otherwise those keys would count as the filler's
    // own, and a filler that stores nothing would not look empty.
    rep.map.clear();
    (rep.*filler)();
    // Returned by value, because rep ends with this function.
    return rep.map;
}

// The full cross product, ten languages by three groups, so 30 cases, with the three English ones
// first.
std::vector<GroupCase> allGroups() {
    std::vector<GroupCase> out;
    // The loop variable has to be a reference. &l is then the address of the table row; with a
    // copy it would point to a loop local that is gone after the step, and english() would never
    // hold.
    for (const Language& l : languages)
        for (int g = 0; g < 3; ++g) out.push_back({&l, g});
    return out;
}

// The translations whose fixture is there, and English, whose one fixture holds all groups.
std::vector<GroupCase> groupsWithFixture() {
    // Runs when gtest registers the parameterised tests, so a fixture that is added takes part in
    // the next run without a rebuild. A translation without a fixture gives no case at all here;
    // GroupsNotBuiltYet accounts for those.
    std::vector<GroupCase> out;
    // English is let in before the file check, since the path its case would give is not the file
    // that is read for it. Its three cases also keep the list from ever being empty.
    for (const GroupCase& c : allGroups())
        if (c.english() || boost::filesystem::exists(c.fixturePath())) out.push_back(c);
    return out;
}

// A translation has one file per group and is read as it is. For English the common file is read
// and its entries are cut down to the wanted group, so callers see the same shape for both.
GroupFixture fixtureOf(const GroupCase& c) {
    if (!c.english()) return testutil::readGroupFixture(c.fixturePath());
    GroupFixture all = testutil::readGroupFixture(std::string(VN_FIXTURES_DIR) + "/messages/catalogue-en.txt");
    // Starts from a copy so that whatever the file says besides its entries is kept for each
    // group. Only the entries are cleared and filled again.
    GroupFixture fx = all;
    fx.entries.clear();
    for (const CatalogueEntry& e : all.entries)
        if (e.group == groupNames[c.group]) fx.entries.push_back(e);
    return fx;
}

// The placeholder counts come from the English fixture, not from counting "%s" in the English
// texts. A row with key err_a and count 2 gives counts["err_a"] = 2; if a key came twice in a
// group, the later row would win.
std::map<std::string, int> englishCounts(int group) {
    std::map<std::string, int> counts;
    for (const CatalogueEntry& e :
         testutil::readCatalogueFixture(std::string(VN_FIXTURES_DIR) + "/messages/catalogue-en.txt"))
        if (e.group == groupNames[group]) counts[e.key] = e.placeholders;
    return counts;
}

// EnglishTest is already a gtest fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring a second testing::Test base.
class CatalogueConformance : public testutil::EnglishTest, public ::testing::WithParamInterface<GroupCase> {};

// Collects three views of a group: what its filler stores, what the English filler stores and what
// the fixture demands. The key check and the text check then both run, and their findings are
// reported as one failure.
TEST_P(CatalogueConformance, GroupKeepsTheRulesOfItsLanguage) {
    const GroupCase& c = GetParam();
    GroupUnderTest g;
    g.locale = c.language->locale;
    g.lang = c.language->lang;
    g.group = groupNames[c.group];
    g.texts = storedBy(c.language->fillers[c.group]);
    // For the English cases this is the same filler as above, so English is compared with itself
    // there and what remains is the comparison with its fixture.
    g.english = storedBy(languages[0].fillers[c.group]);
    g.englishCounts = englishCounts(c.group);
    g.fixture = fixtureOf(c);
    // Both assertions end the test early. An empty fixture or an empty filler means that the group
    // is half done, and one clear message says more than a complaint per key.
    ASSERT_FALSE(g.fixture.entries.empty()) << c.fixturePath() << " lists no key";
    ASSERT_FALSE(g.texts.empty()) << c.sourceName() << " stores nothing, yet " << c.fixturePath() << " is there";

    // The keys of the three fillers together, gathered by running them one by one. The key check
    // gets them next to the catalogue below, which the constructor builds by itself for the
    // locale.
    std::set<std::string> languageKeys;
    for (Filler f : c.language->fillers)
        for (const auto& t : storedBy(f)) languageKeys.insert(t.first);
    // Here the map is not cleared, unlike in storedBy(): the point is what a program gets when it
    // asks for this locale. The map is taken over into a variable because the Rep is a temporary.
    const TextMap catalogue = Rep(c.language->locale).map;
    // The English console stores major_updates_skipped twice and its errors err_empty_version:
    // only the translations are held to one store per key.
    const std::string source =
        c.english() ? std::string()
                    : testutil::readFile(std::string(VN_SOURCE_DIR) + "/src/messages/" + c.sourceName());

    // Takes the filler's source text as well as its result, because a map keeps one value per key
    // and cannot show that a key was stored twice.
    std::vector<std::string> problems =
        testutil::checkKeySet(g, allowedExtra, source, c.sourceName(), catalogue, languageKeys);
    // The findings are appended to those of the key check, so a fault in the keys does not hide
    // faults in the texts.
    const std::vector<std::string> textProblems = testutil::checkGroupTexts(g);
    problems.insert(problems.end(), textProblems.begin(), textProblems.end());
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    // One expectation for the whole list, so a single run shows what has to be corrected in the
    // group.
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << all;
}

// The lambda replaces gtest's running numbers by names, so a case ends in "/de_web" and can be
// picked with a filter. It also keeps a case's name stable when other fixtures are added.
INSTANTIATE_TEST_SUITE_P(Groups, CatalogueConformance, ::testing::ValuesIn(groupsWithFixture()),
                         [](const ::testing::TestParamInfo<GroupCase>& info) { return info.param.name(); });

// The checkers must see the faults they are there for: each broken text gives its exact line.
TEST(CatalogueConformanceCheckers, CheckersReportBrokenTexts) {
    // One text with its English counterpart and the line the checker should give. Only "de" and
    // "fr" are meant for lang, since the loop below treats whatever is not "de" as French.
    struct Row {
        const char* lang;
        const char* group;
        const char* key;
        std::string english;
        // Used twice below, as the count callers fill and as the fixture entry's placeholders, so
        // the two agree in each row.
        int count;
        std::string text;
        std::string problem;  // empty: the text is sound
    };
    // A reported line starts with the locale, then the group and key, as in "de_DE.UTF-8 errors
    // err_a: ...".
    const std::string de = "de_DE.UTF-8 ", fr = "fr_FR.UTF-8 ";
    // Some literals are split, as in "trouv\xc3\xa9""es", because a hex escape takes in as many
    // hex digits as follow; unsplit, the "e" would join the escape. In the web rows "\\n" is a
    // backslash and an n, while "\n" is a real line feed, and the rules tell the two apart.
    const Row rows[] = {
        {"de", "errors", "err_a", "Only %s left.", 1, "Nur %s frei, 50 % belegt.",
         de + "errors err_a: holds \"% \", a \"%\" that is no \"%s\""},
        {"de", "errors", "err_a", "Copy %s to %s.", 2, "Kopieren: %1$s nach %s.",
         de + "errors err_a: holds \"%1\", a \"%\" that is no \"%s\""},
        {"de", "errors", "err_a", "Copy %s to %s.", 2, "Kopieren: %s.",
         de + "errors err_a: holds 1 \"%s\", callers fill 2"},
        {"de", "errors", "err_a", "Unable to update: ", 0, "Aktualisieren fehlgeschlagen:",
         de + "errors err_a: trailing blanks and line feeds \"\" differ from English's \" \""},
        {"de", "errors", "err_a", "Errors found:\n", 0, "Fehler gefunden.\n",
         de + "errors err_a: does not end with \":\\n\" as the English text does"},
        {"fr", "errors", "err_a", "Errors found:\n", 0, "Erreurs trouv\xc3\xa9""es :\n", ""},
        {"de", "errors", "err_a", "Failed.", 0, "Fehl\xc2\x85geschlagen.",
         de + "errors err_a: holds the C1 control character U+0085"},
        {"fr", "errors", "err_a", "Failed.", 0, "Le d\x65\xcc\x81lai est pass\xc3\xa9.",
         fr + "errors err_a: holds the combining mark U+0301, letters are precomposed"},
        {"de", "errors", "err_a", "Failed.", 0, "Fehler\tgefunden.", de + "errors err_a: holds the control character U+0009"},
        {"de", "errors", "err_a", "Failed.", 0, "Fehler \xe2\x80\x9egefunden\xe2\x80\x9c.",
         de + "errors err_a: holds U+201E, which is not among the language's letters"},
        {"fr", "errors", "err_a", "Failed.", 0, "L\xe2\x80\x99op\xc3\xa9ration a \xc3\xa9""chou\xc3\xa9.",
         fr + "errors err_a: holds the typographic apostrophe or guillemet U+2019"},
        {"fr", "errors", "err_a", "Failed.", 0, "\xc3\x89""chec.",
         fr + "errors err_a: holds the accented capital U+00C9, French capitals go without accent"},
        {"de", "errors", "err_a", "Run it with --help.", 0, "Starten Sie es mit --hilfe.",
         de + "errors err_a: lacks \"--help\" of the English text"},
        {"de", "errors", "err_a", "Set HOLD_PACKAGES in /root/.vantrellrc to 'yes'.", 0,
         "Setzen Sie HOLD_PACKAGES in /root/.vantrellrc auf 'ja'.", de + "errors err_a: lacks \"'yes'\" of the English text"},
        {"de", "errors", "err_a", "The file is empty.", 0, "The file is empty.", de + "errors err_a: is a copy of the English text"},
        {"de", "errors", "err_a", "BXAgent 3.2.22", 0, "BXAgent 3.2.22", ""},
        {"de", "console", "hello_page_bottom", "N) Next page;  Q) Cancel installing\nSelect an action [N]: ", 0,
         "Q) N\xc3\xa4""chste Seite;  N) Abbrechen\nAktion w\xc3\xa4hlen [N]: ",
         de + "console hello_page_bottom: answer letters \"Q) N) [N]\" differ from English's \"N) Q) [N]\""},
        {"de", "console", "yesno_bottom", "Type either Y or N: ", 0, "Geben Sie J oder N ein: ",
         de + "console yesno_bottom: does not name the answer \"Y\""},
        {"de", "web", "web_iup_cancel_confirm", "Product installation was not finished.\\nCancel anyway?", 0,
         "Die Installation ist nicht beendet.\nTrotzdem abbrechen?", de + "web web_iup_cancel_confirm: holds a line feed"},
        {"fr", "web", "web_iup_cancel_confirm", "Product installation was not finished.\\nCancel anyway?", 0,
         "L'installation n'est pas termin\xc3\xa9""e.\\nAnnuler quand m\xc3\xaame ?", ""},
        {"fr", "web", "web_iup_cancel_confirm", "Product installation was not finished.\\nCancel anyway?", 0,
         "L\\'installation n'est pas termin\xc3\xa9""e.\\nAnnuler ?",
         fr + "web web_iup_cancel_confirm: holds an escaped apostrophe, the language writes it plain"},
        {"de", "web", "web_selfupgrade_autorefresh1", "Upgraded.<br>Reloading", 0, "Aktualisiert.<br/>Neu laden",
         de + "web web_selfupgrade_autorefresh1: tags \"<br/>\" differ from English's \"<br>\""},
        {"de", "web", "web_a", "Already there\n installed.", 0, "Schon installiert.",
         de + "web web_a: holds 0 line feeds, English's text 1"},
        {"fr", "web", "web_a", "Already installed.", 0, "D\xc3\xa9j\xc3\xa0\n install\xc3\xa9.",
         fr + "web web_a: holds 1 line feeds, English's text 0"},
        {"de", "web", "web_caption", "Releases", 0, "Versionen %s", de + "web web_caption: holds a \"%s\", which only "
                                                                          "web_releases_no_avail and "
                                                                          "web_release_setup_owed may"},
        {"de", "errors", "err_not_email", "Please specify an address like user@example.com", 0,
         "Geben Sie eine Adresse wie user@mail.corvane.com an",
         de + "errors err_not_email: the address \"mail.corvane.com\" is not in a reserved example domain"},
    };
    // Each row becomes a group of its own with a single key, so a finding cannot come from another
    // row's text.
    for (const Row& r : rows) {
        GroupUnderTest g;
        g.lang = r.lang;
        // Has to match the prefixes de and fr above, since the locale is part of the line that is
        // compared.
        g.locale = g.lang == "de" ? "de_DE.UTF-8" : "fr_FR.UTF-8";
        g.group = r.group;
        g.english = {{r.key, r.english}};
        g.englishCounts = {{r.key, r.count}};
        g.texts = {{r.key, r.text}};
        CatalogueEntry entry;
        entry.group = r.group;
        entry.key = r.key;
        entry.placeholders = r.count;
        entry.kind = CatalogueEntry::Open;
        g.fixture.entries = {entry};
        // Code points, not bytes. The German set is the small umlauts and the sharp s, so U+201E
        // in a German row is reported. The French set has the small accented letters only, and
        // U+00C9 in "Échec" is not among them.
        g.fixture.letters = g.lang == "de" ? std::set<unsigned>{0xE4, 0xF6, 0xFC, 0xDF}
                                           : std::set<unsigned>{0xE0, 0xE7, 0xE8, 0xE9, 0xEA, 0xEE, 0xEF, 0xF4, 0xF9};
        // Only the text rules are run. No key set or source file is involved, so the made-up keys
        // such as err_a do no harm.
        const std::vector<std::string> problems = testutil::checkGroupTexts(g);
        std::string all;
        for (const std::string& p : problems) all += "\n  " + p;
        // A sound text must give no line whatsoever. For a broken one the expected line has to be
        // among those reported, and others may stand beside it, as one fault can touch several
        // rules.
        if (r.problem.empty())
            EXPECT_TRUE(problems.empty()) << r.text << ":" << all;
        else
            EXPECT_NE(std::find(problems.begin(), problems.end(), r.problem), problems.end())
                << r.text << ": expected\n  " << r.problem << "\ngot:" << all;
    }
}

// The fixture's own rows: an exact text, a text equal to English, a filled row, an exempt word
// and a different end.
TEST(CatalogueConformanceCheckers, FixtureRowsAreEnforced) {
    const testutil::TempDir dir;
    const std::string path = dir / "catalogue-es-errors.txt";
    // A row holds group, key, placeholder count and a demand: "-" sets no text, "=" asks for the
    // English text and a quoted string for exactly that text. Lines with "!" are directives and
    // the line with "#" is a comment. The backslashes before the inner quotes are part of the
    // file.
    testutil::writeFile(path,
                        "# a fixture\n"
                        "!letters \"\xc3\xa1\xc3\xa9\xc3\xad\xc3\xb1\xc3\xb3\xc3\xba\"\n"
                        "!token-exempt err_not_url \"protocol://path\"\n"
                        "!edge err_rc_param trailing \"\"\n"
                        "!ending err_rc_param \".\"\n"
                        "!format err_rename \"a\" \"b\" \"c\" \"a a b: c\"\n"
                        "errors err_not_url 0 -\n"
                        "errors err_rc_param 0 -\n"
                        "errors err_rename 3 -\n"
                        "errors err_same 0 =\n"
                        "errors err_exact 0 \"Texto \\\"fijo\\\"\"\n");
    GroupUnderTest g;
    g.locale = "es_ES.UTF-8";
    g.lang = "es";
    g.group = "errors";
    // Goes through the real reader, unlike the test above that fills the fixture by hand, so
    // parsing and checking are covered together.
    g.fixture = testutil::readGroupFixture(path);
    g.english = {{"err_not_url", "Use protocol://path"},
                 {"err_rc_param", "Unknown parameter: "},
                 {"err_rename", "Rename %s to %s: %s"},
                 {"err_same", "Corvane"},
                 {"err_exact", "Fixed text"}};
    g.englishCounts = {{"err_not_url", 0}, {"err_rc_param", 0}, {"err_rename", 3}, {"err_same", 0}, {"err_exact", 0}};
    g.texts = {{"err_not_url", "Use protocolo://ruta"},
               {"err_rc_param", "Par\xc3\xa1metro desconocido."},
               {"err_rename", "%s a %s: %s"},
               {"err_same", "Corvane"},
               {"err_exact", "Texto \"fijo\""}};
    // Comparing with an empty list rather than asking empty() makes gtest print the unexpected
    // lines.
    EXPECT_EQ(testutil::checkGroupTexts(g), std::vector<std::string>{});

    // err_not_url stays as it was, still exempt. err_rc_param now has the ending that English has,
    // which the fixture's own edge and ending overrule, so it gives two lines.
    g.texts = {{"err_not_url", "Use protocolo://ruta"},
               {"err_rc_param", "Par\xc3\xa1metro desconocido: "},
               {"err_rename", "%s en %s: %s"},
               {"err_same", "Corvane."},
               {"err_exact", "Texto fijo"}};
    // The whole list is compared, so the order counts. The lines follow the fixture's rows, except
    // that the one for the filled text comes after them.
    const std::vector<std::string> expected = {
        "es_ES.UTF-8 errors err_rc_param: trailing blanks and line feeds \" \" differ from the fixture's \"\"",
        "es_ES.UTF-8 errors err_rc_param: does not end with \".\"",
        "es_ES.UTF-8 errors err_same: differs from the English text, which the fixture says it equals",
        "es_ES.UTF-8 errors err_exact: differs from the fixed text",
        "es_ES.UTF-8 errors err_rename: filled gives \"a en b: c\", not \"a a b: c\"",
    };
    EXPECT_EQ(testutil::checkGroupTexts(g), expected);

    // Three malformed directives, one after another in the same file: no letters given, a side
    // that is not known, and a word where a number belongs. Reading has to throw, because a
    // directive that was quietly dropped would leave its rule unchecked.
    testutil::writeFile(path, "!letters\n");
    EXPECT_THROW(testutil::readGroupFixture(path), std::runtime_error);
    testutil::writeFile(path, "!edge err_a middle \"\"\n");
    EXPECT_THROW(testutil::readGroupFixture(path), std::runtime_error);
    testutil::writeFile(path, "!line-feeds web_a one\n");
    EXPECT_THROW(testutil::readGroupFixture(path), std::runtime_error);
}

// A fixture that forbids indented lines: a blank after an inner line feed is reported with its
// line number; the text's own leading blank and blanks before a line feed are not.
TEST(CatalogueConformanceCheckers, IndentedInnerLinesWhereTheFixtureForbidsThem) {
    const testutil::TempDir dir;
    const std::string path = dir / "catalogue-it-console.txt";
    testutil::writeFile(path,
                        "!no-indented-lines\n"
                        "console hdr 0 -\n"
                        "console body 0 -\n"
                        "console dep 1 -\n");
    GroupUnderTest g;
    g.locale = "it_IT.UTF-8";
    g.lang = "it";
    g.group = "console";
    g.fixture = testutil::readGroupFixture(path);
    // The English text is itself indented in hdr, which is no fault: the directive binds the
    // translation only.
    g.english = {{"hdr", "Title:\n  * one\n  * two\n"}, {"body", "First \nsecond"}, {"dep", "    from %s"}};
    g.englishCounts = {{"hdr", 0}, {"body", 0}, {"dep", 1}};
    g.texts = {{"hdr", "Titolo:\n* uno\n  * due\n"}, {"body", "Primo \nsecondo"}, {"dep", "    da %s"}};
    EXPECT_EQ(testutil::checkGroupTexts(g),
              std::vector<std::string>{"it_IT.UTF-8 console hdr: line 3 begins with a blank"});
    // The same texts again with just the flag turned off. That no line is left shows that the
    // finding came from this rule alone.
    g.fixture.noIndentedLines = false;
    EXPECT_EQ(testutil::checkGroupTexts(g), std::vector<std::string>{});
}

// The help pieces hold no answers: a translated argument in brackets is no changed default,
// while the same change in a prompt is reported.
TEST(CatalogueConformanceCheckers, HelpBracketsAreNoAnswers) {
    GroupUnderTest g;
    g.locale = "es_ES.UTF-8";
    g.lang = "es";
    g.group = "console";
    // Both texts hold brackets. [OPTIONS] names an argument, while [N] is the default answer,
    // which a translation must not change.
    g.english = {{"usage10", "Usage: corvane_installer [OPTIONS]\n\n"}, {"prompt", "Select an action [N]: "}};
    g.englishCounts = {{"usage10", 0}, {"prompt", 0}};
    g.texts = {{"usage10", "Uso: corvane_installer [OPCIONES]\n\n"}, {"prompt", "Seleccione una acci\xc3\xb3n [S]: "}};
    CatalogueEntry help, prompt;
    help.group = prompt.group = "console";
    help.key = "usage10";
    // The kind makes the difference: as Help the key may turn [OPTIONS] into [OPCIONES], while
    // prompt, being Open, is held to the answer letters of the English text.
    help.kind = CatalogueEntry::Help;
    prompt.key = "prompt";
    prompt.kind = CatalogueEntry::Open;
    g.fixture.entries = {help, prompt};
    // The one accented letter the texts need, the o in "acción". Without it the prompt would be
    // reported for its letters as well.
    g.fixture.letters = {0xF3};
    EXPECT_EQ(testutil::checkGroupTexts(g),
              std::vector<std::string>{"es_ES.UTF-8 console prompt: answer letters \"[S]\" differ from English's \"[N]\""});
}

// The stricter rules a fixture can ask for: no copy of English at all, values apart from
// letters and in the English quotes, an exact set of colon endings, confirmations without an
// apostrophe. Each broken text gives its exact line; the sound texts give none.
TEST(CatalogueConformanceCheckers, StricterDirectivesAreEnforced) {
    const testutil::TempDir dir;
    const std::string path = dir / "catalogue-nl-errors.txt";
    // Four directives for the whole group, then seven rows. The web confirmation is listed under
    // errors here, because the fixture and the group under test have to name the same group.
    testutil::writeFile(path,
                        "!differs-from-english\n"
                        "!placeholders-apart\n"
                        "!colon-endings err_head err_tail\n"
                        "!confirm-apostrophe none\n"
                        "errors err_same 0 -\n"
                        "errors err_glued 1 -\n"
                        "errors err_quoted 2 -\n"
                        "errors err_head 1 -\n"
                        "errors err_tail 0 -\n"
                        "errors err_extra 0 -\n"
                        "errors web_iup_cancel_confirm 0 -\n");
    GroupUnderTest g;
    g.locale = "nl_NL.UTF-8";
    g.lang = "nl";
    g.group = "errors";
    g.fixture = testutil::readGroupFixture(path);
    g.english = {{"err_same", "BXAgent 3.2.22"},
                 {"err_glued", "Unable to open %s."},
                 {"err_quoted", "Package '%s' needs \"%s\"."},
                 {"err_head", "Unable to extract %s:"},
                 {"err_tail", "Failed:"},
                 {"err_extra", "Failed."},
                 {"web_iup_cancel_confirm", "Not finished.\\nCancel anyway?"}};
    g.englishCounts = {{"err_same", 0}, {"err_glued", 1}, {"err_quoted", 2}, {"err_head", 1},
                       {"err_tail", 0}, {"err_extra", 0}, {"web_iup_cancel_confirm", 0}};
    // Each text is only just sound. err_same differs from English by the last full stop, a hyphen
    // keeps "%s" apart from "bestand", and err_quoted keeps both kinds of quotes around its
    // values.
    g.texts = {{"err_same", "BXAgent 3.2.22."},
               {"err_glued", "Kan %s-bestand niet openen."},
               {"err_quoted", "Pakket '%s' vereist \"%s\"."},
               {"err_head", "Kan %s niet uitpakken:"},
               {"err_tail", "Mislukt:"},
               {"err_extra", "Mislukt."},
               {"web_iup_cancel_confirm", "Niet voltooid.\\nToch annuleren?"}};
    EXPECT_EQ(testutil::checkGroupTexts(g), std::vector<std::string>{});

    // err_tail stays sound, to show that a listed key may end with a colon. err_extra gains a
    // colon without being listed, and err_head is listed but loses its colon.
    g.texts = {{"err_same", "BXAgent 3.2.22"},
               {"err_glued", "Kan %sbestand niet openen."},
               {"err_quoted", "Pakket %s vereist \"%s\"."},
               {"err_head", "Kan %s niet uitpakken."},
               {"err_tail", "Mislukt:"},
               {"err_extra", "Mislukt:"},
               {"web_iup_cancel_confirm", "Niet voltooid.\\nToch annuleren, ja of nee? Zeg 't maar."}};
    const std::string nl = "nl_NL.UTF-8 errors ";
    // err_head gives two lines, one from the general rule that follows the English ending and one
    // from the fixture's list of colon endings. In the first test the unchanged "BXAgent 3.2.22"
    // is accepted; here !differs-from-english makes it a fault.
    const std::vector<std::string> expected = {
        nl + "err_same: equals the English text",
        nl + "err_glued: a \"%s\" touches a letter",
        nl + "err_quoted: holds 0 '%s', English's text 1",
        nl + "err_head: does not end with \":\" as the English text does",
        nl + "err_head: does not end with a colon",
        nl + "err_extra: ends with a colon, which only the fixture's colon endings do",
    };
    // Each expected line is looked up on its own, so neither the order nor further lines matter
    // here.
    std::vector<std::string> got = testutil::checkGroupTexts(g);
    std::string all;
    for (const std::string& line : got) all += "\n  " + line;
    for (const std::string& line : expected) EXPECT_NE(std::find(got.begin(), got.end(), line), got.end()) << line << all;
    // Calls the web check directly with the option as an argument. Its line begins with the key,
    // without the locale and group that checkGroupTexts() puts in front.
    const std::vector<std::string> web = testutil::checkWebTexts(
        {{"web_iup_cancel_confirm", "Niet voltooid.\\nToch annuleren? Zeg 't maar."}}, testutil::ConfirmApostrophe::None);
    EXPECT_EQ(web, std::vector<std::string>{"web_iup_cancel_confirm: holds an apostrophe, the language writes none"});
}

// The places of appended values: only the keys that the language's fixtures list, each place
// the end of its text, cut between two characters. A language whose fixtures list none has
// none, so its lines stay the English joins.
TEST(CatalogueConformanceGroups, PlacesOnlyWhereTheFixturesSay) {
    for (const Language& l : languages) {
        // Stays empty for English, so a place stored in the English catalogue would fail the
        // comparison at the end.
        std::set<std::string> listed;
        // The std::string makes this a comparison of the characters; two const char pointers would
        // be compared by address.
        if (l.lang != std::string("en"))
            for (int g = 0; g < 3; ++g) {
                const GroupCase c{&l, g};
                // A group without a fixture lists nothing, so a place stored for one of its keys
                // is reported as not listed.
                if (boost::filesystem::exists(c.fixturePath())) {
                    const GroupFixture fx = testutil::readGroupFixture(c.fixturePath());
                    // The union over the three groups, because the Rep below holds the places of a
                    // whole language.
                    listed.insert(fx.placed.begin(), fx.placed.end());
                }
            }
        const Rep rep(l.locale);
        std::set<std::string> stored;
        for (const auto& p : rep.places) {
            stored.insert(p.first);
            const auto text = rep.map.find(p.first);
            // Has to stop the test, since the iterator is used right below and must not be the
            // end. The languages after this one are then not checked in that run.
            ASSERT_NE(text, rep.map.end()) << l.locale << " " << p.first << " has a place but no text";
            const std::string& t = text->second;
            const std::string& tail = p.second;
            // The sizes are compared first. If the tail were longer than the text, the unsigned
            // difference would wrap round to a huge position and compare() would throw.
            EXPECT_TRUE(t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0)
                << l.locale << " " << p.first << ": the place is not the end of the text";
            // The offset where the tail begins: 10 bytes of text and a tail of 3 give 7. The
            // expectation above does not stop the test, so std::min keeps this from wrapping when
            // the tail is too long; it then gives 0.
            const size_t cut = t.size() - std::min(t.size(), tail.size());
            // In UTF-8 the inner bytes of a character have the form 10xxxxxx. For "é", the bytes
            // C3 A9, a cut before C3 passes and a cut before A9 fails, since A9 & C0 is 80. An
            // empty tail cuts at the very end, where there is no byte to test.
            EXPECT_TRUE(cut == t.size() || (static_cast<unsigned char>(t[cut]) & 0xC0) != 0x80)
                << l.locale << " " << p.first << ": the place cuts a character";
        }
        // Equality works both ways: a stored place that no fixture lists fails, and so does a
        // listed key without a place.
        EXPECT_EQ(stored, listed) << l.locale;
    }
}

// The Japanese rules as data: each broken text gives its exact line.
TEST(CatalogueConformanceCheckers, JapaneseRulesAreEnforced) {
    const testutil::TempDir dir;
    const std::string path = dir / "catalogue-ja-errors.txt";
    // The ranges are hexadecimal code points, both ends given. Several directives carry their own
    // exceptions: a piece of text for err_prep, the key err_kana for the forbidden word, and a
    // prefix of its own for err_ascii.
    testutil::writeFile(path,
                        "!letters-range 3000 303F\n"
                        "!letters-range 3040 30FF\n"
                        "!letters-range 4E00 9FFF\n"
                        "!letters-range FF01 FF5E\n"
                        "!latin-blanks\n"
                        "!latin-blanks-exempt err_prep \"PREP\xe3\x82\xa2\"\n"
                        "!corner-quotes\n"
                        "!forbidden \"\xe3\x81\x8f\xe3\x81\xa0\xe3\x81\x95\xe3\x81\x84\" err_kana\n"
                        "!prefix \"Warning: \" \"\xe8\xad\xa6\xe5\x91\x8a\xef\xbc\x9a \"\n"
                        "!prefix-for err_ascii \"\xe8\xad\xa6\xe5\x91\x8a: \"\n"
                        "!same err_one err_two\n"
                        "!count-ending \"\xe3\x80\x82\" 2\n"
                        "errors err_blank 0 -\nerrors err_prep 0 -\nerrors err_kana 0 -\nerrors err_please 0 -\n"
                        "errors err_warn 0 -\nerrors err_ascii 0 -\nerrors err_one 0 -\nerrors err_two 0 -\n"
                        "errors err_quoted 0 -\n");
    GroupUnderTest g;
    g.locale = "ja_JP.UTF-8";
    g.lang = "ja";
    g.group = "errors";
    g.fixture = testutil::readGroupFixture(path);
    const std::string file = "\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab";  // file
    const std::string please = "\xe3\x81\x8f\xe3\x81\xa0\xe3\x81\x95\xe3\x81\x84";  // in kana
    const std::string warning = "\xe8\xad\xa6\xe5\x91\x8a";
    const std::string stop = "\xe3\x80\x82";
    g.english = {{"err_blank", "File a.txt"}, {"err_prep", "PREP actions"},       {"err_kana", "Please."},
                 {"err_please", "Please."},   {"err_warn", "Warning: bad"},       {"err_ascii", "Warning: bad"},
                 {"err_one", "Same."},        {"err_two", "Same."},               {"err_quoted", "Use 'yes' here"}};
    // No text in this test holds a "%s", so each key gets the count 0.
    for (const auto& e : g.english) g.englishCounts[e.first] = 0;
    // err_prep and err_kana pass only through their exceptions. err_quoted writes the English
    // 'yes' in corner brackets, and err_one and err_two share one text, whose two full stops make
    // up the 2 of !count-ending.
    g.texts = {{"err_blank", file + " a.txt"},
               {"err_prep", "PREP\xe3\x82\xa2"},
               {"err_kana", please},
               {"err_please", "x " + file},
               {"err_warn", warning + "\xef\xbc\x9a bad"},
               {"err_ascii", warning + ": bad"},
               {"err_one", file + stop},
               {"err_two", file + stop},
               {"err_quoted", "\xe3\x80\x8cyes\xe3\x80\x8d"}};
    EXPECT_EQ(testutil::checkGroupTexts(g), std::vector<std::string>{});

    // err_prep holds the exempt piece followed by one that is not, so only the second is reported.
    // err_warn and err_ascii have swapped their prefixes. err_two loses its full stop and so
    // breaks two rules, !same and !count-ending.
    g.texts = {{"err_blank", file + "a.txt"},
               {"err_prep", "PREP\xe3\x82\xa2 PREP\xe3\x82\xa4"},
               {"err_kana", please},
               {"err_please", "x " + please},
               {"err_warn", warning + ": bad"},
               {"err_ascii", warning + "\xef\xbc\x9a bad"},
               {"err_one", file + stop},
               {"err_two", file},
               {"err_quoted", "yes"}};
    const std::string j = "ja_JP.UTF-8 errors ";
    const std::vector<std::string> expected = {
        j + "err_blank: a Latin letter or digit touches kana or kanji without a blank: \"" + file + "a.tx\"",
        j + "err_prep: a Latin letter or digit touches kana or kanji without a blank: \"PREP\xe3\x82\xa4\"",
        j + "err_please: holds \"" + please + "\", which the language does not write here",
        j + "err_warn: does not begin with \"" + warning + "\xef\xbc\x9a \" for English's \"Warning: \"",
        j + "err_ascii: does not begin with \"" + warning + ": \" for English's \"Warning: \"",
        j + "err_quoted: lacks \"'yes'\" of the English text",
        j + "err_two: differs from err_one, whose text it shares",
    };
    std::vector<std::string> got = testutil::checkGroupTexts(g);
    for (const std::string& e : expected)
        EXPECT_NE(std::find(got.begin(), got.end(), e), got.end()) << "expected " << e;
    // A finding about the group as a whole carries "*" in place of a key. Only err_one still ends
    // with the full stop, so 1 is counted against 2.
    EXPECT_NE(std::find(got.begin(), got.end(), j + "*: 1 texts end with \"" + stop + "\", the fixture says 2"), got.end());
    // Seven lines in the list and the one for the group: together with the lookups this rules out
    // further findings while leaving the order open.
    EXPECT_EQ(got.size(), expected.size() + 1);
}

// Characters of one key, a ban on English copies, a web text's own markup, plain quotes in
// element content and a text's shape, each seen when broken.
TEST(CatalogueConformanceCheckers, BlocksKeyCharactersCopiesTagsAndPatterns) {
    const testutil::TempDir dir;
    const std::string path = dir / "catalogue-ru-web.txt";
    // The pattern asks for one or more words, each after a blank and free of the listed
    // punctuation. In !tags the quotes inside a tag are escaped for the fixture's own quoting, on
    // top of the escaping that C++ needs.
    testutil::writeFile(path,
                        "!letters-range 0400 04FF\n"
                        "!letters-in web_dash \"\xe2\x80\x93\"\n"
                        "!differs-from-english\n"
                        "!tags web_releases_no_avail \"<br>\" \"<a href=\\\"x.html\\\">\" \"</a>\"\n"
                        "!content-quotes web_quoted\n"
                        "!pattern web_count \"( [^ .,;:!?()]+)+\"\n"
                        "web web_dash 0 -\n"
                        "web web_plain 0 -\n"
                        "web web_releases_no_avail 0 -\n"
                        "web web_quoted 0 -\n"
                        "web web_count 0 -\n"
                        "web web_same 0 -\n"
                        "web web_caption 0 =\n");
    GroupUnderTest g;
    g.locale = "ru_RU.UTF-8";
    g.lang = "ru";
    g.group = "web";
    g.fixture = testutil::readGroupFixture(path);
    g.english = {{"web_dash", "Press N - then Enter."}, {"web_plain", "Done."},
                 {"web_releases_no_avail", "None<br>here.<br><br>Try <a href=\"x.html\">another</a>."},
                 {"web_quoted", "Click Continue."}, {"web_count", " selected"}, {"web_same", "Corvane 3.0"},
                 {"web_caption", "Corvane Products Installer"}};
    for (const auto& e : g.english) g.englishCounts[e.first] = 0;
    const std::string dash = "\xe2\x80\x93";
    // English has three <br>, this text one, which is right because !tags replaces the comparison
    // with English. web_caption equals English in spite of !differs-from-english, as its row says
    // "=".
    g.texts = {{"web_dash", "Нажмите N " + dash + " Enter."}, {"web_plain", "Готово."},
               {"web_releases_no_avail", "Нет<br>здесь. Попробуйте <a href=\"x.html\">другой</a>."},
               {"web_quoted", "Нажмите \"Продолжить\"."}, {"web_count", " выбрано"}, {"web_same", "Corvane 3.0 (RU)"},
               {"web_caption", "Corvane Products Installer"}};
    EXPECT_EQ(testutil::checkGroupTexts(g), std::vector<std::string>{});

    // The tags of web_releases_no_avail are now those of the English text and are wrong for that
    // very reason. web_dash has lost its dash without a finding: !letters-in allows a character
    // but does not demand it. In web_count the ")" is outside the pattern, which has to cover the
    // whole text.
    g.texts = {{"web_dash", "Нажмите N - Enter."}, {"web_plain", "Готово " + dash + " да."},
               {"web_releases_no_avail", "Нет<br>здесь.<br><br>Попробуйте <a href=\"x.html\">другой</a>."},
               {"web_quoted", "Нажмите \"Продолжить\" \xc2\xab\xd0\xb4\xd0\xb0."},
               {"web_count", " выбрано)"}, {"web_same", "Corvane 3.0"}, {"web_caption", "Corvane Products Installer"}};
    const std::vector<std::string> expected = {
        "ru_RU.UTF-8 web web_plain: holds U+2013, which the fixture allows in other keys only",
        "ru_RU.UTF-8 web web_releases_no_avail: tags \"<br> <br> <br> <a href=\"x.html\"> </a>\" differ from the fixture's "
        "\"<br> <a href=\"x.html\"> </a>\"",
        "ru_RU.UTF-8 web web_quoted: holds the typographic apostrophe or guillemet U+00AB",
        "ru_RU.UTF-8 web web_count: \" выбрано)\" does not match the fixture's pattern \"( [^ .,;:!?()]+)+\"",
        "ru_RU.UTF-8 web web_same: equals the English text",
    };
    // Compared as a whole, so the lines must come in the order of the fixture's rows, not in the
    // key order of the map.
    EXPECT_EQ(testutil::checkGroupTexts(g), expected);

    // Without the directive a plain quote in element content is markup.
    g.fixture.contentQuotes.clear();
    // The text that passed above; only the permission for its quotes is gone.
    g.texts["web_quoted"] = "Нажмите \"Продолжить\".";
    const std::vector<std::string> quoted = testutil::checkGroupTexts(g);
    // A lookup instead of a comparison, because the other broken texts are still in g.texts and
    // give their lines again.
    EXPECT_NE(std::find(quoted.begin(), quoted.end(), "ru_RU.UTF-8 web web_quoted: holds markup characters"), quoted.end());

    // A pattern with an open parenthesis, tags without a tag and content quotes without a key:
    // each has to be refused on reading, before a check could run with half a rule.
    for (const char* bad : {"!pattern web_a \"(\"\n", "!tags web_a\n", "!content-quotes\n"}) {
        testutil::writeFile(path, bad);
        EXPECT_THROW(testutil::readGroupFixture(path), std::runtime_error) << bad;
    }
}

// A group is built when its fixture and its filler are both there; one without the other is
// half done. The groups with neither are listed, by name, as skipped.
TEST(CatalogueConformanceGroups, GroupsNotBuiltYet) {
    std::vector<std::string> notBuilt;
    for (const GroupCase& c : allGroups()) {
        // English has one file for its three groups, so the path per group would look like a
        // missing fixture.
        if (c.english()) continue;
        const bool fixture = boost::filesystem::exists(c.fixturePath());
        // An empty result means the filler exists but stores nothing yet, which is how an unbuilt
        // group looks here, since the table needs a filler for each group.
        const bool stores = !storedBy(c.language->fillers[c.group]).empty();
        // Does not stop the loop, so the other groups are still looked at. The opposite case, a
        // fixture without texts, is not reported here: it fails in
        // GroupKeepsTheRulesOfItsLanguage, which asserts that the filler's texts are not empty.
        if (stores && !fixture) ADD_FAILURE() << c.sourceName() << " stores texts, but " << c.fixturePath() << " is missing";
        if (!stores && !fixture) notBuilt.push_back(c.name());
    }
    // The names are gathered first and FAIL comes once at the end, so a single message names the
    // groups that have neither part.
    if (!notBuilt.empty()) {
        std::string names;
        for (const std::string& n : notBuilt) names += " " + n;
        FAIL() << notBuilt.size() << " groups not built yet:" << names;
    }
}

// The process-level tests of the translations run the program under these locales: a missing
// one would let them pass on English.
TEST(CatalogueConformanceGroups, TheTenLocalesAreInstalled) {
    const testutil::RunResult r = testutil::run({"/usr/bin/locale", "-a"});
    // Without the output of the command there is nothing to compare with, and the ten expectations
    // below would each report a missing locale for the wrong reason.
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::string> present;
    // Taken by value because the name is rewritten: "de_DE.UTF-8" becomes "de_de.utf-8", then
    // "de_de.utf8". The unsigned char in the lambda matters, since std::tolower is undefined for
    // negative values.
    for (std::string name : testutil::splitLines(r.out)) {
        // "de_DE.utf8" and "de_DE.UTF-8" are one locale.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        present.insert(name);
    }
    for (const Language& l : languages) {
        // Cuts a name to language and country and adds the charset in the form used above. "en_US"
        // and "de_DE.UTF-8" become "en_us.utf8" and "de_de.utf8" after lowering, so English too is
        // asked for in UTF-8.
        std::string wanted = std::string(l.locale).substr(0, 5) + ".utf8";
        std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char ch) { return std::tolower(ch); });
        // An expectation, not an assertion, so one run names the missing locales together.
        EXPECT_TRUE(present.count(wanted)) << "the locale " << l.locale
                                           << " is missing: scripts/install-deps generates it";
    }
}

}  // namespace

// The simplified Chinese rules as data: full-width quotes for a quoted English word, no blank
// beside full-width punctuation (but where exempt), the Latin words a web text may keep, Latin
// running straight into Han, and a full-width colon for English's colon ending.
TEST(CatalogueConformanceCheckers, ChineseRulesAreEnforced) {
    const testutil::TempDir dir;
    const std::string path = dir / "catalogue-zh_CN-web.txt";
    // The characters stand in the literals as they are, so this source file has to stay UTF-8. The
    // exempt piece is the full stop, a blank and an L in that order; it excuses this one place in
    // web_exempt and nothing else there.
    testutil::writeFile(path,
                        "!letters-range 4E00 9FFF\n"
                        "!letters \"，。：“”\"\n"
                        "!quotes \"“\" \"”\"\n"
                        "!tight-punctuation \"，。\"\n"
                        "!tight-punctuation-exempt web_exempt \"。 L\"\n"
                        "!latin-words \"Corvane\" \"URL\" \"yes\" \"Lock\"\n"
                        "!no-latin-blanks\n"
                        "!full-width-colon\n"
                        "web web_quoted 0 -\nweb web_tight 0 -\nweb web_exempt 0 -\nweb web_latin 0 -\n"
                        "web web_blank 0 -\nweb web_colon 0 -\nweb web_colon2 0 -\n");
    GroupUnderTest g;
    g.locale = "zh_CN.UTF-8";
    g.lang = "zh_CN";
    g.group = "web";
    g.fixture = testutil::readGroupFixture(path);
    g.english = {{"web_quoted", "Use 'yes' here"}, {"web_tight", "A, b."},     {"web_exempt", "A. Lock"},
                 {"web_latin", "Corvane URL"},     {"web_blank", "Corvane products"}, {"web_colon", "Status:"},
                 {"web_colon2", "Status: "}};
    for (const auto& e : g.english) g.englishCounts[e.first] = 0;
    // Latin words stand directly against Han characters, and each is on the list of !latin-words.
    // For "Status: " the full-width colon still needs the blank after it, because the English text
    // ends with one.
    g.texts = {{"web_quoted", "使用“yes”"},   {"web_tight", "甲，乙。"},       {"web_exempt", "出错。 Lock"},
               {"web_latin", "Corvane的URL"}, {"web_blank", "Corvane产品"}, {"web_colon", "状态："},
               {"web_colon2", "状态： "}};
    EXPECT_EQ(testutil::checkGroupTexts(g), std::vector<std::string>{});

    // In web_exempt the blank has moved before the full stop, so the exempt piece no longer
    // matches. "Web" is not a listed word. web_colon2 has text after its colon and breaks two
    // rules: the colon ending and the trailing blank.
    g.texts = {{"web_quoted", "使用'yes"},      {"web_tight", "甲， 乙。"},      {"web_exempt", "出错 。Lock"},
               {"web_latin", "Corvane的Web"}, {"web_blank", "Corvane 产品"}, {"web_colon", "状态"},
               {"web_colon2", "状态：甲"}};
    const std::string z = "zh_CN.UTF-8 web ";
    // Eight lines for seven keys, as web_colon2 gives two. The colon lines quote the English
    // ending with its ASCII colon, though the text itself should have the full-width one.
    const std::vector<std::string> expected = {
        z + "web_quoted: lacks \"'yes'\" of the English text",
        z + "web_tight: a blank stands beside full-width punctuation: \"甲， 乙。\"",
        z + "web_exempt: a blank stands beside full-width punctuation: \"出错 。Lo\"",
        z + "web_latin: holds the Latin word \"Web\", which the language does not keep",
        z + "web_blank: a blank stands between a Latin letter or digit and a Han character",
        z + "web_colon: does not end with \":\" as the English text does",
        z + "web_colon2: does not end with \": \" as the English text does",
        z + "web_colon2: trailing blanks and line feeds \"\" differ from English's \" \"",
    };
    std::vector<std::string> got = testutil::checkGroupTexts(g);
    std::string all;
    for (const std::string& line : got) all += "\n  " + line;
    for (const std::string& e : expected) EXPECT_NE(std::find(got.begin(), got.end(), e), got.end()) << e << all;
    // With each expected line found above, equal sizes mean that nothing else was reported. The
    // order is left open.
    EXPECT_EQ(got.size(), expected.size()) << all;
}
