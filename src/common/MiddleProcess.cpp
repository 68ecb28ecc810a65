// The process between the installer and one command (see the header): it starts the command,
// reaps what it starts, and ends only once nothing of the command that a later run must not meet
// still works below it.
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

// How often what works below a command whose shell has ended is looked at again.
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

// `value` in decimal at `out`, which has room for 20 digits; gives the end.
char* decimal(char* out, unsigned long long value) {
    char digits[24];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) > 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

// "/proc/<pid><rest>" at `out` (room for 64 bytes).
void procPath(char* out, pid_t pid, const char* rest) {
    char* at = out;
    for (const char* p = "/proc/"; *p;) *at++ = *p++;
    at = decimal(at, static_cast<unsigned long long>(pid));
    while (*rest && at < out + 63) *at++ = *rest++;
    *at = '\0';
}

// Whether `word` names a file right in one of the comma-separated `directories` (each ending in
// '/').
bool inDirectory(const char* word, const char* directories) {
    for (const char* dir = directories; *dir;) {
        const char* w = word;
        const char* d = dir;
        while (*d && *d != ',' && *d == *w) ++d, ++w;
        if ((*d == ',' || *d == '\0') && d > dir && *w) {
            bool deeper = false;
            for (const char* rest = w; *rest; ++rest) deeper = deeper || *rest == '/';
            if (!deeper) return true;
        }
        while (*dir && *dir != ',') ++dir;
        if (*dir == ',') ++dir;
    }
    return false;
}

// Whether process `pid` runs a maintainer script, by its command line: a script of one of
// `directories` with an action after it (ProcessTable::runsScriptOf).
bool runsScript(pid_t pid, const char* directories) {
    char path[64];
    procPath(path, pid, "/cmdline");
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char line[4096];
    ssize_t n = ::read(fd, line, sizeof line - 1);
    ::close(fd);
    if (n <= 0) return false;
    line[n] = '\0';
    for (ssize_t at = 0; at < n;) {
        const char* word = line + at;
        ssize_t next = at;
        while (next < n && line[next]) ++next;
        ++next;
        if (next < n && line[next] && inDirectory(word, directories)) return true;
        at = next;
    }
    return false;
}

// What of the command still works below this process, looked at by walking its children as the
// kernel lists them for each thread: no look at any other process.
struct Below {
    // A process of one of the package tools' programs.
    bool tool = false;
    // A maintainer script.
    bool script = false;
    // A process of this process's own process group (the command's, unless it left it).
    bool ownGroup = false;
};

Below workBelow(const char* tools, const char* scripts) {
    Below found;
    const int widest = 1024;
    pid_t queue[widest];
    int count = 0;
    queue[count++] = ::getpid();
    const pid_t group = ::getpgrp();
    for (int i = 0; i < count; ++i) {
        char path[64];
        procPath(path, queue[i], "/task");
        const int tasks = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (tasks >= 0) {
            char entries[2048];
            for (ssize_t n; (n = ::getdents64(tasks, entries, sizeof entries)) > 0;) {
                for (ssize_t at = 0; at < n;) {
                    const dirent64* entry = reinterpret_cast<const dirent64*>(entries + at);
                    at += entry->d_reclen;
                    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
                    char children[96];
                    char* c = children;
                    for (const char* p = entry->d_name; *p && c < children + 80;) *c++ = *p++;
                    for (const char* p = "/children"; *p;) *c++ = *p++;
                    *c = '\0';
                    const int list = ::openat(tasks, children, O_RDONLY | O_CLOEXEC);
                    if (list < 0) continue;
                    char text[4096];
                    const ssize_t got = ::read(list, text, sizeof text - 1);
                    ::close(list);
                    pid_t value = 0;
                    for (ssize_t k = 0; k < got; ++k) {
                        if (text[k] >= '0' && text[k] <= '9') {
                            value = value * 10 + (text[k] - '0');
                        } else {
                            if (value > 0 && count < widest) queue[count++] = value;
                            value = 0;
                        }
                    }
                    if (value > 0 && count < widest) queue[count++] = value;
                }
            }
            ::close(tasks);
        }
        if (i == 0) continue;
        char digits[24];
        *decimal(digits, static_cast<unsigned long long>(queue[i])) = '\0';
        ProcStat process;
        if (!process.read(digits) || process.state == 'Z') continue;
        found.tool = found.tool || listed(tools, process.name);
        found.ownGroup = found.ownGroup || process.group == group;
        found.script = found.script || (*scripts && runsScript(queue[i], scripts));
    }
    return found;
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
    // what it left running (a service it started) goes on without us, but for what a later run
    // must never meet still at work (Below). After a stop, the installer tends the command
    // until it releases it, or has gone.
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
        // Waiting by looking below, not for a word of the installer's.
        bool alone = stopped && !listening;
        if (shellEnded) {
            if (nothingLeft) break;
            if (!stopped || !listening) {
                // A shell that a signal ended without a stop was cut short from outside (a kill
                // by name or command line): what it started may still work below, orphaned to
                // this process. A maintainer script goes on whatever ended above it (a kill of
                // dpkg leaves it running), and is never left to run unwaited.
                const bool cut = !stopped && WIFSIGNALED(status);
                const Below below = workBelow(tools, scripts);
                const bool keep =
                    below.script || (cut && (below.ownGroup || below.tool)) || (stopped && below.tool);
                if (!keep) break;
                alone = true;
            }
        }
        pollfd said{channelFd, POLLIN, 0};
        // A process deeper down ends without a word to this process: it is looked for again.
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
