#ifndef VN_INSTALLERS_INSTALLDEB_H
#define VN_INSTALLERS_INSTALLDEB_H

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../common/reportProgressStep.h"
#include "Installer.h"

class DebianAPTConfigurator;

// The installer of Debian and Ubuntu hosts: apt-get itself computes what the selection needs
// (a simulation whose plan becomes the install list) and installs it in one run, fetching the
// packages from the sources the APT configurator has added.
class InstallDeb : public Installer {
public:
    // The configurator must be the APT kind ("err_deb_initobj") and apt-get must be there
    // ("err_no_apt").
    InstallDeb(checked_pointer<Repository> repository, checked_pointer<ComponentManager> components,
               checked_pointer<SystemSpecificConfigurator> configurator);

    // The bootstrapper packages, the selection's packages and whatever apt-get's simulation
    // adds or removes for them. A failing simulation leaves its output, the sources list and
    // the installed packages in the log and raises "err_installation_stopped".
    cpkgs_t resolveAll() override;
    void checkDiskSpace() override;
    void install(bool systemOnly) override;
    void installPackages(const cpkgs_t& list, bool systemOnly) override;

    // On an APT host, completes what a stopped run left half done in dpkg (packages unpacked
    // but not configured), before the run reads which packages are installed: an unpacked
    // package counts as installed, and a run that finds nothing to do would leave it so. A
    // package listing changes nothing. With the run's package sources configured: a package
    // left to be reinstalled that no source offers is named now.
    static void completeInterruptedInstallation(const SystemSpecificConfigurator* configurator);
    // The same on a host whose packages dpkg keeps, before any configurator exists (every
    // driver, before it reads what is installed); true when there was work to complete. A
    // package left to be reinstalled whose version only the run's own sources may offer is
    // left to the completion once they are configured (the one above, or the installer's).
    // Where apt-get is missing nothing is done.
    static bool completeInterruptedInstallation();
    // What the last completion that failed left half done, each package with dpkg's words
    // ("name (words), ..."); empty when it left nothing or none failed.
    static std::string completionLeftUndone();
    // The packages this run's completion configured for the first time (dpkg had never
    // configured any version of them): whatever put them in place, no run set them up, so they
    // count as not installed and their release is offered for installation, which sets it up.
    static const std::set<std::string>& completedNeverSetUp();

    // apt-get with the options of every run, kept to the base component's distribution
    // release; ends with a blank.
    std::string aptGetCommand() const;
    // The package words of an apt-get command line, each quoted and followed by a blank.
    static std::string aptPackageArguments(const cpkgs_t& list, bool systemOnly);

private:
    DebianAPTConfigurator* aptConfigurator;
    // The packages that apt-get's plan added to the install list: no pool holds them, so they
    // live as long as the installer whose list names them.
    std::vector<std::unique_ptr<Package>> planned;
};

#endif
