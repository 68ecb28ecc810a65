#ifndef VN_COMMON_XMLREADER_H
#define VN_COMMON_XMLREADER_H

#include <cstdio>
#include <string>

#include <tinyxml.h>

// The one way a document reaches TinyXML: from a file or from a peer, never trusted. TinyXML
// steps over a multi-byte UTF-8 sequence by the length its lead byte announces, so a truncated
// one at the end of a text makes it read past the terminating NUL into whatever follows; and it
// parses each child element in a call of its own, so a deep enough nesting overflows the stack
// (and costs time in the square of the depth). Here the text is read into memory; a UTF-8 one
// (so declared, with a byte order mark, or undeclared) is checked to be well-formed, one in any
// other declared encoding goes to TinyXML's byte-by-byte legacy mode; every text is checked to
// nest no deeper than 256 elements, and is handed over with NUL bytes after it. A text refused
// is refused the way TinyXML refuses one: the document gets an error (TIXML_ERROR, "Error") and
// no children, and this reader tells where the text went wrong.
class XmlReader {
public:
    // As TiXmlDocument::LoadFile: the document takes the path as its name, CR LF and lone CR
    // become LF, the text ends at its first NUL byte. False when the document has an error.
    // `encoding` as TiXmlDocument::Parse takes it: TIXML_ENCODING_LEGACY reads the text byte for
    // byte whatever it declares.
    bool loadFile(TiXmlDocument& document, const std::string& path,
                  TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    // The whole of an open stream, from where it stands. With `byteExact`, a text that is not
    // well-formed UTF-8 is read byte for byte whatever it declares: a file of our own records
    // (tinybind::ByteExact) is read back as it was written.
    bool loadFile(TiXmlDocument& document, FILE* file, bool byteExact = false);
    // As TiXmlDocument::Parse of a received text (which ends at its first NUL byte).
    bool parse(TiXmlDocument& document, const std::string& text,
               TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

    // After a failure: TinyXML's error number, text, row and column, or those of a refused text
    // ("Malformed UTF-8 at byte offset 612", "Elements nested deeper than 256 levels at byte
    // offset 3140", row and column of that byte counted as TinyXML counts them). Like TinyXML's
    // own texts they do not name the file: the callers do.
    int errorId() const { return id; }
    const std::string& errorText() const { return text; }
    int errorRow() const { return row; }
    int errorCol() const { return col; }

    // How TinyXML nests the elements of `text` (up to its first NUL byte) parsed with
    // `encoding`: the level of its deepest element, counted no further than `bound` + 1, and
    // where the first element deeper than `bound` begins (npos when none is), and whether
    // TinyXML reads UTF-8 there. A text that TinyXML reads as UTF-8 must be well-formed, as
    // `parse` makes sure before it asks.
    struct Nesting {
        size_t deepest = 0;
        size_t tooDeepAt = std::string::npos;
        bool utf8 = false;
    };
    static Nesting nesting(const std::string& text, TiXmlEncoding encoding, size_t bound);

    // How many attributes TinyXML makes parsing `text` (up to its first NUL byte) as `parse` hands
    // it over with `encoding`: every one of an element it reads up to its '=' (a declaration's
    // version, encoding and standalone are none: TinyXML keeps them as texts of the
    // declaration), as far as TinyXML parses (a character reference runs to its ';' wherever that
    // lies, as in TinyXML), counted no further than `enough` + 1. Never below the attributes of the tree
    // TinyXML builds, finished or given up. Linear in the text; as `nesting`, it takes a text
    // read as UTF-8 to be well-formed, which `parse` makes sure of before TinyXML sees it.
    static size_t attributes(const std::string& text, TiXmlEncoding encoding, size_t enough);

private:
    bool parseBytes(TiXmlDocument& document, std::string& bytes, TiXmlEncoding encoding, bool normalise);
    // The text refused at `offset` with `what` and the offset; false.
    bool refuse(TiXmlDocument& document, const std::string& bytes, size_t offset, bool utf8, const std::string& what);
    void takeError(const TiXmlDocument& document);

    int id = 0;
    std::string text;
    int row = 0;
    int col = 0;
};

// Whether the bytes are well-formed UTF-8, as this reader requires of a UTF-8 text.
bool wellFormedUtf8(const std::string& bytes);

#endif
