#ifndef VN_COMMON_XMLSTREAM_H
#define VN_COMMON_XMLSTREAM_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tinybind.h"

// An XML document read piece by piece (expat), for files too large to hold as a tree: each
// child element of the root with the given name is built as a small TinyXML tree of its own,
// handed to the handler when its end tag has been read, and freed, so memory holds one such
// element at a time. Other children of the root are skipped. The handed element reads as if
// the whole document had been loaded: the same text rules (white space condensed, CDATA kept
// as it is) and its line and column in the file.
//
// Errors leave feed(): tinybind::err 1 "Root element name not match" for another root,
// tinybind::parse_err for a document that is not well-formed (expat's code, text, line and
// column), and whatever the handler throws, unchanged; the read stops there. Entity
// declarations are refused as malformed: a metadata file has no use for them, and they are
// the way to make a small file expand without bound.
//
// Elements inside a handed element whose name is one of `skipped` are left out of it, with
// all they hold: a reader that needs few of an element's parts builds only those. They are
// still read, so a document that is not well-formed there fails just the same.
class XmlStream {
public:
    using Handler = std::function<void(const tinybind::Element&)>;
    // Up to `size` bytes of the document into `buffer`; 0 only at its end.
    using Reader = std::function<size_t(char* buffer, size_t size)>;

    XmlStream(const std::string& rootName, const std::string& childName, Handler handler,
              const std::vector<std::string>& skipped = {});
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // The next piece of the document; `last` marks the end (a document without a root, or
    // with elements left open, fails there).
    void feed(const char* data, size_t size, bool last);

    // A whole document read as a pipeline of three threads: one calls `reader` (which may
    // unpack, say), one parses, and the caller's thread runs the handler on each element, in
    // document order, while the others go on a bounded way ahead. The errors are feed()'s and
    // whatever `reader` throws, unchanged, each raised after the elements before its place in
    // the document were handled. An error of the handler stops the other two threads before it
    // leaves: `reader` is not called again once read() has returned.
    static void read(const std::string& rootName, const std::string& childName, const Reader& reader,
                     const Handler& handler, const std::vector<std::string>& skipped = {});

private:
    // Takes each finished element; may keep it.
    using Taker = std::function<void(std::unique_ptr<TiXmlElement>&)>;
    XmlStream(const std::string& rootName, const std::string& childName, Taker taker,
              const std::vector<std::string>& skipped);

    struct State;
    State* state;
};

#endif
