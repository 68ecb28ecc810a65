#ifndef VN_INSTALLERS_OWEDSETUPVERDICT_H
#define VN_INSTALLERS_OWEDSETUPVERDICT_H

#include "OwedSetUpRecord.h"

class PackageDatabaseAnswers;

// What an entry of the record of owed set-ups is owed now: the one place that decides it, from
// what can be known, so that no missing piece of evidence is ever read as "nothing": a query
// that did not answer in full, a command that could not note itself, a package tool that still
// holds its lock. The settles (OwedSetUp.h) only act on it.
//
// - due: every package the entry names is installed in its version or a later one; its set-up
//   runs.
// - partly: some are, not all; it stays, and the run says why and how to give it up.
// - owesNothing: the package database knows none of the packages its run was to put in place at
//   the recorded version, in any state, and nothing an earlier run started can still be at work
//   unseen: its package step put nothing in place, and it leaves the record.
// - cannotTell: the database did not answer in full, or an earlier run's work cannot be ruled
//   out where the entry would leave the record, or another process still works on the package
//   database: neither run nor given up, said, asked again by the next run.
enum class OwedSetUpVerdict { due, partly, owesNothing, cannotTell };

// What the look at earlier runs (EarlierRunWait) could tell before the entries are judged.
enum class EarlierRuns {
    // Nothing that an earlier run started works: every command notes itself, none is at work,
    // and no package tool holds its own lock.
    ended,
    // The commands of runs cannot note themselves here: a killed run's command (a package tool
    // still putting packages in place) may work unseen. Packages in place still tell that a
    // set-up is due; their absence no longer tells that nothing was put.
    unnoted,
    // Something still works on the package database (a package tool holds its lock) or for an
    // earlier run after the wait's bound: nothing can be judged.
    stillWorking,
};

// The verdict on `entry`, from the host's package databases' answers (or a repository's, always
// complete) and what the look at earlier runs could tell. Pure: it asks nothing itself.
OwedSetUpVerdict owedSetUpVerdict(const OwedSetUpRecord::Entry& entry, const PackageDatabaseAnswers& answers,
                                  EarlierRuns earlier);

// Whether a run's own entry leaves the record when the run's work ended before its package step
// (a failure or a stop in its bootstrap packages or its PREP actions): only where the run put
// nothing of it in place: no package step of the run started, or one did and the entry's
// verdict (asked only then) is that it owes nothing. Never on a stop: the record stays as it
// was, and the next run judges the entry.
bool withdrawnBeforePackageStep(bool stopped, bool packageStepStarted, OwedSetUpVerdict verdict);

#endif
