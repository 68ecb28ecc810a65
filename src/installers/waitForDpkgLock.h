#ifndef VN_INSTALLERS_WAITFORDPKGLOCK_H
#define VN_INSTALLERS_WAITFORDPKGLOCK_H

#include <sys/types.h>

#include <chrono>

// Before a command that changes the package database: while another process holds dpkg's lock
// (the front-end lock that apt takes, or dpkg's own), such as the apt-get of a run that was
// killed and is still finishing, waits at most dpkgLockWaitMs for it, saying at level 0 which
// process holds it (once per holder). Then the command runs as it would have: with the lock
// still held it fails with the package tool's own message. A stop request ends the wait.
void waitForDpkgLock();

// The process that holds a write lock of fcntl's on `path`, as dpkg, apt, rpm and zypper take
// theirs: 0 when none does; -1 for a holder the kernel does not name (an open file description
// lock).
pid_t fcntlLockHolder(const char* path);

constexpr int dpkgLockWaitMs = 120000;

// A wait for a package tool's lock began before anything was read (EarlierRunWait) and ends at
// `bound`: from now on waitForDpkgLock() ends there too, not at a bound of its own.
void setDpkgLockWaitBound(std::chrono::steady_clock::time_point bound);

// Tests shorten the wait; nothing else changes it.
void setDpkgLockWaitForTest(int ms);

#endif
