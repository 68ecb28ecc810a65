// Any XML text, as a file (tinybind::Document, the loader of every description) and as a text
// received from a peer (XmlReader::parse); the tree is walked to its last attribute and text.
#include <cstddef>
#include <cstdint>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument received;
    if (XmlReader().parse(received, text)) walk(&received);
    try {
        tinybind::Document document(inputFile(data, size));
        walk(&document);
        tinybind::Element root(document.rootElement(""));
        for (tinybind::Element child : root.children("")) child.text(true);
    } catch (const tinybind::err&) {
    }
    return 0;
}
