#ifndef VN_WEBUI_WEBENGINE_H
#define VN_WEBUI_WEBENGINE_H

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../catalogue/BuildManager.h"
#include "../common/Opsys.h"
#include "../common/checked_pointer"
#include "../common/error.h"
#include "../components/BuildLoader.h"
#include "../components/ComponentManager.h"
#include "../components/ParamManager.h"
#include "../components/SourceManager.h"
#include "../configurators/BSDPortsConfigurator.h"
#include "../drivers/PendingError.h"
#include "../installers/EarlierRunWait.h"
#include "../installers/Installer.h"
#include "../packages/Repository.h"
#include "../packages/ConfiguratorBase.h"
#include "../settings/Downloader.h"
#include "../sources/FileFetcher.h"
#include "../updates/MicroUpdateManager.h"
#include "BackendProtocol.h"
#include "InstallationThread.h"
#include "SelfUpgradeTask.h"
#include "WebUiTransport.h"
#include "launchWebInterface.h"

class Options;

// The installing process of web mode: it owns every catalogue, component and installer object
// of the run and serves the pages' commands over the transport, one at a time. A command
// either answers at once or records a request; the recorded requests are carried out by the
// staged work at the top of the next pass, before that command's answer goes out, so every
// answer leaves one pass after its command came.
//
// start() launches the web server; run() serves until "exit" (or lets the idle time-out
// escape). The teardown runs when the engine goes, however it goes, and never throws.
class WebEngine {
public:
    // A command that does not fit the pages reached or the job state; answered "bad_page"
    // with the current page, so the page side can redirect there.
    class bad_page {};

    // (product id, component ids) of one "component_selection" product.
    typedef std::vector<std::pair<std::string, std::vector<std::string>>> ComponentRequests;

    WebEngine();
    ~WebEngine();
    WebEngine(const WebEngine&) = delete;
    WebEngine& operator=(const WebEngine&) = delete;

    // The transport in engine mode, the web server launched and announced, then the copies of
    // source, proxy, target and start page override from the settings.
    void start();
    // Passes until one leaves the loop.
    void run();
    // One pass; false when the loop ends (exit with no unfinished job).
    bool runPass();

    // The page list: reset to "releases"; the current page is its last entry ("" when empty).
    static void resetPages(std::vector<std::string>& list);
    // Appends `page` unless the list holds it already: a page reached earlier never moves.
    static void setCurrentPage(std::vector<std::string>& list, const std::string& page);
    static std::string currentPage(const std::vector<std::string>& list);

    // --- engine state, in the order the engine sets it up.
    Options& options;
    Opsys os;
    std::unique_ptr<WebUiTransport> transport;
    PortsSettings ports;
    WebServerProcess webServer;
    std::string source;
    Downloader::Proxy proxy;
    std::string target;
    std::string startPageOverride;
    std::vector<std::string> pages;
    PendingError pending;
    std::vector<ProductSelection> releaseRequests;
    std::vector<std::string> uncustomisedProducts;
    // What the owed set-up of the last catalogue load did or kept: shown once, as warnings of
    // the next release list (the page that follows).
    std::vector<std::string> owedSetUpNotices;
    // The owed set-ups that failed at a catalogue load: warnings of every release list after
    // that, however often the page asks again, as long as the engine lives.
    std::vector<std::string> owedSetUpFailures;
    // Why the commands of this run cannot note themselves, with the way on: a warning of every
    // release list, as it holds for the whole run; empty when they can.
    std::string commandsUnnoted;
    // Whether a command of an earlier run still works: nothing installed is read meanwhile,
    // and every answer says so.
    EarlierRunWait earlierRun;
    // Past the wait's bound, the error is said once in the log; each page gets it.
    bool earlierRunPastBoundSaid = false;
    // A job that a cancel stopped has been cleaned up: the next release list (the page that
    // follows) says so first, above what the owed set-up then did.
    bool stoppedJobNotice = false;
    // A cancel came in this web session: what is owed waits for the next installation the
    // administrator starts (which does it first) instead of the next catalogue load, so that a
    // set-up cut on purpose is not run again unasked.
    bool owedWaitsForInstallation = false;
    // The releases whose owed set-up waits so, due now: the release list offers them, and an
    // installation of one of them with nothing to install does that set-up.
    ReleaseKeys setUpOffered;
    ComponentRequests componentRequests;
    ComponentRequests previousComponentRequests;
    ParamManager::Values parameterValues;
    bool releaseListWanted = false;
    // The wanted release list is a look: its once-only notices stay for the next one.
    bool releaseListLooksOnly = false;
    bool componentsListWanted = false;
    bool componentsChosen = false;
    bool parametersDue = false;
    bool installationWanted = false;
    bool exitRequested = false;
    std::unique_ptr<BackendProtocol> answer;
    checked_autoclean_pointer<Repository> repository;
    checked_autoclean_pointer<FileFetcher> fetcher;
    checked_autoclean_pointer<BuildManager> catalogue;
    checked_autoclean_pointer<ComponentManager> components;
    checked_autoclean_pointer<SourceManager> sources;
    checked_autoclean_pointer<ParamManager> params;
    // Product icons by URL, each downloaded once for the run.
    std::map<std::string, std::vector<unsigned char>> productIcons;
    checked_autoclean_pointer<SystemSpecificConfigurator> configurator;
    BuildLoader::GuardList descriptionGuards;
    checked_autoclean_pointer<Installer> installer;
    checked_autoclean_pointer<MicroUpdateManager> patches;
    std::unique_ptr<InstallationThread> job;
    std::shared_ptr<SelfUpgradeTask> selfUpgrade;

    // The last wait ended with the idle time-out.
    bool timedOut = false;


    // --- the three ways of dropping objects; each leaves the slots it empties empty.
    void dropComponentObjects();
    void dropCatalogue();
    void dropAllObjects();
    // The last steps of both dropAllObjects and the teardown: the settings (answers file
    // written), then the source manager, components, catalogue, file fetcher and repository.
    void releaseSettingsToRepository() noexcept;
    // The end of the engine, in its order; once, and nothing leaves it.
    void teardown() noexcept;

    // A job object is held, finished or not; one whose finished flag is clear.
    bool jobExists() const { return job != nullptr; }
    bool unfinishedJob() const;

    // --- the staged work (WebEngineStages.cpp). Returns true when the pass must start again
    // from its first step (the release selection answered with a warning).
    bool runStages();
    void stageRepositoryAndInitialisation();
    bool stageReleaseSelection();
    void stageBuildLoading();
    void stageInstallationTypes();
    void stageReleaseList();
    void stageComponentsList();
    void stageComponentSelection();
    void stageComponentsChosen();
    bool stageSettings();
    bool stageSettingValues();
    bool stageInstallationStart();

    // The four ways a stage treats its `error`.
    void record(const error& e);
    void recordAndAnswer(const error& e);
    void keepAndAnswer(const error& e);
    void answerOnly(const error& e);
    void startSelfUpgrade();
    // Selects, in catalogue order, the releases whose version is the installed one.
    void selectInstalledReleases();
    // The selected releases of setUpOffered.
    ReleaseKeys selectedSetUpOffered() const;

    // --- the commands (WebEngineCommands.cpp).
    void dispatch(const WebRequest& request);
    void cmdSetLocale(const WebRequest& request);
    // `lookOnly`: sends a job, ended or not, to its progress page, and takes no notice.
    void cmdGetReleasesList(bool lookOnly);
    void cmdGetPreferences();
    void cmdSetPreferences(const WebRequest& request);
    void cmdProductSelection(const WebRequest& request);
    void cmdGetComponentsList();
    void cmdGetComponentsForUpdate();
    void cmdComponentSelection(const WebRequest& request);
    void cmdGetComponentsSettings();
    void cmdSetComponentParams(const WebRequest& request);
    // `lookOnly`: moves neither the feed's log position nor marks the end as seen. `place`
    // (null: none) is where the asking page has read the log up to: the delta is read from
    // there, the feed's own position stays, and the answer's console says the place reached.
    void cmdGetProgress(bool delta, bool lookOnly, const size_t* place);
    void cmdGetLog(const WebRequest& request);
    void cmdGetProductIcon(const WebRequest& request);
    // Asks the job to stop and answers at once: the progress page, which the cancel page goes
    // back to, shows what the stop waits for (a package tool's step, a set-up's command) and
    // the end.
    void cmdCancel();
    void cmdClear();
    // "background installation task in progress" while a job exists.
    void refuseWithJob() const;

    // --- the loop's own steps.
    void applyTimeoutRule();
    // A termination signal ends web mode as it ends the other work modes: a running job takes
    // the request first and stops its child work, then "user_canceled" leaves the loop.
    // Nothing without a signal (the page's cancel stops only the job).
    void endOnSignal();
    void awaitJob() const;
    // The answer to a command while a self-upgrade task exists.
    void interceptForSelfUpgrade(const std::string& command);
    // The command text for the log: secrets masked when it parses, as it came otherwise.
    std::string commandForLog(const std::string& text) const;

private:
    bool tornDown = false;
};

#endif
