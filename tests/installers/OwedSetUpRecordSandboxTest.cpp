// The file of the record of owed set-ups: every byte of every field read back as written, the
// records of earlier versions still read, and only a file that no one but the effective user
// (root in the namespace helper) could have written is trusted: root runs its commands.
#include "installers/OwedSetUpRecord.h"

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

#include "common/error.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/OwedSetUpEntries.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace owedsetupfiletest {

namespace fs = std::filesystem;
using testutil::raisedError;
using Entry = OwedSetUpRecord::Entry;

const std::string dir = "/root/.vantrell";
const std::string path = dir + "/owed-setup.xml";

Entry anEntry() {
    Entry e;
    e.product = "tarnix";
    e.id = "tarnix-10.1";
    e.name = "Tarnix 10.1";
    e.version = "10.1";
    e.build = "debian12/build.inf3";
    e.run = "abcdefghijkl";
    e.components = {{"base", "install"}, {"web", "upgrade"}};
    e.packages = {{"vantrell-fixture-core", "10.1-1", true}};
    e.actions = {{"execute", 0, "echo x"}, {"rollback", -7, "echo y"}};
    return e;
}

class OwedSetUpRecordTest : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        fs::remove_all(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        testutil::EnglishTest::TearDown();
    }

    testutil::TempDir work;
};

// Whatever bytes a description hands on (a legacy encoding's, control characters, markup), in
// whichever field, the record reads back what was written: ids and versions are matched byte for
// byte and commands run as they stand.
TEST_F(OwedSetUpRecordTest, EveryByteOfEveryFieldIsReadBackAsItWasWritten) {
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
        for (int field = 0; field < 12; ++field) {
            SCOPED_TRACE(std::string(v.first) + " in field " + std::to_string(field));
            std::vector<Entry> written = {anEntry()};
            Entry& e = written[0];
            std::string* fields[] = {&e.product,
                                     &e.id,
                                     &e.name,
                                     &e.version,
                                     &e.build,
                                     &e.run,
                                     &e.components[0].name,
                                     &e.components[1].operation,
                                     &e.packages[0].name,
                                     &e.packages[0].version,
                                     &e.actions[0].stage,
                                     &e.actions[1].command};
            *fields[field] = v.second;
            OwedSetUpRecord{written}.writeAt(path);
            EXPECT_EQ(testutil::owedSetUpEntries(OwedSetUpRecord::readAt(path).entries), testutil::owedSetUpEntries(written));
        }
}

// A stop in the web wizard leaves what is owed to the installation the administrator starts
// there: every entry that still owes its set-up is marked so, the owed patches are not, every
// other field stays as it was, and the mark reads back; marking again writes nothing.
TEST_F(OwedSetUpRecordTest, TheEntriesLeftToTheNextInstallationReadBackSo) {
    Entry patches = anEntry();
    patches.id = "tarnix-10.0";
    patches.patchesOnly = true;
    patches.actions.clear();
    Entry failed = anEntry();
    failed.product = "slowfix";
    failed.executeFailed = true;
    failed.failedCommand = "echo x";
    failed.failedStatus = 256;
    OwedSetUpRecord{{anEntry(), patches, failed}}.write();
    OwedSetUpRecord::leaveToInstallation();
    std::vector<Entry> marked = {anEntry(), patches, failed};
    marked[0].waitsForInstallation = true;
    marked[2].waitsForInstallation = true;
    EXPECT_EQ(testutil::owedSetUpEntries(OwedSetUpRecord::read().entries), testutil::owedSetUpEntries(marked));
    EXPECT_NE(testutil::readFile(path).find(" waits=\"installation\""), std::string::npos) << testutil::readFile(path);

    // Nothing changes: the file stays as it is (a write renames a new one over it).
    struct stat before, after;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    OwedSetUpRecord::leaveToInstallation();
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(testutil::owedSetUpEntries(OwedSetUpRecord::read().entries), testutil::owedSetUpEntries(marked));

    // Once its set-up has run, the release's owed patches do not wait.
    OwedSetUpRecord::takeOut(marked[0], true);
    EXPECT_EQ(testutil::owedSetUpEntries(OwedSetUpRecord::read().entries),
              testutil::owedSetUpEntries({patches, marked[2],
                                          [] {
                                              Entry e = anEntry();
                                              e.patchesOnly = true;
                                              e.actions.clear();
                                              return e;
                                          }()}));
    // No record: nothing is written.
    fs::remove_all(dir);
    OwedSetUpRecord::leaveToInstallation();
    EXPECT_FALSE(fs::exists(dir));
}

// Records of the two earlier versions: one run's releases, components, packages and actions
// side by side, declared UTF-8 even where a legacy description gave other bytes; and one entry
// per release without the run that wrote it. Both still read.
TEST_F(OwedSetUpRecordTest, TheRecordsOfEarlierVersionsStillRead) {
    struct Case {
        const char* title;
        std::string text;
        std::string read;
    };
    const std::vector<Case> cases = {
        {"one run, flat",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
         "<owed-setup>\n"
         "    <release product=\"tarnix\" id=\"tarnix-10.1\" name=\"Caf\xE9 10.1\" version=\"10.1\" "
         "build=\"debian12/build.inf3\" />\n"
         "    <component name=\"base\" operation=\"install\" />\n"
         "    <package name=\"vantrell-fixture-core\" version=\"10.1-1\" />\n"
         "    <action stage=\"execute\" sequence-order=\"-3\" exec-cmd=\"echo one\" />\n"
         "    <action stage=\"commit\" sequence-order=\"0\" exec-cmd=\"echo two\" />\n"
         "</owed-setup>\n",
         "release [tarnix][tarnix-10.1][Caf\xE9 10.1][10.1][debian12/build.inf3][]\n"
         " component [base][install]\n"
         " package [vantrell-fixture-core][10.1-1]\n"
         " action [execute][-3][echo one]\n"
         " action [commit][0][echo two]\n"},
        {"one entry per release",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
         "<owed-setup>\n"
         "    <release product=\"slowfix\" id=\"slowfix-1.0\" name=\"Slow fixture 1.0\" version=\"1.0\" "
         "build=\"debian12/build.inf3\">\n"
         "        <component name=\"base\" operation=\"install\" />\n"
         "        <package name=\"vantrell-fixture-slow\" version=\"1.0-1\" />\n"
         "        <package name=\"vantrell-fixture-slowlib\" version=\"1.0-1\" put=\"no\" />\n"
         "        <action stage=\"execute\" sequence-order=\"0\" exec-cmd=\"echo post\" />\n"
         "    </release>\n"
         "    <release product=\"tarnix\" id=\"tarnix-10.1\" name=\"Tarnix 10.1\" version=\"10.1\" "
         "build=\"debian12/build.inf3\" owed=\"patches\">\n"
         "        <component name=\"base\" operation=\"upgrade\" />\n"
         "    </release>\n"
         "</owed-setup>\n",
         "release [slowfix][slowfix-1.0][Slow fixture 1.0][1.0][debian12/build.inf3][]\n"
         " component [base][install]\n"
         " package [vantrell-fixture-slow][1.0-1]\n"
         " package [vantrell-fixture-slowlib][1.0-1] found\n"
         " action [execute][0][echo post]\n"
         "release [tarnix][tarnix-10.1][Tarnix 10.1][10.1][debian12/build.inf3][] patches\n"
         " component [base][upgrade]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove_all(dir);
        fs::create_directory(dir);
        ::chmod(dir.c_str(), 0700);
        testutil::writeFile(path, c.text);
        ::chmod(path.c_str(), 0600);
        EXPECT_EQ(testutil::owedSetUpEntries(OwedSetUpRecord::readAt(path).entries), c.read);
    }
}

// Root runs the commands of the record: a record that anyone but the effective user could have
// written (another user's, one that group or others can write to, whatever a link or a FIFO at
// its name leads to), or that lies in a directory (through a link, if it is one) that is not the
// user's own or that group or others can write to, is refused with the way on and left as it
// is, unread; nothing is written there either. The user's own file in the user's own directory
// is read, also through a link to that directory.
TEST_F(OwedSetUpRecordTest, OnlyARecordNoOneElseCouldHaveWrittenIsTrusted) {
    const std::string elsewhere = work.path() + "/elsewhere";
    std::vector<Entry> entries = {anEntry()};
    const std::string damaged = "The record of owed set-ups " + path +
                                " cannot be read. Move the file aside to go on: what can be read of it names the "
                                "releases whose set-up an earlier run left undone and the commands that do it, which "
                                "are then yours to check and run.\nCan't read " +
                                path + ": ";
    const std::string untrusted =
        "The record of owed set-ups in the directory " + dir +
        " cannot be trusted: the directory is not the effective user's own, or group or others can write to it, so "
        "the commands in the record may not be those an earlier run wrote. Check the record, then make the directory "
        "the user's own and writable by the user only (chown, chmod go-w) to go on.\nCan't read " +
        path + ": the directory " + dir;
    const std::string notTheUsers = " is not the effective user's own, or group or others can write to it";
    // The record's own mode: the way on keeps it once its commands are checked.
    const std::string recordUntrusted =
        "The record of owed set-ups " + path +
        " cannot be trusted: it is not the effective user's own, or group or others can write to it, so its commands "
        "may not be those an earlier run wrote. Check its commands, then make it the user's own and writable by the "
        "user only (chown, chmod go-w) to go on: the next installation or upgrade run then does the set-up it "
        "names.\nCan't read " +
        path + ": ";
    // A directory of that mode and owner at `at`.
    auto directory = [](const std::string& at, mode_t mode, uid_t owner) {
        fs::create_directory(at);
        ASSERT_EQ(::chmod(at.c_str(), mode), 0);
        ASSERT_EQ(::chown(at.c_str(), owner, owner), 0);
    };
    // Both ends of a FIFO at the record's name: never without a writer, so a reader would get
    // what it holds.
    int fifo = -1;
    std::string planted;
    struct Case {
        const char* title;
        std::function<void()> make;
        // Empty: trusted.
        std::string refusal;
        // Run once the record is written and given its mode.
        std::function<void()> placeRecord = nullptr;
    };
    const std::vector<Case> cases = {
        {"the user's own", [&] { directory(dir, 0700, 0); }, ""},
        {"a directory others read", [&] { directory(dir, 0755, 0); }, ""},
        {"a file others read", [&] { directory(dir, 0700, 0); }, ""},
        {"through a link to a directory of the user's own",
         [&] {
             directory(elsewhere, 0700, 0);
             fs::create_directory_symlink(elsewhere, dir);
         },
         ""},
        {"a file the group can write to", [&] { directory(dir, 0700, 0); },
         recordUntrusted + "group or others can write to it"},
        {"a file others can write to", [&] { directory(dir, 0700, 0); },
         recordUntrusted + "group or others can write to it"},
        {"a directory the group can write to", [&] { directory(dir, 0770, 0); }, untrusted + notTheUsers},
        {"a directory others can write to", [&] { directory(dir, 0703, 0); }, untrusted + notTheUsers},
        {"a sticky directory everyone can write to", [&] { directory(dir, 01777, 0); }, untrusted + notTheUsers},
        {"another user's directory", [&] { directory(dir, 0700, 4242); }, untrusted + notTheUsers},
        {"through a link to another user's directory",
         [&] {
             directory(elsewhere, 0700, 4242);
             fs::create_directory_symlink(elsewhere, dir);
         },
         untrusted + " (a link to " + elsewhere + ")" + notTheUsers},
        {"through a link to a directory others can write to",
         [&] {
             directory(elsewhere, 0777, 0);
             fs::create_directory_symlink(elsewhere, dir);
         },
         untrusted + " (a link to " + elsewhere + ")" + notTheUsers},
        {"a link to a record of the user's own", [&] { directory(dir, 0700, 0); }, damaged + std::strerror(ELOOP),
         [&] {
             fs::rename(path, dir + "/kept.xml");
             fs::create_symlink("kept.xml", path);
         }},
        {"a FIFO holding a record", [&] { directory(dir, 0700, 0); }, damaged + "not a regular file of this user",
         [&] {
             planted = testutil::readFile(path);
             fs::remove(path);
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
             fifo = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
             ASSERT_GE(fifo, 0);
             ASSERT_EQ(::write(fifo, planted.data(), planted.size()), static_cast<ssize_t>(planted.size()));
         }},
        {"another user's record", [&] { directory(dir, 0700, 0); }, recordUntrusted + "it is not the effective user's own",
         [&] { ASSERT_EQ(::chown(path.c_str(), 4242, 4242), 0); }},
    };
    const std::vector<mode_t> fileModes = {0600, 0600, 0644, 0600, 0620, 0602, 0600,
                                           0600, 0600, 0600, 0600, 0600, 0600, 0600, 0600};
    ASSERT_EQ(fileModes.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.title);
        if (fifo >= 0) ::close(fifo);
        fifo = -1;
        fs::remove_all(dir);
        fs::remove_all(elsewhere);
        c.make();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // Written as the user's own, then given the case's mode.
        testutil::writeFile(path, "<?xml version=\"1.0\"?>\n<owed-setup><release product=\"tarnix\" id=\"tarnix-10.1\">"
                                  "<action stage=\"execute\" sequence-order=\"0\" exec-cmd=\"echo planted\"/>"
                                  "</release></owed-setup>\n");
        ASSERT_EQ(::chmod(path.c_str(), fileModes[i]), 0);
        if (c.placeRecord) c.placeRecord();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // What a refusal leaves: the FIFO's bytes are read here only after it.
        auto standing = [&] {
            std::string held;
            char chunk[4096];
            for (ssize_t n; fifo >= 0 && (n = ::read(fifo, chunk, sizeof chunk)) > 0;)
                held.append(chunk, static_cast<size_t>(n));
            if (fifo >= 0) return held;
            std::error_code notALink;
            return fs::read_symlink(path, notALink).string() + "\n" + testutil::readFile(path);
        };
        const std::string before = fifo < 0 ? standing() : planted;
        if (c.refusal.empty()) {
            std::vector<Entry> read;
            EXPECT_NO_THROW(read = OwedSetUpRecord::readAt(path).entries);
            EXPECT_EQ(read.size(), 1u);
            continue;
        }
        const error refused = raisedError([&] { OwedSetUpRecord::readAt(path); });
        EXPECT_EQ(refused.text().compare(0, c.refusal.size(), c.refusal), 0) << refused.text();
        EXPECT_EQ(testutil::codesOf(refused), "(4,1,1,2)");
        EXPECT_EQ(raisedError([] { OwedSetUpRecord::read(); }).text(), refused.text());
        EXPECT_EQ(standing(), before);
    }
    if (fifo >= 0) ::close(fifo);
    // Nothing is written into a directory that others could change. With no record in it, the
    // directory alone is named: there is no record to check or to read.
    const std::string unsafe =
        "The directory " + dir +
        ", where the record of owed set-ups is kept, cannot be trusted: it is not the effective user's own, or group "
        "or others can write to it, so a record written there could be changed before its commands run. It holds no "
        "record yet. Make the directory the user's own and writable by the user only (chown, chmod go-w) to go "
        "on.\nThe directory " +
        dir + notTheUsers + "\n";
    for (mode_t mode : {0777, 0770}) {
        SCOPED_TRACE(mode);
        fs::remove_all(dir);
        directory(dir, mode, 0);
        EXPECT_EQ(raisedError([&] { OwedSetUpRecord{entries}.writeAt(path); }).text(), unsafe);
        EXPECT_EQ(raisedError([&] { OwedSetUpRecord::readAt(path); }).text(), unsafe);
        EXPECT_FALSE(fs::exists(path));
    }
}

}  // namespace owedsetupfiletest
