#include "ProcessTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "ProcStat.h"

ProcessTree::ProcessTree(pid_t top, const WriterTest& writesPackageDatabase) {
    std::multimap<pid_t, Process> byParent;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc) return;
    while (const dirent* entry = ::readdir(proc.get())) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        ProcStat stat;
        if (!stat.read(entry->d_name)) continue;
        const Process p{static_cast<pid_t>(std::atol(entry->d_name)), stat.parent, stat.name, false, 0};
        byParent.emplace(p.parent, p);
    }
    // Level by level from the top: each process after its parent, and whatever works on the
    // package database marks everything below it.
    below.push_back(Process{top, 0, std::string(), false, 0});
    for (size_t i = 0; i < below.size(); ++i) {
        const Process parent = below[i];
        const auto children = byParent.equal_range(parent.pid);
        for (auto it = children.first; it != children.second; ++it) {
            Process child = it->second;
            if (child.pid == top) continue;
            child.packageDatabase = parent.packageDatabase || writesPackageDatabase(child.name);
            child.branch = parent.pid == top ? child.pid : parent.branch;
            below.push_back(child);
        }
    }
    below.erase(below.begin());
}

ProcessTree::Program ProcessTree::programOf(pid_t pid) {
    Program program;
    const std::string dir = "/proc/" + std::to_string(pid);
    char target[PATH_MAX];
    const ssize_t n = ::readlink((dir + "/exe").c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return program;
    // The kernel gives a process its new file and, a moment later, its new name, all under a
    // lock that a reader of its personality waits for: once this read is through, a start
    // that had already changed the file has changed the name too.
    const int personality = ::open((dir + "/personality").c_str(), O_RDONLY | O_CLOEXEC);
    if (personality >= 0) {
        char ignored[32];
        (void)!::read(personality, ignored, sizeof ignored);
        ::close(personality);
    }
    ProcStat stat;
    if (!stat.read(std::to_string(pid).c_str()) || stat.state == 'Z') return program;
    program.name = stat.name;
    program.executable.assign(target, static_cast<size_t>(n));
    return program;
}

const ProcessTree::Process* ProcessTree::packageDatabaseWriter() const {
    for (const Process& p : below)
        if (p.packageDatabase) return &p;
    return nullptr;
}
