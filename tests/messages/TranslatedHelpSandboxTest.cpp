// The real program prints the French, Spanish, German, Dutch, Japanese, Russian, simplified and
// traditional Chinese help only under the exact locale names. Runs in the namespace helper: every start of the program makes
// its self-upgrade cache under /var.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace translatedhelpsandboxtest {

// Goldens are read from the source tree's fixture directory, whose path is compiled in, so the
// working directory of the test does not matter.
std::string fixture(const std::string& name) {
    return testutil::readFile(std::string(VN_FIXTURES_DIR) + "/messages/" + name);
}

// Both tests call this first, as they start the program under these locales. The names here end in
// .utf8 while the rows mostly set .UTF-8: the C library takes both spellings for the same locale,
// but the program's catalogues go by the exact one.
void requireLocales() {
    testutil::requireLocales(
        {"fr_FR.utf8", "es_ES.utf8", "de_DE.utf8", "nl_NL.utf8", "ja_JP.utf8", "ru_RU.utf8", "zh_CN.utf8",
         "zh_TW.utf8"});
}

// LC_ALL outranks LC_MESSAGES and LANG. The other two are still marked unset, so that nothing from
// the environment of the test run takes part in the choice.
std::map<std::string, std::string> onlyLcAll(const std::string& value) {
    return {{"LC_ALL", value}, {"LANG", testutil::unset}, {"LC_MESSAGES", testutil::unset}};
}

TEST(TranslatedHelpProgram, HelpAndUsagePrintTheGoldenOfTheLocale) {
    requireLocales();
    const std::string english = fixture("help-en.txt");
    // A language is reached through LC_ALL or, with LC_ALL and LC_MESSAGES unset, through LANG.
    // The rows that expect the English text guard the exact match: ja_JP.UTF-8 prints help-ja.txt,
    // but ja_JP.utf8 prints help-en.txt although the locale is the same to the system.
    const struct {
        const char* label;
        std::map<std::string, std::string> env;
        std::string expected;
    } rows[] = {
        {"LC_ALL=fr_FR.UTF-8", onlyLcAll("fr_FR.UTF-8"), fixture("help-fr.txt")},
        {"LC_ALL=es_ES.UTF-8", onlyLcAll("es_ES.UTF-8"), fixture("help-es.txt")},
        {"LC_ALL=de_DE.UTF-8", onlyLcAll("de_DE.UTF-8"), fixture("help-de.txt")},
        {"LC_ALL=nl_NL.UTF-8", onlyLcAll("nl_NL.UTF-8"), fixture("help-nl.txt")},
        {"LANG=nl_NL.UTF-8", {{"LANG", "nl_NL.UTF-8"}, {"LC_ALL", testutil::unset}, {"LC_MESSAGES", testutil::unset}},
         fixture("help-nl.txt")},
        {"LC_ALL=ja_JP.UTF-8", onlyLcAll("ja_JP.UTF-8"), fixture("help-ja.txt")},
        {"LANG=ja_JP.UTF-8", {{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", testutil::unset}, {"LC_MESSAGES", testutil::unset}},
         fixture("help-ja.txt")},
        {"LC_ALL=ja_JP.utf8", onlyLcAll("ja_JP.utf8"), english},
        {"LC_ALL=ru_RU.UTF-8", onlyLcAll("ru_RU.UTF-8"), fixture("help-ru.txt")},
        {"LANG=ru_RU.UTF-8", {{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", testutil::unset}, {"LC_MESSAGES", testutil::unset}},
         fixture("help-ru.txt")},
        {"LC_ALL=ru_RU.utf8", onlyLcAll("ru_RU.utf8"), english},
        {"LC_ALL=zh_CN.UTF-8", onlyLcAll("zh_CN.UTF-8"), fixture("help-zh_CN.txt")},
        {"LANG=zh_CN.UTF-8", {{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", testutil::unset}, {"LC_MESSAGES", testutil::unset}},
         fixture("help-zh_CN.txt")},
        {"LC_ALL=zh_CN.utf8", onlyLcAll("zh_CN.utf8"), english},
        {"LC_ALL=zh_TW.UTF-8", onlyLcAll("zh_TW.UTF-8"), fixture("help-zh_TW.txt")},
        {"LANG=zh_TW.UTF-8", {{"LANG", "zh_TW.UTF-8"}, {"LC_ALL", testutil::unset}, {"LC_MESSAGES", testutil::unset}},
         fixture("help-zh_TW.txt")},
        {"LC_ALL=zh_TW.utf8", onlyLcAll("zh_TW.utf8"), english},
        // A name without its code set, or with another spelling of it, names no catalogue.
        {"LC_ALL=es_ES", onlyLcAll("es_ES"), english},
        {"LC_ALL=fr_FR.utf8", onlyLcAll("fr_FR.utf8"), english},
        {"LC_ALL=nl_NL", onlyLcAll("nl_NL"), english},
        {"LC_ALL=nl_NL.utf8", onlyLcAll("nl_NL.utf8"), english},
        {"LC_ALL=ru_RU.utf8", onlyLcAll("ru_RU.utf8"), english},
        // Categories that differ make a composite name, which selects no language.
        {"LANG=fr_FR.UTF-8 LC_MESSAGES=POSIX",
         {{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "POSIX"}, {"LC_ALL", testutil::unset}}, english},
    };
    // Each row starts the program twice, as --help and --usage must print the same text.
    for (const auto& row : rows) {
        for (const char* option : {"--help", "--usage"}) {
            const testutil::RunResult r = testutil::run({VN_VANTRELL_BIN, option}, row.env);
            // The error output is added to the message, since a start that failed would otherwise
            // show only as a text that differs.
            EXPECT_EQ(r.status, 0) << row.label << " " << option << "\n" << r.err;
            // The whole standard output is compared, so a single extra line printed before or
            // after the help fails the row.
            EXPECT_EQ(r.out, row.expected) << row.label << " " << option;
        }
    }
}

// What a reader of each help sees first and where the languages differ on purpose.
TEST(TranslatedHelpProgram, FirstLinesAndTellingEntries) {
    requireLocales();
    // Keeps only the standard output and drops the exit status. A run that printed nothing is
    // caught by the size checks that follow each use.
    const auto help = [](const char* locale) {
        return testutil::splitLines(testutil::run({VN_VANTRELL_BIN, "--help"}, onlyLcAll(locale)).out);
    };
    const std::vector<std::string> fr = help("fr_FR.UTF-8"), es = help("es_ES.UTF-8"), de = help("de_DE.UTF-8"),
                                   nl = help("nl_NL.UTF-8");
    ASSERT_GT(fr.size(), 2u);
    ASSERT_GT(es.size(), 2u);
    ASSERT_GT(de.size(), 2u);
    ASSERT_GT(nl.size(), 2u);
    // True if some line starts with the prefix. A line shorter than the prefix does not match, and
    // neither does an empty list.
    const auto has = [](const std::vector<std::string>& lines, const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; });
    };

    // The escapes are UTF-8 bytes, \xc3\xa0 being à. A hex escape runs on over any hex digit after
    // it, so a text where a letter from a to f follows must be split into two literals.
    EXPECT_EQ(fr[0], "Source des mises \xc3\xa0 jour des produits et des syst\xc3\xa8mes d'exploitation :");
    EXPECT_TRUE(has(fr, " [sp] Options pour la s\xc3\xa9lection des composants :"));
    // The blank at the end of the option decides: without it "--separate-log" would also match the
    // French "--separate-logs", and the next check could not tell the two apart.
    EXPECT_TRUE(has(fr, "    --separate-logs "));
    EXPECT_FALSE(has(fr, "    --separate-log "));

    EXPECT_EQ(es[0], "Uso: corvane_installer [OPCIONES]");
    EXPECT_EQ(es[1], "");
    EXPECT_TRUE(has(es, "--separate-log "));

    const auto release = std::find(de.begin(), de.end(), "--select-release-id <release id>");
    // The position in the list is compared. A product line that is not found gives end(), which is
    // not less than the release line, so its absence fails too.
    EXPECT_LT(std::find(de.begin(), de.end(), "--select-product-id <product id>"), release);
    // 26 is the length of the prefix: 4 blanks, the 21 characters of the option and the blank
    // before its description.
    const auto system = std::find_if(de.begin(), de.end(),
                                     [](const std::string& l) { return l.compare(0, 26, "    --install-system-only ") == 0; });
    ASSERT_LT(system + 2, de.end());
    // The entry takes two lines in German, so the FreeBSD one stands two further on, with no empty
    // line between.
    EXPECT_EQ(*(system + 2), " --use-existing-ports");

    EXPECT_EQ(nl[0], "Gebruik: corvane_installer [OPTIES]");
    EXPECT_EQ(nl[1], "");
    EXPECT_TRUE(has(nl, "  --add-source <type,prioriteit,url[,gebruikersnaam,omgevingsvariabele met"));

    const std::vector<std::string> ja = help("ja_JP.UTF-8");
    ASSERT_GT(ja.size(), 2u);
    EXPECT_EQ(ja[0], "使用状況: corvane_installer [OPTIONS]");
    EXPECT_TRUE(has(ja, "--upgrade-installed-components"));

    const std::vector<std::string> ru = help("ru_RU.UTF-8");
    ASSERT_GT(ru.size(), 2u);
    EXPECT_EQ(ru[0], "Использование: corvane_installer [ПАРАМЕТРЫ]");
    EXPECT_EQ(ru[1], "");

    // 211 lines in both Chinese helps; the two of the --install-system-only entry are followed at
    // once by the FreeBSD one.
    const struct {
        const char* locale;
        // Tells the two Chinese helps apart, as both open with the same usage line.
        const char* proxyHeading;
        // Only the start of the --version output, up to the blank after the product's name, so the
        // test does not depend on what follows it.
        const char* versionStart;
    } chinese[] = {{"zh_CN.UTF-8", "代理服务器选项:", "Corvane产品安装程序 "},
                   {"zh_TW.UTF-8", "Proxy伺服器選項:", "Corvane產品安裝程式 "}};
    // Kept beyond the loop for the last check, which takes zh[0] and zh[1] in the order of the
    // rows above.
    std::vector<std::vector<std::string>> zh;
    for (const auto& c : chinese) {
        zh.push_back(help(c.locale));
        // Refers into the vector and is good only until the next push_back, which may move the
        // elements. It therefore stays inside the loop.
        const std::vector<std::string>& lines = zh.back();
        ASSERT_EQ(lines.size(), 211u) << c.locale;
        EXPECT_EQ(lines[0], "使用: corvane_installer [OPTIONS]") << c.locale;
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.proxyHeading), lines.end()) << c.locale;
        const auto systemOnly = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.compare(0, 26, "    --install-system-only ") == 0;
        });
        ASSERT_LT(systemOnly + 2, lines.end()) << c.locale;
        EXPECT_EQ(*(systemOnly + 2), " --use-existing-ports") << c.locale;
        const testutil::RunResult version = testutil::run({VN_VANTRELL_BIN, "--version"}, onlyLcAll(c.locale));
        EXPECT_EQ(version.out.compare(0, std::string(c.versionStart).size(), c.versionStart), 0) << version.out;
    }

    // Pointers avoid copying the helps. Those into zh hold because nothing is added to it from
    // here on.
    const std::vector<const std::vector<std::string>*> helps = {&fr, &es, &de, &nl, &ja, &ru, &zh[0], &zh[1]};
    for (const std::vector<std::string>* lines : helps) {
        std::string all;
        for (const std::string& l : *lines) all += l + "\n";
        // All three must be named: "--show-installation-types" does not contain
        // "--installation-type", as it has a single hyphen before that word. The English help
        // documents these options, so a locale that fell back to English fails here as well.
        for (const char* absent : {"--show-options", "--installation-type", "--show-installation-types"})
            EXPECT_EQ(all.find(absent), std::string::npos) << absent << " in:\n" << all;
    }
}

}  // namespace translatedhelpsandboxtest
