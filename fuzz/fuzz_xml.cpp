// Any XML text, as a file (tinybind::Document, the loader of every description) and as a text
// received from a peer (XmlReader::parse); the tree is walked to its last attribute and text.
// No tree TinyXML builds, not even the part of a refused text, may nest deeper than the reader
// allows: the reader's count must follow TinyXML's parse wherever it goes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "common/XmlReader.h"
#include "common/tinybind.h"

namespace {

size_t walk(const TiXmlNode* node) {
    size_t seen = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        seen += child->ValueStr().size();
        if (const TiXmlElement* e = child->ToElement())
            for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) seen += a->ValueStr().size();
        seen += walk(child);
    }
    return seen;
}

// The depth of the deepest element, walked without recursion; past the reader's bound of 256
// the input is a fault.
void checkDepth(const TiXmlNode* top) {
    std::vector<std::pair<const TiXmlNode*, int>> todo{{top, 0}};
    while (!todo.empty()) {
        const auto at = todo.back();
        todo.pop_back();
        for (const TiXmlElement* e = at.first->FirstChildElement(); e; e = e->NextSiblingElement()) {
            if (at.second + 1 > 256) {
                std::fprintf(stderr, "an element nested %d deep reached TinyXML\n", at.second + 1);
                std::abort();
            }
            todo.push_back({e, at.second + 1});
        }
    }
}

}  // namespace

// Nesting deeper than the reader allows takes more than a kilobyte; the deep-nesting seed is 120 KB.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return defaultMaxLen(argc, argv, 1 << 18); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument received;
    const bool parsed = XmlReader().parse(received, text);
    checkDepth(&received);
    if (parsed) walk(&received);
    try {
        tinybind::Document document(inputFile(data, size));
        checkDepth(&document);
        walk(&document);
        tinybind::Element root(document.rootElement(""));
        for (tinybind::Element child : root.children("")) child.text(true);
    } catch (const tinybind::err&) {
    }
    return 0;
}
