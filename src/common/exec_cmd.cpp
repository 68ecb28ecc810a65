#include "exec_cmd.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/format.hpp>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>

#include "ChildFailureLine.h"
#include "Log.h"
#include "Messages.h"
#include "PopenCommand.h"
#include "ScopedFd.h"
#include "TerminationState.h"
#include "error.h"
#include "utils.h"

namespace {

// What a caller that keeps a command's output gets at most: the end, where the verdicts stand.
const size_t maxKeptOutput = 1 << 20;

// Logs the failure line of `key` (level 1) and gives the error to raise.
error failure(const char* key, int errnum) {
    const std::string& text = Messages::getMessage(key);
    Log(1) << text << " (" << std::strerror(errnum) << ")." << std::endl;
    return error(4, 1, 0, 2) << text;
}

// Everything launchCommand's child needs, made before the fork: a child of a threaded process
// may not allocate or look anything up.
struct ChildStart {
    explicit ChildStart(std::string& line)
        : argv{const_cast<char*>("sh"), const_cast<char*>("-c"), &line[0], nullptr},
          execFailure(Messages::getMessage("err_exec_systemfail")),
          nullFailure("Unable to read from '/dev/null'") {
        sigemptyset(&noSignals);
    }

    char* argv[4];
    sigset_t noSignals;  // the caller's blocked signals must not reach the command
    ChildFailureLine execFailure;
    ChildFailureLine nullFailure;
};

}  // namespace

int executeCommand(const char* cmd, bool echo, bool check, std::string* output) {
    return executeCommand(cmd, echo, check, commandStopPolicy(), output);
}

namespace {

// The pipe a command writes its output into, its read end not blocking. Made before the start,
// so that a failure leaves no child behind. The write end stays blocking: the command waits on
// a full pipe instead of losing output.
void outputPipe(ScopedFd& readEnd, ScopedFd& writeEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw failure("err_exec_pipefail", errno);
    readEnd.fd = fds[0];
    writeEnd.fd = fds[1];
    const int flags = ::fcntl(readEnd.fd, F_GETFL);
    if (flags < 0 || ::fcntl(readEnd.fd, F_SETFL, flags | O_NONBLOCK) != 0)
        throw failure("err_exec_pipenoblock", errno);
}

// The command run to its end, its output in the log and in `output`: the middle process's wait
// status and, in `shellStatus` where given, its shell's, which may have died of a signal where
// the middle process ended with 1. A caller that takes the shell's own end hears of the shell
// where something works on below it too: its line may hold several commands.
int runToEnd(const char* cmd, bool echo, const StopPolicy& policy, std::string* output, int* shellStatus) {
    checkTermination();
    Log(2) << "Execute command " << cmd << std::endl;

    ScopedFd readEnd(-1), writeEnd(-1);
    outputPipe(readEnd, writeEnd);

    const std::string line(cmd);
    ChildCommand child(line, writeEnd.fd, writeEnd.fd, policy);
    ::close(writeEnd.release());
    if (shellStatus) child.nameTheShell();

    // Each piece is one log statement, so it is never interleaved with another thread's line.
    const int readError = child.readToEnd(readEnd.fd, [&](const char* piece, size_t n) {
        Log(echo ? 0 : 2).writeRaw(piece, static_cast<int>(n));
        if (output) {
            output->append(piece, n);
            if (output->size() > maxKeptOutput) output->erase(0, output->size() - maxKeptOutput);
        }
    });
    if (readError != 0) throw failure("err_exec_pipenoread", readError);
    ::close(readEnd.release());
    Log(3) << "executeCommand: arrive SIGCHLD, " << child.pid() << std::endl;

    child.raiseIfStopped();
    if (shellStatus) *shellStatus = child.shellStatus();
    return child.status();
}

// The middle process that ran a command was ended by a signal (`status`): the run ends as stopped
// where the signal was its stop, else with "err_exec_signal".
[[noreturn]] void runnerSignalled(int status) {
    checkTermination();
    const std::string& text = Messages::getMessage("err_exec_signal");
    Log(1) << text << " (" << WTERMSIG(status) << ")" << std::endl;
    throw error(4, 2, 0, 2) << text;
}

}  // namespace

int executeCommandWaitStatus(const char* cmd, bool echo) {
    int status = 0;
    runToEnd(cmd, echo, commandStopPolicy(), nullptr, &status);
    // A signal the command took for a stop of this run's ends the run as stopped.
    if (WIFSIGNALED(status)) checkTermination();
    return status;
}

int executeShellLine(const char* cmd, bool echo) {
    int status = 0;
    const int runner = runToEnd(cmd, echo, commandStopPolicy(), nullptr, &status);
    if (WIFSIGNALED(runner)) runnerSignalled(runner);
    if (WIFSIGNALED(status)) checkTermination();
    return status;
}

int executeCommand(const char* cmd, bool echo, bool check, const StopPolicy& policy, std::string* output) {
    const int status = runToEnd(cmd, echo, policy, output, nullptr);
    const std::string line(cmd);
    if (WIFSIGNALED(status)) runnerSignalled(status);
    const int code = WEXITSTATUS(status);
    if (!check || code == 0) return code;
    if (code == 127)
        throw error(4, 1, 0, 3) << boost::format(Messages::getMessage("err_exec_cmd_not_found")) %
                                       getCommandName(line);
    throw error(0, 0, 0, 0) << boost::format("Command %s exited with non-zero status (%s).") %
                                   getCommandName(line) % code;
}

int captureCommand(const std::string& cmd, std::string& out, std::string& err, const std::string& slowLine) {
    checkTermination();
    Log(2) << "Execute command " << cmd << std::endl;
    out.clear();
    err.clear();
    ScopedFd readEnd(-1), writeEnd(-1);
    outputPipe(readEnd, writeEnd);
    // The error output goes into a file of its own, read once the command has ended: a second
    // pipe could fill up while the first one is read.
    FILE* errors = std::tmpfile();
    if (!errors) throw failure("err_exec_pipefail", errno);
    const std::unique_ptr<FILE, int (*)(FILE*)> errorFile(errors, &std::fclose);

    int status = 0;
    {
        ChildCommand child(cmd, writeEnd.fd, ::fileno(errors), commandStopPolicy());
        ::close(writeEnd.release());
        const auto started = std::chrono::steady_clock::now();
        bool said = slowLine.empty();
        const int readError = child.readToEnd(
            readEnd.fd, [&](const char* piece, size_t n) { out.append(piece, n); },
            [&] {
                if (said || std::chrono::steady_clock::now() - started < std::chrono::milliseconds(captureSlowMs)) return;
                Log(0) << slowLine << std::endl;
                said = true;
            });
        if (readError != 0) throw failure("err_exec_pipenoread", readError);
        child.raiseIfStopped();
        status = child.shellStatus();
    }
    char chunk[4096];
    std::rewind(errors);
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, errors)) > 0;) err.append(chunk, n);
    if (!err.empty()) Log(2).writeRaw(err.data(), static_cast<int>(err.size()));
    return status;
}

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
