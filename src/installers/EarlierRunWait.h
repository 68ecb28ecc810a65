#ifndef VN_INSTALLERS_EARLIERRUNWAIT_H
#define VN_INSTALLERS_EARLIERRUNWAIT_H

#include <chrono>
#include <string>

#include "../common/error.h"

// Before an install run reads what is installed or settles what earlier runs owe, nothing that
// an earlier run started may still work on the host. A run killed while its package tool
// worked (in its download, in a maintainer script) leaves the tool working on its own, and one
// killed while a set-up's command ran leaves that command running: what the package database
// says meanwhile is not what it will say, and a set-up run now would run beside the one still
// running. So the run waits for every command of another run, however that run ended: each
// holds the commands' lock (CommandLock.h) from before it starts until it has ended, and notes
// itself beside it should the process that holds the lock be killed alone; below it work the
// package tool and dpkg or rpm. What outlives a run by design holds nothing: a service that a
// package or a set-up starts, the status service. A package tool that no run of ours started
// is waited for where a package command would meet it (waitForDpkgLock). Listings never wait.
class EarlierRunWait {
public:
    // From now on the commands of this process hold the lock that later runs wait on, the file
    // "commands.lock" in the directory of the record of owed set-ups, and note themselves in its
    // "commands" directory; the directory must be of this user's own that no one else can write
    // (made so where it is missing). Where it is not such, the commands hold nothing and the log
    // says why.
    static void holdCommandsLock();
    // What works now, as "program (pid N)": a command of another run (its package tool, the
    // package database's writer, or the program its shell runs), or "a process that could not be
    // named" that holds the lock; empty when nothing does. A look reads only the few processes
    // that hold the lock or that its notes name, and the processes below them.
    static std::string stillWorking();
    // Waits until nothing works, saying once at level 0 for each process what it waits for. A
    // stop request ends the wait as a stop; past the bound it raises (4,1,1,2)
    // "err_earlier_run_still_working" naming the process. Either way nothing is changed.
    static void waitUntilNothingWorks();

    // How long the wait lasts at most: as long as the wait for dpkg's lock. The environment
    // variable VN_EARLIER_RUN_WAIT_MS may shorten it for the tests of a whole program.
    static int boundMs();
    // Tests shorten the bound; nothing else changes it.
    static void setBoundForTest(int ms);

    // A wait taken one look at a time, for a run that answers meanwhile (web mode): true while
    // a command of another run works, said once at level 0 when the wait begins.
    bool look();
    // Past the bound since the wait began.
    bool pastBound() const;
    // Past the bound: raises as waitUntilNothingWorks() does.
    void raiseIfPastBound() const;
    // The bound's error of a run that stays and looks again at each request (web mode): the
    // process, that nothing was changed and that loading the page again looks again (4,1,1,2)
    // "err_earlier_run_still_working_web".
    error pastBoundForPages() const;
    // What the last look found working; empty when nothing.
    const std::string& working() const { return found; }

private:
    std::string found;
    std::chrono::steady_clock::time_point since;
};

#endif
