#include "XmlReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// More than the longest step TinyXML takes over a multi-byte sequence (4 bytes).
const size_t nulPadding = 8;

// Far above the deepest document of the system (11 levels), far below what overflows the stack
// of a thread (TinyXML parses each child element in a call of its own).
const size_t deepestNesting = 256;

// TinyXML's white space and case-insensitive comparison, where the locale has a say.
struct TinyXmlRules : TiXmlBase {
    using TiXmlBase::IsWhiteSpace;
    using TiXmlBase::StringEqual;
};

bool startsWithUtf8Bom(const char* text) { return std::strncmp(text, "\xEF\xBB\xBF", 3) == 0; }

// TinyXML's classes of the bytes (isspace, TiXmlBase::IsAlpha and IsAlphaNum, where every byte
// from 127 up counts as a letter), looked up instead of asked of the C library byte by byte. The
// ASCII bytes are classed alike in every locale; only whether a byte from 128 up is white space
// is the locale's to say, and asked where it matters.
enum ByteClass : unsigned char { asciiSpace = 1, nameStartByte = 2, nameByte = 4 };
struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses() {
        for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) of[static_cast<unsigned char>(c)] = asciiSpace;
        for (int b = 0; b < 256; ++b) {
            const bool letter = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b >= 127;
            if (letter || b == '_') of[b] |= nameStartByte | nameByte;
            if ((b >= '0' && b <= '9') || b == '-' || b == '.' || b == ':') of[b] |= nameByte;
        }
    }
};
constexpr ByteClasses byteClasses;

bool isSpace(char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    return b < 128 ? (byteClasses.of[b] & asciiSpace) != 0 : TinyXmlRules::IsWhiteSpace(c);
}
bool isNameStart(char c) { return (byteClasses.of[static_cast<unsigned char>(c)] & nameStartByte) != 0; }
bool isNameByte(char c) { return (byteClasses.of[static_cast<unsigned char>(c)] & nameByte) != 0; }

// The first of the bytes `a` to `d` from `p` on, or `end` (the NUL byte that ends the text).
// Values, texts and tags make up most of a description, so they are searched eight bytes at a
// time.
const char* findAny(const char* p, const char* end, char a, char b, char c, char d) {
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    const uint64_t wanted[] = {ones * static_cast<unsigned char>(a), ones * static_cast<unsigned char>(b),
                               ones * static_cast<unsigned char>(c), ones * static_cast<unsigned char>(d)};
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        // The lowest byte equal to a wanted one sets its high bit here (higher bits may be false).
        uint64_t found = 0;
        for (const uint64_t w : wanted) found |= ((word ^ w) - ones) & ~(word ^ w);
        found &= highs;
        if (found) return p + (__builtin_ctzll(found) >> 3);
    }
#endif
    while (p < end && *p != a && *p != b && *p != c && *p != d) ++p;
    return p;
}
const char* findEither(const char* p, const char* end, char a, char b) { return findAny(p, end, a, b, b, b); }

// TiXmlBase::ReadName: past the name, or null where none begins.
const char* pastName(const char* p) {
    if (!isNameStart(*p)) return nullptr;
    while (isNameByte(*p)) ++p;
    return p;
}

// The first bytes of a value as TinyXML keeps it (as a C string): enough to tell encodings apart.
struct ValueStart {
    char bytes[6] = {};
    size_t size = 0;
    void clear() { size = 0, bytes[0] = '\0'; }
    void add(char c) {
        if (size < 5) bytes[size++] = c, bytes[size] = '\0';
    }
};

// TiXmlDocument::Parse's choice from a declaration's encoding.
TiXmlEncoding declaredMode(const ValueStart& name) {
    if (!name.bytes[0] || TinyXmlRules::StringEqual(name.bytes, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
        TinyXmlRules::StringEqual(name.bytes, "UTF8", true, TIXML_ENCODING_UNKNOWN))
        return TIXML_ENCODING_UTF8;
    return TIXML_ENCODING_LEGACY;
}

// TinyXML's parse walked over byte by byte, building nothing: each step ends where TinyXML's
// own parser of that markup ends, or gives up (null) where it gives up. The text ends in a NUL
// byte at `end`; one that TinyXML reads as UTF-8 is well-formed, so every ASCII byte in it stands
// for itself and TinyXML's steps over multi-byte characters need no mirror.
struct Scanner {
    const char* end;
    TiXmlEncoding encoding;
    // When given: counts every attribute of an element read up to its '=' (TinyXML makes each
    // one before it knows whether its value reads). A declaration's version, encoding and
    // standalone are no attributes: TinyXML reads each into a text of the declaration, and looks
    // at no earlier one. Once the count passes `enoughAttributes` the walk ends there, as where
    // TinyXML gives up: its caller needs to know no more than that.
    size_t* attributesRead = nullptr;
    size_t enoughAttributes = 0;

    bool utf8() const { return encoding == TIXML_ENCODING_UTF8; }

    bool startsNoCase(const char* p, const char* tag) const {
        return TinyXmlRules::StringEqual(p, tag, true, encoding);
    }

    // TiXmlBase::SkipWhiteSpace: reading UTF-8, byte order marks, U+FFFE and U+FFFF count too.
    const char* skipSpace(const char* p) const {
        for (;;) {
            const unsigned char b = static_cast<unsigned char>(*p);
            if (b < 128) {
                if (!(byteClasses.of[b] & asciiSpace)) return p;
                ++p;
            } else if (b == 0xEF && utf8() &&
                       ((p[1] == '\xBB' && p[2] == '\xBF') || (p[1] == '\xBF' && (p[2] == '\xBE' || p[2] == '\xBF')))) {
                p += 3;
            } else if (TinyXmlRules::IsWhiteSpace(*p)) {
                ++p;
            } else {
                return p;
            }
        }
    }

    // TiXmlBase::GetEntity at a '&': past the reference, or null where TinyXML gives up (a
    // character reference with no ';' after it, or other than digits between). A character
    // reference runs to the next ';' wherever that is, markup and quotes included. `value` is
    // the byte TinyXML keeps outside UTF-8, -1 for none (a '&' that starts no reference).
    const char* reference(const char* p, int& value) const {
        value = -1;
        if (p[1] == '#' && p[2]) {
            const bool hex = p[2] == 'x';
            const char* digits = p + (hex ? 3 : 2);
            if (!*digits) return nullptr;
            const char* semicolon = static_cast<const char*>(std::memchr(digits, ';', static_cast<size_t>(end - digits)));
            if (!semicolon) return nullptr;
            // Read back from the ';' to the nearest 'x' (or '#'), as TinyXML does.
            unsigned long code = 0;
            unsigned weight = 1;
            for (const char* q = semicolon - 1; *q != (hex ? 'x' : '#'); --q) {
                unsigned digit;
                if (*q >= '0' && *q <= '9')
                    digit = static_cast<unsigned>(*q - '0');
                else if (hex && *q >= 'a' && *q <= 'f')
                    digit = static_cast<unsigned>(*q - 'a' + 10);
                else if (hex && *q >= 'A' && *q <= 'F')
                    digit = static_cast<unsigned>(*q - 'A' + 10);
                else
                    return nullptr;
                code += weight * digit;
                weight *= hex ? 16 : 10;
            }
            value = static_cast<unsigned char>(code);
            return semicolon + 1;
        }
        static const struct {
            const char* text;
            size_t size;
            char value;
        } named[] = {{"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''}};
        for (const auto& entity : named)
            if (std::strncmp(p, entity.text, entity.size) == 0) {
                value = entity.value;
                return p + entity.size;
            }
        return p + 1;
    }

    // TiXmlText::Parse of a text (not CDATA): at the '<' that ends it, or null.
    const char* text(const char* p) const {
        for (;;) {
            p = findEither(p, end, '<', '&');
            if (*p != '&') return *p ? p : nullptr;
            int ignored;
            p = reference(p, ignored);
            if (!p) return nullptr;
        }
    }

    // TiXmlBase::ReadText of a quoted value, from past its opening `quote`: past the closing
    // one, or null.
    const char* quoted(const char* p, char quote) const {
        for (;;) {
            p = findEither(p, end, quote, '&');
            if (*p == quote) return p[1] ? p + 1 : nullptr;
            if (!*p) return nullptr;
            int ignored;
            p = reference(p, ignored);
            if (!p) return nullptr;
        }
    }

    // TiXmlAttribute::Parse at its name: past its value, or null (or the end) where TinyXML gives
    // up. `nameEnd` is set past the name; `value`, when given, gets the value's first bytes as
    // TinyXML keeps them outside UTF-8, as far as it read them. `ofElement`: an element's
    // attribute, which counts.
    const char* attribute(const char* p, const char*& nameEnd, ValueStart* value, bool ofElement) const {
        if (value) value->clear();
        p = pastName(p);
        if (!p || !*p) return nullptr;
        nameEnd = p;
        p = skipSpace(p);
        if (*p != '=') return nullptr;
        if (ofElement && attributesRead && ++*attributesRead > enoughAttributes) return nullptr;
        p = skipSpace(p + 1);
        if (*p == '\'' || *p == '"') {
            const char quote = *p++;
            if (!value) return quoted(p, quote);
            while (*p != quote) {
                if (!*p) return nullptr;
                if (*p == '&') {
                    int byte;
                    p = reference(p, byte);
                    if (!p) return nullptr;
                    if (byte >= 0) value->add(static_cast<char>(byte));
                } else {
                    value->add(*p++);
                }
            }
            ++p;
            return *p ? p : nullptr;
        }
        // Unquoted, up to white space, '/' or '>'; a quote in it is an error.
        while (*p && !isSpace(*p) && *p != '/' && *p != '>') {
            if (*p == '\'' || *p == '"') return nullptr;
            if (value) value->add(*p);
            ++p;
        }
        return p;
    }

    // TiXmlDeclaration::Parse at "<?xml": past it, or null. `encodingName` gets the start of the
    // last "encoding" value as TinyXML read it.
    const char* declaration(const char* p, ValueStart& encodingName) const {
        p += 5;
        while (*p) {
            if (*p == '>') return p + 1;
            p = skipSpace(p);
            if (!*p) return nullptr;
            const bool encodingValue = startsNoCase(p, "encoding");
            if (encodingValue || startsNoCase(p, "version") || startsNoCase(p, "standalone")) {
                const char* nameEnd;
                p = attribute(p, nameEnd, encodingValue ? &encodingName : nullptr, false);
                if (!p) return nullptr;
            } else {
                while (*p && *p != '>' && !isSpace(*p)) ++p;
            }
        }
        return nullptr;
    }

    struct Name {
        const char* begin;
        size_t size;
        bool operator==(const Name& other) const {
            return size == other.size && std::memcmp(begin, other.begin, size) == 0;
        }
    };

    // TiXmlElement::Parse at the '<' up to the element's content: past the start tag, or null.
    // `opened` is false for an empty element ("/>"). With `attributes`, an attribute named twice
    // ends the parse, as it does TinyXML's. Without `exact`, the attributes are passed over as
    // TinyXML reads them where it reads them without fault: there names hold no quote, '/' or
    // '>', and every quote outside a value opens one. Where TinyXML gives up this reads on, so
    // it counts at least as deep as TinyXML.
    const char* startTag(const char* p, Name& name, bool& opened, bool exact, std::vector<Name>* attributes) const {
        name.begin = skipSpace(p + 1);
        p = pastName(name.begin);
        if (!p || !*p) return nullptr;
        name.size = static_cast<size_t>(p - name.begin);
        if (attributes) attributes->clear();
        while (!exact) {
            p = findAny(p, end, '>', '/', '"', '\'');
            if (*p == '>' || !*p) break;
            if (*p == '/') break;
            p = quoted(p + 1, *p);
            if (!p) return nullptr;
        }
        for (;;) {
            p = skipSpace(p);
            if (*p == '/') {
                opened = false;
                return p[1] == '>' ? p + 2 : nullptr;
            }
            if (*p == '>') {
                opened = true;
                return p + 1;
            }
            if (!*p) return nullptr;
            Name attribute{p, 0};
            const char* nameEnd;
            p = this->attribute(p, nameEnd, nullptr, true);
            if (!p || !*p) return nullptr;
            if (attributes) {
                attribute.size = static_cast<size_t>(nameEnd - attribute.begin);
                if (std::find(attributes->begin(), attributes->end(), attribute) != attributes->end()) return nullptr;
                attributes->push_back(attribute);
            }
        }
    }
};

// Whether the text is UTF-8 to TinyXML given `encoding`: when told so, after a byte order mark,
// or (left to choose) when its leading declaration names UTF-8 or no encoding, or when it has
// none (a later declaration of the document could still turn TinyXML to UTF-8).
bool readAsUtf8(const std::string& bytes, TiXmlEncoding encoding) {
    if (encoding != TIXML_ENCODING_UNKNOWN) return encoding == TIXML_ENCODING_UTF8;
    const char* text = bytes.c_str();
    if (startsWithUtf8Bom(text)) return true;
    const Scanner scan{text + bytes.size(), encoding};
    const char* p = scan.skipSpace(text);
    if (p[0] != '<' || p[1] != '?' || !scan.startsNoCase(p, "<?xml")) return true;
    ValueStart name;
    scan.declaration(p, name);
    return declaredMode(name) == TIXML_ENCODING_UTF8;
}

// How TinyXML, parsing the `size` bytes of `text` (NUL after them) with `encoding`, nests its
// elements (XmlReader::nesting). This follows TiXmlDocument::Parse, TiXmlElement::Parse and
// its content step by step, with a stack of the open elements' names where TinyXML recurses.
// Not `exact`, it passes over attributes without telling faults (an attribute named twice,
// whose finding takes a look at every earlier one, a name or '=' missing) and reads on where
// TinyXML gives up: it counts at least as deep as TinyXML, and where it finds no element too
// deep, there is none; where it finds one, the exact pass tells. With `attributesRead`, the exact
// pass also counts the attributes TinyXML reads (Scanner::attributesRead), no further than
// `enough` + 1.
XmlReader::Nesting scanNesting(const char* text, size_t size, TiXmlEncoding encoding, size_t bound, bool exact,
                               size_t* attributesRead = nullptr, size_t enough = 0) {
    XmlReader::Nesting nesting;
    if (!*text) return nesting;
    if (encoding == TIXML_ENCODING_UNKNOWN && startsWithUtf8Bom(text)) encoding = TIXML_ENCODING_UTF8;
    Scanner scan{text + size, encoding, attributesRead, enough};
    std::vector<Scanner::Name> open;  // the elements whose content is being read, outermost first
    open.reserve(32);
    std::vector<Scanner::Name> attributes;
    const char* p = scan.skipSpace(text);
    while (p && *p) {
        if (*p != '<') {
            if (open.empty()) break;  // TinyXML ends the document at anything that is no markup
            p = scan.text(p);
            continue;
        }
        if (!open.empty() && p[1] == '/') {
            const Scanner::Name& name = open.back();
            if (static_cast<size_t>(scan.end - (p + 2)) < name.size || std::memcmp(p + 2, name.begin, name.size) != 0)
                break;
            p = scan.skipSpace(p + 2 + name.size);
            if (*p != '>') break;
            open.pop_back();
            p = scan.skipSpace(p + 1);
            continue;
        }
        // TiXmlNode::Identify ('!' and '?' start no name, so an element is known by its first byte)
        if (isNameStart(p[1])) {
            const size_t level = open.size() + 1;
            nesting.deepest = std::max(nesting.deepest, level);
            if (level > bound) {
                nesting.tooDeepAt = static_cast<size_t>(p - text);
                nesting.utf8 = scan.utf8();
                return nesting;
            }
            Scanner::Name name;
            bool opened = false;
            p = scan.startTag(p, name, opened, exact, exact ? &attributes : nullptr);
            if (p && opened) open.push_back(name);
        } else if (p[1] == '?' && scan.startsNoCase(p, "<?xml")) {
            ValueStart name;
            p = scan.declaration(p, name);
            // Only a declaration of the document itself decides, and only the first.
            if (p && open.empty() && scan.encoding == TIXML_ENCODING_UNKNOWN) scan.encoding = declaredMode(name);
        } else if (p[1] == '!' && p[2] == '-' && p[3] == '-') {
            p = static_cast<const char*>(::memmem(p + 4, static_cast<size_t>(scan.end - (p + 4)), "-->", 3));
            if (p) p += 3;
        } else if (p[1] == '!' && std::strncmp(p + 2, "[CDATA[", 7) == 0) {
            p = static_cast<const char*>(::memmem(p + 9, static_cast<size_t>(scan.end - (p + 9)), "]]>", 3));
            if (p) p += 3;
        } else {
            // Anything else TinyXML keeps unparsed up to the first '>' (a DOCTYPE, "<!x", "<?pi",
            // "</x" outside every element).
            p = static_cast<const char*>(std::memchr(p + 1, '>', static_cast<size_t>(scan.end - (p + 1))));
            if (p) ++p;
        }
        if (p) p = scan.skipSpace(p);
    }
    return nesting;
}

// Whether the text holds more than `count` bytes `c`.
bool holdsMoreThan(const std::string& bytes, char c, size_t count) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    size_t seen = 0;
    while ((p = static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(end - p)))) != nullptr) {
        if (++seen > count) return true;
        ++p;
    }
    return false;
}

// The offset of the first byte of the first sequence that is not well-formed UTF-8 (truncated,
// overlong, a surrogate, past U+10FFFF, a stray continuation byte), or npos.
size_t malformedUtf8(const std::string& bytes) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            // Most texts are ASCII: eight bytes at a time while none has its high bit set.
            uint64_t word;
            while (n - i >= 8 && (std::memcpy(&word, s + i, 8), (word & 0x8080808080808080ULL) == 0)) i += 8;
            continue;
        }
        size_t length;
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        if (n - i < length) return i;
        if (s[i + 1] < low || s[i + 1] > high) return i;
        for (size_t k = 2; k < length; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) return i;
        i += length;
    }
    return std::string::npos;
}

// Row and column (from 1) of a byte, counted as TinyXML counts them: CR, LF and CR LF end a
// row, a tab goes to the next multiple of the tab size, in UTF-8 a multi-byte sequence is one
// column.
void placeOf(const std::string& bytes, size_t offset, int tabSize, bool utf8, int& row, int& col) {
    int r = 0, c = 0;
    for (size_t i = 0; i < offset; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == '\n' || b == '\r') {
            ++r;
            c = 0;
            if (b == '\r' && i + 1 < offset && bytes[i + 1] == '\n') ++i;
        } else if (b == '\t' && tabSize > 0) {
            c = (c / tabSize + 1) * tabSize;
        } else if (!utf8 || (b & 0xC0) != 0x80) {
            ++c;
        }
    }
    row = r + 1;
    col = c + 1;
}

// TinyXML's own loader turns CR LF and lone CR into LF; rows and columns depend on it.
void normaliseLineEnds(std::string& bytes) {
    size_t out = bytes.find('\r');
    if (out == std::string::npos) return;
    for (size_t i = out; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            bytes[out++] = '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            bytes[out++] = bytes[i];
        }
    }
    bytes.resize(out);
}

// Room for the whole of a regular file and the NUL bytes after it, taken at once.
void reserveForFile(int fd, std::string& bytes) {
    struct stat status;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        bytes.reserve(static_cast<size_t>(status.st_size) + nulPadding);
}

bool readDescriptor(int fd, std::string& bytes) {
    reserveForFile(fd, bytes);
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

}  // namespace

bool XmlReader::loadFile(TiXmlDocument& document, const std::string& path, TiXmlEncoding encoding) {
    document.Clear();
    document.SetValue(path);
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool read = fd >= 0 && readDescriptor(fd, bytes);
    if (fd >= 0) ::close(fd);
    if (!read) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        takeError(document);
        return false;
    }
    return parseBytes(document, bytes, encoding, true);
}

bool XmlReader::loadFile(TiXmlDocument& document, FILE* file, bool byteExact) {
    document.Clear();
    std::string bytes;
    reserveForFile(::fileno(file), bytes);
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    if (std::ferror(file)) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        takeError(document);
        return false;
    }
    const bool legacy = byteExact && !wellFormedUtf8(bytes);
    return parseBytes(document, bytes, legacy ? TIXML_ENCODING_LEGACY : TIXML_DEFAULT_ENCODING, true);
}

bool XmlReader::parse(TiXmlDocument& document, const std::string& received, TiXmlEncoding encoding) {
    std::string bytes;
    bytes.reserve(received.size() + nulPadding);
    bytes.assign(received);
    return parseBytes(document, bytes, encoding, false);
}

bool XmlReader::parseBytes(TiXmlDocument& document, std::string& bytes, TiXmlEncoding encoding, bool normalise) {
    // What TinyXML would see of a C string.
    const size_t nul = bytes.find('\0');
    if (nul != std::string::npos) bytes.resize(nul);

    // TinyXML reads every encoding but UTF-8 byte by byte, where it never steps past the text:
    // such a text goes to it as it always did. A UTF-8 one must be well-formed.
    const bool utf8 = readAsUtf8(bytes, encoding);
    if (!utf8) encoding = TIXML_ENCODING_LEGACY;
    const size_t bad = utf8 ? malformedUtf8(bytes) : std::string::npos;
    if (bad != std::string::npos) return refuse(document, bytes, bad, true, "Malformed UTF-8 at byte offset ");
    // Every element begins at a '<' of its own: a text with no more of them than the bound
    // (as most descriptions) needs no count.
    XmlReader::Nesting deep;
    if (holdsMoreThan(bytes, '<', deepestNesting))
        deep = scanNesting(bytes.c_str(), bytes.size(), encoding, deepestNesting, false);
    if (deep.tooDeepAt != std::string::npos)
        deep = scanNesting(bytes.c_str(), bytes.size(), encoding, deepestNesting, true);
    if (deep.tooDeepAt != std::string::npos)
        return refuse(document, bytes, deep.tooDeepAt, deep.utf8,
                      "Elements nested deeper than " + std::to_string(deepestNesting) + " levels at byte offset ");

    if (normalise) normaliseLineEnds(bytes);
    bytes.append(nulPadding, '\0');
    document.Parse(bytes.c_str(), nullptr, encoding);
    if (!document.Error()) return true;
    takeError(document);
    return false;
}

XmlReader::Nesting XmlReader::nesting(const std::string& text, TiXmlEncoding encoding, size_t bound) {
    return scanNesting(text.c_str(), std::strlen(text.c_str()), encoding, bound, true);
}

size_t XmlReader::attributes(const std::string& text, TiXmlEncoding encoding, size_t enough) {
    // The encoding as `parse` hands it to TinyXML.
    const std::string bytes(text.c_str());
    if (!readAsUtf8(bytes, encoding)) encoding = TIXML_ENCODING_LEGACY;
    size_t read = 0;
    scanNesting(bytes.c_str(), bytes.size(), encoding, deepestNesting, true, &read, enough);
    return read;
}

bool XmlReader::refuse(TiXmlDocument& document, const std::string& bytes, size_t offset, bool utf8,
                       const std::string& what) {
    document.Clear();
    document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    id = TiXmlBase::TIXML_ERROR;
    text = what + std::to_string(offset);
    placeOf(bytes, offset, document.TabSize(), utf8, row, col);
    return false;
}

void XmlReader::takeError(const TiXmlDocument& document) {
    id = document.ErrorId();
    text = document.ErrorDesc();
    row = document.ErrorRow();
    col = document.ErrorCol();
}

bool wellFormedUtf8(const std::string& bytes) { return malformedUtf8(bytes) == std::string::npos; }
