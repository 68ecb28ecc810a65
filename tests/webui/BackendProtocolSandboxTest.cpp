// The releases answer over the update-source fixture on a local path, with the installation
// states read by the real dpkg-query from a status file of the test (which writes the shared
// progress record: hence the namespace helper).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <tinyxml.h>

#include "catalogue/BuildManager.h"
#include "catalogue/Release.h"
#include "sources/FileFetcher.h"
#include "support/InstalledDebs.h"
#include "support/LogCapture.h"
#include "support/UpdateSource.h"
#include "webui/BackendProtocol.h"

namespace {

using testutil::codesOf;
using testutil::raisedError;

// Stream printing leaves out indentation and line breaks, so the expected answers can be written
// as one unbroken string.
std::string printed(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    node.Accept(&printer);
    return printer.Str();
}

const std::string typesOfTarnix =
    "<installation_types><type name=\"Typical\" description=\"Base, web pages and the small mail transfer agent\" />"
    "<type name=\"Full\" description=\"Install all components.\" />"
    "<type name=\"Custom\" description=\"Custom components selection. Recommended only for experienced users.\" />"
    "</installation_types>";
const std::string typesOfVemdo =
    "<installation_types><type name=\"Full\" description=\"Install all components.\" />"
    "<type name=\"Custom\" description=\"Custom components selection. Recommended only for experienced users.\" />"
    "</installation_types>";

class ReleasesAnswerOverUpdateSource : public testutil::InstalledCatalogueTest {
protected:
    // The answer's `products` element for the catalogue at `root`.
    std::string products(BuildManager& catalogue, const std::string& root) {
        FileFetcher fetcher(root + "/", target.path());
        fetcher.quiet = true;
        // Starts a new document, without which sendReleases() would have no root to write to. The
        // whole root is printed, not just its products element, so the status and the warnings are
        // compared too.
        protocol.resetAnswer();
        protocol.sendReleases(catalogue, fetcher);
        return printed(*protocol.answerRoot());
    }

    BackendProtocol protocol;
};

// Tarnix 9.5 installed: the installed release counts its components that are not installed,
// and the newer one is offered as an upgrade (the console calls the same release "update").
TEST_F(ReleasesAnswerOverUpdateSource, InstalledAndUpgradableReleases) {
    const std::string root = testutil::updateSource();
    // The status file lists this package as installed in 9.5-1, which makes 9.5 the current
    // version and leaves 10.1 as the release to upgrade to.
    std::unique_ptr<BuildManager> catalogue = checked({{"vantrell-fixture-core", "9.5-1"}}, root);
    catalogue->removeNotActualReleases();
    // The choice shows twice in the answer: selected on the product and on the chosen release.
    catalogue->selectRelease("tarnix", "tarnix-10.1");
    // Adds a component that is not installed to the installed release; it is the one counted in
    // num_of_not_installed_components.
    catalogue->findRelease("tarnix-9.5")->register_component("web");
    // Stated first so that the difference in wording is tested: the release's mode is update,
    // while the answer below gives its action as upgrade.
    ASSERT_EQ(catalogue->findRelease("tarnix-10.1")->update_mode(), "update");

    EXPECT_EQ(products(*catalogue, root),
              "<vantrell status=\"ok\"><products>"
              "<product name=\"Tarnix\" id=\"tarnix\" current_version=\"9.5\" selected=\"true\">"
              "<product_site src=\"http://www.example.invalid/tarnix/\" /><releases>"
              "<release id=\"tarnix-9.5\" version=\"9.5\" name=\"Tarnix 9.5\" action=\"up2date\" "
              "num_of_not_installed_components=\"1\">" + typesOfTarnix + "</release>"
              "<release id=\"tarnix-10.1\" version=\"10.1\" name=\"Tarnix 10.1\" selected=\"true\" action=\"upgrade\" "
              "details_url=\"http://www.example.invalid/tarnix/10.1/en-US/notes.html\">" + typesOfTarnix + "</release>"
              "</releases></product></products></vantrell>");
}

// Products in the catalogue order of their releases, one element per run of neighbours; a
// release whose description is missing is left out with its reason, in the log and in a
// warning for the page, one whose only build is deprecated silently.
TEST_F(ReleasesAnswerOverUpdateSource, InterleavedProductsAndAMissingDescription) {
    // A copy, because the files written below replace parts of the source that other tests read
    // from the shared fixture.
    testutil::UpdateSourceCopy source;
    const std::string debian = "os_name=\"Linux\" os_vendor=\"Debian\" os_version=\"12\" os_arch=\"x86_64\"";
    // Tarnix is listed twice with VEMDO in between. The answer must not merge the two, so it has
    // three product elements, and the second Tarnix one holds only 8.0.
    testutil::writeFile(source / "products.inf3",
                        "<vendors><vendor><products>"
                        "<product id=\"tarnix\" name=\"Tarnix\" reference=\"tarnix/first.inf3\"/>"
                        "<product id=\"vemdo\" name=\"VEMDO\" reference=\"vemdo/only.inf3\"/>"
                        "<product id=\"tarnix\" name=\"Tarnix\" reference=\"tarnix/second.inf3\"/>"
                        "</products></vendor></vendors>\n");
    auto product = [](const std::string& id, const std::string& key, const std::string& releases) {
        return "<product id=\"" + id + "\"><keypackages><keypackage>" + key + "</keypackage></keypackages>" +
               releases + "</product>\n";
    };
    auto release = [](const std::string& id, const std::string& version, const std::string& build) {
        return "<release id=\"" + id + "\" name=\"R " + version + "\" version=\"" + version +
               "\" upgrade_allowed_from=\"1.0\"><build " + build + "/></release>";
    };
    testutil::writeFile(source / "tarnix/first.inf3",
                        product("tarnix", "vantrell-fixture-core",
                                release("tarnix-9.5", "9.5", debian + " config=\"debian12/build-9.5.inf3\"") +
                                    release("tarnix-10.1", "10.1", debian + " config=\"debian12/build.inf3\"")));
    // 4.1 names a configuration file that does not exist, while 4.0 names a readable one: the
    // failure must cost its own release and leave its neighbour in the answer.
    testutil::writeFile(source / "vemdo/only.inf3",
                        product("vemdo", "vantrell-fixture-vemdo",
                                release("vemdo-4.1", "4.1", debian + " config=\"debian12/missing.inf3\"") +
                                    release("vemdo-4.0", "4.0", debian + " config=\"debian12/build-4.0.inf3\"")));
    // 7.0 is deprecated but points to the same existing file as 8.0, so it can be missing from the
    // answer only because of the mark, not because of an unreadable file.
    testutil::writeFile(source / "tarnix/second.inf3",
                        product("tarnix", "vantrell-fixture-core",
                                release("tarnix-7.0", "7.0", debian + " deprecated=\"true\" config=\"debian12/build-8.0.inf3\"") +
                                    release("tarnix-8.0", "8.0", debian + " config=\"debian12/build-8.0.inf3\"")));
    // No packages are installed, so each offered release has the action install and no product has
    // a current version.
    std::unique_ptr<BuildManager> catalogue = checked({}, source.path());
    catalogue->removeNotActualReleases();
    // Two Tarnix, two VEMDO and two more Tarnix releases: 7.0 and 4.1 are still in the catalogue,
    // so it is building the answer that leaves them out.
    ASSERT_EQ(catalogue->getReleases().size(), 6u);

    // Begun after the catalogue is built, so the text holds only what is logged from the answer
    // on.
    testutil::LogCapture log(2);
    const std::string tarnixHead =
        "<product name=\"Tarnix\" id=\"tarnix\"><releases>";
    auto installable = [](const std::string& id, const std::string& version, const std::string& types) {
        return "<release id=\"" + id + "\" version=\"" + version + "\" name=\"R " + version +
               "\" action=\"install\">" + types + "</release>";
    };
    // A release that cannot be read changes the status to warning but does not stop the answer.
    // The warning follows the products and carries the release id, while its text uses the
    // release's name.
    EXPECT_EQ(products(*catalogue, source.path()),
              "<vantrell status=\"warning\"><products>" + tarnixHead + installable("tarnix-9.5", "9.5", typesOfTarnix) +
                  installable("tarnix-10.1", "10.1", typesOfTarnix) + "</releases></product>" +
                  "<product name=\"VEMDO\" id=\"vemdo\"><releases>" + installable("vemdo-4.0", "4.0", typesOfVemdo) +
                  "</releases></product>" + tarnixHead + installable("tarnix-8.0", "8.0", typesOfTarnix) +
                  "</releases></product></products><warning release_id=\"vemdo-4.1\">The release R 4.1 cannot be "
                  "offered, as its description cannot be read: The file " + source / "vemdo/debian12/missing.inf3" +
                  " was not found.</warning></vantrell>");
    const std::string text = log.text();
    EXPECT_NE(text.find("\nCan't get installation types for vemdo-4.1\n: The file " + source / "vemdo/debian12/missing.inf3" +
                        " was not found.\n\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("tarnix-7.0"), std::string::npos) << text;
}

// The release queries are not caught: an unchecked catalogue fails the command.
TEST_F(ReleasesAnswerOverUpdateSource, AnUncheckedCatalogueFailsTheAnswer) {
    FileFetcher fetcher(testutil::updateSource() + "/", target.path());
    fetcher.quiet = true;
    // Built directly instead of through checked(), so the installation states have not been read.
    BuildManager catalogue(&fetcher, "");
    protocol.resetAnswer();
    const error e = raisedError([&] { protocol.sendReleases(catalogue, fetcher); });
    EXPECT_EQ(codesOf(e), "(3,1,1,3)");
    // The error leaves before any product is added, so the root is still the one from
    // resetAnswer(). Its ok status is no sign of success here; the exception tells the outcome.
    EXPECT_EQ(printed(*protocol.answerRoot()), "<vantrell status=\"ok\" />");
}

}  // namespace
