// A host without librpm: the modes that read rpm packages end with the program's own error
// naming the library, instead of the program not starting at all.
#include <gtest/gtest.h>

#include <string>

#include "support/HiddenLibrary.h"
#include "support/TestUtil.h"

namespace {

// prog_rpm_config makes two rpm packages in a fresh process; each construction tries to open
// the library again, and neither reaches the reading of rpm's configuration.
TEST(RpmLibrarySandboxTest, AMissingLibraryIsAnErrorOfEveryPackageMadeNamingIt) {
    const std::string prefix = "(4,1,1,2) Can't load the library " VN_RPM_SONAME ": ";
    for (const char* hidden : {VN_RPM_SONAME, VN_RPMIO_SONAME}) {
        const testutil::HiddenLibrary library(hidden);
        const testutil::RunResult r = testutil::run({testutil::program("prog_rpm_config")});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string::size_type second = r.out.find(prefix, prefix.size());
        ASSERT_EQ(r.out.rfind(prefix, 0), 0u) << r.out << r.err;
        ASSERT_NE(second, std::string::npos) << r.out;
        // The loader's reason names the file it could not use.
        EXPECT_NE(r.out.find(std::string(hidden) + ": "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(r.out.find("summary:")), "summary:\n") << r.out;
    }
}

}  // namespace
