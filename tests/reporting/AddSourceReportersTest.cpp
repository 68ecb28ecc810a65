// The listings of additional source types and of the configured additional sources.
#include <gtest/gtest.h>

#include <sstream>

#include "common/Opsys.h"
#include "common/Reporter.h"
#include "reporting/AddSourceTypesReporter.h"
#include "reporting/AddSourcesReporter.h"
#include "settings/Options.h"
#include "support/TestUtil.h"

namespace {

// The XML expectations below compare whole strings, so this prefix must match exactly; no newline
// follows it, only one after the closing tag.
const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
// Columns are 16, 16 and 20 characters wide and the last is padded too, so the trailing blanks
// here and in the rows count in the comparison.
const std::string typesHeader = "Typename        Type of URL     Authentification    \n";
const std::string typesRows = "repomd          network         possible            \n"
                              "directory       local           impossible          \n";
const std::string typesXml =
    "<source type=\"repomd\" url_type=\"network\" auth=\"possible\" />"
    "<source type=\"directory\" url_type=\"local\" auth=\"impossible\" />";

// In a child: the vendor override counts only before the first detection of the process.
std::string sourceTypes(const std::string& vendor, bool xml) {
    // The lambda sets the host fields and xmlOutput in the child, so nothing has to be put back
    // afterwards, unlike in the fixture below.
    return testutil::inChild([&] {
        Opsys::override_os_name = "Linux";
        Opsys::override_os_vendor = vendor;
        Opsys::override_os_version = "1";
        Opsys::override_os_arch = "x86_64";
        Reporter::xmlOutput = xml;
        std::ostringstream out;
        AddSourceTypesReporter r(0, "", "");
        r.put(out);
        return out.str();
    });
}

TEST(AddSourceTypesReporter, RowsFollowThePackageSystemOfTheHost) {
    struct Row {
        const char* vendor;
        bool rows;
    };
    // Only the vendor varies: sourceTypes keeps the system name at Linux even for FreeBSD and
    // MacOS, so the rows must follow from the vendor.
    const Row rows[] = {{"CentOS", true},  {"RedHat", true}, {"SuSE", true},   {"Debian", false},
                        {"Ubuntu", false}, {"FreeBSD", false}, {"MacOS", false}};
    for (const Row& row : rows) {
        // A host without rows still gets the text header, and in XML a self-closed sources element
        // instead of an empty pair.
        EXPECT_EQ(sourceTypes(row.vendor, false), typesHeader + (row.rows ? typesRows : "")) << row.vendor;
        EXPECT_EQ(sourceTypes(row.vendor, true),
                  decl + "<vantrell status=\"ok\">" + (row.rows ? "<sources>" + typesXml + "</sources>" : "<sources />") +
                      "</vantrell>\n")
            << row.vendor;
    }
}

class AddSourcesListing : public ::testing::Test {
protected:
    // xmlOutput is static and list() leaves it as last set; without this reset a test ending with
    // an XML listing would hand that mode to later tests in the same process.
    void TearDown() override { Reporter::xmlOutput = false; }

    std::string list(const std::vector<AdditionalSource>& sources, bool xml) {
        Reporter::xmlOutput = xml;
        std::ostringstream out;
        AddSourcesReporter r(0, "", "", sources);
        r.put(out);
        return out.str();
    }
};

// Every source carries a user and a password, so a listing that printed credentials would differ
// from the expected text.
AdditionalSource source(const std::string& type, int priority, const std::string& url) {
    AdditionalSource s;
    s.type = type;
    s.priority = priority;
    s.url = url;
    s.user = "user";
    s.password = "secret";
    return s;
}

TEST_F(AddSourcesListing, TextAndXmlWithoutCredentials) {
    EXPECT_EQ(list({}, false), "Type            Priority        URL             \n");
    EXPECT_EQ(list({}, true), decl + "<vantrell status=\"ok\"><sources /></vantrell>\n");

    const std::vector<AdditionalSource> sources = {
        source("directory", 10, "/srv/pkgs"),
        source("repomd", 500, "http://mirror.example/centos/5/os/x86_64/?a=1&b=2"),
    };
    // Padding never cuts: "/srv/pkgs" has 9 characters and gets 7 blanks, while the longer URL is
    // printed whole and without padding.
    EXPECT_EQ(list(sources, false),
              "Type            Priority        URL             \n"
              "directory       10              /srv/pkgs       \n"
              "repomd          500             http://mirror.example/centos/5/os/x86_64/?a=1&b=2\n");
    const std::string xml = list(sources, true);
    // The ampersand in the query is escaped as an entity here, while the text listing above shows
    // it as it is.
    EXPECT_EQ(xml, decl + "<vantrell status=\"ok\"><sources>"
                          "<source type=\"directory\" priority=\"10\" url=\"/srv/pkgs\" />"
                          "<source type=\"repomd\" priority=\"500\" url=\"http://mirror.example/centos/5/os/x86_64/?a=1&amp;b=2\" />"
                          "</sources></vantrell>\n");
    EXPECT_EQ(xml.find("secret"), std::string::npos);
}

}  // namespace
