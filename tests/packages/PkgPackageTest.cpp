// Port packages made from a FreeBSD build's package names (no ports tree needed): a build
// names its ports by origin, "category/port", where other builds name package files.
#include "packages/PkgPackage.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/error.h"
#include "packages/Component.h"
#include "packages/Package.h"
#include "packages/RPMPackage.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"

namespace {

class PkgPackageMade : public testutil::EnglishTest {};

TEST_F(PkgPackageMade, OnlyAnExactOriginMakesAPortPackage) {
    struct Row {
        const char* fileName;
        bool port;
    };
    const Row rows[] = {
        {"quellit/nvo-base", true},
        {"www/apache22", true},
        {"lang/p5-Foo_Bar+x@2.0", true},
        {"a/b/c", false},      // one '/' only
        {"../x", false},       // no way out of the tree
        {"x/..", false},
        {"./x", false},
        {"foo", false},        // no category
        {"/foo", false},       // empty category
        {"foo/", false},       // empty port
        {"www/foo bar", false},
        {"www/foo;rm", false},
        {"www/foo\n", false},
        {"", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fileName);
        if (r.port) {
            std::unique_ptr<Package> p(Package::create("nvo-base", "1.0-1", r.fileName));
            ASSERT_NE(dynamic_cast<PkgPackage*>(p.get()), nullptr);
            EXPECT_EQ(p->getFileName(), r.fileName);
            EXPECT_EQ(p->getVersion()->toString(), "1.0-1");
            EXPECT_STREQ(p->getName(), "nvo-base");
        } else {
            const error e = testutil::raisedError([&] { delete Package::create("nvo-base", "1.0-1", r.fileName); });
            EXPECT_EQ(e.text(), std::string("Unable to create package object from file ") + r.fileName + "\n");
        }
    }
    // The file endings still come first.
    std::unique_ptr<Package> rpm(Package::create("x", "1-1", "www/x.rpm"));
    EXPECT_NE(dynamic_cast<RPMPackage*>(rpm.get()), nullptr);
}

TEST_F(PkgPackageMade, ACacheRecordWithAnOriginIsAPortPackage) {
    std::string record = "F:quellit/nvo-base\nN:nvo-base\nV:1.0\nL:1\nA:amd64\nX:\n";
    FILE* file = ::fmemopen(&record[0], record.size(), "r");
    int counter = 0;
    std::unique_ptr<Package> p(Package::createFromCache(file, &counter));
    std::fclose(file);
    ASSERT_NE(dynamic_cast<PkgPackage*>(p.get()), nullptr);
    EXPECT_EQ(p->getFileName(), "quellit/nvo-base");
}

// Without the port kind a FreeBSD build's components were never ports, and the ports
// configurator was never chosen.
TEST_F(PkgPackageMade, AComponentOfPortsIsAPortsComponent) {
    TiXmlDocument doc;
    doc.Parse(
        "<package name='nvo-base' file='quellit/nvo-base' version='1.0' release='1' arch='amd64' "
        "md5='0123456789abcdef0123456789abcdef' buildtime='1288960496' size='100'/>");
    ASSERT_FALSE(doc.Error());
    std::unique_ptr<Package> p(Package::createFromXml(*doc.RootElement()));
    EXPECT_EQ(p->getType(), 'n');
    Component component("base", "Base", "", {{"nvo-base"}});
    component.packages.push_back(p.get());
    EXPECT_TRUE(component.isPkg());
    EXPECT_FALSE(component.isRPM());
}

}  // namespace
