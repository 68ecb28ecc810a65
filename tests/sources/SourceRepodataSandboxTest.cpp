// Yum repositories that createrepo_c makes from real rpm files, served over HTTP (with and
// without Basic authentication) and read as local directories. Compressed metadata is unpacked
// into fixed names in /tmp, so these tests run inside the namespace helper (fresh /tmp).
#include "sources/SourceRepodata.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
#include "support/RpmFixtures.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace sourcerepodatasandboxtest {

using testutil::codesOf;
using testutil::raisedError;
using testutil::rpmFixture;

// The tests check that nothing exists at these two names after a read, whether it succeeded or
// failed.
const char* const primaryTemp = "/tmp/vantrell_tmp_primary";
const char* const filelistTemp = "/tmp/vantrell_tmp_filelist";

// lstat() does not follow links, so a dangling link left at the name is noticed too.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

using testutil::dependencyTexts;

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The entry texts of every "rpm:entry" named `name` of vnfix-repo in the primary file.
std::vector<std::string> entryTexts(const SourceRepodata& source, const std::string& dir, const std::string& name) {
    TiXmlDocument doc;
    // The file is unpacked with zcat and parsed here separately, so that entryText() can be
    // applied to single entries. This needs primaryHref to be set and to name a gzip file, so call
    // it after getBrief().
    doc.Parse(testutil::run({"/bin/zcat", dir + "/" + source.primaryHref}).out.c_str());
    std::vector<std::string> out;
    for (TiXmlElement* pkg = doc.RootElement()->FirstChildElement("package"); pkg;
         pkg = pkg->NextSiblingElement("package")) {
        if (std::string(pkg->FirstChildElement("name")->GetText()) != "vnfix-repo") continue;
        // Goes through all dependency lists below "format", whatever their kind. Children without
        // an "rpm:entry" contribute nothing, and a name that occurs in several lists yields
        // several texts in document order.
        for (TiXmlElement* list = pkg->FirstChildElement("format")->FirstChildElement(); list;
             list = list->NextSiblingElement())
            for (TiXmlElement* entry = list->FirstChildElement("rpm:entry"); entry;
                 entry = entry->NextSiblingElement("rpm:entry"))
                if (name == entry->Attribute("name")) out.push_back(source.entryText(tinybind::Element(entry)));
    }
    return out;
}

class RpmRepodata : public testutil::EnglishTest {
protected:
    // createrepo_c over copies of fixture packages in <root>/repo; `options` go to createrepo_c.
    std::string makeRepository(const std::vector<std::string>& options = {}) {
        // The options go in front of the directory on the command line. With none, the metadata
        // files have checksums in their names; "--simple-md-filenames" gives the fixed names that
        // the tests below rename or rewrite.
        const std::string dir = root / "repo";
        testutil::run({"/bin/mkdir", "-p", dir});
        for (const char* name : {"repo.rpm", "alpha.rpm", "epoch-2.rpm"})
            EXPECT_EQ(testutil::run({"/bin/cp", rpmFixture(name), dir + "/" + name}).status, 0);
        std::vector<std::string> argv = {"/usr/bin/createrepo_c", "-q"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(dir);
        testutil::RunResult r = testutil::run(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        return dir;
    }

    // The list replaces what the owner held and is not added to it. Repeated calls for the same
    // source therefore do not lead to a package being freed twice.
    std::vector<Package*> packagesOf(const Source& s) { return owner.packages = testutil::packagesOf(repo, &s); }

    Package* byName(const Source& s, const std::string& name) {
        for (Package* p : packagesOf(s))
            if (name == p->getName()) return p;
        // The failure is recorded but the test goes on, so a caller has to check for null before
        // using the result.
        ADD_FAILURE() << "no package " << name;
        return nullptr;
    }

    // The reverse order of destruction makes the pool go before the owner, which then frees the
    // packages that the pool listed.
    testutil::TempDir root;
    testutil::TempDir target;
    testutil::PackageOwner owner;
    Repository repo;
};

// Takes each kind of repository through its whole life: brief read, full read, download of one
// package, and destruction of the source. The same expectations apply to all three ways of access;
// only the place of the downloaded file and the server's requests differ.
TEST_F(RpmRepodata, CreaterepoRepositoriesOverHttpWithAndWithoutAuthAndLocally) {
    struct Case {
        const char* name;
        std::vector<std::string> createrepoOptions;
        const char* access;  // "http", "basic" or "local"
    };
    const Case cases[] = {
        {"http, checksum-named files", {}, "http"},
        {"http with Basic authentication, simple names", {"--simple-md-filenames"}, "basic"},
        {"local directory", {}, "local"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own repository and target, so a package downloaded by an earlier case
        // cannot pass for the result of a later one.
        testutil::TempDir caseRoot, caseTarget;
        const std::string dir = caseRoot / "repo";
        testutil::run({"/bin/mkdir", "-p", dir});
        for (const char* name : {"repo.rpm", "alpha.rpm", "epoch-2.rpm"})
            testutil::run({"/bin/cp", rpmFixture(name), dir + "/" + name});
        std::vector<std::string> argv = {"/usr/bin/createrepo_c", "-q"};
        argv.insert(argv.end(), c.createrepoOptions.begin(), c.createrepoOptions.end());
        argv.push_back(dir);
        ASSERT_EQ(testutil::run(argv).status, 0);

        const std::string access = c.access;
        std::unique_ptr<testutil::HttpServer> server;
        std::string url = dir;
        std::string user, password;
        if (access != "local") {
            // The password contains a colon on purpose. Basic authentication joins user and
            // password with a colon and only the first one separates them, so "u1:p:w" must still
            // be read as user "u1" and password "p:w".
            server.reset(access == "basic"
                             ? new testutil::HttpServer(caseRoot.path(), {"--user", "u1", "--password", "p:w"})
                             : new testutil::HttpServer(caseRoot.path()));
            url = server->url(access == "basic" ? "_/basic/repo/" : "repo/");
            // The comma makes both assignments one statement, so both depend on the condition.
            // Otherwise user and password stay empty.
            if (access == "basic") user = "u1", password = "p:w";
        }

        Repository pool;
        std::vector<Package*> packages;
        {
            // The source lives in an inner block so that its destruction can be observed while the
            // pool still exists.
            SourceRepodata source(&pool, url, user, password, caseTarget.path());
            source.getBrief();
            for (Package* p : pool.pkgList) packages.push_back(p);
            // Handed over before the first ASSERT, so the packages are freed even when the test
            // ends early. They are added to the list here, since the owner outlives all three
            // cases.
            owner.packages.insert(owner.packages.end(), packages.begin(), packages.end());
            ASSERT_EQ(packages.size(), 3u);
            EXPECT_FALSE(exists(primaryTemp));

            Package* pkg = nullptr;
            for (Package* p : packages) {
                SCOPED_TRACE(p->getName());
                EXPECT_EQ(typeid(*p), typeid(RPMPackage));
                EXPECT_EQ(p->getType(), 'u');
                if (std::string(p->getName()) == "vnfix-repo") pkg = p;
            }
            ASSERT_NE(pkg, nullptr);
            EXPECT_EQ(pkg->toString(), "vnfix-repo-1:2.0-1.noarch");
            EXPECT_EQ(pkg->getFileName(), "repo.rpm");
            struct stat st;
            ASSERT_EQ(::stat((dir + "/repo.rpm").c_str(), &st), 0);
            // Size and file time come from the metadata, where createrepo_c recorded them from the
            // file, so they must equal what stat() reports for the original.
            EXPECT_EQ(pkg->size, st.st_size);
            EXPECT_EQ(pkg->fileTime, st.st_mtime);
            EXPECT_EQ(std::to_string(pkg->buildTime()),
                      testutil::rpmQuery(dir + "/repo.rpm", {"--queryformat", "%{BUILDTIME}"}));
            // createrepo_c writes epoch 0 into entries that have none, and the entry text keeps
            // it: "foo-cap = 0:2-", which the dependency reads as version 0:2 without release.
            EXPECT_EQ(entryTexts(source, dir, "foo-cap"), (std::vector<std::string>{"foo-cap = 0:2-"}));
            EXPECT_EQ(entryTexts(source, dir, "bar"), (std::vector<std::string>{"bar >= 1:1.0-2"}));
            // The provided entry loses its trailing "-" on the way from text to dependency:
            // "foo-cap = 0:2-" becomes "foo-cap = 0:2".
            EXPECT_TRUE(contains(dependencyTexts(pkg, &Package::getProvide), "foo-cap = 0:2"))
                << ::testing::PrintToString(dependencyTexts(pkg, &Package::getProvide));
            EXPECT_EQ(dependencyTexts(pkg, &Package::getRequire), std::vector<std::string>{"bar >= 1:1.0-2"});

            source.getFull();
            EXPECT_FALSE(exists(filelistTemp));
            std::vector<std::pair<std::string, int>> files;
            // getProvide() returns null past the last entry, which ends the loop. After the full
            // read the list holds files next to ordinary capabilities, and the cast picks out the
            // files.
            for (unsigned i = 0; pkg->getProvide(i); ++i)
                if (const DependencyFile* f = dynamic_cast<const DependencyFile*>(pkg->getProvide(i))) {
                    files.emplace_back(f->getName(), f->getMode());
                    EXPECT_EQ(f->getDigest(), nullptr);
                }
            // The mode tells the three kinds of entry apart: 0x4000 for the directory, 0 for the
            // plain file and 0xA000 for the ghost. The comparison also fixes their order in the
            // package's list.
            EXPECT_EQ(files, (std::vector<std::pair<std::string, int>>{
                                 {"/opt/vnrepo/dir", 0x4000}, {"/opt/vnrepo/file.txt", 0}, {"/opt/vnrepo/ghost.log", 0xA000}}));

            source.downloadPackage(pkg);
            // Until now the file name was relative, "repo.rpm". After downloadPackage() it is a
            // full path: inside the repository for a local source, which is used in place, and
            // below the target for a network one.
            const std::string local = access == "local" ? dir + "/repo.rpm" : caseTarget / "repo.rpm";
            EXPECT_EQ(pkg->getFileName(), local);
            EXPECT_EQ(testutil::readFile(local), testutil::readFile(rpmFixture("repo.rpm")));
        }
        // Destroying the source took its packages out of the pool. The objects themselves remain,
        // as the owner still holds them.
        EXPECT_TRUE(pool.pkgList.empty());
        if (server) {
            const std::vector<std::string> requests = server->requests();
            ASSERT_FALSE(requests.empty());
            // The package was fetched after all metadata, so its request must be the last one.
            EXPECT_EQ(requests.back(),
                      std::string("GET /") + (access == "basic" ? "_/basic/" : "") + "repo/repo.rpm HTTP/1.1");
        }
    }
    EXPECT_FALSE(exists(primaryTemp));
    EXPECT_FALSE(exists(filelistTemp));
}

// The read unpacks in memory: it writes no file under /tmp, and whatever stands at the names
// that older versions used there (a link, a FIFO, a directory tree with a link out of it) is
// neither followed nor removed. Nothing outside changes.
TEST_F(RpmRepodata, ReadWritesNothingUnderTmpAndLeavesWhatIsPlantedThere) {
    const std::string dir = makeRepository();
    const std::string outside = root / "outside";
    const std::string planted[] = {"/tmp/vantrell_tmp_primary", "/tmp/vantrell_tmp_filelist"};
    const struct {
        // The first row plants nothing, and its command "true" merely succeeds. An ordinary open
        // of the FIFO would wait for a partner, so a read that used the name would hang instead of
        // just failing a comparison.
        const char* name;
        std::string plant;  // shell command, "{p}" the fixed name
    } cases[] = {
        {"nothing", "true"},
        {"a link to a file outside", "ln -s " + outside + "/file {p}"},
        {"a hard link to a file outside", "ln " + outside + "/file {p}"},
        {"a FIFO", "mkfifo {p}"},
        {"a directory with a file", "mkdir {p} && echo x > {p}/x"},
        {"a directory with a link to a directory outside", "mkdir {p} && ln -s " + outside + "/dir {p}/sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything from the previous row is removed first, including the files outside, so each
        // row starts from the same content.
        ASSERT_EQ(testutil::shell("rm -rf " + planted[0] + " " + planted[1] + " " + outside + " && mkdir -p " + outside +
                                  "/dir && echo precious > " + outside + "/file && echo inner > " + outside + "/dir/inner")
                      .status,
                  0);
        for (const std::string& fixed : planted) {
            std::string plant = c.plant;
            // Replaces every "{p}", since some commands name the path twice: "mkdir {p} && echo x
            // > {p}/x" needs two rounds. The loop ends because the inserted path does not itself
            // contain "{p}".
            for (size_t at; (at = plant.find("{p}")) != std::string::npos;) plant.replace(at, 3, fixed);
            ASSERT_EQ(testutil::shell(plant).status, 0);
        }
        // Every name under /tmp with its kind, inode, size and time; the bytes outside.
        const std::string listing =
            "find /tmp -xdev -printf '%p %y %i %s %T@\\n' | sort && cat " + outside + "/file " + outside + "/dir/inner";
        // Taken after planting, so the planted entries are part of the expected state. The listing
        // includes /tmp itself with its modification time, which changes when an entry is created
        // or removed. A file that was written and deleted again during the read would therefore be
        // noticed too.
        const std::string before = testutil::shell(listing).out;

        Repository pool;
        SourceRepodata source(&pool, dir, "", "", target.path());
        source.getFull();
        owner.packages = testutil::packagesOf(pool, &source);
        EXPECT_EQ(owner.packages.size(), 3u);
        EXPECT_EQ(testutil::shell(listing).out, before);
    }
}

// A small compressed file that unpacks to more than 64 MiB (and 64 times its size) stops the
// read with the unpack error instead of filling /tmp and memory.
TEST_F(RpmRepodata, CompressedMetadataPastTheUnpackBoundIsRefused) {
    testutil::TempDir dir;
    testutil::run({"/bin/mkdir", "-p", dir / "repodata"});
    // The index is written by hand with nothing but the primary entry, which is enough for the
    // brief read to reach the unpacking.
    testutil::writeFile(dir / "repodata/repomd.xml",
                        "<repomd><data type='primary'><location href='repodata/primary.xml.gz'/></data></repomd>");
    // 65 gzip members of 1 MiB each, which zcat unpacks one after the other: 65 KiB to read.
    ASSERT_EQ(testutil::run({"/usr/bin/python3", "-c",
                             "import gzip, sys\n"
                             "member = gzip.compress(b' ' * (1 << 20), 9)\n"
                             "open(sys.argv[1], 'wb').write(member * 65)\n",
                             dir / "repodata/primary.xml.gz"})
                  .status,
              0);
    Repository pool;
    SourceRepodata source(&pool, dir.path(), "", "", target.path());
    error e = raisedError([&] { source.getBrief(); });
    EXPECT_EQ(codesOf(e), "(4,1,1,2)");
    // Only the first line is compared, because the detail after it is not fixed. The colon belongs
    // to the expected message; it is merely written as part of the joined name.
    EXPECT_EQ(e.text().substr(0, e.text().find('\n')), "Unable to extract the file " + dir / "repodata/primary.xml.gz:");
    EXPECT_FALSE(exists(primaryTemp));
    EXPECT_TRUE(pool.pkgList.empty());
}

// Neither a file that does not parse nor one that does not unpack leaves a temporary file.
TEST_F(RpmRepodata, FailedUnpackOrLoadRemovesTheTemporaryFile) {
    struct Case {
        const char* name;
        const char* href;
        std::string content;
        const char* expected;
    };
    // Valid gzip data around broken XML: unpacking succeeds and the parser fails. The next one is
    // the opposite, sound XML whose compressed form is later cut in half, so that unpacking fails
    // before there is anything to parse.
    const std::string garbled = testutil::run({"/bin/gzip", "-n", "-c"}, {}, "<metadata><package>").out;
    const std::string whole = testutil::run({"/bin/gzip", "-n", "-c"}, {}, "<metadata>" + std::string(100000, ' ') + "</metadata>").out;
    const Case cases[] = {
        {"not well-formed", "repodata/primary.xml.gz", garbled, "xml"},
        {"cut in the middle", "repodata/primary.xml.gz", whole.substr(0, whole.size() / 2), "(4,1,1,2)"},
        // ".gz" in a directory name is enough to try unpacking a plain file.
        {"plain file below a .gz directory", "repodata/x.gz/primary.xml", "<metadata/>", "(4,1,1,2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir dir;
        // Creates "repodata" along with "x.gz". The extra directory is there in all rows but
        // matters only to the last one.
        testutil::run({"/bin/mkdir", "-p", dir / "repodata/x.gz"});
        testutil::writeFile(dir / "repodata/repomd.xml",
                            std::string("<repomd><data type='primary'><location href='") + c.href +
                                "'/></data></repomd>");
        testutil::writeFile(dir / c.href, c.content);
        Repository pool;
        SourceRepodata source(&pool, dir.path(), "", "", target.path());
        // Starts empty, which matches no row, so a read that wrongly succeeds fails the comparison
        // below. "xml" marks an error of the parser, and the codes mark an error of the unpacking.
        std::string outcome;
        try {
            source.getBrief();
        } catch (const tinybind::err&) {
            outcome = "xml";
        } catch (const error& e) {
            outcome = codesOf(e);
            EXPECT_EQ(e.text().substr(0, e.text().find('\n')), "Unable to extract the file " + dir / c.href + ":");
        }
        EXPECT_EQ(outcome, c.expected);
        EXPECT_FALSE(exists(primaryTemp));
    }
}

TEST_F(RpmRepodata, MetadataNamesWithShellCharactersRunNothing) {
    const std::string dir = makeRepository({"--simple-md-filenames"});
    // The name ends in ".gz", so the file is unpacked, which is the step that would involve a
    // command. An unquoted shell would end the command at the semicolon and then run "touch
    // pwned.gz".
    const std::string name = "x;touch pwned.gz";
    // The file moves from "repodata" to the top of the repository, because the location in the
    // index is taken relative to the repository and the new name has no directory part.
    ASSERT_EQ(::rename((dir + "/repodata/primary.xml.gz").c_str(), (dir + "/" + name).c_str()), 0);
    const std::string index = testutil::readFile(dir + "/repodata/repomd.xml");
    const std::string old = "repodata/primary.xml.gz";
    std::string edited = index;
    // Relies on the simple file names requested above. If the old location were not in the index,
    // find() would return npos and replace() would throw.
    edited.replace(edited.find(old), old.size(), name);
    testutil::writeFile(dir + "/repodata/repomd.xml", edited);

    testutil::TempDir cwd;
    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    // An empty current directory makes a file created by a stray command easy to find. The old one
    // is restored before the checks.
    ASSERT_EQ(::chdir(cwd.path().c_str()), 0);
    SourceRepodata source(&repo, dir, "", "", target.path());
    source.getBrief();
    ASSERT_EQ(::chdir(saved), 0);
    // All three packages must be read, which shows that the odd name was really opened and not
    // just skipped.
    EXPECT_EQ(packagesOf(source).size(), 3u);
    EXPECT_FALSE(exists(cwd / "pwned.gz"));
    EXPECT_FALSE(exists(cwd / "pwned"));
}

TEST_F(RpmRepodata, PackageLocationsOutsideTheRepositoryAreRefusedUnrequested) {
    const std::string dir = makeRepository({"--simple-md-filenames"});
    const std::string primary = dir + "/repodata/primary.xml.gz";
    std::string xml = testutil::run({"/bin/zcat", primary}).out;
    const std::string old = "<location href=\"repo.rpm\"/>";
    // Makes sure that the entry is present as written, since the replacement below depends on this
    // exact text.
    ASSERT_NE(xml.find(old), std::string::npos);
    xml.replace(xml.find(old), old.size(), "<location href=\"../../x.rpm\"/>");
    testutil::writeFile(primary, testutil::run({"/bin/gzip", "-n", "-c"}, {}, xml).out);
    // A real file is placed next to the repository, below the server's root. Resolving
    // "../../x.rpm" against "/repo/" stops at the root and gives "/x.rpm", so a request that did
    // go out would find something to deliver.
    testutil::writeFile(root / "x.rpm", "outside\n");

    testutil::HttpServer server(root.path());
    SourceRepodata source(&repo, server.url("repo/"), "", "", target.path());
    // The brief read accepts the entry and only records the location. The refusal comes when the
    // package is to be downloaded.
    source.getBrief();
    Package* pkg = byName(source, "vnfix-repo");
    ASSERT_NE(pkg, nullptr);
    error e = raisedError([&] { source.downloadPackage(pkg); });
    // The same codes as those FileFetcher raises for a path with parent components.
    EXPECT_EQ(codesOf(e), "(1,1,1,3)");
    // An error alone would not prove that nothing was asked for, so the requests are searched as
    // well. Those for the metadata are expected and do not contain the name.
    for (const std::string& request : server.requests()) EXPECT_EQ(request.find("x.rpm"), std::string::npos) << request;
}

}  // namespace sourcerepodatasandboxtest
