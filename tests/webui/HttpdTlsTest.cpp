// TLS sessions of the embedded HTTP server: a client that comes back offers the session of its
// last connection and skips the full handshake, however that connection ended.
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "webui/HttpdHarness.h"
#include "webui/httpd/httpd.h"
#include "webui/httpd/parse_http_request.h"

namespace {

using httpdtest::PolledServer;

// A page of no announced length: the server ends its connection after it.
void shortPage(vnhttpd::page_request* req) {
    if (req->flags & vnhttpd::PAGE_CLOSING) return;
    vnhttpd::page_printf(req, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\npage body");
    req->flags |= vnhttpd::PAGE_LAST;
}

using httpdtest::Owned;
using httpdtest::RecordClient;

// One request over a new TLS connection that offers `offer` (may be null), read up to the end
// of the reply as an OpenSSL client such as curl reads it: by its length, or to the end of the
// connection when it has none or the server ends it. The client then ends its side cleanly.
struct Visit {
    bool resumed = false;
    std::string reply;
    Owned<SSL_SESSION> session;  // the connection's latest session, for the next visit
};

Visit visit(SSL_CTX* tls, int port, const std::string& request, SSL_SESSION* offer) {
    Visit v;
    const int fd = httpdtest::connectTo("127.0.0.1", port);
    const timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    Owned<SSL> ssl(SSL_new(tls));
    SSL_set_fd(ssl.get(), fd);
    if (offer) SSL_set_session(ssl.get(), offer);
    if (SSL_connect(ssl.get()) != 1) {
        ::close(fd);
        throw std::runtime_error("SSL_connect failed");
    }
    v.resumed = SSL_session_reused(ssl.get()) == 1;
    SSL_write(ssl.get(), request.data(), static_cast<int>(request.size()));
    for (;;) {
        const size_t end = v.reply.find("\r\n\r\n");
        const size_t at = v.reply.find("\r\nContent-Length: ");
        if (end != std::string::npos && at != std::string::npos && at < end &&
            v.reply.size() >= end + 4 + std::stoul(v.reply.substr(at + 18)))
            break;
        char buf[4096];
        const int n = SSL_read(ssl.get(), buf, sizeof buf);
        if (n <= 0) break;
        v.reply.append(buf, static_cast<size_t>(n));
    }
    // The session of the newest ticket, with what the connection's end made of it.
    v.session.reset(SSL_get1_session(ssl.get()));
    SSL_shutdown(ssl.get());
    ssl.reset();
    ::close(fd);
    return v;
}

class HttpdTlsSessions : public ::testing::Test {
protected:
    testutil::TempDir tmp;
    std::string pem = httpdtest::makePem(tmp);
    Owned<SSL_CTX> client{SSL_CTX_new(TLS_client_method())};
};

// Whoever ends the connection, the next one resumes: the server ends its TLS side with a
// close_notify, so that a client does not take the end for a cut and throw the session away.
TEST_F(HttpdTlsSessions, NextConnectionResumesTheSession) {
    testutil::writeFile(tmp / "file.txt", "file body");
    PolledServer server({"-ports", "0s", "-ssl_cert", pem, "-root", tmp.path()}, vnhttpd::parse_http_request);
    vnhttpd::server_register_page(server.ctx(), "/page", shortPage, nullptr);
    SSL_CTX_set_verify(client.get(), SSL_VERIFY_NONE, nullptr);
    const struct {
        const char* what;
        const char* request;
        const char* body;
        int version;
    } rows[] = {
        {"a file, kept alive: the client ends", "GET /file.txt HTTP/1.1\r\n\r\n", "file body", TLS1_3_VERSION},
        {"a file over HTTP/1.0: the server ends", "GET /file.txt HTTP/1.0\r\n\r\n", "file body", TLS1_3_VERSION},
        {"a page, no length: the server ends", "GET /page HTTP/1.1\r\n\r\n", "page body", TLS1_3_VERSION},
        {"the same page over TLS 1.2", "GET /page HTTP/1.1\r\n\r\n", "page body", TLS1_2_VERSION},
    };
    for (const auto& row : rows) {
        SSL_CTX_set_max_proto_version(client.get(), row.version);
        const Visit first = visit(client.get(), server.port(), row.request, nullptr);
        ASSERT_NE(first.reply.find(row.body), std::string::npos) << row.what << ": " << first.reply;
        EXPECT_FALSE(first.resumed) << row.what;
        ASSERT_TRUE(first.session) << row.what;
        const Visit second = visit(client.get(), server.port(), row.request, first.session.get());
        EXPECT_NE(second.reply.find(row.body), std::string::npos) << row.what << ": " << second.reply;
        EXPECT_TRUE(second.resumed) << row.what;
    }
}

// The server reads ahead of the record it decrypts; a record that came only in part waits for
// the socket: the server sleeps in its wait meanwhile instead of trying it again and again, and
// answers once the rest has come.
TEST_F(HttpdTlsSessions, RecordThatCameInPartWaitsForItsRest) {
    testutil::writeFile(tmp / "file.txt", "file body");
    PolledServer server({"-ports", "0s", "-ssl_cert", pem, "-root", tmp.path()}, vnhttpd::parse_http_request);
    SSL_CTX_set_verify(client.get(), SSL_VERIFY_NONE, nullptr);
    RecordClient c(client.get(), server.port());
    const std::string record = c.seal("GET /file.txt HTTP/1.1\r\n\r\n");
    ASSERT_GT(record.size(), 20u);
    c.sendAll(record.substr(0, 10));
    const long pollsBefore = server.pollCount();
    // At most one poll per 50 ms would come while it waits; trying again would be thousands.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(server.pollCount() - pollsBefore, 200);
    c.sendAll(record.substr(10));
    EXPECT_NE(c.readUntil("file body").find("file body"), std::string::npos);
}

// Requests pipelined in records of their own, all sent at once: once an answer is out, the next
// request already lies in the TLS layer and is answered in the same pass of the serving loop,
// not one pass (one wait) per request.
TEST_F(HttpdTlsSessions, PipelinedRequestsInTheTlsLayerAreAnsweredWithoutAPassEach) {
    testutil::writeFile(tmp / "file.txt", "file body");
    PolledServer server({"-ports", "0s", "-ssl_cert", pem, "-root", tmp.path()}, vnhttpd::parse_http_request);
    SSL_CTX_set_verify(client.get(), SSL_VERIFY_NONE, nullptr);
    RecordClient c(client.get(), server.port());
    const int count = 200;
    std::string records;
    for (int i = 0; i < count; ++i) records += c.seal("GET /file.txt HTTP/1.1\r\n\r\n");
    const long pollsBefore = server.pollCount();
    c.sendAll(records);
    const std::string answers = c.readUntil([](const std::string& got) {
        size_t n = 0;
        for (size_t at = got.find("file body"); at != std::string::npos; at = got.find("file body", at + 1)) ++n;
        return n == count;
    });
    const long polls = server.pollCount() - pollsBefore;
    EXPECT_EQ(answers.find("HTTP/1.1 200 OK"), 0u) << answers.substr(0, 200);
    EXPECT_LT(polls, count / 8) << "passes for " << count << " requests";
}

}  // namespace
