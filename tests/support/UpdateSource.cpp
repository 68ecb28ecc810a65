/*
 * Resolves the compiled-in paths of the generated source trees, probing each for its
 * products.inf3, and copies a tree for tests that change files.
 */
#include "support/UpdateSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace testutil {

namespace {

std::string generated(const std::string& root, const std::string& step) {
    if (::access((root + "/products.inf3").c_str(), R_OK) != 0)
        ADD_FAILURE() << root << " is missing: run the tests through ctest (ctest -R " << step << " builds it)";
    // Reached after a failure too: ADD_FAILURE does not end the test.
    return root;
}

}  // namespace

std::string updateSource() { return generated(VN_UPDATE_SOURCE_DIR, "catalogue.MakeUpdateSource"); }

std::string loadingSource() { return generated(VN_LOADING_SOURCE_DIR, "components.MakeBuildLoadingSource"); }

std::string mirrorSource() { return generated(VN_MIRROR_SOURCE_DIR, "catalogue.MakeMirrorSource"); }

UpdateSourceCopy::UpdateSourceCopy() : UpdateSourceCopy(updateSource()) {}

UpdateSourceCopy::UpdateSourceCopy(const std::string& from) {
    // "source" must not exist yet: cp would nest the tree inside an existing directory.
    const RunResult r = run({"/bin/cp", "-a", from, path()});
    EXPECT_EQ(r.status, 0) << "copying the update source: " << r.err;
}

}  // namespace testutil
