#ifndef VN_INSTALLERS_OWEDSETUP_H
#define VN_INSTALLERS_OWEDSETUP_H

#include <memory>
#include <string>
#include <vector>

#include "Installer.h"

class BuildManager;
class ComponentManager;
class Repository;
class Version;

// The set-up that runs owe to the releases whose packages they install: their POST actions and,
// with them, their patches. A run records the releases it installs before its package step
// starts and takes each one out once its POST actions have run; a run stopped, killed or cut by
// a power loss in between leaves them behind, and the next install run (from whatever source,
// for whatever release) sets up every one whose packages are in place. Without it a release
// whose packages dpkg finished would stay installed for good with its set-up missing: every
// later run finds nothing to install.
//
// One small file beside the installed-patches database, written whole (a temporary file
// renamed over it, on disk before the package step starts), readable by its owner only, every
// value kept byte for byte. One entry per release; a product's entries are superseded once one
// of its newer releases is set up.
class OwedSetUp {
public:
    struct Component {
        std::string name;
        // "install" or "upgrade", as the component's status read when the run recorded it.
        std::string operation;
    };
    // A package of the release as its components name it, in the version the run put in place
    // (or found in place). `put`: the run's package step was to install it.
    struct PackageVersion {
        std::string name;
        std::string version;
        bool put;
    };
    // A POST action as the matching found it: its stage, its order and its command.
    struct Action {
        std::string stage;
        int order;
        std::string command;
    };
    struct Entry {
        std::string product;
        std::string id;
        std::string name;
        std::string version;
        // The build description's name in the release's catalogue.
        std::string build;
        std::vector<Component> components;
        std::vector<PackageVersion> packages;
        // Each stage's actions in the order they run.
        std::vector<Action> actions;
        // The POST actions have run as an owed set-up; the release's patches are still owed:
        // the next run that loads the release applies them again, also those recorded as
        // installed, since the packages the stopped run put in place replaced the patched files.
        bool patchesOnly = false;

        bool sameRelease(const Entry& other) const { return product == other.product && id == other.id; }
        // The execute pass, then the commit pass (every execute action succeeded) or the
        // rollback pass; the execute pass's result.
        bool runActions() const;
    };
    // Where the release's packages stand on the host.
    enum class Packages {
        // Every one installed, in its version or a later one.
        inPlace,
        // Some, not all.
        partly,
        // None of those the run was to install: its package step put nothing in place, so the
        // next install of the release runs the actions in their normal place.
        nothingPut,
    };

    std::vector<Entry> entries;

    // "<home of the effective user>/.vantrell/owed-setup.xml"
    static std::string fileName();

    // One entry per release of the current selection of `manager`: its POST actions, and the
    // packages its selected components name, with `installList` telling which the package
    // step installs. Releases without POST actions are there too (their set-up supersedes
    // older entries of their product) and are never written.
    static OwedSetUp of(const ComponentManager& manager, const cpkgs_t& installList);

    // The record earlier runs left; no entries when there is none. A record that cannot be
    // read raises "err_owed_setup_unreadable" (4,1,1,2), which names the file and what to do;
    // nothing is ever read or written through a link.
    static OwedSetUp read();
    // Replaces the record whole, on disk when it returns; no entries: no file. (4,1,1,2).
    void write() const;
    // The same for the record at `path` instead of the user's: for checking what a write wrote.
    static OwedSetUp readAt(const std::string& path);
    void writeAt(const std::string& path) const;

    // Before a package step: the entries of `owed` that have POST actions replace those of
    // their releases in the record; every other entry stays.
    static void record(const OwedSetUp& owed);
    // The POST actions of `done`'s releases have run in their normal place: their entries go,
    // with every older release's entry of the same products. A failure only logs.
    static void setUpDone(const OwedSetUp& done);

    // "Name 1.0, Other 2.0": the entries as a line names them.
    static std::string namesOf(const std::vector<const Entry*>& entries);

    // Where the entry's packages stand in `repository` (its installed packages).
    static Packages packagesOf(const Entry& entry, Repository& repository);
    // The same asked of the host's package databases now: dpkg's and rpm's, whichever exist.
    // Errors of the query count as nothing installed.
    static Packages packagesOnHost(const Entry& entry);

    // A stopped run: the level-0 line naming the entries of this run whose packages are in
    // place, whose set-up the next run does; nothing when none is.
    void tellLeftToNextRun() const;

    // The start of an install run, once the catalogue and the installed packages are read: the
    // set-up earlier runs owed is done here, whatever release this run was asked for, for every
    // release still in the catalogue whose packages are in place. An entry that cannot be run
    // stays, and a level-0 line says why and what to do; one whose package step put nothing in
    // place stays unnamed. Failing POST actions raise "err_post_actions_failed" as in their
    // normal place, once every entry that can be run has run. The level-0 lines said are
    // appended to `said`, also when it raises, for the pages of the wizards.
    static void settle(const BuildManager& catalogue, Repository& repository, std::vector<std::string>& said);

    // Whether the installed-patches database records patches of that release: only those
    // stay owed after a set-up done here, as the others are applied in any case. The patches
    // subsystem hands it in; without it, every release set up here keeps its patches owed.
    static bool (*patchesRecorded)(const std::string& productId, const Version& version);

    // Whether the patches of that product's release are owed (version compared by its rules).
    // A record that cannot be read owes nothing here (the install runs fail on it).
    static bool patchesOwed(const std::string& productId, const Version& version);
    // The patches of that release have been applied: its entry goes.
    static void patchesApplied(const std::string& productId, const Version& version);

    // A listing: a level-0 line naming the releases whose set-up is owed and whose packages are
    // in place; nothing changes.
    static void tellIfOwed();
};

#endif
