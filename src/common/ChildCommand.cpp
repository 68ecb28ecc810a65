#include "ChildCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <ostream>

#include "ChildFailureLine.h"
#include "Log.h"
#include "Messages.h"
#include "ProcessTree.h"
#include "error.h"
#include "exec_cmd.h"
#include "utils.h"

namespace {

// How often a stopped command's processes are looked at: whether a package tool still works,
// whether the bound has come.
const int lookMs = 250;

// What the installer says to the middle process on its channel.
const char stopMessage = 's';     // wait for everything the command started
const char releaseMessage = 'r';  // the command is over once its shell is: leave the rest
// The middle process's end of the channel; above the standard descriptors, close-on-exec.
const int channelFd = 3;

std::mutex policyLock;
StopPolicy& runPolicy() {
    static StopPolicy policy;
    return policy;
}

error startFailure(const char* key, int errnum) {
    const std::string& text = Messages::getMessage(key);
    Log(1) << text << " (" << std::strerror(errnum) << ")." << std::endl;
    return error(4, 1, 0, 2) << text;
}

int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) return static_cast<int>(fd);  // close-on-exec by itself
#else
    (void)pid;
#endif
    return -1;
}

void noteChild(int) {}

// Everything the middle process needs, made before the fork: a child of a threaded process
// may not allocate or look anything up.
struct MiddleStart {
    MiddleStart(std::string& line, const std::function<int()>* body, int out, int err, int channel)
        : argv{const_cast<char*>("sh"), const_cast<char*>("-c"), &line[0], nullptr},
          body(body),
          out(out),
          err(err),
          channel(channel),
          execFailure(Messages::getMessage("err_exec_systemfail")),
          nullFailure("Unable to read from '/dev/null'") {
        sigemptyset(&noSignals);
        sigfillset(&blocked);
        sigfillset(&waiting);
        sigdelset(&waiting, SIGCHLD);
        std::memset(&childrenByDefault, 0, sizeof childrenByDefault);
        childrenByDefault.sa_handler = SIG_DFL;
        sigemptyset(&childrenByDefault.sa_mask);
        std::memset(&childNoted, 0, sizeof childNoted);
        childNoted.sa_handler = noteChild;
        sigemptyset(&childNoted.sa_mask);
    }

    char* argv[4];
    const std::function<int()>* body;
    int out, err, channel;
    sigset_t noSignals;  // the caller's blocked signals must not reach the command
    // The middle process: no signal that the command can send its own group (kill 0) ends it
    // or counts for anything; SIGCHLD comes only while it waits.
    sigset_t blocked;
    sigset_t waiting;
    struct sigaction childrenByDefault;
    struct sigaction childNoted;
    ChildFailureLine execFailure;
    ChildFailureLine nullFailure;
};

// Closes every descriptor from 4 on: copies of the installer's descriptors stay out of the
// waiting process (the command keeps its own), so another thread's command pipe reaches its
// end when that command ends, not when this one does.
void closeAllButTheChannel() { ::close_range(channelFd + 1, ~0U, 0); }

[[noreturn]] void runMiddle(const MiddleStart& s) {
    // A group of its own, in the background of whatever terminal the installer has.
    ::setpgid(0, 0);
    restoreDefaultTerminationSignals();
    ::sigprocmask(SIG_SETMASK, &s.blocked, nullptr);
    ::sigaction(SIGCHLD, &s.childNoted, nullptr);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    if (s.out >= 0) ::dup2(s.out, 1);
    if (s.err >= 0) ::dup2(s.err, 2);
    // The group is in the background: a command that reads the terminal would be stopped by
    // SIGTTIN and never end.
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull < 0) {
        s.nullFailure.writeTo(2, errno);
        ::_exit(127);
    }
    if (devNull != 0) {
        ::dup2(devNull, 0);
        ::close(devNull);
    }
    if (s.channel != channelFd) ::dup3(s.channel, channelFd, O_CLOEXEC);

    pid_t shell;
    if (s.body) {
        shell = ::fork();
        if (shell == 0) {
            ::close(channelFd);
            ::sigaction(SIGCHLD, &s.childrenByDefault, nullptr);
            ::sigprocmask(SIG_SETMASK, &s.noSignals, nullptr);
            ::_exit((*s.body)());
        }
    } else {
        // vfork: the shell starts without a copy of this process's page tables (a copy of the
        // installer's), this process waiting until it runs.
        shell = ::vfork();
        if (shell == 0) {
            ::sigprocmask(SIG_SETMASK, &s.noSignals, nullptr);
            ::execv("/bin/sh", s.argv);
            s.execFailure.writeTo(2, errno);
            ::_exit(127);
        }
    }
    if (shell < 0) {
        s.execFailure.writeTo(2, errno);
        ::_exit(1);
    }
    closeAllButTheChannel();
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
        pollfd said{channelFd, POLLIN, 0};
        // SIGCHLD is let through only here, so a child's end between the reaping above and
        // this wait still wakes it.
        const int n = ::ppoll(&said, listening ? 1 : 0, nullptr, &s.waiting);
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
    if (s.body && shellEnded && WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        ::sigaction(signal, &s.childrenByDefault, nullptr);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::kill(::getpid(), signal);
    }
    ::_exit(shellEnded && WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

}  // namespace

int StopPolicy::signalFor(const std::string& program) const {
    const auto it = signals.find(program);
    return it == signals.end() ? SIGTERM : it->second;
}

int StopPolicy::bound() const { return boundMs >= 0 ? boundMs : commandStopGrace(); }

StopPolicy commandStopPolicy() {
    const std::lock_guard<std::mutex> hold(policyLock);
    return runPolicy();
}

void setCommandStopPolicy(const StopPolicy& policy) {
    const std::lock_guard<std::mutex> hold(policyLock);
    runPolicy() = policy;
}

ChildCommand::ChildCommand(const std::string& line, int out, int err, const StopPolicy& given)
    : policy(given), name(line) {
    start(line, nullptr, out, err);
}

ChildCommand::ChildCommand(const std::function<int()>& body, const std::string& title, int out, int err,
                           const StopPolicy& given)
    : policy(given), name(title) {
    start(std::string(), &body, out, err);
}

void ChildCommand::start(const std::string& line, const std::function<int()>* body, int out, int err) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw startFailure("err_exec_pipefail", errno);
    std::string text(line);
    const MiddleStart start(text, body, out, err, ends[1]);
    pid_t pid = -1;
    int forkError = 0;
    withTerminationSignalsBlocked([&] {
        pid = ::fork();
        forkError = errno;
        if (pid == 0) runMiddle(start);
    });
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        throw startFailure("err_exec_forkfail", forkError);
    }
    middle = pid;
    channel = ends[0];
    // The child does the same; whichever runs first, the group exists before it is signalled.
    ::setpgid(pid, pid);
    pidFd = openPidFd(pid);
}

ChildCommand::~ChildCommand() {
    if (!reaped && middle > 0) {
        try {
            stop();
            wait();
        } catch (...) {
        }
    }
    if (channel >= 0) ::close(channel);
    if (pidFd >= 0) ::close(pidFd);
}

bool ChildCommand::ended() {
    if (reaped) return true;
    int st = 0;
    const pid_t r = ::waitpid(middle, &st, WNOHANG);
    if (r == middle) {
        waitStatus = st;
        reaped = true;
    } else if (r < 0 && errno != EINTR) {
        throw internalError("exec_cmd", 118);
    }
    return reaped;
}

int ChildCommand::wait() {
    while (!ended()) {
        int timeout = stopSent ? tend() : 1000;
        pollfd end{pidFd, POLLIN, 0};
        if (pidFd < 0) timeout = std::min(timeout, 20);
        ::poll(&end, pidFd >= 0 ? 1 : 0, timeout);
    }
    return waitStatus;
}

int ChildCommand::shellStatus() {
    if (!reaped) return 0;
    if (!shellReported) {
        shellReported = true;
        shellWaitStatus = WIFEXITED(waitStatus) ? waitStatus : 1 << 8;
        shellPid();
        int st = 0;
        if (shell != 0 && ::recv(channel, &st, sizeof st, MSG_DONTWAIT | MSG_WAITALL) == static_cast<ssize_t>(sizeof st))
            shellWaitStatus = st;
    }
    return shellWaitStatus;
}

pid_t ChildCommand::shellPid() {
    // Sent by the middle process as soon as the shell runs; a stop that comes first waits
    // that moment.
    for (int tries = 0; shell == 0 && tries < 100; ++tries) {
        pollfd said{channel, POLLIN, 0};
        if (::poll(&said, 1, 20) <= 0) continue;
        pid_t pid = 0;
        const ssize_t n = ::recv(channel, &pid, sizeof pid, MSG_WAITALL);
        if (n == static_cast<ssize_t>(sizeof pid)) shell = pid;
        else if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    return shell;
}

void ChildCommand::tell(char what) {
    ssize_t n;
    do n = ::send(channel, &what, 1, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
}

void ChildCommand::stop() {
    if (stopSent || reaped) return;
    stopSent = true;
    nextLook = workSeen = std::chrono::steady_clock::now();
    const pid_t command = policy.endsWithItsTools ? shellPid() : 0;
    tell(stopMessage);
    const StopPolicy& p = policy;
    const ProcessTree tree(middle, [&p](const std::string& program) { return p.writesDatabase(program); });
    for (const ProcessTree::Process& process : tree.processes()) {
        if (process.packageDatabase) continue;
        // What had left a package tool's command before the stop went its own way.
        if (policy.endsWithItsTools && process.branch != command) continue;
        ::kill(process.pid, policy.signalFor(process.name));
    }
}

int ChildCommand::tend() {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    const Clock::time_point now = Clock::now();
    if (!stopSent || reaped) return 1000;
    if (now < nextLook) return static_cast<int>(std::chrono::duration_cast<milliseconds>(nextLook - now).count());
    nextLook = now + milliseconds(lookMs);
    const milliseconds bound(policy.bound());
    const StopPolicy& p = policy;
    const ProcessTree tree(middle, [&p](const std::string& program) { return p.writesDatabase(program); });
    if (const ProcessTree::Process* writer = tree.packageDatabaseWriter()) {
        // Never cut off: the run waits as long as the package tool's step takes.
        workSeen = now;
        if (!told || now - toldAt >= bound) {
            Log(0) << Messages::fill("stop_waits_for_package_tool", writer->name + " (pid " + std::to_string(writer->pid) + ")")
                   << std::endl;
            told = true;
            toldAt = now;
        }
        return lookMs;
    }
    if (policy.endsWithItsTools && !released) {
        bool toolLeft = false;
        for (const ProcessTree::Process& process : tree.processes()) toolLeft = toolLeft || policy.isTool(process.name);
        if (!toolLeft) {
            // The package tool has ended: the command is over once its shell is, as after a
            // normal run.
            tell(releaseMessage);
            released = true;
            workSeen = now;
            return lookMs;
        }
    }
    if (now - workSeen >= bound) {
        if (!killed)
            Log(1) << "The command " << getCommandName(name) << " did not end within " << bound.count() / 1000
                   << " s after it was told to stop: every process it started is killed." << std::endl;
        killed = true;
        // What a killed process started comes up to the middle process and is met by the next
        // look.
        for (const ProcessTree::Process& process : tree.processes()) ::kill(process.pid, SIGKILL);
    }
    return lookMs;
}
