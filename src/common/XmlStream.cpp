#include "XmlStream.h"

#include <expat.h>

#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "ProducerThread.h"

// Handed elements, flat: their nodes in document order, and the names, attributes and texts
// of the nodes in one block of characters. Cleared and filled again, it holds any number of
// elements one after the other without allocating once it has grown to their size.
struct XmlStream::Nodes {
    enum Kind : unsigned char { element, text, cdata };
    struct Node {
        size_t name;        // offset in `chars` of the element's name, or of the text; NUL-ended
        size_t attributes;  // offset of an element's attributes: "name\0value\0" each, then "\0"
        size_t firstChild;  // index in `nodes`; 0 for none (the first node is never a child)
        size_t next;        // the next sibling; 0 for none
        int row;
        int column;
        Kind kind;
    };

    // A finished element held: its node, and the span of its prepared record in `records`.
    struct Handed {
        size_t root;
        size_t recordAt;
        size_t recordSize;
    };

    std::vector<Node> nodes;
    std::string chars;
    std::vector<Handed> handed;  // in document order
    std::string records;

    void clear() {
        nodes.clear();
        chars.clear();
        handed.clear();
        records.clear();
    }
    const char* at(size_t offset) const { return chars.data() + offset; }
};

namespace {

using Node = XmlStream::Nodes::Node;

const Node& nodeOf(const XmlStream::Nodes* nodes, size_t index) {
    if (!nodes) throw tinybind::err{0, "no element pointer"};
    return nodes->nodes[index];
}

// The first element named `name` among `index` and the siblings after it.
XmlStream::Element firstNamed(const XmlStream::Nodes* nodes, size_t index, const char* name) {
    for (; index; index = nodes->nodes[index].next) {
        const Node& n = nodes->nodes[index];
        if (n.kind == XmlStream::Nodes::element && std::strcmp(nodes->at(n.name), name) == 0)
            return XmlStream::Element(nodes, index);
    }
    return XmlStream::Element();
}

}  // namespace

void XmlStream::Element::Attribute::next() {
    const char* following = value + std::strlen(value) + 1;
    if (*following) {
        name = following;
        value = following + std::strlen(following) + 1;
    } else {
        name = value = nullptr;
    }
}

const char* XmlStream::Element::name() const { return nodes->at(nodeOf(nodes, index).name); }

int XmlStream::Element::row() const { return nodeOf(nodes, index).row; }

int XmlStream::Element::column() const { return nodeOf(nodes, index).column; }

XmlStream::Element::Attribute XmlStream::Element::firstAttribute() const {
    const char* first = nodes->at(nodeOf(nodes, index).attributes);
    if (!*first) return Attribute{nullptr, nullptr};
    return Attribute{first, first + std::strlen(first) + 1};
}

const char* XmlStream::Element::attribute(const char* name) const {
    for (Attribute a = firstAttribute(); a.name; a.next())
        if (std::strcmp(a.name, name) == 0) return a.value;
    return "";
}

XmlStream::Element XmlStream::Element::child(const char* name) const {
    return firstNamed(nodes, nodeOf(nodes, index).firstChild, name);
}

XmlStream::Element XmlStream::Element::requiredChild(const char* name) const {
    Element found = child(name);
    if (!found) throw tinybind::notfound(this->name(), name);
    return found;
}

XmlStream::Element XmlStream::Element::nextSibling(const char* name) const {
    return firstNamed(nodes, nodeOf(nodes, index).next, name);
}

XmlStream::Element::Children XmlStream::Element::children(const char* name) const { return Children(child(name), name); }

std::string XmlStream::Element::text(bool optional) const {
    const Node& self = nodeOf(nodes, index);
    const Node* found = nullptr;
    for (size_t i = self.firstChild; i; i = nodes->nodes[i].next) {
        const Node& n = nodes->nodes[i];
        if (n.kind == Nodes::element) continue;
        if (found) throw tinybind::notOnlyText(name(), self.row, self.column);
        found = &n;
    }
    if (found) return nodes->at(found->name);
    if (optional) return std::string();
    throw tinybind::noText(name(), self.row, self.column);
}

namespace {

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Appends TinyXML's reading of `raw`, text outside CDATA, to `out`: runs of white space become
// one blank, and white space at either end goes; text of white space alone adds nothing.
void appendCondensed(const std::string& raw, std::string& out) {
    if (!TiXmlBase::IsWhiteSpaceCondensed()) {
        out += raw;
        return;
    }
    const size_t start = out.size();
    out.resize(start + raw.size());
    char* const begin = &out[start];
    char* to = begin;
    bool blank = false;
    for (char c : raw) {
        if (isWhite(c)) {
            blank = to != begin;
            continue;
        }
        if (blank) *to++ = ' ';
        blank = false;
        *to++ = c;
    }
    out.resize(start + static_cast<size_t>(to - begin));
}

// An element that knows its place in the file, as one that TinyXML parsed would.
class PlacedElement : public TiXmlElement {
public:
    explicit PlacedElement(const XmlStream::Element& e) : TiXmlElement(e.name()) {
        location.row = e.row() - 1;
        location.col = e.column() - 1;
        for (XmlStream::Element::Attribute a = e.firstAttribute(); a.name; a.next()) SetAttribute(a.name, a.value);
    }
};

}  // namespace

struct XmlStream::State {
    State(const std::string& root, const std::string& child, Taker t, const std::vector<std::string>& skip)
        : parser(XML_ParserCreate(nullptr)), rootName(root), childName(child), taker(std::move(t)), skipped(skip) {}
    ~State() {
        if (parser) XML_ParserFree(parser);
    }

    XML_Parser parser;
    const std::string rootName;
    const std::string childName;
    const Taker taker;
    const std::vector<std::string> skipped;

    int depth = 0;                    // elements open in the document
    int skipping = 0;                 // elements open in a left-out one, itself included
    std::unique_ptr<Nodes> nodes{new Nodes};
    size_t root = 0;                  // the handed element being built
    std::vector<size_t> open;         // its elements still open, innermost last
    std::vector<size_t> lastChild;    // the last child so far of each open element; 0 for none
    std::string text;                 // text since the last tag
    std::exception_ptr failure;

    void fail(std::exception_ptr e) {
        if (!failure) failure = e;
        XML_StopParser(parser, XML_FALSE);
    }

    bool isSkipped(const char* name) const {
        // Lengths first: most names are of no skipped length.
        const size_t length = std::strlen(name);
        for (const std::string& s : skipped)
            if (s.size() == length && std::memcmp(s.data(), name, length) == 0) return true;
        return false;
    }

    // Adds a node as the last child of the innermost open element, if any.
    size_t add(const Node& node) {
        const size_t index = nodes->nodes.size();
        nodes->nodes.push_back(node);
        if (!open.empty()) {
            size_t& last = lastChild.back();
            if (last)
                nodes->nodes[last].next = index;
            else
                nodes->nodes[open.back()].firstChild = index;
            last = index;
        }
        return index;
    }

    size_t addElement(const char* name, const char** attributes) {
        std::string& chars = nodes->chars;
        const size_t nameAt = chars.size();
        chars.append(name, std::strlen(name) + 1);
        const size_t attributesAt = chars.size();
        for (const char** a = attributes; a[0]; a += 2) {
            chars.append(a[0], std::strlen(a[0]) + 1);
            chars.append(a[1], std::strlen(a[1]) + 1);
        }
        chars.push_back('\0');
        // TinyXML counts rows from 1 and columns from 1, expat columns from 0.
        const int row = static_cast<int>(XML_GetCurrentLineNumber(parser));
        const int column = static_cast<int>(XML_GetCurrentColumnNumber(parser)) + 1;
        const size_t index = add(Node{nameAt, attributesAt, 0, 0, row, column, Nodes::element});
        open.push_back(index);
        lastChild.push_back(0);
        return index;
    }

    void addText(bool cdata) {
        std::string& chars = nodes->chars;
        const size_t at = chars.size();
        if (cdata)
            chars += text;
        else
            appendCondensed(text, chars);
        text.clear();
        if (!cdata && chars.size() == at) return;
        chars.push_back('\0');
        add(Node{at, 0, 0, 0, 0, 0, cdata ? Nodes::cdata : Nodes::text});
    }

    void flushText() {
        if (!text.empty()) addText(false);
    }

    static void onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        State& s = *static_cast<State*>(self);
        if (s.failure) return;
        try {
            const int depth = s.depth++;
            if (depth == 0) {
                if (s.rootName != name) throw tinybind::err{1, "Root element name not match"};
                return;
            }
            if (s.skipping) {
                ++s.skipping;
                return;
            }
            if (s.open.empty()) {
                if (depth != 1 || s.childName != name) return;
                s.root = s.addElement(name, attributes);
                s.text.clear();
                return;
            }
            s.flushText();
            if (s.isSkipped(name)) {
                s.skipping = 1;
                return;
            }
            s.addElement(name, attributes);
        } catch (...) {
            s.fail(std::current_exception());
        }
    }

    static void onEnd(void* self, const XML_Char*) {
        State& s = *static_cast<State*>(self);
        if (s.failure) return;
        --s.depth;
        if (s.skipping) {
            --s.skipping;
            return;
        }
        if (s.open.empty()) return;
        try {
            s.flushText();
            s.open.pop_back();
            s.lastChild.pop_back();
            if (!s.open.empty()) return;
            s.taker(s.nodes, s.root);
        } catch (...) {
            s.fail(std::current_exception());
        }
    }

    static void onText(void* self, const XML_Char* data, int length) {
        State& s = *static_cast<State*>(self);
        if (!s.failure && !s.open.empty() && !s.skipping) s.text.append(data, static_cast<size_t>(length));
    }

    static void onCdataStart(void* self) {
        State& s = *static_cast<State*>(self);
        if (s.failure || s.open.empty() || s.skipping) return;
        try {
            s.flushText();
        } catch (...) {
            s.fail(std::current_exception());
        }
    }

    static void onCdataEnd(void* self) {
        State& s = *static_cast<State*>(self);
        if (s.failure || s.open.empty() || s.skipping) return;
        try {
            s.addText(true);
        } catch (...) {
            s.fail(std::current_exception());
        }
    }

    static void onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                    const XML_Char*, const XML_Char*, const XML_Char*) {
        State& s = *static_cast<State*>(self);
        s.fail(std::make_exception_ptr(tinybind::parse_err(XML_ERROR_ABORTED, "entity declarations are not accepted",
                                                           static_cast<int>(XML_GetCurrentLineNumber(s.parser)),
                                                           static_cast<int>(XML_GetCurrentColumnNumber(s.parser)) + 1)));
    }
};

std::unique_ptr<TiXmlElement> XmlStream::tree(const Element& top) {
    const Nodes& nodes = *top.nodes;
    std::unique_ptr<TiXmlElement> tree(new PlacedElement(top));
    // Elements whose children are still to be built, each with the index of its node.
    std::vector<std::pair<TiXmlElement*, size_t>> pending{{tree.get(), top.index}};
    while (!pending.empty()) {
        const std::pair<TiXmlElement*, size_t> at = pending.back();
        pending.pop_back();
        for (size_t i = nodes.nodes[at.second].firstChild; i; i = nodes.nodes[i].next) {
            const Node& n = nodes.nodes[i];
            if (n.kind == Nodes::element) {
                TiXmlElement* child = new PlacedElement(Element(&nodes, i));
                at.first->LinkEndChild(child);
                pending.emplace_back(child, i);
            } else {
                TiXmlText* text = new TiXmlText(nodes.at(n.name));
                text->SetCDATA(n.kind == Nodes::cdata);
                at.first->LinkEndChild(text);
            }
        }
    }
    return tree;
}

XmlStream::ElementHandler XmlStream::treeHandler(const Handler& handler) {
    return [handler](const Element& e) {
        std::unique_ptr<TiXmlElement> t = tree(e);
        handler(tinybind::Element(t.get()));
    };
}

XmlStream::XmlStream(const std::string& rootName, const std::string& childName, ElementHandler handler,
                     const std::vector<std::string>& skipped)
    : XmlStream(rootName, childName, Taker([handler](std::unique_ptr<Nodes>& nodes, size_t root) {
                    handler(Element(nodes.get(), root));
                    nodes->clear();
                }),
                skipped) {}

XmlStream::XmlStream(const std::string& rootName, const std::string& childName, Handler handler,
                     const std::vector<std::string>& skipped)
    : XmlStream(rootName, childName, treeHandler(handler), skipped) {}

XmlStream::XmlStream(const std::string& rootName, const std::string& childName, Taker taker,
                     const std::vector<std::string>& skipped)
    : state(new State(rootName, childName, std::move(taker), skipped)) {
    if (!state->parser) {
        delete state;
        throw std::bad_alloc();
    }
    XML_SetUserData(state->parser, state);
    XML_SetElementHandler(state->parser, &State::onStart, &State::onEnd);
    XML_SetCharacterDataHandler(state->parser, &State::onText);
    XML_SetCdataSectionHandler(state->parser, &State::onCdataStart, &State::onCdataEnd);
    XML_SetEntityDeclHandler(state->parser, &State::onEntityDeclaration);
}

XmlStream::~XmlStream() { delete state; }

void XmlStream::feed(const char* data, size_t size, bool last) {
    const XML_Status status = XML_Parse(state->parser, data, static_cast<int>(size), last ? XML_TRUE : XML_FALSE);
    if (state->failure) std::rethrow_exception(state->failure);
    if (status == XML_STATUS_OK) return;
    const XML_Error code = XML_GetErrorCode(state->parser);
    throw tinybind::parse_err(code, XML_ErrorString(code), static_cast<int>(XML_GetCurrentLineNumber(state->parser)),
                              static_cast<int>(XML_GetCurrentColumnNumber(state->parser)) + 1);
}

namespace {

using Batch = std::unique_ptr<XmlStream::Nodes>;

// The parsing thread hands elements over in batches of this many, or fewer when they hold
// this many characters (one hand-over per element would cost more than a small element's
// parse), and runs at most that many batches ahead.
const size_t batchSize = 64;
const size_t batchChars = 1 << 20;
const size_t batchesAhead = 16;
// The reading thread's pieces, and how many it reads ahead.
const size_t pieceSize = 1 << 16;
const size_t piecesAhead = 8;

// Raised in the parsing thread when the handler's side has stopped: ends the parse.
struct Stopped {};

}  // namespace

void XmlStream::read(const std::string& rootName, const std::string& childName, const Reader& reader,
                     const ElementHandler& handler, const std::vector<std::string>& skipped) {
    read(rootName, childName, reader, Preparer(),
         PreparedHandler([&handler](const Element& e, std::string_view) { handler(e); }), skipped);
}

void XmlStream::read(const std::string& rootName, const std::string& childName, const Reader& reader,
                     const Preparer& prepare, const PreparedHandler& handler, const std::vector<std::string>& skipped) {
    // Handled batches go back to the parsing thread, emptied, to be filled again: in the steady
    // state nothing is allocated or freed.
    std::mutex spentMutex;
    std::vector<Batch> spent;
    ProducerThread<Batch> batches(batchesAhead, [&](const ProducerThread<Batch>::Push& pushBatch) {
        std::string record;
        XmlStream xml(rootName, childName, Taker([&](Batch& nodes, size_t root) {
                          const size_t recordAt = nodes->records.size();
                          if (prepare) {
                              record.clear();
                              prepare(Element(nodes.get(), root), record);
                              nodes->records += record;
                          }
                          nodes->handed.push_back(Nodes::Handed{root, recordAt, record.size()});
                          if (nodes->handed.size() < batchSize && nodes->chars.size() < batchChars) return;
                          if (!pushBatch(std::move(nodes))) throw Stopped();
                          std::lock_guard<std::mutex> lock(spentMutex);
                          if (spent.empty()) {
                              nodes.reset(new Nodes);
                          } else {
                              nodes = std::move(spent.back());
                              spent.pop_back();
                          }
                      }),
                      skipped);
        // The elements finished and not yet handed over.
        auto pushRest = [&]() {
            Batch& rest = xml.state->nodes;
            if (rest && !rest->handed.empty()) pushBatch(std::move(rest));
        };
        try {
            ProducerThread<std::vector<char>> text(piecesAhead, [&](const ProducerThread<std::vector<char>>::Push& push) {
                for (;;) {
                    std::vector<char> piece(pieceSize);
                    piece.resize(reader(piece.data(), piece.size()));
                    if (piece.empty() || !push(std::move(piece))) return;
                }
            });
            std::vector<char> piece;
            while (text.pop(piece)) xml.feed(piece.data(), piece.size(), false);
            xml.feed("", 0, true);
        } catch (const Stopped&) {
            return;
        } catch (...) {
            // The elements parsed before the error are handled before it is raised.
            pushRest();
            throw;
        }
        pushRest();
    });
    Batch batch;
    while (batches.pop(batch)) {
        for (const Nodes::Handed& h : batch->handed)
            handler(Element(batch.get(), h.root), std::string_view(batch->records.data() + h.recordAt, h.recordSize));
        // A batch that one very large element grew (a package of a hundred thousand files)
        // is not kept for reuse: every batch in circulation would come to hold that much.
        if (batch->chars.capacity() > 2 * batchChars) continue;
        batch->clear();
        std::lock_guard<std::mutex> lock(spentMutex);
        spent.push_back(std::move(batch));
    }
}

void XmlStream::read(const std::string& rootName, const std::string& childName, const Reader& reader,
                     const Handler& handler, const std::vector<std::string>& skipped) {
    // The trees are built on the caller's thread, which the parsing thread runs ahead of.
    read(rootName, childName, reader, treeHandler(handler), skipped);
}
