#include "PopenCommand.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <ostream>

#include "ChildCommand.h"
#include "Log.h"
#include "Pipe.h"
#include "TerminationState.h"
#include "error.h"

PopenCommand::PopenCommand(const std::string& cmd, bool ignore)
    : command(cmd), fp(nullptr), ignoreExit(ignore), uncaught(std::uncaught_exceptions()) {
    checkTermination();
    Log(2) << "vantrell: read output of " << cmd << " with popen" << std::endl;
    errno = 0;
    try {
        Pipe output;
        // The error output stays this process's own, as with popen.
        child.reset(new ChildCommand(cmd, output.in(), -1, commandStopPolicy()));
        output.closeIn();
        // Its reads take a stop while the caller waits for the output.
        fp = child->openStream(output.out());
        if (!fp) throw error(4, 2, 2, 2) << std::strerror(errno);
        output.releaseOut();
    } catch (const error&) {
        const int e = errno;
        Log(2) << "popen error: " << std::strerror(e) << std::endl;
        child.reset();
        throw error(4, 2, 2, 2) << "vantrell: Can't execute " << getCommandName(cmd);
    }
}

PopenCommand::~PopenCommand() noexcept(false) {
    // A command that merely exits non-zero leaves no error number behind; clear the stale one.
    errno = 0;
    std::fclose(fp);
    const int r = child->wait();
    const bool raising = std::uncaught_exceptions() <= uncaught;
    // A stopped command's output may be cut short: the run ends as stopped.
    if (raising) child->raiseIfStopped();
    if (r == 0) {
        Log(2) << "vantrell: pclose OK" << std::endl;
        return;
    }
    int e = errno;
    const std::string name = getCommandName(command);
    Log(2) << "pclose error: " << std::strerror(e) << std::endl;
    Log(2) << "Execution of '" << name << "' failed - exit code not zero" << std::endl;
    if (ignoreExit) return;
    const std::string text = "vantrell: Error in execution of " + name;
    if (!raising) {
        Log(1) << text << std::endl;
        return;
    }
    throw error(4, 2, 2, 2) << text;
}
