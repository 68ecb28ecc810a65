#ifndef VN_INSTALLERS_INSTALLUP2DATE_H
#define VN_INSTALLERS_INSTALLUP2DATE_H

#include <string>

#include "Installer.h"

// The installer of Red Hat hosts whose packages up2date fetches (paired with
// Up2dateConfigurator). It resolves and downloads nothing: "up2date-nox" gets the names and
// brings each package with what it needs, first the ordinary packages, then the product's
// updates and hot-fixes.
class InstallUp2date : public Installer {
public:
    InstallUp2date(checked_pointer<Repository> repository, checked_pointer<ComponentManager> componentManager,
                   checked_pointer<SystemSpecificConfigurator> configurator);
    ~InstallUp2date() override;

    // The bootstrapper packages, then the packages of the selected components; no resolver.
    // Once per installer (a second call is an internal error).
    cpkgs_t resolveAll() override;
    // The component manager's check.
    void checkDiskSpace() override;
    // PREP actions, the up2date runs, POST actions, whatever `systemOnly` is.
    void install(bool systemOnly) override;
    // "up2date-nox --nosig" for the ordinary packages of `list`, then, when that succeeded,
    // for the update and hot-fix ones; a list without any runs nothing. A failure to run
    // raises with "err_pkginst_up2date_exec" as its first line (after a termination request
    // too), a non-zero status "err_pkginst_up2date" (6,1,3,3). `systemOnly` is not used.
    void installPackages(const cpkgs_t& list, bool systemOnly) override;

    enum Channel { allPackages = 0, ordinaryPackages = 1, updatePackages = 2 };
    // The names of the packages of `list` in `channel`, in order, each quoted for the shell and
    // followed by one blank. Update packages are those whose names begin with "nvo-updates"
    // or "nvo-hotfix".
    static std::string listPackageNames(const cpkgs_t& list, int channel);
};

#endif
