// Choosing among the providers of a dependency, and between two conflicting packages.
#include <cstdint>
#include <map>
#include <vector>

#include "../common/FunctionTracer.h"
#include "../common/Log.h"
#include "../common/error.h"
#include "PkgManager.h"
#include "PkgManagerHelpers.h"
#include "Repository.h"

using namespace resolver;

// One set shared by every PkgManager, trial resolvers included; level 3 of smartGravity looks
// package names up in it.
std::set<std::string> PkgManager::preferredPackages;

namespace {

// The class of the resolver's dependency failures: inside a trial it is the branch's outcome.
const int dependencyErrorClass = 5;

// Trial resolutions log one "#" deeper, on every way out.
class DeeperLog {
public:
    DeeperLog() { ++Log::depth; }
    ~DeeperLog() { --Log::depth; }
    DeeperLog(const DeeperLog&) = delete;
    DeeperLog& operator=(const DeeperLog&) = delete;
};

// The pool as a trial resolution leaves it. A trial resolves over its parent's pool, not over a
// copy, since a resolution only reads the pool; what reading changes is put back when the
// trial ends: an index that was stale when it began is marked stale again (the parent, or the
// next trial, rebuilds it and says so, as over a copy of its own), and the packages with an
// unresolved require are those of before (a rebuild of the requires only adds to them).
class PoolReadScope {
public:
    // The flags are read before the trial touches the pool, so they hold the state that the
    // destructor has to bring back.
    explicit PoolReadScope(Repository& pool)
        : pool(pool),
          requiresDirty(pool.requiresDirty),
          conflictsDirty(pool.conflictsDirty),
          obsoletesDirty(pool.obsoletesDirty),
          namesDirty(pool.namesDirty),
          providesDirty(pool.providesDirty) {
        // The map is copied only when the requires are stale, since only then will the trial
        // rebuild them and add entries to it.
        if (requiresDirty) unresolved = pool.unresolvedRequires;
    }
    // Flags are only raised here, never cleared: an index that was fresh at the start is left as
    // the trial leaves it, while one that was stale and got rebuilt is stale again.
    ~PoolReadScope() {
        if (requiresDirty) {
            pool.requiresDirty = true;
            // The swap puts the saved map back without copying it; the trial's own entries go away
            // with this object.
            pool.unresolvedRequires.swap(unresolved);
        }
        if (conflictsDirty) pool.conflictsDirty = true;
        if (obsoletesDirty) pool.obsoletesDirty = true;
        if (namesDirty) pool.namesDirty = true;
        if (providesDirty) pool.providesDirty = true;
    }
    PoolReadScope(const PoolReadScope&) = delete;
    PoolReadScope& operator=(const PoolReadScope&) = delete;

private:
    Repository& pool;
    const bool requiresDirty;
    const bool conflictsDirty;
    const bool obsoletesDirty;
    const bool namesDirty;
    const bool providesDirty;
    // Stays empty when the requires were fresh at the start, and the destructor then does not use
    // it.
    std::map<Package*, Dependency*, PackageCreationLess> unresolved;
};

// One trial resolution over the parent's pool, with a list and a resolver of its own and the
// parent's options, blacklist and arch, and the explanations written so far (shared). The parent
// is otherwise left as it was.
class Trial {
public:
    // The start list is copied, so whatever the trial adds stays in its own list. The parent must
    // outlive the trial, whose resolver is built on the parent's pool and options.
    Trial(const PkgManager& parent, const std::vector<const Package*>& start)
        : list(start), resolver(parent.repository, &list, &parent.options) {
        resolver.blackList = parent.blackList;
        resolver.osArch = parent.osArch;
        resolver.explained = parent.explained;
    }

    // False with the error's text in `failure` when the resolution fails with a dependency
    // error; every other error passes.
    bool resolve(bool predictive, std::string& failure, const Package* black = nullptr,
                 boost::shared_ptr<Reason> reason = boost::shared_ptr<Reason>()) {
        // Both guards stand outside the try block, so the pool and the log depth are restored on
        // success, on a failure turned into false and on an error that passes through.
        PoolReadScope pool(*resolver.repository);
        DeeperLog deeper;
        try {
            // The package has to be on the blacklist before the resolution starts, or it could
            // still be chosen. Inside the try block, a dependency error raised here also counts as
            // a failed branch.
            if (black) resolver.addBlackPackage(black, reason);
            resolver.findNecessaryPackages(predictive);
            // The statistics are filled only after a successful resolution. After a false result
            // they keep their initial values, so callers look at the result before they compare
            // counts.
            resolver.getStatistics(stats);
            return true;
        } catch (const error& e) {
            if (e.e_class != dependencyErrorClass) throw;
            failure = e.text();
            return false;
        }
    }

    // Declared before the resolver because members are built in this order and the resolver is
    // given the address of this list.
    std::vector<const Package*> list;
    PkgManager resolver;
    ResolveStatistics stats = ResolveStatistics();
};

// -1, 0 or 1 as a is below, equal to or above b, compared as signed numbers.
int countOrder(uint32_t a, uint32_t b) {
    // Widening to 64 bits before subtracting keeps the difference from wrapping: 2 against 5 gives
    // -3, and so -1, where 32-bit unsigned arithmetic would give a huge positive number.
    const int64_t difference = static_cast<int64_t>(a) - static_cast<int64_t>(b);
    return (difference > 0) - (difference < 0);
}

// Works on a copy, so that trying a candidate does not change the caller's list.
std::vector<const Package*> with(const std::vector<const Package*>& list, const Package* p) {
    std::vector<const Package*> out(list);
    out.push_back(p);
    return out;
}

}  // namespace

// Sets every usable provider of d against all the others by the rules of one level and adds the
// unbeaten ones to the necessary list. True means that d needs no more work; false means that this
// level could not decide, and then nothing has been added, so the call can be repeated with a
// higher level.
bool PkgManager::selectBestResolvers(const Dependency* d, int lvl, bool skipResolvedCheck) {
    const std::string dText = textOf(d);
    FunctionTracer trace("selectBestResolvers: resolve '" + dText + "'");
    Log(3) << "selectBestResolvers: resolve '" << dText << "'";
    if (!skipResolvedCheck && resolvedDependencies.count(d)) {
        Log(3) << ": is already resolved, skipped.";
        return true;
    }
    const Package* master = d->getMaster();
    Log(3) << " from " << fileNameOf(master) << " ~" << static_cast<char>(master->getType()) << " on level " << lvl
           << ":";

    // Winners are only collected at first. A tie met at a later provider returns false, and by
    // then neither the necessary list nor resolvedDependencies may have changed.
    std::vector<const Package*> chosen;
    int usable = 0;
    // getResolver gives null past the last provider, which ends the loop. It yields the provide,
    // and the candidate package is that provide's master.
    for (unsigned j = 0; const Dependency* provideJ = d->getResolver(j); ++j) {
        const Package* best = provideJ->getMaster();
        if (isBlack(best, false)) {
            Log(3) << " skip.";
            continue;
        }
        // Counts the providers that are not blacklisted, to tell a dependency nobody can satisfy
        // from one where no candidate won.
        ++usable;
        Log(3) << "  currBest: " << *best << " ~" << static_cast<char>(best->getType()) << " (provides '"
               << *provideJ << "')";

        bool rejected = false;
        bool tie = false;
        for (unsigned k = 0; !rejected && d->getResolver(k); ++k) {
            const Dependency* provideK = d->getResolver(k);
            const Package* test = provideK->getMaster();
            // A package can satisfy d through more than one of its provides and must not compete
            // with itself.
            if (test == best) continue;
            if (isBlack(test, false)) {
                Log(3) << " skip.";
                continue;
            }
            Log(3) << "    currTest: " << *test << " ~" << static_cast<char>(test->getType()) << " (provides '"
                   << *provideK << "')";
            if (test->getName() == best->getName()) {
                // Packages of the same name are compared by priority on every level; smartGravity
                // is asked only about different names.
                const int r = cmpPriority(best, test);
                if (r > 0) {
                    Log(3) << "      select currBest by cmpPriority (compare for same names)";
                } else if (r < 0) {
                    Log(3) << "      reject currBest by cmpPriority (compare for same names)";
                    rejected = true;
                } else if (j >= k) {
                    // On equal priority the lower index wins. With two such providers, j=0 against
                    // k=1 is kept and j=1 against k=0 is rejected, so the two mirrored comparisons
                    // agree on one package.
                    Log(3) << "      reject currBest by index.";
                    rejected = true;
                } else {
                    Log(3) << "      select currBest by index.";
                }
            } else {
                const int r = smartGravity(d, best, test, lvl);
                if (r > 0) {
                    Log(3) << "      select currBest by smartGravity().";
                } else if (r < 0) {
                    Log(3) << "      reject currBest by smartGravity().";
                    rejected = true;
                } else {
                    Log(3) << "      packages are equal on this level";
                    // The scan goes on after a tie, because a later rival may still beat this
                    // candidate.
                    tie = true;
                }
            }
        }
        // Rejection is looked at before the tie: a candidate that is beaten anyway must not make
        // the whole level undecided.
        if (rejected) continue;
        if (tie) {
            Log(3) << "selectBestResolvers: can't resolve '" << dText << "' on this level (" << lvl << ")";
            return false;
        }
        Log(3) << "  package " << *best << " will added to necessaryList nearly";
        chosen.push_back(best);
    }

    // Has to come before the check of usable, so that an ignored name without any usable provider
    // passes quietly. It is not entered in resolvedDependencies.
    if (chosen.empty() && Dependency::isIgnoredName(dText)) return true;
    if (usable == 0) blackListMasterAndThrowUnhappy(d);
    // Here usable providers exist, but each of them was rejected by some other one.
    if (chosen.empty()) return false;

    // Entered before the packages are appended, so d already counts as resolved while
    // appendNecessaryPackage runs.
    resolvedDependencies.insert(d);
    for (const Package* p : chosen) {
        try {
            appendNecessaryPackage(p);
        } catch (const error&) {
            Log(1) << "Could not add package " << *p << "to the list of required packages.\n";
            throw;
        }
    }
    return true;
}

// Compares two candidates of different names by the rule of one level: positive keeps currBest,
// negative rejects it, 0 leaves the pair undecided. Levels 1 to 4 may return 0, while level 5 and
// above always pick a side, so no tie outlasts them.
int PkgManager::smartGravity(const Dependency* d, const Package* currBest, const Package* currTest, int lvl) {
    if (lvl == 1) {
        // The first listed package of either name decides.
        const size_t best = listed.firstOfName(currBest->getName());
        // With currBest first at 2 and currTest at 7 the result is 1. With currBest absent and
        // currTest at 7 it is -1, and with both absent it is 0.
        const size_t test = listed.firstOfName(currTest->getName());
        if (best != PackageListIndex::npos && (test == PackageListIndex::npos || best <= test)) {
            Log(3) << "      select currBest: it is already in necessaryList.";
            return 1;
        }
        if (test != PackageListIndex::npos) {
            Log(3) << "      reject currBest: currTest is already in necessaryList.";
            return -1;
        }
        return 0;
    }

    if (lvl == 2) {
        // Level 2 asks three questions in a fixed order: an installed version, conflicts, missing
        // requires. An answer decides only when it differs between the two packages; otherwise the
        // next question is asked.
        const bool bestInstalled = repository->getInstalledPackage(currBest->getName()) != nullptr;
        const bool testInstalled = repository->getInstalledPackage(currTest->getName()) != nullptr;
        if (bestInstalled && !testInstalled) {
            Log(3) << "      select currBest: it has some version already installed.";
            return 1;
        }
        if (testInstalled && !bestInstalled) {
            Log(3) << "      reject currBest: currTest has some version already installed.";
            return -1;
        }
        const bool bestConflicts = conflictsWithSystemOrNecessary(currBest);
        const bool testConflicts = conflictsWithSystemOrNecessary(currTest);
        if (bestConflicts && !testConflicts) {
            Log(3) << "      reject currBest- currBest is conflicts with system or necessary package.";
            return -1;
        }
        if (testConflicts && !bestConflicts) {
            Log(3) << "      select currBest: currTest is conflicts with system or necessary package.";
            return 1;
        }
        // Only zero against non-zero matters here: 0 against 5 missing requires decides for the
        // first package, while 3 against 5 is still a tie.
        const int bestMissing = countMissingRequires(currBest);
        const int testMissing = countMissingRequires(currTest);
        if (bestMissing > 0 && testMissing == 0) {
            Log(3) << "      reject currBest because we can install currTest without any packages.";
            return -1;
        }
        if (testMissing > 0 && bestMissing == 0) {
            Log(3) << "      select currBest because we can install it without any packages.";
            return 1;
        }
        return 0;
    }

    if (lvl == 3) {
        const bool bestPreferred = preferredPackages.count(currBest->getName()) != 0;
        const bool testPreferred = preferredPackages.count(currTest->getName()) != 0;
        if (bestPreferred && !testPreferred) {
            Log(3) << "      select currBest as preferred package.";
            return 1;
        }
        if (testPreferred && !bestPreferred) {
            Log(3) << "      reject currBest: currTest is preferred package.";
            return -1;
        }
        return 0;
    }

    // Costs up to two trial resolutions for each compared pair, where the other levels need none.
    if (lvl == 4) return compareBranches(currBest, currTest);

    if (lvl >= 5) {
        const std::string name = d->getName();
        // A position of 0 means that the dependency name begins with the package name: package
        // "foo" matches the dependency "foo-devel" but not "libfoo".
        if (name.find(currBest->getName()) == 0) {
            Log(3) << "      select currBest: package name is substring of dependency name.";
            return 1;
        }
        if (name.find(currTest->getName()) == 0) {
            Log(3) << "      reject currBest: currTest package name is substr of dependency name.";
            return -1;
        }
        // The package made first wins: the same choice in every run, as an address is not.
        if (currBest->creationSequence() < currTest->creationSequence()) {
            Log(3) << "      select currBest by index.";
            return 1;
        }
        Log(3) << "      reject currBest by index.";
        return -1;
    }
    // Reached only with a level below 1, for which there is no rule.
    return 0;
}

// Resolves the necessary list twice in predictive mode, once with each candidate appended, and
// compares the outcomes with the sign convention of smartGravity. When the branch of currBest
// fails, the answer is -1 and currTest is not tried at all.
int PkgManager::compareBranches(const Package* currBest, const Package* currTest) {
    std::string failure;
    Trial best(*this, with(*necessaryList, currBest));
    if (!best.resolve(true, failure)) {
        Log(3) << "      reject currBest by resolving of branch error.";
        return -1;
    }
    // The first trial put the pool back when its resolve returned, so this one starts from the
    // same state; only the list and statistics of the first are still alive.
    Trial test(*this, with(*necessaryList, currTest));
    if (!test.resolve(true, failure)) {
        Log(3) << "      select currBest by resolving of currTest branch error.";
        return 1;
    }

    // countOrder is negative when currBest removes less, so the sign is turned for the caller: 1
    // removal against 3 gives r = -1 and a result of 1.
    if (const int r = countOrder(best.stats.removals, test.stats.removals)) {
        Log(3) << (r < 0 ? "      select currBest by less packages to remove count."
                         : "      reject currBest by greate packages to remove count.");
        return -r;
    }
    // Compared only when the removals are equal, so 2 removals with 9 new packages beat 3 removals
    // with 1.
    if (const int r = countOrder(best.stats.systemNew, test.stats.systemNew)) {
        Log(3) << (r < 0 ? "      select currBest by less packages to install count."
                         : "      reject currBest by greate packages to install count.");
        return -r;
    }
    return 0;
}

// Tells which of two conflicting packages goes onto the blacklist: 0 for listed, 1 for newPkg, 2
// when neither can be given up, because both are requested or both trials fail. An explicit
// request outweighs anything the trials could show, so they run only when neither package is
// requested.
int PkgManager::selectBlackPackage(const Package* listed, const Package* newPkg, boost::shared_ptr<Reason> reason) {
    const bool listedRequested = isRequested(listed);
    const bool newRequested = isRequested(newPkg);
    if (listedRequested && newRequested) {
        Log(1) << "selectBlackPackage: both packages is requested to be installed";
        return 2;
    }
    if (listedRequested) {
        Log(3) << "  selectBlackPackage: package " << *listed << " is requested to install";
        return 1;
    }
    if (newRequested) {
        Log(3) << "  selectBlackPackage: package " << *newPkg << " is requested to install";
        return 0;
    }

    Log(3) << "selectBlackPackage: " << *listed << " or " << *newPkg << ": select with pre-resolving\n";
    // Both trials start from the start list: the list as it grew so far holds the choices
    // that led to the conflict.
    Trial keepListed(*this, startList);
    Trial keepNew(*this, startList);
    std::string failure;
    // Each trial blacklists the opposite package: keepListed runs without newPkg, and keepNew
    // without listed.
    const bool listedFails = !keepListed.resolve(false, failure, newPkg, reason);
    if (listedFails) Log(3) << "Resolving fake1 ends with error: " << failure;
    // Runs even when the first trial failed, since only both results together tell a clear choice
    // from a dead end. The first error text is logged before this call because both share the
    // variable.
    const bool newFails = !keepNew.resolve(false, failure, listed, reason);
    if (newFails) Log(3) << "Resolving fake2 ends with error: " << failure;

    if (listedFails && newFails) {
        Log(2) << "selectBlackPackage: both branch of resolving ends with error";
        return 2;
    }
    if (listedFails) {
        Log(3) << "  selectBlackPackage: resolving with " << *listed << " ends with error.";
        return 0;
    }
    if (newFails) {
        Log(3) << "  selectBlackPackage: resolving with " << *newPkg << " ends with error.";
        return 1;
    }
    // Fewer removals, then fewer new packages, keep a side.
    if (const int r = countOrder(keepListed.stats.totalRemovals, keepNew.stats.totalRemovals)) {
        // With 1 removal when listed is kept and 4 when newPkg is kept, r is -1 and the result 1
        // puts newPkg onto the blacklist.
        Log(3) << "  selectBlackPackage: with " << *(r < 0 ? listed : newPkg) << " less packages to remove.";
        return r < 0 ? 1 : 0;
    }
    if (const int r = countOrder(keepListed.stats.totalNew, keepNew.stats.totalNew)) {
        Log(3) << "  selectBlackPackage: with " << *(r > 0 ? listed : newPkg) << " great packages to install.";
        // Here a positive r counts against listed: 12 new packages with it and 8 with newPkg give
        // 0, so listed goes onto the blacklist.
        return r > 0 ? 0 : 1;
    }
    // The package made first goes onto the blacklist: the same choice in every run.
    Log(3) << "  selectBlackPackage: compare by index.";
    // With sequence 7 for listed and 9 for newPkg the comparison is false, and the result 0 gives
    // up listed, the older one.
    return listed->creationSequence() > newPkg->creationSequence() ? 1 : 0;
}
