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

// While another process holds one of `paths`, waits at most `boundMs` for it, saying at level 0
// which process holds it, in the text of the message key `said` (once per holder). Then the
// command runs as it would have: with the lock still held it fails with the tool's own message.
// A stop request ends the wait.
void waitForPackageToolLock(const std::vector<std::string>& paths, int boundMs, const char* said);

#endif
