// The limit on password guesses per client address.
#include <gtest/gtest.h>

#include <string>

#include "webui/LoginThrottle.h"

namespace {

// `n` checks from `address` at `now`, each failing; false when one was refused.
bool failTimes(LoginThrottle& t, const std::string& address, int n, int64_t now) {
    for (int i = 0; i < n; ++i) {
        if (!t.begin(address, now)) return false;
        t.finish(address, false, now);
    }
    return true;
}

TEST(LoginThrottle, FiveFailuresLockTheAddressForAMinute) {
    LoginThrottle t;
    ASSERT_TRUE(failTimes(t, "10.0.0.1", 5, 1000));
    EXPECT_FALSE(t.begin("10.0.0.1", 1000));
    // Refused attempts do not stretch the minute, which runs from the last failure.
    EXPECT_FALSE(t.begin("10.0.0.1", 1030));
    EXPECT_FALSE(t.begin("10.0.0.1", 1059));
    // Other addresses are not affected.
    EXPECT_TRUE(t.begin("10.0.0.2", 1030));
    t.finish("10.0.0.2", false, 1030);
    // A minute after the fifth failure the address has five tries again.
    EXPECT_TRUE(failTimes(t, "10.0.0.1", 5, 1060));
    EXPECT_FALSE(t.begin("10.0.0.1", 1060));
}

TEST(LoginThrottle, ASuccessClearsTheCount) {
    LoginThrottle t;
    ASSERT_TRUE(failTimes(t, "10.0.0.1", 4, 1000));
    ASSERT_TRUE(t.begin("10.0.0.1", 1000));
    t.finish("10.0.0.1", true, 1000);
    EXPECT_TRUE(failTimes(t, "10.0.0.1", 5, 1001));
    EXPECT_FALSE(t.begin("10.0.0.1", 1001));
}

TEST(LoginThrottle, RunningChecksCountUntilTheyEnd) {
    LoginThrottle t;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(t.begin("10.0.0.1", 1000)) << i;
    EXPECT_FALSE(t.begin("10.0.0.1", 1000));
    t.finish("10.0.0.1", true, 1001);
    // Four still run; the success cleared the failures only.
    EXPECT_TRUE(t.begin("10.0.0.1", 1001));
    EXPECT_FALSE(t.begin("10.0.0.1", 1001));
}

TEST(LoginThrottle, ManyAddressesAreForgottenOldestFirst) {
    LoginThrottle t;
    ASSERT_TRUE(failTimes(t, "first", 5, 1000));
    for (size_t i = 0; i < LoginThrottle::maxAddresses; ++i)
        ASSERT_TRUE(failTimes(t, "a" + std::to_string(i), 1, 1001 + static_cast<int64_t>(i % 50)));
    // "first" made room for the last of them.
    EXPECT_TRUE(t.begin("first", 1010));
}

}  // namespace
