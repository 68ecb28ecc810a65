// A yum metadata file (primary or filelists) read by the streaming reader as the repository
// source reads it: the document in two pieces, each "package" element handed over and read to
// its last attribute and text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "common/XmlStream.h"
#include "common/tinybind.h"

namespace {

// The elements the repository source reads of a package, at any depth.
const char* const names[] = {"name",      "arch",         "version",     "checksum",   "summary",  "location",
                             "time",      "size",         "format",      "file",       "rpm:entry", "rpm:provides",
                             "rpm:requires", "rpm:conflicts", "rpm:obsoletes", "rpm:sourcerpm"};

size_t readAll(const XmlStream::Element& element) {
    size_t seen = std::string(element.name()).size() + static_cast<size_t>(element.row() + element.column());
    for (XmlStream::Element::Attribute a = element.firstAttribute(); a.name; a.next()) seen += std::string(a.value).size();
    try {
        seen += element.text(true).size();
    } catch (const tinybind::err&) {
    }
    for (const char* name : names)
        for (XmlStream::Element child : element.children(name)) seen += readAll(child);
    return seen;
}

void stream(const char* root, const uint8_t* data, size_t size) {
    try {
        XmlStream reader(root, "package", [](const XmlStream::Element& e) { readAll(e); });
        const size_t half = size / 2;
        reader.feed(reinterpret_cast<const char*>(data), half, false);
        reader.feed(reinterpret_cast<const char*>(data) + half, size - half, true);
    } catch (const tinybind::err&) {
    }
}

}  // namespace

// The streaming reader takes its input in pieces and grows its buffers as elements grow.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return defaultMaxLen(argc, argv, 1 << 17); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stream("metadata", data, size);
    stream("filelists", data, size);
    return 0;
}
