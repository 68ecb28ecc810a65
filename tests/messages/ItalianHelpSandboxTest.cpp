// The real program prints the Italian help only under the exact locale name. Runs in the
// namespace helper: every start of the program makes its self-upgrade cache under /var.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/TestUtil.h"

namespace {

std::string fixture(const char* name) { return testutil::readFile(std::string(VN_FIXTURES_DIR) + "/messages/" + name); }

TEST(ItalianHelp, HelpAndUsagePrintTheItalianGolden) {
    testutil::requireLocales({"it_IT.utf8"});
    const std::string italian = fixture("help-it.txt"), english = fixture("help-en.txt");
    
    const struct {
        const char* label;
        std::map<std::string, std::string> env;
        const std::string& expected;
    } rows[] = {
        {"LC_ALL=it_IT.UTF-8", {{"LC_ALL", "it_IT.UTF-8"}, {"LANG", testutil::unset}, {"LC_MESSAGES", testutil::unset}},
         italian},
        {"LANG=it_IT.UTF-8", {{"LANG", "it_IT.UTF-8"}, {"LC_ALL", testutil::unset}, {"LC_MESSAGES", testutil::unset}},
         italian},
        // Another spelling of the code set names the same locale, but not the catalogue's.
        {"LC_ALL=it_IT.utf8", {{"LC_ALL", "it_IT.utf8"}, {"LANG", testutil::unset}, {"LC_MESSAGES", testutil::unset}},
         english},
        // Categories that differ make a composite name, which selects no language.
        {"LANG=it_IT.UTF-8 LC_MESSAGES=POSIX",
         {{"LANG", "it_IT.UTF-8"}, {"LC_MESSAGES", "POSIX"}, {"LC_ALL", testutil::unset}}, english},
    };
    for (const auto& row : rows) {
        for (const char* option : {"--help", "--usage"}) {
            const testutil::RunResult r = testutil::run({VN_VANTRELL_BIN, option}, row.env);
            EXPECT_EQ(r.status, 0) << row.label << " " << option << "\n" << r.err;
            EXPECT_EQ(r.out, row.expected) << row.label << " " << option;
        }
    }
    const testutil::RunResult r =
        testutil::run({VN_VANTRELL_BIN, "--help"}, {{"LC_ALL", "it_IT.UTF-8"}, {"LANG", testutil::unset}});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Utilizzo: corvane_installer [OPTIONS]");
}

}  // namespace
