// What stays owed of a set-up once a stop ended the run while its actions ran: the actions that
// did not run to their end, of the passes still to come, never one that did; once the execute
// pass has failed, its rollback pass with the failure; once it has run whole and well, the rest
// of the commit pass.
#include "installers/OwedSetUp.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace owedsetupleftafterstoptest {

using Action = OwedSetUpRecord::Action;
using Ran = OwedSetUp::Ran;

const int failing = W_EXITCODE(3, 0);

Action execute(const std::string& c, int order = 0) { return {"execute", order, c}; }
Action commit(const std::string& c) { return {"commit", 0, c}; }
Action rollback(const std::string& c) { return {"rollback", 0, c}; }

struct Row {
    const char* title;
    std::vector<Action> actions;
    // The entry's execute pass failed in an earlier stopped run, on "before" ended so.
    bool failedBefore;
    std::vector<Ran> ran;
    // The run's pass failed on another release's "other", ended so.
    bool passFailed;
    // What is left: "stage:command" words, then "| failed <command> <status>" where it failed.
    std::string left;
    // The run's commit or rollback pass, one across releases, was ended by another release's
    // failing action.
    const char* passEnded = nullptr;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.title; }

std::string shown(const OwedSetUpRecord::Entry& e) {
    std::string out;
    for (const Action& a : e.actions) out += a.stage + ":" + a.command + " ";
    if (e.executeFailed) out += "| failed " + e.failedCommand + " " + std::to_string(e.failedStatus);
    return out;
}

const std::vector<Action> passes = {execute("e1"), execute("e2"), commit("c1"), commit("c2"), rollback("r1"),
                                    rollback("r2")};

const Row rows[] = {
    {"NothingRan", passes, false, {}, false, "execute:e1 execute:e2 commit:c1 commit:c2 rollback:r1 rollback:r2 "},
    // The rollback pass stays while an execute action is left whose failure would call for it.
    {"AnExecuteActionRanWell", passes, false, {{execute("e1"), 0}}, false,
     "execute:e2 commit:c1 commit:c2 rollback:r1 rollback:r2 "},
    {"TheExecutePassRanWell", passes, false, {{execute("e1"), 0}, {execute("e2"), 0}}, false, "commit:c1 commit:c2 "},
    {"ACommitActionRan", passes, false, {{execute("e1"), 0}, {execute("e2"), 0}, {commit("c1"), 0}}, false,
     "commit:c2 "},
    // A failing commit or rollback action ends its own pass: no run would run the rest of it.
    {"ACommitActionFailed", passes, false, {{execute("e1"), 0}, {execute("e2"), 0}, {commit("c1"), failing}}, false,
     ""},
    {"ARollbackActionFailedAfterTheFailure", passes, false, {{execute("e1"), failing}, {rollback("r1"), failing}},
     false, "| failed e1 768"},
    {"AnotherReleasesCommitActionFailed", passes, false, {{execute("e1"), 0}, {execute("e2"), 0}}, false, "",
     "commit"},
    {"AnotherReleasesRollbackActionFailed", passes, false, {}, true, "| failed other 512", "rollback"},

    {"EverythingRan", passes, false,
     {{execute("e1"), 0}, {execute("e2"), 0}, {commit("c1"), 0}, {commit("c2"), 0}}, false, ""},
    {"AnExecuteActionFailed", passes, false, {{execute("e1"), failing}}, false,
     "rollback:r1 rollback:r2 | failed e1 768"},
    {"ARollbackActionRanAfterTheFailure", passes, false, {{execute("e1"), failing}, {rollback("r1"), 0}}, false,
     "rollback:r2 | failed e1 768"},
    {"TheRollbackPassRanWholeAfterTheFailure", passes, false,
     {{execute("e1"), failing}, {rollback("r1"), 0}, {rollback("r2"), failing}}, false, "| failed e1 768"},
    {"TheFailureOfAnEarlierRunStays", {rollback("r1"), rollback("r2")}, true, {{rollback("r1"), 0}}, false,
     "rollback:r2 | failed before 256"},
    {"ThePassFailedOnAnotherReleasesAction", passes, false, {}, true, "rollback:r1 rollback:r2 | failed other 512"},
    {"ThePassFailedAfterThisReleasesActionRanWell", passes, false, {{execute("e1"), 0}}, true,
     "rollback:r1 rollback:r2 | failed other 512"},
    // Two equal actions: the one that ran takes out one of them.
    {"OfTwoEqualActionsOneRan", {execute("same"), execute("same"), commit("c1")}, false, {{execute("same"), 0}},
     false, "execute:same commit:c1 "},
    // Only the passes run actions: one of another stage is never left to run.
    {"AnActionOfNoPass", {execute("e1"), {"later", 0, "x"}}, false, {{execute("e1"), 0}}, false, ""},
};

class OwedSetUpLeftAfterStop : public ::testing::TestWithParam<Row> {};

TEST_P(OwedSetUpLeftAfterStop, KeepsWhatDidNotRunOfThePassesToCome) {
    const Row& row = GetParam();
    OwedSetUpRecord::Entry entry;
    entry.product = "tarnix";
    entry.id = "tarnix-10.1";
    entry.actions = row.actions;
    if (row.failedBefore) {
        entry.executeFailed = true;
        entry.failedCommand = "before";
        entry.failedStatus = W_EXITCODE(1, 0);
    }
    const OwedSetUp::Failure other{"other", W_EXITCODE(2, 0)};
    const OwedSetUpRecord::Entry left =
        OwedSetUp::leftAfterStop(entry, row.ran, row.passFailed ? &other : nullptr, row.passEnded);
    EXPECT_EQ(shown(left), row.left);
    EXPECT_TRUE(left.sameEntry(entry));
}

INSTANTIATE_TEST_SUITE_P(Rows, OwedSetUpLeftAfterStop, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.title); });

}  // namespace owedsetupleftafterstoptest
