#ifndef VN_COMMON_STOPWAITSFORCOMMAND_H
#define VN_COMMON_STOPWAITSFORCOMMAND_H

#include <functional>
#include <string>

#include "TerminationState.h"

// A command that a stop must not cut midway: one that a later run would otherwise do again
// from its start, twice over for what it did before the stop (a set-up's POST action). While
// an object lives, a stop asked while a command of its thread works lets that command end, as
// a package tool's current step is let end: the command's loop leaves the request to the next
// checkpoint of the caller, which ends the run once the command has ended, and says once at
// level 0 what the run waits for. A further request stops the command as any stop does: the
// one way to end a command that hangs. No command starts after the request (its checkpoint
// raises first), and other threads are not held.
class StopWaitsForCommand {
public:
    // `line` makes the level-0 line from the command's process, named as other waits name
    // processes ("sh (pid 12)").
    explicit StopWaitsForCommand(std::function<std::string(const std::string& process)> line);
    ~StopWaitsForCommand();
    StopWaitsForCommand(const StopWaitsForCommand&) = delete;
    StopWaitsForCommand& operator=(const StopWaitsForCommand&) = delete;

    // For the loop that waits for a command on this thread: true once the command must be
    // stopped now, the request then taken. With no object on this thread, whether the loop
    // takes a stop request (acceptTerminationRequest). `process` names the command's process.
    static bool stopDue(const std::function<std::string()>& process);

private:
    std::function<std::string(const std::string&)> line;
    RepeatedStop stops;
    StopWaitsForCommand* outer;
};

#endif
