// Every decision of what an owed set-up is owed, without a package tool: the databases' answers
// as their queries write them (dpkg's abbreviated states, rpm's installed list), whether they are
// complete, and what the look at earlier runs could tell. A missing piece of evidence is never
// read as "nothing": only a complete answer, from a host where every command notes itself and no
// package tool is at work, lets an entry go as owing nothing.
#include "installers/OwedSetUpVerdict.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "installers/PackageDatabaseAnswers.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace owedsetupverdicttest {

using Database = PackageDatabaseAnswers::Database;
using Verdict = OwedSetUpVerdict;

const char* shown(Verdict v) {
    switch (v) {
        case Verdict::due: return "due";
        case Verdict::partly: return "partly";
        case Verdict::owesNothing: return "owes nothing";
        case Verdict::cannotTell: return "cannot tell";
    }
    return "?";
}

struct Row {
    const char* title;
    // What the database holds, as its query writes it.
    Database database;
    std::string output;
    // Why the answers are incomplete; empty: complete.
    std::string failure;
    EarlierRuns earlier;
    // The entry's packages.
    std::vector<OwedSetUpRecord::PackageVersion> packages;
    Verdict expected;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.title; }

const std::vector<OwedSetUpRecord::PackageVersion> core2 = {{"core", "2.0-1", true}};

std::vector<Row> rows() {
    const EarlierRuns ended = EarlierRuns::ended, unnoted = EarlierRuns::unnoted, working = EarlierRuns::stillWorking;
    const Database dpkg = Database::dpkg, rpm = Database::rpm;
    return {
        // dpkg, each state and the error flag, at the recorded version.
        {"dpkg: installed", dpkg, "ii core 2.0-1\n", "", ended, core2, Verdict::due},
        {"dpkg: held", dpkg, "hi core 2.0-1\n", "", ended, core2, Verdict::due},
        {"dpkg: not installed", dpkg, "un core 2.0-1\n", "", ended, core2, Verdict::owesNothing},
        {"dpkg: configuration files only", dpkg, "rc core 2.0-1\n", "", ended, core2, Verdict::owesNothing},
        {"dpkg: half installed", dpkg, "iH core 2.0-1\n", "", ended, core2, Verdict::partly},
        {"dpkg: unpacked", dpkg, "iU core 2.0-1\n", "", ended, core2, Verdict::partly},
        {"dpkg: half configured", dpkg, "iF core 2.0-1\n", "", ended, core2, Verdict::partly},
        {"dpkg: awaiting triggers", dpkg, "iW core 2.0-1\n", "", ended, core2, Verdict::partly},
        {"dpkg: triggers pending", dpkg, "it core 2.0-1\n", "", ended, core2, Verdict::partly},
        {"dpkg: half installed, to be reinstalled", dpkg, "iHRcore 2.0-1\n", "", ended, core2, Verdict::partly},
        {"dpkg: unknown to the database", dpkg, "", "", ended, core2, Verdict::owesNothing},
        // Older, same, later versions.
        {"dpkg: installed at an older version (a stop in the download)", dpkg, "ii core 1.0-1\n", "", ended, core2,
         Verdict::owesNothing},
        {"dpkg: installed at a later version (a host update)", dpkg, "ii core 3.0-1\n", "", ended, core2, Verdict::due},
        {"dpkg: an epoch makes it later", dpkg, "ii core 1:1.0-1\n", "", ended, core2, Verdict::due},
        {"dpkg: a tilde makes it earlier", dpkg, "ii core 2.0~rc1-1\n", "", ended, core2, Verdict::owesNothing},
        // dpkg keeps the old version until the new one is unpacked: an upgrade cut short in the
        // new version's preinst.
        {"dpkg: half installed at an older version", dpkg, "iH core 1.0-1\n", "", ended, core2, Verdict::partly},
        {"dpkg: to be reinstalled at an older version", dpkg, "iURcore 1.0-1\n", "", ended, core2, Verdict::partly},
        {"dpkg: unpacked at an older version, no error flag", dpkg, "iU core 1.0-1\n", "", ended, core2,
         Verdict::owesNothing},
        {"dpkg: half installed at a later version (another run's)", dpkg, "iH core 3.0-1\n", "", ended, core2,
         Verdict::owesNothing},
        // rpm, compared as the host's rpm compares: tilde and caret included.
        {"rpm: installed", rpm, "ii core 0:2.0-1\n", "", ended, core2, Verdict::due},
        {"rpm: later", rpm, "ii core 0:2.1-1\n", "", ended, core2, Verdict::due},
        {"rpm: older", rpm, "ii core 0:1.9-1\n", "", ended, core2, Verdict::owesNothing},
        {"rpm: a later release", rpm, "ii core 0:2.0-2\n", "", ended, core2, Verdict::due},
        {"rpm: an epoch makes it later", rpm, "ii core 1:1.0-1\n", "", ended, core2, Verdict::due},
        {"rpm: the final version after its tilde one (a host update)", rpm, "ii core 0:1.0-1\n", "", ended,
         {{"core", "1.0~rc1-1", true}}, Verdict::due},
        {"rpm: a tilde version is before the final one", rpm, "ii core 0:1.0~rc1-1\n", "", ended,
         {{"core", "1.0-1", true}}, Verdict::owesNothing},
        {"rpm: a caret version is before a letter", rpm, "ii core 0:1.0^git1-1\n", "", ended,
         {{"core", "1.0a-1", true}}, Verdict::owesNothing},
        {"rpm: a letter is after a caret version", rpm, "ii core 0:1.0a-1\n", "", ended,
         {{"core", "1.0^git1-1", true}}, Verdict::due},
        {"rpm: a caret version is after its base", rpm, "ii core 0:1.0^git1-1\n", "", ended,
         {{"core", "1.0-1", true}}, Verdict::due},
        {"rpm: a name it knows not", rpm, "package core is not installed\n", "", ended, core2, Verdict::owesNothing},
        // Complete or not: what the database could not tell is never taken for anything.
        {"incomplete, installed", dpkg, "ii core 2.0-1\n", "dpkg-query ended with exit status 2", ended, core2,
         Verdict::cannotTell},
        {"incomplete, nothing", dpkg, "", "dpkg-query was ended by signal 9", ended, core2, Verdict::cannotTell},
        {"incomplete, an entry that names no package", dpkg, "", "dpkg-query ended with exit status 2", ended, {},
         Verdict::due},
        // Earlier runs: commands that cannot note themselves never let "nothing put" through.
        {"unnoted, installed", dpkg, "ii core 2.0-1\n", "", unnoted, core2, Verdict::due},
        {"unnoted, nothing put", dpkg, "", "", unnoted, core2, Verdict::cannotTell},
        {"unnoted, an older version", dpkg, "ii core 1.0-1\n", "", unnoted, core2, Verdict::cannotTell},
        {"unnoted, unpacked", dpkg, "iU core 2.0-1\n", "", unnoted, core2, Verdict::partly},
        // Something still works on the package database: nothing is judged.
        {"still working, installed", dpkg, "ii core 2.0-1\n", "", working, core2, Verdict::cannotTell},
        {"still working, nothing put", dpkg, "", "", working, core2, Verdict::cannotTell},
        {"still working, an entry that names no package", dpkg, "", "", working, {}, Verdict::cannotTell},
        // The entry's packages together.
        {"one of two in place", dpkg, "ii core 2.0-1\n", "", ended, {{"core", "2.0-1", true}, {"web", "2.0-1", true}},
         Verdict::partly},
        {"found in place, the put one missing", dpkg, "ii web 2.0-1\n", "", ended,
         {{"web", "2.0-1", false}, {"core", "2.0-1", true}}, Verdict::owesNothing},
        {"found in place, the put one missing, unnoted", dpkg, "ii web 2.0-1\n", "", unnoted,
         {{"web", "2.0-1", false}, {"core", "2.0-1", true}}, Verdict::cannotTell},
        {"a package found in place is gone", dpkg, "", "", ended, {{"web", "2.0-1", false}}, Verdict::partly},
        {"no packages", dpkg, "", "", ended, {}, Verdict::due},
    };
}

class OwedSetUpVerdictTable : public ::testing::TestWithParam<Row> {};

TEST_P(OwedSetUpVerdictTable, DecidesOnlyOnWhatCanBeKnown) {
    const Row& row = GetParam();
    OwedSetUpRecord::Entry entry;
    entry.product = "tarnix";
    entry.id = "tarnix-2.0";
    entry.name = "Tarnix";
    entry.version = "2.0";
    entry.packages = row.packages;
    const PackageDatabaseAnswers answers =
        PackageDatabaseAnswers::given(PackageDatabaseAnswers::read(row.output, row.database), row.failure);
    EXPECT_STREQ(shown(owedSetUpVerdict(entry, answers, row.earlier)), shown(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, OwedSetUpVerdictTable, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return testutil::testNameOf(info.param.title);
                         });

// A run's own entry when its work ends before its package step: it leaves the record only where
// the run put nothing of it in place; a stop leaves the record as it was, for the next run.
TEST(OwedSetUpWithdrawal, OnlyWhatThePackageStepsLeftOutLeavesTheRecord) {
    struct Case {
        const char* title;
        bool stopped;
        bool packageStepStarted;
        Verdict verdict;
        bool withdrawn;
    };
    const std::vector<Case> cases = {
        {"no package step, a failure", false, false, Verdict::cannotTell, true},
        {"no package step, a stop", true, false, Verdict::cannotTell, false},
        {"bootstrap packages, nothing put", false, true, Verdict::owesNothing, true},
        {"bootstrap packages put, the rest missing", false, true, Verdict::partly, false},
        {"bootstrap packages put, nothing else to put", false, true, Verdict::due, false},
        {"bootstrap packages, cannot tell", false, true, Verdict::cannotTell, false},
        {"bootstrap packages, nothing put, a stop", true, true, Verdict::owesNothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(withdrawnBeforePackageStep(c.stopped, c.packageStepStarted, c.verdict), c.withdrawn);
    }
}

}  // namespace owedsetupverdicttest
