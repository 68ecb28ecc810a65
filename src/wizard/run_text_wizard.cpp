#include "run_text_wizard.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Progress.h"
#include "../common/Reporter.h"
#include "../common/TerminationState.h"
#include "../common/WordWrap.h"
#include "../common/utils.h"
#include "../drivers/BackendFactories.h"
#include "../drivers/DriverRoutines.h"
#include "../drivers/mainRoutines.h"
#include "../installers/EarlierRunWait.h"
#include "../installers/Installer.h"
#include "../installers/OwedSetUp.h"
#include "../reporting/ReportSummary.h"
#include "../settings/Options.h"
#include "../updates/SelfUpgrade.h"
#include "DlgMessage.h"
#include "DlgStrongYesNo.h"
#include "DlgYesNo.h"
#include "TextDlgMaker.h"
#include "TextPortsQuestion.h"
#include "WizardState.h"

StepEnd moveTo(WizardState& state, int step) {
    state.pageIndex = step;
    state.lastResult = PageResult::next;
    return StepEnd::moved;
}

void lowerMark(WizardState& state, int mark) { state.appliedPage = std::min(state.appliedPage, mark); }

std::string owedSetUpsLeftToInstallation(const WizardState& state) {
    if (EarlierRunWait::leftToInstallation().empty() && !state.owedSetUpWaits) return std::string();
    return OwedSetUp::owedNames();
}

bool doWhatWaitsForTheInstallation(WizardState& state) {
    // Where a package tool held its lock at the start, the wait does every owed set-up itself.
    const bool leftToTheWait = !EarlierRunWait::leftToInstallation().empty();
    std::vector<std::string> said;
    bool ok = workLeftToInstallation(*state.repository, state.configurator.get(), said);
    if (state.owedSetUpWaits && !leftToTheWait && !OwedSetUp::settle(*state.repository, said)) ok = false;
    state.owedSetUpWaits = false;
    return ok;
}

void restartForSelfUpgrade(WizardState& state) {
    SelfUpgrade::download(state.source);
    char** arguments = SelfUpgrade::get_arguments_with_state("textUI", state.source, state.targetDir,
                                                             Downloader::proxy, state.buildManager);
    // The restart replaces the process: what the run changed is put back first.
    state.tearDown();
    SelfUpgrade::restart(arguments);
}

namespace {

// A page of its own that holds what was said above it (or `text`) until the user goes on: the
// next page clears the screen.
void holdOnAPage(WizardState& state, const std::string& text = std::string()) {
    const std::unique_ptr<DlgMessage> notice = state.pageMaker->createMessage(text);
    notice->run();
}

// A page of its own with its heading, wrapped as every page is, that holds `text` (and what
// `during` says under the heading) until the user goes on.
void showOnItsPage(WizardState& state, const std::string& title, const std::string& text,
                   const std::function<std::string()>& during = nullptr) {
    const std::unique_ptr<DlgMessage> notice = state.pageMaker->createMessage(text);
    notice->title = Messages::getMessage(title);
    notice->during = during;
    notice->run();
}

// Before the wizard first reads what is installed, whichever page it starts at: a killed run's
// package tool may still be putting its packages in place, or its set-up's command still
// running, and a package that a stopped run left unpacked would count as installed, and the
// same answers could no longer install it. A package tool at work that no run of ours started
// (an administrator's apt-get at its prompt) is not waited for while the user chooses: what an
// earlier run left undone waits for it at the installation, and a page says so. The next page
// clears the screen, so the line (and a warning of a completion that failed) stays on a page
// of its own until the user goes on. So does the warning that the commands of this run cannot
// note themselves: what follows may bury it under a package tool's output. The pages have
// their headings; what the wait says goes under the heading of its page.
void completeStoppedWork(WizardState& state) {
    std::string unnoted;
    {
        // Said on its page instead, once.
        const int console = Log::consoleLevel.exchange(-1);
        unnoted = EarlierRunWait::holdCommandsLock();
        Log::consoleLevel = console;
    }
    if (!unnoted.empty()) showOnItsPage(state, "commands_notes_page_hdr", unnoted);
    std::string left;
    if (EarlierRunWait::stillWorking().empty()) {
        // Gone since: whatever the wait says is said on its page.
        const int console = Log::consoleLevel.exchange(-1);
        try {
            left = EarlierRunWait::waitForEarlierRuns();
        } catch (...) {
            Log::consoleLevel = console;
            throw;
        }
        Log::consoleLevel = console;
        if (!left.empty()) {
            showOnItsPage(state, "earlier_runs_page_hdr", left);
            return;
        }
    } else {
        showOnItsPage(state, "earlier_runs_page_hdr", std::string(), [&] {
            left = EarlierRunWait::waitForEarlierRuns();
            return std::string();
        });
        if (!left.empty()) return;
    }
    const InterruptedPackageWork work = completeInterruptedPackageWork();
    if (work == InterruptedPackageWork::none) return;
    // A look or completion that failed completed nothing: its warning is the page's alone.
    holdOnAPage(state, work == InterruptedPackageWork::completed ? Messages::getMessage("completing_interrupted_install")
                                                                 : std::string());
}

// What an earlier run installed and left without its set-up comes first, whatever the user
// goes on to choose. Its lines are on the screen already, said as the set-up went, among the
// output of its commands; a page of their own holds them there until the user goes on (the
// next page clears the screen). What a stop in a wizard left owed is not run unasked: a page
// says that the installation the administrator starts does it first.
void settleOwedSetUp(WizardState& state) {
    // Left to the installation's wait, as the start said.
    if (!EarlierRunWait::leftToInstallation().empty()) return;
    if (state.owedSetUpWaits || OwedSetUpRecord::read().waitsForInstallation()) {
        state.owedSetUpWaits = true;
        // All of what is owed waits so, as in the web wizard.
        OwedSetUpRecord::leaveToInstallation();
        std::string lines;
        for (const std::string& line : OwedSetUp::leftToNextInstallation())
            lines += (lines.empty() ? "" : "\n\n") + line;
        if (!lines.empty()) holdOnAPage(state, lines);
        return;
    }
    std::vector<std::string> said;
    if (!OwedSetUp::settle(*state.repository, said)) state.owedSetUpFailed = true;
    if (!said.empty()) holdOnAPage(state);
}

StepEnd welcomeStep(WizardState& state) {
    if (!state.welcomePage) state.welcomePage = state.pageMaker->createHello();
    state.lastResult = state.welcomePage->run();
    if (state.lastResult != PageResult::next) return StepEnd::dispatch;
    if (state.appliedPage > 0) return moveTo(state, 2);
    completeStoppedWork(state);
    try {
        checkHostname();
    } catch (const error& e) {
        Log(1) << "Hostname check failed: " << e.text();
        int answer;
        {
            const std::unique_ptr<DlgStrongYesNo> question =
                state.pageMaker->createStrongYesNo(Messages::getMessage("hostname_check_failed"));
            answer = question->run();
        }
        if (answer != PageResult::yes) {
            state.tearDown();
            return StepEnd::leave;
        }
        setEnv("TARNIX_DISABLE_HOSTNAME_CHECKING", "1");
    }
    state.appliedPage = 1;
    return moveTo(state, 2);
}

StepEnd sourceStep(WizardState& state) {
    if (!state.sourcePage) state.sourcePage = state.pageMaker->createSource(state.source, state.targetDir);
    DlgSource& page = *state.sourcePage;
    state.lastResult = page.run();
    if (state.lastResult != PageResult::next) return StepEnd::dispatch;
    const bool unchanged = static_cast<const std::string&>(page.source) == static_cast<const std::string&>(state.source) &&
                           page.targetDir == state.targetDir;
    if (unchanged && state.appliedPage > 1) return moveTo(state, 3);
    if (!unchanged) lowerMark(state, 1);
    state.source = SourceUrl(static_cast<const std::string&>(page.source));
    state.targetDir = page.targetDir;
    Log(2) << "Sources page: source=" << static_cast<const std::string&>(state.source)
           << ", target_dir=" << state.targetDir << "\n";
    state.appliedPage = 2;
    return moveTo(state, 3);
}

bool sameProxy(const DlgProxy& page, const Downloader::Proxy& before) {
    return page.host == before.host && page.port == before.port && page.user == before.user &&
           page.password == before.password;
}

StepEnd proxyStep(WizardState& state) {
    // A local source needs no proxy: the page is passed over in the direction of travel.
    if (isAbsolutePath(state.source)) return StepEnd::dispatch;
    if (!state.proxyPage) state.proxyPage = state.pageMaker->createProxy(state.options.proxy);
    DlgProxy& page = *state.proxyPage;
    state.previousProxy = Downloader::Proxy{page.host, page.port, page.user, page.password};
    state.lastResult = page.run();
    if (state.lastResult != PageResult::next) return StepEnd::dispatch;
    const bool unchanged = sameProxy(page, state.previousProxy);
    if (unchanged && state.appliedPage > 2) return moveTo(state, 4);
    if (!unchanged) lowerMark(state, 2);
    // The proxy used so far goes entirely before the new one comes: a removed proxy must not
    // keep carrying transfers, and children must not keep the first one after a change.
    Downloader::Proxy::withdrawFromEnvironment();
    Downloader::Proxy{page.host, page.port, page.user, page.password}.exportToEnvironment();
    Log(2) << "Proxy page: proxy host is '" << Downloader::proxy.host << "', proxy port is " << Downloader::proxy.port
           << "\n";
    state.appliedPage = 3;
    return moveTo(state, 4);
}

StepEnd releasesStep(WizardState& state) {
    if (state.appliedPage < 4) {
        try {
            loadProductCatalogue(state.source, state.targetDir, state.repository, state.fileFetcher,
                                 state.buildManager);
        } catch (const SelfUpgrade::NeedSelfUpgrade&) {
            restartForSelfUpgrade(state);
        } catch (const error& e) {
            // A stopped load is no source to correct: the wizard ends.
            rethrowIfStopped();
            // The page refers to a catalogue that may be gone; it is made anew after a load.
            state.releasesPage.reset();
            {
                const std::unique_ptr<DlgMessage> message = state.pageMaker->createMessage(e.report());
                message->report = true;
                message->run();
            }
            state.pageIndex = 2;
            return StepEnd::moved;
        }
        settleOwedSetUp(state);
        replaceSlot(state.releasesPage,
                    state.pageMaker->createReleases(state.buildManager.get(), state.repository.get()));
    }
    state.previousReleaseIds = state.buildManager->getSelectedReleaseIds();
    state.lastResult = state.releasesPage->run();
    if (state.lastResult != PageResult::next) return StepEnd::dispatch;
    const std::vector<std::string> selected = state.buildManager->getSelectedReleaseIds();
    const bool unchanged = selected == state.previousReleaseIds;
    if (unchanged && state.appliedPage > 3) return moveTo(state, 5);
    if (!unchanged) lowerMark(state, 3);
    state.previousReleaseIds = selected;
    {
        Log line(2);
        line << "Product page: selected releases: ";
        for (const std::string& id : selected) line << " '" << id << "'";
        line << "\n";
    }
    state.appliedPage = 4;
    return moveTo(state, 5);
}

StepEnd runStep(WizardState& state) {
    switch (state.pageIndex) {
        case 1:
            return welcomeStep(state);
        case 2:
            return sourceStep(state);
        case 3:
            return proxyStep(state);
        case 4:
            return releasesStep(state);
        default:
            return runPreparationStep(state);
    }
}

// One pass of the loop; true when the wizard returns.
bool runPass(WizardState& state) {
    if (state.pageIndex >= 1 && state.pageIndex <= 11) {
        const StepEnd end = runStep(state);
        if (end == StepEnd::leave) return true;
        if (end == StepEnd::moved) return false;
    }
    switch (state.lastResult) {
        case PageResult::next:
            ++state.pageIndex;
            break;
        case PageResult::previous:
            --state.pageIndex;
            break;
        case PageResult::quit:
            state.tearDown();
            return true;
        default:
            break;  // the same step again
    }
    return false;
}

// The changed-description guards compare only while an error passes out of the scope that
// owns them; the run state outlives this handler, so their list is moved here and the error
// sent through once before the flag is read.
void compareDescriptionGuards(WizardState& state) {
    try {
        const std::vector<std::shared_ptr<ProductInf3FileGuard>> guards = std::move(state.descriptionGuards);
        state.descriptionGuards.clear();
        throw;
    } catch (const error&) {
    }
}

}  // namespace

void run_text_wizard() {
    const std::unique_ptr<DlgMaker> pageMaker = createTextDlgMaker();
    run_text_wizard(*pageMaker);
}

void run_text_wizard(DlgMaker& pageMaker) {
    // The ports configurator asks its question through the wizard's page while the wizard runs.
    TextPortsQuestion portsQuestion;
    const PortsQuestion::HandedIn portsQuestionHandedIn(portsQuestion);
    Options& options = Options::instance();
    Progress progress;
    progress.stage(1, 10);
    progress.step("check_system_packages", Messages::getMessage("check_system_packages"));

    // What the run says on the terminal is wrapped as the pages are, up to the end of the
    // teardown (a stop's lines among it), and so is the report that ends the run.
    const ConsoleWrap wrap(consolePageWidth, consoleWidth);
    Reporter::consoleWizard = true;
    // Its destructor tears everything down when an error leaves the wizard.
    WizardState state(options, pageMaker);
    // A start that names its interaction mode (the restart after a self-upgrade among them)
    // passes over the first page, where the default start completes.
    if (options.interactionModeGiven) completeStoppedWork(state);
    if (!options.interactionModeGiven) {
        state.lastResult = 0;
        state.pageIndex = 1;
        state.appliedPage = 0;
    } else if (options.releaseSelections.empty()) {
        state.lastResult = PageResult::next;
        state.pageIndex = 4;
        state.appliedPage = 3;
    } else {
        loadProductCatalogue(state.source, state.targetDir, state.repository, state.fileFetcher, state.buildManager);
        settleOwedSetUp(state);
        state.releasesPage = pageMaker.createReleases(state.buildManager.get(), state.repository.get());
        applyReleaseSelections(state.buildManager.get());
        state.lastResult = PageResult::next;
        state.pageIndex = 5;
        state.appliedPage = 4;
    }

    for (;;) {
        bool ended = false;
        try {
            ended = runPass(state);
        } catch (const error& e) {
            compareDescriptionGuards(state);
            if (!ProductInf3FileGuard::isNewBuildAvailable()) {
                progress.fail(e.report());
                throw;
            }
            std::cout << consoleLines(e.report() + "\n");
            {
                const std::unique_ptr<DlgYesNo> question =
                    pageMaker.createYesNo(Messages::getMessage("install_again"));
                if (question->run() != PageResult::yes) throw;
            }
            Log(2) << "The product configuration was changed. This could happen because there is a new version "
                      "available.\n";
            state.pageIndex = 2;
        }
        if (!ended) continue;
        // A set-up that the start left to the installation's wait and that no installation did
        // (the user left without one) stays owed: the end says so, and is no success.
        const std::string owed = owedSetUpsLeftToInstallation(state);
        if (!owed.empty()) {
            const error left = error(2, 1, 1, 1) << Messages::fill("err_owed_setup_left_owed", owed);
            ReportSummary::setFailed(left.text());
            progress.fail(left.report());
            throw left;
        }
        // What the user asked is done; a set-up that failed on the way (said where it failed,
        // and not tried again) makes the end a failure.
        if (!state.owedSetUpFailed) return;
        const error failed = Installer::postActionsFailed();
        ReportSummary::setFailed(failed.text());
        progress.fail(failed.report());
        throw failed;
    }
}
