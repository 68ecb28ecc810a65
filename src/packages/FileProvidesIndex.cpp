/*
 * Groups a flat list of file entries by path and answers a look-up with one contiguous range of
 * them. Entries are appended first; seal() then numbers the paths through a hash table and
 * reorders the entries, and find() probes that same table. An entry added after a seal belongs to
 * no group until the next seal, which rebuilds the table.
 */
#include "FileProvidesIndex.h"

#include <cstddef>

void FileProvidesIndex::clear() {
    entries.clear();
    groupStart.clear();
    slots.clear();
}

uint32_t FileProvidesIndex::hash(const char* directory, const char* baseName) {
    // Equal pooled parts have equal addresses, so the addresses are mixed and no characters are
    // read.
    const uint64_t mixed = (reinterpret_cast<uintptr_t>(directory) * 0x9E3779B97F4A7C15ull) ^
                           (reinterpret_cast<uintptr_t>(baseName) * 0xC2B2AE3D27D4EB4Full);
    return static_cast<uint32_t>(mixed >> 32) ^ static_cast<uint32_t>(mixed);
}

uint32_t& FileProvidesIndex::slotOf(const char* directory, const char* baseName,
                                    const std::vector<uint32_t>& firstOfGroup) {
    const uint32_t mask = static_cast<uint32_t>(slots.size() - 1);
    for (uint32_t s = hash(directory, baseName) & mask;; s = (s + 1) & mask) {
        if (slots[s] == 0) return slots[s];
        // While seal() numbers the groups, entries still lie in arrival order, so a group is known
        // by the index of its first entry.
        const Entry& first = entries[firstOfGroup[slots[s] - 1]];
        if (first.baseName == baseName && first.directory == directory) return slots[s];
    }
}

// Groups are numbered as their paths first come; a counting sort by group then keeps each
// group's entries in the order they were added.
void FileProvidesIndex::seal() {
    groupStart.clear();
    slots.clear();
    // At least two slots per entry, so a probe meets a free slot and ends: 10 entries give 32
    // slots.
    size_t size = 16;
    while (size < 2 * entries.size()) size *= 2;
    slots.assign(size, 0);

    std::vector<uint32_t> groupOf(entries.size());
    std::vector<uint32_t> firstOfGroup;
    for (size_t i = 0; i < entries.size(); ++i) {
        uint32_t& slot = slotOf(entries[i].directory, entries[i].baseName, firstOfGroup);
        if (slot == 0) {
            firstOfGroup.push_back(static_cast<uint32_t>(i));
            slot = static_cast<uint32_t>(firstOfGroup.size());
        }
        groupOf[i] = slot - 1;
    }

    groupStart.assign(firstOfGroup.size() + 1, 0);
    // Counts go one place up so that the running sum gives starts: groups 0, 1, 0 count to {0, 2,
    // 1} and sum to {0, 2, 3}.
    for (uint32_t g : groupOf) ++groupStart[g + 1];
    for (size_t g = 1; g < groupStart.size(); ++g) groupStart[g] += groupStart[g - 1];
    std::vector<uint32_t> next(groupStart.begin(), groupStart.end() - 1);
    std::vector<Entry> grouped(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) grouped[next[groupOf[i]]++] = entries[i];
    entries.swap(grouped);
}

std::pair<FileProvidesIndex::const_iterator, FileProvidesIndex::const_iterator> FileProvidesIndex::find(
    const char* directory, const char* baseName) const {
    // Without a table the mask below would wrap to all ones and the probe would read outside it.
    if (slots.empty()) return {nullptr, nullptr};
    const uint32_t mask = static_cast<uint32_t>(slots.size() - 1);
    for (uint32_t s = hash(directory, baseName) & mask; slots[s] != 0; s = (s + 1) & mask) {
        const uint32_t g = slots[s] - 1;
        const Entry& first = entries[groupStart[g]];
        if (first.baseName == baseName && first.directory == directory)
            return {entries.data() + groupStart[g], entries.data() + groupStart[g + 1]};
    }
    return {nullptr, nullptr};
}
