#include "Lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/format.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Log.h"
#include "Messages.h"
#include "error.h"
#include "utils.h"

namespace {

const char* const lockFileName = "/tmp/nvo-installer.lock";

// The one descriptor of the lock file and the number of live Lock objects. `busy` counts the
// calls that use the descriptor outside the mutex; the descriptor is never closed under them.
// Never destroyed: objects may still be released while static objects are torn down.
struct LockState {
    std::mutex mutex;
    int fd = -1;
    int count = 0;
    int busy = 0;
};

LockState& state() {
    static LockState* s = new LockState;
    return *s;
}

error systemError(int eclass, int rep, int sys, int supp, const char* key, int err) {
    error e(eclass, rep, sys, supp);
    e << boost::format(Messages::getMessage(key)) % lockFileName % std::strerror(err);
    return e;
}

void checkSlot(int slot) {
    if (static_cast<unsigned>(slot) > 2) throw error(3, 1, 1, 3) << Messages::getMessage("err_bad_semnum");
}

struct flock64 request(short type, int slot) {
    struct flock64 fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = slot;
    fl.l_len = 1;
    return fl;
}

// An interrupted call is made again, however often it is interrupted.
int retrying(int fd, int cmd, struct flock64* fl) {
    for (;;) {
        int r = ::fcntl(fd, cmd, fl);
        if (r == -1 && errno == EINTR) {
            errno = 0;
            continue;
        }
        return r;
    }
}

}  // namespace

void Lock::acquire() {
    LockState& s = state();
    int err = 0;
    std::string owner, movedTo;
    {
        std::lock_guard<std::mutex> held(s.mutex);
        if (s.fd < 0) err = openFile(owner, movedTo);
        if (err == 0) ++s.busy;
    }
    if (!movedTo.empty())
        Log(1) << "Warning: " << lockFileName << " belonged to " << owner
               << " and was not a lock file of this program; it was moved aside to " << movedTo << "\n";
    if (err) throw systemError(4, 1, 1, 2, "err_lock_file", err);
}

int Lock::release(bool drop) {
    LockState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    --s.busy;
    if (!drop) return 0;
    --s.count;
    if (s.count == 0 && s.busy == 0 && s.fd >= 0) return closeFile();
    return 0;
}

namespace {

// Whether the name may be used as the lock file: a regular file of this user or of root with
// no second name. Another user could otherwise hold our slots from a file of their own, or have
// this process open whatever a link or a hard link points at.
bool ownLockFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0) && st.st_nlink == 1;
}

std::string ownerName(uid_t uid) {
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    std::string name = "?";
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) name = found->pw_name;
    return name + " (uid " + std::to_string(uid) + ")";
}

// setAsideNameHookForTest's hook; never destroyed, like the state.
std::function<void(const std::string&)>& asideNameHook() {
    static std::function<void(const std::string&)>* hook = new std::function<void(const std::string&)>;
    return *hook;
}

// Renames whatever stands at the lock file's name to a fresh name beside it; the rename never
// replaces an entry that exists (someone may have planted the new name too: another is drawn)
// and never follows a link. Returns the system error, 0 when moved; `aside` is the new name.
int moveAside(std::string& aside) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        aside = std::string(lockFileName) + ".foreign-" + randomLowercaseLetters(12);
        if (asideNameHook()) asideNameHook()(aside);
        if (::renameat2(AT_FDCWD, lockFileName, AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

}  // namespace

void Lock::setAsideNameHookForTest(std::function<void(const std::string&)> hook) { asideNameHook() = std::move(hook); }

int Lock::openFile(std::string& owner, std::string& movedTo) {
    LockState& s = state();
    // Anyone may create the name in /tmp first. It is looked at before anything is opened:
    // a link is never followed and a FIFO never opened; what is not our own regular file is
    // moved aside, whatever locks are held on it and whatever it holds, and a file of our own
    // made in its place. Nothing of a stranger's is opened or deleted: renaming the entry is
    // the one thing done to it, so a directory full of files is no more a hindrance than an
    // empty one, and a hard link to someone's file leaves that file as it was.
    // O_NONBLOCK keeps a FIFO that appears between the look and the open from blocking; it
    // does not change how the record locks wait. A name that keeps changing under us ends
    // the attempts.
    for (int attempt = 0; attempt < 16; ++attempt) {
        struct stat named;
        int fd = -1;
        if (::lstat(lockFileName, &named) != 0) {
            if (errno != ENOENT) return errno;
            fd = ::open(lockFileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
            if (fd < 0 && errno == EEXIST) continue;  // another process made it first: look at theirs
        } else if (ownLockFile(named)) {
            fd = ::open(lockFileName, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0 && errno == ENOENT) continue;
        } else {
            // Another run may have replaced it by its own meanwhile: that one is not taken away.
            struct stat again;
            if (::lstat(lockFileName, &again) != 0 || again.st_dev != named.st_dev || again.st_ino != named.st_ino)
                continue;
            std::string aside;
            const int err = moveAside(aside);
            if (err == ENOENT) continue;
            if (err != 0) return err;
            // Only what this run moved is reported.
            owner = ownerName(named.st_uid);
            movedTo = aside;
            continue;
        }
        if (fd < 0) return errno;
        // What was opened must still be what the name showed (or what we made).
        struct stat opened;
        if (::fstat(fd, &opened) != 0) {
            const int err = errno;
            ::close(fd);
            return err;
        }
        if (!ownLockFile(opened)) {
            ::close(fd);
            continue;
        }
        s.fd = fd;
        return 0;
    }
    return EAGAIN;
}

int Lock::closeFile() {
    LockState& s = state();
    int r = ::close(s.fd);
    int err = r == 0 ? 0 : errno;
    // Even a failed close has released the number (EBADF aside, it was not ours then), and
    // keeping it could later close a descriptor that now belongs to someone else.
    s.fd = -1;
    return err;
}

int Lock::tryLock(int slot) {
    checkSlot(slot);
    struct flock64 fl = request(F_WRLCK, slot);
    if (retrying(state().fd, F_SETLK64, &fl) == 0) return 0;
    int err = errno;
    if (err == EAGAIN || err == EACCES) return 1;
    throw systemError(4, 2, 1, 2, "err_lock_failed", err);
}

int Lock::waitLock(int slot) {
    checkSlot(slot);
    struct flock64 fl = request(F_WRLCK, slot);
    if (retrying(state().fd, F_SETLKW64, &fl) == 0) return 0;
    throw systemError(4, 2, 1, 2, "err_lock_failed", errno);
}

void Lock::unlock(int slot) {
    checkSlot(slot);
    struct flock64 fl = request(F_UNLCK, slot);
    if (retrying(state().fd, F_SETLK64, &fl) == 0) return;
    throw systemError(4, 1, 1, 2, "err_unlock_failed", errno);
}

Lock::Lock(int s, bool wait) : slot(s), uncaught(std::uncaught_exceptions()) {
    acquire();
    try {
        if (wait)
            waitLock(slot);
        else if (tryLock(slot) != 0)
            throw error(4, 2, 1, 1) << Messages::getMessage("err_lock_locked");
    } catch (...) {
        release(false);
        throw;
    }
    LockState& st = state();
    std::lock_guard<std::mutex> held(st.mutex);
    --st.busy;
    ++st.count;
}

Lock::~Lock() noexcept(false) {
    LockState& s = state();
    {
        std::lock_guard<std::mutex> held(s.mutex);
        if (s.fd < 0) return;
        ++s.busy;
    }
    const bool unwinding = std::uncaught_exceptions() > uncaught;
    try {
        unlock(slot);
    } catch (error& e) {
        // The object still counts: the failure comes before the count changes.
        release(false);
        if (!unwinding) throw;
        Log(1) << e.text();
        return;
    }
    int err = release(true);
    if (err == 0) return;
    const std::string text = (boost::format(Messages::getMessage("err_lock_shutdown")) % lockFileName).str();
    Log(1) << text << std::strerror(err);
    if (!unwinding) throw error(4, 1, 1, 1) << text;
}

int Lock::test(int slot) {
    checkSlot(slot);
    acquire();
    struct flock64 fl = request(F_WRLCK, slot);
    int r = retrying(state().fd, F_GETLK64, &fl);
    int err = errno;
    release(false);
    if (r != 0) throw systemError(4, 2, 1, 2, "err_lock_test", err);
    return fl.l_type == F_UNLCK ? 0 : static_cast<int>(fl.l_pid);
}
