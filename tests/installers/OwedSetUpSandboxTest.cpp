// The record of the set-up a run owes: written whole for its owner only beside the
// installed-patches database (the effective user's home, /root in the namespace helper), read
// back, never through a link, and settled by the next install run only when that can be done.
#include "installers/OwedSetUp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/BuildManager.h"
#include "common/error.h"
#include "packages/Repository.h"
#include "packages/Version.h"
#include "sources/FileFetcher.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace owedsetuprecord {

namespace fs = std::filesystem;
using testutil::raisedError;

const std::string path = "/root/.vantrell/owed-setup.xml";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class OwedSetUpRecord : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        fs::remove_all("/root/.vantrell");
        marker = work.path() + "/marker";
    }

    // Tarnix 10.1 of the update source, with actions that append their word to the marker.
    OwedSetUp record(const std::vector<OwedSetUp::Action>& actions) const {
        OwedSetUp r;
        r.releases = {{"tarnix", "tarnix-10.1", "Tarnix 10.1", "10.1", "debian12/build.inf3"}};
        r.components = {{"base", "install"}, {"web", "upgrade"}};
        r.actions = actions;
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
    EXPECT_EQ(OwedSetUp::read(), nullptr);
    OwedSetUp written = record({appends("execute", "a & <b> \"c\" 'd'", -5), appends("commit", "e", 3)});
    written.packages = {{"vantrell-fixture-core", "1:10.1-1"}};
    written.write();

    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("/root/.vantrell")) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"owed-setup.xml"}) << "a temporary file was left";

    const std::unique_ptr<OwedSetUp> read = OwedSetUp::read();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->releases.size(), 1u);
    EXPECT_EQ(read->releases[0].product + " " + read->releases[0].id + " " + read->releases[0].name + " " +
                  read->releases[0].version + " " + read->releases[0].build,
              "tarnix tarnix-10.1 Tarnix 10.1 10.1 debian12/build.inf3");
    ASSERT_EQ(read->components.size(), 2u);
    EXPECT_EQ(read->components[1].name + " " + read->components[1].operation, "web upgrade");
    ASSERT_EQ(read->packages.size(), 1u);
    EXPECT_EQ(read->packages[0].name + " " + read->packages[0].version, "vantrell-fixture-core 1:10.1-1");
    ASSERT_EQ(read->actions.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read->actions[i].stage, written.actions[i].stage);
        EXPECT_EQ(read->actions[i].order, written.actions[i].order);
        EXPECT_EQ(read->actions[i].command, written.actions[i].command);
    }

    OwedSetUp::clear();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(OwedSetUp::read(), nullptr);
}

// A link planted where the record goes is neither read through nor written through.
TEST_F(OwedSetUpRecord, ALinkInItsPlaceIsNeitherReadNorWrittenThrough) {
    const std::string elsewhere = work.path() + "/elsewhere.xml";
    record({appends("execute", "x")}).write();
    fs::copy_file(path, elsewhere);
    fs::remove(path);
    fs::create_symlink(elsewhere, path);
    const error e = raisedError([] { OwedSetUp::read(); });
    EXPECT_TRUE(contains(e.text(), "Can't read " + path)) << e.text();

    const std::string before = testutil::readFile(elsewhere);
    record({appends("execute", "y")}).write();
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(testutil::readFile(elsewhere), before);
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
        EXPECT_EQ(record(c.actions).runActions(), c.result);
        EXPECT_EQ(markerText(), c.ran);
    }
}

// The next install run: the set-up is done and cleared only when its release is still offered
// and its packages are installed; otherwise the record stays, and a release that left the
// catalogue is named at level 0.
TEST_F(OwedSetUpRecord, TheNextRunDoesOnlyWhatCanBeDone) {
    testutil::TempDir target;
    FileFetcher fetcher(testutil::updateSource() + "/", target.path());
    fetcher.quiet = true;
    BuildManager catalogue(&fetcher, "");
    Repository nothingInstalled;

    struct Case {
        const char* title;
        std::string release;
        std::vector<OwedSetUp::PackageVersion> packages;
        bool done;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"no longer offered", "tarnix-7.0", {}, false,
         "The set-up of Tarnix 10.1 that an earlier run left undone cannot be run: the release is no longer in the "
         "catalogue."},
        {"packages not installed", "tarnix-10.1", {{"vantrell-fixture-core", "10.1-1"}}, false, ""},
        {"offered, installed", "tarnix-10.1", {}, true,
         "Setting up Tarnix 10.1, whose packages an earlier run installed but did not set up."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove(marker);
        OwedSetUp owed = record({appends("execute", "done")});
        owed.releases[0].id = c.release;
        owed.packages = c.packages;
        owed.write();
        testutil::LogCapture log(2);
        OwedSetUp::settle(catalogue, nothingInstalled);
        EXPECT_EQ(markerText(), c.done ? "done\n" : "");
        EXPECT_EQ(fs::exists(path), !c.done);
        // Only a release set up here has its patches owed.
        EXPECT_EQ(OwedSetUp::patchesOwed("tarnix", Version("10.1")), c.done);
        if (!c.line.empty()) {
            EXPECT_TRUE(contains(log.text(), c.line + "\n")) << log.text();
        }
    }

    // Failing actions fail the run as they would in their place, and are not owed any more.
    record({appends("execute", "broken", 0, true)}).write();
    const error e = raisedError([&] { OwedSetUp::settle(catalogue, nothingInstalled); });
    EXPECT_EQ(e.text(), "An error occurred during performing of installation POST actions (see log for details).\n");
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace owedsetuprecord
