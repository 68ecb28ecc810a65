#ifndef VN_WEBUI_HTTPD_CLIENT_SLOTS_H
#define VN_WEBUI_HTTPD_CLIENT_SLOTS_H

// The connections each client address holds, over all workers, so that a few clients cannot
// take every connection the server has.
#include <mutex>
#include <string>
#include <unordered_map>

namespace vnhttpd {

class client_slots {
public:
    // Takes one of `address`'s `limit` slots; false (nothing taken) when it holds them all.
    bool claim(const std::string& address, int limit);
    // Gives back a slot that claim took.
    void release(const std::string& address);

private:
    std::mutex lock;
    std::unordered_map<std::string, int> held;
};

}  // namespace vnhttpd

#endif
