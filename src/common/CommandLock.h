#ifndef VN_COMMON_COMMANDLOCK_H
#define VN_COMMON_COMMANDLOCK_H

#include <sys/types.h>

#include <string>
#include <vector>

// Whether a command that another run started still works, whatever became of that run. Each
// command holds a shared lock on one file from before it starts until its shell (or body) has
// ended: ChildCommand hands a locked descriptor to the command's middle process, which keeps it
// and lets neither the command nor anything it starts inherit it, so a service that a script
// leaves running holds nothing. A run that was killed leaves its commands working on their own
// (the package tool finishing its step, a set-up's command): a later run that must not read
// the package database or run a set-up meanwhile asks here whether any still works.
class CommandLock {
public:
    // From now on every command of this process holds the lock on `path`, a file of this user's
    // own (made for this user alone where it is missing). Where it cannot be made or is not such
    // a file, no lock is used and the log says why. An empty path: none.
    static void use(const std::string& path);
    // The file in use; empty when none.
    static std::string path();
    // For the start of a command: a new descriptor of the file, numbered 10 or above and closed
    // on exec, that holds a shared lock; -1 when no file is in use or the lock cannot be had.
    static int lockedDescriptor();
    // The processes that hold the lock now other than this process and the commands it, or a
    // process it started (the web server), runs; empty when nobody else holds it.
    static std::vector<pid_t> heldElsewhere();
};

#endif
