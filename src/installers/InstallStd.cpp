/*
 * Turns the component selection into an install list with the program's own resolver. The resolver
 * pass that completes the list also supplies the figures for the download size, while the
 * disk-space check is passed on to the component manager.
 */
#include "InstallStd.h"

#include "InstallDeb.h"
#include "InstallRPM.h"
#include "common/Messages.h"
#include "common/Opsys.h"
#include "components/ComponentManager.h"
#include "packages/PkgManager.h"
#include "packages/Repository.h"
#include "settings/Options.h"

InstallStd::InstallStd(checked_pointer<Repository> repository, checked_pointer<ComponentManager> componentManager,
                       checked_pointer<SystemSpecificConfigurator> configurator)
    : Installer(repository, componentManager, configurator) {}

cpkgs_t InstallStd::resolveAll() {
    repository->getFullInfo();
    componentManager->getPackagesToInstall(resolvedPackages, repository.get(), configurator);
    // An empty selection ends here: no resolver runs, and downloadSize keeps the value it had.
    if (resolvedPackages.empty()) return resolvedPackages;

    reportProgressStep("searching_need_pkgs", Messages::getMessage("searching_need_pkgs"));
    repository->resolveRequires();
    const ResolverOptions options = {true, Options::instance().upgradeSystemPackages};
    // The resolver gets the address of the member list, so the list it works on is the one
    // returned below.
    PkgManager resolver(repository.get(), &resolvedPackages, &options);
    resolver.osArch = Opsys().arch();
    resolver.findNecessaryPackages(0);

    // Read only after findNecessaryPackages(), so that the figures describe the finished pass.
    ResolveStatistics statistics;
    resolver.getStatistics(statistics);
    downloadSize = downloadSizeOf(statistics);
    return resolvedPackages;
}

void InstallStd::checkDiskSpace() { componentManager->checkDiskSpace(); }
