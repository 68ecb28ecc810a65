// The test helper that runs a body in a child while the test goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "support/TestUtil.h"

// A child that never ends (a request whose answer never comes) costs the test its bound, not
// the whole test run: it is killed, and the result says so.
TEST(ChildTask, AChildThatNeverEndsIsKilledAtTheBound) {
    const auto begin = std::chrono::steady_clock::now();
    testutil::ChildTask stuck([] {
        for (;;) ::pause();
        return std::string();
    });
    EXPECT_EQ(stuck.result(1), "[no end within 1 s][child status 9]");
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(60));

    testutil::ChildTask quick([] { return std::string("done"); });
    EXPECT_EQ(quick.result(60), "done");
}
