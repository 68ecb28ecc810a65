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

}  // namespace

void MiddleProcess::run() const {
    // The channel is this process's own: neither the shell nor a body inherits it. Nor does
    // the shell inherit the lock, which this process holds exactly as long as it waits for the
    // shell: a service the command leaves running holds nothing.
    ::fcntl(channelFd, F_SETFD, FD_CLOEXEC);
    if (holdsLock) ::fcntl(lockFd, F_SETFD, FD_CLOEXEC);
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
    ::close_range((holdsLock ? lockFd : channelFd) + 1, ~0U, 0);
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
        if (shellEnded && (!stopped || nothingLeft)) break;
        // Stopped, and the installer gone: the package tools' step is all that is waited for.
        const bool alone = stopped && !listening;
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
