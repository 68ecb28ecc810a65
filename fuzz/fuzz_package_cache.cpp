// The package cache text format: every record of the input read back as the repository's
// cache reader reads it.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "FuzzInput.h"
#include "common/error.h"
#include "packages/Package.h"

// A record line is bounded at 1 MiB.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return defaultMaxLen(argc, argv, 1 << 21); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* file = ::fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!file) return 0;
    int lines = 0;
    for (int records = 0; records < 1000; ++records) {
        int c;
        while ((c = std::fgetc(file)) != EOF && std::isspace(c)) {
        }
        if (c == EOF) break;
        std::ungetc(c, file);
        try {
            std::unique_ptr<Package> package(Package::createFromCache(file, &lines));
            if (!package) break;
        } catch (const error&) {
            break;
        }
    }
    std::fclose(file);
    return 0;
}
