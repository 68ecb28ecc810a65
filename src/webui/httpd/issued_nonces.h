#ifndef VN_WEBUI_HTTPD_ISSUED_NONCES_H
#define VN_WEBUI_HTTPD_ISSUED_NONCES_H

// The nonces of the Digest challenges this server has sent, each good for an hour: an
// Authorization header counts only with one of them, so a captured header cannot be replayed
// for ever, nor against a later run of the server.
#include <cstddef>
#include <ctime>
#include <mutex>
#include <set>

namespace vnhttpd {

class issued_nonces {
public:
    static constexpr time_t lifetime = 3600;

    // Remembers the nonce of a challenge sent at `now`: that time, in decimal.
    void issue(time_t now);
    // Whether the `len` characters at `text` are a nonce issued at most `lifetime` seconds
    // before `now`.
    bool recent(const char* text, size_t len, time_t now);

private:
    std::mutex lock;
    std::set<time_t> issued;
};

}  // namespace vnhttpd

#endif
