// The record of the set-up that runs owe: written whole for its owner only beside the
// installed-patches database (the effective user's home, /root in the namespace helper), one
// entry per release and run, never read through a link, and settled by the next install run
// from the record alone, as far as the packages in place allow. Its bytes: OwedSetUpRecordSandboxTest.
#include "installers/OwedSetUp.h"
#include "installers/OwedSetUpRecord.h"
#include "installers/PackageDatabaseAnswers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/ChildCommand.h"
#include "common/Log.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "packages/Repository.h"
#include "packages/Version.h"
#include "settings/Options.h"
#include "support/RpmHost.h"
#include "support/EnglishTest.h"
#include "support/InstalledDebs.h"
#include "support/LogCapture.h"
#include "support/OwedSetUpEntries.h"
#include "support/RpmFixtures.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace owedsetuprecord {

namespace fs = std::filesystem;
using testutil::raisedError;
using Entry = OwedSetUpRecord::Entry;

const std::string path = "/root/.vantrell/owed-setup.xml";
const std::string unreadable = "The record of owed set-ups " + path +
                               " cannot be read. Move the file aside to go on: what can be read of it names the "
                               "releases whose set-up an earlier run left undone and the commands that do it, which "
                               "are then yours to check and run.\n";
const std::string leftToNextRun = "The packages of ";
const std::string pendingEnd =
    " are installed, but its set-up is not done yet: the next installation or upgrade run does it first, whatever "
    "it installs and from whichever update source, as long as these packages stay installed.\nThe set-up of Tarnix "
    "10.1 was left undone by an earlier run: the next install or upgrade run does it.\n";
const std::string giveUp =
    " To give it up instead, delete its release element from " + path + ", which also names the commands it would run.";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

std::string dump(const ::OwedSetUpRecord& record) { return testutil::owedSetUpEntries(record.entries); }

class OwedSetUpRules : public testutil::EnglishTest {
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
    Entry entry(const std::vector<OwedSetUpRecord::Action>& actions, const std::string& product = "tarnix",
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
    OwedSetUpRecord record(const std::vector<OwedSetUpRecord::Action>& actions) const {
        OwedSetUpRecord r;
        r.entries = {entry(actions)};
        return r;
    }

    OwedSetUpRecord::Action appends(const char* stage, const std::string& word, int order = 0, bool fails = false) const {
        return {stage, order, "echo " + word + " >> '" + marker + "'" + (fails ? " && false" : "")};
    }

    std::string markerText() const { return fs::exists(marker) ? testutil::readFile(marker) : std::string(); }

    testutil::TempDir work;
    std::string marker;
};

TEST_F(OwedSetUpRules, IsWrittenWholeForItsOwnerReadBackAndCleared) {
    EXPECT_TRUE(OwedSetUpRecord::read().entries.empty());
    OwedSetUpRecord written = record({appends("execute", "a & <b> \"c\" 'd'", -5), appends("commit", "e", 3)});
    written.entries[0].packages = {{"vantrell-fixture-core", "1:10.1-1", true}, {"vantrell-fixture-docs", "1.0-1", false}};
    written.entries.push_back(entry({appends("execute", "f")}, "vemdo", "4.1"));
    written.entries.back().patchesOnly = true;
    written.entries.push_back(entry({appends("rollback", "g")}, "vemdo", "4.2"));
    written.entries.back().executeFailed = true;
    written.entries.back().failedCommand = "h & <i> \"j\"";
    written.entries.back().failedStatus = 768;
    written.write();

    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("/root/.vantrell")) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"owed-setup.xml"}) << "a temporary file was left";
    EXPECT_EQ(dump(OwedSetUpRecord::read()), dump(written));

    OwedSetUpRecord().write();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(OwedSetUpRecord::read().entries.empty());
}

// A run adds its own entries beside every other one, also beside an earlier run's entry of the
// same release, and takes out only its own once their POST actions have run: a newer release's
// set-up supersedes nothing.
TEST_F(OwedSetUpRules, ARunAddsItsOwnEntriesAndTakesOutOnlyThose) {
    auto names = [] {
        std::string out;
        for (const Entry& e : OwedSetUpRecord::read().entries) out += e.id + "/" + e.run + (e.actions.empty() ? "" : "*") + " ";
        return out;
    };
    auto ofRun = [](std::vector<Entry> entries, const std::string& run) {
        OwedSetUpRecord r;
        for (Entry& e : entries) e.run = run;
        r.entries = entries;
        return r;
    };
    const OwedSetUpRecord first = ofRun({entry({appends("execute", "a")}, "slowfix", "1.0")}, "first");
    OwedSetUpRecord::add(first);
    const OwedSetUpRecord second = ofRun({entry({appends("execute", "b")}), entry({}, "vemdo", "4.1")}, "second");
    OwedSetUpRecord::add(second);
    EXPECT_EQ(names(), "slowfix-1.0/first* tarnix-10.1/second* ") << "a release without POST actions owes nothing";
    const OwedSetUpRecord third = ofRun({entry({appends("execute", "c")})}, "third");
    OwedSetUpRecord::add(third);
    EXPECT_EQ(names(), "slowfix-1.0/first* tarnix-10.1/second* tarnix-10.1/third* ")
        << "an earlier run's entry of the same release stays";

    OwedSetUpRecord::setUpDone(second);
    EXPECT_EQ(names(), "slowfix-1.0/first* tarnix-10.1/third* ");
    const OwedSetUpRecord newer = ofRun({entry({appends("execute", "d")}, "tarnix", "11.0")}, "fourth");
    OwedSetUpRecord::add(newer);
    OwedSetUpRecord::setUpDone(newer);
    EXPECT_EQ(names(), "slowfix-1.0/first* tarnix-10.1/third* ") << "a newer release's set-up supersedes nothing";
}

// The execute pass, then the commit pass or, after the first failing action, the rollback pass.
TEST_F(OwedSetUpRules, TheActionsRunInTheirStagesAsInTheirNormalPlace) {
    struct Case {
        const char* title;
        std::vector<OwedSetUpRecord::Action> actions;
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
        EXPECT_EQ(OwedSetUp::runActions(entry(c.actions)), c.result);
        EXPECT_EQ(markerText(), c.ran);
    }
}

// Whether a release's packages are in place is judged on its own packages only, in the version
// the run put in place or a later one; an entry whose package step put nothing in place owes
// nothing yet.
TEST_F(OwedSetUpRules, ThePackagesOfTheReleaseAreJudgedInTheirVersionOrALaterOne) {
    const testutil::InstalledDebs debs(
        {{"vantrell-fixture-core", "10.1-2"}, {"vantrell-fixture-web", "10.1-1"}, {"vantrell-fixture-old", "1:0.9-1"}});
    struct Case {
        const char* title;
        std::vector<OwedSetUpRecord::PackageVersion> packages;
        OwedSetUpVerdict standing;
    };
    const std::vector<Case> cases = {
        {"the same versions", {{"vantrell-fixture-web", "10.1-1", true}}, OwedSetUpVerdict::due},
        {"a later version", {{"vantrell-fixture-core", "10.1-1", true}}, OwedSetUpVerdict::due},
        {"an epoch makes it later", {{"vantrell-fixture-old", "2.0-1", true}}, OwedSetUpVerdict::due},
        {"an earlier version", {{"vantrell-fixture-web", "10.2-1", true}}, OwedSetUpVerdict::owesNothing},
        {"one of two put", {{"vantrell-fixture-web", "10.1-1", true}, {"vantrell-fixture-mta", "10.1-1", true}},
         OwedSetUpVerdict::partly},
        {"found in place, the put one missing",
         {{"vantrell-fixture-web", "10.1-1", false}, {"vantrell-fixture-mta", "10.1-1", true}},
         OwedSetUpVerdict::owesNothing},
        {"a package found in place is gone", {{"vantrell-fixture-mta", "10.1-1", false}}, OwedSetUpVerdict::partly},
        {"no packages", {}, OwedSetUpVerdict::due},
        // rpm beside dpkg says "package kage is not installed": no package "kage" at version
        // "kage".
        {"a name that no database knows", {{"kage", "kage", true}}, OwedSetUpVerdict::owesNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Entry e = entry({});
        e.packages = c.packages;
        EXPECT_EQ(OwedSetUp::verdictOf(e, const_cast<Repository&>(debs.repo)), c.standing);
        EXPECT_EQ(OwedSetUp::verdictOnHost(e), c.standing) << "as the host's package database tells";
    }
}

// The host's package database tells where a package step left a release: a package the
// administrator holds is in place, one that dpkg was putting in place when it was cut short
// (unpacked, half configured, half installed, marked for reinstallation) tells that the step
// reached it, and only what the database does not know at the recorded version (gone but for
// its configuration files, purged, another version) says that the step put nothing in place.
// The run's own list of installed packages (held and half-done ones left out) never decides.
TEST_F(OwedSetUpRules, TheHostsDatabaseTellsWhatAPackageStepPutInPlaceInAnyState) {
    struct Case {
        const char* title;
        std::string status;
        std::string version;
        OwedSetUpVerdict standing;
    };
    const std::vector<Case> cases = {
        {"installed", "install ok installed", "10.1-1", OwedSetUpVerdict::due},
        {"held", "hold ok installed", "10.1-1", OwedSetUpVerdict::due},
        {"held at a later version", "hold ok installed", "10.2-1", OwedSetUpVerdict::due},
        {"unpacked", "install ok unpacked", "10.1-1", OwedSetUpVerdict::partly},
        {"half configured", "install ok half-configured", "10.1-1", OwedSetUpVerdict::partly},
        {"half installed", "install reinstreq half-installed", "10.1-1", OwedSetUpVerdict::partly},
        {"held and half installed", "hold reinstreq half-installed", "10.1-1", OwedSetUpVerdict::partly},
        {"unpacked at another version", "install ok unpacked", "10.0-1", OwedSetUpVerdict::owesNothing},
        // dpkg keeps the old version until the new one is unpacked: an upgrade cut short in the
        // new version's preinst (a kill of dpkg there) leaves it so.
        {"half installed at an older version", "install reinstreq half-installed", "10.0-1",
         OwedSetUpVerdict::partly},
        {"to be reinstalled at an older version", "install reinstreq unpacked", "10.0-1", OwedSetUpVerdict::partly},
        {"installed at an older version", "install ok installed", "10.0-1", OwedSetUpVerdict::owesNothing},
        // A later version half put in place is another run's: it keeps no older entry.
        {"half installed at a later version", "install reinstreq half-installed", "10.2-1",
         OwedSetUpVerdict::owesNothing},
        {"configuration files left", "deinstall ok config-files", "10.1-1", OwedSetUpVerdict::owesNothing},
        {"purged", "purge ok not-installed", "", OwedSetUpVerdict::owesNothing},
    };
    OwedSetUp::patchesRecorded = [](const std::string&, const Version&) { return false; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const testutil::InstalledDebs debs(
            testutil::InstalledDebs::InStates{},
            {{"vantrell-fixture-core", c.version, c.status}, {"vantrell-fixture-docs", "10.1-1", "install ok installed"}});
        Entry e = entry({appends("execute", "ran")});
        e.packages = {{"vantrell-fixture-core", "10.1-1", true}, {"vantrell-fixture-docs", "10.1-1", false}};
        EXPECT_EQ(OwedSetUp::verdictOnHost(e), c.standing);
        // The settling goes by the host: it sets up, keeps or drops the entry as the host tells.
        fs::remove(marker);
        OwedSetUpRecord owed;
        owed.entries = {e};
        owed.write();
        std::vector<std::string> said;
        EXPECT_TRUE(OwedSetUp::settle(const_cast<Repository&>(debs.repo), said));
        EXPECT_EQ(markerText(), c.standing == OwedSetUpVerdict::due ? "ran\n" : "");
        EXPECT_EQ(OwedSetUpRecord::read().entries.size(), c.standing == OwedSetUpVerdict::partly ? 1u : 0u);
    }
}

// A query of the package database that does not answer within a few seconds is said, once, at
// level 0; the run waits for its whole answer all the same.
TEST_F(OwedSetUpRules, AQueryThatIsSlowToAnswerIsSaid) {
    const testutil::InstalledDebs debs(std::vector<std::pair<std::string, std::string>>{{"vantrell-fixture-core", "10.1-1"}});
    OwedSetUp::patchesRecorded = [](const std::string&, const Version&) { return false; };
    OwedSetUpRecord owed;
    owed.entries = {entry({appends("execute", "ran")})};
    owed.entries[0].packages = {{"vantrell-fixture-core", "10.1-1", true}};
    owed.write();
    testutil::CommandShims shims;
    // Then the database's own answer, through the stand-in of the fixture's database next on PATH.
    shims.add("dpkg-query", "sleep 4; PATH=${PATH#*:} exec dpkg-query \"$@\"");
    std::vector<std::string> said;
    testutil::LogCapture log(0);
    EXPECT_TRUE(OwedSetUp::settle(const_cast<Repository&>(debs.repo), said));
    EXPECT_EQ(count(log.text(), "Waiting for dpkg-query to answer which packages are installed.\n"), 1u) << log.text();
    EXPECT_EQ(markerText(), "ran\n") << log.text();
}

// What rpm holds is compared as the host's rpm compares, tilde and caret included: a final
// version that replaced the recorded pre-release (a host update) sets the entry up; a pre-release
// or a caret snapshot before the recorded version is none of the entry's packages in place. Real
// packages, built here, in a private database.
TEST_F(OwedSetUpRules, WhatRpmHoldsComparesByRpmsOwnRule) {
    const testutil::PrivateRpmDatabase db;
    const testutil::AnRpmHost rpmHost;
    struct Case {
        const char* title;
        std::string name, version, release;  // installed
        std::string recorded;
        OwedSetUpVerdict verdict;
    };
    const std::vector<Case> cases = {
        {"the final version after the recorded tilde one", "vntest-tilde-a", "1.0", "1", "1.0~rc1-1",
         OwedSetUpVerdict::due},
        {"a tilde version before the recorded final one", "vntest-tilde-b", "1.0~rc1", "1", "1.0-1",
         OwedSetUpVerdict::owesNothing},
        {"a caret version before the recorded letter", "vntest-caret-a", "1.0^git1", "1", "1.0a-1",
         OwedSetUpVerdict::owesNothing},
        {"a letter after the recorded caret version", "vntest-caret-b", "1.0a", "1", "1.0^git1-1",
         OwedSetUpVerdict::due},
    };
    const std::string specs = db / "specs";
    fs::create_directories(specs);
    for (const Case& c : cases) {
        const std::string spec = specs + "/" + c.name + ".spec";
        testutil::writeFile(spec, "Name: " + c.name + "\nVersion: " + c.version + "\nRelease: " + c.release +
                                      "\nSummary: x\nLicense: none\nBuildArch: noarch\n%description\nx\n%files\n");
        const testutil::RunResult built = testutil::run(
            {"/usr/bin/rpmbuild", "-bb", "--quiet", "--define", "_topdir " + db / "build", spec});
        ASSERT_EQ(built.status, 0) << built.err;
    }
    const testutil::RunResult registered = testutil::shell("rpm -i --justdb --nodeps " + db / "build" + "/RPMS/noarch/*.rpm");
    ASSERT_EQ(registered.status, 0) << registered.err;
    OwedSetUp::patchesRecorded = [](const std::string&, const Version&) { return false; };
    OwedSetUpRecord owed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Entry e = entry({appends("execute", c.name)}, c.name, "1.0");
        e.packages = {{c.name, c.recorded, true}};
        EXPECT_EQ(OwedSetUp::verdictOnHost(e), c.verdict);
        owed.entries.push_back(e);
    }
    owed.write();
    const testutil::InstalledDebs debs(std::vector<std::pair<std::string, std::string>>{});
    std::vector<std::string> said;
    EXPECT_TRUE(OwedSetUp::settle(const_cast<Repository&>(debs.repo), said));
    EXPECT_EQ(markerText(), "vntest-tilde-a\nvntest-caret-b\n");
    EXPECT_FALSE(fs::exists(path)) << "set up, or owing nothing";
}

// Only a complete answer of the database that holds the host's packages judges an entry: a
// dpkg-query that fails, is killed or answers in part leaves every entry as it was, never run
// and never given up, and each run says why and how to give it up (a listing too; the stop
// line names nothing). rpm failing beside dpkg holds nothing back; on an rpm host, rpm's
// failure is the one that counts. A stop while the database answers ends the settling as a
// stop, the record as it was.
TEST_F(OwedSetUpRules, WhatTheDatabaseCannotTellNeverVoidsASetUp) {
    const testutil::InstalledDebs debs(std::vector<std::pair<std::string, std::string>>{{"vantrell-fixture-core", "10.1-1"}});
    Repository& installed = const_cast<Repository&>(debs.repo);
    OwedSetUp::patchesRecorded = [](const std::string&, const Version&) { return false; };
    const std::string rpmFails =
        "echo 'error: cannot open Packages index using db5 - Permission denied (13)' >&2; shift 3; "
        "for n; do echo \"package $n is not installed\"; done; exit $#";
    struct Case {
        const char* title;
        std::string dpkgQuery;
        std::string rpm;
        // Why the database cannot tell; empty: it tells, and the entry is set up.
        std::string why;
    };
    const std::vector<Case> cases = {
        {"dpkg-query fails",
         "echo \"dpkg-query: error: parsing file '/var/lib/dpkg/status' near line 3: no package name\" >&2; exit 2",
         "", "dpkg-query ended with exit status 2 (dpkg-query: error: parsing file '/var/lib/dpkg/status' near line 3: "
             "no package name)"},
        {"dpkg-query is killed", "kill -KILL $$", "", "dpkg-query was ended by signal 9"},
        {"dpkg-query answers in part, then fails", "echo 'ii vantrell-fixture-core 10.1-1'; exit 2", "",
         "dpkg-query ended with exit status 2"},
        {"rpm fails beside dpkg", "", rpmFails, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove(marker);
        OwedSetUpRecord owed;
        owed.entries = {entry({appends("execute", "ran")})};
        owed.entries[0].packages = {{"vantrell-fixture-core", "10.1-1", true}};
        owed.write();
        const std::string written = testutil::readFile(path);
        testutil::CommandShims shims;
        if (!c.dpkgQuery.empty()) shims.add("dpkg-query", c.dpkgQuery);
        if (!c.rpm.empty()) shims.add("rpm", c.rpm);
        const std::string line =
            "Whether the set-up of Tarnix 10.1 that an earlier run left undone can be run now cannot be told: the "
            "package database gave no complete answer (" + c.why + "). It stays owed, neither run nor given up: the "
            "next installation or upgrade run asks again." + giveUp;
        {
            testutil::LogCapture log(0);
            OwedSetUp::tellLeftToNextRun(owed);
            OwedSetUp::tellIfOwed();
            EXPECT_EQ(log.text(), c.why.empty() ? leftToNextRun + "Tarnix 10.1" + pendingEnd : line + "\n");
        }
        std::vector<std::string> said;
        EXPECT_TRUE(OwedSetUp::settle(installed, said));
        if (c.why.empty()) {
            EXPECT_EQ(markerText(), "ran\n");
            EXPECT_FALSE(fs::exists(path));
        } else {
            EXPECT_EQ(said, std::vector<std::string>{line});
            EXPECT_EQ(markerText(), "") << "nothing is run on what the database did not tell";
            EXPECT_EQ(testutil::readFile(path), written) << "nor given up";
        }
    }

    // On an rpm host, rpm's answer is the one that must be whole; dpkg-query beside it holds
    // nothing back.
    {
        testutil::CommandShims shims;
        shims.add("rpm", rpmFails);
        const PackageDatabaseAnswers failed({"vantrell-fixture-core"}, PackageDatabaseAnswers::Database::rpm);
        EXPECT_FALSE(failed.complete());
        EXPECT_EQ(failed.whyIncomplete(),
                  "rpm ended with exit status 1 (error: cannot open Packages index using db5 - Permission denied (13))");
        shims.add("rpm", "exec /usr/bin/rpm \"$@\"");
        shims.add("dpkg-query", "exit 2");
        const PackageDatabaseAnswers whole({"vantrell-fixture-core"}, PackageDatabaseAnswers::Database::rpm);
        EXPECT_TRUE(whole.complete()) << whole.whyIncomplete();
    }

    // A stop while dpkg-query answers: the settling ends as a stop, the record as it was.
    fs::remove(marker);
    OwedSetUpRecord owed;
    owed.entries = {entry({appends("execute", "ran")})};
    owed.entries[0].packages = {{"vantrell-fixture-core", "10.1-1", true}};
    owed.write();
    const std::string written = testutil::readFile(path);
    const std::string asked = work.path() + "/asked";
    testutil::CommandShims shims;
    shims.add("dpkg-query", "touch '" + asked + "'; sleep 30");
    std::thread stop([&] {
        if (testutil::waitUntil([&] { return fs::exists(asked); }, 30)) requestTermination(SIGTERM);
    });
    std::vector<std::string> said;
    const error stopped = raisedError([&] { OwedSetUp::settle(installed, said); });
    stop.join();
    resetTermination();
    EXPECT_EQ(stopped.text(), "Interrupted by user\n");
    EXPECT_EQ(markerText(), "");
    EXPECT_EQ(testutil::readFile(path), written);
}

// The next install run sets up, from the record alone, every entry whose packages are in place,
// whatever release it is for and whichever catalogue the run read; an entry whose package step
// put nothing in place owes nothing and leaves the record; one whose packages are only partly in
// place stays, named with why and how to give it up, without holding back another release's.
TEST_F(OwedSetUpRules, TheNextRunDoesWhatCanBeDoneAndNamesWhatStays) {
    const testutil::InstalledDebs debs({{"vantrell-fixture-core", "10.1-1"}, {"vantrell-fixture-vemdo", "4.1-1"}});
    Repository& installed = const_cast<Repository&>(debs.repo);
    OwedSetUp::patchesRecorded = [](const std::string&, const Version&) { return false; };

    struct Case {
        const char* title;
        std::string product;
        std::string version;
        std::vector<OwedSetUpRecord::PackageVersion> packages;
        bool done;
        size_t left;
        std::string line;
        // Settled by the web wizard's engine, which offers another way to the missing packages.
        bool web = false;
    };
    const std::string setUp = "Setting up Tarnix 7.0, whose packages an earlier run installed but did not set up.\n"
                              "The set-up of Tarnix 7.0 is done.";
    const std::vector<Case> cases = {
        {"a release that no catalogue offers", "tarnix", "7.0", {{"vantrell-fixture-core", "10.1-1", true}}, true, 0,
         setUp},
        {"a release without an id", "tarnix", "7.0", {{"vantrell-fixture-core", "10.1-1", true}}, true, 0, setUp},
        {"nothing put in place", "tarnix", "10.1", {{"vantrell-fixture-web", "10.1-1", true}}, false, 0, ""},
        {"partly in place", "tarnix", "10.1",
         {{"vantrell-fixture-core", "10.1-1", true}, {"vantrell-fixture-web", "10.1-1", true}}, false, 1,
         "The set-up of Tarnix 10.1 that an earlier run left undone cannot be run yet: not all of its packages are "
         "installed. It stays owed: install the release again, and that run installs them and does it." +
             giveUp},
        {"partly in place, in the web wizard", "tarnix", "10.1",
         {{"vantrell-fixture-core", "10.1-1", true}, {"vantrell-fixture-web", "10.1-1", true}}, false, 1,
         "The set-up of Tarnix 10.1 that an earlier run left undone cannot be run yet: not all of its packages are "
         "installed. It stays owed: choose \"Add Components\" and install the release's components that are not "
         "installed, and that installation installs them and does it." +
             giveUp,
         true},
    };
    const int workMode = Options::instance().workMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove(marker);
        fs::remove(path);
        // Beside it, a release that can always be set up: nothing holds it back.
        OwedSetUpRecord owed;
        owed.entries = {entry({appends("execute", c.product)}, c.product, c.version),
                        entry({appends("execute", "vemdo")}, "vemdo", "4.1")};
        owed.entries[0].packages = c.packages;
        if (std::string(c.title) == "a release without an id") owed.entries[0].id.clear();
        owed.entries[1].packages = {{"vantrell-fixture-vemdo", "4.1-1", true}};
        owed.write();
        testutil::LogCapture log(2);
        std::vector<std::string> said;
        Options::instance().workMode = c.web ? Options::Web : Options::CommandLine;
        OwedSetUp::settle(installed, said);
        Options::instance().workMode = workMode;
        EXPECT_EQ(markerText(), std::string(c.done ? "tarnix\n" : "") + "vemdo\n");
        std::string lines;
        for (const std::string& line : said) lines += line + "\n";
        const std::string vemdo = "Setting up vemdo 4.1, whose packages an earlier run installed but did not set up.\n"
                                  "The set-up of vemdo 4.1 is done.\n";
        EXPECT_EQ(lines, c.line.empty() ? vemdo : c.line + "\n" + vemdo);
        for (const std::string& line : said) EXPECT_TRUE(contains(log.text(), line + "\n")) << log.text();
        // Without patches recorded as installed, a release set up here owes nothing more.
        const OwedSetUpRecord left = OwedSetUpRecord::read();
        EXPECT_EQ(left.entries.size(), c.left) << dump(left);
    }

    // Failing actions are said, with their command, how it ended and where the log names it,
    // and are not owed any more; what else is due still runs, and the run goes on to what it was
    // asked (settle() tells it failed).
    struct Failing {
        const char* title;
        std::string command;
        std::string how;
    };
    const std::vector<Failing> failing = {
        {"an exit status", "exit 3", "its command \"exit 3\" ended with exit status 3."},
        {"a signal", "kill -TERM $$", "its command \"kill -TERM $$\" was ended by signal SIGTERM (15)."},
        // The command's process group, its middle process with it.
        {"a signal to its process group", "kill -KILL 0", "its command \"kill -KILL 0\" was ended by signal SIGKILL (9)."},
    };
    for (const Failing& f : failing) {
        SCOPED_TRACE(f.title);
        fs::remove(path);
        fs::remove(marker);
        OwedSetUpRecord owed;
        owed.entries = {entry({{"execute", 0, f.command}, appends("execute", "after"), appends("rollback", "undo")}),
                        entry({appends("execute", "vemdo")}, "vemdo", "4.1")};
        owed.entries[1].packages = {{"vantrell-fixture-vemdo", "4.1-1", true}};
        owed.write();
        testutil::LogCapture log(1);
        std::vector<std::string> said;
        std::vector<std::string> failed;
        EXPECT_FALSE(OwedSetUp::settle(installed, said, &failed));
        const std::string line = "The set-up of Tarnix 10.1 failed: " + f.how +
                                 " It is not tried again: the log " + Log::fileName() +
                                 " names the command, to run by hand once its cause is mended.";
        EXPECT_EQ(failed, std::vector<std::string>{line});
        ASSERT_EQ(said.size(), 4u);
        EXPECT_EQ(said[1], line);
        EXPECT_EQ(markerText(), "undo\nvemdo\n");
        EXPECT_TRUE(contains(log.text(), line + "\n")) << log.text();
        EXPECT_TRUE(contains(log.text(), "The command of the set-up of Tarnix 10.1 that failed, to run by hand: " +
                                             f.command + "\n"))
            << log.text();
        EXPECT_FALSE(fs::exists(path)) << "not tried again";
    }
}

// A stop while an owed set-up's command works lets that command end, and no further action
// starts: the set-up keeps in the record only what did not run to its end (where its execute
// pass failed, its rollback pass with the failure), the set-ups after it stay as they were, and
// the next settling does the rest, nothing twice.
TEST_F(OwedSetUpRules, AStopLetsTheCommandUnderWayEndAndTheNextSettlingDoesTheRest) {
    const testutil::InstalledDebs debs({{"vantrell-fixture-core", "10.1-1"}, {"vantrell-fixture-vemdo", "4.1-1"}});
    Repository& installed = const_cast<Repository&>(debs.repo);
    OwedSetUp::patchesRecorded = [](const std::string&, const Version&) { return false; };
    const std::string release = work.path() + "/release";
    struct Case {
        const char* title;
        int status;
        // The actions left of Tarnix 10.1, by their words; whether its failure is kept.
        std::vector<std::string> left;
        // What the next settling runs of Tarnix 10.1.
        std::string then;
    };
    const std::vector<Case> cases = {
        {"it ends well", 0, {"two", "keep", "undo"}, "two\nkeep\n"},
        {"it fails", 3, {"undo"}, "undo\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove(marker);
        fs::remove(release);
        resetTermination();
        // "one" appends "one-run", works until the test lets it go, appends "one-end".
        const OwedSetUpRecord::Action one{"execute", 0,
                                          "echo one-run >> '" + marker + "'; while [ ! -e '" + release +
                                              "' ]; do sleep 0.05; done; echo one-end >> '" + marker + "'; exit " +
                                              std::to_string(c.status)};
        const std::map<std::string, OwedSetUpRecord::Action> words = {
            {"two", appends("execute", "two")},
            {"keep", appends("commit", "keep")},
            {"undo", appends("rollback", "undo")}};
        OwedSetUpRecord owed;
        owed.entries = {entry({one, words.at("two"), words.at("keep"), words.at("undo")}),
                        entry({appends("execute", "vemdo")}, "vemdo", "4.1")};
        owed.entries[0].packages = {{"vantrell-fixture-core", "10.1-1", true}};
        owed.entries[1].packages = {{"vantrell-fixture-vemdo", "4.1-1", true}};
        owed.write();
        testutil::LogCapture log;
        std::thread stop([&] {
            if (!testutil::waitUntil([&] { return markerText() == "one-run\n"; }, 30)) return;
            requestTermination(SIGTERM);
            testutil::waitUntil([&] { return contains(log.text(), "Waiting for sh (pid "); }, 30);
            testutil::writeFile(release, "");
        });
        std::vector<std::string> said;
        const error stopped = raisedError([&] { OwedSetUp::settle(installed, said); });
        stop.join();
        resetTermination();
        EXPECT_EQ(stopped.text(), "Interrupted by user\n");
        EXPECT_EQ(markerText(), "one-run\none-end\n");
        EXPECT_EQ(said, (std::vector<std::string>{
                            "Setting up Tarnix 10.1, whose packages an earlier run installed but did not set up.",
                            "The set-up of Tarnix 10.1 was stopped partway: what of it ran to its end is done and is "
                            "not run again. The rest of it stays owed: the next installation or upgrade run does it "
                            "first.",
                            "The set-up of vemdo 4.1 was stopped before it was done. It stays owed: the next "
                            "installation or upgrade run does it first."}));
        const OwedSetUpRecord kept = OwedSetUpRecord::read();
        ASSERT_EQ(kept.entries.size(), 2u) << dump(kept);
        std::vector<OwedSetUpRecord::Action> left;
        for (const std::string& w : c.left) left.push_back(words.at(w));
        EXPECT_TRUE(kept.entries[0].actions == left) << dump(kept);
        EXPECT_EQ(kept.entries[0].executeFailed, c.status != 0);
        if (c.status != 0) {
            EXPECT_EQ(kept.entries[0].failedCommand, one.command);
            EXPECT_EQ(kept.entries[0].failedStatus, c.status << 8);
        }
        EXPECT_EQ(dump(OwedSetUpRecord{{kept.entries[1]}}), dump(OwedSetUpRecord{{owed.entries[1]}}));

        said.clear();
        EXPECT_EQ(OwedSetUp::settle(installed, said), c.status == 0);
        EXPECT_EQ(markerText(), "one-run\none-end\n" + c.then + "vemdo\n");
        const std::string saidOfIt =
            c.status == 0 ? "The set-up of Tarnix 10.1 is done."
                          : "The set-up of Tarnix 10.1 failed: its command \"" + shortenedCommandLine(one.command) +
                                "\" ended with exit status 3. It is not tried again: the log " + Log::fileName() +
                                " names the command, to run by hand once its cause is mended.";
        EXPECT_EQ(said, (std::vector<std::string>{
                            "Setting up Tarnix 10.1, whose packages an earlier run installed but did not set up.",
                            saidOfIt,
                            "Setting up vemdo 4.1, whose packages an earlier run installed but did not set up.",
                            "The set-up of vemdo 4.1 is done."}));
        EXPECT_FALSE(fs::exists(path)) << testutil::readFile(path);
    }
}

// A product's entries are set up oldest release first, each on its own (a newer one supersedes
// nothing); one whose package step put nothing in place leaves the record unrun, also when a
// newer release of the same package names is in place.
TEST_F(OwedSetUpRules, AProductsEntriesAreSetUpOldestReleaseFirst) {
    const testutil::InstalledDebs debs({{"vantrell-fixture-core", "10.1-1"}, {"vantrell-fixture-docs", "9.5-1"}});
    Repository& installed = const_cast<Repository&>(debs.repo);
    OwedSetUp::patchesRecorded = [](const std::string&, const Version&) { return false; };
    struct Case {
        const char* title;
        std::vector<OwedSetUpRecord::PackageVersion> newer;
        std::vector<OwedSetUpRecord::PackageVersion> older;
        std::string ran;
        std::string left;
    };
    const std::vector<Case> cases = {
        {"both in place", {{"vantrell-fixture-core", "10.1-1", true}}, {{"vantrell-fixture-core", "9.5-1", true}},
         "9.5\n10.1\n", ""},
        {"the newer one put nothing in place", {{"vantrell-fixture-web", "10.1-1", true}},
         {{"vantrell-fixture-core", "9.5-1", true}}, "9.5\n", ""},
        {"the older one put nothing in place", {{"vantrell-fixture-core", "10.1-1", true}},
         {{"vantrell-fixture-core", "10.2-1", true}}, "10.1\n", ""},
        {"the older one partly in place", {{"vantrell-fixture-core", "10.1-1", true}},
         {{"vantrell-fixture-docs", "9.5-1", true}, {"vantrell-fixture-web", "9.5-1", true}}, "10.1\n", "tarnix-9.5 "},
        // What the older one put is known only at a later version, the rest is missing: its
        // package step never put anything of its own in place.
        {"the older one's package replaced, the rest missing", {{"vantrell-fixture-core", "10.1-1", true}},
         {{"vantrell-fixture-core", "9.5-1", true}, {"vantrell-fixture-web", "9.5-1", true}}, "10.1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove(marker);
        OwedSetUpRecord owed;
        // The record names the newer one first.
        owed.entries = {entry({appends("execute", "10.1")}, "tarnix", "10.1"),
                        entry({appends("execute", "9.5")}, "tarnix", "9.5")};
        owed.entries[0].packages = c.newer;
        owed.entries[1].packages = c.older;
        owed.write();
        std::vector<std::string> said;
        OwedSetUp::settle(installed, said);
        EXPECT_EQ(markerText(), c.ran);
        std::string left;
        for (const Entry& e : OwedSetUpRecord::read().entries) left += e.id + " ";
        EXPECT_EQ(left, c.left);
    }
}

// Right after its package step a run sets up what that step completed, judged on the host's
// package database, except its own entries; of an earlier entry of its own release it runs
// only the actions its own POST actions do not run, once, whatever comes of them. What cannot
// run is not named again.
TEST_F(OwedSetUpRules, AfterThePackageStepTheRunsOwnSetUpIsLeftToItsOwnPostActions) {
    const testutil::InstalledDebs debs({{"vantrell-fixture-core", "10.1-1"}, {"vantrell-fixture-web", "10.1-1"}});
    OwedSetUp::patchesRecorded = [](const std::string&, const Version&) { return false; };
    struct Case {
        const char* title;
        std::vector<OwedSetUpRecord::Action> earlier;
        bool ok;
        std::string ran;
        std::string said;
    };
    const std::string running = "Setting up Tarnix 10.1, whose packages an earlier run installed but did not set up.\n";
    const std::vector<Case> cases = {
        {"the earlier entry's own action and the run's", {appends("execute", "a"), appends("execute", "d")}, true,
         "a\n", running + "The set-up of Tarnix 10.1 is done.\n"},
        {"its own action fails", {appends("execute", "a", 0, true), appends("execute", "d")}, false, "a\n",
         running + "The set-up of Tarnix 10.1 failed: its command \"" +
             shortenedCommandLine(appends("execute", "a", 0, true).command) +
             "\" ended with exit status 1. It is not tried again: the log LOG names the command, to run by hand once "
             "its cause is mended.\n"},
        {"only the run's actions", {appends("execute", "d")}, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove(marker);
        OwedSetUpRecord own;
        own.entries = {entry({appends("execute", "d")})};
        own.entries[0].run = "mine";
        own.entries[0].packages = {{"vantrell-fixture-web", "10.1-1", true}};
        OwedSetUpRecord owed;
        owed.entries = {entry(c.earlier), own.entries[0], entry({appends("execute", "v")}, "vemdo", "4.1")};
        owed.entries[0].packages = {{"vantrell-fixture-core", "10.1-1", true}, {"vantrell-fixture-web", "10.1-1", true}};
        owed.entries[2].packages = {{"vantrell-fixture-vemdo", "4.1-1", true}, {"vantrell-fixture-core", "10.1-1", true}};
        owed.write();
        testutil::LogCapture log(0);
        EXPECT_EQ(OwedSetUp::settleAfterPackageStep(own), c.ok);
        EXPECT_EQ(markerText(), c.ran);
        std::string said = c.said;
        if (said.find("LOG") != std::string::npos) said.replace(said.find("LOG"), 3, Log::fileName());
        EXPECT_EQ(log.text(), said);
        std::string left;
        for (const Entry& e : OwedSetUpRecord::read().entries) left += e.id + "/" + e.run + " ";
        EXPECT_EQ(left, "tarnix-10.1/mine vemdo-4.1/ ") << "the run's own entry is left to the run";
    }
}

// A release set up for a stopped run owes its patches when some are recorded as installed: the
// entry says so on disk, for whichever later run loads the release, until they are applied.
TEST_F(OwedSetUpRules, ThePatchesOfASetUpStayOwedOnDiskUntilApplied) {
    Repository nothingInstalled;
    OwedSetUp::patchesRecorded = [](const std::string& product, const Version&) { return product == "tarnix"; };
    OwedSetUpRecord owed;
    owed.entries = {entry({appends("execute", "t")}), entry({appends("execute", "v")}, "vemdo", "4.1")};
    owed.write();
    std::vector<std::string> said;
    OwedSetUp::settle(nothingInstalled, said);
    EXPECT_EQ(markerText(), "t\nv\n");
    EXPECT_TRUE(OwedSetUpRecord::patchesOwed("tarnix", Version("10.1")));
    EXPECT_FALSE(OwedSetUpRecord::patchesOwed("tarnix", Version("9.5")));
    EXPECT_FALSE(OwedSetUpRecord::patchesOwed("vemdo", Version("4.1")));
    // Set up once: a later run does not run the actions again.
    OwedSetUp::settle(nothingInstalled, said);
    EXPECT_EQ(markerText(), "t\nv\n");
    OwedSetUpRecord::patchesApplied("tarnix", Version("10.1"));
    EXPECT_FALSE(OwedSetUpRecord::patchesOwed("tarnix", Version("10.1")));
    EXPECT_FALSE(fs::exists(path));
}

// A record that cannot be read, or that another user owns, fails every reader with the way on,
// names the file, and is neither read nor written through a link nor replaced: nothing of it is
// lost. Another user's record is kept once checked, not moved aside.
TEST_F(OwedSetUpRules, ADamagedRecordNamesTheWayOnAndStaysAsItIs) {
    const std::string elsewhere = work.path() + "/elsewhere.xml";
    record({appends("execute", "x")}).write();
    const std::string good = testutil::readFile(path);
    struct Case {
        const char* title;
        std::function<void()> make;
        std::string detail;
        // What the text begins with: the damaged record's way on, or the untrusted one's.
        std::string says = unreadable;
    };
    const std::string untrusted =
        "The record of owed set-ups " + path +
        " cannot be trusted: it is not the effective user's own, or group or others can write to it, so its commands "
        "may not be those an earlier run wrote. Check its commands, then make it the user's own and writable by the "
        "user only (chown, chmod go-w) to go on: the next installation or upgrade run then does the set-up it "
        "names.\n";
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
         "Can't read " + path + ": it is not the effective user's own", untrusted},
        {"a link",
         [&] {
             testutil::writeFile(elsewhere, good);
             fs::create_symlink(elsewhere, path);
         },
         "Can't read " + path + ": " + std::strerror(ELOOP)},
    };
    Repository nothingInstalled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove_all(path);
        c.make();
        const std::string before = fs::is_regular_file(fs::symlink_status(path)) ? testutil::readFile(path) : "";
        const error read = raisedError([] { OwedSetUpRecord::read(); });
        EXPECT_EQ(read.text().compare(0, c.says.size() + c.detail.size(), c.says + c.detail), 0) << read.text();
        std::vector<std::string> said;
        EXPECT_EQ(raisedError([&] { OwedSetUp::settle(nothingInstalled, said); }).text(), read.text());
        EXPECT_EQ(raisedError([&] { OwedSetUpRecord::add(record({appends("execute", "y")})); }).text(), read.text());
        // Listings only warn.
        testutil::LogCapture log(2);
        OwedSetUp::tellIfOwed();
        EXPECT_TRUE(contains(log.text(), "Warning: " + c.says)) << log.text();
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
