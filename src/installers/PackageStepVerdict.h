#ifndef VN_INSTALLERS_PACKAGESTEPVERDICT_H
#define VN_INSTALLERS_PACKAGESTEPVERDICT_H

#include <string>
#include <vector>

#include "PackageDatabaseAnswers.h"

// Whether a package step whose tool ended with success did its work: the tool's exit status is
// only its word. A wrapper first on PATH that answers 0, an apt that finds a package "already
// the newest version" while dpkg holds it half installed and selected for purge, a yum that
// installs another package in a name's place: each ends with 0 and leaves a release's packages
// missing, and the release's set-up must then not run as if they were there. The package
// database has the last word, and only a complete answer of it says that the step is done.
enum class PackageStepOutcome { done, notDone, cannotTell };

// A package the step was to put in place, in the version it asked for ("name:arch" for one
// architecture; an empty version: any).
struct PackageAsked {
    std::string name;
    std::string version;
};

// A package the database does not hold installed in full at the version asked or a later one,
// with what it holds of that name (nothing: it does not know the name).
struct PackageStepShortfall {
    PackageAsked asked;
    std::vector<PackageDatabaseAnswers::Known> held;
};

// The verdict on the step that was to put `asked` in place, from the database's answers; the
// packages that fall short go to `shortfalls` when the step is not done. Pure: it asks nothing
// itself.
PackageStepOutcome packageStepVerdict(const std::vector<PackageAsked>& asked, const PackageDatabaseAnswers& answers,
                                      std::vector<PackageStepShortfall>* shortfalls = nullptr);

#endif
