#ifndef VN_INSTALLERS_WAITFORDPKGLOCK_H
#define VN_INSTALLERS_WAITFORDPKGLOCK_H

#include <sys/types.h>

#include <string>
#include <vector>

#include "../common/PackageToolLock.h"

// Before a command that changes the package database: while another process holds dpkg's lock
// (the front-end lock that apt takes, or dpkg's own), such as the apt-get of a run that was
// killed and is still finishing, waits at most dpkgLockWaitMs for it, saying at level 0 which
// process holds it (once per holder). Then the command runs as it would have: with the lock
// still held it fails with the package tool's own message. A stop request ends the wait.
void waitForDpkgLock();

// dpkg's locks: apt takes the front-end lock for dpkg's whole run; dpkg alone (a "dpkg
// --configure -a") takes only its own.
inline const std::vector<std::string> dpkgLockFiles = {"/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock"};

constexpr int dpkgLockWaitMs = 120000;

// Tests shorten the wait; nothing else changes it.
void setDpkgLockWaitForTest(int ms);

#endif
