#ifndef VN_PACKAGES_FILEPROVIDESINDEX_H
#define VN_PACKAGES_FILEPROVIDESINDEX_H

#include <cstdint>
#include <utility>
#include <vector>

class Package;

// The file provides of the pool by path. A pool read with its repositories' file lists has
// millions of them, most packed entries without an object of their own (Package::addFileProvides):
// an entry here names the package and the place among its provides, and what it provides is
// asked from the package when needed. Entries are added in one pass and grouped by path once
// at its end (seal), each group in the order its entries came.
class FileProvidesIndex {
public:
    struct Entry {
        // Pooled: paths compare by the addresses of their parts.
        const char* directory;
        const char* baseName;
        // The package whose provides list the file, and where (Package::getProvide).
        Package* holder;
        uint32_t provide;
    };
    typedef const Entry* const_iterator;

    void clear();
    void add(const char* directory, const char* baseName, Package* holder, uint32_t provide) {
        entries.push_back({directory, baseName, holder, provide});
    }
    void seal();
    // The entries of the path in the order they were added; none before the seal.
    std::pair<const_iterator, const_iterator> find(const char* directory, const char* baseName) const;

private:
    static uint32_t hash(const char* directory, const char* baseName);
    // The group of the path in `slots`, or the free slot where it goes.
    uint32_t& slotOf(const char* directory, const char* baseName, const std::vector<uint32_t>& firstOfGroup);

    // Grouped by path once sealed.
    std::vector<Entry> entries;
    // Group g holds entries[groupStart[g]] up to entries[groupStart[g + 1]].
    std::vector<uint32_t> groupStart;
    // Open addressing by path: group + 1, 0 for a free slot; a power of two in size.
    std::vector<uint32_t> slots;
};

#endif
