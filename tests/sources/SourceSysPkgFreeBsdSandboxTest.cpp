// The installed packages of a FreeBSD host of ours: fake packages in /var/db/pkg, listed by the
// pkg_info stand-in as the real tool lists them (name-version, blanks, the comment).
#include "sources/SourceSysPkg.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/error.h"
#include "packages/Package.h"
#include "packages/PkgPackage.h"
#include "packages/Repository.h"
#include "packages/Version.h"
#include "sources/PooledPackages.h"
#include "support/EnglishTest.h"
#include "support/FreeBsdHost.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

typedef std::vector<std::string> Texts;

class SourceSysPkgOnFreeBsd : public testutil::EnglishTest {
protected:
    // "name version-text" of this source's packages (all of type 's'), in pool order.
    Texts pooled(const Source& source) {
        Texts out;
        for (Package* p : testutil::packagesOf(repo, &source)) {
            EXPECT_EQ(p->getType(), 's') << p->getName();
            EXPECT_EQ(dynamic_cast<PkgPackage*>(p), nullptr) << "installed packages are plain packages";
            out.push_back(std::string(p->getName()) + " " + p->getVersion()->toString());
        }
        return out;
    }
    // The pool frees nothing: every package the source made is freed by the owner.
    void adopt() {
        for (Package* p : repo.pkgList) kept.insert(p);
        for (Package* p : repo.removedPackages) kept.insert(p);
        owner.packages.assign(kept.begin(), kept.end());
    }

    testutil::FreeBsdHost host;
    std::set<Package*> kept;
    testutil::PackageOwner owner;
    Repository repo;
};

TEST_F(SourceSysPkgOnFreeBsd, ListedNamesAreSplitIntoNameAndVersion) {
    struct Row {
        const char* listed;
        const char* pooled;
    };
    const Row rows[] = {
        {"apache-2.2.17_1", "apache 2.2.17-1"},
        {"bash-4.1.9", "bash 4.1.9-0"},
        // Everything before the last '-' is the name.
        {"p5-Foo-Bar-1.02,1", "p5-Foo-Bar 1:1.02-0"},
        // The epoch is looked for after the revision's '_'.
        {"perl-5.10.1_2,3", "perl 3:5.10.1-2"},
        // No '-': an empty name, the whole text the version.
        {"noversion", " noversion-0"},
    };
    for (const Row& r : rows) host.installPackage(r.listed, std::string("comment of ") + r.listed);
    SourceSysPkg source(&repo);
    testutil::LogCapture log(3);
    source.getBrief();
    adopt();
    // pkg_info lists in name order.
    EXPECT_EQ(pooled(source), (Texts{"apache 2.2.17-1", "bash 4.1.9-0", " noversion-0", "p5-Foo-Bar 1:1.02-0",
                                     "perl 3:5.10.1-2"}));
    for (const Package* p : testutil::packagesOf(repo, &source))
        EXPECT_EQ(p->getVersion()->toString().find('\n'), std::string::npos);
}

TEST_F(SourceSysPkgOnFreeBsd, BriefReadThenRefreshFollowsTheHost) {
    for (const char* p : {"apache-2.2.17_1", "bash-4.1.9", "perl-5.10.1_2,3"}) host.installPackage(p);
    SourceSysPkg source(&repo);
    {
        testutil::LogCapture log(0);
        source.getBrief();
        EXPECT_EQ(log.text(), "Checking for installed packages... \n");
    }
    EXPECT_EQ(pooled(source), (Texts{"apache 2.2.17-1", "bash 4.1.9-0", "perl 3:5.10.1-2"}));

    host.installPackage("zsh-4.3.10_1");
    host.removePackage("bash-4.1.9");
    host.clearCommands();
    testutil::LogCapture log(0);
    source.refresh();
    adopt();
    EXPECT_EQ(pooled(source), (Texts{"apache 2.2.17-1", "perl 3:5.10.1-2", "zsh 4.3.10-1"}));
    EXPECT_EQ(log.text(), "") << "a refresh is no progress step";
    EXPECT_EQ(host.commands().size(), 1u);
}

// A comment longer than the line buffer is one line still: its tail is no package.
TEST_F(SourceSysPkgOnFreeBsd, ALongCommentAddsNoPackage) {
    host.installPackage("apache-2.2.17_1");
    host.installPackage("bash-4.1.9");
    testutil::ScopedEnv longComment("VN_PKG_INFO_LONG", "1");
    SourceSysPkg source(&repo);
    source.getBrief();
    adopt();
    EXPECT_EQ(pooled(source), (Texts{"apache 2.2.17-1", "bash 4.1.9-0"}));
}

// A failing or missing pkg_info is no empty host: the read fails, and what was listed stays.
TEST_F(SourceSysPkgOnFreeBsd, AFailingOrMissingToolRaises) {
    host.installPackage("apache-2.2.17_1");
    host.installPackage("bash-4.1.9");
    struct Row {
        const char* label;
        const char* status;  // VN_PKG_INFO_STATUS
        bool dropStandIns;
        Texts packages;
    };
    const Row rows[] = {
        {"exit status 1 after the listing", "1", false, {"apache 2.2.17-1", "bash 4.1.9-0"}},
        {"no pkg_info on PATH", "0", true, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        testutil::ScopedEnv status("VN_PKG_INFO_STATUS", r.status);
        std::unique_ptr<testutil::ScopedEnv> path;
        if (r.dropStandIns) path.reset(new testutil::ScopedEnv("PATH", "/usr/bin:/bin"));
        SourceSysPkg source(&repo);
        testutil::LogCapture log(3);
        const error e = testutil::raisedError([&] { source.getBrief(); });
        adopt();
        EXPECT_EQ(testutil::codesOf(e), "(4,1,1,2)");
        // The catalogue text is the newest line, printed first.
        EXPECT_EQ(e.text(), "Unable to retrieve the information about the packages installed in the system:\n"
                            "Failed to execute the pkg_info utility.\n"
                            "Command pkg_info exited with non-zero status (" +
                                std::string(r.dropStandIns ? "127" : "1") + ").\n");
        EXPECT_EQ(pooled(source), r.packages);
    }
}

}  // namespace
