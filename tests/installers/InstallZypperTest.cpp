// The zypper installer's reading of zypper's install summary and its command words, over
// canned documents taken from real zypper runs (trimmed, with the odd cases added).
#include "installers/InstallZypper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error.h"
#include "common/tinybind.h"
#include "components/ComponentManager.h"
#include "packages/Package.h"
#include "packages/Repository.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"

namespace {

using Strings = std::vector<std::string>;

class ListedInstaller : public InstallZypper {
public:
    using InstallZypper::InstallZypper;
    void setList(const cpkgs_t& list) { resolvedPackages = list; }
};

class InstallZypperTest : public testutil::EnglishTest {
protected:
    Strings printed() const {
        Strings out;
        for (const Package* p : installer.getInstallList())
            out.push_back(p->toString() + " " + static_cast<char>(p->getType()));
        return out;
    }

    Repository repo;
    ComponentManager manager;
    ListedInstaller installer{&repo, &manager, nullptr};
    Package alpha{"vntest-alpha", "1.0-1"};
};

TEST_F(InstallZypperTest, ReadsTheSummaryListsIntoTheInstallList) {
    installer.setList({&alpha});
    testutil::LogCapture log;
    tinybind::Document document(VN_FIXTURES_DIR "/installers/zypper/summary.xml");
    const tinybind::Element summary(document.rootElement("stream")->FirstChildElement("install-summary"));
    // Read in the installer's order; the lists it lacks ("to-downgrade", ...) add nothing.
    for (const char* list : {"to-install", "to-downgrade"}) installer.readSolvables(summary, list, 0);
    installer.readSolvables(summary, "to-remove", 1);
    for (const char* list : {"to-upgrade", "to-reinstall"}) installer.readSolvables(summary, list, 0);

    // The pattern and the patch are no packages; the requested alpha and the second lib are
    // there already; a solvable without edition is skipped; each removal counts.
    EXPECT_EQ(printed(), (Strings{"vntest-alpha-1.0-1 n", "vntest-lib-1:2.3-4 u",
                                  "dummy_obsoleter_vntest-old-0.0 d", "dummy_obsoleter_vntest-old-0.0 d",
                                  "vntest-up-2.0-1 u", "vntest-again-0:1.0 u"}));
    const Package* lib = installer.getInstallList()[1];
    EXPECT_EQ(lib->getVersion()->toString(), "1:2.3-4");
    const std::string text = log.text();
    for (const char* line : {"  add to install list vntest-lib-1:2.3-4\n", "  skip solvable vntest-noedition without edition\n",
                             "  add to remove list dummy_obsoleter_vntest-old-0.0\n", "  add to install list vntest-up-2.0-1\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(InstallZypperTest, AnotherModeIsAnInternalError) {
    tinybind::Document document(VN_FIXTURES_DIR "/installers/zypper/summary.xml");
    const tinybind::Element summary(document.rootElement("stream")->FirstChildElement("install-summary"));
    const error e = testutil::raisedError([&] { installer.readSolvables(summary, "to-install", 2); });
    EXPECT_EQ(testutil::codesOf(e), "(3,1,1,3)");
    EXPECT_NE(e.text().find("InstallZypper, line 185."), std::string::npos) << e.text();
    EXPECT_TRUE(installer.getInstallList().empty());
}

TEST_F(InstallZypperTest, PackageWordsAreQuotedAndRemoversNameWhatTheyObsolete) {
    Package odd("x;touch /tmp/pwned", "1.0");
    const cpkgs_t list = {&alpha, repo.addRemoverFor("vntest-old"), &odd, repo.addRemoverFor("it's")};
    EXPECT_EQ(installer.packageArguments(list, false), "vntest-alpha -vntest-old 'x;touch /tmp/pwned' '-it'\\''s' ");
    EXPECT_EQ(installer.packageArguments({}, false), "");
}

}  // namespace
