#include "MiddleProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "ChildFailureLine.h"
#include "ProcStat.h"

namespace {

// How often a stopped command whose installer has gone is looked at for its package tools.
const long toolLookNs = 250L * 1000 * 1000;

void noteChild(int) {}

void setAction(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

// Whether `name` is one of the comma-separated `names`.
bool listed(const char* names, const char* name) {
    for (const char* p = names; *p;) {
        const char* q = name;
        while (*p && *p != ',' && *p == *q) ++p, ++q;
        if ((*p == ',' || *p == '\0') && *q == '\0') return true;
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
    }
    return false;
}

// Whether a process of one of the `tools` programs that has not ended runs below this one.
bool toolBelow(const char* tools) {
    if (!*tools) return false;
    const pid_t self = ::getpid();
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return false;
    bool found = false;
    char entries[4096];
    for (;;) {
        const ssize_t n = ::getdents64(proc, entries, sizeof entries);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n && !found;) {
            const dirent64* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
            ProcStat process;
            if (!process.read(entry->d_name) || process.state == 'Z' || !listed(tools, process.name)) continue;
            // Up its parents to this process, or to the top.
            pid_t parent = process.parent;
            for (int depth = 0; depth < 64 && parent > 1 && parent != self; ++depth) {
                char digits[16];
                int d = sizeof digits;
                digits[--d] = '\0';
                for (pid_t v = parent; v > 0; v /= 10) digits[--d] = static_cast<char>('0' + v % 10);
                ProcStat up;
                if (!up.read(digits + d)) break;
                parent = up.parent;
            }
            found = parent == self;
        }
        if (found) break;
    }
    ::close(proc);
    return found;
}

// `value` in decimal at `out`, which has room for 20 digits; gives the end.
char* decimal(char* out, unsigned long long value) {
    char digits[24];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) > 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

// The note of this process in the notes' directory: its name "<pid>-<start>", its text
// "<shell pid> <shell start>". Empty name when it cannot be made.
struct Note {
    char name[48] = {};

    void take(pid_t shell) {
        ProcStat self, started;
        char pid[24];
        *decimal(pid, static_cast<unsigned long long>(shell)) = '\0';
        if (!self.read("self") || !started.read(pid)) return;
        char* end = decimal(name, static_cast<unsigned long long>(::getpid()));
        *end++ = '-';
        *decimal(end, self.started) = '\0';
        char text[64];
        char* t = decimal(text, static_cast<unsigned long long>(shell));
        *t++ = ' ';
        t = decimal(t, started.started);
        *t++ = '\n';
        const int fd = ::openat(MiddleProcess::notesFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            name[0] = '\0';
            return;
        }
        for (const char* p = text; p < t;) {
            const ssize_t n = ::write(fd, p, static_cast<size_t>(t - p));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            p += n;
        }
        ::close(fd);
    }

    void give() const {
        if (name[0]) ::unlinkat(MiddleProcess::notesFd, name, 0);
    }
};

}  // namespace

void MiddleProcess::run() const {
    // The channel is this process's own: neither the shell nor a body inherits it. Nor does
    // the shell inherit the lock, which this process holds exactly as long as it waits for the
    // shell: a service the command leaves running holds nothing.
    ::fcntl(channelFd, F_SETFD, FD_CLOEXEC);
    if (holdsLock) ::fcntl(lockFd, F_SETFD, FD_CLOEXEC);
    if (takesNotes) {
        ::fcntl(notesFd, F_SETFD, FD_CLOEXEC);
        if (!holdsLock) ::close(lockFd);
    }
    // A group of its own, in the background of whatever terminal the installer has.
    ::setpgid(0, 0);
    // No signal that the command can send its own group (kill 0) ends this process or counts
    // for anything; SIGCHLD comes only while it waits.
    sigset_t blocked, waiting, none;
    sigfillset(&blocked);
    ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
    sigfillset(&waiting);
    sigdelset(&waiting, SIGCHLD);
    sigemptyset(&none);
    // The command (and a body) starts with the default action of a stop's signals.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) setAction(signal, SIG_DFL);
    setAction(SIGCHLD, noteChild);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    // The group is in the background: a command that reads the terminal would be stopped by
    // SIGTTIN and never end.
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull < 0) {
        nullFailure->writeTo(2, errno);
        ::_exit(127);
    }
    if (devNull != 0) {
        ::dup2(devNull, 0);
        ::close(devNull);
    }

    pid_t shell;
    if (body) {
        shell = ::fork();
        if (shell == 0) {
            ::close(channelFd);
            if (takesNotes) ::close(notesFd);
            setAction(SIGCHLD, SIG_DFL);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::_exit(body(bodyArgument));
        }
    } else {
        // vfork: the shell starts without a copy of this process, this process waiting until
        // it runs.
        shell = ::vfork();
        if (shell == 0) {
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execv("/bin/sh", shellArguments);
            execFailure->writeTo(2, errno);
            ::_exit(127);
        }
    }
    if (shell < 0) {
        execFailure->writeTo(2, errno);
        ::_exit(1);
    }
    // Copies of the installer's descriptors stay out of the waiting process (the command keeps
    // its own), so another thread's command pipe reaches its end when that command ends, not
    // when this one does.
    ::close_range((takesNotes ? notesFd : holdsLock ? lockFd : channelFd) + 1, ~0U, 0);
    // Noted before the installer learns of the shell: from now on a later run finds the shell
    // also when this process is killed alone and the lock with it.
    Note note;
    if (takesNotes) note.take(shell);
    ssize_t sent;
    do sent = ::send(channelFd, &shell, sizeof shell, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);

    // Orphans are reaped as they end. Without a stop the command has ended with its shell, and
    // what it left running (a service it started) goes on without us; after a stop, only when
    // nothing of it is left, or when the installer releases it.
    int status = 0;
    bool shellEnded = false;
    bool stopped = false;
    bool listening = true;
    for (;;) {
        bool nothingLeft = false;
        for (;;) {
            int st = 0;
            const pid_t r = ::waitpid(-1, &st, WNOHANG);
            if (r > 0) {
                if (r == shell) {
                    status = st;
                    shellEnded = true;
                }
                continue;
            }
            if (r < 0 && errno == EINTR) continue;
            nothingLeft = r < 0;
            break;
        }
        // A shell that a signal ended without a stop was cut short from outside (a kill by
        // name): a package tool it started may still work below, orphaned to this process.
        const bool cut = shellEnded && !stopped && WIFSIGNALED(status);
        if (shellEnded && ((!stopped && !cut) || nothingLeft)) break;
        // Stopped, and the installer gone, or cut short: the package tools' step is all that is
        // waited for.
        const bool alone = (stopped && !listening) || cut;
        if (alone && shellEnded && !toolBelow(tools)) break;
        pollfd said{channelFd, POLLIN, 0};
        // A tool deeper down ends without a word to this process: it is looked for again.
        const timespec look{0, toolLookNs};
        // SIGCHLD is let through only here, so a child's end between the reaping above and
        // this wait still wakes it.
        const int n = ::ppoll(&said, listening ? 1 : 0, alone ? &look : nullptr, &waiting);
        if (n <= 0 || !(said.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char message = 0;
        const ssize_t got = ::read(channelFd, &message, 1);
        if (got == 1) {
            if (message == stopMessage) stopped = true;
            if (message == releaseMessage) stopped = false;
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            // The installer has gone: nobody tells of a stop any more.
            listening = false;
        }
    }
    // The shell's own status, for a caller that tells a shell ended by a signal apart.
    if (listening && shellEnded) {
        do sent = ::send(channelFd, &status, sizeof status, MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
    }
    note.give();
    if (body && shellEnded && WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        setAction(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::kill(::getpid(), signal);
    }
    ::_exit(shellEnded && WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}
