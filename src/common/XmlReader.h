#ifndef VN_COMMON_XMLREADER_H
#define VN_COMMON_XMLREADER_H

#include <cstdio>
#include <string>

#include <tinyxml.h>

// The one way a document reaches TinyXML: from a file or from a peer, never trusted. TinyXML
// steps over a multi-byte sequence by the length its lead byte announces, so a truncated one
// at the end of a text makes it read past the terminating NUL into whatever follows. Here the
// text is read into memory, checked to be well-formed in its encoding (UTF-8, unless its XML
// declaration names a single-byte one, which TinyXML reads byte by byte), and handed over with
// NUL bytes after it. A text that is not well-formed is refused the way TinyXML refuses one:
// the document gets an error (TIXML_ERROR, "Error") and no children, and this reader tells
// where the text went wrong.
class XmlReader {
public:
    // As TiXmlDocument::LoadFile: the document takes the path as its name, CR LF and lone CR
    // become LF, the text ends at its first NUL byte. False when the document has an error.
    bool loadFile(TiXmlDocument& document, const std::string& path);
    // The whole of an open stream, from where it stands.
    bool loadFile(TiXmlDocument& document, FILE* file);
    // As TiXmlDocument::Parse of a received text (which ends at its first NUL byte).
    bool parse(TiXmlDocument& document, const std::string& text,
               TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

    // After a failure: TinyXML's error number, text, row and column, or those of a text that
    // is not well-formed in its encoding ("Malformed UTF-8 at byte offset 612 in
    // /path/products.inf3", row and column of that byte counted as TinyXML counts them).
    int errorId() const { return id; }
    const std::string& errorText() const { return text; }
    int errorRow() const { return row; }
    int errorCol() const { return col; }

private:
    bool parseBytes(TiXmlDocument& document, std::string& bytes, TiXmlEncoding encoding, bool normalise,
                    const std::string& name);
    void takeError(const TiXmlDocument& document);

    int id = 0;
    std::string text;
    int row = 0;
    int col = 0;
};

#endif
