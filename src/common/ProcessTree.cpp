#include "ProcessTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// "<pid> (<name>) <state> <parent> ...": the name may hold blanks and parentheses, so it ends
// at the last ')'. False for a process that is gone or a text of another shape.
bool readStat(const char* pid, pid_t& parent, std::string& name) {
    char path[300];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return false;
    text[n] = '\0';
    const std::string stat(text, static_cast<size_t>(n));
    const size_t open = stat.find('(');
    const size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open || close + 4 >= stat.size())
        return false;
    name = stat.substr(open + 1, close - open - 1);
    parent = static_cast<pid_t>(std::atol(stat.c_str() + close + 4));
    return true;
}

}  // namespace

ProcessTree::ProcessTree(pid_t top, const WriterTest& writesPackageDatabase) {
    std::multimap<pid_t, Process> byParent;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc) return;
    while (const dirent* entry = ::readdir(proc.get())) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        Process p{static_cast<pid_t>(std::atol(entry->d_name)), 0, std::string(), false, 0};
        if (readStat(entry->d_name, p.parent, p.name)) byParent.emplace(p.parent, p);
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
