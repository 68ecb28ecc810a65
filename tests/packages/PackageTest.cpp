/*
 * Checks the behaviour of Package through its public methods: which class create() picks, the text
 * forms, the setters, the dependency lists, the queries and the facts read from real files. Many
 * tests run a table of inputs through one loop, with the input or an equivalent label as failure
 * message. Errors are caught by raisedError() and compared by their full text, and often by their
 * codes too, so a changed wording in the library breaks tests here. Pool membership is tested by
 * comparing a getter's pointer with internString() of the same text. File tests work on files made
 * in a temporary directory and take md5sum as the independent reference.
 */
#include "packages/Package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "common/Log.h"
#include "common/Messages.h"
#include "common/error.h"
#include "packages/DebPackage.h"
#include "packages/DebVersion.h"
#include "packages/DependencyFile.h"
#include "packages/DependencyLogical.h"
#include "packages/PackedFile.h"
#include "packages/RPMPackage.h"
#include "packages/StdPackage.h"
#include "packages/internString.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

using testutil::codesOf;
using testutil::raisedError;

class PackageTest : public testutil::EnglishTest {};

// Checked at compile time. A dependency points back to its package through getMaster(), so entries
// carried into a copy would still name the old object.
static_assert(!std::is_copy_constructible<Package>::value, "packages are not copied");
static_assert(!std::is_copy_assignable<Package>::value, "packages are not copied");

// md5sum prints the 32 hex digits first and the file name after them, so the first 32 characters
// are the digest. The path must hold no backslash or newline, because GNU md5sum then puts a
// backslash before the digits. A failed run marks the test as failed but still returns whatever
// was printed.
std::string md5sumOf(const std::string& path) {
    testutil::RunResult r = testutil::run({"/usr/bin/md5sum", path});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out.substr(0, 32);
}

// Creation and kinds ---------------------------------------------------------------------------

TEST_F(PackageTest, CreateChoosesTheKindByTheEndOfTheFileName) {
    // The names with two endings show that only the last one counts: "x.deb.rpm" is an RPMPackage.
    // The .deb ending also changes the class of the version, to DebVersion; the other two kinds
    // keep plain Version. References to type_info are fine to keep, since those objects live until
    // the program ends.
    struct Case {
        const char* file;
        const std::type_info& kind;
        const std::type_info& version;
    } cases[] = {
        {"foo-1.0-1.i386.rpm", typeid(RPMPackage), typeid(Version)},
        {"x.deb.rpm", typeid(RPMPackage), typeid(Version)},
        {"/srv/pool/foo_1.0_all.deb", typeid(DebPackage), typeid(DebVersion)},
        {"x.rpm.deb", typeid(DebPackage), typeid(DebVersion)},
        {"install-foo.sh", typeid(StdPackage), typeid(Version)},
        {"x.rpm.sh", typeid(StdPackage), typeid(Version)},
    };
    // typeid of a dereferenced pointer gives the class of the object itself, not the declared one,
    // so a subclass cannot pass for its base here.
    for (const Case& c : cases) {
        std::unique_ptr<Package> p(Package::create("foo", "1:2.0-3", c.file));
        EXPECT_EQ(typeid(*p), c.kind) << c.file;
        EXPECT_EQ(typeid(*p->getVersion()), c.version) << c.file;
        EXPECT_EQ(p->getFileName(), c.file);
        EXPECT_STREQ(p->getName(), "foo");
        EXPECT_EQ(p->getVersion()->toString(), "1:2.0-3");
        EXPECT_EQ(p->getType(), 'n');
    }
}

// The match is exact: upper case, a trailing space or slash, a longer ending and "rpm" without its
// dot are refused. The delete in the lambda only matters if create() wrongly succeeds; it then
// frees the package.
TEST_F(PackageTest, CreateRefusesOtherFileNames) {
    const char* files[] = {"a-1.0.tar.gz", "", "foo.RPM", "foo.rpm ", "foo.rpmx", "rpm", "foo.deb/"};
    for (const char* f : files) {
        error e = raisedError([&] { delete Package::create("a", "1.0", f); });
        EXPECT_EQ(e.text(), std::string("Unable to create package object from file ") + f + "\n");
        EXPECT_EQ(codesOf(e), "(0,0,0,0)") << f;
    }
    // Here the file name is acceptable, so the failure comes from the empty version, and its error
    // reaches the caller of create() unchanged.
    error e = raisedError([] { delete Package::create("a", "", "a.rpm"); });
    EXPECT_EQ(e.text(), "Version is not specified. Error in Version, line 91.\n");
}

// A package whose arch was never set has the pooled empty text, not "noarch"; only setArch("")
// turns empty into "noarch". Asking any of the four empty lists for entry 0 gives null rather than
// an error.
TEST_F(PackageTest, NewPackageStartsEmpty) {
    Package p("foo", "1.0");
    // getName() returns a const char*, so EXPECT_EQ compares addresses and not letters: an equal
    // text stored outside the pool would fail. EXPECT_STREQ is the one to use where only the text
    // matters.
    EXPECT_EQ(p.getName(), internString("foo"));
    EXPECT_EQ(p.getArch(), internString(""));
    EXPECT_EQ(p.getType(), 'n');
    EXPECT_EQ(p.buildTime(), 0u);
    EXPECT_EQ(md5Text(p.getMd5()), std::string(32, '0'));
    EXPECT_EQ(p.fileTime, 0);
    EXPECT_EQ(p.size, 0);
    EXPECT_EQ(p.getSource(), nullptr);
    EXPECT_EQ(p.getRequire(0), nullptr);
    EXPECT_EQ(p.getProvide(0), nullptr);
    EXPECT_EQ(p.getConflict(0), nullptr);
    EXPECT_EQ(p.getObsolete(0), nullptr);
}

TEST_F(PackageTest, BaseKindCannotReadItsFile) {
    Package p("foo", "1");
    p.setFileName("foo.rpm");
    error e = raisedError([&] { p.readInfo(); });
    EXPECT_EQ(e.text(), "Internal error: the readInfo() method is not supported by the Package class\n");
    EXPECT_EQ(codesOf(e), "(0,1,1,3)");
}

// One sequence is shared by the base class and the kinds made by create(). The third package
// repeats the name and version of the first and still gets a later number.
TEST_F(PackageTest, CreationSequenceFollowsTheOrderOfMaking) {
    Package a("a", "1");
    std::unique_ptr<Package> b(Package::create("b", "1", "b.deb"));
    Package c("a", "1");
    EXPECT_LT(a.creationSequence(), b->creationSequence());
    EXPECT_LT(b->creationSequence(), c.creationSequence());
}

// Text forms -------------------------------------------------------------------------------------

TEST_F(PackageTest, PrintAndFileNameTable) {
    // The printed form is name, version and arch, leaving out what is not set. The made-up file
    // name drops the release and the arch but keeps the epoch: "1:2.0-3" prints whole and gives
    // "foo-1:2.0".
    struct Case {
        const char* name;
        const char* version;  // null: no version
        const char* arch;     // null: none set
        const char* printed;
        const char* fileName;
    } cases[] = {
        {"bash", "3.2-24.el5", "i386", "bash-3.2-24.el5.i386", "bash-3.2"},
        {"foo", "1:2.0-3", nullptr, "foo-1:2.0-3", "foo-1:2.0"},
        {"foo", "2.0", "", "foo-2.0.noarch", "foo-2.0"},
        {"foo", nullptr, nullptr, "foo", "foo-(no version)"},
        {"foo", nullptr, "x86_64", "foo.x86_64", "foo-(no version)"},
    };
    for (const Case& c : cases) {
        // The conditional has type Version*, so both outcomes go to the constructor taking a
        // version object, and a null one gives a package without a version.
        Package p(c.name, c.version ? new Version(c.version) : nullptr);
        if (c.arch) p.setArch(c.arch);
        std::ostringstream s;
        p.print(s);
        EXPECT_EQ(s.str(), c.printed);
        EXPECT_EQ(p.toString(), c.printed);
        EXPECT_EQ(p.getFileName(), c.fileName) << c.printed;
        // The made-up name stays.
        EXPECT_EQ(&p.getFileName(), &p.getFileName());
        // A given name replaces the made-up one even after getFileName() has already stored and
        // handed that out.
        p.setFileName("given.rpm");
        EXPECT_EQ(p.getFileName(), "given.rpm");
    }
}

TEST_F(PackageTest, LogStatementsShowTheFullText) {
    testutil::LogCapture log(2);
    Package p("bash", "3.2-24.el5");
    p.setArch("i386");
    Log(2) << "Installing " << p << "\n";
    // The package comes directly after Log(2) here and after a text above, so both positions in a
    // statement must give the form that print() writes.
    Log(2) << p << " done\n";
    EXPECT_EQ(log.text(), "Installing bash-3.2-24.el5.i386\nbash-3.2-24.el5.i386 done\n");
}

// The text in the local string lies at another address than the literal, so equal pointers at the
// end show that the arch was looked up by its letters.
TEST_F(PackageTest, ArchitectureIsPooledAndEmptyMeansNoarch) {
    Package p("foo", "1");
    p.setArch("");
    EXPECT_EQ(p.getArch(), internString("noarch"));
    std::string arch = "x86_64";
    p.setArch(arch);
    EXPECT_EQ(p.getArch(), internString("x86_64"));
}

TEST_F(PackageTest, VersionlessPackageRaisesTheNullPointerError) {
    // The cast picks the constructor taking a Version*; a bare nullptr could also be meant for one
    // taking text.
    Package p("foo", static_cast<Version*>(nullptr));
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and could not stand in one braced list.
    for (auto f : {+[](Package& x) { x.getVersion(); }, +[](Package& x) { x.getSelfDependency(); }}) {
        error e = raisedError([&] { f(p); });
        // rfind() with position 0 can only match at the start, so this is a test for a prefix; the
        // rest of the message is left open.
        EXPECT_EQ(e.text().rfind("Try of use NULL pointer: ", 0), 0u) << e.text();
        EXPECT_EQ(codesOf(e), "(3,1,0,3)");
    }
}

// Setters -----------------------------------------------------------------------------------------

TEST_F(PackageTest, NumbersFromText) {
    Package p("foo", "1");
    p.setBuildTime("1234567890");
    EXPECT_EQ(p.buildTime(), 1234567890u);
    p.setBuildTime(nullptr);
    EXPECT_EQ(p.buildTime(), 0u);

    // Sizes need 64 bits: 2147483648 is one more than a signed 32-bit number holds, and the
    // largest int64_t must still be accepted.
    struct Size {
        const char* text;
        int64_t value;
    } sizes[] = {{"3221225472", 3221225472LL}, {"2147483648", 2147483648LL}, {"0", 0},
                 {"9223372036854775807", INT64_MAX}, {"4096", 4096}};
    for (const Size& s : sizes) {
        p.setSize(s.text);
        EXPECT_EQ(p.size, s.value) << s.text;
    }

    // The whole text must be decimal digits: a valid beginning as in "12a" is not enough, nor is a
    // leading space skipped. The last entry is one above INT64_MAX.
    const char* bad[] = {"12a", " 1", "1.5", "0x10", "9223372036854775808"};
    for (const char* b : bad) {
        // Set to a known value before each attempt, so that a partial result, such as 12 from
        // "12a", would show up in the check for 7.
        p.setSize("7");
        error e = raisedError([&] { p.setSize(b); });
        EXPECT_EQ(e.text(), "Invalid number format.\n") << b;
        EXPECT_EQ(p.size, 7) << b;
        e = raisedError([&] { p.setBuildTime(b); });
        EXPECT_EQ(e.text(), "Invalid number format.\n") << b;
    }
    // This is 2 to the power 32, a valid size but too big for a build time. It must raise an error
    // and not wrap round to 0.
    error e = raisedError([&] { p.setBuildTime("4294967296"); });
    EXPECT_EQ(e.text(), "Invalid number format.\n");
}

TEST_F(PackageTest, DigestFromText) {
    Package p("foo", "1");
    // Upper-case digits are accepted and come back in lower case. A longer text of 64 digits, as
    // below, is accepted too, and its first 32 digits become the digest.
    p.setMd5("D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(md5Text(p.getMd5()), "d41d8cd98f00b204e9800998ecf8427e");
    p.setMd5("00112233445566778899aabbccddeeff0123456789abcdef0123456789abcdef");
    EXPECT_EQ(md5Text(p.getMd5()), "00112233445566778899aabbccddeeff");

    // Googletest holds one stdout capture at a time, so the GetCapturedStdout() below must follow
    // to end this one. The call between them must print nothing while it raises.
    testing::internal::CaptureStdout();
    error e = raisedError([&] { p.setMd5("abc"); });
    EXPECT_EQ(e.text(), "MD5 string size is not 32- 3 abc\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the package's own digest is no pool record";
    EXPECT_EQ(md5Text(p.getMd5()), "00112233445566778899aabbccddeeff") << "a bad text changes nothing";

    // Null is not a bad text: it clears the digest that the failed call above had left in place.
    p.setMd5(nullptr);
    EXPECT_EQ(md5Text(p.getMd5()), std::string(32, '0'));
}

// Dependency lists -------------------------------------------------------------------------------

TEST_F(PackageTest, AddingDependenciesTable) {
    // None means that the call added no entry. A text beginning with "rpmlib(" is dropped from the
    // requires but kept in the other three lists; "rpmlibfoo", "RPMLIB(x)" and "rpmlib" show that
    // the bracket and the lower case are needed. A leading slash makes a DependencyFile.
    enum Kind { None, Logical, File };
    struct Case {
        const char* text;
        Kind require;
        Kind other;  // provide, conflict, obsolete
    } cases[] = {
        {"rpmlib(CompressedFileNames) <= 3.0.4-1", None, Logical},
        {"rpmlib(PayloadIsXz)", None, Logical},
        {"rpmlibfoo", Logical, Logical},
        {"RPMLIB(x)", Logical, Logical},
        {"rpmlib", Logical, Logical},
        {"/usr/bin/perl", File, File},
        {"perl", Logical, Logical},
        {"perl >= 5.8", Logical, Logical},
        {"", None, None},
        {nullptr, None, None},
    };
    // Both return statements give a Kind, which the deduced return type needs. Whatever is neither
    // null nor a DependencyFile counts as Logical.
    auto kindOf = [](const Dependency* d) {
        if (!d) return None;
        return dynamic_cast<const DependencyFile*>(d) ? File : Logical;
    };
    for (const Case& c : cases) {
        const std::string label = c.text ? c.text : "(null)";
        Package p("foo", "1");
        p.addRequire(c.text);
        p.addProvide(c.text);
        p.addConflict(c.text);
        p.addObsolete(c.text);
        EXPECT_EQ(kindOf(p.getRequire(0)), c.require) << label;
        EXPECT_EQ(kindOf(p.getProvide(0)), c.other) << label;
        EXPECT_EQ(kindOf(p.getConflict(0)), c.other) << label;
        EXPECT_EQ(kindOf(p.getObsolete(0)), c.other) << label;
        for (Dependency* d : {p.getRequire(0), p.getProvide(0), p.getConflict(0), p.getObsolete(0)}) {
            // Null is a correct answer for the rows expecting None, which the checks above have
            // already settled.
            if (d) {
                EXPECT_EQ(d->getMaster(), &p) << label;
            }
        }
        EXPECT_EQ(p.getRequire(1), nullptr);
        EXPECT_EQ(p.getProvide(1), nullptr);
    }
}

TEST_F(PackageTest, BadDependencyTextsPassTheirErrorsAndAddNothing) {
    Package p("foo", "1");
    p.addRequire("a");
    // The first text has an operator with no version after it, the second a version with nothing
    // before its dash. The error must come before the list changes, so afterwards the requires
    // still hold just "a" and the conflicts nothing.
    const char* bad[] = {"bar = ", "bar >= -1"};
    for (const char* b : bad) {
        error e = raisedError([&] { p.addRequire(b); });
        EXPECT_EQ(e.text(), "Version is not specified. Error in Version, line 91.\n") << b;
        e = raisedError([&] { p.addConflict(b); });
        EXPECT_EQ(e.text(), "Version is not specified. Error in Version, line 91.\n") << b;
    }
    EXPECT_EQ(p.getRequire(0)->getName(), "a");
    EXPECT_EQ(p.getRequire(1), nullptr);
    EXPECT_EQ(p.getConflict(0), nullptr);
}

TEST_F(PackageTest, ListsKeepTheirOrderAndRemovedRequiresStayUsable) {
    Package p("foo", "1");
    p.addRequire("a");
    p.addRequire("b >= 2");
    p.addRequire("/bin/c");
    EXPECT_EQ(p.getRequire(3), nullptr);
    // The pointers are taken before the removal, so the comparisons below show that the same
    // objects move down one place, "b" from 1 to 0, and are not made anew.
    Dependency* removed = p.getRequire(0);
    Dependency* former1 = p.getRequire(1);
    Dependency* former2 = p.getRequire(2);

    p.removeRequire(0);
    EXPECT_EQ(p.getRequire(0), former1);
    EXPECT_EQ(p.getRequire(1), former2);
    EXPECT_EQ(p.getRequire(2), nullptr);
    // An index's entry for it may still be read.
    EXPECT_EQ(removed->getName(), "a");
    EXPECT_EQ(removed->getMaster(), &p);

    p.removeRequire(2);  // past the end: nothing
    EXPECT_EQ(p.getRequire(1), former2);
    p.removeRequire(1);
    EXPECT_EQ(p.getRequire(0), former1);
    EXPECT_EQ(p.getRequire(1), nullptr);
}

TEST_F(PackageTest, ProvideDependencyIsTakenOver) {
    Package p("foo", "1");
    Package other("other", "1");
    p.addProvide("foo-api = 2");
    // The package takes ownership of the object, so the test does not delete it. Unlike
    // addProvide(), which makes the entry with the package as master, this call leaves the master
    // alone.
    p.addProvideDependency(new DependencyLogical("bar = 3", &other));
    EXPECT_EQ(p.getProvide(1)->getName(), "bar");
    EXPECT_EQ(p.getProvide(1)->getMaster(), &other) << "the master stays what the maker gave";
    EXPECT_EQ(p.getProvide(2), nullptr);
}

// A package's file list packed: the entries follow the objects among the provides, answer
// the bulk walks and provides() without objects, and become objects one by one when asked.
TEST_F(PackageTest, PackedFileEntriesCountAmongTheProvidesAfterTheObjects) {
    Package p("foo", "1");
    p.addProvide("foo-api = 2");
    // The second argument is the length of the path that counts: "/usr/share/foo-ignored" with 14
    // gives "/usr/share/foo". The third is the mode, returned unchanged by fileProvide().
    p.addFileProvides({PackedFile("/usr/bin/foo", 12, 0), PackedFile("/usr/share/foo-ignored", 14, 0x4000),
                       PackedFile("/var/log/foo.log", 16, 0xA000)});
    // The first count covers provides that exist as objects, the second adds the packed entries: 1
    // and 1 + 3. Indexes therefore run from 0 for "foo-api" to 3 for the last file.
    EXPECT_EQ(p.provideObjectCount(), 1u);
    EXPECT_EQ(p.provideCount(), 4u);

    Package::FileProvide f;
    EXPECT_FALSE(p.fileProvide(0, f)) << "a logical provide";
    EXPECT_FALSE(p.fileProvide(4, f)) << "past the end";
    const struct {
        unsigned index;
        const char* directory;
        const char* baseName;
        int mode;
        bool isDirectory;
    } rows[] = {{1, "/usr/bin/", "foo", 0, false}, {2, "/usr/share/", "foo", 0x4000, true}, {3, "/var/log/", "foo.log", 0xA000, false}};
    for (const auto& row : rows) {
        ASSERT_TRUE(p.fileProvide(row.index, f)) << row.index;
        EXPECT_EQ(f.directory, internString(row.directory)) << row.index;
        EXPECT_EQ(f.baseName, internString(row.baseName)) << row.index;
        EXPECT_EQ(f.mode, row.mode) << row.index;
        EXPECT_EQ(f.isDirectory, row.isDirectory) << row.index;
        EXPECT_EQ(f.object, nullptr) << row.index;
    }

    // Directory and base name must match together: "/usr/foo" fails although a file named foo
    // exists elsewhere. Plain "foo" is not among the provides, yet isSatisfiedBy() accepts it by
    // the package's own name, hence the exception in the loop.
    const struct {
        const char* dependency;
        bool provided;
    } asked[] = {{"/usr/bin/foo", true}, {"/usr/share/foo", true}, {"/usr/bin/bar", false}, {"/usr/foo", false},
                 {"foo", false}, {"foo-api", true}};
    for (const auto& row : asked) {
        std::unique_ptr<Dependency> d(p.createDependency(row.dependency));
        EXPECT_EQ(p.provides(d.get()), row.provided) << row.dependency;
        EXPECT_EQ(d->isSatisfiedBy(&p), row.provided || std::string(row.dependency) == "foo") << row.dependency;
    }
    // Entries 1 to 3 are the packed files. Both provides() and isSatisfiedBy() have been asked by
    // now, and neither may have called for objects.
    for (unsigned i = 1; i < 4; ++i) {
        ASSERT_TRUE(p.fileProvide(i, f));
        EXPECT_EQ(f.object, nullptr) << "no object made by the questions, entry " << i;
    }

    // getProvide() is the call that turns a packed entry into an object, and only the one asked
    // for. With no digest or kept text given, the object reports null and an empty text.
    const DependencyFile* made = dynamic_cast<const DependencyFile*>(p.getProvide(3));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), "/var/log/foo.log");
    EXPECT_EQ(made->getMode(), 0xA000);
    EXPECT_EQ(made->getDigest(), nullptr);
    EXPECT_STREQ(made->getKeptText(), "");
    EXPECT_EQ(made->getMaster(), &p);
    EXPECT_EQ(p.getProvide(3), made) << "one object for the entry";
    ASSERT_TRUE(p.fileProvide(3, f));
    EXPECT_EQ(f.object, made);
    EXPECT_EQ(p.getProvide(4), nullptr);

    // A provide added later comes after the files, which become objects first; the one made
    // before stays the same object.
    p.addProvide("late = 1");
    // One object before, three from the files and the late one make 5. Equal counts mean that no
    // packed entry is left.
    EXPECT_EQ(p.provideObjectCount(), 5u);
    EXPECT_EQ(p.provideCount(), 5u);
    EXPECT_EQ(p.getProvide(3), made);
    std::vector<std::string> names;
    // The loop ends at the null that getProvide() gives past the last entry, so an entry must
    // never be null in the middle of the list.
    for (unsigned i = 0; const Dependency* d = p.getProvide(i); ++i) names.push_back(d->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"foo-api", "/usr/bin/foo", "/usr/share/foo", "/var/log/foo.log", "late"}));
    EXPECT_EQ(dynamic_cast<const DependencyFile*>(p.getProvide(2))->getMode(), 0x4000);
}

// Queries -----------------------------------------------------------------------------------------

TEST_F(PackageTest, ProvidesConsultsOnlyTheProvideList) {
    Package p("foo", "1.0-1");
    DependencyLogical onSelf("foo", nullptr);
    EXPECT_FALSE(p.provides(&onSelf)) << "the package's own name does not count here";
    EXPECT_TRUE(onSelf.isSatisfiedBy(&p)) << "but it does for isSatisfiedBy";

    p.addProvide("bar = 2");
    p.addProvide("/usr/bin/bar");
    struct Case {
        const char* require;
        bool provided;
    } cases[] = {{"bar", true}, {"bar >= 1", true}, {"bar > 2", false}, {"/usr/bin/bar", true}, {"baz", false}};
    // "bar = 2" meets "bar >= 1" but not "bar > 2", because 2 is not greater than itself. The file
    // provide is matched by its full path.
    for (const Case& c : cases) {
        std::unique_ptr<Dependency> d(p.createDependency(c.require));
        EXPECT_EQ(p.provides(d.get()), c.provided) << c.require;
    }
}

TEST_F(PackageTest, KernelPackages) {
    // A package counts as a kernel by its exact name or by a provide with that exact name,
    // whatever version the provide carries. Longer names such as "kernel-drm" and another letter
    // case do not count.
    struct Case {
        const char* name;
        const char* provide;  // null: none
        bool kernel;
    } cases[] = {
        {"kernel", nullptr, true},
        {"kernel-smp", "kernel = 2.6.9-42", true},
        {"kernel-smp", "kernel-drm", false},
        {"foo", "kernel", true},
        {"kernel-devel", nullptr, false},
        {"Kernel", nullptr, false},
    };
    for (const Case& c : cases) {
        Package p(c.name, "2.6.9-42");
        if (c.provide) p.addProvide(c.provide);
        EXPECT_EQ(p.isKernel(), c.kernel) << c.name << " / " << (c.provide ? c.provide : "-");
    }
}

TEST_F(PackageTest, SelfDependencyIsMadeOnceThroughCreateDependency) {
    Package p("foo", "1:2.0-3");
    Dependency* self = p.getSelfDependency();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(p.getSelfDependency(), self);
    EXPECT_EQ(self->getMaster(), &p);
    std::ostringstream s;
    s << *self;
    EXPECT_EQ(s.str(), "foo = 1:2.0-3");

    // A kind that makes its own dependencies gets its own kind here too.
    struct Marking : Package {
        using Package::Package;
        // Counts the calls that reach the override. getSelfDependency() is called twice below and
        // must come here once, which shows both the virtual call and the reuse of the first
        // result.
        int made = 0;
        Dependency* createDependency(const std::string& text) override {
            ++made;
            return Package::createDependency(text);
        }
    } m("bar", "1");
    m.getSelfDependency();
    m.getSelfDependency();
    EXPECT_EQ(m.made, 1);
}

TEST_F(PackageTest, DependsOnFollowsTheResolversOfTheRequires) {
    Package a("a", "1");
    Package b("b", "1");
    Package c("c", "1");
    a.addRequire("x");
    a.addRequire("y");
    b.addProvide("y = 1");
    c.addProvide("x");
    EXPECT_FALSE(a.dependsOn(&b));
    // Resolvers are recorded by hand on the second require, so dependsOn() has to look beyond the
    // first. It follows these records alone and does not search the provides itself, and the
    // relation runs one way.
    a.getRequire(1)->addResolver(b.getProvide(0));
    EXPECT_TRUE(a.dependsOn(&b));
    EXPECT_FALSE(a.dependsOn(&c)) << "c could resolve x, but nothing says so";
    EXPECT_FALSE(b.dependsOn(&a));
}

// File facts --------------------------------------------------------------------------------------

TEST_F(PackageTest, FileFactsOfRealFiles) {
    testutil::TempDir tmp;
    // The second content needs an explicit length, since its first byte is zero and would end a C
    // string. The third is 24593 bytes long, deliberately no multiple of 8192.
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"small.rpm", "hello\n"},
        {"binary.deb", std::string("\0\x01\xff\n\r", 5)},
        {"block.rpm", std::string(8192 * 3 + 17, 'z')},
    };
    for (const Case& c : cases) {
        const std::string path = tmp / c.name;
        testutil::writeFile(path, c.content);
        // The access time comes first and the modification time second; fileTime must be the
        // second. This is set after writing, as writing would move the modification time.
        struct utimbuf times = {1000000000, 1234567890};
        ASSERT_EQ(::utime(path.c_str(), &times), 0);

        Package p("foo", "1");
        p.setFileName(path);
        p.readFileFacts();
        EXPECT_EQ(md5Text(p.getMd5()), md5sumOf(path)) << c.name;
        EXPECT_EQ(p.size, static_cast<int64_t>(c.content.size())) << c.name;
        EXPECT_EQ(p.fileTime, 1234567890) << c.name;
        EXPECT_TRUE(p.checkMd5()) << c.name;

        // The package still holds the digest of the former content, so checkMd5() must read the
        // file again to notice the change.
        testutil::writeFile(path, c.content + "changed");
        EXPECT_FALSE(p.checkMd5()) << c.name;
    }
}

TEST_F(PackageTest, EmptyFileLogsThatItsSizeIsUnknown) {
    testutil::TempDir tmp;
    const std::string path = tmp / "empty.rpm";
    testutil::writeFile(path, "");
    testutil::LogCapture log;
    testutil::StderrCapture err;
    Package p("foo", "1");
    // A size other than 0 beforehand shows that readFileFacts() really stores the 0. An empty file
    // raises no error: it gets the well-known MD5 of no bytes and a logged line.
    p.size = 5;
    p.setFileName(path);
    p.readFileFacts();
    EXPECT_EQ(p.size, 0);
    EXPECT_EQ(md5Text(p.getMd5()), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(log.text(), "ERROR: Can't get size for " + path + "\n");
    EXPECT_EQ(err.text(), "ERROR: Can't get size for " + path + "\n") << "a level-0 line reaches the console";
}

TEST_F(PackageTest, UnreadableFileRaisesAndKeepsDigestAndSize) {
    testutil::TempDir tmp;
    ASSERT_EQ(::mkdir((tmp / "dir.rpm").c_str(), 0755), 0);
    struct utimbuf times = {1000000000, 1111111111};
    ASSERT_EQ(::utime((tmp / "dir.rpm").c_str(), &times), 0);
    const char* const digest = "00112233445566778899aabbccddeeff";

    // A directory has a modification time but cannot be read as a file, so its time is stored
    // before the digest fails. The missing path has no time to give and leaves 0.
    struct Case {
        std::string path;
        int fileTime;  // afterwards
    } cases[] = {{tmp / "dir.rpm", 1111111111}, {tmp / "missing.rpm", 0}};
    for (const Case& c : cases) {
        Package p("foo", "1");
        // Digest and size are preset so that a change made before the error would be seen. Both
        // must survive, and checkMd5() answers false for such a path instead of raising.
        p.setMd5(digest);
        p.size = 42;
        p.setFileName(c.path);
        error e = raisedError([&] { p.readFileFacts(); });
        EXPECT_EQ(e.text(), "Unable to get MD5 checksum of " + c.path + " file.\n");
        EXPECT_EQ(codesOf(e), "(3,1,1,3)");
        EXPECT_EQ(p.fileTime, c.fileTime) << "the time is taken first";
        EXPECT_EQ(md5Text(p.getMd5()), digest);
        EXPECT_EQ(p.size, 42);
        EXPECT_FALSE(p.checkMd5());
    }
}

}  // namespace
