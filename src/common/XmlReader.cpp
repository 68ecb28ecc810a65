#include "XmlReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

// More than the longest step TinyXML takes over a multi-byte sequence (4 bytes).
const size_t nulPadding = 8;

enum class TextEncoding { utf8, ascii, singleByte };

bool sameName(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

bool startsWithNoCase(const std::string& text, const char* prefix) {
    return ::strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// The encodings TinyXML reads correctly without knowing them: one byte, one character.
TextEncoding namedEncoding(const std::string& name) {
    if (sameName(name, "US-ASCII") || sameName(name, "ASCII")) return TextEncoding::ascii;
    static const char* const singleBytePrefixes[] = {"ISO-8859-", "ISO8859-", "ISO_8859-", "LATIN",
                                                     "WINDOWS-125", "CP125",   "KOI8-"};
    for (const char* prefix : singleBytePrefixes)
        if (startsWithNoCase(name, prefix) && name.size() > std::strlen(prefix)) return TextEncoding::singleByte;
    return TextEncoding::utf8;
}

bool xmlSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The value of the last "encoding" pseudo-attribute of a leading XML declaration ("" for
// none), read as loosely as TinyXML reads it. Only a single-byte name read here turns the
// UTF-8 check off, and then TinyXML is told that encoding too: a declaration read otherwise
// by TinyXML can never get an unchecked text read as UTF-8.
std::string declaredEncoding(const std::string& bytes) {
    size_t p = 0;
    while (p < bytes.size() && xmlSpace(bytes[p])) ++p;
    if (!startsWithNoCase(bytes.substr(p, 5), "<?xml")) return "";
    const size_t end = bytes.find('>', p);
    const std::string declaration = bytes.substr(p + 5, end == std::string::npos ? std::string::npos : end - p - 5);
    std::string found;
    size_t q = 0;
    while (q < declaration.size()) {
        while (q < declaration.size() && xmlSpace(declaration[q])) ++q;
        const size_t nameStart = q;
        while (q < declaration.size() && !xmlSpace(declaration[q]) && declaration[q] != '=') ++q;
        const std::string name = declaration.substr(nameStart, q - nameStart);
        while (q < declaration.size() && xmlSpace(declaration[q])) ++q;
        if (q >= declaration.size() || declaration[q] != '=') continue;
        ++q;
        while (q < declaration.size() && xmlSpace(declaration[q])) ++q;
        if (q >= declaration.size()) break;
        std::string value;
        const char quote = declaration[q];
        if (quote == '"' || quote == '\'') {
            const size_t close = declaration.find(quote, q + 1);
            if (close == std::string::npos) break;
            value = declaration.substr(q + 1, close - q - 1);
            q = close + 1;
        } else {
            const size_t valueStart = q;
            while (q < declaration.size() && !xmlSpace(declaration[q])) ++q;
            value = declaration.substr(valueStart, q - valueStart);
        }
        if (startsWithNoCase(name, "encoding")) found = value;
    }
    return found;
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

size_t nonAscii(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return i;
    return std::string::npos;
}

// Row and column (from 1) of a byte, counted as TinyXML counts them in a UTF-8 text: CR, LF
// and CR LF end a row, a tab goes to the next multiple of the tab size, a multi-byte sequence
// is one column.
void placeOf(const std::string& bytes, size_t offset, int tabSize, int& row, int& col) {
    int r = 0, c = 0;
    for (size_t i = 0; i < offset; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == '\n' || b == '\r') {
            ++r;
            c = 0;
            if (b == '\r' && i + 1 < offset && bytes[i + 1] == '\n') ++i;
        } else if (b == '\t' && tabSize > 0) {
            c = (c / tabSize + 1) * tabSize;
        } else if ((b & 0xC0) != 0x80) {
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

bool XmlReader::loadFile(TiXmlDocument& document, const std::string& path) {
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
    return parseBytes(document, bytes, TIXML_DEFAULT_ENCODING, true, path);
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
    return parseBytes(document, bytes, TIXML_DEFAULT_ENCODING, true, document.ValueStr());
}

bool XmlReader::parse(TiXmlDocument& document, const std::string& received, TiXmlEncoding encoding) {
    std::string bytes = received;
    return parseBytes(document, bytes, encoding, false, "");
}

bool XmlReader::parseBytes(TiXmlDocument& document, std::string& bytes, TiXmlEncoding encoding, bool normalise,
                           const std::string& name) {
    // What TinyXML would see of a C string.
    const size_t nul = bytes.find('\0');
    if (nul != std::string::npos) bytes.resize(nul);

    // TinyXML reads a text that starts with the UTF-8 byte order mark as UTF-8 whatever its
    // declaration says.
    const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const std::string declared = bom || encoding == TIXML_ENCODING_UTF8 ? "" : declaredEncoding(bytes);
    const TextEncoding kind = namedEncoding(declared);
    size_t bad = std::string::npos;
    if (kind == TextEncoding::utf8) {
        bad = malformedUtf8(bytes);
    } else {
        if (kind == TextEncoding::ascii) bad = nonAscii(bytes);
        encoding = TIXML_ENCODING_LEGACY;
    }
    if (bad != std::string::npos) {
        document.Clear();
        document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        id = TiXmlBase::TIXML_ERROR;
        text = "Malformed " + (kind == TextEncoding::utf8 ? std::string("UTF-8") : declared) + " at byte offset " +
               std::to_string(bad) + (name.empty() ? "" : " in " + name);
        placeOf(bytes, bad, document.TabSize(), row, col);
        return false;
    }

    if (normalise) normaliseLineEnds(bytes);
    bytes.append(nulPadding, '\0');
    document.Parse(bytes.c_str(), nullptr, encoding);
    if (!document.Error()) return true;
    takeError(document);
    return false;
}

void XmlReader::takeError(const TiXmlDocument& document) {
    id = document.ErrorId();
    text = document.ErrorDesc();
    row = document.ErrorRow();
    col = document.ErrorCol();
}
