#include "InstallationThread.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../common/Messages.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/utils.h"
#include "../components/ComponentManager.h"
#include "../components/ParamManager.h"
#include "../drivers/BackendFactories.h"
#include "../drivers/mainRoutines.h"
#include "../drivers/markDefaultServer404.h"
#include "../installers/Installer.h"
#include "../installers/OwedSetUp.h"
#include "../packages/PkgManager.h"
#include "../settings/Options.h"
#include "../updates/MicroUpdateManager.h"

InstallationThread::InstallationThread(Installer* installer_, ComponentManager* components_,
                                       MicroUpdateManager* patches_, BuildManager* catalogue_,
                                       Repository* repository_, ParamManager* params_)
    : installer(installer_),
      components(components_),
      patches(patches_),
      catalogue(catalogue_),
      repository(repository_),
      params(params_),
      console(new Log::ConsoleMessages),
      finished(false),
      succeeded(false),
      finalStatusAsked(false),
      ended(false) {}

InstallationThread::~InstallationThread() { end(); }

bool InstallationThread::doneOnceStopped() {
    // What the job does after its package step, as it does it without a stop; a failure here
    // leaves the job stopped.
    try {
        patches->cleanInstalledMUDB(catalogue);
        return !patches->isNeedPatch();
    } catch (const error& e) {
        Log(1) << e.text();
        return false;
    }
}

void InstallationThread::start() {
    withTerminationSignalsBlocked([this] { thread = std::thread(bg_task{this}); });
}

void InstallationThread::end() {
    if (ended) return;
    ended = true;
    if (thread.joinable()) thread.join();
    Log(3) << "DEBUG: ~InstallationThread(), after join\n";
    // The capture lasts as long as its object.
    console.reset();
}

void InstallationThread::raiseIfSetUpLeft() const {
    if (setUpReleases.empty()) return;
    // What the settle could not run (its packages no longer all in place, the database without
    // an answer) was said: the job did not do what it was started for.
    std::vector<const OwedSetUpRecord::Entry*> left;
    const OwedSetUpRecord owed = OwedSetUpRecord::read();
    for (const OwedSetUpRecord::Entry& e : owed.entries)
        if (!e.patchesOnly &&
            std::find(setUpReleases.begin(), setUpReleases.end(), std::make_pair(e.product, e.id)) != setUpReleases.end())
            left.push_back(&e);
    if (!left.empty())
        throw error(4, 1, 1, 2) << Messages::fill("setup_left_to_next_install", OwedSetUpRecord::namesOf(left));
}

void InstallationThread::endSetUpOnly(bool owedOk) {
    if (!owedOk) throw Installer::postActionsFailed();
    raiseIfSetUpLeft();
    succeeded.store(true, std::memory_order_release);
    finished.store(true, std::memory_order_release);
    Log(3) << "DEBUG:  InstallationThread: do_job() exit after the owed set-up.\n";
}

void InstallationThread::do_job() {
    // Whether what earlier runs left owed and this job set up first went well: a set-up of it
    // that failed makes the job a failure however it ends, a stop that let its last action end
    // included.
    bool owedOk = true;
    try {
        Log(3) << "DEBUG: InstallationThread: do_job() entry.\n";
        // A package tool at work is waited for now (its holder on the progress page), and what
        // the start left to this wait is done before anything else.
        std::vector<std::string> said;
        if (!workLeftToInstallation(*repository, nullptr, said)) owedOk = false;
        if (owedFirst && !OwedSetUp::settle(*repository, said)) owedOk = false;
        const cpkgs_t list = installer->resolveAll();
        if (params) params->installListResolved(list.empty());
        if (list.empty()) {
            if (!patches->isNeedPatch()) {
                if (setUpReleases.empty())
                    throw error(2, 1, 1, 3) << Messages::getMessage("components_allready_installed");
                endSetUpOnly(owedOk);
                return;
            }
            patches->apply(installer, repository);
            if (!owedOk) throw Installer::postActionsFailed();
            raiseIfSetUpLeft();
            succeeded.store(true, std::memory_order_release);
            finished.store(true, std::memory_order_release);
            Log(3) << "DEBUG:  InstallationThread: do_job() exit after install patches.\n";
            return;
        }
        patches->setForceReinstall();
        installer->checkPackageSet(Options::instance().holdPackages);
        const std::vector<std::string> added = components->needAlso(list);
        if (!added.empty()) {
            Log log(0);
            log << Messages::getMessage("added_comps_by_deps");
            for (const std::string& name : added) log << " '" << name << "'";
            log << "\n";
        }
        installer->runInstallation(false);
        patches->cleanInstalledMUDB(catalogue);
        if (patches->isNeedPatch()) patches->apply(installer, repository);
        // An owed set-up that the package step completed failed (it was said): the job ends
        // failed once the rest of it is done.
        if (installer->owedSetUpFailed() || !owedOk) throw Installer::postActionsFailed();
        raiseIfSetUpLeft();
        succeeded.store(true, std::memory_order_release);
    } catch (error& e) {
        // The error as it is, whatever its kind (markDefaultServer404 asks).
        const auto fail = [this](error& ended) {
            reportSelinuxState();
            markDefaultServer404(ended);
            failure = ended.report();
            if (!ended.hasMark(0)) Log(1) << "Error: " << failure;
        };
        // A stop that let the last set-up action end left nothing undone: the job ends as it
        // would have without the stop, complete, or failed where a set-up of it failed.
        if (isTerminated() && installer->stoppedWithSetUpDone() && doneOnceStopped()) {
            Log(2) << "The stop came while the last action of the set-up ran; nothing was left undone\n";
            doneAtStop.store(true, std::memory_order_release);
            if (owedOk && !installer->owedSetUpFailed()) {
                succeeded.store(true, std::memory_order_release);
                finished.store(true, std::memory_order_release);
                return;
            }
            error failed = Installer::postActionsFailed();
            fail(failed);
        } else {
            fail(e);
        }
    } catch (const PkgManager::unhappy&) {
        failure = "Unexpected 'unhappy' exception caught\n";
        Log(1) << failure;
    } catch (...) {
        failure = "Unexpected exception caught\n";
        Log(1) << failure;
    }
    finished.store(true, std::memory_order_release);
}
