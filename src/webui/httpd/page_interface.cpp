/*
 * Routes request paths to registered page handlers and runs those handlers as the connection's
 * local stream. Registrations are appended to lists in the server context under config_lock; a
 * look-up takes the same lock and returns handler and user data by value, so the handler itself
 * runs without it. serve_page installs the page stream, whose read, write and close operations all
 * end in call_page_handler. That call lends the handler the connection's own buffers, then applies
 * the counts, state and flags it leaves in the page_request. The page_* helpers work on that same
 * request while a handler runs.
 */
#include "webui/httpd/page_interface.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "webui/httpd/parse_http_request.h"
#include "webui/httpd/send_error_reply.h"
#include "webui/httpd/server_context.h"
#include "webui/httpd/serving_loop.h"
#include "webui/httpd/static_files.h"
#include "webui/httpd/string_routines.h"
#include "webui/httpd/tls_channel.h"

namespace vnhttpd {

const char* const frame_refusal_headers =
    "Content-Security-Policy: frame-ancestors 'none'\r\nX-Frame-Options: DENY\r\n";

bool match_uri_pattern(const char* pattern, const char* uri) {
    // The last '*' seen and the path position it was tried from: on a mismatch the star takes
    // one character more.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*uri) {
        if (*pattern == '*') {
            star = pattern++;
            resume = uri;
        } else if (*pattern && *pattern == *uri) {
            ++pattern;
            ++uri;
        } else if (star) {
            // Only the latest star needs retrying, since whatever an earlier one could absorb, the
            // later one can too. For "/a*c" against "/abcc" the star first takes "b", finds the
            // path going on after the first 'c', then takes "bc" and matches.
            pattern = star + 1;
            uri = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

bool register_page_locked(server_context* ctx, const char* pattern, page_handler handler, void* user_data) {
    try {
        ctx->pages.push_back(registered_page{pattern, handler, user_data});
        // Counted only after the append succeeded, so a failed one leaves the look-up index valid.
        ++ctx->pages_generation;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void server_register_page(server_context* ctx, const char* pattern, page_handler handler, void* user_data) {
    std::lock_guard<std::mutex> guard(ctx->config_lock);
    register_page_locked(ctx, pattern, handler, user_data);
}

void server_register_error_page(server_context* ctx, int status, page_handler handler, void* user_data) {
    std::lock_guard<std::mutex> guard(ctx->config_lock);
    try {
        ctx->error_pages.push_back(registered_error_page{status, handler, user_data});
    } catch (const std::bad_alloc&) {
    }
}

page_target find_registered_page(server_context* ctx, const char* uri) {
    std::lock_guard<std::mutex> guard(ctx->config_lock);
    // Most patterns are plain paths: one look-up finds the first of those, and only patterns
    // with a '*' registered before it are tried one by one.
    if (ctx->indexed_pages_generation != ctx->pages_generation) {
        ctx->exact_pages.clear();
        ctx->wildcard_pages.clear();
        for (size_t i = 0; i < ctx->pages.size(); ++i) {
            const std::string& pattern = ctx->pages[i].pattern;
            if (pattern.find('*') != std::string::npos)
                ctx->wildcard_pages.push_back(i);
            else
                ctx->exact_pages.emplace(std::string_view(pattern), i);  // an earlier one stays
        }
        // Set last: if an insertion above throws, the generations still differ and the next
        // look-up builds the index anew.
        ctx->indexed_pages_generation = ctx->pages_generation;
    }
    const auto exact = ctx->exact_pages.find(std::string_view(uri));
    const size_t first = exact == ctx->exact_pages.end() ? ctx->pages.size() : exact->second;
    for (size_t i : ctx->wildcard_pages) {
        // The positions were collected in ascending order, so nothing further on can precede the
        // exact match.
        if (i >= first) break;
        if (match_uri_pattern(ctx->pages[i].pattern.c_str(), uri)) return page_target{ctx->pages[i].handler, ctx->pages[i].user_data};
    }
    if (first < ctx->pages.size()) return page_target{ctx->pages[first].handler, ctx->pages[first].user_data};
    return page_target{nullptr, nullptr};
}

page_target find_error_page(server_context* ctx, int status) {
    std::lock_guard<std::mutex> guard(ctx->config_lock);
    for (const registered_error_page& p : ctx->error_pages)
        if (p.status == status) return page_target{p.handler, p.user_data};
    return page_target{nullptr, nullptr};
}

namespace {

// The buffer arguments go unused because the handler works directly in the connection's io
// buffers.
int embeddedRead(stream* s, void*, size_t) { return page_stream_io(s); }
int embeddedWrite(stream* s, const void*, size_t) { return page_stream_io(s); }

// The counts come back from the handler, and one outside 0 to limit would move a buffer position
// beyond its data or space.
int clampCount(int n, int limit) { return n < 0 ? 0 : n > limit ? limit : n; }

}  // namespace

const stream_class embedded_class = {"embedded", embeddedRead, embeddedWrite, page_stream_close, false};

void setup_page_stream(connection* c, page_handler handler, void* user_data) {
    // The old channel is closed while cls and chan still describe it; the lines below overwrite
    // both.
    if (c->loc.cls) stream_close(&c->loc);
    io_clear(&c->loc.io);
    c->loc.cls = &embedded_class;
    c->loc.chan.page.handler = handler;
    c->loc.chan.page.user_data = user_data;
    c->loc.chan.page.state = nullptr;
    c->loc.content_len = 0;
    c->loc.known_length = false;
    // Assigned whole, so no keep-open, suspended or awaiting flag of the former stream survives.
    c->loc.flags = STREAM_READABLE | STREAM_WRITABLE | STREAM_ALWAYS_READY;
}

void serve_page(connection* c, page_handler handler, void* user_data) {
    // A body of exactly IO_BUFFER_SIZE bytes is still accepted.
    if (c->rem.content_len > IO_BUFFER_SIZE) {
        send_error_reply(c, 413, "Request Entity Too Large");
        return;
    }
    setup_page_stream(c, handler, user_data);
}

void call_page_handler(connection* c, page_request* req, page_handler handler) {
    // Read before the call, because the handler may change the flags.
    const bool closing = (req->flags & PAGE_CLOSING) != 0;
    req->conn = c;
    req->state = c->loc.chan.page.state;
    req->out_buf = io_space(&c->loc.io);
    req->out_len = static_cast<int>(io_space_len(&c->loc.io));
    req->out_used = 0;
    req->in_buf = io_data(&c->rem.io);
    req->in_len = static_cast<int>(io_data_len(&c->rem.io));
    req->in_used = 0;
    if (io_data_len(&c->rem.io) == c->rem.io.size) req->flags |= PAGE_INPUT_FULL;
    // The parser took the header block off io.total, so it is compared with the body length alone:
    // 60 of 100 bytes received sets the flag.
    if (c->rem.content_len > 0 && c->rem.io.total < c->rem.content_len) req->flags |= PAGE_MORE_INPUT;

    handler(req);

    // What a closing call writes goes with the connection.
    if (!closing) io_inc_head(&c->loc.io, static_cast<size_t>(clampCount(req->out_used, req->out_len)));
    const int consumed = clampCount(req->in_used, req->in_len);
    // Input the handler did not use stays in the buffer and is offered again at the next call.
    if (consumed > 0) io_inc_tail(&c->rem.io, static_cast<size_t>(consumed));
    c->loc.chan.page.state = req->state;
    if (req->flags & PAGE_LAST) {
        // Without keep-open, page_stream_close makes no closing call, so a finished page is not
        // called again.
        c->loc.flags &= ~STREAM_KEEP_OPEN;
        // Only a closing call's output is dropped; the last call of any other page says
        // whether what it wrote carries its own length.
        c->loc.known_length = !closing && (req->flags & PAGE_KNOWN_LENGTH) != 0;
    } else
        c->loc.flags |= STREAM_KEEP_OPEN;
    if (req->flags & PAGE_SUSPEND) c->loc.flags |= STREAM_SUSPENDED;
    // A page that waits for another thread is not called on every pass (the wait would spin);
    // the wake-up or new body bytes call it again.
    if ((req->flags & PAGE_AWAIT_WAKE) && !(req->flags & (PAGE_LAST | PAGE_CLOSING))) {
        c->loc.flags = (c->loc.flags & ~STREAM_ALWAYS_READY) | STREAM_AWAITING_WAKE;
    } else if (c->loc.flags & STREAM_AWAITING_WAKE) {
        // Waiting lasts for one call's answer: a handler that wants to go on waiting must set
        // PAGE_AWAIT_WAKE again.
        end_await_wake(&c->loc);
    }
}

void end_await_wake(stream* s) {
    s->flags &= ~STREAM_AWAITING_WAKE;
    if (s->cls == &embedded_class) s->flags |= STREAM_ALWAYS_READY;
}

int page_stream_io(stream* s) {
    page_request req{};
    req.user_data = s->chan.page.user_data;
    req.flags = 0;
    call_page_handler(s->conn, &req, s->chan.page.handler);
    return 0;
}

void page_stream_close(stream* s) {
    // Only an unfinished page (keep-open) hears of it, once.
    if (!(s->flags & STREAM_KEEP_OPEN)) return;
    page_request req{};
    req.user_data = s->chan.page.user_data;
    req.flags = PAGE_CLOSING;
    call_page_handler(s->conn, &req, s->chan.page.handler);
    // The closing call sets keep-open again unless the handler answered PAGE_LAST, so it is
    // cleared here or a second close would call the handler once more.
    s->flags &= ~STREAM_KEEP_OPEN;
    s->chan.page.state = nullptr;
}

// A name counts only at the start or behind '&', and only with '=' after it: "id" in "xid=1&id=7"
// skips position 1, matches at 6 and gives "7". Returns the decoded length, 0 for an empty value,
// -1 when the name is absent. The first match wins, without regard to case.
int page_get_var(const char* name, const char* buf, int buf_len, char* dst, int dst_len) {
    const int n = static_cast<int>(std::strlen(name));
    for (int p = 0; p + n < buf_len; ++p) {
        if ((p > 0 && buf[p - 1] != '&') || buf[p + n] != '=') continue;
        if (compare_nocase(buf + p, name, static_cast<size_t>(n)) != 0) continue;
        const char* value = buf + p + n + 1;
        const char* end = buf + buf_len;
        const char* amp = static_cast<const char*>(std::memchr(value, '&', static_cast<size_t>(end - value)));
        return percent_decode(value, static_cast<int>((amp ? amp : end) - value), dst, dst_len);
    }
    return -1;
}

const char* page_get_env(page_request* req, const char* name) {
    connection* c = req->conn;
    if (std::strcmp(name, "REQUEST_METHOD") == 0) return c->method >= 0 ? method_names[c->method] : nullptr;
    if (std::strcmp(name, "REQUEST_URI") == 0) return c->uri;
    if (std::strcmp(name, "QUERY_STRING") == 0) return c->query;
    if (std::strcmp(name, "REMOTE_USER") == 0) {
        header_text& user = c->hdr.remote_user;
        if (!user.ptr) return nullptr;
        // The user name is held by pointer and length, so the zero byte is written in place over
        // whatever followed it.
        user.ptr[user.len] = '\0';
        return user.ptr;
    }
    if (std::strcmp(name, "HTTPS") == 0) return c->rem.cls == &tls_class ? "on" : nullptr;
    if (std::strcmp(name, "REMOTE_ADDR") == 0) {
        // One buffer per thread: the text holds until the next REMOTE_ADDR question on that
        // thread.
        static thread_local char address[sizeof c->client.text];
        bounded_copy(address, sizeof address, c->client.text);
        return address;
    }
    return nullptr;
}

const char* page_get_header(page_request* req, const char* name) {
    connection* c = req->conn;
    if (!c->request || !c->headers) return nullptr;
    char* const end = c->request + c->request_len;  // the copy has a zero byte there
    const size_t n = std::strlen(name);
    // Lines are cut in place with zero bytes, so the result points into the request copy and lives
    // as long as it does. Later searches stop at those zeros too. After "\r\n" is cut at the '\r',
    // the '\n' makes an empty line of its own.
    for (char* line = c->headers; line < end;) {
        char* stop = line;
        while (stop < end && *stop != '\r' && *stop != '\n' && *stop != '\0') ++stop;
        *stop = '\0';
        if (compare_nocase(line, name, n) == 0) {
            // Behind the ": " that follows a header name; a line too short for it gives the
            // empty text instead of bytes beyond the line.
            return static_cast<size_t>(stop - line) >= n + 2 ? line + n + 2 : stop;
        }
        line = stop + 1;
    }
    return nullptr;
}

int page_printf(page_request* req, const char* format, ...) {
    const int space = req->out_len - req->out_used;
    if (space <= 0) return 0;
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(req->out_buf + req->out_used, static_cast<size_t>(space), format, ap);
    va_end(ap);
    // A failed format leaves nothing worth sending.
    const int added = n < 0 ? 0 : n >= space ? space - 1 : n;
    // The terminating zero is not counted, so the next call writes over it. With 10 bytes left and
    // 25 wanted, 9 are added and the rest is lost.
    req->out_used += added;
    return added;
}

void server_wake_connection(page_request* req) {
    connection* c = req->conn;
    // Packed to 12 bytes, without padding between command and id; the reader of the control
    // message must use the same layout.
    struct __attribute__((packed)) {
        uint32_t command;
        uint64_t id;
    } message{CTL_WAKE, c->id};
    send_control(c->worker, &message, sizeof message);
}

bool page_not_modified(page_request* req, const char* etag, time_t modified) {
    return not_modified(req->conn, etag, modified);
}

void page_get_http_version(page_request* req, int* major, int* minor) {
    *major = req->conn->http_major;
    *minor = req->conn->http_minor;
}

}  // namespace vnhttpd
