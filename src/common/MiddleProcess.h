#ifndef VN_COMMON_MIDDLEPROCESS_H
#define VN_COMMON_MIDDLEPROCESS_H

class ChildFailureLine;

// The process between the installer and one command (ChildCommand.h). It starts the command's
// shell (or a body of the installer's own), reaps whatever the command starts (it is a child
// subreaper), tells the installer the shell's pid, when it begins waiting for what works below
// the ended command, and at the end its wait status on the channel, and hears of a stop there. It ends with the shell's exit status (1 when the shell
// died of a signal; a body's signal ends it by the same signal), but never while something of
// the command still works that a later run must not meet, as the verdict on host work judges
// what works below it (HostWorkVerdict.h): however the shell ended, a maintainer script that a
// killed package tool left (not a job a script left in the background, a fork the kernel marks
// as never exec'd, nor the script of a package in place: that holds nothing); a shell that a
// signal ended without a stop (a kill from outside) is a command cut short, not ended, and it
// waits as long as a process of its own process group or a package tool still works below it; and after a stop, once the installer
// has gone, as long as a package tool it started works. Without a stop that wait is bounded by
// what is left of the run's bound (waitBoundMs).
//
// It runs as a small program of its own (src/common/programs), started without a copy of the
// installer, or, for a body, in a fork of the installer: everything it does is
// async-signal-safe.
struct MiddleProcess {
    // Its end of the channel to the installer.
    static constexpr int channelFd = 3;
    // Where it keeps the command lock it is given (CommandLock.h), for as long as it lives.
    static constexpr int lockFd = 4;
    // Where it is given the directory of the commands' notes (CommandLock.h), in which it notes
    // itself and its shell for as long as it lives.
    static constexpr int notesFd = 5;
    // What it names itself: not the installer's name, so that a kill of the installer by its
    // name (pkill, killall) leaves the commands and what holds later runs back.
    static constexpr const char* programName = "vn-command";
    // What the installer says on the channel.
    static constexpr char stopMessage = 's';     // wait for everything the command started
    static constexpr char releaseMessage = 'r';  // the command is over once its shell is: leave the rest

    // What it waited for below the ended command: how long, whether it ended the wait past its
    // bound, and what worked (HostWorkVerdict.h), as the verdict named it.
    struct WaitReport {
        int waitedMs = 0;
        int gaveUp = 0;
        int kind = 0;  // HostWork::Kind
        int tool = 0;  // MaintainerScript::Tool of a left script
        int start = 0; // ProcessStart of a left script's process, as far as it was told
        int pid = 0;
        // When that process started (ProcStat), for telling whether it still runs once the wait
        // ends: only a left script may run on once it no longer counts (0 for anything else).
        unsigned long long started = 0;
        char name[16] = {};
        char script[16] = {};
        char action[32] = {};
        char package[128] = {};
    };
    // What it tells the installer after the shell's pid, each word sent whole: that it begins
    // waiting for what works below the ended command (again where something else works then),
    // and last the shell's wait status with the report of that wait, where it waited.
    struct Word {
        enum Kind : int { waitBegins = 1, last = 2 };
        int kind = 0;
        int status = 0;
        int waited = 0;
        WaitReport report;
    };

    // "sh", "-c", the command line, nullptr; unused with a body.
    char* const* shellArguments = nullptr;
    // A body of the installer's own, run in a child in place of the shell; its result is the
    // exit status.
    int (*body)(const void* argument) = nullptr;
    const void* bodyArgument = nullptr;
    // The last words of a shell that cannot be started, and of a standard input that cannot be
    // opened.
    const ChildFailureLine* execFailure = nullptr;
    const ChildFailureLine* nullFailure = nullptr;
    // The kernel names of the package tools' programs, separated by commas. When the installer
    // has gone after a stop, nobody tends the command any more: it is over once its shell has
    // ended and no process of these programs is left below, and what else it left running (a
    // service a script started) goes on without it.
    const char* tools = "";
    // The directories of the package tools' maintainer scripts, each ending in '/', separated by
    // commas (StopPolicy::scriptDirectories).
    const char* scripts = "";
    // It was given the command lock on lockFd: it keeps it, and neither the shell nor what
    // the shell starts inherits it (a body, a fork of this process, shares it).
    bool holdsLock = false;
    // It was given the notes' directory on notesFd: once its shell (or body) runs, it notes
    // there its own pid and start and those of its shell, which a later run asks after should
    // this process be killed alone, and takes the note back when it ends. Neither the shell
    // nor a body keeps the directory open.
    bool takesNotes = false;
    // Whether the kernel shows which processes are forks that never exec'd (ProcStat::
    // forkFlagShown(), as the installer confirmed it): without it, every process below counts
    // as exec'd, and a script's own job may hold the command until its package is done.
    bool forkFlagShown = false;
    // How long it waits at most, once the shell has ended without a stop, for what still works
    // below it: what is left of the run's one bound (BoundedWait.h). Past it, it ends all the
    // same, which releases the lock, and tells the installer what it waited for.
    int waitBoundMs = 120000;

    // Expects the command's output on descriptors 1 and 2, the channel on channelFd and, where
    // it has them, the lock on lockFd and the notes' directory on notesFd; reads /dev/null as
    // standard input. Never returns.
    [[noreturn]] void run() const;
};

#endif
