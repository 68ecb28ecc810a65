// The password files a worker remembers as missing: each way a file can appear at the path (or
// the path come to name another directory) makes the next pass ask the file system again, and
// what cannot be watched is never remembered.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "support/TestUtil.h"
#include "webui/httpd/missing_files.h"

namespace {

using vnhttpd::missing_files;

// The fatal assertion returns from this helper alone, so a caller goes on after a failed mkdir. It
// makes one level at a time: the parent must exist and the directory itself must not.
void makeDir(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path; }

TEST(HttpdMissingFiles, EveryWayThePathComesToNameAFileIsSeenAtTheNextPass) {
    // The change runs after the path was remembered and asked for once in pass 1, so it must turn
    // a missing path into one that names an entry.
    struct Case {
        const char* name;
        const char* path;  // under the temporary directory; "top" and "top/sub" exist
        std::function<void(const testutil::TempDir&)> change;
    };
    const Case cases[] = {
        {"written", "top/sub/.htpasswd", [](const testutil::TempDir& t) { testutil::writeFile(t / "top/sub/.htpasswd", "x\n"); }},
        {"renamed into the directory", "top/sub/.htpasswd",
         [](const testutil::TempDir& t) {
             // Written under another name first, so that the awaited name appears through the
             // rename alone and is never created by an open.
             testutil::writeFile(t / "top/sub/pw.tmp", "x\n");
             ASSERT_EQ(std::rename((t / "top/sub/pw.tmp").c_str(), (t / "top/sub/.htpasswd").c_str()), 0);
         }},
        {"linked", "top/sub/.htpasswd",
         [](const testutil::TempDir& t) {
             // The file starts outside top/sub; the link call is the only thing that touches the
             // directory of the path.
             testutil::writeFile(t / "pw", "x\n");
             ASSERT_EQ(::link((t / "pw").c_str(), (t / "top/sub/.htpasswd").c_str()), 0);
         }},
        {"a symbolic link, even a dangling one", "top/sub/.htpasswd",
         [](const testutil::TempDir& t) { ASSERT_EQ(::symlink("nowhere", (t / "top/sub/.htpasswd").c_str()), 0); }},
        {"its directory swapped for another", "top/sub/.htpasswd",
         [](const testutil::TempDir& t) {
             // The new directory is filled before the swap, so nothing is ever created in the
             // original top/sub. The two renames in top alone make the path name a file.
             makeDir(t / "top/new");
             testutil::writeFile(t / "top/new/.htpasswd", "x\n");
             ASSERT_EQ(std::rename((t / "top/sub").c_str(), (t / "top/old").c_str()), 0);
             ASSERT_EQ(std::rename((t / "top/new").c_str(), (t / "top/sub").c_str()), 0);
         }},
        {"a directory above swapped", "top/sub/.htpasswd",
         [](const testutil::TempDir& t) {
             // The same swap one level higher: neither top nor top/sub has an entry changed, only
             // the directory that holds top.
             makeDir(t / "other");
             makeDir(t / "other/sub");
             testutil::writeFile(t / "other/sub/.htpasswd", "x\n");
             ASSERT_EQ(std::rename((t / "top").c_str(), (t / "old").c_str()), 0);
             ASSERT_EQ(std::rename((t / "other").c_str(), (t / "top").c_str()), 0);
         }},
        {"its directory removed and made again", "top/sub/.htpasswd",
         [](const testutil::TempDir& t) {
             // rmdir succeeds because top/sub is still empty here. The file then goes into a new
             // directory that merely bears the old name and did not exist when the path was
             // remembered.
             ASSERT_EQ(::rmdir((t / "top/sub").c_str()), 0);
             makeDir(t / "top/sub");
             testutil::writeFile(t / "top/sub/.htpasswd", "x\n");
         }},
        {"its missing directory made", "top/none/deeper/.htpasswd",
         [](const testutil::TempDir& t) {
             // Two levels are absent when the path is remembered, so top is the deepest directory
             // that exists by then.
             makeDir(t / "top/none");
             makeDir(t / "top/none/deeper");
             testutil::writeFile(t / "top/none/deeper/.htpasswd", "x\n");
         }},
    };
    for (const Case& k : cases) {
        testutil::TempDir t;
        makeDir(t / "top");
        makeDir(t / "top/sub");
        const std::string path = t / k.path;
        missing_files missing;
        // Time stays 0 in every call here, so the limit of a second plays no part and only the
        // change can end the memory.
        missing.remember(path.c_str(), 0);
        EXPECT_TRUE(missing.known(path.c_str(), 1, 0)) << k.name;
        k.change(t);
        // Within a pass the first look stands; the next pass looks again.
        EXPECT_TRUE(missing.known(path.c_str(), 1, 0)) << k.name;
        EXPECT_FALSE(missing.known(path.c_str(), 2, 0)) << k.name;
        // Nothing remembered the path again, so it stays forgotten in later passes too, not just
        // in the one that noticed the change.
        EXPECT_FALSE(missing.known(path.c_str(), 3, 0)) << k.name;
    }
}

TEST(HttpdMissingFiles, OtherNamesInTheWatchedDirectoriesChangeNothing) {
    testutil::TempDir t;
    makeDir(t / "top");
    makeDir(t / "top/sub");
    const std::string path = t / "top/sub/.htpasswd";
    missing_files missing;
    missing.remember(path.c_str(), 0);
    // Creation, renaming and removal all happen in the very directory that would hold .htpasswd,
    // but under other names.
    testutil::writeFile(t / "top/sub/page.html", "x\n");
    ASSERT_EQ(std::rename((t / "top/sub/page.html").c_str(), (t / "top/sub/moved.html").c_str()), 0);
    ASSERT_EQ(std::remove((t / "top/sub/moved.html").c_str()), 0);
    // The same for the directories above: a new entry beside sub, then one beside top.
    makeDir(t / "top/sibling");
    testutil::writeFile(t / "elsewhere", "x\n");
    EXPECT_TRUE(missing.known(path.c_str(), 2, 0));
    EXPECT_FALSE(missing.known((t / "top/.htpasswd").c_str(), 2, 0));  // never remembered
}

TEST(HttpdMissingFiles, WhatCannotBeWatchedIsNotRemembered) {
    testutil::TempDir t;
    makeDir(t / "top");
    makeDir(t / "top/sub");
    testutil::writeFile(t / "top/file", "x\n");
    testutil::writeFile(t / "top/sub/.htpasswd", "x\n");
    ASSERT_EQ(::symlink((t / "top").c_str(), (t / "link").c_str()), 0);
    const std::string cases[] = {
        t / "link/sub/.nothing",      // through a symbolic link: its target may change unseen
        t / "top/sub/../sub/.nothing",  // ".." is not followed
        t / "top/sub/.htpasswd",       // there after all
        t / "top/file/.htpasswd",      // a file where a directory should be
    };
    // The first two paths name no file, so absence alone does not get a path remembered. Each path
    // has an object of its own and is asked for in the first pass, with no change in between.
    for (const std::string& path : cases) {
        missing_files missing;
        missing.remember(path.c_str(), 0);
        EXPECT_FALSE(missing.known(path.c_str(), 1, 0)) << path;
    }
}

// Changes a file system does not tell of (one shared over the network) are seen within a second.
TEST(HttpdMissingFiles, AskedAgainAfterASecond) {
    testutil::TempDir t;
    const std::string path = t / ".htpasswd";
    missing_files missing;
    // Remembered at 5000 ms: at 5999 it is 999 ms old and still holds, at 6000 it is 1000 ms old
    // and does not. The pass stays 1 throughout, so the time limit applies even within a pass.
    missing.remember(path.c_str(), 5000);
    EXPECT_TRUE(missing.known(path.c_str(), 1, 5999));
    EXPECT_FALSE(missing.known(path.c_str(), 1, 6000));
    EXPECT_FALSE(missing.known(path.c_str(), 1, 5500));  // forgotten, not only out of date
    // A forgotten path can be remembered anew, here from 7000 on.
    missing.remember(path.c_str(), 7000);
    EXPECT_FALSE(missing.known(path.c_str(), 1, 6999));  // a clock that went back
}

TEST(HttpdMissingFiles, RelativePathsAndTheLimit) {
    testutil::TempDir t;
    makeDir(t / "top");
    char cwd[4096];
    // The working directory belongs to the whole process, so it is saved for the tests that run
    // after this one.
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    ASSERT_EQ(::chdir(t.path().c_str()), 0);
    missing_files missing;
    // Two spellings of relative paths into the same directory, the second with a leading dot and a
    // doubled slash; each is asked for as it was spelled.
    missing.remember("top/.htpasswd", 0);
    missing.remember("./top//.other", 0);
    // The answers are kept in variables and checked only once the old working directory is back.
    const bool relative = missing.known("top/.htpasswd", 1, 0) && missing.known("./top//.other", 1, 0);
    testutil::writeFile(t / "top/.htpasswd", "x\n");
    const bool seen = !missing.known("top/.htpasswd", 2, 0);
    ASSERT_EQ(::chdir(cwd), 0);
    EXPECT_TRUE(relative);
    EXPECT_TRUE(seen);

    // One path beyond the limit starts afresh.
    missing_files full;
    // The number is appended after the path is joined: name(7) ends in top/.f7.
    auto name = [&](size_t i) { return t / "top/.f" + std::to_string(i); };
    // Names 0 to LIMIT - 1 fill the memory exactly, and the first of them is still known.
    for (size_t i = 0; i < missing_files::LIMIT; ++i) full.remember(name(i).c_str(), 0);
    EXPECT_TRUE(full.known(name(0).c_str(), 1, 0));
    full.remember(name(missing_files::LIMIT).c_str(), 0);
    // Same pass and same time as the check before, so only the one path too many can have changed
    // the answer.
    EXPECT_FALSE(full.known(name(0).c_str(), 1, 0));
    EXPECT_TRUE(full.known(name(missing_files::LIMIT).c_str(), 1, 0));
}

}  // namespace
