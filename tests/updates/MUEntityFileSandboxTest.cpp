#include "updates/MUEntityFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/fileops.h"
#include "common/hostinfo.h"
#include "sources/FileFetcher.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

// Runs in the namespace helper: targets live under the private /opt, and /usr/sbin gets a
// throw-away overlay holding a restorecon stand-in that records its arguments.
namespace {

const std::string targetDir = "/opt/p";
const std::string restoreLog = "/tmp/restorecon.args";

// A failed ASSERT_EQ returns from this helper only: the test is marked failed, but the caller
// carries on with its next statement.
void mustMount(const char* source, const std::string& target, const char* type, unsigned long flags,
               const char* data) {
    ASSERT_EQ(0, ::mount(source, target.c_str(), type, flags, data)) << target << ": " << std::strerror(errno);
}

std::string md5Of(const std::string& path) {
    // Room for the 32 hexadecimal digits of an MD5 sum and the terminating null.
    char out[33];
    return md5File(path.c_str(), out) ? std::string(out) : std::string();
}

struct stat statOf(const std::string& path) {
    struct stat st;
    // Zeroed so that a path stat() cannot reach yields inode 0 and mode 0 instead of stack
    // contents.
    std::memset(&st, 0, sizeof st);
    ::stat(path.c_str(), &st);
    return st;
}

// Names of a directory that the replacement leaves behind ("updateXXXXXX").
std::vector<std::string> leftovers(const std::string& dir) {
    std::vector<std::string> names;
    // A name counts when it has the six letters of "update" and six more, 12 in all; "update.log"
    // with 10 is passed over. A directory that cannot be opened gives an empty list.
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::strncmp(e->d_name, "update", 6) == 0 && std::strlen(e->d_name) == 12) names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

class PatchFileEntity : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        fileops::remove_all(targetDir);
        ASSERT_TRUE(fileops::create_directory(targetDir));
        // restorecon stand-in on a private overlay of /usr/sbin ("/sbin" leads there too).
        ASSERT_EQ(0, ::mkdir("/tmp/sbin-upper", 0755));
        ASSERT_EQ(0, ::mkdir("/tmp/sbin-work", 0755));
        // Writes to /usr/sbin now land in the upper directory, and the real one below stays as it
        // was. Overlayfs wants the upper and work directories on one file system.
        mustMount("vn-sbin", "/usr/sbin", "overlay", 0,
                  "lowerdir=/usr/sbin,upperdir=/tmp/sbin-upper,workdir=/tmp/sbin-work");
        // The shell's printf repeats its format for each argument, so a line holds the argument
        // count and then the arguments, each closed by "|".
        testutil::writeFile("/usr/sbin/restorecon",
                            "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> " + restoreLog + "\necho >> " + restoreLog + "\n");
        ASSERT_EQ(0, ::chmod("/usr/sbin/restorecon", 0755));
        ASSERT_EQ(0, ::mkdir((source / "patches").c_str(), 0755));
        testutil::writeFile(source / "patches/app.conf", "new content\n");
        testutil::writeFile(source / "patches/big.bin", std::string(20000, 'b'));
    }

    // No patch.xml is ever written; the served files, such as app.conf, lie beside that address
    // under patches.
    FileFetcher fetcher() { return FileFetcher(server.url("patches/patch.xml"), downloads.path()); }

    testutil::TempDir source;
    testutil::TempDir downloads;
    // Declared after source because members are initialised in order and this one uses
    // source.path().
    testutil::HttpServer server{source.path()};
};

TEST_F(PatchFileEntity, ReplacesTheTargetWithOwnerAndMode) {
    struct Row {
        std::string target;
        std::string owner;
        std::string group;
        int mode;
    } rows[] = {
        {"/opt/p/app.conf", "daemon", "nogroup", 0640},
        {"/opt/p/setuid", "root", "root", 04755},
        {"/opt/p/sticky", "daemon", "nogroup", 01754},
        {"/opt/p/a b", "root", "root", 0644},  // reaches the restore command as one argument
    };
    const uid_t daemonUid = ::getpwnam("daemon")->pw_uid;
    const gid_t nogroupGid = ::getgrnam("nogroup")->gr_gid;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        testutil::LogCapture log;
        ::unlink(restoreLog.c_str());
        testutil::writeFile(row.target, "old content\n");
        // Taken before apply(), to tell a new file put in place from the old one rewritten.
        const ino_t oldInode = statOf(row.target).st_ino;
        FileFetcher f = fetcher();
        MUEntityFile item(&f, "app.conf", row.target, md5Of(source / "patches/app.conf"));
        item.setPermissions(row.owner, row.group, row.mode);
        item.prepare();
        item.apply();

        EXPECT_EQ("new content\n", testutil::readFile(row.target));
        struct stat st = statOf(row.target);
        // The mask keeps the setuid, setgid and sticky bits: with 0777 the row 04755 would compare
        // as 0755.
        EXPECT_EQ(row.mode, static_cast<int>(st.st_mode & 07777));
        EXPECT_EQ(row.owner == "daemon" ? daemonUid : 0u, st.st_uid);
        EXPECT_EQ(row.group == "nogroup" ? nogroupGid : 0u, st.st_gid);
        EXPECT_NE(oldInode, st.st_ino);
        EXPECT_TRUE(leftovers(targetDir).empty());
        EXPECT_NE(std::string::npos, log.text().find("Patching file " + row.target + "\n"));
        EXPECT_EQ(std::string::npos, log.text().find("ERROR: after"));
        EXPECT_EQ("1|" + row.target + "|\n", testutil::readFile(restoreLog));
    }
}

TEST_F(PatchFileEntity, AMissingTargetIsNeitherFetchedNorCreated) {
    testutil::LogCapture log;
    FileFetcher f = fetcher();
    MUEntityFile item(&f, "app.conf", "/opt/p/absent.conf", md5Of(source / "patches/app.conf"));
    item.setPermissions("root", "root", 0644);
    item.prepare();
    item.apply();
    EXPECT_NE(std::string::npos, log.text().find("MUEntityFile::apply: skip because absent\n"));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ("", item.localPath);
    EXPECT_FALSE(fileops::exists("/opt/p/absent.conf"));
    EXPECT_FALSE(fileops::exists(restoreLog));
}

TEST_F(PatchFileEntity, PrepareFailsAfterTheDownload) {
    struct Row {
        std::string owner;
        std::string group;
        std::string raised;
    } rows[] = {
        {"nosuchuser", "nogroup", "(4,2,2,2) User named 'nosuchuser' is not exists in this system.\n"},
        {"root", "nosuchgroup", "(4,2,2,2) Group named 'nosuchgroup' is not exists on this system.\n"},
        // A description without permissions for an existing file.
        {"", "", "(3,1,1,3) An internal error occured in vantrell, rev.297274 MUEntityFile, line 116.\n"},
        {"root", "", "(3,1,1,3) An internal error occured in vantrell, rev.297274 MUEntityFile, line 117.\n"},
    };
    // The target has to exist, since prepare() downloads nothing for a missing one.
    testutil::writeFile("/opt/p/app.conf", "old content\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.owner + ":" + row.group);
        // In the first row this is 0, so the check below demands a new request; later rows have it
        // above 0 and pass even when the copy in downloads is reused.
        size_t before = server.requests().size();
        FileFetcher f = fetcher();
        MUEntityFile item(&f, "app.conf", "/opt/p/app.conf", md5Of(source / "patches/app.conf"));
        item.setPermissions(row.owner, row.group, 0644);
        error e = testutil::raisedError([&] { item.prepare(); });
        EXPECT_EQ(row.raised, testutil::codesOf(e) + " " + e.text());
        // The download happened first (or found its copy with the right digest).
        EXPECT_TRUE(server.requests().size() > before || before > 0);
        EXPECT_EQ("new content\n", testutil::readFile(item.localPath));
        EXPECT_EQ("old content\n", testutil::readFile("/opt/p/app.conf"));
    }
    EXPECT_FALSE(server.requests().empty());
}

TEST_F(PatchFileEntity, AFailedReplacementLeavesTheTarget) {
    struct Row {
        std::string name;
        std::function<void()> setUp;
        std::string replacement;
        std::string raised;  // prefix of the error text
        size_t leftOver;
    } rows[] = {
        {"read-only directory",
         [] {
             // Binding the directory onto itself makes it a mount of its own, so the remount can
             // turn it read-only without touching the rest of the file system.
             mustMount(targetDir.c_str(), targetDir, nullptr, MS_BIND, nullptr);
             mustMount(nullptr, targetDir, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
         },
         "app.conf", "(4,2,2,2) Can't generate unique file name with mkstemp: Read-only file system\n", 0},
        {"full disk",
         [] {
             mustMount("vn-opt-p", targetDir, "tmpfs", 0, "size=64k");
             // The new tmpfs hides the file written before setUp(), so the target is written
             // again, and before the filler takes the remaining space.
             testutil::writeFile("/opt/p/app.conf", "old content\n");
             int fd = ::open("/opt/p/filler", O_WRONLY | O_CREAT, 0600);
             ASSERT_GE(fd, 0);
             std::string block(4096, 'x');
             // A short write still returns more than 0, so the loop ends only when a write stores
             // nothing.
             while (::write(fd, block.data(), block.size()) > 0) {
             }
             ::close(fd);
         },
         "big.bin", "(4,", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row's mount is detached by now, so this writes to the plain directory
        // underneath.
        testutil::writeFile("/opt/p/app.conf", "old content\n");
        row.setUp();
        FileFetcher f = fetcher();
        MUEntityFile item(&f, row.replacement, "/opt/p/app.conf", md5Of(source / ("patches/" + row.replacement)));
        item.setPermissions("root", "root", 0644);
        // Must succeed in both rows: the download goes to its own directory outside the target's,
        // which leaves the failure to apply().
        item.prepare();
        error e = testutil::raisedError([&] { item.apply(); });
        std::string text = testutil::codesOf(e) + " " + e.text();
        // Only as many characters as the row gives are compared: for the full disk just "(4,", the
        // start of the error codes.
        EXPECT_EQ(row.raised, text.substr(0, row.raised.size())) << text;
        EXPECT_EQ("old content\n", testutil::readFile("/opt/p/app.conf"));
        EXPECT_EQ(row.leftOver, leftovers(targetDir).size());
        ::umount2(targetDir.c_str(), MNT_DETACH);
    }
}

}  // namespace
