#ifndef VN_INSTALLERS_PACKAGEGATE_H
#define VN_INSTALLERS_PACKAGEGATE_H

#include <functional>
#include <string>
#include <vector>

#include "../common/RunChanges.h"
#include "PackageDatabaseAnswers.h"

// Every command of a run that changes a package database or runs package scripts goes through
// PackageGate::run, which waits before it, notes what it may change (RunChanges), and runs it; the
// few that do not are named at the end, with why. Which wait guards which command (guardOf), and
// why:
//
// - apt-get, dpkg and debconf on a host whose package database is dpkg's (the completion of
//   interrupted work: "dpkg --configure -a", apt-get's reinstall, the fetch and unpack; the
//   package step's debconf-set-selections and apt-get install): first a holder of dpkg's locks
//   (dpkgLockFiles, named as the lock names it), then whatever else works on the package database
//   as the look at the host sees it (EarlierRunWait: another run's command, a package tool at
//   work, a maintainer script whose package tool was killed). dpkg runs again every script whose
//   package is left half done, beside a copy of it that still works; the command would fail on a
//   lock that is held; debconf-set-selections writes debconf's database, which a script at work
//   holds.
// - rpm, the installer's own librpm transaction, yum (dnf), zypper and up2date on an rpm host:
//   the look alone, which knows rpm's transaction lock, the front ends' own locks and a scriptlet
//   whose rpm was killed. An upgrade runs the new version's scriptlets beside the old one's that
//   still work; a front end would wait on a lock, or fail on it. rpm's test run ("--test") and
//   zypper's dry run (the plan of its package step) change nothing and note nothing, but they
//   judge the database that the real run then changes, and zypper refuses a dry run at once while
//   another zypper holds its lock ("System management is locked"): they wait too.
// - A tool of the other family than the host's database (an rpm installer on a dpkg host):
//   no wait. The look sees the host family's work only, and none of it meets that tool; rpm
//   waits for its own lock itself.
// - A product's shell-script package (sh) and FreeBSD's ports: no wait, only the note. No
//   package tool's lock guards them, and the look knows none of FreeBSD's tools.
//
// After a wait that found something at work, which has ended since, what that work may have left
// half done is completed before the command, where the caller gives the completion: a dpkg killed
// while the run waited for its script leaves the script's package half done, which apt refuses to
// install over ("dpkg was interrupted"), and which its own dpkg would configure again. The
// completion's commands go through the gate themselves.
//
// Before a plan: where a run reads the package database to plan its commands (the completion
// reads dpkg's states to choose what it configures and reinstalls, and so does the package step
// for what it puts back first), it waits first as its commands would (waitBeforePlan). A state
// read while a tool changes it is no state to plan on: a package that the tool is unpacking
// reads as cut short, and would be reinstalled once the tool has completed it.
//
// All of these are the run's one wait (BoundedWait): past its bound the command does not start,
// and the run ends with what still works and what the run changed before (RunChanges).
//
// Not through the gate, and why:
// - The container agent's installation. The run only sends the agent its request; the agent
//   installs the templates into the container with the tools of its own node, which keep their
//   own order.
// - The yum configurator's update of yum itself ("yum -y install yum", on a release-5 host whose
//   yum is older than the program needs), and the FreeBSD ports configurator's commands as it
//   prepares the host: pkg_delete of the packages the product conflicts with, pkg_add -r or a
//   port's "make install" of a tool it needs, the reinstall of the product's common ports package
//   (pkg_delete, "make deinstall", "make clean install"), "portupgrade -P" of an old portupgrade.
//   The configurators stand below this floor, and they run while the run prepares its sources,
//   where a wizard waits for no package tool at work until the user asks to install; yum waits
//   for its own lock, and no wait would guard the FreeBSD tools (as for the ports above). Each
//   notes what it changes itself (RunChanges), as the gate would, so that an end past the bound
//   after it names it.
class PackageGate {
public:
    // The package tool a command runs.
    enum class Tool {
        dpkg,           // apt-get, dpkg and debconf-set-selections
        rpm,            // rpm, librpm, and the front ends over it: yum (dnf), zypper, up2date
        scriptPackage,  // a product's shell-script package, run by sh
        port,           // FreeBSD's ports and packages
    };
    // Where the command comes: the completion of what a stopped run left, or the package step.
    enum class Step { completion, packages };

    enum class Wait {
        none,
        look,               // what works on the host's package database (EarlierRunWait)
        dpkgLocksThenLook,  // a holder of dpkg's locks first, as the lock names it; then the look
    };
    struct Guard {
        Wait wait = Wait::none;
        // The words of the end past the bound.
        RunChanges::Form form = RunChanges::Form::run;
        // What the command is noted as.
        RunChanges::Change change = RunChanges::Change::packages;
        bool operator==(const Guard& o) const { return wait == o.wait && form == o.form && change == o.change; }
    };
    // What guards a command of `tool` at `step` on a host whose package database is `host`'s.
    // Pure.
    static Guard guardOf(Tool tool, Step step, PackageDatabaseAnswers::Database host);

    // Waits as guardOf says for this host; past the run's bound raises (4,2,1,2), the command not
    // run. Where the wait found something at work, runs `completeLeftWork` (where given) once it
    // has ended. Then notes `names` (the packages the command may change; none for a command that
    // changes nothing) and runs `command`, giving what it gives; what it raises passes.
    static int run(Tool tool, Step step, const std::vector<std::string>& names, const std::function<int()>& command,
                   const std::function<void()>& completeLeftWork = nullptr);

    // The wait of run() alone, before the run reads the package database to plan commands of
    // `tool` at `step`. True where it found something at work, which has ended since.
    static bool waitBeforePlan(Tool tool, Step step);
};

// dpkg's locks: apt takes the front-end lock for dpkg's whole run; dpkg alone (a "dpkg
// --configure -a") takes only its own.
constexpr const char* dpkgLockFiles[] = {"/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock"};

#endif
