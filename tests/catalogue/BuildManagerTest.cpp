// The catalogue read from a real update source: the generated one (tests/fixtures/update-source)
// over HTTP on 127.0.0.1 and as a local directory, and small sources written here or copied
// from tests/fixtures/catalogue for the faults. Then the walks, lookups and selection.
#include "catalogue/BuildManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>

#include "common/Log.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "sources/FileFetcher.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "updates/SelfUpgrade.h"

namespace {

namespace fs = boost::filesystem;
using testutil::codesOf;
using testutil::raisedError;
using testutil::splitLines;

// The host attributes shared by the builds written in these tests. The config attribute is left
// out because each build element adds its own, and a build without one is refused.
const std::string debian = R"(os_name="Linux" os_vendor="Debian" os_version="12" os_arch="x86_64")";

// The name is relative to the catalogue fixtures and carries its subdirectory, as in
// "product/no-root.inf3".
std::string fixture(const std::string& name) { return std::string(VN_FIXTURES_DIR) + "/catalogue/" + name; }

// A local update source that the test writes file by file.
class SmallSource {
public:
    void write(const std::string& name, const std::string& content) {
        // Names such as "dir/sub/x.inf3" need their directories first, so these are made on the
        // way and a test can write its files in any order.
        fs::create_directories(fs::path(path(name)).parent_path());
        testutil::writeFile(path(name), content);
    }
    // A file of tests/fixtures/catalogue under `name`.
    void copy(const std::string& name, const std::string& fixtureName) {
        write(name, testutil::readFile(fixture(fixtureName)));
    }
    // The path comes without a closing slash. Whoever passes it to load as a source directory has
    // to add one.
    std::string root() const { return dir.path(); }
    std::string path(const std::string& name) const { return dir / name; }

private:
    // The directory holds the source and, under "target", the place for fetched files. Tests
    // declare the SmallSource ahead of the HttpServer that serves it, so the server goes away
    // first.
    testutil::TempDir dir;
};

// A product list of the products (id, reference) and add-ons (id, reference, lazy) given.
std::string productList(const std::vector<std::pair<std::string, std::string>>& products,
                        const std::vector<std::pair<std::string, std::string>>& addons = {},
                        const std::string& extra = "") {
    // Products are written ahead of add-ons within one vendor, which fixes the order of the
    // requests and of the catalogue. The XML declaration is a line of its own and the product name
    // is "Name of " plus the id; the legacy encoding test replaces exactly these two pieces.
    std::ostringstream s;
    s << "<?xml version=\"1.0\"?>\n<vendors>\n" << extra << "  <vendor>\n    <products>\n";
    for (const auto& p : products)
        s << "      <product id=\"" << p.first << "\" name=\"Name of " << p.first << "\" reference=\"" << p.second
          << "\"/>\n";
    for (const auto& a : addons) s << "      <addon id=\"" << a.first << "\" reference=\"" << a.second << "\"/>\n";
    s << "    </products>\n  </vendor>\n</vendors>\n";
    return s.str();
}

// A product description whose releases (id, version) each have `builds` Debian builds.
std::string productDescription(const std::vector<std::pair<std::string, std::string>>& releases, int builds = 1) {
    // The root id "desc" matches no list entry on purpose of use: the catalogue takes id and name
    // from the list, so one description can serve under different product ids.
    std::ostringstream s;
    s << "<?xml version=\"1.0\"?>\n<product id=\"desc\">\n  <keypackages>\n    <keypackage>k</keypackage>\n"
      << "  </keypackages>\n";
    // The release id doubles as its name. The low upgrade_allowed_from is there because a release
    // without that attribute is refused.
    for (const auto& r : releases) {
        s << "  <release id=\"" << r.first << "\" name=\"" << r.first << "\" version=\"" << r.second
          << "\" upgrade_allowed_from=\"0.1\">\n";
        // Configs are numbered from zero within each release, so three builds give b0.inf3,
        // b1.inf3 and b2.inf3, and the same names come back in the next release.
        for (int i = 0; i < builds; ++i) s << "    <build " << debian << " config=\"b" << i << ".inf3\"/>\n";
        s << "  </release>\n";
    }
    s << "</product>\n";
    return s.str();
}

// An empty sourceFile leaves the choice of the product list to BuildManager. Errors of the read
// pass through to the caller, which is what the fault tests catch around this call.
std::unique_ptr<BuildManager> load(const std::string& sourceDir, const std::string& sourceFile,
                                   const std::string& targetDir) {
    // Directory and file are simply joined, so sourceDir must end in a slash. The fetcher lives no
    // longer than this call, and the tests therefore work on what the constructor has read.
    FileFetcher fetcher(sourceDir + sourceFile, targetDir);
    fetcher.quiet = true;
    return std::unique_ptr<BuildManager>(new BuildManager(&fetcher, sourceFile));
}

// Reads a SmallSource as a local directory. The target lies inside the source directory under a
// name that the lists do not refer to.
std::unique_ptr<BuildManager> load(const SmallSource& source, const std::string& sourceFile = "") {
    return load(source.root() + "/", sourceFile, source.root() + "/target");
}

// The ids come in catalogue order and repeat where two products use the same release id, so a
// comparison checks order and duplicates too.
std::vector<std::string> releaseIds(const BuildManager& catalogue) {
    std::vector<std::string> ids;
    for (const auto& r : catalogue.getReleases()) ids.push_back(r->id);
    return ids;
}

// Gives the configs in the order of the builds, with the directory of the product's reference
// already in front where there is one.
std::vector<std::string> configs(const BuildList& builds) {
    std::vector<std::string> result;
    for (const auto& b : builds) result.push_back(b->config);
    return result;
}

// A braced list of several texts needs parentheses around it inside EXPECT_EQ, because the
// preprocessor would split the macro's arguments at the commas. A list of one text does without.
typedef std::vector<std::string> Texts;

// --- the generated update source ---------------------------------------------------------------

class BuildManagerFixtureSource : public testutil::EnglishTest, public ::testing::WithParamInterface<bool> {};

// The same expectations run over HTTP and on the local directory, so both ways of fetching must
// lead to the same catalogue. They part only at the end, where the traffic and the target
// directory are checked.
TEST_P(BuildManagerFixtureSource, ReadsReleasesBuildsAndAddonsInListOrder) {
    const bool overHttp = GetParam();
    testutil::TempDir target;
    std::unique_ptr<testutil::HttpServer> server;
    // The server is started for the HTTP run alone. It is held outside the condition because its
    // request log is read at the end of the test.
    if (overHttp) server.reset(new testutil::HttpServer(testutil::updateSource()));
    std::unique_ptr<BuildManager> catalogue =
        load(overHttp ? server->url() : testutil::updateSource() + "/", "", target.path());

    // Releases stand product by product in the order of the list, and within a product in the
    // order of its description.
    EXPECT_EQ(releaseIds(*catalogue), (Texts{"tarnix-8.0", "tarnix-9.5", "tarnix-10.1", "vemdo-4.0", "vemdo-4.1"}));

    std::shared_ptr<Release> latest = catalogue->findRelease("tarnix-10.1");
    ASSERT_TRUE(latest);
    // Each config is the directory of the product's reference plus the build's own config:
    // "tarnix" and "debian12/build.inf3" give "tarnix/debian12/build.inf3". The directory alone is
    // kept as base_dir.
    EXPECT_EQ(configs(latest->builds), (Texts{"tarnix/debian12/build.inf3", "tarnix/centos7/build.inf3"}));
    EXPECT_EQ(latest->builds[0]->base_dir, "tarnix");
    EXPECT_EQ(latest->builds[0]->getParent(), latest);
    EXPECT_EQ(latest->builds[1]->os_vendor, "CentOS");
    EXPECT_EQ(latest->upgrade_allowed_from.toString(), "9.0");
    // The [LOCALE] mark is still in the address after reading; the catalogue does not fill it in.
    EXPECT_EQ(latest->detailsUrl, "http://www.example.invalid/tarnix/10.1/[LOCALE]/notes.html");
    EXPECT_EQ(latest->bestWith, (std::multimap<std::string, std::string>{{"vemdo", "4.1"}}));
    EXPECT_EQ(configs(catalogue->findRelease("tarnix-9.5")->builds), Texts{"tarnix/debian12/build-9.5.inf3"});

    // The product takes the list entry's name; the conflict comes from the list.
    std::shared_ptr<Product> tarnix = catalogue->getProduct("tarnix");
    ASSERT_TRUE(tarnix);
    EXPECT_EQ(tarnix->name, "Tarnix");
    // Key packages are a list of groups, each a list of names, so a single package shows up as one
    // group of one.
    EXPECT_EQ(tarnix->keyPackages, std::vector<Texts>{Texts{"vantrell-fixture-core"}});
    EXPECT_EQ(tarnix->productSite, "http://www.example.invalid/tarnix/");
    EXPECT_EQ(catalogue->findRelease("tarnix-8.0")->product, tarnix);
    EXPECT_EQ(catalogue->getProduct("vemdo")->name, "VEMDO");
    // The conflict is recorded on the product whose list entry names it, here vemdo.
    EXPECT_EQ(catalogue->getProduct("vemdo")->incompatibleProducts, Texts{"tarnix"});

    const BuildManager::addons_t& addons = catalogue->getAddons();
    ASSERT_EQ(addons.size(), 2u);
    EXPECT_EQ(addons[0]->id, "fixture-addon-1.0");
    EXPECT_FALSE(addons[0]->lazy);
    EXPECT_EQ(addons[1]->id, "fixture-lazy-1.0");
    EXPECT_TRUE(addons[1]->lazy);
    EXPECT_EQ(configs(addons[0]->builds), Texts{"addons/debian12/addon.inf3"});
    // A build of a release leads back to its release through getParent. An add-on is not a
    // release, and its builds have no parent.
    EXPECT_FALSE(addons[0]->builds[0]->getParent());
    ASSERT_EQ(addons[0]->getCompatibility().size(), 1u);
    EXPECT_EQ(addons[0]->getCompatibility()[0].productId, "tarnix");
    EXPECT_EQ(addons[0]->getCompatibility()[0].to.toString(), "10.9");

    if (overHttp) {
        // Five files take five requests: the list, the products and then the add-ons. There is no
        // request for versions.inf3, since that name is tried only when products.inf3 fails.
        EXPECT_EQ(server->requests(),
                  (Texts{"GET /products.inf3 HTTP/1.1", "GET /tarnix/product.inf3 HTTP/1.1", "GET /vemdo/product.inf3 HTTP/1.1",
                         "GET /addons/fixture-addon.inf3 HTTP/1.1", "GET /addons/fixture-lazy.inf3 HTTP/1.1"}));
        // Fetched files keep their path relative to the source, so descriptions of the same name
        // from different products do not overwrite each other.
        EXPECT_TRUE(fs::is_regular_file(target / "tarnix/product.inf3"));
    } else {
        EXPECT_TRUE(fs::is_empty(target.path())) << "a local source is read where it lies";
    }
}

// The generator turns the flag into a readable test name. GoogleTest accepts only letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(HttpAndLocal, BuildManagerFixtureSource, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Http" : "Local"; });

class BuildManagerSingleBuild : public testutil::EnglishTest {};

// The named file describes a single build, so the catalogue makes up the surrounding product and
// release from it instead of following references.
TEST_F(BuildManagerSingleBuild, ABuildDescriptionAsProductListIsOneReleaseOfOneBuild) {
    const std::string dir = testutil::updateSource() + "/tarnix/debian12/";
    // The temporary target directory lives until the end of this statement. That is long enough,
    // because the source is local and the files are read where they lie.
    std::unique_ptr<BuildManager> catalogue = load(dir, "build.inf3", testutil::TempDir().path());
    ASSERT_EQ(releaseIds(*catalogue), Texts{"tarnix-10.1"});
    // Release and build are taken by reference from objects that the catalogue holds, so the
    // catalogue has to stay alive to the end of the test.
    const Release& release = *catalogue->getReleases()[0];
    EXPECT_EQ(release.product->id, "tarnix");
    EXPECT_EQ(release.product->name, "Tarnix");
    EXPECT_EQ(release.product->keyPackages, std::vector<Texts>{Texts{"vantrell-fixture-core"}});
    EXPECT_EQ(release.name, "Tarnix 10.1");
    EXPECT_EQ(release.upgrade_allowed_from.toString(), "9.0");
    ASSERT_EQ(release.builds.size(), 1u);
    const Build& build = *release.builds[0];
    // The build's directory is itself the source directory here. The config is therefore the bare
    // file name and base_dir stays empty, unlike the same build reached through the full list.
    EXPECT_EQ(build.config, "build.inf3");
    EXPECT_EQ(build.base_dir, "");
    EXPECT_EQ(build.os_release_name, "bookworm");
    EXPECT_EQ(build.os_vendor, "Debian");
    EXPECT_EQ(build.getParent().get(), &release);
    EXPECT_TRUE(catalogue->getAddons().empty());
}

// A build description brings no display name from a list, so the name is derived from the id. The
// comparison is case-sensitive: "tarnix" becomes "Tarnix", whereas "TARNIX" and ids without a
// known name are shown as they are.
TEST_F(BuildManagerSingleBuild, DisplayNamesOfTheKnownProducts) {
    const struct {
        const char* id;
        const char* name;
    } rows[] = {{"tarnix", "Tarnix"}, {"mardell", "Mardell"}, {"vemdo", "VEMDO"}, {"TARNIX", "TARNIX"}, {"other", "other"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // The fixture's VEMDO build under another product id.
        std::string description = testutil::readFile(testutil::updateSource() + "/vemdo/debian12/build.inf3");
        const std::string id = "<product id=\"vemdo\">";
        // The replacement below needs the tag to be present: replace throws std::out_of_range when
        // given npos as its position.
        ASSERT_NE(description.find(id), std::string::npos);
        description.replace(description.find(id), id.size(), std::string("<product id=\"") + row.id + "\">");
        SmallSource source;
        source.write("single.inf3", description);
        std::unique_ptr<BuildManager> catalogue = load(source, "single.inf3");
        ASSERT_EQ(catalogue->getReleases().size(), 1u);
        EXPECT_EQ(catalogue->getReleases()[0]->product->id, row.id);
        EXPECT_EQ(catalogue->getReleases()[0]->product->name, row.name);
    }
}

// --- which file is the product list --------------------------------------------------------------

class BuildManagerCandidates : public testutil::EnglishTest {};

// The order of requests shows the fallback: the missing products.inf3 is asked for first, then
// versions.inf3, and its references are resolved as they would be for the first name.
TEST_F(BuildManagerCandidates, VersionsListIsReadWhenProductsListIsMissing) {
    SmallSource source;
    source.write("versions.inf3", productList({{"p", "p/product.inf3"}}));
    source.write("p/product.inf3", productDescription({{"r1", "1.0"}}));
    testutil::HttpServer server(source.root());
    std::unique_ptr<BuildManager> catalogue = load(server.url(), "", source.path("target"));
    EXPECT_EQ(releaseIds(*catalogue), Texts{"r1"});
    EXPECT_EQ(server.requests(), (Texts{"GET /products.inf3 HTTP/1.1", "GET /versions.inf3 HTTP/1.1",
                                        "GET /p/product.inf3 HTTP/1.1"}));
}

// When each candidate fails, none of the failures may be lost: the error gathers them in the order
// tried.
TEST_F(BuildManagerCandidates, NeitherListGivesOneLinePerCandidateInOrder) {
    SmallSource source;
    const std::string root = source.root() + "/";
    const error e = raisedError([&] { load(root, "", source.path("target")); });
    EXPECT_EQ(codesOf(e), "(1,1,1,2)");
    // The newlines add up. Each candidate's own error text ends in one and is followed by another,
    // and the last one closes the outer message.
    EXPECT_EQ(e.text(), "Failed to read the product information from the file: "
                        "Can't process products.inf3: The file " + root + "products.inf3 was not found.\n\n"
                        "Can't process versions.inf3: The file " + root + "versions.inf3 was not found.\n\n\n");

    // Over HTTP the lines carry the transfer errors, in the same order.
    testutil::HttpServer server(source.root());
    // The wording of transfer errors is not compared, just the start of each candidate's line and
    // the order of the two.
    const error overHttp = raisedError([&] { load(server.url(), "", source.path("target")); });
    const std::string text = overHttp.text();
    const std::string::size_type first = text.find("Can't process products.inf3: ");
    const std::string::size_type second = text.find("Can't process versions.inf3: ");
    // Both positions must be real before they are compared, as npos is the largest value and a
    // missing second line would pass the comparison.
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
}

// A stop while the product list arrives ends the read as stopped: it is no missing list, and
// the other candidate is not asked for.
TEST_F(BuildManagerCandidates, AStopWhileTheListArrivesEndsTheRead) {
    SmallSource source;
    source.write("products.inf3", productList({{"p", "p/product.inf3"}}));
    source.write("versions.inf3", productList({{"p", "p/product.inf3"}}));
    source.write("p/product.inf3", productDescription({{"r1", "1.0"}}));
    // The held reply keeps the transfer open, so the stop is certain to arrive while the list is
    // under way and not after it.
    testutil::HttpServer server(source.root(), {"--hold", "products.inf3"});
    // The request to stop is state of the whole process. Raised in a child, it ends with the child
    // and does not reach the tests that follow.
    const std::string outcome = testutil::inChild([&] {
        // load blocks on the held reply, so the stop has to come from a second thread. That thread
        // first waits until the server has logged a request; an earlier stop would test a read
        // that never started.
        std::thread stopper([&] {
            testutil::waitUntil([&] { return !server.requests().empty(); }, 60);
            requestTermination(15);
        });
        std::string result = "loaded";
        try {
            load(server.url(), "", source.path("target"));
        } catch (const error& e) {
            result = codesOf(e) + " " + e.text();
        }
        // The thread must be joined before the lambda returns, since destroying a joinable
        // std::thread ends the program. The catch above makes sure this line is reached after the
        // expected error.
        stopper.join();
        return result;
    });
    EXPECT_EQ(outcome, "(2,2,2,1) Interrupted by user\n");
    // versions.inf3 exists and is valid, so treating the stop as a missing list would show up here
    // as a second request.
    EXPECT_EQ(server.requests(), Texts{"GET /products.inf3 HTTP/1.1"});
}

// The valid products.inf3 beside it is bait: a name given by the caller switches off the search
// through the default names, even when that file is missing.
TEST_F(BuildManagerCandidates, ANamedListIsTheOnlyCandidate) {
    SmallSource source;
    source.write("products.inf3", productList({{"p", "p/product.inf3"}}));
    testutil::HttpServer server(source.root());
    const error e = raisedError([&] { load(server.url(), "x.inf3", source.path("target")); });
    EXPECT_EQ(codesOf(e), "(1,1,1,2)");
    EXPECT_NE(e.text().find("Can't process x.inf3: "), std::string::npos) << e.text();
    EXPECT_EQ(e.text().find("products.inf3"), std::string::npos) << e.text();
    EXPECT_EQ(server.requests(), Texts{"GET /x.inf3 HTTP/1.1"});
}

// The root element decides what the file is. It is first fetched as a product list, turns out to
// be a product description and is then read through the normal path for descriptions, which
// fetches it again; hence the two equal requests.
TEST_F(BuildManagerCandidates, AProductDescriptionAsListIsFetchedAgainUnderItsOwnName) {
    SmallSource source;
    source.write("single.inf3", R"(<product id="p" name="Single">
  <keypackages><keypackage>k</keypackage></keypackages>
  <release id="r1" name="R1" version="1.0" upgrade_allowed_from="0.5">
    <build )" + debian + R"( config="sub/b.inf3"/>
  </release>
</product>
)");
    testutil::HttpServer server(source.root());
    std::unique_ptr<BuildManager> catalogue = load(server.url(), "single.inf3", source.path("target"));
    EXPECT_EQ(server.requests(), (Texts{"GET /single.inf3 HTTP/1.1", "GET /single.inf3 HTTP/1.1"}));
    ASSERT_EQ(releaseIds(*catalogue), Texts{"r1"});
    // With no list entry to supply a name, the name on the description's own root element is used.
    EXPECT_EQ(catalogue->getReleases()[0]->product->name, "Single");
    EXPECT_EQ(configs(catalogue->getReleases()[0]->builds), Texts{"sub/b.inf3"});
}

// --- faults ----------------------------------------------------------------------------------------

struct FaultRow {
    const char* file;        // under tests/fixtures/catalogue
    bool isList;             // the product list itself; else tarnix's product description
    // The codes depend on where a fault is noticed: most description faults give (1,1,1,3), parse
    // faults that name the list give (1,1,1,2), and the best_with rows carry zeros.
    const char* codes;
    const char* message;     // English text; %L the list's path, %P the description's path
};

// A message may name the same file twice, as the one for a missing os_arch does, so each mark is
// replaced until none is left. The search starts again from the front each time; a path that
// itself contained the mark would keep it going for ever.
std::string expand(std::string text, const std::string& list, const std::string& product) {
    for (std::string::size_type at; (at = text.find("%L")) != std::string::npos;) text.replace(at, 2, list);
    for (std::string::size_type at; (at = text.find("%P")) != std::string::npos;) text.replace(at, 2, product);
    return text;
}

class BuildManagerFaults : public testutil::EnglishTest {};

TEST_F(BuildManagerFaults, EachBrokenFileRaisesItsError) {
    const FaultRow rows[] = {
        {"product/not-xml.inf3", false, "(1,1,1,3)", "Syntax error in file %P:\nError reading end tag."},
        // A text that is no well-formed UTF-8 is refused before TinyXML reads it: TinyXML would
        // step over the announced length of a broken sequence.
        {"product/overlong-utf8-text.inf3", false, "(1,1,1,3)",
         "Syntax error in file %P:\nMalformed UTF-8 at byte offset 104"},
        {"product/no-root.inf3", false, "(1,1,1,3)", "An XML root element was not found in the file %P"},
        {"product/wrong-root.inf3", false, "(1,1,1,3)", "Syntax error in file %P:\nthe root element is incorrectly named."},
        {"product/empty-id.inf3", false, "(1,1,1,3)", "The 'id' attribute of the root element was not found in the file %P"},
        {"product/no-keypackages.inf3", false, "(1,1,1,3)", "The list of product's key packages was not found in the file %P"},
        // Only the first group is searched first: it must not be empty.
        {"product/first-group-empty.inf3", false, "(1,1,1,3)",
         "The list of product's key packages was not found in the file %P"},
        // XML faults inside a product description name the product list.
        {"product/keypackage-without-text.inf3", false, "(1,1,1,2)",
         "Can't parse %L: Text node not found in element 'keypackage' (row:4 col:5)"},
        {"product/no-release.inf3", false, "(1,1,1,3)", "There is no list of product release versions in the file %P"},
        {"product/release-without-id.inf3", false, "(1,1,1,3)",
         "The 'id' release version attribute was not found in file %P, at  (row 6, col 3)"},
        {"product/release-without-version.inf3", false, "(1,1,1,3)",
         "The 'version' release version attribute was not found in file %P, at  (row 6, col 3)"},
        {"product/release-without-upgrade-from.inf3", false, "(1,1,1,3)",
         "The 'upgrade_allowed_from' release version attribute was not found in file %P, at  (row 6, col 3)"},
        {"product/release-empty-version.inf3", false, "(1,1,1,3)", "Version is not specified. Error in Version, line 91."},
        {"product/build-without-arch.inf3", false, "(1,1,1,3)",
         "The 'os_arch' build attribute was not found in file %P at  (%P: row 8, col 5)"},
        {"product/build-without-config.inf3", false, "(1,1,1,3)",
         "The 'config' build attribute was not found in file %P, at  (%P: row 7, col 5)"},
        {"product/best-with-without-product.inf3", false, "(0,0,0,0)", "Empty prod_id in best_with"},
        {"product/best-with-empty-version.inf3", false, "(0,0,0,0)", "Empty version in prod_id=vemdo in best_with"},
        {"list/incompatible-without-prod-id.inf3", true, "(1,1,1,2)",
         "Can't parse %L: There is no attribute 'prod_id' in element incompatible_with (row:7 col:9)"},
        {"list/vendor-without-products.inf3", true, "(1,1,1,2)",
         "Can't parse %L: There is no child element 'products' in tag 'vendor'"},
        {"list/not-xml.inf3", true, "(1,1,1,2)", "Can't parse %L: Error reading end tag."},
        {"list/truncated-utf8-name.inf3", true, "(1,1,1,2)",
         "Can't parse %L: Malformed UTF-8 at byte offset 63"},
        {"list/catalog-root.inf3", true, "(1,1,1,3)", "Unsupported config file"},
    };
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.file);
        SmallSource source;
        if (row.isList) {
            // No description for tarnix is written in this case. The list's own fault has to come
            // up before one is needed, or the error would be about a missing file.
            source.copy("products.inf3", row.file);
        } else {
            source.write("products.inf3", productList({{"tarnix", "tarnix/product.inf3"}}));
            // The list is generated and sound here, so the error can come only from the
            // description copied under tarnix.
            source.copy("tarnix/product.inf3", row.file);
        }
        // The generated list names tarnix alone, so this description matters at most to a list
        // copied from the fixtures. It is valid and adds no fault of its own.
        source.write("vemdo/product.inf3", productDescription({{"v1", "1.0"}}));
        const error e = raisedError([&] { load(source); });
        EXPECT_EQ(codesOf(e), row.codes);
        // The table leaves out the newline that ends each error text, so it is added once here.
        EXPECT_EQ(e.text(), expand(row.message, source.path("products.inf3"), source.path("tarnix/product.inf3")) + "\n");
    }
}

// A list declared in a legacy encoding reaches the catalogue byte for byte, names in Japanese
// and Chinese scripts included; a list nested without bound is a parse error naming it once.
TEST_F(BuildManagerFaults, ProductListsInLegacyEncodingsAreReadAndDeepOnesRefused) {
    // None of these byte sequences is well-formed UTF-8. The check that refuses malformed UTF-8 in
    // the fault rows must therefore go by the declared encoding, or it would turn these lists
    // away.
    const struct {
        const char* encoding;
        std::string name;
    } rows[] = {
        {"Shift_JIS", "\x93\xFA\x96\x7B\x95\x5C"},
        {"EUC-JP", "\xC6\xFC\xCB\xDC"},
        {"GB2312", "\xD6\xD0\xCE\xC4"},
        {"Big5", "\xA4\xA4\xB3\x5C"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.encoding);
        std::string list = productList({{"tarnix", "tarnix/product.inf3"}});
        // Replaces the first line up to its newline, which stays. The encoding has to be declared
        // there, ahead of the root element.
        list.replace(0, list.find('\n'), std::string("<?xml version=\"1.0\" encoding=\"") + row.encoding + "\"?>");
        // The 14 is the length of "Name of tarnix", so the closing quote of the attribute is left
        // in place.
        list.replace(list.find("Name of tarnix"), 14, row.name);
        SmallSource source;
        source.write("products.inf3", list);
        source.write("tarnix/product.inf3", productDescription({{"r1", "1.0"}}));
        std::unique_ptr<BuildManager> catalogue;
        try {
            catalogue = load(source);
        } catch (const error& e) {
            // An unreadable list is reported and the loop goes on to the next encoding. Without
            // the continue, the null catalogue would be used below.
            ADD_FAILURE() << e.text();
            continue;
        }
        ASSERT_EQ(releaseIds(*catalogue), Texts{"r1"});
        EXPECT_EQ(catalogue->getReleases()[0]->product->name, row.name);
    }

    std::string deep = productList({{"tarnix", "tarnix/product.inf3"}});
    const size_t products = deep.find("<products>");
    // All tags go in at the same position, just ahead of <products>. They are not closed, as the
    // depth check must give up long before the end of the 120000 added bytes.
    for (int i = 0; i < 40000; ++i) deep.insert(products, "<a>");
    SmallSource source;
    source.write("products.inf3", deep);
    const error e = raisedError([&] { load(source); });
    EXPECT_EQ(codesOf(e), "(1,1,1,2)");
    // <vendors> is level 1 and <vendor> level 2, so the first <a> is level 3 and number n is level
    // n + 2. Level 257 is the 255th <a>, with 254 tags of three bytes before it, which gives the
    // offset.
    EXPECT_EQ(e.text(), "Can't parse " + source.path("products.inf3") +
                            ": Elements nested deeper than 256 levels at byte offset " +
                            std::to_string(products + 254 * 3) + "\n");
}

TEST_F(BuildManagerFaults, ProductDescriptionRequiringANewerInstallerStopsTheRead) {
    // The demanded version is process-wide: each case runs in a child of its own.
    const struct {
        const char* label;
        bool inList;
    } rows[] = {{"product list", true}, {"product description", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // The child hands its result back as text, because an exception cannot cross from one
        // process to another. Each ending has its own text, so a failure shows which way the read
        // went.
        const std::string outcome = testutil::inChild([&] {
            SmallSource source;
            if (row.inList) {
                source.copy("products.inf3", "list/requires-newer-installer.inf3");
                source.write("tarnix/product.inf3", productDescription({{"r1", "1.0"}}));
            } else {
                source.write("products.inf3", productList({{"tarnix", "tarnix/product.inf3"}}));
                std::string text = productDescription({{"r1", "1.0"}});
                // Replacing zero characters inserts the element ahead of <keypackages>. The rest
                // of the description stays valid, so nothing but the demanded version can stop the
                // read.
                text.replace(text.find("  <keypackages>"), 0, "  <required_vantrell version=\"99.0\"/>\n");
                source.write("tarnix/product.inf3", text);
            }
            try {
                load(source);
            } catch (const SelfUpgrade::NeedSelfUpgrade&) {
                return std::string("need self-upgrade");
            } catch (const error& e) {
                return e.text();
            }
            return std::string("loaded");
        });
        EXPECT_EQ(outcome, "need self-upgrade");
    }
}

TEST_F(BuildManagerFaults, ReferencesThatLeaveTheSourceAreRefusedBeforeAnyRequest) {
    // curl would resolve the dots itself and ask for /etc/passwd: the log must show no request
    // after the ones for the files read before.
    const struct {
        // A reference may contain dots as long as it stays inside; what counts is where it ends
        // up. In "addons/../../x.inf3" the first step back returns to the root of the source and
        // the second one leaves it.
        const char* label;
        std::string list;
        const char* refused;
        Texts requests;
    } rows[] = {
        {"product", productList({{"tarnix", "../../etc/passwd"}}), "../../etc/passwd", {"GET /products.inf3 HTTP/1.1"}},
        {"add-on", productList({{"tarnix", "tarnix/product.inf3"}}, {{"a", "addons/../../x.inf3"}}),
         "addons/../../x.inf3", {"GET /products.inf3 HTTP/1.1", "GET /tarnix/product.inf3 HTTP/1.1"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        SmallSource source;
        // The add-on row also needs a sound tarnix description, since products are read first and
        // the refusal is to come from the add-on.
        source.write("products.inf3", row.list);
        source.write("tarnix/product.inf3", productDescription({{"r1", "1.0"}}));
        testutil::HttpServer server(source.root());
        const error e = raisedError([&] { load(server.url(), "", source.path("target")); });
        EXPECT_EQ(codesOf(e), "(1,1,1,3)");
        // The message repeats the reference as the list has it, neither resolved nor joined to the
        // address of the source.
        EXPECT_EQ(e.text(), std::string("The file ") + row.refused + " was not found.\n");
        EXPECT_EQ(server.requests(), row.requests);
        // A local source refuses it the same way.
        SmallSource local;
        local.write("products.inf3", row.list);
        local.write("tarnix/product.inf3", productDescription({{"r1", "1.0"}}));
        // The read has to fail although the path could well lead to an existing file on this
        // machine.
        EXPECT_EQ(codesOf(raisedError([&] { load(local); })), "(1,1,1,3)");
    }
}

// --- what the product descriptions fill ---------------------------------------------------------

class BuildManagerProducts : public testutil::EnglishTest {};

TEST_F(BuildManagerProducts, TheEntryNamesTheProductAndTheReferencePlacesTheBuilds) {
    SmallSource source;
    // Two things here must pass without an error: an element of unknown name, whose reference
    // leads nowhere and would fail if followed, and a vendor with an empty products element.
    // Leaving that element out altogether is a fault.
    source.write("products.inf3", R"(<vendors>
  <vendor>
    <products>
      <product id="deep" name="Deep Product" reference="dir/sub/x.inf3">
        <incompatible_with prod_id="flat"/>
        <incompatible_with prod_id="other"/>
      </product>
      <unknown id="skipped" reference="nosuch.inf3"/>
      <product id="flat" name="Flat Product" reference="flat.inf3"/>
    </products>
  </vendor>
  <vendor>
    <products/>
  </vendor>
</vendors>
)");
    // The root's id and name differ from the list entry's to show which side wins. The second key
    // package group holds no package, which is allowed because just the first group must not be
    // empty.
    source.write("dir/sub/x.inf3", R"(<product id="description-id" name="Description Name">
  <keypackages>
    <keypackage>k1</keypackage>
    <keypackage>k2</keypackage>
    <upgrade_code>U-1</upgrade_code>
    <product_code>P-1</product_code>
  </keypackages>
  <keypackages>
    <product_code>P-2</product_code>
  </keypackages>
  <active_icon src="icons/a.png"/>
  <active_icon src="icons/second.png"/>
  <disabled_icon/>
  <release id="d1" name="D1" version="2:1.5-3" upgrade_allowed_from="1.0">
    <build )" + debian + R"( config="b.inf3" deprecated="true" patches="p1.xml p2.xml"/>
    <build )" + debian + R"( config="c.inf3" deprecated="TRUE" environment="bx"/>
    <compatibility_info>
      <best_with product_id="flat">
        <version>3.0</version>
        <version>3.0</version>
      </best_with>
    </compatibility_info>
  </release>
</product>
)");
    // The three releases differ in what they lack: f1 has no compatibility_info, f2 has no builds
    // and f3 has an empty compatibility_info.
    source.write("flat.inf3", R"(<product id="f">
  <keypackages><keypackage>f</keypackage></keypackages>
  <release id="f1" name="F1" version="1.0" upgrade_allowed_from="1.0">
    <build )" + debian + R"( config="b.inf3"/>
  </release>
  <release id="f2" name="F2" version="2.0" upgrade_allowed_from="1.0">
  </release>
  <release id="f3" name="F3" version="3.0" upgrade_allowed_from="1.0">
    <build )" + debian + R"( config="sub/b.inf3"/>
    <compatibility_info/>
  </release>
</product>
)");
    testutil::LogCapture log(3);
    std::unique_ptr<BuildManager> catalogue = load(source);
    // f2 is dropped for its lack of builds, while its neighbours stay in order.
    EXPECT_EQ(releaseIds(*catalogue), (Texts{"d1", "f1", "f3"}));

    std::shared_ptr<Product> deep = catalogue->getProduct("deep");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->name, "Deep Product");
    // The description's own id leads to nothing, because the product is known by the id of its
    // list entry.
    EXPECT_FALSE(catalogue->getProduct("description-id"));
    // The second group stays as an empty entry, so positions match the groups in the file. Product
    // codes, in contrast, are gathered from both groups into one list.
    EXPECT_EQ(deep->keyPackages, (std::vector<Texts>{{"k1", "k2"}, {}}));
    EXPECT_EQ(deep->upgradeCodes, Texts{"U-1"});
    EXPECT_EQ(deep->productCodes, (Texts{"P-1", "P-2"}));
    EXPECT_EQ(deep->incompatibleProducts, (Texts{"flat", "other"}));
    // The first active_icon counts and the second is ignored. A disabled_icon without src gives an
    // empty text, just as a missing product site does.
    EXPECT_EQ(deep->activeIcon, "icons/a.png");
    EXPECT_EQ(deep->disabledIcon, "");
    EXPECT_EQ(deep->productSite, "");

    const Release& d1 = *catalogue->findRelease("d1");
    EXPECT_EQ(d1.version.toString(), "2:1.5-3");
    EXPECT_EQ(configs(d1.builds), (Texts{"dir/sub/b.inf3", "dir/sub/c.inf3"}));
    EXPECT_EQ(d1.builds[0]->base_dir, "dir/sub");
    EXPECT_TRUE(d1.builds[0]->deprecated);
    // The mark must be spelled "true" in lower case; "TRUE" leaves the build not deprecated.
    EXPECT_FALSE(d1.builds[1]->deprecated);
    // The attribute stays one entry with its space; it is not split into two file names. Without
    // the attribute the list is empty and does not hold an empty text.
    EXPECT_EQ(d1.builds[0]->patches, Texts{"p1.xml p2.xml"});
    EXPECT_TRUE(d1.builds[1]->patches.empty());
    EXPECT_EQ(d1.builds[1]->environment, "bx");
    EXPECT_EQ(d1.builds[0]->os_release_name, "");
    // The same version listed twice is kept twice, since bestWith is a multimap and does not merge
    // equal pairs.
    EXPECT_EQ(d1.bestWith.count("flat"), 2u);

    EXPECT_EQ(catalogue->getProduct("flat")->name, "Flat Product");
    EXPECT_TRUE(catalogue->getProduct("flat")->incompatibleProducts.empty());
    EXPECT_EQ(configs(catalogue->findRelease("f3")->builds), Texts{"sub/b.inf3"});
    // base_dir comes from the product's reference and not from the config: flat.inf3 lies at the
    // root, so it is empty even though the config names a subdirectory.
    EXPECT_EQ(catalogue->findRelease("f3")->builds[0]->base_dir, "");

    const Texts lines = splitLines(log.text());
    // Lines are counted because a log at level 3 holds many others. The best-with lines name the
    // release by its name, D1 or F1, while the line about missing builds uses the id.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "In release f2 no builds"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "parseBestWith: product D1 best with flat 3.0"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "parseBestWith: no compatibility info in F1"), 1);
}

TEST_F(BuildManagerProducts, AProductWhoseReleasesAllLackBuildsIsAbsent) {
    SmallSource source;
    source.write("products.inf3", productList({{"empty", "empty.inf3"}, {"full", "full.inf3"}}));
    // Without builds the release is dropped before its broken best-with data is read.
    source.write("empty.inf3", R"(<product id="e">
  <keypackages><keypackage>k</keypackage></keypackages>
  <release id="e1" name="E1" version="1.0" upgrade_allowed_from="1.0">
    <compatibility_info><best_with product_id=""/></compatibility_info>
  </release>
</product>
)");
    source.write("full.inf3", productDescription({{"f1", "1.0"}}));
    testutil::LogCapture log(1);
    std::unique_ptr<BuildManager> catalogue = load(source);
    EXPECT_EQ(releaseIds(*catalogue), Texts{"f1"});
    // The product vanishes together with its last release, although its list entry and its
    // description are in order. Callers have to expect a null product for an id that the list
    // contains.
    EXPECT_FALSE(catalogue->getProduct("empty"));
    // The whole log is compared, so at level 1 the missing builds are the only thing worth a line;
    // the missing compatibility data of f1 is not mentioned.
    EXPECT_EQ(log.text(), "In release e1 no builds\n");
}

// --- add-on descriptions are read as far as they go ----------------------------------------------

class BuildManagerAddons : public testutil::EnglishTest {};

// Unlike a product description, a broken add-on description does not end the read of the
// catalogue. What was read before the fault stays, the fault becomes a log line, and the next file
// is read as usual.
TEST_F(BuildManagerAddons, AFaultEndsOnlyItsOwnFile) {
    const struct {
        const char* file;
        Texts addons;          // ids of the add-ons read from it, then "good" from the next file
        // Number of builds of each add-on, in the order of the ids. In the row without builds a1
        // stays with 0, whereas a product release without builds is dropped.
        std::vector<size_t> builds;
        const char* logLine;   // its line at levels 1 and 2; %A the add-on file's path
    } rows[] = {
        {"addon/second-without-compatibility.inf3", {"a1", "good"}, {1, 1},
         "Error in parse %A: Absent compatibility_info in addon"},
        {"addon/no-compatible.inf3", {"good"}, {1}, "Error in parse %A: Absent compatible info in addon a1"},
        {"addon/compatible-without-to.inf3", {"good"}, {1},
         "Error in parse %A: Wrong addon's compat info: tarnix  from 1.0 to "},
        // The add-on keeps the builds read before the broken one; the next release is not read.
        {"addon/build-without-arch.inf3", {"a1", "good"}, {1, 1},
         "Error in parse %A: The 'os_arch' build attribute was not found in file %A at  (%A: row 8, col 5)"},
        {"addon/release-without-builds.inf3", {"a1", "a2", "good"}, {0, 1, 1}, "In Addon a1 no builds"},
        {"addon/wrong-root.inf3", {"good"}, {1}, "Error in parse %A: Root element name not match"},
        {"addon/not-xml.inf3", {"good"}, {1}, "Error in parse %A: Error reading end tag."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        SmallSource source;
        source.write("products.inf3",
                     productList({{"tarnix", "tarnix/product.inf3"}}, {{"a", "addons/a.inf3"}, {"g", "addons/good.inf3"}}));
        source.write("tarnix/product.inf3", productDescription({{"r1", "1.0"}}));
        source.copy("addons/a.inf3", row.file);
        // The sound file follows the broken one in the list, so "good" in the result proves that
        // reading went on.
        source.write("addons/good.inf3", R"(<addon>
  <release id="good" name="Good" version="1.0">
    <compatibility_info><compatible product_id="tarnix" from_version="1.0" to_version="2.0"/></compatibility_info>
    <build )" + debian + R"( config="g.inf3"/>
  </release>
</addon>
)");
        testutil::LogCapture log(2);
        std::unique_ptr<BuildManager> catalogue = load(source);
        Texts ids;
        std::vector<size_t> builds;
        for (const auto& addon : catalogue->getAddons()) {
            ids.push_back(addon->id);
            builds.push_back(addon->builds.size());
        }
        EXPECT_EQ(ids, row.addons);
        EXPECT_EQ(builds, row.builds);
        EXPECT_EQ(releaseIds(*catalogue), Texts{"r1"});
        const std::string path = source.path("addons/a.inf3");
        std::string expected = row.logLine;
        // The message about the missing os_arch names the file three times, hence the loop. The
        // path must not contain the mark itself.
        for (std::string::size_type at; (at = expected.find("%A")) != std::string::npos;) expected.replace(at, 2, path);
        const Texts lines = splitLines(log.text());
        EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << log.text();
        // The 15 is the length of "Error in parse " with its closing space. A row that expects
        // such a line must find exactly one, and the row about missing builds must find none, so a
        // fault is not reported twice.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.compare(0, 15, "Error in parse ") == 0; }),
                  expected.compare(0, 15, "Error in parse ") == 0 ? 1 : 0)
            << log.text();
    }
}

TEST_F(BuildManagerAddons, AddonBuildsHaveNoParentAndTheirReferencesDirectory) {
    SmallSource source;
    // The element's name makes the first add-on lazy; there is no attribute for it here. The two
    // references differ in depth to show the directory put in front of the builds.
    source.write("products.inf3", R"(<vendors><vendor><products>
  <lazy_addon id="l" reference="top.inf3"/>
  <addon id="n" reference="x/y/nested.inf3"/>
</products></vendor></vendors>
)");
    // The release has no id, name or version. A product release without id or version is an error,
    // but an add-on is read with an empty id.
    const std::string addon = R"(<addon>
  <release>
    <compatibility_info>
      <compatible product_id="tarnix" from_version="1.0" to_version="2.0"/>
      <compatible product_id="vemdo" from_version="3.0" to_version="4.0"/>
    </compatibility_info>
    <build )" + debian + R"( config="b.inf3" patches="q.xml"/>
  </release>
</addon>
)";
    source.write("top.inf3", addon);
    source.write("x/y/nested.inf3", addon);
    testutil::LogCapture log(3);
    std::unique_ptr<BuildManager> catalogue = load(source);
    // A list with add-ons alone is valid and leaves the releases empty.
    EXPECT_TRUE(catalogue->getReleases().empty());
    const BuildManager::addons_t& addons = catalogue->getAddons();
    ASSERT_EQ(addons.size(), 2u);
    EXPECT_TRUE(addons[0]->lazy);
    EXPECT_FALSE(addons[1]->lazy);
    EXPECT_EQ(addons[0]->id, "");
    EXPECT_EQ(addons[0]->getCompatibility().size(), 2u);
    EXPECT_EQ(configs(addons[0]->builds), Texts{"b.inf3"});
    // Both add-ons have the same content, so the difference between "b.inf3" and "x/y/b.inf3"
    // comes from the reference alone.
    EXPECT_EQ(configs(addons[1]->builds), Texts{"x/y/b.inf3"});
    EXPECT_EQ(addons[1]->builds[0]->base_dir, "x/y");
    EXPECT_EQ(addons[1]->builds[0]->patches, Texts{"q.xml"});
    EXPECT_FALSE(addons[1]->builds[0]->getParent());
    const Texts lines = splitLines(log.text());
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Addon add build build for Linux Debian 12 x86_64 (x/y/b.inf3)"),
              1)
        << log.text();
}

// --- walks, lookups and selection -----------------------------------------------------------------

// Two products "p" and "q", each with releases r1 and r2, and one add-on.
std::unique_ptr<BuildManager> twoProducts(SmallSource& source) {
    // Both products use the ids r1 and r2, so a lookup by release id alone has two candidates. The
    // releases of p get three builds each and those of q one, which keeps the walks of the two
    // apart.
    source.write("products.inf3", productList({{"p", "p.inf3"}, {"q", "q.inf3"}}, {{"a", "a.inf3"}}));
    source.write("p.inf3", productDescription({{"r1", "1.0"}, {"r2", "2.0"}}, 3));
    source.write("q.inf3", productDescription({{"r1", "1.0"}, {"r2", "2.0"}}));
    source.write("a.inf3", R"(<addon><release id="a1">
  <compatibility_info><compatible product_id="p" from_version="1.0" to_version="2.0"/></compatibility_info>
  <build )" + debian + R"( config="a.inf3"/>
</release></addon>
)");
    return load(source);
}

// The calls of a walk, in order.
class Recorder : public BuildManager::Visitor {
public:
    // The product id is part of the entry because r1 and r2 occur in both products and the order
    // of products could not be seen otherwise.
    void visitRelease(std::shared_ptr<Release> r) override { calls.push_back("visitRelease " + r->product->id + "/" + r->id); }
    void leaveRelease(std::shared_ptr<Release> r) override { calls.push_back("leaveRelease " + r->id); }
    void visitAddon(Addon& a) override { calls.push_back("visitAddon " + a.id); }
    void visitBuild(Build& b) override { calls.push_back("visitBuild " + b.config); }
    Texts calls;
};

// Only the three required slots: leaveRelease does nothing by default.
class Counter : public BuildManager::Visitor {
public:
    void visitRelease(std::shared_ptr<Release>) override { ++count; }
    void visitAddon(Addon&) override { ++count; }
    void visitBuild(Build&) override { ++count; }
    // One total for releases, builds and add-ons together, so a test has to add up the three
    // kinds.
    int count = 0;
};

class BuildManagerOperations : public testutil::EnglishTest {};

TEST_F(BuildManagerOperations, VisitWalksReleasesWithTheirBuildsThenTheAddons) {
    SmallSource source;
    std::unique_ptr<BuildManager> catalogue = twoProducts(source);
    Recorder recorder;
    const BuildManager& constant = *catalogue;
    // The walk goes through a const reference: visiting must stay possible on a catalogue that may
    // not be changed, even though builds and add-ons are handed to the visitor as non-const.
    constant.visit(recorder);
    EXPECT_EQ(recorder.calls,
              (Texts{"visitRelease p/r1", "visitBuild b0.inf3", "visitBuild b1.inf3", "visitBuild b2.inf3", "leaveRelease r1",
                     "visitRelease p/r2", "visitBuild b0.inf3", "visitBuild b1.inf3", "visitBuild b2.inf3", "leaveRelease r2",
                     "visitRelease q/r1", "visitBuild b0.inf3", "leaveRelease r1", "visitRelease q/r2",
                     "visitBuild b0.inf3", "leaveRelease r2", "visitAddon a1"}));
    Counter counter;
    catalogue->visit(counter);
    // Four releases, eight builds (3 + 3 for p and 1 + 1 for q) and one add-on make 13.
    EXPECT_EQ(counter.count, 4 + 8 + 1);
}

TEST_F(BuildManagerOperations, SelectionByProductAndRelease) {
    SmallSource source;
    std::unique_ptr<BuildManager> catalogue = twoProducts(source);
    // One digit per release in catalogue order: p/r1, p/r2, q/r1, q/r2.
    auto selected = [&] {
        std::string s;
        for (const auto& r : catalogue->getReleases()) s += r->selected ? "1" : "0";
        return s;
    };
    EXPECT_EQ(selected(), "0000");
    // hasProduct asks whether a release of the product is selected. The catalogue contains p, yet
    // the answer is false until one is.
    EXPECT_FALSE(catalogue->hasProduct("p"));

    // An empty product id selects the release in each product that has it, so the r1 of p and the
    // r1 of q are both set and the id is listed twice.
    catalogue->selectRelease("", "r1");
    EXPECT_EQ(selected(), "1010");
    EXPECT_EQ(catalogue->getSelectedReleaseIds(), (Texts{"r1", "r1"}));

    // Selecting within p clears p's other releases first, turning "10" into "01", and does not
    // touch q. A product thus ends up with one selected release here.
    catalogue->selectRelease("p", "r2");
    EXPECT_EQ(selected(), "0110") << "q's selection stays";
    EXPECT_TRUE(catalogue->hasProduct("p"));
    EXPECT_TRUE(catalogue->hasProduct("q"));
    EXPECT_FALSE(catalogue->hasProduct("nosuch"));

    // An unknown product is noticed before anything is changed, so the selection is the same after
    // the error.
    const error noProduct = raisedError([&] { catalogue->selectRelease("nosuch", "r"); });
    EXPECT_EQ(codesOf(noProduct), "(2,1,1,2)");
    EXPECT_EQ(noProduct.text(), "There is no product with ID nosuch\n");
    EXPECT_EQ(selected(), "0110");

    // An unknown release is noticed later, when p's releases have already been deselected, and
    // "0110" becomes "0010". A caller that catches this error must not count on the earlier
    // selection of p.
    const error noRelease = raisedError([&] { catalogue->selectRelease("p", "r9"); });
    EXPECT_EQ(codesOf(noRelease), "(2,1,1,2)");
    EXPECT_EQ(noRelease.text(), "There is no release with ID r9 in p\n");
    EXPECT_EQ(selected(), "0010") << "every release of p is left deselected";
    EXPECT_FALSE(catalogue->hasProduct("p"));

    catalogue->deselectProduct("q");
    EXPECT_EQ(selected(), "0000");
    // This sets "0101", so deselectAll has a release in each product to clear.
    catalogue->selectRelease("", "r2");
    catalogue->deselectAll();
    EXPECT_EQ(selected(), "0000");
    EXPECT_TRUE(catalogue->getSelectedReleaseIds().empty());
}

// The selection's errors: a release sought in every product names none; the texts are the
// catalogue's, so a translation carries them.
TEST_F(BuildManagerOperations, SelectionErrorsNameWhatWasSought) {
    SmallSource source;
    std::unique_ptr<BuildManager> catalogue = twoProducts(source);
    const struct {
        const char* locale;
        const char* product;
        const char* release;
        const char* text;
    } rows[] = {
        {"en_US", "", "r9", "There is no release with ID r9\n"},
        {"en_US", "p", "r9", "There is no release with ID r9 in p\n"},
        {"en_US", "nosuch", "r1", "There is no product with ID nosuch\n"},
        {"de_DE.UTF-8", "", "r9", "Es gibt keine Version mit der ID r9\n"},
        {"de_DE.UTF-8", "p", "r9", "Es gibt keine Version mit der ID r9 in p\n"},
        {"de_DE.UTF-8", "nosuch", "r1", "Es gibt kein Produkt mit der ID nosuch\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " " + row.product + "/" + row.release);
        // The locale changes after the catalogue has been read. The text follows the locale in
        // force when the selection fails, while the codes are the same in both languages.
        Messages::setLocale(row.locale);
        const error e = raisedError([&] { catalogue->selectRelease(row.product, row.release); });
        EXPECT_EQ(codesOf(e), "(2,1,1,2)");
        EXPECT_EQ(e.text(), row.text);
    }
}

TEST_F(BuildManagerOperations, SelectionInAnEmptyCatalogueNamesTheProduct) {
    SmallSource source;
    // A list without products can be read and gives a catalogue without releases.
    source.write("products.inf3", productList({}));
    std::unique_ptr<BuildManager> catalogue = load(source);
    const error e = raisedError([&] { catalogue->selectRelease("", "r1"); });
    EXPECT_EQ(codesOf(e), "(2,1,1,2)");
    // With no release to look at, the search ends at the product even though none was asked for.
    // The id in the message is empty, which leaves the space before the newline.
    EXPECT_EQ(e.text(), "There is no product with ID \n");
}

TEST_F(BuildManagerOperations, LookupsByProductAndRelease) {
    SmallSource source;
    std::unique_ptr<BuildManager> catalogue = twoProducts(source);
    // Without a product id the first match in catalogue order wins. The r2 of q cannot be reached
    // this way.
    EXPECT_EQ(catalogue->findRelease("r2"), catalogue->getReleases()[1]) << "the first r2, of p";
    EXPECT_FALSE(catalogue->findRelease("r9"));
    // The shared pointers themselves are compared: getProduct returns the very object that the
    // releases of q hold, not a copy.
    EXPECT_EQ(catalogue->getProduct("q"), catalogue->getReleases()[2]->product);
    EXPECT_FALSE(catalogue->getProduct("nosuch"));
    EXPECT_EQ(catalogue->getLatestReleaseId("p"), "r2");
    EXPECT_EQ(catalogue->getLatestReleaseId("nosuch"), "");
}

// The search behaves as if it started at version 0 and moved on only to a strictly greater one. In
// the tie row b replaces a and the equal c does not replace b; a lone version 0 is never greater
// than the start and gives an empty id.
TEST_F(BuildManagerOperations, LatestReleaseKeepsTheEarlierOnATieAndNeverTakesVersionZero) {
    const struct {
        const char* label;
        std::vector<std::pair<std::string, std::string>> releases;
        const char* latest;
    } rows[] = {
        {"tie", {{"a", "1.0"}, {"b", "2.0"}, {"c", "2.0"}}, "b"},
        {"lone zero", {{"z", "0"}}, ""},
        {"zero first", {{"z", "0"}, {"y", "0.1"}}, "y"},
        {"epoch wins", {{"e", "1:1.0"}, {"n", "9.0"}}, "e"},
        {"release part", {{"a", "2.0-1"}, {"b", "2.0-2"}, {"c", "1.9"}}, "b"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        SmallSource source;
        source.write("products.inf3", productList({{"p", "p.inf3"}}));
        source.write("p.inf3", productDescription(row.releases));
        EXPECT_EQ(load(source)->getLatestReleaseId("p"), row.latest);
    }
}

TEST_F(BuildManagerOperations, RemoveWeakPtrErasesOnlyTheEntryItPointsTo) {
    SmallSource source;
    std::unique_ptr<BuildManager> catalogue = twoProducts(source);
    // This is the catalogue's own list and not a copy, so the removals below change the catalogue.
    BuildManager::releases_t& list = catalogue->getReleases();
    // The extra owner keeps the release alive after it has left the list. Without it the weak
    // pointer in the second call would have expired, and the case of a live release that is not in
    // the list could not be tested.
    const std::shared_ptr<Release> second = list[1];

    removeWeakPtr(list, std::weak_ptr<Release>(second));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(std::find(list.begin(), list.end(), second), list.end());

    // Not in the list (any more): nothing changes.
    removeWeakPtr(list, std::weak_ptr<Release>(second));
    EXPECT_EQ(list.size(), 3u);

    std::weak_ptr<Release> expired;
    {
        // The release is owned by this block alone, so the weak pointer outside has expired once
        // the block ends.
        auto gone = std::make_shared<Release>(second->product, "gone", "", "1.0", "1.0");
        expired = gone;
    }
    // An expired pointer is an error and not a harmless miss, as long as the list has entries to
    // compare it with. The exception is Boost's type although the pointer is a std::weak_ptr, so a
    // handler for std::bad_weak_ptr would not be enough to rely on.
    EXPECT_THROW(removeWeakPtr(list, expired), boost::bad_weak_ptr);
    EXPECT_EQ(list.size(), 3u);
    BuildManager::releases_t empty;
    // With nothing to compare, the expired pointer is not looked at and the call passes.
    EXPECT_NO_THROW(removeWeakPtr(empty, expired));
}

}  // namespace
