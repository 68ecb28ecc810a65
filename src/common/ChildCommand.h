#ifndef VN_COMMON_CHILDCOMMAND_H
#define VN_COMMON_CHILDCOMMAND_H

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HostWorkVerdict.h"
#include "MiddleProcess.h"

// How a stop reaches the processes of a command, by the kernel name of the program each runs.
// The caller knows what it runs; the host's package tools are described where they are used.
struct StopPolicy {
    // The front ends: the signal each of these programs takes as "stop", after which it ends its
    // current step itself. A front end gets its signal, and so does a front end that it runs
    // itself (the tool that a wrapper starts: a program of a name of its own), but nothing else
    // below it: not its own forks that have not started their program yet (the process that
    // becomes dpkg under apt-get, rpm under zypper, a scriptlet under dnf: it still has the front
    // end's name and file), nor the writers it runs, nor their scripts. Any other program takes
    // SIGTERM, unless it stands below a front end or a writer.
    std::map<std::string, int> signals;
    // Programs that write the package database. Neither they nor anything below them (their
    // scripts) is killed; the stop waits as long as they work and says so. A writer that
    // `signals` names runs its transaction in its own process (yum, zypper) and gets its signal
    // as a front end; any other writer (dpkg, rpm) and what it runs gets no signal at all.
    std::set<std::string> databaseWriters;
    // Where the writers keep the scripts they run on a package's behalf (each ending in '/'): a
    // process that runs one of them with its action (ProcessTable::runsScriptOf) works on the
    // package database for as long as it runs, whoever is left above it.
    std::vector<std::string> scriptDirectories;
    // A package tool's own command: once no process of the programs above is left, the stopped
    // command is over, and what its scripts left running (a service they started) is left, as
    // after a normal run. What had already left the command when the stop came (such a
    // service) is not signalled either. Other commands are over only when nothing they started
    // is left.
    bool endsWithItsTools = false;
    // How long what is left after the package tools may take to end before it is killed; -1:
    // commandStopGrace() (30 s).
    int boundMs = -1;

    int signalFor(const std::string& name) const;
    bool writesDatabase(const std::string& name) const { return databaseWriters.count(name) != 0; }
    bool isFrontEnd(const std::string& name) const { return signals.count(name) != 0; }
    bool isTool(const std::string& name) const { return isFrontEnd(name) || writesDatabase(name); }
    int bound() const;
};

// The policy of every command whose caller names none. What the program knows of the host's
// package tools is handed in once at its start; before that (and in tests of this folder) no
// program is known.
StopPolicy commandStopPolicy();
void setCommandStopPolicy(const StopPolicy& policy);

// How long a stopped command may take to end once no package tool works for it, and how often
// the wait for a package tool is said, unless its policy says otherwise.
constexpr int commandStopGraceMs = 30000;

// The bound that stopped commands keep now.
int commandStopGrace();

// Tests shorten the bound; nothing else changes it.
void setCommandStopGraceForTest(int ms);

// The word of a command line that names the program it runs, for messages: words are split at
// blanks, and "env", "sh" and assignments (words with '=') are skipped. When every word is
// skipped, the whole line.
std::string getCommandName(const std::string& cmdline);

// A command line as a message shows it on one line: each run of blanks, tabs and other control
// characters one blank, a run that holds a line end (a line feed or a carriage return) the mark
// shortCommandLineEnd between blanks, nothing of them at either end, and at most `columns`
// characters, a longer line cut at a character's boundary and ended with "…". The log keeps the
// whole line.
constexpr size_t shortCommandLineColumns = 80;
constexpr const char* shortCommandLineEnd = "\xe2\x86\xb5";  // "↵"
std::string shortenedCommandLine(const std::string& line, size_t columns = shortCommandLineColumns);

// The name of signal `signal` as kill(1) and the kernel's headers name it ("SIGSEGV",
// "SIGRTMIN+2"); empty for a number that names no signal.
std::string signalName(int signal);

// A maintainer script that outlived its package tool, as a wait names it: what it is, that its
// tool has ended, and, where the kernel did not tell whether its process `pid` was exec'd
// (`start` unknown), that it may as well be a job the script started.
std::string leftScriptNamed(const MaintainerScript& script, ProcessStart start, pid_t pid);

// One command below a process of ours: the middle process (MiddleProcess.h), which starts the
// command in a process group of its own, waits for it and ends with its exit status (1 when it
// died of a signal). It is a child subreaper, so whatever the command starts stays below it,
// also what leaves its parent. For a command line it is a small program of its own, started
// without a copy of this process: a command costs the same whatever this process holds.
//
// A stop reaches the middle process only through a socket of its own, never by a signal that
// the command could send too: a command that signals its own process group asked for nothing.
// Told of a stop, it waits until nothing of the command is left (or until it is released);
// the processes get their signal from the policy, and tend() watches them: the package tool it
// waits for is named at level 0, and what outlives the bound is killed.
//
// Every wait for a command goes through the one loop here (readToEnd, the stream's reads,
// wait): it takes the run's stop request (TerminationState.h), and the stop of a refresh at
// the end of a run (SkippableRefresh.h), tells the command and tends it until it is over. A
// command that a stop must not cut midway (StopWaitsForCommand.h) is let end instead.
class ChildCommand {
public:
    // "/bin/sh -c <line>", its standard input /dev/null, its standard output `out` and error
    // output `err` (-1: this process's own). Raises (4,1,0,2) "err_exec_pipefail" or
    // "err_exec_forkfail" when it cannot start; nothing is left running then.
    ChildCommand(const std::string& line, int out, int err, const StopPolicy& policy);
    // The same with `body` run in a child of the middle process in place of the shell: work of
    // this program's own that must run in a process of its own. The middle process is then a
    // fork of this process. `name` stands for the command in messages. A body ended by a
    // signal ends the middle process by the same signal.
    ChildCommand(const std::function<int()>& body, const std::string& name, int out, int err,
                 const StopPolicy& policy);
    // A command still running is stopped and waited for, with the bound.
    ~ChildCommand();
    ChildCommand(const ChildCommand&) = delete;
    ChildCommand& operator=(const ChildCommand&) = delete;

    // The middle process, leader of the command's process group.
    pid_t pid() const { return middle; }

    // Reads `output`, a non-blocking read end that only the command writes, until the middle
    // process has ended and the pipe holds nothing more; each piece (at most 4096 bytes) goes
    // to `take` as it comes. What the command left running is not waited for. Gives 0, or the
    // error number of a failed read (the command is left to the destructor then). `waiting`,
    // where given, is called at each wake-up while the command has not ended.
    int readToEnd(int output, const std::function<void(const char*, size_t)>& take,
                  const std::function<void()>& waiting = nullptr);

    // A stream over `output` (as readToEnd), for a caller that reads the command's output
    // itself: its reads wait in the loop. Its end is the pipe's end, or the middle process's
    // end once the command was stopped. The stream owns `output`; close it before the object
    // goes. Null when no stream can be made (errno is set).
    FILE* openStream(int output);

    // Reaps the middle process if it has ended; true once it has.
    bool ended();
    // Waits until the middle process has ended, in the loop, and gives its wait status.
    int wait();
    // The wait status of the ended middle process.
    int status() const { return waitStatus; }
    // The wait status of the ended command's shell (or body), which may have died of a signal
    // where the middle process ended with 1; where the middle process was ended by a signal
    // itself before it could tell (the command ended its own process group), that one.
    int shellStatus();

    // The lines about what still works below the ended command name the shell that ran the
    // line, with the line shortened, not the line's first word: for a line of several commands
    // (a set-up's action), whose first program ended long before its shell did.
    void nameTheShell() { shellNamed = true; }

    // Tells the command to stop, once: the middle process waits for all of it, each process
    // gets its signal. A command that has already ended counts as stopped too.
    void stop();
    bool stopped() const { return stopSent; }
    // After a stop: ends the run as stopped (the checkpoint raises "user_canceled"; the refresh
    // whose stop this was raises it as well). Does nothing without a stop.
    void raiseIfStopped() const;

private:
    void start(const std::string& line, const std::function<int()>* body, int out, int err);
    bool spawnMiddle(const std::string& line, int out, int err, int channel);
    void forkMiddle(const std::string& line, const std::function<int()>* body, int out, int err, int channel);
    // One wait of the loop: for `output` to be readable (-1: none), the middle process's end or
    // the next look at a stopped command, whichever comes first; a stop request is taken before.
    void waitOnce(int output);
    // After stop(): looks at the command's processes when a look is due. Gives the
    // milliseconds until the next one.
    int tend();
    pid_t shellPid();
    // What the middle process has told so far and not been heard, without waiting: the shell's
    // pid, that it begins waiting for what works below the ended command (said here as it
    // comes), its last word.
    void hearWords();
    // Once the middle process is reaped: what it told last, the shell's status and the report
    // of its wait for what worked below the ended command (said here: its end, or that it ended
    // past the bound).
    void hearLastWords();
    // The command's process as a wait names it: its program and pid ("sh (pid 12)").
    std::string processName();
    // A line about `what`, which still works below the ended command, that names the command
    // with `commandKey` ("%s" what, "%s" the program) or, after nameTheShell(), with `shellKey`
    // ("%s" what, "%s" the shell, "%s" its line).
    std::string belowEnded(const char* commandKey, const char* shellKey, const std::string& what);
    // What the middle process waited for below the ended command, as its report names it.
    std::string waitedFor(const MiddleProcess::WaitReport& report);
    void tell(char what);
    static ssize_t readStream(void* cookie, char* buffer, size_t size);
    static int closeStream(void* cookie);

    StopPolicy policy;
    std::string name;
    std::string tools;  // the policy's programs, for the middle process
    std::string scripts;  // the policy's script directories, for the middle process
    pid_t middle = -1;
    pid_t shell = 0;
    int channel = -1;
    int pidFd = -1;
    int streamFd = -1;
    // What the stream's pipe held when the stopped command had ended, not read yet; -1 before.
    int streamLeft = -1;
    int waitStatus = 0;
    bool reaped = false;
    bool stopSent = false;
    bool refreshCut = false;
    bool released = false;
    bool told = false;
    bool killed = false;
    bool shellReported = false;
    bool shellNamed = false;
    int shellWaitStatus = 0;
    // The shell's status as the middle process told it, where it did.
    bool statusHeard = false;
    int heardStatus = 0;
    // The middle process ended its wait for what worked below the command past the bound:
    // the output ends with the command too (what works below may keep the pipe open).
    bool waitGaveUp = false;
    // The middle process's words after the shell's pid: whether it said it waits, its last word
    // once heard, and whether the channel has nothing more to tell.
    bool waitSaid = false;
    bool lastHeard = false;
    bool channelOver = false;
    MiddleProcess::Word lastWord;
    std::chrono::steady_clock::time_point nextLook, workSeen, toldAt;
};

#endif
