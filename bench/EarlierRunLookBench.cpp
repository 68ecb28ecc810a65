// One look at what works for an earlier run (EarlierRunWait::stillWorking), on a busy host:
// 2,000 idle shells, named "sh" as every shell is, of 200 open descriptors each (descriptor 4 on
// a real file, as a server keeps a log or a database there), and 10 whose descriptor 4 is an epoll
// instance watching 1,000 descriptors (fdinfo makes one line for each at every read), beside
// this machine's own. Side by side:
//   before  the look of commit 5306f28 (kept below as previouslook, with that commit's process
//           table, on the same lock and notes): one listing of /proc; the notes; each process's
//           stat line; where no note names what works, the command line of every process
//           too, as maintainer scripts and set-ups' shells were known by their command lines;
//           every process's descriptor 4 where the lock is held without a note; then the
//           package tools' locks and front ends by name;
//   after   the look of today's program: the same listing, notes and stat lines; whether
//           dpkg's database (its journal and status file) holds a package whose maintainer
//           script may not have ended, and on an rpm host whether a scriptlet's file of rpm's
//           is there; the package tools' locks and pid files; then the verdict, which asks of a
//           process who runs it, its command line, environment and open files only as its
//           rules need them (on a host at rest no process's command line or environment; on an
//           rpm host at rest a root shell's open files); dpkg's state of the package of a
//           script found, from dpkg-query; descriptor 4 of every process only where the lock
//           is held and no note names what works.
// Seven cases, each on a lock of its own:
//   held       an earlier run was killed while its command ran: the command's middle process
//              holds the lock and its note (the usual case of a wait);
//   unnoted    the same, its note gone: the look falls back to every process's descriptor 4;
//   plain-4    a process that is no middle process holds the lock on its descriptor 4, no note;
//   plain-7    the same on its descriptor 7: no descriptor 4 holds it, and the look tries
//              again before it says that a process that could not be named holds it;
//   script     a maintainer script whose dpkg was killed: a root process of init's that
//              exec'd a script file as dpkg starts one ("<dir>/info/vantrell-bench.postinst
//              configure ''"), of a package that dpkg's journal holds unpacked (a change left
//              there in this case alone, as a killed dpkg leaves it: then any root process may
//              run a script). Its file lies in a directory of the benchmark's own, which the run
//              knows beside dpkg's own in this case alone (in the other cases the script is a
//              process like any other, and dpkg's database is at rest). Before finds it by its
//              command line; after by its owner and command line, and asks dpkg-query for the
//              package's state (a command of its own, whose processes count below);
//   free       nobody holds the lock, nothing works (the usual answer of a run);
//   free-long  the same, the 2,000 idle processes showing command lines of 8 KiB (128 arguments
//              after the shell's): the look before reads every one. A command line is fixed
//              when its process starts: the idle processes (shells waiting for the end of a
//              pipe) are started anew with the long lines before the
//              runs of this case, and with the short ones before those of the others, outside
//              the timing;
//   rpm-tmp    the same as free, with an empty file /var/tmp/rpm-tmp.vn-bench of nobody's (any
//              user can make one, named as rpm's scriptlets are), there during this case's runs
//              alone;
//   rpm-rest   the same as free on an rpm host at rest (the host's operating system taken for
//              CentOS during this case's runs alone, its rpm's configuration as this machine has
//              it): no scriptlet's file of rpm's there, none held open, the 2,000 idle processes
//              root's shells;
//   rpm-shells the same, the 2,000 idle processes named sh, bash and dash in turn (each a shell
//              that keeps the script it reads open, as rpm runs a scriptlet that names its
//              interpreter): started anew so before this case's runs, outside the timing.
// A note whose middle process and shell were killed while a package tool worked in the
// command's process group is no case any more: today's look takes such a note for stale, and
// knows the package tool by its own lock or pid file, at the host's own paths (dpkg's lock),
// which the benchmark would have to take on the host.
// Each look must find what the case holds ("sleep (pid N)", the holder, a process that could
// not be named, the script as each look names it, or nothing), else the benchmark errors and
// the program ends with 1. Time is wall-clock per look; the CPU column is this process's alone;
// the counters, per look: user_ms and sys_ms this process's, children_ms that of the processes
// it started and waited for (the dpkg-query command of the look after, in the script case),
// cpu_ms the sum, every process's. Before and after alternate with
//
//   bench_EarlierRunLook --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=true   (one line)
//
// Runs as root (the looks count only root's maintainer scripts) in the tests' sandbox
// (tests/support/sandbox --keep BUILD-DIR -- ...: its own processes alone, and /var a throw-away
// layer, where the script case's change of dpkg's journal is made); it changes nothing else. A package tool or a maintainer script of
// the host at work (apt-get, a dpkg lock, another user's test) is what a look may report in the
// free and script cases: such an answer counts as right there, the counter host_work gives its
// share and the label the first one. Everything it starts ends with it, also when it is killed:
// the idle processes, the holders, the script and a watcher read a pipe that only this process
// holds open, and once it ends the watcher kills the earlier runs' commands and removes the
// temporary HOME that its files live in.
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
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/ChildCommand.h"
#include "common/CommandLock.h"
#include "common/Log.h"
#include "common/Messages.h"
#include "common/MiddleProcess.h"
#include "common/Opsys.h"
#include "common/PackageToolLock.h"
#include "common/ProcStat.h"
#include "common/exec_cmd.h"
#include "common/fileops.h"
#include "installers/EarlierRunWait.h"
#include "installers/OwedSetUpRecord.h"
#include "installers/PackageDatabaseAnswers.h"
#include "installers/PackageTools.h"
#include "packages/RPMPackage.h"
#include "packages/RpmLibrary.h"

// The look of commit 5306f28, as the program had it: its process table, CommandLock::
// heldElsewhere on the lock and notes given here, and EarlierRunWait's look that ties them.
namespace previouslook {

// ---- the process table ----

const size_t longestLine = 16384;
const unsigned mostReaders = 4;
const size_t batch = 64;

std::vector<std::string> commandLine(int proc, const char* pid) {
    std::vector<std::string> words;
    char path[64];
    std::snprintf(path, sizeof path, "%s/cmdline", pid);
    const int fd = ::openat(proc, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return words;
    std::string text;
    char chunk[4096];
    for (ssize_t n; text.size() < longestLine && (n = ::read(fd, chunk, sizeof chunk)) > 0;) {
        text.append(chunk, static_cast<size_t>(n));
        if (static_cast<size_t>(n) < sizeof chunk) break;
    }
    ::close(fd);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\0', at);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

void inThreads(unsigned more, const std::function<void()>& work) {
    std::vector<std::thread> helpers;
    sigset_t every, before;
    sigfillset(&every);
    ::pthread_sigmask(SIG_SETMASK, &every, &before);
    try {
        while (helpers.size() < more) helpers.emplace_back(work);
    } catch (const std::system_error&) {
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    work();
    for (std::thread& helper : helpers) helper.join();
}

const std::vector<std::string> noArguments;

class ProcessTable {
public:
    struct Process {
        pid_t pid = 0;
        pid_t parent = 0;
        pid_t group = 0;
        unsigned long long started = 0;
        std::string name;
    };

    ProcessTable() = default;
    ~ProcessTable() {
        if (proc >= 0) ::close(proc);
    }
    ProcessTable(const ProcessTable&) = delete;
    ProcessTable& operator=(const ProcessTable&) = delete;

    void read();
    const std::vector<const Process*>& processes(bool arguments = false) const;
    const Process* find(pid_t pid) const;
    const Process* find(pid_t pid, unsigned long long started) const;
    bool below(pid_t pid, pid_t ancestor) const;
    std::vector<const Process*> childrenOf(pid_t pid) const;
    const std::vector<std::string>& arguments(const Process& process) const;
    std::vector<pid_t> listedWhere(const std::function<bool(const char* pid)>& test) const;
    bool runsScriptOf(const Process& process, const std::vector<std::string>& directories) const;

private:
    enum class Known { unread, present, absent };
    struct Slot {
        std::string pid;
        Known stat = Known::unread;
        Process process;
        bool argumentsRead = false;
        std::vector<std::string> arguments;
    };

    void readStat(Slot& slot) const;
    void readArguments(Slot& slot) const;
    const Slot* slotOf(pid_t pid) const;
    void eachSlot(const std::function<void(size_t)>& work) const;

    int proc = -1;
    mutable std::vector<Slot> slots;
    std::unordered_map<pid_t, size_t> index;
    mutable std::vector<const Process*> all;
    mutable bool allRead = false;
    mutable bool allArguments = false;
};

void ProcessTable::read() {
    slots.clear();
    index.clear();
    all.clear();
    allRead = false;
    allArguments = false;
    if (proc < 0) proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc"), ::closedir);
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        index[static_cast<pid_t>(std::atol(entry->d_name))] = slots.size();
        slots.emplace_back();
        slots.back().pid = entry->d_name;
    }
}

void ProcessTable::readStat(Slot& slot) const {
    if (slot.stat != Known::unread) return;
    ProcStat stat;
    if (!stat.readAt(proc, slot.pid.c_str()) || stat.state == 'Z') {
        slot.stat = Known::absent;
        return;
    }
    Process& p = slot.process;
    p.pid = static_cast<pid_t>(std::atol(slot.pid.c_str()));
    p.parent = stat.parent;
    p.group = stat.group;
    p.started = stat.started;
    p.name = stat.name;
    slot.stat = Known::present;
}

void ProcessTable::readArguments(Slot& slot) const {
    readStat(slot);
    if (slot.argumentsRead) return;
    slot.argumentsRead = true;
    const Process& p = slot.process;
    if (slot.stat == Known::present && p.parent != 2 && p.pid != 2)
        slot.arguments = commandLine(proc, slot.pid.c_str());
}

const ProcessTable::Slot* ProcessTable::slotOf(pid_t pid) const {
    const auto at = index.find(pid);
    if (at == index.end()) return nullptr;
    Slot& slot = slots[at->second];
    readStat(slot);
    return slot.stat == Known::present ? &slot : nullptr;
}

void ProcessTable::eachSlot(const std::function<void(size_t)>& work) const {
    std::atomic<size_t> next{0};
    const size_t count = slots.size();
    const auto share = [&] {
        for (size_t first; (first = next.fetch_add(batch)) < count;)
            for (size_t i = first; i < std::min(first + batch, count); ++i) work(i);
    };
    const unsigned readers = std::min({mostReaders, std::max(1U, std::thread::hardware_concurrency()),
                                       static_cast<unsigned>(std::max<size_t>(1, count / (2 * batch)))});
    inThreads(readers - 1, share);
}

const std::vector<const ProcessTable::Process*>& ProcessTable::processes(bool arguments) const {
    if (allRead && (allArguments || !arguments)) return all;
    eachSlot([this, arguments](size_t i) {
        if (arguments)
            readArguments(slots[i]);
        else
            readStat(slots[i]);
    });
    if (!allRead)
        for (const Slot& slot : slots)
            if (slot.stat == Known::present) all.push_back(&slot.process);
    allRead = true;
    allArguments = allArguments || arguments;
    return all;
}

const ProcessTable::Process* ProcessTable::find(pid_t pid) const {
    const Slot* slot = slotOf(pid);
    return slot ? &slot->process : nullptr;
}

const ProcessTable::Process* ProcessTable::find(pid_t pid, unsigned long long started) const {
    const Process* p = pid > 0 ? find(pid) : nullptr;
    return p && p->started == started ? p : nullptr;
}

bool ProcessTable::below(pid_t pid, pid_t ancestor) const {
    const Process* p = find(pid);
    for (int depth = 0; p && depth < 64 && p->parent > 1; ++depth) {
        if (p->parent == ancestor) return true;
        p = find(p->parent);
    }
    return false;
}

std::vector<const ProcessTable::Process*> ProcessTable::childrenOf(pid_t pid) const {
    std::vector<const Process*> children;
    const Slot* parent = slotOf(pid);
    if (!parent) return children;
    const std::string tasks = parent->pid + "/task";
    const int fd = ::openat(proc, tasks.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(fd >= 0 ? ::fdopendir(fd) : nullptr, ::closedir);
    if (fd >= 0 && !dir) ::close(fd);
    bool listed = dir != nullptr;
    std::vector<pid_t> pids;
    while (const dirent* task = dir ? ::readdir(dir.get()) : nullptr) {
        if (task->d_name[0] < '0' || task->d_name[0] > '9') continue;
        const std::string path = tasks + "/" + task->d_name + "/children";
        const int file = ::openat(proc, path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0) {
            if (errno != ENOENT || ::faccessat(proc, (tasks + "/" + task->d_name).c_str(), F_OK, 0) == 0)
                listed = false;
            continue;
        }
        std::string text;
        char chunk[4096];
        for (ssize_t n; (n = ::read(file, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
        ::close(file);
        for (const char* p = text.c_str(); *p;) {
            char* end = nullptr;
            const long child = std::strtol(p, &end, 10);
            if (end == p) break;
            if (child > 0) pids.push_back(static_cast<pid_t>(child));
            p = end;
        }
    }
    if (!listed) {
        for (const Process* p : processes())
            if (p->parent == pid) children.push_back(p);
        return children;
    }
    std::sort(pids.begin(), pids.end());
    pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
    for (const pid_t child : pids) {
        const Process* p = find(child);
        if (p && p->parent == pid) children.push_back(p);
    }
    return children;
}

const std::vector<std::string>& ProcessTable::arguments(const Process& process) const {
    const auto at = index.find(process.pid);
    if (at == index.end()) return noArguments;
    Slot& slot = slots[at->second];
    readArguments(slot);
    return slot.arguments;
}

std::vector<pid_t> ProcessTable::listedWhere(const std::function<bool(const char* pid)>& test) const {
    std::vector<char> holds(slots.size(), 0);
    eachSlot([&](size_t i) { holds[i] = test(slots[i].pid.c_str()); });
    std::vector<pid_t> pids;
    for (size_t i = 0; i < slots.size(); ++i)
        if (holds[i]) pids.push_back(static_cast<pid_t>(std::atol(slots[i].pid.c_str())));
    return pids;
}

bool ProcessTable::runsScriptOf(const Process& process, const std::vector<std::string>& directories) const {
    if (directories.empty()) return false;
    const std::vector<std::string>& words = arguments(process);
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        const std::string& word = words[i];
        for (const std::string& dir : directories)
            if (word.size() > dir.size() && word.compare(0, dir.size(), dir) == 0 &&
                word.find('/', dir.size()) == std::string::npos && !words[i + 1].empty())
                return true;
    }
    return false;
}

// ---- the commands' lock ----

const int unnamedTries = 4;
const int unnamedTryPauseMs = 5;
const char* const lockDescriptor = "4";

bool holdsOnFour(const char* pid, const std::string& fileId) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/fdinfo/%s", pid, lockDescriptor);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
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

bool mayBeLockOnFour(const char* pid) {
    char path[64], target[64];
    std::snprintf(path, sizeof path, "/proc/%s/fd/%s", pid, lockDescriptor);
    const ssize_t n = ::readlink(path, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    for (const char* other : {"anon_inode:", "socket:", "pipe:", "/dev/"})
        if (std::strncmp(target, other, std::strlen(other)) == 0) return false;
    return true;
}

bool noteName(const char* name, pid_t& middle, unsigned long long& started) {
    char* end = nullptr;
    const long pid = std::strtol(name, &end, 10);
    if (!end || *end != '-' || pid <= 0 || end == name) return false;
    const char* digits = end + 1;
    started = std::strtoull(digits, &end, 10);
    if (!end || *end != '\0' || end == digits) return false;
    middle = static_cast<pid_t>(pid);
    return true;
}

bool noteText(int notes, const char* name, pid_t& shell, unsigned long long& started) {
    const int fd = ::openat(notes, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    char text[64];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    text[n > 0 ? n : 0] = '\0';
    char* rest = nullptr;
    shell = static_cast<pid_t>(std::strtol(text, &rest, 10));
    if (!rest || rest == text || shell <= 0) return false;
    started = std::strtoull(rest, nullptr, 10);
    return true;
}

struct Holder {
    pid_t pid;
};
struct Work {
    std::vector<std::string> tools;
    std::vector<std::string> scriptDirectories;
};

std::vector<Holder> heldElsewhere(const std::string& lock, const std::string& notesDir, const Work& work,
                                  ProcessTable& now) {
    std::vector<Holder> holders;
    const pid_t self = ::getpid();
    struct Listed {
        std::string name;
        pid_t middle;
        unsigned long long started;
    };
    std::vector<Listed> listed;
    const int notes =
        notesDir.empty() ? -1 : ::open(notesDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    DIR* dir = notes >= 0 ? ::fdopendir(notes) : nullptr;
    if (notes >= 0 && !dir) ::close(notes);
    if (dir) {
        while (const dirent* entry = ::readdir(dir)) {
            Listed note{entry->d_name, 0, 0};
            if (entry->d_name[0] == '.' || !noteName(entry->d_name, note.middle, note.started)) continue;
            struct stat st;
            if (entry->d_type != DT_REG &&
                (entry->d_type != DT_UNKNOWN || ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                 !S_ISREG(st.st_mode)))
                continue;
            listed.push_back(note);
        }
    }
    now.read();
    if (lock.empty()) {
        if (dir) ::closedir(dir);
        return holders;
    }

    std::vector<const Listed*> gone;
    for (const Listed& note : listed) {
        if (const ProcessTable::Process* middle = now.find(note.middle, note.started)) {
            if (!now.below(middle->pid, self)) holders.push_back(Holder{middle->pid});
            continue;
        }
        pid_t shell = 0;
        unsigned long long shellStarted = 0;
        if (noteText(::dirfd(dir), note.name.c_str(), shell, shellStarted) && now.find(shell, shellStarted)) {
            holders.push_back(Holder{shell});
            continue;
        }
        gone.push_back(&note);
    }
    if (!gone.empty()) {
        std::unordered_set<pid_t> goneGroups;
        for (const Listed* note : gone) goneGroups.insert(note->middle);
        std::unordered_map<pid_t, pid_t> workingGroups;
        for (const ProcessTable::Process* p : now.processes())
            if (goneGroups.count(p->group) != 0 &&
                (std::find(work.tools.begin(), work.tools.end(), p->name) != work.tools.end() ||
                 now.runsScriptOf(*p, work.scriptDirectories)))
                workingGroups.emplace(p->group, p->pid);
        for (const Listed* note : gone) {
            const auto working = workingGroups.find(note->middle);
            if (working != workingGroups.end())
                holders.push_back(Holder{working->second});
            else
                ::unlinkat(::dirfd(dir), note->name.c_str(), 0);
        }
    }
    if (dir) ::closedir(dir);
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
        const bool last = tries == unnamedTries;
        if (tries == 0 || last) {
            if (last) now.read();
            std::string fileId = kernelLockId(fd);
            if (fileId.empty()) fileId = lockedFileId(st);
            bool own = false;
            const std::vector<pid_t> onFour = now.listedWhere([&fileId, self](const char* pid) {
                return std::atol(pid) != self && mayBeLockOnFour(pid) && holdsOnFour(pid, fileId);
            });
            for (const pid_t pid : onFour) {
                if (!now.find(pid)) continue;
                if (now.below(pid, self))
                    own = true;
                else
                    holders.push_back(Holder{pid});
            }
            if (!holders.empty() || own) break;
        }
        if (last) {
            holders.push_back(Holder{0});
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(unnamedTryPauseMs));
    }
    ::close(fd);
    return holders;
}

// ---- the look ----

const size_t widestTree = 256;

std::string named(const std::string& name, pid_t pid) {
    return (name.empty() ? std::string("process") : name) + " (pid " + std::to_string(pid) + ")";
}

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

struct Seen {
    pid_t pid;
    std::string name;
    bool database;
};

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

std::string scriptOf(const ProcessTable::Process& p, const ProcessTable& now,
                     const std::vector<std::string>& directories) {
    const std::vector<std::string>& arguments = now.arguments(p);
    for (size_t i = 0; i + 1 < arguments.size(); ++i)
        for (const std::string& dir : directories)
            if (arguments[i].compare(0, dir.size(), dir) == 0)
                return fileops::basename(arguments[i]) + " " + arguments[i + 1];
    return p.name;
}

std::string describeCommand(pid_t holder, const ProcessTable& now, const StopPolicy& policy,
                            const std::map<std::string, std::string>& setUps) {
    if (holder == 0) return Messages::getMessage("earlier_run_unnamed_process");
    std::vector<Seen> tree = treeOf(holder, now, policy);
    if (tree.empty()) return named(std::string(), holder);
    const Seen top = tree.front();
    if (top.name == MiddleProcess::programName) {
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

const char* const zypperLock = "/run/zypp.pid";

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
    const long zypper = std::atol(procText(zypperLock).c_str());
    if (zypper > 0 && now.find(static_cast<pid_t>(zypper)) && !ours(static_cast<pid_t>(zypper)))
        return describe(static_cast<pid_t>(zypper));
    for (const ProcessTable::Process* p : now.processes())
        if (policy.isFrontEnd(p->name) && !ours(p->pid)) return describe(p->pid);
    return std::string();
}

// EarlierRunWait::stillWorking() of then, with the lock and notes that CommandLock::use gave it.
std::string stillWorking(const std::string& lock, const std::string& notes) {
    const StopPolicy policy = commandStopPolicy();
    ProcessTable now;
    const std::vector<Holder> holders =
        heldElsewhere(lock, notes, Work{toolsOf(policy), policy.scriptDirectories}, now);
    const std::map<std::string, std::string> setUps = setUpCommands();
    for (const Holder& holder : holders) {
        if (holder.pid == 0 || ::kill(holder.pid, 0) == 0 || errno == EPERM)
            return describeCommand(holder.pid, now, policy, setUps);
    }
    if (lock.empty()) return std::string();
    const pid_t self = ::getpid();
    for (const ProcessTable::Process* p : now.processes(!policy.scriptDirectories.empty() || !setUps.empty())) {
        if (p->pid == self || now.below(p->pid, self)) continue;
        if (now.runsScriptOf(*p, policy.scriptDirectories))
            return named(scriptOf(*p, now, policy.scriptDirectories), p->pid);
        const std::string release = setUpOf(*p, now, setUps);
        if (!release.empty()) return Messages::fill("earlier_run_setup", {release, std::to_string(p->pid)});
    }
    return packageToolAtWork(now, policy);
}

}  // namespace previouslook

namespace {

const int idleProcesses = 2000;
const int descriptorsEach = 200;
// Processes whose descriptor 4 is an epoll instance, and how many descriptors each watches.
const int epollProcesses = 10;
const int watchedEach = 1000;
// The kernel's name of the plain holders (15 bytes at most).
const char* const holderName = "vn-bench-holder";
// The orphaned maintainer script: its file, its package, its action; the kernel names its
// process after the file, cut to 15 bytes.
const char* const scriptFile = "vantrell-bench.postinst";
const char* const scriptPackage = "vantrell-bench";
const char* const scriptAction = "configure";
const auto setUpBound = std::chrono::seconds(20);

enum Case { held, unnoted, plainOnFour, plainOnSeven, script, freeLock, freeLong, rpmTmp, rpmRest, rpmShells, cases };
const char* const caseNames[] = {"held", "unnoted",   "plain-4", "plain-7",  "script",
                                 "free", "free-long", "rpm-tmp", "rpm-rest", "rpm-shells"};
// The rpm-tmp case's file: in rpm's directory of scriptlets, named as one, made by nobody.
const char* const nobodysScriptletFile = "/var/tmp/rpm-tmp.vn-bench";
enum Look { lookBefore, lookAfter };

// A lock and its notes, as a run's CommandLock::use gets them.
struct Place {
    std::string dir;
    std::string lock;
    std::string notes;
    // What each look must say: the earlier run's command, the holder, the script, or nothing.
    std::string expected[2];
};

// Where nothing of the benchmark's own holds a run back, or the host's may come first.
bool hostMayAnswer(Case c) {
    return c == freeLock || c == freeLong || c == script || c == rpmTmp || c == rpmRest || c == rpmShells;
}

// Where the host is taken for an rpm host at rest.
bool rpmAtRest(Case c) { return c == rpmRest || c == rpmShells; }

// The host taken for one of the rpm family (`rpm`), or as it is.
void useRpmHost(bool rpm) {
    Opsys::override_os_vendor = rpm ? "CentOS" : "";
    Opsys::detectAgainForTest();
}


bool fail(const std::string& why) {
    std::cerr << "bench_EarlierRunLook: " << why << std::endl;
    return false;
}

// dpkg's journal as a dpkg killed while it set vantrell-bench up leaves it (a change: the package
// unpacked), or without that change.
const char* const journalChange = "/var/lib/dpkg/updates/0000";
bool useUndoneWork(bool there) {
    if (!there) return ::unlink(journalChange) == 0 || errno == ENOENT;
    const std::string stanza = std::string("Package: ") + scriptPackage +
                               "\nStatus: install ok unpacked\nVersion: 1.0\nArchitecture: all\n"
                               "Maintainer: Nobody <nobody@example.invalid>\nDescription: a benchmark's package\n";
    const int fd = ::open(journalChange, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    const bool written = fd >= 0 && ::write(fd, stanza.data(), stanza.size()) == static_cast<ssize_t>(stanza.size());
    if (fd >= 0) ::close(fd);
    return written || fail(std::string("could not write ") + journalChange);
}

// The rpm-tmp case's file there (nobody's, as any user can make it) or gone.
bool useNobodysScriptletFile(bool there) {
    if (!there) return ::unlink(nobodysScriptletFile) == 0 || errno == ENOENT;
    const int fd = ::open(nobodysScriptletFile, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    const bool made = fd >= 0 && ::fchown(fd, 65534, 65534) == 0;
    if (fd >= 0) ::close(fd);
    return made || fail(std::string("could not make ") + nobodysScriptletFile);
}

// The process that `found` names ("... (pid N..."); 0 for none.
pid_t namedPid(const std::string& found) {
    const size_t open = found.find("(pid ");
    return open == std::string::npos ? 0 : static_cast<pid_t>(std::atol(found.c_str() + open + 5));
}

// The idle processes run the shell named as every shell is, reading the pipe that ends with this
// process on their standard input: "sh -c 'read line || :' sh", and for the long lines 8 KiB of
// arguments after it; or named sh, bash and dash in turn. A process's command line and name are
// fixed when it starts: the idle processes are started anew with the others where a case needs
// them.
const char* const idleName = "sh";
const char* const shellNames[] = {"sh", "bash", "dash"};
enum Idle { shortLines, longLines, shells };
// How the idle processes show themselves in case `c`.
Idle idleOf(Case c) { return c == freeLong ? longLines : c == rpmShells ? shells : shortLines; }
const size_t longArguments = 8192;
const size_t argumentLength = 64;

// The busy host and the earlier runs, started before the looks and ended after them.
class BusyHost {
public:
    Place places[cases];

    bool start() {
        // dpkg's journal is changed for the script case: never the host's.
        if (!::getenv("VN_SANDBOXED")) return fail("runs only inside tests/support/sandbox");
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
        // As a run has it: the host's package tools are known to every look; and, in the script
        // case alone, beside dpkg's own directories, the one of the orphaned script.
        policies[0] = policies[1] = packagetools::commandPolicy();
        policies[1].scriptDirectories.push_back(places[script].dir + "/info/");
        setCommandStopPolicy(policies[0]);
        idleProgram = home + "/" + idleName;
        if (::symlink("/bin/sh", idleProgram.c_str()) != 0)
            return fail("symlink " + idleProgram + ": " + std::strerror(errno));
        for (int k = 1; k < 3; ++k) {
            shellPrograms[k] = home + "/" + shellNames[k];
            if (::symlink("/bin/sh", shellPrograms[k].c_str()) != 0)
                return fail("symlink " + shellPrograms[k] + ": " + std::strerror(errno));
        }
        shellPrograms[0] = idleProgram;
        makeLines();
        int keep[2];
        if (::pipe2(keep, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
        keepRead = keep[0];
        keepAlive = keep[1];
        const bool started = startIdleProcesses(shortLines) && startEpollProcesses() &&
                             startEarlierRun(places[held], false) && startEarlierRun(places[unnoted], true) &&
                             startHolder(places[plainOnFour], 4) && startHolder(places[plainOnSeven], 7) &&
                             startScript(places[script]);
        ::close(keepRead);
        keepRead = -1;
        return started && checkLooks();
    }

    // What the look said is what case `c` holds; or, where the host's own work may come first,
    // what of the host's works (another user's package tool or maintainer script, which the
    // looks report as they should).
    bool rightAnswer(Case c, Look look, const std::string& found) const {
        return found == places[c].expected[look] || (hostMayAnswer(c) && hostWork(found));
    }

    // Whether `found` names a process of the host's, none that the benchmark started, or a
    // holder of a package tool's lock that could not be named.
    bool hostWork(const std::string& found) const {
        if (found == Messages::getMessage("earlier_run_unnamed_process")) return true;
        const pid_t pid = namedPid(found);
        if (pid <= 1 || std::find(idle.begin(), idle.end(), pid) != idle.end() ||
            std::find(lined.begin(), lined.end(), pid) != lined.end())
            return false;
        ProcStat process;
        // The earlier runs' commands are the groups the watcher kills.
        return !process.read(std::to_string(pid).c_str()) ||
               std::find(commandGroups.begin(), commandGroups.end(), process.group) == commandGroups.end();
    }

    // What the run knows of the package tools in case `c`: where the orphaned script's file lies
    // only where it is looked for, so that the other cases' looks take it for a process like any
    // other.
    void usePolicy(Case c) { setCommandStopPolicy(policies[c == script]); }

    // The idle processes show their long command lines, their short ones, or the shells' names:
    // started anew with them where they show the others. True once every one does.
    bool useIdle(Idle wanted) {
        if (wanted == idleShape) return true;
        return endIdleProcesses() && startIdleProcesses(wanted);
    }

    ~BusyHost() {
        // The watcher kills the earlier runs' commands once its pipe ends; the idle processes,
        // the holders and the script end when theirs does.
        if (control >= 0) ::close(control);
        if (watcher > 0) ::waitpid(watcher, nullptr, 0);
        if (linedAlive >= 0) ::close(linedAlive);
        if (keepRead >= 0) ::close(keepRead);
        if (keepAlive >= 0) ::close(keepAlive);
        const auto bound = std::chrono::steady_clock::now() + setUpBound;
        for (const pid_t group : commandGroups)
            while (::kill(-group, 0) == 0 && std::chrono::steady_clock::now() < bound)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const std::vector<pid_t>* pids : {&idle, &lined})
            for (const pid_t pid : *pids)
                while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < bound)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (std::chrono::steady_clock::now() >= bound) fail("some processes it started are still there");
        // Without a watcher, nothing was started.
        if (watcher <= 0 && !home.empty()) ::rmdir(home.c_str());
    }

private:
    std::string home;
    StopPolicy policies[2];
    int keepRead = -1;
    int keepAlive = -1;
    int control = -1;
    pid_t watcher = 0;
    // The idle processes, the holders and the script: they end with the pipe whose write end
    // is keepAlive.
    std::vector<pid_t> idle;
    // The 2,000 idle processes, which end with the pipe whose write end is linedAlive, and
    // whether they show long command lines.
    std::vector<pid_t> lined;
    int linedAlive = -1;
    Idle idleShape = shortLines;
    std::vector<pid_t> commandGroups;
    // The program that they run, and their command lines: short and long, with the length that
    // /proc shows of each.
    // The shells' programs: the idle program named sh, bash and dash; their short lines are
    // lineWords[0], [2] and [3].
    std::string idleProgram;
    std::string shellPrograms[3];
    std::vector<std::string> lineWords[4];
    std::vector<char*> lineArguments[4];
    size_t lineBytes[4] = {0, 0, 0, 0};

    void makeLines() {
        for (const int line : {0, 1, 2, 3}) {
            const bool isLong = line == 1;
            const char* const name = line < 2 ? idleName : shellNames[line - 1];
            std::vector<std::string>& words = lineWords[line];
            words = {name, "-c", "read line || :", name};
            for (size_t i = 0; isLong && i < longArguments / argumentLength; ++i) {
                char prefix[32];
                std::snprintf(prefix, sizeof prefix, "--vn-bench-argument-%04zu=", i);
                words.push_back(prefix + std::string(argumentLength - 1 - std::strlen(prefix), 'x'));
            }
            for (std::string& word : words) {
                lineArguments[line].push_back(&word[0]);
                lineBytes[line] += word.size() + 1;
            }
            lineArguments[line].push_back(nullptr);
        }
    }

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
        return startOrphans(count, process, keepRead, idle);
    }

    // The same, the processes reading `keep` and listed in `into`.
    template <class Process>
    bool startOrphans(int count, Process process, int keep, std::vector<pid_t>& into) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
        const pid_t starter = ::fork();
        if (starter < 0) return fail(std::string("fork: ") + std::strerror(errno));
        if (starter == 0) {
            ::close(keepAlive);
            ::close(linedAlive);
            ::close(ready[0]);
            ::close(control);
            for (int i = 0; i < count; ++i) {
                const pid_t pid = ::fork();
                if (pid < 0) ::_exit(1);
                if (pid == 0) process(i, keep, ready[1]);
            }
            // Its children go to init.
            ::_exit(0);
        }
        ::close(ready[1]);
        int status = 0;
        ::waitpid(starter, &status, 0);
        const size_t before = into.size();
        for (pid_t pid; into.size() < before + static_cast<size_t>(count);) {
            const ssize_t n = ::read(ready[0], &pid, sizeof pid);
            if (n < 0 && errno == EINTR) continue;
            if (n != sizeof pid) break;
            into.push_back(pid);
        }
        ::close(ready[0]);
        if (into.size() != before + static_cast<size_t>(count) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return fail("only " + std::to_string(into.size() - before) + " of " + std::to_string(count) +
                        " processes started");
        return true;
    }

    // 2,000 processes of init's, each with 200 descriptors (the pipe that tells of this
    // process's end, 199 on /dev/null) and a command line short or long, waiting for the end of
    // their pipe: the processes of a busy server, none of which ever held the lock. True once
    // each shows its command line.
    // The line of idle process `i` of the shape `shape`: an index of lineWords.
    static int lineOf(Idle shape, size_t i) {
        if (shape != shells) return shape == longLines ? 1 : 0;
        return i % 3 == 0 ? 0 : static_cast<int>(i % 3) + 1;
    }

    bool startIdleProcesses(Idle shape) {
        int keep[2];
        if (::pipe2(keep, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
        const char* programs[3];
        for (int k = 0; k < 3; ++k) programs[k] = shape == shells ? shellPrograms[k].c_str() : idleProgram.c_str();
        char* const* arguments[4];
        for (int line = 0; line < 4; ++line) arguments[line] = lineArguments[line].data();
        const bool started = startOrphans(
            idleProcesses,
            [&programs, &arguments, shape](int i, int end, int ready) {
                runIdle(end, ready, programs[i % 3], arguments[lineOf(shape, static_cast<size_t>(i))]);
            },
            keep[0], lined);
        ::close(keep[0]);
        linedAlive = keep[1];
        if (!started) return false;
        idleShape = shape;
        const auto bound = std::chrono::steady_clock::now() + setUpBound;
        // Each shows the line of its place among them: the starter starts them in turn, and
        // each says its pid once it runs, so they are listed in the order they were started.
        for (const pid_t pid : lined) {
            const std::string path = "/proc/" + std::to_string(pid) + "/cmdline";
            const std::string shown = previouslook::procText(path);
            bool right = false;
            for (int line = 0; line < 4 && !right; ++line) right = shown.size() == lineBytes[line];
            for (std::string now = shown; !right; std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
                now = previouslook::procText(path);
                for (int line = 0; line < 4 && !right; ++line) right = now.size() == lineBytes[line];
                if (!right && std::chrono::steady_clock::now() >= bound)
                    return fail("process " + std::to_string(pid) + " shows a command line of " +
                                std::to_string(now.size()) + " bytes, not one of the idle lines");
            }
        }
        return true;
    }

    // The 2,000 idle processes end; true once they are gone.
    bool endIdleProcesses() {
        ::close(linedAlive);
        linedAlive = -1;
        const auto bound = std::chrono::steady_clock::now() + setUpBound;
        for (const pid_t pid : lined)
            while (::kill(pid, 0) == 0)
                if (std::chrono::steady_clock::now() >= bound)
                    return fail("idle process " + std::to_string(pid) + " is still there");
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lined.clear();
        return true;
    }

    // The 10 processes whose descriptor 4 is an epoll instance watching 1,000 eventfds.
    bool startEpollProcesses() {
        return startOrphans(epollProcesses, [](int, int keep, int ready) { idleProcess(keep, ready, watchedEach); });
    }

    // Moves `keep` and `ready` to descriptors `top` and `top + 1`, the limit of open files
    // raised where it is lower, and closes every other descriptor.
    static void keepOnly(int keep, int ready, int top) {
        struct rlimit files;
        if (::getrlimit(RLIMIT_NOFILE, &files) != 0) ::_exit(1);
        if (files.rlim_cur < static_cast<rlim_t>(top + 2)) {
            files.rlim_cur = static_cast<rlim_t>(top + 2);
            if (::setrlimit(RLIMIT_NOFILE, &files) != 0) ::_exit(1);
        }
        if (::dup2(keep, top) < 0 || ::dup2(ready, top + 1) < 0) ::_exit(1);
        ::close_range(0, static_cast<unsigned>(top - 1), 0);
        ::close_range(static_cast<unsigned>(top + 2), ~0U, 0);
    }

    // Runs `program` with `arguments`: standard input the pipe `keep`, 4 on a real file (the
    // program's own, as a server keeps a log or a database open there), the others up to 199 on
    // /dev/null. Says its pid on `ready` before.
    [[noreturn]] static void runIdle(int keep, int ready, const char* program, char* const* arguments) {
        const int top = descriptorsEach + 2;
        keepOnly(keep, ready, top);
        if (::dup2(top, 0) != 0) ::_exit(1);
        for (int fd = 1; fd < descriptorsEach; ++fd)
            if (::open(fd == 4 ? program : "/dev/null", fd == 4 ? O_RDONLY : O_RDWR) != fd) ::_exit(1);
        ::close(top);
        const pid_t self = ::getpid();
        if (::write(top + 1, &self, sizeof self) != sizeof self) ::_exit(1);
        ::close(top + 1);
        char* const environment[] = {nullptr};
        ::execve(program, arguments, environment);
        ::_exit(1);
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

    // Descriptors 0 .. 3 on /dev/null, 4 an epoll instance and `watched` eventfds after it that
    // it watches, then the pipe that tells of this process's end.
    [[noreturn]] static void idleProcess(int keep, int ready, int watched) {
        ::prctl(PR_SET_NAME, "vn-bench-epoll", 0, 0, 0);
        const int top = 5 + watched + 2;
        keepOnly(keep, ready, top);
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
                keepOnly(keep, ready, 20);
                const int opened = ::open(lock.c_str(), O_RDONLY);
                if (opened < 0 || ::dup2(opened, fd) != fd || ::flock(fd, LOCK_SH) != 0) ::_exit(1);
                if (opened != fd) ::close(opened);
                readyUntilEnd(20, 21, 20);
            }))
            return false;
        place.expected[lookBefore] = fd == 4 ? std::string(holderName) + " (pid " + std::to_string(idle.back()) + ")"
                                             : Messages::getMessage("earlier_run_unnamed_process");
        place.expected[lookAfter] = place.expected[lookBefore];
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
            ::close(linedAlive);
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
        // The look before names it alike.
        place.expected[lookBefore] = place.expected[lookAfter] = found;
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


    // An orphaned maintainer script: a root process of init's that exec'd the script's file as
    // dpkg starts one (the kernel runs its interpreter: "/bin/sh FILE configure ''", the process
    // named after the file), with dpkg's environment of a script; it reads the pipe that ends
    // with this process on its standard input.
    bool startScript(Place& place) {
        const std::string dir = place.dir + "/info";
        const std::string file = dir + "/" + scriptFile;
        if (::mkdir(dir.c_str(), 0755) != 0) return fail("mkdir " + dir + ": " + std::strerror(errno));
        const std::string text = "#!/bin/sh\nread line || :\n";
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0755);
        const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) ::close(fd);
        if (!written) return fail("could not write " + file);
        // All that the child needs, made before it is forked.
        const std::string package = std::string("DPKG_MAINTSCRIPT_PACKAGE=") + scriptPackage;
        const std::string name = "DPKG_MAINTSCRIPT_NAME=postinst";
        const char* const arguments[] = {file.c_str(), scriptAction, "", nullptr};
        const char* const environment[] = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin", package.c_str(), name.c_str(),
                                           nullptr};
        if (!startOrphans(1, [&file, &arguments, &environment](int, int keep, int ready) {
                keepOnly(keep, ready, 20);
                if (::dup2(20, 0) != 0 || ::open("/dev/null", O_RDWR) != 1 || ::dup2(1, 2) != 2) ::_exit(1);
                ::close(20);
                const pid_t self = ::getpid();
                if (::write(21, &self, sizeof self) != sizeof self) ::_exit(1);
                ::close(21);
                ::execve(file.c_str(), const_cast<char* const*>(arguments), const_cast<char* const*>(environment));
                ::_exit(1);
            }))
            return false;
        const pid_t pid = idle.back();
        // Once its shell runs the script, and waits.
        const std::string line = std::string("/bin/sh") + '\0' + file + '\0' + scriptAction + '\0' + '\0';
        const auto bound = std::chrono::steady_clock::now() + setUpBound;
        for (ProcStat process; previouslook::procText("/proc/" + std::to_string(pid) + "/cmdline") != line ||
                               !process.read(std::to_string(pid).c_str()) || process.state != 'S' ||
                               std::string(process.name) != std::string(scriptFile).substr(0, 15);
             std::this_thread::sleep_for(std::chrono::milliseconds(5)))
            if (std::chrono::steady_clock::now() >= bound)
                return fail("the script's process " + std::to_string(pid) + " does not run " + file);
        place.expected[lookBefore] =
            std::string(scriptFile) + " " + scriptAction + " (pid " + std::to_string(pid) + ")";
        place.expected[lookAfter] = Messages::fill(
            "left_script_tool_ended", {std::string("postinst ") + scriptAction, scriptPackage, std::to_string(pid)});
        return true;
    }

    // Each look finds what its case holds, before the timing.
    bool checkLooks() {
        bool right = true;
        for (int c = held; c < cases; ++c) {
            const Place& place = places[c];
            if (!useIdle(idleOf(Case(c))) || !useNobodysScriptletFile(c == rpmTmp) || !useUndoneWork(c == script))
                return false;
            usePolicy(Case(c));
            useRpmHost(rpmAtRest(Case(c)));
            CommandLock::use(place.lock, place.notes);
            const std::string found[] = {previouslook::stillWorking(place.lock, place.notes),
                                         EarlierRunWait::stillWorking()};
            useRpmHost(false);
            if (!useNobodysScriptletFile(false) || !useUndoneWork(false)) return false;
            for (const Look look : {lookBefore, lookAfter})
                if (!rightAnswer(Case(c), look, found[look]))
                    right = fail(std::string(caseNames[c]) + ": the look " + (look == lookBefore ? "before" : "after") +
                                 " says \"" + found[look] + "\", not \"" + place.expected[look] + "\"");
        }
        return useIdle(shortLines) && right;
    }
};

BusyHost* host = nullptr;
// A look said something else than its case holds.
bool lookFailed = false;

// CPU seconds so far: this process's user and system time, and those of the processes it
// started and waited for.
struct Cpu {
    double user = 0;
    double system = 0;
    double children = 0;
};

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

Cpu cpu() {
    struct rusage self, children;
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    return Cpu{seconds(self.ru_utime), seconds(self.ru_stime), seconds(children.ru_utime) + seconds(children.ru_stime)};
}

template <class LookOnce>
void looks(benchmark::State& state, Case c, Look look, LookOnce lookOnce) {
    const Place& place = host->places[c];
    if (!host->useIdle(idleOf(c))) {
        lookFailed = true;
        state.SkipWithError("the idle processes' command lines could not be switched");
        return;
    }
    host->usePolicy(c);
    if (!useNobodysScriptletFile(c == rpmTmp) || !useUndoneWork(c == script)) {
        lookFailed = true;
        state.SkipWithError("the rpm-tmp case's file or the script case's journal could not be made");
        return;
    }
    useRpmHost(rpmAtRest(c));
    double hostWorks = 0;
    const Cpu start = cpu();
    for (auto _ : state) {
        const std::string found = lookOnce();
        if (!host->rightAnswer(c, look, found)) {
            lookFailed = true;
            state.SkipWithError(("the look says \"" + found + "\", not \"" + place.expected[look] + "\"").c_str());
            break;
        }
        if (found != place.expected[look] && hostWorks++ == 0) state.SetLabel("the host's: " + found);
    }
    const Cpu end = cpu();
    useRpmHost(false);
    useNobodysScriptletFile(false);
    useUndoneWork(false);
    const double n = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["user_ms"] = (end.user - start.user) * 1e3 / n;
    state.counters["sys_ms"] = (end.system - start.system) * 1e3 / n;
    state.counters["children_ms"] = (end.children - start.children) * 1e3 / n;
    state.counters["cpu_ms"] =
        (end.user - start.user + end.system - start.system + end.children - start.children) * 1e3 / n;
    // The share of looks that met a package tool or a maintainer script of the host at work.
    if (hostMayAnswer(c)) state.counters["host_work"] = hostWorks / n;
}

void BM_Before(benchmark::State& state, Case c) {
    const Place& place = host->places[c];
    looks(state, c, lookBefore, [&place] { return previouslook::stillWorking(place.lock, place.notes); });
}

void BM_After(benchmark::State& state, Case c) {
    const Place& place = host->places[c];
    CommandLock::use(place.lock, place.notes);
    looks(state, c, lookAfter, [] { return EarlierRunWait::stillWorking(); });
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
