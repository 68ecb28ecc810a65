// Whether a package step did its work, without a package tool: the database's answers as its
// queries write them (dpkg's abbreviated states, rpm's installed list) and whether they are
// complete. Only a package installed in full at the version asked or a later one counts; what
// the database could not tell is never success.
#include "installers/PackageStepVerdict.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/TestUtil.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace packagestepverdicttest {

using Database = PackageDatabaseAnswers::Database;

const char* shown(PackageStepOutcome o) {
    switch (o) {
        case PackageStepOutcome::done: return "done";
        case PackageStepOutcome::notDone: return "not done";
        case PackageStepOutcome::cannotTell: return "cannot tell";
    }
    return "?";
}

struct Row {
    const char* title;
    // What the database holds, as its query writes it, and why its answers are incomplete
    // (empty: complete).
    std::string output;
    std::string failure;
    Database database;
    std::vector<PackageAsked> asked;
    PackageStepOutcome expected;
    // The packages that fall short, each as "name version: held" (dpkg's status words of each
    // version held).
    std::vector<std::string> shortfalls;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.title; }

const std::vector<PackageAsked> slow = {{"vantrell-fixture-slow", "1.0-1"}};

std::vector<Row> rows() {
    const Database dpkg = Database::dpkg, rpm = Database::rpm;
    const PackageStepOutcome done = PackageStepOutcome::done, notDone = PackageStepOutcome::notDone,
                             cannotTell = PackageStepOutcome::cannotTell;
    const std::string held = "vantrell-fixture-slow 1.0-1: ";
    return {
        // dpkg, each state, selection and the error flag, at the version asked.
        {"installed", "ii vantrell-fixture-slow 1.0-1\n", "", dpkg, slow, done, {}},
        {"held", "hi vantrell-fixture-slow 1.0-1\n", "", dpkg, slow, done, {}},
        {"a later version", "ii vantrell-fixture-slow 1.1-1\n", "", dpkg, slow, done, {}},
        {"an older version", "ii vantrell-fixture-slow 0.9-1\n", "", dpkg, slow, notDone,
         {held + "0.9-1 install ok installed"}},
        {"half installed, to be reinstalled", "iHRvantrell-fixture-slow 1.0-1\n", "", dpkg, slow, notDone,
         {held + "1.0-1 install reinstreq half-installed"}},
        // A refused purge of the half-installed package leaves it so, selected for purge: apt
        // then finds it "already the newest version" and ends with 0.
        {"half installed, to be reinstalled, selected for purge", "pHRvantrell-fixture-slow 1.0-1\n", "", dpkg, slow,
         notDone, {held + "1.0-1 purge reinstreq half-installed"}},
        {"unpacked", "iU vantrell-fixture-slow 1.0-1\n", "", dpkg, slow, notDone,
         {held + "1.0-1 install ok unpacked"}},
        {"half configured", "iF vantrell-fixture-slow 1.0-1\n", "", dpkg, slow, notDone,
         {held + "1.0-1 install ok half-configured"}},
        {"awaiting triggers", "iW vantrell-fixture-slow 1.0-1\n", "", dpkg, slow, notDone,
         {held + "1.0-1 install ok triggers-awaited"}},
        {"installed, to be reinstalled", "iiRvantrell-fixture-slow 1.0-1\n", "", dpkg, slow, notDone,
         {held + "1.0-1 install reinstreq installed"}},
        {"installed, selected for removal", "ri vantrell-fixture-slow 1.0-1\n", "", dpkg, slow, notDone,
         {held + "1.0-1 deinstall ok installed"}},
        {"configuration files only", "rc vantrell-fixture-slow 1.0-1\n", "", dpkg, slow, notDone,
         {held + "1.0-1 deinstall ok config-files"}},
        {"not installed", "un vantrell-fixture-slow 1.0-1\n", "", dpkg, slow, notDone,
         {held + "1.0-1 unknown ok not-installed"}},
        // A wrapper that answered 0 and installed nothing: the database knows not the name.
        {"unknown to the database", "", "", dpkg, slow, notDone, {held}},
        // dpkg's versions: epochs and tildes.
        {"dpkg: an epoch makes it later", "ii core 1:0.5-1\n", "", dpkg, {{"core", "2.0-1"}}, done, {}},
        {"dpkg: the epoch asked is missing", "ii core 2.0-1\n", "", dpkg, {{"core", "1:1.0-1"}}, notDone,
         {"core 1:1.0-1: 2.0-1 install ok installed"}},
        {"dpkg: a zero epoch is no epoch", "ii core 2.0-1\n", "", dpkg, {{"core", "0:2.0-1"}}, done, {}},
        {"dpkg: a tilde version is before the final one", "ii core 2.0~rc1-1\n", "", dpkg, {{"core", "2.0-1"}},
         notDone, {"core 2.0-1: 2.0~rc1-1 install ok installed"}},
        // Architectures: dpkg qualifies a foreign one, and each of a package installed for several.
        {"an architecture written by dpkg", "ii libc6:amd64 2.36-9\n", "", dpkg, {{"libc6", "2.36-9"}}, done, {}},
        {"the architecture asked, installed", "ii multi:amd64 1.0-1\nii multi:i386 1.1-1\n", "", dpkg,
         {{"multi:i386", "1.1-1"}}, done, {}},
        {"the architecture asked, only another one installed", "ii multi:amd64 1.1-1\n", "", dpkg,
         {{"multi:i386", "1.1-1"}}, notDone, {"multi:i386 1.1-1: 1.1-1 install ok installed"}},
        {"the architecture asked, dpkg writes the name alone", "ii tool 2.0-1\n", "", dpkg, {{"tool:amd64", "2.0-1"}},
         done, {}},
        {"one architecture installed, the other half installed", "ii multi:amd64 1.0-1\niHRmulti:i386 1.0-1\n", "",
         dpkg, {{"multi:i386", "1.0-1"}}, notDone,
         {"multi:i386 1.0-1: 1.0-1 install ok installed, 1.0-1 install reinstreq half-installed"}},
        // rpm, compared as the host's rpm compares: epochs, tildes and carets.
        {"rpm: installed", "ii core 0:2.0-1\n", "", rpm, {{"core", "2.0-1"}}, done, {}},
        {"rpm: an epoch makes it later", "ii core 1:1.0-1\n", "", rpm, {{"core", "2.0-1"}}, done, {}},
        {"rpm: older", "ii core 0:1.9-1\n", "", rpm, {{"core", "2.0-1"}}, notDone, {"core 2.0-1: 1.9-1 installed"}},
        {"rpm: a tilde version is before the final one", "ii core 0:1.0~rc1-1\n", "", rpm, {{"core", "1.0-1"}},
         notDone, {"core 1.0-1: 1.0~rc1-1 installed"}},
        {"rpm: the final version after its tilde one", "ii core 0:1.0-1\n", "", rpm, {{"core", "1.0~rc1-1"}}, done,
         {}},
        {"rpm: a name it knows not", "package core is not installed\n", "", rpm, {{"core", "2.0-1"}}, notDone,
         {"core 2.0-1: "}},
        // Several packages: the step is done when every one is.
        {"one of two", "ii core 2.0-1\n", "", dpkg, {{"core", "2.0-1"}, {"web", "2.0-1"}}, notDone, {"web 2.0-1: "}},
        {"both", "ii core 2.0-1\nii web 2.0-1\n", "", dpkg, {{"core", "2.0-1"}, {"web", "2.0-1"}}, done, {}},
        // A package asked by name alone: any version installed in full.
        {"any version asked, installed", "ii core 0.1-1\n", "", dpkg, {{"core", ""}}, done, {}},
        {"any version asked, half installed", "iHRcore 0.1-1\n", "", dpkg, {{"core", ""}}, notDone,
         {"core : 0.1-1 install reinstreq half-installed"}},
        {"nothing asked", "", "", dpkg, {}, done, {}},
        // What the database could not tell is never success.
        {"incomplete, installed", "ii vantrell-fixture-slow 1.0-1\n", "dpkg-query ended with exit status 2", dpkg, slow,
         cannotTell, {}},
        {"incomplete, nothing", "", "dpkg-query was ended by signal 9", dpkg, slow, cannotTell, {}},
        {"incomplete, nothing asked", "", "dpkg-query ended with exit status 2", dpkg, {}, done, {}},
    };
}

class PackageStepVerdictTable : public ::testing::TestWithParam<Row> {};

TEST_P(PackageStepVerdictTable, OnlyTheDatabasesCompleteAnswerSaysDone) {
    const Row& row = GetParam();
    const PackageDatabaseAnswers answers =
        PackageDatabaseAnswers::given(PackageDatabaseAnswers::read(row.output, row.database), row.failure);
    std::vector<PackageStepShortfall> shortfalls;
    EXPECT_STREQ(shown(packageStepVerdict(row.asked, answers, &shortfalls)), shown(row.expected));
    std::vector<std::string> said;
    for (const PackageStepShortfall& s : shortfalls) {
        std::string held;
        for (const PackageDatabaseAnswers::Known& k : s.held)
            held += (held.empty() ? "" : ", ") + k.version + " " + PackageDatabaseAnswers::statusWords(k);
        said.push_back(s.asked.name + " " + s.asked.version + ": " + held);
    }
    EXPECT_EQ(said, row.shortfalls);
}

INSTANTIATE_TEST_SUITE_P(Rows, PackageStepVerdictTable, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return testutil::testNameOf(info.param.title);
                         });

}  // namespace packagestepverdicttest
