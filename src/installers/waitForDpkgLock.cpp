#include "waitForDpkgLock.h"

#include <atomic>

namespace {

std::atomic<int> waitMs{dpkgLockWaitMs};

}  // namespace

void waitForDpkgLock() {
    // apt takes the front-end lock for dpkg's whole run; dpkg alone (a "dpkg --configure -a")
    // takes only its own.
    waitForPackageToolLock({"/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock"}, waitMs.load(),
                           "package_database_locked");
}

void setDpkgLockWaitForTest(int ms) { waitMs = ms; }
