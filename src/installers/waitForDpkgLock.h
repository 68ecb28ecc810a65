#ifndef VN_INSTALLERS_WAITFORDPKGLOCK_H
#define VN_INSTALLERS_WAITFORDPKGLOCK_H

#include <sys/types.h>

#include "../common/PackageToolLock.h"

#include <string>

#include "../common/BoundedWait.h"

// Before a command that changes the package database: while another process holds dpkg's lock
// (the front-end lock that apt takes, or dpkg's own), such as the apt-get of a run that was
// killed and is still finishing, waits for it (the run's one wait, BoundedWait.h), saying at
// level 0 which process holds it (once per holder). Returns the holder, named, when it still
// holds the lock past the run's bound (the command would only fail on it); empty once no one
// does. A stop request ends the wait.
std::string waitForDpkgLock();

constexpr int dpkgLockWaitMs = BoundedWait::longestBoundMs;

// dpkg's locks: apt takes the front-end lock for dpkg's whole run; dpkg alone (a "dpkg
// --configure -a") takes only its own.
constexpr const char* dpkgLockFiles[] = {"/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock"};

#endif
