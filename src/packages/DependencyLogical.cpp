#include "DependencyLogical.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <sstream>

#include "../common/Log.h"
#include "../common/error.h"
#include "Package.h"
#include "ObjectBlocks.h"
#include "VersionPool.h"
#include "internString.h"

namespace {

// Names of this file and its lines in internal errors; they stay fixed from build to build.
const char* const dependencyLogicalSourceName = "DependencyLogical";
const int lineEmptyText = 27;
const int lineNameCopy = 116;
const int lineNoRelation = 282;

bool isOperatorChar(char c) { return c == '<' || c == '=' || c == '>'; }

bool inEqual(int relation) { return relation == 1 || relation == 3 || relation == 4; }
bool inLess(int relation) { return relation == 2 || relation == 3; }
bool inGreater(int relation) { return relation == 4 || relation == 5; }

uint32_t rotateBitsRight(uint32_t value, unsigned bits) { return (value >> bits) | (value << (32 - bits)); }

int relationOf(const char* op, size_t length) {
    if (length == 1) {
        switch (op[0]) {
            case '=': return 1;
            case '<': return 2;
            default: return 5;
        }
    }
    // "<>" and "=<" are no real operators but occur; they read as the nearest real one.
    if (op[0] == '<') return 3;
    if (op[0] == '>') return 4;
    return 1;
}

// The pooled "": every dependency starts with it, and a look-up in the pool per dependency
// would cost more than the rest of a short one's parse.
const char* emptyName() {
    static const char* const empty = internString("");
    return empty;
}

// Never destroyed: dependencies may still be deleted during static destruction.
ObjectBlocks& logicalBlocks() {
    static ObjectBlocks* const blocks = new ObjectBlocks(sizeof(DependencyLogical), alignof(DependencyLogical));
    return *blocks;
}

}  // namespace

DependencyLogical::DependencyLogical(const std::string& text, Package* master)
    : Dependency(master, Kind::logical), relation(REL_NONE), version(nullptr), name(emptyName()) {
    if (text.empty()) {
        std::ostringstream who;
        who << static_cast<const void*>(this->master) << " ";
        this->master->print(who);
        Log(0) << "Error: empty data for dependency of package " << who.str() << "\n";
        throw internalError(dependencyLogicalSourceName, lineEmptyText);
    }
    parse(text.c_str());
}

DependencyLogical::DependencyLogical(Package* master, const char* name, int relation)
    : Dependency(master, Kind::logical), relation(relation), version(nullptr), name(name) {}

DependencyLogical::~DependencyLogical() = default;

void* DependencyLogical::operator new(std::size_t size) {
    return size == sizeof(DependencyLogical) ? logicalBlocks().take() : ::operator new(size);
}

void DependencyLogical::operator delete(void* object, std::size_t size) {
    if (size == sizeof(DependencyLogical))
        logicalBlocks().give(object);
    else
        ::operator delete(object);
}

// A pool holds hundreds of thousands of these: the first field shares the word of the base's kind.
static_assert(sizeof(void*) != 8 || sizeof(DependencyLogical) == 48, "no padding in a DependencyLogical");

void DependencyLogical::parse(const char* text) {
    // Read in place: a pool parses hundreds of thousands of these, and copies of the text and
    // its parts would cost more than the reading.
    const char* const s = text ? text : "";
    const char* const blank = std::strrchr(s, ' ');
    // Positions below count from 0; the first character always belongs to the name.
    const size_t lastBlank = blank ? static_cast<size_t>(blank - s) : 0;
    size_t opEnd = 0;
    size_t opStart = 0;
    bool bare = lastBlank < 1;
    if (!bare) {
        opEnd = lastBlank - 1;
        while (opEnd > 0 && s[opEnd] == ' ') --opEnd;
        bare = opEnd == 0 || !isOperatorChar(s[opEnd]);
    }
    if (!bare) {
        size_t blankBefore = opEnd - 1;
        while (blankBefore >= 1 && s[blankBefore] != ' ') --blankBefore;
        // An operator glued to the name ("foo>= 1") has no reading of its own: bare name.
        bare = blankBefore < 1;
        opStart = blankBefore + 1;
    }

    if (bare) {
        name = internString(s);
        version = nullptr;
        relation = REL_NONE;
        return;
    }

    size_t nameEnd = opStart - 1;
    while (nameEnd > 0 && s[nameEnd] == ' ') --nameEnd;
    const size_t nameLength = nameEnd + 1;
    char shortName[128];
    if (nameLength < sizeof shortName) {
        std::memcpy(shortName, s, nameLength);
        shortName[nameLength] = '\0';
        name = internString(shortName);
    } else {
        try {
            name = internString(std::string(s, nameLength).c_str());
        } catch (const std::bad_alloc&) {
            throw internalError(dependencyLogicalSourceName, lineNameCopy);
        }
    }

    version = nullptr;
    relation = REL_NONE;
    const char* const versionText = s + lastBlank + 1;
    version = pooledVersion(versionText, std::strlen(versionText));
    relation = relationOf(s + opStart, opEnd + 1 - opStart);
}

const char* DependencyLogical::relationText() const {
    switch (relation) {
        case REL_NONE: throw internalError(dependencyLogicalSourceName, lineNoRelation);
        case REL_EQ: return " = ";
        case REL_LT: return " < ";
        case REL_LE: return " <= ";
        case REL_GE: return " >= ";
        case REL_GT: return " > ";
        default: return "";
    }
}

std::string DependencyLogical::getName() const { return name; }

bool DependencyLogical::matches(const Dependency* other) const {
    const DependencyLogical* b = asLogical(other);
    if (!b || b->name != name) return false;
    if ((relation == REL_NONE && b->relation == REL_NONE) || !version || !b->version) return true;

    const Version& va = *version;
    const Version& vb = *b->version;
    int sense;
    if (va.hasEpoch() && vb.hasEpoch())
        sense = va.compareEpoch(vb);
    else if (va.hasEpoch() && va.getEpoch() != 0)
        sense = 1;
    else if (vb.hasEpoch() && vb.getEpoch() != 0)
        sense = -1;
    else
        sense = 0;

    if (sense == 0) {
        sense = va.compareVersion(vb);
        // A missing release on either side leaves the versions equal: "foo = 2" is 2-anything.
        if (sense == 0 && !va.getRelease().empty() && !vb.getRelease().empty()) sense = va.compareRelease(vb);
    }

    if (sense < 0) return inGreater(relation) || inLess(b->relation);
    if (sense > 0) return inLess(relation) || inGreater(b->relation);
    return (inEqual(relation) && inEqual(b->relation)) || (inLess(relation) && inLess(b->relation)) ||
           (inGreater(relation) && inGreater(b->relation));
}

uint32_t DependencyLogical::hash() const {
    return rotateBitsRight(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)), 11) * 5u;
}

bool DependencyLogical::sameKey(const Dependency* other) const {
    const DependencyLogical* b = asLogical(other);
    return b && b->name == name;
}

bool DependencyLogical::equals(const Dependency* other) const {
    const DependencyLogical* b = asLogical(other);
    if (!b || b->name != name || b->relation != relation) return false;
    if (!version || !b->version) return !version && !b->version;
    return version->compare(*b->version) == 0;
}

Dependency* DependencyLogical::clone() const {
    DependencyLogical* copy = new DependencyLogical(master, name, relation);
    // Pooled versions never change: the copy shares the original's.
    copy->version = version;
    return copy;
}

std::ostream& DependencyLogical::print(std::ostream& out) const {
    out << name;
    if (version) out << relationText() << version->toString();
    return out;
}
