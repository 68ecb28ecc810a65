/*
 * Checks the English message catalogue from two sides: the maps its three fillers build and the
 * texts callers get from Messages::getMessage. A fixture file lists each key with its group, kind,
 * wording and placeholder count. Most tests run one filler on an emptied map and compare the
 * result with the entries of the same group. Others take the map that a "C" catalogue is built
 * with, where all groups are merged, or look texts up after SetUp has chosen en_US. The shared
 * checkers for placeholders, web texts and addresses return lists of problems, and one test feeds
 * them faulty texts so that an empty list means something.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/format.hpp>
#include <regex>
#include <set>

#include "common/Log.h"
#include "common/Messages.h"
#include "support/CatalogueCheck.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace englishcataloguetest {

using testutil::CatalogueEntry;
typedef std::map<std::string, std::string> TextMap;
// A pointer to a member function, so storedBy can run any of the fillers on a catalogue object of
// its own through (rep.*filler)().
typedef void (Messages::messages_rep::*Filler)();

// One filler with the group it stands for. The name has to equal the group field of the fixture
// entries, because entriesOf selects by it; a name that matches nothing yields an empty list,
// which the key count then reports.
struct Group {
    const char* name;
    Filler filler;
    // Distinct keys the filler stores when it runs alone. A new text needs this number, the
    // fixture and the total of 813 changed together.
    size_t keys;
};
// The sizes add up to 344 + 137 + 333 = 814, one more than the merged catalogue holds, because one
// key is stored by two groups.
const Group groups[] = {
    {"console", &Messages::messages_rep::loadConsoleEn, 344},
    {"web", &Messages::messages_rep::loadWebEn, 137},
    {"errors", &Messages::messages_rep::loadErrorsEn, 333},
};

// What one filler stores when it runs on an empty map.
TextMap storedBy(Filler filler) {
    Messages::messages_rep rep("C");
    // The constructor has already filled the map, as the 813 keys expected of a new "C" catalogue
    // show. Without the clear, every group would seem to store the keys of all the others.
    rep.map.clear();
    (rep.*filler)();
    return rep.map;
}

// Splits at each line feed and keeps empty lines. The vector starts with one empty string, so
// back() is valid from the first character and an empty text gives one empty line. A final line
// feed leaves an empty last element: "a\n" becomes "a" and "".
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The size test has to come first: the sizes are unsigned, so for a tail longer than the text the
// subtraction would wrap and compare would throw std::out_of_range.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class EnglishCatalogue : public ::testing::Test {
protected:
    // Log and Messages hold state for the whole process, so both are reset before the locale is
    // set. The tests that call getMessage or fill rely on the en_US chosen here; those that build
    // their own messages_rep name "C" themselves.
    void SetUp() override {
        Log::resetForTest();
        Messages::resetForTest();
        Messages::setLocale("en_US");
        fixture = testutil::readCatalogueFixture(std::string(VN_FIXTURES_DIR) + "/messages/catalogue-en.txt");
    }
    // Resets again so that the locale set here does not reach tests that run later in the same
    // process.
    void TearDown() override {
        Log::resetForTest();
        Messages::resetForTest();
    }
    // Returns copies in the order of the fixture, and an empty vector for a group name that does
    // not occur.
    std::vector<CatalogueEntry> entriesOf(const std::string& group) const {
        std::vector<CatalogueEntry> out;
        for (const CatalogueEntry& e : fixture)
            if (e.group == group) out.push_back(e);
        return out;
    }
    // Read anew for each test, since GoogleTest builds a new fixture object every time.
    std::vector<CatalogueEntry> fixture;
};

// Compares the key sets in both directions, so a missing key and a stray one are each reported by
// name. The fixture's own count is checked too; otherwise a key absent from both the fixture and
// the filler would go unnoticed.
TEST_F(EnglishCatalogue, EachFillerStoresExactlyTheKeysOfItsGroup) {
    std::set<std::string> all;
    for (const Group& g : groups) {
        const TextMap stored = storedBy(g.filler);
        std::set<std::string> expected;
        for (const CatalogueEntry& e : entriesOf(g.name)) expected.insert(e.key);
        EXPECT_EQ(expected.size(), g.keys) << g.name << ": the fixture is incomplete";
        EXPECT_EQ(stored.size(), g.keys) << g.name;
        for (const std::string& k : expected) EXPECT_TRUE(stored.count(k)) << g.name << " lacks " << k;
        for (const auto& s : stored) EXPECT_TRUE(expected.count(s.first)) << g.name << " stores the stray key " << s.first;
        for (const auto& s : stored) all.insert(s.first);
    }
    // err_rc_param is stored by the console and by the error group.
    EXPECT_EQ(all.size(), 813u);
    // Building the whole catalogue must give the same total as the union of the separate fillers,
    // so a filler left out of the constructor would show here.
    EXPECT_EQ(Messages::messages_rep("C").map.size(), 813u);
}

TEST_F(EnglishCatalogue, QuotedTextsAreStoredByteForByte) {
    size_t compared = 0;
    for (const Group& g : groups) {
        const TextMap stored = storedBy(g.filler);
        for (const CatalogueEntry& e : entriesOf(g.name)) {
            if (e.kind != CatalogueEntry::Exact) continue;
            auto it = stored.find(e.key);
            // Ends the test here, because the next line dereferences the iterator and must not do
            // so with end().
            ASSERT_NE(it, stored.end()) << e.key;
            EXPECT_EQ(it->second, e.text) << g.name << " " << e.key;
            ++compared;
        }
    }
    // A lower bound, so that the test cannot pass by skipping nearly everything when the fixture
    // marks few entries as Exact.
    EXPECT_GT(compared, 500u);
}

// Where the design leaves the wording to us, the text stays one plain line.
TEST_F(EnglishCatalogue, OpenTextsAreSingleLinesWithoutPlaceholders) {
    const TextMap all = Messages::messages_rep("C").map;
    size_t open = 0;
    for (const CatalogueEntry& e : fixture) {
        if (e.kind != CatalogueEntry::Open) continue;
        // at() throws for a key the catalogue lacks, which fails the test instead of checking an
        // empty text.
        const std::string& text = all.at(e.key);
        EXPECT_FALSE(text.empty()) << e.key;
        // find_first_of looks for either character, so one line feed or one percent sign is enough
        // to fail.
        EXPECT_EQ(text.find_first_of("\n%"), std::string::npos) << e.key << ": " << text;
        ++open;
    }
    EXPECT_GT(open, 100u);
}

TEST_F(EnglishCatalogue, EveryTextKeepsTheRulesOfTheCatalogue) {
    for (const Group& g : groups) {
        // Built per group and not once for all, because a key stored by two groups has to be
        // judged against the count of the group whose text is being checked.
        std::map<std::string, int> counts;
        for (const CatalogueEntry& e : entriesOf(g.name)) counts[e.key] = e.placeholders;
        const TextMap stored = storedBy(g.filler);
        for (const std::string& problem : testutil::checkCatalogueTexts(stored, counts, true))
            ADD_FAILURE() << g.name << ": " << problem;
        // Run on the console and error groups as well as on the web group.
        for (const std::string& problem : testutil::checkWebTexts(stored)) ADD_FAILURE() << g.name << ": " << problem;
    }
}

// The checkers must see the faults they are there for.
TEST_F(EnglishCatalogue, CheckersReportBrokenTexts) {
    // The two maps differ on purpose: "f" is only expected, "x" is only stored, and "d" is sound
    // with its two placeholders. The remaining keys each carry one kind of fault.
    const std::map<std::string, int> counts = {{"a", 1}, {"b", 0}, {"c", 0}, {"d", 2}, {"e", 0}, {"f", 0}};
    const TextMap texts = {{"a", "no placeholder"}, {"b", "100% sure"},      {"c", "tab\there"},
                           {"d", "%s and %s"},      {"e", "caf\xc3\xa9"}, {"x", "stray"}};
    const std::vector<std::string> problems = testutil::checkCatalogueTexts(texts, counts, true);
    const std::vector<std::string> expected = {
        "f: missing",
        "a: 0 placeholders, callers fill 1",
        "b: a \"%\" that is no \"%s\"",
        "c: holds a tab or NUL",
        "e: not 7-bit ASCII",
        "x: not an expected key",
    };
    // Searches the whole list for each message, so the order of the reports does not matter and
    // further problems are allowed.
    for (const std::string& p : expected)
        EXPECT_NE(std::find(problems.begin(), problems.end(), p), problems.end()) << p;
    // compare gives 0 when the report starts with "d:", so any report about the sound text fails.
    for (const std::string& p : problems) EXPECT_NE(p.compare(0, 2, "d:"), 0) << "the sound text: " << p;
    // "a" and "b" cannot be formatted with the values their callers feed.
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [](const std::string& p) { return p.find("formatting") != std::string::npos; }),
              2);

    const TextMap web = {{"web_iup_cancel_confirm", "Not finished.\nCancel?"},  // a real line feed, no "\n"
                         {"web_caption", "A <b>bold</b> title"},
                         {"web_compcount2", "\" of "},
                         {"web_selfupgrade_autorefresh1", "one<br>two<br>"},
                         {"err_any", "<not a web text>"}};
    // The exact total fails when a fault is overlooked and also when one more is reported, for
    // instance for err_any, which is not a web text.
    EXPECT_EQ(testutil::checkWebTexts(web).size(), 6u);
}

// The design tells these texts in words; the parts it fixes are checked here.
TEST_F(EnglishCatalogue, TextsToldInWords) {
    const TextMap all = Messages::messages_rep("C").map;
    struct Line {
        // Counted from 0 in the result of lines(), and it has to stay below the lineCount of its
        // case.
        size_t index;
        const char* begins;
        const char* ends;  // nullptr: the line is exactly `begins`
    };
    struct Case {
        const char* key;
        // Counted as lines() does, so a final line feed adds one: releases_no_avail has five lines
        // of wording and a count of 6.
        size_t lineCount;
        bool finalLineFeed;
        // Lines not listed here are free in wording. With an empty list only the line count, the
        // ending and the presence of a text are checked.
        std::vector<Line> fixed;
    } cases[] = {
        {"mirroring_mode_is_deprecated", 4, false,
         {{0, "Mirroring functionality might be removed from", nullptr},
          {1, "the future versions of Corvane Products Installer.", nullptr},
          {2, "Visit ", " to learn how to"},
          {3, "set up mirrors using rsync utility.", nullptr}}},
        {"releases_no_avail", 6, true,
         {{0, "Installation will not continue because your operating system", nullptr},
          {1, "\"%s\" is not supported.", nullptr},
          {2, "", nullptr},
          {3, "Refer to ", " for"},
          {4, "the complete list of supported operating systems.", nullptr}}},
        {"hello_page_body3", 14, false,
         {{0, "------ IMPORTANT ------", nullptr},
          {1, "", nullptr},
          {2, "* Before installing or upgrading Corvane products, be sure to back up your data.", nullptr},
          {3, "", nullptr},
          {4, "* New installation of product(s) should be performed on clean servers only.", nullptr},
          {5, "  Only the operating system with the networking option should be", nullptr},
          {6, "  installed for new installations.", nullptr},
          {7, "  Corvane will not be held liable for damages resulting from installation", nullptr},
          {8, "  of products on a server with anything other than a fresh installation of the", nullptr},
          {9, "  operating system for which the product installation was intended.", nullptr},
          {10, "", nullptr}}},
        {"err_not_email", 1, false, {{0, "Please specify an e-mail address in the ", " format"}}},
        {"err_not_domain", 1, false, {{0, "Please specify a domain name in the ", " format"}}},
        {"err_not_hostname", 1, false, {{0, "Please specify either a domain name (like ", ") or an IP address"}}},
        {"err_bad_ports_url", 2, false,
         {{0, "The URL of the ports archive that you specified is incorrect or incomplete.", nullptr},
          {1, "The URL must look like \"ftp://", "/pub/FreeBSD/ports/ports.tar.gz\"."}}},
        {"web_copyright", 1, false, {}},
        {"web_copyright_notice", 1, false, {}},
    };
    for (const Case& c : cases) {
        const std::string& text = all.at(c.key);
        EXPECT_FALSE(text.empty()) << c.key;
        const std::vector<std::string> ls = lines(text);
        // Stops the test on a wrong count, which keeps the index used below inside the vector.
        ASSERT_EQ(ls.size(), c.lineCount) << c.key << ":\n" << text;
        EXPECT_EQ(ls.back().empty(), c.finalLineFeed) << c.key;
        for (const Line& l : c.fixed) {
            const std::string& got = ls[l.index];
            if (!l.ends) {
                EXPECT_EQ(got, l.begins) << c.key << " line " << l.index;
                continue;
            }
            const std::string begins = l.begins, ends = l.ends;
            EXPECT_EQ(got.compare(0, begins.size(), begins), 0) << c.key << ": " << got;
            EXPECT_TRUE(endsWith(got, ends)) << c.key << ": " << got;
            // Strictly greater, since the beginning and the end could otherwise touch or overlap.
            // For "Visit " (6 characters) and " to learn how to" (16) the line needs at least 23.
            EXPECT_GT(got.size(), begins.size() + ends.size()) << c.key << ": nothing between the fixed parts";
        }
    }
    // The closing paragraph of the welcome notice names the terms of use by their address.
    const std::string& notice = all.at("hello_page_body3");
    // The search starts at the last empty line, so an address in an earlier paragraph does not
    // count. If there were no empty line, rfind would give npos and the check would fail.
    EXPECT_NE(notice.find("http://", notice.rfind("\n\n")), std::string::npos);
    // The footer writes "Corvane &copy; " before the years and the maker.
    EXPECT_TRUE(std::regex_match(all.at("web_copyright"), std::regex("[0-9]{4}(-[0-9]{4})? Corvane")))
        << all.at("web_copyright");
}

// Addresses in the texts are examples: they must never lead to a real host.
TEST_F(EnglishCatalogue, AddressesUseReservedExampleDomains) {
    // Filled by checkAddresses. The minimum below keeps the test from passing when no addresses
    // are recognised at all.
    size_t found = 0;
    for (const std::string& problem : testutil::checkAddresses(Messages::messages_rep("C").map, &found))
        ADD_FAILURE() << problem;
    EXPECT_GE(found, 8u);  // the help, the wizard's notices and the input checks hold some
}

// Goes through getMessage and boost::format as callers do, so it also shows which text wins when a
// key is stored twice.
TEST_F(EnglishCatalogue, LookupResults) {
    const struct {
        const char* key;
        std::string text;
    } exact[] = {
        {"Vantrell", "Corvane Products Installer"},
        {"error_rep_none", ""},
        {"err_rc_param", "Unknown parameter in rc file: "},                             // the error group's text
        {"err_empty_version", "Version is not specified. Error in Version, line 91."},  // the later store
        {"web_iup_cancel_confirm", "Product installation was not finished.\\nCancel anyway?"},
        {"no_base_kv", "Warning: an KV template for the base component was not found on the node."},
        {"strong_yesno_bottom", "Type either Yes or No: \n"},
        {"hello_page_bottom", "N) Next page;  Q) Cancel installing\nSelect an action [N]: "},
        {"err_lock_get", "Failed to lock the file &lt;file name&gt; due to system error."},
        {"err_repodata_badnumber", "Invalid number format in the file %s,  %s."},
    };
    for (const auto& c : exact) EXPECT_EQ(Messages::getMessage(c.key), c.text) << c.key;
    // The break is a backslash and an "n", two characters: 38 + 2 + 14 = 54. With a real line feed
    // the size would be 53.
    EXPECT_EQ(Messages::getMessage("web_iup_cancel_confirm").size(), 54u);
    EXPECT_TRUE(endsWith(Messages::getMessage("major_updates_skipped"),
                         "by the current setting\nof --disable-major-updates option.\n"));
    EXPECT_TRUE(endsWith(Messages::getMessage("err_unkn_arg"), "option:\n"));

    const struct {
        const char* key;
        std::vector<std::string> values;
        std::string text;
    } formatted[] = {
        {"components_page_num_selected", {"3", "10"}, "3 of 10 components selected"},
        {"err_no_diskspace", {"/tmp", "5"},
         "There is not enough free disk space in the /tmp directory. You need to free up 5 megabytes."},
        {"err_lock_failed", {"/tmp/nvo-installer.lock", "Resource temporarily unavailable"},
         "Unable to lock the file /tmp/nvo-installer.lock: Resource temporarily unavailable"},
        {"err_misheaders", {".inf3", ".hdr.gz"},
         "The Corvane Products Installer's configuration files .inf3 and .hdr.gz contain lists of packages that do "
         "not match."},
        {"err_rename", {"a", "b", "Permission denied"}, "Unable to rename the file a to b: Permission denied"},
        {"err_self_upgrade_unsafe_cache", {"/var/cache/corvane_installer"},
         "The cache directory /var/cache/corvane_installer is not safe: it must belong to the user running the "
         "installer, and no one else may write to it."},
    };
    for (const auto& c : formatted) {
        // A new format object for each row, since the values fed to it accumulate; str() throws if
        // a row gives fewer values than the text has placeholders.
        boost::format f(Messages::getMessage(c.key));
        for (const std::string& v : c.values) f % v;
        EXPECT_EQ(f.str(), c.text) << c.key;
    }
    // Callers pass numbers as numbers.
    EXPECT_EQ((boost::format(Messages::getMessage("components_page_num_selected")) % 3 % 10).str(),
              "3 of 10 components selected");
    // Too few values are noticed only when the text is built, hence the str() here. One value too
    // many is refused by the % operator itself, so the next check needs no str().
    EXPECT_THROW((boost::format(Messages::getMessage("err_no_diskspace")) % "/tmp").str(), boost::io::too_few_args);
    EXPECT_THROW(boost::format(Messages::getMessage("err_no_diskspace")) % "/tmp" % 5 % 6, boost::io::too_many_args);
}

// A process named with what it is ("not started by this installer", "a maintainer script whose
// package tool has ended") reads as one whole wherever a sentence puts it: before its verb, before "to end",
// at the sentence's end.
TEST_F(EnglishCatalogue, ANamedProcessReadsWholeWhereverTheSentencePutsIt) {
    // Each row is filled in two steps: the values go into the name text, and the result is the
    // single value of the sentence. With "apt-get", "4242" and "root" the name becomes "apt-get
    // (pid 4242, user root, not started by this installer)", which then opens the first sentence.
    // The unnamed forms take no package and the scriptlet forms only a pid, so the number of
    // values follows the name and not the sentence.
    const struct {
        const char* sentence;
        const char* name;
        std::vector<std::string> values;
        std::string text;
    } rows[] = {
        {"err_package_tool_still_working", "package_tool_not_ours", {"apt-get", "4242", "root"},
         "apt-get (pid 4242, user root, not started by this installer) still works on the package database after 2 "
         "minutes. Nothing was changed: let it end, then run the installation again."},
        {"package_tool_left_to_installation", "package_tool_not_ours", {"apt-get", "4242", "root"},
         "apt-get (pid 4242, user root, not started by this installer) works on the package database. What earlier "
         "runs left undone (interrupted package work, set-ups) waits for it: once you start the installation, it "
         "waits for it to end (at most 2 minutes)."},
        {"package_database_locked", "package_tool_not_ours", {"dpkg", "17", "root"},
         "The package database is locked by dpkg (pid 17, user root, not started by this installer). Waiting up to 2 "
         "minutes for it to be released."},
        {"waiting_for_left_work", "left_maintainer_script", {"postinst configure", "vemdo", "77"},
         "Waiting for postinst configure of vemdo (pid 77, left by a package tool that was killed) to end. Nothing "
         "installed is read or set up until it has ended (at most 2 minutes)."},
        {"err_left_work_still_working", "left_maintainer_script_unnamed", {"prerm remove", "78"},
         "prerm remove (pid 78, left by a package tool that was killed) is still at work after 2 minutes. Nothing "
         "was changed: let it end, then run the installation again."},
        {"err_left_work_still_working_web", "left_rpm_scriptlet", {"79"},
         "a scriptlet of rpm (pid 79, left by a package tool that was killed) is still at work after 2 minutes. "
         "Nothing was changed: load the page again to look again once it has ended."},
        {"waiting_for_left_work", "left_script_tool_ended", {"postinst configure", "vemdo", "77"},
         "Waiting for postinst configure of vemdo (pid 77, a maintainer script whose package tool has ended) to end. "
         "Nothing installed is read or set up until it has ended (at most 2 minutes)."},
        {"err_left_work_still_working", "left_script_tool_ended_unnamed", {"prerm remove", "78"},
         "prerm remove (pid 78, a maintainer script whose package tool has ended) is still at work after 2 minutes. "
         "Nothing was changed: let it end, then run the installation again."},
        {"err_left_work_still_working_web", "left_rpm_scriptlet_tool_ended", {"79"},
         "a scriptlet of rpm (pid 79, whose package tool has ended) is still at work after 2 minutes. Nothing was "
         "changed: load the page again to look again once it has ended."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Messages::fill(row.sentence, Messages::fill(row.name, row.values)), row.text) << row.sentence;
}

// Asks getMessage and not the map, so it covers the lookup under the locale that SetUp chose, for
// each key of the fixture whatever its group or kind.
TEST_F(EnglishCatalogue, NoKeyOfTheDesignShowsTheNonLocalizedForm) {
    for (const CatalogueEntry& e : fixture)
        EXPECT_FALSE(endsWith(Messages::getMessage(e.key), "_(non_localized)")) << e.key;
}

}  // namespace englishcataloguetest
