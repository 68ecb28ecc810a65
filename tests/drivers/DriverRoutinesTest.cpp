// The web engine's pending failure raised as an internal error.
#include "drivers/DriverRoutines.h"

#include <gtest/gtest.h>

#include "drivers/PendingError.h"
#include "support/LogCapture.h"

namespace {

// Sets the fields of a pending error by hand and checks what throwStoredError makes of them: a
// text is raised with the internal error's codes and a newline added, while saved pages alone
// raise nothing.
TEST(ThrowStoredError, RaisesThePendingTextAsItsOnlyLine) {
    PendingError pending;
    pending.savedPages = {"releases", "components"};
    pending.text = "boom";
    const error e = testutil::raisedError([&] { throwStoredError(pending); });
    EXPECT_EQ(testutil::codesOf(e), "(3,1,1,3)");
    EXPECT_EQ(e.text(), "boom\n");
}

TEST(ThrowStoredError, ReturnsWhenNothingIsPending) {
    PendingError pending;
    pending.savedPages = {"releases", "components"};
    EXPECT_NO_THROW(throwStoredError(pending));
}

}  // namespace
