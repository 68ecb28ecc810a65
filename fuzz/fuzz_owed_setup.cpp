// The record of owed set-ups round trip: up to three releases whose every field (product, id,
// name, version, build, run, component names and operations, package names and versions, action
// stages and commands) holds any bytes the input gives (legacy encodings', control characters,
// markup), with any flags and orders, written and read back. What is read back must be what
// was written, field for field, and the read must never fail.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "common/error.h"
#include "common/fileops.h"
#include "installers/OwedSetUp.h"

namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

std::string dump(const OwedSetUp& record) {
    std::string out;
    for (const OwedSetUp::Entry& e : record.entries) {
        out += "release " + std::to_string(e.product.size()) + ":" + e.product + std::to_string(e.id.size()) + ":" +
               e.id + std::to_string(e.name.size()) + ":" + e.name + std::to_string(e.version.size()) + ":" +
               e.version + std::to_string(e.build.size()) + ":" + e.build + std::to_string(e.run.size()) + ":" + e.run +
               (e.patchesOnly ? "p" : "s") + "\n";
        for (const OwedSetUp::Component& c : e.components)
            out += " component " + std::to_string(c.name.size()) + ":" + c.name + c.operation + "\n";
        for (const OwedSetUp::PackageVersion& p : e.packages)
            out += " package " + std::to_string(p.name.size()) + ":" + p.name + p.version + (p.put ? "+" : "-") + "\n";
        for (const OwedSetUp::Action& a : e.actions)
            out += " action " + std::to_string(a.stage.size()) + ":" + a.stage + std::to_string(a.order) + ":" +
                   a.command + "\n";
    }
    return out;
}

}  // namespace

// Fields as long as a description may make them.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return defaultMaxLen(argc, argv, 1 << 16); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fileops::dirname(inputFile(data, 0)) + "/owed-setup.xml";
    FuzzedDataProvider input(data, size);
    OwedSetUp written;
    for (int i = 0; i < 3 && input.remaining_bytes() > 0; ++i) {
        OwedSetUp::Entry e;
        e.product = input.ConsumeRandomLengthString();
        e.id = input.ConsumeRandomLengthString();
        e.name = input.ConsumeRandomLengthString();
        e.version = input.ConsumeRandomLengthString();
        e.build = input.ConsumeRandomLengthString();
        e.run = input.ConsumeRandomLengthString();
        e.patchesOnly = input.ConsumeBool();
        for (int n = input.ConsumeIntegralInRange(0, 2); n > 0; --n)
            e.components.push_back({input.ConsumeRandomLengthString(), input.ConsumeRandomLengthString()});
        for (int n = input.ConsumeIntegralInRange(0, 2); n > 0; --n)
            e.packages.push_back(
                {input.ConsumeRandomLengthString(), input.ConsumeRandomLengthString(), input.ConsumeBool()});
        for (int n = input.ConsumeIntegralInRange(0, 3); n > 0; --n)
            e.actions.push_back({input.ConsumeRandomLengthString(), input.ConsumeIntegral<int>(),
                                 input.ConsumeRandomLengthString()});
        written.entries.push_back(e);
    }
    if (written.entries.empty()) return 0;
    try {
        written.writeAt(path);
    } catch (const error& e) {
        fault("the record cannot be written: " + e.text());
    }
    OwedSetUp read;
    try {
        read = OwedSetUp::readAt(path);
    } catch (const error& e) {
        fault("the written record cannot be read: " + e.text());
    }
    if (dump(read) != dump(written)) fault("the record read back differs from what was written");
    return 0;
}
