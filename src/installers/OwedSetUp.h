#ifndef VN_INSTALLERS_OWEDSETUP_H
#define VN_INSTALLERS_OWEDSETUP_H

#include <string>
#include <vector>

#include "../common/error.h"
#include "OwedSetUpRecord.h"
#include "OwedSetUpVerdict.h"

class ComponentManager;
class Package;
class Repository;
class Version;
class VnComponent;

// The packages of a step, as the installers hand them on (Installer.h names them alike).
typedef std::vector<const Package*> cpkgs_t;

// The set-up that runs owe to the releases whose packages they install: their POST actions and,
// with them, their patches. Without a record of it, a release whose packages dpkg finished
// while the run was stopped, killed or cut by a power loss would stay installed for good with
// its set-up missing: every later run finds nothing to install.
//
// The rules:
// - A run records one entry per release it installs (those with POST actions) before anything
//   is changed: before the bootstrap packages and the PREP actions. Its entries are its own:
//   they are added beside any entry an earlier run left, of whatever release.
// - An entry leaves the record only once its own POST actions have run (well or not), in
//   their normal place or as an owed set-up, or when it owes nothing: the run that recorded it
//   failed before its package step with nothing of it put in place, its bootstrap packages
//   included (it withdraws its entries; a stopped one leaves them to the next run), or the host's
//   package database knows none of the packages it was to install at the recorded version, in
//   whatever state (an entry of a stop in the package tool's lock wait or its download, of a
//   killed run), which the next settling finds. So a later run that puts the same package
//   names in place at a newer version never finds it due.
// - An entry is due whenever its packages are in place: each one the entry names installed
//   (held or not) in the recorded version or a later one. Nothing else is asked: not the
//   catalogue, not the release's id (the commands come from the record; the file is trusted
//   only as the administrator's own, see OwedSetUpRecord). A product's due entries run oldest
//   release first.
// - Both are judged in one place, OwedSetUpVerdict, on the host's package databases (dpkg's,
//   rpm's; the run's repository where the host has neither), and only once nothing an earlier
//   run started still works on the host (EarlierRunWait): a killed run's package tool may still
//   be putting its packages in place, and its set-up's command may still run. Only a complete
//   answer of the database that holds the host's packages judges, and "nothing put" only where
//   the commands of runs note themselves and no package tool holds its lock: otherwise nothing
//   is run or given up that cannot be told, and a line says so; a stop ends the run as a stop
//   with the record as it was.
// - Every install run settles what is owed before its package step (the wizards as soon as
//   they have read a catalogue, but what a stop in a wizard left waits for the installation
//   the administrator starts there) and again right after its package step: what that step
//   completed runs before the run's own POST actions. The run's own entries are left to those
//   POST actions, and so is every action of an earlier entry of the same release that they run
//   too: no action runs twice in one run, also when an owed one failed.
// - An owed set-up that fails is said (which release, how its command ended, that it is not
//   tried again, where the log names the command) and leaves the record; the run goes on with
//   what it was asked and ends as failed once that is done.
// - Once an owed set-up has run, its entry stays as owed patches while the installed-patches
//   database records patches of that release, until they are applied again.
// - A stop while a set-up's command works (the run's own POST action or an owed one) lets that
//   command end, says what the run waits for, and then ends the run (StopWaitsForCommand): cut
//   midway, the command would be run again whole by a later run, twice over for what it did
//   before the stop. A second stop cuts it. No action starts after a stop, and no pass that
//   would follow (commit, rollback): each entry keeps the actions that did not run to their
//   end, of the passes still to come, and where its execute pass failed, that failure with its
//   rollback pass (leftAfterStop); an entry with nothing left leaves the record as after any
//   run of its actions, with the owed-patches rule. So the record never calls done what did
//   not run, and no action that ran to its end runs again.
// - A command of the run's own POST actions that a signal ends which the run did not send and
//   which ends work from outside (SIGKILL, SIGTERM, SIGINT, SIGHUP, SIGQUIT: an administrator's
//   kill of its shell, the out-of-memory killer) was cut, not failed: no action starts after it,
//   the record keeps what did not run to its end as after a second stop, and the run ends failed
//   naming the set-ups that stay owed for the next run (cutError). A command that ends by itself
//   with a non-zero exit status failed, and so did one that a signal of its own fault ended
//   (SIGSEGV, SIGABRT, …) or any other signal (actionEnd).
class OwedSetUp {
public:
    using Entry = OwedSetUpRecord::Entry;

    // The first execute action that failed, and how its command ended (a wait status).
    struct Failure {
        std::string command;
        int status = 0;
    };
    // An action that ran to its end, and how its command ended (a wait status).
    struct Ran {
        OwedSetUpRecord::Action action;
        int status;
    };

    // How a command of the run's own POST actions ended, as its set-up takes it.
    enum class ActionEnd {
        succeeded,
        failed,
        // Cut short from outside: what of the set-up did not run to its end stays owed.
        cut,
    };
    // The end of a command whose shell ended with the wait status `status`: cut only by the
    // signals that end work from outside; a crash or any other signal is a failure.
    static ActionEnd actionEnd(int status);

    // The entry's actions as Bootstrapper's passes run them: the execute pass, then the commit
    // pass (every execute action succeeded) or the rollback pass; the execute pass's result,
    // and in `failed` its failing action. An entry whose execute pass failed before (its
    // failure recorded) runs its rollback pass alone and gives that failure. Each action that
    // runs to its end is appended to `ran`; after a stop the one under way ends and no further
    // one starts ("user_canceled" is raised).
    static bool runActions(const Entry& entry, Failure* failed = nullptr, std::vector<Ran>* ran = nullptr);

    // What stays owed of `entry` once a stop ended the run after its actions `ran` had run to
    // their end, in the order they ran, and no other of its actions had (those under way were
    // cut): its actions that did not run, of the passes still to come. `executeFailed`: the
    // execute pass these ran in failed so (the run's own POST actions run one pass across
    // releases); else a failing execute action of `ran` tells. Once the execute pass failed,
    // only the rollback actions are left, with the failure; once it has run whole and well, the
    // commit actions. A commit or rollback action of `ran` that failed ended its pass, and so did
    // one of another release where `passEnded` names that pass (the run's own POST actions run
    // one pass across releases): nothing more of it is left. No actions: nothing is left to run.
    static Entry leftAfterStop(const Entry& entry, const std::vector<Ran>& ran, const Failure* executeFailed = nullptr,
                               const char* passEnded = nullptr);

    // The run's own POST actions, as Bootstrapper::runStage runs them (its result), for the run
    // whose own entries are `own` (null: a run without a record). A stop lets the action under
    // way end, then each own entry keeps in the record and in `own` what is left of it, one
    // with nothing left goes as after any run of its actions, and the stop is raised. A command
    // cut from outside by a signal the run did not send (actionEnd) is left the same way, and
    // cutError() is raised.
    // `doneAtStop`, where given, tells whether a stop let the last action end: every action
    // ran, the execute pass well, and no own entry is left.
    static bool runPostActions(const ComponentManager& manager, OwedSetUpRecord* own, bool* doneAtStop = nullptr);

    // One entry per release of the current selection of `manager`, all of one new run: its
    // POST actions, and the packages its selected components name, with `installList` telling
    // which the package step installs. Releases without POST actions are there too and are
    // never written.
    static OwedSetUpRecord of(const ComponentManager& manager, const cpkgs_t& installList);
    // The packages of those releases that the package steps put in place (those of()'s entries
    // record as put, each name once): the ones the selected components name that `installList`
    // holds, in its version; never a package the package tool chose on its own.
    static std::vector<OwedSetUpRecord::PackageVersion> packagesPut(const ComponentManager& manager,
                                                                    const cpkgs_t& installList);
    // The name of the release a component belongs to, as the record's entries name it.
    static std::string releaseNameOf(const VnComponent& component);
    // Whether the host's own package databases (dpkg's, rpm's) tell where packages stand: not
    // on FreeBSD, nor where a list of installed packages stands for the host, where the run's
    // repository tells.
    static bool hostDatabasesTell();

    // The entry's verdict on what `repository` holds installed, with what the look at earlier
    // runs told (EarlierRunWait::told()): for a run's own entry when its work ends before its
    // package step, where the host's package databases do not tell (hostDatabasesTell()).
    static OwedSetUpVerdict verdictOf(const Entry& entry, Repository& repository);
    // The same asked of the host's package databases now: dpkg's and rpm's, whichever exist.
    static OwedSetUpVerdict verdictOnHost(const Entry& entry);

    // A stopped run whose own entries are `own`: the level-0 line naming those whose packages
    // are in place, whose set-up the next run does; nothing when none is or nothing can be told.
    static void tellLeftToNextRun(const OwedSetUpRecord& own);

    // Before a run's package step, once nothing an earlier run started still works and the
    // installed packages are read (`repository`, which judges only where the host's package
    // databases cannot): every due entry is set up, whatever release or source this run is
    // for; an entry that owes nothing leaves the record; one whose packages are not all in
    // place stays, and level-0 lines say why and how to give it up; where the database cannot
    // tell, every entry stays, and a level-0 line says why and how to give them up. A set-up that
    // fails is said and not tried again (failedLine()); false when one did, for the run to end
    // failed once it has done what it was asked. A stop during one says what of it stays owed. The
    // level-0 lines said are appended to `said`, also when it raises, for the pages of the
    // wizards; those of failed set-ups to `failed` as well.
    static bool settle(Repository& repository, std::vector<std::string>& said,
                       std::vector<std::string>* failed = nullptr);
    // Right after the package step of the run whose own entries are `own`: every due entry
    // other than those, judged on the host's package databases, with its actions that the
    // run's own POST actions also run left to them. False when an action of one failed (it is
    // said as by settle()); raises as settle() does otherwise. Entries that cannot run are not
    // named again.
    static bool settleAfterPackageStep(const OwedSetUpRecord& own);

    // The end of a run whose set-up's command a signal ended that the run did not send (an
    // administrator's kill, the out-of-memory killer): the command was cut, not failed, and the
    // set-ups of `owed` stay owed for the next run, as after a second stop.
    static error cutError(const std::vector<const Entry*>& owed, int status);

    // The level-0 line of a set-up that failed (an owed one, or the run's own POST actions): the
    // release, its command (shortened), how that ended (the signal's name and number, or the exit
    // status), that it is not tried again and that the log names the whole command.
    static std::string failedLine(const std::string& name, const std::string& command, int status);
    // How an action's command ended, as the lines of failed actions say it: "its command", the
    // command (shortened) and the signal's name and number, or the exit status.
    static std::string commandEnd(const std::string& command, int status);
    // The error of POST actions that failed, as a run's end says it (the installer's too).
    static error postActionsFailed();

    // Whether the installed-patches database records patches of that release: only those
    // stay owed after a set-up done here, as the others are applied in any case. The patches
    // subsystem hands it in; without it, every release set up here keeps its patches owed.
    static bool (*patchesRecorded)(const std::string& productId, const Version& version);

    // The releases whose set-up the record owes (not their patches alone), named as the lines
    // name them, in the order they are set up; empty where it owes none. Nothing is judged:
    // for a face that tells which set-ups wait for an installation it left undone. Raises
    // where the record cannot be read.
    static std::string owedNames();

    // A listing: a level-0 line naming the releases whose set-up is owed and whose packages are
    // in place, or saying that the database cannot tell; nothing changes.
    static void tellIfOwed();
    // The same for a session that leaves what is owed to the next installation the user starts
    // (a wizard's after a stop in one: a set-up cut on purpose is not run again unasked):
    // the lines, which say that the next installation does it first, and in `due`, where given,
    // the entries whose set-up is due. Raises where the record cannot be read.
    static std::vector<std::string> leftToNextInstallation(std::vector<Entry>* due = nullptr);
};

#endif
