// The reader's count of element nesting against TinyXML's own parse of the same text: the
// deepest level `XmlReader::nesting` finds is the deepest TinyXML builds, and a text is refused
// ("Elements nested deeper than 256 levels at byte offset N") exactly where TinyXML begins its
// 257th level. A first byte 1 or 2 has the text read as TinyXML's legacy encoding or as UTF-8, as
// a caller can ask; any other first byte is part of a text left to TinyXML's choice. Each text
// is tried as it is and 255 levels down, where any element in it is refused.
//
// TinyXML recurses once per level, so it runs on a thread whose stack no text of the longest
// length can exhaust, and a text the scan finds too deep is given to it only up to the place of
// the refusal: TinyXML must then nest 256 levels, and 257 once the two bytes there follow.
#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "common/XmlReader.h"

namespace {

const size_t bound = 256;

// The depth of the deepest element, walked without recursion.
size_t depthOf(const TiXmlNode* top) {
    size_t deepest = 0;
    std::vector<std::pair<const TiXmlNode*, size_t>> todo{{top, 0}};
    while (!todo.empty()) {
        const auto at = todo.back();
        todo.pop_back();
        for (const TiXmlElement* e = at.first->FirstChildElement(); e; e = e->NextSiblingElement()) {
            deepest = std::max(deepest, at.second + 1);
            todo.push_back({e, at.second + 1});
        }
    }
    return deepest;
}

struct Parses {
    TiXmlEncoding encoding;
    std::vector<std::string> texts;
    std::vector<size_t> depths;
};

// TinyXML's parse of each text, with NUL bytes after it as the reader hands it over; the
// document (whose destruction recurses too) is ended on the same stack.
void* parseAll(void* argument) {
    Parses& parses = *static_cast<Parses*>(argument);
    for (std::string text : parses.texts) {
        text.append(8, '\0');
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, parses.encoding);
        parses.depths.push_back(depthOf(&document));
    }
    return nullptr;
}

// 256 MiB: a few hundred bytes a level, for the 87,381 levels of 256 KiB of "<a>".
void parseOnALargeStack(Parses& parses) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, size_t(256) << 20);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, parseAll, &parses) != 0) std::abort();
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

[[noreturn]] void differs(const char* what, size_t scanned, size_t tinyXml) {
    std::fprintf(stderr, "nesting differs from TinyXML's: %s: scan %zu, TinyXML %zu\n", what, scanned, tinyXml);
    std::abort();
}

// The longest input tried, said at the end of the run: the length the count was tried at.
size_t longest = 0;
void sayLongest() { std::fprintf(stderr, "longest input tried: %zu bytes\n", longest); }


// The reader and the count against TinyXML on one text.
void compare(const std::string& text, TiXmlEncoding encoding) {
    TiXmlDocument received;
    XmlReader reader;
    const bool read = reader.parse(received, text, encoding);
    // TinyXML never sees such a text (it would step past its end).
    if (!read && reader.errorText().compare(0, 15, "Malformed UTF-8") == 0) return;

    const XmlReader::Nesting nesting = XmlReader::nesting(text, encoding, bound);
    const std::string refusal = "Elements nested deeper than 256 levels at byte offset ";
    const bool refused = !read && reader.errorText().compare(0, refusal.size(), refusal) == 0;
    if (refused != (nesting.tooDeepAt != std::string::npos))
        differs("refused by the reader", nesting.tooDeepAt, refused);
    if (refused && reader.errorText() != refusal + std::to_string(nesting.tooDeepAt))
        differs(("the reader's refusal: " + reader.errorText()).c_str(), nesting.tooDeepAt, 0);

    Parses parses{encoding, {}, {}};
    if (nesting.tooDeepAt == std::string::npos) {
        parses.texts = {text};
    } else {
        parses.texts = {text.substr(0, nesting.tooDeepAt), text.substr(0, nesting.tooDeepAt + 2)};
    }
    parseOnALargeStack(parses);
    if (nesting.tooDeepAt == std::string::npos) {
        if (parses.depths[0] != nesting.deepest) differs("deepest level", nesting.deepest, parses.depths[0]);
    } else {
        if (nesting.deepest != bound + 1) differs("deepest level of a refused text", nesting.deepest, bound + 1);
        if (parses.depths[0] != bound) differs("deepest level before the refusal", bound, parses.depths[0]);
        if (parses.depths[1] != bound + 1)
            differs("deepest level with the refused element's start", bound + 1, parses.depths[1]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::atexit(sayLongest);
    return defaultMaxLen(argc, argv, 1 << 18);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    longest = std::max(longest, size);
    TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING;
    if (size > 0 && (data[0] == 1 || data[0] == 2)) {
        encoding = data[0] == 1 ? TIXML_ENCODING_LEGACY : TIXML_ENCODING_UTF8;
        ++data;
        --size;
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(std::strlen(text.c_str()));  // what TinyXML sees of it
    compare(text, encoding);
    // The same text 255 levels down, where its elements are refused: the reader's quicker pass
    // over the attributes, which tells no faults, must refuse wherever the exact count does.
    std::string deep;
    for (size_t level = 1; level < bound; ++level) deep += "<a>";
    compare(deep + text, encoding);
    return 0;
}
