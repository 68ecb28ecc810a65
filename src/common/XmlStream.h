#ifndef VN_COMMON_XMLSTREAM_H
#define VN_COMMON_XMLSTREAM_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tinybind.h"

// An XML document read piece by piece (expat), for files too large to hold as a tree: each
// child element of the root with the given name is handed to the handler when its end tag has
// been read, and dropped, so memory holds a few such elements at a time. Other children of the
// root are skipped. The handed element reads as if the whole document had been loaded by
// TinyXML: the same text rules (white space condensed, CDATA kept as it is) and its line and
// column in the file.
//
// It is handed either as an XmlStream::Element, a view into the stream's own compact storage
// (no allocation per node, for large files), or as a small TinyXML tree of its own.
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
    struct Nodes;

    // One handed element or an element inside it; empty when no element was found. Valid only
    // during the handler's call. The lookups read the stored nodes in place; those that raise,
    // raise what tinybind::Element's lookups of the same name raise, messages included.
    class Element {
    public:
        // The attributes in document order: for (auto a = e.firstAttribute(); a.name; a.next())
        struct Attribute {
            const char* name;  // null past the last
            const char* value;
            void next();
        };
        class Children;

        Element() = default;
        Element(const Nodes* nodes, size_t index) : nodes(nodes), index(index) {}
        explicit operator bool() const { return nodes != nullptr; }

        const char* name() const;
        // The place of the start tag, as TinyXML's Row() and Column() give it.
        int row() const;
        int column() const;
        // "" when the element has no such attribute.
        const char* attribute(const char* name) const;
        Attribute firstAttribute() const;
        // The first child element with that name; empty when there is none.
        Element child(const char* name) const;
        // The same, raising tinybind::notfound when there is none.
        Element requiredChild(const char* name) const;
        // The next sibling element with that name; empty after the last.
        Element nextSibling(const char* name) const;
        // The walk over the child elements with that name:
        //     for (XmlStream::Element file : e.children("file")) ...
        Children children(const char* name) const;
        // The element's only text (CDATA counts); "" without one when `optional`.
        std::string text(bool optional = false) const;

    private:
        friend class XmlStream;
        const Nodes* nodes = nullptr;
        size_t index = 0;
    };

    using ElementHandler = std::function<void(const Element&)>;
    using Handler = std::function<void(const tinybind::Element&)>;
    // Work on an element moved off the caller's thread: run on the parsing thread as the
    // element ends, it fills `record` (given empty) with what the handler is to take from it.
    using Preparer = std::function<void(const Element& element, std::string& record)>;
    using PreparedHandler = std::function<void(const Element& element, std::string_view record)>;
    // Up to `size` bytes of the document into `buffer`; 0 only at its end.
    using Reader = std::function<size_t(char* buffer, size_t size)>;

    XmlStream(const std::string& rootName, const std::string& childName, ElementHandler handler,
              const std::vector<std::string>& skipped = {});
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
                     const ElementHandler& handler, const std::vector<std::string>& skipped = {});
    static void read(const std::string& rootName, const std::string& childName, const Reader& reader,
                     const Handler& handler, const std::vector<std::string>& skipped = {});
    // The same, with each element prepared on the parsing thread before it is handed over. An
    // error of `prepare` is raised as one of the document would be: after the elements before
    // it were handled; its element is not handled.
    static void read(const std::string& rootName, const std::string& childName, const Reader& reader,
                     const Preparer& prepare, const PreparedHandler& handler,
                     const std::vector<std::string>& skipped = {});

private:
    // Takes the nodes holding the finished element at `root`; may take them over (leaving
    // `nodes` empty) or leave them to be cleared.
    using Taker = std::function<void(std::unique_ptr<Nodes>& nodes, size_t root)>;
    XmlStream(const std::string& rootName, const std::string& childName, Taker taker,
              const std::vector<std::string>& skipped);

    // The element as a TinyXML tree of its own.
    static std::unique_ptr<TiXmlElement> tree(const Element& element);
    // A handler of TinyXML trees as one of stored elements.
    static ElementHandler treeHandler(const Handler& handler);

    struct State;
    State* state;
};

class XmlStream::Element::Children {
public:
    Children(const Element& first, const char* name) : current(first), name(name) {}
    Children begin() const { return *this; }
    Children end() const { return Children(Element(), name); }
    Element operator*() const { return current; }
    Children& operator++() {
        current = current.nextSibling(name);
        return *this;
    }
    bool operator!=(const Children& other) const { return current.nodes != other.current.nodes || current.index != other.current.index; }

private:
    Element current;
    const char* name;
};

#endif
