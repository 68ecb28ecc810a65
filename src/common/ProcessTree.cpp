#include "ProcessTree.h"

#include <dirent.h>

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

const ProcessTree::Process* ProcessTree::packageDatabaseWriter() const {
    for (const Process& p : below)
        if (p.packageDatabase) return &p;
    return nullptr;
}
