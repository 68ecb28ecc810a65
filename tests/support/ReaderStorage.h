#ifndef VN_TESTS_SUPPORT_READERSTORAGE_H
#define VN_TESTS_SUPPORT_READERSTORAGE_H

#include <cstddef>
#include <vector>

#include "common/ProcessFacts.h"

namespace testutil {

// Storage for the reader of process facts, as its owners give it: slots for `slots` processes
// (a power of two), the room for a command line, and what a look keeps.
struct ReaderStorage {
    explicit ReaderStorage(size_t slotCount = 8192, size_t lineRoom = 65536, size_t keptRoom = 1 << 20)
        : slots(slotCount), line(lineRoom), kept(keptRoom) {}

    ProcessFacts::Storage storage() {
        return ProcessFacts::Storage{slots.data(), slots.size(), line.data(), line.size(), kept.data(), kept.size()};
    }

    std::vector<ProcessFacts::Slot> slots;
    std::vector<char> line;
    std::vector<char> kept;
};

}  // namespace testutil

#endif
