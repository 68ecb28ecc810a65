#include "runCommandLine.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include <boost/format.hpp>

#include "../catalogue/BuildManager.h"
#include "../catalogue/ReleasesCompatibilityChecker.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Progress.h"
#include "../common/Reporter.h"
#include "../common/checked_pointer"
#include "../common/error.h"
#include "../common/releaseStep.h"
#include "../common/utils.h"
#include "../components/BuildLoader.h"
#include "../components/ComponentManager.h"
#include "../components/LazyAddonProcessor.h"
#include "../components/ParamManager.h"
#include "../components/SourceManager.h"
#include "../components/VnComponent.h"
#include "../configurators/BSDPortsConfigurator.h"
#include "../drivers/BackendFactories.h"
#include "../drivers/DriverRoutines.h"
#include "../installers/InstallBXAgent.h"
#include "../installers/EarlierRunWait.h"
#include "../installers/InstallDeb.h"
#include "../installers/InstallPkg.h"
#include "../installers/InstallRPM.h"
#include "../installers/InstallStd.h"
#include "../installers/InstallUp2date.h"
#include "../installers/InstallYum.h"
#include "../installers/InstallZypper.h"
#include "../installers/Installer.h"
#include "../installers/OwedSetUp.h"
#include "../installers/installerKindName.h"
#include "../packages/Repository.h"
#include "../packages/ConfiguratorBase.h"
#include "../reporting/ComponentsReporter.h"
#include "../reporting/InstallationTypesReporter.h"
#include "../reporting/OSListReporter.h"
#include "../reporting/PackagesReporter.h"
#include "../reporting/ReleasesReporter.h"
#include "../reporting/ReportSummary.h"
#include "../reporting/StatusServer.h"
#include "../settings/Options.h"
#include "../settings/SourceUrl.h"
#include "../sources/FileFetcher.h"
#include "../updates/MicroUpdateManager.h"
#include "../updates/SelfUpgrade.h"
#include "finishExecution.h"

namespace {

// The objects of one run, made in this order and released in the order of release().
struct RunObjects {
    checked_autoclean_pointer<Repository> repository;
    checked_autoclean_pointer<FileFetcher> fetcher;
    checked_autoclean_pointer<BuildManager> catalogue;
    checked_autoclean_pointer<ReleasesCompatibilityChecker> checker;
    checked_autoclean_pointer<ComponentManager> components;
    checked_autoclean_pointer<SourceManager> sources;
    checked_autoclean_pointer<ParamManager> params;
    checked_autoclean_pointer<MicroUpdateManager> patches;
    BuildLoader::GuardList buildSources;
    checked_autoclean_pointer<PortsSettings> ports;
    checked_autoclean_pointer<SystemSpecificConfigurator> configurator;
    checked_autoclean_pointer<Installer> installer;

    RunObjects() = default;
    RunObjects(const RunObjects&) = delete;
    RunObjects& operator=(const RunObjects&) = delete;
    ~RunObjects() { release(); }

    // The end of the run: every object goes, each one's closing work done at its place.
    // Never throws; a second call finds nothing left.
    void release() noexcept {
        releaseObject(ports, 0, "Can't release the ports settings");
        releaseObject(checker, 0, "Can't release the compatibility checker");
        releasePatchManager(patches, 0);
        releaseObject(installer, 0, "Can't release the installer");
        releaseStep(0, "Can't release the build sources", [&] { buildSources.clear(); });
        releaseConfigurator(configurator, 0);
        releaseSettings(params, 0);
        releaseObject(sources, 0, "Can't release the source manager");
        releaseObject(components, 0, "Can't release the components");
        releaseObject(catalogue, 0, "Can't release the catalogue");
        releaseObject(fetcher, 0, "Can't release the file fetcher");
        // Everything that held a package has gone: the pool goes with its repository.
        if (repository.get())
            releaseStep(0, "Can't free the package pool", [&] { repository->freePackages(); });
        releaseObject(repository, 0, "Can't release the repository");
    }
};

// A listing: the report on standard output, the run's objects released, then the process ends.
// The report is made while the objects it shows still exist, and written once they are
// released: a run stopped meanwhile ends with the termination report instead.
[[noreturn]] void list(Reporter&& reporter, RunObjects& run) {
    std::ostringstream text;
    reporter.put(text);
    run.release();
    endIfStopped();
    std::cout << text.str();
    std::cout.flush();
    exitWithSuccess();
}

// A description asks for a newer installer: fetch it and run it with the start arguments.
[[noreturn]] void upgradeSelf(const std::string& source) {
    SelfUpgrade::download(source);
    std::vector<char*> arguments;
    for (int i = 0; i < commandLineArgs.argc && commandLineArgs.argv && commandLineArgs.argv[i]; ++i)
        arguments.push_back(commandLineArgs.argv[i]);
    if (arguments.empty()) arguments.push_back(nullptr);
    arguments.push_back(nullptr);
    SelfUpgrade::restart(arguments.data());
}

// Applies the presets of the settings. Returns the component names of the lists that matched
// nothing, in " 'a' 'b'" form, when every preset is a list and none of their names matched:
// then nothing the user asked for exists. Empty otherwise.
std::string applyComponentPresets(const Options& options, ComponentManager& components) {
    bool onlyLists = true;
    bool anyFound = false;
    std::string missing;
    for (const auto& entry : options.componentPresets) {
        const std::string& productId = entry.first;
        const ComponentPreset& preset = entry.second;
        Log(3) << "Component selection from command line: product '" << productId << "' ";
        switch (preset.kind) {
            case ComponentPreset::Everything:
                Log(3) << "all components selected\n";
                ComponentManager::selectAll(components.nodes.begin(), components.nodes.end(), true, "");
                break;
            case ComponentPreset::UpgradeInstalled: {
                Log(3) << "select upgradable components\n";
                ComponentManager::MarkComponentsForUpgrade upgrade;
                components.visit(upgrade);
                break;
            }
            case ComponentPreset::InstallationType: {
                Log(3) << "mark component by preset '" << preset.installationType << "'\n";
                std::string typeName = preset.installationType;
                components.selectInstallationType(typeName, productId);
                break;
            }
            case ComponentPreset::ComponentList: {
                {
                    Log line(3);
                    line << "specified list: ";
                    for (const std::string& name : preset.components) line << " '" << name << "'";
                    line << "\n";
                }
                ComponentManager::MarkSpecifiedNamesComponents mark(&components, productId, preset.components, 0);
                components.visit(mark);
                mark.finish();
                const std::set<std::string> named(preset.components.begin(), preset.components.end());
                if (mark.remainingNames().size() < named.size()) anyFound = true;
                for (const std::string& name : mark.remainingNames()) missing += " '" + name + "'";
                break;
            }
            default: throw error(2, 1, 1, 2) << Messages::getMessage("err_no_command");
        }
        if (preset.kind != ComponentPreset::ComponentList) onlyLists = false;
    }
    return onlyLists && !anyFound ? missing : std::string();
}

}  // namespace

void checkDownloadSpace(bool enabled, const std::string& source, const std::string& target, uint64_t requiredKib,
                        const std::function<void()>& installerCheck, const FreeSpaceQuery& freeSpace) {
    if (!enabled) return;
    uint64_t freeKib = 0;
    // A local source is read in place: nothing is downloaded into the target.
    if (!isAbsolutePath(source) && freeSpace(target, freeKib) && requiredKib > freeKib) {
        Log(1) << "There is no space in " << target << " for downloading (required " << requiredKib
               << " Kb, available " << freeKib << " KB)." << std::endl;
        throw error(4, 1, 1, 2) << boost::format(Messages::getMessage("err_no_space")) % target;
    }
    installerCheck();
}

namespace {

// The steps of a run; true when an owed set-up failed on the way (it has been said), for the
// run to end as failed once it has done what it was asked.
bool runSteps() {
    // 1. Status service first, for listings too.
    const Options& options = Options::instance();
    Progress progress;
    startStatusServer();

    // 2. A host name that does not resolve is the administrator's business: warn and go on,
    // and tell every later child the same.
    try {
        checkHostname();
    } catch (const error& e) {
        Log(0) << boost::format(Messages::getMessage("ignored_hostname_chk")) % e.text() << std::endl;
        ::setenv("TARNIX_DISABLE_HOSTNAME_CHECKING", "1", 1);
    }

    const int command = options.command;
    RunObjects run;
    // A listing changes nothing: it only says what the next install run will do first.
    if (command != Options::Install) OwedSetUp::tellIfOwed();
    // An install reads what is installed once a killed run's commands have ended and what
    // they left half done in dpkg is completed.
    if (command == Options::Install) {
        EarlierRunWait::holdCommandsLock();
        EarlierRunWait::waitUntilNothingWorks();
        completeInterruptedPackageWork();
    }

    // 3-5. Repository, fetcher, catalogue.
    run.repository.reset(new Repository);
    createSystemSource(run.repository.get(), true);
    const std::string source = options.source;
    const std::string& target = options.target;
    run.fetcher.reset(new FileFetcher(SourceUrl(urlDirname(source)), target));
    try {
        run.catalogue.reset(new BuildManager(run.fetcher.get(), urlBasename(source)));
    } catch (const SelfUpgrade::NeedSelfUpgrade&) {
        upgradeSelf(source);
    }

    // 6. The whole catalogue, before anything installed is read.
    if (command == Options::ShowAllReleases)
        list(ReleasesReporter(reportOk, "", "", run.catalogue.get(), ReleasesReporter::mode_list), run);

    // 7.
    if (command != Options::ShowOsList) {
        run.repository->getBriefInfo();
        run.catalogue->checkInstallationState(run.repository.get());
        run.catalogue->removeNotActualReleases();
    }

    // 8-9. Release selection.
    if (options.releaseSelections.empty())
        throw error(2, 1, 1, 2) << Messages::getMessage("releases_no_selected");
    try {
        applyReleaseSelections(run.catalogue.get());
    } catch (const error&) {
        if (command != Options::ShowReleases) throw;
        list(ReleasesReporter(reportOk, "", "", run.catalogue.get(), ReleasesReporter::mode_list), run);
    }

    // 10.
    if (command == Options::ShowOsList) list(OSListReporter(reportOk, "", "", run.catalogue.get()), run);

    // 11. Compatibility of the selected releases.
    run.checker.reset(new ReleasesCompatibilityChecker(run.catalogue.get(), run.repository.get()));
    run.catalogue->visit(*run.checker);
    if (!run.checker->warningText().empty()) Log(0) << "Warning: " << run.checker->warningText() << std::endl;
    if (!run.checker->errorText().empty()) throw error(2, 1, 1, 1) << run.checker->errorText();

    // 12. Managers.
    run.components.reset(new ComponentManager);
    run.sources.reset(new SourceManager(*run.repository));
    run.params.reset(new ParamManager);
    run.patches.reset(new MicroUpdateManager(run.fetcher.get(), run.components.get()));

    // 13. Build loading.
    try {
        BuildLoader loader(run.repository.get(), run.components.get(), run.fetcher.get(), run.sources.get(),
                           run.params.get(), run.patches.get(), &run.buildSources);
        loader.mardellInCatalogue = run.catalogue->hasProduct("mardell");
        run.catalogue->visit(loader);
        loader.commit();
    } catch (const SelfUpgrade::NeedSelfUpgrade&) {
        upgradeSelf(source);
    }

    // 14.
    if (command == Options::ShowInstallationTypes)
        list(InstallationTypesReporter(reportOk, "", "", &run.components->instTypes), run);

    // 15-17. Sources and the host's package tool.
    if (run.components->getBaseComponent("")->isStd()) run.sources->addSystemSource(*run.components);
    run.sources->addAdditionalSources(options.additionalSources, target);
    run.ports.reset(new PortsSettings);
    run.configurator.reset(createSystemConfigurator(run.repository.get(), run.fetcher.get(), source,
                                                    run.components.get(), *run.ports, run.sources.get())
                               .release());
    if (run.configurator.get()) run.configurator->configure();

    // 18-22. Component status.
    run.repository->getBriefInfo();
    // What an earlier run installed and left without its set-up comes first, whatever this
    // run was asked for.
    bool owedFailed = false;
    if (command == Options::Install) {
        std::vector<std::string> said;
        owedFailed = !OwedSetUp::settle(*run.repository, said);
        // What only the run's own package sources could reinstall; the packages were read,
        // and the set-up judged, before it.
        InstallDeb::completeInterruptedInstallation(run.configurator.get());
    }
    const std::string& checking = Messages::getMessage("checking_comps_status");
    progress.step("checking_comps_status", checking);
    Log(0) << checking << std::endl;
    {
        ComponentManager::CheckInstalled check(run.repository.get(), run.configurator.get());
        run.components->visit(check);
    }
    {
        ComponentManager::ShriveledRadioGroupsRemover remover(run.components.get());
        run.components->visit(remover);
        remover.apply();
    }
    run.patches->markComponentsWithMicroUpdates();
    if (oldFreeBsdPanel) run.components->markAllAsRequired("tarnix");

    // 23-24.
    if (command == Options::ShowComponents) {
        if (options.showOptions) run.params->loadFromOptions(options.componentOptions);
        list(ComponentsReporter(run.catalogue.get(), run.components.get(), run.params.get()), run);
    }
    if (command == Options::ShowReleases)
        list(ReleasesReporter(reportOk, "", "", run.catalogue.get(), ReleasesReporter::mode_list), run);
    if (command == Options::CheckUpdates)
        list(ReleasesReporter(reportOk, "", "", run.catalogue.get(), ReleasesReporter::mode_updates), run);

    // 25-26. Selection.
    // Nothing that was named exists: whatever the radio groups chose on their own is no
    // reason to go on.
    const std::string missing = applyComponentPresets(options, *run.components);
    if (!missing.empty()) throw error(2, 1, 1, 2) << Messages::fill("err_comps_notfound", missing.substr(1));
    // A value given on the command line is refused as it would be on a fresh host, also when
    // the run is about to find nothing to do.
    run.params->checkValues(options.setOptions);
    if (!run.components->isAnySelected()) {
        Log(0) << Messages::getMessage("components_allready_installed") << std::endl;
        return owedFailed;
    }

    // 27-29.
    {
        ComponentManager::MarkNeedForChecked need(run.components.get());
        run.components->visit(need);
        LazyAddonProcessor lazy(run.repository.get(), run.fetcher.get(), run.sources.get(), run.configurator.get());
        run.components->visit(lazy);
        lazy.apply();
    }
    run.params->investigateComponentsStatus(*run.components);
    run.params->loadFromOptions(options.componentOptions);
    progress.stage(2, 3);

    // 30-31. What to install.
    run.installer.reset(
        createInstaller(run.repository.get(), run.components.get(), run.configurator.get(), run.sources.get())
            .release());
    const cpkgs_t installList = run.installer->resolveAll();
    // A listing's selection is not a choice: no answers to keep.
    if (command == Options::Install) run.params->installListResolved(installList.empty());
    if (!installList.empty()) run.patches->setForceReinstall();
    if (command == Options::ShowPackages) list(PackagesReporter(&installList, run.repository.get()), run);

    // 32-33.
    if (installList.empty()) {
        if (run.patches->isNeedPatch()) {
            run.patches->apply(run.installer.get(), run.repository.get());
            ReportSummary::setOk();
        } else {
            Log(0) << Messages::getMessage("components_allready_installed") << std::endl;
        }
        return owedFailed;
    }
    if (options.disableMajorUpdates) {
        Log(0) << Messages::getMessage("major_updates_skipped") << std::endl;
        ReportSummary::setOk();
        return owedFailed;
    }

    // 34-37. Checks before anything changes.
    run.installer->checkPackageSet(options.holdPackages);
    const std::vector<std::string> added = run.components->needAlso(installList);
    if (!added.empty()) {
        Log line(0);
        line << Messages::getMessage("added_comps_by_deps");
        for (const std::string& name : added) line << " '" << name << "'";
        line << std::endl;
    }
    if (run.installer->hasKernelPackages() && !options.allowKernelInstall)
        throw error(5, 1, 1, 2) << Messages::getMessage("err_kern_inst");
    checkDownloadSpace(options.checkDiskSpace, source, target,
                       static_cast<uint32_t>(run.installer->getDownloadSize()),
                       [&] { run.installer->checkDiskSpace(); }, queryFreeSpace);

    // 38-40. Installation.
    ReportSummary::setBackend(installerKindName(*run.installer));
    run.params->exportToFiles();
    ReportSummary::fill(*run.catalogue);
    try {
        run.installer->runInstallation(options.installSystemOnly);
        run.patches->cleanInstalledMUDB(run.catalogue.get());
    } catch (const error& e) {
        ReportSummary::setFailed(e.text());
        throw;
    }
    if (run.patches->isNeedPatch()) run.patches->apply(run.installer.get(), run.repository.get());
    Log(0) << Messages::getMessage("install_ok") << std::endl;
    ReportSummary::setOk();
    return owedFailed || run.installer->owedSetUpFailed();
}

}  // namespace

void runCommandLine() {
    if (!runSteps()) return;
    // What it was asked is done; the set-up that failed on the way (said where it failed, and
    // not tried again) makes the run's end a failure.
    const error failed = Installer::postActionsFailed();
    ReportSummary::setFailed(failed.text());
    throw failed;
}
