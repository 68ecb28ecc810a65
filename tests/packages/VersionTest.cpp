#include "packages/Version.h"

#include <gtest/gtest.h>
#include <rpm/rpmver.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/Log.h"
#include "common/Messages.h"
#include "common/error.h"
#include "support/EnglishTest.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace versiontest {

int sign(int v) { return (v > 0) - (v < 0); }

// compareStrings is a member only so that derived classes can replace it; any value serves.
int segments(const char* a, const char* b) { return sign(Version("0").compareStrings(a, b)); }

// Sets the fields directly, for values that no text parses into (an empty version without
// an epoch).
struct RawVersion : Version {
    RawVersion(bool hasEpoch, uint32_t e, const char* v, const char* r) : Version("0") {
        has_epoch = hasEpoch;
        epoch = e;
        version = v;
        release = r;
    }
};

struct ParseCase {
    const char* text;
    bool hasEpoch;
    uint32_t epoch;
    const char* version;
    const char* release;
    int result;
    const char* why;
};

const ParseCase parseCases[] = {
    {"2:1.0-3", true, 2, "1.0", "3", 0, "all three parts"},
    {"1.0", false, 0, "1.0", "", 0, "version alone"},
    {"1-2-3", false, 0, "1-2", "3", 0, "the last '-' starts the release"},
    {"1.0-1.el5", false, 0, "1.0", "1.el5", 0, "release with dots"},
    {"1:2:3", true, 1, "2:3", "", 0, "only the first ':' ends the epoch"},
    {"abc:1.0", true, 0, "1.0", "", 0, "no digits: epoch 0, present"},
    {":1.0", true, 0, "1.0", "", 0, "nothing before ':': epoch 0, present"},
    {"12abc:1", true, 12, "1", "", 0, "conversion stops at the first non-digit"},
    {" 7:1", true, 7, "1", "", 0, "leading blanks accepted"},
    {"5:", true, 5, "", "", 0, "empty version after the epoch"},
    {"1.0-", false, 0, "1.0", "", -1, "trailing '-': result -1, release untouched"},
    {"--", false, 0, "-", "", -1, "a head of one '-' is not empty"},
    {"2147483647:1", true, 2147483647u, "1", "", 0, "largest signed 32-bit epoch"},
    {"-2147483648:1-1", true, 2147483648u, "1", "1", 0, "smallest one, kept as its bit pattern"},
    {"2147483648:1", false, 0, "2147483648:1", "", 0, "overflow: the whole head is the version"},
    {"-2147483649:1-1", false, 0, "-2147483649:1", "1", 0, "negative overflow likewise"},
    {"99999999999:1.0", false, 0, "99999999999:1.0", "", 0, "11 digits fit a long, not an epoch"},
};

void expectFields(const Version& v, const ParseCase& c) {
    EXPECT_EQ(v.hasEpoch(), c.hasEpoch) << c.why;
    EXPECT_EQ(v.getEpoch(), c.epoch) << c.why;
    EXPECT_EQ(v.getVersion(), c.version) << c.why;
    EXPECT_EQ(v.getRelease(), c.release) << c.why;
}

TEST(Version, ParseTable) {
    for (const ParseCase& c : parseCases) {
        SCOPED_TRACE(c.text);
        expectFields(Version(c.text), c);
        Version fresh("0");
        EXPECT_EQ(fresh.parse(c.text), c.result) << c.why;
        expectFields(fresh, c);
    }
}

TEST(Version, ReparseInPlaceKeepsWhatTheTextLacks) {
    Version v("3:1.0-5");
    EXPECT_EQ(v.parse("2.0"), 0);
    EXPECT_EQ(v.toString(), "3:2.0-5");
    EXPECT_EQ(v.parse("4.0-"), -1);
    EXPECT_EQ(v.toString(), "3:4.0-5");
    EXPECT_EQ(v.parse("99999999999:1"), 0);
    EXPECT_EQ(v.toString(), "3:99999999999:1-5");
    EXPECT_EQ(v.parse("0:1-2"), 0);
    EXPECT_EQ(v.toString(), "0:1-2");
}

class VersionErrors : public testutil::EnglishTest {};

// Runs `call` and expects the one error of an empty version.
template <class Call>
void expectEmptyVersionError(Call call) {
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const error& e) {
        EXPECT_EQ(e.text(), "Version is not specified. Error in Version, line 91.\n");
        EXPECT_EQ((std::vector<int>{e.e_class, e.e_rep, e.e_sys, e.e_supp}), (std::vector<int>{1, 1, 1, 3}));
    }
}

TEST_F(VersionErrors, EmptyTextOrHeadRaisesAndChangesNothing) {
    for (const char* text : {"", "-5", "-"}) {
        SCOPED_TRACE(text);
        expectEmptyVersionError([&] { Version v(text); });
        Version kept("3:1.0-5");
        expectEmptyVersionError([&] { kept.parse(text); });
        EXPECT_EQ(kept.toString(), "3:1.0-5");
    }
    Version kept("1.0");
    expectEmptyVersionError([&] { kept.parse(nullptr); });
    EXPECT_EQ(kept.toString(), "1.0");
}

TEST(Version, SetRelease) {
    Version v("1.0-2");
    EXPECT_EQ(v.setRelease(nullptr), -1);
    EXPECT_EQ(v.setRelease(""), -1);
    EXPECT_EQ(v.getRelease(), "2");
    EXPECT_EQ(v.setRelease("7.el5"), 0);
    EXPECT_EQ(v.toString(), "1.0-7.el5");
}

// The parts live in buffers of the value's own, inside it when they are short: a copy or an
// assignment (over parts of another length, and onto itself) must own them once the source is
// gone, and parse and setRelease must read a text they replace parts of.
TEST(Version, CopiesAndAssignmentsOwnTheirParts) {
    const std::string longVersion = "1.2.3.4.5.6.7.8.9.10.11.12.13.14.15";
    const std::string longRelease = "0.1.2.3.4.5.6.7.8.9.10.11.el8_10";
    const std::vector<std::string> texts = {"1.0-1", "3:" + longVersion + "-" + longRelease, longVersion, "2:1-" + longRelease};
    for (const std::string& text : texts) {
        for (const std::string& other : texts) {
            SCOPED_TRACE("'" + text + "' over '" + other + "'");
            std::unique_ptr<Version> source(new Version(text));
            const Version copy(*source);
            Version assigned(other);
            assigned = *source;
            source.reset();
            EXPECT_EQ(copy.toString(), text);
            EXPECT_EQ(assigned.toString(), text);
            EXPECT_EQ(assigned.compare(Version(text)), 0);
            const Version& same = assigned;
            assigned = same;
            EXPECT_EQ(assigned.toString(), text);
            // The release of `other` stays when the text has none, then gives way.
            const Version made(text);
            Version reparsed(other);
            EXPECT_EQ(reparsed.parse(made.getVersion().c_str()), 0);
            EXPECT_EQ(reparsed.getVersion(), made.getVersion());
            EXPECT_EQ(reparsed.getRelease(), Version(other).getRelease());
            if (!made.getRelease().empty()) {
                EXPECT_EQ(reparsed.setRelease(made.getRelease().c_str()), 0);
                EXPECT_EQ(reparsed.getRelease(), made.getRelease());
            }
        }
    }
}

// a against b and b against a, both given: several rows are not antisymmetric on purpose.
struct OrderCase {
    const char* a;
    const char* b;
    int ab;
    int ba;
    const char* why;
};

const OrderCase orderCases[] = {
    {"1.0", "0:1.0", -1, 1, "quirk: an absent epoch is older than epoch 0"},
    {"1:0.1", "9.9", 1, -1, "epoch first"},
    {"2:1.0", "1:9.9", 1, -1, "epochs as numbers"},
    {"-2147483648:1-1", "2147483647:1-1", 1, -1, "epochs compare unsigned"},
    {"1.10", "1.9", 1, -1, "digit runs as numbers"},
    {"1.01", "1.1", 0, 0, "leading zeros dropped"},
    {"1.00", "1.0", 0, 0, "leading zeros dropped"},
    {"1.0", "1.0.0", -1, 1, "more segments newer"},
    {"1.0_1", "1.0.1", 0, 0, "separators do not count"},
    {"1.0a", "1.0", 1, -1, "extra letters newer than nothing"},
    {"1.a", "1.1", -1, 1, "letters older than digits"},
    {"1.0A", "1.0a", -1, 1, "quirk: capitals older than small letters"},
    {"Zeta", "alpha", -1, 1, "quirk: every capital older than every small letter"},
    {"1.0", "1.0-1", -1, 1, "quirk: an empty release is older than any release"},
    {"1.0-1", "1.0-1.el5", -1, 1, "release segments"},
    {"1.0-2", "1.0-10.el5", -1, 1, "release numbers as numbers"},
    {"1.0-1", "1.0-1", 0, 0, "equal"},
    {"1000000000000000000000000000000", "999999999999999999999999999999", 1, -1,
     "30 digits beat 29, never converted"},
    {"1.0.", "1.0.a", -1, -1, "only separators left: older both ways"},
    {"1.0.", "1.0_", -1, -1, "only separators left: older both ways"},
};

TEST(Version, OrderTable) {
    for (const OrderCase& c : orderCases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b + ": " + c.why);
        const Version a(c.a), b(c.b);
        EXPECT_EQ(sign(a.compare(b)), c.ab);
        EXPECT_EQ(sign(b.compare(a)), c.ba);
        EXPECT_EQ(a == b, c.ab == 0);
        EXPECT_EQ(a < b, c.ab < 0);
        EXPECT_EQ(a > b, c.ab > 0);
    }
}

struct TextCase {
    RawVersion value;
    const char* versionString;
    const char* full;
};

TEST(Version, TextForms) {
    const TextCase cases[] = {
        {RawVersion(true, 2, "1.0", "3"), "2:1.0", "2:1.0-3"},
        {RawVersion(false, 0, "1.0", ""), "1.0", "1.0"},
        {RawVersion(true, 0, "1.0", ""), "0:1.0", "0:1.0"},
        {RawVersion(false, 0, "", ""), "no_versioning_data", "no_versioning_data"},
        {RawVersion(true, 3, "", ""), "3:no_versioning_data", "3:no_versioning_data"},
        {RawVersion(false, 0, "", "5"), "no_versioning_data", "no_versioning_data-5"},
        {RawVersion(true, 4294967295u, "1", ""), "4294967295:1", "4294967295:1"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.value.getVersionString(), c.versionString);
        EXPECT_EQ(c.value.toString(), c.full);
        std::ostringstream out;
        out << c.value << '|';
        EXPECT_EQ(out.str(), std::string(c.full) + "|");
    }
    // A parsed value prints back the text it came from.
    for (const char* text : {"2:1.0-3", "5:", "1-2-3", "0:1.0"})
        EXPECT_EQ(Version(text).toString(), std::string(text) == "5:" ? "5:no_versioning_data" : text);
}

// A derived class that replaces only the segment rule changes the order of version and
// release, but not of the epoch.
struct ReversedSegments : Version {
    explicit ReversedSegments(const char* t) : Version(t) {}
    int compareStrings(const char* a, const char* b) const override { return Version::compareStrings(b, a); }
};

// A derived class that replaces the whole comparison is what the operators use.
struct EpochOnly : Version {
    explicit EpochOnly(const char* t) : Version(t) {}
    int compare(const Version& other) const override { return compareEpoch(other); }
};

TEST(Version, ComparisonsGoThroughTheVirtualTable) {
    const ReversedSegments v10("1.0-1"), v20("2.0-1"), v10r2("1.0-2"), e1("1:0.1");
    const Version& base = v10;
    EXPECT_TRUE(v20 < base);
    EXPECT_TRUE(v10r2 < base);
    EXPECT_GT(base.compareVersion(v20), 0);
    EXPECT_GT(base.compareRelease(v10r2), 0);
    EXPECT_TRUE(e1 > v20);

    const EpochOnly one("1:1.0"), other("1:7.5-3"), two("2:0.1");
    const Version& b1 = one;
    EXPECT_TRUE(b1 == other);
    EXPECT_FALSE(b1 < other);
    EXPECT_TRUE(b1 < two);
}

// Rows of rpm's own version tests, with what rpm 4.4.0 answered.
struct PeerRow {
    std::string a, b;
    int librpm418, rpm440;
};

std::vector<PeerRow> peerRows() {
    std::ifstream in(VN_FIXTURES_DIR "/packages/rpmvercmp-by-algorithm.tsv");
    std::vector<PeerRow> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        PeerRow r;
        std::string suite, r418, r440;
        std::getline(fields, r.a, '\t');
        std::getline(fields, r.b, '\t');
        std::getline(fields, suite, '\t');
        std::getline(fields, r418, '\t');
        std::getline(fields, r440, '\t');
        r.librpm418 = std::stoi(r418);
        r.rpm440 = std::stoi(r440);
        rows.push_back(r);
    }
    return rows;
}

TEST(Version, PeerVectorsOfRpm44) {
    const std::vector<PeerRow> rows = peerRows();
    ASSERT_EQ(rows.size(), 103u);
    for (const PeerRow& r : rows)
        EXPECT_EQ(segments(r.a.c_str(), r.b.c_str()), r.rpm440) << r.a << " vs " << r.b;
}

// Where newer rpm sees two texts as equal but the 4.4 rule does not, only separators differ
// at the end: both directions are older. Everywhere else the order is antisymmetric.
TEST(Version, PeerVectorsAntisymmetryWhereItHolds) {
    int nonStrict = 0;
    for (const PeerRow& r : peerRows()) {
        const int ab = segments(r.a.c_str(), r.b.c_str());
        const int ba = segments(r.b.c_str(), r.a.c_str());
        if (r.rpm440 != 0 && r.librpm418 == 0) {
            ++nonStrict;
            EXPECT_EQ(ab, -1) << r.a << " vs " << r.b;
            EXPECT_EQ(ba, -1) << r.b << " vs " << r.a;
        } else {
            EXPECT_EQ(ba, -ab) << r.a << " vs " << r.b;
        }
    }
    EXPECT_EQ(nonStrict, 10);
}

// The texts where the library of newer rpm answers otherwise, kept to show why it is not
// called: '~' and '^' are plain separators here, and trailing separators are never equal.
TEST(Version, WhereLibrpmDiffers) {
    struct Row {
        const char* a;
        const char* b;
        int ours;
        int librpm;
    };
    const Row rows[] = {
        {"1.0~rc1", "1.0", 1, -1},
        {"1.0.1", "1.0^20160101", -1, 1},
        {"a+", "a_", -1, 0},
        {"a_", "a+", -1, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(segments(r.a, r.b), r.ours) << r.a << " vs " << r.b;
        EXPECT_EQ(sign(rpmvercmp(r.a, r.b)), r.librpm) << r.a << " vs " << r.b;
    }
}

// Texts over [0-9A-Za-z._+] that never end in a separator: here the 4.4 rule and the library
// of newer rpm must agree. The second text is mostly derived from the first, so that long
// common prefixes, zero runs and separator swaps are frequent.
class PairMaker {
public:
    std::pair<std::string, std::string> next() {
        std::string a = text();
        std::string b;
        switch (pick(6)) {
            case 0: b = text(); break;
            case 1: b = a; b[pick(b.size())] = charOf(pick(4)); break;
            case 2: b = a + sep() + segment(); break;
            case 3: b = a; b.insert(b.begin() + pick(b.size()), '0'); break;
            case 4: b = a; for (char& c : b) if (c == '.' || c == '_' || c == '+') c = sep(); break;
            default: b = a + segment(); break;
        }
        fixEnd(b);
        return {a, b};
    }

private:
    size_t pick(size_t n) { return rng() % n; }
    char sep() { return "._+"[pick(3)]; }
    char charOf(size_t kind) {
        switch (kind) {
            case 0: return '0' + pick(10);
            case 1: return 'a' + pick(4);
            case 2: return 'A' + pick(3);
            default: return sep();
        }
    }
    std::string segment() {
        std::string s;
        const bool digits = pick(3) != 0;
        for (size_t n = 1 + pick(4); n; --n) s += digits ? char('0' + pick(10)) : char('a' + pick(5));
        return s;
    }
    std::string text() {
        std::string s = pick(10) == 0 ? std::string(1, sep()) : std::string();
        for (size_t n = 1 + pick(5); n; --n) {
            s += segment();
            if (pick(4) == 0) s += segment();  // a letter run after digits, or the reverse
            if (n > 1) s += sep();
        }
        fixEnd(s);
        return s;
    }
    void fixEnd(std::string& s) {
        if (s.empty() || s.back() == '.' || s.back() == '_' || s.back() == '+') s += charOf(pick(2));
    }
    std::mt19937 rng{20240611u};
};

TEST(Version, AgreesWithLibrpmOnGeneratedPairs) {
    PairMaker maker;
    int disagreements = 0;
    for (int i = 0; i < 100000; ++i) {
        const auto p = maker.next();
        const int ours = segments(p.first.c_str(), p.second.c_str());
        const int theirs = sign(rpmvercmp(p.first.c_str(), p.second.c_str()));
        if (ours != theirs && ++disagreements <= 10)
            ADD_FAILURE() << p.first << " vs " << p.second << ": " << ours << " librpm " << theirs;
    }
    EXPECT_EQ(disagreements, 0);
}

}  // namespace versiontest
