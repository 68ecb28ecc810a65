#include "exec_cmd.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/format.hpp>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "ChildFailureLine.h"
#include "Log.h"
#include "Messages.h"
#include "PopenCommand.h"
#include "ProcessTree.h"
#include "ScopedFd.h"
#include "SkippableRefresh.h"
#include "TerminationState.h"
#include "error.h"
#include "utils.h"

namespace {

// What a caller that keeps a command's output gets at most: the end, where the verdicts stand.
const size_t maxKeptOutput = 1 << 20;

// The longest wait for output or the child's end: a termination request is taken within it.
const int pollMs = 750;
const int shortPollMs = 20;
// Output enters the log in pieces of at most this size, each one log statement, so a piece is
// never interleaved with another thread's line.
const size_t chunkSize = 4096;
const int maxPiecesPerWake = 256;

std::atomic<int> stopGraceMs{commandStopGraceMs};
// How often a stopped command's processes are looked at: whether a package tool still works,
// whether the bound has come.
const int lookMs = 250;

// apt's front ends take SIGINT as "stop once dpkg's current call is done" (SIGTERM ends them
// at once, and dpkg, whose terminal they hold, dies at its next write to it); before dpkg runs
// it ends them at once like SIGTERM.
bool stopsAfterItsStep(const std::string& name) { return name == "apt-get" || name == "apt"; }

// Tells every process a command started to stop, each in the way that leaves the host whole:
// the middle process first (SIGTERM, which it holds blocked: from now on it waits for all the
// command started), package database writers and what they run nothing (they end their step,
// and the tool that runs them stops after it), apt's front ends SIGINT, every other process
// SIGTERM.
void stopCommandProcesses(pid_t middle) {
    ::kill(middle, SIGTERM);
    const ProcessTree tree(middle);
    for (const ProcessTree::Process& p : tree.processes()) {
        if (p.packageDatabase) continue;
        ::kill(p.pid, stopsAfterItsStep(p.name) ? SIGINT : SIGTERM);
    }
}

// A descriptor that becomes readable when the child ends; -1 where the kernel has none.
int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) return static_cast<int>(fd);  // close-on-exec by itself
#else
    (void)pid;
#endif
    return -1;
}

// Logs the failure line of `key` (level 1) and gives the error to raise.
error failure(const char* key, int errnum) {
    const std::string& text = Messages::getMessage(key);
    Log(1) << text << " (" << std::strerror(errnum) << ")." << std::endl;
    return error(4, 1, 0, 2) << text;
}

// Everything a child needs after the fork, made before it: a child of a threaded process may
// not allocate or look anything up.
struct ChildStart {
    explicit ChildStart(std::string& line)
        : argv{const_cast<char*>("sh"), const_cast<char*>("-c"), &line[0], nullptr},
          execFailure(Messages::getMessage("err_exec_systemfail")),
          nullFailure("Unable to read from '/dev/null'") {
        sigemptyset(&noSignals);
        sigemptyset(&stopSignal);
        sigaddset(&stopSignal, SIGTERM);
        std::memset(&childrenByDefault, 0, sizeof childrenByDefault);
        childrenByDefault.sa_handler = SIG_DFL;
        sigemptyset(&childrenByDefault.sa_mask);
    }

    char* argv[4];
    sigset_t noSignals;  // the caller's blocked signals must not reach the command
    sigset_t stopSignal;
    // A handler of the caller's that reaps children would take the shell's status.
    struct sigaction childrenByDefault;
    ChildFailureLine execFailure;
    ChildFailureLine nullFailure;
};

// Whether the installer has told the command to stop: the SIGTERM it sends this process waits
// here, blocked.
bool stopAsked() {
    sigset_t pending;
    return ::sigpending(&pending) == 0 && ::sigismember(&pending, SIGTERM) == 1;
}

// The child of executeCommand. It stays between the installer and the shell: it starts the
// shell, waits for it and ends with the shell's exit status, or 1 when the shell died of a
// signal or could not be forked. So a command that kills its own shell is an ordinary
// failure, and only a signal to this process itself (one from outside) shows as a signal to
// the installer.
[[noreturn]] void runShellAndWait(int readFd, int writeFd, const ChildStart& s) {
    // A group of its own, in the background of whatever terminal the installer has.
    ::setpgid(0, 0);
    restoreDefaultTerminationSignals();
    ::sigaction(SIGCHLD, &s.childrenByDefault, nullptr);
    // Whatever the command starts stays below this process, also what leaves its parent (a
    // daemon, or dpkg once apt-get has gone): a stopped command has ended only when all of it
    // has.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    // A stop's SIGTERM only marks this process: it goes on reaping until nothing of the command
    // is left, so that the installer learns when the command has really ended and with which
    // status. The shell gets an empty mask before it runs the command.
    ::sigprocmask(SIG_SETMASK, &s.stopSignal, nullptr);
    ::dup2(writeFd, 1);
    ::dup2(writeFd, 2);
    ::close(readFd);
    // The group is in the background: a command that reads the terminal would be stopped by
    // SIGTTIN and never end.
    int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull < 0) {
        s.nullFailure.writeTo(2, errno);
        ::_exit(127);
    }
    if (devNull != 0) {
        ::dup2(devNull, 0);
        ::close(devNull);
    }

    // vfork: the shell starts without a copy of this process's page tables (a copy of the
    // installer's), this process waiting until it runs.
    const pid_t shell = ::vfork();
    if (shell < 0) {
        s.execFailure.writeTo(2, errno);
        ::_exit(1);
    }
    if (shell == 0) {
        ::sigprocmask(SIG_SETMASK, &s.noSignals, nullptr);
        ::execv("/bin/sh", s.argv);
        s.execFailure.writeTo(2, errno);
        ::_exit(127);
    }
    // Copies of the installer's descriptors stay out of this waiting process (the shell keeps
    // its own): another thread's command pipe must reach its end when that command ends, not
    // when this one does.
    ::close_range(3, ~0U, 0);
    // Orphans are reaped as they end. Without a stop the command has ended with its shell, as
    // it always had, and what it left running (a service it started) goes on without us; after
    // a stop, only when nothing of it is left (ECHILD).
    int status = 0;
    bool shellEnded = false;
    for (;;) {
        int st = 0;
        const pid_t r = ::waitpid(-1, &st, 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (r == shell) {
            status = st;
            shellEnded = true;
        }
        if (shellEnded && !stopAsked()) break;
    }
    ::_exit(shellEnded && WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

}  // namespace

int executeCommand(const char* cmd, bool echo, bool check, std::string* output) {
    checkTermination();
    Log(2) << "Execute command " << cmd << std::endl;

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw failure("err_exec_pipefail", errno);
    ScopedFd readEnd(fds[0]);
    ScopedFd writeEnd(fds[1]);
    // Before the fork, so that this failure leaves no child behind. The write end stays
    // blocking: the command waits on a full pipe instead of losing output.
    const int flags = ::fcntl(readEnd.fd, F_GETFL);
    if (flags < 0 || ::fcntl(readEnd.fd, F_SETFL, flags | O_NONBLOCK) != 0)
        throw failure("err_exec_pipenoblock", errno);

    std::string line(cmd);
    const ChildStart start(line);
    pid_t pid = -1;
    int forkError = 0;
    withTerminationSignalsBlocked([&] {
        pid = ::fork();
        forkError = errno;
        if (pid == 0) runShellAndWait(readEnd.fd, writeEnd.fd, start);
    });
    if (pid < 0) throw failure("err_exec_forkfail", forkError);

    // The child does the same; whichever runs first, the group exists before it is signalled.
    ::setpgid(pid, pid);
    ::close(writeEnd.release());

    // No SIGCHLD handler and no shared flag: each wake-up asks for this child only, and the
    // pipe is drained on every one, so a command never waits long on a full pipe, whatever
    // other children of the process do meanwhile. The wait ends at once when output comes or
    // the child ends (its pidfd), else after one period, so a termination request is seen.
    ScopedFd childEnd(openPidFd(pid));
    char buf[chunkSize];
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    bool stopped = false;  // this call took the termination request
    bool cut = false;      // a repeated stop request cut the refresh this command is
    bool killed = false;   // what the command started outlived the bound
    const milliseconds grace(stopGraceMs.load());
    // After a stop: when the processes are looked at next, when a package tool was last seen
    // at work (the bound counts from then), when the line about it was last said.
    Clock::time_point nextLook, workSeen, toldAt;
    bool told = false;
    bool reaped = false;
    bool pipeOpen = true;
    int status = 0;
    for (;;) {
        if (!reaped) {
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                reaped = true;
                Log(3) << "executeCommand: arrive SIGCHLD, " << r << std::endl;
            } else if (r < 0 && errno != EINTR) {
                throw internalError("exec_cmd", 118);
            } else if (!stopped && (acceptTerminationRequest() || (cut = SkippableRefresh::stopDue()))) {
                Log(3) << "DEBUG: send SIGTERM to child process because Corvane Installer was canceled by user."
                       << std::endl;
                stopCommandProcesses(pid);
                stopped = true;
                nextLook = workSeen = Clock::now();
            }
        }
        // What the pipe holds now, one log statement per piece; bounded, so that a command
        // that never stops writing still lets the loop look for a termination request.
        for (int pieces = 0; pipeOpen && pieces < maxPiecesPerWake;) {
            const ssize_t n = ::read(readEnd.fd, buf, sizeof buf);
            if (n > 0) {
                Log(echo ? 0 : 2).writeRaw(buf, static_cast<int>(n));
                if (output) {
                    output->append(buf, static_cast<size_t>(n));
                    if (output->size() > maxKeptOutput) output->erase(0, output->size() - maxKeptOutput);
                }
                ++pieces;
            } else if (n == 0) {
                // Everything that held the write end has closed it.
                pipeOpen = false;
            } else if (errno == EAGAIN) {
                break;
            } else if (errno != EINTR) {
                throw failure("err_exec_pipenoread", errno);
            }
        }
        // After a stop the middle process ends only once nothing the command started is left.
        if (reaped) break;

        int timeout = pollMs;
        if (stopped) {
            const Clock::time_point now = Clock::now();
            if (now >= nextLook) {
                nextLook = now + milliseconds(lookMs);
                const ProcessTree tree(pid);
                if (const ProcessTree::Process* writer = tree.packageDatabaseWriter()) {
                    // Never cut off: the run waits as long as the package tool's step takes.
                    workSeen = now;
                    if (!told || now - toldAt >= grace) {
                        Log(0) << Messages::fill("stop_waits_for_package_tool",
                                                 writer->name + " (pid " + std::to_string(writer->pid) + ")")
                               << std::endl;
                        told = true;
                        toldAt = now;
                    }
                } else if (now - workSeen >= grace) {
                    if (!killed)
                        Log(1) << "The command " << getCommandName(line) << " did not end within "
                               << grace.count() / 1000 << " s after it was told to stop: every process it started "
                               << "is killed." << std::endl;
                    killed = true;
                    // What a killed process started comes up to the middle process and is met
                    // by the next look.
                    for (const ProcessTree::Process& p : tree.processes()) ::kill(p.pid, SIGKILL);
                }
            }
            const auto untilLook = std::chrono::duration_cast<milliseconds>(nextLook - now).count();
            if (untilLook < timeout) timeout = static_cast<int>(std::max<long long>(untilLook, 0));
        }
        pollfd waitFor[2];
        nfds_t count = 0;
        if (pipeOpen) waitFor[count++] = pollfd{readEnd.fd, POLLIN, 0};
        const bool childWakes = childEnd.fd >= 0;
        if (childWakes) waitFor[count++] = pollfd{childEnd.fd, POLLIN, 0};
        // With nothing that wakes the wait (no pidfd, and the pipe at its end), a short period
        // notices the end.
        if (!childWakes && !pipeOpen && timeout > shortPollMs) timeout = shortPollMs;
        if (::poll(waitFor, count, timeout) < 0 && errno != EINTR) throw failure("err_exec_pipenoread", errno);
    }
    ::close(readEnd.release());

    // A command that ended by itself just as it was told to stop: the request it took still
    // ends the run here, since no later loop can take it again.
    if (stopped) checkTermination();
    // The end-of-run work, where the checkpoint raises nothing: the refresh ends as stopped.
    if (cut) raiseTermination();
    if (WIFSIGNALED(status)) {
        checkTermination();
        const std::string& text = Messages::getMessage("err_exec_signal");
        Log(1) << text << " (" << WTERMSIG(status) << ")" << std::endl;
        throw error(4, 2, 0, 2) << text;
    }
    const int code = WEXITSTATUS(status);
    if (!check || code == 0) return code;
    if (code == 127)
        throw error(4, 1, 0, 3) << boost::format(Messages::getMessage("err_exec_cmd_not_found")) %
                                       getCommandName(line);
    throw error(0, 0, 0, 0) << boost::format("Command %s exited with non-zero status (%s).") %
                                   getCommandName(line) % code;
}

void setCommandStopGraceForTest(int ms) { stopGraceMs = ms; }

int commandStopGrace() { return stopGraceMs.load(); }

void launchCommand(const std::string& cmd) {
    Log(2) << "Execute command " << cmd << std::endl;

    std::string line(cmd);
    const ChildStart start(line);
    // The child's error output is /dev/null, so its last words go straight into the log file.
    const int logFd = Log::fileDescriptor();
    const pid_t pid = ::fork();
    if (pid < 0) throw failure("err_exec_forkfail", errno);
    if (pid > 0) return;

    ::sigprocmask(SIG_SETMASK, &start.noSignals, nullptr);
    // Opened for writing: a command that checks its writes must not fail on a read-only one.
    int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull < 0) {
        start.nullFailure.writeTo(logFd, errno);
        ::_exit(127);
    }
    ::dup2(devNull, 1);
    ::dup2(devNull, 2);
    if (devNull > 2) ::close(devNull);
    ::execv("/bin/sh", start.argv);
    start.execFailure.writeTo(logFd, errno);
    ::_exit(127);
}

std::vector<std::string> getCommandOutput(const std::string& cmd, const std::string& args) {
    const std::string line = args.empty() ? cmd : cmd + " " + args;
    Log(3) << "Get output from command '" << line << "'" << std::endl;

    std::vector<std::string> lines;
    {
        PopenCommand reader(line, false);
        char buf[4096];
        for (;;) {
            if (std::fgets(buf, sizeof buf, reader.fp)) {
                trimSpaces(buf);
                lines.emplace_back(buf);
                continue;
            }
            // A signal caught meanwhile is no end of the output.
            if (std::ferror(reader.fp) && errno == EINTR) {
                std::clearerr(reader.fp);
                continue;
            }
            break;
        }
    }  // the command's result is tested here, after all its output was read
    return lines;
}

std::string getCommandOutputLine(const std::string& cmd, const std::string& args) {
    std::vector<std::string> lines = getCommandOutput(cmd, args);
    if (lines.empty())
        throw error(0, 0, 0, 0) << boost::format(Messages::getMessage("err_empty_output")) % getCommandName(cmd);
    return lines.front();
}

std::string getCommandName(const std::string& cmdline) {
    size_t pos = 0;
    const size_t size = cmdline.size();
    while (pos < size) {
        while (pos < size && cmdline[pos] == ' ') ++pos;
        if (pos == size) break;
        size_t end = cmdline.find(' ', pos);
        if (end == std::string::npos) end = size;
        std::string word = cmdline.substr(pos, end - pos);
        pos = end;
        if (word == "env" || word == "sh" || word.find('=') != std::string::npos) continue;
        return word;
    }
    return cmdline;
}
