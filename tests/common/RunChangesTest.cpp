// The end of a wait past the run's bound, decided from what still works, where the wait stood
// and what the run had changed: the words of a run that changed nothing only where it changed
// nothing, and otherwise what it changed, in the order it did it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/RunChanges.h"
#include "support/EnglishTest.h"
#include "support/TestUtil.h"

namespace runchangestest {

using Kind = HostWork::Kind;
using Form = RunChanges::Form;
using Change = RunChanges::Change;

struct EndRow {
    const char* title;
    Kind kind;
    Form form;
    std::vector<RunChanges::Item> changes;
    std::string said;
};

void PrintTo(const EndRow& row, std::ostream* out) { *out << row.title; }

const std::string tool = "apt-get (pid 7, user root, not started by this installer)";
const std::string unchangedTool =
    tool + " still works on the package database after 2 minutes. Nothing was changed: let it end, then run the "
           "installation again.";
const std::string completedAB =
    "This run completed, or tried to complete, what was left half done of the packages a, b:amd64.";
const std::string owedR = "This run ran the set-up of Tarnix 10.1, which an earlier run left undone.";
const std::string listsRefreshed = "This run refreshed the package lists.";
const RunChanges::Item lists = {Change::packageLists, {"apt-get update"}};

const std::vector<EndRow> rows = {
    // Nothing changed: the words as they always were, byte for byte.
    {"a package tool, nothing changed", Kind::packageTool, Form::run, {}, unchangedTool},
    {"a package tool at the package step, nothing changed", Kind::packageTool, Form::packageStep, {},
     tool + " still works on the package database after 2 minutes. The package step did not start: no package was "
            "installed or changed, the package lists are refreshed. Let it end, then run the installation again."},
    // Web mode's pages never wait for a package tool; should one be said there, it is the run's end.
    {"a package tool on a page, nothing changed", Kind::packageTool, Form::pages, {}, unchangedTool},
    {"a left script, nothing changed", Kind::leftScript, Form::run, {},
     "S is still at work after 2 minutes. Nothing was changed: let it end, then run the installation again."},
    {"a left script on a page, nothing changed", Kind::leftScript, Form::pages, {},
     "S is still at work after 2 minutes. Nothing was changed: load the page again to look again once it has "
     "ended."},
    {"another run's command, nothing changed", Kind::earlierRunCommand, Form::run, {},
     "S, which an earlier run started, is still at work after 2 minutes. Nothing was changed: run the installation "
     "again once it has ended."},
    {"a set-up's shell on a page, nothing changed", Kind::setUp, Form::pages, {},
     "S, which an earlier run started, is still at work after 2 minutes. Nothing was changed: load the page again "
     "to look again once it has ended."},
    // The lists refreshed: a package tool's own words at the package step say so already; every
    // other end names the refresh among what the run changed, wherever the wait stood.
    {"a package tool at the package step, the lists refreshed", Kind::packageTool, Form::packageStep, {lists},
     tool + " still works on the package database after 2 minutes. The package step did not start: no package was "
            "installed or changed, the package lists are refreshed. Let it end, then run the installation again."},
    {"the commands' lock of nobody named, at the package step, the lists refreshed", Kind::unnamedHolder,
     Form::packageStep, {lists},
     "S, which an earlier run started, is still at work after 2 minutes. " + listsRefreshed +
         " Nothing else was changed: run the installation again once it has ended."},
    {"a left script at the package step, the lists refreshed", Kind::leftScript, Form::packageStep, {lists},
     "S is still at work after 2 minutes. " + listsRefreshed +
         " Nothing else was changed: let it end, then run the installation again."},
    {"a package tool met by the completion once the lists are refreshed", Kind::packageTool, Form::run, {lists},
     tool + " still works on the package database after 2 minutes. " + listsRefreshed +
         " Nothing else was changed: let it end, then run the installation again."},
    {"a left script on a page, the lists refreshed", Kind::leftScript, Form::pages, {lists},
     "S is still at work after 2 minutes. " + listsRefreshed +
         " Nothing else was changed: load the page again to look again once it has ended."},
    // A change that names nothing is none.
    {"a change without names", Kind::packageTool, Form::run, {{Change::completed, {}}}, unchangedTool},

    // What the run changed, in the order it did it.
    {"a package tool after a completion", Kind::packageTool, Form::run, {{Change::completed, {"a", "b:amd64"}}},
     tool + " still works on the package database after 2 minutes. " + completedAB +
         " Nothing else was changed: let it end, then run the installation again."},
    // The step's bootstrap packages went in before its wait: only the rest of it did not start.
    {"a package tool at the package step after the bootstrap packages and PREP actions", Kind::packageTool,
     Form::packageStep, {lists, {Change::packages, {"boot"}}, {Change::prepActions, {"Tarnix 10.1", "Vemdo 4.1"}}},
     tool + " still works on the package database after 2 minutes. The rest of the package step did not start; "
            "the package lists are refreshed. This run installed or changed the packages boot. This run ran the "
            "installation PREP actions of Tarnix 10.1, Vemdo 4.1. Nothing else was changed: let it end, then run the "
            "installation again."},
    {"a package tool at the package step after a completion", Kind::packageTool, Form::packageStep,
     {{Change::completed, {"a", "b:amd64"}}},
     tool + " still works on the package database after 2 minutes. The package step did not start; the package "
            "lists are refreshed. " + completedAB + " Nothing else was changed: let it end, then run the installation "
            "again."},
    {"a left script at the package step after the bootstrap packages", Kind::leftScript, Form::packageStep,
     {lists, {Change::owedSetUp, {"Tarnix 10.1"}}, {Change::packages, {"boot"}}},
     "S is still at work after 2 minutes. " + listsRefreshed + " " + owedR +
         " This run installed or changed the packages boot. Nothing else was changed: let it end, then run the "
         "installation again."},
    {"a left script after an owed set-up", Kind::leftScript, Form::run, {{Change::owedSetUp, {"Tarnix 10.1"}}},
     "S is still at work after 2 minutes. " + owedR +
         " Nothing else was changed: let it end, then run the installation again."},
    {"a left script on a page after a completion", Kind::leftScript, Form::pages,
     {{Change::completed, {"a", "b:amd64"}}},
     "S is still at work after 2 minutes. " + completedAB +
         " Nothing else was changed: load the page again to look again once it has ended."},
    {"another run's command after an owed set-up and a completion", Kind::earlierRunCommand, Form::run,
     {{Change::owedSetUp, {"Tarnix 10.1"}}, {Change::completed, {"a", "b:amd64"}}},
     "S, which an earlier run started, is still at work after 2 minutes. " + owedR + " " + completedAB +
         " Nothing else was changed: run the installation again once it has ended."},
    {"a set-up's shell on a page after a completion", Kind::setUp, Form::pages, {{Change::completed, {"a", "b:amd64"}}},
     "S, which an earlier run started, is still at work after 2 minutes. " + completedAB +
         " Nothing else was changed: load the page again to look again once it has ended."},
};

class RunChangesEnd : public testutil::EnglishTest, public ::testing::WithParamInterface<EndRow> {};

TEST_P(RunChangesEnd, SaysWhatTheRunChangedOrThatItChangedNothing) {
    const EndRow& row = GetParam();
    const std::string what = row.kind == Kind::packageTool ? tool : "S";
    EXPECT_EQ(RunChanges::pastBoundText(row.kind, what, row.form, row.changes), row.said);
}

INSTANTIATE_TEST_SUITE_P(Rows, RunChangesEnd, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<EndRow>& info) { return testutil::testNameOf(info.param.title); });

class RunChangesRecord : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        RunChanges::clear();
    }
    void TearDown() override {
        RunChanges::clear();
        testutil::EnglishTest::TearDown();
    }
};

// One item per kind, in the order each kind first came; each name once, in the order it came;
// a change of no name is none; the record starts afresh once cleared.
TEST_F(RunChangesRecord, KeepsEachKindOnceInTheOrderItCame) {
    RunChanges::note(Change::completed, {"a"});
    RunChanges::note(Change::owedSetUp, {"Tarnix 10.1"});
    RunChanges::note(Change::prepActions, {});
    RunChanges::note(Change::completed, {"b:amd64", "a"});
    const std::vector<RunChanges::Item> items = RunChanges::items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].change, Change::completed);
    EXPECT_EQ(items[0].names, (std::vector<std::string>{"a", "b:amd64"}));
    EXPECT_EQ(items[1].change, Change::owedSetUp);
    EXPECT_EQ(items[1].names, (std::vector<std::string>{"Tarnix 10.1"}));
    // The error that ends the run reads the record as it is, with the codes of a host that is
    // consistent and a run that may go through later.
    const error end = RunChanges::pastBound(Kind::earlierRunCommand, "S", Form::run);
    EXPECT_EQ(end.text(), "S, which an earlier run started, is still at work after 2 minutes. " + completedAB + " " +
                              owedR + " Nothing else was changed: run the installation again once it has ended.\n");
    EXPECT_EQ(std::vector<int>({end.e_class, end.e_rep, end.e_sys, end.e_supp}), (std::vector<int>{4, 2, 1, 2}));

    RunChanges::clear();
    EXPECT_TRUE(RunChanges::items().empty());
    EXPECT_EQ(RunChanges::pastBound(Kind::packageTool, tool, Form::run).text(), unchangedTool + "\n");
}

// In a language whose sentences end in a full-width stop, the sentences of what changed stand
// without a blank between them, as its catalogue's sentences do.
TEST_F(RunChangesRecord, FullWidthSentencesStandWithoutBlanks) {
    Messages::setLocale("zh_CN.UTF-8");
    const std::vector<RunChanges::Item> changes = {{Change::completed, {"a"}}, {Change::owedSetUp, {"Tarnix 10.1"}}};
    EXPECT_EQ(RunChanges::pastBoundText(Kind::leftScript, "S", Form::run, changes),
              "S在 2 分钟后仍在运行。本次运行已完成（或尝试完成）程序包 a 中途未完成的工作。本次运行已执行 Tarnix 10.1 "
              "的设置，该设置是之前的运行未完成的。其他均未更改：请等待其结束，然后再次运行安装。");
}

}  // namespace runchangestest
