#include "VersionPool.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "internString.h"

namespace {

// Keyed by the name pool's number of the text: equal texts have one number, and the pool keeps
// the text itself.
class VersionTable {
public:
    const Version* find(const char* text, size_t length) {
        const uint32_t id = internStringId(text, length);
        std::lock_guard<std::mutex> hold(lock);
        auto found = versions.find(id);
        if (found != versions.end()) return found->second;
        // Read before anything is kept: a text that does not read maps to nothing.
        const Version* made = new Version(std::string(text, length));
        versions.emplace(id, made);
        return made;
    }

private:
    std::mutex lock;
    std::unordered_map<uint32_t, const Version*> versions;
};

// Never destroyed: dependencies of static objects may still point into it at exit.
VersionTable& table() {
    static VersionTable* const pool = new VersionTable;
    return *pool;
}

}  // namespace

const Version* pooledVersion(const char* text, size_t length) { return table().find(text, length); }
