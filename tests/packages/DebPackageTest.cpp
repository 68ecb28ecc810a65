/*
 * Builds real package files in a temporary directory and checks what readInfo takes from them:
 * name, version and architecture from the control data, size, time and MD5 from the file itself.
 * Most tests start from a package with a made-up name and version, so a changed value came from
 * the file and a kept one shows that the field was absent. The failure tests check that the
 * message starts with the file's name and goes on with the cause, whose codes differ from case to
 * case.
 */
#include "packages/DebPackage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "common/error.h"
#include "packages/DebVersion.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/PackageTree.h"
#include "support/TestUtil.h"

namespace {

using testutil::codesOf;
using testutil::raisedError;

class DebPackageTest : public testutil::EnglishTest {
protected:
    // A package file at `path` with this control text, built by dpkg-deb.
    void buildDeb(const std::string& path, const std::string& control, bool check = true) {
        // The counter gives each build its own tree; one test may build several packages, and
        // mkdir fails on a directory that exists.
        const std::string root = tmp / ("root" + std::to_string(++built));
        // A failed ASSERT ends only this helper, not the test that called it.
        ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((root + "/DEBIAN").c_str(), 0755), 0);
        testutil::writeFile(root + "/DEBIAN/control", control);
        testutil::openModes(root);
        std::vector<std::string> argv = {"/usr/bin/dpkg-deb", "-Zgzip"};
        // Without its checks dpkg-deb also packs control data it would refuse, such as a missing
        // Version or the version "-1".
        if (!check) argv.push_back("--nocheck");
        argv.insert(argv.end(), {"-b", root, path});
        testutil::RunResult r = testutil::run(argv);
        ASSERT_EQ(r.status, 0) << r.err;
    }

    std::string md5sumOf(const std::string& path) {
        testutil::RunResult r = testutil::run({"/usr/bin/md5sum", path});
        // ASSERT cannot be used in a function that returns a value. The first 32 characters of the
        // output are the checksum in hex; the file name follows.
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out.substr(0, 32);
    }

    testutil::TempDir tmp;
    int built = 0;
};

// The description's continuation lines start with a blank. Only a field name at the very start of
// a line counts, so the name must read as "foo" and not "evil", and the version as 1:2.0-1 and not
// 9.9.
const char* const fooControl =
    "Package: foo\nVersion: 1:2.0-1\nArchitecture: all\nMaintainer: Nobody <nobody@example.org>\n"
    "Description: test package\n a description whose lines look like fields:\n Package: evil\n Version: 9.9\n"
    " Architecture: evil\n";

TEST_F(DebPackageTest, ReadsControlDataAndFileFacts) {
    const std::string files[] = {tmp / "plain_1.0_all.deb", tmp / "a b;c.deb", tmp / "it's \"x\".deb"};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        buildDeb(file, fooControl);
        std::unique_ptr<Package> p(Package::create("placeholder", "0.1", file));
        p->readInfo();
        EXPECT_EQ(typeid(*p), typeid(DebPackage));
        EXPECT_STREQ(p->getName(), "foo");
        EXPECT_EQ(typeid(*p->getVersion()), typeid(DebVersion));
        EXPECT_EQ(p->getVersion()->toString(), "1:2.0-1");
        EXPECT_STREQ(p->getArch(), "all");
        struct stat st;
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(p->size, st.st_size);
        EXPECT_EQ(p->fileTime, st.st_mtime);
        EXPECT_EQ(md5Text(p->getMd5()), md5sumOf(file));
        EXPECT_EQ(p->getFileName(), file);
    }
}

TEST_F(DebPackageTest, FileNameNeverReachesTheShellAsCode) {
    // The slashes of the commands' paths make directories of the name's first parts.
    const std::string file = tmp / "$(touch " + tmp.path() + "/x)`touch " + tmp.path() + "/y`.deb";
    // Everything before the last slash must exist as directories; the file itself is then called
    // "y`.deb".
    ASSERT_EQ(testutil::run({"/bin/mkdir", "-p", file.substr(0, file.rfind('/'))}).status, 0);
    buildDeb(file, fooControl);
    std::unique_ptr<Package> p(Package::create("placeholder", "0.1", file));
    p->readInfo();
    EXPECT_STREQ(p->getName(), "foo");
    struct stat st;
    // If a shell had run either substitution, touch would have created x or y directly in the
    // temporary directory.
    EXPECT_NE(::stat((tmp / "x").c_str(), &st), 0);
    EXPECT_NE(::stat((tmp / "y").c_str(), &st), 0);
}

TEST_F(DebPackageTest, PlainNameKeepsTheCommandText) {
    const std::string file = tmp / "foo_2.0-1_all.deb";
    buildDeb(file, fooControl);
    testutil::LogCapture log(2);
    std::unique_ptr<Package> p(Package::create("placeholder", "0.1", file));
    p->readInfo();
    // A path without special characters shows up in the logged command with no quotes or escapes
    // around it.
    EXPECT_NE(log.text().find("vantrell: read output of dpkg -I " + file + " control\n"), std::string::npos)
        << log.text();
}

TEST_F(DebPackageTest, MissingFieldsKeepWhatThePackageHad) {
    const std::string file = tmp / "bare.deb";
    buildDeb(file, "Package: bare\nMaintainer: Nobody <nobody@example.org>\nDescription: no version\n", false);
    // The version given here has an epoch and a revision, so the check below shows that it is kept
    // whole when the file has none.
    std::unique_ptr<Package> p(Package::create("placeholder", "3:0.1-2", file));
    p->readInfo();
    EXPECT_STREQ(p->getName(), "bare");
    EXPECT_EQ(p->getVersion()->toString(), "3:0.1-2");
    // A new package's architecture stays empty: no "noarch" is made up here.
    EXPECT_STREQ(p->getArch(), "");
}

TEST_F(DebPackageTest, NonDebianFileFailsAfterTheRecordIsFilled) {
    const std::string file = tmp / "not a package.deb";
    testutil::writeFile(file, "just text\n");
    std::unique_ptr<Package> p(Package::create("placeholder", "0.1", file));
    // The file's own facts are filled in before dpkg runs, so they stay set after the throw: size
    // 10 for "just text" and its newline, and the matching MD5.
    error e = raisedError([&] { p->readInfo(); });
    EXPECT_EQ(e.text(), "Failed to read the " + file + " package file.\nvantrell: Error in execution of dpkg\n");
    EXPECT_EQ(codesOf(e), "(4,2,2,2)");
    EXPECT_EQ(p->size, 10);
    EXPECT_EQ(md5Text(p->getMd5()), md5sumOf(file));
}

TEST_F(DebPackageTest, ErrorsBeforeTheEndAreQualifiedWithTheFileName) {
    const std::string missing = tmp / "missing.deb";
    std::unique_ptr<Package> p(Package::create("placeholder", "0.1", missing));
    // A missing file already fails at the checksum, so the cause named is MD5 and not dpkg.
    error e = raisedError([&] { p->readInfo(); });
    EXPECT_EQ(e.text(), "Failed to read the " + missing + " package file.\nUnable to get MD5 checksum of " + missing +
                            " file.\n");
    EXPECT_EQ(codesOf(e), "(3,1,1,3)");

    const std::string file = tmp / "badversion.deb";
    // In "-1" nothing stands before the hyphen, so the version part is empty and parsing it
    // throws.
    buildDeb(file, "Package: bad\nVersion: -1\nArchitecture: all\nMaintainer: N <n@example.org>\nDescription: x\n",
             false);
    std::unique_ptr<Package> q(Package::create("placeholder", "0.1", file));
    e = raisedError([&] { q->readInfo(); });
    EXPECT_EQ(e.text(), "Failed to read the " + file + " package file.\nVersion is not specified. Error in Version, line 91.\n");
    EXPECT_EQ(codesOf(e), "(1,1,1,3)");
}

// A package that has lost its version before reading: nothing in the file gives one back.
class VersionlessDeb : public DebPackage {
public:
    // The base constructor needs a version, so one is given and then dropped.
    VersionlessDeb() : DebPackage("x", "1") { setVersion(nullptr); }
};

TEST_F(DebPackageTest, NoVersionAfterReadingIsAnInternalError) {
    const std::string file = tmp / "bare.deb";
    buildDeb(file, "Package: bare\nMaintainer: Nobody <nobody@example.org>\nDescription: no version\n", false);
    // With no version before reading and none in the control data, there is nothing to keep, and
    // readInfo throws instead of leaving a null version.
    VersionlessDeb p;
    p.setFileName(file);
    error e = raisedError([&] { p.readInfo(); });
    EXPECT_EQ(e.text(), "Failed to read the " + file +
                            " package file.\nAn internal error occured in vantrell, rev.297274 DebPackage, line 55.\n");
    EXPECT_EQ(codesOf(e), "(3,1,1,3)");
}

}  // namespace
