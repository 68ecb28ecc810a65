// Two version texts, split at the first tab (or newline), compared by the RPM and the Debian
// rule both ways.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/error.h"
#include "packages/DebVersion.h"
#include "packages/Version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find_first_of("\t\n");
    const std::string a = input.substr(0, cut);
    const std::string b = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    try {
        Version ra(a), rb(b);
        (void)(ra.compare(rb) + rb.compare(ra));
        (void)ra.toString();
    } catch (const error&) {
    }
    try {
        DebVersion da(a), db(b);
        (void)(da.compare(db) + db.compare(da));
        (void)da.toString();
    } catch (const error&) {
    }
    return 0;
}
