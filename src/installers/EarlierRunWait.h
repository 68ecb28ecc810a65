#ifndef VN_INSTALLERS_EARLIERRUNWAIT_H
#define VN_INSTALLERS_EARLIERRUNWAIT_H

#include <chrono>
#include <string>
#include <vector>

#include "../common/BoundedWait.h"
#include "../common/HostWorkVerdict.h"
#include "../common/RunChanges.h"
#include "../common/error.h"
#include "HostSnapshot.h"
#include "OwedSetUpVerdict.h"

// Before an install run reads what is installed or settles what earlier runs owe, nothing that
// an earlier run started may still work on the host. A run killed while its package tool
// worked (in its download, in a maintainer script) leaves the tool working on its own, and one
// killed while a set-up's command ran leaves that command running: what the package database
// says meanwhile is not what it will say, and a set-up run now would run beside the one still
// running. So the run waits for every command of another run, however that run ended: each
// holds the commands' lock (CommandLock.h) from before it starts until it has ended, and notes
// itself beside it should the process that holds the lock be killed alone; below it work the
// package tool and dpkg or rpm. A maintainer script whose package tool was killed is waited for
// too, and so is a package tool at work that no run of ours started (an administrator's apt-get
// at its prompt): while it works, nothing can be judged, and the run's package step would meet
// its lock. What works is judged in one place (HostWorkVerdict.h) from a snapshot of the host
// (HostSnapshot.h): only what a package tool or a killed run of ours can leave counts, never a
// name or a command line that any process can show. What outlives a run by design holds
// nothing: a service that a package or a set-up starts, a package's own background job, the
// status service. Listings never wait.
//
// The wait is the run's one wait (BoundedWait.h): one bound for the run, counted from its first
// wait's start, whatever it finds on the way; past it the run changes nothing more and ends with
// an error of its own (4,2,1,2): what still works, what the run changed before (RunChanges; that
// nothing was, where nothing), and to let it end and run again. The wizards wait at their start
// for what earlier runs left working only: a package tool at work is waited for once the user
// has asked to install, and what an earlier run left undone (its interrupted package work, its
// set-up) is left to that wait.
class EarlierRunWait {
public:
    // From now on the commands of this process hold the lock that later runs wait on, the file
    // "commands.lock" in the directory of the record of owed set-ups, and note themselves in its
    // "commands" directory; the directory must be of this user's own that no one else can write
    // (made so where it is missing). Where the commands cannot note themselves (a directory that
    // is not such, a link, a full or read-only file system), the run says so once at level 0, in
    // one line with why and the way on, and every verdict of the run knows it (told()). Returns
    // that line, for the wizards to show as their other warnings; empty when they can.
    static std::string holdCommandsLock();
    // What works now, as a line names it: "apt-get (pid N, user root, not started by this
    // installer)", "preinst install of P (pid N, a maintainer script whose package tool has
    // ended)", a
    // command of another run ("dpkg (pid N)", "the set-up of <release> (pid N)"); empty when
    // nothing does.
    static std::string stillWorking();
    // Waits until nothing works, saying at level 0 what it waits for (again when another process
    // is what works).
    // A stop request ends the wait as a stop; past the bound it raises (4,2,1,2), naming what
    // the run changed before (RunChanges).
    static void waitUntilNothingWorks();
    // Before a package command (PackageGate.h says which wait guards which): waits as
    // waitUntilNothingWorks() does, for a maintainer script that a killed package tool left among
    // the rest too, so that no script ever runs beside itself; a holder of one of `locksFirst`
    // (the host family's lock files) comes first and is said as the lock names it ("apt-get (pid
    // N)"). Past the bound it raises (4,2,1,2) in the words of `form` (the package step's says
    // that no package was installed or changed), naming what the run changed before. True where
    // a look found something at work, which has ended since: it may have left the package
    // database half done (a tool killed meanwhile, its script waited for).
    static bool waitBeforePackageCommand(const std::vector<std::string>& locksFirst, RunChanges::Form form);
    // The wizards' start: waits as waitUntilNothingWorks() for what earlier runs left working;
    // a package tool at work is not waited for now: the line says so, and the completion of
    // interrupted work and the owed set-ups are left to the installation's wait
    // (leftToInstallation()). Returns that line; empty when nothing was left.
    static std::string waitForEarlierRuns();
    // The line that said the start left the completion of interrupted work and the owed set-ups
    // to the installation, which does them once its own wait has ended (empty: nothing was
    // left); taken back once done.
    static std::string leftToInstallation();
    static void doneLeftToInstallation();

    // What the look at earlier runs could tell, for the verdicts on owed set-ups: `why` names
    // what still works (stillWorking) or why commands cannot note themselves (unnoted). Where
    // something still worked, it is looked at again first. A process that never waited (a
    // listing) tells `ended`.
    struct Told {
        EarlierRuns earlier = EarlierRuns::ended;
        std::string why;
    };
    static Told told();

    // How long the run's waits last at most in all (BoundedWait::boundMs).
    static int boundMs();
    // Tests shorten the bound; nothing else changes it.
    static void setBoundForTest(int ms);
    // Tests of the one bound move the waits' clock on by `ms`; nothing else does.
    static void moveClockOnForTest(int ms);
    // Tests of a whole process's verdicts set what the look told; nothing else does.
    static void setToldForTest(const Told& told);
    // What the last look read of the processes, naming what it found included (HostSnapshot::
    // reads), for the tests of what a look reads.
    static HostSnapshot::Reads readsOfLastLook();

    // A wait at the start of a run that answers meanwhile (web mode), taken one look at a time:
    // true while what earlier runs left working works; a package tool at work is left to the
    // installation as waitForEarlierRuns() leaves it (said once at level 0). The wait's line
    // is said once at level 0 when what works changes.
    bool look();
    // Past the bound since the wait began.
    bool pastBound() const;
    // The line of the wait, for the pages.
    std::string waitingLine() const;
    // The bound's error of a run that stays and looks again at each request (web mode): what
    // works, what the run changed before (that nothing was, where nothing) and that loading the
    // page again looks again (4,2,1,2).
    error pastBoundForPages() const;
    // What the last look found working; empty when nothing.
    const std::string& working() const { return found; }

    // The kind of what works, as the verdict has it.
    using Kind = HostWork::Kind;

private:
    std::string found;
    Kind kind = Kind::nothing;
    // The process the wait last said it waits for.
    pid_t saidPid = 0;
    std::chrono::steady_clock::time_point since;
};

#endif
