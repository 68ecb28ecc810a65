#include "VersionPool.h"

#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "internString.h"

namespace {

struct TextHash {
    size_t operator()(std::string_view text) const {
        uint32_t h = 0;
        for (char c : text) h = 5 * h + static_cast<uint32_t>(static_cast<signed char>(c));
        return h;
    }
};

class VersionTable {
public:
    const Version* find(const char* text, size_t length) {
        std::lock_guard<std::mutex> hold(lock);
        const std::string_view key(text, length);
        auto found = versions.find(key);
        if (found != versions.end()) return found->second;
        // Read before anything is kept: a text that does not read pools nothing.
        const Version* made = new Version(std::string(text, length));
        char* copy = poolAllocate(static_cast<unsigned>(length + 1));
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        versions.emplace(std::string_view(copy, length), made);
        return made;
    }

private:
    std::mutex lock;
    // Keys point into the name pool's storage, which is never freed either.
    std::unordered_map<std::string_view, const Version*, TextHash> versions;
};

// Never destroyed: dependencies of static objects may still point into it at exit.
VersionTable& table() {
    static VersionTable* const pool = new VersionTable;
    return *pool;
}

}  // namespace

const Version* pooledVersion(const char* text, size_t length) { return table().find(text, length); }
