#ifndef VN_INSTALLERS_INSTALLZYPPER_H
#define VN_INSTALLERS_INSTALLZYPPER_H

#include <string>

#include "Installer.h"

namespace tinybind {
class Element;
}

// The installer of SuSE hosts whose packages zypper installs (paired with ZypperConfigurator,
// which registered the run's repositories). zypper resolves: a dry run with XML output tells
// what it is going to install and remove, and that becomes the install list that listings and
// wizards show. The installation is one more zypper run over the packages that were asked for,
// with the installed packages that the selected components want removed.
class InstallZypper : public Installer {
public:
    // Where the dry run's output is kept; it stays after a failure for the user to read.
    static const char* const outputFile;

    InstallZypper(checked_pointer<Repository> repository, checked_pointer<ComponentManager> componentManager,
                  checked_pointer<SystemSpecificConfigurator> configurator);
    // finish(), when it has not run; raises nothing.
    ~InstallZypper() override;

    // The bootstrapper packages and the packages of the selected components, then what the
    // dry run adds to them and removes; once per installer. Nothing asked for runs no zypper.
    // A failing dry run logs zypper's messages and raises (5,1,1,3) "err_installation_stopped";
    // output that is no zypper result raises the tinybind error; a termination request
    // raises "user_canceled" unchanged.
    cpkgs_t resolveAll() override;
    // zypper checks the space itself.
    void checkDiskSpace() override;
    // PREP actions, the zypper run with removals, POST actions.
    void install(bool systemOnly) override;
    // The zypper run without removals, over what resolveAll was asked for whatever `list` is.
    void installPackages(const cpkgs_t& list, bool systemOnly) override;

    // One list of zypper's install summary: in `mode` 0 each package not in the install list
    // yet is added to it, in mode 1 each gets a remover there. Another mode is an internal
    // error.
    void readSolvables(const tinybind::Element& summary, const std::string& listName, int mode);
    // The zypper words of `list` ("-<obsoleted name>" for a remover), each quoted and followed
    // by a blank; with `withRemovals` then "-<name>" for each installed package that a
    // selected component wants removed.
    std::string packageArguments(const cpkgs_t& list, bool withRemovals);
    // The final zypper run over the requested packages (`list` is not used). Sets `installed`
    // on success; raises "err_pkginst_zypper_exec" added to a failure to run and
    // "err_pkginst_zypper" (6,1,3,3) for a non-zero status.
    void runInstall(const cpkgs_t& list, bool withRemovals);

    // Removes the dry run's output once a final run succeeded; after a failure it stays.
    // Runs once; failures are only logged.
    void finish() noexcept;

    // What the run asked for: the bootstrapper packages, then those of the selected components.
    const cpkgs_t& getRequested() const { return requested; }
    bool isInstalled() const { return installed; }

private:
    // Runs the dry run into the output file and returns its exit status. A termination
    // request stops zypper's process group and raises "user_canceled".
    int dryRun(FILE* output, const std::string& command);

    cpkgs_t requested;
    bool installed;
    bool finished;
};

#endif
