// The configurator's steps as the run calls them: the one-time preparation of the ports
// machinery, the redo after the product sources changed, the step right before installation
// and the look-up of a port's package.
#include <memory>
#include <ostream>
#include <vector>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/checked_pointer"
#include "../common/error.h"
#include "../common/utils.h"
#include "../components/ComponentManager.h"
#include "../components/SourceManager.h"
#include "../components/VnComponent.h"
#include "../packages/PkgPackage.h"
#include "../packages/Repository.h"
#include "../packages/internString.h"
#include "BSDPortsConfigurator.h"
#include "BSDPortsSteps.h"

using bsdports::progressStep;

namespace {

const char* const perlPort = "lang/perl5.8";
const char* const cvsupPort = "net/cvsup-without-gui";
// What portupgrade needs, in the order they build on each other.
const char* const portupgradeNeeds[] = {"lang/ruby18", "databases/db41", "databases/ruby-bdb"};

}  // namespace

void BSDPortsConfigurator::doConfigure() {
    restored = false;
    const SourceManager::BuildData& data = *checked_pointer<SourceManager::BuildData>(sources->buildData.get());

    progressStep("prep_ports");
    removePackages(data.forceRemovePackages);
    Log(0) << Messages::getMessage("prep_ports") << std::endl;
    deploySystemPorts(ports_tarball);
    setEnv("PORTSDIR", portsdir);
    // An unstamped tree carries no date, whatever the builds say.
    const std::string date = readExtractedPortsDate();
    if (!date.empty() && date == sources->portsDate) system_ports_current = true;
    tuneMakeConf();
    setPortsOptions(data.portOptions);

    if (!repository->getInstalledPackage(internString("perl"))) installPort(perlPort);
    usePortPerl();
    if (!cvsup_host.empty() && !repository->getInstalledPackage(internString("cvsup-without-gui"))) {
        progressStep("install_cvsup");
        installPort(cvsupPort);
    }
    if (!isPortupgradeInstalled()) {
        progressStep("install_portupgrade");
        for (const char* port : portupgradeNeeds) installPort(port);
        installPort(findPortupgradePort());
    }
    if (!cvsup_host.empty()) {
        createSupfile();
        runCvsup();
        // cvsup brought the ports' own option defaults back.
        setPortsOptions(data.portOptions);
    }

    updateSystemPortsIndex();
    checkPortupgradeVersion();
    deployProductPorts();
    reinstallPortsCommon();
    installMakeConfTemplate();
    installTarnixInstallMk();
    preparePkgtoolsConf();
}

void BSDPortsConfigurator::reconfigureSources() {
    restored = false;
    restore_make_conf();
    tuneMakeConf();
    preparePkgtoolsConf();
    extractProductArchives(true);
}

void BSDPortsConfigurator::doBeforeInstall() {
    VnComponent* base = components->getBaseComponent("");
    if (base->packages.empty()) throw error(0, 0, 0, 0) << "Main component is empty!";
    cleanProductPorts();
    // A port package's file name is its port below the ports tree.
    const std::string port = checked_pointer<Package>(base->packages.front())->getFileName();
    Log(0) << "Removing conflicting packages..." << std::endl;
    makePortTarget(port, "all-conflicts");
    Log(0) << "Update system packages (it can take a long time)..." << std::endl;
    makePortTarget(port, "product-pre-cmd");
}

Package* BSDPortsConfigurator::doGetPackage(const std::string& name) {
    if (name.find('/') == std::string::npos) return nullptr;
    std::unique_ptr<PkgPackage> package(new PkgPackage("nameless", "1.2.3.4"));
    package->setPortDir(portsdir);
    package->setFileName(name);
    package->readInfo();
    package->setType('u');
    return package.release();
}
