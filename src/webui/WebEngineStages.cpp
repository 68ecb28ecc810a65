// The staged work of the web engine: what commands only recorded, carried out at the top of
// every pass in a fixed order, each stage guarded by the engine state. A stage that succeeds
// can make a later one of the same pass run, so one command can lead from the product choice
// to a running installation; the stages write into the answer of the command being served.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../catalogue/BuildManager.h"
#include "../catalogue/Product.h"
#include "../catalogue/Release.h"
#include "../catalogue/ReleasesCompatibilityChecker.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Progress.h"
#include "../common/fileops.h"
#include "../components/LazyAddonProcessor.h"
#include "../components/VnComponent.h"
#include "../drivers/BackendFactories.h"
#include "../drivers/DriverRoutines.h"
#include "../installers/EarlierRunWait.h"
#include "../installers/OwedSetUp.h"
#include "../settings/Options.h"
#include "../settings/SourceUrl.h"
#include "../updates/SelfUpgrade.h"
#include "WebEngine.h"

namespace {

std::string quotedIds(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += " '" + id + "'";
    return text;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    for (const std::string& entry : list)
        if (entry == item) return true;
    return false;
}

}  // namespace

// ---- error styles

void WebEngine::record(const error& e) {
    Log(0) << "Error: " << e.text();
    pending.savedPages = pages;
    pending.text = e.text();
}

void WebEngine::recordAndAnswer(const error& e) {
    record(e);
    answer->sendError(e.text(), e.className());
}

void WebEngine::keepAndAnswer(const error& e) {
    pending.savedPages = pages;
    pending.text = e.text();
    answer->sendError(e.text(), e.className());
}

void WebEngine::answerOnly(const error& e) { answer->sendError(e.text(), e.className()); }

void WebEngine::startSelfUpgrade() { startSelfUpgradeTask(selfUpgrade, source); }

void WebEngine::selectInstalledReleases() {
    for (const std::shared_ptr<Release>& release : catalogue->getReleases())
        if (release->is_installed()) catalogue->selectRelease(release->product->id, release->id);
}

ReleaseKeys WebEngine::selectedSetUpOffered() const {
    ReleaseKeys chosen;
    if (!catalogue.get()) return chosen;
    for (const std::shared_ptr<Release>& release : catalogue->getReleases()) {
        if (!release->selected || !release->product) continue;
        const std::pair<std::string, std::string> key(release->product->id, release->id);
        if (std::find(setUpOffered.begin(), setUpOffered.end(), key) != setUpOffered.end()) chosen.push_back(key);
    }
    return chosen;
}

// ---- the stages

bool WebEngine::runStages() {
    stageRepositoryAndInitialisation();
    if (!earlierRun.working().empty()) {
        // Whatever the page asked: it says that the engine waits (the first pass has no answer),
        // or, past the wait's bound, answers with the bound's error as a failed command: web
        // mode stays, keeps no error, and looks again at the next request. What the command
        // asked of the stages is dropped, not carried into a later answer: the page asks again.
        if (earlierRun.pastBound()) {
            const error late = earlierRun.pastBoundForPages();
            if (!earlierRunPastBoundSaid) Log(0) << "Error: " << late.text();
            earlierRunPastBoundSaid = true;
            if (answer) answer->sendEarlierRunPastBound(late.text(), late.className());
        } else if (answer) {
            answer->sendEarlierRunWaiting(earlierRun.waitingLine());
        }
        releaseRequests.clear();
        releaseListWanted = false;
        componentsListWanted = false;
        installationWanted = false;
        return false;
    }

    if (pending.text.empty()) {
        if (stageReleaseSelection()) return true;
        stageBuildLoading();
        // A loading that failed leaves a tree whose installed states were never worked out:
        // selecting in it would only put a fault of its own in place of the failure's answer.
        if (pending.text.empty())
            stageInstallationTypes();
        else
            releaseRequests.clear();
    }
    // With a failure pending, the release list comes only from a catalogue that stands: after a
    // failure of the work that followed, the product page offers the products again for a new
    // try. Without one the answer is the failure as it was recorded, not a fault of the list's
    // own in its place.
    if (!pending.text.empty() && (!fetcher.get() || !catalogue.get()) && releaseListWanted) {
        releaseListWanted = false;
        try {
            throwStoredError(pending);
        } catch (const error& e) {
            answerOnly(e);
        }
    }
    stageReleaseList();
    stageComponentsList();
    stageComponentSelection();

    // Group F stops at the first stage that records.
    if (pending.text.empty()) {
        stageComponentsChosen();
        if (pending.text.empty() && stageSettings() && stageSettingValues()) stageInstallationStart();
    }
    return false;
}

void WebEngine::stageRepositoryAndInitialisation() {
    // A: failures here end web mode.
    bool newRepository = false;
    if (!repository.get()) {
        // Before the engine first reads what is installed, as the console wizard does: a killed
        // run's package tool may still be putting its packages in place, or its set-up's command
        // still running, and a package that a stopped run left unpacked would count as
        // installed. The engine does not wait in one command: every page it answers meanwhile
        // says that it waits. A completion that fails is a warning in the log, not the end of
        // web mode.
        // Past the bound each page says so; web mode stays and looks again at every request.
        // A package tool at work that no run of ours started is waited for at the installation
        // stage: until then the pages go on, and what earlier runs left undone is left to it.
        if (earlierRun.look()) return;
        earlierRunPastBoundSaid = false;
        if (EarlierRunWait::leftToInstallation().empty()) completeInterruptedPackageWork();
        Log(3) << "DEBUG: web_ui: initialization: create repository.\n";
        repository.reset(new Repository);
        createSystemSource(repository.get(), false);
        repository->getBriefInfo();
        newRepository = true;
    }
    // B.
    if (fetcher.get() && !newRepository) return;
    try {
        resetPages(pending.savedPages);
        pending.text.clear();
        resetPages(pages);
        uncustomisedProducts.clear();
        Progress().stage(0, 0);
        if (!startPageOverride.empty()) {
            setCurrentPage(pages, startPageOverride);
            startPageOverride.clear();
        }
        dropComponentObjects();
        Log(3) << "DEBUG: web_ui: create FileFetcher, source=" << source << "\n";
        fetcher.reset(new FileFetcher(SourceUrl(urlDirname(source)), target));
        // The old catalogue read through the fetcher that just went.
        catalogue.reset();
        catalogue.reset(new BuildManager(fetcher.get(), urlBasename(source)));
        catalogue->checkInstallationState(repository.get());
        catalogue->removeNotActualReleases();
        Log(3) << "DEBUG: web_ui: select current releases\n";
        selectInstalledReleases();
        // What an earlier run installed and left without its set-up comes first.
        owedSetUpNotices.clear();
        setUpOffered.clear();
        try {
            // One that fails is said on every page that follows; the catalogue stays for what the
            // user goes on to do.
            std::vector<std::string> failed;
            const std::string left = EarlierRunWait::leftToInstallation();
            if (!left.empty()) {
                owedSetUpNotices.push_back(left);
            } else if (owedWaitsForInstallation || OwedSetUpRecord::read().waitsForInstallation()) {
                // A stop left it so, in this web mode or an earlier one: kept so for a later one,
                // and offered until the administrator starts an installation.
                owedWaitsForInstallation = true;
                try {
                    OwedSetUpRecord::leaveToInstallation();
                } catch (const error& e) {
                    // This web mode keeps to it all the same; a later one would run it as it loads.
                    Log(1) << e.text() << "\n";
                }
                std::vector<OwedSetUpRecord::Entry> due;
                owedSetUpNotices = OwedSetUp::leftToNextInstallation(&due);
                for (const OwedSetUpRecord::Entry& e : due) setUpOffered.emplace_back(e.product, e.id);
            } else {
                OwedSetUp::settle(*repository, owedSetUpNotices, &failed);
            }
            owedSetUpFailures.insert(owedSetUpFailures.end(), failed.begin(), failed.end());
        } catch (const error&) {
            // The pages show why, and each one asks again: a record moved aside, a reload goes on.
            dropCatalogue();
            throw;
        }
    } catch (const SelfUpgrade::NeedSelfUpgrade&) {
        startSelfUpgrade();
    } catch (const error& e) {
        record(e);
    } catch (const std::exception& e) {
        // A catalogue from the source must never end web mode.
        record(unexpectedError(e));
    }
}

bool WebEngine::stageReleaseSelection() {
    // C1.
    if (!catalogue.get() || releaseRequests.empty()) return false;
    try {
        previousComponentRequests.clear();
        Log(3) << "DEBUG: web_ui: select requested releases\n";
        const std::vector<std::string> before = catalogue->getSelectedReleaseIds();
        catalogue->deselectAll();
        for (const ProductSelection& request : releaseRequests)
            catalogue->selectRelease(request.productId, request.releaseId);
        const std::vector<std::string> after = catalogue->getSelectedReleaseIds();
        if (after == before) {
            Log(3) << "DEBUG: web_ui:  builds selection not changed\n";
        } else {
            Log(3) << "DEBUG: web_ui: builds selection changed: new selection is " << quotedIds(after)
                   << ", re-create objects\n";
            dropComponentObjects();
            parametersDue = false;
        }
        ReleasesCompatibilityChecker checker(catalogue.get(), repository.get());
        catalogue->visit(checker);
        if (!checker.warningText().empty()) {
            answer->sendReleases(*catalogue, *fetcher, setUpOffered);
            answer->sendBestwithWarning(checker.bestWithInfo());
            releaseRequests.clear();
            return true;
        }
        if (!checker.errorText().empty()) {
            releaseRequests.clear();
            catalogue->deselectAll();
            answer->sendReleases(*catalogue, *fetcher, setUpOffered);
            answer->sendWarning(checker.errorText());
            return true;
        }
    } catch (const error& e) {
        answerOnly(e);
        releaseRequests.clear();
    }
    return false;
}

void WebEngine::stageBuildLoading() {
    // C2.
    if (!catalogue.get() || components.get() || catalogue->getSelectedReleaseIds().empty()) return;
    try {
        Log(3) << "DEBUG: web_ui: load builds from selected releases: "
               << quotedIds(catalogue->getSelectedReleaseIds()) << "\n";
        components.reset(new ComponentManager);
        sources.reset(new SourceManager(*repository));
        {
            // The new manager registers itself as the current one; the old one, finished
            // first, leaves that registration alone.
            std::unique_ptr<ParamManager> fresh(new ParamManager);
            if (params.get()) params->finishRun();
            params.reset(fresh.release());
        }
        {
            std::unique_ptr<MicroUpdateManager> fresh(new MicroUpdateManager(fetcher.checked(), components.get()));
            if (patches.get()) patches->finish();
            patches.reset(fresh.release());
        }
        {
            BuildLoader loader(repository.get(), components.get(), fetcher.get(), sources.get(), params.get(),
                               patches.get(), &descriptionGuards);
            loader.mardellInCatalogue = catalogue->hasProduct("mardell");
            catalogue->visit(loader);
            loader.commit();
        }
        if (components->getBaseComponent("")->isStd()) sources->addSystemSource(*components);
        sources->addAdditionalSources(options.additionalSources, options.target);
        {
            std::unique_ptr<SystemSpecificConfigurator> fresh = createSystemConfigurator(
                repository.get(), fetcher.get(), source, components.get(), ports, sources.get());
            if (configurator.get()) configurator->restore();
            configurator.reset(fresh.release());
        }
        if (configurator.get()) {
            if (BSDPortsConfigurator* bsd = dynamic_cast<BSDPortsConfigurator*>(configurator.get())) {
                ports.setDistfiles(bsd->getDistfiles());
                if (ports.portsdir.empty()) {
                    // No directory chosen: the configurator keeps its own even when missing.
                    PortsSettings held = ports;
                    held.portsdir = bsd->getPortsdir();
                    bsd->overrideConfiguration(held);
                } else {
                    bsd->overrideConfiguration(ports);
                }
            }
            configurator->configure();
        }
        repository->getBriefInfo();
        const std::string checking = Messages::getMessage("checking_comps_status");
        Progress().step("checking_comps_status", checking);
        Log(0) << checking << "\n";
        {
            ComponentManager::CheckInstalled check(repository.get(), configurator.get());
            components->visit(check);
        }
        ComponentManager::ShriveledRadioGroupsRemover remover(components.get());
        components->visit(remover);
        components->selectBaseComponent();
        patches->markComponentsWithMicroUpdates();
        ComponentManager::MarkComponentsForUpgrade upgrade;
        components->visit(upgrade);
        ComponentManager::MarkNeedForRequired need(components.get());
        components->visit(need);
        // The radio groups collapse last, after the markings that read them.
        remover.apply();
    } catch (const BuildLoader::ErrLoadRelease& e) {
        const std::shared_ptr<Release> failed = e.release.lock();
        if (source != defaultUpdateServerUrl && failed && failed->is_installed()) {
            Log(2) << "Info: Recover on error during working without current release in repository.\n(Error was: "
                   << e.text() << ")\n";
            removeWeakPtr(catalogue->getReleases(), e.release);
        } else {
            recordAndAnswer(e);
        }
    } catch (const SelfUpgrade::NeedSelfUpgrade&) {
        startSelfUpgrade();
    } catch (const error& e) {
        recordAndAnswer(e);
    }
}

void WebEngine::stageInstallationTypes() {
    // C3.
    if (!components.get() || releaseRequests.empty()) return;
    try {
        Log(3) << "DEBUG: web_ui: select components by product install types preset\n";
        uncustomisedProducts.clear();
        bool customised = false;
        for (const ProductSelection& request : releaseRequests) {
            if (!request.installationType.empty()) {
                std::string type = request.installationType;
                components->selectInstallationType(type, request.productId);
            }
            if (request.customize || request.installationType == "Custom")
                customised = true;
            else
                uncustomisedProducts.push_back(request.productId);
        }
        setCurrentPage(pages, "components");
        if (!customised) componentsChosen = true;
    } catch (const error& e) {
        keepAndAnswer(e);
    }
    releaseRequests.clear();
}

void WebEngine::stageReleaseList() {
    // C4.
    if (!releaseListWanted) return;
    try {
        Log(3) << "DEBUG: web_ui: cmd_get_releases, send release list.\n";
        if (!fetcher.get() || !catalogue.get()) throw internalError("main", __LINE__);
        answer->sendReleases(*catalogue, *fetcher, setUpOffered);
        if (stoppedJobNotice) answer->sendWarning(Messages::getMessage("web_installation_stopped"));
        // The administrator may have mended the cause since: looked at again (and the lock then
        // taken), a mended one is said no more.
        if (!commandsUnnoted.empty()) commandsUnnoted = EarlierRunWait::holdCommandsLock();
        if (!commandsUnnoted.empty()) answer->sendWarning(commandsUnnoted);
        // What the start's completion could not complete, as long as it stands.
        if (!completionLeftUndone().empty()) answer->sendWarning(completionLeftUndone());
        // What the owed set-up did, once (its failures among it); after that its failures alone.
        for (const std::string& notice : owedSetUpNotices.empty() ? owedSetUpFailures : owedSetUpNotices)
            answer->sendWarning(notice);
        if (!releaseListLooksOnly) {
            stoppedJobNotice = false;
            owedSetUpNotices.clear();
        }
    } catch (const SelfUpgrade::NeedSelfUpgrade&) {
        startSelfUpgrade();
        answer->sendPrepareSelfUpgrade();
    } catch (const error& e) {
        keepAndAnswer(e);
    }
    releaseListWanted = false;
}

void WebEngine::stageComponentsList() {
    // D.
    if (!componentsListWanted) return;
    try {
        throwStoredError(pending);
        if (!components.get()) throw error(3, 1, 1, 3) << "releases not selected yet";
        answer->sendComponents(components.get(), uncustomisedProducts);
        if (!jobExists()) {
            resetPages(pages);
            setCurrentPage(pages, "components");
        }
    } catch (const error& e) {
        keepAndAnswer(e);
    }
    componentsListWanted = false;
}

void WebEngine::stageComponentSelection() {
    // E.
    if (!components.get() || componentRequests.empty()) return;
    if (!pending.text.empty() && !contains(pending.savedPages, "components")) return;
    try {
        // The commands refuse a selection while a job runs; should one get here anyway, the
        // page side is sent to the current page and web mode goes on.
        if (unfinishedJob()) throw bad_page();
        if (!pending.text.empty()) {
            resetPages(pending.savedPages);
            pending.text.clear();
        }
        Log(3) << "DEBUG: web_ui: select specified components\n";
        for (const auto& request : componentRequests) {
            ComponentManager::selectAll(components->nodes.begin(), components->nodes.end(), false, request.first);
            ComponentManager::MarkSpecifiedNamesComponents mark(components.get(), request.first, request.second, 0);
            components->visit(mark);
            mark.finish();
        }
        ComponentManager::NeedAlsoForSelected need;
        components->visit(need);
        const std::vector<std::pair<VnComponent*, VnComponent*>> pairs =
            ComponentManager::findComponentPairsCheckWith(need);
        if (!pairs.empty()) {
            if (componentRequests != previousComponentRequests) {
                answer->sendComponents(components.get(), uncustomisedProducts);
                answer->sendDependenciesWarning(pairs);
                previousComponentRequests = componentRequests;
                componentRequests.clear();
                return;
            }
            // The same selection again: the user confirmed what the warning named.
            for (const auto& pair : pairs) {
                if (pair.second->getStatus() == 4)
                    Log(2) << "Skipping installation of the required  component " << pair.second->name
                           << " because it is unavailable.\n";
                else
                    pair.second->setSelected(true);
            }
        }
        componentRequests.clear();
        previousComponentRequests.clear();
        LazyAddonProcessor lazy(repository.get(), fetcher.get(), sources.get(), configurator.get());
        components->visit(lazy);
        lazy.apply();
        componentsChosen = true;
    } catch (const bad_page&) {
        answer->sendBadPage(currentPage(pages));
    } catch (const error& e) {
        recordAndAnswer(e);
    }
}

void WebEngine::stageComponentsChosen() {
    // F1.
    if (!components.get() || !componentsChosen) return;
    try {
        // A release chosen for its owed set-up alone has nothing to install.
        if (!components->isAnySelected() && selectedSetUpOffered().empty())
            throw error(2, 1, 1, 3) << Messages::getMessage("components_allready_installed");
        parametersDue = true;
    } catch (const error& e) {
        recordAndAnswer(e);
    }
    componentsChosen = false;
}

bool WebEngine::stageSettings() {
    // F2.
    if (!components.get() || !parametersDue) return true;
    bool ok = true;
    try {
        params->investigateComponentsStatus(*components);
        params->loadFromOptions(options.componentOptions);
        if (params->countConfiguredComponents() < 1) {
            installationWanted = true;
            Log(3) << "DEBUG: web_ui: all comp params have answer, jump to installation.\n";
        } else {
            setCurrentPage(pages, "params");
        }
    } catch (const error& e) {
        recordAndAnswer(e);
        ok = false;
    }
    parametersDue = false;
    return ok;
}

bool WebEngine::stageSettingValues() {
    // F3.
    if (!components.get() || parameterValues.empty()) return true;
    try {
        Log(3) << "DEBUG: web_ui: apply 'component_params' values from user.\n";
        int refused = 0;
        {
            ParamManager::ParamLoader loader(parameterValues, &refused);
            params->visit(loader, nullptr, true);
        }
        parameterValues.clear();
        if (refused > 0) {
            Log(3) << "DEBUG: web_ui: error while processing component_params, stay on params page.\n";
            answer->sendComponentParams(params.get());
        } else {
            installationWanted = true;
        }
    } catch (const error& e) {
        recordAndAnswer(e);
        return false;
    }
    return true;
}

bool WebEngine::stageInstallationStart() {
    // F4.
    if (jobExists() || !installationWanted) return true;
    bool ok = true;
    try {
        Log(3) << "DEBUG: web_ui: start background installation job here.\n";
        Progress().stage(2, 3);
        if (options.checkDiskSpace) components->checkDiskSpace();
        {
            std::unique_ptr<Installer> fresh =
                createInstaller(repository.get(), components.get(), configurator.get(), sources.get());
            installer.reset(fresh.release());
        }
        std::unique_ptr<InstallationThread> fresh(new InstallationThread(installer.checked(), components.get(),
                                                                         patches.checked(), catalogue.get(),
                                                                         repository.get(), params.get()));
        fresh->owedFirst = owedWaitsForInstallation;
        fresh->setUpReleases = selectedSetUpOffered();
        fresh->start();
        job = std::move(fresh);
        owedWaitsForInstallation = false;
        setUpOffered.clear();
        Log(0) << "Installation started in background\n";
        setCurrentPage(pages, "installation");
    } catch (const error& e) {
        // Answered as well: a start that failed must not read "ok" on the page side.
        recordAndAnswer(e);
        ok = false;
    }
    installationWanted = false;
    return ok;
}
