// The releases page on small catalogues read by the real catalogue reader from a local
// directory, with installed states from a dpkg-query over a status file of the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/BuildManager.h"
#include "settings/noClearScreen.h"
#include "support/InstalledDebs.h"
#include "wizard/DlgReleases.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/TextDlgMaker.h"
#include "wizard/TextDlgReleases.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace releasespagesandboxtest {

using testutil::runPage;

const std::string rule(79, '=');
const std::string bottom =
    "N) Go to the next page; P) Go to the previous page; Q) Cancel installing\n"
    "To select a version, type the respective number;\n"
    "Select an action [N]: ";
const std::string pressEnter = "\n(press Enter to continue) ";

// `lines` has to begin with a newline and end with one: the newline added before `bottom` then
// leaves one blank line between the last item and the prompt.
std::string releasesPage(const std::string& lines) {
    return "\n\n\n\n\nProduct versions\n" + rule + "\n\nThe following product versions are available:\n" + lines +
           "\n" + bottom;
}

// The page as the host with Alpha 2.0 installed first sees it.
const std::string alphaInstalledLines =
    "\n1. [*] Alpha\n"
    "  2. ( ) A1\n"
    "  3. (*) A2 (currently installed)\n"
    "\n4. [ ] Beta\n"
    "\n5. [ ] Gamma\n";

// Counts matches that do not overlap, as the search resumes behind each match. `part` must not be
// empty: the position would then never advance and the loop would not end.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Cuts from the last heading to the end of the output, so pages drawn before earlier answers are
// left out. Without a heading the result is empty, which fails the comparison with a page.
std::string lastPage(const std::string& out) {
    const size_t at = out.rfind("\n\n\n\n\nProduct versions\n");
    return at == std::string::npos ? std::string() : out.substr(at);
}

// Ties a page to the catalogue it changes. Tests call open(), run the page on scripted input, then
// read the selection back from the catalogue, which outlives the run. The page is made from plain
// pointers to the catalogue and the repository, so it has to go before either of them.
class ReleasesPageTest : public testutil::InstalledCatalogueTest {
protected:
    void SetUp() override {
        InstalledCatalogueTest::SetUp();
        noClearScreen = true;
    }
    void TearDown() override {
        // The flag is global and would otherwise stay set for tests that run later in the same
        // program.
        noClearScreen = false;
        page.reset();
        catalogue.reset();
        InstalledCatalogueTest::TearDown();
    }

    // Starts over with a new catalogue and page, so rows of one test can call it repeatedly
    // without inheriting a selection. `installed` holds package names with their Debian versions.
    void open(const std::vector<std::pair<std::string, std::string>>& installed,
              const std::string& dir = VN_FIXTURES_DIR "/wizard/releases") {
        // Assigning the new catalogue destroys the old one, to which the old page was given a
        // pointer.
        page.reset();
        catalogue = checked(installed, dir);
        page = maker->createReleases(catalogue.get(), &debs->repo);
    }

    std::vector<std::string> selected() const { return catalogue->getSelectedReleaseIds(); }

    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    std::unique_ptr<BuildManager> catalogue;
    std::unique_ptr<DlgReleases> page;
};

// Package version 2.0-1, with its Debian revision, makes release a-2.0 the installed one.
const std::vector<std::pair<std::string, std::string>> alphaInstalled = {{"vnrel-a", "2.0-1"}};

TEST_F(ReleasesPageTest, InstalledProductStartsExpandedWithItsReleaseSelected) {
    open(alphaInstalled);
    // Read before the page runs: the selection must already be there after opening, without any
    // answer.
    EXPECT_EQ(selected(), std::vector<std::string>{"a-2.0"});
    const testutil::PageOutcome o = runPage(*page, "Q\n");
    EXPECT_EQ(o.result, PageResult::quit);
    // The CentOS-only release of Alpha is not listed.
    EXPECT_EQ(o.out, releasesPage(alphaInstalledLines));
}

TEST_F(ReleasesPageTest, HostWithoutProductsStartsFoldedAndUnselected) {
    open({});
    EXPECT_TRUE(selected().empty());
    const testutil::PageOutcome o = runPage(*page, "P\n");
    EXPECT_EQ(o.result, PageResult::previous);
    EXPECT_EQ(o.out, releasesPage("\n1. [ ] Alpha\n\n2. [ ] Beta\n\n3. [ ] Gamma\n"));
}

TEST_F(ReleasesPageTest, NumbersActOnTheLinesAsShown) {
    struct Row {
        const char* label;
        std::string input;
        std::vector<std::string> selected;
        std::string lastLines;
    };
    // All rows start from the five lines of alphaInstalledLines, and each number refers to the
    // page as last drawn. In the last row, "1" folds Alpha, its two release lines vanish and Gamma
    // moves from 5 to 3, so "3" expands Gamma and selects C1.
    const std::vector<Row> rows = {
        {"expanding Beta selects its first release",
         "4\nQ\n",
         {"a-2.0", "b-1.0"},
         "\n1. [*] Alpha\n  2. ( ) A1\n  3. (*) A2 (currently installed)\n\n4. [*] Beta\n  5. (*) B1\n  6. ( ) B2\n"
         "\n7. [ ] Gamma\n"},
        {"folding Alpha clears its selection and renumbers Beta",
         "1\nQ\n",
         {},
         "\n1. [ ] Alpha\n\n2. [ ] Beta\n\n3. [ ] Gamma\n"},
        {"a release line selects that release only",
         "2\nQ\n",
         {"a-3.0"},
         "\n1. [*] Alpha\n  2. (*) A1\n  3. ( ) A2 (currently installed)\n\n4. [ ] Beta\n\n5. [ ] Gamma\n"},
        {"expanding Alpha again prefers the installed release",
         "2\n1\n1\nQ\n",
         {"a-2.0"},
         alphaInstalledLines},
        {"numbers under a folded header are not counted",
         "1\n3\nQ\n",
         {"c-1.0"},
         "\n1. [ ] Alpha\n\n2. [ ] Beta\n\n3. [*] Gamma\n  4. (*) C1\n"},
    };
    for (const Row& row : rows) {
        open(alphaInstalled);
        const testutil::PageOutcome o = runPage(*page, row.input);
        EXPECT_EQ(o.result, PageResult::quit) << row.label << o.error;
        // Quitting does not undo the selection, so it can still be compared after the final Q.
        EXPECT_EQ(selected(), row.selected) << row.label;
        EXPECT_EQ(lastPage(o.out), "\n\n\n\n\nProduct versions\n" + rule +
                                       "\n\nThe following product versions are available:\n" + row.lastLines + "\n" +
                                       bottom)
            << row.label;
    }
}

TEST_F(ReleasesPageTest, ANumberWithoutALineWaitsForEnter) {
    for (const std::string number : {"9", "0", "-1", "6"}) {
        open(alphaInstalled);
        // The empty line answers the request to press Enter; Q then goes to the page drawn again.
        const testutil::PageOutcome o = runPage(*page, number + "\n\nQ\n");
        EXPECT_EQ(o.result, PageResult::quit) << number;
        EXPECT_EQ(o.out, releasesPage(alphaInstalledLines) + "\n\nThere is no item with the number you typed." +
                             pressEnter + releasesPage(alphaInstalledLines))
            << number;
        EXPECT_EQ(selected(), std::vector<std::string>{"a-2.0"}) << number;
    }
}

TEST_F(ReleasesPageTest, NextWithNothingSelectedShowsTheMessageAndThePageAgain) {
    open(alphaInstalled);
    // Folding Alpha with "1" clears the only selection, so N has nothing to go on with.
    const testutil::PageOutcome o = runPage(*page, "1\nN\n\nQ\n");
    EXPECT_EQ(o.result, PageResult::quit);
    EXPECT_NE(o.out.find("No product version was selected for installation." + pressEnter), std::string::npos) << o.out;
    // Drawn on opening, after folding and after the message.
    EXPECT_EQ(count(o.out, "\nProduct versions\n"), 3u);
}

TEST_F(ReleasesPageTest, NextWithACompatibleSelectionContinues) {
    open(alphaInstalled);
    // "4" expands Beta and selects B1; the empty line then takes the default action, N.
    const testutil::PageOutcome o = runPage(*page, "4\n\n");
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.result, PageResult::next);
    EXPECT_EQ(selected(), (std::vector<std::string>{"a-2.0", "b-1.0"}));
}

TEST_F(ReleasesPageTest, IncompatibleReleasesShowTheCheckersMessageAndThePageAgain) {
    open(alphaInstalled);
    // An installed release is never checked against the others: Alpha's newer one is chosen.
    const testutil::PageOutcome o = runPage(*page, "2\n5\nN\n\nQ\n");
    EXPECT_EQ(o.result, PageResult::quit) << o.error;
    // This text first appears once "5" has expanded Gamma, and it ends with the prompt that N
    // answers. What follows it in the output is therefore the reply to N.
    const std::string withGamma = "  6. (*) C1\n\n" + bottom;
    const size_t shown = o.out.find(withGamma);
    // Must stop the test here: an offset computed from npos would wrap around and compare an
    // unrelated place.
    ASSERT_NE(shown, std::string::npos) << o.out;
    const std::string message = "\n\nThe products 'Gamma' and 'Alpha' cannot be installed on the same server.\n" + pressEnter;
    EXPECT_EQ(o.out.substr(shown + withGamma.size(), message.size()), message);
    // Drawn on opening, after "2", after "5" and after the message.
    EXPECT_EQ(count(o.out, "\nProduct versions\n"), 4u);
    EXPECT_EQ(selected(), (std::vector<std::string>{"a-3.0", "c-1.0"}));
}

TEST_F(ReleasesPageTest, WarningsAskToContinue) {
    struct Row {
        const char* label;
        std::string answer;
        int result;
    };
    // "No" leads back to the page, which needs a Q to end; "yes" leaves the page at once, so its
    // script stops there.
    for (const Row& row : std::vector<Row>{{"no", "N\nQ\n", PageResult::quit}, {"yes", "Y\n", PageResult::next}}) {
        open(alphaInstalled);
        // Beta 2.0 prefers another Alpha than the chosen 3.0.
        const testutil::PageOutcome o = runPage(*page, "2\n4\n6\nN\n" + row.answer);
        EXPECT_EQ(o.result, row.result) << row.label << o.error;
        const std::string question =
            "\n\nB2 works better with Alpha 9.9, but A1 was selected\n\nDo you want to continue?\n\n"
            "Y) Yes;  N) No\nType Y for yes, or N for No: ";
        EXPECT_EQ(count(o.out, question), 1u) << row.label << o.out;
        // The answer decides only where the wizard goes; both leave the selection as it was.
        EXPECT_EQ(selected(), (std::vector<std::string>{"a-3.0", "b-2.0"})) << row.label;
    }
}

TEST_F(ReleasesPageTest, EmptyCatalogueNamesTheSystemAndOffersNothing) {
    open({}, VN_FIXTURES_DIR "/wizard/releases-none");
    const testutil::PageOutcome o = runPage(*page, "N\n\nQ\n");
    EXPECT_EQ(o.result, PageResult::quit);
    const std::string shown = "\n\n\n\n\nProduct versions\n" + rule +
                              "\n\nInstallation will not continue because your operating system\n"
                              "\"Debian Linux 12 x86_64\" is not supported.\n\n"
                              "Refer to http://www.corvane.example/products/requirements/ for\n"
                              "the complete list of supported operating systems.\n\n\n\n" +
                              bottom;
    // The prompt still takes N without any products, and the refusal is the same as for an empty
    // selection, followed by the same page.
    EXPECT_EQ(o.out, shown + "\n\nNo product version was selected for installation." + pressEnter + shown);
}

TEST_F(ReleasesPageTest, EndOfInputIsTheLostUser) {
    open(alphaInstalled);
    // The script ends after "4", so the redrawn page finds no answer and raises an error, whose
    // text runPage hands back.
    EXPECT_NE(runPage(*page, "4\n").error.find("Ctrl + D"), std::string::npos);
}

}  // namespace releasespagesandboxtest
