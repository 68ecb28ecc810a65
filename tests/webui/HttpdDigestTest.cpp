// Digest authentication of the embedded HTTP server in process: the md5 of parts, the
// Authorization parser, the password check against real password files, the choice of the
// password file, and the editor of password files.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/TestUtil.h"
#include "webui/HttpdHarness.h"
#include "webui/httpd/digest_auth.h"
#include "webui/httpd/issued_nonces.h"
#include "webui/httpd/server_context.h"

namespace {

using namespace vnhttpd;

// MD5 of `text` in lowercase hex, computed by OpenSSL, apart from the server's own MD5.
std::string md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    // EVP_Digest sets len to the size of the digest, 16 bytes for MD5, so the loop below reads
    // only what was written of the larger buffer.
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // The high half of the byte comes first: 0x4f gives "4f". Sixteen bytes thus make the 32
        // digits that the server's md5 is compared with.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// A header_text is a pointer with a length, so the copy goes by the length and needs no zero byte.
// A null pointer gives an empty string, which makes a parameter that was not sent and one sent
// empty look the same to the tests.
std::string text(const header_text& t) { return t.ptr ? std::string(t.ptr, t.len) : std::string(); }

// The expected strings follow one rule: a ':' goes before each non-empty part except the first. So
// "a", "", "c" gives "a:c" with a single colon, while "", "b", "" gives ":b", because an empty
// first part does not take the separator away. A null part counts as empty.
TEST(HttpdDigest, Md5JoinsTheNonEmptyParts) {
    struct Case {
        const char* a;
        const char* b;
        const char* c;
        const char* joined;
    };
    const Case cases[] = {
        {"a", "b", "", "a:b"},       {"", "b", "", ":b"},      {"a", "", "c", "a:c"},
        {"", "", "c", ":c"},         {"", "", "", ""},         {"alice", "myrealm", "secret", "alice:myrealm:secret"},
        {"a", "", "", "a"},          {nullptr, "b", "c", ":b:c"},
    };
    for (const Case& k : cases) {
        // One byte longer than the result and filled with 'x', so that a terminating zero written
        // behind the 32 digits would show in the last byte.
        char result[33];
        std::memset(result, 'x', sizeof result);
        md5(result, {k.a, k.b, k.c});
        EXPECT_EQ(std::string(result, 32), md5Hex(k.joined)) << k.joined;
        EXPECT_EQ(result[32], 'x') << "nothing is written after the 32 digits";
    }
    // A part of a longer text counts by its length.
    char result[32];
    // The part is given as the first 3 of 6 characters, so the hash must be that of "abc:x". The
    // server needs this to hash pieces of a request that have no zero byte behind them.
    md5(result, {digest_part("abcdef", 3), "x"});
    EXPECT_EQ(std::string(result, 32), md5Hex("abc:x"));
}

struct Params {
    // The order matters: the table below and the conversion of the parsed result both fill these
    // fields by position, and all of them are strings, so a swap would compile.
    std::string username, uri, nonce, cnonce, response, qop, nc;
};

TEST(HttpdDigest, AuthorizationValueParameters) {
    struct Case {
        std::string value;
        bool read;
        Params expected;
    };
    const Case cases[] = {
        {"Digest username=\"alice\", realm=\"myrealm\", nonce=\"123\", uri=\"/a?b=c\", qop=auth, nc=00000001, "
         "cnonce=\"0a4f\", response=\"6629fae49393a05397450978507c4ef1\", algorithm=MD5, opaque=\"zz\"",
         true,
         {"alice", "/a?b=c", "123", "0a4f", "6629fae49393a05397450978507c4ef1", "auth", "00000001"}},
        // Exactly 20 characters is too short; 21 is read.
        {"Digest username=\"ab\"", false, {}},
        {"Digest username=\"abc\"", true, {"abc", "", "", "", "", "", ""}},
        {"Basic YWxpY2U6c2VjcmV0IHRoYXQgaXMgbG9uZw==", false, {}},
        {"dIGEST username=alice,qop=auth", true, {"alice", "", "", "", "", "auth", ""}},
        // A quoted value at the end without its closing quote runs to the end.
        {"Digest username=\"alice\", uri=\"/open", true, {"alice", "/open", "", "", "", "", ""}},
        // Empty values: "nc=" before a comma, two quotes, a quote or '=' at the very end.
        {"Digest username=\"alice\", nc=, qop=auth", true, {"alice", "", "", "", "", "auth", ""}},
        {"Digest username=\"alice\", nonce=\"\", qop=auth", true, {"alice", "", "", "", "", "auth", ""}},
        {"Digest username=\"alice\", nonce=\"", true, {"alice", "", "", "", "", "", ""}},
        {"Digest username=\"alice\", cnonce=", true, {"alice", "", "", "", "", "", ""}},
        // "cnonce=" is not "nonce=", and an unknown name is dropped with its value.
        {"Digest cnonce=\"c1\", nonce=\"n1\", realmx=\"r\", username=bob", true, {"bob", "", "n1", "c1", "", "", ""}},
        // A quoted value keeps its blanks and commas.
        {"Digest username=\"a, b c\", nc=1", true, {"a, b c", "", "", "", "", "", "1"}},
    };
    for (const Case& k : cases) {
        // The parser works on a copy of its own, so the const table stays as written for the
        // failure messages.
        std::string value = k.value;
        digest_params p;
        EXPECT_EQ(parse_digest_params(&value[0], value.size(), &p), k.read) << k.value;
        // This also runs for values the parser refuses. Their expected Params are empty, so a
        // refusal must leave no parameter behind, not even one that stood in the text.
        const Params got{text(p.username), text(p.uri), text(p.nonce), text(p.cnonce), text(p.response), text(p.qop),
                         text(p.nc)};
        EXPECT_EQ(got.username, k.expected.username) << k.value;
        EXPECT_EQ(got.uri, k.expected.uri) << k.value;
        EXPECT_EQ(got.nonce, k.expected.nonce) << k.value;
        EXPECT_EQ(got.cnonce, k.expected.cnonce) << k.value;
        EXPECT_EQ(got.response, k.expected.response) << k.value;
        EXPECT_EQ(got.qop, k.expected.qop) << k.value;
        EXPECT_EQ(got.nc, k.expected.nc) << k.value;
    }
}

// A server context without listeners, and requests checked against it.
class Checker {
public:
    // The context is made in the body and not in the initializer list, because members are
    // initialized in the order of their declaration and args is declared after ctx. It would not
    // exist yet.
    explicit Checker(std::vector<std::string> options) : args(withoutPorts(std::move(options))) {
        ctx = server_init(args.argc(), args.argv());
    }
    // The body of the destructor runs before the members are destroyed, so the arguments and the
    // temporary directory are still there while the context is freed.
    ~Checker() { server_free(ctx); }
    // The context has one owner; a copied Checker would free it a second time.
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    // The defaults make prepare({}) a plain GET of "/p" without credentials. The tables fill the
    // fields by position, so a new field belongs at the end.
    struct Request {
        int method = METHOD_GET;
        std::string target = "/p";
        std::string authorization;
    };

    // A connection carrying `r`, built as the request parser leaves it.
    struct Prepared {
        // The three strings own the bytes that the connection below points into, so they have to
        // live as long as it does.
        std::string line;
        std::string auth;
        std::string uri;
        connection c;
    };
    // The result is on the heap because the connection holds addresses inside the strings next to
    // it. A short std::string keeps its characters within the object, so moving or copying a
    // Prepared would leave those pointers at the old place.
    std::unique_ptr<Prepared> prepare(const Request& r) {
        std::unique_ptr<Prepared> p(new Prepared);
        p->line = std::string(method_names[r.method]) + " " + r.target + " HTTP/1.1";
        p->auth = r.authorization;
        // Everything from the '?' on is cut off: "/p?x=1" gives "/p". Without a '?' find returns
        // npos and substr keeps the whole target.
        p->uri = r.target.substr(0, r.target.find('?'));
        p->c.ctx = ctx;
        p->c.method = r.method;
        // The target is a piece of the request line and not a string of its own: for "GET /p
        // HTTP/1.1" it starts at index 4, after the method and one blank, and its length of 2 ends
        // it before the next blank.
        p->c.target = &p->line[std::strlen(method_names[r.method]) + 1];
        p->c.target_len = r.target.size();
        p->c.uri = &p->uri[0];
        // Without credentials the header keeps its default value, so "no Authorization" differs
        // from a header that is present.
        if (!r.authorization.empty()) p->c.hdr.authorization = header_text{&p->auth[0], p->auth.size()};
        return p;
    }

    // check_password against a file holding `lines`; the user the connection then names.
    int check(const std::string& lines, const Request& r, std::string* user = nullptr) {
        // The file is written anew for each call, so no line of an earlier case can decide a later
        // one.
        testutil::writeFile(dir / "pw", lines);
        std::unique_ptr<Prepared> p = prepare(r);
        FILE* f = std::fopen((dir / "pw").c_str(), "r");
        const int result = check_password(&p->c, f);
        std::fclose(f);
        // The name is copied into the caller's string here because the prepared connection ends
        // with this call.
        if (user) *user = text(p->c.hdr.remote_user);
        return result;
    }

    // The nonce of a challenge this server sends now.
    std::string issuedNonce() {
        std::unique_ptr<Prepared> p = prepare({});
        std::string buffer(4096, '\0');
        // The connection borrows the string's memory for its output; io.head then tells how many
        // bytes of the reply were written.
        p->c.loc.io.buf = &buffer[0];
        p->c.loc.io.size = buffer.size();
        send_authorization_request(&p->c);
        const std::string reply(buffer.data(), p->c.loc.io.head);
        // The string is declared after the connection and so is destroyed before it. Clearing the
        // pointer keeps the connection from ending with the address of released memory.
        p->c.loc.io.buf = nullptr;
        // The 7 is the length of the searched text, from the "n" to the opening quote, so the
        // nonce starts right there and runs to the next quote.
        const size_t at = reply.find("nonce=\"") + 7;
        return reply.substr(at, reply.find('"', at) - at);
    }

    testutil::TempDir dir;
    server_context* ctx = nullptr;

private:
    static std::vector<std::string> withoutPorts(std::vector<std::string> options) {
        options.insert(options.begin(), {"-ports", ""});
        return options;
    }
    httpdtest::Args args;
};

// This is also the third field of a password file line, user:realm:hash. The file therefore holds
// no plain password, and a line is of use for one user in one realm only.
std::string ha1(const std::string& user, const std::string& realm, const std::string& password) {
    return md5Hex(user + ":" + realm + ":" + password);
}

// The Authorization value a client sends with qop "auth" (or, with an empty qop, the older form
// without qop, nc and cnonce) for a challenge with `nonce`.
std::string digestHeader(const std::string& user, const std::string& realm, const std::string& password,
                         const std::string& method, const std::string& uri, const std::string& qop,
                         const std::string& nonce) {
    // Both values are fixed, so the response depends on the arguments alone. They go into the
    // header and into the hash alike, as the server computes the hash from what it receives.
    const std::string nc = "00000001", cnonce = "c0ffee";
    // This hash ties the header to one method and one URI; the cases that replay it for "/q" or
    // with POST rest on it.
    const std::string ha2 = md5Hex(method + ":" + uri);
    const std::string h1 = ha1(user, realm, password);
    // The older form hashes only h1, the nonce and ha2. With a qop, the count, the client's nonce
    // and the qop stand between the nonce and ha2, so the two forms give different responses for
    // the same password.
    if (qop.empty())
        return "Digest username=\"" + user + "\", realm=\"" + realm + "\", nonce=\"" + nonce + "\", uri=\"" + uri +
               "\", response=\"" + md5Hex(h1 + ":" + nonce + ":" + ha2) + "\"";
    return "Digest username=\"" + user + "\", realm=\"" + realm + "\", nonce=\"" + nonce + "\", uri=\"" + uri +
           "\", algorithm=MD5, qop=" + qop + ", nc=" + nc + ", cnonce=\"" + cnonce + "\", response=\"" +
           md5Hex(h1 + ":" + nonce + ":" + nc + ":" + cnonce + ":" + qop + ":" + ha2) + "\"";
}

TEST(HttpdDigest, PasswordCheck) {
    // One Checker serves the whole table, because the nonce taken from it below is known to its
    // context alone.
    Checker checker({"-auth_realm", "myrealm"});
    // Headers answer a challenge of this server.
    const std::string nonce = checker.issuedNonce();
    const auto issued = [&nonce](const std::string& user, const std::string& realm, const std::string& password,
                                 const std::string& method, const std::string& uri, const std::string& qop = "auth") {
        return digestHeader(user, realm, password, method, uri, qop, nonce);
    };
    const std::string alice = "alice:myrealm:" + ha1("alice", "myrealm", "secret") + "\n";
    const std::string good = issued("alice", "myrealm", "secret", "GET", "/p");
    std::string withUpperResponse = good;
    // The start skips the nine characters of "response=" and the opening quote, and the end leaves
    // out the closing quote, so only the 32 digits are changed.
    for (size_t i = withUpperResponse.rfind("response=") + 10; i < withUpperResponse.size() - 1; ++i)
        withUpperResponse[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(withUpperResponse[i])));
    std::string shortResponse = good;
    // The last character is the closing quote and the one before it the last digit. Taking out
    // that digit leaves 31 digits in a value that is still properly quoted.
    shortResponse.erase(shortResponse.size() - 2, 1);

    struct Case {
        const char* name;
        std::string lines;
        Checker::Request request;
        int result;
    };
    // Refused headers are otherwise correct where possible: the one with "0" before the nonce is
    // hashed over that very text, so only the nonce check can refuse it. The last two rows show
    // the cut after 255 characters. With 255 'x' the next piece starts at "alice:" and matches;
    // with 254 the first piece also takes the "a", and the rest names a user "lice".
    const Case cases[] = {
        {"qop auth with the right password", alice, {METHOD_GET, "/p", good}, 1},
        {"another password", alice, {METHOD_GET, "/p", issued("alice", "myrealm", "wrong", "GET", "/p")}, 0},
        {"the older form without qop", alice, {METHOD_GET, "/p", issued("alice", "myrealm", "secret", "GET", "/p", "")}, 1},
        {"no Authorization", alice, {METHOD_GET, "/p", ""}, 0},
        {"a nonce this server never issued",
         alice,
         {METHOD_GET, "/p", digestHeader("alice", "myrealm", "secret", "GET", "/p", "auth", "1700000000")},
         0},
        {"an issued nonce written otherwise",
         alice,
         {METHOD_GET, "/p", digestHeader("alice", "myrealm", "secret", "GET", "/p", "auth", "0" + nonce)},
         0},
        {"the older form with a nonce never issued",
         alice,
         {METHOD_GET, "/p", digestHeader("alice", "myrealm", "secret", "GET", "/p", "", "1700000000")},
         0},
        {"a header for another URI", alice, {METHOD_GET, "/q", good}, 0},
        {"uri with the query as sent",
         alice,
         {METHOD_GET, "/p%41?x=1", issued("alice", "myrealm", "secret", "GET", "/p%41?x=1")},
         1},
        {"uri decoded while the request line is not",
         alice,
         {METHOD_GET, "/p%41", issued("alice", "myrealm", "secret", "GET", "/pA")},
         0},
        {"uri without the query that was sent", alice, {METHOD_GET, "/p?x=1", good}, 0},
        {"computed for GET, sent with POST", alice, {METHOD_POST, "/p", good}, 0},
        {"DELETE computed for DELETE",
         alice,
         {METHOD_DELETE, "/p", issued("alice", "myrealm", "secret", "DELETE", "/p")},
         1},
        {"upper-case response digits", alice, {METHOD_GET, "/p", withUpperResponse}, 0},
        {"a response of 31 characters", alice, {METHOD_GET, "/p", shortResponse}, 0},
        {"a realm that is a prefix of the configured one",
         "alice:my:" + ha1("alice", "myrealm", "secret") + "\n",
         {METHOD_GET, "/p", good},
         0},
        {"user names are case-sensitive", "Alice:myrealm:" + ha1("alice", "myrealm", "secret") + "\n",
         {METHOD_GET, "/p", good}, 0},
        {"ha1 ends at white space; other users and empty fields are passed over",
         "bob:myrealm:" + ha1("bob", "myrealm", "x") + "\nalice:myrealm:\n::\njunk\nalice:myrealm:" +
             ha1("alice", "myrealm", "secret") + " comment\n",
         {METHOD_GET, "/p", good},
         1},
        {"only the first matching line counts",
         "alice:myrealm:" + ha1("alice", "myrealm", "old") + "\n" + alice,
         {METHOD_GET, "/p", good},
         0},
        {"a line past 255 characters reads as two: the second one is a line of its own",
         std::string(255, 'x') + alice,
         {METHOD_GET, "/p", good},
         1},
        {"a line of 255 characters with the user's line behind its first 254",
         std::string(254, 'x') + alice,
         {METHOD_GET, "/p", good},
         0},
    };
    for (const Case& k : cases) {
        std::string user;
        EXPECT_EQ(checker.check(k.lines, k.request, &user), k.result) << k.name;
        // Only a proven user is the connection's user (access log, REMOTE_USER).
        EXPECT_EQ(user, k.result ? "alice" : "") << k.name;
    }
}

TEST(HttpdDigest, ChallengeNamesTheRealmAndTheTime) {
    // The realm is made longer than the whole reason text may be, so that the cut falls inside it.
    Checker checker({"-auth_realm", std::string(600, 'r')});
    std::unique_ptr<Checker::Prepared> p = checker.prepare({});
    connection* c = &p->c;
    c->loc.io.buf = static_cast<char*>(std::malloc(4096));
    c->loc.io.size = 4096;
    send_authorization_request(c);
    // The reply is copied by io.head before the buffer is released; the comparison below needs it
    // afterwards.
    const std::string reply(c->loc.io.buf, c->loc.io.head);
    std::free(c->loc.io.buf);
    c->loc.io.buf = nullptr;
    // The reason text is cut at 511 characters, inside the realm.
    const std::string reason = "Unauthorized\r\nWWW-Authenticate: Digest qop=\"auth\", realm=\"" + std::string(600, 'r');
    // The text before the realm has 58 characters, so 453 of the 600 'r' remain, and the closing
    // quote and the nonce are cut off with the rest. The line end comes after the cut, which keeps
    // the headers behind it intact.
    EXPECT_EQ(reply, "HTTP/1.1 401 " + reason.substr(0, 511) +
                         "\r\nContent-Type: text/plain\r\n"
                         "Content-Security-Policy: frame-ancestors 'none'\r\nX-Frame-Options: DENY\r\n"
                         "Content-Length: 12\r\n\r\nError: 401\r\n");
    EXPECT_EQ(c->status, 401);
}

// A nonce counts for an hour after its challenge, and only as the challenge wrote it.
TEST(HttpdDigest, NoncesLiveAnHourFromTheirChallenge) {
    // Times are passed in by the caller, so an hour goes by without waiting. The limit is
    // inclusive: a nonce of 1000000 still counts at 1003600, 3600 seconds later, and no longer at
    // 1003601.
    issued_nonces nonces;
    nonces.issue(1000000);
    nonces.issue(1000005);
    const struct {
        const char* nonce;
        time_t now;
        bool recent;
    } rows[] = {
        {"1000000", 1000000, true},
        {"1000000", 1003600, true},
        {"1000000", 1003601, false},   // an hour and a second
        {"1000005", 1003601, true},
        {"1000001", 1000005, false},   // never issued, though in between
        {"1000006", 1000006, false},   // not issued yet
        {"01000000", 1000000, false},  // another text of the same number
        {"1000000 ", 1000000, false},
        {"+1000000", 1000000, false},
        {"", 1000000, false},
        {"99999999999999999999", 1000000, false},
        // Nineteen digits, past the largest time the clock can hold: never multiplied past it.
        {"9999999999999999999", 1000000, false},
        {"9223372036854775808", 1000000, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(nonces.recent(row.nonce, std::strlen(row.nonce), row.now), row.recent) << row.nonce << " at " << row.now;
    // Issuing drops what is older than an hour.
    nonces.issue(1003601);
    // The question is put for 1003600, when the first nonce would be just young enough by its age.
    // The answer false therefore shows that the entry itself is gone.
    EXPECT_FALSE(nonces.recent("1000000", 7, 1003600));
    EXPECT_TRUE(nonces.recent("1000005", 7, 1003600));
}

// Which password file check_auth reads for a request, told by files that each let one
// password in.
TEST(HttpdDigest, PasswordFileChoice) {
    testutil::TempDir root;
    ASSERT_EQ(::mkdir((root / "sub").c_str(), 0700), 0);
    // All files name the same user and realm and differ in the password alone, so the password
    // that gets in tells which file was read.
    auto pwFile = [&](const std::string& name, const std::string& password) {
        testutil::writeFile(root / name, "alice:myrealm:" + ha1("alice", "myrealm", password) + "\n");
        return root / name;
    };
    const std::string pw1 = pwFile("pw1", "one"), pw2 = pwFile("pw2", "two"), global = pwFile("global", "g");
    pwFile("sub/.htpasswd", "dir");
    // This name is never created; it stands for a configured file that cannot be opened.
    const std::string missing = root / "missing";
    const std::string log = root / "error.log";

    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string uri;
        std::string filePath;
        std::string password;  // empty: no Authorization
        int result;
    };
    const std::string protect = "/admin=" + pw1 + ",/x=" + pw2;
    // The rows fix the order: a matching protect prefix, then the global file, then the
    // directory's own. With "/admin" listed twice, the password "g" gets in, so the first matching
    // prefix settles the search even if its file cannot be opened. A global file that is set but
    // missing still switches off the directory's file. A directory file name too long for its
    // buffer refuses the request instead of being tried cut.
    const Case cases[] = {
        {"prefix /admin: its file", {"-protect", protect}, "/admin/page", root / "admin/page", "one", 1},
        {"prefix /admin: not the other file", {"-protect", protect}, "/admin/page", root / "admin/page", "two", 0},
        {"/x covers /xyz", {"-protect", protect}, "/xyz", root / "xyz", "two", 1},
        {"/x covers /xyz, not with pw1", {"-protect", protect}, "/xyz", root / "xyz", "one", 0},
        {"no prefix, no password file: open", {"-protect", protect}, "/other", root / "other", "", 1},
        {"no prefix: the directory's file", {"-protect", protect}, "/sub/f", root / "sub/f", "dir", 1},
        {"no prefix: the directory's file refuses", {"-protect", protect}, "/sub/f", root / "sub/f", "", 0},
        {"an unopenable protect file falls to the global file",
         {"-protect", "/admin=" + missing + ",/admin=" + pw1, "-auth_gpass", global},
         "/admin/p",
         root / "admin/p",
         "g",
         1},
        {"global file, request with its password", {"-auth_gpass", global}, "/sub/f", root / "sub/f", "g", 1},
        {"global file replaces the directory's", {"-auth_gpass", global}, "/sub/f", root / "sub/f", "dir", 0},
        {"a missing global file protects nothing", {"-auth_gpass", missing}, "/sub/f", root / "sub/f", "", 1},
        {"a path without '/' looks in the working directory", {}, "/f", "f", "", 1},
        {"a directory file name that does not fit is refused", {}, "/long", root / std::string(4100, 'd') + "/f", "", 0},
        {"a protect file name that does not fit counts as unopenable",
         {"-protect", "/=" + root / std::string(4100, 'p')},
         "/q",
         root / "q",
         "",
         1},
    };
    for (const Case& k : cases) {
        // Every case writes to the same error log, which is read once after the loop.
        std::vector<std::string> options{"-auth_realm", "myrealm", "-error_log", log};
        options.insert(options.end(), k.options.begin(), k.options.end());
        Checker checker(options);
        Checker::Request r;
        r.target = k.uri;
        // The nonce comes from the Checker of this very case, as each case has a context of its
        // own.
        if (!k.password.empty())
            r.authorization = digestHeader("alice", "myrealm", k.password, "GET", k.uri, "auth", checker.issuedNonce());
        std::unique_ptr<Checker::Prepared> p = checker.prepare(r);
        testutil::StderrCapture err;
        EXPECT_EQ(check_auth(&p->c, k.filePath.c_str()), k.result) << k.name;
    }
    const std::vector<std::string> logged = testutil::splitLines(testutil::readFile(log));
    // Only the two rows whose protect file cannot be opened leave a line; a missing global or
    // directory file is not reported. The count is asserted because the lines are indexed next.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("check_auth: cannot open " + missing + ": No such file or directory"), std::string::npos)
        << logged[0];
    // Only the start of the long name is compared. substr applies to the 4100 'p' before the '/'
    // joins them to the root, so the text searched for ends in ten of them.
    EXPECT_NE(logged[1].find("check_auth: cannot open " + root / std::string(4100, 'p').substr(0, 10)),
              std::string::npos)
        << logged[1];
}

// PUT is the reverse of the ordinary check: with no password file set, or one that cannot be
// opened, even correct credentials are refused, while check_auth lets such a request through.
TEST(HttpdDigest, PutAuthorizationNeedsAnOpenableFile) {
    testutil::TempDir dir;
    testutil::writeFile(dir / "put", "alice:myrealm:" + ha1("alice", "myrealm", "secret") + "\n");
    struct Case {
        std::vector<std::string> options;
        std::string password;
        int result;
    };
    const Case cases[] = {
        {{}, "secret", 0},
        {{"-auth_PUT", dir / "missing"}, "secret", 0},
        {{"-auth_PUT", dir / "put"}, "secret", 1},
        {{"-auth_PUT", dir / "put"}, "other", 0},
    };
    for (const Case& k : cases) {
        std::vector<std::string> options{"-auth_realm", "myrealm"};
        options.insert(options.end(), k.options.begin(), k.options.end());
        Checker checker(options);
        // The request is a temporary, which is enough because prepare copies its strings into the
        // result.
        std::unique_ptr<Checker::Prepared> p =
            checker.prepare({METHOD_PUT, "/f", digestHeader("alice", "myrealm", k.password, "PUT", "/f", "auth",
                                                            checker.issuedNonce())});
        EXPECT_EQ(check_put_authorization(&p->c), k.result) << k.options.size() << " " << k.password;
    }
}

// lstat looks at the name itself and does not follow a link, and the mask drops the file type
// bits. A failed call gives 0, which none of the expected modes equals.
mode_t modeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(HttpdDigest, EditorCreatesThenReplacesLines) {
    testutil::TempDir dir;
    const std::string file = dir / "passwords";
    // The file does not exist yet, so this call has to create it; the mode checked below lets only
    // its owner read the hashes.
    EXPECT_EQ(edit_passwords_file(file.c_str(), "myrealm", "alice", "one"), 0);
    EXPECT_EQ(testutil::readFile(file), "alice:myrealm:" + ha1("alice", "myrealm", "one") + "\n");
    EXPECT_EQ(modeOf(file), 0600u);

    // Other users and realms stay in their order, a line without two ':' goes, a last line
    // without its line feed gets one.
    const std::string bob = "bob:myrealm:" + ha1("bob", "myrealm", "b") + "\n";
    const std::string aliceElsewhere = "alice:other:" + ha1("alice", "other", "o") + "\n";
    testutil::writeFile(file, bob + "junk\nalice:myrealm:0123\n" + aliceElsewhere + "carol:x:y");
    // The mode differs from the 0600 of a new file, so a replacement that did not take over the
    // old mode would be noticed.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_EQ(edit_passwords_file(file.c_str(), "myrealm", "alice", "two"), 0);
    // The new hash stands where the old line stood, between bob's line and alice's line for the
    // other realm. Nothing is appended, so the text still ends in "carol:x:y" without a line feed.
    EXPECT_EQ(testutil::readFile(file),
              bob + "alice:myrealm:" + ha1("alice", "myrealm", "two") + "\n" + aliceElsewhere + "carol:x:y");
    EXPECT_EQ(modeOf(file), 0640u) << "the file keeps its mode";

    // The realm "my" is only the beginning of "myrealm", so no line matches and one is appended.
    // Now carol's line needs its line feed, or the new entry would run on in the same line.
    EXPECT_EQ(edit_passwords_file(file.c_str(), "my", "alice", "three"), 0);
    EXPECT_EQ(testutil::readFile(file), bob + "alice:myrealm:" + ha1("alice", "myrealm", "two") + "\n" +
                                            aliceElsewhere + "carol:x:y\nalice:my:" + ha1("alice", "my", "three") +
                                            "\n");
    EXPECT_FALSE(::access((file + ".tmp").c_str(), F_OK) == 0) << "the temporary file became the file";
}

TEST(HttpdDigest, EditorNeverFollowsALinkAtItsTemporaryName) {
    testutil::TempDir dir;
    const std::string file = dir / "passwords";
    const std::string target = dir / "target";
    testutil::writeFile(file, "bob:myrealm:0123\n");
    testutil::writeFile(target, "precious\n");
    // The link is placed where the editor makes its temporary file, the password file's name with
    // ".tmp" added. Opening it for writing through the link would destroy the target's content.
    ASSERT_EQ(::symlink(target.c_str(), (file + ".tmp").c_str()), 0);
    // The statement runs in a child process, so its exit does not end the test program, and the
    // pattern is matched against what it wrote to stderr. Its changes to files would remain, so
    // the checks that follow see them.
    EXPECT_EXIT(edit_passwords_file(file.c_str(), "myrealm", "alice", "pw"), ::testing::ExitedWithCode(1),
                "Cannot open .*passwords\\.tmp: ");
    EXPECT_EQ(testutil::readFile(target), "precious\n");
    // The password file also has to be as before: the editor gives up before anything replaces it.
    EXPECT_EQ(testutil::readFile(file), "bob:myrealm:0123\n");
}

TEST(HttpdDigest, EditorEndsTheProcessWhenTheFileCannotBeMade) {
    testutil::TempDir dir;
    const std::string file = dir / "no/such/dir/passwords";
    // In this pattern the colon follows "passwords" directly, so the message has to name the
    // password file itself and not the temporary one, as it does in the test with the link.
    EXPECT_EXIT(edit_passwords_file(file.c_str(), "myrealm", "alice", "pw"), ::testing::ExitedWithCode(1),
                "Cannot open .*/no/such/dir/passwords: No such file or directory");
}

}  // namespace
