#include "SystemCmd.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <ostream>

#include "Log.h"
#include "Messages.h"
#include "TerminationState.h"
#include "error.h"
#include "exec_cmd.h"

void SystemCmd::StderrLogger::operator()() const {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            // A chunk that cannot be logged is dropped; the thread must go on reading, or the
            // command would block on its error output and never end.
            try {
                Log(0).writeRaw(buf, static_cast<int>(n));
            } catch (...) {
            }
            if (kept) {
                try {
                    kept->append(buf, static_cast<size_t>(n));
                    if (kept->size() > keptBytes) kept->erase(0, kept->size() - keptBytes);
                } catch (...) {
                }
            }
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return;
    }
}

SystemCmd::SystemCmd(const std::string& cmd, open_mode_t mode, bool check)
    : SystemCmd(cmd, mode, check, commandStopPolicy()) {}

SystemCmd::SystemCmd(const std::string& cmd, open_mode_t, bool check, const StopPolicy& policy)
    : fp(nullptr), command(cmd), checkExit(check), uncaught(std::uncaught_exceptions()) {
    start(policy, nullptr);
}

SystemCmd::SystemCmd(const std::string& cmd, open_mode_t, bool check, std::string* errorOutput)
    : fp(nullptr), command(cmd), checkExit(check), uncaught(std::uncaught_exceptions()) {
    start(commandStopPolicy(), errorOutput);
}

void SystemCmd::start(const StopPolicy& policy, std::string* errorOutput) {
    const std::string& cmd = command;
    checkTermination();
    Log(2) << "vantrell: read output of " << cmd << std::endl;

    try {
        errLogger.reset(new StderrLogger(errPipe.out(), errorOutput));
        errThread.reset(new std::thread(*errLogger));
        try {
            child.reset(new ChildCommand(cmd, outPipe.in(), errPipe.in(), policy));
        } catch (const error&) {
            throw error(4, 2, 1, 1) << Messages::getMessage("err_exec_forkfail");
        }
        // Only the command writes now: end of file comes when it (and what it started) is done.
        outPipe.closeIn();
        errPipe.closeIn();
        fp = child->openStream(outPipe.out());
        if (!fp) throw error(4, 2, 1, 1) << "SystemCmd: Can't create FILE from FD: " << std::strerror(errno);
        outPipe.releaseOut();
    } catch (...) {
        // A command already started is stopped and waited for as the object goes.
        child.reset();
        // The logger sees the end of its pipe once every write end is gone.
        try {
            errPipe.closeIn();
        } catch (...) {
        }
        if (errThread) errThread->join();
        throw;
    }
}

int SystemCmd::wait() {
    child->wait();
    child->raiseIfStopped();
    const int status = child->shellStatus();
    return WIFSIGNALED(status) ? 127 : WEXITSTATUS(status);
}

SystemCmd::~SystemCmd() noexcept(false) {
    Log(3) << "SystemCmd::~SystemCmd() entry " << std::endl;
    if (fp) {
        std::fclose(fp);
        fp = nullptr;
    }
    child->wait();
    const int shell = child->shellStatus();
    const int status = WIFSIGNALED(shell) ? 127 : WEXITSTATUS(shell);
    if (errThread) errThread->join();
    // A stopped command's output may be cut short: the run ends as stopped.
    if (std::uncaught_exceptions() <= uncaught) child->raiseIfStopped();

    if (checkExit && status != 0) {
        const std::string text = "vantrell: Error in execution of " + getCommandName(command);
        // The pipes close as the members go, also while this error leaves.
        if (std::uncaught_exceptions() <= uncaught) throw error(4, 2, 2, 2) << text;
        Log(1) << text << std::endl;
    }
    Log(3) << "SystemCmd::~SystemCmd() out " << std::endl;
}
