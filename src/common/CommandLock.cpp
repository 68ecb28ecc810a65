#include "CommandLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "Log.h"
#include "ProcStat.h"

// Named: the files of a folder may be compiled as one unit.
namespace commandlock {

std::mutex pathLock;
struct Paths {
    std::string lock;
    std::string notes;
};
Paths& paths() {
    static Paths in;
    return in;
}

// A run that looks for holders takes the lock alone for an instant: a command that starts just
// then tries again for this long before it goes without.
const int sharedTries = 200;
const int sharedTryPauseMs = 5;
// Descriptors below this number are the ones a middle process is given its channels on.
const int lowestLockDescriptor = 10;
// The lock taken alone for an instant by another run's look, or held on its way to a command by
// another run's installer, is no holder: looked at again this often before a holder that could
// not be named is said.
const int unnamedTries = 4;
const int unnamedTryPauseMs = 10;
// The middle process keeps the lock on this descriptor (MiddleProcess::lockFd).
const char* const lockDescriptor = "4";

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

// The process `pid` as it runs now, unless it has ended or is another process than the one
// that started at `started`.
bool running(pid_t pid, unsigned long long started, ProcStat& process) {
    return pid > 0 && process.read(std::to_string(pid).c_str()) && process.state != 'Z' &&
           process.started == started;
}

// Whether descriptor 4 of process `pid` holds a lock on the file that `device` and `inode`
// name, as the kernel lists the locks of a descriptor: the look never touches the file (a
// descriptor of another process may be on a file system that does not answer).
bool holdsOnFour(const std::string& pid, const std::string& fileId) {
    const int fd = ::open(("/proc/" + pid + "/fdinfo/" + lockDescriptor).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[4096];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return false;
    text[n] = '\0';
    // "lock:\t1: FLOCK  ADVISORY  READ 1234 08:01:5678 0 EOF"
    for (const char* line = std::strstr(text, "lock:"); line; line = std::strstr(line + 1, "\nlock:")) {
        const char* end = std::strchr(line + 1, '\n');
        const std::string entry(line, end ? static_cast<size_t>(end - line) : std::strlen(line));
        if (entry.find(" FLOCK ") != std::string::npos && entry.find(fileId) != std::string::npos) return true;
    }
    return false;
}

// The file's identity as the kernel lists a lock: " MAJOR:MINOR:INODE " (two hex digits each).
std::string lockedFileId(const struct stat& st) {
    char id[64];
    std::snprintf(id, sizeof id, " %02x:%02x:%lu ", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    return id;
}

// The file's identity as the kernel lists the locks on it, read off a shared lock of our own
// for an instant: on a layered file system the device it names is not the one stat gives.
// Empty when the lock cannot be had now (another run's look holds it alone).
std::string kernelLockId(int fd) {
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return std::string();
    std::string id;
    const int info = ::open(("/proc/self/fdinfo/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
    if (info >= 0) {
        char text[4096];
        const ssize_t n = ::read(info, text, sizeof text - 1);
        ::close(info);
        text[n > 0 ? n : 0] = '\0';
        if (const char* line = std::strstr(text, "lock:")) {
            const char* end = std::strchr(line, '\n');
            std::string entry(line, end ? static_cast<size_t>(end - line) : std::strlen(line));
            std::replace(entry.begin(), entry.end(), '\t', ' ');
            // "lock: 1: FLOCK ADVISORY READ <pid> MAJOR:MINOR:INODE <start> <end>": the word of two
            // colons after the first two.
            entry.erase(0, entry.find(':', entry.find(':') + 1) + 1);
            size_t at = 0;
            while (id.empty() && at < entry.size()) {
                const size_t blank = entry.find(' ', at);
                const std::string word = entry.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
                if (std::count(word.begin(), word.end(), ':') == 2) id = " " + word + " ";
                if (blank == std::string::npos) break;
                at = blank + 1;
            }
        }
    }
    ::flock(fd, LOCK_UN);
    return id;
}

bool listed(const std::vector<std::string>& tools, const char* name) {
    for (const std::string& tool : tools)
        if (tool == name) return true;
    return false;
}

// A process of one of `tools` in process group `group`, which no longer has its leader; 0 when
// none is left.
pid_t toolOfGroup(pid_t group, const std::vector<std::string>& tools) {
    DIR* proc = ::opendir("/proc");
    if (!proc) return 0;
    pid_t found = 0;
    while (const dirent* entry = ::readdir(proc)) {
        if (!isDigits(entry->d_name)) continue;
        ProcStat process;
        if (!process.read(entry->d_name) || process.state == 'Z' || process.group != group) continue;
        if (!listed(tools, process.name)) continue;
        found = static_cast<pid_t>(std::atol(entry->d_name));
        break;
    }
    ::closedir(proc);
    return found;
}

// What a note in the notes' directory (named "<pid>-<start>") says is still at work, other than
// this process's own commands; 0 when nothing. A note of which nothing works is stale and goes.
pid_t workOfNote(int notes, const char* name, pid_t self, const std::vector<std::string>& tools) {
    char* end = nullptr;
    const long middle = std::strtol(name, &end, 10);
    if (!end || *end != '-' || middle <= 0) return 0;
    const unsigned long long started = std::strtoull(end + 1, &end, 10);
    if (!end || *end != '\0') return 0;
    ProcStat process;
    if (running(static_cast<pid_t>(middle), started, process))
        return process.parent == self || below(process.parent, self) ? 0 : static_cast<pid_t>(middle);
    // The middle process is gone, its lock with it: its shell may still work, or, cut short too,
    // a package tool that it started.
    const int fd = ::openat(notes, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        char text[64];
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        text[n > 0 ? n : 0] = '\0';
        char* rest = nullptr;
        const long shell = std::strtol(text, &rest, 10);
        const unsigned long long shellStarted = rest ? std::strtoull(rest, nullptr, 10) : 0;
        if (running(static_cast<pid_t>(shell), shellStarted, process)) return static_cast<pid_t>(shell);
    }
    const pid_t tool = toolOfGroup(static_cast<pid_t>(middle), tools);
    if (tool) return tool;
    ::unlinkat(notes, name, 0);
    return 0;
}

// A directory of this user's own that no one else can write, or nothing.
bool ownDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace commandlock

void CommandLock::use(const std::string& path, const std::string& notes) {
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
    std::string noted;
    if (!usable.empty() && !notes.empty()) {
        if (::mkdir(notes.c_str(), 0700) != 0 && errno != EEXIST)
            Log(2) << "Commands take no notes: can't make " << notes << ": " << std::strerror(errno) << std::endl;
        // Whoever could write there could make a run wait for any process, or for none.
        if (commandlock::ownDirectory(notes))
            noted = notes;
        else
            Log(2) << "Commands take no notes: " << notes
                   << " is not a directory of the effective user's own that only the user can write to" << std::endl;
    }
    const std::lock_guard<std::mutex> hold(commandlock::pathLock);
    commandlock::paths().lock = usable;
    commandlock::paths().notes = noted;
}

std::string CommandLock::path() {
    const std::lock_guard<std::mutex> hold(commandlock::pathLock);
    return commandlock::paths().lock;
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
        if ((errno != EWOULDBLOCK && errno != EINTR) || tries == commandlock::sharedTries) {
            Log(2) << "A command holds no lock on " << file << ": " << std::strerror(errno) << std::endl;
            ::close(fd);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(commandlock::sharedTryPauseMs));
    }
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, commandlock::lowestLockDescriptor);
    ::close(fd);
    return high;
}

int CommandLock::notesDescriptor() {
    std::string dir;
    {
        const std::lock_guard<std::mutex> hold(commandlock::pathLock);
        dir = commandlock::paths().notes;
    }
    if (dir.empty()) return -1;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        Log(2) << "A command takes no note: can't open " << dir << ": " << std::strerror(errno) << std::endl;
        return -1;
    }
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, commandlock::lowestLockDescriptor);
    ::close(fd);
    return high;
}

std::vector<CommandLock::Holder> CommandLock::heldElsewhere(const std::vector<std::string>& tools) {
    std::vector<Holder> holders;
    commandlock::Paths in;
    {
        const std::lock_guard<std::mutex> hold(commandlock::pathLock);
        in = commandlock::paths();
    }
    if (in.lock.empty()) return holders;
    const pid_t self = ::getpid();
    if (!in.notes.empty()) {
        const int notes = ::open(in.notes.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (notes >= 0) {
            if (DIR* dir = ::fdopendir(notes)) {
                while (const dirent* entry = ::readdir(dir))
                    if (entry->d_name[0] != '.')
                        if (const pid_t working = commandlock::workOfNote(notes, entry->d_name, self, tools))
                            holders.push_back(Holder{working});
                ::closedir(dir);
            } else {
                ::close(notes);
            }
        }
    }
    if (!holders.empty()) return holders;

    const int fd = ::open(in.lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return holders;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    for (int tries = 0; known; ++tries) {
        // Nobody holds it: the usual answer, without a look at any process.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::flock(fd, LOCK_UN);
            break;
        }
        // Held, and no note names another run's command: which process holds it, other than this
        // run's own commands (the lock's descriptor alone, of every process)?
        std::string fileId = commandlock::kernelLockId(fd);
        if (fileId.empty()) fileId = commandlock::lockedFileId(st);
        bool own = false;
        if (DIR* proc = ::opendir("/proc")) {
            while (const dirent* entry = ::readdir(proc)) {
                if (!commandlock::isDigits(entry->d_name) || !commandlock::holdsOnFour(entry->d_name, fileId)) continue;
                const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
                ProcStat process;
                if (pid == self || !process.read(entry->d_name) || process.state == 'Z') continue;
                if (commandlock::below(process.parent, self))
                    own = true;
                else
                    holders.push_back(Holder{pid});
            }
            ::closedir(proc);
        }
        if (!holders.empty() || own) break;
        if (tries == commandlock::unnamedTries) {
            holders.push_back(Holder{0});
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(commandlock::unnamedTryPauseMs));
    }
    ::close(fd);
    return holders;
}
