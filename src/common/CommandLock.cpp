#include "CommandLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "Log.h"
#include "ProcStat.h"

namespace {

std::mutex pathLock;
std::string& lockPath() {
    static std::string path;
    return path;
}

// A run that looks for holders takes the lock alone for an instant: a command that starts just
// then tries again for this long before it goes without.
const int sharedTries = 200;
const int sharedTryPauseMs = 5;
// Descriptors below this number are the ones a middle process is given its channels on.
const int lowestLockDescriptor = 10;

// Whether process `pid`, whose parent is `parent`, descends from `ancestor`.
bool below(pid_t parent, pid_t ancestor) {
    for (int depth = 0; depth < 64 && parent > 1; ++depth) {
        if (parent == ancestor) return true;
        ProcStat up;
        if (!up.read(std::to_string(parent).c_str())) return false;
        parent = up.parent;
    }
    return false;
}

bool isDigits(const char* text) {
    if (!*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// Whether process `pid` has a descriptor open on the file `device`/`inode`.
bool holds(const std::string& pid, dev_t device, ino_t inode) {
    const std::string fds = "/proc/" + pid + "/fd";
    DIR* dir = ::opendir(fds.c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isDigits(entry->d_name)) continue;
        struct stat st;
        if (::stat((fds + "/" + entry->d_name).c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

void CommandLock::use(const std::string& path) {
    std::string usable;
    if (!path.empty()) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        struct stat st;
        if (fd < 0) {
            Log(2) << "Commands hold no lock: can't open " << path << ": " << std::strerror(errno) << std::endl;
        } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            Log(2) << "Commands hold no lock: " << path << " is not a regular file of this user" << std::endl;
        } else {
            usable = path;
        }
        if (fd >= 0) ::close(fd);
    }
    const std::lock_guard<std::mutex> hold(pathLock);
    lockPath() = usable;
}

std::string CommandLock::path() {
    const std::lock_guard<std::mutex> hold(pathLock);
    return lockPath();
}

int CommandLock::lockedDescriptor() {
    const std::string file = path();
    if (file.empty()) return -1;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        Log(2) << "A command holds no lock: can't open " << file << ": " << std::strerror(errno) << std::endl;
        return -1;
    }
    for (int tries = 0;; ++tries) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) break;
        if ((errno != EWOULDBLOCK && errno != EINTR) || tries == sharedTries) {
            Log(2) << "A command holds no lock on " << file << ": " << std::strerror(errno) << std::endl;
            ::close(fd);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(sharedTryPauseMs));
    }
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, lowestLockDescriptor);
    ::close(fd);
    return high;
}

std::vector<pid_t> CommandLock::heldElsewhere() {
    std::vector<pid_t> holders;
    const std::string file = path();
    if (file.empty()) return holders;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return holders;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    // Nobody holds it: the usual answer, without a look at every process.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (free) ::flock(fd, LOCK_UN);
    ::close(fd);
    if (free || !known) return holders;
    const pid_t self = ::getpid();
    DIR* proc = ::opendir("/proc");
    if (!proc) return holders;
    while (const dirent* entry = ::readdir(proc)) {
        if (!isDigits(entry->d_name)) continue;
        const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
        if (pid == self) continue;
        ProcStat process;
        if (!process.read(entry->d_name) || process.state == 'Z' || below(process.parent, self)) continue;
        if (holds(entry->d_name, st.st_dev, st.st_ino)) holders.push_back(pid);
    }
    ::closedir(proc);
    return holders;
}
