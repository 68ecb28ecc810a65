// The one decision of what an entry of the record of owed set-ups is owed now (see the header):
// due, partly, owes nothing or cannot tell, from the package databases' answers and what the
// look at earlier runs could tell.
#include "OwedSetUpVerdict.h"

#include "PackageDatabaseAnswers.h"

OwedSetUpVerdict owedSetUpVerdict(const OwedSetUpRecord::Entry& entry, const PackageDatabaseAnswers& answers,
                                  EarlierRuns earlier) {
    // A package tool at work changes what the database says from one moment to the next.
    if (earlier == EarlierRuns::stillWorking) return OwedSetUpVerdict::cannotTell;
    // What the database could not tell is never taken for nothing put, nor for all in place.
    if (!answers.complete() && !entry.packages.empty()) return OwedSetUpVerdict::cannotTell;
    bool all = true, anyPut = false, putKnown = false;
    for (const OwedSetUpRecord::PackageVersion& p : entry.packages) {
        all = all && answers.installedAtLeast(p.name, p.version);
        anyPut = anyPut || p.put;
        // Put in place in any state, held or half done: the package step did reach it.
        putKnown = putKnown || (p.put && answers.put(p.name, p.version));
    }
    if (all) return OwedSetUpVerdict::due;
    if (!anyPut || putKnown) return OwedSetUpVerdict::partly;
    // Nothing of it in place: only where no earlier run's command can still be putting it there.
    return earlier == EarlierRuns::ended ? OwedSetUpVerdict::owesNothing : OwedSetUpVerdict::cannotTell;
}

bool withdrawnBeforePackageStep(bool stopped, bool packageStepStarted, OwedSetUpVerdict verdict) {
    if (stopped) return false;
    // No package tool of the run ran: nothing of the run is in place.
    if (!packageStepStarted) return true;
    // Bootstrap packages, some or all of them put in place, owe the set-up as the others do.
    return verdict == OwedSetUpVerdict::owesNothing;
}
