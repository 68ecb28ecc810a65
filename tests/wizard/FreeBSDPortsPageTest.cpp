// The FreeBSD ports page through the console factory, on scripted input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "wizard/DlgFreeBSDPorts.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/TextDlgMaker.h"

namespace {

// Drives the ports page with typed lines and checks its result, its stored values and the text it
// printed. One test compares a whole drawing byte for byte; the row table then follows the letters
// into their prompts, looking for parts of the output and counting the drawings. The fixture first
// makes sure that no cvsup file exists, since the overwrite question would take a line from the
// scripts. The last tests cover input that ends early and the update host's line in four
// languages.
const std::string rule(79, '=');
// This refusal waits for Enter, so a script that provokes it needs a blank line before its next
// answer.
const std::string listedOnly = "\n\nPlease type one of the listed characters.\n(press Enter to continue) ";
// Unlike listedOnly this one doesn't wait: the next scripted line is already the new answer to the
// repeated prompt.
const std::string invalidInput =
    "To select or deselect an item, type the respective number.\n"
    "To perform an action, type the respective letter.\n"
    "Please type a number or letter: \n";

// The maker is gone when the caller runs the page; only the page itself is handed over.
std::unique_ptr<DlgFreeBSDPorts> page(const std::string& tarball, const std::string& distfiles,
                                      const std::string& host) {
    TextDlgMaker pages;
    return pages.createFreeBSDPorts(tarball, "/usr/ports", distfiles, host);
}

// Counts matches that don't overlap, as each search resumes behind the last match. The part must
// not be empty, or the search would stay at the same position forever.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class FreeBSDPortsPage : public testutil::ConsoleTest {
protected:
    void SetUp() override {
        // A failed ASSERT here keeps gtest from running the test body, so a host that has the file
        // gives one clear failure instead of scripts running out of step.
        testutil::ConsoleTest::SetUp();
        // The overwrite question needs the cvsup file (a FreeBSD sandbox test has it).
        ASSERT_FALSE(DlgFreeBSDPorts::cvsupFileExists());
    }
};

// The blank line takes the default N, so the page is drawn once and the whole output can be
// compared. The empty locations and host show as "Default sites" and "Do not update ports".
TEST_F(FreeBSDPortsPage, ThePageWithATarball) {
    std::unique_ptr<DlgFreeBSDPorts> p = page("T", "", "");
    const testutil::PageOutcome o = testutil::runPage(*p, "\n");
    EXPECT_EQ(o.result, PageResult::next);
    EXPECT_EQ(o.out,
              "\n\n\n\n\nFreeBSD ports collection\n" + rule +
                  "\n\n"
                  "URL or local path to FreeBSD ports collection tarball:\n  T\n\n"
                  "Unpack FreeBSD ports collection into the following directory:\n  /usr/ports\n\n"
                  // Wider than the terminal: broken at a word.
                  "Override the default location for distribution files with the following (URL or\nlocal path):\n"
                  "  Default sites\n\n"
                  "Ports updating:\n  Do not update ports\n\n\n"
                  "N) Next page; P) Go back;  Q) Cancel installing\n"
                  "S) Change source of ports collection;\n"
                  "M) Set master site;\n"
                  "U) Ports updating settings;\n\n"
                  "Select an action [N]: ");
}

TEST_F(FreeBSDPortsPage, PageRows) {
    struct Row {
        const char* label;
        const char* tarball;
        const char* distfiles;
        const char* host;
        const char* input;
        int result;
        // The values afterwards.
        const char* newTarball;
        const char* newDistfiles;
        const char* newHost;
        std::vector<std::string> shown;  // parts of the output, each at least once
        // The first drawing counts as one and each return to the page adds one; a prompt repeated
        // within M adds none.
        size_t pages;                    // times the page was drawn
    };
    const char* const distfilesPrompt = "Enter URLs or local paths separated by spaces: ";
    // An empty answer keeps the old value under S and M, but under U it clears the host, as
    // answering N does: cvs.old becomes "". In "M with a quote left open", the answer a 'b is
    // refused, the prompt comes again, the blank line keeps "a", and N leaves the second drawing.
    const Row rows[] = {
        {"N", "T", "", "", "n\n", PageResult::next, "T", "", "", {}, 1},
        {"P", "T", "", "", "P\n", PageResult::previous, "T", "", "", {}, 1},
        {"Q", "T", "", "", "Q\n", PageResult::quit, "T", "", "", {}, 1},
        {"a number", "T", "", "", "3\n\nN\n", PageResult::next, "T", "", "", {listedOnly}, 2},
        {"another letter", "T", "", "", "X\n\nN\n", PageResult::next, "T", "", "", {listedOnly}, 2},
        {"S without a tarball", "", "", "", "S\n\nN\n", PageResult::next, "", "", "", {listedOnly}, 2},
        {"S asks for a tarball", "T", "", "", "S\nhttp://h/ports.tgz\nN\n", PageResult::next, "http://h/ports.tgz",
         "", "", {"Enter the URL or local path of the ports collection tarball: ", "  http://h/ports.tgz\n"}, 2},
        {"S with an empty answer keeps", "T", "", "", "S\n\nN\n", PageResult::next, "T", "", "", {}, 2},
        {"locations, one quoted", "", "a 'b c'", "", "N\n", PageResult::next, "", "a 'b c'", "",
         {"local path):\n  a\n  b c\n\nPorts updating:"}, 1},
        {"M sets the locations", "", "", "", "M\nftp://x/ /srv/d\nN\n", PageResult::next, "", "ftp://x/ /srv/d", "",
         {distfilesPrompt, "  ftp://x/\n  /srv/d\n"}, 2},
        {"M with an empty answer keeps", "", "a", "", "M\n\nN\n", PageResult::next, "", "a", "", {}, 2},
        {"M with a quote left open", "", "a", "", "M\na 'b\n\nN\n", PageResult::next, "", "a", "",
         {distfilesPrompt + invalidInput + distfilesPrompt}, 2},
        {"M with a text after a quote", "", "a", "", "M\n'b'c\nd\nN\n", PageResult::next, "", "d", "",
         {invalidInput}, 2},
        {"U, no", "", "", "cvs.old", "U\nN\nN\n", PageResult::next, "", "", "",
         {"\nDo you want to update the ports collection using the cvsup utility?\n\nY) Yes;  N) No\n",
          "  Do not update ports\n"},
         2},
        {"U, yes, a host", "", "", "", "U\nY\ncvs.example.org\nN\n", PageResult::next, "", "", "cvs.example.org",
         {"Enter the host name of the CVS server: ", "  Update ports by cvs.example.org\n"}, 2},
        {"U, yes, an empty answer", "", "", "cvs.old", "U\nY\n\nN\n", PageResult::next, "", "", "", {}, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        std::unique_ptr<DlgFreeBSDPorts> p = page(r.tarball, r.distfiles, r.host);
        testutil::ScriptedConsole console(r.input);
        EXPECT_EQ(p->run(), r.result);
        // Nothing may be left over: a prompt that failed to appear would leave its scripted line
        // unread.
        EXPECT_EQ(console.rest(), "");
        EXPECT_EQ(p->portsTarball, r.newTarball);
        EXPECT_EQ(p->portsDir, "/usr/ports");
        EXPECT_EQ(p->distfiles, r.newDistfiles);
        EXPECT_EQ(p->cvsupHost, r.newHost);
        const std::string out = console.output();
        for (const std::string& part : r.shown) EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
        // The rule belongs to the match because the tarball lines also contain "FreeBSD ports
        // collection"; only the heading has the rule beneath it.
        EXPECT_EQ(count(out, "FreeBSD ports collection\n" + rule), r.pages) << out;
        // The tarball lines and its letter only with a tarball.
        const bool tarball = *r.newTarball != 0;
        // The output spans all drawings of the row, so this works only while no row gains or loses
        // its tarball on the way; S merely replaces one with another.
        EXPECT_EQ(out.find("S) Change source of ports collection;\n") != std::string::npos, tarball) << out;
        EXPECT_EQ(out.find("Unpack FreeBSD ports collection") != std::string::npos, tarball) << out;
    }
}

// The script stops at the locations prompt that M opens. The page then has no result of its own:
// the outcome holds 0 and an error text.
TEST_F(FreeBSDPortsPage, TheEndOfInputEndsThePage) {
    std::unique_ptr<DlgFreeBSDPorts> p = page("T", "", "");
    const testutil::PageOutcome o = testutil::runPage(*p, "M\n");
    EXPECT_EQ(o.result, 0);
    EXPECT_NE(o.error.find("Ctrl + D"), std::string::npos) << o.error;
}

// The update host's line in each language: Japanese puts the host in front of its sentence,
// simplified and traditional Chinese run it straight on after the text; the host is named once.
TEST_F(FreeBSDPortsPage, TheCvsupHostLineInEachLanguage) {
    const struct {
        const char* locale;
        const char* line;
    } rows[] = {
        {"en_US", "  Update ports by cvs.example.org"},
        {"ja_JP", "  cvs.example.org によるアップデートポート"},
        {"zh_CN", "  通过以下方式更新端口：cvs.example.org"},
        {"zh_TW", "  透過以下方式更新連接埠：cvs.example.org"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.locale);
        Messages::setLocale(r.locale);
        std::unique_ptr<DlgFreeBSDPorts> p = page("", "", "cvs.example.org");
        const testutil::PageOutcome o = testutil::runPage(*p, "N\n");
        EXPECT_EQ(o.result, PageResult::next);
        // N leaves after a single drawing, so a second match could only come from a host named
        // twice on that page.
        EXPECT_EQ(count(o.out, "cvs.example.org"), 1u) << o.out;
        // The line breaks on both sides pin the whole line, so stray text before or after the
        // host's sentence fails too.
        EXPECT_NE(o.out.find("\n" + std::string(r.line) + "\n\n\n"), std::string::npos) << o.out;
    }
}

}  // namespace
