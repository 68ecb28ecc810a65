/*
 * Counts held slots per client address under one mutex; an address whose count returns to zero
 * loses its entry.
 */
#include "webui/httpd/client_slots.h"

namespace vnhttpd {

bool client_slots::claim(const std::string& address, int limit) {
    std::lock_guard<std::mutex> guard(lock);
    int& n = held[address];
    if (n >= limit) {
        // With a limit of 0 the lookup above has just created this entry, so it is removed again.
        if (n == 0) held.erase(address);
        return false;
    }
    ++n;
    return true;
}

void client_slots::release(const std::string& address) {
    std::lock_guard<std::mutex> guard(lock);
    auto it = held.find(address);
    if (it == held.end()) return;
    if (--it->second <= 0) held.erase(it);
}

}  // namespace vnhttpd
