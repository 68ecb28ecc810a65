// The package databases' answers as their queries write them: dpkg-query's abbreviated state and
// rpm's installed list, each line read for what it says and nothing else. The lines are as the
// real tools write them (dpkg-query -W -f='${db:Status-Abbrev}${binary:Package} ${Version}\n',
// rpm -q --qf 'ii %{NAME} %{EPOCHNUM}:%{VERSION}-%{RELEASE}\n').
#include "installers/PackageDatabaseAnswers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace packagedatabaseanswerstest {

using Database = PackageDatabaseAnswers::Database;

std::string shown(const PackageDatabaseAnswers::Packages& packages) {
    std::string out;
    for (const auto& p : packages)
        out += p.first + " " + p.second.version + " " + p.second.state + (p.second.reinstall ? " R" : "") + "\n";
    return out;
}

TEST(PackageDatabaseAnswers, EachLineSaysWhatTheQueryWroteAndNothingElse) {
    struct Case {
        const char* title;
        Database database;
        std::string output;
        std::string read;
    };
    const std::vector<Case> cases = {
        {"installed, held, half installed and to be reinstalled", Database::dpkg,
         "ii vantrell-fixture-core 10.1-1\nhi vantrell-fixture-web 10.1-1\niHRvantrell-fixture-step 1.0.0-1\n",
         "vantrell-fixture-core 10.1-1 i\nvantrell-fixture-step 1.0.0-1 H R\nvantrell-fixture-web 10.1-1 i\n"},
        {"every state letter", Database::dpkg,
         "un a 1\nrc b 1\niH c 1\niU d 1\niF e 1\niW f 1\nit g 1\npi h 1\n",
         "a 1 n\nb 1 c\nc 1 H\nd 1 U\ne 1 F\nf 1 W\ng 1 t\nh 1 i\n"},
        // A name dpkg knows without a version (purged, selected only) has nothing to compare.
        {"not installed, no version", Database::dpkg, "un vantrell-fixture-gone \npn other \n", ""},
        {"an architecture qualifier and an epoch", Database::dpkg, "ii libc6:amd64 0:2.36-9\nii tool:i386 1:2.0-1\n",
         "libc6 2.36-9 i\ntool 1:2.0-1 i\n"},
        {"several versions of one name", Database::dpkg, "ii multi:amd64 1.0-1\nii multi:i386 1.1-1\n",
         "multi 1.0-1 i\nmulti 1.1-1 i\n"},
        {"no final line feed", Database::dpkg, "ii last 3.0-1", "last 3.0-1 i\n"},
        {"lines of another shape", Database::dpkg,
         "dpkg-query: no packages found matching x\nxx y 1\niZ z 1\nii\nii  1.0\nii w\nii v 1 2\n\n", ""},
        // Nothing left of the name without its architecture, nor of the version without its
        // zero epoch.
        {"an architecture alone, a zero epoch alone", Database::dpkg, "ii :amd64 1.0\nii a 0:\n", ""},
        {"rpm's zero epoch alone", Database::rpm, "ii a 0:\n", ""},
        {"rpm's list", Database::rpm, "ii vntest-core 0:1.0-1\nii vntest-epoch 2:3.1-4\n",
         "vntest-core 1.0-1 i\nvntest-epoch 2:3.1-4 i\n"},
        // rpm's word for a name it does not know is no package "kage" at a version of that name.
        {"rpm's names it knows not", Database::rpm,
         "package vntest-missing is not installed\npackage kage is not installed\nii vntest-core 0:1.0-1\n",
         "vntest-core 1.0-1 i\n"},
        {"rpm has no states", Database::rpm, "iHRvntest-x 1.0-1\nhi vntest-y 1.0-1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(shown(PackageDatabaseAnswers::read(c.output, c.database)), c.read);
    }
    // A line as long as a description can make a version.
    const std::string longVersion(70000, '9');
    EXPECT_EQ(shown(PackageDatabaseAnswers::read("ii long " + longVersion + "\n", Database::dpkg)),
              "long " + longVersion + " i\n");
}

}  // namespace packagedatabaseanswerstest
