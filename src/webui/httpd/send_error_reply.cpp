#include "webui/httpd/send_error_reply.h"

#include "webui/httpd/httpd.h"
#include "webui/httpd/page_interface.h"
#include "webui/httpd/server_context.h"
#include "webui/httpd/string_routines.h"

namespace vnhttpd {

void send_error_reply(connection* c, int status, const char* reason) {
    page_target page = find_error_page(c->ctx, status);
    if (page.handler) {
        setup_page_stream(c, page.handler, page.user_data);
        return;
    }
    // Whatever answered before goes, with its pending output.
    if (c->loc.cls) stream_close(&c->loc);
    struct io* out = &c->loc.io;
    io_clear(out);
    // A page of the server's own, as a browser shows it: no frame may hold it either.
    const int n = bounded_format(out->buf, out->size,
                                 "HTTP/1.1 %d %s\r\nContent-Type: text/plain\r\n%sContent-Length: 12\r\n\r\n"
                                 "Error: %03d\r\n",
                                 status, reason, frame_refusal_headers, status);
    // Pending, but not counted: the access log shows 0 bytes for a canned reply.
    out->head = static_cast<size_t>(n);
    c->loc.content_len = static_cast<uint64_t>(n);
    // A 304 carries no body for the client, which would take the canned text for the start of
    // the next answer: the connection ends after it instead.
    c->loc.known_length = status != 304;
    c->status = status;
    stream_close(&c->loc);
}

}  // namespace vnhttpd
