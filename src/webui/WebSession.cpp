#include "WebSession.h"

#include <cstdlib>
#include <string>

#include "../common/utils.h"

WebSession* currentSession = nullptr;

namespace {

const int sessionLifetimeSeconds = 3600;
// Longest cookie name or value taken.
const size_t cookieFieldLimit = 5000;

bool clockStopped = false;
timeval stoppedAt;

bool earlier(int s1, int us1, int s2, int us2) { return s1 < s2 || (s1 == s2 && us1 < us2); }

void expireInAnHour(WebSession& s) {
    const timeval now = sessionNow();
    s.expirySeconds = static_cast<int>(now.tv_sec) + sessionLifetimeSeconds;
    s.expiryMicroseconds = static_cast<int>(now.tv_usec);
}

// The table is full and eviction did not make room.
bool stillFull() {
    if (sessionTable().size() < maxSessions) return false;
    evictOldestSession();
    return sessionTable().size() >= maxSessions;
}

bool endsValue(char c) { return c == '\0' || c == ';' || c == '\r' || c == '\n'; }

// The cookie pairs of the header; false when it is malformed.
bool parseCookies(const char* header, std::map<std::string, std::string>& cookies) {
    const char* p = header;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        std::string name;
        while (*p != '=') {
            if (endsValue(*p) || name.size() >= cookieFieldLimit) return false;
            name += *p++;
        }
        ++p;
        std::string value;
        while (!endsValue(*p)) {
            if (value.size() >= cookieFieldLimit) return false;
            value += *p++;
        }
        cookies[name] = value;
        if (*p != ';') return true;
        ++p;
    }
}

// A random id that names no session of the table.
std::string unusedSessionId() {
    std::string id;
    do {
        id = randomLowercaseLetters(sessionIdLength);
    } while (sessionTable().count(id));
    return id;
}

std::string newToken() { return randomLowercaseLetters(sessionTokenLength); }

// The handed-over id once this process has made its session: the id bridges the restart
// alone. Made again after its session has gone (ended by a login, which gives it a new id, or
// pushed out by new browsers), it would log in whoever presents it without a password and log
// out the administrator's session of this process.
std::string& handedOverIdMade() {
    static std::string id;
    return id;
}

}  // namespace

SessionTable& sessionTable() {
    static SessionTable table;
    return table;
}

timeval sessionNow() {
    if (clockStopped) return stoppedAt;
    timeval now;
    ::gettimeofday(&now, nullptr);
    return now;
}

void setSessionClockForTest(const timeval* fixed) {
    clockStopped = fixed != nullptr;
    if (fixed) stoppedAt = *fixed;
}

void WebSession::renew() { expireInAnHour(*this); }

bool WebSession::isValid() {
    const timeval now = sessionNow();
    if (earlier(static_cast<int>(now.tv_sec), static_cast<int>(now.tv_usec), expirySeconds, expiryMicroseconds)) {
        renew();
        return true;
    }
    active = false;
    return false;
}

void activateSession(WebSession& s) {
    for (auto& entry : sessionTable()) entry.second.active = false;
    s.active = true;
    s.renew();
}

void evictOldestSession() {
    // Anyone can make new sessions without logging in, so the logged-in one is never chosen:
    // otherwise a few dozen requests would log the administrator out.
    SessionTable& table = sessionTable();
    SessionTable::iterator candidate = table.end();
    for (SessionTable::iterator i = table.begin(); i != table.end(); ++i) {
        if (i->second.active) continue;
        if (candidate == table.end() || earlier(i->second.expirySeconds, i->second.expiryMicroseconds,
                                                candidate->second.expirySeconds, candidate->second.expiryMicroseconds))
            candidate = i;
    }
    if (candidate != table.end()) table.erase(candidate);
}

WebSession& reissueSession(WebSession& s) {
    SessionTable& table = sessionTable();
    const std::string id = unusedSessionId();
    WebSession& fresh = table[id];
    fresh = s;
    fresh.variables["sessionID"] = id;
    fresh.token = newToken();
    for (auto i = table.begin(); i != table.end(); ++i) {
        if (&i->second == &s) {
            table.erase(i);
            break;
        }
    }
    return fresh;
}

int createSession(WebSession*& out) {
    if (stillFull()) return 5;
    SessionTable& table = sessionTable();
    const std::string id = unusedSessionId();
    WebSession& s = table[id];
    s.variables["sessionID"] = id;
    s.token = newToken();
    s.active = false;
    expireInAnHour(s);
    out = &s;
    return 0;
}

int createPresetSession(WebSession*& out, const char* id) {
    if (stillFull()) return 5;
    WebSession& s = sessionTable()[id];
    s.variables.clear();
    s.variables["sessionID"] = id;
    s.token = newToken();
    activateSession(s);
    out = &s;
    return 6;
}

unsigned checkSession(const char* cookieHeader, WebSession*& out) {
    out = nullptr;
    if (!cookieHeader || !*cookieHeader) return createSession(out) == 0 ? 3 : 5;
    std::map<std::string, std::string> cookies;
    if (!parseCookies(cookieHeader, cookies)) return 4;
    auto id = cookies.find("sessionID");
    if (id == cookies.end()) return 4;
    auto found = sessionTable().find(id->second);
    if (found == sessionTable().end()) {
        const char* preset = std::getenv("VN_WEB_UI_SESSION_ID");
        if (!preset || !*preset || id->second != preset || handedOverIdMade() == preset) return 2;
        const int made = createPresetSession(out, preset);
        if (made == 6) handedOverIdMade() = preset;
        return static_cast<unsigned>(made);
    }
    out = &found->second;
    found->second.variables = cookies;
    return found->second.active && found->second.isValid() ? 0 : 3;
}
