/*
 * Serves the compiled-in pictures, style sheets and scripts from a fixed table, with the response
 * heads built before any request comes. The position in the table ties everything together: row i,
 * its prepared answers and its handler share the index i. Registration looks up the bytes of each
 * row, fills the prepared slot and then hands the handler to the server. On a request the handler
 * picks its slot by its template argument and sends either the short 304 head or the 200 head
 * followed by the file.
 */
#include "StaticFiles.h"

#include <array>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "../common/Log.h"
#include "EmbeddedResources.h"
#include "PageBase.h"
#include "httpd/static_files.h"
#include "runWebServer.h"

// Adjacent string literals join at compile time, so GIF("gauge/fill") becomes
// {"/images/gauge/fill.gif", "image/gif"}; the argument must therefore be a literal.
#define GIF(name) {"/images/" name ".gif", "image/gif"}
#define CSS(name) {"/css/" name ".css", "text/css"}
#define SCRIPT(name) {"/js/" name ".js", "text/javascript"}

const StaticFile staticFiles[] = {
    GIF("arr_collapse"),
    GIF("arr_expand"),
    GIF("att_small"),
    GIF("btn_bg"),
    GIF("collapse"),
    GIF("error"),
    GIF("expand"),
    GIF("header_add_remove_components_bg"),
    GIF("header_install_upgrade_product_bg"),
    GIF("header_main_bg"),
    GIF("header_repair_products_bg"),
    GIF("header_uninstall_patch_bg"),
    GIF("header_uninstall_product_bg"),
    GIF("header_update_components_bg"),
    GIF("icon_add_remove_components_bg"),
    GIF("icon_add_remove_components_disabled_bg"),
    GIF("icon_arrow"),
    GIF("icon_arrow_disabled_bg"),
    GIF("icon_default_bg"),
    GIF("icon_default_product"),
    GIF("icon_default_product_disabled"),
    GIF("icon_install_upgrade_product_bg"),
    GIF("icon_install_upgrade_product_disabled_bg"),
    GIF("icon_installed_bg"),
    GIF("icon_not_installed_bg"),
    GIF("icon_partly_installed_bg"),
    GIF("icon_kwmt"),
    GIF("icon_kwmt_disabled"),
    GIF("icon_kwnd"),
    GIF("icon_repair_product_bg"),
    GIF("icon_repair_product_disabled_bg"),
    GIF("icon_uninstall_patch_bg"),
    GIF("icon_uninstall_patch_disabled_bg"),
    GIF("icon_uninstall_product_bg"),
    GIF("icon_uninstall_product_disabled_bg"),
    GIF("icon_update_components_bg"),
    GIF("icon_update_components_disabled_bg"),
    GIF("icon_updates_available_bg"),
    GIF("indicator"),
    GIF("ok"),
    GIF("corvane"),
    GIF("corvane_logo"),
    GIF("top_bg"),
    GIF("top_login_bg"),
    GIF("gauge/begin-empty"),
    GIF("gauge/begin-filled"),
    GIF("gauge/empty"),
    GIF("gauge/end-empty"),
    GIF("gauge/end-filled"),
    GIF("gauge/fill"),
    {"/images/header_login_bg.png", "image/png"},
    CSS("ie"),
    CSS("style"),
    SCRIPT("common"),
    SCRIPT("gui"),
    SCRIPT("prototype"),
};

#undef GIF
#undef CSS
#undef SCRIPT

const size_t staticFileCount = sizeof(staticFiles) / sizeof(staticFiles[0]);

namespace {

// Sizes the prepared slots and the handler sequence at compile time, so a new table row gets both
// without further edits.
constexpr size_t fileCount = sizeof(staticFiles) / sizeof(staticFiles[0]);

// Each file's bytes and the heads of its two answers, made once at registration, so that a
// request costs two copies and no formatting.
struct Prepared {
    const EmbeddedResource* bytes = nullptr;
    std::string head;         // 200, with the length and the validators
    std::string unmodified;   // 304, the validators alone
};
// Filled by registerResources and only read by the handlers afterwards. A slot whose resource was
// not found keeps null bytes, which serve would dereference, so such a slot must not get a
// registered handler.
Prepared prepared[fileCount];

void prepare(Prepared& p, const StaticFile& file, const EmbeddedResource* bytes) {
    char modified[64];
    vnhttpd::format_http_date(modified, sizeof modified, static_cast<time_t>(bytes->modified));
    // Both answers carry the same validators. The quotes around the entity tag are added here;
    // serve passes the bare tag to the comparison.
    const std::string validators =
        std::string("Etag: \"") + bytes->etag + "\"\r\nLast-Modified: " + modified + "\r\n";
    p.bytes = bytes;
    // The validators already end their last line, so the final line break makes the blank line
    // that closes the head.
    p.head = std::string("HTTP/1.1 200 OK\r\nContent-Type: ") + file.contentType +
             "\r\nContent-length: " + std::to_string(bytes->length) + "\r\n" + validators + "\r\n";
    p.unmodified = "HTTP/1.1 304 Not Modified\r\n" + validators + "\r\n";
}

// The answer says its length, so the connection can stay for the browser's next request;
// except after HEAD, which is sent the whole file as ever, and then the connection ends.
void serve(vnhttpd::page_request* req, const Prepared& p) {
    const char* method = vnhttpd::page_get_env(req, "REQUEST_METHOD");
    const bool head = method && std::strcmp(method, "HEAD") == 0;
    req->flags |= vnhttpd::PAGE_LAST;
    if (vnhttpd::page_not_modified(req, p.bytes->etag, static_cast<time_t>(p.bytes->modified))) {
        // A 304 has no body, so its length is known for HEAD too; the flag is set only if the
        // write reports a positive result.
        if (writeResponseBytes(req, p.unmodified.data(), static_cast<int>(p.unmodified.size())) > 0)
            req->flags |= vnhttpd::PAGE_KNOWN_LENGTH;
        return;
    }
    const int length = static_cast<int>(p.bytes->length);
    // Head and body go out together or not at all: a head followed by fewer bytes than its
    // Content-length would leave the browser waiting for the rest.
    if (static_cast<size_t>(req->out_len - req->out_used) < p.head.size() + p.bytes->length) return;
    writeResponseBytes(req, p.head.data(), static_cast<int>(p.head.size()));
    writeResponseBytes(req, reinterpret_cast<const char*>(p.bytes->bytes), length);
    if (!head) req->flags |= vnhttpd::PAGE_KNOWN_LENGTH;
}

// The handler of file I: the wrapper carries a handler and nothing else, so every file has one.
template <size_t I>
void serveStaticFile(vnhttpd::page_request* req) {
    serve(req, prepared[I]);
}

template <size_t... I>
constexpr std::array<vnhttpd::page_handler, sizeof...(I)> makeHandlers(std::index_sequence<I...>) {
    // For three files this expands to serveStaticFile<0>, serveStaticFile<1>, serveStaticFile<2>,
    // which keeps the handlers in table order.
    return {{serveStaticFile<I>...}};
}

constexpr std::array<vnhttpd::page_handler, fileCount> handlers = makeHandlers(std::make_index_sequence<fileCount>());

}  // namespace

void registerResources(vnhttpd::server_context* ctx) {
    for (size_t i = 0; i < fileCount; ++i) {
        const EmbeddedResource* bytes = findEmbeddedResource(staticFiles[i].url + 1);
        if (!bytes) {
            Log(0) << "The static file " << staticFiles[i].url << " is not part of the program" << std::endl;
            continue;
        }
        // The slot is filled before its URL is registered, so a handler finds its answers ready.
        prepare(prepared[i], staticFiles[i], bytes);
        registerWrappedPage(ctx, staticFiles[i].url, handlers[i]);
    }
}
