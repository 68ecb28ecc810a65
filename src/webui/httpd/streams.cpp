/*
 * Carries bytes between a client's socket and the channel that answers its request, through one
 * linear buffer per direction, and ends connections that stall. serve_connection drives one pass:
 * it reads from the client, has the head parsed, reads from and writes to the local channel, then
 * sends pending answer bytes and checks the time limits. A finished channel goes through
 * stream_close, which keeps the buffer, so answer bytes already read can still be sent.
 * describe_peer turns a socket address into the client's text and group.
 */
#include "webui/httpd/streams.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "webui/httpd/connection_end.h"
#include "webui/httpd/server_context.h"
#include "webui/httpd/serving_loop.h"
#include "webui/httpd/static_files.h"
#include "webui/httpd/tls_channel.h"

namespace vnhttpd {

namespace {

[[noreturn]] void brokenBuffer(const char* what, const struct io* io, size_t n) {
    std::fprintf(stderr, "io: %s %zu breaks tail %zu <= head %zu <= size %zu\n", what, n, io->tail, io->head,
                 io->size);
    std::abort();
}

}  // namespace

// Setting total to zero matters as much as the positions: read_stream measures content_len against
// it.
void io_clear(struct io* io) {
    io->head = 0;
    io->tail = 0;
    io->total = 0;
}

char* io_space(struct io* io) { return io->buf + io->head; }

// Room before the tail is not counted: with size 100, head 100 and tail 40 the result is 0 until
// the pending 60 bytes are taken and the buffer rewinds.
size_t io_space_len(const struct io* io) { return io->size - io->head; }

char* io_data(struct io* io) { return io->buf + io->tail; }

size_t io_data_len(const struct io* io) { return io->head - io->tail; }

void io_inc_head(struct io* io, size_t n) {
    // Subtracting cannot wrap while head <= size, whereas head + n could for a huge n.
    if (n > io->size - io->head) brokenBuffer("head +", io, n);
    io->head += n;
    io->total += n;
}

void io_inc_tail(struct io* io, size_t n) {
    if (n > io->head - io->tail) brokenBuffer("tail +", io, n);
    io->tail += n;
    // Rewinding the empty buffer gives the whole size back as free space; total stays, since it
    // counts across rewinds.
    if (io->tail == io->head) io->head = io->tail = 0;
}

void describe_peer(const sockaddr* addr, socklen_t len, client_address* out) {
    std::memset(out, 0, sizeof *out);
    // Keeps the copy inside peer; the length tests below keep a short address from being read as a
    // full one.
    if (len > sizeof out->peer) len = sizeof out->peer;
    std::memcpy(&out->peer, addr, len);
    if (addr->sa_family == AF_INET && len >= sizeof(sockaddr_in)) {
        const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(addr);
        out->ipv4 = true;
        out->ipv4_address = ntohl(in->sin_addr.s_addr);
        out->port = ntohs(in->sin_port);
    } else if (addr->sa_family == AF_INET6 && len >= sizeof(sockaddr_in6)) {
        const sockaddr_in6* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
        out->port = ntohs(in6->sin6_port);
        if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr)) {
            out->ipv4 = true;
            uint32_t a;
            std::memcpy(&a, in6->sin6_addr.s6_addr + 12, 4);
            out->ipv4_address = ntohl(a);
        } else {
            ::inet_ntop(AF_INET6, &in6->sin6_addr, out->text, sizeof out->text);
            if (IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr)) {
                char link[16];
                std::snprintf(link, sizeof link, "%%%u", static_cast<unsigned>(in6->sin6_scope_id));
                std::memcpy(out->group, out->text, sizeof out->group);
                std::strncat(out->group, link, sizeof out->group - std::strlen(out->group) - 1);
                return;
            }
            in6_addr network = in6->sin6_addr;
            // Clearing the last 8 of 16 bytes leaves the 64-bit network, so hosts of one network
            // get the same group.
            std::memset(network.s6_addr + 8, 0, 8);
            char prefix[INET6_ADDRSTRLEN];
            ::inet_ntop(AF_INET6, &network, prefix, sizeof prefix);
            std::snprintf(out->group, sizeof out->group, "%s/64", prefix);
            return;
        }
    } else {
        // Other family or short address: ipv4 stays false and port and ipv4_address stay 0 from
        // the memset, and such clients share one group.
        std::snprintf(out->text, sizeof out->text, "0.0.0.0");
        std::memcpy(out->group, out->text, sizeof out->group);
        return;
    }
    uint32_t a = out->ipv4_address;
    std::snprintf(out->text, sizeof out->text, "%u.%u.%u.%u", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
    std::memcpy(out->group, out->text, sizeof out->group);
}

bool retry_later(long r) { return r == -1 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK); }

void read_stream(stream* s) {
    if (!s->cls || !s->cls->read) return;
    size_t n = io_space_len(&s->io);
    // With content_len 1000, total 900 and 4096 bytes free, n becomes 100, so nothing beyond the
    // known length is taken from the channel.
    if (s->content_len > 0 && s->io.total + n > s->content_len)
        n = s->io.total >= s->content_len ? 0 : static_cast<size_t>(s->content_len - s->io.total);
    int r = s->cls->read(s, io_space(&s->io), n);
    if (r > 0) {
        io_inc_head(&s->io, static_cast<size_t>(r));
        renew_expiry(s->conn);
    } else if (!retry_later(r) && !(s->flags & STREAM_KEEP_OPEN)) {
        stream_close(s);
    }
    // A response of known length ends by itself.
    if (s->content_len > 0 && s == &s->conn->loc && s->io.total >= s->content_len && !(s->flags & STREAM_CLOSED))
        stream_close(s);
}

void write_stream(stream* from, stream* to) {
    int r = to->cls->write(to, io_data(&from->io), io_data_len(&from->io));
    if (r > 0) {
        // A channel may take only part; the rest stays at the tail for a later pass.
        io_inc_tail(&from->io, static_cast<size_t>(r));
        renew_expiry(to->conn);
        // The client took something, so serve_connection starts the unread time anew if more is
        // waiting.
        if (to == &to->conn->rem) to->conn->unread_since_ms = 0;
    } else if (!retry_later(r) && !(to->flags & STREAM_KEEP_OPEN)) {
        stream_close(to);
    }
}

void renew_expiry(connection* c) { c->expire_time = current_time() + c->ctx->limits.idle_timeout; }

void stream_close(stream* s) {
    // Before its descriptor goes: the wait must never report a connection by a stale one.
    unwatch_stream(s);
    if (s->cls && s->cls->close) s->cls->close(s);
    // With no class, read_stream returns at once and a second stream_close finds nothing to close.
    s->cls = nullptr;
    s->flags &= ~(STREAM_READABLE | STREAM_WRITABLE | STREAM_ALWAYS_READY);
    s->flags |= STREAM_CLOSED;
}

bool answer_waits_for_client(const connection* c) {
    return c->rem.cls && ((io_data_len(&c->loc.io) > 0 && !(c->loc.flags & STREAM_SUSPENDED)) ||
                          c->rem.tls_wants_write || sends_file_itself(c));
}

void serve_connection(connection* c, bool remote_ready, bool local_ready) {
    // A full buffer would ask for 0 bytes, and the 0 that comes back would pass for the end of the
    // stream.
    if (remote_ready && io_space_len(&c->rem.io) > 0) read_stream(&c->rem);
    if (!(c->rem.flags & STREAM_HEADERS_PARSED)) c->ctx->parse_request(c);
    const int64_t nowMs = monotonic_ms();
    if (c->rem.flags & STREAM_HEADERS_PARSED) {
        c->head_seen = true;
        c->idle_since_ms = 0;
        c->head_since_ms = 0;
    } else if (c->head_since_ms == 0 && (io_data_len(&c->rem.io) > 0 || tls_has_input(&c->rem))) {
        // A kept-alive client has begun its next request: it is no longer idle, and its head
        // has its time from now.
        c->idle_since_ms = 0;
        c->head_since_ms = nowMs;
    }
    if ((c->loc.flags & STREAM_READABLE) && local_ready && io_space_len(&c->loc.io) > 0) read_stream(&c->loc);
    // The read just above may have closed the local stream and cleared its class, so the class is
    // tested here.
    if (io_data_len(&c->rem.io) > 0 && (c->loc.flags & STREAM_WRITABLE) && c->loc.cls && c->loc.cls->write)
        write_stream(&c->rem, &c->loc);
    if (sends_file_itself(c))
        send_file_body(c);
    else if (io_data_len(&c->loc.io) > 0 && c->rem.cls)
        write_stream(&c->loc, &c->rem);

    const time_t now = current_time();
    const server_limits& limits = c->ctx->limits;
    // A request (TLS handshake, header block and announced body) that has not arrived in time
    // ends the connection, so slow clients cannot hold connections for the whole idle limit
    // with a byte now and then.
    const bool requestIncomplete = !(c->rem.flags & STREAM_HEADERS_PARSED) ||
                                   (c->rem.content_len > 0 && c->rem.io.total < c->rem.content_len);
    const bool requestOverdue = requestIncomplete && now - c->birth_time > limits.header_timeout;
    // A client that does not say what it wants soon after connecting or after beginning its
    // next request, or takes nothing of its answer for a while, holds a connection that others
    // may need: a connection is never ended for a newcomer while a request is on its way.
    if (!answer_waits_for_client(c))
        c->unread_since_ms = 0;
    else if (c->unread_since_ms == 0)
        c->unread_since_ms = nowMs;
    // A start of 0 means the clock is not running; without that test the whole of nowMs would
    // count as elapsed.
    const bool headOverdue = c->head_since_ms != 0 && nowMs - c->head_since_ms > limits.request_head_ms;
    const bool answerUnread = c->unread_since_ms != 0 && nowMs - c->unread_since_ms > limits.unread_answer_ms;
    // A closed client side ends the connection at once, whereas a closed local side waits until
    // its buffer is drained. The connection may be freed here, so nothing may use it afterwards.
    if (c->expire_time < now || requestOverdue || headOverdue || answerUnread ||
        (c->rem.flags & STREAM_CLOSED) || ((c->loc.flags & STREAM_CLOSED) && io_data_len(&c->loc.io) == 0))
        connection_desctructor(c);
}

namespace {

int socketRead(stream* s, void* buf, size_t len) {
    return static_cast<int>(::recv(s->chan.sock, buf, len, 0));
}

int socketWrite(stream* s, const void* buf, size_t len) {
    return static_cast<int>(::send(s->chan.sock, buf, len, 0));
}

void socketClose(stream* s) {
    ::close(s->chan.sock);
    // The number may soon belong to another descriptor, so it must not stay here.
    s->chan.sock = -1;
}

}  // namespace

const stream_class socket_class = {"socket", socketRead, socketWrite, socketClose, false};

}  // namespace vnhttpd
