// The one way of a run's package commands: the wait that guards each, the note of what it may
// change, the command (see the header).
#include "PackageGate.h"

#include <iterator>

#include "EarlierRunWait.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace packagegate {

// The package database a tool works on; none for one that works on neither family's.
enum class Family { none, dpkg, rpm };

Family familyOf(PackageGate::Tool tool) {
    switch (tool) {
        case PackageGate::Tool::dpkg: return Family::dpkg;
        case PackageGate::Tool::rpm: return Family::rpm;
        case PackageGate::Tool::scriptPackage:
        case PackageGate::Tool::port: return Family::none;
    }
    return Family::none;
}

Family familyOf(PackageDatabaseAnswers::Database host) {
    return host == PackageDatabaseAnswers::Database::dpkg ? Family::dpkg : Family::rpm;
}

// True where the wait found something at work, which has ended since.
bool wait(const PackageGate::Guard& guard) {
    switch (guard.wait) {
        case PackageGate::Wait::none: return false;
        case PackageGate::Wait::look: return EarlierRunWait::waitBeforePackageCommand({}, guard.form);
        case PackageGate::Wait::dpkgLocksThenLook:
            return EarlierRunWait::waitBeforePackageCommand(
                std::vector<std::string>(std::begin(dpkgLockFiles), std::end(dpkgLockFiles)), guard.form);
    }
    return false;
}

}  // namespace packagegate

PackageGate::Guard PackageGate::guardOf(Tool tool, Step step, PackageDatabaseAnswers::Database host) {
    using namespace packagegate;
    Guard guard;
    guard.change = step == Step::completion ? RunChanges::Change::completed : RunChanges::Change::packages;
    const Family family = familyOf(tool);
    if (family == Family::none || family != familyOf(host)) return guard;
    if (family == Family::dpkg) {
        guard.wait = Wait::dpkgLocksThenLook;
        // Only apt's package step comes after the refresh of its package lists, which its words say.
        if (step == Step::packages) guard.form = RunChanges::Form::packageStep;
    } else {
        guard.wait = Wait::look;
    }
    return guard;
}

int PackageGate::run(Tool tool, Step step, const std::vector<std::string>& names, const std::function<int()>& command,
                     const std::function<void()>& completeLeftWork) {
    const Guard guard = guardOf(tool, step, PackageDatabaseAnswers::hostDatabase());
    // Past the bound this command has touched nothing: the host is as consistent as the run
    // left it, and the run may well go through once what works has ended.
    if (packagegate::wait(guard) && completeLeftWork) completeLeftWork();
    // From here the packages may change, however the command ends.
    RunChanges::note(guard.change, names);
    return command();
}

bool PackageGate::waitBeforePlan(Tool tool, Step step) {
    return packagegate::wait(guardOf(tool, step, PackageDatabaseAnswers::hostDatabase()));
}
