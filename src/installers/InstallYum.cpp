/*
 * Installs the selected components' packages with one yum command and leaves dependency solving to
 * yum. resolveAll() has to run first, because install() hands the list it filled to
 * installPackages() between the PREP and POST actions. installPackages() builds the command from
 * the configurator's repositories, the components' exclusions and the package names, then runs it
 * through the package gate.
 */
#include "InstallYum.h"

#include <ostream>
#include <string>
#include <vector>

#include "PackageGate.h"
#include "PackageTools.h"
#include "../catalogue/ProductsProgress.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Progress.h"
#include "../common/ShellQuote.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../components/ComponentManager.h"
#include "../components/VnComponent.h"
#include "../configurators/YumConfigurator.h"
#include "../packages/Package.h"

namespace {

// Names of this file and its lines in internal errors; they stay fixed from build to build.
const char* const installYumSourceName = "InstallYum";
const int lineYumListNotEmpty = 31;
const int lineNotYum = 94;

// Adds "--exclude <name> " for every excluded package of each selected component, in walk order.
class ExcludePackages : public ComponentManager::Visitor {
public:
    // Keeps a reference to the caller's string, so each visit appends directly to the command
    // being built; the walk must therefore happen where the options belong in it.
    explicit ExcludePackages(std::string& command) : command(command) {}
    void visit(VnComponent* component) override {
        if (!component->isSelected()) return;
        Log(3) << "Get list of excluded packages from selected component " << component->getName() << std::endl;
        for (const std::string& name : component->expackages) command += "--exclude " + shellQuote(name) + " ";
    }

private:
    std::string& command;
};

}  // namespace

InstallYum::InstallYum(checked_pointer<Repository> repository, checked_pointer<ComponentManager> componentManager,
                       checked_pointer<SystemSpecificConfigurator> configurator)
    : Installer(repository, componentManager, configurator) {}

InstallYum::~InstallYum() = default;

cpkgs_t InstallYum::resolveAll() {
    componentManager->getBootstrapperPackagesToInstall(bootstrapPackages, repository.get());
    // Tested before anything is inserted: a second call would otherwise append the same packages
    // again.
    if (!resolvedPackages.empty()) throw internalError(installYumSourceName, lineYumListNotEmpty);
    // The bootstrapper packages are copied to the front, and packageNames() keeps that order on
    // the command line.
    resolvedPackages.insert(resolvedPackages.end(), bootstrapPackages.begin(), bootstrapPackages.end());
    componentManager->getPackagesToInstall(resolvedPackages, repository.get(), configurator);
    return resolvedPackages;
}

void InstallYum::checkDiskSpace() {}

void InstallYum::install(bool systemOnly) {
    Progress().stage(4, 1);
    Progress().step("install", Messages::getMessage("installling_pkgs"));
    installPrep();
    installPackages(resolvedPackages, systemOnly);
    installPost();
}

std::string InstallYum::packageNames(const cpkgs_t& list) {
    std::string names;
    for (const Package* p : list) names += shellQuote(p->getName()) + " ";
    return names;
}

void InstallYum::installPackages(const cpkgs_t& list, bool) {
    // The run's own line goes first, as every caller's context line does; a stop passes as it is.
    const auto failedToRun = [](error& e) {
        // After a termination request the error keeps its own text, so that a stop is not reported
        // as a failure to run yum.
        if (!isTerminated()) e.qualify(4, 1, 1, 2) << Messages::getMessage("err_pkginst_yum_exec");
    };
    // With repository r1, excluded package x and list p, the finished command reads, quoting
    // aside: yum -y --enablerepo r1 install --exclude x p.
    std::string command = "yum -y ";
    try {
        // The repository ids exist only on the yum configurator, so another kind is refused before
        // any command runs.
        const YumConfigurator* yum = dynamic_cast<const YumConfigurator*>(configurator.operator->());
        if (!yum) throw internalError(installYumSourceName, lineNotYum);
        for (const std::string& id : yum->repoIds()) command += "--enablerepo " + shellQuote(id) + " ";
        command += "install ";
        ExcludePackages excluded(command);
        componentManager->visit(excluded);
        command += packageNames(list);
        if (ProductsProgress* progress = ProductsProgress::instance()) progress->set_started();
    } catch (error& e) {
        // An error while the command is being put together gets the same context line as one from
        // running it.
        failedToRun(e);
        throw;
    }
    // The gate receives the plain names; the quoted ones are for the shell only.
    std::vector<std::string> names;
    for (const Package* p : list) names.push_back(p->getName());
    // Past the bound the gate's own end passes as it is: yum did not run.
    const int status = PackageGate::run(PackageGate::Tool::rpm, PackageGate::Step::packages, names, [&] {
        try {
            return executeCommand(command.c_str(), true, false, packagetools::toolPolicy());
        } catch (error& e) {
            failedToRun(e);
            throw;
        }
    });
    if (status != 0) throw error(6, 1, 3, 3) << Messages::getMessage("err_pkginst_yum");
    // Reached only after yum exited with zero, since another status has already raised above.
    checkPackageStep(list, false);
}
