// One pass over /proc: each process's stat line and command line, read once for every question a
// look asks of them.
#include "ProcessTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ProcStat.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace processtable {

// The words of /proc/<pid>/cmdline; a line longer than this is read only so far (a script's
// path and its action come first).
const size_t longestLine = 16384;

std::vector<std::string> commandLine(const char* pid) {
    std::vector<std::string> words;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/cmdline", pid);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return words;
    std::string text;
    char chunk[4096];
    for (ssize_t n; text.size() < longestLine && (n = ::read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<size_t>(n));
    ::close(fd);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\0', at);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

}  // namespace processtable

void ProcessTable::read() {
    all.clear();
    index.clear();
    std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc) return;
    while (const dirent* entry = ::readdir(proc.get())) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        ProcStat stat;
        if (!stat.read(entry->d_name) || stat.state == 'Z') continue;
        Process p;
        p.pid = static_cast<pid_t>(std::atol(entry->d_name));
        p.parent = stat.parent;
        p.group = stat.group;
        p.started = stat.started;
        p.name = stat.name;
        // Kernel threads (below kthreadd, pid 2) run no command line.
        if (p.parent != 2 && p.pid != 2) p.arguments = processtable::commandLine(entry->d_name);
        index[p.pid] = all.size();
        all.push_back(std::move(p));
    }
}

const ProcessTable::Process* ProcessTable::find(pid_t pid) const {
    const auto at = index.find(pid);
    return at == index.end() ? nullptr : &all[at->second];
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

bool ProcessTable::runsScriptOf(const Process& process, const std::vector<std::string>& directories) {
    // The script is its program's first argument, or a later one behind an interpreter's
    // options or a wrapper that runs it (debconf's frontend); its action follows it.
    for (size_t i = 0; i + 1 < process.arguments.size(); ++i) {
        const std::string& word = process.arguments[i];
        for (const std::string& dir : directories)
            if (word.size() > dir.size() && word.compare(0, dir.size(), dir) == 0 &&
                word.find('/', dir.size()) == std::string::npos && !process.arguments[i + 1].empty())
                return true;
    }
    return false;
}
