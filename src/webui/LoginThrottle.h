#ifndef VN_WEBUI_LOGINTHROTTLE_H
#define VN_WEBUI_LOGINTHROTTLE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// Password guessing from one client address is slowed: after `allowedFailures` failed
// password checks, further attempts from that address are refused without a check until
// `lockSeconds` have passed since the last failure. Checks still running count as failures
// until they end, so parallel attempts cannot pass the limit. Other addresses are not
// affected; a success clears the address's count.
class LoginThrottle {
public:
    static const int allowedFailures = 5;
    static const int64_t lockSeconds = 60;
    // Addresses remembered at most; the least recently failed one without a running check
    // makes room.
    static const size_t maxAddresses = 1024;

    // Whether a check for `address` may start at `now` (seconds of a steady clock); when it
    // may, it counts as running until finish().
    bool begin(const std::string& address, int64_t now);
    // The check that begin() allowed has ended.
    void finish(const std::string& address, bool accepted, int64_t now);

private:
    struct Record {
        int failures = 0;
        int running = 0;
        int64_t lastFailure = 0;
    };
    void makeRoom();
    std::map<std::string, Record> records;
};

#endif
