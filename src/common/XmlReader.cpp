#include "XmlReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// More than the longest step TinyXML takes over a multi-byte sequence (4 bytes).
const size_t nulPadding = 8;

// Far above the deepest document of the system (11 levels), far below what overflows the stack
// of a thread (TinyXML parses each child element in a call of its own).
const size_t deepestNesting = 256;

// TinyXML's own reading of the bytes, for the pass that follows its parse without recursion.
struct TinyXmlRules : TiXmlBase {
    using TiXmlBase::IsAlpha;
    using TiXmlBase::ReadName;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

// TiXmlDocument::Parse's choice from the "encoding" of a declaration.
TiXmlEncoding declaredMode(const char* name) {
    if (!*name || TinyXmlRules::StringEqual(name, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
        TinyXmlRules::StringEqual(name, "UTF8", true, TIXML_ENCODING_UNKNOWN))
        return TIXML_ENCODING_UTF8;
    return TIXML_ENCODING_LEGACY;
}

bool startsWithUtf8Bom(const char* text) { return std::strncmp(text, "\xEF\xBB\xBF", 3) == 0; }

// Whether the text is UTF-8 to TinyXML given `encoding`: when told so, after a byte order mark,
// or (left to choose) when its leading declaration names UTF-8 or no encoding, or when it has
// none (a later declaration of the document could still turn TinyXML to UTF-8). The leading
// declaration is read by TinyXML's own parser: the answer is the one TinyXML acts on.
bool readAsUtf8(const char* text, TiXmlEncoding encoding) {
    if (encoding != TIXML_ENCODING_UNKNOWN) return encoding == TIXML_ENCODING_UTF8;
    if (startsWithUtf8Bom(text)) return true;
    const char* p = TinyXmlRules::SkipWhiteSpace(text, TIXML_ENCODING_UNKNOWN);
    // TinyXML's comparison asserts at the end of the text.
    if (!p || !*p || !TinyXmlRules::StringEqual(p, "<?xml", true, TIXML_ENCODING_UNKNOWN)) return true;
    TiXmlDeclaration declaration;
    declaration.Parse(p, nullptr, TIXML_ENCODING_UNKNOWN);
    return declaredMode(declaration.Encoding()) == TIXML_ENCODING_UTF8;
}

enum class Markup { none, declaration, comment, cdata, unknown, element, text, endTag };

// TiXmlNode::Identify: what TinyXML takes the markup at `p` for.
Markup identify(const char* p, TiXmlEncoding encoding) {
    p = TinyXmlRules::SkipWhiteSpace(p, encoding);
    if (!p || *p != '<') return Markup::none;
    if (TinyXmlRules::StringEqual(p, "<?xml", true, encoding)) return Markup::declaration;
    if (TinyXmlRules::StringEqual(p, "<!--", false, encoding)) return Markup::comment;
    if (TinyXmlRules::StringEqual(p, "<![CDATA[", false, encoding)) return Markup::cdata;
    if (TinyXmlRules::StringEqual(p, "<!", false, encoding)) return Markup::unknown;
    if (TinyXmlRules::IsAlpha(static_cast<unsigned char>(p[1]), encoding) || p[1] == '_') return Markup::element;
    return Markup::unknown;
}

// TiXmlElement::Parse up to the element's content: the name and the attributes. Past the tag,
// or null where TinyXML gives up; `opened` is false for an empty element ("/>").
const char* startTag(const char* p, TiXmlEncoding encoding, std::string& name, bool& opened) {
    p = TinyXmlRules::SkipWhiteSpace(p, encoding);
    p = TinyXmlRules::SkipWhiteSpace(p + 1, encoding);
    p = TinyXmlRules::ReadName(p, &name, encoding);
    while (p && *p) {
        p = TinyXmlRules::SkipWhiteSpace(p, encoding);
        if (!p || !*p) return nullptr;
        if (*p == '/') {
            opened = false;
            return p[1] == '>' ? p + 2 : nullptr;
        }
        if (*p == '>') {
            opened = true;
            return p + 1;
        }
        TiXmlAttribute attribute;
        p = attribute.Parse(p, nullptr, encoding);
    }
    return nullptr;
}

// Where TinyXML, parsing the NUL-ended `text` with `encoding`, would start an element nested
// deeper than `bound` (npos when it never would), and whether it reads UTF-8 there. This
// follows TiXmlDocument::Parse, TiXmlElement::Parse and its content step by step, with a stack
// of the open elements' names instead of their recursion; every other node and every
// attribute is read by TinyXML's own parser, so entities, quotes, comments and declarations
// end where they end for TinyXML. Where TinyXML gives up, so does this pass: the parse that
// follows reports why.
size_t tooDeep(const char* text, TiXmlEncoding encoding, size_t bound, bool& utf8) {
    const char* p = text;
    if (!*p) return std::string::npos;
    if (encoding == TIXML_ENCODING_UNKNOWN && startsWithUtf8Bom(p)) encoding = TIXML_ENCODING_UTF8;
    std::vector<std::string> open;  // the elements whose content is being read, outermost first
    const char* withSpace = p;      // in a content: where the white space before `p` began
    p = TinyXmlRules::SkipWhiteSpace(p, encoding);
    while (p && *p) {
        Markup node;
        if (open.empty()) {
            node = identify(p, encoding);
            if (node == Markup::none) break;  // TinyXML ends the document at anything else
        } else if (*p != '<') {
            node = Markup::text;
        } else if (TinyXmlRules::StringEqual(p, "</", false, encoding)) {
            node = Markup::endTag;
        } else {
            node = identify(p, encoding);
        }

        switch (node) {
        case Markup::element: {
            if (open.size() == bound) {
                utf8 = encoding == TIXML_ENCODING_UTF8;
                return static_cast<size_t>(p - text);
            }
            std::string name;
            bool opened = false;
            p = startTag(p, encoding, name, opened);
            if (!p) return std::string::npos;
            if (opened) open.push_back(name);
            break;
        }
        case Markup::endTag: {
            const std::string endTag = "</" + open.back();
            if (!TinyXmlRules::StringEqual(p, endTag.c_str(), false, encoding)) return std::string::npos;
            p = TinyXmlRules::SkipWhiteSpace(p + endTag.size(), encoding);
            if (!p || *p != '>') return std::string::npos;
            ++p;
            open.pop_back();
            break;
        }
        case Markup::text: {
            TiXmlText content("");
            p = content.Parse(TiXmlBase::IsWhiteSpaceCondensed() ? p : withSpace, nullptr, encoding);
            break;
        }
        case Markup::cdata: {
            TiXmlText cdata("");
            cdata.SetCDATA(true);
            p = cdata.Parse(p, nullptr, encoding);
            break;
        }
        case Markup::comment: {
            TiXmlComment comment;
            p = comment.Parse(p, nullptr, encoding);
            break;
        }
        case Markup::declaration: {
            TiXmlDeclaration declaration;
            p = declaration.Parse(p, nullptr, encoding);
            // Only a declaration of the document itself decides, and only the first.
            if (open.empty() && encoding == TIXML_ENCODING_UNKNOWN) encoding = declaredMode(declaration.Encoding());
            break;
        }
        default: {
            TiXmlUnknown unknown;
            p = unknown.Parse(p, nullptr, encoding);
            break;
        }
        }
        withSpace = p;
        p = TinyXmlRules::SkipWhiteSpace(p, encoding);
    }
    return std::string::npos;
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
    size_t out = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            bytes[out++] = '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            bytes[out++] = bytes[i];
        }
    }
    bytes.resize(out);
}

bool readDescriptor(int fd, std::string& bytes) {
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

bool XmlReader::loadFile(TiXmlDocument& document, FILE* file) {
    document.Clear();
    std::string bytes;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    if (std::ferror(file)) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        takeError(document);
        return false;
    }
    return parseBytes(document, bytes, TIXML_DEFAULT_ENCODING, true);
}

bool XmlReader::parse(TiXmlDocument& document, const std::string& received, TiXmlEncoding encoding) {
    std::string bytes = received;
    return parseBytes(document, bytes, encoding, false);
}

bool XmlReader::parseBytes(TiXmlDocument& document, std::string& bytes, TiXmlEncoding encoding, bool normalise) {
    // What TinyXML would see of a C string.
    const size_t nul = bytes.find('\0');
    if (nul != std::string::npos) bytes.resize(nul);

    // TinyXML reads every encoding but UTF-8 byte by byte, where it never steps past the text:
    // such a text goes to it as it always did. A UTF-8 one must be well-formed.
    const bool utf8 = readAsUtf8(bytes.c_str(), encoding);
    if (!utf8) encoding = TIXML_ENCODING_LEGACY;
    const size_t bad = utf8 ? malformedUtf8(bytes) : std::string::npos;
    if (bad != std::string::npos) return refuse(document, bytes, bad, true, "Malformed UTF-8 at byte offset ");
    bool utf8There = false;
    const size_t deep = tooDeep(bytes.c_str(), encoding, deepestNesting, utf8There);
    if (deep != std::string::npos)
        return refuse(document, bytes, deep, utf8There,
                      "Elements nested deeper than " + std::to_string(deepestNesting) + " levels at byte offset ");

    if (normalise) normaliseLineEnds(bytes);
    bytes.append(nulPadding, '\0');
    document.Parse(bytes.c_str(), nullptr, encoding);
    if (!document.Error()) return true;
    takeError(document);
    return false;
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
