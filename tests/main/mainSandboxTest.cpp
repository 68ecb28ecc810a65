// Runs the program, whose every start makes its self-upgrade cache under /var: inside the
// namespace helper.
#include <gtest/gtest.h>

#include "common/Messages.h"
#include "support/TestUtil.h"

namespace {

TEST(main, HelpAndUsagePrintTheThreeUsageTexts) {
    Messages::setLocale("en_US");
    const std::string expected = Messages::getMessage("usage10") + Messages::getMessage("usage20") +
                                 Messages::getMessage("usage30");
    for (const char* option : {"--help", "--usage"}) {
        testutil::RunResult r = testutil::run({VN_VANTRELL_BIN, option}, {{"LANG", testutil::unset}, {"LC_ALL", testutil::unset}});
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_EQ(r.out, expected) << option;
    }
}

// The informational answers need nothing of the host: no detection, so no command at all.
// Detection is the only thing on their way that would start one, and it runs uname first.
TEST(main, InformationalAnswersStartNoCommand) {
    testutil::TempDir tmp;
    testutil::CommandShims shims;
    shims.add("uname", "echo \"$@\" >> " + tmp / "calls" + "; exec /usr/bin/uname \"$@\"");
    for (const char* option : {"--version", "--help", "--usage"}) {
        const testutil::RunResult r = testutil::run({VN_VANTRELL_BIN, option});
        EXPECT_EQ(r.status, 0) << option << r.err;
        EXPECT_FALSE(r.out.empty()) << option;
        EXPECT_EQ(testutil::shell("cat " + tmp / "calls" + " 2>/dev/null").out, "") << option;
    }
}

}  // namespace
