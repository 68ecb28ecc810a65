// Who holds a package tool's lock, and the wait for it (see the header).
#include "PackageToolLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "BoundedWait.h"
#include "Log.h"
#include "Messages.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace packagetoollock {

// An unnamed holder (-1) is non-zero, so it ends the search just as a pid does.
pid_t holderOf(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        if (const pid_t holder = fcntlLockHolder(path.c_str())) return holder;
    return 0;
}

}  // namespace packagetoollock

std::string describeLockHolder(pid_t holder) {
    if (holder < 0) return "another process";
    std::string name;
    std::ifstream comm("/proc/" + std::to_string(holder) + "/comm");
    // Stays empty when the holder has ended meanwhile, giving "process (pid 812)".
    std::getline(comm, name);
    return (name.empty() ? std::string("process") : name) + " (pid " + std::to_string(holder) + ")";
}

pid_t fcntlLockHolder(const char* path) {
    // A path that can't be opened counts as unlocked; O_NONBLOCK avoids hanging on a FIFO.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return 0;
    struct flock probe = {};
    // A write lock conflicts with read locks too; the zeroed l_start and l_len span the whole
    // file.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // Takes no lock, but the close below drops any fcntl lock this process itself holds on the
    // file.
    const int r = ::fcntl(fd, F_GETLK, &probe);
    ::close(fd);
    if (r != 0 || probe.l_type == F_UNLCK) return 0;
    // A 0 would read as no holder, so any pid that isn't positive becomes -1.
    return probe.l_pid > 0 ? probe.l_pid : -1;
}

std::string waitForPackageToolLock(const std::vector<std::string>& paths, const char* said) {
    using namespace packagetoollock;
    return BoundedWait::until(
               [&] {
                   const pid_t holder = holderOf(paths);
                   return holder == 0 ? BoundedWait::Found() : BoundedWait::Found{describeLockHolder(holder), holder, 0};
               },
               [said](const BoundedWait::Found& found) { return Messages::fill(said, found.what); })
        .what;
}
