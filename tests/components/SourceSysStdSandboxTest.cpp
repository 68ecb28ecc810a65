// The installed control panel and site builder: their version files under /etc/nvo and /opt
// (overlaid by the namespace helper), the versions read from them, and the installed copies
// of component packages that the brief read pools.
#include "components/SourceSysStd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/filesystem.hpp>

#include "catalogue/Build.h"
#include "catalogue/Product.h"
#include "catalogue/Release.h"
#include "components/ComponentManager.h"
#include "components/VnComponent.h"
#include "packages/DebPackage.h"
#include "packages/Package.h"
#include "packages/Repository.h"
#include "sources/PooledPackages.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

namespace fs = boost::filesystem;
using testutil::codesOf;
using testutil::raisedError;
using testutil::writeFile;

// The file that tarnixInstalled writes. The code under test gets to it through PRODUCT_ROOT_D in
// nvo.conf and not through this constant, so a test can make the two disagree.
const char* const tarnixVersionFile = "/opt/tarnix/version";
const char* const mardellVersionFile = "/opt/mardell/.version";

// The helpers write to absolute system paths and SetUp deletes whole directories there, so these
// tests must run only where /etc and /opt are overlaid.
class SourceSysStdTest : public testutil::EnglishTest {
protected:
    // Clears before each test instead of after it, so a test that failed halfway cannot leave an
    // installed product behind for the next one. Files outside these three directories are not
    // covered and have to be removed by the test that makes them.
    void SetUp() override {
        EnglishTest::SetUp();
        fs::remove_all("/etc/nvo");
        fs::remove_all("/opt/tarnix");
        fs::remove_all("/opt/mardell");
    }

    // The panel's configuration naming `root`, and its version file with `line` in it.
    static void tarnixInstalled(const std::string& line, const std::string& root = "/opt/tarnix") {
        fs::create_directories("/etc/nvo");
        writeFile("/etc/nvo/nvo.conf", "# panel\nPRODUCT_ROOT_D " + root + "\n");
        // The version file goes to /opt/tarnix whatever `root` says. Passing another root gives a
        // configuration that points away from the file.
        fs::create_directories("/opt/tarnix");
        // The extra line makes a reader that goes past the first line visible, since its words
        // would be counted as further values.
        writeFile(tarnixVersionFile, line + "\nsecond line is not read\n");
    }
    static void mardellInstalled(const std::string& content) {
        fs::create_directories("/opt/mardell");
        writeFile(mardellVersionFile, content);
    }
};

// From "10.1.0 x y 100" the first and fourth values give "10.1.0-100". Quotes group words, so in
// the quoted row "x y" is one value and 7 is the fourth; split at each blank, the fourth would be
// z.
TEST_F(SourceSysStdTest, TarnixVersionIsTheFirstAndFourthValueOfItsFile) {
    struct Row {
        const char* label;
        const char* conf;  // nvo.conf content; null for no file
        const char* line;  // first line of /opt/tarnix/version
        const char* version;
    } rows[] = {
        {"plain", "PRODUCT_ROOT_D /opt/tarnix\n", "10.1.0 x y 100", "10.1.0-100"},
        {"root with its slash", "PRODUCT_ROOT_D /opt/tarnix/\n", "10.1.0 x y 100", "10.1.0-100"},
        {"more values", "PRODUCT_ROOT_D /opt/tarnix\n", "9.5.4 Debian 12 95041 extra", "9.5.4-95041"},
        {"quoted values", "PRODUCT_ROOT_D /opt/tarnix\n", "'10.1.0' \"x y\" z \"7\"", "10.1.0-7"},
        {"tabs", "PRODUCT_ROOT_D /opt/tarnix\n", "\t10.1.0\tx\ty\t100  ", "10.1.0-100"},
        // without the key, the root is "/"
        {"no key", "OTHER /opt/tarnix\n", "10.1.0 x y 100", ""},
        {"no configuration", nullptr, "10.1.0 x y 100", ""},
    };
    for (const Row& r : rows) {
        // The helper also writes a good nvo.conf, so it has to come before the row's own
        // configuration is written or the file is removed.
        tarnixInstalled(r.line);
        if (r.conf)
            writeFile("/etc/nvo/nvo.conf", r.conf);
        else
            fs::remove("/etc/nvo/nvo.conf");
        EXPECT_EQ(SourceSysStd::readTarnixVersion(), r.version) << r.label;
    }

    // The root "/" holds its own "version" file then.
    tarnixInstalled("10.1.0 x y 100");
    // Only now is the configuration removed, after the helper wrote it again. The file in
    // /opt/tarnix stays in place with another version, so the expected 7.0.0-3 can only have come
    // from /version.
    fs::remove("/etc/nvo/nvo.conf");
    writeFile("/version", "7.0.0 a b 3\n");
    EXPECT_EQ(SourceSysStd::readTarnixVersion(), "7.0.0-3");
    // SetUp does not clear this path. Left behind, the file would give a version to later tests
    // that run without a configuration or without the key.
    fs::remove("/version");
}

// The configuration names a root that exists nowhere. That counts as a product that is not
// installed, with a message and an empty version, and not as an error like the short version line
// in the next test.
TEST_F(SourceSysStdTest, AMissingTarnixVersionFileMeansNotInstalled) {
    fs::create_directories("/etc/nvo");
    writeFile("/etc/nvo/nvo.conf", "PRODUCT_ROOT_D /opt/tarnix\n");
    testutil::LogCapture log(3);
    EXPECT_EQ(SourceSysStd::readTarnixVersion(), "");
    EXPECT_EQ(log.text(), "Can't open Tarnix version file, assume Tarnix is not installed.\n");
    // Asked after the log has been compared, so that whatever this second call writes does not
    // disturb the exact match above.
    EXPECT_EQ(SourceSysStd::productVersion("tarnix", "Linux"), "");
}

// An existing file with an empty first line is refused just as one with three values is: only a
// missing file means "not installed". The error names the path with the configured root.
TEST_F(SourceSysStdTest, ATarnixVersionLineOfFewerThanFourValuesIsRefused) {
    for (const char* line : {"10.1.0 x y", "", "10.1.0"}) {
        tarnixInstalled(line);
        // Each lambda has a type of its own, and the braced list needs one common type, so both
        // are wrapped explicitly. The two entry points must raise the same error, which means
        // productVersion does not swallow it.
        for (const std::function<void()>& read :
             {std::function<void()>([] { SourceSysStd::readTarnixVersion(); }),
              std::function<void()>([] { SourceSysStd::productVersion("tarnix", "Linux"); })}) {
            const error e = raisedError(read);
            EXPECT_EQ(codesOf(e), "(4,1,1,3)") << '"' << line << '"';
            EXPECT_EQ(e.text(), "Error in product description file /opt/tarnix/version.\n") << '"' << line << '"';
        }
    }
}

// White space and empty lines before the word are skipped, so the word may stand on a later line,
// unlike in the Tarnix file. A file without any word gives an empty version and no error.
TEST_F(SourceSysStdTest, MardellVersionIsTheFirstWordOfItsFile) {
    struct Row {
        const char* content;
        const char* version;
    } rows[] = {
        {"4.5.0-7\n", "4.5.0-7"},
        {"  4.5.0-7 build 3\n", "4.5.0-7"},
        {"\n\n4.5.0\n", "4.5.0"},
        {"4.5.0", "4.5.0"},
        {"", ""},
        {"  \n", ""},
    };
    for (const Row& r : rows) {
        mardellInstalled(r.content);
        EXPECT_EQ(SourceSysStd::readMardellVersion(), r.version) << '"' << r.content << '"';
    }

    fs::remove(mardellVersionFile);
    testutil::LogCapture log(3);
    EXPECT_EQ(SourceSysStd::readMardellVersion(), "");
    EXPECT_NE(log.text().find("mardell version file /opt/mardell/.version not exists.\n"), std::string::npos)
        << log.text();
}

// "10.1.0-100" and "4.5.0-7" lose everything from the first dash on. The 8.2.0 and 8.3.0 rows
// stand on both sides of the FreeBSD limit, and the limit itself still counts as installed.
TEST_F(SourceSysStdTest, ProductVersionIsCutBeforeItsFirstDash) {
    struct Row {
        const char* tarnixLine;
        const char* id;
        const char* os;
        const char* version;
    } rows[] = {
        {"10.1.0 x y 100", "tarnix", "Linux", "10.1.0"},
        {"10.1.0 x y 100", "TARNIX", "Linux", "10.1.0"},
        {"10.1.0 x y 100", "TARNIX_PANEL", "Linux", "10.1.0"},
        // a control panel newer than 8.2.0 on FreeBSD counts as not installed, for "tarnix" only
        {"8.3.0 x y 1", "tarnix", "FreeBSD", ""},
        {"8.3.0 x y 1", "TARNIXX", "FreeBSD", "8.3.0"},
        {"8.3.0 x y 1", "tarnix", "Linux", "8.3.0"},
        {"8.2.0 x y 1", "tarnix", "FreeBSD", "8.2.0"},
        {"8.1.9 x y 1", "tarnix", "FreeBSD", "8.1.9"},
        {"8.3.0 x y 1", "tarnix", "MacOS", "8.3.0"},
        // ids are compared exactly
        {"10.1.0 x y 100", "Tarnix", "Linux", ""},
        {"10.1.0 x y 100", "tarnix-addon", "Linux", ""},
        {"10.1.0 x y 100", "mardell", "Linux", "4.5.0"},
        {"10.1.0 x y 100", "other", "Linux", ""},
        {"10.1.0 x y 100", "", "Linux", ""},
    };
    // Written once, since tarnixInstalled leaves /opt/mardell alone. Both products are therefore
    // installed in each row, and an empty answer must come from the id or the system.
    mardellInstalled("4.5.0-7\n");
    for (const Row& r : rows) {
        tarnixInstalled(r.tarnixLine);
        EXPECT_EQ(SourceSysStd::productVersion(r.id, r.os), r.version) << r.tarnixLine << " " << r.id << " " << r.os;
    }
}

// A catalogue of three products whose components carry packages.
class SourceSysStdBriefTest : public SourceSysStdTest {
protected:
    // Each call makes a new product and release, even for an id used before. The release is stored
    // in the fixture so that the chain behind the build lasts for the whole test.
    std::shared_ptr<Build> buildOf(const std::string& productId) {
        auto product = std::make_shared<Product>(productId, productId, std::vector<std::vector<std::string>>{{"k"}});
        auto release = std::make_shared<Release>(product, productId + "-r", "", "1.0", "1.0");
        auto build = std::make_shared<Build>(release, "Linux", "Debian", "12", "x86_64", "", "", "b.inf3", "");
        release->addBuild(build);
        releases.push_back(release);
        return build;
    }

    // A component of `productId` named `name` whose packages are (name, version, arch).
    void component(const std::string& productId, const std::string& name,
                   const std::vector<std::vector<std::string>>& packages) {
        auto c = std::make_shared<VnComponent>(buildOf(productId), name, name, "", std::vector<std::vector<std::string>>{});
        for (const std::vector<std::string>& p : packages) {
            // The first text of each entry is the kind: "deb" makes a Debian package and anything
            // else a plain one. Name, version and architecture follow at positions 1 to 3, and all
            // four have to be present.
            Package* pkg = p[0] == "deb" ? static_cast<Package*>(new DebPackage(p[1], p[2]))
                                         : new Package(p[1], p[2]);
            pkg->setArch(p[3]);
            // The component's list holds plain pointers, so the package is also entered in owner,
            // which must outlast the uses made of it.
            owner.packages.push_back(pkg);
            c->packages.push_back(pkg);
        }
        manager.nodes.push_back(c);
    }

    // "name-version.arch type" of each package that `source` pooled, in pool order.
    std::vector<std::string> pooled(const Source* source) const {
        std::vector<std::string> out;
        for (Package* p : testutil::packagesOf(repo, source))
            out.push_back(p->toString() + " " + static_cast<char>(p->getType()));
        return out;
    }

    // Members are destroyed from the last to the first: the repository goes first, then the
    // component tree, then the package owner, and the releases last. Nothing that refers to
    // packages or builds is left when those go.
    std::vector<std::shared_ptr<Release>> releases;
    testutil::PackageOwner owner;
    ComponentManager manager;
    Repository repo;
};

// Release numbers count in the comparison: with 10.1.0-100 installed, 10.1.0-100 is taken and
// 10.1.0-101 is not. The bound differs from what productVersion answers, which is cut to 10.1.0.
// An empty architecture comes out as noarch.
TEST_F(SourceSysStdBriefTest, PoolsInstalledCopiesOfPackagesNotNewerThanTheInstalledProduct) {
    tarnixInstalled("10.1.0 x y 100");
    mardellInstalled("4.5.0-7\n");
    component("tarnix", "base",
              {{"pkg", "tarnix-base", "10.0.0-1", "i386"},
               {"pkg", "tarnix-base", "10.1.0", ""},
               {"deb", "tarnix-web", "10.1.0-100", "amd64"},
               {"pkg", "tarnix-base", "10.1.0-101", "i386"}});
    // productVersion knows this id, as ProductVersionIsCutBeforeItsFirstDash shows, yet the brief
    // read pools nothing for it, even though version 1.0 is older than the installed product.
    component("TARNIXX", "base", {{"pkg", "tarnixx-base", "1.0", ""}});
    component("mardell", "core", {{"pkg", "mardell-core", "4.5.0-7", "noarch"}, {"pkg", "mardell-core", "4.6.0-1", ""}});
    component("other", "x", {{"pkg", "other-x", "0.1", ""}});

    SourceSysStd source(&repo, &manager);
    testutil::LogCapture log(2);
    source.getBrief();
    EXPECT_EQ(pooled(&source), (std::vector<std::string>{"tarnix-base-10.0.0-1.i386 s", "tarnix-base-10.1.0.noarch s",
                                                         "tarnix-web-10.1.0-100.amd64 s",
                                                         "mardell-core-4.5.0-7.noarch s"}));
    EXPECT_EQ(log.text(), "Checking for installed standard packages\n");

    for (Package* p : testutil::packagesOf(repo, &source)) {
        // plain packages, whatever the kind of the component's package
        EXPECT_EQ(typeid(*p), typeid(Package)) << p->toString();
        // Each copy provides itself at its own version and nothing else, so dependencies on the
        // plain package name can be met by the installed copy.
        EXPECT_EQ(testutil::dependencyText(p->getProvide(0)), std::string(p->getName()) + " = " +
                                                                  p->getVersion()->toString());
        EXPECT_EQ(p->getProvide(1), nullptr);
        // The copies are new objects apart from the component's packages, so they need an owner
        // too. The source, a local, takes them out of the pool before the owner lets them go.
        owner.packages.push_back(p);
    }
    // the component's own packages stay outside the pool
    EXPECT_EQ(repo.pkgList.size(), 4u);
}

// The packages are old enough to be pooled for nearly any installed version, so an empty pool can
// only come from the missing version files.
TEST_F(SourceSysStdBriefTest, NothingIsPooledForProductsThatAreNotInstalled) {
    component("tarnix", "base", {{"pkg", "tarnix-base", "1.0", ""}});
    component("mardell", "core", {{"pkg", "mardell-core", "1.0", ""}});
    SourceSysStd source(&repo, &manager);
    source.getBrief();
    EXPECT_TRUE(repo.pkgList.empty());

    // an empty tree pools nothing either
    ComponentManager empty;
    SourceSysStd onEmpty(&repo, &empty);
    // Installed now, so that this time the missing product cannot be the cause and only the empty
    // component tree can.
    tarnixInstalled("10.1.0 x y 100");
    onEmpty.getBrief();
    EXPECT_TRUE(repo.pkgList.empty());
}

// Three cases on one repository: no component manager, a version file that cannot be used, and the
// same read repeated after the file was put right.
TEST_F(SourceSysStdBriefTest, FailuresOfTheBriefRead) {
    SourceSysStd orphan(&repo, nullptr);
    error e = raisedError([&] { orphan.getBrief(); });
    EXPECT_EQ(codesOf(e), "(3,1,1,3)");
    EXPECT_EQ(e.text(), Messages::getMessage("err_no_cm") + "\n");

    tarnixInstalled("10.1.0 x y");
    component("tarnix", "base", {{"pkg", "tarnix-base", "1.0", ""}});
    SourceSysStd source(&repo, &manager);
    e = raisedError([&] { source.getBrief(); });
    EXPECT_EQ(codesOf(e), "(4,1,1,3)");
    // The error comes before any package is pooled, so the repeated read below starts from an
    // empty pool and adds no duplicates.
    EXPECT_TRUE(repo.pkgList.empty());

    // a read that failed runs again
    tarnixInstalled("10.1.0 x y 100");
    // Called on the same object: a failed brief read must not be marked as done, or this call
    // would return without reading and the pool would stay empty.
    source.getBrief();
    // Has to be a fatal check, because the next line takes the first element.
    ASSERT_EQ(repo.pkgList.size(), 1u);
    owner.packages.push_back(repo.pkgList[0]);
}

TEST_F(SourceSysStdBriefTest, TheCopiesLeaveThePoolWithTheirSource) {
    tarnixInstalled("10.1.0 x y 100");
    component("tarnix", "base", {{"pkg", "tarnix-base", "10.1.0-1", ""}});
    {
        // The inner block ends the source's life while the repository goes on, which is the moment
        // under test.
        SourceSysStd source(&repo, &manager);
        source.getBrief();
        ASSERT_EQ(repo.pkgList.size(), 1u);
        // The pointer has to be saved while the pool still lists it. Once the source is gone the
        // pool is empty and the copy could no longer be reached from there.
        owner.packages.push_back(repo.pkgList[0]);
    }
    EXPECT_TRUE(repo.pkgList.empty());
}

}  // namespace
