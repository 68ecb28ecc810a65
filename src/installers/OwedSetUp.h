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

// The set-up that a run owes to the releases whose packages it installs: their POST actions
// and, with them, their patches. The run records it before its package step starts and clears
// it once the POST actions have run; a run stopped, killed or cut by a power loss in between
// leaves it behind, and the next install run sets up whatever of it the package step put in
// place. Without it a release whose packages dpkg finished would stay installed for good with
// its set-up missing: every later run finds nothing to install.
//
// One small file beside the installed-patches database, written whole (a temporary file
// renamed over it, on disk before the package step starts), readable by its owner only.
class OwedSetUp {
public:
    struct Release {
        std::string product;
        std::string id;
        std::string name;
        std::string version;
        // The build description's name in the release's catalogue.
        std::string build;
    };
    struct Component {
        std::string name;
        // "install" or "upgrade", as the component's status read when the run recorded it.
        std::string operation;
    };
    struct PackageVersion {
        std::string name;
        std::string version;
    };
    // A POST action as the matching found it: its stage, its order and its command.
    struct Action {
        std::string stage;
        int order;
        std::string command;
    };

    std::vector<Release> releases;
    std::vector<Component> components;
    // What the package step puts in place.
    std::vector<PackageVersion> packages;
    // Each stage's actions in the order they run.
    std::vector<Action> actions;

    // "<home of the effective user>/.vantrell/owed-setup.xml"
    static std::string fileName();

    // What installPost would run for the current selection of `manager`, and the packages of
    // `installList` that the package step installs.
    static OwedSetUp of(const ComponentManager& manager, const cpkgs_t& installList);

    // The record an earlier run left; null when there is none. A file that is not a record of
    // ours raises (4,1,1,2) naming it.
    static std::unique_ptr<OwedSetUp> read();
    // Replaces the record whole, on disk when it returns. Failure: (4,1,1,2).
    void write() const;
    // No record is left; a failure only logs (the next run would run the set-up again).
    static void clear();

    // "Name 1.0, Other 2.0": the releases as a line names them.
    std::string releaseNames() const;
    // Every package installed, in its version, as `repository` read the host.
    bool packagesInstalled(Repository& repository) const;
    // The same asked of the host's package database now; false when it cannot be asked.
    bool packagesInstalledOnHost() const;
    // The execute pass, then the commit pass (every execute action succeeded) or the rollback
    // pass; the execute pass's result.
    bool runActions() const;

    // The start of an install run, once the catalogue and the installed packages are read: the
    // set-up an earlier run owed is done here, whatever release this run was asked for, when
    // every package of it is installed; the record is cleared once the actions have run. A
    // release that left the catalogue keeps its record, and a level-0 line says why. Failing
    // POST actions raise "err_post_actions_failed" as in their normal place. The patches of
    // the releases set up here are owed from then on (patchesOwed).
    static void settle(const BuildManager& catalogue, Repository& repository);

    // Whether this process did the owed set-up of that product's release (version compared by
    // its rules): its patches are then applied again, also those recorded as installed, since
    // the packages that the stopped run put in place replaced the patched files.
    static bool patchesOwed(const std::string& productId, const Version& version);

    // A listing: a level-0 line when a set-up is owed; nothing changes.
    static void tellIfOwed();
};

#endif
