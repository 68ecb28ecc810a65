#include "waitForDpkgLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/TerminationState.h"

namespace {

std::atomic<int> waitMs{dpkgLockWaitMs};
// Where an earlier wait for a package tool's lock ends; none: the epoch.
std::atomic<std::chrono::steady_clock::time_point> earlierBound{std::chrono::steady_clock::time_point()};
const int lookMs = 250;

// apt takes the front-end lock for dpkg's whole run; dpkg alone (a "dpkg --configure -a")
// takes only its own.
const char* const lockFiles[] = {"/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock"};

pid_t lockHolder() {
    for (const char* path : lockFiles)
        if (const pid_t holder = fcntlLockHolder(path)) return holder;
    return 0;
}

std::string describe(pid_t holder) {
    if (holder < 0) return "another process";
    std::string name;
    std::ifstream comm("/proc/" + std::to_string(holder) + "/comm");
    std::getline(comm, name);
    return (name.empty() ? std::string("process") : name) + " (pid " + std::to_string(holder) + ")";
}

}  // namespace

void waitForDpkgLock() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs.load());
    // One bound for the run's waits on the same lock, however many steps meet it.
    const Clock::time_point earlier = earlierBound.load();
    if (earlier != Clock::time_point() && earlier < deadline) deadline = earlier;
    pid_t told = 0;
    for (pid_t holder = lockHolder(); holder != 0 && Clock::now() < deadline; holder = lockHolder()) {
        if (holder != told) {
            Log(0) << Messages::fill("package_database_locked", describe(holder)) << std::endl;
            told = holder;
        }
        checkTermination();
        std::this_thread::sleep_for(std::chrono::milliseconds(lookMs));
    }
}

pid_t fcntlLockHolder(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return 0;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const int r = ::fcntl(fd, F_GETLK, &probe);
    ::close(fd);
    if (r != 0 || probe.l_type == F_UNLCK) return 0;
    return probe.l_pid > 0 ? probe.l_pid : -1;
}

void setDpkgLockWaitForTest(int ms) { waitMs = ms; }

void setDpkgLockWaitBound(std::chrono::steady_clock::time_point bound) { earlierBound = bound; }
