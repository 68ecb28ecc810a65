/*
 * Splits a path into two interned strings and packs the directory's number and the entry's kind
 * into one word, which the accessors take apart again.
 */
#include "PackedFile.h"

#include <cstring>

#include "../common/error.h"
#include "internString.h"

namespace {

// Names of this file and its line in the internal error; they stay fixed from build to build.
const char* const packedFileSourceName = "PackedFile";
const int lineUnpackedMode = 21;

// The index is the stored kind, so directoryKind must match the place of 0x4000.
const int modeOfKind[] = {0, 0x4000, 0xA000};

}  // namespace

static_assert(internedIdLimit <= (1u << 30), "a directory number and a kind share 32 bits");

PackedFile::PackedFile(const char* path, size_t length, int mode) {
    uint32_t kind = 0;
    while (kind < 3 && modeOfKind[kind] != mode) ++kind;
    if (kind == 3) throw internalError(packedFileSourceName, lineUnpackedMode);
    const char* slash = static_cast<const char*>(memrchr(path, '/', length));
    // "/usr/bin/ls" splits at 9 into "/usr/bin/" and "ls"; without a slash the directory is empty.
    const size_t split = slash ? static_cast<size_t>(slash - path) + 1 : 0;
    directoryAndKind = internStringId(path, split) | kind << kindShift;
    base = internStringId(path + split, length - split);
}

const char* PackedFile::directory() const { return internedText(directoryAndKind & ((1u << kindShift) - 1)); }

const char* PackedFile::baseName() const { return internedText(base); }

int PackedFile::mode() const { return modeOfKind[directoryAndKind >> kindShift]; }

// The directory kept its slash, so joining needs none.
std::string PackedFile::path() const { return std::string(directory()) + baseName(); }
