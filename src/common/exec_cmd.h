#ifndef VN_COMMON_EXEC_CMD_H
#define VN_COMMON_EXEC_CMD_H

#include <string>
#include <vector>

#include "ChildCommand.h"

// Shell commands. Every command line runs as "/bin/sh -c <line>"; an exit status of 127 means
// that the shell did not run or did not find the command. Callers build the lines with
// shellQuote() (ShellQuote.h) for every value they put in.

// Runs `cmd`, copying everything it writes (standard output and error together) into the log
// while it runs: level 0 with `echo`, else level 2. Returns the exit status without `check`;
// with `check` every status but 0 raises. A command whose process is ended by a signal raises
// either way: "user_canceled" after a termination request, else "err_exec_signal".
//
// A termination request stops the command as `policy` says (ChildCommand.h); without one, as
// commandStopPolicy() says: every process the command started is told to stop, in whatever
// process group or session, except package database writers and what they run, which end their
// step (a front end that writes the database in its own process gets the signal its policy
// names, and ends its step, but what it runs gets none). The call then drains the output and waits until the command is over, saying at level
// 0, every bound's time, which package tool it waits for. What is still there the bound after
// the stop (or after the last package tool ended) gets SIGKILL. Then it raises
// "user_canceled", also when the command ended well. Under a SkippableRefresh a repeated
// request stops the command the same way. Under a StopWaitsForCommand the first request lets
// the command end and the call returns as it would have, the request left to the caller's next
// checkpoint; a repeated one stops it. A signal that the command sends its own process
// group is no stop. The command reads /dev/null as its standard input. Several threads may run
// commands at once. With `output`, what the command wrote is also appended there as it came (its
// last megabyte, should it write more).
int executeCommand(const char* cmd, bool echo, bool check, std::string* output = nullptr);
int executeCommand(const char* cmd, bool echo, bool check, const StopPolicy& policy,
                   std::string* output = nullptr);

// executeCommand(cmd, echo, false) for a caller that tells how the command ended: its wait
// status, also when a signal ended it (a stop of the run raises "user_canceled" all the same).
// What works on below the ended command is said to work below its shell, which ran `cmd`.
int executeCommandWaitStatus(const char* cmd, bool echo);

// executeCommandWaitStatus() for a caller that keeps executeCommand()'s errors: where the process
// that ran the line, not the line's shell, was ended by a signal (the line killed its runner or
// its own process group), "err_exec_signal" is raised as executeCommand() raises it.
int executeShellLine(const char* cmd, bool echo);

// `cmd` run to its end for what it answers: its standard output into `out` and its error output
// into `err` apart, each whole, and the shell's wait status (a signal that ended it included).
// Nothing goes to the log but the command line and its error output (level 2). A stop of the
// run stops it as every command is stopped and raises "user_canceled"; (4,1,0,2) when it cannot
// start. `slowLine`, where given, is said at level 0 once the command has not ended within
// captureSlowMs: a run that waits for an answer says what it waits for.
int captureCommand(const std::string& cmd, std::string& out, std::string& err,
                   const std::string& slowLine = std::string());
constexpr int captureSlowMs = 3000;

// Starts `cmd` with standard output and error on /dev/null and returns at once; the child is
// never waited for.
void launchCommand(const std::string& cmd);

// The output lines of `cmd` + " " + `args` (`cmd` alone when `args` is empty), each trimmed,
// empty lines kept; a line longer than 4095 bytes comes as several elements. A non-zero exit
// status raises (4,2,2,2) after the whole output was read. `args` is joined as given: quote it.
// A termination request while it runs stops the command as every command is stopped and
// raises "user_canceled".
std::vector<std::string> getCommandOutput(const std::string& cmd, const std::string& args);

// The first line of getCommandOutput(); no output at all raises "err_empty_output".
std::string getCommandOutputLine(const std::string& cmd, const std::string& args);

#endif
