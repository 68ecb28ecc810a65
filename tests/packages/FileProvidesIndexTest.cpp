// The pool's file provides grouped by path.
#include "packages/FileProvidesIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/internString.h"

namespace {

// Turns a number into a pointer with no object behind it, so nothing may read through it. Callers
// pass p + 1, which keeps the first one from being null.
Package* holder(uintptr_t n) { return reinterpret_cast<Package*>(n * 64); }

// Collects the provide numbers found for a path, in the order the index gives them, and checks
// that each entry carries the path asked for.
std::vector<uint32_t> providesOf(const FileProvidesIndex& index, const char* directory, const char* baseName) {
    std::vector<uint32_t> out;
    auto range = index.find(internString(directory), internString(baseName));
    for (auto it = range.first; it != range.second; ++it) {
        EXPECT_EQ(it->directory, internString(directory));
        EXPECT_EQ(it->baseName, internString(baseName));
        out.push_back(it->provide);
    }
    return out;
}

// Many paths interleaved, so that the table's probes meet other paths: each path's entries
// come back in the order they were added, and nothing else with them.
TEST(FileProvidesIndex, GroupsKeepTheOrderOfAddition) {
    FileProvidesIndex index;
    const unsigned paths = 3000, rounds = 5;
    for (unsigned r = 0; r < rounds; ++r)
        for (unsigned p = 0; p < paths; ++p) {
            // Leaves out one round for some paths, so that groups differ in length. Path 9 has
            // remainder 2 and gets 9, 3009, 9009 and 12009; remainders 5 and 6 match no round and
            // keep all five.
            if (p % 7 == r) continue;
            const std::string directory = "/d" + std::to_string(p % 11) + "/";
            const std::string base = "f" + std::to_string(p);
            index.add(internString(directory.c_str()), internString(base.c_str()), holder(p + 1), r * paths + p);
        }
    EXPECT_TRUE(providesOf(index, "/d1/", "f1").empty()) << "nothing before the seal";
    index.seal();

    for (unsigned p = 0; p < paths; ++p) {
        std::vector<uint32_t> expected;
        for (unsigned r = 0; r < rounds; ++r)
            if (p % 7 != r) expected.push_back(r * paths + p);
        const std::string directory = "/d" + std::to_string(p % 11) + "/";
        const std::string base = "f" + std::to_string(p);
        ASSERT_EQ(providesOf(index, directory.c_str(), base.c_str()), expected) << directory << base;
    }
    // Known parts, unknown pair.
    EXPECT_TRUE(providesOf(index, "/d2/", "f1").empty());
    EXPECT_TRUE(providesOf(index, "/elsewhere/", "f1").empty());

    index.clear();
    EXPECT_TRUE(providesOf(index, "/d1/", "f1").empty());
    // A cleared index takes entries again and needs its own seal. Before, this path held 1, 6001,
    // 9001 and 12001, so a lone 7 shows that none of them came back.
    index.add(internString("/d1/"), internString("f1"), holder(1), 7);
    index.seal();
    EXPECT_EQ(providesOf(index, "/d1/", "f1"), std::vector<uint32_t>{7});
}

}  // namespace
