// The rules of the set-up that runs owe (see the header): which entries a run records, how an
// owed set-up runs, and the settles before and after a run's package step, which act on the
// verdict of each entry (OwedSetUpVerdict.h) and never judge an entry themselves.
#include "OwedSetUp.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "../catalogue/Build.h"
#include "../catalogue/Product.h"
#include "../catalogue/Release.h"
#include "../common/Log.h"
#include "../common/Opsys.h"
#include "../common/Messages.h"
#include "../common/RunChanges.h"
#include "../common/StopWaitsForCommand.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../components/Bootstrapper.h"
#include "../components/ComponentManager.h"
#include "../components/VnComponent.h"
#include "../packages/Package.h"
#include "../packages/Version.h"
#include "../settings/Options.h"
#include "EarlierRunWait.h"
#include "OwedSetUpVerdict.h"
#include "PackageDatabaseAnswers.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace owedsetuprules {

using Entry = OwedSetUpRecord::Entry;

const char* const postStages[] = {Bootstrapper::stageExecute, Bootstrapper::stageCommit, Bootstrapper::stageRollback};

// A release version of the record by the rpm rules; false when either side cannot be read.
bool releaseOlder(const std::string& version, const std::string& than) {
    try {
        return Version(version) < Version(than);
    } catch (const error&) {
        return false;
    }
}

// What tells one run's entries from every other run's.
std::string newRunToken() {
    try {
        return randomLowercaseLetters(12);
    } catch (const error&) {
        return std::to_string(::getpid()) + "-" + std::to_string(std::time(nullptr));
    }
}

// The release a component belongs to, as an entry names it (no actions, packages or
// components); empty names where it belongs to none.
Entry releaseOf(const VnComponent& component) {
    const std::shared_ptr<Build>& build = component.getBuild();
    const std::shared_ptr<Release> release = build ? build->getParent() : nullptr;
    Entry found;
    if (release && release->product) {
        found.product = release->product->id;
        found.id = release->id;
        found.name = release->name.empty() ? release->id : release->name;
        found.version = release->version.toString();
        found.build = build->config;
    }
    return found;
}

// The selected components of each release, in the walk order of the matching, and which
// release each component's actions belong to.
class SelectedComponents : public ComponentManager::Visitor {
public:
    SelectedComponents(OwedSetUpRecord& record, const cpkgs_t& installList) : record(record), installList(installList) {}

    void visit(VnComponent* component) override {
        if (!component->isSelected()) return;
        const Entry found = releaseOf(*component);
        size_t index = 0;
        while (index < record.entries.size() && !record.entries[index].sameRelease(found)) ++index;
        if (index == record.entries.size()) record.entries.push_back(found);
        Entry& entry = record.entries[index];
        entry.components.push_back({component->name, component->getStoredStatus() == 2 ? "upgrade" : "install"});
        for (const BootstrapAction* action : component->actions) entryOfAction[action] = index;
        // What the component names: its build packages, its bootstrapper packages that the run
        // installs (put in place ahead of the PREP actions, they owe the set-up as much), and the
        // packages of its first key set that the run installs.
        for (const ::Package* p : component->packages) add(entry, p->getName(), p->getVersion()->toString());
        for (const ::Package* p : component->bootstrapperPackages)
            if (const ::Package* listed = inList(p->getName())) add(entry, listed->getName(), listed->getVersion()->toString());
        if (!component->keyPackages.empty())
            for (const std::string& key : component->keyPackages.front()) {
                const ::Package* listed = inList(fileops::basename(key));
                if (listed) add(entry, listed->getName(), listed->getVersion()->toString());
            }
    }

    std::map<const BootstrapAction*, size_t> entryOfAction;

private:
    const ::Package* inList(const std::string& name) const {
        for (const ::Package* p : installList)
            if (p->getType() != 's' && p->getType() != 'd' && name == p->getName()) return p;
        return nullptr;
    }

    void add(Entry& entry, const std::string& name, const std::string& version) {
        for (const OwedSetUpRecord::PackageVersion& known : entry.packages)
            if (known.name == name) return;
        const ::Package* listed = inList(name);
        entry.packages.push_back({name, listed ? listed->getVersion()->toString() : version, listed != nullptr});
    }

    OwedSetUpRecord& record;
    const cpkgs_t& installList;
};

// The host's package databases asked once about every package of `entries`.
PackageDatabaseAnswers onHost(const std::vector<const Entry*>& entries) {
    std::set<std::string> names;
    for (const Entry* e : entries)
        for (const OwedSetUpRecord::PackageVersion& p : e->packages) names.insert(p.name);
    return PackageDatabaseAnswers(names);
}

// The entries whose set-up is owed, in the order they are set up: the products in the order
// the record first names them, each one's releases oldest first (a version that cannot be
// compared keeps its place).
std::vector<const Entry*> inSetUpOrder(const std::vector<Entry>& entries) {
    std::vector<std::string> products;
    for (const Entry& e : entries)
        if (!e.patchesOnly && std::find(products.begin(), products.end(), e.product) == products.end())
            products.push_back(e.product);
    std::vector<const Entry*> ordered;
    for (const std::string& product : products) {
        const size_t first = ordered.size();
        for (const Entry& e : entries) {
            if (e.patchesOnly || e.product != product) continue;
            size_t at = ordered.size();
            while (at > first && releaseOlder(e.version, ordered[at - 1]->version)) --at;
            ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(at), &e);
        }
    }
    return ordered;
}

std::string nameOf(const Entry& e) { return OwedSetUpRecord::namesOf({&e}); }

// What a stop that lets a command of the set-up of `name` end says.
std::function<std::string(const std::string&)> waitLine(const std::string& name) {
    // The web wizard's pages have no stop control: a second stop is the stop address again.
    const char* key = Options::instance().workMode == Options::Web ? "stop_waits_for_setup_web" : "stop_waits_for_setup";
    // The line as said: the log keeps it whole. The console wizard's terminal gets it wrapped at
    // word boundaries, on a line of its own after the ^C, from the log's console wrapping.
    return [name, key](const std::string& process) { return Messages::fill(key, {process, name}); };
}

bool succeeded(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// Ends the run as stopped once what the stop leaves is recorded: with the error the stop raised
// (`stop`), else with the checkpoint's own.
[[noreturn]] void endAsStopped(const std::exception_ptr& stop) {
    if (stop) std::rethrow_exception(stop);
    checkTermination();
    raiseTermination();
}

// A record edit after a stop: one that fails leaves the record claiming less done than was,
// and the stop still ends the run.
void editAfterStop(const std::function<void()>& edit) {
    try {
        edit();
    } catch (const error& e) {
        Log(1) << e.text() << "\n";
    }
}

// Why an entry cannot run yet, and the way to its missing packages that the user's face
// offers: the web wizard does not offer an installed product's install again, only its
// components that are not installed.
std::string packagesMissing(const Entry& e) {
    if (Options::instance().workMode != Options::Web) return Messages::fill("owed_setup_packages_missing", nameOf(e));
    return Messages::fill("owed_setup_packages_missing_web", {nameOf(e), Messages::getMessage("web_add_components")});
}

bool ownEntry(const OwedSetUpRecord* own, const Entry& e) {
    if (!own) return false;
    for (const Entry& mine : own->entries)
        if (mine.sameEntry(e)) return true;
    return false;
}

// The entry without the actions that the run's own POST actions run too (those of its own
// entry of the same release).
Entry withoutOwnActions(const OwedSetUpRecord* own, const Entry& e) {
    if (!own) return e;
    Entry left = e;
    left.actions.clear();
    for (const OwedSetUpRecord::Action& a : e.actions) {
        bool mine = false;
        for (const Entry& m : own->entries)
            mine = mine || (m.sameRelease(e) && std::find(m.actions.begin(), m.actions.end(), a) != m.actions.end());
        if (mine)
            Log(2) << "The owed action \"" << a.command << "\" of " << e.name
                   << " is left to this run's own POST actions\n";
        else
            left.actions.push_back(a);
    }
    return left;
}

// Whether the patches of the release stay owed once its set-up has run here.
bool patchesStayOwed(const Entry& e) {
    try {
        return !OwedSetUp::patchesRecorded || OwedSetUp::patchesRecorded(e.product, Version(e.version));
    } catch (const error& failure) {
        Log(2) << failure.text() << "\n";
        return true;
    }
}

// The level-0 line of entries whose verdict is that it cannot be told, with why: what still works
// on the package database, the database's incomplete answer, or the commands that cannot be
// noted; and how to give them up.
std::string cannotTellLine(const std::vector<const Entry*>& entries, const PackageDatabaseAnswers& answers,
                           const EarlierRunWait::Told& earlier) {
    const std::string names = OwedSetUpRecord::namesOf(entries);
    std::string line;
    if (earlier.earlier == EarlierRuns::stillWorking)
        line = Messages::fill("owed_setup_cannot_tell_working", {names, earlier.why});
    else if (!answers.complete())
        line = Messages::fill("owed_setup_cannot_tell", {names, answers.whyIncomplete()});
    else
        line = Messages::fill("owed_setup_cannot_tell_unnoted", {names, earlier.why});
    return line + " " + Messages::fill("owed_setup_give_up", OwedSetUpRecord::fileName());
}

// The level-0 line of a set-up that failed, once the log holds its whole command to run by hand.
std::string loggedFailedLine(const std::string& name, const OwedSetUp::Failure& failure) {
    Log(1) << "The command of the set-up of " << name << " that failed, to run by hand: " << failure.command
           << std::endl;
    return OwedSetUp::failedLine(name, failure.command, failure.status);
}

// Raised past Bootstrapper's passes when a signal that the run did not send cut an action's
// command short (an administrator's kill of its shell, the out-of-memory killer): it was cut, not
// failed, and what of the set-up did not run to its end stays owed as after a second stop.
struct CutFromOutside {};

// One settling (see settle() and settleAfterPackageStep()).
struct Settling {
    // The answers that judge the entries' packages, asked once, of all of them.
    std::function<PackageDatabaseAnswers(const std::vector<const Entry*>&)> ask;
    // The run whose own entries, and the actions they run, are left to it (after its package
    // step); none before it.
    const OwedSetUpRecord* own = nullptr;
    // Before the package step, what cannot run yet is named and what owes nothing leaves.
    bool beforePackageStep = true;
};

// Acts on the verdict of each entry that is not the run's own. False when an action failed.
bool settleOwed(const Settling& settling, std::vector<std::string>& said, std::vector<std::string>* failed) {
    const OwedSetUpRecord owed = OwedSetUpRecord::read();
    auto say = [&](const std::string& line) {
        Log(0) << line << std::endl;
        said.push_back(line);
    };
    std::vector<const Entry*> candidates;
    for (const Entry* e : inSetUpOrder(owed.entries))
        if (!ownEntry(settling.own, *e)) candidates.push_back(e);
    if (candidates.empty()) return true;
    // Judged first: running one entry changes the record the others are read from.
    const EarlierRunWait::Told earlier = EarlierRunWait::told();
    const PackageDatabaseAnswers answers = settling.ask(candidates);
    std::vector<Entry> due;
    std::vector<const Entry*> owingNothing, untold;
    for (const Entry* e : candidates) {
        switch (owedSetUpVerdict(*e, answers, earlier.earlier)) {
            case OwedSetUpVerdict::due: due.push_back(*e); break;
            case OwedSetUpVerdict::owesNothing:
                if (settling.beforePackageStep) owingNothing.push_back(e);
                break;
            case OwedSetUpVerdict::cannotTell: untold.push_back(e); break;
            case OwedSetUpVerdict::partly:
                if (settling.beforePackageStep)
                    say(packagesMissing(*e) + " " + Messages::fill("owed_setup_give_up", OwedSetUpRecord::fileName()));
                break;
        }
    }
    // Nothing is run or given up on what cannot be told; each run says so.
    if (!untold.empty()) say(cannotTellLine(untold, answers, earlier));
    if (!owingNothing.empty()) {
        // Once a stop was asked, nothing leaves the record: the run ends as it was.
        checkTermination();
        OwedSetUpRecord::dropOwingNothing(owingNothing);
        Log(2) << "The set-up of " << OwedSetUpRecord::namesOf(owingNothing)
               << " owes nothing: its package step put none of its packages in place\n";
    }
    bool ok = true;
    for (size_t i = 0; i < due.size(); ++i) {
        const Entry left = withoutOwnActions(settling.own, due[i]);
        if (left.actions.empty() && !due[i].actions.empty()) {
            // Every action of it is one of this run's own, which run next. It leaves before they
            // have run, and no verdict is asked, because its work stays owed all the same: the
            // run's own entry of the release holds the same actions, was written before the
            // package step and leaves only once they have run (a stop or a kill leaves it for the
            // next run). Both left in the record, the next run would run them twice.
            OwedSetUpRecord::takeOut(due[i], false);
            continue;
        }
        say(Messages::fill("running_owed_setup", nameOf(left)));
        RunChanges::note(RunChanges::Change::owedSetUp, {nameOf(left)});
        Log(3) << "installPost: Perform POST actions" << std::endl;
        bool ran = false;
        OwedSetUp::Failure failure;
        std::vector<OwedSetUp::Ran> ranWhole;
        std::exception_ptr stop;
        try {
            ran = OwedSetUp::runActions(left, &failure, &ranWhole);
        } catch (const error&) {
            if (!terminationRequested()) throw;
            stop = std::current_exception();
        }
        const bool stopped = stop || terminationRequested();
        // After a stop the set-ups after this one stay owed as they are, and so does what of
        // this one did not run to its end.
        auto endStopped = [&](size_t untouched) {
            std::vector<const Entry*> names;
            for (size_t j = untouched; j < due.size(); ++j) names.push_back(&due[j]);
            if (!names.empty()) say(Messages::fill("owed_setup_stopped", OwedSetUpRecord::namesOf(names)));
            endAsStopped(stop);
        };
        if (stopped) {
            if (ranWhole.empty()) endStopped(i);
            const Entry rest = OwedSetUp::leftAfterStop(left, ranWhole);
            if (!rest.actions.empty()) {
                editAfterStop([&] { OwedSetUpRecord::keepLeft(rest); });
                say(Messages::fill("owed_setup_stopped_partway", nameOf(left)));
                endStopped(i + 1);
            }
            // Every pass of it ran before the stop ended the run.
            ran = !rest.executeFailed;
            failure = OwedSetUp::Failure{rest.failedCommand, rest.failedStatus};
        }
        // They have run, well or not; the release's patches are owed from now on.
        if (stopped)
            editAfterStop([&] { OwedSetUpRecord::takeOut(due[i], patchesStayOwed(due[i])); });
        else
            OwedSetUpRecord::takeOut(due[i], patchesStayOwed(due[i]));
        if (ran) {
            say(Messages::fill("owed_setup_done", nameOf(left)));
        } else {
            ok = false;
            const std::string line = loggedFailedLine(nameOf(left), failure);
            say(line);
            if (failed) failed->push_back(line);
        }
        if (stopped) endStopped(i + 1);
    }
    return ok;
}

}  // namespace owedsetuprules

bool (*OwedSetUp::patchesRecorded)(const std::string& productId, const Version& version) = nullptr;

error OwedSetUp::postActionsFailed() {
    return error(4, 0, 2, 2) << Messages::getMessage("err_post_actions_failed");
}

bool OwedSetUp::hostDatabasesTell() {
    if (!Options::instance().systemPackagesCacheFile.empty()) return false;
    const std::string vendor = Opsys().os_vendor();
    return vendor != "FreeBSD" && vendor != "Apple";
}

std::vector<OwedSetUpRecord::PackageVersion> OwedSetUp::packagesPut(const ComponentManager& manager,
                                                                    const cpkgs_t& installList) {
    OwedSetUpRecord record;
    owedsetuprules::SelectedComponents selected(record, installList);
    manager.visit(selected);
    std::vector<OwedSetUpRecord::PackageVersion> put;
    for (const Entry& e : record.entries)
        for (const OwedSetUpRecord::PackageVersion& p : e.packages) {
            bool known = false;
            for (const OwedSetUpRecord::PackageVersion& q : put) known = known || q.name == p.name;
            if (p.put && !known) put.push_back(p);
        }
    return put;
}

OwedSetUpRecord OwedSetUp::of(const ComponentManager& manager, const cpkgs_t& installList) {
    using namespace owedsetuprules;
    OwedSetUpRecord record;
    SelectedComponents selected(record, installList);
    manager.visit(selected);
    for (const char* stage : postStages) {
        Bootstrapper::ActionList list;
        Bootstrapper::getActionsSequence(manager, {Bootstrapper::sequencePost, stage, ""}, list);
        for (const Bootstrapper::Action* action : list) {
            const auto* command = dynamic_cast<const Bootstrapper::Action_ExecCmd*>(action);
            const auto owner = selected.entryOfAction.find(action);
            if (command && owner != selected.entryOfAction.end())
                record.entries[owner->second].actions.push_back({stage, action->sequenceOrder, command->command});
        }
    }
    // Components that name none of the packages the run installs (the package tool's own
    // choice fills the list): what the run installs stands for the release's packages.
    bool named = false;
    for (const Entry& e : record.entries)
        for (const OwedSetUpRecord::PackageVersion& p : e.packages) named = named || p.put;
    if (!named && record.entries.size() == 1)
        for (const ::Package* p : installList)
            if (p->getType() != 's' && p->getType() != 'd')
                record.entries.front().packages.push_back({p->getName(), p->getVersion()->toString(), true});
    const std::string run = newRunToken();
    for (Entry& e : record.entries) e.run = run;
    return record;
}

std::string OwedSetUp::releaseNameOf(const VnComponent& component) {
    return owedsetuprules::nameOf(owedsetuprules::releaseOf(component));
}

OwedSetUpVerdict OwedSetUp::verdictOf(const Entry& entry, Repository& repository) {
    return owedSetUpVerdict(entry, PackageDatabaseAnswers(repository), EarlierRunWait::told().earlier);
}

OwedSetUpVerdict OwedSetUp::verdictOnHost(const Entry& entry) {
    return owedSetUpVerdict(entry, owedsetuprules::onHost({&entry}), EarlierRunWait::told().earlier);
}

void OwedSetUp::tellLeftToNextRun(const OwedSetUpRecord& own) {
    std::vector<const Entry*> asked;
    for (const Entry& e : own.entries)
        if (!e.actions.empty()) asked.push_back(&e);
    if (asked.empty()) return;
    // Only what can be told: an entry that cannot be judged is not named.
    const PackageDatabaseAnswers answers = owedsetuprules::onHost(asked);
    const EarlierRuns earlier = EarlierRunWait::told().earlier;
    std::vector<const Entry*> left;
    for (const Entry* e : asked)
        if (owedSetUpVerdict(*e, answers, earlier) == OwedSetUpVerdict::due) left.push_back(e);
    if (!left.empty())
        Log(0) << Messages::fill("setup_owed_to_next_install", OwedSetUpRecord::namesOf(left)) << std::endl;
}

bool OwedSetUp::settle(Repository& repository, std::vector<std::string>& said, std::vector<std::string>* failed) {
    // The run's repository holds only what dpkg calls installed and not held: the host's
    // databases tell what a package step put in place in any state.
    owedsetuprules::Settling settling;
    settling.ask = [&](const std::vector<const Entry*>& all) {
        return OwedSetUp::hostDatabasesTell() ? owedsetuprules::onHost(all) : PackageDatabaseAnswers(repository);
    };
    return owedsetuprules::settleOwed(settling, said, failed);
}

bool OwedSetUp::settleAfterPackageStep(const OwedSetUpRecord& own) {
    // Only the base package step records what it installs in the run's repository: the host
    // tells what every kind's step put in place.
    owedsetuprules::Settling settling;
    settling.ask = owedsetuprules::onHost;
    settling.own = &own;
    settling.beforePackageStep = false;
    std::vector<std::string> said;
    return owedsetuprules::settleOwed(settling, said, nullptr);
}

std::string OwedSetUp::failedLine(const std::string& name, const std::string& command, int status) {
    return Messages::fill("owed_setup_failed", {name, commandEnd(command, status), Log::fileName()});
}

std::string OwedSetUp::commandEnd(const std::string& command, int status) {
    const std::string shown = shortenedCommandLine(command);
    if (!WIFSIGNALED(status)) return Messages::fill("setup_command_exit", {shown, std::to_string(WEXITSTATUS(status))});
    const std::string number = std::to_string(WTERMSIG(status));
    const std::string signal = signalName(WTERMSIG(status));
    return Messages::fill("setup_command_signal", {shown, signal.empty() ? number : signal + " (" + number + ")"});
}

bool OwedSetUp::runActions(const Entry& entry, Failure* failed, std::vector<Ran>* ran) {
    using owedsetuprules::succeeded;
    const std::function<std::string(const std::string&)> line = owedsetuprules::waitLine(owedsetuprules::nameOf(entry));
    // As Bootstrapper's passes run them, each command told apart by how it ended.
    auto pass = [&](const char* stage, Failure* first) {
        for (const OwedSetUpRecord::Action& a : entry.actions) {
            if (a.stage != stage) continue;
            // After a stop no action starts: the one under way has ended.
            checkTermination();
            Log(3) << " Execute action command: " << a.command << std::endl;
            int status;
            {
                const StopWaitsForCommand whole(line);
                status = executeCommandWaitStatus(a.command.c_str(), true);
            }
            if (ran) ran->push_back(Ran{a, status});
            if (succeeded(status)) continue;
            if (first) *first = Failure{a.command, status};
            return false;
        }
        return true;
    };
    bool ok = !entry.executeFailed;
    if (ok)
        ok = pass(Bootstrapper::stageExecute, failed);
    else if (failed)
        *failed = Failure{entry.failedCommand, entry.failedStatus};
    // As in their normal place: a failing commit or rollback action ends only its own pass.
    pass(ok ? Bootstrapper::stageCommit : Bootstrapper::stageRollback, nullptr);
    return ok;
}

OwedSetUpRecord::Entry OwedSetUp::leftAfterStop(const Entry& entry, const std::vector<Ran>& ran,
                                                const Failure* executeFailed, const char* passEnded) {
    // Each action that ran takes out the first equal one of those that had not.
    std::vector<OwedSetUpRecord::Action> notRun = entry.actions;
    for (const Ran& r : ran) {
        const auto at = std::find(notRun.begin(), notRun.end(), r.action);
        if (at != notRun.end()) notRun.erase(at);
    }
    Entry left = entry;
    if (!left.executeFailed) {
        Failure failure;
        bool failedNow = executeFailed != nullptr;
        if (executeFailed) failure = *executeFailed;
        for (const Ran& r : ran)
            if (!failedNow && r.action.stage == Bootstrapper::stageExecute && !owedsetuprules::succeeded(r.status)) {
                failure = Failure{r.action.command, r.status};
                failedNow = true;
            }
        left.executeFailed = failedNow;
        left.failedCommand = failure.command;
        left.failedStatus = failure.status;
    }
    bool executeLeft = false;
    for (const OwedSetUpRecord::Action& a : notRun) executeLeft = executeLeft || a.stage == Bootstrapper::stageExecute;
    // A failing commit or rollback action ends its own pass: no run would run the rest of it.
    auto ended = [&](const std::string& stage) {
        if (stage == Bootstrapper::stageExecute) return false;
        if (passEnded && stage == passEnded) return true;
        for (const Ran& r : ran)
            if (r.action.stage == stage && !owedsetuprules::succeeded(r.status)) return true;
        return false;
    };
    left.actions.clear();
    for (const OwedSetUpRecord::Action& a : notRun) {
        const bool rollback = a.stage == Bootstrapper::stageRollback;
        // A failed execute pass leaves its rollback pass. Otherwise the rest of the execute pass
        // and the commit pass, and the rollback pass only while execute actions are left, whose
        // failure would call for it.
        const bool kept = left.executeFailed ? rollback
                                             : a.stage == Bootstrapper::stageExecute ||
                                                   a.stage == Bootstrapper::stageCommit || (rollback && executeLeft);
        if (kept && !ended(a.stage)) left.actions.push_back(a);
    }
    return left;
}

bool OwedSetUp::runPostActions(const ComponentManager& manager, OwedSetUpRecord* own, bool* doneAtStop) {
    using namespace owedsetuprules;
    const size_t entries = own ? own->entries.size() : 0;
    // What ran to its end, by entry of `own`, and the failure of the execute pass, which is one
    // across the releases.
    std::vector<std::vector<Ran>> ranOf(entries);
    std::unique_ptr<Failure> executeFailed, cut;
    // The release whose action failed the execute pass.
    std::string failedRelease;
    // The commit or rollback pass a failing action ended, for every release.
    const char* passEnded = nullptr;
    const Bootstrapper::ActionRunner run = [&](const VnComponent& owner, const Bootstrapper::Action& action) {
        // After a stop no action starts: the one under way has ended.
        checkTermination();
        const auto* command = dynamic_cast<const Bootstrapper::Action_ExecCmd*>(&action);
        if (!command) return action.execute();
        const Entry release = releaseOf(owner);
        size_t index = 0;
        while (index < entries && !own->entries[index].sameRelease(release)) ++index;
        const std::string name = nameOf(index < entries ? own->entries[index] : release);
        int status;
        {
            const StopWaitsForCommand whole(waitLine(name));
            Log(3) << " Execute action command: " << command->command << std::endl;
            status = executeCommandWaitStatus(command->command.c_str(), true);
        }
        const ActionEnd end = OwedSetUp::actionEnd(status);
        if (end == ActionEnd::cut) {
            cut.reset(new Failure{command->command, status});
            throw CutFromOutside();
        }
        const bool well = end == ActionEnd::succeeded;
        if (!well && action.stage == Bootstrapper::stageExecute && !executeFailed) {
            executeFailed.reset(new Failure{command->command, status});
            failedRelease = name;
        }
        if (!well && action.stage != Bootstrapper::stageExecute && !passEnded)
            passEnded = action.stage == Bootstrapper::stageCommit ? Bootstrapper::stageCommit
                                                                  : Bootstrapper::stageRollback;
        if (index < entries)
            ranOf[index].push_back(Ran{{action.stage, action.sequenceOrder, command->command}, status});
        return well;
    };
    bool ok = false;
    std::exception_ptr stop;
    try {
        ok = Bootstrapper::runStage(manager, Bootstrapper::sequencePost, run);
    } catch (const CutFromOutside&) {
    } catch (const error&) {
        if (!terminationRequested()) throw;
        stop = std::current_exception();
    }
    // Which release's set-up failed and how, said before the failure that ends the run.
    if (executeFailed) Log(0) << loggedFailedLine(failedRelease, *executeFailed) << std::endl;
    if (!cut && !stop && !terminationRequested()) return ok;
    // The run ends as stopped or cut; the failure it met first is still said.
    if (executeFailed) Log(0) << OwedSetUp::postActionsFailed().text();
    std::vector<Entry> kept;
    std::vector<const Entry*> owed;
    for (size_t k = 0; k < entries; ++k) {
        const Entry& e = own->entries[k];
        if (e.actions.empty() || (ranOf[k].empty() && !executeFailed)) {
            kept.push_back(e);
            continue;
        }
        const Entry rest = leftAfterStop(e, ranOf[k], executeFailed.get(), passEnded);
        if (rest.actions.empty()) {
            editAfterStop([&] { OwedSetUpRecord::takeOut(e, patchesStayOwed(e)); });
        } else {
            editAfterStop([&] { OwedSetUpRecord::keepLeft(rest); });
            kept.push_back(rest);
        }
    }
    if (own) own->entries = kept;
    if (stop || terminationRequested() || !cut) {
        if (doneAtStop && own && !executeFailed) {
            bool left = false;
            for (const Entry& e : kept) left = left || !e.actions.empty();
            *doneAtStop = !left;
        }
        endAsStopped(stop);
    }
    for (const Entry& e : kept)
        if (!e.actions.empty()) owed.push_back(&e);
    Log(1) << "A command of the set-up was ended by signal " << WTERMSIG(cut->status)
           << ", which this run did not send: " << cut->command << std::endl;
    throw cutError(owed, cut->status);
}

OwedSetUp::ActionEnd OwedSetUp::actionEnd(int status) {
    if (owedsetuprules::succeeded(status)) return ActionEnd::succeeded;
    // Only the signals that end work from outside: an administrator's kill or stop, the
    // out-of-memory killer, a terminal gone. A command's own fault (SIGSEGV, SIGABRT, SIGBUS,
    // SIGFPE, SIGILL, SIGSYS, SIGTRAP) or any other signal is its failure, as a non-zero exit
    // is. A shell that outlived the command (a compound one) exited: the signal was not its own.
    if (WIFSIGNALED(status)) {
        switch (WTERMSIG(status)) {
            case SIGKILL:
            case SIGTERM:
            case SIGINT:
            case SIGHUP:
            case SIGQUIT:
                return ActionEnd::cut;
            default:
                break;
        }
    }
    return ActionEnd::failed;
}

error OwedSetUp::cutError(const std::vector<const Entry*>& owed, int status) {
    return error(4, 1, 0, 0) << Messages::fill("setup_cut_from_outside", {OwedSetUpRecord::namesOf(owed),
                                                                         std::to_string(WTERMSIG(status))});
}

namespace owedsetuprules {

// The lines of a look at what is owed: those that cannot be told, then those due, whose line
// `dueKey` makes (the due entries in `due`, where given); nothing changes.
std::vector<std::string> owedLines(const char* dueKey, std::vector<Entry>* due = nullptr) {
    const OwedSetUpRecord owed = OwedSetUpRecord::read();
    const std::vector<const Entry*> ordered = inSetUpOrder(owed.entries);
    std::vector<std::string> lines;
    if (ordered.empty()) return lines;
    const PackageDatabaseAnswers host = onHost(ordered);
    const EarlierRunWait::Told earlier = EarlierRunWait::told();
    std::vector<const Entry*> named, untold;
    for (const Entry* e : ordered) {
        const OwedSetUpVerdict verdict = owedSetUpVerdict(*e, host, earlier.earlier);
        if (verdict == OwedSetUpVerdict::due) named.push_back(e);
        if (verdict == OwedSetUpVerdict::cannotTell) untold.push_back(e);
    }
    if (!untold.empty()) lines.push_back(cannotTellLine(untold, host, earlier));
    if (!named.empty()) lines.push_back(Messages::fill(dueKey, OwedSetUpRecord::namesOf(named)));
    if (due)
        for (const Entry* e : named) due->push_back(*e);
    return lines;
}

}  // namespace owedsetuprules

std::string OwedSetUp::owedNames() {
    const OwedSetUpRecord owed = OwedSetUpRecord::read();
    const std::vector<const Entry*> ordered = owedsetuprules::inSetUpOrder(owed.entries);
    return ordered.empty() ? std::string() : OwedSetUpRecord::namesOf(ordered);
}

void OwedSetUp::tellIfOwed() {
    std::vector<std::string> lines;
    try {
        lines = owedsetuprules::owedLines("owed_setup_pending");
    } catch (const error& e) {
        Log(0) << "Warning: " << e.text();
        return;
    }
    for (const std::string& line : lines) Log(0) << line << std::endl;
}

std::vector<std::string> OwedSetUp::leftToNextInstallation(std::vector<Entry>* due) {
    return owedsetuprules::owedLines("owed_setup_waits_for_installation", due);
}
