// A build description ("build" root: components, packages, updates) read as the catalogue
// reads one.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "catalogue/BuildInfFile.h"
#include "catalogue/RequiredVersion.h"
#include "common/error.h"
#include "common/tinybind.h"

// Nesting deeper than the reader allows takes more than a kilobyte.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return defaultMaxLen(argc, argv, 1 << 18); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        BuildInfFile build(inputFile(data, size), "dists/b.inf3");
    } catch (const error&) {
    } catch (const tinybind::err&) {
    } catch (const RequiredVersion::NeedSelfUpgrade&) {
        // A description for a newer installer: the run would upgrade itself first.
    }
    return 0;
}
