// A request to the status service as its handler takes it: the byte checks, the parse, the
// cookie check and the reply, for a record whose cookie is the input up to its first tab (none
// without a tab). TinyXML must build no more attributes of any request than the checks count,
// whether it parses the request to its end or gives up; a request the checks let through holds
// no more than the service parses; the reply is one of the four the service gives, and the
// progress element only for the stored cookie.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "common/ProgressRecord.h"
#include "common/XmlReader.h"
#include "reporting/StatusServer.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The attributes of every element of the tree, walked without recursion.
size_t attributesOf(const TiXmlNode* top) {
    size_t count = 0;
    std::vector<const TiXmlNode*> todo{top};
    while (!todo.empty()) {
        const TiXmlNode* node = todo.back();
        todo.pop_back();
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            if (const TiXmlElement* e = child->ToElement())
                for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) ++count;
            todo.push_back(child);
        }
    }
    return count;
}

const std::string missingCookie = "<error text=\"not specified secure cookie in request\" />";
const std::string wrongCookie = "<error text=\"secure cookie don't match\" />";

}  // namespace

// Past the longest request the service reads, so that the refusal of a long one is tried too.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return defaultMaxLen(argc, argv, 1 << 16); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t tab = input.find('\t');
    const std::string cookie = tab == std::string::npos ? std::string() : input.substr(0, tab);
    const std::string request = tab == std::string::npos ? input : input.substr(tab + 1);

    static ProgressRecord record;
    ProgressRecord::store(record.cookie, cookie);
    ProgressRecord::store(record.stepTitle, request.substr(0, 64));
    record.finished = size % 2;
    record.failed = size % 3 == 0;

    TiXmlDocument document;
    const bool parsed = parseStatusRequest(request, document);
    if (request.size() > statusRequestLargest && parsed) fault("a request over the limit was parsed");

    // The count on the bytes never misses an attribute that TinyXML makes, whether its parse
    // ends well or not: what it built before it gave up stays in the document.
    if (request.size() <= statusRequestLargest) {
        TiXmlDocument whole;
        XmlReader().parse(whole, request);
        if (attributesOf(&whole) > attributesInRequest(request, static_cast<size_t>(-1)))
            fault("TinyXML made more attributes than the bytes were counted to hold");
    }
    if (!parsed) return 0;
    if (attributesOf(&document) > statusRequestAttributes) fault("a request with too many attributes was parsed");

    const std::string stored = record.getCookie();
    const std::string reply = statusReplyFor(document, record);
    const TiXmlElement* first = document.FirstChildElement();
    const char* given = first ? first->Attribute("cookie") : nullptr;
    const bool progress = reply.compare(0, 9, "<progress") == 0 && reply.size() >= 11 &&
                          reply.compare(reply.size() - 11, 11, "</progress>") == 0;
    if (stored.empty()) {
        if (!progress) fault("no cookie stored, and no progress reply");
    } else if (!given) {
        if (reply != missingCookie) fault("no cookie given, and not the missing-cookie reply");
    } else if (stored != given) {
        if (reply != wrongCookie) fault("another cookie given, and not the wrong-cookie reply");
    } else if (!progress) {
        fault("the stored cookie given, and no progress reply");
    }
    return 0;
}
