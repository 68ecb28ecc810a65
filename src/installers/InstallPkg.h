#ifndef VN_INSTALLERS_INSTALLPKG_H
#define VN_INSTALLERS_INSTALLPKG_H

#include <string>
#include <vector>

#include "Installer.h"

class BSDPortsConfigurator;
class SourceManager;

// The installer of FreeBSD hosts, paired with BSDPortsConfigurator. resolveAll() reads the
// ports INDEX into the repository and lets the resolver find what the selection needs;
// install() builds the components' ports one by one, through the product ports' own
// "ql-install" target when the base port has it, else through portupgrade, and reads the
// installed packages again after each port. Ports pull their own dependencies.
class InstallPkg : public Installer {
public:
    // `configurator` of another kind (or none) leaves portsConfigurator null: every later use
    // raises the null-pointer error.
    InstallPkg(checked_pointer<Repository> repository, checked_pointer<ComponentManager> componentManager,
               checked_pointer<SystemSpecificConfigurator> configurator, checked_pointer<SourceManager> sources);
    ~InstallPkg() override;

    cpkgs_t resolveAll() override;
    // Nothing to hold back or refuse: the ports decide.
    void checkPackageSet(const std::vector<std::string>& holdPatterns) override;
    void checkDiskSpace() override;
    // Works on the selected components' packages again (the resolved list only counts the
    // progress steps). Sets BATCH=yes for the rest of the process.
    void install(bool systemOnly) override;
    // Each package whose file name is a port origin ("category/port"), in order; the first
    // failing port ends the call with err_port_inst (5,1,3,2).
    void installPackages(const cpkgs_t& list, bool systemOnly) override;

    // Reads the ports INDEX: new packages for names the repository lacks, and for every name
    // listed the self-provide and the run-time requires (names only) on its newest package.
    void getPackagesFromIndex();
    // The base port has the make target "ql-install" (its "ql-install-check" succeeds).
    bool checkInstallTarget();
    // `origin` with every '/' replaced by '_'.
    static std::string portLogName(const std::string& origin);

    // The fixed texts of the ports commands.
    static const char* const defaultPortupgradeArgs;
    static const char* const resultsFilePrefix;

protected:
    checked_pointer<BSDPortsConfigurator> portsConfigurator;
    checked_pointer<SourceManager> sourceManager;
};

#endif
