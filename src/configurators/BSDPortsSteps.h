#ifndef VN_CONFIGURATORS_BSDPORTSSTEPS_H
#define VN_CONFIGURATORS_BSDPORTSSTEPS_H

// Small pieces that the source files of the ports configurator share.

#include <string>

#include "../common/Messages.h"
#include "../common/RunChanges.h"
#include "../common/TerminationState.h"
#include "../common/reportProgressStep.h"

namespace bsdports {

// A progress step titled with the catalogue text of `id`, the title also logged (level 0).
inline void progressStep(const char* id) { reportProgressStep(id, Messages::getMessage(id)); }

// For a handler that turns a failure into a warning or a fallback: a termination of the run
// must end the work instead. One that a command already reported passes on (rethrows the
// exception being handled), and a pending request (a command killed by the user's interrupt
// fails as an ordinary error) is turned into the termination error here.
inline void passOnTermination() {
    if (isTerminated()) throw;
    checkTermination();
}

// A command that installs, upgrades or removes `package` (a package's or a port's name) is noted
// before it starts, as the installers' gate notes a port (no wait guards the FreeBSD tools: see
// PackageGate.h): under way, it may change the package whatever it gives, and an end of the run
// past its bound from now on names it.
inline void noteChange(const std::string& package) { RunChanges::note(RunChanges::Change::packages, {package}); }

}  // namespace bsdports

#endif
