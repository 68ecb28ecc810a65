#ifndef VN_PACKAGES_PACKEDFILE_H
#define VN_PACKAGES_PACKEDFILE_H

#include <cstddef>
#include <cstdint>
#include <string>

// One file of a package's file list in 8 bytes: the pooled numbers of its directory (up to and
// including the last '/') and base name, and whether it is a plain file, a directory or a
// symbolic link. A repository's file lists run to millions of entries without a digest or any
// other text, and a package keeps them in one block of these rather than an object each.
class PackedFile {
public:
    // The modes an entry can have: a plain file, a directory, a symbolic link.
    static bool packs(int mode) { return mode == 0 || mode == 0x4000 || mode == 0xA000; }

    // `mode` one of those packs() takes; any other is an internal error.
    PackedFile(const char* path, size_t length, int mode);

    const char* directory() const;
    const char* baseName() const;
    int mode() const;
    bool isDirectory() const { return (directoryAndKind >> kindShift) == directoryKind; }
    std::string path() const;

private:
    static const unsigned kindShift = 30;
    static const uint32_t directoryKind = 1;
    uint32_t directoryAndKind;
    uint32_t base;
};

#endif
