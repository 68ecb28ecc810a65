#include "waitForDpkgLock.h"

#include <atomic>
#include <iterator>

namespace {

std::atomic<int> waitMs{dpkgLockWaitMs};

}  // namespace

void waitForDpkgLock() {
    waitForPackageToolLock({std::begin(dpkgLockFiles), std::end(dpkgLockFiles)}, waitMs.load(),
                           "package_database_locked");
}

void setDpkgLockWaitForTest(int ms) { waitMs = ms; }
