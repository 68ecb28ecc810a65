#include "webui/httpd/issued_nonces.h"

#include <limits>

namespace vnhttpd {

void issued_nonces::issue(time_t now) {
    std::lock_guard<std::mutex> guard(lock);
    issued.insert(now);
    issued.erase(issued.begin(), issued.lower_bound(now - lifetime));
}

bool issued_nonces::recent(const char* text, size_t len, time_t now) {
    // Exactly the decimal text the challenge carried: no sign, blank or leading zero.
    if (!text || len == 0 || len > 19 || (len > 1 && text[0] == '0')) return false;
    // No value past the clock's own time counts, so none past the largest time is counted.
    const time_t most = std::numeric_limits<time_t>::max();
    time_t value = 0;
    for (size_t i = 0; i < len; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        const int digit = text[i] - '0';
        if (value > (most - digit) / 10) return false;
        value = value * 10 + digit;
    }
    if (value > now || now - value > lifetime) return false;
    std::lock_guard<std::mutex> guard(lock);
    return issued.count(value) != 0;
}

}  // namespace vnhttpd
