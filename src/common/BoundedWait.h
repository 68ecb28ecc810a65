#ifndef VN_COMMON_BOUNDEDWAIT_H
#define VN_COMMON_BOUNDEDWAIT_H

#include <sys/types.h>

#include <functional>
#include <string>

// The one wait of a run for whatever works on the package database before the run touches it:
// at the run's start (an earlier run's command, a package tool at work, a script a killed tool
// left), before it refreshes the package lists (apt's lists lock), before it completes what a
// stopped run left half done and before its package step (dpkg's locks). Each place looks in its
// own way and ends in its own way past the bound; the wait itself, its decision, its lines and
// its bound are one.
//
// The bound is the run's, not each wait's: the time the run has waited, counted from its first
// wait's start and summed over its waits, reaches boundMs() and then the run waits no more. A run
// that waited its bound at its start does not wait it again before its package step; the time
// between waits, when nothing held the run back, is not waited time.
//
// A wait starts once its first look has found something at work: that look is looking, not
// waiting (on a busy host it may take long), and counts for nothing. So from its first look's
// start a wait lasts what is left of the bound and one look more. And the wait gives up at the
// first look that ends past the bound: the pause and the look in which the bound is reached count
// as waited time, and the run's waited time may pass the bound by them.
class BoundedWait {
public:
    // What a look found at work: `what` names it for the lines (empty: nothing works); `pid`
    // and `kind` (the look's own) tell one holder from the next however it is named meanwhile.
    struct Found {
        std::string what;
        pid_t pid = 0;
        int kind = 0;
        // When that process started (ProcStat): with the pid, it is the one process for good;
        // 0 where not known.
        unsigned long long started = 0;
        bool working() const { return !what.empty(); }
        bool same(const Found& o) const { return pid == o.pid && kind == o.kind; }
    };

    // What the wait does after a look.
    enum class Step { goOn, wait, giveUp };
    struct Look {
        bool working = false;    // something works on what the run needs
        bool saidBefore = false; // this wait has said what it waits for
        bool sameAsSaid = false; // what works is what it said it waits for
        long long waitedMs = 0;  // the run's waited time, this wait's included
        int boundMs = 0;
        // Nothing works now, but the process the wait said it waits for still runs: it is no
        // longer taken for work (the kernel told it is a job a script forked, its package was
        // set up meanwhile), not ended.
        bool saidStillRuns = false;
    };
    struct Decision {
        Step step = Step::goOn;
        bool sayWaiting = false; // say (again) what the wait waits for
        bool sayEnded = false;   // say that the wait has ended
        bool endedRunning = false; // ... and that what it waited for still runs
        bool operator==(const Decision& o) const {
            return step == o.step && sayWaiting == o.sayWaiting && sayEnded == o.sayEnded &&
                   endedRunning == o.endedRunning;
        }
    };
    // The decision of every wait after each look (the middle process of a command, a small
    // program of its own, takes it too: it allocates nothing and asks nothing).
    static Decision decide(const Look& look) {
        Decision d;
        if (!look.working) {
            d.step = Step::goOn;
            d.sayEnded = look.saidBefore;
            d.endedRunning = look.saidBefore && look.saidStillRuns;
            return d;
        }
        // Past the bound the wait ends at once, whatever works: a run that waited its bound
        // before says no new wait it will not wait.
        if (look.waitedMs >= look.boundMs) {
            d.step = Step::giveUp;
            return d;
        }
        d.step = Step::wait;
        d.sayWaiting = !look.saidBefore || !look.sameAsSaid;
        return d;
    }

    // Waits while `look` finds something at work, saying at level 0 the line `waiting` gives
    // for it (again when another process is what works) and, once nothing works after it said
    // so, that the wait has ended. Returns what still works past the run's bound (the caller
    // ends as fits its place), or nothing once nothing works. A stop request ends the wait as a
    // stop.
    static Found until(const std::function<Found()>& look, const std::function<std::string(const Found&)>& waiting);

    // How long a run waits at most in all: as long as the wait for dpkg's lock, two minutes. The
    // environment variable VN_EARLIER_RUN_WAIT_MS may shorten it for the tests of a whole
    // program.
    static int boundMs();
    static constexpr int longestBoundMs = 120000;
    // What is left of the run's bound: a wait that another process waits for the run (a
    // command's middle process, for what works below it) waits at most this long.
    static int leftMs();
    // Time another process waited for the run counts as the run's waited time.
    static void countWaited(long long ms);
    // A new run of a process that stays (the wizards' installation): its waits count anew.
    static void newRun();
    // Tests shorten the bound; nothing else changes it.
    static void setBoundForTest(int ms);
    // Tests of the one bound move the waits' clock on by `ms`; nothing else does.
    static void moveClockOnForTest(int ms);
    // The waits' clock (steady, moved on by the tests of the bound).
    static long long nowMs();
    // Whether the process `pid` that started at `started` still runs (not ended, not waiting to
    // be reaped); false where `started` is not known. Reads its stat line only: a middle
    // process's installer asks it too.
    static bool stillRuns(pid_t pid, unsigned long long started);
    // The line that says a wait for `what` has ended: that it ended, or where the process it
    // waited for still runs, that it runs on but no longer holds the run back.
    static std::string endedLine(const std::string& what, bool stillRunning);
};

#endif
