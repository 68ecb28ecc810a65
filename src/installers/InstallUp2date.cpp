#include "InstallUp2date.h"

#include "PackageTools.h"
#include "../catalogue/ProductsProgress.h"
#include "../common/Messages.h"
#include "../common/Progress.h"
#include "../common/ShellQuote.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../components/ComponentManager.h"
#include "../packages/Package.h"

namespace {

// Names of this file and its lines in internal errors; they stay fixed from build to build.
const char* const installUp2dateSourceName = "InstallUp2date";
const int lineUp2dateListNotEmpty = 39;

bool isUpdatePackage(const std::string& name) {
    return name.compare(0, 11, "nvo-updates") == 0 || name.compare(0, 10, "nvo-hotfix") == 0;
}

// Runs up2date for `names` (already quoted); 0 when there are none.
int runUp2date(const std::string& names) {
    if (names.empty()) return 0;
    return executeCommand(("up2date-nox --nosig " + names).c_str(), true, false, packagetools::toolPolicy());
}

}  // namespace

InstallUp2date::InstallUp2date(checked_pointer<Repository> repository, checked_pointer<ComponentManager> componentManager,
                               checked_pointer<SystemSpecificConfigurator> configurator)
    : Installer(repository, componentManager, configurator) {}

InstallUp2date::~InstallUp2date() = default;

cpkgs_t InstallUp2date::resolveAll() {
    Repository* repo = repository.checked();
    componentManager->getBootstrapperPackagesToInstall(bootstrapPackages, repo);
    if (!resolvedPackages.empty()) throw internalError(installUp2dateSourceName, lineUp2dateListNotEmpty);
    resolvedPackages.insert(resolvedPackages.end(), bootstrapPackages.begin(), bootstrapPackages.end());
    componentManager->getPackagesToInstall(resolvedPackages, repo, configurator);
    return resolvedPackages;
}

void InstallUp2date::checkDiskSpace() { componentManager->checkDiskSpace(); }

void InstallUp2date::install(bool systemOnly) {
    Progress().stage(4, 1);
    Progress().step("install", Messages::getMessage("installling_pkgs"));
    installPrep();
    installPackages(resolvedPackages, systemOnly);
    installPost();
}

std::string InstallUp2date::listPackageNames(const cpkgs_t& list, int channel) {
    std::string names;
    for (const Package* p : list) {
        const std::string name = p->getName();
        if (channel == ordinaryPackages && isUpdatePackage(name)) continue;
        if (channel == updatePackages && !isUpdatePackage(name)) continue;
        names += shellQuote(name) + " ";
    }
    return names;
}

void InstallUp2date::installPackages(const cpkgs_t& list, bool) {
    if (ProductsProgress* progress = ProductsProgress::instance()) progress->set_started();
    int status;
    try {
        status = runUp2date(listPackageNames(list, ordinaryPackages));
        // The updates build on the ordinary packages: never after a failed first run.
        if (status == 0) status = runUp2date(listPackageNames(list, updatePackages));
    } catch (error& e) {
        // The line of the failed run heads what went wrong inside it, as with every package
        // tool; a cancelled run gets it too, so the user sees which step was stopped.
        e.qualify(4, 1, 1, 2) << Messages::getMessage("err_pkginst_up2date_exec");
        throw;
    }
    if (status != 0) throw error(6, 1, 3, 3) << Messages::getMessage("err_pkginst_up2date");
    checkPackageStep(list, false);
}
