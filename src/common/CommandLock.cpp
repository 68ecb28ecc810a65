// The lock and the notes that tell a later run whether a command of an earlier run still works,
// and the look that finds what still works for them (see the header).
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
#include "Messages.h"
#include "ProcStat.h"
#include "ProcessTable.h"
#include "fileops.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace commandlock {

std::mutex pathLock;
struct Paths {
    std::string lock;
    std::string notes;
    // Why the commands cannot note themselves; empty when they can.
    std::string unnoted;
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
const int unnamedTryPauseMs = 5;
// The middle process keeps the lock on this descriptor (MiddleProcess::lockFd).
const char* const lockDescriptor = "4";

bool isDigits(const char* text) {
    if (!*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// Whether descriptor 4 of process `pid` holds a lock on the file that `device` and `inode`
// name, as the kernel lists the locks of a descriptor: the look never touches the file (a
// descriptor of another process may be on a file system that does not answer).
bool holdsOnFour(const char* pid, const std::string& fileId) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/fdinfo/%s", pid, lockDescriptor);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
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

// The link of descriptor `fd` of process `pid` ("self" too), as the kernel names its file: made
// without touching the file. Empty where it cannot be read.
std::string descriptorLink(const char* pid, const char* fd) {
    char path[64], target[4096];
    std::snprintf(path, sizeof path, "/proc/%s/fd/%s", pid, fd);
    const ssize_t n = ::readlink(path, target, sizeof target);
    return n > 0 && static_cast<size_t>(n) < sizeof target ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// Whether descriptor 4 of process `pid` can be the lock's: its link names the lock's file as the
// link of this run's own descriptor on it does (`lockLink`); where that could not be read, not a
// socket, a pipe, an event instance or a device. fdinfo, which the kernel makes whole at each read
// (one line for each descriptor an epoll instance watches), is read only for a descriptor that
// passes.
bool mayBeLockOnFour(const char* pid, const std::string& lockLink) {
    const std::string target = descriptorLink(pid, lockDescriptor);
    if (target.empty()) return false;
    if (!lockLink.empty()) return target == lockLink;
    for (const char* other : {"anon_inode:", "socket:", "pipe:", "/dev/"})
        if (target.compare(0, std::strlen(other), other) == 0) return false;
    return true;
}

// The effective user as chown takes it.
std::string effectiveUser() { return user_name(::geteuid()); }

// Why `path` cannot be used after a call on it failed with `failure`, with the way on: the
// administrator mends the cause, not the symptom.
std::string failedOn(const std::string& path, int failure) {
    switch (failure) {
        case EROFS: return Messages::fill("commands_notes_read_only", path);
        case ENOSPC:
        case EDQUOT: return Messages::fill("commands_notes_full", path);
        // O_NOFOLLOW met a link.
        case ELOOP: return Messages::fill("commands_notes_link", path);
        default: return Messages::fill("commands_notes_unusable", {path, std::strerror(failure)});
    }
}

// Made for this user alone where it is missing; then a directory of this user's own that no one
// else can write (a link to one is one where `followLink`); else why not, with the way on.
std::string ownDirectory(const std::string& path, bool followLink) {
    const int made = ::mkdir(path.c_str(), 0700) == 0 ? 0 : errno;
    struct stat st;
    if ((followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0)
        // Missing as it could not be made: why it could not.
        return failedOn(path, errno == ENOENT && made != 0 && made != EEXIST ? made : errno);
    if (S_ISLNK(st.st_mode)) return Messages::fill("commands_notes_link", path);
    if (!S_ISDIR(st.st_mode)) return Messages::fill("commands_notes_not_directory", path);
    const bool another = st.st_uid != ::geteuid();
    const bool writable = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (another && writable)
        return Messages::fill("commands_notes_owner_writable", {path, effectiveUser(), path, path});
    if (another) return Messages::fill("commands_notes_owner", {path, effectiveUser(), path});
    if (writable) return Messages::fill("commands_notes_writable", {path, path});
    return std::string();
}

// A note of this process's own, written and taken back as a command's middle process writes its
// note: where it cannot be written (a full or read-only file system), no command's can. Empty
// when it could be; else why not, with the way on.
std::string writeOwnNote(const std::string& notes) {
    const std::string name = notes + "/.run-" + std::to_string(::getpid());
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return failedOn(notes, errno);
    // As long as a note: two pids and two start times.
    const std::string text = std::to_string(::getpid()) + " 18446744073709551615 " + std::to_string(::getpid()) +
                             " 18446744073709551615\n";
    int failure = 0;
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written != static_cast<ssize_t>(text.size())) failure = written < 0 ? errno : ENOSPC;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    ::unlink(name.c_str());
    return failure == 0 ? std::string() : failedOn(notes, failure);
}

// A note's name: "<pid of the middle process>-<its start>".
bool noteName(const char* name, pid_t& middle, unsigned long long& started) {
    char* end = nullptr;
    const long pid = std::strtol(name, &end, 10);
    if (!end || *end != '-' || pid <= 0 || end == name) return false;
    const char* digits = end + 1;
    started = std::strtoull(digits, &end, 10);
    if (!end || *end != '\0' || end == digits) return false;
    middle = static_cast<pid_t>(pid);
    return true;
}

// A note's text: "<pid of the shell> <its start>"; false when it holds none (a note cut short).
bool noteText(int notes, const char* name, pid_t& shell, unsigned long long& started) {
    const int fd = ::openat(notes, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    char text[64];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    text[n > 0 ? n : 0] = '\0';
    char* rest = nullptr;
    shell = static_cast<pid_t>(std::strtol(text, &rest, 10));
    if (!rest || rest == text || shell <= 0) return false;
    started = std::strtoull(rest, nullptr, 10);
    return true;
}

}  // namespace commandlock

void CommandLock::use(const std::string& path, const std::string& notes) {
    std::string usable, unnoted;
    if (!path.empty()) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        struct stat st;
        if (fd < 0) {
            unnoted = commandlock::failedOn(path, errno);
        } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            // Made anew by the next run once removed.
            unnoted = Messages::fill("commands_notes_not_own_file", {path, commandlock::effectiveUser()});
        } else {
            usable = path;
        }
        if (fd >= 0) ::close(fd);
        if (!unnoted.empty()) Log(2) << "Commands hold no lock: " << unnoted << std::endl;
    }
    std::string noted;
    if (!usable.empty() && !notes.empty()) {
        // Whoever could write there could make a run wait for any process, or for none.
        const std::string wrong = commandlock::ownDirectory(notes, false);
        if (!wrong.empty()) {
            unnoted = wrong;
        } else {
            unnoted = commandlock::writeOwnNote(notes);
            if (unnoted.empty()) noted = notes;
        }
        if (!unnoted.empty()) Log(2) << "Commands take no notes: " << unnoted << std::endl;
    }
    const std::lock_guard<std::mutex> hold(commandlock::pathLock);
    commandlock::paths().lock = usable;
    commandlock::paths().notes = noted;
    commandlock::paths().unnoted = path.empty() ? std::string() : unnoted;
}

std::string CommandLock::ownDirectory(const std::string& path) { return commandlock::ownDirectory(path, true); }

std::string CommandLock::whyUnnoted() {
    const std::lock_guard<std::mutex> hold(commandlock::pathLock);
    return commandlock::paths().unnoted;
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

std::vector<CommandLock::Note> CommandLock::notes() {
    std::string dirName;
    {
        const std::lock_guard<std::mutex> hold(commandlock::pathLock);
        dirName = commandlock::paths().notes;
    }
    std::vector<Note> listed;
    const int fd = dirName.empty() ? -1 : ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (fd >= 0 && !dir) ::close(fd);
    if (!dir) return listed;
    while (const dirent* entry = ::readdir(dir)) {
        Note note;
        note.name = entry->d_name;
        if (entry->d_name[0] == '.' || !commandlock::noteName(entry->d_name, note.middle, note.middleStarted)) continue;
        // Something else than a file is no note a middle process wrote: never looked into.
        struct stat st;
        if (entry->d_type != DT_REG &&
            (entry->d_type != DT_UNKNOWN || ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
             !S_ISREG(st.st_mode)))
            continue;
        if (!commandlock::noteText(::dirfd(dir), entry->d_name, note.shell, note.shellStarted)) note.shell = 0;
        listed.push_back(note);
    }
    ::closedir(dir);
    return listed;
}

void CommandLock::takeBack(const std::string& name) {
    std::string dir;
    {
        const std::lock_guard<std::mutex> hold(commandlock::pathLock);
        dir = commandlock::paths().notes;
    }
    if (dir.empty() || name.empty() || name.find('/') != std::string::npos || name[0] == '.') return;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    ::unlinkat(fd, name.c_str(), 0);
    ::close(fd);
}

bool CommandLock::held() {
    const std::string file = path();
    if (file.empty()) return false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    // Nobody holds it: the usual answer, without a look at any process.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (free) ::flock(fd, LOCK_UN);
    ::close(fd);
    return !free;
}

CommandLock::Holders CommandLock::holders(ProcessTable& now) {
    Holders found;
    const std::string file = path();
    if (file.empty()) return found;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return found;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    const pid_t self = ::getpid();
    const std::string lockLink = commandlock::descriptorLink("self", std::to_string(fd).c_str());
    for (int tries = 0; known; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::flock(fd, LOCK_UN);
            break;
        }
        // Asked at the first try and the last: in between, only whether it is still held, as the
        // moments that the pauses wait out end with the lock free or on a middle process's
        // descriptor 4.
        const bool last = tries == commandlock::unnamedTries;
        if (tries == 0 || last) {
            // A holder that started after the table was read is in the next one.
            if (last) now.read();
            std::string fileId = commandlock::kernelLockId(fd);
            if (fileId.empty()) fileId = commandlock::lockedFileId(st);
            const std::vector<pid_t> onFour = now.listedWhere([&fileId, &lockLink, self](const char* pid) {
                return std::atol(pid) != self && commandlock::mayBeLockOnFour(pid, lockLink) &&
                       commandlock::holdsOnFour(pid, fileId);
            });
            for (const pid_t pid : onFour)
                // One that has ended since holds nothing.
                if (now.find(pid)) found.onFour.push_back(pid);
            if (!found.onFour.empty() || last) {
                found.held = true;
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(commandlock::unnamedTryPauseMs));
    }
    ::close(fd);
    return found;
}
