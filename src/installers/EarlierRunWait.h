#ifndef VN_INSTALLERS_EARLIERRUNWAIT_H
#define VN_INSTALLERS_EARLIERRUNWAIT_H

#include <chrono>
#include <string>

#include "../common/error.h"
#include "OwedSetUpVerdict.h"

// Before an install run reads what is installed or settles what earlier runs owe, nothing that
// an earlier run started may still work on the host. A run killed while its package tool
// worked (in its download, in a maintainer script) leaves the tool working on its own, and one
// killed while a set-up's command ran leaves that command running: what the package database
// says meanwhile is not what it will say, and a set-up run now would run beside the one still
// running. So the run waits for every command of another run, however that run ended: each
// holds the commands' lock (CommandLock.h) from before it starts until it has ended, and notes
// itself beside it should the process that holds the lock be killed alone; below it work the
// package tool and dpkg or rpm. Two kinds of work are known without any note, by their command
// lines: a maintainer script whose package tool is gone (a kill of dpkg), and the command of a
// set-up that the record names (its middle process killed where notes cannot be written).
// What outlives a run by design holds nothing: a service that a package or a set-up starts,
// the status service.
//
// Independent of our notes, nothing is judged while another process holds a package tool's own
// lock (dpkg's front-end lock or its own, rpm's transaction lock, zypper's) or a front end of
// the package tools that is not this run's is at work (dnf holds no lock across its download):
// the run waits as long, and past the bound goes on with nothing judged (EarlierRuns::
// stillWorking); its package step then meets the lock within the same bound. Listings never
// wait.
class EarlierRunWait {
public:
    // From now on the commands of this process hold the lock that later runs wait on, the file
    // "commands.lock" in the directory of the record of owed set-ups, and note themselves in its
    // "commands" directory; the directory must be of this user's own that no one else can write
    // (made so where it is missing). Where the commands cannot note themselves (a directory that
    // is not such, a link, a full file system), the run says so at level 0, with why and the
    // way on, and every verdict of the run knows it (told()).
    static void holdCommandsLock();
    // What works now, as "program (pid N)": a command of another run (its package tool, the
    // package database's writer, "the set-up of <release> (pid N)", or the program its shell
    // runs), "a process that could not be named" that holds the lock, or a package tool at work
    // on the package database; empty when nothing does. One pass over /proc a look.
    static std::string stillWorking();
    // Waits until nothing works, saying once at level 0 for each process what it waits for. A
    // stop request ends the wait as a stop. Past the bound, for a command of another run, it
    // raises (4,1,1,2) "err_earlier_run_still_working" naming the process, nothing changed; for
    // a package tool's lock, it returns, and told() says that nothing can be judged.
    static void waitUntilNothingWorks();

    // What the look at earlier runs could tell, for the verdicts on owed set-ups: `why` names
    // what still works (stillWorking) or why commands cannot note themselves (unnoted). Where
    // something still worked, it is looked at again first. A process that never waited (a
    // listing) tells `ended`.
    struct Told {
        EarlierRuns earlier = EarlierRuns::ended;
        std::string why;
    };
    static Told told();

    // How long the wait lasts at most: as long as the wait for dpkg's lock. The environment
    // variable VN_EARLIER_RUN_WAIT_MS may shorten it for the tests of a whole program.
    static int boundMs();
    // Tests shorten the bound; nothing else changes it.
    static void setBoundForTest(int ms);
    // Tests of a whole process's verdicts set what the look told; nothing else does.
    static void setToldForTest(const Told& told);

    // A wait taken one look at a time, for a run that answers meanwhile (web mode): true while
    // a command of another run works, or a package tool's lock is held within the bound; said
    // once at level 0 when the wait begins.
    bool look();
    // Past the bound since the wait began, for a command of another run.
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
    // What was found is a package tool at work, not a command of another run.
    bool packageTool = false;
    std::chrono::steady_clock::time_point since;
};

#endif
