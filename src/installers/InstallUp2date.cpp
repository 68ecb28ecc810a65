#include "InstallUp2date.h"

#include <string>
#include <vector>

#include "PackageGate.h"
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

// Runs up2date through the gate (PackageGate.h) for the packages of `list` in `channel`; 0 when
// there are none. A failure to run it, a stop too, gets the line of the failed run: it heads what
// went wrong inside it, as with every package tool, and shows which step was stopped.
int runUp2date(const cpkgs_t& list, int channel) {
    const std::string quoted = InstallUp2date::listPackageNames(list, channel);
    if (quoted.empty()) return 0;
    std::vector<std::string> names;
    for (const Package* p : list) {
        const bool update = isUpdatePackage(p->getName());
        if (channel == InstallUp2date::allPackages || update == (channel == InstallUp2date::updatePackages))
            names.push_back(p->getName());
    }
    return PackageGate::run(PackageGate::Tool::rpm, PackageGate::Step::packages, names, [&] {
        try {
            return executeCommand(("up2date-nox --nosig " + quoted).c_str(), true, false, packagetools::toolPolicy());
        } catch (error& e) {
            e.qualify(4, 1, 1, 2) << Messages::getMessage("err_pkginst_up2date_exec");
            throw;
        }
    });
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
    int status = runUp2date(list, ordinaryPackages);
    // The updates build on the ordinary packages: never after a failed first run.
    if (status == 0) status = runUp2date(list, updatePackages);
    if (status != 0) throw error(6, 1, 3, 3) << Messages::getMessage("err_pkginst_up2date");
    checkPackageStep(list, false);
}
