/*
 * A dependency text such as "foo >= 1.0" is parsed into a pooled name, a relation number and a
 * version, and the tests follow these parts through printing, matching, comparing and copying.
 * Matching asks whether the ranges of a require and a provide with the same name overlap. Its
 * answers are checked against a hand-written table, two tab-separated tables and librpm itself,
 * with the deliberate differences listed pair by pair. The last tests cover the versions that
 * equal texts share, which must outlive the dependencies using them and be the same object on
 * different threads.
 */
#include "packages/DependencyLogical.h"

#include <gtest/gtest.h>
#include <rpm/rpmds.h>
#include <rpm/rpmtag.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/Log.h"
#include "common/Messages.h"
#include "common/error.h"
#include "packages/DependencyFile.h"
#include "packages/Package.h"
#include "packages/internString.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"

namespace {

using testutil::codesOf;
using testutil::raisedError;

class DependencyLogicalTest : public testutil::EnglishTest {};

// Parsing happens in the constructor, so a bad text raises from here. The result owns the
// dependency. Used as a temporary, as in dep(x)->matches(dep(y).get()), it lives until the end of
// the full expression, long enough for the call but not for keeping the pointer.
std::unique_ptr<DependencyLogical> dep(const std::string& text) {
    return std::make_unique<DependencyLogical>(text, nullptr);
}

std::string printed(const Dependency& d) {
    std::ostringstream s;
    d.print(s);
    return s.str();
}

struct ParseCase {
    const char* text;
    const char* name;
    // 0 stands for no relation, 1 for =, 2 for <, 3 for <=, 4 for >= and 5 for >. The same numbers
    // index the relation texts checked further down.
    int relation;
    const char* version;  // toString() of the version; null: none
    const char* why;
};

// The rows pin down one rule: what follows the last blank is the version, provided the word before
// it ends in an operator character and has a name and a blank before it. "foo a= 1" thus gives the
// operator "a=", which begins with neither < nor > and reads as equal. Whenever a condition fails
// there is no error: the whole text, blanks included, becomes the name, with relation 0 and no
// version.
const ParseCase parseCases[] = {
    {"kernel >= 2.6.9-42", "kernel", 4, "2.6.9-42", "the usual shape"},
    {"foo = 1", "foo", 1, "1", "equal"},
    {"foo < 1", "foo", 2, "1", "less"},
    {"foo <= 1:2.0-3", "foo", 3, "1:2.0-3", "less or equal, epoch and release"},
    {"foo > 1", "foo", 5, "1", "greater"},
    {"foo <> 1", "foo", 3, "1", "a longer operator beginning with '<'"},
    {"foo <=> 1", "foo", 3, "1", "any length"},
    {"foo == 1", "foo", 1, "1", "a longer operator beginning otherwise reads as equal"},
    {"foo =< 1", "foo", 1, "1", "likewise"},
    {"foo => 1", "foo", 1, "1", "likewise"},
    {"foo a= 1", "foo", 1, "1", "the run only has to end in an operator character"},
    {"foo   >=   1", "foo", 4, "1", "runs of blanks around the operator"},
    {"a b >= 1", "a b", 4, "1", "the name runs up to the operator"},
    {"x = 1 >= 2", "x = 1", 4, "2", "only the last operator counts"},
    {"foo", "foo", 0, nullptr, "bare name"},
    {"perl(Carp)", "perl(Carp)", 0, nullptr, "bare name with brackets"},
    {"foo bar", "foo bar", 0, nullptr, "no operator before the last blank"},
    {"foo =", "foo =", 0, nullptr, "no blank after the operator"},
    {"> 1", "> 1", 0, nullptr, "operator at position 0"},
    {" = 1", " = 1", 0, nullptr, "no blank between position 1 and the operator"},
    {"foo>= 1", "foo>= 1", 0, nullptr, "operator glued to the name: whole text"},
    {"foo >=1", "foo >=1", 0, nullptr, "version glued to the operator"},
    {"foo = 1 ", "foo = 1 ", 0, nullptr, "a trailing blank is the last blank"},
    {"foo >= 1 for upgrade_mode_solution", "foo >= 1 for upgrade_mode_solution", 0, nullptr,
     "the resolver's artificial texts stay whole"},
};

TEST_F(DependencyLogicalTest, ParseTable) {
    for (const ParseCase& c : parseCases) {
        // The trace adds the row's text and reason to each failure in this round, so the checks
        // below need no messages of their own.
        SCOPED_TRACE(std::string(c.text) + ": " + c.why);
        auto d = dep(c.text);
        EXPECT_STREQ(d->getInternedName(), c.name);
        // The first check compares characters, this one the pointers: the name must be the very
        // copy that internString hands out for the same text.
        EXPECT_EQ(d->getInternedName(), internString(c.name)) << "the name is the pooled copy";
        EXPECT_EQ(d->getName(), c.name);
        EXPECT_EQ(d->getRelation(), c.relation);
        if (c.version) {
            ASSERT_NE(d->getVersion(), nullptr);
            EXPECT_EQ(d->getVersion()->toString(), c.version);
        } else {
            EXPECT_EQ(d->getVersion(), nullptr);
        }
    }
}

// The bare name comes second on purpose. It sets neither relation nor version by itself, so the
// values left from "foo >= 1.0" would remain if parse did not clear them first. The third text
// then shows that a version can be added again.
TEST_F(DependencyLogicalTest, ParsingAgainReplacesEverything) {
    auto d = dep("foo >= 1.0");
    d->parse("bar");
    EXPECT_STREQ(d->getInternedName(), "bar");
    EXPECT_EQ(d->getRelation(), 0);
    EXPECT_EQ(d->getVersion(), nullptr);
    d->parse("baz < 2-1");
    EXPECT_STREQ(d->getInternedName(), "baz");
    EXPECT_EQ(d->getRelation(), 2);
    EXPECT_EQ(d->getVersion()->toString(), "2-1");
}

// In the first two texts the last blank directly follows an operator, so the operator is
// recognised and an empty version is left over. That differs from "foo = 1 ", where the word
// before the last blank is "1" and the whole text becomes a name. In "foo = -1" a version is
// given, but nothing stands before the dash of its release.
TEST_F(DependencyLogicalTest, EmptyVersionAfterTheOperatorIsTheVersionError) {
    const char* texts[] = {"foo = ", "foo >=  ", "foo = -1"};
    for (const char* t : texts) {
        error e = raisedError([&] { dep(t); });
        EXPECT_EQ(e.text(), "Version is not specified. Error in Version, line 91.\n") << t;
        EXPECT_EQ(codesOf(e), "(1,1,1,3)") << t;
    }
}

// The log line names the owning package so that the broken entry can be found. Without a master
// the dummy package takes its place, so the message is built the same way and no null is followed.
TEST_F(DependencyLogicalTest, EmptyTextLogsTheMasterAndRaisesAnInternalError) {
    Package owner("owner", "1.0-2");
    owner.setArch("x86_64");
    struct Case {
        Package* master;
        const Package* shown;
    } cases[] = {{&owner, &owner}, {nullptr, Dependency::dummyMaster()}};
    for (const Case& c : cases) {
        testutil::LogCapture log;
        error e = raisedError([&] { DependencyLogical("", c.master); });
        EXPECT_EQ(e.text(), "An internal error occured in vantrell, rev.297274 DependencyLogical, line 27.\n");
        EXPECT_EQ(codesOf(e), "(3,1,1,3)");
        std::ostringstream address;
        // Streaming the pointer as void* writes its address, in the form the log line is expected
        // to use.
        address << static_cast<const void*>(c.shown);
        // The pattern checks the shape alone. A dot does not match a line break, so the message
        // has to be a single line, and the comparison after it settles the exact contents.
        EXPECT_TRUE(std::regex_match(log.text(), std::regex("Error: empty data for dependency of package 0x[0-9a-f]+ .*\n")))
            << log.text();
        EXPECT_EQ(log.text(), "Error: empty data for dependency of package " + address.str() + " " + c.shown->toString() + "\n");
    }
}

// Printing rebuilds the text from the parsed parts, so runs of blanks shrink to one and unusual
// operators come out in their normal form: "foo <> 1" is stored as relation 3 and printed with <=.
// A bare name is printed as it was read.
TEST_F(DependencyLogicalTest, TextForms) {
    struct Case {
        const char* text;
        const char* printed;
    } cases[] = {
        {"kernel >= 2.6.9-42", "kernel >= 2.6.9-42"},
        {"foo == 1", "foo = 1"},
        {"foo <> 1", "foo <= 1"},
        {"foo   >   0:2", "foo > 0:2"},
        {"foo < 1", "foo < 1"},
        {"perl(Carp)", "perl(Carp)"},
        {"foo bar", "foo bar"},
    };
    for (const Case& c : cases) {
        auto d = dep(c.text);
        EXPECT_EQ(printed(*d), c.printed) << c.text;
        std::ostringstream s;
        s << *d;
        EXPECT_EQ(s.str(), c.printed) << c.text;
    }

    // Both arrays are indexed by relation number. Index 0 is a filler, since no operator belongs
    // to it, and the loop starts at 1.
    const char* relations[] = {"", " = ", " < ", " <= ", " >= ", " > "};
    const char* texts[] = {"", "a = 1", "a < 1", "a <= 1", "a >= 1", "a > 1"};
    for (int r = 1; r <= 5; ++r) EXPECT_STREQ(dep(texts[r])->relationText(), relations[r]);

    // Asking a bare name for its operator is an internal error and does not give an empty text, so
    // a caller has to check for relation 0 first. Printing "perl(Carp)" above succeeds without
    // tripping over this.
    error e = raisedError([] { dep("foo")->relationText(); });
    EXPECT_EQ(e.text(), "An internal error occured in vantrell, rev.297274 DependencyLogical, line 282.\n");
    EXPECT_EQ(codesOf(e), "(3,1,1,3)");
}

struct MatchCase {
    const char* require;
    const char* provide;
    // The answer when the require is asked about the provide, in that direction.
    bool expected;
    const char* why;
};

// A pair matches when the names are equal and some version lies in both ranges. For "foo > 2" and
// "foo = 2-5" the missing release makes the two versions count as equal, and equal is not greater,
// so the answer is false. For "foo >= 2.0" and "foo = 1:0.5" the epoch is looked at first, so the
// provide is the greater one and the answer is true. A side without a version accepts anything
// under its name.
const MatchCase matchCases[] = {
    {"foo >= 1.0", "foo = 1.2-3", true, "newer provide"},
    {"foo > 2", "foo = 2-5", false, "a release does not make 2-5 greater than a release-less 2"},
    {"foo = 2", "foo = 2-5", true, "a missing release matches any release"},
    {"foo >= 2.0", "foo = 1:0.5", true, "epoch 1 outranks a missing epoch"},
    {"foo <= 2.0", "foo = 1:0.5", false, "likewise"},
    {"foo = 1.0", "foo = 0:1.0", true, "epoch 0 against none counts as none"},
    {"foo = 0:1.0", "foo = 1.0", true, "the other way round"},
    {"foo = 1:1.0", "foo = 1.0", false, "epoch 1 against none does count"},
    {"foo = 0:1", "foo = 1:1", false, "both epochs: compared as numbers"},
    {"foo = 1-2", "foo = 1", true, "missing release on the provide"},
    {"foo = 1-2", "foo = 1-3", false, "both releases compared"},
    {"foo > 1.0-1", "foo = 1.0", false, "release-less 1.0 is not above 1.0-1"},
    {"B = 2", "B < 2-1", false, "the rpm 4.4 answer; newer librpm says they overlap"},
    {"foo >= 1", "foo", true, "provide without a version"},
    {"foo", "foo = 1", true, "require without a version"},
    {"foo < 1", "foo = 1", false, "equal versions, disjoint relations"},
    {"foo <= 1", "foo >= 1", true, "both contain 1"},
    {"foo < 1", "foo < 0.5", true, "both open downwards"},
    {"foo > 2", "foo > 3", true, "both open upwards"},
    {"foo < 2", "foo > 3", false, "ranges apart"},
    {"foo > 3", "foo < 2", false, "ranges apart, other side"},
    {"foo = 1", "bar = 1", false, "different names"},
    {"foo >= 1 for upgrade_mode_solution", "foo = 1", false, "an artificial text is its own name"},
};

TEST_F(DependencyLogicalTest, MatchTable) {
    for (const MatchCase& c : matchCases) {
        EXPECT_EQ(dep(c.require)->matches(dep(c.provide).get()), c.expected)
            << c.require << " by " << c.provide << ": " << c.why;
    }
}

// One line of a comparison table. Which of the first two columns is the require depends on the
// table: rpm's rows put the provide first, libsolv's put it second.
struct TsvRow {
    std::string a;
    std::string b;
    std::string other;
    // The text "1" means that the ranges overlap. Any other content, an empty field included, is
    // read as no overlap.
    std::string rpm44;
};

// A file that cannot be opened gives no rows and no error, so the callers assert the row count
// before looping. Otherwise an absent table would pass as a test with nothing to check.
std::vector<TsvRow> readTable(const std::string& name) {
    std::ifstream in(std::string(VN_FIXTURES_DIR) + "/packages/" + name);
    std::vector<TsvRow> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        TsvRow r;
        std::getline(fields, r.a, '\t');
        std::getline(fields, r.b, '\t');
        std::getline(fields, r.other, '\t');
        std::getline(fields, r.rpm44, '\t');
        rows.push_back(r);
    }
    return rows;
}

// rpm's own range tests: provide, require; the rpm 4.4 column.
//
// rpm reads "<>" as "less or greater" (not equal). Here a longer operator beginning with '<'
// is "<=", as the dependency texts of package metadata have always been read; no relation
// "not equal" exists. The rows below are the ones where the two readings part, so their
// answer is the opposite of the column on purpose.
const std::pair<const char*, const char*> notEqualRows[] = {
    // provide, require
    {"a = 1.2", "a <> 1.2"},     {"a = 1.2-1", "a <> 1.2-1"}, {"a = 1.3-1", "a <> 1.2-2"},
    {"a = 0:1.2", "a <> 1.2"},   {"a = 1.2", "a <> 0:1.2"},   {"a = 1:1.2", "a <> 1.2"},
    {"a = 2:1.2", "a <> 2:1.2"}, {"a > 1.2", "a <> 1.2"},     {"a <> 1.2", "a = 1.2"},
    {"a <> 1.2", "a > 1.2"},     {"a = 1.2-1", "a <> 1.2"},   {"a > 1.2-1", "a <> 1.2"},
    {"a <> 1.2-1", "a = 1.2"},   {"a <> 1.2-1", "a > 1.2"},   {"a = 1.2", "a <> 1.2-1"},
    {"a > 1.2", "a <> 1.2-1"},   {"a <> 1.2", "a = 1.2-1"},   {"a <> 1.2", "a > 1.2-1"},
};

TEST_F(DependencyLogicalTest, PeerRangeTestsOfRpm) {
    std::vector<TsvRow> rows = readTable("rpmdepmatch-cases.tsv");
    ASSERT_EQ(rows.size(), 182u);
    // Counts the rows whose expectation was turned round. It must end at 18, the length of the
    // list above, so a pair in that list with a slip in its text is noticed as a row never found.
    int reversed = 0;
    for (const TsvRow& r : rows) {
        bool expected = r.rpm44 == "1";
        for (const auto& n : notEqualRows) {
            if (r.a == n.first && r.b == n.second) {
                // With provide "a = 1.2" and require "a <> 1.2", rpm sees two ranges that exclude
                // each other. Read as "a <= 1.2" the require contains 1.2, so the expected answer
                // changes from false to true.
                expected = !expected;
                ++reversed;
            }
        }
        // The second column is the require here, so it is the side that is asked.
        EXPECT_EQ(dep(r.b)->matches(dep(r.a).get()), expected) << "require '" << r.b << "', provide '" << r.a << "'";
    }
    EXPECT_EQ(reversed, 18);
}

// libsolv's version-range cases: conflict or require, provide; the rpm 4.4 column.
TEST_F(DependencyLogicalTest, PeerRangeTestsOfLibsolv) {
    std::vector<TsvRow> rows = readTable("libsolv-evr-depmatch-cases.tsv");
    ASSERT_EQ(rows.size(), 600u);
    // In this table the first column is asked and the second is the provide, the reverse of the
    // rpm table.
    for (const TsvRow& r : rows)
        EXPECT_EQ(dep(r.a)->matches(dep(r.b).get()), r.rpm44 == "1") << "'" << r.a << "' against '" << r.b << "'";
}

// librpm as an oracle ------------------------------------------------------------------------

const char* const operators[] = {"=", "<", "<=", ">=", ">"};
// Runs parallel to the operators above: the same index must mean the same relation in both. The
// two combined ones need the cast because joining two flags with | gives an int.
const rpmsenseFlags senses[] = {RPMSENSE_EQUAL, RPMSENSE_LESS, rpmsenseFlags(RPMSENSE_LESS | RPMSENSE_EQUAL),
                                rpmsenseFlags(RPMSENSE_GREATER | RPMSENSE_EQUAL), RPMSENSE_GREATER};

// Asks librpm the same question for one pair. Both sides carry the name "B", so names cannot
// decide the answer and only versions and relations count. The tags merely tell which side is the
// require and which the provide.
bool librpmOverlap(const char* requireVersion, rpmsenseFlags requireSense, const char* provideVersion,
                   rpmsenseFlags provideSense) {
    // rpmdsSingle already points at its one entry; rpmdsNext would move past it.
    rpmds a = rpmdsSingle(RPMTAG_REQUIRENAME, "B", requireVersion, requireSense);
    rpmds b = rpmdsSingle(RPMTAG_PROVIDENAME, "B", provideVersion, provideSense);
    // The result is nonzero when the two ranges overlap. It is kept in a variable because both
    // sets are released before the function returns.
    int overlap = rpmdsCompare(a, b);
    rpmdsFree(a);
    rpmdsFree(b);
    return overlap != 0;
}

// One require and provide with both answers side by side, so that the tests can look at where they
// differ without working them out again.
struct GridPair {
    std::string require;
    std::string provide;
    bool ours;
    bool librpm;
    bool oneSidedRelease;  // equal versions, only one side with a release
};

// Builds each combination of 2 require versions, 5 operators, 12 provide versions and 5 operators,
// 600 pairs in all. The provide versions are 1, 2 and 3, each bare and with releases 1 to 3, so
// they lie below, at and above the require's version 2.
std::vector<GridPair> oracleGrid() {
    std::vector<GridPair> out;
    const char* requireVersions[] = {"2", "2-2"};
    std::vector<std::string> provideVersions;
    for (const char* v : {"1", "2", "3"})
        for (const char* r : {"", "-1", "-2", "-3"}) provideVersions.push_back(std::string(v) + r);
    for (const char* rv : requireVersions)
        for (int ro = 0; ro < 5; ++ro)
            for (const std::string& pv : provideVersions)
                for (int po = 0; po < 5; ++po) {
                    GridPair g;
                    // The dependency text is put together with single blanks because it must equal
                    // the table's text later, where rows are looked up by plain string comparison.
                    g.require = std::string("B ") + operators[ro] + " " + rv;
                    g.provide = std::string("B ") + operators[po] + " " + pv;
                    g.ours = dep(g.require)->matches(dep(g.provide).get());
                    g.librpm = librpmOverlap(rv, senses[ro], pv.c_str(), senses[po]);
                    const bool requireHasRelease = std::string(rv).find('-') != std::string::npos;
                    const bool provideHasRelease = pv.find('-') != std::string::npos;
                    // Looking at the first character is enough to compare versions, since they
                    // have one digit and no epoch and the require's is 2 throughout. "2" against
                    // "2-1" sets the flag, "2-2" against "2-1" does not, and neither does "2-2"
                    // against "3".
                    g.oneSidedRelease = pv[0] == '2' && requireHasRelease != provideHasRelease;
                    out.push_back(g);
                }
    return out;
}

// The number of agreements is checked as well as the kind of each disagreement, so a pair that
// changes sides in either direction fails.
TEST_F(DependencyLogicalTest, LibrpmAgreesOnTheGridExceptOneSidedReleases) {
    std::vector<GridPair> grid = oracleGrid();
    ASSERT_EQ(grid.size(), 600u);
    int agree = 0;
    for (const GridPair& g : grid) {
        if (g.ours == g.librpm) {
            ++agree;
            continue;
        }
        // Every disagreement is librpm seeing an overlap where one side lacks the release.
        EXPECT_TRUE(g.oneSidedRelease && g.librpm && !g.ours) << g.require << " against " << g.provide;
    }
    // 600 pairs less the 16 listed in the next test.
    EXPECT_EQ(agree, 584);

    // The grid is libsolv's case table, whose third column is librpm 4.18's answer too.
    std::vector<TsvRow> rows = readTable("libsolv-evr-depmatch-cases.tsv");
    ASSERT_EQ(rows.size(), grid.size());
    // For each grid pair the whole table is searched. With as many rows as pairs, finding each
    // pair exactly once means that the two hold the same set, with no row left over.
    for (const GridPair& g : grid) {
        int seen = 0;
        for (const TsvRow& r : rows) {
            if (r.a != g.require || r.b != g.provide) continue;
            ++seen;
            EXPECT_EQ(g.librpm, r.other == "1") << g.require << " against " << g.provide;
        }
        EXPECT_EQ(seen, 1) << g.require << " against " << g.provide;
    }
}

// The pairs where rpm 4.4 and librpm 4.18 part: versions equal, only one side has a release.
// librpm counts 2 as overlapping 2-1; the rule here leaves a release-less side out of ranges
// that begin or end at a release of the same version.
TEST_F(DependencyLogicalTest, OneSidedReleasePairsDoNotOverlap) {
    // A missing release counts as equal to whatever release stands opposite, so "B = 2" against "B
    // < 2-1" is judged like = 2 against < 2, which share nothing. In the same way "B <= 2" and "B
    // > 2-1" meet only at their common end, which the second one excludes. These are the 16 pairs
    // that separate 584 from 600.
    struct Pair {
        const char* require;
        const char* provide;
    } pairs[] = {
        {"B = 2", "B < 2-1"},   {"B = 2", "B < 2-2"},   {"B = 2", "B < 2-3"},   {"B = 2", "B > 2-1"},
        {"B = 2", "B > 2-2"},   {"B = 2", "B > 2-3"},   {"B < 2-2", "B = 2"},   {"B < 2-2", "B >= 2"},
        {"B > 2-2", "B = 2"},   {"B > 2-2", "B <= 2"},  {"B <= 2", "B > 2-1"},  {"B <= 2", "B > 2-2"},
        {"B <= 2", "B > 2-3"},  {"B >= 2", "B < 2-1"},  {"B >= 2", "B < 2-2"},  {"B >= 2", "B < 2-3"},
    };
    std::vector<GridPair> grid = oracleGrid();
    for (const Pair& p : pairs) {
        EXPECT_FALSE(dep(p.require)->matches(dep(p.provide).get())) << p.require << " against " << p.provide;
        // Guards against a slip in the list: a pair that does not occur in the grid would
        // otherwise skip the librpm check unnoticed.
        bool found = false;
        for (const GridPair& g : grid) {
            if (g.require != p.require || g.provide != p.provide) continue;
            found = true;
            EXPECT_TRUE(g.librpm) << "librpm: " << p.require << " against " << p.provide;
        }
        EXPECT_TRUE(found) << p.require << " against " << p.provide;
    }
}

// Keys and copies ----------------------------------------------------------------------------

TEST_F(DependencyLogicalTest, EqualityAndKeys) {
    // The key is the name alone, while equality also takes in relation and version. "foo = 1" and
    // "foo = 0:1" are not equal although matching treats epoch 0 like none, so equality must not
    // stand in for a match. "foo == 1" equals "foo = 1" because the parsed relation is compared
    // and not the text that was given.
    struct Case {
        const char* a;
        const char* b;
        bool sameKey;
        bool equal;
    } cases[] = {
        {"foo = 1", "foo == 1", true, true},
        {"foo = 1.0", "foo = 1.0", true, true},
        {"foo = 1", "foo = 1.0", true, false},
        {"foo = 1", "foo = 0:1", true, false},
        {"foo = 1", "foo < 1", true, false},
        {"foo", "foo", true, true},
        {"foo", "foo = 1", true, false},
        {"foo = 1", "bar = 1", false, false},
    };
    for (const Case& c : cases) {
        auto a = dep(c.a);
        auto b = dep(c.b);
        EXPECT_EQ(a->sameKey(b.get()), c.sameKey) << c.a << " / " << c.b;
        EXPECT_EQ(a->equals(b.get()), c.equal) << c.a << " / " << c.b;
        // Asked the other way round as well, since equality has to be symmetric.
        EXPECT_EQ(b->equals(a.get()), c.equal) << c.b << " / " << c.a;
        // Hashes are compared just for equal keys. Different names may share a hash value, so
        // nothing is demanded of them.
        if (c.sameKey) {
            EXPECT_EQ(a->hash(), b->hash()) << c.a << " / " << c.b;
        }
    }

    // A logical dependency on "/etc/a" and a file dependency on the same path are different kinds,
    // and neither the name nor the path makes them equal. Null is answered with false too.
    auto d = dep("/etc/a");
    DependencyFile file("/etc/a", 0, "", nullptr);
    for (const Dependency* other : {static_cast<const Dependency*>(nullptr), static_cast<const Dependency*>(&file)}) {
        EXPECT_FALSE(d->matches(other));
        EXPECT_FALSE(d->sameKey(other));
        EXPECT_FALSE(d->equals(other));
    }
}

// The three texts cover a full version with epoch and release, a bare name without any version to
// copy, and a name that contains an operator itself. The last would come out wrong if a copy were
// split at the first operator.
TEST_F(DependencyLogicalTest, CloneKeepsContentAndMasterButNotResolvers) {
    Package owner("owner", "1");
    const char* texts[] = {"foo >= 1:2.0-3", "perl(Carp)", "x = 1 >= 2"};
    for (const char* t : texts) {
        DependencyLogical original(t, &owner);
        DependencyLogical provide("foo", nullptr);
        original.addResolver(&provide);
        std::unique_ptr<Dependency> copy(original.clone());
        auto* c = dynamic_cast<DependencyLogical*>(copy.get());
        ASSERT_NE(c, nullptr) << t;
        EXPECT_EQ(c->getMaster(), &owner) << t;
        // The pooled names are compared, so the copy shares its name with the original.
        EXPECT_EQ(c->getInternedName(), original.getInternedName()) << t;
        EXPECT_EQ(c->getRelation(), original.getRelation()) << t;
        EXPECT_TRUE(c->equals(&original)) << t;
        EXPECT_EQ(printed(*c), printed(original)) << t;
        // The original was given a resolver before cloning, so null here means that the copy
        // starts unresolved.
        EXPECT_EQ(c->getResolver(0), nullptr) << t;
    }
    // The copy outlives its original, version included.
    for (const char* t : texts) {
        auto original = std::make_unique<DependencyLogical>(t, &owner);
        std::unique_ptr<Dependency> copy(original->clone());
        // The text is taken while the original still exists, because the copy can be printed only
        // after the original is gone for the check to mean anything.
        const std::string text = printed(*original);
        original.reset();
        DependencyLogical again(t, &owner);
        EXPECT_EQ(printed(*copy), text) << t;
        EXPECT_TRUE(copy->equals(&again)) << t;
    }
}

// Dependencies name the same few versions over and over; each text is read once and its
// version shared, and no dependency takes a shared version with it when it goes.
TEST_F(DependencyLogicalTest, EqualVersionTextsShareOneVersionThatOutlivesEveryDependency) {
    // Three of the version texts occur more than once, and they appear with different names and
    // operators, so sharing can depend on the version text alone.
    const char* texts[] = {"a >= 7.1", "b >= 7.1-1", "c >= 7.1", "d <= 1:7.1", "e = 7.1-1", "f > 7.1-1.",
                           "g >= 7.1-1", "h < 1:7.1"};
    // The version expected at the same index above. "7.1-1." and "7.1-1" are different texts and
    // must give different objects, so sharing goes by spelling and not by how versions compare.
    const char* versions[] = {"7.1", "7.1-1", "7.1", "1:7.1", "7.1-1", "7.1-1.", "7.1-1", "1:7.1"};
    std::vector<std::unique_ptr<DependencyLogical>> made;
    for (const char* t : texts) made.push_back(dep(t));
    // Each dependency is compared with those made before it: the pointers must be equal exactly
    // when the version texts are. That catches versions wrongly merged as well as versions wrongly
    // duplicated.
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_NE(made[i]->getVersion(), nullptr) << texts[i];
        EXPECT_EQ(made[i]->getVersion()->toString(), versions[i]) << texts[i];
        for (size_t j = 0; j < i; ++j)
            EXPECT_EQ(made[i]->getVersion() == made[j]->getVersion(), std::string(versions[i]) == versions[j])
                << texts[i] << " and " << texts[j];
    }
    // Every other one goes; the rest still read and compare as made.
    for (size_t i = 0; i < made.size(); i += 2) made[i].reset();
    // The survivor "b >= 7.1-1" shared its version with "e" and "g", which are gone now. Had
    // either of them taken the version along, printing and comparing here would read freed memory.
    for (size_t i = 1; i < made.size(); i += 2) {
        EXPECT_EQ(printed(*made[i]), texts[i]);
        EXPECT_TRUE(made[i]->equals(dep(texts[i]).get())) << texts[i];
    }
    // Dependencies made later use the shared version again, and both sides may then hold the very
    // same object. The match must still tell >= from > when the versions are equal.
    EXPECT_TRUE(dep("x >= 7.1-1")->matches(dep("x = 7.1-1").get()));
    EXPECT_FALSE(dep("x > 7.1-1")->matches(dep("x = 7.1-1").get()));
}

// Packages are read on the installing thread while the web wizard's threads may make their
// own: threads that read the same version texts at once each get the one shared version.
TEST_F(DependencyLogicalTest, ThreadsReadingTheSameVersionTextsGetTheSameVersions) {
    const int threads = 4, texts = 400;
    // Both tables get their full size before the first thread starts. Each thread writes only to
    // its own row and nothing is resized meanwhile, so the tables need no lock and the one thing
    // contended for is the version lookup itself.
    std::vector<std::vector<const Version*>> seen(threads, std::vector<const Version*>(texts));
    std::vector<std::vector<std::string>> read(threads, std::vector<std::string>(texts));
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([t, &seen, &read] {
            // Thread 0 counts up from 0 and thread 2 up from 100, while thread 1 counts down from
            // 349 and thread 3 down from 249, each wrapping round at the ends. Every thread
            // reaches all 400 texts, and the opposite directions make them cross.
            for (int i = 0; i < texts; ++i) {
                // Each thread in its own order, so they meet on new texts.
                const int n = t % 2 ? texts - 1 - (i + t * 50) % texts : (i + t * 50) % texts;
                const std::string number = std::to_string(n);
                DependencyLogical d("threaded >= 3." + number + "-" + number, nullptr);
                // The pointer is kept beyond the life of the dependency, which is gone at the end
                // of this round. That is allowed because shared versions outlive the dependencies
                // using them, and it is needed to compare identities afterwards.
                seen[t][n] = d.getVersion();
                read[t][n] = d.getVersion()->toString();
            }
        });
    // The results are read only after all threads have been joined, which makes their writes
    // visible here.
    for (std::thread& t : running) t.join();
    for (int n = 0; n < texts; ++n)
        for (int t = 0; t < threads; ++t) {
            EXPECT_EQ(read[t][n], "3." + std::to_string(n) + "-" + std::to_string(n));
            // Thread 0 is the reference. Two threads that each created a version for a text new to
            // both would show here as different pointers.
            EXPECT_EQ(seen[t][n], seen[0][n]) << n;
        }
}

}  // namespace
