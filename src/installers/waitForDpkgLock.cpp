/*
 * Waits on dpkg's two lock files, passing the front-end lock first.
 */
#include "waitForDpkgLock.h"

#include <iterator>

std::string waitForDpkgLock() {
    return waitForPackageToolLock({std::begin(dpkgLockFiles), std::end(dpkgLockFiles)}, "package_database_locked");
}
