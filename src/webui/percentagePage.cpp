/*
 * Answers the progress page's poll with JSON text written piece by piece. percentagePage passes
 * the session gate, has feedRequest word the question, and gives the engine's elements to
 * writeFeed, which calls a writer for each part it knows. As nothing is collected first, commas
 * are decided while writing: afterPart and afterEntry tell whether something already stands before
 * the next item. The head goes out only after the engine call, because a "bad_page" status must
 * end the request without it.
 */
#include "percentagePage.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../common/error.h"
#include "PageBase.h"
#include "SessionGate.h"
#include "installProgressPage.h"

using vnhttpd::page_printf;
using vnhttpd::page_request;

// The empty line at the end closes the head, so the JSON has to follow directly. The cache headers
// keep a poll from being answered with an older state.
const char feedHead[] =
    "HTTP/1.1 200 OK\r\n"
    "Content-Type: text/plain\r\n"
    "Pragma: No-cache\r\n"
    "Cache-Control: post-check=0, pre-check=0, no-store, no-cache, must-revalidate, post-check=0, pre-check=0\r\n"
    "\r\n";

namespace {

const char* const progressDeltaRequest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<request>  <command value=\"get_progress_delta\" /></request>";

// The engine's request for the feed: the one of old, unless the page says where it has got to
// in the log (the query's "place", which the engine checks) or the request only looks.
std::string feedRequest(page_request* req) {
    const char* query = vnhttpd::page_get_env(req, "QUERY_STRING");
    // Room for 31 characters and the terminating zero.
    char place[32] = "";
    // A result of 0 or less counts as no place, so an empty "place" is treated like a missing one.
    const bool placed = query && vnhttpd::page_get_var("place", query, static_cast<int>(std::strlen(query)), place,
                                                       static_cast<int>(sizeof place)) > 0;
    if (!placed && !requestLooksOnly()) return progressDeltaRequest;
    // Built as elements rather than by joining strings because place comes from the query: TinyXML
    // escapes attribute values when it prints them. A query with place=2048 gives a command with
    // place="2048", and a look adds its own attribute beside it.
    TiXmlElement request("request");
    TiXmlElement command("command");
    command.SetAttribute("value", "get_progress_delta");
    if (placed) command.SetAttribute("place", place);
    if (requestLooksOnly()) command.SetAttribute("look_only", "true");
    request.InsertEndChild(command);
    return xmlRequestText(request);
}

// The inside of a JSON string: backslash, quote and control bytes escaped.
std::string jsonText(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
        // bytes. As unsigned they are copied unchanged, which keeps UTF-8 text whole.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += *p;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += *p;
        }
    }
    return out;
}

// The text goes through "%s" because it may hold percent signs, which would be read as directives
// in a format.
void writeText(page_request* req, const std::string& text) { page_printf(req, "%s", text.c_str()); }

const TiXmlText* firstText(const TiXmlElement* element) {
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling())
        if (const TiXmlText* text = node->ToText()) return text;
    return nullptr;
}

}  // namespace

bool writeFeedProduct(const TiXmlElement* product, page_request* req, bool afterEntry) {
    const char* id = product->Attribute("id");
    const TiXmlElement* progress = lastProgressElement(product);
    const char* status = progress ? progress->Attribute("status") : nullptr;
    // Leaves before anything is written, so a skipped product puts no stray comma in the list.
    if (!id || !status) return false;
    std::string entry = afterEntry ? ", " : "";
    entry += "{ \"prodId\": \"" + jsonText(id) + "\", \"status\": \"" + jsonText(status) + "\" ";
    // Optional: without the attribute the entry ends after the status.
    if (const char* percentage = progress->Attribute("percentage"))
        entry += ", \"percentage\": \"" + jsonText(percentage) + "\"";
    entry += "}";
    writeText(req, entry);
    return true;
}

void writeFeedProducts(const TiXmlElement* products, page_request* req) {
    page_printf(req, "[");
    // Turns true at the first entry written, not the first product seen. If the first of three
    // products has no status, the second starts the list without a comma and the third gets one.
    bool written = false;
    for (const TiXmlElement* product = products->FirstChildElement("product"); product;
         product = product->NextSiblingElement("product"))
        if (writeFeedProduct(product, req, written)) written = true;
    page_printf(req, "]");
}

void writeFeedConsole(const TiXmlElement* console, page_request* req) {
    const TiXmlText* text = firstText(console);
    // The caller writes the brackets, so a console without text becomes an empty array, and its
    // place is not sent either.
    if (!text) return;
    // The engine sends the output as a complete string literal.
    std::string entry = std::string("{ \"output\": ") + text->Value();
    // The place is a plain attribute and is quoted and escaped here, unlike the output, which
    // brings its own quotes.
    if (const char* place = console->Attribute("place")) entry += ", \"place\": \"" + jsonText(place) + "\"";
    writeText(req, entry + "}");
}

// A null element skips the loop and leaves "[]".
void writeFeed(const TiXmlElement* element, page_request* req) {
    page_printf(req, "[");
    bool afterPart = false;
    for (; element; element = element->NextSiblingElement()) {
        if (element->ValueStr() == "products") {
            if (afterPart) page_printf(req, ", ");
            writeFeedProducts(element, req);
        } else if (element->ValueStr() == "console") {
            if (afterPart) page_printf(req, ", ");
            page_printf(req, "[");
            writeFeedConsole(element, req);
            page_printf(req, "]");
        } else {
            // Skips the assignment below, so an unknown element does not cause a comma before the
            // next part.
            continue;
        }
        afterPart = true;
    }
    page_printf(req, "]");
}

void percentagePage(page_request* req) {
    if (!sessionGate(req, PageUse::follows)) return;

    // Has to live until writeFeed is done, since element points into it.
    TiXmlDocument answer;
    std::string status;
    std::string message;
    const TiXmlElement* element = nullptr;
    try {
        element = backendCall(req, answer, feedRequest(req), status, message, nullptr);
    } catch (const error&) {
        // The error text is dropped: the poll is still answered with the normal head, followed by
        // "[]".
        element = nullptr;
    }
    // No installation job: the redirect to the engine's page is the whole answer.
    if (status == "bad_page") return;

    page_printf(req, "%s", feedHead);
    writeFeed(element, req);
    req->flags |= vnhttpd::PAGE_LAST;
}
