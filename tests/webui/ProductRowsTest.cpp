// The rows and scripts of the product selection page, from `product` elements of
// "get_releases_list", and the "product_selection" request made of a posted form.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "support/EnglishTest.h"
#include "support/TestUtil.h"
#include "webui/PageVariablesGolden.h"
#include "webui/productSelectionPage.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace productrowstest {

// One row of a test table. It holds just the version and the selected flag, which decide the
// default release; releases() derives the rest.
struct Release {
    const char* version;
    bool selected;
};

// Keeps the order of the table, so an index returned by defaultRelease() can be read straight off
// the case. The id is the version with an "r" before it, "1.0" giving "r1.0", and the name stays
// unset so that a test can set it where it matters.
std::vector<ReleaseEntry> releases(const std::vector<Release>& list) {
    std::vector<ReleaseEntry> out;
    for (const Release& r : list) {
        ReleaseEntry e;
        e.id = std::string("r") + r.version;
        e.version = r.version;
        e.selected = r.selected;
        out.push_back(e);
    }
    return out;
}

class ProductRows : public testutil::EnglishTest {};

TEST_F(ProductRows, DefaultRelease) {
    struct Case {
        const char* what;
        std::vector<Release> list;
        size_t chosen;
    };
    const Case cases[] = {
        {"the highest until a selected one that is higher", {{"1.0", false}, {"3.0", false}, {"2.0", true}}, 1},
        {"a selected release that is higher stops the walk", {{"1.0", false}, {"2.0", true}, {"3.0", false}}, 1},
        {"the first selected wins whatever follows", {{"1.0", true}, {"3.0", false}, {"2.0", true}}, 0},
        {"the only release", {{"5.0", false}}, 0},
        {"nothing selected: the highest by rpm order", {{"1.9", false}, {"1.10", false}, {"1.2", false}}, 1},
        {"the first stays when none is higher", {{"4.0", false}, {"3.0", false}, {"2.0", true}}, 0},
        {"an unreadable version is never higher", {{"1.0", false}, {"", true}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(defaultRelease(releases(c.list)), c.chosen) << c.what;
}

TEST_F(ProductRows, OptionLines) {
    // The same versions and flags as the first case of DefaultRelease: the mark must land on 3.0,
    // the computed default, and not on 2.0, whose own flag is set.
    std::vector<ReleaseEntry> list = releases({{"1.0", false}, {"3.0", false}, {"2.0", true}});
    // Only the first entry gets a name. Its line shows the name with the ampersand escaped, while
    // the other two fall back to their versions.
    list[0].name = "First & best";
    std::string out;
    writeReleaseOptions(list, out);
    EXPECT_EQ(out,
              "                    <option value=\"r1.0\" >First &amp; best</option>\n"
              "                    <option value=\"r3.0\" selected=\"\" >3.0</option>\n"
              "                    <option value=\"r2.0\" >2.0</option>\n");
    // Emptied so that the search below can match only the second list, where the selected 2.0 is
    // also the highest and takes the mark.
    out.clear();
    writeReleaseOptions(releases({{"1.0", false}, {"2.0", true}}), out);
    EXPECT_NE(out.find("\"r2.0\" selected=\"\" >"), std::string::npos) << out;
}

TEST_F(ProductRows, ReleasesOfInstalledAndNewProducts) {
    TiXmlDocument document;
    document.Parse(testutil::readFile(goldens::fixture("iup/products.xml")).c_str());
    const TiXmlElement* tarnix = document.RootElement()->FirstChildElement("product");
    std::vector<ReleaseEntry> list;
    // Passed by pointer because a product may have no installed version; the new product further
    // down passes nullptr instead.
    const std::string installed = "9.5";
    readReleases(tarnix->FirstChildElement("releases"), &installed, list);
    // An ASSERT, since the next lines index the list and must not run when it is shorter.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "tarnix-10.1");
    EXPECT_EQ(list[0].name, "Tarnix 10.1 LTS");
    EXPECT_TRUE(list[0].typeNames.empty());
    EXPECT_EQ(list[1].id, "tarnix-10.0");

    const TiXmlElement* vemdo = tarnix->NextSiblingElement("product");
    // Emptied so that the size and the indexes below speak of the second product alone.
    list.clear();
    readReleases(vemdo->FirstChildElement("releases"), nullptr, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].selected);
    // A type without description is left out.
    EXPECT_EQ(list[0].typeNames, (std::vector<std::string>{"Full", "Custom", "Mail"}));
    // Names and descriptions run in parallel: index 2 is "Mail" in one and its text in the other,
    // so leaving out a type must drop it from both. The angle brackets are still raw here, as
    // escaping belongs to the writing of the page.
    EXPECT_EQ(list[0].typeDescriptions[2], "Only the <mail> server");
}

// Whole rows and script pieces of an installed and a new product (goldens; the scripts must
// parse as the template places them).
TEST_F(ProductRows, RowsAndScripts) {
    TiXmlDocument document;
    document.Parse(testutil::readFile(goldens::fixture("iup/products.xml")).c_str());
    // One set of variables goes through the calls for all products, so the golden covers what they
    // leave in it together.
    PageVariables v;
    for (const TiXmlElement* p = document.RootElement()->FirstChildElement("product"); p;
         p = p->NextSiblingElement("product"))
        renderProductRow(p, v);
    goldens::expectGolden(v, "iup/rows.txt");
    // nodeCheck() gives an empty string when the script parses; otherwise its text shows up in the
    // failure.
    EXPECT_EQ(goldens::nodeCheck(goldens::pageScript("templates/iup.xhtml", v, v["products_list"])), "");
}

// An installed release whose set-up is owed is offered, with a line that says that installing it
// runs that set-up; an older one is not (its set-up runs with any installation), a newer release
// is offered beside it.
TEST_F(ProductRows, AReleaseWhoseSetUpIsOwedIsOfferedSayingItsInstallationRunsIt) {
    TiXmlDocument document;
    document.Parse(testutil::readFile(goldens::fixture("iup/setup-owed.xml")).c_str());
    const TiXmlElement* slowfix = document.RootElement()->FirstChildElement("product");
    PageVariables v;
    renderProductRow(slowfix, v);
    const std::string& row = v["products_list"];
    // The release name appears here in its markup-escaped form, just as in the option line, so an
    // unescaped name in the notice would not match.
    const std::string said = "<tr class=\"setup-owed\">\n                <th>&nbsp;</th>\n                <td colspan=\"2\">"
                             "The set-up of Slow fixture 1.0 &lt;b&gt; is not done yet: installing this release runs "
                             "that set-up.</td>\n";
    // Both options are searched as one string, which also fixes their order and that nothing
    // stands between them. The mark is on 2.0, the higher version, and the owed 1.0 is merely
    // offered.
    EXPECT_NE(row.find("<option value=\"slowfix-1.0\" >Slow fixture 1.0 &lt;b&gt;</option>\n"
                       "                    <option value=\"slowfix-2.0\" selected=\"\" >2.0</option>\n"),
              std::string::npos)
        << row;
    // The older release must be missing from the whole row, not just from the options.
    EXPECT_EQ(row.find("slowfix-0.9"), std::string::npos) << row;
    EXPECT_NE(row.find(said), std::string::npos) << row;
    // The search starts right after the first notice, so it can find only a second one.
    EXPECT_EQ(row.find("set-up of", row.find(said) + said.size()), std::string::npos) << "said once\n" << row;
    EXPECT_EQ(goldens::nodeCheck(goldens::pageScript("templates/iup.xhtml", v, v["products_list"])), "");

    // Fresh variables, so that nothing from the first product can satisfy the searches for this
    // one.
    PageVariables alone;
    renderProductRow(slowfix->NextSiblingElement("product"), alone);
    EXPECT_NE(alone["products_list"].find("<option value=\"owed-3.0\" selected=\"\" >3.0</option>"), std::string::npos)
        << alone["products_list"];
    // The notice calls this release by its version, the same text its option shows, where the
    // first product's notice used a name.
    EXPECT_NE(alone["products_list"].find("The set-up of 3.0 is not done yet"), std::string::npos)
        << alone["products_list"];
}

// Each product lacks something a row needs: in turn a release newer than the installed one, a
// name, an id, a release with both id and version, and any releases at all.
TEST_F(ProductRows, ProductsWithoutRow) {
    const char* cases[] = {
        // installed 2.0, nothing newer
        "<product name=\"T\" id=\"t\" current_version=\"2.0\"><releases><release id=\"1\" version=\"1.0\"/>"
        "<release id=\"2\" version=\"2.0\"/></releases></product>",
        "<product id=\"t\"><releases><release id=\"1\" version=\"1.0\"/></releases></product>",
        "<product name=\"T\"><releases><release id=\"1\" version=\"1.0\"/></releases></product>",
        "<product name=\"T\" id=\"t\"><releases><release version=\"1.0\"/><release id=\"x\"/></releases></product>",
        "<product name=\"T\" id=\"t\"/>",
    };
    for (const char* xml : cases) {
        TiXmlDocument document;
        document.Parse(xml);
        PageVariables v;
        renderProductRow(document.RootElement(), v);
        // A variable may be absent or present with empty text; both count as no row, so the loop
        // checks values and not the number of entries.
        for (const auto& entry : v) EXPECT_EQ(entry.second, "") << xml << ": " << entry.first;
    }
}

// The same quote needs a different escape in each place it lands, so each place is checked by
// itself. The XML parser has already turned the entities of the input into plain characters before
// the row is rendered.
TEST_F(ProductRows, NamesAreEscapedForMarkupAndScript) {
    TiXmlDocument document;
    document.Parse("<product name=\"N'x\" id=\"p'1\"><releases><release id=\"r'1\" version=\"1\" name=\"&lt;b&gt;\">"
                   "<installation_types><type name=\"N'x\" description=\"a'&lt;i&gt;\"/></installation_types>"
                   "</release></releases></product>");
    PageVariables v;
    renderProductRow(document.RootElement(), v);
    EXPECT_NE(v["products_list"].find("<h3>N&#39;x</h3>"), std::string::npos) << v["products_list"];
    EXPECT_NE(v["products_list"].find(">&lt;b&gt;</option>"), std::string::npos);
    // The id attribute takes a markup escape, but the handler needs a script escape: a browser
    // decodes &#39; before it runs the handler, and the quote would then end the string. \x takes
    // exactly two hex digits, so \x271 reads as a quote followed by 1.
    EXPECT_NE(v["products_list"].find("id=\"checker_p&#39;1\" onclick=\"prodSelect('p\\x271')\""), std::string::npos);
    // Inside a URL the quote is percent-encoded as %27.
    EXPECT_NE(v["products_list"].find("prod_id=p%271'"), std::string::npos);
    EXPECT_NE(v["install_type_choose"].find("new Option('N\\x27x', 'N\\x27x');"), std::string::npos)
        << v["install_type_choose"];
    // The case label joins release id and type name with an underscore, r'1 and N'x, both
    // script-escaped.
    EXPECT_NE(v["install_type_desc_set"].find("case 'r\\x271_N\\x27x':"), std::string::npos);
    // The description is escaped twice because innerHTML parses it again. Markup escaping turns <
    // into &lt;, then script escaping turns the ampersand into \x26, giving \x26lt;.
    EXPECT_NE(v["install_type_desc_set"].find("innerHTML = 'a\\x26#39;\\x26lt;i\\x26gt;';"),
              std::string::npos)
        << v["install_type_desc_set"];
    EXPECT_EQ(goldens::nodeCheck(goldens::pageScript("templates/iup.xhtml", v, v["products_list"])), "");
}

TEST_F(ProductRows, BestwithNotice) {
    TiXmlDocument document;
    document.Parse("<bestwith_info><product id=\"a\" description=\"A&amp;B\" version=\"2\">"
                   "<bestwith id=\"b\" description=\"Bee\" version=\"3\" instead_of=\"1\"/>"
                   "<bestwith id=\"c\" description=\"Sea\" version=\"4\" instead_of=\"1\"/></product>"
                   "<product id=\"x\" version=\"1\"><bestwith id=\"b\" description=\"B\" version=\"3\" "
                   "instead_of=\"1\"/></product>"
                   "<product id=\"y\" description=\"Y\" version=\"1\"><bestwith id=\"b\" description=\"B\" "
                   "version=\"3\"/></product></bestwith_info>");
    PageVariables v;
    renderBestwithNotice(document.RootElement(), v);
    // Product a has two suggestions but only the first, Bee, is named. Product x has no
    // description and the suggestion for y has no instead_of, so neither gives a line. "You have
    // selected" shows instead_of, 1, and the advised version is 3.
    EXPECT_EQ(v["bestwith_notice"],
              "              <div class=\"msg-warning\">\n                <p>\nThe product versions you selected do not "
              "work well together. We recommend that you select the product versions as follows:</p>\n"
              "              <ul>\n"
              "                  <li>A&amp;B v.2 works better with Bee v.3.<br />You have selected: Bee v.1</li>\n"
              "                </ul>\n                Select other product versions, or click Continue to proceed with "
              "the selected product versions.\n              </div>\n");
}

// In the first case "a+b" decodes to "a b", a list of two ids parted by a space. The fields of
// each id carry it as a suffix, as in rel_a. An empty rel_b drops b, and "TRUE" is not "true", so
// customize is false. In the last case %3C%26%3E decodes to <&> and is then escaped for XML.
TEST_F(ProductRows, SelectionRequestOfAPostedForm) {
    struct Case {
        const char* what;
        std::string body;
        std::string products;
    };
    const Case cases[] = {
        {"customize only for exactly true; ids without release left out",
         "selected_products=a+b&rel_a=r1&itypes_a=Full&preview_a=TRUE&rel_b=",
         "<products><product id=\"a\" release_id=\"r1\" installation_type=\"Full\" customize=\"false\" /></products>"},
        {"no type: no attribute", "selected_products=a&rel_a=r%201&preview_a=true",
         "<products><product id=\"a\" release_id=\"r 1\" customize=\"true\" /></products>"},
        {"nothing selected", "rel_a=r1", "<products />"},
        {"values are XML-escaped", "selected_products=a&rel_a=%3C%26%3E",
         "<products><product id=\"a\" release_id=\"&lt;&amp;&gt;\" customize=\"false\" /></products>"},
    };
    // The part shared by all cases; a case states only the products element, and the closing tag
    // with its line break is added in the comparison.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><request><command "
                             "value=\"product_selection\" />";
    for (const Case& c : cases)
        EXPECT_EQ(productSelectionRequest(c.body.c_str(), static_cast<int>(c.body.size())),
                  head + c.products + "</request>\n")
            << c.what;
}

}  // namespace productrowstest
