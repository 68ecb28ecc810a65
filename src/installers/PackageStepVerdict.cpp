// The one decision whether a package step did its work (see the header): every package it was
// to put in place installed in full, as the package database's complete answer holds it.
#include "PackageStepVerdict.h"

PackageStepOutcome packageStepVerdict(const std::vector<PackageAsked>& asked, const PackageDatabaseAnswers& answers,
                                      std::vector<PackageStepShortfall>* shortfalls) {
    if (asked.empty()) return PackageStepOutcome::done;
    // What the database could not tell is never taken for the packages in place.
    if (!answers.complete()) return PackageStepOutcome::cannotTell;
    bool done = true;
    for (const PackageAsked& p : asked) {
        if (answers.installedInFull(p.name, p.version)) continue;
        done = false;
        if (shortfalls) shortfalls->push_back({p, answers.held(p.name)});
    }
    return done ? PackageStepOutcome::done : PackageStepOutcome::notDone;
}
