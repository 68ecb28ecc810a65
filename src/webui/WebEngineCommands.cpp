// The commands of the web engine, compared in a fixed order. A command either answers at once
// or records a request for the staged work, whose result joins the same answer.
#include <tinyxml.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../catalogue/BuildManager.h"
#include "../catalogue/Product.h"
#include "../catalogue/Release.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/TerminationState.h"
#include "../common/fileops.h"
#include "../common/tinybind.h"
#include "../common/utils.h"
#include "../drivers/DriverRoutines.h"
#include "../settings/SourceUrl.h"
#include "../sources/DownloadUrl.h"
#include "WebEngine.h"

namespace {

// The lines around the error at the head of a failed job's log.
const char* const failureHeadStart = "===== The installation failed: =====";
const char* const failureHeadEnd = "===== End of the error. The log of the installation follows. =====";

error internal(const char* text) { return error(3, 1, 1, 3) << text; }

bool reached(const std::vector<std::string>& pages, const std::string& page) {
    for (const std::string& entry : pages)
        if (entry == page) return true;
    return false;
}

}  // namespace

void WebEngine::refuseWithJob() const {
    if (jobExists()) throw internal("background installation task in progress");
}

void WebEngine::dispatch(const WebRequest& request) {
    const std::string& name = request.command;
    if (name == "get_current_page") {
        // Where an address leads while a job is held depends on how it stands: the page side
        // says so before it acts on an address typed into the browser.
        std::string stand;
        if (unfinishedJob())
            stand = "running";
        else if (job && !job->finalStatusAsked)
            stand = "ended";
        answer->sendCurrentPage(currentPage(pages), stand);
    } else if (name == "set_locale") {
        cmdSetLocale(request);
    } else if (name == "get_releases_list") {
        cmdGetReleasesList(BackendProtocol::parseLookOnly(request.root));
    } else if (name == "get_preferences") {
        cmdGetPreferences();
    } else if (name == "set_preferences") {
        cmdSetPreferences(request);
    } else if (name == "product_selection") {
        cmdProductSelection(request);
    } else if (name == "get_components_list") {
        cmdGetComponentsList();
    } else if (name == "get_components_for_update") {
        cmdGetComponentsForUpdate();
    } else if (name == "component_selection") {
        cmdComponentSelection(request);
    } else if (name == "get_components_settings") {
        cmdGetComponentsSettings();
    } else if (name == "set_component_params") {
        cmdSetComponentParams(request);
    } else if (name == "get_progress") {
        cmdGetProgress(false, BackendProtocol::parseLookOnly(request.root), nullptr);
    } else if (name == "get_progress_delta") {
        size_t place = 0;
        const bool placed = BackendProtocol::parsePlace(request.root, place);
        cmdGetProgress(true, BackendProtocol::parseLookOnly(request.root), placed ? &place : nullptr);
    } else if (name == "get_log") {
        cmdGetLog(request);
    } else if (name == "get_product_icon") {
        cmdGetProductIcon(request);
    } else if (name == "cancel") {
        cmdCancel();
    } else if (name == "clear") {
        cmdClear();
    } else if (name == "exit") {
        exitRequested = true;
    } else if (name == "another_command") {
        throw internal("not implemented yet");
    } else {
        throw error(3, 1, 1, 3) << "Unknown command '" << name << "'";
    }
}

void WebEngine::cmdSetLocale(const WebRequest& request) {
    refuseWithJob();
    const std::string locale = BackendProtocol::parseLocale(request.root);
    Log(3) << "DEBUG: web_ui: set locale command. Try to set new locale: " << Log::escapedName(locale) << "\n";
    Messages::setLocale(locale);
}

void WebEngine::cmdGetReleasesList(bool lookOnly) {
    Log(3) << "DEBUG: web_ui: get_releases_list command arrives.\n";
    if (!fetcher.get() || !catalogue.get()) throwStoredError(pending);
    if (job) {
        // A look leaves the job, ended or not, to the progress page.
        if (lookOnly || !job->finished.load(std::memory_order_acquire)) throw bad_page();
        if (!job->finalStatusAsked) {
            // The page side shows the final progress first.
            job->finalStatusAsked = true;
            throw bad_page();
        }
        Log(3) << "DEBUG: web_ui: clean-up bg_installation_job and all objects.\n";
        if (job->stoppedBeforeDone() && !job->succeeded.load(std::memory_order_acquire)) stoppedJobNotice = true;
        resetPages(pages);
        uncustomisedProducts.clear();
        job->end();
        job.reset();
        // A cancel's request ends with its job, also when no progress command saw the end: the
        // catalogue load that follows runs commands of its own. A signal's request stays: it
        // ends web mode.
        if (terminationSignal() == 0) resetTermination();
        dropAllObjects();
        parametersDue = false;
    }
    releaseListWanted = true;
    releaseListLooksOnly = lookOnly;
}

void WebEngine::cmdGetPreferences() { answer->sendPreferences(source, target, proxy); }

void WebEngine::cmdSetPreferences(const WebRequest& request) {
    refuseWithJob();
    const tinybind::Element preferences = tinybind::Element(request.root).requiredChild("preferences");
    WebPreferences record;
    record.source = source;
    record.target = target;
    record.proxyHost = proxy.host;
    record.proxyPort = proxy.port;
    record.proxyUser = proxy.user;
    record.proxyPassword = proxy.password;
    if (const BSDPortsConfigurator* bsd = dynamic_cast<const BSDPortsConfigurator*>(configurator.get())) {
        record.portsTarball = bsd->getPortsTarball();
        record.portsMasterSiteOverride = bsd->getDistfiles();
        record.portsCvsup = bsd->getCvsupHost();
    }
    if (!answer->parsePreferences(record, preferences.element)) return;

    bool changed = false;
    if (!record.source.empty() && record.source != source) {
        source = SourceUrl(record.source);
        changed = true;
    }
    if (!record.target.empty() && record.target != target) {
        target = record.target;
        changed = true;
    }
    if (changed) {
        dropCatalogue();
        parametersDue = false;
    }
    Downloader::Proxy applied;
    applied.host = record.proxyHost;
    applied.port = record.proxyPort;
    applied.user = record.proxyUser;
    applied.password = record.proxyPassword;
    applied.exportToEnvironment();
    // The preferences page shows what the downloads now use.
    proxy = applied;

    if (record.portsUse == "custom") {
        ports.snapshot = PortsSettings::SNAPSHOT_CUSTOM;
        ports.ports_tarball = record.portsTarball;
    } else if (record.portsUse == "system") {
        ports.snapshot = PortsSettings::SNAPSHOT_SYSTEM;
        ports.ports_tarball.clear();
    } else {
        ports.snapshot = PortsSettings::SNAPSHOT_PRODUCT;
        ports.ports_tarball.clear();
    }
    ports.distfiles = record.portsMasterSiteOverride;
    ports.cvsup_host = record.portsCvsup;
    if (!fileops::exists(ports.portsdir)) ports.portsdir = record.portsTarget;
    resetPages(pages);
}

void WebEngine::cmdProductSelection(const WebRequest& request) {
    refuseWithJob();
    if (!pending.text.empty() && fetcher.get() && catalogue.get()) {
        // The products were offered after the failure: a selection sent now is the user's new
        // try (a key trusted since, a source mended), not a repeat of the failed one. It starts
        // from fresh objects, as after "clear"; the next pass re-reads the catalogue, which also
        // forgets the failure.
        Log(3) << "DEBUG: web_ui: new product selection after a failure: re-create objects\n";
        dropAllObjects();
        uncustomisedProducts.clear();
        parametersDue = false;
    } else {
        throwStoredError(pending);
    }
    releaseRequests = BackendProtocol::parseProductSelection(request.root);
    resetPages(pages);
}

void WebEngine::cmdGetComponentsList() {
    throwStoredError(pending);
    // The tree is the job's while it installs; the page side then goes to the progress page.
    if (unfinishedJob()) throw bad_page();
    if (!components.get()) throw internal("releases not selected yet");
    answer->sendComponents(components.get(), uncustomisedProducts);
    if (!jobExists()) {
        resetPages(pages);
        setCurrentPage(pages, "components");
    }
}

void WebEngine::cmdGetComponentsForUpdate() {
    throwStoredError(pending);
    if (jobExists()) throw bad_page();
    const std::vector<std::string> before = catalogue->getSelectedReleaseIds();
    catalogue->deselectAll();
    selectInstalledReleases();
    if (catalogue->getSelectedReleaseIds() != before) {
        dropComponentObjects();
        parametersDue = false;
    }
    componentsListWanted = true;
}

void WebEngine::cmdComponentSelection(const WebRequest& request) {
    refuseWithJob();
    if (!reached(pages, "components") && !reached(pages, "params")) throw bad_page();
    componentRequests = BackendProtocol::parseComponentSelection(request.root);
}

void WebEngine::cmdGetComponentsSettings() {
    throwStoredError(pending);
    if (unfinishedJob()) throw bad_page();
    if (!components.get()) throw internal("releases not selected yet");
    answer->sendComponentParams(params.checked());
    if (!jobExists()) {
        resetPages(pages);
        setCurrentPage(pages, "components");
        setCurrentPage(pages, "params");
    }
}

void WebEngine::cmdSetComponentParams(const WebRequest& request) {
    refuseWithJob();
    if (!reached(pages, "params")) throw bad_page();
    parameterValues = BackendProtocol::parseComponentParams(request.root);
}

void WebEngine::cmdGetProgress(bool delta, bool lookOnly, const size_t* place) {
    if (!job) throw bad_page();
    Log(3) << "DEBUG: web_ui: begin of 'get_progress' command processing.\n";
    // A look reads from the feed's position without moving it: the administrator's page would
    // miss what it read. A page that says where it has got to reads from there: each page then
    // gets the whole log, however many show it.
    size_t ownPosition = place ? *place : job->console->position;
    size_t& position = place || lookOnly ? ownPosition : job->console->position;
    std::string console;
    try {
        console = delta ? toQuotedHtmlString(Log::getCapturedMessagesDelta(position))
                        : textToHtmlLines(Log::getCapturedMessages(position));
    } catch (const std::out_of_range&) {
        if (!place) throw;
        // A page of an earlier job's log.
        throw error(3, 1, 1, 3) << "Invalid place in the log: " << *place << " is past its end";
    }
    const bool finished = job->finished.load(std::memory_order_acquire);
    answer->sendProgress(console, finished, job->succeeded.load(std::memory_order_acquire), catalogue.get(),
                         components.get(), job->stoppedBeforeDone(), job->setUpReleases);
    // The page learns from where it goes on: where the whole log it was sent ends, or where the
    // part from its place does. The answer of the feed that names no place stays as it was.
    if (!delta || place)
        if (TiXmlElement* text = answer->answerRoot()->FirstChildElement("console"))
            text->SetAttribute("place", std::to_string(position));
    Log(3) << "DEBUG: web_ui: bg_installation_job: finished = " << (finished ? "true" : "false") << "\n";
    if (finished && !lookOnly) {
        // A signal's request stays: it ends web mode.
        if (terminationSignal() == 0) resetTermination();
        job->finalStatusAsked = true;
        Log(3) << "DEBUG: web_ui: bg_installation_job->final_status_asked = true in get_progress.\n";
    }
    Log(3) << "DEBUG: web_ui: end of 'get_progress' command processing.\n";
}

void WebEngine::cmdGetLog(const WebRequest& request) {
    if (!job) throw bad_page();
    const int size = BackendProtocol::parseLogSize(request.root);
    // The log of a failed job opens with its error, which names the cause, so that the
    // reader finds it without searching the whole log; the log keeps the size asked for.
    std::string head;
    if (job->finished.load(std::memory_order_acquire) && !job->failure.empty()) {
        head = std::string(failureHeadStart) + "\n" + job->failure;
        if (head.back() != '\n') head += '\n';
        head += std::string(failureHeadEnd) + "\n\n";
    }
    if (static_cast<long>(head.size()) >= size) head.clear();
    answer->sendLog(head + job->console->get_log(size - static_cast<int>(head.size())));
}

void WebEngine::cmdGetProductIcon(const WebRequest& request) {
    if (!catalogue.get()) throw internalError("main", __LINE__);
    const std::pair<std::string, bool> icon = BackendProtocol::parseProductIconRequest(request.root);
    const std::shared_ptr<Product> product = catalogue->getProduct(icon.first);
    if (!product) throw error(2, 1, 1, 1) << "Unknown product ID '" << Log::escapedName(icon.first) << "'";
    const std::string& url = icon.second ? product->activeIcon : product->disabledIcon;
    if (url.empty()) throw error(1, 1, 1, 1) << "A URL for a product icon is not defined.";
    // Icon requests need no login: each one downloading would let anyone keep the engine
    // busy. An error page is not kept, so a later request tries again.
    auto kept = productIcons.find(url);
    if (kept == productIcons.end()) {
        const DownloadUrl download(url);
        const std::vector<unsigned char> bytes(download.begin(), download.end());
        if (download.responseCode() >= 300 || bytes.empty()) {
            answer->sendBinaryData(bytes);
            return;
        }
        kept = productIcons.emplace(url, bytes).first;
    }
    answer->sendBinaryData(kept->second);
}

void WebEngine::cmdCancel() {
    if (!job) throw bad_page();
    // An ended job has nothing left to stop: a request now would stop what comes next instead
    // (the next catalogue load, which ends web mode on it, or the next job).
    if (job->finished.load(std::memory_order_acquire)) return;
    job->stopAsked = true;
    owedWaitsForInstallation = true;
    // The job may wait for a package tool to end its step or for a set-up's command: the
    // answer comes at once, and the progress page says what the stop waits for and, for a
    // set-up's command, how to cut it short (this address again).
    requestTermination(0);
}

void WebEngine::cmdClear() {
    if (jobExists()) throw bad_page();
    dropAllObjects();
    resetPages(pages);
    uncustomisedProducts.clear();
    parametersDue = false;
}
