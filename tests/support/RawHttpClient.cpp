/*
 * Plain TCP sockets for tests that send exact bytes and look at exactly what comes back. The
 * client owns its descriptor and closes it on destruction. Its read methods share two pieces of
 * state: bytes received beyond what a caller asked for wait in `unread` and are handed out first
 * by the next read, and `ended` records that the stream is over, after which nothing more is
 * received.
 */
#include "support/RawHttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace rawhttp {

// Takes numeric addresses only, since inet_pton resolves no names; a colon selects IPv6. The
// caller owns the returned descriptor, and a failed socket, bind or connect throws.
int connectTcp(const std::string& address, int port, const std::string& from, int receiveBuffer) {
    const bool v6 = address.find(':') != std::string::npos;
    int s = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) throw std::runtime_error("socket failed");
    // Set before connecting, because TCP settles its window scaling during the handshake.
    if (receiveBuffer > 0) ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (!from.empty()) {
        int bound;
        if (v6) {
            sockaddr_in6 a{};
            // The port stays 0, so the kernel picks a free source port.
            a.sin6_family = AF_INET6;
            ::inet_pton(AF_INET6, from.c_str(), &a.sin6_addr);
            bound = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        } else {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            ::inet_pton(AF_INET, from.c_str(), &a.sin_addr);
            bound = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
        if (bound != 0) {
            // Saved first, as close may change errno.
            const int e = errno;
            ::close(s);
            throw std::runtime_error("bind failed: " + std::string(std::strerror(e)));
        }
    }
    int r;
    if (v6) {
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET6, address.c_str(), &a.sin6_addr);
        r = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    } else {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        r = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    if (r != 0) {
        const int e = errno;
        ::close(s);
        throw std::runtime_error("connect failed: " + std::string(std::strerror(e)));
    }
    return s;
}

// The timeout applies to each wait, not to the whole read: with 0.5, every arriving piece allows
// another 500 ms. A timeout leaves `eof` false, while a receive error sets it just as a close by
// the peer does.
ReadResult readFor(int fd, double seconds, size_t limit) {
    ReadResult r;
    std::vector<char> buf(65536);
    while (r.data.size() < limit) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(seconds * 1000));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        // Never takes more than the limit allows; the rest stays in the socket for a later read.
        ssize_t n = ::recv(fd, buf.data(), std::min(buf.size(), limit - r.data.size()), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            r.eof = true;
            break;
        }
        r.data.append(buf.data(), static_cast<size_t>(n));
    }
    return r;
}

RawHttpClient::RawHttpClient(const std::string& address, int port) : sock(connectTcp(address, port)) {}

RawHttpClient::RawHttpClient(int fd) : sock(fd) {}

RawHttpClient::~RawHttpClient() { close(); }

void RawHttpClient::send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error here instead of a SIGPIPE that
        // would end the test process.
        ssize_t n = ::send(sock, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // Reached when the socket's buffer is full and the call does not block; each such wait
        // lasts at most 10 seconds.
        if (n < 0 && errno == EAGAIN) {
            pollfd p{sock, POLLOUT, 0};
            if (::poll(&p, 1, 10000) <= 0) throw std::runtime_error("send timed out");
            continue;
        }
        if (n <= 0) throw std::runtime_error("send failed: " + std::string(std::strerror(errno)));
        sent += static_cast<size_t>(n);
    }
}

std::string RawHttpClient::readToClose(double seconds) {
    std::string out;
    out.swap(unread);
    if (ended) return out;
    ReadResult r = readFor(sock, seconds);
    ended = r.eof;
    return out + r.data;
}

// With "abcdef" unread and n = 4, this returns "abcd" and keeps "ef". The result is shorter than n
// when the wait runs out or the stream ends.
std::string RawHttpClient::readBytes(size_t n, double seconds) {
    std::string out;
    out.swap(unread);
    if (out.size() > n) {
        unread = out.substr(n);
        out.resize(n);
    }
    if (out.size() < n && !ended) {
        ReadResult r = readFor(sock, seconds, n - out.size());
        ended = r.eof;
        out += r.data;
    }
    return out;
}

// The result includes the marker, and what follows it goes back to `unread`. On timeout or end,
// everything received so far is returned without the marker, so callers must check for it.
std::string RawHttpClient::readUntil(const std::string& marker, double seconds) {
    std::string out;
    out.swap(unread);
    for (;;) {
        // Searches all the text gathered so far, so a marker split across two receives is still
        // found.
        const size_t at = out.find(marker);
        if (at != std::string::npos) {
            unread = out.substr(at + marker.size());
            out.resize(at + marker.size());
            return out;
        }
        if (ended) return out;
        pollfd p{sock, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return out;
        char buf[65536];
        ssize_t n = ::recv(sock, buf, sizeof buf, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            ended = true;
            return out;
        }
        out.append(buf, static_cast<size_t>(n));
    }
}

bool RawHttpClient::quietFor(int ms) {
    // Bytes already held back count as data, though poll could not see them.
    if (!unread.empty() || ended) return false;
    pollfd p{sock, POLLIN, 0};
    return ::poll(&p, 1, ms) == 0;
}

void RawHttpClient::close() {
    if (sock >= 0) ::close(sock);
    // Makes a second close, such as the destructor's, do nothing.
    sock = -1;
}

bool waitUntilListening(const std::string& address, int port, int attempts, const std::string& from) {
    for (int i = 0; i < attempts; ++i) {
        try {
            // The probe takes over the descriptor and closes it on return.
            RawHttpClient probe(connectTcp(address, port, from));
            return true;
        } catch (const std::exception&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return false;
}

}  // namespace rawhttp
