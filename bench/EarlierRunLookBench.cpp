// One look at what works for an earlier run (EarlierRunWait::stillWorking), on a busy host:
// 2,000 idle processes of 200 open descriptors each, and 10 whose descriptor 4 is an epoll
// instance watching 1,000 descriptors (fdinfo makes one line for each at every read), beside
// this machine's own. Side by side:
//   before  the look of commit 42d1724: the notes read one by one (a pass over /proc for each
//           stale one), then every process's fdinfo of descriptor 4 read while the lock is held
//           without a note, up to five passes when no descriptor 4 holds it, and the holder
//           described from its children as the kernel lists them (kept below as previouslook,
//           on the same lock and notes);
//   after   the look of today's program: one listing of /proc for the whole look, of each
//           process only what a question needs, read by several threads where all are asked
//           of; descriptor 4's link before its fdinfo; the package tools' own locks and front
//           ends, maintainer scripts and set-up commands by their command lines.
// Six cases, each on a lock of its own:
//   held       an earlier run was killed while its command ran: the command's middle process
//              holds the lock and its note (the usual case of a wait);
//   unnoted    the same, its note gone: the look falls back to every process's descriptor 4;
//   plain-4    a process that is no middle process holds the lock on its descriptor 4, no note;
//   plain-7    the same on its descriptor 7: no descriptor 4 holds it, and the look tries
//              again before it says that a process that could not be named holds it;
//   stale-tool an earlier run's middle process and shell were killed while its package tool
//              worked (a copy of sleep called dpkg, in the command's process group): the note
//              names what works though the lock is free;
//   free       nobody holds the lock (the usual answer of a run).
// Each look must find what the case holds ("sleep (pid N)", "dpkg (pid N)", the holder, a
// process that could not be named, or nothing), else the benchmark errors and the program ends
// with 1. Time is wall-clock per look; CPU is this process's user+sys per look, and the
// counters user_ms and sys_ms split it. Before and after alternate with
//
//   bench_EarlierRunLook --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=true   (one line)
//
// Runs as root on the host itself (it must see the host's processes): it changes nothing there.
// A package tool or a maintainer script of the host at work (apt-get, a dpkg lock, another
// user's test) is what today's look reports in the free case: such an answer counts as right
// there, the counter host_work gives its share and the label the first one. Everything it
// starts ends with it, also when it is killed: the idle processes, the holders and a watcher
// read a pipe that only this process holds open, and once it ends the watcher kills the earlier
// runs' commands and removes the temporary HOME that its files live in.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "common/ChildCommand.h"
#include "common/CommandLock.h"
#include "common/Messages.h"
#include "common/MiddleProcess.h"
#include "common/ProcStat.h"
#include "common/exec_cmd.h"
#include "common/fileops.h"
#include "installers/EarlierRunWait.h"
#include "installers/PackageTools.h"

// The look of commit 42d1724, as the program had it: CommandLock::heldElsewhere on the lock and
// notes given here, and EarlierRunWait's description of a holder.
namespace previouslook {

const int unnamedTries = 4;
const int unnamedTryPauseMs = 10;
const char* const lockDescriptor = "4";
const size_t widestTree = 256;

// Whether process `pid`, whose parent is `parent`, descends from `ancestor`.
bool below(pid_t parent, pid_t ancestor) {
    for (int depth = 0; depth < 64 && parent > 1; ++depth) {
        if (parent == ancestor) return true;
        ProcStat up;
        if (!up.read(std::to_string(parent).c_str())) return false;
        parent = up.parent;
    }
    return false;
}

bool isDigits(const char* text) {
    if (!*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

bool running(pid_t pid, unsigned long long started, ProcStat& process) {
    return pid > 0 && process.read(std::to_string(pid).c_str()) && process.state != 'Z' &&
           process.started == started;
}

bool holdsOnFour(const std::string& pid, const std::string& fileId) {
    const int fd = ::open(("/proc/" + pid + "/fdinfo/" + lockDescriptor).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[4096];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return false;
    text[n] = '\0';
    for (const char* line = std::strstr(text, "lock:"); line; line = std::strstr(line + 1, "\nlock:")) {
        const char* end = std::strchr(line + 1, '\n');
        const std::string entry(line, end ? static_cast<size_t>(end - line) : std::strlen(line));
        if (entry.find(" FLOCK ") != std::string::npos && entry.find(fileId) != std::string::npos) return true;
    }
    return false;
}

std::string lockedFileId(const struct stat& st) {
    char id[64];
    std::snprintf(id, sizeof id, " %02x:%02x:%lu ", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    return id;
}

std::string kernelLockId(int fd) {
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return std::string();
    std::string id;
    const int info = ::open(("/proc/self/fdinfo/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
    if (info >= 0) {
        char text[4096];
        const ssize_t n = ::read(info, text, sizeof text - 1);
        ::close(info);
        text[n > 0 ? n : 0] = '\0';
        if (const char* line = std::strstr(text, "lock:")) {
            const char* end = std::strchr(line, '\n');
            std::string entry(line, end ? static_cast<size_t>(end - line) : std::strlen(line));
            std::replace(entry.begin(), entry.end(), '\t', ' ');
            entry.erase(0, entry.find(':', entry.find(':') + 1) + 1);
            size_t at = 0;
            while (id.empty() && at < entry.size()) {
                const size_t blank = entry.find(' ', at);
                const std::string word = entry.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
                if (std::count(word.begin(), word.end(), ':') == 2) id = " " + word + " ";
                if (blank == std::string::npos) break;
                at = blank + 1;
            }
        }
    }
    ::flock(fd, LOCK_UN);
    return id;
}

pid_t toolOfGroup(pid_t group, const std::vector<std::string>& tools) {
    DIR* proc = ::opendir("/proc");
    if (!proc) return 0;
    pid_t found = 0;
    while (const dirent* entry = ::readdir(proc)) {
        if (!isDigits(entry->d_name)) continue;
        ProcStat process;
        if (!process.read(entry->d_name) || process.state == 'Z' || process.group != group) continue;
        if (std::find(tools.begin(), tools.end(), process.name) == tools.end()) continue;
        found = static_cast<pid_t>(std::atol(entry->d_name));
        break;
    }
    ::closedir(proc);
    return found;
}

pid_t workOfNote(int notes, const char* name, pid_t self, const std::vector<std::string>& tools) {
    char* end = nullptr;
    const long middle = std::strtol(name, &end, 10);
    if (!end || *end != '-' || middle <= 0) return 0;
    const unsigned long long started = std::strtoull(end + 1, &end, 10);
    if (!end || *end != '\0') return 0;
    ProcStat process;
    if (running(static_cast<pid_t>(middle), started, process))
        return process.parent == self || below(process.parent, self) ? 0 : static_cast<pid_t>(middle);
    const int fd = ::openat(notes, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        char text[64];
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        text[n > 0 ? n : 0] = '\0';
        char* rest = nullptr;
        const long shell = std::strtol(text, &rest, 10);
        const unsigned long long shellStarted = rest ? std::strtoull(rest, nullptr, 10) : 0;
        if (running(static_cast<pid_t>(shell), shellStarted, process)) return static_cast<pid_t>(shell);
    }
    const pid_t tool = toolOfGroup(static_cast<pid_t>(middle), tools);
    if (tool) return tool;
    ::unlinkat(notes, name, 0);
    return 0;
}

// 0 in the list: a holder that could not be named.
std::vector<pid_t> heldElsewhere(const std::string& lock, const std::string& notesDir,
                                 const std::vector<std::string>& tools) {
    std::vector<pid_t> holders;
    if (lock.empty()) return holders;
    const pid_t self = ::getpid();
    if (!notesDir.empty()) {
        const int notes = ::open(notesDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (notes >= 0) {
            if (DIR* dir = ::fdopendir(notes)) {
                while (const dirent* entry = ::readdir(dir))
                    if (entry->d_name[0] != '.')
                        if (const pid_t working = workOfNote(notes, entry->d_name, self, tools))
                            holders.push_back(working);
                ::closedir(dir);
            } else {
                ::close(notes);
            }
        }
    }
    if (!holders.empty()) return holders;

    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return holders;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    for (int tries = 0; known; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::flock(fd, LOCK_UN);
            break;
        }
        std::string fileId = kernelLockId(fd);
        if (fileId.empty()) fileId = lockedFileId(st);
        bool own = false;
        if (DIR* proc = ::opendir("/proc")) {
            while (const dirent* entry = ::readdir(proc)) {
                if (!isDigits(entry->d_name) || !holdsOnFour(entry->d_name, fileId)) continue;
                const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
                ProcStat process;
                if (pid == self || !process.read(entry->d_name) || process.state == 'Z') continue;
                if (below(process.parent, self))
                    own = true;
                else
                    holders.push_back(pid);
            }
            ::closedir(proc);
        }
        if (!holders.empty() || own) break;
        if (tries == unnamedTries) {
            holders.push_back(0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(unnamedTryPauseMs));
    }
    ::close(fd);
    return holders;
}

std::string named(const std::string& name, pid_t pid) {
    return (name.empty() ? std::string("process") : name) + " (pid " + std::to_string(pid) + ")";
}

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
    bool database;
};

std::vector<Seen> treeOf(pid_t top, const StopPolicy& policy) {
    std::vector<Seen> tree;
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

std::string stillWorking(const std::string& lock, const std::string& notes) {
    for (const pid_t holder : heldElsewhere(lock, notes, toolsOf(commandStopPolicy()))) {
        const std::string text = describeCommand(holder);
        if (holder == 0 || ::kill(holder, 0) == 0 || errno == EPERM) return text;
    }
    return std::string();
}

}  // namespace previouslook

namespace {

const int idleProcesses = 2000;
const int descriptorsEach = 200;
// Processes whose descriptor 4 is an epoll instance, and how many descriptors each watches.
const int epollProcesses = 10;
const int watchedEach = 1000;
// The program of the stale note's package tool: a database writer, no front end, so that only
// the note makes it a thing to wait for.
const char* const toolName = "dpkg";
// The kernel's name of the plain holders (15 bytes at most).
const char* const holderName = "vn-bench-holder";
const auto setUpBound = std::chrono::seconds(20);

enum Case { held, unnoted, plainOnFour, plainOnSeven, staleTool, freeLock, cases };
const char* const caseNames[] = {"held", "unnoted", "plain-4", "plain-7", "stale-tool", "free"};

// A lock and its notes, as a run's CommandLock::use gets them.
struct Place {
    std::string dir;
    std::string lock;
    std::string notes;
    // What a look must say: the earlier run's command, the holder, or nothing.
    std::string expected;
};

bool fail(const std::string& why) {
    std::cerr << "bench_EarlierRunLook: " << why << std::endl;
    return false;
}

// The process that `found` names ("NAME (pid N)"); 0 for none.
pid_t namedPid(const std::string& found) {
    const size_t open = found.rfind(" (pid ");
    if (open == std::string::npos || found.back() != ')') return 0;
    return static_cast<pid_t>(std::atol(found.c_str() + open + 6));
}

// The busy host and the earlier runs, started before the looks and ended after them.
class BusyHost {
public:
    Place places[cases];

    bool start() {
        char dir[] = "/tmp/vn-bench-look-XXXXXX";
        if (!::mkdtemp(dir)) return fail(std::string("mkdtemp: ") + std::strerror(errno));
        home = dir;
        ::setenv("HOME", dir, 1);
        if (!startWatcher()) return false;
        for (int c = held; c < cases; ++c) {
            Place& place = places[c];
            place.dir = home + "/" + caseNames[c];
            if (::mkdir(place.dir.c_str(), 0700) != 0) return fail("mkdir " + place.dir + ": " + std::strerror(errno));
            place.lock = place.dir + "/commands.lock";
            place.notes = place.dir + "/commands";
            // Made as a run makes them.
            CommandLock::use(place.lock, place.notes);
        }
        // As a run has it: the host's package tools are known to every look.
        setCommandStopPolicy(packagetools::commandPolicy());
        int keep[2];
        if (::pipe2(keep, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
        keepRead = keep[0];
        keepAlive = keep[1];
        const bool started = startIdleProcesses() && startEarlierRun(places[held], false) &&
                             startEarlierRun(places[unnoted], true) && startHolder(places[plainOnFour], 4) &&
                             startHolder(places[plainOnSeven], 7) && startStaleTool(places[staleTool]);
        ::close(keepRead);
        keepRead = -1;
        return started && checkLooks();
    }

    // What the look said is what case `c` holds; or, where nothing of the benchmark's holds back
    // a run, what of the host's works (another user's package tool or maintainer script, which
    // today's look reports as it should).
    bool rightAnswer(Case c, const std::string& found) const {
        return found == places[c].expected || (c == freeLock && hostWork(found));
    }

    // Whether `found` names a process of the host's, none that the benchmark started, or a
    // holder of a package tool's lock that could not be named.
    bool hostWork(const std::string& found) const {
        if (found == Messages::getMessage("earlier_run_unnamed_process")) return true;
        const pid_t pid = namedPid(found);
        if (pid <= 1 || std::find(idle.begin(), idle.end(), pid) != idle.end()) return false;
        ProcStat process;
        // The earlier runs' commands are the groups the watcher kills.
        return !process.read(std::to_string(pid).c_str()) ||
               std::find(commandGroups.begin(), commandGroups.end(), process.group) == commandGroups.end();
    }

    ~BusyHost() {
        // The watcher kills the earlier runs' commands once its pipe ends; the idle processes and
        // the holders end when theirs does.
        if (control >= 0) ::close(control);
        if (watcher > 0) ::waitpid(watcher, nullptr, 0);
        if (keepRead >= 0) ::close(keepRead);
        if (keepAlive >= 0) ::close(keepAlive);
        const auto bound = std::chrono::steady_clock::now() + setUpBound;
        for (const pid_t group : commandGroups)
            while (::kill(-group, 0) == 0 && std::chrono::steady_clock::now() < bound)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const pid_t pid : idle)
            while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < bound)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (std::chrono::steady_clock::now() >= bound) fail("some processes it started are still there");
        // Without a watcher, nothing was started.
        if (watcher <= 0 && !home.empty()) ::rmdir(home.c_str());
    }

private:
    std::string home;
    int keepRead = -1;
    int keepAlive = -1;
    int control = -1;
    pid_t watcher = 0;
    // The idle processes and the holders: they end with the pipe whose write end is keepAlive.
    std::vector<pid_t> idle;
    std::vector<pid_t> commandGroups;

    // Kills, once this process has gone, the process group of each earlier run's command that
    // it was told of (orphans of init, past anything else's reach), then removes the temporary
    // HOME.
    bool startWatcher() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
        watcher = ::fork();
        if (watcher < 0) return fail(std::string("fork: ") + std::strerror(errno));
        if (watcher == 0) {
            for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(signal, SIG_IGN);
            ::close(fds[1]);
            pid_t groups[16];
            int count = 0;
            for (;;) {
                pid_t group;
                const ssize_t n = ::read(fds[0], &group, sizeof group);
                if (n < 0 && errno == EINTR) continue;
                if (n != sizeof group) break;
                if (count < 16 && group > 1) groups[count++] = group;
            }
            for (int i = 0; i < count; ++i) ::kill(-groups[i], SIGKILL);
            try {
                fileops::remove_all(home);
            } catch (...) {
                fail("could not remove " + home);
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(fds[0]);
        control = fds[1];
        return true;
    }

    bool tellWatcher(pid_t group) {
        commandGroups.push_back(group);
        if (::write(control, &group, sizeof group) != sizeof group)
            return fail(std::string("the watcher is gone: ") + std::strerror(errno));
        return true;
    }

    // Runs `process` (which never returns) as an orphan of init, past the looks' "below this
    // process", and gives its pid once it says it is ready.
    template <class Process>
    bool startOrphans(int count, Process process) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
        const pid_t starter = ::fork();
        if (starter < 0) return fail(std::string("fork: ") + std::strerror(errno));
        if (starter == 0) {
            ::close(keepAlive);
            ::close(ready[0]);
            ::close(control);
            for (int i = 0; i < count; ++i) {
                const pid_t pid = ::fork();
                if (pid < 0) ::_exit(1);
                if (pid == 0) process(i, keepRead, ready[1]);
            }
            // Its children go to init.
            ::_exit(0);
        }
        ::close(ready[1]);
        int status = 0;
        ::waitpid(starter, &status, 0);
        const size_t before = idle.size();
        for (pid_t pid; idle.size() < before + static_cast<size_t>(count);) {
            const ssize_t n = ::read(ready[0], &pid, sizeof pid);
            if (n < 0 && errno == EINTR) continue;
            if (n != sizeof pid) break;
            idle.push_back(pid);
        }
        ::close(ready[0]);
        if (idle.size() != before + static_cast<size_t>(count) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return fail("only " + std::to_string(idle.size() - before) + " of " + std::to_string(count) +
                        " processes started");
        return true;
    }

    // 2,000 processes of init's, each with 200 descriptors on /dev/null, and 10 whose descriptor
    // 4 is an epoll instance watching 1,000 eventfds, waiting for the end of a pipe: the
    // processes of a busy server, none of which ever held the lock.
    bool startIdleProcesses() {
        return startOrphans(idleProcesses, [](int, int keep, int ready) { idleProcess(keep, ready, 0); }) &&
               startOrphans(epollProcesses, [](int, int keep, int ready) { idleProcess(keep, ready, watchedEach); });
    }

    // Says its pid on `ready`, then waits until `keep` (moved to descriptor `at`) ends.
    [[noreturn]] static void readyUntilEnd(int keep, int ready, int at) {
        if (::dup2(keep, at) < 0) ::_exit(1);
        if (keep != at) ::close(keep);
        const pid_t self = ::getpid();
        if (::write(ready, &self, sizeof self) != sizeof self) ::_exit(1);
        ::close(ready);
        for (char byte;;) {
            const ssize_t n = ::read(at, &byte, 1);
            if (n == 0 || (n < 0 && errno != EINTR)) ::_exit(0);
        }
    }

    // Descriptors 0 .. 199 on /dev/null but the last, the pipe that tells of this process's end;
    // or, `watched` > 0, 0 .. 3 on /dev/null, 4 an epoll instance and `watched` eventfds after it
    // that it watches.
    [[noreturn]] static void idleProcess(int keep, int ready, int watched) {
        ::prctl(PR_SET_NAME, watched ? "vn-bench-epoll" : "vn-bench-idle", 0, 0, 0);
        const int top = (watched ? 5 + watched : descriptorsEach) + 2;
        struct rlimit files;
        if (::getrlimit(RLIMIT_NOFILE, &files) != 0) ::_exit(1);
        if (files.rlim_cur < static_cast<rlim_t>(top + 2)) {
            files.rlim_cur = static_cast<rlim_t>(top + 2);
            if (::setrlimit(RLIMIT_NOFILE, &files) != 0) ::_exit(1);
        }
        if (::dup2(keep, top) < 0 || ::dup2(ready, top + 1) < 0) ::_exit(1);
        ::close_range(0, static_cast<unsigned>(top - 1), 0);
        ::close_range(static_cast<unsigned>(top + 2), ~0U, 0);
        if (!watched) {
            for (int fd = 0; fd < descriptorsEach - 1; ++fd)
                if (::open("/dev/null", O_RDWR) != fd) ::_exit(1);
            readyUntilEnd(top, top + 1, descriptorsEach - 1);
        }
        for (int fd = 0; fd < 4; ++fd)
            if (::open("/dev/null", O_RDWR) != fd) ::_exit(1);
        const int epoll = ::epoll_create1(0);
        if (epoll != 4) ::_exit(1);
        for (int i = 0; i < watched; ++i) {
            const int event = ::eventfd(0, 0);
            epoll_event what = {};
            what.events = EPOLLIN;
            what.data.fd = event;
            if (event != 5 + i || ::epoll_ctl(epoll, EPOLL_CTL_ADD, event, &what) != 0) ::_exit(1);
        }
        readyUntilEnd(top, top + 1, top);
    }

    // A process of init's that is no middle process and holds a shared lock on the place's lock
    // on its descriptor `fd`, as a script's flock(1) would; no note names it.
    bool startHolder(Place& place, int fd) {
        const std::string lock = place.lock;
        if (!startOrphans(1, [&lock, fd](int, int keep, int ready) {
                ::prctl(PR_SET_NAME, holderName, 0, 0, 0);
                if (::dup2(keep, 20) < 0 || ::dup2(ready, 21) < 0) ::_exit(1);
                ::close_range(0, 19, 0);
                ::close_range(22, ~0U, 0);
                const int opened = ::open(lock.c_str(), O_RDONLY);
                if (opened < 0 || ::dup2(opened, fd) != fd || ::flock(fd, LOCK_SH) != 0) ::_exit(1);
                if (opened != fd) ::close(opened);
                readyUntilEnd(20, 21, 20);
            }))
            return false;
        place.expected = fd == 4 ? std::string(holderName) + " (pid " + std::to_string(idle.back()) + ")"
                                 : Messages::getMessage("earlier_run_unnamed_process");
        return true;
    }

    // Runs `command` as a run started here runs it, holding the lock of `place`, and kills the
    // run once the command has noted itself: its middle process goes to init, keeping the lock
    // and the note. Then waits until the look of today's program names `seen` (a program
    // "NAME (pid "). The note's name, or empty.
    std::string startCommand(Place& place, const std::string& command, const std::string& seen, pid_t& run) {
        run = ::fork();
        if (run < 0) {
            fail(std::string("fork: ") + std::strerror(errno));
            return std::string();
        }
        if (run == 0) {
            // Killed with this process, before the watcher knows of its command.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
            ::close(control);
            ::close(keepAlive);
            ::close(keepRead);
            CommandLock::use(place.lock, place.notes);
            executeCommand(command.c_str(), false, false);
            ::_exit(0);
        }
        std::string note;
        const auto bound = std::chrono::steady_clock::now() + setUpBound;
        while (note.empty() && std::chrono::steady_clock::now() < bound) {
            if (DIR* dir = ::opendir(place.notes.c_str())) {
                while (const dirent* entry = ::readdir(dir))
                    if (entry->d_name[0] != '.') note = entry->d_name;
                ::closedir(dir);
            }
            if (note.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!note.empty() && !tellWatcher(static_cast<pid_t>(std::atol(note.c_str())))) note.clear();
        ::kill(run, SIGKILL);
        ::waitpid(run, nullptr, 0);
        // Until the shell has started the program, the look names the shell.
        CommandLock::use(place.lock, place.notes);
        std::string found;
        while (!note.empty() && found.rfind(seen, 0) != 0 && std::chrono::steady_clock::now() < bound) {
            found = EarlierRunWait::stillWorking();
            if (found.rfind(seen, 0) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (note.empty()) {
            fail("the earlier run's command took no note in " + place.notes);
            return std::string();
        }
        if (found.rfind(seen, 0) != 0) {
            fail("the look finds \"" + found + "\" for the earlier run's command at " + place.lock);
            return std::string();
        }
        place.expected = found;
        return note;
    }

    // An earlier run killed while its command ran: a run started here runs "sleep 600" holding
    // the lock of `place`, and is killed once its command has noted itself. Its middle process
    // goes to init, keeping the lock and (unless `dropNote`) the note.
    bool startEarlierRun(Place& place, bool dropNote) {
        pid_t run = 0;
        const std::string note = startCommand(place, "sleep 600", "sleep (pid ", run);
        if (note.empty()) return false;
        if (dropNote && ::unlink((place.notes + "/" + note).c_str()) != 0)
            return fail("unlink " + note + ": " + std::strerror(errno));
        return true;
    }

    // An earlier run whose middle process and shell were killed while its package tool worked:
    // the tool (a copy of sleep) works on in the command's process group, the lock is free,
    // and only the note says that a later run must wait.
    bool startStaleTool(Place& place) {
        const std::string tool = place.dir + "/" + toolName;
        try {
            fileops::copy_file("/bin/sleep", tool);
        } catch (...) {
            return fail("could not copy /bin/sleep to " + tool);
        }
        ::chmod(tool.c_str(), 0700);
        pid_t run = 0;
        // The shell waits for its tool: it is not replaced by it.
        const std::string note = startCommand(place, "'" + tool + "' 600; :", std::string(toolName) + " (pid ", run);
        if (note.empty()) return false;
        const pid_t middle = static_cast<pid_t>(std::atol(note.c_str()));
        const std::string text = previouslook::procText(place.notes + "/" + note);
        const pid_t shell = static_cast<pid_t>(std::atol(text.c_str()));
        if (middle <= 1 || shell <= 1) return fail("the note " + note + " names no shell: \"" + text + "\"");
        // As a kill -9 of the run's processes leaves them: the middle process, then its shell.
        ::kill(middle, SIGKILL);
        ::kill(shell, SIGKILL);
        const auto bound = std::chrono::steady_clock::now() + setUpBound;
        for (ProcStat p; std::chrono::steady_clock::now() < bound; std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
            const bool middleGone = !p.read(std::to_string(middle).c_str()) || p.state == 'Z';
            const bool shellGone = !p.read(std::to_string(shell).c_str()) || p.state == 'Z';
            // The lock went with the middle process.
            const int fd = ::open(place.lock.c_str(), O_RDONLY | O_CLOEXEC);
            const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (fd >= 0) ::close(fd);
            if (middleGone && shellGone && free) return true;
        }
        return fail("the stale note's middle process or shell is still there, or the lock still held");
    }

    // Each look finds what its case holds, before the timing.
    bool checkLooks() {
        bool right = true;
        for (int c = held; c < cases; ++c) {
            const Place& place = places[c];
            CommandLock::use(place.lock, place.notes);
            const std::string before = previouslook::stillWorking(place.lock, place.notes);
            const std::string after = EarlierRunWait::stillWorking();
            for (const auto& look : {std::make_pair("before", before), std::make_pair("after", after)})
                if (!rightAnswer(Case(c), look.second))
                    right = fail(std::string(caseNames[c]) + ": the look " + look.first + " says \"" + look.second +
                                 "\", not \"" + place.expected + "\"");
        }
        return right;
    }
};

BusyHost* host = nullptr;
// A look said something else than its case holds.
bool lookFailed = false;

// CPU seconds of this process so far: user, system.
void cpu(double& user, double& system) {
    struct rusage u;
    ::getrusage(RUSAGE_SELF, &u);
    user = static_cast<double>(u.ru_utime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec) / 1e6;
    system = static_cast<double>(u.ru_stime.tv_sec) + static_cast<double>(u.ru_stime.tv_usec) / 1e6;
}

template <class Look>
void looks(benchmark::State& state, Case c, Look look) {
    const Place& place = host->places[c];
    double user0, system0, user1, system1;
    double hostWorks = 0;
    cpu(user0, system0);
    for (auto _ : state) {
        const std::string found = look();
        if (!host->rightAnswer(c, found)) {
            lookFailed = true;
            state.SkipWithError(("the look says \"" + found + "\", not \"" + place.expected + "\"").c_str());
            break;
        }
        if (found != place.expected && hostWorks++ == 0) state.SetLabel("the host's: " + found);
    }
    cpu(user1, system1);
    const double n = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["user_ms"] = (user1 - user0) * 1e3 / n;
    state.counters["sys_ms"] = (system1 - system0) * 1e3 / n;
    // The share of looks that met a package tool or a maintainer script of the host at work.
    if (c == freeLock) state.counters["host_work"] = hostWorks / n;
}

void BM_Before(benchmark::State& state, Case c) {
    const Place& place = host->places[c];
    looks(state, c, [&place] { return previouslook::stillWorking(place.lock, place.notes); });
}

void BM_After(benchmark::State& state, Case c) {
    const Place& place = host->places[c];
    CommandLock::use(place.lock, place.notes);
    looks(state, c, [] { return EarlierRunWait::stillWorking(); });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int result = 1;
    {
        BusyHost busy;
        if (busy.start()) {
            host = &busy;
            for (int c = held; c < cases; ++c) {
                const std::string name = std::string("BM_Look/") + caseNames[c];
                for (auto* b : {benchmark::RegisterBenchmark((name + "/before").c_str(), BM_Before, Case(c)),
                                benchmark::RegisterBenchmark((name + "/after").c_str(), BM_After, Case(c))})
                    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
            }
            benchmark::RunSpecifiedBenchmarks();
            result = lookFailed ? 1 : 0;
        }
    }
    benchmark::Shutdown();
    return result;
}
