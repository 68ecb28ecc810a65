#include "XmlStream.h"

#include <expat.h>

#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "ProducerThread.h"

namespace {

// An element that knows its place in the file, as one that TinyXML parsed would.
class PlacedElement : public TiXmlElement {
public:
    PlacedElement(const char* name, const char** attributes, unsigned long line, unsigned long column)
        : TiXmlElement(name) {
        location.row = static_cast<int>(line) - 1;
        location.col = static_cast<int>(column);
        for (const char** a = attributes; a[0]; a += 2) SetAttribute(a[0], a[1]);
    }
};

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// TinyXML's rule for text outside CDATA: runs of white space become one blank, and white space
// at either end goes; text of white space alone is no text at all.
std::string condensed(const std::string& raw) {
    if (!TiXmlBase::IsWhiteSpaceCondensed()) return raw;
    std::string out;
    out.reserve(raw.size());
    bool blank = false;
    for (char c : raw) {
        if (isWhite(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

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

    int depth = 0;                      // elements open in the document
    int skipping = 0;                    // elements open in a left-out one, itself included
    std::unique_ptr<TiXmlElement> held;  // the child being built
    std::vector<TiXmlElement*> open;     // its elements still open, innermost last
    std::string text;                    // text since the last tag
    bool inCdata = false;
    std::exception_ptr failure;

    void fail(std::exception_ptr e) {
        if (!failure) failure = e;
        XML_StopParser(parser, XML_FALSE);
    }

    bool isSkipped(const char* name) const {
        for (const std::string& s : skipped)
            if (std::strcmp(s.c_str(), name) == 0) return true;
        return false;
    }

    void flushText() {
        if (text.empty()) return;
        std::string value = condensed(text);
        text.clear();
        if (!value.empty()) open.back()->LinkEndChild(new TiXmlText(value));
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
            const unsigned long line = XML_GetCurrentLineNumber(s.parser);
            const unsigned long column = XML_GetCurrentColumnNumber(s.parser);
            if (s.open.empty()) {
                if (depth != 1 || s.childName != name) return;
                s.held.reset(new PlacedElement(name, attributes, line, column));
                s.open.push_back(s.held.get());
                s.text.clear();
                return;
            }
            s.flushText();
            if (s.isSkipped(name)) {
                s.skipping = 1;
                return;
            }
            TiXmlElement* element = new PlacedElement(name, attributes, line, column);
            s.open.back()->LinkEndChild(element);
            s.open.push_back(element);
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
            if (!s.open.empty()) return;
            std::unique_ptr<TiXmlElement> done(std::move(s.held));
            s.taker(done);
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
        s.flushText();
        s.inCdata = true;
    }

    static void onCdataEnd(void* self) {
        State& s = *static_cast<State*>(self);
        if (s.failure || s.open.empty() || s.skipping) return;
        TiXmlText* node = new TiXmlText(s.text);
        node->SetCDATA(true);
        s.open.back()->LinkEndChild(node);
        s.text.clear();
        s.inCdata = false;
    }

    static void onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                    const XML_Char*, const XML_Char*, const XML_Char*) {
        State& s = *static_cast<State*>(self);
        s.fail(std::make_exception_ptr(tinybind::parse_err(XML_ERROR_ABORTED, "entity declarations are not accepted",
                                                           static_cast<int>(XML_GetCurrentLineNumber(s.parser)),
                                                           static_cast<int>(XML_GetCurrentColumnNumber(s.parser)) + 1)));
    }
};

XmlStream::XmlStream(const std::string& rootName, const std::string& childName, Handler handler,
                     const std::vector<std::string>& skipped)
    : XmlStream(rootName, childName,
                Taker([handler](std::unique_ptr<TiXmlElement>& element) { handler(tinybind::Element(element.get())); }),
                skipped) {}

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

using Elements = std::vector<std::unique_ptr<TiXmlElement>>;

// The parsing thread hands elements over in batches of this many (one hand-over per element
// would cost more than a small element's parse), and runs at most that many batches ahead.
const size_t batchSize = 64;
const size_t batchesAhead = 16;
// The reading thread's pieces, and how many it reads ahead.
const size_t pieceSize = 1 << 16;
const size_t piecesAhead = 8;

// Raised in the parsing thread when the handler's side has stopped: ends the parse.
struct Stopped {};

}  // namespace

void XmlStream::read(const std::string& rootName, const std::string& childName, const Reader& reader,
                     const Handler& handler, const std::vector<std::string>& skipped) {
    // Handled batches go back to the parsing thread to be freed there: memory freed by the thread
    // that took it from the allocator is reused at once, where freeing it on another thread
    // would leave it to be sorted out by that thread's next allocations.
    std::mutex spentMutex;
    std::vector<Elements> spent;
    auto freeSpent = [&]() {
        std::vector<Elements> done;
        std::lock_guard<std::mutex> lock(spentMutex);
        done.swap(spent);
    };
    ProducerThread<Elements> elements(batchesAhead, [&](const ProducerThread<Elements>::Push& pushBatch) {
        Elements batch;
        XmlStream xml(rootName, childName, Taker([&](std::unique_ptr<TiXmlElement>& element) {
                          batch.push_back(std::move(element));
                          if (batch.size() < batchSize) return;
                          if (!pushBatch(std::move(batch))) throw Stopped();
                          batch = Elements();
                          freeSpent();
                      }),
                      skipped);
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
            if (!batch.empty()) pushBatch(std::move(batch));
            throw;
        }
        if (!batch.empty()) pushBatch(std::move(batch));
    });
    Elements batch;
    while (elements.pop(batch)) {
        for (std::unique_ptr<TiXmlElement>& element : batch) handler(tinybind::Element(element.get()));
        std::lock_guard<std::mutex> lock(spentMutex);
        spent.push_back(std::move(batch));
    }
}
