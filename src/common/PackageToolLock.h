#ifndef VN_COMMON_PACKAGETOOLLOCK_H
#define VN_COMMON_PACKAGETOOLLOCK_H

#include <sys/types.h>

#include <string>
#include <vector>

// The locks the package tools take with fcntl on their own files (dpkg's, apt's lists', rpm's
// transaction lock): who holds one, and the wait for them before a command of the run meets
// them, which it would fail on with the tool's own message.

// The process that holds a lock of fcntl's on `path` that a write lock would meet (a write lock,
// or a read lock, as rpm's lock file lets any user take): 0 when none does; -1 for a holder the
// kernel does not name (an open file description lock).
pid_t fcntlLockHolder(const char* path);

// A lock's holder as the wait's line names it: "apt-get (pid N)", "another process" for one the
// kernel does not name.
std::string describeLockHolder(pid_t holder);

// While another process holds one of `paths`, waits for it, the run's one wait (BoundedWait.h),
// saying at level 0 which process holds it, in the text of the message key `said` (once per
// holder). Returns the holder, named as the line names it, when it still holds the lock past
// the run's bound: the caller ends there, for its command would only fail on the lock; empty
// once no one holds it. A stop request ends the wait.
std::string waitForPackageToolLock(const std::vector<std::string>& paths, const char* said);

#endif
