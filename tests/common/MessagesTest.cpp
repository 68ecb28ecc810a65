/*
 * Checks how message texts are looked up per language, and what a language switch leaves in the
 * log. The fixture gives each of its tests a freshly reset logger and message store plus a log
 * file in a temporary directory. A test then switches the locale, looks texts up and compares both
 * the returned text and the log's contents. The last test instead starts a separate program for
 * each environment, because the environment is read at a process's first lookup.
 */
#include "common/Messages.h"

#include <gtest/gtest.h>

#include "common/Log.h"
#include "support/TestUtil.h"

namespace {

class MessagesTest : public ::testing::Test {
protected:
    // Both classes keep static state that outlives a test object, so both are reset here as well
    // as afterwards. Level 2 bounds what the file takes, and tests that compare the whole log rely
    // on no more detailed lines getting in.
    void SetUp() override {
        Log::resetForTest();
        Messages::resetForTest();
        Log::fileLevel = 2;
        Log::openFile((tmp / "log").c_str(), true);
    }
    // Runs before the fixture's members are destroyed, so the logger is reset while the temporary
    // directory still exists.
    void TearDown() override {
        Log::resetForTest();
        Messages::resetForTest();
    }
    std::string log() const { return testutil::readFile(tmp / "log"); }
    // Reads the file anew at each call, so the result covers everything logged since the file was
    // last truncated. The search resumes one character after each hit, so overlapping matches
    // count too: "aa" occurs twice in "aaa". An empty needle would match at every position.
    size_t count(const std::string& needle) const {
        std::string all = log();
        size_t n = 0;
        for (size_t p = all.find(needle); p != std::string::npos; p = all.find(needle, p + 1)) ++n;
        return n;
    }
    testutil::TempDir tmp;
};

// Carries the name de.UTF-8 in its text, so it fits only after a switch to "de"; tests with other
// names spell out their own line.
const char* const unsupportedLine = "Warning: Locale de.UTF-8 is not supported, used en_US.\n";
// Compared byte for byte, including the irregular commas and the mix of "UTF-8" and "UTF8", so any
// change to the logged text must be repeated here.
const char* const supportedLine =
    "Supported non-english locales is: en_US.UTF-8 de_DE.UTF-8 es_ES.UTF-8 fr_FR.UTF-8, it_IT.UTF-8 "
    "ja_JP.UTF-8, nl_NL.UTF8 ru_RU.UTF8 zh_CN.UTF-8, zh_TW.UTF-8\n";

TEST_F(MessagesTest, MissingKeyIsStoredWithOneWarningPerCatalogue) {
    testutil::AllowUnlocalizedKeys allow;
    Messages::setLocale("en_US");
    EXPECT_EQ(Messages::getMessage("no_such_key"), "no_such_key_(non_localized)");
    EXPECT_EQ(Messages::getMessage("no_such_key"), "no_such_key_(non_localized)");
    EXPECT_EQ(count("Warning: unlocalized key no_such_key\n"), 1u);
    Messages::setLocale("fr_FR");
    EXPECT_EQ(Messages::getMessage("no_such_key"), "no_such_key_(non_localized)");
    // The log is not truncated between the switches, so 2 is the one English warning plus one
    // French. Had the repeated English lookup warned as well, the count before the switch would
    // already have been 2.
    EXPECT_EQ(count("Warning: unlocalized key no_such_key\n"), 2u) << "a new catalogue warns again";
}

// A name without a dot gets ".UTF-8" added and one with a dot is taken as it is. "de-DE" is tried
// as "de-DE.UTF-8" and selects de_DE.UTF-8, so a dash counts as an underscore, but the log keeps
// the given spelling. "de_DE.utf8" already has its dot, matches no catalogue and falls back to
// en_US.
TEST_F(MessagesTest, SetLocaleNames) {
    struct Case {
        const char* given;
        const char* locale;  // getLocale() afterwards
        bool warns;
        const char* tried;  // the name in the "try to create" line
    } cases[] = {
        {"de", "en_US", true, "de.UTF-8"},
        {"de-DE", "de_DE.UTF-8", false, "de-DE.UTF-8"},
        {"de_DE", "de_DE.UTF-8", false, "de_DE.UTF-8"},
        {"zh-TW", "zh_TW.UTF-8", false, "zh-TW.UTF-8"},
        {"ru_RU", "ru_RU.UTF-8", false, "ru_RU.UTF-8"},
        {"en_US", "en_US.UTF-8", false, "en_US.UTF-8"},
        {"de_DE.utf8", "en_US", true, "de_DE.utf8"},
        {"C", "en_US", true, "C.UTF-8"},  // a dot is added, and "C.UTF-8" is not a catalogue name
        // A control byte in a name from outside selects nothing and is logged escaped.
        {"ru_RU\x1b", "en_US", true, "ru_RU\\x1b.UTF-8"},
    };
    for (const Case& c : cases) {
        // Truncates the log for each case, so that the counts below belong to this name alone.
        Log::openFile((tmp / "log").c_str(), true);
        Messages::setLocale(c.given);
        EXPECT_EQ(Messages::getLocale(), c.locale) << c.given;
        EXPECT_EQ(count(std::string("Messages::setLocale: try to create object for locale: ") + c.tried + "\n"), 1u)
            << c.given << "\n" << log();
        // The needle starts after the locale name, so the same text fits every case.
        EXPECT_EQ(count("is not supported, used en_US.\n"), c.warns ? 1u : 0u) << c.given;
        EXPECT_EQ(count(supportedLine), c.warns ? 1u : 0u) << c.given;
    }
}

TEST_F(MessagesTest, UnsupportedLocaleWarningText) {
    Messages::setLocale("de");
    EXPECT_EQ(log(), std::string("Messages::setLocale: try to create object for locale: de.UTF-8\n") +
                         unsupportedLine + supportedLine);
    // Level 1: the warnings also reach the summary.
    EXPECT_NE(Log::summaryText().find(unsupportedLine), std::string::npos);
}

// A name from a web form or the environment cannot forge log lines: its control bytes are
// written escaped, and the log holds exactly the two warning lines after the "try" line.
TEST_F(MessagesTest, ControlBytesOfAnOutsideNameAreEscaped) {
    // The explicit length of 25 keeps the zero byte and the "z" behind it, where a plain C string
    // would end at the zero. The dot in "x.y" stops ".UTF-8" from being added, so the logged name
    // ends in "z".
    Messages::setLocale(std::string("x.y\nERROR: forged\r\x1b[2J\x7f\0z", 25));
    EXPECT_EQ(log(), std::string("Messages::setLocale: try to create object for locale: "
                                 "x.y\\x0aERROR: forged\\x0d\\x1b[2J\\x7f\\x00z\n") +
                         "Warning: Locale x.y\\x0aERROR: forged\\x0d\\x1b[2J\\x7f\\x00z is not supported, used en_US.\n" +
                         supportedLine);
    EXPECT_EQ(Messages::getLocale(), "en_US");
}

TEST_F(MessagesTest, EmptyNameKeepsTheDoubleBlank) {
    // Unlike other names without a dot, an empty one gets no ".UTF-8", which leaves two blanks
    // around nothing in the warning.
    Messages::setLocale("");
    EXPECT_EQ(count("Warning: Locale  is not supported, used en_US.\n"), 1u) << log();
    EXPECT_EQ(Messages::getLocale(), "en_US");
}

TEST_F(MessagesTest, EnglishIsAlwaysLoadedFirst) {
    Messages::setLocale("ja_JP");
    EXPECT_EQ(Messages::getMessage("Vantrell").empty(), false);
    // An empty text is a valid result and differs from a missing key, which would come back with
    // the "_(non_localized)" suffix.
    EXPECT_EQ(Messages::getMessage("error_rep_none"), "");
    // A key the Japanese catalogue has no text of shows the English one.
    EXPECT_EQ(Messages::getMessage("err_addrepo_zypper"), "Unable to add repository to zypper");
    // Shows that Japanese is really in use; without this, the checks above would also pass if only
    // English had been loaded.
    EXPECT_NE(Messages::getMessage("err_rc_param"), "Unknown parameter in rc file: ");
}

TEST_F(MessagesTest, TextReferencesOutliveALocaleSwitch) {
    const std::string& before = Messages::getMessage("error_supp_need");
    // The copy preserves the characters to compare with; the reference itself must stay valid
    // through both switches, so a catalogue may not be freed or changed when another is selected.
    const std::string copy = before;
    Messages::setLocale("de_DE");
    Messages::setLocale("es_ES");
    EXPECT_EQ(before, copy);
}

// Anyone may switch the web pages' language at will: a language chosen again takes its
// catalogue back, and every unsupported name shares one English catalogue, its warnings still
// written at each switch.
TEST_F(MessagesTest, ASwitchBackTakesTheSameCatalogue) {
    Messages::setLocale("de_DE");
    // The address of a text stands for its catalogue: equal addresses later mean the same object
    // was taken back, not an equal one loaded again.
    const std::string* german = &Messages::getMessage("error_supp_need");
    Messages::setLocale("fr_FR");
    const std::string* french = &Messages::getMessage("error_supp_need");
    EXPECT_NE(german, french);
    Messages::setLocale("de_DE");
    EXPECT_EQ(&Messages::getMessage("error_supp_need"), german);
    EXPECT_EQ(Messages::getLocale(), "de_DE.UTF-8");

    Messages::setLocale("xx_XX");
    const std::string* fallback = &Messages::getMessage("error_supp_need");
    Messages::setLocale("yy");
    EXPECT_EQ(&Messages::getMessage("error_supp_need"), fallback);
    EXPECT_EQ(Messages::getLocale(), "en_US");
    EXPECT_EQ(count("Warning: Locale xx_XX.UTF-8 is not supported, used en_US.\n"), 1u);
    EXPECT_EQ(count("Warning: Locale yy.UTF-8 is not supported, used en_US.\n"), 1u);
    EXPECT_EQ(count(supportedLine), 2u);
    Messages::setLocale("en_US");
    // English chosen by name reports "en_US.UTF-8", while the fallback for an unsupported name
    // reports the bare "en_US".
    EXPECT_EQ(Messages::getLocale(), "en_US.UTF-8");
    Messages::setLocale("fr_FR");
    EXPECT_EQ(&Messages::getMessage("error_supp_need"), french);
}

TEST_F(MessagesTest, Languages) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"en_US", "English"},  {"de_DE", "German"},   {"es_ES", "Spanish"}, {"fr_FR", "French"},
        {"it_IT", "Italian"},  {"ja_JP", "Japanese"}, {"nl_NL", "Dutch"},   {"ru_RU", "Russian"},
        {"zh_CN", "Chinese"},  {"zh_TW", "Chinese TW"},
    };
    // Compares the order as well as the pairs, and the codes carry no encoding suffix.
    EXPECT_EQ(Messages::getLanguages(), expected);
}

// Callers fill a text's placeholder from a value; a translation that does not have exactly
// one placeholder must still give a text, never an exception.
TEST_F(MessagesTest, FillPutsTheValueInTheOnePlaceholder) {
    Messages::setLocale("en_US");
    EXPECT_EQ(Messages::fill("param_password_too_short", "6"),
              "The specified password is too short. The password should be at least 6 characters long.");
    EXPECT_EQ(Messages::fill("param_password_too_short", "%d"),
              "The specified password is too short. The password should be at least %d characters long.")
        << "the value is not a format";
    // This text has no placeholder, so the value is dropped and the text comes back unchanged.
    EXPECT_EQ(Messages::fill("param_path_not_full", "6"), "Specified path is not full. Please specify a full path.");
    EXPECT_EQ(Messages::fill("err_no_diskspace", "/opt"),
              "There is not enough free disk space in the /opt directory. You need to free up  megabytes.")
        << "a second place stays empty";
}

// The first lookup reads the locale from the environment.
TEST(MessagesEnvironment, LocaleFromEnvironment) {
    // LC_ALL is unset in every case because it would override both LANG and LC_MESSAGES. A "C"
    // from the environment is kept without a warning, whereas setLocale("C") falls back to en_US
    // with one.
    struct Case {
        const char* label;
        std::map<std::string, std::string> env;
        const char* locale;
        std::vector<std::string> logged;
        std::vector<std::string> notLogged;
    } cases[] = {
        {"no locale variables",
         {{"LANG", testutil::unset}, {"LC_ALL", testutil::unset}, {"LC_MESSAGES", testutil::unset}},
         "C",
         {"Environment locale name is 'C'\n"},
         {"Warning"}},
        {"LANG=C", {{"LANG", "C"}, {"LC_ALL", testutil::unset}}, "C", {"Environment locale name is 'C'\n"}, {"Warning"}},
        {"German",
         {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", testutil::unset}},
         "de_DE.UTF-8",
         {"Environment locale name is 'de_DE.UTF-8'\n"},
         {"Warning"}},
        {"German written differently",
         {{"LANG", "de_DE.utf8"}, {"LC_ALL", testutil::unset}},
         "en_US",
         {"Warning: Locale de_DE.utf8 is not supported, used en_US.\n", supportedLine},
         {}},
        {"locale the system lacks",
         {{"LANG", "xx_YY.UTF-8"}, {"LC_ALL", testutil::unset}},
         "en_US",
         {"Can't create locale object, check your locale settings.\nVantrell will use en_US locale.\n",
          "Warning: Locale  is not supported, used en_US.\n", supportedLine},
         {"Environment locale name"}},
        {"composite locale",
         {{"LANG", "C"}, {"LC_ALL", testutil::unset}, {"LC_MESSAGES", "de_DE.UTF-8"}},
         "en_US",
         {"is not supported, used en_US.\n"},
         {}},
    };
    for (const Case& c : cases) {
        testutil::RunResult r = testutil::run({testutil::program("prog_locale")}, c.env);
        // A failed start ends the whole test here, while the mismatches below are reported and the
        // next case still runs.
        ASSERT_EQ(r.status, 0) << c.label << r.err;
        // Only the first line of the output is the locale; if there is no line end, find gives
        // npos and substr takes the whole output.
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.locale) << c.label;
        for (const auto& l : c.logged) EXPECT_NE(r.err.find(l), std::string::npos) << c.label << ": " << l << "\n" << r.err;
        for (const auto& l : c.notLogged) EXPECT_EQ(r.err.find(l), std::string::npos) << c.label << ": " << l << "\n" << r.err;
    }
}

}  // namespace
