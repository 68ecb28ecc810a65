#ifndef VN_WEBUI_HTTPD_TLS_CHANNEL_H
#define VN_WEBUI_HTTPD_TLS_CHANNEL_H

#include "webui/httpd/server_context.h"
#include "webui/httpd/streams.h"

namespace vnhttpd {

// Setter of "ssl_cert": a server TLS context with the certificate and then the private key
// read from the one PEM file `path`. Fatal "SSL_CTX_new error" or "cannot open %s".
void make_tls_context(server_context* ctx, const char* path);

// One step of the server side of the handshake on a remote stream of class "ssl": completion
// sets STREAM_TLS_ACCEPTED, a wanted read or write leaves the stream as it is, anything else
// sets STREAM_CLOSED.
void tls_accept(stream* s);

// Bytes wait inside the TLS layer (decrypted, or whole records read ahead): the stream counts as
// readable without the socket.
bool tls_has_pending(const stream* s);

// The client's bytes have reached the TLS layer (a record begun, or more) and wait there: with
// an empty input buffer, the next request has begun all the same.
bool tls_has_input(const stream* s);

// The TLS channel over an accepted socket (chan.tls). Close sends the close alert once the
// handshake is done and nothing failed, without waiting for the client's, then closes the
// socket and frees the TLS object.
extern const stream_class tls_class;

}  // namespace vnhttpd

#endif
