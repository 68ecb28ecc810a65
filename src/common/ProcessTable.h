#ifndef VN_COMMON_PROCESSTABLE_H
#define VN_COMMON_PROCESSTABLE_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ProcStat.h"
#include "ScriptEnvironment.h"

// Every process of the host at one moment, as one listing of /proc has them: for a look that
// asks many questions of the same processes (which of them work for an earlier run, and for
// which of its commands), without a pass of its own for each. What /proc says of a process (its
// stat line, its command line) is read when a question first needs it, and once: a look that
// asks of a few processes reads only theirs, one that asks of all reads them all, by several
// threads where they are many (each file of /proc costs a few system calls, dear on a virtual
// machine, and a host may run thousands of processes).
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
    // Who runs a process, as /proc/<pid>/status says: a process may make its files under /proc
    // look root's (it cannot be dumped), so their owner tells nothing.
    struct Owner {
        bool known = false;
        // Real and effective user 0.
        bool root = false;
        // Its effective user.
        unsigned uid = 0;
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

    // Every process of the table, in the order of /proc (by pid); with `arguments`, each one's
    // command line read too.
    const std::vector<const Process*>& processes(bool arguments = false) const;
    // The process `pid`, or nullptr.
    const Process* find(pid_t pid) const;
    // `pid` as it runs now, unless it has ended or is another process than the one that started
    // at `started`.
    const Process* find(pid_t pid, unsigned long long started) const;
    // Whether `pid` descends from `ancestor`, up its parents as the table has them.
    bool below(pid_t pid, pid_t ancestor) const;
    // The children of `pid` in the table, by pid.
    std::vector<const Process*> childrenOf(pid_t pid) const;
    // The command line of `process`, word by word; empty for a kernel thread or where it cannot
    // be read.
    const std::vector<std::string>& arguments(const Process& process) const;
    // Its stat line read again after its command line, once (ProcStat::startOf): whether the two
    // agree, and whether the later one bears the kernel's mark of a fork that never exec'd.
    // Where they do not agree (it exec'd meanwhile, or its pid is another process's), it is taken
    // as it was read again, its command line too, name and all.
    struct Settled {
        bool settled = false;
        bool forkMark = false;
    };
    Settled settle(const Process& process) const;
    // Who runs `process`; read when first asked, and once.
    const Owner& owner(const Process& process) const;
    // The value of the variable `name` in the environment `process` was started with, read
    // whole; empty when it has none or it cannot be read. Read when asked, each time.
    std::string environmentValue(const Process& process, const std::string& name) const;
    // dpkg's words for a maintainer script in that environment, read whole into `words`; false
    // where it could not be read to its end. Read when asked, each time.
    bool scriptEnvironment(const Process& process, ScriptEnvironment& words) const;
    // The pids of the table (processes that ended since included) for which `test` holds, given
    // the pid as /proc names it; asked by several threads at once where they are many, so
    // `test` must be safe to call so.
    std::vector<pid_t> listedWhere(const std::function<bool(const char* pid)>& test) const;

private:
    enum class Known { unread, present, absent };
    struct Slot {
        std::string pid;
        Known stat = Known::unread;
        // The stat line the process is as: before its command line was read.
        ProcStat line;
        Process process;
        bool argumentsRead = false;
        std::vector<std::string> arguments;
        bool settleRead = false;
        Settled settled;
        bool ownerRead = false;
        Owner owner;
    };

    // What is read of a slot: its stat line, its command line, as a question needs them.
    void readStat(Slot& slot) const;
    void readArguments(Slot& slot) const;
    // The slot's process as its stat line `line` has it.
    static void takeLine(Slot& slot, const ProcStat& line);
    const Slot* slotOf(pid_t pid) const;
    // `work` on slot i for each i, by several threads where the slots are many.
    void eachSlot(const std::function<void(size_t)>& work) const;

    // /proc's own descriptor, below which each file of a process is opened.
    int proc = -1;
    mutable std::vector<Slot> slots;
    std::unordered_map<pid_t, size_t> index;
    mutable std::vector<const Process*> all;
    mutable bool allRead = false;
    mutable bool allArguments = false;
};

#endif
