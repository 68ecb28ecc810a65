#include "DebVersion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "../common/Messages.h"
#include "../common/error.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The weight of a character in dpkg's order. dpkg reads the text through plain (signed) char,
// so bytes of 128 and above weigh less than '+' or '.'; kept so the orders agree.
int weight(char c) {
    if (isDigit(c) || c == '\0') return 0;
    if (isLetter(c)) return c;
    if (c == '~') return -1;
    return static_cast<signed char>(c) + 256;
}

int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

error noPartComparison() { return error(3, 1, 1, 3) << Messages::getMessage("err_no_debpartver"); }

// A triple whose texts point into a version text that the split has cut with NULs.
struct TripleView {
    unsigned long epoch = 0;
    const char* upstream = "";
    const char* revision = "";
};

// dpkg's parse, in place: the parts are NUL-ended pieces of the text.
const char* splitInPlace(char* text, TripleView& out) {
    if (!*text) return "version string is empty";
    while (isBlank(*text)) ++text;
    char* end = text;
    while (*end && !isBlank(*end)) ++end;
    for (const char* p = end; *p; ++p)
        if (!isBlank(*p)) return "version string has embedded spaces";
    // Trailing blanks end the version, as dpkg itself ends it there.
    *end = '\0';

    TripleView t;
    if (char* colon = std::strchr(text, ':')) {
        char* stop = nullptr;
        t.epoch = std::strtoul(text, &stop, 10);
        if (stop != colon) return "epoch in version is not number";
        if (!colon[1]) return "nothing after colon in version number";
        text = colon + 1;
    }
    if (char* hyphen = std::strrchr(text, '-')) {
        *hyphen = '\0';
        t.revision = hyphen + 1;
    }
    t.upstream = text;
    out = t;
    return nullptr;
}

}  // namespace

namespace {

enum : unsigned char { cutClass = 1, colonClass = 2, hyphenClass = 4 };

// The bytes that move dpkg's cuts: blanks and NUL end or break a text, a colon may end an
// epoch, a hyphen a version.
struct ByteClasses {
    ByteClasses() {
        for (unsigned char& c : of) c = 0;
        of[static_cast<unsigned char>(' ')] = of[static_cast<unsigned char>('\t')] = of[0] = cutClass;
        of[static_cast<unsigned char>(':')] = colonClass;
        of[static_cast<unsigned char>('-')] = hyphenClass;
    }
    unsigned char of[256];
};

const ByteClasses& byteClasses() {
    static const ByteClasses classes;
    return classes;
}

}  // namespace

namespace {

// Eight bytes at a time: a word's bytes in text order (little-endian load), and masks with
// the top bit of each byte that matches. The masks are exact (no carry crosses a byte), so
// the first and the last match are the lowest and the highest bit set.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte of a text is the lowest of a word");
constexpr uint64_t ones = 0x0101010101010101ull;
constexpr uint64_t highs = 0x8080808080808080ull;

uint64_t loadWord(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// A text shorter than a word, padded with a byte that matches nothing. Built in a register
// from loads that overlap (the bytes they share are the same bytes of the text, so OR keeps
// them): no loop whose length varies from text to text, and no short copy into memory read
// back as a word, which would stall the load.
uint64_t loadShortWord(const char* p, size_t length) {
    uint64_t word;
    if (length >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + length - 4, 4);
        word = head | (static_cast<uint64_t>(tail) << (8 * (length - 4)));
    } else {
        const auto byte = [p](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i); };
        word = byte(0) | byte(length / 2) | byte(length - 1);
    }
    return word | ((ones * 'a') & (~0ull << (8 * length)));
}

uint64_t equalBytes(uint64_t word, unsigned char c) {
    const uint64_t x = word ^ (ones * c);
    return ~(((x & ~highs) + ~highs) | x) & highs;
}

// A mask of top bits of bytes as one bit per byte, the first byte lowest.
uint64_t byteBits(uint64_t mask) { return ((mask >> 7) * 0x0102040810204080ull) >> 56; }

// Bytes of 0x20 and below: the blanks, NUL and the other control bytes.
uint64_t lowBytes(uint64_t word) { return ~(((word & ~highs) + ones * (0x7f - 0x20)) | word) & highs; }

}  // namespace

// The usual shape: no blank or NUL; either no colon at all, or an epoch of one to nine digits
// before the first colon, ahead of the last hyphen, with a version after it; not ending in a
// hyphen. Version::parse gives then epoch, version and release as cut here, and toString()
// reads back as the same parts (the digits may have zeros in front, which neither reading
// keeps). Any byte below '!' sends the text the long way (which reads every text right): the
// look for blanks and NUL is then one test per word.
[[gnu::always_inline]] inline DebVersion::Shape DebVersion::shapeOf(const char* s, size_t n, size_t readable) {
    Shape shape;
    // One bit per byte of the text, in text order, for the hyphens and the colons; built
    // without a branch on what a word holds: where the marks fall differs from text to text,
    // and a guess that fails costs more than the few operations. A text longer than the masks
    // hold goes the long way.
    if (n == 0 || n > 64) return shape;
    uint64_t hyphenBits = 0;
    uint64_t colonBits = 0;
    uint64_t lows = 0;
    // The word at `at`. The last word of a longer text ends at the text's end and overlaps
    // the one before: its bytes read again set the same bits again.
    auto look = [&](uint64_t word, size_t at) {
        lows |= lowBytes(word);
        hyphenBits |= byteBits(equalBytes(word, '-')) << at;
        colonBits |= byteBits(equalBytes(word, ':')) << at;
    };
#ifdef __SSE2__
    // Sixteen bytes at a time where sixteen may be read: the text's own buffer holds them.
    if (n >= 16 || readable >= 16) {
        auto look16 = [&](const char* p, size_t at) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto bits = [](__m128i m) { return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m))); };
            hyphenBits |= bits(_mm_cmpeq_epi8(x, _mm_set1_epi8('-'))) << at;
            colonBits |= bits(_mm_cmpeq_epi8(x, _mm_set1_epi8(':'))) << at;
            // A byte of 0x21 and above is its own maximum with 0x21.
            lows |= (~bits(_mm_cmpeq_epi8(_mm_max_epu8(x, _mm_set1_epi8(0x21)), x)) & 0xffff) << at;
        };
        if (n <= 16) {
            look16(s, 0);
            // The bytes past the text's end mark nothing.
            const uint64_t inText = (1ull << n) - 1;
            hyphenBits &= inText;
            colonBits &= inText;
            lows &= inText;
        } else {
            for (size_t at = 0; at + 16 < n; at += 16) look16(s + at, at);
            look16(s + n - 16, n - 16);
        }
    } else
#endif
    if (n < 8) {
        look(loadShortWord(s, n), 0);
    } else {
        for (size_t at = 0; at + 8 < n; at += 8) look(loadWord(s + at), at);
        look(loadWord(s + n - 8), n - 8);
    }
    const bool low = lows != 0;
    const size_t lastHyphen = hyphenBits ? static_cast<size_t>(63 - __builtin_clzll(hyphenBits)) : n;
    const size_t firstColon = colonBits ? static_cast<size_t>(__builtin_ctzll(colonBits)) : n;
    if (low || lastHyphen == n - 1) return shape;
    const size_t headEnd = lastHyphen;
    size_t versionAt = 0;
    uint32_t value = 0;
    if (firstColon != n) {
        if (firstColon == 0 || firstColon > 9 || firstColon + 1 >= headEnd) return shape;
        for (size_t i = 0; i < firstColon; ++i) {
            if (s[i] < '0' || s[i] > '9') return shape;
            value = value * 10 + static_cast<uint32_t>(s[i] - '0');
        }
        versionAt = firstColon + 1;
    }
    if (headEnd == versionAt) return shape;
    if (firstColon == n && headEnd == n && n == 9 && std::memcmp(s, "<unknown>", 9) == 0) return shape;
    shape.hasEpoch = firstColon != n;
    shape.epoch = value;
    shape.usual = true;
    shape.versionAt = static_cast<uint32_t>(versionAt);
    shape.headEnd = static_cast<uint32_t>(headEnd);
    if (headEnd != n) {
        shape.releaseAt = static_cast<uint32_t>(headEnd + 1);
        shape.releaseLength = static_cast<uint32_t>(n - headEnd - 1);
    }
    return shape;
}

// A text of the usual shape is cut once, straight into the fields, with its reading as
// places in them: making a version then costs one pass over the text and, for texts that fit
// the strings' own buffers, no allocation.
// A string's buffer holds capacity() + 1 bytes, at least sixteen: all of them may be read.
DebVersion::DebVersion(const std::string& text) : DebVersion(text, text.capacity() + 1) {}

DebVersion::DebVersion(const std::string& text, size_t readable)
    : DebVersion(text, readable, shapeOf(text.data(), text.size(), readable)) {}

DebVersion::DebVersion(const std::string& text, size_t readable, const Shape& shape)
    : Version(shape.epoch, shape.hasEpoch, text.data() + shape.versionAt, shape.headEnd - shape.versionAt,
              text.data() + shape.releaseAt, shape.releaseLength, readable - shape.versionAt) {
    if (!shape.usual) {
        parse(text.c_str());
        return;
    }
    direct = true;
    upstreamLength = shape.headEnd - shape.versionAt;
    revisionAt = 0;
}

// The Version constructor and setters reach this too, after every change of the fields.
void DebVersion::fieldsChanged() {
    // The reading of toString() = [epoch ":"] version ["-" release] lies in the fields when
    // nothing in them moves dpkg's cuts: no blank, no NUL, no colon outside the epoch, no
    // hyphen in the release (the last one is then the release's), a version that is there
    // (an empty one prints "no_versioning_data") and not the blank triple's text.
    direct = false;
    const bool inVersion = release.empty();
    bool plain = !version.empty() && version.size() < UINT32_MAX && release.size() < UINT32_MAX;
    // One look-up per byte: versions are made by the hundred thousand.
    const unsigned char* classes = byteClasses().of;
    enum : unsigned char { cut = cutClass, colon = colonClass, hyphen = hyphenClass };
    const unsigned char stops = has_epoch ? cut : cut | colon;
    size_t lastHyphen = 0;
    for (size_t i = 0; i < version.size(); ++i) {
        const unsigned char c = classes[static_cast<unsigned char>(version.data()[i])];
        if (!c) continue;
        if (c & stops) plain = false;
        if (c & hyphen) lastHyphen = i + 1;
    }
    for (size_t i = 0; i < release.size(); ++i)
        if (classes[static_cast<unsigned char>(release.data()[i])] & (stops | hyphen)) plain = false;
    if (plain && !has_epoch && inVersion && version.size() == 9 && std::memcmp(version.data(), "<unknown>", 9) == 0) plain = false;
    if (plain) {
        direct = true;
        upstreamLength = static_cast<uint32_t>(inVersion && lastHyphen ? lastHyphen - 1 : version.size());
        revisionAt = static_cast<uint32_t>(inVersion ? lastHyphen : 0);
        // `reading` is not looked at; an earlier one may stay.
        return;
    }
    if (!reading) reading.reset(new Reading);
    reading->read(toString());
}

void DebVersion::Reading::read(const char* text, size_t length) {
    longParts.clear();
    shortParts[0] = '\0';
    upstreamAt = 0;
    revisionAt = 0;
    epoch = 0;
    why = nullptr;
    // "<unknown>" is the blank triple.
    static const char unknown[] = "<unknown>";
    if (length == sizeof unknown - 1 && std::memcmp(text, unknown, length) == 0) return;
    char* parts;
    if (length < sizeof shortParts) {
        std::memcpy(shortParts, text, length);
        shortParts[length] = '\0';
        parts = shortParts;
    } else {
        longParts.assign(text, length);
        parts = &longParts[0];
    }
    // The split stops at the first NUL, as it did on the text of a C string.
    TripleView view;
    if (const char* reason = splitInPlace(parts, view)) {
        why = reason;
        longParts.clear();
        shortParts[0] = '\0';
        return;
    }
    epoch = view.epoch;
    upstreamAt = static_cast<uint32_t>(view.upstream - parts);
    // Without a revision, the end of the text: an empty part.
    revisionAt = *view.revision ? static_cast<uint32_t>(view.revision - parts)
                                : static_cast<uint32_t>(std::strlen(view.upstream) + upstreamAt);
}

DebVersion::DebVersion(const DebVersion& other)
    : Version(other),
      direct(other.direct),
      upstreamLength(other.upstreamLength),
      revisionAt(other.revisionAt),
      reading(other.direct ? nullptr : new Reading(*other.reading)) {}

DebVersion& DebVersion::operator=(const DebVersion& other) {
    // The fields' change makes this side's reading anew.
    Version::operator=(other);
    return *this;
}

int DebVersion::compareEpoch(const Version&) const { throw noPartComparison(); }
int DebVersion::compareVersion(const Version&) const { throw noPartComparison(); }
int DebVersion::compareRelease(const Version&) const { throw noPartComparison(); }
int DebVersion::compareStrings(const char*, const char*) const { throw noPartComparison(); }

std::string DebVersion::parseTriple(const std::string& text, Triple& out) {
    std::string copy(text);
    TripleView view;
    if (const char* reason = splitInPlace(&copy[0], view)) return reason;
    out.epoch = view.epoch;
    out.upstream = view.upstream;
    out.revision = view.revision;
    return std::string();
}

namespace {

// dpkg's comparison of two fragments given as ranges; the end of a range reads as NUL.
int compareRanges(const char* a, const char* aEnd, const char* b, const char* bEnd) {
    auto at = [](const char* p, const char* end) { return p < end ? *p : '\0'; };
    while (a < aEnd || b < bEnd) {
        int firstDiff = 0;
        while ((a < aEnd && !isDigit(*a)) || (b < bEnd && !isDigit(*b))) {
            const int wa = weight(at(a, aEnd));
            const int wb = weight(at(b, bEnd));
            if (wa != wb) return wa - wb;
            // Equal weights here mean neither side is at its end.
            ++a;
            ++b;
        }
        while (a < aEnd && *a == '0') ++a;
        while (b < bEnd && *b == '0') ++b;
        while (a < aEnd && b < bEnd && isDigit(*a) && isDigit(*b)) {
            if (!firstDiff) firstDiff = *a - *b;
            ++a;
            ++b;
        }
        if (a < aEnd && isDigit(*a)) return 1;
        if (b < bEnd && isDigit(*b)) return -1;
        if (firstDiff) return firstDiff;
    }
    return 0;
}

}  // namespace

int DebVersion::compareFragments(const char* a, const char* b) {
    return compareRanges(a, a + std::strlen(a), b, b + std::strlen(b));
}

struct DebVersion::View {
    const char* failure = nullptr;
    bool informative = false;
    unsigned long epoch = 0;
    const char* upstream = "";
    const char* upstreamEnd = upstream;
    const char* revision = "";
    const char* revisionEnd = revision;
};

DebVersion::View DebVersion::viewOf(const Reading& r) {
    View v;
    v.failure = r.failure();
    v.informative = r.informative();
    v.epoch = r.getEpoch();
    v.upstream = r.upstream();
    v.upstreamEnd = v.upstream + std::strlen(v.upstream);
    v.revision = r.revision();
    v.revisionEnd = v.revision + std::strlen(v.revision);
    return v;
}

inline DebVersion::View DebVersion::view() const {
    if (!direct) return viewOf(*reading);
    View v;
    v.epoch = has_epoch ? epoch : 0;
    v.upstream = version.data();
    v.upstreamEnd = v.upstream + upstreamLength;
    if (!release.empty()) {
        v.revision = release.data();
        v.revisionEnd = v.revision + release.size();
    } else if (revisionAt) {
        v.revision = version.data() + revisionAt;
        v.revisionEnd = version.data() + version.size();
    }
    v.informative = v.epoch != 0 || v.upstream != v.upstreamEnd || v.revision != v.revisionEnd;
    return v;
}

namespace {

// A side that cannot be compared: the line dpkg writes for the first such side, and -255.
[[gnu::cold]] [[gnu::noinline]] int uncomparable(const char* aFailure, bool aInformative, const char* bFailure) {
    if (aFailure)
        std::fprintf(stderr, "version a has bad syntax: %s\n", aFailure);
    else if (bFailure)
        std::fprintf(stderr, "version b has bad syntax: %s\n", bFailure);
    else if (!aInformative)
        std::fprintf(stderr, "version a is noninformative\n");
    else
        std::fprintf(stderr, "version b is noninformative\n");
    return -255;
}

}  // namespace

// The result is only a sign: a raw difference of weights could itself be -255. The lines on
// standard error come as dpkg writes them: side a is judged completely before side b.
inline int DebVersion::compareViews(const View& a, const View& b) {
    if (a.failure || b.failure || !a.informative || !b.informative)
        return uncomparable(a.failure, a.informative, b.failure);
    if (a.epoch != b.epoch) return a.epoch > b.epoch ? 1 : -1;
    const int r = compareRanges(a.upstream, a.upstreamEnd, b.upstream, b.upstreamEnd);
    if (r) return sign(r);
    return sign(compareRanges(a.revision, a.revisionEnd, b.revision, b.revisionEnd));
}

int DebVersion::compare(const Version& other) const {
    if (typeid(other) == typeid(DebVersion)) return compareViews(view(), static_cast<const DebVersion&>(other).view());
    // Only a version of another kind needs a reading made for the comparison.
    const Reading otherReading(other.toString());
    return compareViews(view(), viewOf(otherReading));
}
