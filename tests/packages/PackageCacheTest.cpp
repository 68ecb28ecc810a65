/*
 * Drives package records in both directions, and the XML package element as a second source of
 * packages. A record is a run of lines made of a letter, a colon and a value, ended by an X line;
 * single facts come first, then the lists of dependencies. Reading tests pass short texts through
 * readRecord to Package::createFromCache and compare the object, or the error and the log, with a
 * table. Writing tests call writeToCache and compare the text or read it back. A package fresh
 * from either source has type 'n', which the writer skips, so a test must set another type before
 * writing.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "common/Log.h"
#include "common/error.h"
#include "packages/DebPackage.h"
#include "packages/DebVersion.h"
#include "packages/DependencyFile.h"
#include "packages/DependencyLogical.h"
#include "packages/PackedFile.h"
#include "packages/Package.h"
#include "packages/RPMPackage.h"
#include "packages/StdPackage.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

using testutil::codesOf;
using testutil::raisedError;

class PackageCacheTest : public testutil::EnglishTest {};

// A stream over `text`, closed when the holder goes.
struct TextFile {
    // The stream reads straight from the buffer of `data` and makes no copy, so the holder keeps
    // its own string and must live as long as the stream is read.
    explicit TextFile(const std::string& text) : data(text) {
        file = ::fmemopen(data.empty() ? nullptr : &data[0], data.size(), "r");
        if (data.empty()) file = std::tmpfile();
    }
    // The body of the destructor runs before the members are destroyed, so the stream is closed
    // while its buffer still exists.
    ~TextFile() { std::fclose(file); }
    std::string data;
    FILE* file;
};

// Reads one record and hands the package to the caller. Without a counter the count starts at 0
// for this call, so line numbers in the expected errors are those within the record, beginning
// with 1.
std::unique_ptr<Package> readRecord(const std::string& text, int* counter = nullptr) {
    TextFile f(text);
    int own = 0;
    return std::unique_ptr<Package>(Package::createFromCache(f.file, counter ? counter : &own));
}

// Every record of `text`, skipping white space between them as the repository does.
std::vector<std::unique_ptr<Package>> readAll(FILE* file) {
    std::vector<std::unique_ptr<Package>> out;
    int counter = 0;
    for (;;) {
        // An int and not a char, so that EOF stays distinct from every byte that can be read.
        int c;
        while ((c = std::getc(file)) != EOF && std::isspace(c)) {
        }
        if (c == EOF) break;
        // This character is the first letter of the next record and has to go back, or its first
        // line would lose its tag. The blank lines before it must be gone by now, because the
        // record reader refuses an empty line as too short.
        std::ungetc(c, file);
        out.emplace_back(Package::createFromCache(file, &counter));
    }
    return out;
}

// `p` written as a record and read back.
std::unique_ptr<Package> writtenAndReadBack(const Package& p, const char* fileNameOverride = nullptr) {
    FILE* cache = std::tmpfile();
    p.writeToCache(cache, fileNameOverride);
    // The same stream is written and then read, which needs a repositioning in between; it also
    // sends the reader back to the first line. The reader is given no counter here, so a null one
    // has to be accepted.
    std::rewind(cache);
    std::unique_ptr<Package> back(Package::createFromCache(cache, nullptr));
    std::fclose(cache);
    return back;
}

// Gives the printed form of any dependency, not just of a provide. The pointer is followed at
// once, so callers that are unsure of an entry check it for null first.
std::string provideText(const Dependency* d) {
    std::ostringstream s;
    d->print(s);
    return s.str();
}

// Records ----------------------------------------------------------------------------------------

TEST_F(PackageCacheTest, RecordTable) {
    struct Case {
        const char* record;
        const std::type_info& kind;
        const char* name;
        const char* version;  // toString()
        const char* arch;
        const char* file;
    } cases[] = {
        {"N:foo\nV:1.0\nX:\n", typeid(RPMPackage), "foo", "1.0", "all", "dummy_filename_foo-1.0.rpm"},
        // rpm's "(none)" counts as empty.
        {"N:foo\nE:(none)\nV:2.0\nL:(none)\nX:\n", typeid(RPMPackage), "foo", "2.0", "all", "dummy_filename_foo-2.0.rpm"},
        {"N:foo\nE:1\nV:2.0\nL:3\nX:\n", typeid(RPMPackage), "foo", "1:2.0-3", "all", "dummy_filename_foo-1:2.0-3.rpm"},
        {"N:\nV:1\nX:\n", typeid(RPMPackage), "nameless", "1", "all", "dummy_filename_nameless-1.rpm"},
        // An empty first value may be given again.
        {"N:\nN:b\nV:1\nX:\n", typeid(RPMPackage), "b", "1", "all", "dummy_filename_b-1.rpm"},
        {"F:bar_installed.deb\nN:bar\nV:1:2.0~rc1-1\nA:amd64\nX:\n", typeid(DebPackage), "bar", "1:2.0~rc1-1",
         "amd64", "bar_installed.deb"},
        {"F:/opt/std/install-foo.sh\nN:foo\nV:3.1\nX:\n", typeid(StdPackage), "foo", "3.1", "all",
         "/opt/std/install-foo.sh"},
        // "(none)" goes wherever it stands, also inside a value; comments and blanks around
        // lines do not count; the value starts after the blanks behind the colon.
        {"# made by hand\n  N:   fo(none)o  \nV:1.(none)0\n#X:\nA:(none)\nX:ignored\n", typeid(RPMPackage), "foo",
         "1.0", "all", "dummy_filename_foo-1.0.rpm"},
        // A deletion that brings a new "(none)" together deletes that one too.
        {"N:foo\nV:1((none)none).0\nX:\n", typeid(RPMPackage), "foo", "1.0", "all", "dummy_filename_foo-1.0.rpm"},
    };
    // The ending of the F value picks the class: .deb gives a DebPackage, .sh a StdPackage. With
    // no F line the package is an rpm, and a file name is made up from name and version. Epoch,
    // version and release are joined, so E:1, V:2.0 and L:3 read as "1:2.0-3". In the last row the
    // inner "(none)" goes first, which turns "1((none)none).0" into "1(none).0" and then into
    // "1.0".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        std::unique_ptr<Package> p = readRecord(c.record);
        // The type is taken from the object itself and not from the pointer, and it must match
        // exactly: a subclass of the expected class would fail.
        EXPECT_EQ(typeid(*p), c.kind);
        EXPECT_STREQ(p->getName(), c.name);
        EXPECT_EQ(p->getVersion()->toString(), c.version);
        EXPECT_STREQ(p->getArch(), c.arch);
        EXPECT_EQ(p->getFileName(), c.file);
        // Reading leaves the type at 'n', which writeToCache refuses to write. Whoever wants to
        // store a package that was read has to set a type first.
        EXPECT_EQ(p->getType(), 'n');
        if (c.kind == typeid(DebPackage)) {
            EXPECT_EQ(typeid(*p->getVersion()), typeid(DebVersion));
        }
    }
}

TEST_F(PackageCacheTest, FileFactsAndListsOfARecord) {
    // Upper and lower case are mixed on purpose: the digest is kept as a number of bytes and comes
    // back in lower case.
    const std::string digest = "0123456789abcdef0123456789ABCDEF";
    std::unique_ptr<Package> p = readRecord(
        "F:foo-1.0-1.x86_64.rpm\nN:foo\nV:1.0\nL:1\nA:x86_64\nf:1700000000\ns:3000000000\nB:1600000000\nS:ignored\n"
        "M:" + digest + "\nR:bar >= 2.0\nR:rpmlib(PayloadIsXz) <= 5.2-1\nR:/bin/sh\nC:baz < 1\nO:old-foo\nX:\n");
    EXPECT_EQ(p->fileTime, 1700000000);
    // This size is above 2147483647, so it would be damaged by passing through a signed 32-bit
    // number anywhere on the way.
    EXPECT_EQ(p->size, 3000000000LL);
    EXPECT_EQ(p->buildTime(), 1600000000u);
    EXPECT_EQ(md5Text(p->getMd5()), "0123456789abcdef0123456789abcdef");
    ASSERT_NE(p->getRequire(1), nullptr);
    EXPECT_EQ(provideText(p->getRequire(0)), "bar >= 2.0");
    // rpm's own needs are dropped; a path is a file dependency.
    EXPECT_NE(dynamic_cast<DependencyFile*>(p->getRequire(1)), nullptr);
    // Three R lines went in and two requires came out. The rpmlib one leaves no gap, so /bin/sh
    // moved up to index 1.
    EXPECT_EQ(p->getRequire(2), nullptr);
    EXPECT_EQ(provideText(p->getConflict(0)), "baz < 1");
    EXPECT_EQ(provideText(p->getObsolete(0)), "old-foo");
    // A package gets no provide for its own name unless a P line says so.
    EXPECT_EQ(p->getProvide(0), nullptr);
}

TEST_F(PackageCacheTest, ProvideTable) {
    const std::string sha256 = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
    struct Case {
        std::string lines;  // after N:foo V:1
        bool file;
        int mode;
        std::string digest;  // getMd5String() of a file dependency
    } cases[] = {
        {"P:/usr/bin/foo\n", false, 0, ""},
        {"P:foo-libs = 1.0\n", false, 0, ""},
        {"P:/usr/bin/foo\nm:33261\n", true, 33261, ""},
        // A digest alone makes a file dependency of mode 0 (a regular file to rpm).
        {"P:/usr/bin/foo\n5:" + sha256 + "\n", true, 0, sha256.substr(0, 32)},
        // rpm 4.18 writes SHA-256: the first 32 digits are kept.
        {"P:/usr/bin/foo\nm:33188\n5:" + sha256 + "\n", true, 33188, sha256.substr(0, 32)},
        // The last line of each kind wins; the order of m and 5 does not matter.
        {"P:/usr/bin/foo\n5:" + sha256 + "\nm:1\nm:33188\n", true, 33188, sha256.substr(0, 32)},
        // A link keeps its target text; a directory has no digest.
        {"P:/usr/bin/foo\nm:41471\n5:../lib/foo\n", true, 41471, "../lib/foo"},
        {"P:/usr/bin/foo\nm:16877\n5:(none)\n", true, 16877, ""},
        // Empty texts count as absent.
        {"P:/usr/bin/foo\nm:\n5:\n", false, 0, ""},
    };
    // A path alone stays a logical dependency; a non-empty m or 5 line after it makes it a file.
    // The mode also decides how the text of the 5 line is treated: 41471 is octal 0120777, a link,
    // whose target is kept as text, while 33188 is octal 0100644, a regular file, whose digest is
    // cut to 32 digits. 16877 is octal 040755, a directory.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::unique_ptr<Package> p = readRecord("N:foo\nV:1\n" + c.lines + "X:\n");
        const Dependency* d = p->getProvide(0);
        ASSERT_NE(d, nullptr);
        // The m and 5 lines describe the provide before them and must not become entries of their
        // own.
        EXPECT_EQ(p->getProvide(1), nullptr);
        EXPECT_EQ(d->getMaster(), p.get());
        const DependencyFile* f = dynamic_cast<const DependencyFile*>(d);
        EXPECT_EQ(f != nullptr, c.file);
        if (!c.file) {
            EXPECT_NE(dynamic_cast<const DependencyLogical*>(d), nullptr);
        }
        // A logical dependency has neither mode nor digest, so the checks below apply to files
        // only.
        if (!f) continue;
        EXPECT_EQ(f->getName(), "/usr/bin/foo");
        EXPECT_EQ(f->getMode(), c.mode);
        EXPECT_EQ(f->getMd5String(), c.digest);
    }
}

TEST_F(PackageCacheTest, TwoProvidesInARowAndProvideBeforeOtherLists) {
    // A P line is open until a line other than m or 5 follows, because only then is it known
    // whether it is a file. Here /a/b is closed by the next P line, /a/d by the X line, and /a/c,
    // with nothing behind it, stays logical. The R line between two provides shows that the lists
    // may be mixed with each other.
    std::unique_ptr<Package> p =
        readRecord("N:foo\nV:1\nP:/a/b\nm:33188\nP:/a/c\nP:cap\nR:dep\nP:/a/d\nm:41471\n5:t\nX:\n");
    EXPECT_NE(dynamic_cast<DependencyFile*>(p->getProvide(0)), nullptr);
    EXPECT_NE(dynamic_cast<DependencyLogical*>(p->getProvide(1)), nullptr);
    EXPECT_EQ(provideText(p->getProvide(2)), "cap");
    EXPECT_EQ(provideText(p->getProvide(3)), "/a/d");
    EXPECT_EQ(provideText(p->getRequire(0)), "dep");
}

TEST_F(PackageCacheTest, LineCounterCountsEveryLineReadAndRunsOnAcrossRecords) {
    const std::string text =
        "N:a\nV:1\n# comment\nP:/x\nm:41471\n5:t\nX:\n"
        "\n\n"
        "N:b\nV:2\nX:\n";
    TextFile f(text);
    std::vector<std::unique_ptr<Package>> all = readAll(f.file);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_STREQ(all[1]->getName(), "b");

    // The blank lines the caller skipped are not counted.
    int counter = 40;
    // The counter starts at 40 to show that the reader adds to it and never resets it. The first
    // record has seven lines, the comment and the X line included, which gives 47. The two blank
    // lines are taken by the loop below and add nothing, and the three lines of the second record
    // make 50.
    TextFile g(text);
    delete Package::createFromCache(g.file, &counter);
    EXPECT_EQ(counter, 47);
    int c;
    while ((c = std::getc(g.file)) == '\n') {
    }
    std::ungetc(c, g.file);
    delete Package::createFromCache(g.file, &counter);
    EXPECT_EQ(counter, 50);
}

TEST_F(PackageCacheTest, UnknownTagOnlyWarns) {
    testutil::LogCapture log(3);
    // Reading goes on after the unknown tag: the V line behind it is still taken, and the package
    // comes out complete.
    std::unique_ptr<Package> p = readRecord("N:foo\nQ:x\nV:1\nX:\n");
    EXPECT_STREQ(p->getName(), "foo");
    EXPECT_EQ(p->getVersion()->toString(), "1");
    EXPECT_EQ(log.text(), "Warning: unknow tag in cache, whole line is: Q:x'\n");
}

// Errors ----------------------------------------------------------------------------------------

TEST_F(PackageCacheTest, ErrorTable) {
    // The reader puts this line on top of the cause, with the number and the text of the line it
    // was looking at. The two blanks before the number are part of the message.
    const std::string lineStart = "Error in Package::createFromCache: input line  ";
    struct Case {
        std::string record;
        std::string text;  // error text, newest line first
        std::string log;   // what the log file got
        // A row that names no codes expects these, which the reader gives to an error that has
        // none. A cause that set a code of its own keeps it, as the short digest does with its
        // leading 3.
        std::string codes = "(1,1,1,3)";
    } cases[] = {
        {"N:a\nN:b\nX:\n", lineStart + "2: N:b\nDuplicate entries in package description.\n",
         "Invalid cache format: tag 'N' occured twice, second in 'N:b'"},
        {"N:foo\nV:1\nP:x\n", lineStart + "3: P:x\nMalformed package description.\n", ""},
        // The end is found while looking at the line after the "m:" line.
        {"N:foo\nV:1\nP:/x\nm:1", lineStart + "4: m:1\nMalformed package description.\n", ""},
        {"N:foo\nV:1\n", "The file is incomplete\n", "createFromCache(): package must terminated with 'X' "},
        {"N:foo\n\nV:1\nX:\n",
         lineStart + "2: \nMalformed package description:\none of the lines is too short to be a description.\n", ""},
        {"N:foo\nV\nX:\n",
         lineStart + "2: V\nMalformed package description:\none of the lines is too short to be a description.\n", ""},
        {"N:foo\n(none)\nX:\n",
         lineStart + "2: \nMalformed package description:\none of the lines is too short to be a description.\n", ""},
        {"N:foo\nV=1\nX:\n",
         lineStart + "2: V=1\nMalformed entry in the package description: the second character is not a colon.\n", ""},
        {"N:foo\nX:\n", lineStart + "2: X:\nVersion number is missing from the package description.\n",
         " 'A=' 'E=' 'F=' 'L=' 'N=foo' 'V='\n"},
        {"S:x\nN:foo\nf:5\nB:\nR:bar\n",
         lineStart + "5: R:bar\nVersion number is missing from the package description.\n",
         " 'A=' 'B=' 'E=' 'F=' 'L=' 'N=foo' 'S=x' 'V=' 'f=5'\n"},
        {"N:foo\nV:1\nR:bar\nV:2\nX:\n", lineStart + "4: V:2\nMalformed package description.\n",
         "Invalid cache format: multi-occured fields mixed with single-occured fields\n" + lineStart + "4:V:2\n"},
        {"F:a.tar\nN:a\nV:1\nX:\n", lineStart + "4: X:\nUnable to create package object from file a.tar\n", ""},
        {"N:a\nV:1\ns:12a\nR:b\n", lineStart + "4: R:b\nInvalid number format.\n", ""},
        {"N:a\nV:1\nf:99999999999\nX:\n", lineStart + "4: X:\nInvalid number format.\n", ""},
        // Codes already set stay.
        {"N:a\nV:1\nM:abc\nX:\n", lineStart + "4: X:\nMD5 string size is not 32- 3 abc\n", "", "(3,1,1,3)"},
        {"N:a\nV:1\nP:/x\nm:7x\nX:\n", lineStart + "4: m:7x\nInvalid number format.\n", ""},
        {"N:a\nV:1\nP:/x\nm\nX:\n",
         lineStart + "4: m\nMalformed package description:\none of the lines is too short to be a description.\n", ""},
        {"N:a\nV:1\nP:/x\n5x\nX:\n",
         lineStart + "4: 5x\nMalformed entry in the package description: the second character is not a colon.\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // The capture has to exist before the record is read. A new one for each row keeps the
        // messages of one row out of the next.
        testutil::LogCapture log(2);
        error e = raisedError([&] { readRecord(c.record); });
        EXPECT_EQ(e.text(), c.text);
        EXPECT_EQ(codesOf(e), c.codes);
        EXPECT_EQ(log.text(), c.log);
    }
}

TEST_F(PackageCacheTest, ErrorsOfVersionsAndDependenciesNameTheLine) {
    struct Case {
        const char* record;
        std::string text;
        const char* codes;
    } cases[] = {
        {"N:a\nV:-1\nX:\n", "3: X:\nVersion is not specified. Error in Version, line 91.\n", "(1,1,1,3)"},
        {"N:a\nV:1\nR:b = -1\nX:\n", "3: R:b = -1\nVersion is not specified. Error in Version, line 91.\n",
         "(1,1,1,3)"},
        {"N:a\nV:1\nP:\nX:\n",
         "3: P:\nAn internal error occured in vantrell, rev.297274 DependencyLogical, line 27.\n", "(3,1,1,3)"},
    };
    for (const Case& c : cases) {
        testutil::LogCapture log(2);
        error e = raisedError([&] { readRecord(c.record); });
        EXPECT_EQ(e.text(), "Error in Package::createFromCache: input line  " + c.text) << c.record;
        EXPECT_EQ(codesOf(e), c.codes) << c.record;
    }
}

TEST_F(PackageCacheTest, AFailedRecordLeavesNothingToTheNextOne) {
    // Each record fails after lines of every list; the records read after it have only theirs.
    const char* const failing[] = {
        "N:bad\nV:1\nR:r1\nP:p1\nP:/f1\nm:1\n5:\nC:c1\nO:o1\ns:x\nX:\n",
        "N:bad\nV:1\nR:r1\nP:p1\nC:c1\nO:o1\nR:r2 = -1\nX:\n",
        "N:bad\nV:1\nR:r1\nC:c1\nO:o1\nP:p1\n",
    };
    // The three records fail at different points: at a single fact that comes after the lists,
    // inside the building of a dependency, and at the end of the text with no X line. In each case
    // entries of several lists have been read by then.
    for (const char* record : failing) {
        SCOPED_TRACE(record);
        testutil::LogCapture log(2);
        raisedError([&] { readRecord(record); });
        // Reads a sound record right after the failure. If anything were left behind, r1 or p1
        // would stand before r9 or p9, c1 would appear among the conflicts, or o1 would come
        // before o9.
        std::unique_ptr<Package> p = readRecord("N:good\nV:2\nR:r9\nP:p9\nO:o9\nX:\n");
        // Stops the test when the entry is missing, since the next line follows the pointer.
        ASSERT_TRUE(p->getRequire(0));
        EXPECT_EQ(provideText(p->getRequire(0)), "r9");
        EXPECT_FALSE(p->getRequire(1));
        ASSERT_EQ(p->provideCount(), 1u);
        EXPECT_EQ(provideText(p->getProvide(0)), "p9");
        EXPECT_FALSE(p->getConflict(0));
        ASSERT_TRUE(p->getObsolete(0));
        EXPECT_EQ(provideText(p->getObsolete(0)), "o9");
        EXPECT_FALSE(p->getObsolete(1));
        // The entries must belong to the package just read and not to the one that failed.
        EXPECT_EQ(p->getRequire(0)->getMaster(), p.get());
    }
}

// Whole lines ------------------------------------------------------------------------------------

TEST_F(PackageCacheTest, LongLinesAreReadWhole) {
    // Paths and requires of real packages run past a kilobyte.
    std::string path = "/opt";
    while (path.size() < 3000) path += "/" + std::string(200, 'd');
    // The tail looks like a provide line. A reader that broke the line into pieces could take it
    // for one, and the check for a second provide below would then find it.
    path += "/P:not-a-line";
    const std::string require = "lib" + std::string(2000, 'r') + " >= 1.0";
    std::unique_ptr<Package> p =
        readRecord("N:foo\nV:1\nR:" + require + "\nP:" + path + "\nm:33188\n5:" + std::string(32, 'a') + "\nX:\n");
    EXPECT_EQ(provideText(p->getRequire(0)), require);
    EXPECT_EQ(p->getRequire(1), nullptr);
    EXPECT_EQ(provideText(p->getProvide(0)), path);
    EXPECT_EQ(p->getProvide(1), nullptr);
}

TEST_F(PackageCacheTest, ALineOfMoreThanAMebibyteIsRefused) {
    // The value alone has 1048576 characters, and the "V:" before it takes the line past the
    // mebibyte.
    const std::string value(1 << 20, 'v');
    error e = raisedError([&] { readRecord("N:foo\nV:" + value + "\nX:\n"); });
    // The message quotes just the first 256 characters of the line, the tag and the colon among
    // them, and marks the cut with three dots. An error therefore stays short however long the
    // line was.
    EXPECT_EQ(e.text(), "Error in Package::createFromCache: input line  2: V:" + std::string(254, 'v') +
                            "...\nMalformed package description.\n");
    EXPECT_EQ(codesOf(e), "(1,1,1,3)");
}

// Records of real producers ------------------------------------------------------------------------

// This host's packages in the Debian producer's shape. The status line is filtered out before
// reading, as the installed-Debian source does: only records whose status begins "install ok".
TEST_F(PackageCacheTest, EveryInstalledDebianPackageOfThisHostReads) {
    // Asks dpkg for one status line and one record per package. The made-up file name ends in
    // .deb, and that ending is what makes the reader build Debian packages and versions. The test
    // needs a host with dpkg and a filled package database.
    testutil::RunResult dump = testutil::run(
        {"/usr/bin/dpkg-query", "-W", "-f",
         "${Status}\nF:${Package}_installed.deb\nN:${Package}\nV:${Version}\nA:${Architecture}\nX:\n"});
    ASSERT_EQ(dump.status, 0) << dump.err;

    std::string kept;
    size_t wanted = 0;
    std::istringstream in(dump.out);
    std::string status;
    while (std::getline(in, status)) {
        std::string record;
        std::string line;
        // The record is read to its X line before the status is looked at. Skipping earlier would
        // leave its lines in the stream, and the next round would take one of them for a status.
        while (std::getline(in, line)) {
            record += line + "\n";
            if (line == "X:") break;
        }
        // The comparison is tied to the start of the line, so "deinstall ok config-files" does not
        // match although it contains "install ok".
        if (status.compare(0, 10, "install ok") != 0) continue;
        kept += record;
        ++wanted;
    }
    // Without a lower bound an empty or misread dump would pass every check below, because there
    // would be nothing left to compare.
    ASSERT_GT(wanted, 50u);

    TextFile f(kept);
    std::vector<std::unique_ptr<Package>> all = readAll(f.file);
    // The count must match exactly: a record that swallowed its neighbour, or one that was split,
    // would show here.
    ASSERT_EQ(all.size(), wanted);
    for (const auto& p : all) {
        EXPECT_EQ(typeid(*p), typeid(DebPackage)) << p->getName();
        EXPECT_EQ(typeid(*p->getVersion()), typeid(DebVersion)) << p->getName();
        EXPECT_EQ(p->getFileName(), std::string(p->getName()) + "_installed.deb");
    }
}

// A package built here by rpmbuild and read back through rpm's own query, in the full-read
// shape of the installed-rpm source.
TEST_F(PackageCacheTest, RecordOfARealRpmReadsWhole) {
    testutil::TempDir tmp;
    // rpm reads this file from the home directory, which is set to the temporary one below. The
    // build tree, the database and the scratch files then all stay inside it and leave the host's
    // own rpm data alone.
    testutil::writeFile(tmp / ".rpmmacros", "%_topdir " + tmp.path() + "/rpmbuild\n%_dbpath " + tmp.path() +
                                                "/rpmdb\n%_tmppath " + tmp.path() + "/tmp\n");
    std::string longDir;
    // Six parts of 190 characters: each is below the usual limit of 255 for one file name, while
    // together with the slashes they give 1145 and the whole path 1162.
    for (int i = 0; i < 6; ++i) longDir += (i ? "/" : "") + std::string(190, static_cast<char>('a' + i));
    const std::string longPath = "/opt/lp/" + longDir + "/file.txt";
    ASSERT_GT(longPath.size(), 1100u);
    testutil::writeFile(tmp / "lp.spec",
                        "Name: lp\nVersion: 1.2\nRelease: 3\nSummary: long paths\nLicense: none\nBuildArch: noarch\n"
                        "Requires: bash >= 3.0\n%description\nlong paths\n%install\n"
                        "mkdir -p %{buildroot}/opt/lp/" + longDir + " %{buildroot}/opt/lp/dir\n"
                        "echo long > %{buildroot}" + longPath + "\n"
                        "echo regular > %{buildroot}/opt/lp/regular\n"
                        "ln -s regular %{buildroot}/opt/lp/link\n"
                        "%files\n/opt/lp\n");
    // Both rpmbuild and rpm need this home directory to find the macros written above.
    const std::map<std::string, std::string> env = {{"HOME", tmp.path()}, {"LC_ALL", "C"}};
    testutil::RunResult built = testutil::run(
        {"/usr/bin/rpmbuild", "-bb", "--nodeps", "--quiet", "--define", "_build_id_links none", tmp / "lp.spec"}, env);
    ASSERT_EQ(built.status, 0) << built.err;
    // The directory and the ending follow from "BuildArch: noarch" and from the name, version and
    // release in the spec.
    const std::string rpmFile = tmp / "rpmbuild/RPMS/noarch/lp-1.2-3.noarch.rpm";

    // The square brackets repeat their text for each entry of a list. Digest and link target can
    // share one 5 line because at most one of them is filled: a regular file has a digest, a link
    // has a target, a directory has neither. The X line stands outside the brackets and ends the
    // record once.
    const char* format =
        "F:system_installed_%{NAME}-%{VERSION}-%{RELEASE}.%{ARCH}.rpm\nN:%{NAME}\nE:%{EPOCH}\nV:%{VERSION}\n"
        "L:%{RELEASE}\nA:%{ARCH}\nf:%{INSTALLTIME}\nB:%{BUILDTIME}\n"
        "[R:%{REQUIRENAME} %{REQUIREFLAGS:depflags} %{REQUIREVERSION}\n]"
        "[P:%{PROVIDENAME} %{PROVIDEFLAGS:depflags} %{PROVIDEVERSION}\n]"
        "[P:%{FILENAMES}\nm:%{FILEMODES}\n5:%{FILEMD5S}%{FILELINKTOS}\n]X:\n";
    // The query reads the package file and not an installed package, so there is no install time,
    // and the spec gives no epoch. rpm prints "(none)" for both, which the reader takes as empty.
    testutil::RunResult query = testutil::run({"/usr/bin/rpm", "-qp", "--queryformat", format, rpmFile}, env);
    ASSERT_EQ(query.status, 0) << query.err;
    // A second query fetches the digests as rpm prints them, so the expected value does not depend
    // on the reader being tested.
    testutil::RunResult digests =
        testutil::run({"/usr/bin/rpm", "-qp", "--queryformat", "[%{FILENAMES} %{FILEMD5S}\n]", rpmFile}, env);
    ASSERT_EQ(digests.status, 0) << digests.err;
    std::string regularDigest;
    std::istringstream lines(digests.out);
    for (std::string l; std::getline(lines, l);)
        if (l.compare(0, 16, "/opt/lp/regular ") == 0) regularDigest = l.substr(16);
    // 64 digits mean SHA-256. The check makes sure that the reader really had something to cut
    // down to 32.
    ASSERT_EQ(regularDigest.size(), 64u) << digests.out;

    int counter = 0;
    TextFile f(query.out);
    std::unique_ptr<Package> p(Package::createFromCache(f.file, &counter));
    EXPECT_EQ(typeid(*p), typeid(RPMPackage));
    EXPECT_EQ(p->getFileName(), "system_installed_lp-1.2-3.noarch.rpm");
    EXPECT_EQ(p->getVersion()->toString(), "1.2-3");
    EXPECT_STREQ(p->getArch(), "noarch");
    EXPECT_GT(p->buildTime(), 0u);

    std::map<std::string, const DependencyFile*> files;
    // The loop ends at the first null provide. The pointers put in the map belong to `p`, which
    // has to outlive it.
    for (unsigned i = 0; const Dependency* d = p->getProvide(i); ++i)
        if (const DependencyFile* df = dynamic_cast<const DependencyFile*>(d)) files[df->getName()] = df;
    // The long path is one provide and nothing of it spilled into another line.
    ASSERT_EQ(files.count(longPath), 1u);
    // The count was asserted first because operator[] would quietly add a missing path with a null
    // pointer, and this call would then follow it.
    EXPECT_TRUE(files[longPath]->isRegularFile());
    ASSERT_EQ(files.count("/opt/lp/link"), 1u);
    EXPECT_EQ(files["/opt/lp/link"]->getMd5String(), "regular");
    ASSERT_EQ(files.count("/opt/lp/regular"), 1u);
    EXPECT_EQ(files["/opt/lp/regular"]->getMd5String(), regularDigest.substr(0, 32));
    ASSERT_EQ(files.count("/opt/lp/dir"), 1u);
    EXPECT_TRUE(files["/opt/lp/dir"]->isDirectory());
    // A directory has no digest at all, which is a null pointer here, whereas getMd5String gives
    // an empty text for a file without one.
    EXPECT_EQ(files["/opt/lp/dir"]->getDigest(), nullptr);

    bool bash = false;
    for (unsigned i = 0; const Dependency* d = p->getRequire(i); ++i) {
        // rpmbuild adds rpmlib requires on its own; none of them may have come through.
        EXPECT_EQ(provideText(d).find("rpmlib("), std::string::npos) << provideText(d);
        if (provideText(d) == "bash >= 3.0") bash = true;
    }
    EXPECT_TRUE(bash);
    // Every line of the query was read, no more and no less.
    size_t queryLines = 0;
    for (char c : query.out) queryLines += c == '\n';
    // Too low a count would mean lines left unread, too high a count that the long path was read
    // in pieces.
    EXPECT_EQ(static_cast<size_t>(counter), queryLines);
}

// Writing ----------------------------------------------------------------------------------------

TEST_F(PackageCacheTest, WrittenRecordIsExact) {
    std::unique_ptr<Package> p(Package::create("foo", "2:1.0-3", "foo-1.0-3.x86_64.rpm"));
    // Any type but 'n' will do; with 'n' the writer would log a message and write nothing.
    p->setType('s');
    p->setArch("x86_64");
    p->fileTime = 1700000000;
    p->size = 3000000000LL;
    // The build time is kept as an unsigned 32-bit number, so -1 is written as 4294967295.
    p->setBuildTime(-1);
    p->addRequire("bar >= 1.2");
    p->addProvide("foo-libs");
    // The digest goes in as 64 capital letters and is written as 32 small ones: it is cut and
    // changed when the dependency is made or written, and the mode 0100755 appears in decimal as
    // 33261.
    p->addProvideDependency(new DependencyFile("/usr/bin/foo", 0100755, std::string(64, 'A'), p.get()));
    p->addProvideDependency(new DependencyFile("/usr/bin/zero", 0100644, std::string(32, '0'), p.get()));
    p->addProvideDependency(new DependencyFile("/usr/bin/link", 0120777, "foo", p.get()));
    p->addConflict("baz");
    p->addObsolete("old < 1");
    char* buffer = nullptr;
    size_t length = 0;
    FILE* out = ::open_memstream(&buffer, &length);
    p->writeToCache(out, nullptr);
    // The buffer and its length are only settled once the stream is flushed or closed, so they are
    // read after this line. The memory then belongs to the caller and is freed below.
    std::fclose(out);
    std::string text(buffer, length);
    std::free(buffer);
    // The order matters as well as the text: the reader refuses a single fact that follows a list
    // line, so all facts are written before the first R line. The version "2:1.0-3" is split into
    // the E, V and L lines.
    EXPECT_EQ(text,
              "F:foo-1.0-3.x86_64.rpm\nN:foo\nE:2\nV:1.0\nL:3\nA:x86_64\nf:1700000000\ns:3000000000\nB:4294967295\n"
              "M:00000000000000000000000000000000\nR:bar >= 1.2\nP:foo-libs\n"
              "P:/usr/bin/foo\nm:33261\n5:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
              "P:/usr/bin/zero\nm:33188\n5:\n"
              "P:/usr/bin/link\nm:41471\n5:foo\n"
              "C:baz\nO:old < 1\nX:\n");
}

// Packed file entries are written as the objects of the same files would be, also one made
// by a question in between, and read back as objects.
TEST_F(PackageCacheTest, PackedFilesAreWrittenLikeTheirObjects) {
    const struct {
        const char* path;
        int mode;
    } files[] = {{"/opt/p", 0x4000}, {"/opt/p/file", 0}, {"/opt/p/ghost.log", 0xA000}};
    // Writes a package into memory and returns the text. Closing comes before the copy, since the
    // buffer is not complete until then.
    auto record = [](const Package& p) {
        char* buffer = nullptr;
        size_t length = 0;
        FILE* out = ::open_memstream(&buffer, &length);
        p.writeToCache(out, nullptr);
        std::fclose(out);
        std::string text(buffer, length);
        std::free(buffer);
        return text;
    };
    std::unique_ptr<Package> objects(Package::create("p", "1-1", "p-1-1.noarch.rpm"));
    std::unique_ptr<Package> packed(Package::create("p", "1-1", "p-1-1.noarch.rpm"));
    std::vector<PackedFile> entries;
    // Both packages get the same facts and the same first provide, so that any difference in their
    // records can only come from how the files are held.
    for (auto* p : {objects.get(), packed.get()}) {
        p->setType('u');
        p->setArch("noarch");
        p->addProvide("p = 1-1");
    }
    for (const auto& f : files) {
        objects->addProvideDependency(new DependencyFile(f.path, f.mode, "", objects.get()));
        // The entry gets the path with its length. The paths are string literals, which last for
        // the whole program.
        entries.emplace_back(f.path, std::strlen(f.path), f.mode);
    }
    packed->addFileProvides(entries);
    const std::string expected = record(*objects);
    EXPECT_EQ(record(*packed), expected);
    // The modes 0x4000 and 0xA000 appear in decimal as 16384 and 40960. Each file keeps its m line
    // even when the mode is 0, because the line is what makes the reader build a file dependency.
    EXPECT_NE(expected.find("P:/opt/p\nm:16384\n5:\nP:/opt/p/file\nm:0\n5:\nP:/opt/p/ghost.log\nm:40960\n5:\nX:"),
              std::string::npos)
        << expected;
    // Index 0 is "p = 1-1", so this asks for /opt/p/file, the middle one of the packed files. An
    // object made for it must be written in the same place, neither twice nor at the end.
    packed->getProvide(2);
    EXPECT_EQ(record(*packed), expected);

    TextFile in(expected);
    int lines = 0;
    std::unique_ptr<Package> back(Package::createFromCache(in.file, &lines));
    // The type is not part of the record and came back as 'n', so it is set again before writing.
    back->setType('u');
    EXPECT_EQ(record(*back), expected);
}

TEST_F(PackageCacheTest, SkippedPackagesAreOnlyLogged) {
    struct Case {
        const char* name;
        const char* file;
        char type;
        std::string log;
    } cases[] = {
        {"foo", "foo.rpm", 'n', "skip dump package of no type\n"},
        {"", "foo.rpm", 's', "Cant dump package if name or filename is empty(name= filename=foo.rpm\n"},
    };
    for (const Case& c : cases) {
        testutil::LogCapture log(2);
        std::unique_ptr<Package> p(Package::create(c.name, "1.0", c.file));
        p->setType(c.type);
        testutil::TempDir tmp;
        FILE* out = std::fopen((tmp / "cache").c_str(), "w");
        // The second row is refused for its empty name although an override is given. The message
        // still shows the package's own file name, foo.rpm, and not the override.
        p->writeToCache(out, "other.rpm");
        // Closing flushes whatever was written, so the empty file below proves that the writer
        // really left it alone.
        std::fclose(out);
        EXPECT_EQ(testutil::readFile(tmp / "cache"), "") << c.log;
        EXPECT_EQ(log.text(), c.log);
    }
    testutil::LogCapture log(2);
    std::unique_ptr<Package> p(Package::create("foo", "1.0", "foo.rpm"));
    p->setType('s');
    p->setFileName("");
    // With no override the empty file name of the package counts, and the record is refused.
    // Nothing is expected to reach the standard output.
    p->writeToCache(stdout, nullptr);
    EXPECT_EQ(log.text(), "Cant dump package if name or filename is empty(name=foo filename=\n");
}

TEST_F(PackageCacheTest, WrittenRecordsReadBack) {
    struct Case {
        const char* name;
        const char* version;
        const char* file;
        const char* arch;
        bool files;
    } cases[] = {
        {"foo", "1.0-1.el5", "foo-1.0-1.el5.i386.rpm", "i386", false},
        {"foo", "3:1.0-1", "foo-1.0-1.x86_64.rpm", "x86_64", true},
        {"bar", "1:2.0~rc1-1ubuntu2", "bar_installed.deb", "amd64", true},
        {"baz", "2.0+dfsg", "pool/b/baz_2.0+dfsg_all.deb", "all", false},
        {"std", "1.0", "install-std.sh", "noarch", true},
    };
    // The file names cover the three classes, .rpm, .deb and .sh, so the round trip has to bring
    // back the class along with the facts. The versions vary too, with and without an epoch, a
    // release or a tilde.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<Package> p(Package::create(c.name, c.version, c.file));
        p->setType('s');
        p->setArch(c.arch);
        p->fileTime = 1234567890;
        p->size = 3000000000LL;
        p->setBuildTime(1200000000);
        p->setMd5("d41d8cd98f00b204e9800998ecf8427e");
        // The parentheses in this name are part of it; they must not make the reader drop the
        // require as it does with an rpmlib one.
        p->addRequire("libc.so.6()(64bit)");
        p->addRequire("dep >= 1:2.0-3");
        p->addProvide(c.name);
        p->addProvide("virtual = 5");
        if (c.files) {
            p->addProvideDependency(new DependencyFile("/usr/bin/x", 0100755, std::string(32, 'c'), p.get()));
            p->addProvideDependency(new DependencyFile("/usr/share/x", 040755, "", p.get()));
            p->addProvideDependency(new DependencyFile("/usr/bin/y", 0120777, "x", p.get()));
        }
        p->addConflict("other < 2");
        p->addObsolete("old");

        std::unique_ptr<Package> q = writtenAndReadBack(*p);

        EXPECT_EQ(typeid(*q), typeid(*p));
        EXPECT_EQ(typeid(*q->getVersion()), typeid(*p->getVersion()));
        EXPECT_EQ(q->getName(), p->getName());
        EXPECT_EQ(q->getVersion()->toString(), c.version);
        EXPECT_EQ(q->getArch(), p->getArch());
        EXPECT_EQ(q->getFileName(), c.file);
        EXPECT_EQ(q->fileTime, 1234567890);
        EXPECT_EQ(q->size, 3000000000LL);
        EXPECT_EQ(q->buildTime(), 1200000000u);
        EXPECT_EQ(md5Text(q->getMd5()), "d41d8cd98f00b204e9800998ecf8427e");
        // Two missing entries count as equal, one missing entry does not. The printed text of a
        // file is only its path, so mode and digest are compared on their own.
        auto same = [](const Dependency* a, const Dependency* b) {
            if (!a || !b) return a == b;
            if (typeid(*a) != typeid(*b) || provideText(a) != provideText(b)) return false;
            const DependencyFile* fa = dynamic_cast<const DependencyFile*>(a);
            const DependencyFile* fb = dynamic_cast<const DependencyFile*>(b);
            return !fa || (fa->getMode() == fb->getMode() && fa->getMd5String() == fb->getMd5String());
        };
        // The longest list has five entries, so the loop runs past every end. There both sides
        // must be null, which checks the lengths without asking for them.
        for (unsigned i = 0; i < 8; ++i) {
            EXPECT_TRUE(same(p->getRequire(i), q->getRequire(i))) << "require " << i;
            EXPECT_TRUE(same(p->getProvide(i), q->getProvide(i))) << "provide " << i;
            EXPECT_TRUE(same(p->getConflict(i), q->getConflict(i))) << "conflict " << i;
            EXPECT_TRUE(same(p->getObsolete(i), q->getObsolete(i))) << "obsolete " << i;
        }
        // Guards against two empty lists passing as equal: the last provide has index 4 with the
        // three files and index 1 without them.
        EXPECT_NE(q->getProvide(c.files ? 4 : 1), nullptr);
    }
}

// Odd names in a record, as a package file name and as a provided file: what the reader takes
// in, the writer gives back byte for byte, so a written record always reads again. A line
// break cannot stand inside a line, and a NUL byte cannot stand in the names a package keeps:
// a record holding one is refused where it is read.
TEST_F(PackageCacheTest, OddNamesReadBackOrAreRefused) {
    const std::string lineStart = "Error in Package::createFromCache: input line  ";
    struct Row {
        const char* label;
        std::string name;
        std::string refused;  // the error of the record's line ("" when read)
    } rows[] = {
        {"NUL", std::string("a\0b", 3), "Malformed package description.\n"},
        // The rest of the name is read as a line of its own.
        {"line break", "a\nbc", "Malformed entry in the package description: the second character is not a colon.\n"},
        {"field separators", "a:b c\td=1", ""},
        {"70,000 characters", std::string(70000, 'n'), ""},
    };
    // Each name is tried in the F line and in a P line, which the reader handles differently: one
    // is a single fact, the other an entry of a list. The name with a NUL byte is built with its
    // length given, since the text would otherwise end at that byte.
    for (const Row& row : rows) {
        for (const bool asFile : {true, false}) {
            SCOPED_TRACE(std::string(row.label) + (asFile ? ", file name" : ", provided file"));
            const std::string fileName = asFile ? "/srv/" + row.name + ".rpm" : "foo-1.0.rpm";
            const std::string path = asFile ? "/usr/bin/foo" : "/usr/share/" + row.name;
            const std::string record = "F:" + fileName + "\nN:foo\nV:1.0\nP:" + path + "\nm:33188\n5:\nX:\n";
            std::unique_ptr<Package> p;
            if (!row.refused.empty()) {
                const error e = raisedError([&] { p = readRecord(record); });
                // Drops the first line of the error, which quotes the input and so differs between
                // the two places, and compares the cause alone. For the line break the rest of the
                // name starts with "bc", whose second character is not a colon.
                EXPECT_EQ(e.text().substr(e.text().find('\n') + 1), row.refused) << e.text();
                // The part dropped above is still checked for its beginning, so the error is known
                // to come from the record reader.
                EXPECT_EQ(e.text().compare(0, lineStart.size(), lineStart), 0) << e.text();
                EXPECT_EQ(codesOf(e), "(1,1,1,3)");
                continue;
            }
            p = readRecord(record);
            p->setType('s');
            // The second reading is the real test: a separator, a tab or a long name that the
            // writer altered would change the record or make it unreadable.
            std::unique_ptr<Package> q = writtenAndReadBack(*p);
            EXPECT_EQ(q->getFileName(), fileName);
            ASSERT_NE(q->getProvide(0), nullptr);
            EXPECT_EQ(provideText(q->getProvide(0)), path);
        }
    }
}

TEST_F(PackageCacheTest, OverrideNameIsWrittenAsTheFileName) {
    std::unique_ptr<Package> p(Package::create("foo", "1.0", "foo.rpm"));
    p->setType('b');
    // The override takes the place of foo.rpm in the F line, and the reader sees no other name.
    std::unique_ptr<Package> q = writtenAndReadBack(*p, "elsewhere/foo-1.0.rpm");
    EXPECT_EQ(q->getFileName(), "elsewhere/foo-1.0.rpm");
    // No epoch was given, so none is written and none comes back.
    EXPECT_FALSE(q->getVersion()->hasEpoch());
}

// The package element -------------------------------------------------------------------------

std::unique_ptr<Package> fromXml(const std::string& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    // An expectation and not an assertion, because gtest's fatal checks only work in functions
    // that return nothing.
    EXPECT_FALSE(doc.Error()) << xml;
    return std::unique_ptr<Package>(Package::createFromXml(*doc.RootElement()));
}

TEST_F(PackageCacheTest, PackageElementTable) {
    struct Case {
        const char* xml;
        const std::type_info& kind;
        const char* version;
        const char* arch;
        int64_t size;
        uint32_t buildTime;
        const char* md5;
    } cases[] = {
        {"<package name='foo' file='foo-1.0-1.i386.rpm' version='1.0' release='1' arch='i386' "
         "md5='0123456789ABCDEF0123456789abcdef' buildtime='1200000000' size='3000000000'/>",
         typeid(RPMPackage), "1.0-1", "i386", 3000000000LL, 1200000000u, "0123456789abcdef0123456789abcdef"},
        // An empty release gives the version alone; an empty arch is "noarch".
        {"<package name='foo' file='pool/foo_1.0_all.deb' version='1:1.0' release='' arch='' md5='' buildtime='0' "
         "size='0'/>",
         typeid(DebPackage), "1:1.0", "noarch", 0, 0u, "00000000000000000000000000000000"},
        {"<package name='foo' file='install-foo.sh' version='2.5' release='7' arch='noarch' md5='' buildtime='1' "
         "size='2'/>",
         typeid(StdPackage), "2.5-7", "noarch", 2, 1u, "00000000000000000000000000000000"},
    };
    // As in the records, the ending of the file name picks the class. Version and release are
    // joined with a hyphen only when there is a release, so '2.5' and '7' give "2.5-7" while
    // '1:1.0' stays as it is. An epoch comes inside the version attribute.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        std::unique_ptr<Package> p = fromXml(c.xml);
        EXPECT_EQ(typeid(*p), c.kind);
        EXPECT_STREQ(p->getName(), "foo");
        EXPECT_EQ(p->getVersion()->toString(), c.version);
        EXPECT_STREQ(p->getArch(), c.arch);
        EXPECT_EQ(p->size, c.size);
        EXPECT_EQ(p->buildTime(), c.buildTime);
        EXPECT_EQ(md5Text(p->getMd5()), c.md5);
        EXPECT_EQ(p->getType(), 'n');
    }
}

TEST_F(PackageCacheTest, PackageElementErrors) {
    const std::string badTag = "There is an error in Corvane Products Installer's configuration file.\n";
    const std::string full = "name='foo' file='foo.rpm' version='1.0' release='1' arch='x' md5='' buildtime='1' size='2'";
    // Cuts one attribute out of the full list, from its name to its closing quote: the inner
    // search finds the opening quote, the outer one the next after it. It takes the first match,
    // so no earlier attribute may have a name that ends in the one asked for.
    auto without = [&full](const std::string& attribute) {
        const size_t at = full.find(attribute + "=");
        const size_t end = full.find('\'', full.find('\'', at) + 1);
        return "<package " + full.substr(0, at) + full.substr(end + 1) + "/>";
    };
    struct Case {
        std::string xml;
        std::string text;
        std::string codes;
        std::string log;
    } cases[] = {
        {without("name"), badTag, "(1,1,1,3)", "No 'name' attribute for tag 'package'\n"},
        {without("file"), badTag, "(1,1,1,3)", "No 'file' attribute for tag 'package'\n"},
        {without("version"), badTag, "(1,1,1,3)", "No 'version' attribute for tag 'package'\n"},
        {without("release"), badTag, "(1,1,1,3)", "No 'release' attribute for tag 'package'\n"},
        {without("arch"), badTag, "(1,1,1,3)", "No 'arch' attribute for tag 'package'\n"},
        {without("md5"), badTag, "(1,1,1,3)", "No 'md5' attribute for tag 'package'\n"},
        {without("buildtime"), badTag, "(1,1,1,3)", "No 'buildtime' attribute for tag 'package'\n"},
        {without("size"), badTag, "(1,1,1,3)", "No 'size' attribute for tag 'package'\n"},
        // The attributes are looked at in order: the first missing one is named.
        {"<package file='foo.rpm'/>", badTag, "(1,1,1,3)", "No 'name' attribute for tag 'package'\n"},
        {"<package name='foo' file='' version='1.0' release='1' arch='x'/>",
         "Unable to create package object from file \n", "(0,0,0,0)", ""},
        {"<package name='foo' file='foo.rpm' version='1.0' release='1' arch='x' md5='' buildtime='1x' size='2'/>",
         "Invalid number format.\n", "(0,0,0,0)", ""},
    };
    // The row with the empty file name also lacks md5, buildtime and size, yet it fails on the
    // package object: that is built before those three are looked at. The bad number has codes of
    // zero here, while the same cause in a cache record gets (1,1,1,3) from the record reader.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        testutil::LogCapture log(2);
        error e = raisedError([&] { fromXml(c.xml); });
        EXPECT_EQ(e.text(), c.text);
        EXPECT_EQ(codesOf(e), c.codes);
        EXPECT_EQ(log.text(), c.log);
    }
}

}  // namespace
