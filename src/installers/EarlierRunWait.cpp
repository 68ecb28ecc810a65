#include "EarlierRunWait.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ostream>
#include <thread>

#include "../common/ChildCommand.h"
#include "../common/CommandLock.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/ProcessTree.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "OwedSetUp.h"
#include "waitForDpkgLock.h"

// Named: the files of a folder may be compiled as one unit.
namespace earlierrunwait {

std::atomic<int> bound{dpkgLockWaitMs};
const int lookMs = 250;

std::string named(const std::string& name, pid_t pid) {
    return (name.empty() ? std::string("process") : name) + " (pid " + std::to_string(pid) + ")";
}

// A command of another run, by the program that works below its middle process: the package
// tool, else the package database's writer, else the first program that is not the shell.
std::string describeCommand(pid_t middle) {
    const StopPolicy policy = commandStopPolicy();
    const ProcessTree tree(middle, [&policy](const std::string& program) { return policy.writesDatabase(program); });
    const ProcessTree::Process* shown = nullptr;
    for (const ProcessTree::Process& p : tree.processes())
        if (policy.isFrontEnd(p.name)) {
            shown = &p;
            break;
        }
    if (!shown) shown = tree.packageDatabaseWriter();
    for (const ProcessTree::Process& p : tree.processes())
        if (!shown && p.name != "sh") shown = &p;
    if (!shown && !tree.processes().empty()) shown = &tree.processes().front();
    if (shown) return named(shown->name, shown->pid);
    return named(ProcessTree::programOf(middle).name, middle);
}

}  // namespace earlierrunwait

void EarlierRunWait::holdCommandsLock() {
    const std::string dir = fileops::dirname(OwedSetUp::fileName());
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 && errno == ENOENT) {
        try {
            fileops::create_directory(dir, 0700);
        } catch (const error& e) {
            Log(2) << "Commands hold no lock: " << e.text();
            return;
        }
    }
    // Whoever could write there could make a run wait for nothing, or never.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        Log(2) << "Commands hold no lock: the directory " << dir
               << " is not the effective user's own, or group or others can write to it" << std::endl;
        return;
    }
    CommandLock::use(dir + "/commands.lock");
}

std::string EarlierRunWait::stillWorking() {
    for (const pid_t holder : CommandLock::heldElsewhere()) {
        // One that ended meanwhile is not waited for.
        const std::string text = earlierrunwait::describeCommand(holder);
        if (::kill(holder, 0) == 0 || errno == EPERM) return text;
    }
    return std::string();
}

void EarlierRunWait::waitUntilNothingWorks() {
    EarlierRunWait wait;
    while (wait.look()) {
        checkTermination();
        wait.raiseIfPastBound();
        std::this_thread::sleep_for(std::chrono::milliseconds(earlierrunwait::lookMs));
    }
}

bool EarlierRunWait::look() {
    const std::string now = stillWorking();
    if (now.empty()) {
        found.clear();
        return false;
    }
    if (found.empty()) {
        since = std::chrono::steady_clock::now();
        Log(0) << Messages::fill("waiting_for_earlier_run", now) << std::endl;
    }
    found = now;
    return true;
}

void EarlierRunWait::raiseIfPastBound() const {
    if (std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(boundMs()))
        throw error(4, 1, 1, 2) << Messages::fill("err_earlier_run_still_working", found);
}

int EarlierRunWait::boundMs() { return earlierrunwait::bound.load(); }

void EarlierRunWait::setBoundForTest(int ms) { earlierrunwait::bound = ms; }
