#ifndef VN_COMMON_PROCSTAT_H
#define VN_COMMON_PROCSTAT_H

#include <sys/types.h>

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
    // The kernel's flags of the process: a kernel thread has PF_KTHREAD (kernelThread()).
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
};

#endif
