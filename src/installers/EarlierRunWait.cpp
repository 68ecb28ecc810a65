#include "EarlierRunWait.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <thread>
#include <vector>

#include "../common/ChildCommand.h"
#include "../common/CommandLock.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/MiddleProcess.h"
#include "../common/ProcStat.h"
#include "../common/TerminationState.h"
#include "../common/fileops.h"
#include "OwedSetUpRecord.h"
#include "waitForDpkgLock.h"

// Named: the files of a folder may be compiled as one unit.
namespace earlierrunwait {

int initialBound() {
    if (const char* given = std::getenv("VN_EARLIER_RUN_WAIT_MS")) {
        char* end = nullptr;
        const long ms = std::strtol(given, &end, 10);
        if (end && *end == '\0' && ms > 0 && ms < dpkgLockWaitMs) return static_cast<int>(ms);
    }
    return dpkgLockWaitMs;
}

std::atomic<int> bound{initialBound()};
const int lookMs = 250;
// At most this many processes below one are looked at for what it runs.
const size_t widestTree = 256;

std::string named(const std::string& name, pid_t pid) {
    return (name.empty() ? std::string("process") : name) + " (pid " + std::to_string(pid) + ")";
}

// A small file of /proc whole; empty when it cannot be read.
std::string procText(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

struct Seen {
    pid_t pid;
    std::string name;
    // A program that writes the package database, or below one.
    bool database;
};

// `top` and the processes below it, each after its parent, as the kernel lists the children
// of each thread: no look at any other process.
std::vector<Seen> treeOf(pid_t top, const StopPolicy& policy) {
    std::vector<Seen> tree;
    std::vector<pid_t> parents;
    std::vector<pid_t> queue{top};
    std::vector<bool> database{false};
    for (size_t i = 0; i < queue.size() && tree.size() < widestTree; ++i) {
        ProcStat process;
        if (!process.read(std::to_string(queue[i]).c_str()) || process.state == 'Z') continue;
        const bool writes = database[i] || policy.writesDatabase(process.name);
        tree.push_back(Seen{queue[i], process.name, writes});
        const std::string tasks = "/proc/" + std::to_string(queue[i]) + "/task";
        DIR* dir = ::opendir(tasks.c_str());
        if (!dir) continue;
        while (const dirent* task = ::readdir(dir)) {
            if (task->d_name[0] < '0' || task->d_name[0] > '9') continue;
            const std::string children = procText(tasks + "/" + task->d_name + "/children");
            for (const char* p = children.c_str(); *p;) {
                char* end = nullptr;
                const long child = std::strtol(p, &end, 10);
                if (end == p) break;
                if (child > 0) {
                    queue.push_back(static_cast<pid_t>(child));
                    database.push_back(writes);
                }
                p = end;
            }
        }
        ::closedir(dir);
    }
    return tree;
}

// A command of another run, by the program that works below the process that holds it back:
// the package tool, else the package database's writer, else the first program that is not
// the shell. The middle process itself is never what is named.
std::string describeCommand(pid_t holder) {
    if (holder == 0) return Messages::getMessage("earlier_run_unnamed_process");
    const StopPolicy policy = commandStopPolicy();
    std::vector<Seen> tree = treeOf(holder, policy);
    if (tree.empty()) return named(std::string(), holder);
    const Seen top = tree.front();
    if (top.name == MiddleProcess::programName || top.name == "vantrell") tree.erase(tree.begin());
    const Seen* shown = nullptr;
    for (const Seen& p : tree)
        if (!shown && policy.isFrontEnd(p.name)) shown = &p;
    for (const Seen& p : tree)
        if (!shown && p.database) shown = &p;
    for (const Seen& p : tree)
        if (!shown && p.name != "sh") shown = &p;
    if (!shown && !tree.empty()) shown = &tree.front();
    return shown ? named(shown->name, shown->pid) : named(top.name, top.pid);
}

std::vector<std::string> toolsOf(const StopPolicy& policy) {
    std::vector<std::string> tools;
    for (const auto& frontEnd : policy.signals) tools.push_back(frontEnd.first);
    for (const std::string& writer : policy.databaseWriters) tools.push_back(writer);
    return tools;
}

}  // namespace earlierrunwait

void EarlierRunWait::holdCommandsLock() {
    const std::string dir = OwedSetUpRecord::directory();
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
    CommandLock::use(dir + "/commands.lock", dir + "/commands");
}

std::string EarlierRunWait::stillWorking() {
    using namespace earlierrunwait;
    for (const CommandLock::Holder& holder : CommandLock::heldElsewhere(toolsOf(commandStopPolicy()))) {
        // One that ended meanwhile is not waited for.
        const std::string text = describeCommand(holder.pid);
        if (holder.pid == 0 || ::kill(holder.pid, 0) == 0 || errno == EPERM) return text;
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

bool EarlierRunWait::pastBound() const {
    return !found.empty() && std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(boundMs());
}

void EarlierRunWait::raiseIfPastBound() const {
    if (pastBound()) throw error(4, 1, 1, 2) << Messages::fill("err_earlier_run_still_working", found);
}

error EarlierRunWait::pastBoundForPages() const {
    return error(4, 1, 1, 2) << Messages::fill("err_earlier_run_still_working_web", found);
}

int EarlierRunWait::boundMs() { return earlierrunwait::bound.load(); }

void EarlierRunWait::setBoundForTest(int ms) { earlierrunwait::bound = ms; }
