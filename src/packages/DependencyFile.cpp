#include "DependencyFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "../common/Log.h"
#include "../common/error.h"
#include "ObjectBlocks.h"
#include "RpmLibrary.h"
#include "internString.h"

namespace {

// Names of this file and its lines in internal errors; they stay fixed from build to build.
const char* const dependencyFileSourceName = "DependencyFile";
const int lineWrongSize = 177;

const uint32_t recordsPerBlock = 16384;

class DigestPool {
public:
    void* take() {
        std::lock_guard<std::mutex> hold(lock);
        if (left == 0) {
            blocks.emplace_back(new DependencyFile::md5rep_t[recordsPerBlock]);
            next = blocks.back().get();
            std::memset(static_cast<void*>(next), 0, recordsPerBlock * sizeof *next);
            left = recordsPerBlock;
        }
        --left;
        return next++;
    }

private:
    std::mutex lock;
    // Kept listed so that leak checkers see every block as reachable.
    std::vector<std::unique_ptr<DependencyFile::md5rep_t[]>> blocks;
    DependencyFile::md5rep_t* next = nullptr;
    uint32_t left = 0;
};

// Never destroyed: records stay valid through static destruction.
DigestPool& digestPool() {
    static DigestPool* const instance = new DigestPool;
    return *instance;
}

// Consecutive slots of the blocks of ObjectBlocks::nextBlock, not zeroed: the constructor fills
// every field. A deleted object keeps its slot (operator delete does nothing).
class ObjectPool {
public:
    void* take() {
        std::lock_guard<std::mutex> hold(lock);
        if (left == 0) {
            std::size_t bytes = 0;
            void* block = ObjectBlocks::nextBlock(blocks.size(), bytes);
            blocks.push_back(block);
            next = static_cast<char*>(block);
            left = static_cast<uint32_t>(bytes / sizeof(DependencyFile));
        }
        --left;
        void* out = next;
        next += sizeof(DependencyFile);
        return out;
    }

private:
    std::mutex lock;
    // Kept listed so that leak checkers see every block as reachable.
    std::vector<void*> blocks;
    char* next = nullptr;
    uint32_t left = 0;
};

ObjectPool& objectPool() {
    static ObjectPool* const instance = new ObjectPool;
    return *instance;
}

uint32_t rotateRight(uint32_t value, unsigned bits) { return (value >> bits) | (value << (32 - bits)); }

uint32_t addressBits(const char* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

static_assert(sizeof(DependencyFile::md5rep_t) == 16, "a digest record is 16 raw bytes");

void* DependencyFile::md5rep_t::operator new(std::size_t size) {
    if (size != sizeof(md5rep_t)) throw internalError("md5rep", 8);
    return digestPool().take();
}

// Standard output is the run's report (in XML mode a document that scripts parse): the line
// is a trace of the log.
void DependencyFile::md5rep_t::operator delete(void*) {
    Log(3) << "void DependencyFile::md5rep_t::operator delete \n";
}

void* DependencyFile::operator new(std::size_t size) {
    if (size != sizeof(DependencyFile)) throw internalError(dependencyFileSourceName, lineWrongSize);
    return objectPool().take();
}

void DependencyFile::operator delete(void*) {}

DependencyFile::DependencyFile(const std::string& path, int mode, const std::string& digestText, Package* master)
    : Dependency(master, Kind::file),
      mode(0),
      directory(internString("")),
      baseName(directory),
      digest(nullptr),
      text(directory) {
    setPath(path);
    setMode(mode);
    setMd5(digestText);
}

DependencyFile::~DependencyFile() = default;

// A pool holds hundreds of thousands of these: the first field shares the word of the base's kind.
static_assert(sizeof(void*) != 8 || sizeof(DependencyFile) == 64, "no padding in a DependencyFile");

void DependencyFile::setPath(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        directory = internString("");
        baseName = internString(path.c_str());
    } else {
        directory = internString(path.substr(0, slash + 1).c_str());
        baseName = internString(path.c_str() + slash + 1);
    }
}

void DependencyFile::setMode(int m) { mode = m; }

void DependencyFile::setMd5(const std::string& digestText) {
    if (digestText.empty()) return;
    if (!isRegularFile()) {
        text = internString(digestText.c_str());
        return;
    }
    md5rep_t* record = new md5rep_t;
    try {
        parseMd5Text(*record, digestText.c_str());
    } catch (...) {
        delete record;
        throw;
    }
    digest = record;
}

std::string DependencyFile::getMd5String() const { return digest ? md5Text(*digest) : std::string(text); }

bool DependencyFile::isRegularFile() const {
    return RpmLibrary::get().fiWhatis(static_cast<rpm_mode_t>(mode & 0xffff)) == REG;
}

bool DependencyFile::isDirectory() const {
    return RpmLibrary::get().fiWhatis(static_cast<rpm_mode_t>(mode & 0xffff)) == XDIR;
}

std::string DependencyFile::getName() const { return std::string(directory) + baseName; }

bool DependencyFile::matches(const Dependency* other) const {
    const DependencyFile* b = asFile(other);
    return b && b->directory == directory && b->baseName == baseName;
}

uint32_t DependencyFile::hash() const {
    return rotateRight(addressBits(baseName), 13) * 3u + rotateRight(addressBits(directory), 11) * 5u;
}

bool DependencyFile::sameKey(const Dependency* other) const { return matches(other); }

bool DependencyFile::equals(const Dependency* other) const { return matches(other); }

Dependency* DependencyFile::clone() const {
    return new DependencyFile(std::string(directory) + baseName, 12345, "", master);
}

std::ostream& DependencyFile::print(std::ostream& out) const { return out << directory << baseName; }

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    const unsigned code = static_cast<unsigned char>(c);
    // The code in hexadecimal goes with the error: standard error is no place of its own for it.
    const char digits[] = "0123456789abcdef";
    throw error(3, 1, 1, 3) << "MD5 string contains non-hex symbol: " << c << " (" << code << ", 0x"
                            << digits[code >> 4] << digits[code & 15] << ")";
}

void parseMd5Text(DependencyFile::md5rep_t& digest, const char* text) {
    const size_t length = text ? std::strlen(text) : 0;
    DependencyFile::md5rep_t parsed;
    if (length == 0) {
        std::memset(parsed.digest, 0, sizeof parsed.digest);
    } else if (length == 32 || length == 64) {
        for (int i = 0; i < 16; ++i)
            parsed.digest[i] = static_cast<unsigned char>(hexDigitValue(text[2 * i]) * 16 + hexDigitValue(text[2 * i + 1]));
    } else {
        throw error(3, 1, 1, 3) << "MD5 string size is not 32- " << length << " " << text;
    }
    digest = parsed;
}

std::string md5Text(const DependencyFile::md5rep_t& digest) {
    static const char hex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = hex[digest.digest[i] >> 4];
        out[2 * i + 1] = hex[digest.digest[i] & 0xf];
    }
    return out;
}
