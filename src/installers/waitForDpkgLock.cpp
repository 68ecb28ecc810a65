#include "waitForDpkgLock.h"

#include <atomic>

namespace {

std::atomic<int> waitMs{dpkgLockWaitMs};

}  // namespace

void waitForDpkgLock() {
    waitForPackageToolLock(dpkgLockFiles, waitMs.load(), "package_database_locked");
}

void setDpkgLockWaitForTest(int ms) { waitMs = ms; }
