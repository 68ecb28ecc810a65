#ifndef VN_COMMON_PROCSTAT_H
#define VN_COMMON_PROCSTAT_H

#include <sys/types.h>

// How a process came to run what it runs: a program exec'd (a package tool execs each
// maintainer script, also through env and debconf's frontend; rpm its scriptlet's shell), or a
// fork that never exec'd (a script's own "( ... ) &", "$( ... )", a pipeline's part), which keeps
// its parent's name and command line. Unknown where the kernel's flag cannot be trusted, or the
// reads of it did not agree.
enum class ProcessStart : char { unknown, exec, forkOnly };

// `value` in decimal at `out`, which has room for 20 digits; gives the end. Allocates nothing:
// a pid's name under /proc, for a middle process too.
char* decimal(char* out, unsigned long long value);
// "/proc/<pid><rest>" at `out`, which has room for 64 bytes (`rest` is cut to fit).
void procPath(char* out, pid_t pid, const char* rest);

// One process's line of /proc/<pid>/stat: its parent, its process group, when it started and
// the kernel's short name of its program. Read without allocating, so that the middle process of a command (the fork of a
// threaded process among others) may read it too.
struct ProcStat {
    pid_t parent = 0;
    // Its process group.
    pid_t group = 0;
    // When it started, in clock ticks after the boot: with the pid, it names one process for
    // good, as the kernel may give the pid to another process once this one has ended.
    unsigned long long started = 0;
    // The one-letter state ('Z' for a process that has ended and waits to be reaped).
    char state = 0;
    // The kernel's flags of the process: a kernel thread has PF_KTHREAD (kernelThread()), a fork
    // that has not exec'd PF_FORKNOEXEC (forkOnly()).
    unsigned long flags = 0;
    // At most 15 bytes and a terminating zero: a script's file name, or the name a process
    // gave itself.
    char name[16] = {};

    // False for a process that is gone, or a text of another shape. `pid` is the decimal
    // name of its directory under /proc (or "self").
    bool read(const char* pid);
    // The same, `proc` being a descriptor of /proc (AT_FDCWD: /proc by its path): a table of
    // many processes spares the walk to /proc for each.
    bool readAt(int proc, const char* pid);

    // A thread of the kernel's own, which runs no program: known by its flag, not by its parent
    // (inside a pid namespace, kthreadd's children are not there to be seen, and pid 2 is any
    // process).
    bool kernelThread() const { return (flags & 0x00200000UL) != 0; }
    // Forked and not exec'd since: the kernel clears the flag at every exec and sets it only in a
    // new fork, so once clear it stays clear.
    bool forkOnly() const { return (flags & 0x00000040UL) != 0; }

    // Whether this kernel shows the fork flag: a child forked to wait shows it, this process
    // (exec'd) does not. Kept once answered: a kernel that shows it or does not stays so. A try
    // that could not tell (no child could be made or read, as when a host runs out of
    // processes for a moment; a fork that never exec'd asks) is no answer: it takes every
    // process's start as unknown for now and is tried again at the next question. Forks and
    // reads only: a middle process may ask it too.
    static bool forkFlagShown();
    // The same, asked anew: true where it is shown.
    static bool confirmForkFlag();

    // What one try to confirm the flag tells: the flag shown, not shown, or nothing.
    enum class ForkFlag : char { noAnswer, shown, notShown };
    // The same as an answer: the one kept, else one try now (noAnswer where it told nothing).
    static ForkFlag forkFlag();
    // One try, asked anew.
    static ForkFlag askForkFlag();
    // What a try tells from what it saw: the stat line of the child it forked to wait (null:
    // none was made, or its line could not be read), the process it names as its parent, this
    // process's pid, and this process's stat line (null: unread). Pure.
    static ForkFlag forkFlagOf(const ProcStat* child, pid_t self, const ProcStat* own);

    // How the process whose command line was read between `before` and `after` (its stat lines)
    // started, as that command line goes with it: forkOnly or exec where both lines are of the
    // same process (its start and its name) and agree on the flag; `settled` false where they do
    // not (it exec'd meanwhile, or the pid is another process's now): the caller reads its
    // command line again, taking it as `after` has it. Unknown where the kernel does not show
    // the flag (`shown`). Pure.
    struct Start {
        bool settled = true;
        ProcessStart start = ProcessStart::unknown;
    };
    static Start startOf(const ProcStat& before, const ProcStat& after, bool shown);
};

#endif
