#ifndef VN_COMMON_COMMANDLOCK_H
#define VN_COMMON_COMMANDLOCK_H

#include <sys/types.h>

#include <string>
#include <vector>

class ProcessTable;

// Whether a command that another run started still works, whatever became of that run. Each
// command holds a shared lock on one file from before it starts until its shell (or body) has
// ended: ChildCommand hands a locked descriptor to the command's middle process, which keeps it
// and lets neither the command nor anything it starts inherit it, so a service that a script
// leaves running holds nothing. A run that was killed leaves its commands working on their own
// (the package tool finishing its step, a set-up's command): a later run that must not read
// the package database or run a set-up meanwhile asks here whether any still works.
//
// The middle process names itself apart from the installer, so that a kill of the installer by
// its name or command line leaves it. Should it be killed itself, the lock goes with it while
// its command may work on: so it also notes itself in a directory beside the lock, as its pid
// and start and those of its shell, and takes the note back when it ends. A note whose middle
// process is gone still holds a run back while its shell works, or a package tool in the
// command's process group (the shell cut short too); then it is stale and goes.
class CommandLock {
public:
    // From now on every command of this process holds the lock on `path`, a file of this user's
    // own (made for this user alone where it is missing), and notes itself in `notes`, a
    // directory of this user's own that no one else can write. Where either cannot be had, it
    // is not used and the log says why. An empty path: none.
    static void use(const std::string& path, const std::string& notes = std::string());
    // The file in use; empty when none.
    static std::string path();
    // Why the commands of this process cannot note themselves, as a line can say it; empty when
    // they can. They cannot where the lock or the notes' directory cannot be used, or where a
    // note of this process's own cannot be written there (a full file system): a killed run
    // leaves no trace of a note it could not write, so only the run itself can tell.
    static std::string whyUnnoted();
    // For the start of a command: a new descriptor of the file, numbered 10 or above and closed
    // on exec, that holds a shared lock; -1 when no file is in use or the lock cannot be had.
    static int lockedDescriptor();
    // For the start of a command: a descriptor of the notes' directory, numbered 10 or above and
    // closed on exec; -1 when none is in use.
    static int notesDescriptor();

    // What another run's command does now, as the process whose work a later run waits for:
    // the middle process of a command; or, its middle process gone, the command's shell, or a
    // package tool or a maintainer script of its process group. `pid` 0: the lock is held by a
    // process that could not be named.
    struct Holder {
        pid_t pid;
    };
    // What still works for a command whose middle process and shell are gone: a program of
    // `tools` (a program's kernel name is one), or a script of `scriptDirectories`
    // (ProcessTable::runsScriptOf).
    struct Work {
        std::vector<std::string> tools;
        std::vector<std::string> scriptDirectories;
    };
    // The holders other than this process and the commands it, or a process it started (the web
    // server), runs; empty when nobody else holds the lock or works for a note. `now` is listed
    // anew (after the notes are listed), each process read at most once for every question of
    // the look, and left for the caller's own questions. A note of which nothing works is stale
    // and goes, and only what /proc says of the processes is asked: their descriptor 4 alone,
    // and only when the lock is held by one that no note names.
    static std::vector<Holder> heldElsewhere(const Work& work, ProcessTable& now);
};

#endif
