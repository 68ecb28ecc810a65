#ifndef VN_COMMON_PROCESSTABLE_H
#define VN_COMMON_PROCESSTABLE_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ProcStat.h"

// Every process of the host at one moment, as one listing of /proc has them: for a look that
// asks many questions of the same processes (which of them work for an earlier run, and for
// which of its commands), without a pass of its own for each. A process's stat line is read when
// a question first needs it, and once: a look that asks of a few processes reads only theirs, one
// that asks of all reads them all, by several threads where they are many (each file of /proc
// costs a few system calls, dear on a virtual machine, and a host may run thousands of
// processes). What a look reads past the stat line is ProcessFacts' to read.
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
        // A thread of the kernel's own: it runs no program and has no command line.
        bool kernelThread = false;
    };

    // Nothing listed yet.
    ProcessTable() = default;
    ~ProcessTable();
    ProcessTable(const ProcessTable&) = delete;
    ProcessTable& operator=(const ProcessTable&) = delete;
    // Lists every process now, forgetting what was read before. A process started after the
    // listing is not in the table; one that has ended by the time it is first asked about, or
    // has ended (a zombie), is left out.
    void read();

    // Every process of the table, in the order of /proc (by pid).
    const std::vector<const Process*>& processes() const;
    // The process `pid`, or nullptr.
    const Process* find(pid_t pid) const;
    // `pid` as it runs now, unless it has ended or is another process than the one that started
    // at `started`.
    const Process* find(pid_t pid, unsigned long long started) const;
    // Whether `pid` descends from `ancestor`, up its parents as the table has them.
    bool below(pid_t pid, pid_t ancestor) const;
    // The children of `pid` in the table, by pid.
    std::vector<const Process*> childrenOf(pid_t pid) const;
    // How many processes the listing found (those that ended since included).
    size_t listed() const { return slots.size(); }
    // The pids of the table (processes that ended since included) for which `test` holds, given
    // the pid as /proc names it; asked by several threads at once where they are many, so
    // `test` must be safe to call so.
    std::vector<pid_t> listedWhere(const std::function<bool(const char* pid)>& test) const;

private:
    enum class Known { unread, present, absent };
    struct Slot {
        std::string pid;
        Known stat = Known::unread;
        Process process;
    };

    // What is read of a slot: its stat line, when a question first needs it.
    void readStat(Slot& slot) const;
    const Slot* slotOf(pid_t pid) const;
    // `work` on slot i for each i, by several threads where the slots are many.
    void eachSlot(const std::function<void(size_t)>& work) const;

    // /proc's own descriptor, below which each file of a process is opened.
    int proc = -1;
    mutable std::vector<Slot> slots;
    std::unordered_map<pid_t, size_t> index;
    mutable std::vector<const Process*> all;
    mutable bool allRead = false;
};

#endif
