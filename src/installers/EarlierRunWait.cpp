// The wait for whatever an earlier run started that still works on the host, and what the look
// at earlier runs can tell the verdicts on owed set-ups (see the header).
#include "EarlierRunWait.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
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
#include "../common/ProcessTable.h"
#include "../common/TerminationState.h"
#include "../common/fileops.h"
#include "../packages/RPMPackage.h"
#include "../packages/RpmLibrary.h"
#include "OwedSetUpRecord.h"
#include "PackageDatabaseAnswers.h"
#include "waitForDpkgLock.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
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

// A small file whole; empty when it cannot be read.
std::string procText(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return text;
    char chunk[4096];
    for (ssize_t n; text.size() < 65536 && (n = ::read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

// What the look told the verdicts, for the whole process.
std::mutex toldLock;
EarlierRunWait::Told toldNow;

void setTold(const EarlierRunWait::Told& told) {
    const std::lock_guard<std::mutex> hold(toldLock);
    toldNow = told;
}

// After a look that found nothing working: what the commands' notes allow.
EarlierRunWait::Told nothingWorks() {
    const std::string unnoted = CommandLock::whyUnnoted();
    return unnoted.empty() ? EarlierRunWait::Told{EarlierRuns::ended, std::string()}
                           : EarlierRunWait::Told{EarlierRuns::unnoted, unnoted};
}

struct Seen {
    pid_t pid;
    std::string name;
    // A program that writes the package database, or below one.
    bool database;
};

// `top` and the processes below it in `now`, each after its parent.
std::vector<Seen> treeOf(pid_t top, const ProcessTable& now, const StopPolicy& policy) {
    std::vector<Seen> tree;
    const ProcessTable::Process* first = now.find(top);
    if (!first) return tree;
    tree.push_back(Seen{top, first->name, policy.writesDatabase(first->name)});
    for (size_t i = 0; i < tree.size() && tree.size() < widestTree; ++i)
        for (const ProcessTable::Process* child : now.childrenOf(tree[i].pid))
            tree.push_back(Seen{child->pid, child->name, tree[i].database || policy.writesDatabase(child->name)});
    return tree;
}

// The commands of the set-ups that the record names, each with the release it sets up: a
// shell that runs one of them works for a set-up, whatever holds it. No record, or one that
// cannot be read: none.
std::map<std::string, std::string> setUpCommands() {
    std::map<std::string, std::string> commands;
    try {
        const OwedSetUpRecord record = OwedSetUpRecord::read();
        for (const OwedSetUpRecord::Entry& e : record.entries)
            for (const OwedSetUpRecord::Action& a : e.actions)
                commands.emplace(a.command, OwedSetUpRecord::namesOf({&e}));
    } catch (const error&) {
    }
    return commands;
}

// The release whose set-up `p` runs, as the middle process of a command runs its line
// ("sh -c LINE"); empty when it runs none.
std::string setUpOf(const ProcessTable::Process& p, const ProcessTable& now,
                    const std::map<std::string, std::string>& commands) {
    if (commands.empty()) return std::string();
    const std::vector<std::string>& arguments = now.arguments(p);
    if (arguments.size() != 3 || arguments[1] != "-c") return std::string();
    const std::string& shell = arguments[0];
    if (shell != "sh" && shell != "/bin/sh") return std::string();
    const auto found = commands.find(arguments[2]);
    return found == commands.end() ? std::string() : found->second;
}

// The command line that a middle process of ours was started with: it took it out of the
// environment it hands its shell, and /proc keeps the environment it was started with. Empty
// for any other process.
std::string middleLine(pid_t pid) {
    const std::string environment = procText("/proc/" + std::to_string(pid) + "/environ");
    const std::string variable = "VN_COMMAND_LINE=";
    for (size_t at = 0; at < environment.size();) {
        const size_t end = std::min(environment.find('\0', at), environment.size());
        if (environment.compare(at, variable.size(), variable) == 0)
            return environment.substr(at + variable.size(), end - at - variable.size());
        at = end + 1;
    }
    return std::string();
}

// A maintainer script as the administrator knows it: its file and its action.
std::string scriptOf(const ProcessTable::Process& p, const ProcessTable& now,
                     const std::vector<std::string>& directories) {
    const std::vector<std::string>& arguments = now.arguments(p);
    for (size_t i = 0; i + 1 < arguments.size(); ++i)
        for (const std::string& dir : directories)
            if (arguments[i].compare(0, dir.size(), dir) == 0)
                return fileops::basename(arguments[i]) + " " + arguments[i + 1];
    return p.name;
}

// A command of another run, by the program that works below the process that holds it back:
// the set-up of a release, the package tool, else the package database's writer, else the
// first program that is not the shell. The middle process itself is never what is named.
std::string describeCommand(pid_t holder, const ProcessTable& now, const StopPolicy& policy,
                            const std::map<std::string, std::string>& setUps) {
    if (holder == 0) return Messages::getMessage("earlier_run_unnamed_process");
    std::vector<Seen> tree = treeOf(holder, now, policy);
    if (tree.empty()) return named(std::string(), holder);
    const Seen top = tree.front();
    if (top.name == MiddleProcess::programName) {
        // A set-up's middle process names its release, whether or not its shell still runs.
        const auto setUp = setUps.find(middleLine(top.pid));
        if (setUp != setUps.end()) return Messages::fill("earlier_run_setup", {setUp->second, std::to_string(top.pid)});
    }
    if (top.name == MiddleProcess::programName || top.name == "vantrell") tree.erase(tree.begin());
    for (const Seen& p : tree) {
        const ProcessTable::Process* process = now.find(p.pid);
        const std::string release = process ? setUpOf(*process, now, setUps) : std::string();
        if (!release.empty()) return Messages::fill("earlier_run_setup", {release, std::to_string(p.pid)});
    }
    const Seen* shown = nullptr;
    for (const Seen& p : tree)
        if (!shown && policy.isFrontEnd(p.name)) shown = &p;
    for (const Seen& p : tree)
        if (!shown && p.database) shown = &p;
    for (const Seen& p : tree)
        if (!shown && p.name != "sh") shown = &p;
    if (!shown && !tree.empty()) shown = &tree.front();
    if (!shown) return named(top.name, top.pid);
    const ProcessTable::Process* process = now.find(shown->pid);
    if (process && now.runsScriptOf(*process, policy.scriptDirectories))
        return named(scriptOf(*process, now, policy.scriptDirectories), shown->pid);
    return named(shown->name, shown->pid);
}

std::vector<std::string> toolsOf(const StopPolicy& policy) {
    std::vector<std::string> tools;
    for (const auto& frontEnd : policy.signals) tools.push_back(frontEnd.first);
    for (const std::string& writer : policy.databaseWriters) tools.push_back(writer);
    return tools;
}

// rpm's transaction lock on an rpm host, as its configuration places it; empty elsewhere or
// where the library cannot say.
std::string rpmLockPath() {
    static std::once_flag once;
    static std::string path;
    std::call_once(once, [] {
        if (PackageDatabaseAnswers::hostDatabase() != PackageDatabaseAnswers::Database::rpm) return;
        try {
            readRpmConfigOnce();
            char* expanded = RpmLibrary::get().expand("%{?_rpmlock_path}", nullptr);
            if (expanded) {
                if (expanded[0] == '/') path = expanded;
                std::free(expanded);
            }
        } catch (const error& e) {
            Log(2) << "rpm's transaction lock is not looked at: " << e.text();
        }
    });
    return path;
}

// zypper's lock file, which names the process that holds it.
const char* const zypperLock = "/run/zypp.pid";

// A package tool that works on the package database now and is not this run's: the holder of
// dpkg's front-end lock or its own, of rpm's transaction lock or of zypper's, or a front end of
// the package tools at work (dnf holds no lock across its download). Empty when none.
std::string packageToolAtWork(const ProcessTable& now, const StopPolicy& policy) {
    const pid_t self = ::getpid();
    auto ours = [&](pid_t pid) { return pid == self || now.below(pid, self); };
    auto describe = [&](pid_t pid) {
        const ProcessTable::Process* p = pid > 0 ? now.find(pid) : nullptr;
        return p ? named(p->name, pid) : Messages::getMessage("earlier_run_unnamed_process");
    };
    std::vector<std::string> locks = {"/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock"};
    const std::string rpm = rpmLockPath();
    if (!rpm.empty()) locks.push_back(rpm);
    locks.push_back(zypperLock);
    for (const std::string& lock : locks) {
        const pid_t holder = fcntlLockHolder(lock.c_str());
        if (holder != 0 && (holder < 0 || !ours(holder))) return describe(holder);
    }
    // zypper names itself in its lock file for as long as it runs.
    const long zypper = std::atol(procText(zypperLock).c_str());
    if (zypper > 0 && now.find(static_cast<pid_t>(zypper)) && !ours(static_cast<pid_t>(zypper)))
        return describe(static_cast<pid_t>(zypper));
    for (const ProcessTable::Process* p : now.processes())
        if (policy.isFrontEnd(p->name) && !ours(p->pid)) return describe(p->pid);
    return std::string();
}

// What works now (see EarlierRunWait::stillWorking()), and whether it is a package tool at work
// rather than a command of another run.
struct Found {
    std::string what;
    bool packageTool = false;
};

Found lookOnce() {
    const StopPolicy policy = commandStopPolicy();
    ProcessTable now;
    const std::vector<CommandLock::Holder> holders =
        CommandLock::heldElsewhere(CommandLock::Work{toolsOf(policy), policy.scriptDirectories}, now);
    const std::map<std::string, std::string> setUps = setUpCommands();
    for (const CommandLock::Holder& holder : holders) {
        // One that ended meanwhile is not waited for.
        if (holder.pid == 0 || ::kill(holder.pid, 0) == 0 || errno == EPERM)
            return Found{describeCommand(holder.pid, now, policy, setUps), false};
    }
    if (CommandLock::path().empty() && CommandLock::whyUnnoted().empty()) return Found{};
    // Known without a note: a maintainer script whose package tool was killed, and the command of
    // a set-up whose middle process was killed where notes cannot be written.
    const pid_t self = ::getpid();
    // Command lines are read only where a script or a set-up could be known by them.
    for (const ProcessTable::Process* p : now.processes(!policy.scriptDirectories.empty() || !setUps.empty())) {
        if (p->pid == self || now.below(p->pid, self)) continue;
        if (now.runsScriptOf(*p, policy.scriptDirectories))
            return Found{named(scriptOf(*p, now, policy.scriptDirectories), p->pid), false};
        const std::string release = setUpOf(*p, now, setUps);
        if (!release.empty()) return Found{Messages::fill("earlier_run_setup", {release, std::to_string(p->pid)}), false};
    }
    const std::string tool = packageToolAtWork(now, policy);
    return Found{tool, !tool.empty()};
}

}  // namespace earlierrunwait

void EarlierRunWait::holdCommandsLock() {
    using namespace earlierrunwait;
    const std::string dir = OwedSetUpRecord::directory();
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 && errno == ENOENT) {
        try {
            fileops::create_directory(dir, 0700);
        } catch (const error& e) {
            Log(2) << "Commands hold no lock: " << e.text();
        }
    }
    // Whoever could write there could make a run wait for nothing, or never.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        const std::string why = Messages::fill("commands_unnoted_directory",
                                               {dir, "not the effective user's own, or group or others can write to it"});
        Log(2) << "Commands hold no lock: " << why << std::endl;
        Log(0) << Messages::fill("commands_cannot_be_noted", why) << std::endl;
        setTold(Told{EarlierRuns::unnoted, why});
        return;
    }
    CommandLock::use(dir + "/commands.lock", dir + "/commands");
    const std::string unnoted = CommandLock::whyUnnoted();
    if (!unnoted.empty()) Log(0) << Messages::fill("commands_cannot_be_noted", unnoted) << std::endl;
    setTold(nothingWorks());
}

std::string EarlierRunWait::stillWorking() { return earlierrunwait::lookOnce().what; }

void EarlierRunWait::waitUntilNothingWorks() {
    EarlierRunWait wait;
    while (wait.look()) {
        checkTermination();
        wait.raiseIfPastBound();
        std::this_thread::sleep_for(std::chrono::milliseconds(earlierrunwait::lookMs));
    }
}

EarlierRunWait::Told EarlierRunWait::told() {
    using namespace earlierrunwait;
    Told now;
    {
        const std::lock_guard<std::mutex> hold(toldLock);
        now = toldNow;
    }
    if (now.earlier != EarlierRuns::stillWorking) return now;
    // Whatever held the package database then may be done by now.
    const Found found = lookOnce();
    now = found.what.empty() ? nothingWorks() : Told{EarlierRuns::stillWorking, found.what};
    setTold(now);
    return now;
}

void EarlierRunWait::setToldForTest(const Told& told) { earlierrunwait::setTold(told); }

bool EarlierRunWait::look() {
    using namespace earlierrunwait;
    const Found now = lookOnce();
    if (now.what.empty()) {
        found.clear();
        setTold(nothingWorks());
        return false;
    }
    if (found.empty() || now.packageTool != packageTool) {
        since = std::chrono::steady_clock::now();
        Log(0) << Messages::fill(now.packageTool ? "package_database_locked" : "waiting_for_earlier_run", now.what)
               << std::endl;
        // The package step's own wait for dpkg's lock ends with this one's bound.
        if (now.packageTool) setDpkgLockWaitBound(since + std::chrono::milliseconds(boundMs()));
    }
    found = now.what;
    packageTool = now.packageTool;
    if (packageTool && std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(boundMs())) {
        // Nothing is judged while it works; the run goes on, and its package step meets the lock.
        setTold(Told{EarlierRuns::stillWorking, found});
        found.clear();
        packageTool = false;
        return false;
    }
    return true;
}

bool EarlierRunWait::pastBound() const {
    return !found.empty() && !packageTool &&
           std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(boundMs());
}
void EarlierRunWait::raiseIfPastBound() const {
    if (pastBound()) throw error(4, 1, 1, 2) << Messages::fill("err_earlier_run_still_working", found);
}

error EarlierRunWait::pastBoundForPages() const {
    return error(4, 1, 1, 2) << Messages::fill("err_earlier_run_still_working_web", found);
}

int EarlierRunWait::boundMs() { return earlierrunwait::bound.load(); }

void EarlierRunWait::setBoundForTest(int ms) { earlierrunwait::bound = ms; }
