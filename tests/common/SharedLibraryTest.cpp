#include "common/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/error.h"
#include "support/LogCapture.h"

namespace {

using testutil::codesOf;
using testutil::raisedError;

TEST(SharedLibraryTest, BindsTheFunctionsOfALibrary) {
    const SharedLibrary c("libc.so.6");
    decltype(std::strlen)* length = nullptr;
    c.bind(length, "strlen");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("four"), 4u);
    EXPECT_EQ(c.fileName(), "libc.so.6");
}

// A mode that needs a library the machine lacks (or lacks a function of) ends with an error
// that names both, not with a crash at the first call.
TEST(SharedLibraryTest, AMissingLibraryOrFunctionIsAnErrorNamingIt) {
    const error missing = raisedError([] { SharedLibrary("libvn-no-such-library.so.7"); });
    EXPECT_EQ(codesOf(missing), "(4,1,1,2)");
    EXPECT_EQ(missing.text().rfind("Can't load the library libvn-no-such-library.so.7: ", 0), 0u) << missing.text();
    EXPECT_NE(missing.text().find("libvn-no-such-library.so.7: cannot open shared object file"), std::string::npos)
        << missing.text();

    const SharedLibrary c("libc.so.6");
    void (*function)() = nullptr;
    const error absent = raisedError([&] { c.bind(function, "vn_no_such_function"); });
    EXPECT_EQ(codesOf(absent), "(4,1,1,2)");
    EXPECT_EQ(absent.text().rfind("Can't find vn_no_such_function in the library libc.so.6: ", 0), 0u) << absent.text();
    EXPECT_EQ(function, nullptr);
}

}  // namespace
