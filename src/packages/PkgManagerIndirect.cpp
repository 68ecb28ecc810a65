// What installing a package does to the installed packages: newer versions they rely on,
// obsoletes, conflicts in both directions and the other architectures of an upgrade; and the
// mode solutions that pull further packages in to keep the installed ones working.
//
// Only installed packages (type 's') are at risk. A problem that no mode solution takes care of
// ends in removeModeSolution: the user has to remove the installed package first.
#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../common/Log.h"
#include "../common/error.h"
#include "DependencyLogical.h"
#include "PkgManager.h"
#include "PkgManagerHelpers.h"
#include "Repository.h"

using namespace resolver;

namespace {

// The "Unresolved conflict" explanations are written once per process: a name that was
// reported (by any resolution, trials included) is not reported again. Never emptied. Those of
// dependencies are written once per resolution (PkgManager::explained).
std::set<std::string>& reportedConflicts() {
    // Callers test and mark with one insert. Only the message depends on the outcome:
    // removeModeSolution runs for a repeated name too.
    static std::set<std::string> names;
    return names;
}

bool isInstalled(const Package* p) { return p->getType() == 's'; }

// The resolvers of d as they are now: a nested call may resolve the requires anew.
std::vector<const Dependency*> resolversOf(const Dependency* d) {
    std::vector<const Dependency*> out;
    for (unsigned i = 0; const Dependency* r = d->getResolver(i); ++i) out.push_back(r);
    return out;
}

// The end of every mode solution. Without a resolver entry there is no solution, and the
// dependency goes at once. Otherwise it belongs to the resolver from here on, also when a
// choice below throws; a level that cannot decide puts it off.
bool settle(PkgManager& pm, std::unique_ptr<Dependency> artificial) {
    // The unique_ptr frees the unused dependency on this return, and the caller can go on to its
    // next mode.
    if (!artificial->getResolver(0)) return false;
    // The raw pointer is taken before the move, which leaves `artificial` null. It stays valid for
    // the deferred list because the object is stored before the choice is made.
    const Dependency* d = artificial.get();
    pm.artificialDependencies.emplace_back(std::move(artificial));
    // Undecided still counts as a solution and returns true. resolveDefferedDependencies takes the
    // dependency up again, from level 1 upwards.
    if (!pm.selectBestResolvers(d, pm.level, true)) pm.addDefferedDependency(d);
    return true;
}

// An installed x stands in p's way: a newer x that p does not conflict with, else an obsoleter
// of x.
bool upgradeOrObsolete(PkgManager& pm, const Package* p, const Package* x) {
    // The newer x may still clash with p, hence the conflict test. If it does, or if there is no
    // newer x or the upgrade settles nothing, the obsoleters get their turn.
    const Package* n = pm.findNewerNonBlackPackage(x);
    if (n && !pm.repository->conflictsWith(p, n) && pm.upgradeModeSolution(n)) return true;
    return pm.obsoleteModeSolution(x);
}

// A newer requirer is no way out when one of its requires can only be met by packages of p's
// name other than p itself (an old p, which the upgrade takes away), or not at all.
bool acceptableUpgrade(PkgManager& pm, const Package* n, const Package* p) {
    for (unsigned k = 0; const Dependency* r = n->getRequire(k); ++k) {
        bool anyEntry = false;
        bool otherWay = false;
        for (const Dependency* entry : resolversOf(r)) {
            const Package* m = entry->getMaster();
            if (pm.isBlack(m, false)) continue;
            anyEntry = true;
            if (m == p || entry->getName() != p->getName()) otherWay = true;
        }
        // With p being foo 2.0 and a require `foo < 2` whose one entry is foo 1.0, `anyEntry` is
        // set but `otherWay` is not, and n is turned down. A blacklisted candidate sets neither.
        if (!anyEntry || !otherWay) return false;
    }
    return true;
}

}  // namespace

// ---- the steps ---------------------------------------------------------------------------

void PkgManager::findHardwiredDependencies(const Package* pkg) {
    Log(3) << "  find indirect hardwired dependencies for " << *pkg;
    // For each installed older version q of pkg's name, the installed packages relying on q are
    // checked one by one. The isSameArch test leaves out older versions of an arch that pkg does
    // not stand in for.
    for (const Package* q : repository->getPackagesByName(pkg->getName())) {
        if (!isInstalled(q) || !(*q->getVersion() < *pkg->getVersion()) || !isSameArch(q->getArch(), pkg->getArch()))
            continue;
        std::vector<const Package*> requirers;
        for (const Package* r : repository->getRequirers(q))
            if (isInstalled(r)) requirers.push_back(r);
        if (requirers.empty()) Log(2) << "\tNo packages thas requires older version, skiped\n";
        for (const Package* r : requirers) {
            try {
                // The catch adds which upgrade was being checked and passes the error on.
                // `unhappy` is not caught here and goes straight up to the loop that restarts the
                // attempt.
                checkHardwiredDependency(pkg, q, r);
            } catch (const error&) {
                Log(1) << "Failed to check whether it is necessary to upgrade " << *r << " along with upgrade of " << *q
                       << " by " << *pkg;
                throw;
            }
        }
    }
}

// Looks for requires of r that the old q meets and the new p does not, and tries the ways out in
// turn: another arch of p, a newer r, another provider of the require, an obsoleter of r.
// removeModeSolution is the last resort and throws.
void PkgManager::checkHardwiredDependency(const Package* p, const Package* q, const Package* r) {
    for (unsigned k = 0; const Dependency* d = r->getRequire(k); ++k) {
        // With q foo 1.0 and p foo 2.0, `foo >= 1` is met by both and skipped, while `foo = 1.0`
        // is met by q alone and goes on.
        if (!q->provides(d) || p->provides(d)) continue;
        Log(3) << "Hardwired package detected: dependency '" << *d << "' of package " << *r << " is resolved by old "
               << *q << " but not resolved by necessary " << *p;
        try {
            if (archModeSolution(d, p)) return;
        } catch (const error&) {
            Log(1) << "Upgrade of " << *r << " is necessary, but " << *d << " is resolved " << " only by " << *q
                   << " package";
            throw;
        }
        if (const Package* n = findNewerNonBlackPackage(r)) {
            Log(3) << "  newer non-blacklisted found: " << *n;
            // An upgrade takes r itself out of the way, so its remaining requires need no look.
            // acceptableUpgrade is asked first, because a newer r tied to the old version would
            // only move the problem.
            if (acceptableUpgrade(*this, n, p) && upgradeModeSolution(n)) return;
        }
        if (replaceModeSolution(d, q, p)) return;
        if (obsoleteModeSolution(r)) return;
        // The set silences the message alone; the removal below is tried regardless.
        if (explained->hardwired.insert(d).second)
            Log(2) << "Unresolved dependency: necessary package " << *p << " have older version " << *q
                   << ". After upgrade we will have the dependency '" << *d << "' of package " << *r
                   << " is unresolved, add to removable list " << r->getName();
        try {
            removeModeSolution(r);
        } catch (const error&) {
            Log(1) << "A dependency problem is found: an older version of required package " << *p << " is installed ("
                   << *q << ") " << ". After upgrade procedure the dependency '" << *d << "' of package " << *r
                   << " will be unresolved. Try to add to removable list " << r->getName();
            throw;
        }
    }
}

void PkgManager::findObsoletesDependencies(const Package* pkg) {
    if (isInstalled(pkg)) return;
    Log(3) << "  find indirect obsoletes dependency for " << *pkg;
    const std::vector<Package*> obsoleted = repository->getObsoletedBy(pkg);
    if (obsoleted.empty()) Log(3) << "    this package have no obsoletes";
    for (const Package* o : obsoleted) {
        // Obsoleting a package that is not installed takes nothing away from the system.
        if (!isInstalled(o)) {
            Log(3) << "    skip not system " << *o;
            continue;
        }
        Log(3) << "    fix all requires for " << *o;
        for (const Package* r : repository->getRequirers(o)) {
            if (!isInstalled(r)) continue;
            for (unsigned k = 0; const Dependency* d = r->getRequire(k); ++k) {
                // r may have requires that do not concern o; those are passed over. An r with two
                // requires met by o goes through the steps below once for each.
                if (!d->isSatisfiedBy(o)) continue;

                // Another package of the list keeps it satisfied.
                bool stillProvided = false;
                for (const Dependency* provide : repository->findProviders(d)) {
                    const Package* m = provide->getMaster();
                    // m must differ from o, which is leaving, and has to be listed: a provider
                    // that is merely available would not be there after the installation.
                    if (m != o && d->matches(provide) && isListed(m)) {
                        stillProvided = true;
                        break;
                    }
                }
                if (stillProvided) continue;

                // The requirer goes too, replaced by a listed obsoleter.
                bool obsoleterListed = false;
                for (const Package* y : repository->getObsoleters(r)) {
                    if (!isListed(y)) continue;
                    // An installed obsoleter has not displaced r so far, so it is no sign that r
                    // will go.
                    if (isInstalled(y)) {
                        Log(3) << " [skip-system]" << *y;
                        continue;
                    }
                    Log(3) << "      There is obsoleter " << *y << " for " << *r << " in necessaryList\n";
                    obsoleterListed = true;
                }
                if (obsoleterListed) {
                    Log(3) << "      so no need to fix " << *r << "\n";
                    continue;
                }

                Log(3) << "      fix obsoleted requires '" << *d << "' from " << *r;
                const Package* n = findNewerNonBlackPackage(r);
                if (n && !dependsOnlyOn(n, o)) {
                    Log(2) << "We need also install " << *n << " because " << *pkg << " is obsoletes " << *o
                           << " which is need for " << *r;
                    if (upgradeModeSolution(n)) continue;
                }
                // Here an obsoleter of r is tried before another provider of d;
                // checkHardwiredDependency has these two the other way round. Success leads on to
                // the next require of r.
                if (obsoleteModeSolution(r)) continue;
                if (replaceModeSolution(d, o, pkg)) continue;
                if (explained->obsoletes.insert(d).second)
                    Log(2) << "Unresolved obsoletes: necessary package " << *pkg << " is obsoletes package " << *o
                           << ". After install necessary package we will have the dependency '" << *d << "' of package "
                           << *r << " is unresolved, add to removable " << r->getName();
                try {
                    // removeModeSolution throws in any case, so the walk goes no further; the
                    // catch puts the circumstances into the log before the error leaves.
                    removeModeSolution(r);
                } catch (const error&) {
                    Log(1) << "A dependency problem is found: the required package " << *pkg << " obsoletes " << *o
                           << " package." << ". After installation the dependency '" << *d << "' of package " << *r
                           << " will be unresolved. Try to add to removable " << r->getName();
                    throw;
                }
            }
        }
    }
}

void PkgManager::findConflicts(const Package* pkg) {
    if (isInstalled(pkg)) return;
    Log(3) << "  find indirect conflicts dependency for " << *pkg;
    for (const Package* x : repository->getConflictsOf(pkg)) {
        // Conflicts with packages that are not installed are left to appendNecessaryPackage, which
        // compares a newcomer with the list.
        if (!isInstalled(x)) continue;
        Log(3) << "Found conflict with " << *x;
        if (upgradeOrObsolete(*this, pkg, x)) continue;
        // findReverseConflicts uses the same set, so a name reported there stays unmentioned here,
        // whichever package caused it.
        if (reportedConflicts().insert(x->getName()).second)
            Log(2) << "Unresolved conflict: necessary package " << *pkg << " is conflicts with " << *x
                   << ". There is no upgrade solution or obsoleter for " << x->getName() << ", add to removable list "
                   << x->getName();
        try {
            removeModeSolution(x);
        } catch (const error&) {
            Log(1) << "A dependency problem is found: required package " << *pkg << " conflicts with " << *x
                   << ". No upgrade or obsolete solution was found for " << x->getName() << ". Try to add "
                   << x->getName() << " to removable list.";
            throw;
        }
    }
}

void PkgManager::findReverseConflicts(const Package* pkg) {
    Log(3) << "  find indirect back conflicts for " << *pkg;
    for (const Package* x : repository->getConflictedBy(pkg)) {
        if (!isInstalled(x)) continue;
        // Here x declares the conflict, and a newer x may have dropped it. With x 1.0 in conflict
        // with pkg and x 2.0 not, upgradeOrObsolete asks for 2.0.
        if (upgradeOrObsolete(*this, pkg, x)) continue;
        if (reportedConflicts().insert(x->getName()).second)
            Log(2) << "Unresolved conflict: the other package " << *x << " is conflicts with necessary package " << *pkg
                   << ". There is no upgrade or obsoleter solution," << " add to removable list " << x->getName();
        try {
            removeModeSolution(x);
        } catch (const error&) {
            Log(1) << "A dependency problem was found: the " << *x << " package  conflicts with required package "
                   << *pkg << ". No upgrade or obsolete solution was found." << " Try to add " << x->getName()
                   << " to removable list";
            throw;
        }
    }
}

void PkgManager::findOtherArchDependencies(const Package* pkg) {
    Log(3) << "  find indirect arch deps for " << *pkg;
    const std::vector<Package*> sameName = repository->getPackagesByName(pkg->getName());
    std::set<std::string> archs;
    // Gathers the arches other than pkg's in which an older version is installed. With foo 1.0
    // installed for i586 and x86_64 and pkg foo 2.0 for x86_64, the set holds i586.
    for (const Package* q : sameName)
        if (isInstalled(q) && *q->getVersion() < *pkg->getVersion() && std::strcmp(q->getArch(), pkg->getArch()) != 0)
            archs.insert(q->getArch());
    // In that example foo 2.0 for i586 is appended, so both arches move to one version together.
    // The result of the append is not needed: false can simply mean that the package is listed
    // already. `sameName` is a copy, and appending does not disturb the walk.
    for (const Package* c : sameName)
        if (!isBlack(c, false) && *c->getVersion() == *pkg->getVersion() && archs.count(c->getArch()))
            appendNecessaryPackage(c);
}

// ---- the mode solutions ------------------------------------------------------------------

bool PkgManager::obsoleteModeSolution(const Package* x) {
    Log(3) << "   try obsoleteModeSolution, select from ";
    const std::vector<Package*> obsoleters = repository->getObsoleters(x);
    if (obsoleters.empty()) {
        Log(3) << "<nothing>, return false\n";
        return false;
    }
    // Stands for the question which obsoleter to take; the candidates become its resolvers, and
    // settle hands it to the common selection.
    std::unique_ptr<Dependency> artificial(
        new DependencyLogical("obsolete_mode_solution for " + std::string(x->getName()), nullptr));
    bool accepted = false;
    for (const Package* y : obsoleters) {
        if (isInstalled(y)) {
            Log(3) << " [skip_system]" << *y;
            continue;
        }
        if (isBlack(y, false)) continue;
        accepted = true;
        Log(3) << "  " << *y;
        for (unsigned i = 0; const Dependency* o = y->getObsolete(i); ++i) {
            // One entry per obsoleter is enough, hence the break: a second one would offer the
            // same package twice.
            if (o->isSatisfiedBy(x)) {
                artificial->addResolver(o);
                break;
            }
        }
    }
    // `accepted` tells of candidates, not of entries. If no candidate has an entry that x
    // satisfies, the dependency is still empty, and settle returns false.
    if (!accepted) {
        Log(3) << "\n   obsoleteModeSolution- none obsoleters found, false.\n";
        return false;
    }
    Log(3) << " with selectBestResolvers." << std::endl;
    return settle(*this, std::move(artificial));
}

bool PkgManager::upgradeModeSolution(const Package* n) {
    const std::vector<Package*> sameName = repository->getPackagesByName(n->getName());
    if (sameName.empty()) return false;
    std::unique_ptr<Dependency> artificial(new DependencyLogical(
        std::string(n->getName()) + " >= " + n->getVersion()->toString() + " for upgrade_mode_solution", nullptr));
    Log(3) << "Upgrade mode solution: select from packages: ";
    for (const Package* c : sameName) {
        if (isBlack(c, false)) continue;
        Log(3) << " " << *c;
        // Only n's exact version is offered, although the text reads `>=`. With n at 2.0, the 2.0
        // packages of two arches both become candidates and selectBestResolvers chooses; 2.1 is
        // passed over.
        if (*c->getVersion() == *n->getVersion()) artificial->addResolver(c->getSelfDependency());
    }
    Log(3) << "." << std::endl;
    return settle(*this, std::move(artificial));
}

bool PkgManager::archModeSolution(const Dependency* d, const Package* p) {
    std::unique_ptr<Dependency> artificial(
        new DependencyLogical(textOf(d) + " of " + p->toString() + " for arch_mode_solution", nullptr));
    for (const Dependency* entry : resolversOf(d)) {
        const Package* y = entry->getMaster();
        // Keeps just the siblings of p. For p foo 2.0 x86_64, foo 2.0 i586 passes; foo 1.0 i586
        // fails on the version and another foo 2.0 x86_64 on the arch.
        if (y->getName() != p->getName() || !(*y->getVersion() == *p->getVersion()) ||
            std::strcmp(y->getArch(), p->getArch()) == 0)
            continue;
        if (!isBlack(y, false)) artificial->addResolver(entry);
    }
    return settle(*this, std::move(artificial));
}

bool PkgManager::replaceModeSolution(const Dependency* d, const Package* o, const Package* p) {
    Log(3) << "   try search replace mode solution. select from ";
    std::unique_ptr<Dependency> artificial(d->clone());
    for (const Dependency* entry : resolversOf(d)) {
        const Package* y = entry->getMaster();
        // Packages of o's name are taken to leave with o, with two exceptions: p's version in
        // another arch, and a version newer than o in a compatible arch. With o foo 1.0 and p foo
        // 2.0, both x86_64, foo 1.0 is out, while foo 2.0 i586 and foo 1.5 x86_64 stay.
        const bool goesWithO =
            y->getName() == o->getName() &&
            !((*y->getVersion() == *p->getVersion() && std::strcmp(y->getArch(), p->getArch()) != 0) ||
              (*y->getVersion() > *o->getVersion() && isSameArch(y->getArch(), o->getArch())));
        // Installed candidates are not filtered out here, unlike in obsoleteModeSolution: a
        // package already on the system can serve as the other provider.
        if (goesWithO || isBlack(y, false)) continue;
        artificial->addResolver(entry);
        Log(3) << *entry << " ";
    }
    // settle makes the same test; it is made here too so that the log tells of the empty
    // selection.
    if (!artificial->getResolver(0)) {
        Log(3) << "<nothing>, return false\n";
        return false;
    }
    return settle(*this, std::move(artificial));
}
