#include "webui/httpd/tls_channel.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace vnhttpd {

namespace {

// A server has no one to give it a pass phrase: the library's own callback would ask for one at
// the terminal (or on standard error) and wait there for an answer.
int refusePassPhrase(char*, int, int, void*) { return -1; }

}  // namespace

void make_tls_context(server_context* ctx, const char* path) {
    if (!path) return;
    OPENSSL_init_ssl(0, nullptr);
    ERR_clear_error();
    SSL_CTX* tls = SSL_CTX_new(TLS_server_method());
    if (!tls) report_fatal("SSL_CTX_new error");
    SSL_CTX_set_default_passwd_cb(tls, refusePassPhrase);
    if (SSL_CTX_use_certificate_file(tls, path, SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls, path, SSL_FILETYPE_PEM) != 1) {
        // A refused change from the configuration page goes on without this context.
        SSL_CTX_free(tls);
        report_fatal("cannot open %s", path);
    }
    // Below TLS 1.3 only forward-secret key exchange with authenticated encryption; TLS 1.3
    // keeps the library's suites, which all are.
    if (SSL_CTX_set_min_proto_version(tls, TLS1_2_VERSION) != 1 ||
        SSL_CTX_set_cipher_list(tls, "ECDHE+AESGCM:ECDHE+CHACHA20:!aNULL") != 1) {
        SSL_CTX_free(tls);
        report_fatal("SSL_CTX_new error");
    }
    // The socket is non-blocking and the buffer's pending bytes move between retries: a write
    // may take part of the data, and a retry may come from another address.
    SSL_CTX_set_mode(tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // A record's header and its body in one read from the socket, not two: the records read
    // ahead then wait inside the layer (tls_has_pending).
    SSL_CTX_set_read_ahead(tls, 1);
    if (ctx->tls_context) SSL_CTX_free(ctx->tls_context);  // live connections hold their own reference
    ctx->tls_context = tls;
}

namespace {

// Maps the outcome of a failed TLS read or write onto the stream result convention.
int tlsFailure(stream* s, int r) {
    switch (SSL_get_error(s->chan.tls.ssl, r)) {
    case SSL_ERROR_WANT_READ:
        s->tls_wants_write = false;
        errno = EAGAIN;
        return -1;
    case SSL_ERROR_WANT_WRITE:
        s->tls_wants_write = true;
        errno = EAGAIN;
        return -1;
    case SSL_ERROR_ZERO_RETURN:
        return 0;
    case SSL_ERROR_SYSCALL:
        s->tls_failed = true;
        if (ERR_peek_error() == 0 && r == 0) return 0;  // end of file without close_notify
        errno = EIO;
        return -1;
    default:
        s->tls_failed = true;
        errno = EIO;
        return -1;
    }
}

bool handshakeDone(stream* s) {
    if (!(s->flags & STREAM_TLS_ACCEPTED)) tls_accept(s);
    if (s->flags & STREAM_TLS_ACCEPTED) return true;
    errno = EAGAIN;
    return false;
}

// One TLS read or write of at most `len` bytes, after the handshake.
template <typename Transfer>
int tlsTransfer(stream* s, size_t len, Transfer transfer) {
    if (!handshakeDone(s)) return -1;
    if (len == 0) return 0;
    ERR_clear_error();
    int r = transfer(s->chan.tls.ssl, len > INT_MAX ? INT_MAX : static_cast<int>(len));
    if (r > 0) {
        s->tls_wants_write = false;
        return r;
    }
    return tlsFailure(s, r);
}

int tlsRead(stream* s, void* buf, size_t len) {
    const int r = tlsTransfer(s, len, [buf](SSL* ssl, int n) { return SSL_read(ssl, buf, n); });
    s->tls_input_short = r < 0 && errno == EAGAIN && !s->tls_wants_write;
    return r;
}

int tlsWrite(stream* s, const void* buf, size_t len) {
    return tlsTransfer(s, len, [buf](SSL* ssl, int n) { return SSL_write(ssl, buf, n); });
}

// A client takes a connection that ends without the close alert for a cut one and forgets its
// session (OpenSSL's does), so every connection this server ends would cost the client a full
// handshake next time. The alert goes once, without waiting for the client's own, and not
// behind a record still half sent (such an end is a cut anyway). A peer that sent its alert
// first may be gone already: the connection counts as ended cleanly without a write.
void sendCloseAlert(stream* s) {
    SSL* ssl = s->chan.tls.ssl;
    if (s->tls_failed || s->tls_wants_write || !SSL_is_init_finished(ssl)) return;
    if (SSL_get_shutdown(ssl) & SSL_RECEIVED_SHUTDOWN) {
        SSL_set_shutdown(ssl, SSL_SENT_SHUTDOWN | SSL_RECEIVED_SHUTDOWN);
        return;
    }
    ERR_clear_error();
    SSL_shutdown(ssl);
    ERR_clear_error();
}

void tlsClose(stream* s) {
    sendCloseAlert(s);
    ::close(s->chan.tls.sock);
    s->chan.tls.sock = -1;
    SSL_free(s->chan.tls.ssl);
    s->chan.tls.ssl = nullptr;
}

}  // namespace

void tls_accept(stream* s) {
    ERR_clear_error();
    int r = SSL_accept(s->chan.tls.ssl);
    if (r == 1) {
        s->flags |= STREAM_TLS_ACCEPTED;
        s->tls_wants_write = false;
        return;
    }
    switch (SSL_get_error(s->chan.tls.ssl, r)) {
    case SSL_ERROR_WANT_READ:
        s->tls_wants_write = false;
        return;
    case SSL_ERROR_WANT_WRITE:
        s->tls_wants_write = true;
        return;
    default:
        s->flags |= STREAM_CLOSED;
    }
}

bool tls_has_pending(const stream* s) {
    if (s->cls != &tls_class || !(s->flags & STREAM_TLS_ACCEPTED)) return false;
    // Bytes read ahead may be a record cut short: those wait for the socket, not for a pass.
    return SSL_pending(s->chan.tls.ssl) > 0 || (!s->tls_input_short && SSL_has_pending(s->chan.tls.ssl));
}

bool tls_has_input(const stream* s) {
    return s->cls == &tls_class && (s->flags & STREAM_TLS_ACCEPTED) && SSL_has_pending(s->chan.tls.ssl);
}

const stream_class tls_class = {"ssl", tlsRead, tlsWrite, tlsClose, false};

}  // namespace vnhttpd
