// Which wait guards which package command, as one table: the tool, where it comes, and the
// host's package database.
#include "installers/PackageGate.h"

#include <gtest/gtest.h>

#include <vector>

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace packagegatetest {

using Tool = PackageGate::Tool;
using Step = PackageGate::Step;
using Wait = PackageGate::Wait;
using Form = RunChanges::Form;
using Change = RunChanges::Change;
using Database = PackageDatabaseAnswers::Database;

TEST(PackageGate, EachCommandIsGuardedByTheWaitOfItsHostsPackageDatabase) {
    struct Case {
        const char* title;
        Tool tool;
        Step step;
        Database host;
        Wait wait;
        Form form;
        Change change;
    };
    const std::vector<Case> cases = {
        {"dpkg's completion on a dpkg host", Tool::dpkg, Step::completion, Database::dpkg, Wait::dpkgLocksThenLook,
         Form::run, Change::completed},
        // Only apt's package step comes after the refresh of its lists.
        {"apt-get's package step on a dpkg host", Tool::dpkg, Step::packages, Database::dpkg, Wait::dpkgLocksThenLook,
         Form::packageStep, Change::packages},
        {"rpm's package step on an rpm host", Tool::rpm, Step::packages, Database::rpm, Wait::look, Form::run,
         Change::packages},
        {"an rpm completion on an rpm host", Tool::rpm, Step::completion, Database::rpm, Wait::look, Form::run,
         Change::completed},
        // The look sees the host family's work only; rpm waits for its own lock.
        {"rpm on a dpkg host", Tool::rpm, Step::packages, Database::dpkg, Wait::none, Form::run, Change::packages},
        {"apt-get on an rpm host", Tool::dpkg, Step::packages, Database::rpm, Wait::none, Form::run,
         Change::packages},
        // No package tool's lock guards them: noted only.
        {"a script package on a dpkg host", Tool::scriptPackage, Step::packages, Database::dpkg, Wait::none, Form::run,
         Change::packages},
        {"a script package on an rpm host", Tool::scriptPackage, Step::packages, Database::rpm, Wait::none, Form::run,
         Change::packages},
        // FreeBSD counts as no dpkg host; the look knows none of its tools.
        {"a port on FreeBSD", Tool::port, Step::packages, Database::rpm, Wait::none, Form::run, Change::packages},
    };
    for (const Case& c : cases) {
        PackageGate::Guard expected;
        expected.wait = c.wait;
        expected.form = c.form;
        expected.change = c.change;
        EXPECT_TRUE(PackageGate::guardOf(c.tool, c.step, c.host) == expected) << c.title;
    }
}

}  // namespace packagegatetest
