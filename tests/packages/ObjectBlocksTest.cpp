#include "packages/ObjectBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "packages/DependencyLogical.h"
#include "packages/Package.h"
#include "support/TestUtil.h"

namespace {

uintptr_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

using testutil::mappingFlagsAt;

bool adviseAsHugePages(const void* p) { return mappingFlagsAt(p).find(" hg ") != std::string::npos; }

const char* const plainUnderTheSanitizer =
    "under the address sanitizer every object is a plain allocation of its own, no blocks: its run leaves "
    "this test out";

struct SlotRow {
    size_t size, alignment, slot;
};
const SlotRow slotRows[] = {{1, 1, 8}, {56, 8, 56}, {72, 8, 72}, {100, 16, 112}, {24, 32, 32}};

// Enough objects of the row's size to go past the small blocks into two huge ones, each
// written whole with its own byte.
std::vector<unsigned char*> takeMany(ObjectBlocks& blocks, const SlotRow& row) {
    const size_t count =
        (ObjectBlocks::smallBlocks * ObjectBlocks::smallBlockBytes + 2 * ObjectBlocks::blockBytes) / row.slot + 3;
    std::vector<unsigned char*> objects;
    for (size_t i = 0; i < count; ++i) {
        objects.push_back(static_cast<unsigned char*>(blocks.take()));
        std::memset(objects.back(), static_cast<int>(i & 0xff), row.size);
    }
    return objects;
}

std::vector<uintptr_t> sortedAddresses(const std::vector<unsigned char*>& objects) {
    std::vector<uintptr_t> sorted;
    for (unsigned char* o : objects) sorted.push_back(address(o));
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Objects of several blocks: each its own bytes (written whole, read back whole), aligned as
// asked, none overlapping another; under the sanitizer as well.
TEST(ObjectBlocks, ObjectsOfSeveralBlocksNeverOverlap) {
    for (const SlotRow& row : slotRows) {
        SCOPED_TRACE(row.size);
        ObjectBlocks blocks(row.size, row.alignment);
        const std::vector<unsigned char*> objects = takeMany(blocks, row);
        for (size_t i = 0; i < objects.size(); ++i) {
            ASSERT_EQ(address(objects[i]) % row.alignment, 0u);
            for (size_t b = 0; b < row.size; ++b) ASSERT_EQ(objects[i][b], i & 0xff) << "object " << i << " overwritten";
        }
        const std::vector<uintptr_t> sorted = sortedAddresses(objects);
        for (size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i] - sorted[i - 1], row.size);
        for (unsigned char* o : objects) blocks.give(o);
    }
}

// Objects of one block lie without gaps; a freed object is handed out again before new room
// is cut.
TEST(ObjectBlocks, ObjectsOfABlockLieWithoutGapsAndAFreedOneComesBack) {
    ASSERT_FALSE(ObjectBlocks::plainAllocations()) << plainUnderTheSanitizer;
    for (const SlotRow& row : slotRows) {
        SCOPED_TRACE(row.size);
        ObjectBlocks blocks(row.size, row.alignment);
        const std::vector<unsigned char*> objects = takeMany(blocks, row);
        const size_t blocksMade = ObjectBlocks::smallBlocks + 3;
        const std::vector<uintptr_t> sorted = sortedAddresses(objects);
        size_t gapless = 0;
        for (size_t i = 1; i < sorted.size(); ++i) gapless += sorted[i] - sorted[i - 1] == row.slot;
        EXPECT_GE(gapless, objects.size() - blocksMade) << "objects of one block lie one slot apart";

        blocks.give(objects[5]);
        blocks.give(objects[9]);
        std::set<void*> again = {blocks.take(), blocks.take()};
        EXPECT_EQ(again, (std::set<void*>{objects[5], objects[9]}));
        blocks.give(nullptr);
    }
}

// An object too large for a small block to hold several is an allocation of its own, whole.
TEST(ObjectBlocks, LargeObjectsAreAllocationsOfTheirOwn) {
    for (size_t size : {ObjectBlocks::smallBlockBytes / 8 + 1, ObjectBlocks::smallBlockBytes * 3}) {
        SCOPED_TRACE(size);
        ObjectBlocks blocks(size, 8);
        std::vector<unsigned char*> objects;
        for (int i = 0; i < 3; ++i) {
            objects.push_back(static_cast<unsigned char*>(blocks.take()));
            std::memset(objects.back(), i + 1, size);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(objects[i][0], i + 1);
            EXPECT_EQ(objects[i][size - 1], i + 1);
            blocks.give(objects[i]);
        }
    }
}

TEST(ObjectBlocks, AHugePageBlockIsAlignedAndWholePages) {
    char* one = static_cast<char*>(ObjectBlocks::hugePageBlock(1));
    char* three = static_cast<char*>(ObjectBlocks::hugePageBlock(ObjectBlocks::blockBytes * 2 + 1));
    EXPECT_EQ(address(one) % ObjectBlocks::blockBytes, 0u);
    EXPECT_EQ(address(three) % ObjectBlocks::blockBytes, 0u);
    // Every byte of the rounded size is there to be written.
    one[ObjectBlocks::blockBytes - 1] = 1;
    three[ObjectBlocks::blockBytes * 3 - 1] = 1;
    // The pool never gives a block back; this test does not keep them.
    std::free(one);
    std::free(three);
}

// Threads taking and giving at once never get one object twice.
TEST(ObjectBlocks, ThreadsNeverShareAnObject) {
    ObjectBlocks blocks(64, 8);
    std::vector<std::vector<void*>> held(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < held.size(); ++t)
        threads.emplace_back([&blocks, &held, t] {
            for (int round = 0; round < 2000; ++round) {
                void* p = blocks.take();
                if (round % 3 == 0)
                    blocks.give(p);
                else
                    held[t].push_back(p);
            }
        });
    for (std::thread& t : threads) t.join();
    std::set<void*> all;
    size_t total = 0;
    for (const auto& h : held) {
        all.insert(h.begin(), h.end());
        total += h.size();
    }
    EXPECT_EQ(all.size(), total);
    for (void* p : all) blocks.give(p);
}

// Dependencies come from such blocks: one deleted makes room for the next, which is whole.
TEST(ObjectBlocks, ADeletedDependencyMakesRoomForTheNext) {
    ASSERT_FALSE(ObjectBlocks::plainAllocations()) << plainUnderTheSanitizer;
    auto* first = new DependencyLogical("libfoo >= 1.2-3", nullptr);
    delete first;
    std::unique_ptr<DependencyLogical> second(new DependencyLogical("perl(Carp)", nullptr));
    EXPECT_EQ(static_cast<void*>(second.get()), static_cast<void*>(first));
    EXPECT_EQ(second->getName(), "perl(Carp)");
    EXPECT_EQ(second->getVersion(), nullptr);
}

}  // namespace

namespace {

// Classes whose subclasses differ in size share blocks by slot size.
TEST(ObjectBlocks, BlocksOfOneSlotSizeAreShared) {
    ObjectBlocks& a = ObjectBlocks::ofSize(190);
    EXPECT_EQ(&ObjectBlocks::ofSize(192), &a) << "190 and 192 bytes take one 192-byte slot";
    EXPECT_NE(&ObjectBlocks::ofSize(200), &a);
    void* p = a.take();
    EXPECT_EQ(address(p) % alignof(std::max_align_t), 0u);
    a.give(p);
}

// Advice over any range, aligned or not, leaves the bytes as they were.
TEST(ObjectBlocks, HugePageAdviceLeavesTheBytes) {
    std::vector<uint32_t> big(3 << 20);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint32_t>(i * 7);
    ObjectBlocks::adviseHugePages(big.data() + 1, (big.size() - 2) * sizeof(uint32_t));
    ObjectBlocks::adviseHugePages(big.data(), 100);
    ObjectBlocks::adviseHugePages(nullptr, 0);
    for (size_t i = 0; i < big.size(); ++i) ASSERT_EQ(big[i], static_cast<uint32_t>(i * 7));
}

// Packages and versions come from such blocks: one deleted makes room for the next of its
// size, which is whole.
TEST(ObjectBlocks, ADeletedPackageMakesRoomForTheNext) {
    ASSERT_FALSE(ObjectBlocks::plainAllocations()) << plainUnderTheSanitizer;
    Package* first = new Package("first", "1.0-1");
    delete first;
    std::unique_ptr<Package> second(new Package("second", "2.0-2"));
    EXPECT_EQ(static_cast<void*>(second.get()), static_cast<void*>(first));
    EXPECT_STREQ(second->getName(), "second");
    EXPECT_EQ(second->getVersion()->getVersion(), "2.0");
    EXPECT_EQ(second->getVersion()->getRelease(), "2");
}

// The heap of a run that expects a large pool is advised as huge pages as it grows; before
// that it is left as it is. The objects on it keep their bytes either way.
TEST(ObjectBlocks, AHeapExpectedLargeIsAdvisedAsItGrows) {
    ASSERT_FALSE(ObjectBlocks::plainAllocations()) << "under the address sanitizer the heap is given no advice; its run leaves this test out";
    std::vector<char*> kept;
    kept.reserve(600000);
    auto fill = [&kept](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            char* p = static_cast<char*>(std::malloc(96));
            ASSERT_NE(p, nullptr);
            std::memset(p, static_cast<int>(kept.size() & 0x7f), 96);
            kept.push_back(p);
            if (i % 1000 == 0) ObjectBlocks::adviseHeapGrowth();
        }
    };
    fill(50000);
    // Only a process that has not readied its heap before shows the heap as it was.
    if (!ObjectBlocks::largeHeapExpected()) {
        EXPECT_FALSE(adviseAsHugePages(kept.back())) << mappingFlagsAt(kept.back());
    }

    // What lies above the break of this moment comes from growth after it. Below it, a process
    // that ran other work first may have free room left, from before its heap was readied.
    const uintptr_t readyAt = reinterpret_cast<uintptr_t>(::sbrk(0));
    ObjectBlocks::expectLargeHeap();
    // More than one step of growth (32 MB each): each step is advised in its turn. The free
    // room below the break is used first, so the fill goes on until the heap has grown.
    fill(500000);
    while (reinterpret_cast<uintptr_t>(::sbrk(0)) - readyAt < (uintptr_t(64) << 20) && kept.size() < 4000000)
        fill(10000);
    ObjectBlocks::adviseHeapGrowth();
    const uintptr_t end = reinterpret_cast<uintptr_t>(::sbrk(0));
    std::vector<const char*> grown;
    for (size_t i = 50000; i < kept.size(); ++i) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(kept[i]);
        if (at >= readyAt && at < end) grown.push_back(kept[i]);
    }
    ASSERT_FALSE(grown.empty()) << "the heap did not grow";
    const char* middle = grown[grown.size() / 2];
    EXPECT_TRUE(adviseAsHugePages(middle)) << mappingFlagsAt(middle);
    EXPECT_TRUE(adviseAsHugePages(grown.back())) << mappingFlagsAt(grown.back());
    EXPECT_EQ(mappingFlagsAt(middle), mappingFlagsAt(grown.back()));

    for (size_t i = 0; i < kept.size(); ++i) {
        for (int k = 0; k < 96; ++k) ASSERT_EQ(kept[i][k], static_cast<char>(i & 0x7f)) << i;
        std::free(kept[i]);
    }
}

}  // namespace
