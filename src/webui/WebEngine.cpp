#include "WebEngine.h"

#include <tinyxml.h>

#include <algorithm>
#include <exception>

#include "../catalogue/ProductInf3FileGuard.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/TerminationState.h"
#include "../common/XmlReader.h"
#include "../common/releaseStep.h"
#include "../common/tinybind.h"
#include "../common/utils.h"
#include "../installers/EarlierRunWait.h"
#include "../installers/OwedSetUpRecord.h"
#include "../components/Param.h"
#include "../components/ParamPassword.h"
#include "../settings/Options.h"
#include "../settings/SourceUrl.h"
#include "../updates/SelfUpgrade.h"

namespace {


// Asks every guard whether its description changed since the builds loaded, then lets them go.
void releaseDescriptionGuards(BuildLoader::GuardList& guards, int level) noexcept {
    for (const std::shared_ptr<ProductInf3FileGuard>& guard : guards)
        if (guard) guard->checkForNewBuild();
    releaseStep(level, "Can't release the description guards", [&] { guards.clear(); });
}

// The ids of the settings whose values no log line may show.
class SecretSettingIds : public ParamManager::Visitor {
public:
    void visit(const std::shared_ptr<Param>& param) override {
        if (dynamic_cast<const ParamPassword*>(param.get()) || param->getBehaviour() == Param::secure)
            ids.insert(param->getId());
    }
    std::set<std::string> ids;
};

}  // namespace

WebEngine::WebEngine() : options(Options::instance()) {}

WebEngine::~WebEngine() { teardown(); }

void WebEngine::start() {
    // The commands of web mode hold the lock a later run waits on, should this one be killed.
    commandsUnnoted = EarlierRunWait::holdCommandsLock();
    transport.reset(new WebUiTransport(1));
    transport->onInterruptedWait([this] { endOnSignal(); });
    launchWebInterface(webServer);
    source = options.source;
    proxy = options.proxy;
    target = options.target;
    startPageOverride = options.webUiStartPage;
}

void WebEngine::run() {
    while (runPass()) {
    }
}

bool WebEngine::unfinishedJob() const { return job && !job->finished.load(std::memory_order_acquire); }

void WebEngine::resetPages(std::vector<std::string>& list) {
    list.clear();
    list.push_back("releases");
    Log(3) << "web_ui: pages: reset\n";
}

void WebEngine::setCurrentPage(std::vector<std::string>& list, const std::string& page) {
    std::string entries;
    for (const std::string& entry : list) entries += " '" + entry + "'";
    Log(3) << "web_ui: pages: set current: " << page << "(" << entries << ")\n";
    if (std::find(list.begin(), list.end(), page) == list.end()) {
        list.push_back(page);
        return;
    }
    Log(3) << "web_ui: pages: set current: " << page << " skipped (" << entries << ")\n";
}

std::string WebEngine::currentPage(const std::vector<std::string>& list) {
    return list.empty() ? std::string() : list.back();
}

// ---- dropping objects

void WebEngine::dropComponentObjects() {
    releaseObject(components, 1, "Can't release the components");
    releaseObject(sources, 1, "Can't release the source manager");
    releaseSettings(params, 1);
    releaseConfigurator(configurator, 1);
    releaseDescriptionGuards(descriptionGuards, 1);
    releasePatchManager(patches, 1);
    releaseObject(installer, 1, "Can't release the installer");
}

void WebEngine::dropCatalogue() {
    releaseObject(fetcher, 1, "Can't release the file fetcher");
    releaseObject(catalogue, 1, "Can't release the catalogue");
    dropComponentObjects();
}

void WebEngine::dropAllObjects() {
    releasePatchManager(patches, 1);
    releaseObject(installer, 1, "Can't release the installer");
    releaseConfigurator(configurator, 1);
    releaseDescriptionGuards(descriptionGuards, 1);
    releaseSettingsToRepository();
}

void WebEngine::releaseSettingsToRepository() noexcept {
    releaseSettings(params, 1);
    releaseObject(sources, 1, "Can't release the source manager");
    releaseObject(components, 1, "Can't release the components");
    releaseObject(catalogue, 1, "Can't release the catalogue");
    releaseObject(fetcher, 1, "Can't release the file fetcher");
    releaseObject(repository, 1, "Can't release the repository");
}

void WebEngine::teardown() noexcept {
    if (tornDown) return;
    tornDown = true;
    releaseStep(1, "Can't stop the web server", [&] { stopWebServer(webServer); });
    releaseObject(transport, 1, "Can't release the transport");
    releaseObject(answer, 1, "Can't release the answer");
    // The self-upgrade thread keeps its own share of the record and is not waited for.
    releaseObject(selfUpgrade, 1, "Can't release the self-upgrade task");
    if (job) releaseStep(1, "Can't end the installation job", [&] { job->end(); });
    releaseObject(job, 1, "Can't release the installation job");
    // What a stop in this web mode left owed waits for an installation in the next one too.
    if (owedWaitsForInstallation)
        releaseStep(1, "Can't leave the owed set-up to the next installation", [] { OwedSetUpRecord::leaveToInstallation(); });
    releasePatchManager(patches, 1);
    releaseObject(installer, 1, "Can't release the installer");
    releaseDescriptionGuards(descriptionGuards, 1);
    releaseConfigurator(configurator, 1);
    releaseSettingsToRepository();
}

// ---- the loop

void WebEngine::awaitJob() const {
    while (unfinishedJob()) sleepMs(100);
}

void WebEngine::endOnSignal() {
    if (terminationSignal() == 0) return;
    awaitJob();
    checkTermination();
    // The job's checkpoint took the request.
    raiseTermination();
}

void WebEngine::applyTimeoutRule() {
    if (!job || job->finished.load(std::memory_order_acquire)) throw WebUiTransport::timeout();
    // An installation still runs: web mode goes on; this pass's answer finds no connection.
}

std::string WebEngine::commandForLog(const std::string& text) const {
    TiXmlDocument document;
    XmlReader().parse(document, text);
    const TiXmlElement* root = document.RootElement();
    if (!root) return text;
    // The secret settings are known once the settings exist; before that, every setting value
    // is hidden.
    if (!params.get()) return maskedForLog(*root, std::set<std::string>(), true);
    SecretSettingIds secrets;
    try {
        params->visit(secrets, nullptr, false);
    } catch (...) {
        return maskedForLog(*root, std::set<std::string>(), true);
    }
    return maskedForLog(*root, secrets.ids, false);
}

bool WebEngine::runPass() {
    endOnSignal();
    for (;;) {
        // 1-2.
        if (timedOut) {
            timedOut = false;
            applyTimeoutRule();
        }
        if (exitRequested) {
            if (unfinishedJob()) {
                answer->sendError("Unable to exit now. Background job is active", "user");
                exitRequested = false;
            } else {
                sleepSeconds(1);
                return false;
            }
        }
        // 3. A warning of the release selection starts the pass again, so the builds of the
        // selection load in the same pass.
        if (!runStages()) break;
    }

    // 4-5.
    if (answer) transport->sendAnswer(*answer->answer(), answer->secretSettingIds());
    if (!answer) answer.reset(new BackendProtocol);
    answer->resetAnswer();

    // 6. A stage may have answered the error of a termination checkpoint: no more waiting.
    endOnSignal();
    try {
        transport->waitCommand();
    } catch (const WebUiTransport::timeout&) {
        timedOut = true;
        return true;
    }

    // 7-12.
    const std::string text = transport->getCommand();
    Log(3) << "DEBUG: web_ui: command arrives:\n" << commandForLog(text) << "\n  =======\n";
    try {
        const WebRequest request = BackendProtocol::readRequest(text);
        if (request.command == "get_releases_list")
            setEnv("VN_WEB_UI_SESSION_ID", tinybind::Element(request.root).requiredChild("command").attribute(
                                                "session_id"));
        if (selfUpgrade)
            interceptForSelfUpgrade(request.command);
        else
            dispatch(request);
    } catch (const bad_page&) {
        answer->sendBadPage(currentPage(pages));
    } catch (const tinybind::err& e) {
        answer->sendError(e.message, "user");
    } catch (const error& e) {
        if (terminationSignal() != 0) {
            // The run ends with the error of the checkpoint that the command met.
            awaitJob();
            if (isTerminated()) throw;
            endOnSignal();
        }
        answer->sendError(e.text(), e.className());
    } catch (const std::exception& e) {
        // One command that fails this way must not end web mode for the next.
        const error converted = unexpectedError(e);
        Log(1) << converted.text();
        answer->sendError(converted.text(), converted.className());
    }
    return true;
}

void WebEngine::interceptForSelfUpgrade(const std::string& command) {
    if (command == "set_locale") return;
    switch (selfUpgrade->state.load(std::memory_order_acquire)) {
        case SelfUpgradeTask::preparing: answer->sendPrepareSelfUpgrade(); return;
        case SelfUpgradeTask::failed:
            answer->sendError(Messages::getMessage("err_self_upgrade_failed") + selfUpgrade->errorText,
                              selfUpgrade->errorClass);
            return;
        default: break;
    }
    answer->sendStartSelfUpgrade();
    transport->sendAnswer(*answer->answer(), answer->secretSettingIds());
    sleepSeconds(2);
    stopWebServer(webServer);
    // The arguments carry the selection, so they are taken before the objects go; then the
    // host is put back (package tool, answers file) as on any other end of web mode.
    char** arguments =
        SelfUpgrade::get_arguments_with_state("webUI", SourceUrl(source), target, Downloader::proxy, catalogue);
    teardown();
    SelfUpgrade::restart(arguments);
}
