// The session table, its clock, eviction, ids and the parsing of the Cookie header.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "support/TestUtil.h"
#include "webui/WebSession.h"

namespace {

// Exercises the web session table through createSession, activateSession, reissueSession,
// createPresetSession and checkSession, and reads the table directly to confirm what each left
// behind. The table, currentSession and the clock are shared by the whole process, so the fixture
// resets them around each test, and times are built as offsets from one fixed second. A session is
// created inactive, becomes active by activation and is then found by its cookie. checkSession
// answers 0 for a logged-in session, 2 for an unknown id, 3 for a session without a login, 4 for
// an unusable header, 5 for a table with no place to give and 6 for a preset session just made.
timeval at(int hours, int minutes, int seconds, int microseconds) {
    timeval t;
    t.tv_sec = 1700000000 + hours * 3600 + minutes * 60 + seconds;
    t.tv_usec = microseconds;
    return t;
}

class WebSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sessions live in the table, so it is emptied together with currentSession; a pointer
        // left from an earlier test would otherwise outlast its session.
        sessionTable().clear();
        currentSession = nullptr;
        const timeval start = at(10, 0, 0, 0);
        setSessionClockForTest(&start);
    }
    void TearDown() override {
        sessionTable().clear();
        currentSession = nullptr;
        setSessionClockForTest(nullptr);
    }
    void setClock(const timeval& t) { setSessionClockForTest(&t); }

    // A logged-in session, as after a login.
    std::string activeSession() {
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // returning a string. The id is returned instead of the pointer, since a later eviction or
        // reissue can remove the session. Each call also ends the login made by the call before
        // it.
        WebSession* s = nullptr;
        EXPECT_EQ(createSession(s), 0);
        activateSession(*s);
        return s->variables["sessionID"];
    }
    // A session put straight into the table, with an id of the test's choice.
    void putSession(const std::string& id, bool active, int expirySeconds) {
        // Writing to the table directly bypasses the limit, the eviction and the rule of a single
        // login, so a test can set up states such as 32 active sessions. The key and the
        // "sessionID" variable must stay equal, as they are for sessions made the normal way.
        WebSession& s = sessionTable()[id];
        s.variables["sessionID"] = id;
        s.active = active;
        s.expirySeconds = expirySeconds;
        s.expiryMicroseconds = 0;
    }
};

TEST_F(WebSessionTest, CookieHeaderTable) {
    // The only session in the table. Its id is random, so the headers below are built around it at
    // run time.
    const std::string known = activeSession();
    const std::string name5000(5000, 'n'), value5000(5000, 'v');
    struct Case {
        std::string header;
        unsigned code;
    } cases[] = {
        {"sessionID=" + known, 0},
        {"a=1; sessionID=" + known, 0},
        {"a=1;sessionID=" + known, 0},
        {" \t sessionID=" + known, 0},
        {"=empty; sessionID=" + known, 0},
        {"sessionID=" + known + "\r\n", 0},
        // Kept quirks: a trailing ";" (with or without a blank) meets the end where a name
        // should be; a blank before "=" belongs to the name.
        {"sessionID=" + known + ";", 4},
        {"sessionID=" + known + "; ", 4},
        {"sessionID", 4},
        {"sessionID =" + known, 4},
        {"a=1", 4},
        {"sessionid=" + known, 4},
        // A later pair wins; "=" belongs to the value.
        {"sessionID=nosuchid; sessionID=" + known, 0},
        {"sessionID=" + known + "; sessionID=nosuchid", 2},
        {"sessionID=" + known + "=x", 2},
        // Nothing after a line end counts.
        {"sessionID=" + known + "\r\nsessionID=nosuchid", 0},
        {"a=1\nsessionID=" + known, 4},
        {"a=1\r; sessionID=" + known, 4},
        // The limits: 5000 characters are taken, 5001 are not.
        {name5000 + "=1; sessionID=" + known, 0},
        {name5000 + "n=1; sessionID=" + known, 4},
        {"a=" + value5000 + "; sessionID=" + known, 0},
        {"a=" + value5000 + "v; sessionID=" + known, 4},
        {"sessionID=nosuchid", 2},
        {"sessionID=", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.size() > 200 ? c.header.substr(0, 40) + "..." : c.header);
        // A non-null marker that is never dereferenced: the null expected for codes 2 and 4 can
        // then only come from checkSession itself.
        WebSession* out = reinterpret_cast<WebSession*>(1);
        EXPECT_EQ(checkSession(c.header.c_str(), out), c.code);
        if (c.code == 0)
            EXPECT_EQ(out, &sessionTable()[known]);
        else
            EXPECT_EQ(out, nullptr);
    }
    // Still one session after all rows: neither an unknown id nor an unusable header creates one.
    EXPECT_EQ(sessionTable().size(), 1u);
}

TEST_F(WebSessionTest, NoCookieMakesANewInactiveSession) {
    // The cast gives both list elements the type const char*; with a bare nullptr the element type
    // of the list could not be deduced.
    for (const char* header : {static_cast<const char*>(nullptr), ""}) {
        WebSession* out = nullptr;
        EXPECT_EQ(checkSession(header, out), 3u);
        ASSERT_NE(out, nullptr);
        EXPECT_FALSE(out->active);
        EXPECT_EQ(out->expirySeconds, at(11, 0, 0, 0).tv_sec);
        // The id is random, so the expected map takes it from the table's key. Comparing whole
        // maps also shows that a new session has no other variables.
        EXPECT_EQ(out->variables, (std::map<std::string, std::string>{{"sessionID", sessionTable().find(out->variables["sessionID"])->first}}));
    }
    EXPECT_EQ(sessionTable().size(), 2u);
}

TEST_F(WebSessionTest, AKnownSessionTakesTheCookiesEvenWhenNotLoggedIn) {
    WebSession* s = nullptr;
    ASSERT_EQ(createSession(s), 0);
    const std::string id = s->variables["sessionID"];
    WebSession* out = nullptr;
    EXPECT_EQ(checkSession(("lang=de; sessionID=" + id).c_str(), out), 3u);
    EXPECT_EQ(out, s);
    // The "lang" cookie has been stored beside the id, although the answer was 3.
    EXPECT_EQ(s->variables, (std::map<std::string, std::string>{{"lang", "de"}, {"sessionID", id}}));
}

TEST_F(WebSessionTest, PresetIdFromTheEnvironmentIsLoggedInOnce) {
    const std::string other = activeSession();
    const std::string preset = "presetidpresetidpresetid";
    WebSession* out = nullptr;
    // Without the environment variable the preset id is like any unknown one. The same header
    // gives 6 once the variable is set, and 0 on the next check because the session then exists.
    EXPECT_EQ(checkSession(("sessionID=" + preset).c_str(), out), 2u);
    {
        testutil::ScopedEnv env("VN_WEB_UI_SESSION_ID", preset);
        EXPECT_EQ(checkSession(("sessionID=" + preset).c_str(), out), 6u);
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(out->active);
        EXPECT_EQ(out->variables["sessionID"], preset);
        EXPECT_EQ(checkSession(("sessionID=" + preset).c_str(), out), 0u);
        // The only active session: the earlier login is over.
        EXPECT_EQ(checkSession(("sessionID=" + other).c_str(), out), 3u);
    }
    {
        // An empty preset names no session.
        testutil::ScopedEnv env("VN_WEB_UI_SESSION_ID", "");
        EXPECT_EQ(checkSession("sessionID=", out), 2u);
    }
}

// The session handed over across a restart comes back in the new process once: as soon as it
// has gone from the table, its id names no session, and a browser (or anyone) presenting it
// gets a new login, while whoever is logged in stays so. Each row: how it went.
TEST_F(WebSessionTest, AHandedOverSessionComesBackOnlyOnce) {
    struct Case {
        const char* how;
        const char* preset;
        // Whether someone logs in in another browser before the session goes.
        bool otherLogin;
        // Makes the session go; the id that is logged in afterwards ("" for none) is returned.
        std::string (*gone)(const std::string& preset, const std::string& other);
    } cases[] = {
        {"pushed out by new browsers once another one logged in", "handedoverhandedoveraaaa", true,
         [](const std::string&, const std::string& other) {
             WebSession* out = nullptr;
             // The table holds 32 sessions. Two are there already, so 30 of these calls fill it
             // and the remaining 10 each push one out; the active one is never chosen.
             for (int i = 0; i < 40; ++i) EXPECT_EQ(checkSession(nullptr, out), 3u);
             return other;
         }},
        {"given a fresh id by a login in its own browser", "handedoverhandedoverbbbb", false,
         [](const std::string& preset, const std::string&) {
             // The reissue removes the entry under the preset id, so only the returned reference
             // is used from here on.
             WebSession& fresh = reissueSession(sessionTable()[preset]);
             activateSession(fresh);
             return fresh.variables["sessionID"];
         }},
        {"expired, then pushed out", "handedoverhandedovercccc", false,
         [](const std::string& preset, const std::string&) {
             // The lambda is stored as a plain function pointer and can capture nothing, so it
             // sets the clock directly instead of through the fixture.
             const timeval later = at(12, 0, 0, 0);
             setSessionClockForTest(&later);
             WebSession* out = nullptr;
             // This check must come before the flood. It finds the session expired and takes its
             // login away; while still marked active it would not be evicted, however old.
             EXPECT_EQ(checkSession(("sessionID=" + preset).c_str(), out), 3u);
             for (int i = 0; i < 40; ++i) EXPECT_EQ(checkSession(nullptr, out), 3u);
             return std::string();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Clearing the table does not make a used preset id usable again, which is why each row
        // has an id of its own.
        sessionTable().clear();
        setClock(at(10, 0, 0, 0));
        const std::string preset = c.preset;
        testutil::ScopedEnv env("VN_WEB_UI_SESSION_ID", preset);
        WebSession* out = nullptr;
        ASSERT_EQ(checkSession(("sessionID=" + preset).c_str(), out), 6u);
        setClock(at(10, 1, 0, 0));
        const std::string other = c.otherLogin ? activeSession() : std::string();
        setClock(at(10, 2, 0, 0));
        const std::string loggedIn = c.gone(preset, other);
        ASSERT_EQ(sessionTable().count(preset), 0u);

        // Asked twice, so that a refusal is also shown not to prepare a return on the next
        // request.
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(checkSession(("sessionID=" + preset).c_str(), out), 2u);
            EXPECT_EQ(out, nullptr);
        }
        EXPECT_EQ(sessionTable().count(preset), 0u);
        // Counted over the whole table, so a second login under any id would show up too.
        size_t active = 0;
        for (const auto& entry : sessionTable()) active += entry.second.active ? 1 : 0;
        EXPECT_EQ(active, loggedIn.empty() ? 0u : 1u);
        if (!loggedIn.empty()) {
            EXPECT_EQ(checkSession(("sessionID=" + loggedIn).c_str(), out), 0u);
        }
    }
}

TEST_F(WebSessionTest, ALoginEndsEveryOtherLogin) {
    const std::string a = activeSession();
    const std::string b = activeSession();
    WebSession* out = nullptr;
    // The answer is 3 and not 2: the earlier session loses its login but keeps its place in the
    // table.
    EXPECT_EQ(checkSession(("sessionID=" + a).c_str(), out), 3u);
    EXPECT_EQ(checkSession(("sessionID=" + b).c_str(), out), 0u);
}

TEST_F(WebSessionTest, ExpiryIsComparedToTheMicrosecond) {
    setClock(at(10, 0, 0, 500000));
    const std::string id = activeSession();
    WebSession* out = nullptr;
    // Expiry is 11:00:00.500000. The seconds are equal here and only the microseconds, 400000
    // against 500000, show that the session is still valid.
    setClock(at(11, 0, 0, 400000));
    EXPECT_EQ(checkSession(("sessionID=" + id).c_str(), out), 0u);
    // Renewed by that check: an hour from 11:00:00.400000.
    EXPECT_EQ(out->expirySeconds, at(12, 0, 0, 0).tv_sec);
    EXPECT_EQ(out->expiryMicroseconds, 400000);

    setClock(at(10, 0, 0, 500000));
    const std::string second = activeSession();
    // Exactly the moment of expiry, which already counts as expired.
    setClock(at(11, 0, 0, 500000));
    EXPECT_EQ(checkSession(("sessionID=" + second).c_str(), out), 3u);
    EXPECT_FALSE(out->active);
    // Once expired it needs a new login.
    setClock(at(10, 30, 0, 0));
    EXPECT_EQ(checkSession(("sessionID=" + second).c_str(), out), 3u);
}

TEST_F(WebSessionTest, AFullTableEvictsTheEarliestExpiry) {
    for (int i = 0; i < 32; ++i) {
        setClock(at(10, i, 0, 0));
        WebSession* s = nullptr;
        ASSERT_EQ(createSession(s), 0);
    }
    // The 12th session made expires first; ids are random, so it is anywhere in id order.
    std::string earliest;
    for (auto& entry : sessionTable())
        if (entry.second.expirySeconds == at(11, 12, 0, 0).tv_sec) {
            // Sessions made from 10:00 to 10:31 expire from 11:00 to 11:31. Moving this one from
            // 11:12 to 10:59 puts it ahead of all others, yet it is not expired at the current
            // 10:31, so the order of expiry alone decides.
            entry.second.expirySeconds = at(10, 59, 0, 0).tv_sec;
            earliest = entry.first;
        }
    ASSERT_FALSE(earliest.empty());
    WebSession* fresh = nullptr;
    ASSERT_EQ(createSession(fresh), 0);
    EXPECT_EQ(sessionTable().size(), 32u);
    EXPECT_EQ(sessionTable().count(earliest), 0u);
    EXPECT_EQ(sessionTable().count(fresh->variables["sessionID"]), 1u);
}

TEST_F(WebSessionTest, EvictionAmongInactiveSessionsAndOneActive) {
    // Ids s00..s31; the active one's place in id order and its expiry decide.
    struct Case {
        const char* what;
        int activeIndex;
        int activeExpiry;
        const char* evicted;
    } cases[] = {
        // A flood of new browsers must not log the administrator out: the logged-in session
        // is never chosen, wherever it sorts and however early it expires.
        {"active, earliest, after the first inactive: the earliest inactive goes", 5, 100, "s07"},
        {"active, earliest, first in id order: the earliest inactive goes", 0, 100, "s07"},
        {"active, earliest, last in id order: the earliest inactive goes", 31, 100, "s07"},
        {"active but not earliest: the earliest inactive goes", 5, 900, "s07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sessionTable().clear();
        for (int i = 0; i < 32; ++i) {
            char id[8];
            // Two digits make the order of the ids in the map the order of their numbers; without
            // padding s10 would sort before s2. The other inactive sessions expire at 1000 to
            // 1031, so an active expiry of 900 lies between s07 and them.
            std::snprintf(id, sizeof id, "s%02d", i);
            // s07 has the earliest expiry of the inactive sessions.
            putSession(id, i == c.activeIndex, i == c.activeIndex ? c.activeExpiry : i == 7 ? 200 : 1000 + i);
        }
        WebSession* out = nullptr;
        ASSERT_EQ(createSession(out), 0);
        EXPECT_EQ(sessionTable().size(), 32u);
        EXPECT_EQ(sessionTable().count(c.evicted), 0u);
        char active[8];
        std::snprintf(active, sizeof active, "s%02d", c.activeIndex);
        ASSERT_EQ(sessionTable().count(active), 1u);
        // The expiries here are far before the test clock, so even an active session past its time
        // is kept by eviction and stays active.
        EXPECT_TRUE(sessionTable()[active].active);
    }
}

TEST_F(WebSessionTest, AReissuedSessionKeepsItsStateUnderAFreshId) {
    WebSession* s = nullptr;
    ASSERT_EQ(createSession(s), 0);
    const std::string old = s->variables["sessionID"];
    s->variables["lang"] = "de";
    setClock(at(10, 20, 0, 0));
    activateSession(*s);
    // The old id was copied beforehand and s is not used after this call, because its entry leaves
    // the table. The expiry of 11:20 checked below comes from the activation at 10:20 and is
    // carried over.
    WebSession& fresh = reissueSession(*s);
    const std::string id = fresh.variables["sessionID"];
    EXPECT_NE(id, old);
    EXPECT_TRUE(std::regex_match(id, std::regex("[a-z]{24}"))) << id;
    EXPECT_EQ(fresh.variables, (std::map<std::string, std::string>{{"lang", "de"}, {"sessionID", id}}));
    EXPECT_TRUE(fresh.active);
    EXPECT_EQ(fresh.expirySeconds, at(11, 20, 0, 0).tv_sec);
    EXPECT_EQ(sessionTable().size(), 1u);
    EXPECT_EQ(&sessionTable()[id], &fresh);
    WebSession* out = nullptr;
    EXPECT_EQ(checkSession(("sessionID=" + old).c_str(), out), 2u);
    EXPECT_EQ(checkSession(("sessionID=" + id).c_str(), out), 0u);
}

TEST_F(WebSessionTest, AFullTableReissuesWithoutEviction) {
    for (int i = 0; i < 32; ++i) putSession("s" + std::to_string(100 + i), false, 5000 + i);
    // s100 gives up its own place. If the fresh entry were added as a new session first, the full
    // table would have to evict one; s101, next in expiry at 5001, shows that no neighbour was
    // lost.
    WebSession& fresh = reissueSession(sessionTable()["s100"]);
    EXPECT_EQ(sessionTable().size(), 32u);
    EXPECT_EQ(sessionTable().count("s100"), 0u);
    EXPECT_EQ(sessionTable().count("s101"), 1u);
    EXPECT_EQ(fresh.expirySeconds, 5000);
}

TEST_F(WebSessionTest, AFullTableOfActiveSessionsRefusesNewOnes) {
    // All 32 are long past their expiry by the test clock, but being marked active they are not
    // cleared to make room, so each way of creating a session answers 5.
    for (int i = 0; i < 32; ++i) putSession("s" + std::to_string(100 + i), true, 5000);
    WebSession* out = nullptr;
    EXPECT_EQ(createSession(out), 5);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(checkSession(nullptr, out), 5u);
    EXPECT_EQ(createPresetSession(out, "preset"), 5);
    EXPECT_EQ(sessionTable().size(), 32u);
}

TEST_F(WebSessionTest, IdsAreRandomLettersNeverRepeated) {
    std::set<std::string> ids;
    std::set<char> letters;
    const std::regex shape("[a-z]{24}");
    for (int i = 0; i < 10000; ++i) {
        WebSession* s = nullptr;
        ASSERT_EQ(createSession(s), 0);
        // Copied at once, since this session may be evicted by a later round.
        const std::string id = s->variables["sessionID"];
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
        ids.insert(id);
        letters.insert(id.begin(), id.end());
    }
    // The set also remembers ids whose sessions were evicted long ago, so a repeat is noticed even
    // when the table no longer holds the first one.
    EXPECT_EQ(ids.size(), 10000u);
    // 10000 ids give 240000 letters, about 9230 for each of the 26, so a letter that never appears
    // means a skewed generator and not chance.
    EXPECT_EQ(letters.size(), 26u);
    EXPECT_EQ(sessionTable().size(), 32u);
}

}  // namespace
