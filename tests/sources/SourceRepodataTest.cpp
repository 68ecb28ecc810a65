// Yum repository metadata read from small hand-written, uncompressed files: nothing here
// unpacks into the fixed /tmp names (SourceRepodataSandboxTest does, over createrepo_c output).
// Each case directory under fixtures/repodata holds the files that differ from "base".
#include "sources/SourceRepodata.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <boost/format.hpp>

#include "common/Messages.h"
#include "common/Opsys.h"
#include "common/error.h"
#include "common/tinybind.h"
#include "packages/DependencyFile.h"
#include "packages/Package.h"
#include "packages/RPMPackage.h"
#include "packages/Repository.h"
#include "sources/PooledPackages.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

using testutil::codesOf;
using testutil::raisedError;

using testutil::dependencyText;
using testutil::dependencyTexts;

// Fixture for sources that live as locals inside a test, so each source goes before the pool it
// was built on. Members are destroyed in reverse order: `repo` first, then `owner`, then the two
// directories. Packages found in the pool are handed to `owner`, which therefore still holds them
// after the pool is gone.
class SourceRepodataTest : public testutil::EnglishTest {
protected:
    // A repository directory: "base" with the files of `overlay` over it; its path with '/'.
    std::string repository(const std::string& overlay = std::string()) {
        const std::string fixtures = VN_FIXTURES_DIR "/repodata/";
        // Call this once per test: `cp -r` creates "repo" from "base" only while "repo" does not
        // exist. A second call would put the copy inside it, as "repo/base".
        EXPECT_EQ(testutil::run({"/bin/cp", "-r", fixtures + "base", tmp / "repo"}).status, 0);
        if (!overlay.empty()) {
            // The "/." copies the contents of the overlay, not the directory itself, so files of
            // the same name replace those of "base" and the others stay. `tmp / "repo"` needs no
            // parentheses, since `/` binds tighter than `+`.
            EXPECT_EQ(testutil::shell("cp -r " + fixtures + overlay + "/. " + tmp / "repo").status, 0);
        }
        // The final slash matters because the hrefs are joined straight to the base:
        // "{base}repodata/primary.xml" in the error texts has no separator of its own.
        return tmp / "repo/";
    }

    std::vector<Package*> packagesOf(const Source* s) { return testutil::packagesOf(repo, s); }
    // Takes the pool as an argument for tests that do not read into the fixture's `repo`.
    static std::vector<Package*> packagesOf(const Repository& pool, const Source* s) {
        return testutil::packagesOf(pool, s);
    }

    testutil::TempDir tmp;
    testutil::TempDir target;
    testutil::PackageOwner owner;
    Repository repo;
};

TEST_F(SourceRepodataTest, PrimaryAndFilelistsOfALocalRepositoryFillThePool) {
    const std::string base = repository();
    SourceRepodata source(&repo, base, "", "", target.path());
    // Both hrefs are known before any getBrief() or getFull(), because the constructor already
    // reads the index.
    EXPECT_EQ(source.primaryHref, "repodata/primary.xml");
    EXPECT_EQ(source.filelistsHref, "repodata/filelists.xml");
    // True for a plain directory path too, not just for a URL.
    EXPECT_TRUE(source.isRemote());
    std::ostringstream printed;
    source.print(printed);
    // `rfind(text, 0) == 0` is a prefix test; what follows "0x" differs from run to run.
    EXPECT_EQ(printed.str().rfind("Package_source_0x", 0), 0u) << printed.str();

    source.getBrief();
    std::vector<Package*> packages = packagesOf(&source);
    // Handed over before the ASSERT below, which returns from the test on failure and would skip a
    // later assignment.
    owner.packages = packages;
    ASSERT_EQ(packages.size(), 2u);
    Package* one = packages[0];
    Package* two = packages[1];
    for (Package* p : packages) {
        EXPECT_EQ(typeid(*p), typeid(RPMPackage));
        EXPECT_EQ(p->getType(), 'u');
    }
    // An epoch of 0 is left out of the package's own version, yet it appears in the provide
    // "0:1.0-1" below. The second package shows its epoch 3.
    EXPECT_EQ(one->toString(), "vnrd-one-1.0-1.x86_64");
    EXPECT_EQ(two->toString(), "vnrd-two-3:2.0-5.i686");
    EXPECT_EQ(one->size, 1234);
    EXPECT_EQ(two->size, 5678);
    EXPECT_EQ(one->buildTime(), 1600000001u);
    EXPECT_EQ(one->fileTime, 1700000001);
    EXPECT_EQ(two->fileTime, 1700000002);
    EXPECT_EQ(one->getFileName(), "Packages/vnrd-one-1.0-1.x86_64.rpm");
    EXPECT_EQ(dependencyTexts(one, &Package::getProvide), std::vector<std::string>{"vnrd-one = 0:1.0-1"});
    EXPECT_EQ(dependencyTexts(one, &Package::getRequire), std::vector<std::string>{"vnrd-two >= 0:2.0"});
    // This map is what joins the two files: filelists entries carry only a pkgid, and getFull()
    // uses it to find the package that gets the files.
    EXPECT_EQ(source.packagesByPkgid.at("aaaa"), one);
    EXPECT_EQ(source.packagesByPkgid.at("bbbb"), two);

    // The pool's indexes were built meanwhile; the files added to pooled packages must reach them.
    repo.providesDirty = false;
    source.getFull();
    EXPECT_TRUE(repo.providesDirty);
    // The same pointers as before: getFull() after getBrief() extends the pooled packages and does
    // not read the primary file into new ones.
    EXPECT_EQ(packagesOf(&source), packages);
    // `index` is the position among the provides. Files come after the entries of the primary
    // file, so those of `one` start at 1, behind "vnrd-one = 0:1.0-1", while `two` has no such
    // entry and its file is at 0.
    struct Expected {
        Package* pkg;
        unsigned index;
        std::string path;
        int mode;
    } files[] = {
        {one, 1, "/opt/vnrd/", 0x4000},
        {one, 2, "/opt/vnrd/one.txt", 0},
        {one, 3, "/opt/vnrd/one.log", 0xA000},
        // Types other than "dir" and "ghost" are plain files.
        {two, 0, "/opt/vnrd/two.txt", 0},
    };
    for (const Expected& f : files) {
        SCOPED_TRACE(f.path);
        // The cast gives null both for a provide that is not a file and for an index past the end,
        // so the ASSERT catches either before the pointer is used.
        const DependencyFile* file = dynamic_cast<const DependencyFile*>(f.pkg->getProvide(f.index));
        ASSERT_NE(file, nullptr);
        // A directory's name is stored without its final slash; the slash is added back here for
        // mode 0x4000 to match the listed path.
        EXPECT_EQ(file->getName() + (f.mode == 0x4000 ? "/" : ""), f.path);
        EXPECT_EQ(file->getMode(), f.mode);
        EXPECT_EQ(file->getDigest(), nullptr);
        EXPECT_EQ(file->getMaster(), f.pkg);
    }
    // getProvide() returns null past the last provide, so these two lines fix the totals: four
    // provides for `one`, one for `two`.
    EXPECT_EQ(one->getProvide(4), nullptr);
    EXPECT_EQ(two->getProvide(1), nullptr);
}

// Broken metadata, by the read that meets it. The package counts are what stays pooled: the
// packages read before a failure stay, the one being read is not added.
TEST_F(SourceRepodataTest, BrokenMetadataRaisesTheKeyedError) {
    // The step expected to throw. With `construct` neither read is called, so a constructor that
    // succeeds runs straight into the "no error" failure.
    enum Stage { construct, brief, full };
    struct Case {
        const char* overlay;
        Stage stage;
        // `error`: its codes and text; XML layer: "xml" and the message.
        const char* codes;
        std::string text;
        size_t pooled;
    };
    const std::string badcond =
        "Error in repodata repository '{base}': Unknown condition 'NE' in dependency description.\n";
    const std::string sync =
        "The repodata configuration files repodata/primary.xml and repodata/filelists.xml contain lists of "
        "packages that do not match.\n";
    // The last column shows how far the read came: "badsize" fails in the second package and
    // leaves 1, "badtime" fails in the first and leaves 0. The `full` rows leave 2 although they
    // never call getBrief(), because getFull() reads the primary file first.
    const Case cases[] = {
        {"badcond", brief, "(1,1,1,2)", badcond, 0},
        {"depname", brief, "(1,1,1,2)", "Error in repodata repository '{base}'.\nA dependency name is missing.\n", 0},
        // The position of the "package" element, 1-based.
        {"badsize", brief, "(1,1,1,2)",
         "Invalid number format in the file {base}repodata/primary.xml,   (line 20 column 1).\n"
         "Invalid number format.\n",
         1},
        // The position of the "time" element.
        {"badtime", brief, "(1,1,1,2)",
         "Invalid number format in the file {base}repodata/primary.xml,   (line 8 column 3).\n"
         "Invalid number format.\n",
         0},
        {"sync", full, "(1,1,1,2)", sync, 2},
        {"sync2", full, "(1,1,1,2)", sync, 2},
        // Without a filelists entry the fetcher would be asked for the base itself.
        {"nofilelists", full, "(4,2,1,1)", "The file {base} was not found.\n", 2},
        // Required in every "data" element, whatever its type.
        {"nolocation", construct, "xml", "There is no child element 'location' in tag 'data'", 0},
        {"nohref", construct, "xml", "There is no attribute 'href' in element location (row:5 col:5)", 0},
        {"wrongroot", brief, "xml", "Root element name not match", 0},
        {"noname", brief, "xml", "There is no child element 'name' in tag 'package'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overlay);
        testutil::TempDir dir;
        // The directory already exists here, so "base/." is copied by contents as well, and the
        // overlay then replaces single files. A new directory per row keeps one overlay from
        // leaking into the next.
        EXPECT_EQ(testutil::shell("cp -r " VN_FIXTURES_DIR "/repodata/base/. " + dir.path() + " && cp -r " +
                                  VN_FIXTURES_DIR "/repodata/" + c.overlay + "/. " + dir.path())
                      .status,
                  0);
        const std::string base = dir.path() + "/";
        std::string text = c.text;
        // Puts the row's real directory in for every "{base}". The search restarts from the
        // beginning each time, so it ends only because the inserted path does not contain the
        // placeholder itself.
        for (size_t at; (at = text.find("{base}")) != std::string::npos;) text.replace(at, 6, base);

        // A pool per row, so that `pooled` counts from zero.
        Repository pool;
        std::string codes, got;
        size_t pooled = 0;
        try {
            SourceRepodata source(&pool, base, "", "", target.path());
            // The inner try is needed because unwinding destroys `source` before the outer
            // handlers run, and the packages can be looked up by their source only while it lives.
            // An error from the constructor bypasses this block and leaves `pooled` at 0.
            try {
                if (c.stage == brief) source.getBrief();
                if (c.stage == full) source.getFull();
                ADD_FAILURE() << "no error";
            } catch (...) {
                pooled = packagesOf(pool, &source).size();
                // `owner` outlives the row's pool and gathers the packages of all rows, hence
                // push_back and not an assignment.
                for (Package* p : packagesOf(pool, &source)) owner.packages.push_back(p);
                // A bare `throw` passes on the original object with its type, which the outer
                // handlers need to tell `error` from `tinybind::err`.
                throw;
            }
        } catch (const error& e) {
            codes = codesOf(e);
            got = e.text();
        } catch (const tinybind::err& e) {
            codes = "xml";
            got = e.message;
            EXPECT_EQ(e.code, 1);
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(got, text);
        EXPECT_EQ(pooled, c.pooled);
        // By now the source is destroyed or was never fully built; in both cases the pool must not
        // keep a pointer to it.
        EXPECT_TRUE(pool.sources.empty());
    }
}

// The "nofilelists" row over HTTP, where the request list can show that the base URL named in the
// error was never fetched.
TEST_F(SourceRepodataTest, IndexWithoutFilelistsMakesNoRequestForIt) {
    repository("nofilelists");
    testutil::HttpServer server(tmp.path());
    SourceRepodata source(&repo, server.url("repo/"), "", "", target.path());
    source.getBrief();
    owner.packages = packagesOf(&source);
    error e = raisedError([&] { source.getFull(); });
    EXPECT_EQ(e.text(), "The file " + server.url("repo/") + " was not found.\n");
    EXPECT_EQ(codesOf(e), "(4,2,1,1)");
    // The whole list is compared, so a "GET /repo/" would fail the test, and so would a second
    // fetch of the primary file by getFull().
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"GET /repo/repodata/repomd.xml HTTP/1.1",
                                                           "GET /repo/repodata/primary.xml HTTP/1.1"}));
}

// The primary file's package sizes bound the downloads: a server that sends more, here
// without announcing a length, fails the transfer before more than the listed size is stored.
TEST_F(SourceRepodataTest, PackageBodyPastItsListedSizeStops) {
    repository();
    testutil::run({"/bin/mkdir", "-p", tmp / "repo/Packages"});
    // 2097152 bytes against the 1234 listed, so the limit is reached early in the transfer.
    testutil::writeFile(tmp / "repo/Packages/vnrd-one-1.0-1.x86_64.rpm", std::string(2 * 1048576, 'x'));
    // The file name lacks the epoch, although the package prints as "vnrd-two-3:2.0-5.i686".
    testutil::writeFile(tmp / "repo/Packages/vnrd-two-2.0-5.i686.rpm", std::string(5678, 'y'));
    testutil::HttpServer server(tmp.path());
    SourceRepodata source(&repo, server.url("_/nolength/repo/"), "", "", target.path());
    source.getBrief();
    owner.packages = packagesOf(&source);
    ASSERT_EQ(owner.packages.size(), 2u);
    Package* one = owner.packages[0];  // listed at 1234 bytes
    Package* two = owner.packages[1];  // listed at 5678 bytes, and served so

    error e = raisedError([&] { source.downloadPackage(one); });
    EXPECT_EQ(codesOf(e), "(1,2,1,2)");
    const std::string url = server.url("_/nolength/repo/Packages/vnrd-one-1.0-1.x86_64.rpm");
    EXPECT_EQ(e.text().rfind("Failed to download the package " + url + ":\n", 0), 0u) << e.text();
    // An upper bound and not an exact size: the transfer may stop with less on disk, but never
    // with more than the listed size.
    EXPECT_LE(testutil::readFile(target / "Packages/vnrd-one-1.0-1.x86_64.rpm").size(), 1234u);

    source.downloadPackage(two);
    // A successful download changes getFileName() from the location in the metadata to the path of
    // the local copy. The failure before it does not stop the source from fetching another
    // package.
    EXPECT_EQ(two->getFileName(), target / "Packages/vnrd-two-2.0-5.i686.rpm");
    EXPECT_EQ(testutil::readFile(two->getFileName()), std::string(5678, 'y'));
}

TEST_F(SourceRepodataTest, SizesOfThreeGibibytesRead) {
    SourceRepodata source(&repo, repository("bigsize"), "", "", target.path());
    source.getBrief();
    owner.packages = packagesOf(&source);
    ASSERT_EQ(owner.packages.size(), 2u);
    // 3 * 1024^3 = 3221225472 is above 2147483647, the largest signed 32-bit value; kept in 32
    // bits it would turn into -1073741824.
    EXPECT_EQ(owner.packages[1]->size, 3221225472LL);
}

// The second package is the broken one, so each getBrief() adds the first and then throws. The
// failed read is not remembered as done, and the next one begins at the top: two calls leave two
// separate objects for the same package.
TEST_F(SourceRepodataTest, AFailedReadKeepsItsPackagesAndStartsAgain) {
    SourceRepodata source(&repo, repository("badsize"), "", "", target.path());
    raisedError([&] { source.getBrief(); });
    raisedError([&] { source.getBrief(); });
    owner.packages = packagesOf(&source);
    ASSERT_EQ(owner.packages.size(), 2u);
    EXPECT_EQ(owner.packages[0]->toString(), "vnrd-one-1.0-1.x86_64");
    EXPECT_EQ(owner.packages[1]->toString(), "vnrd-one-1.0-1.x86_64");
    EXPECT_NE(owner.packages[0], owner.packages[1]);
}

TEST_F(SourceRepodataTest, PackagesOfOnePkgidAllStayAndTheFilesGoToTheLast) {
    SourceRepodata source(&repo, repository("dupid"), "", "", target.path());
    source.getBrief();
    owner.packages = packagesOf(&source);
    ASSERT_EQ(owner.packages.size(), 2u);
    EXPECT_EQ(source.packagesByPkgid.size(), 1u);
    // The later package replaces the earlier one under the shared key, while the pool keeps both.
    EXPECT_EQ(source.packagesByPkgid.at("aaaa"), owner.packages[1]);
    // The filelists entry "bbbb" is now unknown: the files of "aaaa" came in before it.
    raisedError([&] { source.getFull(); });
    EXPECT_EQ(owner.packages[0]->getProvide(1), nullptr);
    EXPECT_EQ(dependencyText(owner.packages[1]->getProvide(0)), "/opt/vnrd");
}

TEST_F(SourceRepodataTest, FormatWithoutDependencySectionsGivesNone) {
    SourceRepodata source(&repo, repository("nosections"), "", "", target.path());
    // getFull() without a getBrief() before it reads both files. With no entries from the primary
    // file, the first file takes provide index 0.
    source.getFull();
    owner.packages = packagesOf(&source);
    ASSERT_EQ(owner.packages.size(), 2u);
    EXPECT_EQ(owner.packages[0]->getRequire(0), nullptr);
    EXPECT_EQ(dependencyText(owner.packages[0]->getProvide(0)), "/opt/vnrd");
}

TEST_F(SourceRepodataTest, APackageThePoolRefusedIsNoPackageOfTheSource) {
    // Must be set before the read, since the pool decides on a package when it is added.
    repo.ignorePatterns.emplace_back("vnrd-two");
    SourceRepodata source(&repo, repository(), "", "", target.path());
    source.getBrief();
    owner.packages = packagesOf(&source);
    // The refused package is the source's own, not the pool's.
    ASSERT_EQ(source.refused.size(), 1u);
    // The refused package stays in the pkgid map, so the filelists entry "bbbb" is still found
    // there. `refused` owns it, so it must not be given to `owner` as well.
    EXPECT_EQ(source.refused[0].get(), source.packagesByPkgid.at("bbbb"));
    ASSERT_EQ(repo.pkgList.size(), 1u);
    // The lookup by pkgid succeeds, but the package has no source, which prints as the
    // "pkgfromsource 0" in the text.
    error e = raisedError([&] { source.getFull(); });
    std::ostringstream expected;
    expected << "pkgid bbbb comes not from this source! (this " << static_cast<const void*>(&source)
             << " pkgfromsource 0\n";
    EXPECT_EQ(e.text(), expected.str());
    EXPECT_EQ(codesOf(e), "(3,1,1,2)");
}

TEST_F(SourceRepodataTest, VersionAndEntryTexts) {
    SourceRepodata source(&repo, repository(), "", "", target.path());
    const Opsys debian("Linux", "Debian", "12", "x86_64", "");
    struct Case {
        const char* element;
        const char* text;
    };
    // A missing epoch and an epoch of 0 give the same text; any other epoch is printed in front
    // with a colon.
    const Case versions[] = {
        {"<version epoch='0' ver='1.2' rel='3'/>", "1.2-3"},
        {"<version epoch='2' ver='1.2' rel='3'/>", "2:1.2-3"},
        {"<version ver='1.2' rel='3'/>", "1.2-3"},
        // The dash stays without a release.
        {"<version epoch='0' ver='1.2'/>", "1.2-"},
    };
    for (const Case& c : versions) {
        // The element points into `doc`, so the document has to live until the comparison is done.
        TiXmlDocument doc;
        doc.Parse(c.element);
        EXPECT_EQ(SourceRepodata::versionText(tinybind::Element(doc.RootElement()), "pkg", debian), c.text)
            << c.element;
    }
    // Without `flags` the version attributes are ignored and only the name remains. With `flags`
    // the version is written even when empty: 'GE' alone gives ">= -", the dash between two empty
    // parts. The `pre` attribute leaves no trace in the text.
    const Case entries[] = {
        // Unlike the package's own version, an entry keeps its epoch 0.
        {"<rpm:entry name='libfoo.so.1' flags='GE' epoch='0' ver='2' rel='1'/>", "libfoo.so.1 >= 0:2-1"},
        {"<rpm:entry name='libfoo.so.1' epoch='0' ver='2' rel='1'/>", "libfoo.so.1"},
        {"<rpm:entry name='libfoo.so.1' flags='GE'/>", "libfoo.so.1 >= -"},
        {"<rpm:entry name='a' flags='EQ' ver='1'/>", "a = 1-"},
        {"<rpm:entry name='a' flags='LT' epoch='3' ver='1' rel='2' pre='1'/>", "a < 3:1-2"},
        {"<rpm:entry name='a' flags='LE' ver='1' rel='2'/>", "a <= 1-2"},
        {"<rpm:entry name='a' flags='GT' ver='1' rel='2'/>", "a > 1-2"},
    };
    for (const Case& c : entries) {
        TiXmlDocument doc;
        doc.Parse(c.element);
        EXPECT_EQ(source.entryText(tinybind::Element(doc.RootElement())), c.text) << c.element;
    }
}

// The zero-epoch rows apply to the running system only, which is detected once per process:
// each host is a program of its own with the overrides set before the detection, whatever
// this process detected before.
TEST_F(SourceRepodataTest, CentosRowsGiveTheirPackagesEpochZero) {
    const std::string base = repository("centos");
    // Forces the detection in this process first, to show that its result does not reach the
    // programs started below.
    Opsys();
    struct Case {
        const char* vendor;
        const char* version;
        const char* expected;
    };
    // A row that applies writes an explicit "0:", whatever the metadata says: tomcat5 goes from
    // "1:5.5.23-1" to "0:5.5.23-1" on 5.5, and samba from "3.0-2" to "0:3.0-2" on 3.9, 4.8 and
    // 5.5. CentOS 6.2 and RedHat 5.5 match no row and show the texts unchanged.
    const Case cases[] = {
        {"CentOS", "5.5", "tomcat5-0:5.5.23-1 samba-0:3.0-2 firefox-1:3.6-1"},
        {"CentOS", "4.8", "tomcat5-1:5.5.23-1 samba-0:3.0-2 firefox-0:3.6-1"},
        {"CentOS", "3.9", "tomcat5-1:5.5.23-1 samba-0:3.0-2 firefox-1:3.6-1"},
        {"CentOS", "6.2", "tomcat5-1:5.5.23-1 samba-3.0-2 firefox-1:3.6-1"},
        {"RedHat", "5.5", "tomcat5-1:5.5.23-1 samba-3.0-2 firefox-1:3.6-1"},
    };
    for (const Case& c : cases) {
        const testutil::RunResult r = testutil::run(
            {testutil::program("prog_repodata_host"), c.vendor, c.version, base, target.path()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::string(c.expected) + "\n") << c.vendor << " " << c.version;
    }
}

}  // namespace
