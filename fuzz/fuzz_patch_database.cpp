// The installed-patches database round trip: up to three patches whose product id, release
// version, patch version and timestamp are any bytes the input gives (legacy encodings', control
// characters, markup), recorded, saved and read back by a database over the saved file. What
// is read back must be what was recorded: every entry read equals one recorded, field for field,
// and a single recorded patch comes back whole and installed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "common/error.h"
#include "common/fileops.h"
#include "common/tinybind.h"
#include "updates/MUInstalledDB.h"
#include "updates/MUPatch.h"

namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

bool same(const MUInstalledDB::Entry& a, const MUInstalledDB::Entry& b) {
    return a.id == b.id && a.version == b.version && a.patches == b.patches;
}

}  // namespace

// Fields as long as a description may make them.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return defaultMaxLen(argc, argv, 1 << 16); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fileops::dirname(inputFile(data, 0)) + "/microupdates.xml";
    FuzzedDataProvider input(data, size);
    std::unique_ptr<MUInstalledDB> recorded = MUInstalledDB::open(path + ".none");
    int patches = 0;
    for (int i = 0; i < 3 && input.remaining_bytes() > 0; ++i) {
        const std::string id = input.ConsumeRandomLengthString();
        const std::string release = input.ConsumeRandomLengthString();
        const std::string version = input.ConsumeRandomLengthString();
        const std::string timestamp = input.ConsumeRandomLengthString();
        try {
            recorded->setInstalled(MUPatch(id, release, version, timestamp));
            ++patches;
        } catch (const error&) {
            // A version text the version parser refuses: no description delivers it.
        }
    }
    if (patches == 0) return 0;

    std::remove(path.c_str());
    try {
        recorded->save_db_to_file(path);
    } catch (const error&) {
        // Release versions of one product that cannot be compared: nothing is written.
        return 0;
    }
    std::unique_ptr<MUInstalledDB> read;
    try {
        read = MUInstalledDB::open(path);
    } catch (const error& e) {
        fault("the saved database cannot be read: " + e.text());
    } catch (const tinybind::err& e) {
        fault("the saved database cannot be read: " + e.message);
    }
    for (const MUInstalledDB::Entry& back : read->getEntries()) {
        bool found = false;
        for (const MUInstalledDB::Entry& e : recorded->getEntries()) found = found || same(back, e);
        if (!found) fault("an entry was read back that was never recorded");
    }
    if (patches == 1) {
        const MUInstalledDB::Entry& e = recorded->getEntries().front();
        if (read->getEntries().size() != 1 || !same(read->getEntries().front(), e))
            fault("the one patch recorded was not read back whole");
        if (!read->isInstalled(MUPatch(e.id, e.version, e.patches.begin()->first, "")))
            fault("the one patch recorded is not installed after the read");
    }
    return 0;
}
