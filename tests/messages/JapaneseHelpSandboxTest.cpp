// The real program prints the Japanese help only under the exact locale name. Runs in the
// namespace helper: every start of the program makes its self-upgrade cache under /var.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/TestUtil.h"

namespace {

std::string fixture(const char* name) { return testutil::readFile(std::string(VN_FIXTURES_DIR) + "/messages/" + name); }

TEST(JapaneseHelp, HelpPrintsTheJapaneseGoldenUnderTheExactName) {
    // Without the locale, std::locale("") throws and the program quietly speaks English: that
    // must fail here, not pass on the English help.
    const testutil::RunResult locales = testutil::run({"/usr/bin/locale", "-a"});
    ASSERT_EQ(locales.status, 0) << locales.err;
    const std::vector<std::string> names = testutil::splitLines(locales.out);
    ASSERT_TRUE(std::find(names.begin(), names.end(), "ja_JP.utf8") != names.end())
        << "the locale ja_JP.UTF-8 is missing: scripts/install-deps generates it";

    const std::string japanese = fixture("help-ja.txt"), english = fixture("help-en.txt");
    const struct {
        const char* label;
        std::map<std::string, std::string> env;
        const std::string& expected;
    } rows[] = {
        {"LC_ALL=ja_JP.UTF-8", {{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", testutil::unset}, {"LC_MESSAGES", testutil::unset}},
         japanese},
        {"LANG=ja_JP.UTF-8", {{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", testutil::unset}, {"LC_MESSAGES", testutil::unset}},
         japanese},
        {"LC_ALL=ja_JP.utf8", {{"LC_ALL", "ja_JP.utf8"}, {"LANG", testutil::unset}, {"LC_MESSAGES", testutil::unset}},
         english},
    };
    for (const auto& row : rows) {
        const testutil::RunResult r = testutil::run({VN_VANTRELL_BIN, "--help"}, row.env);
        EXPECT_EQ(r.status, 0) << row.label << "\n" << r.err;
        EXPECT_EQ(r.out, row.expected) << row.label;
    }
    const testutil::RunResult r =
        testutil::run({VN_VANTRELL_BIN, "--help"}, {{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", testutil::unset}});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "使用状況: corvane_installer [OPTIONS]");
}

}  // namespace
