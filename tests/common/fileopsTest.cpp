/*
 * Runs the fileops functions on real files in temporary directories and compares results, file
 * modes, error texts and codes, and trace output with exact expectations. Related cases sit in
 * small tables that a loop walks, naming the case when it fails. Failing calls go through
 * raisedError, which hands back the raised error as a value to inspect. The fileopsTest fixture
 * resets the messages and sets the umask first, since the expected texts and modes rest on both.
 * HomeDirTest instead starts a separate program and compares the trace it writes to its error
 * stream.
 */
#include "common/fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <functional>
#include <typeinfo>

#include "common/Messages.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace fs = boost::filesystem;
using testutil::raisedError;
using testutil::readFile;
using testutil::writeFile;

namespace {

// gtest builds a new fixture object per test, so files left in `tmp` by one test are never seen by
// the next.
class fileopsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Messages::resetForTest();
        // The modes expected below follow from this mask: 0666 without 022 is 0644 for files, 0777
        // without 022 is 0755 for directories. umask() returns the previous mask, which is kept
        // for TearDown.
        oldMask = ::umask(022);
    }
    // The mask belongs to the whole process, so without this it would carry over into tests that
    // run later in the same one.
    void TearDown() override { ::umask(oldMask); }
    testutil::TempDir tmp;
    mode_t oldMask = 0;
};

// Runs `f` with the working directory in `dir`, for relative paths.
template <class F>
void inDirectory(const std::string& dir, F f) {
    // The working directory is process-wide too. It is read before the change, and the way back is
    // the last statement, so `f` has to return normally.
    std::string old = fs::current_path().string();
    fs::current_path(dir);
    f();
    fs::current_path(old);
}

// Uses lstat, so a link is described itself and not its target. The result still holds the file
// type bits; callers mask with 07777 to compare permissions alone.
mode_t modeOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

// These functions work on text alone, so none of the paths has to exist. The split is at the last
// slash, which belongs to neither half: "/etc/" gives "/etc" and an empty name.
TEST_F(fileopsTest, PathStrings) {
    struct Case {
        const char* in;
        const char* dir;
        const char* base;
    } cases[] = {
        {"/etc", "", "etc"},  // the root is not a parent here
        {"/etc/", "/etc", ""},
        {"file", "", "file"},
        {"", "", ""},
        {"/", "", ""},
        {"a/b/c.txt", "a/b", "c.txt"},
        {"http://host/dir/f", "http://host/dir", "f"},
    };
    // dirname and parent_path must agree, and so must basename and filename, so one expected value
    // serves both of a pair.
    for (const Case& c : cases) {
        EXPECT_EQ(fileops::dirname(c.in), c.dir) << c.in;
        EXPECT_EQ(fileops::parent_path(c.in), c.dir) << c.in;
        EXPECT_EQ(fileops::basename(c.in), c.base) << c.in;
        EXPECT_EQ(fileops::filename(c.in), c.base) << c.in;
    }

    // Stripping removes the whole run at the end, while ensuring adds one character only if the
    // last is not already it: "name///" strips to "name" but is left alone by ensure. Doubled
    // slashes inside a path stay, and an empty string becomes "/".
    struct Trail {
        const char* in;
        const char* stripped;
        const char* ensured;
    } trails[] = {
        {"///", "", "///"},
        {"", "", "/"},
        {"name///", "name", "name///"},
        {"/a/b", "/a/b", "/a/b/"},
        {"/a//b/", "/a//b", "/a//b/"},
    };
    for (const Trail& t : trails) {
        std::string s = t.in;
        fileops::strip_trailing(s, '/');
        EXPECT_EQ(s, t.stripped) << t.in;
        // Both functions edit the string in place, so the input is loaded again before the second
        // one.
        s = t.in;
        fileops::ensure_trailing(s, '/');
        EXPECT_EQ(s, t.ensured) << t.in;
    }
}

TEST_F(fileopsTest, ExistsLeavesUrlsAloneAndTracesItsVerdict) {
    testutil::LogCapture log;
    // Local directories that a URL text would reach if it were looked up as a path.
    fs::create_directories(tmp / "http:/host");
    fs::create_directories(tmp / "ftp:/host");
    fs::create_directories(tmp / "x/http:/host");
    inDirectory(tmp.path(), [] {
        EXPECT_FALSE(fileops::exists("http://host"));
        EXPECT_FALSE(fileops::exists("ftp://host"));
        // only a prefix counts as a URL
        EXPECT_TRUE(fileops::exists("x/http://host"));
    });
    EXPECT_FALSE(fileops::exists(tmp / "missing"));
    // One line for each exists() call, in call order. The directories were made with boost
    // directly, which leaves no trace here.
    EXPECT_EQ(log.text(),
              "fileops::exists: http://hostno (not local)\n"
              "fileops::exists: ftp://hostno (not local)\n"
              "fileops::exists: x/http://host - yes\n"
              "fileops::exists: " + tmp / "missing" + " - no\n");
}

TEST_F(fileopsTest, KindQueries) {
    writeFile(tmp / "f", "12345");
    // A symlink may be made before its target, so the order of these lines does not matter. The
    // queries follow links: this one counts as a directory, while the dangling one is neither a
    // file nor a directory.
    fs::create_symlink(tmp / "d", tmp / "link-to-dir");
    fs::create_directory(tmp / "d");
    fs::create_symlink(tmp / "nowhere", tmp / "dangling");
    struct Case {
        const char* name;
        bool file, dir;
    } cases[] = {
        {"f", true, false}, {"d", false, true}, {"link-to-dir", false, true},
        {"missing", false, false}, {"dangling", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileops::is_file(tmp / c.name), c.file) << c.name;
        EXPECT_EQ(fileops::is_directory(tmp / c.name), c.dir) << c.name;
    }
    // Names the system cannot look up are absent, as for exists().
    for (const std::string& name : {std::string(300, 'a'), std::string("f/below-a-file")}) {
        // The 300-character name is over the usual limit of 255, and the other name goes through a
        // regular file. Both make the lookup itself fail, which must come out as false and not as
        // an exception.
        EXPECT_FALSE(fileops::is_file(tmp / name)) << name;
        EXPECT_FALSE(fileops::is_directory(tmp / name)) << name;
    }
}

// Failures of the file-system library end in the module's own keyed errors, never in the
// library's exception.
TEST_F(fileopsTest, LibraryFailuresBecomeKeyedErrors) {
    writeFile(tmp / "f", "x");
    // The entry inside makes "full" impossible to remove as a single directory. A missing path
    // would not do for this case, because remove() accepts it silently.
    fs::create_directories(tmp / "full/x");
    // Longer than the usual 255-character limit for one name, so the system reports an error that
    // is different from "no such file".
    const std::string tooLong = tmp / std::string(300, 'a');
    const std::string missing = tmp / "missing";
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string text;
    } cases[] = {
        {"size of a missing file", [&] { fileops::file_size(missing); },
         "Failed to open the file " + missing + ": No such file or directory.\n"},
        {"size of a name too long", [&] { fileops::file_size(tooLong); },
         "Failed to open the file " + tooLong + ": File name too long.\n"},
        {"time of a missing file", [&] { fileops::last_write_time(missing); },
         "Failed to open the file " + missing + ": No such file or directory.\n"},
        {"remove a full directory", [&] { fileops::remove(tmp / "full"); },
         "Unable to delete the directory " + tmp / "full" + ": Directory not empty\n"},
        {"remove a tree of a name too long", [&] { fileops::remove_all(tooLong); },
         "Unable to delete the directory " + tooLong + ": File name too long\n"},
        {"rename a missing file", [&] { fileops::rename(missing, tmp / "to"); },
         "Unable to rename the file " + missing + " to " + tmp / "to" + ": No such file or directory\n"},
        {"rename to a name too long", [&] { fileops::rename(tmp / "f", tooLong); },
         "Unable to rename the file " + tmp / "f" + " to " + tooLong + ": File name too long\n"},
    };
    for (const Case& c : cases) {
        // An exception that gets past raisedError is reported with its real type and the case
        // name, and the loop goes on to the remaining cases.
        try {
            const error e = raisedError(c.call);
            EXPECT_EQ(e.text(), c.text) << c.name;
            EXPECT_EQ(testutil::codesOf(e), "(4,1,1,2)") << c.name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.name << ": " << typeid(e).name() << " " << e.what();
        }
    }
    // A failed call must leave its operands as they were: the directory keeps its entry, and the
    // file is neither moved nor changed.
    EXPECT_TRUE(fs::exists(tmp / "full/x"));
    EXPECT_EQ(readFile(tmp / "f"), "x");
}

TEST_F(fileopsTest, FileSizeHasSixtyFourBits) {
    // Sparse: 5 GiB + 3 bytes of size without the blocks.
    const uint64_t size = (5ull << 30) + 3;
    int fd = ::open((tmp / "big").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // Extending a file with ftruncate sets its size without writing any data, so the test needs
    // hardly any disk space.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
    // The size is 5368709123. Cut to 32 bits it would be 1073741827, so a narrow type anywhere on
    // the way would show.
    EXPECT_EQ(fileops::file_size(tmp / "big"), size);
}

TEST_F(fileopsTest, CreateDirectoryMakesMissingLevels) {
    // An empty path counts as success and returns true, whereas a directory that is already there
    // returns false. Neither raises an error, so false must not be read as a failure.
    EXPECT_TRUE(fileops::create_directory(""));
    EXPECT_FALSE(fileops::create_directory(tmp.path()));

    fs::create_directory(tmp / "a");
    // Only "a" exists, so both "b" and "c" have to be made in one call.
    EXPECT_TRUE(fileops::create_directory(tmp / "a/b/c"));
    EXPECT_TRUE(fs::is_directory(tmp / "a/b/c"));
    EXPECT_EQ(modeOf(tmp / "a/b") & 07777, 0755u);
    EXPECT_EQ(modeOf(tmp / "a/b/c") & 07777, 0755u);
    EXPECT_FALSE(fileops::create_directory(tmp / "a/b/c"));

    inDirectory(tmp.path(), [&] {
        // A relative path starts at the working directory, and its trailing slash must not be
        // taken for one more, nameless level.
        EXPECT_TRUE(fileops::create_directory("rel/x/"));
        EXPECT_TRUE(fileops::create_directory("rel2/y"));
    });
    EXPECT_TRUE(fs::is_directory(tmp / "rel/x"));
    EXPECT_TRUE(fs::is_directory(tmp / "rel2/y"));

    // A link to a directory is a directory to walk through.
    fs::create_symlink(tmp / "a", tmp / "via");
    EXPECT_TRUE(fileops::create_directory(tmp / "via/new"));
    EXPECT_TRUE(fs::is_directory(tmp / "a/new"));
}

TEST_F(fileopsTest, CreateDirectoryWithAModeGivesItOnlyToTheLastLevel) {
    const mode_t before = ::umask(022);
    // Only "private" gets 0700. The missing parents "p" and "q" get the ordinary 0755 that the
    // umask leaves.
    EXPECT_TRUE(fileops::create_directory(tmp / "p/q/private", 0700));
    // With the trailing slash, "slash" is still the last level and must get 0700. Taking the empty
    // name after the slash as the last level would leave it at 0755.
    EXPECT_TRUE(fileops::create_directory(tmp / "p/slash/", 0700));
    // The mask can be read only by setting it, so this one call both restores the old mask and
    // returns the value that create_directory left behind.
    const mode_t after = ::umask(before);
    EXPECT_EQ(after, 022u) << "the umask is never changed";
    EXPECT_EQ(modeOf(tmp / "p") & 07777, 0755u);
    EXPECT_EQ(modeOf(tmp / "p/q") & 07777, 0755u);
    EXPECT_EQ(modeOf(tmp / "p/q/private") & 07777, 0700u);
    EXPECT_EQ(modeOf(tmp / "p/slash") & 07777, 0700u);
    // An existing directory keeps its mode.
    fs::create_directory(tmp / "open");
    // Changing permissions is not subject to the umask, so the group write bit stays. That makes
    // 0775 differ from both the default 0755 and the 0700 asked for next.
    fs::permissions(tmp / "open", fs::perms(0775));
    EXPECT_FALSE(fileops::create_directory(tmp / "open", 0700));
    EXPECT_EQ(modeOf(tmp / "open") & 07777, 0775u);
}

TEST_F(fileopsTest, CreateDirectoryThroughAFileLogsAndRaises) {
    testutil::LogCapture log(1);
    fs::create_directory(tmp / "T");
    writeFile(tmp / "T/a", "plain file");
    const std::string path = tmp / "T/a/b/c";
    error e = raisedError([&] { fileops::create_directory(path); });
    // The raised error names the whole path that was asked for, while the log line also names the
    // level at which creation stopped, here "T/a".
    EXPECT_EQ(e.text(), "Failed to create the directory " + path + ": File exists\n");
    EXPECT_EQ(testutil::codesOf(e), "(4,1,1,2)");
    EXPECT_EQ(log.text(), "Can't create directory " + path + ": error in create " + tmp / "T/a" +
                              ": File exists\n");
    EXPECT_FALSE(fs::exists(tmp / "T/a/b"));
}

TEST_F(fileopsTest, RemoveAndRemoveAll) {
    writeFile(tmp / "f", "x");
    fs::create_symlink(tmp / "nowhere", tmp / "dangling");
    fs::create_symlink(tmp / "f2", tmp / "link");
    writeFile(tmp / "f2", "kept");

    fileops::remove(tmp / "missing");  // nothing to do, nothing raised
    fileops::remove(tmp / "f");
    // symlink_status looks at the name itself. A plain exists() follows links and would report a
    // dangling link as gone while it is still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "f")));
    // A dangling link does not exist for remove(), so it stays.
    fileops::remove(tmp / "dangling");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(tmp / "dangling")));
    // A link is removed itself, never what it points to.
    fileops::remove(tmp / "link");
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "link")));
    EXPECT_EQ(readFile(tmp / "f2"), "kept");

    fs::create_directories(tmp / "tree/sub");
    writeFile(tmp / "tree/sub/1", "");
    writeFile(tmp / "tree/2", "");
    // The count includes the top directory: "tree", "sub", "sub/1" and "2" make 4. A second call
    // finds nothing and returns 0 without an error.
    EXPECT_EQ(fileops::remove_all(tmp / "tree"), 4u);
    EXPECT_EQ(fileops::remove_all(tmp / "tree"), 0u);
    // Unlike remove(), remove_all() does take away a dangling link, and counts it as one entry.
    EXPECT_EQ(fileops::remove_all(tmp / "dangling"), 1u);

}

TEST_F(fileopsTest, RenameTraces) {
    testutil::LogCapture log;
    writeFile(tmp / "from", "data");
    fileops::rename(tmp / "from", tmp / "to");
    EXPECT_EQ(readFile(tmp / "to"), "data");
    // A successful rename leaves this single line, with no existence check traced before it.
    EXPECT_EQ(log.text(), "fileops::rename(" + tmp / "from" + ", " + tmp / "to" + ")\n");
}

TEST_F(fileopsTest, CopyFileReplacesTheTarget) {
    testutil::LogCapture log;
    std::string content(10000, '\0');
    // As 7 is odd, the low byte of i * 7 runs through all 256 values before it repeats. Zero bytes
    // and newlines are thus in the data, and a copy that treats it as text would differ.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    writeFile(tmp / "src", content);
    writeFile(tmp / "dst", std::string(20000, 'x'));  // longer than the new content
    ::chmod((tmp / "dst").c_str(), 0600);

    fileops::copy_file(tmp / "src", tmp / "dst");
    EXPECT_EQ(readFile(tmp / "dst"), content);
    // a new file, with the usual mode under the umask
    EXPECT_EQ(modeOf(tmp / "dst") & 07777, 0644u);
    std::string src = tmp / "src", dst = tmp / "dst";
    // The trace fixes the order: the source is checked before the old target is removed, and the
    // target is looked up again afterwards and found gone.
    EXPECT_EQ(log.text(), "fileops::copy_file(" + src + ", " + dst + ")\n"
                          "fileops::exists: " + src + " - yes\n"
                          "fileops::remove(" + dst + ")\n"
                          "fileops::exists: " + dst + " - yes\n"
                          "fileops::exists: " + dst + " - no\n");
}

TEST_F(fileopsTest, CopyFileNeverWritesThroughALink) {
    writeFile(tmp / "src", "new content");
    writeFile(tmp / "victim", "precious");
    fs::create_symlink(tmp / "victim", tmp / "live-link");
    fs::create_symlink(tmp / "would-be-created", tmp / "dangling-link");

    // remove() leaves a dangling link in place, so here the replacement rests on the final rename,
    // which acts on the link's own name and not on what it points to.
    fileops::copy_file(tmp / "src", tmp / "dangling-link");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tmp / "dangling-link")));
    EXPECT_EQ(readFile(tmp / "dangling-link"), "new content");
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "would-be-created")));

    // A live link does exist for remove(), so the link itself is taken away first, and "victim"
    // must keep its bytes.
    fileops::copy_file(tmp / "src", tmp / "live-link");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tmp / "live-link")));
    EXPECT_EQ(readFile(tmp / "live-link"), "new content");
    EXPECT_EQ(readFile(tmp / "victim"), "precious");
}

TEST_F(fileopsTest, CopyFileFailures) {
    fs::create_directory(tmp / "dir");
    writeFile(tmp / "src", "x");
    // A source that is missing or a directory gives the codes (4,1,1,2), while a failed read or a
    // failed open for writing gives (4,2,1,2).
    struct Case {
        std::string from, to, text, codes;
    } cases[] = {
        {tmp / "missing", tmp / "t1",
         "Unable to copy the file " + tmp / "missing" + " because there is no such a file.\n", "(4,1,1,2)"},
        {tmp / "dir", tmp / "t2",
         "Cannot copy the file " + tmp / "dir" + " because there is a directory " + tmp / "t2" +
             ", but not the file.\n",
         "(4,1,1,2)"},
        // reading the start of a process's memory fails although the file opens
        {"/proc/self/mem", tmp / "t3", "Failed to read the file /proc/self/mem: Input/output error.\n",
         "(4,2,1,2)"},
        {tmp / "src", tmp / "no-such-dir/t4",
         "Failed to open the file " + tmp / "no-such-dir/t4" + " for writing: No such file or directory.\n",
         "(4,2,1,2)"},
    };
    for (const Case& c : cases) {
        error e = raisedError([&] { fileops::copy_file(c.from, c.to); });
        // The text names the target the caller asked for, although the bytes go first to a
        // temporary file beside it.
        EXPECT_EQ(e.text(), c.text) << c.from;
        EXPECT_EQ(testutil::codesOf(e), c.codes) << c.from;
    }
}

// Whatever another user planted at a fixed name goes without being opened or walked, or the
// creation fails: a tree is never descended into, so no file elsewhere can be reached.
TEST_F(fileopsTest, PrivateFileReplacesWhatWasPlantedButNoTree) {
    fs::create_directories(tmp / "outside/dir");
    writeFile(tmp / "outside/file", "precious");
    writeFile(tmp / "outside/dir/inner", "inner");
    // Names, kinds, inodes, sizes, times and bytes below "outside".
    auto outsideState = [&] {
        // The output is sorted because find promises no order. Link counts are not printed:
        // removing the planted hard link lowers the count of "outside/file" from 2 to 1, and that
        // is no change to its content.
        return testutil::shell("cd " + tmp / "outside" + " && find . -printf '%p %y %i %s %T@\\n' | sort && cat file dir/inner")
            .out;
    };
    struct Case {
        const char* name;
        std::string plant;  // shell command; "{p}" is the fixed name
        // False for the directories that have something in them, since removing those would mean
        // walking a tree. An empty directory can go in one step.
        bool created;
    } cases[] = {
        {"nothing", "", true},
        {"an older file", "echo old > {p}", true},
        {"a link to a file outside", "ln -s " + tmp / "outside/file" + " {p}", true},
        {"a hard link to a file outside", "ln " + tmp / "outside/file" + " {p}", true},
        {"a FIFO", "mkfifo {p}", true},
        {"an empty directory", "mkdir {p}", true},
        {"a directory with a file", "mkdir {p} && echo x > {p}/x", false},
        {"a directory with a link to a directory outside", "mkdir {p} && ln -s " + tmp / "outside/dir" + " {p}/sub",
         false},
        {"a link to a directory outside", "ln -s " + tmp / "outside/dir" + " {p}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tmp / "fixed";
        // Clears what the previous case left. rm removes a link itself and does not follow it, so
        // "outside" survives the cases that plant links.
        ASSERT_EQ(testutil::shell("rm -rf " + path).status, 0);
        std::string plant = c.plant;
        // A command may hold the mark more than once, as in "mkdir {p} && echo x > {p}/x". Each
        // search starts from the beginning again, so the path put in must not contain "{p}" itself
        // or the loop would not end.
        for (size_t at; (at = plant.find("{p}")) != std::string::npos;) plant.replace(at, 3, path);
        if (!plant.empty()) {
            ASSERT_EQ(testutil::shell(plant).status, 0);
        }
        // Taken after planting, so that only what create_private_file does can make a difference.
        const std::string before = outsideState();
        if (c.created) {
            fileops::FileIdentity made = fileops::create_private_file(path);
            struct stat st;
            // lstat does not follow links, so a planted link still in place would fail the
            // regular-file check below even if its target were a file.
            ASSERT_EQ(::lstat(path.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            EXPECT_EQ(st.st_size, 0);
            // A count of 1 shows a new file. The planted hard link, had it been emptied and used
            // again, would still count 2.
            EXPECT_EQ(st.st_nlink, 1u);
            // The returned identity must belong to the file that now stands under the name.
            EXPECT_EQ(st.st_ino, made.inode);
        } else {
            error e = raisedError([&] { fileops::create_private_file(path); });
            EXPECT_EQ(e.text(), "Unable to create the file " + path + ": Directory not empty\n");
            EXPECT_EQ(testutil::codesOf(e), "(4,1,1,2)");
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(path))) << "the planted tree stays as it was";
        }
        EXPECT_EQ(outsideState(), before);
    }
}

TEST_F(fileopsTest, CopyContentsTruncatesAndReports) {
    // 12305 bytes, not a multiple of 4096, so a copy in blocks of that size has to end with a
    // short one.
    std::string content(4096 * 3 + 17, 'a');
    content[5000] = '\n';
    writeFile(tmp / "src", content);
    // Longer than the new content, so bytes left over from the old file would show in the
    // comparison.
    writeFile(tmp / "dst", std::string(50000, 'z'));
    fs::create_symlink(tmp / "dst", tmp / "via-link");
    // The opposite of copy_file: the link is followed, and the file behind it is rewritten.
    fileops::copy_contents(tmp / "src", tmp / "via-link");
    EXPECT_EQ(readFile(tmp / "dst"), content);

    fileops::copy_contents(tmp / "src", tmp / "fresh");
    EXPECT_EQ(readFile(tmp / "fresh"), content);
    EXPECT_EQ(modeOf(tmp / "fresh") & 07777, 0644u);

    // /dev/full can be opened but refuses each write for lack of space, so no disk has to be
    // filled. A missing source is reported here as a failed open, not with the message copy_file
    // has for it.
    struct Case {
        std::string from, to, text;
    } cases[] = {
        {tmp / "missing", tmp / "t", "Failed to open the file " + tmp / "missing" + ": No such file or directory.\n"},
        {tmp / "src", tmp / "none/t",
         "Failed to open the file " + tmp / "none/t" + " for writing: No such file or directory.\n"},
        {tmp / "src", "/dev/full", "Failed to write to the file /dev/full: No space left on device.\n"},
        {"/proc/self/mem", tmp / "t", "Failed to read the file /proc/self/mem: Input/output error.\n"},
    };
    for (const Case& c : cases) {
        error e = raisedError([&] { fileops::copy_contents(c.from, c.to); });
        EXPECT_EQ(e.text(), c.text) << c.from << " -> " << c.to;
        EXPECT_EQ(testutil::codesOf(e), "(4,2,1,2)") << c.from << " -> " << c.to;
    }
}

// get_home_dir runs in a program of its own per case: its cache lives as long as the process,
// and nss_wrapper gives it the password database of the case.
class HomeDirTest : public ::testing::Test {
protected:
    // Writes the given password file and a minimal group file, runs the program on them, and
    // returns its error output with addresses replaced so that it can be compared as fixed text.
    std::string run(const std::string& passwd) {
        writeFile(tmp / "passwd", passwd);
        writeFile(tmp / "group", "root:x:0:\n");
        testutil::RunResult r = testutil::run({testutil::program("prog_home_dir")},
                                              {{"LD_PRELOAD", "libnss_wrapper.so"},
                                               {"NSS_WRAPPER_PASSWD", tmp / "passwd"},
                                               {"NSS_WRAPPER_GROUP", tmp / "group"}});
        EXPECT_EQ(r.status, 0) << r.err;
        // Entry addresses differ from run to run.
        std::string out;
        for (size_t i = 0; i < r.err.size();) {
            // "myPWD=0x55d0" becomes "myPWD=PTR", while a null pointer printed as "0" has no "0x"
            // and is copied as it is. The expectations can therefore tell a found entry from none.
            if (r.err.compare(i, 2, "0x") == 0) {
                out += "PTR";
                // Skips the "0x" and then the hex digits, stopping at the first other character,
                // which the next round copies. The cast is needed because isxdigit is undefined
                // for negative char values.
                for (i += 2; i < r.err.size() && std::isxdigit(static_cast<unsigned char>(r.err[i])); ++i) {
                }
            } else {
                out += r.err[i++];
            }
        }
        return out;
    }
    testutil::TempDir tmp;
    // The child runs under the same effective user, so a password line with this number is the one
    // that its lookup should match.
    const std::string uid = std::to_string(::geteuid());
};

TEST_F(HomeDirTest, HomeComesFromThePasswordDatabaseAndIsCached) {
    const std::string home = tmp / "home";
    // Another user's line stands first, so the search has to pass over an entry that does not
    // match before it reaches the right one.
    std::string trace = run("other:x:4242:4242::/home/other:/bin/sh\n"
                            "me:x:" + uid + ":0::" + home + ":/bin/sh\n");
    // The two passwdLine pointers are the two entries visited. The second call prints only its
    // result, without any DEBUG lines, so it was answered from the cache.
    EXPECT_EQ(trace, "DEBUG: get_home_dir: myUID=" + uid + "\n"
                     "DEBUG: get_home_dir: myPWD=PTR\n"
                     "DEBUG: get_home_dir: passwdLine=PTR\n"
                     "DEBUG: get_home_dir: passwdLine=PTR\n"
                     "DEBUG: get_home_dir: passwdLine not NULL, get value " + home + "\n"
                     "DEBUG: get_home_dir: return " + home + "\n"
                     "call 1: " + home + "\n"
                     "call 2: " + home + "\n");
}

TEST_F(HomeDirTest, MissingEntryFallsBackToRoot) {
    // The fallback checks that /root exists, as the trace below shows, so this test depends on the
    // machine having it.
    ASSERT_TRUE(fs::is_directory("/root"));
    std::string trace = run("other:x:4242:4242::/home/other:/bin/sh\n");
    // The direct lookup gives a null pointer, and the walk then passes the single foreign entry
    // and runs out. The fallback is cached like a found home, because the second call again leaves
    // no trace.
    EXPECT_EQ(trace, "DEBUG: get_home_dir: myUID=" + uid + "\n"
                     "DEBUG: get_home_dir: myPWD=0\n"
                     "DEBUG: get_home_dir: Can't get getpwuid: No such file or directory\n"
                     "DEBUG: get_home_dir: passwdLine=PTR\n"
                     "fileops::exists: /root - yes\n"
                     "DEBUG: get_home_dir: passwdLine is NULL, return /root\n"
                     "DEBUG: get_home_dir: return /root\n"
                     "call 1: /root\n"
                     "call 2: /root\n");
}

TEST_F(HomeDirTest, EmptyHomeIsNotCached) {
    // Both the comment field and the home field are empty here: the entry is found, but its home
    // is an empty string.
    std::string trace = run("me:x:" + uid + ":0:::/bin/sh\n");
    const std::string walk = "DEBUG: get_home_dir: myUID=" + uid + "\n"
                             "DEBUG: get_home_dir: myPWD=PTR\n"
                             "DEBUG: get_home_dir: passwdLine=PTR\n"
                             "DEBUG: get_home_dir: passwdLine not NULL, get value \n"
                             "DEBUG: get_home_dir: return \n";
    // The whole walk appears before each of the two calls, because an empty result is not kept as
    // an answer.
    EXPECT_EQ(trace, walk + "call 1: \n" + walk + "call 2: \n");
}

}  // namespace
