/*
 * Exercises the package pool from outside: packages go in through addPackage or a source, the pool
 * is changed, and the tests then compare the package list, the stale flags and the look-up
 * results. The name index is rebuilt lazily, so a change only sets a flag and the next look-up
 * does the work. Removal sets no flag, which lets a current index lag behind the list. Captured
 * log text shows whether and how often a rebuild happened. The later tests cover copies of a pool
 * and the order in which registered sources are read and unregistered.
 */
#include "packages/Repository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/Regexp.h"
#include "packages/CountingSource.h"
#include "packages/Package.h"
#include "packages/Version.h"
#include "packages/internString.h"
#include "sources/SourceConfig.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"

namespace {

using testutil::codesOf;
using testutil::CountingSource;
using testutil::LogCapture;
using testutil::PackageKeeper;
using testutil::raisedError;

// The fragment ends in a space and has no newline, so two rebuilds would show as the fragment
// twice in a row. Comparing the whole log with it therefore proves exactly one rebuild.
const std::string namesRebuild = " (update package names cache) ";

// Counts matches that do not overlap, since the search resumes behind the whole match: "aa" is
// found twice in "aaaa". The searched text must not be empty, because the position would then
// never advance.
size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Compares addresses, so another package of the same name and version does not count as contained.
bool contains(const std::vector<Package*>& list, const Package* p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// The name index is searched by pointer, not by characters, so look-ups that take a C string need
// the interned one. getNewestPackage takes plain text instead.
const char* name(const char* text) { return internString(text); }

class RepositoryPool : public testutil::EnglishTest {
protected:
    // As a fixture member it is destroyed only after the test body has ended, and so after each
    // Repository declared there.
    PackageKeeper keep;
};

TEST_F(RepositoryPool, NewRepositoryHasEveryIndexStaleAndTheTablesSized) {
    Repository repo;
    EXPECT_TRUE(repo.pkgList.empty());
    EXPECT_TRUE(repo.sources.empty());
    EXPECT_TRUE(repo.requiresDirty && repo.conflictsDirty && repo.obsoletesDirty && repo.namesDirty &&
                repo.providesDirty);
    EXPECT_EQ(repo.namesCache.bucket_count(), 193u);
    // The standard table rounds a requested size up to a prime of its own.
    EXPECT_GE(repo.providesCache.bucket_count(), 393241u);

    LogCapture log(2);
    // The first look-up builds the index and clears its flag even though the pool is empty. The
    // second finds it current, which is why the log holds a single rebuild.
    EXPECT_TRUE(repo.getPackagesByName(name("foo")).empty());
    EXPECT_TRUE(repo.getPackagesByName(name("foo")).empty());
    EXPECT_EQ(log.text(), namesRebuild);
}

TEST_F(RepositoryPool, TheSamePackageTwiceIsOneEntryAndMarksNothingStale) {
    Repository repo;
    CountingSource first(&repo), second(&repo);
    Package* p = keep.make("foo", "1.0-1");
    LogCapture log(2);

    repo.addPackage(p, &first);
    ASSERT_EQ(repo.getPackagesByName(name("foo")), std::vector<Package*>{p});
    // The package is recognised by its pointer, and the second call is dropped as a whole: neither
    // the new source nor a stale mark is recorded.
    repo.addPackage(p, &second);

    EXPECT_EQ(repo.pkgList, std::vector<Package*>{p});
    EXPECT_EQ(p->getSource(), &first);
    EXPECT_EQ(repo.getPackagesByName(name("foo")), std::vector<Package*>{p});
    // The one rebuild belongs to the first look-up. A second would mean that the repeated addition
    // had marked the index stale.
    EXPECT_EQ(occurrences(log.text(), namesRebuild), 1u);
}

TEST_F(RepositoryPool, AddingRecordsTheSourceAndMarksEveryIndexStale) {
    Repository repo;
    CountingSource src(&repo);
    Package* a = keep.make("a", "1");
    Package* b = keep.make("b", "1");
    repo.addPackage(a, &src);
    repo.getPackagesByName(name("a"));
    // The look-up above made only the name index current. Clearing the other four flags by hand
    // leaves none set, so the flags found set below must come from the next addPackage.
    repo.requiresDirty = repo.conflictsDirty = repo.obsoletesDirty = repo.providesDirty = false;

    repo.addPackage(b, nullptr);

    EXPECT_EQ(repo.pkgList, (std::vector<Package*>{a, b}));
    EXPECT_EQ(a->getSource(), &src);
    EXPECT_EQ(b->getSource(), nullptr);
    EXPECT_TRUE(repo.requiresDirty && repo.conflictsDirty && repo.obsoletesDirty && repo.namesDirty &&
                repo.providesDirty);
}

TEST_F(RepositoryPool, AFileNameMatchingAnIgnorePatternIsRefusedWithALine) {
    Repository repo;
    // Patterns are searched for anywhere in the file name unless they carry anchors, so this one
    // matches in the middle of foo-debuginfo-1.0-1.i386.rpm.
    repo.ignorePatterns.emplace_back("-debuginfo-");
    repo.ignorePatterns.emplace_back("\\.src\\.rpm$");
    Package* kept = keep.make("foo", "1.0");
    kept->setFileName("foo-1.0-1.i386.rpm");
    Package* debug = keep.make("foo-debuginfo", "1.0");
    debug->setFileName("foo-debuginfo-1.0-1.i386.rpm");
    Package* noFile = keep.make("bar", "2.0");  // its file name is made from name and version
    // Patterns are applied when a package is added, so one appended after the package was made
    // still counts. Its anchors show that the made-up file name is exactly bar-2.0, with no arch
    // or suffix.
    repo.ignorePatterns.emplace_back("^bar-2\\.0$");
    repo.addPackage(kept, nullptr);
    // Makes the name index current, so that the flag still being clear at the end shows that a
    // refused package changes nothing.
    repo.getPackagesByName(name("foo"));

    LogCapture log(1);
    repo.addPackage(debug, nullptr);
    repo.addPackage(noFile, nullptr);

    EXPECT_EQ(repo.pkgList, std::vector<Package*>{kept});
    EXPECT_FALSE(repo.namesDirty);
    EXPECT_EQ(log.text(),
              "Repository::addPackage: foo-debuginfo-1.0-1.i386.rpm is match with ignore pattern, skip.\n"
              "Repository::addPackage: bar-2.0 is match with ignore pattern, skip.\n");
}

TEST_F(RepositoryPool, RemovedPackagesStayInACurrentNameIndexUntilTheNextChange) {
    Repository repo;
    Package* old = keep.make("foo", "1.0", 's');
    Package* newer = keep.make("foo", "1.2", 's');
    Package* other = keep.make("bar", "1.0", 's');
    for (Package* p : {old, newer, other}) repo.addPackage(p, nullptr);
    ASSERT_EQ(repo.getInstalledPackage(name("foo")), newer);
    LogCapture log(2);

    // Type z marks a package for removal; removeMarkedPackages then moves it from pkgList to
    // removedPackages without deleting it.
    newer->setType('z');
    repo.removeMarkedPackages();

    EXPECT_EQ(repo.pkgList, (std::vector<Package*>{old, other}));
    EXPECT_EQ(repo.removedPackages, std::set<Package*>{newer});
    EXPECT_TRUE(contains(repo.getPackagesByName(name("foo")), newer));
    // The index still lists 1.2, but its type is no longer s, so the look-up passes over it and
    // 1.0 becomes the highest installed version.
    EXPECT_EQ(repo.getInstalledPackage(name("foo")), old);
    EXPECT_EQ(log.text(), "");

    // Adding an unrelated package is enough: it marks the index stale, and the next look-up
    // rebuilds it from pkgList, where 1.2 is gone.
    repo.addPackage(keep.make("baz", "1"), nullptr);
    EXPECT_FALSE(contains(repo.getPackagesByName(name("foo")), newer));
    EXPECT_EQ(log.text(), namesRebuild);
}

TEST_F(RepositoryPool, RemovalKeepsTheOrderOfTheRemainingPackages) {
    Repository repo;
    std::vector<Package*> all;
    // Positions 1, 3 and 4 go, and 0, 2, 5 and 6 stay. The neighbours 3 and 4 matter: a loop that
    // stepped past the element following an erased one would leave 4 behind.
    const char types[] = {'s', 'z', 'u', 'z', 'z', 'b', 's'};
    for (char t : types) {
        all.push_back(keep.make("p" + std::to_string(all.size()), "1", t));
        repo.addPackage(all.back(), nullptr);
    }

    repo.removeMarkedPackages();

    EXPECT_EQ(repo.pkgList, (std::vector<Package*>{all[0], all[2], all[5], all[6]}));
    EXPECT_EQ(repo.removedPackages, (std::set<Package*>{all[1], all[3], all[4]}));
}

// Look-ups ---------------------------------------------------------------------------------

TEST_F(RepositoryPool, LookUps) {
    Repository repo;
    Package* i10 = keep.make("foo", "1.0", 's', "i386");
    Package* i12 = keep.make("foo", "1.2", 's', "i386");
    Package* u20 = keep.make("foo", "2.0", 'u', "i386");
    Package* n19 = keep.make("foo", "1.9", 'n', "noarch");
    Package* bar = keep.make("bar", "3.0", 'u', "x86_64");
    Package* baz = keep.make("baz", "0.9", 'u');
    // The versions of foo go in as 1.0, 2.0, 1.2, 1.9, so the newest is neither the first nor the
    // last, and taking either end of the list would fail.
    for (Package* p : {i10, u20, i12, n19, bar, baz}) repo.addPackage(p, nullptr);

    // Same characters at another address: this array is not the interned string, so look-ups by
    // pointer must miss it.
    char copyOfFoo[] = "foo";
    const Version v10("1.0"), v20("2.0"), v30("3.0");
    struct Case {
        const char* what;
        // The look-ups are stored and run only in the loop below. They capture by reference, so
        // the pool and the versions must live as long as the table.
        std::function<Package*()> lookUp;
        Package* expected;
    } cases[] = {
        {"installed: the highest installed version", [&] { return repo.getInstalledPackage(name("foo")); }, i12},
        {"installed: none of the name is installed", [&] { return repo.getInstalledPackage(name("bar")); }, nullptr},
        {"installed: unknown name", [&] { return repo.getInstalledPackage(name("nosuch")); }, nullptr},
        {"newest: any type letter", [&] { return repo.getNewestPackage("foo"); }, u20},
        {"newest: a single package", [&] { return repo.getNewestPackage("baz"); }, baz},
        {"newest: unknown name", [&] { return repo.getNewestPackage("nosuch"); }, nullptr},
        {"find: name, version and arch", [&] { return repo.findPackage(name("foo"), v10, "i386"); }, i10},
        {"find: the arch text decides", [&] { return repo.findPackage(name("foo"), v10, "noarch"); }, nullptr},
        {"find: noarch", [&] { return repo.findPackage(name("foo"), Version("1.9"), "noarch"); }, n19},
        {"find: the version decides", [&] { return repo.findPackage(name("foo"), v20, "noarch"); }, nullptr},
        {"find: other version", [&] { return repo.findPackage(name("bar"), v20, "x86_64"); }, nullptr},
        {"find: unset arch is noarch", [&] { return repo.findPackage(name("baz"), Version("0.9"), "noarch"); },
         nullptr},
        {"find: unset arch is the empty text", [&] { return repo.findPackage(name("baz"), Version("0.9"), ""); },
         baz},
        {"find: a copy of the name is not the name", [&] { return repo.findPackage(copyOfFoo, v10, "i386"); },
         nullptr},
        {"installed: a copy of the name is not the name", [&] { return repo.getInstalledPackage(copyOfFoo); },
         nullptr},
        {"find: exact version", [&] { return repo.findPackage(name("bar"), v30, "x86_64"); }, bar},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lookUp(), c.expected) << c.what;

    // The index lists packages of every type and arch under the name; narrowing down to installed
    // ones or to one arch is left to the other look-ups.
    EXPECT_EQ(repo.getPackagesByName(name("foo")).size(), 4u);
    EXPECT_TRUE(repo.getPackagesByName(copyOfFoo).empty());
}

TEST_F(RepositoryPool, NewestOfAnUnknownNameLeavesTheNameInThePool) {
    Repository repo;
    const std::string unknown = "nosuch-name-of-this-test";
    // Each test runs in a fresh process, so the pool's current block has room for both.
    char* before = poolAllocate(4);
    EXPECT_EQ(repo.getNewestPackage(unknown), nullptr);
    EXPECT_EQ(internString(unknown.c_str()), before + 4);
}

// Copies -----------------------------------------------------------------------------------

TEST_F(RepositoryPool, ACopySharesThePackagesAndKeepsItsAdditionsToItself) {
    PackageKeeper keepHere;
    Package* a = keepHere.make("foo", "1.0", 's');
    Package* b = keepHere.make("bar", "1.0", 'u');
    Package* added = keepHere.make("foo", "2.0", 'u');
    Package* ignored = keepHere.make("foo-devel", "2.0");
    Repository repo;
    // Declared after the pool and so destroyed before it: a source unregisters itself on
    // destruction and needs the pool to be still there.
    CountingSource src(&repo);
    repo.ignorePatterns.emplace_back("-devel");
    src.add(a);
    src.add(b);
    ASSERT_EQ(repo.getPackagesByName(name("foo")).size(), 1u);

    LogCapture log(2);
    {
        // The copy holds the same source pointers, though the source knows only the original pool.
        // The inner block ends the copy before the source is destroyed.
        Repository copy(repo);
        EXPECT_EQ(copy.pkgList, repo.pkgList);
        EXPECT_EQ(copy.sources, repo.sources);
        EXPECT_EQ(copy.namesCache.bucket_count(), repo.namesCache.bucket_count());
        // The index came along current: no rebuild.
        EXPECT_EQ(copy.getPackagesByName(name("foo")), std::vector<Package*>{a});
        EXPECT_EQ(log.text(), "");

        // Only the copy's index becomes stale. Its next look-up finds both foo packages, while the
        // original keeps a current index with one.
        copy.addPackage(added, &src);
        copy.addPackage(ignored, nullptr);  // the copy's patterns share the compiled expression
        EXPECT_EQ(copy.pkgList, (std::vector<Package*>{a, b, added}));
        EXPECT_EQ(copy.getPackagesByName(name("foo")).size(), 2u);
    }

    EXPECT_EQ(repo.pkgList, (std::vector<Package*>{a, b}));
    EXPECT_FALSE(repo.namesDirty);
    EXPECT_EQ(repo.getPackagesByName(name("foo")), std::vector<Package*>{a});
    // The copy is gone, its packages are not.
    EXPECT_EQ(a->toString() + " " + b->toString() + " " + added->toString(), "foo-1.0 bar-1.0 foo-2.0");
    EXPECT_EQ(repo.getNewestPackage("foo"), a);
}

// Sources ----------------------------------------------------------------------------------

class RepositorySources : public testutil::EnglishTest {
protected:
    // Ten sources registered so that each lives below the one registered before it: a walk
    // by address would run backwards.
    struct TenSources {
        // Source i goes into slot 9 - i: s0 lies in storage[9], the highest address, and s9 in
        // storage[0].
        explicit TenSources(Repository* repo, std::vector<std::string>* journal) {
            for (int i = 0; i < 10; ++i)
                made[i] = new (storage[9 - i]) CountingSource(repo, journal, "s" + std::to_string(i));
        }
        // Objects built by placement new are not destroyed with their storage, so each destructor
        // is called by hand. That also unregisters the source, so the pool must be declared before
        // this object.
        ~TenSources() {
            for (CountingSource* s : made) s->~CountingSource();
        }
        // Aligning the start is enough for all slots, as the size of a type is a multiple of its
        // alignment.
        alignas(CountingSource) unsigned char storage[10][sizeof(CountingSource)];
        CountingSource* made[10];
    };
};

TEST_F(RepositorySources, BriefAndFullReadsVisitSourcesInRegistrationOrder) {
    Repository repo;
    std::vector<std::string> journal;
    TenSources ten(&repo, &journal);
    // Verifies the premise: with ascending addresses, a walk by address would give the expected
    // order too and the test would prove nothing.
    ASSERT_GT(static_cast<void*>(ten.made[0]), static_cast<void*>(ten.made[9]));
    LogCapture log(1);

    repo.getBriefInfo();
    // Each source has had its brief read by now, so the full pass does not repeat it, and the
    // journal holds ten brief entries followed by ten full ones.
    repo.getFullInfo();

    std::vector<std::string> expected;
    for (const char* step : {"brief", "full"})
        for (int i = 0; i < 10; ++i) expected.push_back("s" + std::to_string(i) + ":" + step);
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(log.text(),
              "repository: Get brief packages info for all sources\n"
              "repository: Get full packages info for all sources\n");
}

TEST_F(RepositorySources, RegistrationIsASetAndDestructionUnregisters) {
    Repository repo;
    std::vector<std::string> journal;
    CountingSource a(&repo, &journal, "a");
    {
        CountingSource b(&repo, &journal, "b");
        // The constructor has already registered a, so this second registration neither adds an
        // entry nor moves a behind b.
        repo.registerSource(&a);
        EXPECT_EQ(repo.sources, (std::vector<Source*>{&a, &b}));
    }
    CountingSource c(&repo, &journal, "c");
    EXPECT_EQ(repo.sources, (std::vector<Source*>{&a, &c}));
    repo.getBriefInfo();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:brief", "c:brief"}));
}

TEST_F(RepositorySources, AReadErrorPassesUnchangedAndTheFailedSourceReadsAgain) {
    Repository repo;
    std::vector<std::string> journal;
    CountingSource a(&repo, &journal, "a"), b(&repo, &journal, "b"), c(&repo, &journal, "c");
    b.failBriefOnce = true;

    // The error ends the walk at b, so c is not visited in this pass.
    error e = raisedError([&] { repo.getBriefInfo(); });
    EXPECT_EQ(e.text(), "b cannot read (brief)\n");
    EXPECT_EQ(codesOf(e), "(4,2,1,2)");

    // A full read first makes up a missing brief read. Source a has its brief and does only the
    // full one, b repeats the brief that failed, and c does both for the first time.
    repo.getFullInfo();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:brief", "b:brief", "a:full", "b:brief", "b:full", "c:brief",
                                                 "c:full"}));
}

TEST_F(RepositorySources, InstalledVersionWithoutAnInstalledPackagesSourceIsEmpty) {
    Repository repo;
    PackageKeeper keepHere;
    SourceConfig config(&repo);
    config.addPackage(keepHere.make("foo", "1.0", 's'));
    // An installed package handed to the source is not enough for an answer: the result is the
    // empty text, not the 1.0 of that package.
    EXPECT_EQ(repo.getPkgVersionFromSystemDirectly("foo"), "");
}

}  // namespace
