// The wait for whatever still works on the package database before a run reads it (an earlier
// run's command, a maintainer script a killed package tool left, a package tool at work), and
// what the look at earlier runs can tell the verdicts on owed set-ups (see the header). The
// look gathers (HostSnapshot), the verdict judges (HostWorkVerdict), this file names what works
// and waits.
#include "EarlierRunWait.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "../common/BoundedWait.h"
#include "../common/ChildCommand.h"
#include "../common/CommandLock.h"
#include "../common/DpkgRest.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/MiddleProcess.h"
#include "../common/PackageToolLock.h"
#include "../common/RunChanges.h"
#include "../common/TerminationState.h"
#include "../common/fileops.h"
#include "HostSnapshot.h"
#include "OwedSetUpRecord.h"
#include "PackageDatabaseAnswers.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace earlierrunwait {

using Kind = HostWork::Kind;

std::chrono::steady_clock::time_point now() {
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(BoundedWait::nowMs()));
}
// At most this many processes below one are looked at for what it runs.
const size_t widestTree = 256;

std::string named(const std::string& name, pid_t pid) {
    return (name.empty() ? std::string("process") : name) + " (pid " + std::to_string(pid) + ")";
}

// What the look told the verdicts, and what the start left to the installation, for the whole
// process.
std::mutex toldLock;
EarlierRunWait::Told toldNow;
std::string leftToInstallation;
HostSnapshot::Reads lastReads;

void setTold(const EarlierRunWait::Told& told) {
    const std::lock_guard<std::mutex> hold(toldLock);
    toldNow = told;
}

// After a look that found nothing working: what the commands' notes allow.
EarlierRunWait::Told nothingWorks() {
    const std::string unnoted = CommandLock::whyUnnoted();
    return unnoted.empty() ? EarlierRunWait::Told{EarlierRuns::ended, std::string()}
                           : EarlierRunWait::Told{EarlierRuns::unnoted, unnoted};
}

// A process of the table as the verdict's facts have it (its stat line), for naming it by what
// the verdict's reader reads of it.
HostFacts::Process asFact(const ProcessTable::Process& p) {
    return HostSnapshot::factOf(p, p.name);
}

// "preinst install" for a process that runs a maintainer script; empty otherwise.
std::string scriptNamed(const ProcessTable::Process& p, HostSnapshot& snapshot) {
    const MaintainerScript script = maintainerScriptOf(asFact(p), snapshot.facts());
    if (script.tool != MaintainerScript::Tool::dpkg) return std::string();
    return std::string(script.script) + " " + std::string(script.action);
}

// The middle process's command line: it took it out of the environment it hands its shell, and
// /proc keeps the environment it was started with.
std::string middleLine(HostSnapshot& snapshot, const ProcessTable::Process& p) {
    return std::string(snapshot.reader().environmentValue(asFact(p), "VN_COMMAND_LINE"));
}

std::string setUpNamed(const HostSnapshot& snapshot, const std::string& command) {
    const HostFacts& facts = snapshot.facts();
    for (size_t i = 0; i < facts.setUpCount; ++i)
        if (facts.setUpCommands[i] == command) return snapshot.setUpRelease(i);
    return std::string();
}

// A command of another run, by the program that works below the process that holds it back:
// the set-up of a release, the package tool, else the package database's writer, else the
// first program that is not the shell. The middle process itself is never what is named.
std::string describeCommand(pid_t holder, HostSnapshot& snapshot) {
    const ProcessTable& table = snapshot.table();
    const StopPolicy policy = commandStopPolicy();
    struct Seen {
        const ProcessTable::Process* process;
        bool database;
    };
    std::vector<Seen> tree;
    if (const ProcessTable::Process* first = table.find(holder))
        tree.push_back(Seen{first, policy.writesDatabase(first->name)});
    for (size_t i = 0; i < tree.size() && tree.size() < widestTree; ++i)
        for (const ProcessTable::Process* child : table.childrenOf(tree[i].process->pid))
            tree.push_back(Seen{child, tree[i].database || policy.writesDatabase(child->name)});
    if (tree.empty()) return named(std::string(), holder);
    const ProcessTable::Process& top = *tree.front().process;
    if (top.name == MiddleProcess::programName) {
        // A set-up's middle process names its release, whether or not its shell still runs.
        const std::string release = setUpNamed(snapshot, middleLine(snapshot, top));
        if (!release.empty()) return Messages::fill("earlier_run_setup", {release, std::to_string(top.pid)});
    }
    if (top.name == MiddleProcess::programName || top.name == "vantrell") tree.erase(tree.begin());
    // A set-up's shell, by the verdict's own rule.
    for (const Seen& s : tree) {
        if (s.process->name != "sh") continue;
        const size_t setUp = setUpCommandOf(asFact(*s.process), snapshot.facts());
        if (setUp < snapshot.facts().setUpCount)
            return Messages::fill("earlier_run_setup", {snapshot.setUpRelease(setUp), std::to_string(s.process->pid)});
    }
    const Seen* shown = nullptr;
    for (const Seen& s : tree)
        if (!shown && policy.isFrontEnd(s.process->name)) shown = &s;
    for (const Seen& s : tree)
        if (!shown && s.database) shown = &s;
    for (const Seen& s : tree)
        if (!shown && s.process->name != "sh") shown = &s;
    if (!shown) return named(top.name, top.pid);
    const std::string script = scriptNamed(*shown->process, snapshot);
    return named(script.empty() ? shown->process->name : script, shown->process->pid);
}

// A package tool at work, named with its user and as no process of this run's.
std::string describeTool(pid_t pid, HostSnapshot& snapshot) {
    const ProcessTable::Process* p = pid > 0 ? snapshot.table().find(pid) : nullptr;
    if (!p) return Messages::getMessage("earlier_run_unnamed_process");
    unsigned long uid = 0;
    const std::string user = snapshot.reader().user(asFact(*p), uid) ? user_name(static_cast<uid_t>(uid)) : "?";
    return Messages::fill("package_tool_not_ours", {p->name, std::to_string(pid), user});
}

// A left script, named by what is known of it: its tool has ended, killed or not (a copy that
// root started by hand, or that the script started of itself, outlives a tool that ended well);
// and where the kernel did not tell whether its process was exec'd, that it may be a job the
// script forked.
std::string describeScript(const HostWork& work) {
    return leftScriptNamed(work.script, work.start, work.pid);
}

// What works now, named, and of which kind.
struct Found {
    Kind kind = Kind::nothing;
    std::string what;
    // The process the verdict found: what the wait waits for, however it is named meanwhile
    // (another run's middle process, whatever works below it from one look to the next), and
    // when it started (0: not known).
    pid_t pid = 0;
    unsigned long long started = 0;

    bool same(const Found& other) const { return kind == other.kind && pid == other.pid; }
};

Found lookOnce() {
    HostSnapshot snapshot;
    // Another run's command that a note names comes first in the verdict: while one works, the
    // look asks nothing of the rest of the host.
    HostWork work;
    if (snapshot.readNoted()) work = hostWorkVerdict(snapshot.facts());
    if (work.kind != Kind::earlierRunCommand) {
        snapshot.read();
        work = hostWorkVerdict(snapshot.facts());
        // The lock held by a process that no note names: which processes hold it.
        if (work.kind == Kind::unnamedHolder) {
            snapshot.readHolders();
            work = hostWorkVerdict(snapshot.facts());
        }
        for (size_t i = 0; i < snapshot.notes().size(); ++i)
            if (noteIsStale(snapshot.facts(), i)) CommandLock::takeBack(snapshot.notes()[i].name);
    }
    Found found;
    found.kind = work.kind;
    found.pid = work.pid;
    // A left script may run on once it no longer counts: the wait's end then says so. Whatever
    // else it waits for ends its work with its process, or with its lock (a tool that lets it go
    // on its way out).
    found.started = work.started;
    switch (work.kind) {
        case Kind::nothing: break;
        case Kind::earlierRunCommand: found.what = describeCommand(work.pid, snapshot); break;
        case Kind::unnamedHolder: found.what = Messages::getMessage("earlier_run_unnamed_process"); break;
        case Kind::leftScript: found.what = describeScript(work); break;
        case Kind::setUp:
            found.what = Messages::fill("earlier_run_setup", {snapshot.setUpRelease(work.index), std::to_string(work.pid)});
            break;
        case Kind::packageTool: found.what = describeTool(work.pid, snapshot); break;
    }
    Log(2) << "The look at the host: " << (found.what.empty() ? "nothing works on the package database" : found.what)
           << std::endl;
    {
        const std::lock_guard<std::mutex> hold(toldLock);
        lastReads = snapshot.reads();
    }
    return found;
}

// The line that says what a wait waits for.
std::string waitingLine(Kind kind, const std::string& what) {
    switch (kind) {
        case Kind::packageTool: return Messages::fill("package_database_locked", what);
        case Kind::leftScript: return Messages::fill("waiting_for_left_work", what);
        default: return Messages::fill("waiting_for_earlier_run", what);
    }
}

// The error past the bound: what works, what the run changed before (where nothing, that
// nothing was), the way on.
error pastBound(Kind kind, const std::string& what, bool pages) {
    return RunChanges::pastBound(kind, what, pages ? RunChanges::Form::pages : RunChanges::Form::run);
}

// Whether earlier runs left work that waits for the installation: a set-up owed, or dpkg's
// work not done (interrupted, or the tool's own as it works: which cannot be told). A record
// or a database that cannot be read may hold some, and counts.
bool earlierWorkLeft() {
    try {
        if (!OwedSetUpRecord::read().entries.empty()) return true;
    } catch (const error&) {
        rethrowIfStopped();
        return true;
    }
    if (PackageDatabaseAnswers::hostDatabase() != PackageDatabaseAnswers::Database::dpkg) return false;
    return DpkgRest::databaseHolds("/var/lib/dpkg", DpkgRest::holdsUndoneWork);
}

// Says (once) and keeps that what the start would do is left to the installation.
std::string leaveToInstallation(const Found& found) {
    const std::string line = Messages::fill(
        earlierWorkLeft() ? "package_tool_left_to_installation" : "package_tool_waited_at_installation", found.what);
    bool first = false;
    {
        const std::lock_guard<std::mutex> hold(toldLock);
        first = leftToInstallation.empty();
        leftToInstallation = line;
    }
    if (first) Log(0) << line << std::endl;
    setTold(EarlierRunWait::Told{EarlierRuns::stillWorking, found.what});
    return line;
}

// The wait that blocks, the run's one (BoundedWait); `earlierRunsOnly`: a package tool is left
// to the installation, its line returned.
std::string wait(bool earlierRunsOnly) {
    Found leftToInstallation;
    const BoundedWait::Found still = BoundedWait::until(
        [&] {
            const Found found = lookOnce();
            if (earlierRunsOnly && found.kind == Kind::packageTool) {
                leftToInstallation = found;
                return BoundedWait::Found();
            }
            return BoundedWait::Found{found.what, found.pid, static_cast<int>(found.kind), found.started};
        },
        [](const BoundedWait::Found& found) { return waitingLine(static_cast<Kind>(found.kind), found.what); });
    if (still.working()) {
        setTold(EarlierRunWait::Told{EarlierRuns::stillWorking, still.what});
        throw pastBound(static_cast<Kind>(still.kind), still.what, false);
    }
    if (leftToInstallation.kind == Kind::packageTool) return leaveToInstallation(leftToInstallation);
    setTold(nothingWorks());
    return std::string();
}

// The holder of one of `locks`, named as the lock's wait names it; else what works as the look
// finds it.
Found lookBeforeCommand(const std::vector<std::string>& locks) {
    for (const std::string& path : locks)
        if (const pid_t holder = fcntlLockHolder(path.c_str())) {
            Found found;
            found.kind = Kind::packageTool;
            found.what = describeLockHolder(holder);
            found.pid = holder;
            return found;
        }
    return lookOnce();
}

}  // namespace earlierrunwait

bool EarlierRunWait::waitBeforePackageCommand(const std::vector<std::string>& locksFirst, RunChanges::Form form) {
    using namespace earlierrunwait;
    bool foundWork = false;
    const BoundedWait::Found still = BoundedWait::until(
        [&] {
            const Found found = lookBeforeCommand(locksFirst);
            foundWork = foundWork || found.kind != Kind::nothing;
            return BoundedWait::Found{found.what, found.pid, static_cast<int>(found.kind), found.started};
        },
        [](const BoundedWait::Found& found) {
            return earlierrunwait::waitingLine(static_cast<Kind>(found.kind), found.what);
        });
    if (still.working()) throw RunChanges::pastBound(static_cast<Kind>(still.kind), still.what, form);
    return foundWork;
}

std::string EarlierRunWait::holdCommandsLock() {
    using namespace earlierrunwait;
    const std::string dir = OwedSetUpRecord::directory();
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 && errno == ENOENT) {
        try {
            fileops::create_directory(dir, 0700);
        } catch (const error& e) {
            Log(2) << "Commands hold no lock: " << e.text();
        }
    }
    // Whoever could write there could make a run wait for nothing, or never.
    const std::string wrong = CommandLock::ownDirectory(dir);
    if (!wrong.empty()) {
        Log(2) << "Commands hold no lock: " << wrong << std::endl;
        const std::string said = Messages::fill("commands_notes_unkept", wrong);
        Log(0) << said << std::endl;
        setTold(Told{EarlierRuns::unnoted, wrong});
        return said;
    }
    CommandLock::use(dir + "/commands.lock", dir + "/commands");
    const std::string unnoted = CommandLock::whyUnnoted();
    const std::string said = unnoted.empty() ? std::string() : Messages::fill("commands_notes_unkept", unnoted);
    if (!said.empty()) Log(0) << said << std::endl;
    setTold(nothingWorks());
    return said;
}

std::string EarlierRunWait::stillWorking() { return earlierrunwait::lookOnce().what; }

void EarlierRunWait::waitUntilNothingWorks() { earlierrunwait::wait(false); }

std::string EarlierRunWait::waitForEarlierRuns() { return earlierrunwait::wait(true); }

std::string EarlierRunWait::leftToInstallation() {
    const std::lock_guard<std::mutex> hold(earlierrunwait::toldLock);
    return earlierrunwait::leftToInstallation;
}

void EarlierRunWait::doneLeftToInstallation() {
    const std::lock_guard<std::mutex> hold(earlierrunwait::toldLock);
    earlierrunwait::leftToInstallation.clear();
}

EarlierRunWait::Told EarlierRunWait::told() {
    using namespace earlierrunwait;
    Told now;
    {
        const std::lock_guard<std::mutex> hold(toldLock);
        now = toldNow;
    }
    if (now.earlier != EarlierRuns::stillWorking) return now;
    // Whatever held the package database then may be done by now.
    const Found found = lookOnce();
    now = found.what.empty() ? nothingWorks() : Told{EarlierRuns::stillWorking, found.what};
    setTold(now);
    return now;
}

void EarlierRunWait::setToldForTest(const Told& told) { earlierrunwait::setTold(told); }

HostSnapshot::Reads EarlierRunWait::readsOfLastLook() {
    const std::lock_guard<std::mutex> hold(earlierrunwait::toldLock);
    return earlierrunwait::lastReads;
}

bool EarlierRunWait::look() {
    using namespace earlierrunwait;
    const Found now = lookOnce();
    if (now.kind == Kind::nothing) {
        found.clear();
        kind = Kind::nothing;
        saidPid = 0;
        setTold(nothingWorks());
        return false;
    }
    if (now.kind == Kind::packageTool) {
        // Waited for once the user asks to install: the pages go on meanwhile.
        leaveToInstallation(now);
        found.clear();
        kind = Kind::nothing;
        saidPid = 0;
        return false;
    }
    // One bound from the wait's start, whatever is found on the way.
    const bool first = found.empty();
    if (first) since = earlierrunwait::now();
    found = now.what;
    if (first || now.kind != kind || now.pid != saidPid) Log(0) << waitingLine() << std::endl;
    kind = now.kind;
    saidPid = now.pid;
    return true;
}

bool EarlierRunWait::pastBound() const {
    return !found.empty() && earlierrunwait::now() - since >= std::chrono::milliseconds(boundMs());
}

std::string EarlierRunWait::waitingLine() const { return earlierrunwait::waitingLine(kind, found); }

error EarlierRunWait::pastBoundForPages() const { return earlierrunwait::pastBound(kind, found, true); }

int EarlierRunWait::boundMs() { return BoundedWait::boundMs(); }

void EarlierRunWait::setBoundForTest(int ms) { BoundedWait::setBoundForTest(ms); }

void EarlierRunWait::moveClockOnForTest(int ms) { BoundedWait::moveClockOnForTest(ms); }
