// Explanations of a failed resolution: why each blacklisted package could not be installed.
#include <algorithm>
#include <sstream>
#include <utility>
#include <unordered_set>

#include "../common/FunctionTracer.h"
#include "../common/Log.h"
#include "DependencyFile.h"
#include "PkgManager.h"
#include "PkgManagerHelpers.h"
#include "ReasonClash.h"
#include "ReasonReport.h"
#include "ReasonUnresolved.h"
#include "Repository.h"

using namespace resolver;

namespace {

// How many explanations the report shows; the log has them all.
const size_t reportedExplanations = 3;

// Hashes the two pointers, not the characters behind them, to agree with std::pair's ==, which
// also compares addresses. Equal texts at different addresses would count as different files, so
// both packages have to draw their paths from the same pool.
struct FileKeyHash {
    size_t operator()(const std::pair<const char*, const char*>& key) const {
        return std::hash<const char*>()(key.first) * 31u ^ std::hash<const char*>()(key.second);
    }
};

// The path of the first of first's packaged files (in its order, directories left out) that
// second packages too, in `path`. A set of second's paths keeps this linear: packages carry
// thousands of files. The pooled parts of a path compare by address.
bool sharedFile(const Package* first, const Package* second, std::string& path) {
    std::unordered_set<std::pair<const char*, const char*>, FileKeyHash> secondFiles;
    Package::FileProvide f;
    for (unsigned k = 0, n = second->provideCount(); k < n; ++k)
        if (second->fileProvide(k, f) && !f.isDirectory) secondFiles.emplace(f.directory, f.baseName);
    for (unsigned k = 0, n = first->provideCount(); k < n; ++k)
        if (first->fileProvide(k, f) && !f.isDirectory && secondFiles.count({f.directory, f.baseName})) {
            path = std::string(f.directory) + f.baseName;
            return true;
        }
    return false;
}

// The first conflicts entry of `who` that `other` provides.
const Dependency* declaredConflict(const Package* who, const Package* other) {
    // A null entry marks the end. The test runs in one direction only, so explainClash calls it
    // twice with the packages swapped.
    for (unsigned k = 0; const Dependency* c = who->getConflict(k); ++k)
        if (other->provides(c)) return c;
    return nullptr;
}

}  // namespace

// Adds the explanation for p first and those of its candidates after it, depth first, so the
// report leads from the wanted package down to the causes. `visited` is shared by the whole
// recursion: a package reached along two paths is explained once.
void PkgManager::explainProblem(const Package* p, std::set<const Package*>& visited) {
    FunctionTracer trace("explainProblem for " + p->toString());
    const auto entry = blackList.find(p);
    // A package that is not blacklisted gives a null reason. dynamic_cast turns null into null, so
    // it ends in the last branch, which logs and adds no explanation.
    const Reason* reason = entry == blackList.end() ? nullptr : entry->second.get();
    // Marked before the recursion below, or two packages that need each other would call
    // explainProblem without end.
    visited.insert(p);
    Log(1) << "Searching problems for the \"" << p->getName() << "\" package." << std::endl;

    if (const ReasonUnresolved* unresolved = dynamic_cast<const ReasonUnresolved*>(reason)) {
        const Dependency* d = unresolved->dependency;
        // With candidates present, the search goes on in their own reasons. Without one, the chain
        // ends here.
        if (d->getResolver(0)) {
            const std::string text = catalogueText("err_dep_from_pkg_unresolved", p->toString(), textOf(d));
            Log(1) << "    " << text;
            explanations.push_back(text);
            for (unsigned i = 0; const Dependency* resolverEntry = d->getResolver(i); ++i) {
                const Package* r = resolverEntry->getMaster();
                Log(1) << "    The \"" << *r << "\" package resolves \"" << *d << "\"." << std::endl;
                if (!visited.count(r)) explainProblem(r, visited);
            }
        } else {
            const std::string text = catalogueText("err_deps_install_build", textOf(d), p->toString());
            Log(1) << text;
            explanations.push_back(text + "\n");
        }
    } else if (const ReasonClash* clash = dynamic_cast<const ReasonClash*>(reason)) {
        explainClash(clash->first, clash->second);
    } else if (const ReasonReport* report = dynamic_cast<const ReasonReport*>(reason)) {
        // These lines were prepared beforehand; every line becomes an explanation of its own and
        // counts towards the limit in getReport.
        explanations.insert(explanations.end(), report->lines.begin(), report->lines.end());
    } else {
        Log(1) << "Unknown reason type encountered." << std::endl;
    }
}

// The order of the arguments matters: 1.0 as `first` against 2.0 of the same name as `second`
// reads as a downgrade, the reverse as an ordinary clash. mayJoin puts the newcomer first when the
// names are equal.
void PkgManager::explainClash(const Package* first, const Package* second) {
    std::ostringstream text;
    if (first->getName() == second->getName() && *first->getVersion() < *second->getVersion()) {
        text << catalogueText("err_pkg_downgrade", std::string(first->getName()), first->getVersion()->toString(),
                              second->getVersion()->toString())
             << "\n";
    } else {
        text << catalogueText("err_pkg_clash", first->toString(), second->toString()) << "\n";
        const Dependency* conflict = nullptr;
        const Package* conflicting = nullptr;
        std::string sharedPath;
        // One cause is named, and shared files come first. They leave `conflict` null, so the part
        // about who needs the two packages is written for declared conflicts only.
        if (sharedFile(first, second, sharedPath)) {
            text << catalogueText("err_pkg_fileconfl", sharedPath) << "\n";
        } else if ((conflict = declaredConflict(first, second))) {
            conflicting = first;
        } else if ((conflict = declaredConflict(second, first))) {
            conflicting = second;
        } else {
            text << "." << "\n";
        }

        if (conflict) {
            text << catalogueText("err_pkg_depconfl", conflicting->toString(), textOf(conflict)) << "\n";
            // Why each of the two is in the solution: the listed packages that need it.
            for (const auto& pair : {std::make_pair(first, second), std::make_pair(second, first)}) {
                const Package* x = pair.first;
                const Package* y = pair.second;
                bool headWritten = false;
                for (const Package* q : repository->getRequirers(x)) {
                    if (!isListed(q)) continue;
                    for (unsigned k = 0; const Dependency* r = q->getRequire(k); ++k) {
                        // A require that y meets as well is no reason to have x. If q needs `mta`
                        // and both provide it, the entry is passed over; if only x does, it is
                        // listed.
                        if (!x->provides(r) || y->provides(r)) continue;
                        if (!headWritten) text << catalogueText("pkg_select_reason", x->toString()) << "\n";
                        headWritten = true;
                        text << catalogueText("pkg_select_depend", textOf(r), q->toString()) << "\n";
                    }
                }
            }
        }
    }
    Log(1) << text.str();
    explanations.push_back(text.str());
}

// Writes every explanation to the log but returns at most three. Of five, the caller gets 1) to 3)
// and a line naming the log file; a single one carries no number.
std::string PkgManager::getReport() {
    std::string report = "\n\n" + Messages::getMessage("deps_report_head") + "\n";
    Log(1) << report;
    const size_t n = explanations.size();
    size_t i = 0;
    for (const std::string& entry : explanations) {
        ++i;
        {
            Log line(1);
            if (n > 1) line << i << ")";
            line << entry << "\n";
        }
        if (i > reportedExplanations) continue;
        if (n > 1) report += std::to_string(i) + ") ";
        report += entry + "\n";
    }
    if (n > reportedExplanations) report += catalogueText("deps_long_report", Log::fileName()) + "\n";
    return report;
}
