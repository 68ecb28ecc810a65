// The record of the set-up that runs owe: written whole for its owner only beside the
// installed-patches database (the effective user's home, /root in the namespace helper), one
// entry per release, read back byte for byte, never through a link, and settled by the next
// install run only as far as that can be done.
#include "installers/OwedSetUp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/BuildManager.h"
#include "common/error.h"
#include "packages/Repository.h"
#include "packages/Version.h"
#include "sources/FileFetcher.h"
#include "support/EnglishTest.h"
#include "support/InstalledDebs.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace owedsetuprecord {

namespace fs = std::filesystem;
using testutil::raisedError;
using Entry = OwedSetUp::Entry;

const std::string path = "/root/.vantrell/owed-setup.xml";
const std::string unreadable = "The record of owed set-ups " + path +
                               " cannot be read. Move the file aside to go on: it names the releases whose set-up an "
                               "earlier run left undone and the commands that do it, which are then yours to run.\n";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every field of the entries, one line each, for comparing what was written with what was read.
std::string dump(const OwedSetUp& record) {
    std::string out;
    for (const Entry& e : record.entries) {
        out += "release [" + e.product + "][" + e.id + "][" + e.name + "][" + e.version + "][" + e.build + "]" +
               (e.patchesOnly ? " patches" : "") + "\n";
        for (const OwedSetUp::Component& c : e.components) out += " component [" + c.name + "][" + c.operation + "]\n";
        for (const OwedSetUp::PackageVersion& p : e.packages)
            out += " package [" + p.name + "][" + p.version + "]" + (p.put ? "" : " found") + "\n";
        for (const OwedSetUp::Action& a : e.actions)
            out += " action [" + a.stage + "][" + std::to_string(a.order) + "][" + a.command + "]\n";
    }
    return out;
}

class OwedSetUpRecord : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        fs::remove_all("/root/.vantrell");
        marker = work.path() + "/marker";
        OwedSetUp::patchesRecorded = nullptr;
    }
    void TearDown() override {
        OwedSetUp::patchesRecorded = nullptr;
        testutil::EnglishTest::TearDown();
    }

    // A release of the update source, with actions that append their word to the marker.
    Entry entry(const std::vector<OwedSetUp::Action>& actions, const std::string& product = "tarnix",
                const std::string& version = "10.1") const {
        Entry e;
        e.product = product;
        e.id = product + "-" + version;
        e.name = product == "tarnix" ? "Tarnix " + version : product + " " + version;
        e.version = version;
        e.build = "debian12/build.inf3";
        e.components = {{"base", "install"}, {"web", "upgrade"}};
        e.actions = actions;
        return e;
    }
    OwedSetUp record(const std::vector<OwedSetUp::Action>& actions) const {
        OwedSetUp r;
        r.entries = {entry(actions)};
        return r;
    }

    OwedSetUp::Action appends(const char* stage, const std::string& word, int order = 0, bool fails = false) const {
        return {stage, order, "echo " + word + " >> '" + marker + "'" + (fails ? " && false" : "")};
    }

    std::string markerText() const { return fs::exists(marker) ? testutil::readFile(marker) : std::string(); }

    testutil::TempDir work;
    std::string marker;
};

TEST_F(OwedSetUpRecord, IsWrittenWholeForItsOwnerReadBackAndCleared) {
    EXPECT_TRUE(OwedSetUp::read().entries.empty());
    OwedSetUp written = record({appends("execute", "a & <b> \"c\" 'd'", -5), appends("commit", "e", 3)});
    written.entries[0].packages = {{"vantrell-fixture-core", "1:10.1-1", true}, {"vantrell-fixture-docs", "1.0-1", false}};
    written.entries.push_back(entry({appends("execute", "f")}, "vemdo", "4.1"));
    written.entries.back().patchesOnly = true;
    written.write();

    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("/root/.vantrell")) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"owed-setup.xml"}) << "a temporary file was left";
    EXPECT_EQ(dump(OwedSetUp::read()), dump(written));

    OwedSetUp().write();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(OwedSetUp::read().entries.empty());
}

// Whatever bytes a description hands on (a legacy encoding's, control characters, markup), in
// whichever field, the record reads back what was written: ids and versions are matched byte for
// byte and commands run as they stand.
TEST_F(OwedSetUpRecord, EveryByteOfEveryFieldIsReadBackAsItWasWritten) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    const std::vector<std::pair<const char*, std::string>> values = {
        {"every byte", everyByte},
        {"ISO-8859-1", "Caf\xE9 r\xE9glage"},
        {"UTF-8", "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"},
        {"a cut UTF-8 sequence", "Caf\xC3"},
        {"markup and references", "<a b=\"c\"> &amp; &#x41; &#65; ]]> '"},
        {"white space", " \t\r\n lead and trail \r\n\t "},
        {"empty", ""},
    };
    for (const auto& v : values)
        for (int field = 0; field < 11; ++field) {
            SCOPED_TRACE(std::string(v.first) + " in field " + std::to_string(field));
            OwedSetUp written = record({appends("execute", "x"), appends("rollback", "y", -7)});
            written.entries[0].packages = {{"vantrell-fixture-core", "10.1-1", true}};
            Entry& e = written.entries[0];
            std::string* fields[] = {&e.product,           &e.id,
                                     &e.name,              &e.version,
                                     &e.build,             &e.components[0].name,
                                     &e.components[1].operation, &e.packages[0].name,
                                     &e.packages[0].version, &e.actions[0].stage,
                                     &e.actions[1].command};
            *fields[field] = v.second;
            written.write();
            EXPECT_EQ(dump(OwedSetUp::read()), dump(written));
        }
}

// A record of the earlier version: one run's releases, components, packages and actions side by
// side, declared UTF-8 even where a legacy description gave other bytes. It still reads, and
// its set-up is still due.
TEST_F(OwedSetUpRecord, ARecordOfTheEarlierVersionStillReads) {
    fs::create_directories(fs::path(path).parent_path());
    testutil::writeFile(path,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                        "<owed-setup>\n"
                        "    <release product=\"tarnix\" id=\"tarnix-10.1\" name=\"Caf\xE9 10.1\" version=\"10.1\" "
                        "build=\"debian12/build.inf3\" />\n"
                        "    <component name=\"base\" operation=\"install\" />\n"
                        "    <package name=\"vantrell-fixture-core\" version=\"10.1-1\" />\n"
                        "    <action stage=\"execute\" sequence-order=\"-3\" exec-cmd=\"echo one\" />\n"
                        "    <action stage=\"commit\" sequence-order=\"0\" exec-cmd=\"echo two\" />\n"
                        "</owed-setup>\n");
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(dump(OwedSetUp::read()),
              "release [tarnix][tarnix-10.1][Caf\xE9 10.1][10.1][debian12/build.inf3]\n"
              " component [base][install]\n"
              " package [vantrell-fixture-core][10.1-1]\n"
              " action [execute][-3][echo one]\n"
              " action [commit][0][echo two]\n");
}

// A run adds or replaces the entries of its own releases and takes out only those it has set up,
// with their products' older releases; nothing of another release is lost.
TEST_F(OwedSetUpRecord, ARunChangesOnlyTheEntriesOfItsOwnReleases) {
    auto names = [] {
        std::string out;
        for (const Entry& e : OwedSetUp::read().entries) out += e.id + (e.actions.empty() ? "" : "*") + " ";
        return out;
    };
    OwedSetUp first;
    first.entries = {entry({appends("execute", "a")}, "slowfix", "1.0")};
    OwedSetUp::record(first);
    OwedSetUp second;
    second.entries = {entry({appends("execute", "b")}), entry({}, "vemdo", "4.1")};
    OwedSetUp::record(second);
    EXPECT_EQ(names(), "slowfix-1.0* tarnix-10.1* ") << "a release without POST actions owes nothing";

    OwedSetUp::setUpDone(second);
    EXPECT_EQ(names(), "slowfix-1.0* ");

    OwedSetUp::record(first);
    EXPECT_EQ(names(), "slowfix-1.0* ") << "a release recorded again replaces its entry";
    OwedSetUp older;
    older.entries = {entry({appends("execute", "c")}, "tarnix", "9.5"), entry({appends("execute", "d")}, "vemdo", "4.1")};
    OwedSetUp::record(older);
    OwedSetUp newer;
    newer.entries = {entry({}, "tarnix", "10.1")};
    OwedSetUp::setUpDone(newer);
    EXPECT_EQ(names(), "slowfix-1.0* vemdo-4.1* ") << "the set-up of a newer release supersedes an older one's";
}

// The execute pass, then the commit pass or, after the first failing action, the rollback pass.
TEST_F(OwedSetUpRecord, TheActionsRunInTheirStagesAsInTheirNormalPlace) {
    struct Case {
        const char* title;
        std::vector<OwedSetUp::Action> actions;
        bool result;
        std::string ran;
    };
    const std::vector<Case> cases = {
        {"all succeed",
         {appends("execute", "one"), appends("execute", "two"), appends("rollback", "undo"), appends("commit", "keep")},
         true, "one\ntwo\nkeep\n"},
        {"the first fails",
         {appends("execute", "one", 0, true), appends("execute", "two"), appends("rollback", "undo"),
          appends("commit", "keep")},
         false, "one\nundo\n"},
        {"nothing", {}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove(marker);
        EXPECT_EQ(entry(c.actions).runActions(), c.result);
        EXPECT_EQ(markerText(), c.ran);
    }
}

// Whether a release's packages are in place is judged on its own packages only, in the version
// the run put in place or a later one; an entry whose package step put nothing in place owes
// nothing yet.
TEST_F(OwedSetUpRecord, ThePackagesOfTheReleaseAreJudgedInTheirVersionOrALaterOne) {
    const testutil::InstalledDebs debs(
        {{"vantrell-fixture-core", "10.1-2"}, {"vantrell-fixture-web", "10.1-1"}, {"vantrell-fixture-old", "1:0.9-1"}});
    struct Case {
        const char* title;
        std::vector<OwedSetUp::PackageVersion> packages;
        OwedSetUp::Packages standing;
    };
    const std::vector<Case> cases = {
        {"the same versions", {{"vantrell-fixture-web", "10.1-1", true}}, OwedSetUp::Packages::inPlace},
        {"a later version", {{"vantrell-fixture-core", "10.1-1", true}}, OwedSetUp::Packages::inPlace},
        {"an epoch makes it later", {{"vantrell-fixture-old", "2.0-1", true}}, OwedSetUp::Packages::inPlace},
        {"an earlier version", {{"vantrell-fixture-web", "10.2-1", true}}, OwedSetUp::Packages::nothingPut},
        {"one of two put", {{"vantrell-fixture-web", "10.1-1", true}, {"vantrell-fixture-mta", "10.1-1", true}},
         OwedSetUp::Packages::partly},
        {"found in place, the put one missing",
         {{"vantrell-fixture-web", "10.1-1", false}, {"vantrell-fixture-mta", "10.1-1", true}},
         OwedSetUp::Packages::nothingPut},
        {"a package found in place is gone", {{"vantrell-fixture-mta", "10.1-1", false}}, OwedSetUp::Packages::partly},
        {"no packages", {}, OwedSetUp::Packages::inPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Entry e = entry({});
        e.packages = c.packages;
        EXPECT_EQ(OwedSetUp::packagesOf(e, const_cast<Repository&>(debs.repo)), c.standing);
        EXPECT_EQ(OwedSetUp::packagesOnHost(e), c.standing) << "as the host's package database tells";
    }
}

// The next install run: an entry is set up only when its release is still offered and its
// packages are in place; any other entry stays, and each one that cannot be run is named with
// what to do, without holding back another release's.
TEST_F(OwedSetUpRecord, TheNextRunDoesWhatCanBeDoneAndNamesWhatStays) {
    testutil::TempDir target;
    FileFetcher fetcher(testutil::updateSource() + "/", target.path());
    fetcher.quiet = true;
    BuildManager catalogue(&fetcher, "");
    const testutil::InstalledDebs debs({{"vantrell-fixture-core", "10.1-1"}, {"vantrell-fixture-vemdo", "4.1-1"}});
    Repository& installed = const_cast<Repository&>(debs.repo);
    OwedSetUp::patchesRecorded = [](const std::string&, const Version&) { return false; };

    struct Case {
        const char* title;
        std::string product;
        std::string version;
        std::vector<OwedSetUp::PackageVersion> packages;
        bool done;
        std::string line;
    };
    const std::string kept =
        " It stays owed: the next install or upgrade run from an update source that offers the release does it.";
    const std::vector<Case> cases = {
        {"no longer offered", "tarnix", "7.0", {{"vantrell-fixture-core", "10.1-1", true}}, false,
         "The set-up of Tarnix 7.0 that an earlier run left undone cannot be run: the release is no longer in the "
         "catalogue." + kept},
        {"nothing put in place", "tarnix", "10.1", {{"vantrell-fixture-web", "10.1-1", true}}, false, ""},
        {"partly in place", "tarnix", "10.1",
         {{"vantrell-fixture-core", "10.1-1", true}, {"vantrell-fixture-web", "10.1-1", true}}, false,
         "The set-up of Tarnix 10.1 that an earlier run left undone cannot be run yet: not all of its packages are "
         "installed. It stays owed: install the release again, and that run installs them and does it."},
        {"offered, in place", "tarnix", "10.1", {{"vantrell-fixture-core", "10.1-1", true}}, true,
         "Setting up Tarnix 10.1, whose packages an earlier run installed but did not set up.\n"
         "The set-up of Tarnix 10.1 is done."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove(marker);
        fs::remove(path);
        // Beside it, a release that can always be set up: nothing holds it back.
        OwedSetUp owed;
        owed.entries = {entry({appends("execute", c.product)}, c.product, c.version),
                        entry({appends("execute", "vemdo")}, "vemdo", "4.1")};
        owed.entries[0].packages = c.packages;
        owed.entries[1].packages = {{"vantrell-fixture-vemdo", "4.1-1", true}};
        owed.write();
        testutil::LogCapture log(2);
        std::vector<std::string> said;
        OwedSetUp::settle(catalogue, installed, said);
        EXPECT_EQ(markerText(), std::string(c.done ? "tarnix\n" : "") + "vemdo\n");
        std::string lines;
        for (const std::string& line : said) lines += line + "\n";
        const std::string vemdo = "Setting up vemdo 4.1, whose packages an earlier run installed but did not set up.\n"
                                  "The set-up of vemdo 4.1 is done.\n";
        EXPECT_EQ(lines, c.line.empty() ? vemdo : c.line + "\n" + vemdo);
        for (const std::string& line : said) EXPECT_TRUE(contains(log.text(), line + "\n")) << log.text();
        // Without patches recorded as installed, a release set up here owes nothing more.
        const OwedSetUp left = OwedSetUp::read();
        EXPECT_EQ(left.entries.size(), c.done ? 0u : 1u) << dump(left);
    }

    // Failing actions fail the run as they would in their place, and are not owed any more.
    fs::remove(path);
    record({appends("execute", "broken", 0, true)}).write();
    std::vector<std::string> said;
    const error failure = raisedError([&] { OwedSetUp::settle(catalogue, installed, said); });
    EXPECT_EQ(failure.text(), "An error occurred during performing of installation POST actions (see log for details).\n");
    EXPECT_FALSE(fs::exists(path));
}

// Of a product's entries, the newest release whose package step put anything in place is the
// one due; the older ones are superseded once it is set up.
TEST_F(OwedSetUpRecord, TheNewestReleaseOfAProductThatPutAnythingInPlaceIsTheOneDue) {
    testutil::TempDir target;
    FileFetcher fetcher(testutil::updateSource() + "/", target.path());
    fetcher.quiet = true;
    BuildManager catalogue(&fetcher, "");
    const testutil::InstalledDebs debs(std::vector<std::pair<std::string, std::string>>{{"vantrell-fixture-core", "10.1-1"}});
    Repository& installed = const_cast<Repository&>(debs.repo);
    OwedSetUp::patchesRecorded = [](const std::string&, const Version&) { return false; };
    struct Case {
        const char* title;
        std::string newerPackage;
        std::string ran;
        std::string left;
    };
    const std::vector<Case> cases = {
        {"the newer one put in place", "vantrell-fixture-core", "10.1\n", ""},
        {"the newer one put nothing in place", "vantrell-fixture-web", "9.5\n", "tarnix-10.1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove(marker);
        OwedSetUp owed;
        owed.entries = {entry({appends("execute", "9.5")}, "tarnix", "9.5"),
                        entry({appends("execute", "10.1")}, "tarnix", "10.1")};
        owed.entries[0].packages = {{"vantrell-fixture-core", "9.5-1", true}};
        owed.entries[1].packages = {{c.newerPackage, "10.1-1", true}};
        owed.write();
        std::vector<std::string> said;
        OwedSetUp::settle(catalogue, installed, said);
        EXPECT_EQ(markerText(), c.ran);
        std::string left;
        for (const Entry& e : OwedSetUp::read().entries) left += e.id + " ";
        EXPECT_EQ(left, c.left);
    }
}

// A release set up for a stopped run owes its patches when some are recorded as installed: the
// entry says so on disk, for whichever later run loads the release, until they are applied.
TEST_F(OwedSetUpRecord, ThePatchesOfASetUpStayOwedOnDiskUntilApplied) {
    testutil::TempDir target;
    FileFetcher fetcher(testutil::updateSource() + "/", target.path());
    fetcher.quiet = true;
    BuildManager catalogue(&fetcher, "");
    Repository nothingInstalled;
    OwedSetUp::patchesRecorded = [](const std::string& product, const Version&) { return product == "tarnix"; };
    OwedSetUp owed;
    owed.entries = {entry({appends("execute", "t")}), entry({appends("execute", "v")}, "vemdo", "4.1")};
    owed.write();
    std::vector<std::string> said;
    OwedSetUp::settle(catalogue, nothingInstalled, said);
    EXPECT_EQ(markerText(), "t\nv\n");
    EXPECT_TRUE(OwedSetUp::patchesOwed("tarnix", Version("10.1")));
    EXPECT_FALSE(OwedSetUp::patchesOwed("tarnix", Version("9.5")));
    EXPECT_FALSE(OwedSetUp::patchesOwed("vemdo", Version("4.1")));
    // Set up once: a later run does not run the actions again.
    OwedSetUp::settle(catalogue, nothingInstalled, said);
    EXPECT_EQ(markerText(), "t\nv\n");
    OwedSetUp::patchesApplied("tarnix", Version("10.1"));
    EXPECT_FALSE(OwedSetUp::patchesOwed("tarnix", Version("10.1")));
    EXPECT_FALSE(fs::exists(path));
}

// A record that cannot be read fails every reader with the way on, names the file, and is
// neither read nor written through a link nor replaced: nothing of it is lost.
TEST_F(OwedSetUpRecord, ADamagedRecordNamesTheWayOnAndStaysAsItIs) {
    const std::string elsewhere = work.path() + "/elsewhere.xml";
    record({appends("execute", "x")}).write();
    const std::string good = testutil::readFile(path);
    struct Case {
        const char* title;
        std::function<void()> make;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"truncated", [&] { testutil::writeFile(path, good.substr(0, good.size() / 2)); }, "Can't read " + path + ": "},
        {"garbage", [&] { testutil::writeFile(path, "\x01\x02 not a record"); }, "Can't read " + path + ": "},
        {"another root", [&] { testutil::writeFile(path, "<patches/>"); },
         "Can't read " + path + ": Root element name not match"},
        {"a directory", [&] { fs::create_directory(path); },
         "Can't read " + path + ": not a regular file of this user"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "Can't read " + path + ": not a regular file of this user"},
        {"another user's file",
         [&] {
             testutil::writeFile(path, good);
             ASSERT_EQ(::chown(path.c_str(), 4242, 4242), 0);
         },
         "Can't read " + path + ": not a regular file of this user"},
        {"a link",
         [&] {
             testutil::writeFile(elsewhere, good);
             fs::create_symlink(elsewhere, path);
         },
         "Can't read " + path + ": " + std::strerror(ELOOP)},
    };
    testutil::TempDir tarnix;
    FileFetcher fetcher(testutil::updateSource() + "/", tarnix.path());
    fetcher.quiet = true;
    BuildManager catalogue(&fetcher, "");
    Repository nothingInstalled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove_all(path);
        c.make();
        const std::string before = fs::is_regular_file(fs::symlink_status(path)) ? testutil::readFile(path) : "";
        const error read = raisedError([] { OwedSetUp::read(); });
        EXPECT_EQ(read.text().compare(0, unreadable.size() + c.detail.size(), unreadable + c.detail), 0) << read.text();
        std::vector<std::string> said;
        EXPECT_EQ(raisedError([&] { OwedSetUp::settle(catalogue, nothingInstalled, said); }).text(), read.text());
        EXPECT_EQ(raisedError([&] { OwedSetUp::record(record({appends("execute", "y")})); }).text(), read.text());
        // Listings only warn.
        testutil::LogCapture log(2);
        OwedSetUp::tellIfOwed();
        EXPECT_TRUE(contains(log.text(), "Warning: " + unreadable)) << log.text();
        EXPECT_EQ(fs::is_regular_file(fs::symlink_status(path)) ? testutil::readFile(path) : "", before);
        EXPECT_FALSE(fs::exists(marker));
    }
    EXPECT_EQ(testutil::readFile(elsewhere), good);
    fs::remove_all(path);
    // write() replaces a link, never writing through it.
    fs::create_symlink(elsewhere, path);
    record({appends("execute", "z")}).write();
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(testutil::readFile(elsewhere), good);
}

}  // namespace owedsetuprecord
