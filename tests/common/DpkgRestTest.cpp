// What dpkg's status file and its journal say of work not done, as tables of status texts and of
// journal directories.
#include "common/DpkgRest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/TestUtil.h"

namespace dpkgresttest {

const std::string installed = "Package: base-files\nStatus: install ok installed\nVersion: 12.4\n\n";

TEST(DpkgRest, UndoneWorkIsReadFromTheStatusFieldOnly) {
    const struct {
        const char* name;
        std::string status;
        bool undone;
    } rows[] = {
        {"empty", "", false},
        {"all installed", installed + installed, false},
        {"configuration files only", installed + "Package: old\nStatus: deinstall ok config-files\n\n", false},
        {"not installed", "Package: gone\nStatus: purge ok not-installed\n\n", false},
        {"half installed", installed + "Package: p\nStatus: install ok half-installed\n\n", true},
        {"unpacked", "Package: p\nStatus: install ok unpacked\n\n" + installed, true},
        {"half configured", installed + "Package: p\nStatus: install ok half-configured\n", true},
        {"awaiting triggers", installed + "Package: p\nStatus: install ok triggers-awaited\n\n", true},
        {"pending triggers", installed + "Package: p\nStatus: install ok triggers-pending\n\n", true},
        {"marked to be reinstalled", "Package: p\nStatus: install reinstreq installed\n\n", true},
        {"held and unpacked", "Package: p\nStatus: hold ok unpacked\n\n", true},
        {"removal cut short", "Package: p\nStatus: deinstall ok half-configured\n\n", true},
        // Only the field says it: a description naming a state is no state.
        {"a state named in a description",
         "Package: p\nStatus: install ok installed\nDescription: never left unpacked\n half-configured unpacked\n\n",
         false},
        {"a field whose name ends so", "Package: p\nX-Status: install ok unpacked\nStatus: install ok installed\n",
         false},
        {"a state word that merely begins so", "Package: p\nStatus: install ok unpackedness\n", false},
        {"a status field cut short", "Package: p\nStatus: install ok\n", false},
        {"no line feed at the end", "Package: p\nStatus: install ok unpacked", true},
        {"tabs between the words", "Package: p\nStatus:\tinstall\tok\thalf-installed\n", true},
    };
    for (const auto& row : rows) EXPECT_EQ(DpkgRest::holdsUndoneWork(row.status), row.undone) << row.name;
}

// Where a maintainer script may not have ended: wherever work is not done, and where a purge is
// under way (its postrm purge runs with the configuration files left); a package removed with
// its configuration files kept, its purge not asked, runs no script.
TEST(DpkgRest, AScriptMayWorkWhereWorkIsUndoneOrAPurgeUnderWay) {
    const struct {
        const char* name;
        std::string status;
        bool work;
    } rows[] = {
        {"empty", "", false},
        {"all installed", installed + installed, false},
        {"configuration files only", installed + "Package: old\nStatus: deinstall ok config-files\n\n", false},
        {"held, configuration files only", "Package: old\nStatus: hold ok config-files\n\n", false},
        {"not installed, purge asked", "Package: gone\nStatus: purge ok not-installed\n\n", false},
        {"a purge under way", installed + "Package: p\nStatus: purge ok config-files\n\n", true},
        {"a purge under way, tabs between the words", "Package: p\nStatus:\tpurge\tok\tconfig-files\n", true},
        {"half installed", installed + "Package: p\nStatus: install ok half-installed\n\n", true},
        {"half configured", "Package: p\nStatus: install ok half-configured\n" + installed, true},
        {"pending triggers", installed + "Package: p\nStatus: install ok triggers-pending\n\n", true},
        {"marked to be reinstalled", "Package: p\nStatus: install reinstreq installed\n\n", true},
        {"a removal cut short, purge asked", "Package: p\nStatus: purge ok half-installed\n\n", true},
        {"a purge named in a description",
         "Package: p\nStatus: install ok installed\nDescription: x\n Status: purge ok config-files\n\n", false},
        {"a status field cut short", "Package: p\nStatus: purge ok\n", false},
    };
    for (const auto& row : rows) EXPECT_EQ(DpkgRest::holdsScriptWork(row.status), row.work) << row.name;
}

// A journal that holds a change is work a dpkg left; one that cannot be read may hold some; an
// empty one holds none (what it tells of the status file's states is their own matter).
TEST(DpkgRest, TheJournalHoldsChangesWhereDpkgLeftANumberedFile) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        bool holds;
    } rows[] = {
        {"no database", [](const std::string& db) { fs::remove_all(db); }, true},
        {"no journal", [](const std::string&) {}, true},
        {"an empty journal", [](const std::string& db) { fs::create_directories(db + "/updates"); }, false},
        {"dpkg's own temporary file only",
         [](const std::string& db) {
             fs::create_directories(db + "/updates");
             testutil::writeFile(db + "/updates/tmp.i", "");
         },
         false},
        {"a change",
         [](const std::string& db) {
             fs::create_directories(db + "/updates");
             testutil::writeFile(db + "/updates/tmp.i", "");
             testutil::writeFile(db + "/updates/0003", "Package: x\n");
         },
         true},
    };
    for (const auto& row : rows) {
        const testutil::TempDir dir;
        const std::string db = dir / "dpkg";
        fs::create_directories(db);
        row.make(db);
        EXPECT_EQ(DpkgRest::journalHoldsChanges(db.c_str()), row.holds) << row.name;
    }
}

}  // namespace dpkgresttest
