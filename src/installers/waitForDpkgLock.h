#ifndef VN_INSTALLERS_WAITFORDPKGLOCK_H
#define VN_INSTALLERS_WAITFORDPKGLOCK_H

#include "../common/PackageToolLock.h"

#include "../common/BoundedWait.h"

// Before a command that changes the package database, the run waits while another process holds
// dpkg's lock (EarlierRunWait::waitBeforeMaintainerScripts, the run's one wait) at most this long.
constexpr int dpkgLockWaitMs = BoundedWait::longestBoundMs;

// dpkg's locks: apt takes the front-end lock for dpkg's whole run; dpkg alone (a "dpkg
// --configure -a") takes only its own.
constexpr const char* dpkgLockFiles[] = {"/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock"};

#endif
