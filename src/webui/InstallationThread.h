#ifndef VN_WEBUI_INSTALLATIONTHREAD_H
#define VN_WEBUI_INSTALLATIONTHREAD_H

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../common/Log.h"

class BuildManager;
class ComponentManager;
class Installer;
class MicroUpdateManager;
class ParamManager;
class Repository;

// The installation job of web mode: the chosen components (then the patches) installed on a
// thread of its own while the command loop keeps answering the pages. The loop reads the flags
// and the console capture; it never calls into the job while it runs.
//
// The objects the job points at belong to the engine, which keeps them while a job exists.
class InstallationThread {
public:
    // Flags false; the console capture starts here. The job tells `params`, when given, what
    // its install list came to.
    InstallationThread(Installer* installer, ComponentManager* components, MicroUpdateManager* patches,
                       BuildManager* catalogue, Repository* repository, ParamManager* params = nullptr);
    // Ends the job (end()) when the loop did not.
    ~InstallationThread();
    InstallationThread(const InstallationThread&) = delete;
    InstallationThread& operator=(const InstallationThread&) = delete;

    // Runs do_job on the job's thread (bg_task).
    void start();
    // The loop's clean-up: waits for the thread when it was started, then ends the console
    // capture. Once only; later calls do nothing.
    void end();

    // The thread body; lets no exception out. `finished` is its last write, in every case.
    void do_job();
    // The end of a job with nothing to install that was started for the owed set-up of
    // `setUpReleases`, once the settle before it has run: done, or raises why not.
    void endSetUpOnly(bool owedOk);
    // A job started for the owed set-up of `setUpReleases` succeeds only once each is done (the
    // progress page then says so): raises naming those the record still owes.
    void raiseIfSetUpLeft() const;

    std::thread thread;
    Installer* const installer;
    ComponentManager* const components;
    MicroUpdateManager* const patches;
    BuildManager* const catalogue;
    Repository* const repository;
    ParamManager* const params;
    // The console messages of the job (and the log file from its start), for the pages.
    std::unique_ptr<Log::ConsoleMessages> console;
    // Written by the job (succeeded first, then finished, with release ordering); read by the
    // loop with acquire ordering.
    std::atomic<bool> finished;
    std::atomic<bool> succeeded;
    // What ended a failed job, as the user was shown it; written before `finished`, read by
    // the loop once `finished` is seen.
    std::string failure;
    // The loop's own: the page side has seen the final status.
    bool finalStatusAsked;
    // The loop's own: a cancel came while the job ran. A job that then ends without success
    // was stopped, not failed.
    bool stopAsked = false;
    // Set before the start: what earlier runs left owed waits for this job, which does it
    // before anything else (the catalogue loads after a stop in this web session did not).
    bool owedFirst = false;
    // Set before the start: the chosen releases (product id, release id) whose owed set-up the
    // job was started for. Where nothing is left to install, doing that set-up is the job.
    std::vector<std::pair<std::string, std::string>> setUpReleases;
    // Written before `finished`: the job was stopped, but the stop let the last action end and
    // nothing the job was to do is left undone.
    std::atomic<bool> doneAtStop{false};

    // For the loop once `finished` is seen: a cancel came and the job ended before it was done.
    bool stoppedBeforeDone() const { return stopAsked && !doneAtStop.load(std::memory_order_acquire); }

private:
    // After a stop that let the last set-up action end: the rest of the job's work (the installed
    // patches' database brought to the installed releases); true when no patch is left to apply.
    bool doneOnceStopped();

    bool ended;
};

// The job thread's functor.
struct bg_task {
    InstallationThread* job;
    void operator()() const { job->do_job(); }
};

#endif
