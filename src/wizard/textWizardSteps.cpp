// Steps 5 to 11 of the console wizard: the managers and the component tree, the host's
// package tool, installation types, components, disk space, component options, packages and
// the installation. They follow the loop and the applied mark of run_text_wizard.cpp.
#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../catalogue/InstTypes.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Progress.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../components/BuildLoader.h"
#include "../components/LazyAddonProcessor.h"
#include "../components/VnComponent.h"
#include "../configurators/BSDPortsConfigurator.h"
#include "../drivers/BackendFactories.h"
#include "../installers/installerKindName.h"
#include "../reporting/ReportSummary.h"
#include "../settings/Options.h"
#include "../updates/SelfUpgrade.h"
#include "DlgMessage.h"
#include "DlgYesNo.h"
#include "WizardState.h"

namespace {

const char systemPackagesCache[] = "/tmp/vantrell_system_packages.cache";

// Replaces the component, source, parameter and patch managers, each made before the one it
// replaces goes; the old ones do their closing work first.
void replaceManagers(WizardState& state) {
    replaceSlot(state.componentManager, std::unique_ptr<ComponentManager>(new ComponentManager));
    replaceSlot(state.sourceManager, std::unique_ptr<SourceManager>(new SourceManager(*state.repository)));
    {
        // The new manager registers itself as the current one; the old one, finished here,
        // leaves that registration alone.
        std::unique_ptr<ParamManager> fresh(new ParamManager);
        if (state.paramManager) state.paramManager->finishRun();
        replaceSlot(state.paramManager, std::move(fresh));
    }
    {
        std::unique_ptr<MicroUpdateManager> fresh(
            new MicroUpdateManager(state.fileFetcher.get(), state.componentManager.get()));
        if (state.microUpdateManager) state.microUpdateManager->finish();
        replaceSlot(state.microUpdateManager, std::move(fresh));
    }
}

void loadBuilds(WizardState& state) {
    try {
        BuildLoader loader(state.repository.get(), state.componentManager.get(), state.fileFetcher.get(),
                           state.sourceManager.get(), state.paramManager.get(), state.microUpdateManager.get(),
                           &state.descriptionGuards);
        loader.mardellInCatalogue = state.buildManager->hasProduct("mardell");
        state.buildManager->visit(loader);
        loader.commit();
    } catch (const SelfUpgrade::NeedSelfUpgrade&) {
        restartForSelfUpgrade(state);
    }
}

// The new configurator is made first; the old one then puts the host back and goes. The new
// one is configured only when the step applies, after that restore.
void replaceConfigurator(WizardState& state) {
    std::unique_ptr<SystemSpecificConfigurator> fresh = createSystemConfigurator(
        state.repository.get(), state.fileFetcher.get(), std::string(static_cast<const std::string&>(state.source)),
        state.componentManager.get(), PortsSettings(), state.sourceManager.get());
    if (state.configurator) state.configurator->restore();
    replaceSlot(state.configurator, std::move(fresh));
}

StepEnd managersStep(WizardState& state) {
    BSDPortsConfigurator* ports = nullptr;
    if (state.appliedPage < 5) {
        replaceManagers(state);
        loadBuilds(state);
        if (state.componentManager->getBaseComponent("")->isStd()) {
            Log(3) << "mainComponent is std based, create SysStdSource\n";
            state.sourceManager->addSystemSource(*state.componentManager);
        }
        state.sourceManager->addAdditionalSources(state.options.additionalSources, state.options.target);
        replaceConfigurator(state);
        ports = dynamic_cast<BSDPortsConfigurator*>(state.configurator.get());
        if (ports) {
            replaceSlot(state.portsPage,
                        state.pageMaker->createFreeBSDPorts(ports->getPortsTarball(), ports->getPortsdir(),
                                                            ports->getDistfiles(), ports->getCvsupHost()));
        }
    } else {
        ports = dynamic_cast<BSDPortsConfigurator*>(state.configurator.get());
    }

    if (ports && state.portsPage) {
        DlgFreeBSDPorts& page = *state.portsPage;
        state.previousPorts = {page.portsTarball, page.portsDir, page.distfiles, page.cvsupHost};
        state.lastResult = page.run();
        if (state.lastResult != PageResult::next) return StepEnd::dispatch;
        const std::vector<std::string> now = {page.portsTarball, page.portsDir, page.distfiles, page.cvsupHost};
        if (now == state.previousPorts && state.appliedPage > 4) return moveTo(state, 6);
        if (now != state.previousPorts) lowerMark(state, 4);
    } else if (state.appliedPage > 4) {
        return StepEnd::dispatch;
    }

    if (state.configurator && ports && state.portsPage && state.configurator->isConfigured()) {
        // Changed on a return: a configurator is configured once, so the one configured with
        // the old values puts the host back and a new one takes the page's values. The
        // installer made with the old one goes with it (the components step makes a new one).
        state.installer.reset();
        replaceConfigurator(state);
        ports = dynamic_cast<BSDPortsConfigurator*>(state.configurator.get());
    }
    if (state.configurator) {
        if (ports && state.portsPage) {
            const DlgFreeBSDPorts& page = *state.portsPage;
            ports->setPortsTarball(page.portsTarball);
            ports->setDistfiles(page.distfiles);
            ports->setCvsupHost(page.cvsupHost);
            // One piece: the log would show an empty piece as "~empty".
            Log(2) << "Ports configuration page: ports_tarball=" + page.portsTarball + ", distfiles=" +
                          page.distfiles + ", cvsup_file=" + page.cvsupHost + "\n";
        }
        state.configurator->configure();
    }
    state.appliedPage = 5;
    return StepEnd::dispatch;
}

// Every product id of a selected release, in catalogue order.
std::set<std::string> selectedProducts(const BuildManager& catalogue) {
    std::set<std::string> ids;
    for (const std::shared_ptr<Release>& release : catalogue.getReleases())
        if (release->selected) ids.insert(release->product->id);
    return ids;
}

void selectNamed(WizardState& state, const std::string& productId, const std::vector<std::string>& names) {
    ComponentManager::MarkSpecifiedNamesComponents mark(state.componentManager.get(), productId, names, 0);
    state.componentManager->visit(mark);
    mark.finish();
}

void selectAllOf(WizardState& state, const std::string& productId, bool select) {
    const auto& nodes = state.componentManager->nodes;
    ComponentManager::selectAll(nodes.begin(), nodes.end(), select, productId);
}

void applyInstallationType(WizardState& state, const std::string& productId, const std::string& typeName,
                           bool viewComponents) {
    Log(2) << "Installation types page: product: " << productId << ", installation type: " << typeName << "\n";
    selectAllOf(state, productId, false);
    const InstTypes::ProductTypes& table = state.componentManager->instTypes.forProduct(productId);
    if (typeName == InstTypes::fullName) {
        selectAllOf(state, productId, true);
        state.reviewProducts.erase(productId);
    } else if (typeName == InstTypes::customName) {
        const std::vector<std::string> first =
            table.types.empty() ? std::vector<std::string>() : table.types.front().components;
        if (first.empty())
            selectAllOf(state, productId, true);
        else
            selectNamed(state, productId, first);
        state.reviewProducts.insert(productId);
    } else {
        selectNamed(state, productId, InstTypes::findType(table, typeName).components);
        state.reviewProducts.erase(productId);
    }
    if (viewComponents) state.reviewProducts.insert(productId);
}

StepEnd installationTypesStep(WizardState& state, Progress& progress) {
    if (state.appliedPage < 6) {
        state.repository->getBriefInfo();
        const std::string& checking = Messages::getMessage("checking_comps_status");
        progress.step("checking_comps_status", checking);
        Log(0) << checking << std::endl;
        {
            ComponentManager::CheckInstalled check(state.repository.get(), state.configurator.get());
            state.componentManager->visit(check);
        }
        {
            ComponentManager::ShriveledRadioGroupsRemover remover(state.componentManager.get());
            state.componentManager->visit(remover);
            remover.apply();
        }
        state.microUpdateManager->markComponentsWithMicroUpdates();
        if (state.componentManager->getBaseComponent("")->getStatus() == 2)
            state.componentManager->selectBaseComponent();
        if (oldFreeBsdPanel) state.componentManager->markAllAsRequired("tarnix");
        replaceSlot(state.instTypesPage, state.pageMaker->createInstTypes(0, state.componentManager.get()));
    }

    // A product whose release is no longer selected has nothing to offer on the components
    // page (which refuses it): its id goes before the selected ones are added.
    const std::set<std::string> selected = selectedProducts(*state.buildManager);
    for (auto it = state.reviewProducts.begin(); it != state.reviewProducts.end();)
        it = selected.count(*it) ? std::next(it) : state.reviewProducts.erase(it);
    state.reviewProducts.insert(selected.begin(), selected.end());

    DlgInstTypes& page = *state.instTypesPage;
    if (page.choices.empty()) return StepEnd::dispatch;
    state.previousInstTypes = page.choices;
    state.lastResult = page.run();
    if (state.lastResult != PageResult::next) return StepEnd::dispatch;
    const bool unchanged = page.choices == state.previousInstTypes;
    if (unchanged && state.appliedPage > 5) return moveTo(state, 7);
    if (!unchanged) lowerMark(state, 5);
    for (const auto& choice : page.choices)
        applyInstallationType(state, choice.first, choice.second, page.viewComponents);
    state.appliedPage = 6;
    return moveTo(state, 7);
}

// Nothing of the selection is left to install, where the wizard would end, while a set-up that
// an earlier run left owed waits for the installation's wait (`owed` names it): the installation
// that does it is offered. It waits for what works on the package database (within the run's
// bound), completes what earlier runs left undone, sets up what is owed, and applies the patches
// that are due. Declined, the wizard ends, and its end names the set-up that stays owed.
StepEnd offerOwedSetUp(WizardState& state, const std::string& owed) {
    int answer = PageResult::no;
    {
        const std::unique_ptr<DlgYesNo> page = state.pageMaker->createYesNo(Messages::fill("owed_setup_offered", owed));
        answer = page->run();
    }
    if (answer == PageResult::yes) {
        if (!doWhatWaitsForTheInstallation(state)) state.owedSetUpFailed = true;
        if (state.microUpdateManager->isNeedPatch())
            state.microUpdateManager->apply(state.installer.get(), state.repository.get());
    }
    state.tearDown();
    return StepEnd::leave;
}

StepEnd componentsStep(WizardState& state) {
    // Made even when it is not to be shown: its making selects the base component, what the
    // required components need and what is to be upgraded, which a named type's list may lack.
    if (state.appliedPage < 7)
        replaceSlot(state.componentsPage,
                    state.pageMaker->createComponents(state.componentManager.get(), state.buildManager.get()));
    // The components page would end the wizard itself.
    if (!state.reviewProducts.empty() && state.componentManager->isAllInstalled()) {
        const std::string owed = owedSetUpsLeftToInstallation(state);
        if (!owed.empty()) return offerOwedSetUp(state, owed);
    }
    if (!state.reviewProducts.empty()) {
        state.previousSelection = state.componentManager->getSelection();
        state.componentsPage->productIds = state.reviewProducts;
        state.lastResult = state.componentsPage->run();
        if (state.lastResult != PageResult::next) return StepEnd::dispatch;
        const bool unchanged = state.componentManager->getSelection() == state.previousSelection;
        if (unchanged && state.appliedPage > 6) return moveTo(state, 8);
        if (!unchanged) lowerMark(state, 6);
    } else if (state.appliedPage > 6) {
        return StepEnd::dispatch;
    }

    {
        Log line(2);
        line << "The following components were selected: ";
        for (const std::string& name : state.componentManager->getSelection()) line << " '" << name << "'";
        line << "\n";
    }
    {
        LazyAddonProcessor lazy(state.repository.get(), state.fileFetcher.get(), state.sourceManager.get(),
                                state.configurator.get());
        state.componentManager->visit(lazy);
        lazy.apply();
    }
    state.paramManager->investigateComponentsStatus(*state.componentManager);
    state.paramManager->loadFromOptions(state.options.componentOptions);
    replaceSlot(state.installer, createInstaller(state.repository.get(), state.componentManager.get(),
                                                 state.configurator.get(), state.sourceManager.get()));
    const cpkgs_t installList = state.installer->resolveAll();
    state.paramManager->installListResolved(installList.empty());

    if (installList.empty()) {
        const std::string owed = owedSetUpsLeftToInstallation(state);
        if (!owed.empty()) return offerOwedSetUp(state, owed);
        if (state.microUpdateManager->isNeedPatch()) {
            state.microUpdateManager->apply(state.installer.get(), state.repository.get());
            Log(0) << Messages::getMessage("install_ok") << std::endl;
            ReportSummary::setOk();
        } else {
            Log(0) << Messages::getMessage("components_allready_installed") << std::endl;
        }
        state.tearDown();
        return StepEnd::leave;
    }

    state.microUpdateManager->setForceReinstall();
    state.installer->checkPackageSet(state.options.holdPackages);
    const std::vector<std::string> also = state.componentManager->needAlso(installList);
    if (!also.empty()) {
        std::string text = Messages::getMessage("need_also_message");
        for (size_t i = 0; i < also.size(); ++i) text += (i ? ", " : "") + also[i];
        state.pageMaker->createMessage(text)->run();
    }
    state.appliedPage = 7;
    if (state.lastResult == PageResult::next) return moveTo(state, 8);
    return StepEnd::dispatch;
}

StepEnd diskSpaceStep(WizardState& state) {
    if (state.appliedPage < 8)
        replaceSlot(state.diskSpacePage,
                    state.pageMaker->createDiskSpace(state.targetDir,
                                                     static_cast<uint64_t>(state.installer->getDownloadSize())));
    if (!isAbsolutePath(state.source)) {
        state.lastResult = state.diskSpacePage->run();
        if (state.lastResult != PageResult::next) return StepEnd::dispatch;
    } else {
        state.lastResult = PageResult::next;
    }
    if (state.appliedPage > 7) return moveTo(state, 9);
    // Shortages are logged; the installation decides whether they matter.
    if (state.options.checkDiskSpace) state.componentManager->checkDiskSpace();
    state.appliedPage = 8;
    return moveTo(state, 9);
}

StepEnd optionsStep(WizardState& state) {
    if (state.paramManager->countConfiguredComponents() == 0) {
        Log(3) << "DEBUG: Skipping the component options page because no components need to be set up\n";
        return StepEnd::dispatch;
    }
    if (state.appliedPage < 9) {
        Log(2) << "Custom configuration page: create\n";
        replaceSlot(state.optionsPage,
                    state.pageMaker->createOptions(state.paramManager.get(), state.repository.get()));
    }
    state.lastResult = state.optionsPage->run();
    Log(2) << "Custom configuration page: close\n";
    // The page's return leads to the components list, as the packages page's does.
    if (state.lastResult == PageResult::previous) {
        state.pageIndex = 7;
        return StepEnd::moved;
    }
    return StepEnd::dispatch;
}

StepEnd packagesStep(WizardState& state) {
    if (state.appliedPage < 10)
        replaceSlot(state.packagesPage,
                    state.pageMaker->createPackages(state.installer->getInstallList(), state.repository.get(),
                                                    state.installer->hasKernelPackages()));
    state.lastResult = state.packagesPage->run();
    if (state.lastResult == PageResult::previous) {
        state.pageIndex = 7;
        return StepEnd::moved;
    }
    return StepEnd::dispatch;
}

StepEnd installationStep(WizardState& state) {
    state.appliedPage = 11;
    state.paramManager->exportToFiles();
    ReportSummary::setBackend(installerKindName(*state.installer));
    ReportSummary::fill(*state.buildManager);
    try {
        // A package tool at work is waited for now, and what the start left to the installation is
        // done.
        if (!doWhatWaitsForTheInstallation(state)) state.owedSetUpFailed = true;
        state.installer->runInstallation(state.options.installSystemOnly);
        state.microUpdateManager->cleanInstalledMUDB(state.buildManager.get());
    } catch (const error& e) {
        ReportSummary::setFailed(e.text());
        throw;
    }
    if (state.installer->owedSetUpFailed()) state.owedSetUpFailed = true;
    if (state.microUpdateManager->isNeedPatch())
        state.microUpdateManager->apply(state.installer.get(), state.repository.get());
    Log(0) << Messages::getMessage("install_ok") << std::endl;
    ReportSummary::setOk();
    // The installation has succeeded: a cache that cannot be removed does not change that.
    try {
        if (fileops::exists(systemPackagesCache)) fileops::remove(systemPackagesCache);
    } catch (const error& e) {
        Log(1) << e.text() << "\n";
    } catch (const std::exception& e) {
        // The file system library's own failures (a directory planted there, say).
        Log(1) << e.what() << "\n";
    }
    state.tearDown();
    return StepEnd::leave;
}

}  // namespace

StepEnd runPreparationStep(WizardState& state) {
    Progress progress;
    switch (state.pageIndex) {
        case 5: return managersStep(state);
        case 6: return installationTypesStep(state, progress);
        case 7: return componentsStep(state);
        case 8: return diskSpaceStep(state);
        case 9: return optionsStep(state);
        case 10: return packagesStep(state);
        default: return installationStep(state);
    }
}
