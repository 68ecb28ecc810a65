/*
 * Keeps failed and running password checks per client address. An attempt that begin() admits must
 * be closed by finish(), or it goes on using up the address's limit.
 */
#include "LoginThrottle.h"

bool LoginThrottle::begin(const std::string& address, int64_t now) {
    auto found = records.find(address);
    if (found == records.end()) {
        if (records.size() >= maxAddresses) makeRoom();
        found = records.emplace(address, Record()).first;
    }
    Record& r = found->second;
    if (r.failures > 0 && now - r.lastFailure >= lockSeconds) r.failures = 0;
    // With 3 failures and 2 checks running the sum is 5, so a further attempt is refused.
    if (r.failures + r.running >= allowedFailures) return false;
    ++r.running;
    return true;
}

void LoginThrottle::finish(const std::string& address, bool accepted, int64_t now) {
    auto found = records.find(address);
    if (found == records.end()) return;
    Record& r = found->second;
    if (r.running > 0) --r.running;
    if (accepted) {
        r.failures = 0;
    } else {
        ++r.failures;
        r.lastFailure = now;
    }
    if (r.failures == 0 && r.running == 0) records.erase(found);
}

// Passes over records with a running check, because finish() still has to find them.
void LoginThrottle::makeRoom() {
    auto oldest = records.end();
    for (auto i = records.begin(); i != records.end(); ++i)
        if (i->second.running == 0 && (oldest == records.end() || i->second.lastFailure < oldest->second.lastFailure))
            oldest = i;
    if (oldest != records.end()) records.erase(oldest);
}
