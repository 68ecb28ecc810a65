#ifndef VN_COMMON_PROCESSTABLE_H
#define VN_COMMON_PROCESSTABLE_H

#include <sys/types.h>

#include <string>
#include <unordered_map>
#include <vector>

// Every process of the host at one moment, as one pass over /proc reads them: for a look that
// asks many questions of the same processes (which of them work for an earlier run, and for
// which of its commands), without a pass of its own for each.
class ProcessTable {
public:
    struct Process {
        pid_t pid = 0;
        pid_t parent = 0;
        pid_t group = 0;
        // With the pid, it names one process for good (ProcStat).
        unsigned long long started = 0;
        // The kernel's short name of its program (at most 15 bytes; a script's file name).
        std::string name;
        // Its command line, word by word; empty for a kernel thread or where it cannot be read.
        std::vector<std::string> arguments;
    };

    // Nothing read yet.
    ProcessTable() = default;
    // Reads every process now; those that end meanwhile, or have ended (zombies), are left out.
    void read();

    const std::vector<Process>& processes() const { return all; }
    // The process `pid`, or nullptr.
    const Process* find(pid_t pid) const;
    // `pid` as it runs now, unless it has ended or is another process than the one that started
    // at `started`.
    const Process* find(pid_t pid, unsigned long long started) const;
    // Whether `pid` descends from `ancestor`, up its parents as the table has them.
    bool below(pid_t pid, pid_t ancestor) const;

    // Whether the process runs a script of one of `directories` (each ending in '/') with an
    // action after it, as a package tool runs its packages' maintainer scripts
    // ("/bin/sh -e /var/lib/dpkg/info/foo.postinst configure 1.0-1"): by its command line, which
    // nothing it starts inherits.
    static bool runsScriptOf(const Process& process, const std::vector<std::string>& directories);

private:
    std::vector<Process> all;
    std::unordered_map<pid_t, size_t> index;
};

#endif
