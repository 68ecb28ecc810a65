#include "VersionPool.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "internString.h"

namespace {

// Indexed by the name pool's number of the text: equal texts have one number, and the pool
// keeps the text itself. Numbers are handed out densely, so arrays serve as the table: in
// chunks, made as numbers of versions fall into them, since names and the parts of file paths
// take numbers of the same pool.
class VersionTable {
public:
    const Version* find(const char* text, size_t length) {
        const uint32_t id = internStringId(text, length);
        std::lock_guard<std::mutex> hold(lock);
        const size_t c = id / chunkSize;
        if (c >= chunks.size()) chunks.resize(c + 1);
        if (!chunks[c]) chunks[c].reset(new const Version*[chunkSize]());
        const Version*& slot = chunks[c][id % chunkSize];
        // Read before anything is kept: a text that does not read maps to nothing.
        if (!slot) slot = new Version(std::string(text, length));
        return slot;
    }

private:
    static const size_t chunkSize = 4096;
    std::mutex lock;
    std::vector<std::unique_ptr<const Version*[]>> chunks;
};

// Never destroyed: dependencies of static objects may still point into it at exit.
VersionTable& table() {
    static VersionTable* const pool = new VersionTable;
    return *pool;
}

}  // namespace

const Version* pooledVersion(const char* text, size_t length) { return table().find(text, length); }
