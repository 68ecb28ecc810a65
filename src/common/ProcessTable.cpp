// One listing of /proc, and each process's stat line read once, when a question of a look first
// needs it.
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

}  // namespace processtable

ProcessTable::~ProcessTable() {
    if (proc >= 0) ::close(proc);
}

void ProcessTable::read() {
    slots.clear();
    index.clear();
    all.clear();
    allRead = false;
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
    p.kernelThread = stat.kernelThread();
    slot.stat = Known::present;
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

const std::vector<const ProcessTable::Process*>& ProcessTable::processes() const {
    if (allRead) return all;
    // Each thread reads slots of its own.
    eachSlot([this](size_t i) { readStat(slots[i]); });
    // The list stays as it is once made: a caller may walk it while it asks for command lines.
    if (!allRead)
        for (const Slot& slot : slots)
            if (slot.stat == Known::present) all.push_back(&slot.process);
    allRead = true;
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

std::vector<pid_t> ProcessTable::listedWhere(const std::function<bool(const char* pid)>& test) const {
    std::vector<char> holds(slots.size(), 0);
    eachSlot([&](size_t i) { holds[i] = test(slots[i].pid.c_str()); });
    std::vector<pid_t> pids;
    for (size_t i = 0; i < slots.size(); ++i)
        if (holds[i]) pids.push_back(static_cast<pid_t>(std::atol(slots[i].pid.c_str())));
    return pids;
}
