// The source and proxy pages through the console factory, on scripted input.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "settings/Options.h"
#include "support/TestUtil.h"
#include "wizard/DlgProxy.h"
#include "wizard/DlgSource.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/TextDlgMaker.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace sourceproxypagestest {

using testutil::runPage;

// Drives the source and proxy pages with whole scripts of input and checks the result, the
// settings left in the page object and the text printed. A script holds one line for each question
// the page should ask, so a question too many or too few shifts the later answers and shows up as
// a wrong result. Tests go through runPage, which hands back result, output and error text
// together; the proxy table sets up its own console because it also compares the unread input.
// sourcePage and proxyPage build the expected screens.
const std::string rule(79, '=');
// Kept without newlines or an Enter prompt around it, because the number question and the page's
// menu print it in different surroundings.
const std::string listedOnly = "Please type one of the listed characters.";

// The origin appears twice, for products and for system packages. targetLine is a whole line with
// its newline, or empty where the page leaves that line out, as it does for local media.
std::string sourcePage(const std::string& origin, const std::string& targetLine) {
    return "\n\n\n\n\nSource of installation files\n" + rule +
           "\n\n"
           "You can install products by using any of the following sources:\n"
           "\n"
           " * Local media\n"
           " * Official Corvane server\n"
           " * Other network site\n"
           "\n\n"
           "Current settings:\n"
           " Install products from " +
           origin +
           "\n"
           " Install required system packages from " +
           origin + "\n" + targetLine +
           "\n"
           "N) Next page; P) Go back;  Q) Cancel installing\n"
           "S) Change source; T) Change target directory;\n"
           "Select an action and press ENTER [N]: ";
}

// The settings are whole lines, each with its own newline, since their number varies: one without
// a proxy, two or more with one.
std::string proxyPage(const std::string& settings) {
    return "\n\n\n\n\nProxy server settings\n" + rule +
           "\n\n"
           // Its first line is wider than the terminal: broken at a word, the rest of the
           // paragraph run on after it.
           "If you are behind a firewall and use an HTTP proxy, you should specify the\n"
           "proxy server below. If your proxy requires authentication, select \"Use\n"
           "authentication\" and specify the username and password\n\n"
           "Current settings:\n" +
           settings +
           "\n"
           "N) Next page; P) Go back;  Q) Cancel installing;\n"
           "S) Select proxy server; A) Use authentication;\n"
           "Select the required action [N]: ";
}

// Counts matches that do not overlap, as the search resumes behind the last one: "aa" is found
// twice in "aaaa". part must not be empty, or the search would stay at the same place for ever.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class SourceProxyPagesTest : public testutil::ConsoleTest {
protected:
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    const std::string target = "/root/corvane";
};

TEST_F(SourceProxyPagesTest, SourcePageShowsTheOriginOfEachKindOfSource) {
    struct Row {
        std::string source;
        std::string origin;
        bool targetShown;
    };
    // The target directory is shown for both kinds of network source and left out for a local
    // path, where the expected page has no such line.
    const std::vector<Row> rows = {
        {defaultUpdateServerUrl, "Corvane server", true},
        {"/srv/u/products.inf3", "Local media", false},
        {"http://mirror.example/corvane/", "Other network site", true},
        // Only the exact default text counts as the maker's server.
        {"http://updates.corvane.example/sub/", "Other network site", true},
    };
    for (const Row& row : rows) {
        std::unique_ptr<DlgSource> page = maker->createSource(SourceUrl(row.source), target);
        const testutil::PageOutcome o = runPage(*page, "\n");
        EXPECT_EQ(o.result, PageResult::next) << row.source;
        EXPECT_EQ(o.out, sourcePage(row.origin, row.targetShown ? "Store downloaded files in: /root/corvane\n" : ""))
            << row.source;
    }
}

TEST_F(SourceProxyPagesTest, SourcePageChoicesAndTheirResults) {
    testutil::TempDir dir;
    const std::string media = dir / "media";
    // The temporary stream is closed at the end of this statement, so the file is on disk before a
    // page looks for it.
    std::ofstream(media) << "<products/>\n";
    struct Row {
        const char* label;
        std::string input;
        int result;
        std::string source;
        std::string targetDir;
    };
    // In the row of unlisted answers 4, x, the empty line and 0 are used up without choosing a
    // source; 3 then asks for the address and N leaves the page. A missing local path is asked for
    // again, whereas a missing target directory is accepted as typed.
    const std::vector<Row> rows = {
        {"previous", "P\n", PageResult::previous, defaultUpdateServerUrl, target},
        {"quit", "q\n", PageResult::quit, defaultUpdateServerUrl, target},
        {"other server, empty answer", "S\n3\n\nN\n", PageResult::next, defaultUpdateServerUrl, target},
        {"other server", "S\n3\nhttp://mirror.example/c/\nN\n", PageResult::next, "http://mirror.example/c/", target},
        {"official server", "S\n2\nN\n", PageResult::next, defaultUpdateServerUrl, target},
        {"unlisted numbers and letters are refused", "S\n4\nx\n\n0\n3\nhttp://m.example/\nN\n", PageResult::next,
         "http://m.example/", target},
        {"local medium that does not exist, then one that does", "S\n1\n" + dir / "missing" + "\n" + media + "\nN\n",
         PageResult::next, media, target},
        {"local medium, empty answer takes the target directory", "S\n1\n\nN\n", PageResult::next, target, target},
        {"target need not exist", "T\n/var/tmp/not-there/x\nN\n", PageResult::next, defaultUpdateServerUrl,
         "/var/tmp/not-there/x"},
        {"target, empty answer keeps it", "T\n\nN\n", PageResult::next, defaultUpdateServerUrl, target},
    };
    for (const Row& row : rows) {
        std::unique_ptr<DlgSource> page = maker->createSource(SourceUrl(defaultUpdateServerUrl), target);
        const testutil::PageOutcome o = runPage(*page, row.input);
        EXPECT_EQ(o.error, "") << row.label;
        EXPECT_EQ(o.result, row.result) << row.label;
        // The expected text passes through SourceUrl as well, so whatever its constructor does to
        // the text counts on both sides alike.
        EXPECT_EQ(static_cast<const std::string&>(page->source), SourceUrl(row.source)) << row.label;
        EXPECT_EQ(page->targetDir, row.targetDir) << row.label;
    }
}

TEST_F(SourceProxyPagesTest, SourceNumberIsReadAgainWithoutRepeatingTheOffer) {
    std::unique_ptr<DlgSource> page = maker->createSource(SourceUrl(defaultUpdateServerUrl), target);
    // The 4 is refused and the 2 is read straight away, with no empty line between them to answer
    // a wait for Enter.
    const testutil::PageOutcome o = runPage(*page, "S\n4\n2\nN\n");
    EXPECT_EQ(o.result, PageResult::next);
    const std::string offer =
        "\nSpecify the location of product distribution packages:\n"
        "(1) Local medium, (2) Official Corvane update server, (3) Another server: ";
    EXPECT_EQ(count(o.out, offer), 1u) << o.out;
    EXPECT_NE(o.out.find(offer + listedOnly + "\n"), std::string::npos) << o.out;
}

TEST_F(SourceProxyPagesTest, LocalMediumOffersTheTargetAndRefusesMissingPaths) {
    testutil::TempDir dir;
    std::unique_ptr<DlgSource> page = maker->createSource(SourceUrl(defaultUpdateServerUrl), dir.path());
    const testutil::PageOutcome o = runPage(*page, "S\n1\n" + dir / "none.inf3" + "\n\nN\n");
    // The question alone takes 61 columns, so with its brackets a path of twenty characters
    // already passes 80.
    EXPECT_EQ(o.result, PageResult::next);
    // With the directory it is wider than the terminal: the default goes to a line of its own.
    const std::string prompt = "Enter the absolute path to the .inf3 file or to its directory\n[" + dir.path() + "]: ";
    // Once for the missing file and once for the empty answer, which takes the directory offered.
    EXPECT_EQ(count(o.out, prompt), 2u) << o.out;
    EXPECT_NE(o.out.find(prompt + "The file or directory you specified does not exist.\n" + prompt), std::string::npos)
        << o.out;
    EXPECT_EQ(static_cast<const std::string&>(page->source), SourceUrl(dir.path()));
}

TEST_F(SourceProxyPagesTest, SourcePageUnlistedLetterWaitsForEnter) {
    std::unique_ptr<DlgSource> page = maker->createSource(SourceUrl(defaultUpdateServerUrl), target);
    // Here the empty line is needed: a letter refused by the menu waits for Enter and then prints
    // the whole page again, unlike a refused source number.
    const testutil::PageOutcome o = runPage(*page, "Z\n\nN\n");
    EXPECT_EQ(o.result, PageResult::next);
    const std::string shown = sourcePage("Corvane server", "Store downloaded files in: /root/corvane\n");
    EXPECT_EQ(o.out, shown + "\n\n" + listedOnly + "\n(press Enter to continue) " + shown);
}

TEST_F(SourceProxyPagesTest, EndOfInputOnEitherPageIsTheLostUser) {
    std::unique_ptr<DlgSource> source = maker->createSource(SourceUrl(defaultUpdateServerUrl), target);
    // The input ends at the question for the source number, after the menu choice was taken.
    EXPECT_NE(runPage(*source, "S\n").error.find("Ctrl + D"), std::string::npos);
    std::unique_ptr<DlgProxy> proxy = maker->createProxy(Downloader::Proxy());
    // Here it ends later, after the user name, where the password is due.
    EXPECT_NE(runPage(*proxy, "A\nuser\n").error.find("Ctrl + D"), std::string::npos);
}

TEST_F(SourceProxyPagesTest, ProxyPageShowsItsSettings) {
    struct Row {
        Downloader::Proxy proxy;
        std::string settings;
    };
    // An empty host decides alone, whatever the port and user say. The password is not printed in
    // any row. In the last row the text before the address takes 23 columns and the address with
    // its port 63, which with the blank makes 87, so the address moves to a row of its own.
    const std::vector<Row> rows = {
        {{"", 0, "", ""}, " Do not use proxy.\n"},
        // No host: the credentials are not shown.
        {{"", 8080, "bob", "pw"}, " Do not use proxy.\n"},
        {{"192.0.2.1", 3128, "", ""}, " Use proxy at host:port 192.0.2.1:3128\n Do not use authentication.\n"},
        {{"proxy.example", 8080, "bob", "pw"},
         " Use proxy at host:port proxy.example:8080\n Authenticate at proxy as user bob\n"},
        // A host line wider than the terminal is broken on its own rows: the line after it keeps
        // its own.
        {{"proxy-gateway-01.datacenter-frankfurt.internal.example.com", 3128, "", ""},
         " Use proxy at host:port\n proxy-gateway-01.datacenter-frankfurt.internal.example.com:3128\n"
         " Do not use authentication.\n"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<DlgProxy> page = maker->createProxy(row.proxy);
        const testutil::PageOutcome o = runPage(*page, "\n");
        EXPECT_EQ(o.result, PageResult::next) << row.settings;
        EXPECT_EQ(o.out, proxyPage(row.settings));
    }
}

TEST_F(SourceProxyPagesTest, ProxyPageChoicesAndTheirResults) {
    struct Row {
        const char* label;
        Downloader::Proxy before;
        std::string input;
        int result;
        Downloader::Proxy after;
        // Shows how far the page read: after quitting, the following line must still be unread.
        std::string restOfInput;
    };
    // The port rows fix the accepted range at 1 to 65535: 0, 65536, -1, abc and 8081x are each
    // followed by another question until 65535 is taken. In the row that keeps bob, the first
    // empty line keeps the user, the second is refused as a password, and the new one is then
    // typed twice. Removing the proxy clears the host alone; port, user and password stay.
    const std::vector<Row> rows = {
        {"address and default port", {}, "S\n192.0.2.1\n\nN\n", PageResult::next, {"192.0.2.1", 3128, "", ""}, ""},
        {"the port default is 3128 whatever the current port",
         {"old.example", 8080, "", ""},
         "S\nnew.example\n\nN\n",
         PageResult::next,
         {"new.example", 3128, "", ""},
         ""},
        {"typed port", {}, "S\nproxy.example\n8081\nN\n", PageResult::next, {"proxy.example", 8081, "", ""}, ""},
        {"ports the option reader refuses asked again",
         {},
         "S\nproxy.example\nabc\n0\n65536\n-1\n8081x\n65535\nN\n",
         PageResult::next,
         {"proxy.example", 65535, "", ""},
         ""},
        {"bad host asked again", {}, "S\nnodots\n192.0.2.7\n\nN\n", PageResult::next, {"192.0.2.7", 3128, "", ""}, ""},
        // The next line is the page's choice, not a port.
        {"empty host removes the proxy, no port asked",
         {"old.example", 8080, "bob", "pw"},
         "S\n\nN\n",
         PageResult::next,
         {"", 8080, "bob", "pw"},
         ""},
        {"user and password typed twice", {}, "A\nbob\nsecret\nsecret\nN\n", PageResult::next, {"", 0, "bob", "secret"}, ""},
        {"empty user answer keeps the user, a new password is required",
         {"p.example", 3128, "bob", "old"},
         "A\n\n\nnew\nnew\nN\n",
         PageResult::next,
         {"p.example", 3128, "bob", "new"},
         ""},
        {"no user: no password asked", {}, "A\n\nP\n", PageResult::previous, {}, ""},
        {"quit", {}, "Q\nleft\n", PageResult::quit, {}, "left\n"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<DlgProxy> page = maker->createProxy(row.before);
        // Keeps this value if run throws, so the comparison with the expected result fails as
        // well.
        int result = 0;
        std::string rest;
        {
            testutil::ScriptedConsole console(row.input);
            try {
                result = page->run();
            } catch (const error& e) {
                // Records the failure without leaving the test, so the remaining rows still run.
                ADD_FAILURE() << row.label << ": " << e.text();
            }
            // Has to be read while the console still exists, and stands after the try block so
            // that it is also read when run has thrown.
            rest = console.rest();
        }
        EXPECT_EQ(result, row.result) << row.label;
        EXPECT_EQ(page->host, row.after.host) << row.label;
        EXPECT_EQ(page->port, row.after.port) << row.label;
        EXPECT_EQ(page->user, row.after.user) << row.label;
        EXPECT_EQ(page->password, row.after.password) << row.label;
        EXPECT_EQ(rest, row.restOfInput) << row.label;
    }
}

TEST_F(SourceProxyPagesTest, RemovingTheProxyShowsNoProxyAndAsksNoPort) {
    std::unique_ptr<DlgProxy> page = maker->createProxy({"192.0.2.1", 3128, "", ""});
    // The empty line answers the host question, and N must then reach the menu; a port question
    // would swallow it.
    const testutil::PageOutcome o = runPage(*page, "S\n\nN\n");
    EXPECT_EQ(o.result, PageResult::next);
    EXPECT_EQ(o.out.find("Enter the port of the proxy server"), std::string::npos) << o.out;
    const std::string removed = proxyPage(" Do not use proxy.\n");
    // An assertion that ends the test, because with a shorter output the unsigned subtraction
    // below would wrap and substr would throw.
    ASSERT_GE(o.out.size(), removed.size());
    EXPECT_EQ(o.out.substr(o.out.size() - removed.size()), removed);
}

TEST_F(SourceProxyPagesTest, AfterANewServerThePageShowsItWithThePortDefault) {
    std::unique_ptr<DlgProxy> page = maker->createProxy({});
    const testutil::PageOutcome o = runPage(*page, "S\n192.0.2.1\n\nN\n");
    EXPECT_NE(o.out.find("Enter the port of the proxy server [3128]: "), std::string::npos) << o.out;
    const std::string now = proxyPage(" Use proxy at host:port 192.0.2.1:3128\n Do not use authentication.\n");
    // The end of the output is the page as printed after the change; the page shown first, without
    // a proxy, comes earlier.
    EXPECT_EQ(o.out.substr(o.out.size() - now.size()), now);
}

// A refused port is answered with the page's own words, which name the value and the ports
// there are but no option (the user typed none), and the question comes again.
TEST_F(SourceProxyPagesTest, ARefusedPortNamesTheValueAndAsksAgain) {
    std::unique_ptr<DlgProxy> page = maker->createProxy({});
    const testutil::PageOutcome o = runPage(*page, "S\n192.0.2.1\n99999\n\nN\n");
    // One unbroken string, to prove that nothing comes between the refusal and the repeated
    // question. Typed answers are not part of the captured output, so the refusal follows the
    // prompt directly.
    EXPECT_NE(o.out.find("Enter the port of the proxy server [3128]: "
                         "'99999' is not a port number. Please specify a port number from 1 to 65535.\n"
                         "Enter the port of the proxy server [3128]: "),
              std::string::npos)
        << o.out;
    EXPECT_EQ(o.out.find("--proxy-port"), std::string::npos) << o.out;
    // Comes from the empty line after the refused 99999, which takes the default.
    EXPECT_EQ(page->port, 3128);
}

}  // namespace sourceproxypagestest
