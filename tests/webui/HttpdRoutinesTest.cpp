// Tables over the embedded HTTP server's small routines: texts, lists, options, client
// addresses and the access-control verdict.
#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "webui/httpd/server_context.h"
#include "webui/httpd/serving_loop.h"
#include "webui/httpd/string_routines.h"

namespace {

using namespace vnhttpd;

// The size counts the whole destination, its zero byte included: size 3 leaves room for "ab" of
// "abc", and size 1 only for the empty string.
TEST(HttpdStrings, BoundedCopy) {
    struct Case {
        size_t size;
        const char* src;
        const char* expected;
    };
    const Case cases[] = {{1, "abc", ""}, {3, "abc", "ab"}, {4, "abc", "abc"}, {10, "abc", "abc"}, {5, "", ""}};
    for (const Case& k : cases) {
        char dst[16];
        // Leaves no zero byte in the buffer, so the terminator that the comparison finds must have
        // been written by bounded_copy.
        std::memset(dst, 'x', sizeof dst);
        bounded_copy(dst, k.size, k.src);
        EXPECT_STREQ(dst, k.expected) << k.size << " " << k.src;
    }
}

// The result is the number of characters stored, not the length the full text would have needed as
// snprintf returns: ten digits into eight bytes give 7.
TEST(HttpdStrings, BoundedFormat) {
    char buf[8];
    EXPECT_EQ(bounded_format(buf, sizeof buf, "%d-%s", 12, "ab"), 5);
    EXPECT_STREQ(buf, "12-ab");
    // Cut: size - 1 characters and the zero byte.
    EXPECT_EQ(bounded_format(buf, sizeof buf, "%s", "0123456789"), 7);
    EXPECT_STREQ(buf, "0123456");
    // Size 0 has no room even for the zero byte, and the result is 0 instead of a negative or
    // wrapped size - 1. Size 1 below also gives 0, but there the buffer must become an empty
    // string.
    EXPECT_EQ(bounded_format(buf, 0, "%s", "abc"), 0);
    EXPECT_EQ(bounded_format(buf, 1, "%s", "abc"), 0);
    EXPECT_STREQ(buf, "");
}

TEST(HttpdStrings, Duplicates) {
    // Both duplicate functions return heap memory that the caller owns and releases with free, not
    // delete.
    char* a = duplicate_prefix("abcdef", 3);
    EXPECT_STREQ(a, "abc");
    char* b = duplicate_prefix("ab\0cd", 4);  // stops at the zero byte
    EXPECT_STREQ(b, "ab");
    char* c = duplicate_string("xyz");
    EXPECT_STREQ(c, "xyz");
    std::free(a);
    std::free(b);
    std::free(c);
}

TEST(HttpdStrings, CompareNocase) {
    struct Case {
        const char* a;
        const char* b;
        size_t n;
        int sign;
    };
    // '[' and '{' differ by 0x20, the same distance as between the two cases of a letter. Lowering
    // by setting that bit on any character would make them equal, so the range A-Z has to be
    // tested first.
    const Case cases[] = {
        {"Content-Length", "content-LENGTH", 14, 0},
        {"abc", "abd", 2, 0},           // only n characters count
        {"abc", "abd", 3, -1},
        {"ABD", "abc", 3, 1},
        {"ab", "abc", 10, -1},          // stops at the shorter text's zero byte
        {"ab", "ab", 10, 0},
        {"x", "y", 0, 0},
        {"[", "{", 1, -1},              // '[' is not a letter: only A-Z are lowered
    };
    for (const Case& k : cases) {
        int r = compare_nocase(k.a, k.b, k.n);
        // Reduces the result to -1, 0 or 1, since the rows fix only its sign.
        EXPECT_EQ((r > 0) - (r < 0), k.sign) << k.a << " " << k.b << " " << k.n;
    }
    // Here the exact value counts: the difference of the first unequal characters after lowering,
    // 'c' - 'd' = -1. Taken from the characters as written it would be 'c' - 'D' = 31, with the
    // opposite sign.
    EXPECT_EQ(compare_nocase("aBc", "abD", 3), 'c' - 'd');
}

TEST(HttpdStrings, ListEntries) {
    struct Case {
        const char* list;
        std::vector<std::string> entries;
    };
    // Commas, blanks and tabs all separate, and a run of them counts as one separator, so " ,,
    // a\t,b ," yields two entries and no empty ones. An empty, separator-only or null list ends at
    // the first call.
    const Case cases[] = {
        {"8080, 8443s", {"8080", "8443s"}},
        {" ,, a\t,b ,", {"a", "b"}},
        {"-0.0.0.0/0,+127.0.0.1", {"-0.0.0.0/0", "+127.0.0.1"}},
        {"", {}},
        {" , ", {}},
        {nullptr, {}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> got;
        // The walk moves this copy, so k.list still points to the whole list for the failure
        // message.
        const char* cursor = k.list;
        // An entry comes as a start and a length; no zero byte behind it may be relied on.
        const char* entry;
        size_t length;
        while (next_list_entry(&cursor, &entry, &length)) got.emplace_back(entry, length);
        EXPECT_EQ(got, k.entries) << (k.list ? k.list : "(null)");
    }
}

TEST(HttpdStrings, MatchExtension) {
    struct Case {
        const char* path;
        const char* list;
        bool matches;
    };
    // The list is separated as in next_list_entry and letter case is ignored. A failed entry must
    // not end the search: "/r/t.shtm" fails on "shtml" and matches the next entry, "shtm".
    const Case cases[] = {
        {"/r/t.cgi", "cgi,pl,php", true},
        {"/r/t.PL", "cgi, pl ,php", true},
        {"/r/t.php", "cgi,pl,php", true},
        {"/r/tcgi", "cgi", false},       // no '.' before the extension
        {".cgi", "cgi", true},           // longer than the extension, '.' before it
        {"cgi", "cgi", false},           // not longer than the extension
        {"/r/t.cgi.bak", "cgi", false},
        {"/r/t.shtml", "shtml,shtm", true},
        {"/r/t.shtm", "shtml,shtm", true},
        {"/r/t.html", "shtml,shtm", false},
        {"/r/t.cgi", "", false},
        {"/r/t.cgi", nullptr, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(match_extension(k.path, k.list), k.matches) << k.path << " " << (k.list ? k.list : "(null)");
}

TEST(HttpdDescriptors, NonBlockingAndCloseOnExec) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_EQ(set_non_blocking(fds[0]), 0);
    EXPECT_EQ(set_close_on_exec(fds[0]), 0);
    EXPECT_TRUE(::fcntl(fds[0], F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(::fcntl(fds[0], F_GETFD) & FD_CLOEXEC);
    ::close(fds[0]);
    ::close(fds[1]);
    // Both descriptors are closed by now, so fcntl fails on the number and the routines must pass
    // that on as -1. This holds only while nothing else in the process opens a descriptor and gets
    // the same number.
    EXPECT_EQ(set_non_blocking(fds[0]), -1);
    EXPECT_EQ(set_close_on_exec(fds[0]), -1);
}

TEST(HttpdOptions, OnlyFourWordsAreTrue) {
    struct Case {
        const char* value;
        bool expected;
    };
    const Case cases[] = {
        {"1", true},   {"yes", true},   {"true", true},   {"jawohl", true},
        {"Yes", false},  // case-sensitive
        {"TRUE", false}, {"on", false}, {"0", false},     {"yes ", false},  // a value from a file keeps its blank
        {"", false},     {nullptr, false},
    };
    for (const Case& k : cases) EXPECT_EQ(option_is_true(k.value), k.expected) << (k.value ? k.value : "(null)");
}

// Pins the order of the rows, their slots and their defaults in one text, so an added, dropped or
// moved row fails. Order and slot are independent: ssl_cert is the third row but has slot 14.
// Slots reach 23 with 21 and 22 absent, while there are 22 rows, so option_count is no bound for a
// slot number.
TEST(HttpdOptions, TableOrderSlotsAndDefaults) {
    std::string rows;
    for (size_t i = 0; i < option_count; ++i) {
        const option_def& o = option_table[i];
        // A null default is shown as "-", which keeps it apart from an empty string and avoids
        // adding a null pointer to a std::string.
        rows += std::to_string(o.slot) + " " + o.name + "=" + (o.default_value ? o.default_value : "-") + "\n";
    }
    EXPECT_EQ(rows,
              "0 root=.\n"
              "1 index_files=index.html,index.htm,index.php,index.cgi\n"
              "14 ssl_cert=-\n"
              "2 ports=80\n"
              "3 dir_list=yes\n"
              "19 cfg_uri=-\n"
              "20 protect=-\n"
              "4 cgi_ext=cgi,pl,php\n"
              "5 cgi_interp=-\n"
              "6 cgi_env=-\n"
              "7 ssi_ext=shtml,shtm\n"
              "8 auth_realm=localhost\n"
              "9 auth_gpass=-\n"
              "10 auth_PUT=-\n"
              "17 inetd=no\n"
              "18 uid=-\n"
              "11 access_log=-\n"
              "12 error_log=-\n"
              "13 mime_types=-\n"
              "15 aliases=-\n"
              "16 acl=-\n"
              "23 threads=1\n");
}

// Builds a peer address as accept would deliver it, with port and address in network byte order,
// and has describe_peer translate it. The result of inet_pton is not looked at, so the text must
// be a valid address.
client_address v4(const char* text) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(4321);
    ::inet_pton(AF_INET, text, &a.sin_addr);
    client_address c;
    describe_peer(reinterpret_cast<sockaddr*>(&a), sizeof a, &c);
    return c;
}

// The link goes into the scope id, which matters for link-local addresses: there it becomes the
// "%2" of the group.
client_address v6(const char* text, uint32_t link = 0) {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(4321);
    a.sin6_scope_id = link;
    ::inet_pton(AF_INET6, text, &a.sin6_addr);
    client_address c;
    describe_peer(reinterpret_cast<sockaddr*>(&a), sizeof a, &c);
    return c;
}

TEST(HttpdClientAddress, MappedIPv4IsTheIPv4Client) {
    struct Case {
        client_address address;
        bool ipv4;
        uint32_t value;
        const char* text;
        const char* group;  // whose share of connections it counts against: an IPv6 client's /64
    };
    const Case cases[] = {
        {v4("10.1.2.3"), true, 0x0a010203, "10.1.2.3", "10.1.2.3"},
        {v6("::ffff:192.168.0.7"), true, 0xc0a80007, "192.168.0.7", "192.168.0.7"},
        {v6("::1"), false, 0, "::1", "::/64"},
        {v6("2001:db8::5"), false, 0, "2001:db8::5", "2001:db8::/64"},
        {v6("2001:db8:1:2:aaaa:bbbb:cccc:dddd"), false, 0, "2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
        // Every host of a link has its link-local address in fe80::/64 (and fe80::/10 is
        // link-local as a whole): such a client counts alone, on its link.
        {v6("fe80::1", 2), false, 0, "fe80::1", "fe80::1%2"},
        {v6("fe80::2", 2), false, 0, "fe80::2", "fe80::2%2"},
        {v6("fe80::1", 3), false, 0, "fe80::1", "fe80::1%3"},
        {v6("febf:1:2:3::9", 2), false, 0, "febf:1:2:3::9", "febf:1:2:3::9%2"},
        {v6("fec0::1"), false, 0, "fec0::1", "fec0::/64"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.address.ipv4, k.ipv4) << k.text;
        EXPECT_EQ(k.address.ipv4_address, k.value) << k.text;
        EXPECT_STREQ(k.address.text, k.text);
        EXPECT_STREQ(k.address.group, k.group);
        EXPECT_EQ(k.address.port, 4321);
    }
}

TEST(HttpdAcl, LastMatchingEntryDecides) {
    server_context ctx;
    struct Case {
        const char* acl;
        client_address client;
        bool allowed;
    };
    const Case cases[] = {
        {"", v4("1.2.3.4"), true},
        {"-0.0.0.0/0", v4("1.2.3.4"), false},
        {"-0.0.0.0/0,+127.0.0.1", v4("127.0.0.1"), true},
        {"-0.0.0.0/0,+127.0.0.1", v4("127.0.0.2"), false},
        {"+127.0.0.1,-0.0.0.0/0", v4("127.0.0.1"), false},  // the later deny-all wins
        {"-0.0.0.0/0,+10.0.0.0/8", v4("10.200.1.1"), true},
        {"-0.0.0.0/0,+10.0.0.1/8", v4("10.0.0.1"), false},   // host bits set: the entry never matches
        {"-10.0.0.0/8", v4("11.0.0.1"), true},               // no match allows
        {"-0.0.0.0/0,+127.0.0.1", v6("::ffff:127.0.0.1"), true},
        {"-0.0.0.0/0,+127.0.0.1", v6("::1"), false},         // IPv6: only the mask-0 entries
        {"+127.0.0.1,-127.0.0.0/8", v6("::1"), true},
        {"-0.0.0.0/0", v6("2001:db8::5"), false},
        {"-10.0.0.0/0", v6("2001:db8::5"), true},            // its address has bits beyond the mask
    };
    for (const Case& k : cases) {
        set_acl(&ctx, k.acl);
        EXPECT_EQ(acl_allows(&ctx, k.client), k.allowed) << k.acl << " " << k.client.text;
    }
}

TEST(HttpdAcl, ParsedEntries) {
    server_context ctx;
    // Mixes a comma with a blank and a blank alone as separators; both must split the entries.
    set_acl(&ctx, "-0.0.0.0/0, +10.0.0.0/8 +192.168.1.2");
    // Stops the test on a wrong count, since the lines below index the entries.
    ASSERT_EQ(ctx.acl.size(), 3u);
    EXPECT_EQ(ctx.acl[0].flag, '-');
    EXPECT_EQ(ctx.acl[0].mask, 0u);
    EXPECT_EQ(ctx.acl[1].address, 0x0a000000u);
    EXPECT_EQ(ctx.acl[1].mask, 0xff000000u);
    EXPECT_EQ(ctx.acl[2].address, 0xc0a80102u);
    // An entry without a mask length stands for a single host, with all 32 bits compared.
    EXPECT_EQ(ctx.acl[2].mask, 0xffffffffu);
}

}  // namespace
