// The list of installed Debian packages as the installed-system source reads it: dpkg-query's
// records, filtered to the installed ones, read into a pool as Debian packages of the system
// (their ".deb" file names make the reader create Debian packages, with Debian versions), and
// the pool's indexes built over them.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzInput.h"
#include "common/error.h"
#include "packages/Repository.h"

// A record line is bounded at 1 MiB.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return defaultMaxLen(argc, argv, 1 << 21); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* file = ::fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!file) return 0;
    Repository pool;
    try {
        pool.addFromCache(file, 's', Repository::DUPS_KEEP_ALL, nullptr);
    } catch (const error&) {
    }
    std::fclose(file);
    // The pool frees no package by itself: its owner does, as the program's drivers do.
    pool.freePackages();
    return 0;
}
