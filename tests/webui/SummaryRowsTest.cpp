// The product rows of the summary page, from small `product` fixtures
// (tests/fixtures/webui/summary/*.xml) in, row text and operation bits out.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "support/EnglishTest.h"
#include "support/TestUtil.h"
#include "webui/summaryPage.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace summaryrowstest {

// The bits that renderSummaryRow sets in its operations mask, under short names for the tables
// below. Expected masks join them with | and are compared whole, so a bit too many fails a case
// just as a missing one does.
const unsigned iu = installUpgradeOperation;
const unsigned uc = updateComponentsOperation;
const unsigned ac = addComponentsOperation;

// The file's root element must be the product itself, since render() hands the root straight to
// renderSummaryRow.
std::string fixture(const std::string& name) {
    return testutil::readFile(std::string(VN_FIXTURES_DIR) + "/webui/summary/" + name);
}

struct Rendered {
    std::string row;
    unsigned operations = 0;
};

// The mask starts from operationsBefore, because renderSummaryRow works on the caller's mask: a
// test can pass bits in and see whether they survive. A parse error is reported with EXPECT, as
// gtest's ASSERT macros cannot be used in a function that returns a value. The result holds no
// pointer into the document, which dies on return.
Rendered render(const std::string& xml, unsigned operationsBefore = 0) {
    TiXmlDocument document;
    document.Parse(xml.c_str());
    EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    Rendered out;
    out.operations = operationsBefore;
    renderSummaryRow(document.RootElement(), out.row, out.operations);
    return out;
}

// Each text in shown must occur somewhere in the row and none in absent may; an empty list checks
// nothing. The file and the rule name the case in a failure message.
struct RowCase {
    const char* file;
    const char* rule;
    unsigned operations;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
};

// The expected texts, such as "Latest version available:", are English, so the rows have to be
// rendered in that language.
class SummaryRows : public testutil::EnglishTest {};

TEST_F(SummaryRows, RulesOfOneRow) {
    const std::string note = "<span class=\"note\">Latest version available:</span>";
    const std::string updatesNote = "<span class=\"note\">Component updates are available</span>";
    // In the first case rpm rules put 10.0 above 2.0, while a text comparison would pick 2.0
    // because '2' sorts after '1'; that is why "v. 2.0" stands among the absent texts. Mask and
    // text are checked apart: update-newer-and-up2date.xml expects uc although the component
    // updates note must not appear.
    const RowCase cases[] = {
        {"upgrade-rpm-order.xml", "upgrades compare by rpm rules, not as text", iu,
         {note + " <span>v. 10.0</span> <a href=\"https://example.invalid/10.0.html\" target=\"_blank\" rel=\"noopener noreferrer\">Details</a>",
          "<div class=\"product\" style=\"background-image: url('/get_enabled_product_icon?prod_id=tarnix');\">Tarnix "
          "<span>v. 1.0</span></div>"},
         {"v. 2.0", "2.0.html", "disabled"}},
        {"upgrade-equal-keeps-earlier.xml", "an equal upgrade version keeps the earlier release", iu,
         {"<span>v. 2.0</span> <a href=\"http://example.invalid/first.html\""}, {"second.html", "older.html"}},
        {"update-of-installed.xml", "an update of the installed version is a component update, not a version", uc,
         {"<td class=\"details\">" + updatesNote + "</td>"}, {"Latest version", "v. 5.0</span> "}},
        {"update-of-installed-missing-3.xml", "components not installed in the installed release enable adding",
         uc | ac, {updatesNote}, {}},
        {"update-of-installed-missing-x3.xml", "a count that is not decimal counts 0", uc, {updatesNote}, {}},
        {"update-newer-and-up2date.xml", "the greatest update is shown; up2date of the installed version counts",
         uc | ac, {note + " <span>v. 5.1</span> <a href=\"http://example.invalid/5.1.html\""}, {"v. 5.0.1", updatesNote}},
        {"up2date-of-other-version.xml", "only the installed version's count counts; other actions are ignored", 0,
         {"<td class=\"details\"></td>"}, {"v. 4.0", "v. 6.0"}},
        {"not-installed.xml", "a product not installed enables installing; the last site wins", iu,
         {"<div class=\"product disabled\" style=\"background-image: "
          "url('/get_disabled_product_icon?prod_id=new%20product%2F1');\">New product <span class=\"status\">Not "
          "installed</span></div>",
          "<a href=\"https://example.invalid/last/\" target=\"_blank\" rel=\"noopener noreferrer\">Product description</a>"},
         {"first/", "Latest version"}},
        {"unsafe-texts.xml", "catalogue texts are escaped; a javascript: details link is left out", iu,
         {">A&lt;b&gt; <span>v. 1.0&lt;i&gt;</span>", "prod_id=x%22y'", "<span>v. 2.0&lt;s&gt;</span></td>"},
         {"<a ", "javascript", "<b>"}},
        {"unsafe-site.xml", "a javascript: product site is left out", iu, {"<td class=\"details\"></td>"},
         {"javascript", "<a "}},
        {"unparsable-versions.xml", "versions the rules refuse still give a row", iu | uc,
         {"<span>v. -1</span><br /><span>v. </span>"}, {}},
        {"setup-owed.xml", "an installed release whose set-up is owed enables installing it", iu,
         {"<td class=\"details\"></td>"}, {"Latest version"}},
        {"setup-owed-not-true.xml", "only \"true\" says that a set-up is owed", 0, {"<td class=\"details\"></td>"}, {}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.rule);
        // Each case starts from an empty mask, so no bit carries over from the case before.
        const Rendered r = render(fixture(c.file));
        EXPECT_EQ(r.operations, c.operations);
        // rfind with position 0 can match only at the start, which makes this a prefix test. It
        // also catches an empty row, which would pass every absent check below.
        EXPECT_EQ(r.row.rfind("<tr>\n<th>", 0), 0u) << r.row;
        for (const std::string& s : c.shown) EXPECT_NE(r.row.find(s), std::string::npos) << s << "\n" << r.row;
        for (const std::string& s : c.absent) EXPECT_EQ(r.row.find(s), std::string::npos) << s << "\n" << r.row;
    }
}

// An empty row does not mean an untouched mask: in the first case the complete upgrade has already
// set iu when the release without a version makes the row be dropped.
TEST_F(SummaryRows, IncompleteProductsGiveNoRow) {
    const struct {
        const char* file;
        const char* rule;
        unsigned operations;
    } cases[] = {
        {"release-without-version.xml", "the bit of the upgrade before the incomplete release stays", iu},
        {"release-without-id.xml", "an incomplete first release: no bit, not even for the missing installation", 0},
        {"product-without-name.xml", "no name: the releases are not looked at", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.rule);
        const Rendered r = render(fixture(c.file));
        EXPECT_EQ(r.row, "");
        EXPECT_EQ(r.operations, c.operations);
    }
    // Bits of earlier rows stay whatever the row gives.
    EXPECT_EQ(render(fixture("product-without-name.xml"), uc).operations, uc);
}

// The whole row of an installed product with an upgrade, an update and component updates.
TEST_F(SummaryRows, WholeRowOfEveryItem) {
    // Installed is 9.5. The upgrade to 10.1 gives iu and the version with its link; the update to
    // 9.6 has no details_url and so shows a bare version; the update to 9.5 itself becomes the
    // component note, and its one component not installed adds ac. The product_site leaves no link
    // in this row.
    const Rendered r = render(
        "<product name=\"Tarnix\" id=\"tarnix\" current_version=\"9.5\"><product_site src=\"http://site/\" />"
        "<releases>"
        "<release id=\"a\" action=\"upgrade\" version=\"10.1\" details_url=\"http://n/10.1\" />"
        "<release id=\"b\" action=\"update\" version=\"9.6\" />"
        "<release id=\"c\" action=\"update\" version=\"9.5\" num_of_not_installed_components=\"1\" />"
        "</releases></product>");
    EXPECT_EQ(r.operations, iu | uc | ac);
    // Comparing the whole row also fixes what the substring checks above leave open: the order of
    // the three items and the <br /> between them.
    EXPECT_EQ(r.row,
              "<tr>\n<th><div class=\"product\" style=\"background-image: "
              "url('/get_enabled_product_icon?prod_id=tarnix');\">Tarnix <span>v. 9.5</span></div></th>\n"
              "<td class=\"details\"><span class=\"note\">Latest version available:</span> <span>v. 10.1</span> "
              "<a href=\"http://n/10.1\" target=\"_blank\" rel=\"noopener noreferrer\">Details</a><br /><span>v. 9.6</span><br />"
              "<span class=\"note\">Component updates are available</span></td>\n</tr>\n");
}

// B before A shows that rows are not sorted by name. The other element and the nameless product
// give no row, yet do not stop the walk to A.
TEST_F(SummaryRows, RowsInDocumentOrder) {
    TiXmlDocument document;
    document.Parse(
        "<products><product name=\"B\" id=\"b\" /><other /><product id=\"nameless\" /><product name=\"A\" id=\"a\" "
        "current_version=\"1\" /></products>");
    std::string rows;
    unsigned operations = 0;
    // Unlike renderSummaryRow, this takes the parent element and goes through its children. The iu
    // comes from B, which has no current_version; A is installed and has no releases, so it adds
    // nothing.
    renderSummaryRows(document.RootElement(), rows, operations);
    EXPECT_EQ(operations, iu);
    // The pattern fits both kinds of row, since a span follows the name whether it holds "Not
    // installed" or the version.
    const size_t b = rows.find(">B <span");
    const size_t a = rows.find(">A <span");
    ASSERT_NE(b, std::string::npos) << rows;
    // Must stop the test here: npos is the largest size_t, so with A missing the comparison b < a
    // would still hold.
    ASSERT_NE(a, std::string::npos) << rows;
    EXPECT_LT(b, a);
    // The name is missing, so the id is what would betray a row, through the icon's address.
    EXPECT_EQ(rows.find("nameless"), std::string::npos);

    std::string none;
    // A null parent is allowed and adds no rows.
    renderSummaryRows(nullptr, none, operations);
    EXPECT_EQ(none, "");
}

}  // namespace summaryrowstest
