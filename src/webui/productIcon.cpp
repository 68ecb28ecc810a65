/*
 * Answers a picture request with the icon the engine holds for a product, or with a compiled-in
 * one. productIcon has a single path that sends the engine's picture and returns early; other
 * outcomes fall through to sendDefaultProductIcon. The backend exchange may already have written a
 * redirect, so the output position is saved before it and restored before a picture is sent.
 */
#include "productIcon.h"

#include <tinyxml.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "../common/base64.h"
#include "../common/error.h"
#include "EmbeddedResources.h"
#include "PageBase.h"

using vnhttpd::page_request;

namespace {

const int productIdSize = 1024;
// What the answer head takes besides the picture: status line, type, length line, empty line.
const int gifHeadRoom = 128;

std::string iconRequest(const std::string& productId, bool enabled) {
    TiXmlElement request("request");
    TiXmlElement command("command");
    command.SetAttribute("value", "get_product_icon");
    command.SetAttribute("prod_id", productId);
    command.SetAttribute("enabled", enabled ? "true" : "false");
    request.InsertEndChild(command);
    return xmlRequestText(request);
}

}  // namespace

void sendDefaultProductIcon(page_request* req, bool enabled) {
    const char* name = enabled ? "images/icon_default_product.gif" : "images/icon_default_product_disabled.gif";
    const EmbeddedResource* picture = findEmbeddedResource(name);
    // There is nothing left to fall back on here, so a default missing from the build is reported
    // as a program error.
    if (!picture) throw std::logic_error(std::string("The picture ") + name + " is not compiled in");
    sendGifHead(req, reinterpret_cast<const char*>(picture->bytes), static_cast<int>(picture->length));
}

void productIcon(page_request* req, bool enabled) {
    // Filled with zeros, so a missing query or variable leaves an empty id, which the test below
    // catches.
    std::vector<char> productId(productIdSize, '\0');
    const char* query = vnhttpd::page_get_env(req, "QUERY_STRING");
    if (query)
        vnhttpd::page_get_var("prod_id", query, static_cast<int>(std::strlen(query)), productId.data(), productIdSize);
    if (productId[0] == '\0') {
        sendDefaultProductIcon(req, enabled);
        return;
    }

    TiXmlDocument answer;
    std::string status;
    std::string message;
    const TiXmlElement* element = nullptr;
    const int usedBefore = req->out_used;
    try {
        element = backendCall(req, answer, iconRequest(productId.data(), enabled), status, message, nullptr);
    } catch (const error&) {
        // The failure is not passed on: without an element the code below ends at the default
        // picture.
        element = nullptr;
    }
    if (status == "bad_page") {
        // The exchange answered with a redirect to a page; a picture request gets a picture.
        req->out_used = usedBefore;
        // The end mark set with the redirect goes too, or the answer would count as finished
        // before the picture is written.
        req->flags &= ~vnhttpd::PAGE_LAST;
    }
    std::string text;
    if (element && status == "ok" && onlyElementText(element, text)) {
        std::vector<unsigned char> bytes;
        decodeBase64(text.data(), text.data() + text.size(), bytes);
        // A head announcing a length that no body follows would leave the browser waiting.
        const int room = req->out_len - req->out_used - gifHeadRoom;
        // With an output buffer of 8192 bytes and nothing used, room is 8064. A negative room is
        // raised to 0 before the cast, as it would otherwise become a huge unsigned number and let
        // any picture through.
        if (!bytes.empty() && bytes.size() <= static_cast<size_t>(room > 0 ? room : 0)) {
            sendGifHead(req, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
            return;
        }
    }
    sendDefaultProductIcon(req, enabled);
}

void enabledProductIconPage(page_request* req) { productIcon(req, true); }

void disabledProductIconPage(page_request* req) { productIcon(req, false); }
