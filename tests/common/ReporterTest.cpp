// The report format: plain text and the XML document, byte for byte.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <sstream>

#include "common/Reporter.h"
#include "support/TestUtil.h"

namespace {

// Runs Reporter on a status, a message and an error class and compares what reaches the given
// stream and what reaches standard error with literal text. The form of the output hangs on static
// members of Reporter, which the tests share, so the fixture puts them back around each test and
// the loops set them before a Reporter is made. Two tests walk tables through put(); the last
// hands putXml() an element tree and then looks at that tree again.
const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

class ReporterFormat : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // The switches outlive a test: both tables end on a row with xmlOutput on, which would
    // otherwise carry over into the next test.
    static void reset() {
        Reporter::xmlOutput = false;
        Reporter::statusPrefix.clear();
        Reporter::consoleWizard = false;
    }
};

// The input of one call and what both streams must hold after it. An empty err is compared too, so
// stray output on standard error fails the row.
struct Row {
    const char* label;
    bool xml;
    const char* prefix;
    int status;
    std::string message;
    std::string errorClass;
    std::string out;
    std::string err;
};

// A text report opens with an empty line and adds a newline of its own, so a message that ends in
// one gives two. In XML, status 1 also writes to standard error: "Not implement yet\n" stands
// there raw, with one more newline after it, while the attribute holds &#x0A; instead.
TEST_F(ReporterFormat, PutTable) {
    const Row rows[] = {
        {"text ok without message: an empty line", false, "", 0, "", "", "\n\n", ""},
        {"text error keeps the lines of a report", false, "", 1, "first\nsecond\n", "internal",
         "\nERROR: first\nsecond\n\n", ""},
        {"text busy", false, "", 2, "locked", "", "\nBUSY: locked\n", ""},
        {"text unknown status has no lead-in word", false, "", 7, "m", "c", "\nm\n", ""},
        {"text leaves XML special characters alone", false, "", 1, "a & <b> \"q\"", "", "\nERROR: a & <b> \"q\"\n", ""},
        {"xml ok without prefix", true, "", 0, "", "", decl + "<vantrell status=\"ok\" />\n", ""},
        {"xml error: newlines as character references, class last", true, "", 1, "Not implement yet\n", "e_class broken",
         decl + "<vantrell status=\"error\" error_message=\"Not implement yet&#x0A;\" error_class=\"e_class broken\" />\n",
         "ERROR: Not implement yet\n\n"},
        {"xml busy goes nowhere but standard output", true, "query_", 2, "locked", "",
         decl + "<vantrell status=\"query_busy\" error_message=\"locked\" />\n", ""},
        {"xml class without message is not written", true, "", 1, "", "internal", decl + "<vantrell status=\"error\" />\n",
         "ERROR: \n"},
        {"xml unknown status keeps only the prefix", true, "install_", 5, "m", "",
         decl + "<vantrell status=\"install_\" error_message=\"m\" />\n", ""},
        {"xml ok message with a class", true, "install_", 0, "Installation started", "x",
         decl + "<vantrell status=\"install_ok\" error_message=\"Installation started\" error_class=\"x\" />\n", ""},
        {"xml escapes and switches to single quotes around a double quote", true, "", 0, "a&b <c> \"d\" 'e'\t", "",
         decl + "<vantrell status=\"ok\" error_message='a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;&#x09;' />\n", ""},
    };
    for (const Row& row : rows) {
        Reporter::xmlOutput = row.xml;
        Reporter::statusPrefix = row.prefix;
        std::ostringstream out;
        std::string err;
        {
            // The capture lasts for this block only, so its text is copied to err before the block
            // ends.
            testutil::StderrCapture capture;
            Reporter r(row.status, row.message, row.errorClass);
            EXPECT_EQ(&r.put(out), &out) << row.label;
            err = capture.text();
        }
        EXPECT_EQ(out.str(), row.out) << row.label;
        EXPECT_EQ(err, row.err) << row.label;
    }
}

// The report that ends the console wizard is read on its terminal: a line wider than the
// smallest terminal is broken at words, as the pages are; one that fits stays as it is, and so
// does every line of the XML output, which scripts read.
TEST_F(ReporterFormat, TheConsoleWizardsReportIsBrokenAtWordsWhereItIsWiderThanTheTerminal) {
    const std::string german =
        "Die Einrichtung von Slow fixture 1.0, die ein früherer Lauf nicht abgeschlossen hat, wurde nicht ausgeführt.";
    // With "ERROR: ", 80 columns.
    const std::string eighty = std::string(66, 'a') + " bbbbbb";
    // In the first row "nicht" ends at column 72 and "abgeschlossen" would reach 86, so the break
    // comes before it. In the second that sentence has no "ERROR: " in front: "abgeschlossen" ends
    // at column 79 and "hat," is the first word to move down. The row of 80 columns has a blank to
    // break at, so it shows that the limit itself still fits.
    const Row rows[] = {
        {"a long error broken at words", false, "", 1, german, "", "\nERROR: Die Einrichtung von Slow fixture 1.0, die ein "
         "früherer Lauf nicht\nabgeschlossen hat, wurde nicht ausgeführt.\n", ""},
        {"each line of a report on its own", false, "", 1, "Short.\n" + german, "", "\nERROR: Short.\nDie Einrichtung von "
         "Slow fixture 1.0, die ein früherer Lauf nicht abgeschlossen\nhat, wurde nicht ausgeführt.\n", ""},
        {"a line of 80 columns stays", false, "", 1, eighty, "", "\nERROR: " + eighty + "\n", ""},
        {"XML as it is", true, "", 1, german, "", decl + "<vantrell status=\"error\" error_message=\"" + german + "\" />\n",
         "ERROR: " + german + "\n"},
    };
    for (const Row& row : rows) {
        // On for the XML row as well, which shows that XML output wins over the wizard's line
        // breaking, on standard error too.
        Reporter::consoleWizard = true;
        Reporter::xmlOutput = row.xml;
        std::ostringstream out;
        std::string err;
        {
            testutil::StderrCapture capture;
            Reporter(row.status, row.message, row.errorClass).put(out);
            err = capture.text();
        }
        EXPECT_EQ(out.str(), row.out) << row.label;
        EXPECT_EQ(err, row.err) << row.label;
    }
}

TEST_F(ReporterFormat, PutXmlCopiesTheContentWithEverythingBelowIt) {
    TiXmlElement content("progress");
    content.SetAttribute("finished", "true");
    TiXmlElement child("error");
    // InsertEndChild stores a copy, so a temporary will do here, and child must be complete before
    // it goes into content.
    child.InsertEndChild(TiXmlText("disk <full>"));
    content.InsertEndChild(child);
    content.InsertEndChild(TiXmlElement("stage"));

    std::ostringstream out;
    // xmlOutput is off here: putXml() writes XML whatever the switch says.
    Reporter(2, "busy now", "").putXml(out, &content);
    EXPECT_EQ(out.str(), decl +
                             "<vantrell status=\"busy\" error_message=\"busy now\"><progress finished=\"true\">"
                             "<error>disk &lt;full&gt;</error><stage /></progress></vantrell>\n");
    // The caller's element is left as it was.
    EXPECT_EQ(content.Parent(), nullptr);
    // The children must still hang below content, not have been moved into the report.
    EXPECT_STREQ(content.FirstChildElement()->Value(), "error");
}

}  // namespace
