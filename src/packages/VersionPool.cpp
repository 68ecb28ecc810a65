#include "VersionPool.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "internString.h"

namespace {

// Indexed by the name pool's number of the text: equal texts have one number, and the pool
// keeps the text itself. Numbers are handed out densely, so a flat array serves as the table.
class VersionTable {
public:
    const Version* find(const char* text, size_t length) {
        const uint32_t id = internStringId(text, length);
        std::lock_guard<std::mutex> hold(lock);
        if (id >= versions.size()) versions.resize(std::max<size_t>(id + 1, versions.size() * 2), nullptr);
        const Version*& slot = versions[id];
        // Read before anything is kept: a text that does not read maps to nothing.
        if (!slot) slot = new Version(std::string(text, length));
        return slot;
    }

private:
    std::mutex lock;
    std::vector<const Version*> versions;
};

// Never destroyed: dependencies of static objects may still point into it at exit.
VersionTable& table() {
    static VersionTable* const pool = new VersionTable;
    return *pool;
}

}  // namespace

const Version* pooledVersion(const char* text, size_t length) { return table().find(text, length); }
