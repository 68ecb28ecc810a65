#ifndef VN_PACKAGES_VERSION_H
#define VN_PACKAGES_VERSION_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

// A version value, [epoch:]version[-release], ordered by the rpm 4.4 rules.
//
// The comparison is virtual down to the segment rule: compare() asks the three part
// comparisons, and those ask compareStrings(), all through the virtual table. A derived class
// replaces compare() for a whole other rule (Debian), or only compareStrings() to change how
// every part is ordered. Parsing and printing are not virtual.
//
// Every comparison gives <0 when this value (or a) is older, 0 when equal, >0 when newer.
class Version {
public:
    explicit Version(const std::string& text);
    Version(const Version& other) = default;
    Version& operator=(const Version& other);
    virtual ~Version() = default;

    // Every package has its version: the objects come from blocks of their own (ObjectBlocks),
    // one set of blocks per subclass size.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size);
    // In storage of the caller's.
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    virtual int compareEpoch(const Version& other) const;
    virtual int compareVersion(const Version& other) const;
    virtual int compareRelease(const Version& other) const;
    virtual int compare(const Version& other) const;
    virtual int compareStrings(const char* a, const char* b) const;

    // Reads [epoch:]version[-release] into this value. Parts the text does not carry (epoch,
    // release) keep their values, so re-reading in place only replaces what the text says.
    // Returns -1 when the text ends in '-' (release left as it was), else 0. An empty text or
    // an empty part before the last '-' raises "err_empty_version" and changes nothing.
    int parse(const char* text);
    // A null or empty text leaves the release alone and gives -1.
    int setRelease(const char* text);
    // The epoch of a package header, which carries it apart from the version text; marked
    // present, also when 0.
    void setEpoch(uint32_t value) {
        epoch = value;
        has_epoch = true;
        fieldsChanged();
    }

    // [epoch:]version; an empty version reads "no_versioning_data".
    std::string getVersionString() const;
    // getVersionString() and "-release" when there is a release.
    std::string toString() const;

    // The only relational operators; each goes through the virtual compare().
    bool operator==(const Version& other) const { return compare(other) == 0; }
    bool operator<(const Version& other) const { return compare(other) < 0; }
    bool operator>(const Version& other) const { return compare(other) > 0; }

    uint32_t getEpoch() const { return epoch; }
    bool hasEpoch() const { return has_epoch; }
    // Copies: the parts are kept in buffers of the value's own (see Part).
    std::string getVersion() const { return version.str(); }
    std::string getRelease() const { return release.str(); }

protected:
    // One part of the text, NUL-ended. Parts of the usual lengths are kept inside the value:
    // making, copying and dropping a version then costs no allocation, and versions are made
    // by the hundred thousand when package lists load.
    class Part {
    public:
        Part() : text(local), length(0) { local[0] = '\0'; }
        Part(const char* from, size_t size) { place(from, size); }
        // `readable`: how many bytes from `from` on may be read (at least `size`). A short part
        // whose source holds sixteen (or eight) readable bytes is copied as one block of them.
        Part(const char* from, size_t size, size_t readable) {
            if (size < 16 && readable >= 16) {
                std::memcpy(local, from, 16);
            } else if (size < 8 && readable >= 8) {
                std::memcpy(local, from, 8);
            } else {
                place(from, size);
                return;
            }
            local[size] = '\0';
            text = local;
            length = static_cast<uint32_t>(size);
        }
        Part(const Part& other) { place(other.text, other.length); }
        Part& operator=(const Part& other) { return assign(other.text, other.length); }
        Part& operator=(const char* from) { return assign(from, std::strlen(from)); }
        ~Part() { freeHeap(); }

        // `from` may lie in this part.
        Part& assign(const char* from, size_t size);

        const char* data() const { return text; }
        const char* c_str() const { return text; }
        size_t size() const { return length; }
        bool empty() const { return length == 0; }
        std::string str() const { return std::string(text, length); }

    private:
        // Into a buffer that does not hold `from`.
        void place(const char* from, size_t size) {
            text = size < sizeof local ? local : new char[size + 1];
            copyBytes(text, from, size);
            text[size] = '\0';
            length = static_cast<uint32_t>(size);
        }
        void freeHeap() {
            if (text != local) delete[] text;
        }
        // The short copies of version texts, inline: a few moves of whole words, which read
        // and write only the `size` bytes.
        static void copyBytes(char* to, const char* from, size_t size) {
            if (size >= 8) {
                if (size > 16) {
                    std::memcpy(to, from, size);
                    return;
                }
                uint64_t head, tail;
                std::memcpy(&head, from, 8);
                std::memcpy(&tail, from + size - 8, 8);
                std::memcpy(to, &head, 8);
                std::memcpy(to + size - 8, &tail, 8);
            } else if (size >= 4) {
                uint32_t head, tail;
                std::memcpy(&head, from, 4);
                std::memcpy(&tail, from + size - 4, 4);
                std::memcpy(to, &head, 4);
                std::memcpy(to + size - 4, &tail, 4);
            } else {
                for (size_t i = 0; i < size; ++i) to[i] = from[i];
            }
        }

        char* text;
        // The length in 32 bits and a buffer of 20 bytes: a version takes 16 bytes less than
        // with a size_t and 24 bytes. No version text comes near 4 GB (a package list's line
        // is at most 1 MiB).
        uint32_t length;
        char local[20];
    };

    // No epoch, empty version and release, for a derived class that reads the text itself.
    Version() : epoch(0), has_epoch(false) {}
    // The parts as a derived class has cut them from its text: each part is made once, in
    // place, rather than made empty and then filled.
    // `readable`: how many bytes of the text may be read from `versionText` on (see Part).
    Version(uint32_t epochValue, bool hasEpoch, const char* versionText, size_t versionLength,
            const char* releaseText, size_t releaseLength, size_t readable)
        : epoch(epochValue),
          has_epoch(hasEpoch),
          version(versionText, versionLength, readable),
          release(releaseText, releaseLength,
                  releaseLength ? readable - static_cast<size_t>(releaseText - versionText) : 0) {}

    // Called after every change of the fields (not by the constructor, where a derived class
    // is not made yet): a derived class that keeps something made of them makes it anew.
    virtual void fieldsChanged() {}

    uint32_t epoch;
    bool has_epoch;
    Part version;
    Part release;
};

std::ostream& operator<<(std::ostream& out, const Version& v);

// The order above is not strict for a few pairs: when equal segments are followed only by
// separators that differ ("a+" and "a_", "1.0." and "1.0.a"), each side is older than the
// other. std::sort with operator< may then run past the range. Every sort of versions goes
// through sortVersions: a pair counts as "less" only when the reverse is not also "less",
// and a stable merge sort never leaves the range whatever the order answers.
bool versionSortLess(const Version& a, const Version& b);

// Oldest first. `key` maps an element to the const Version& it is sorted by.
template <class It, class Key>
void sortVersions(It first, It last, Key key) {
    std::stable_sort(first, last, [&key](const auto& x, const auto& y) {
        return versionSortLess(key(x), key(y));
    });
}

// Oldest first, for ranges of Version values.
template <class It>
void sortVersions(It first, It last) {
    sortVersions(first, last, [](const Version& v) -> const Version& { return v; });
}

#endif
