// One listing of /proc, and what it says of each process (its stat line, its command line) read
// once, when a question of a look first needs it.
#include "ProcessTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "ProcStat.h"
#include "fileops.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace processtable {

// Many processes are read by this many threads at most (the caller's among them), each taking
// so many at a time; with fewer than two batches for each, the caller reads them alone.
const unsigned mostReaders = 4;
const size_t batch = 64;

// The file `name` of process `pid` under /proc, whole (the kernel bounds what a process's
// memory shows there, its command line and its environment); empty where it cannot be read to
// its end.
std::string wholeFile(int proc, const char* pid, const char* name) {
    char path[64];
    std::snprintf(path, sizeof path, "%s/%s", pid, name);
    const int fd = ::openat(proc, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string();
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            text.clear();
            break;
        }
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

std::vector<std::string> commandLine(int proc, const char* pid) {
    std::vector<std::string> words;
    const std::string text = wholeFile(proc, pid, "cmdline");
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\0', at);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// Runs `work` in the calling thread and in up to `more` threads beside it, which no signal
// reaches (signals are the caller's to take); in fewer where threads cannot be had.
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

// What is read of a small file of /proc at most.
const size_t smallFileMost = 65536;

}  // namespace processtable

ProcessTable::~ProcessTable() {
    if (proc >= 0) ::close(proc);
}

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
    slot.process.pid = static_cast<pid_t>(std::atol(slot.pid.c_str()));
    takeLine(slot, stat);
    slot.stat = Known::present;
}

void ProcessTable::takeLine(Slot& slot, const ProcStat& line) {
    slot.line = line;
    Process& p = slot.process;
    p.parent = line.parent;
    p.group = line.group;
    p.started = line.started;
    p.name = line.name;
    p.kernelThread = line.kernelThread();
}

void ProcessTable::readArguments(Slot& slot) const {
    readStat(slot);
    if (slot.argumentsRead) return;
    slot.argumentsRead = true;
    if (slot.stat == Known::present && !slot.process.kernelThread)
        slot.arguments = processtable::commandLine(proc, slot.pid.c_str());
}

const ProcessTable::Slot* ProcessTable::slotOf(pid_t pid) const {
    const auto at = index.find(pid);
    if (at == index.end()) return nullptr;
    Slot& slot = slots[at->second];
    readStat(slot);
    return slot.stat == Known::present ? &slot : nullptr;
}

void ProcessTable::eachSlot(const std::function<void(size_t)>& work) const {
    using namespace processtable;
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
    // Each thread reads slots of its own.
    eachSlot([this, arguments](size_t i) {
        if (arguments)
            readArguments(slots[i]);
        else
            readStat(slots[i]);
    });
    // The list stays as it is once made: a caller may walk it while it asks for command lines.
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
    // The kernel lists the children of each thread; where it cannot, every parent is read.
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
            // A thread that ended meanwhile had no children left; a kernel without the file
            // has none to give.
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
        // A child that the table has, still below `pid` as it read it.
        if (p && p->parent == pid) children.push_back(p);
    }
    return children;
}

const std::vector<std::string>& ProcessTable::arguments(const Process& process) const {
    const auto at = index.find(process.pid);
    if (at == index.end()) return processtable::noArguments;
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

ProcessTable::Settled ProcessTable::settle(const Process& process) const {
    const auto at = index.find(process.pid);
    if (at == index.end()) return Settled();
    Slot& slot = slots[at->second];
    readArguments(slot);
    if (slot.settleRead) return slot.settled;
    slot.settleRead = true;
    if (slot.stat != Known::present || slot.process.kernelThread) return slot.settled;
    // A process execs once from a fork: a second disagreement is another process's pid, or a
    // program that keeps exec'ing; a few reads settle any process that runs a script.
    for (int read = 0; read < 3; ++read) {
        ProcStat after;
        if (!after.readAt(proc, slot.pid.c_str()) || after.state == 'Z') return slot.settled;
        if (ProcStat::startOf(slot.line, after, true).settled) {
            slot.settled.settled = true;
            slot.settled.forkMark = after.forkOnly();
            return slot.settled;
        }
        takeLine(slot, after);
        slot.arguments = processtable::commandLine(proc, slot.pid.c_str());
    }
    return slot.settled;
}

const ProcessTable::Owner& ProcessTable::owner(const Process& process) const {
    static const Owner unknown;
    const auto at = index.find(process.pid);
    if (at == index.end()) return unknown;
    Slot& slot = slots[at->second];
    if (slot.ownerRead) return slot.owner;
    slot.ownerRead = true;
    // "Uid:\t<real>\t<effective>\t<saved>\t<file system>"
    const std::string text = fileops::read_small_file(proc, slot.pid + "/status", processtable::smallFileMost);
    const size_t line = text.find("\nUid:");
    if (line == std::string::npos) return slot.owner;
    char* end = nullptr;
    const char* p = text.c_str() + line + 5;
    const unsigned long real = std::strtoul(p, &end, 10);
    if (end == p) return slot.owner;
    p = end;
    const unsigned long effective = std::strtoul(p, &end, 10);
    if (end == p) return slot.owner;
    slot.owner.known = true;
    slot.owner.root = real == 0 && effective == 0;
    slot.owner.uid = static_cast<unsigned>(effective);
    return slot.owner;
}

bool ProcessTable::scriptEnvironment(const Process& process, ScriptEnvironment& words) const {
    const auto at = index.find(process.pid);
    if (at == index.end() || process.kernelThread) return false;
    const std::string path = slots[at->second].pid + "/environ";
    const int fd = ::openat(proc, path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool read = words.read(fd);
    ::close(fd);
    return read;
}

std::string ProcessTable::environmentValue(const Process& process, const std::string& name) const {
    const auto at = index.find(process.pid);
    if (at == index.end() || process.kernelThread) return std::string();
    const std::string text = processtable::wholeFile(proc, slots[at->second].pid.c_str(), "environ");
    const std::string variable = name + "=";
    for (size_t from = 0; from < text.size();) {
        const size_t end = std::min(text.find('\0', from), text.size());
        if (text.compare(from, variable.size(), variable) == 0)
            return text.substr(from + variable.size(), end - from - variable.size());
        from = end + 1;
    }
    return std::string();
}
