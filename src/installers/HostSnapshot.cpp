// What a run's look gathers of the host for the verdict on what works there (see the header):
// the processes' stat lines, the package tools' locks and pid files, our notes and commands'
// lock; and, as the verdict asks, what it reads of a process past its stat line, over /proc.
#include "HostSnapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "../common/ChildCommand.h"
#include "../common/DpkgRest.h"
#include "../common/Log.h"
#include "../common/MiddleProcess.h"
#include "../common/OpenScriptlet.h"
#include "../common/ScriptEnvironment.h"
#include "../common/PackageToolLock.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../packages/RPMPackage.h"
#include "../packages/RpmLibrary.h"
#include "OwedSetUpRecord.h"
#include "PackageDatabaseAnswers.h"
#include "PackageGate.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace hostsnapshot {

struct PidFileOf {
    const char* path;
    const char* writers;
};
// The pid files of the rpm family's tools, each with the programs that write it: zypper's lock,
// yum's, dnf's (metadata, download and rpm database; root's own, where dnf keeps them).
const PidFileOf pidFiles[] = {
    {"/run/zypp.pid", "zypper"},
    {"/run/yum.pid", "yum"},
    {"/var/cache/dnf/metadata_lock.pid", "dnf,dnf-3,yum,dnf-automatic"},
    {"/var/cache/dnf/download_lock.pid", "dnf,dnf-3,yum,dnf-automatic"},
    {"/var/lib/dnf/rpmdb_lock.pid", "dnf,dnf-3,yum,dnf-automatic"},
};

// The front ends that take no lock of their own: known by their names alone, on rpm hosts.
const char* const frontEndsByName = "up2date,up2date-nox";

// Where rpm puts its transaction lock and its scriptlets on the host, as its configuration says;
// asked again when the host's database changes (the tests of one process move between hosts).
struct RpmPlaces {
    bool rpmHost = false;
    std::string lock;
    std::string scripts = "/var/tmp/";
};

RpmPlaces rpmPlaces() {
    static std::mutex guard;
    static bool asked = false;
    static RpmPlaces places;
    const bool rpmHost = PackageDatabaseAnswers::hostDatabase() == PackageDatabaseAnswers::Database::rpm;
    const std::lock_guard<std::mutex> hold(guard);
    if (asked && places.rpmHost == rpmHost) return places;
    asked = true;
    places = RpmPlaces();
    places.rpmHost = rpmHost;
    if (!rpmHost) return places;
    try {
        readRpmConfigOnce();
        const RpmLibrary& rpm = RpmLibrary::get();
        if (char* expanded = rpm.expand("%{?_rpmlock_path}", nullptr)) {
            if (expanded[0] == '/') places.lock = expanded;
            std::free(expanded);
        }
        if (char* expanded = rpm.expand("%{?_tmppath}", nullptr)) {
            std::string dir = expanded;
            std::free(expanded);
            if (!dir.empty() && dir[0] == '/') places.scripts = dir.back() == '/' ? dir : dir + "/";
        }
    } catch (const error& e) {
        Log(2) << "rpm's transaction lock is not looked at: " << e.text();
    }
    return places;
}

// The entries of `dir` for which `keep` holds.
template <class Keep>
void eachEntry(const std::string& dir, const Keep& keep) {
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.c_str()), ::closedir);
    while (const dirent* entry = listing ? ::readdir(listing.get()) : nullptr) keep(entry->d_name);
}

// Whether `file` is a scriptlet's file as rpm writes it (HostWorkVerdict.h): one that any user
// can make tells nothing.
bool rpmScriptletFile(const std::string& file) {
    struct stat st;
    return ::lstat(file.c_str(), &st) == 0 && ::rpmScriptletFile(S_ISREG(st.st_mode), st.st_uid, st.st_mode);
}

// Whether dpkg's database holds a package whose maintainer script may not have ended (its journal
// a change, its status file such a state): true where that cannot be told. Elsewhere every
// package is where its scripts leave it, and no script of dpkg's counts, whatever runs it.
bool dpkgScriptsMayWork() { return DpkgRest::databaseHolds("/var/lib/dpkg", DpkgRest::holdsScriptWork); }

bool rpmScriptsThere(const std::string& dir) {
    bool there = false;
    eachEntry(dir, [&there, &dir](const char* name) {
        there = there || (std::strncmp(name, "rpm-tmp.", 8) == 0 && rpmScriptletFile(dir + name));
    });
    return there;
}

// Whether `name` is one of the comma-separated `names`.
bool listedName(const char* names, const std::string& name) {
    for (const char* at = names; *at;) {
        const char* comma = std::strchr(at, ',');
        const size_t length = comma ? static_cast<size_t>(comma - at) : std::strlen(at);
        if (name.size() == length && name.compare(0, length, at, length) == 0) return true;
        if (!comma) break;
        at = comma + 1;
    }
    return false;
}

std::string joined(const std::vector<std::string>& words, char between) {
    std::string text;
    for (const std::string& w : words) text += w + between;
    if (!text.empty() && between == ',') text.pop_back();
    return text;
}

// What the run's stop policy knows of the package tools: their programs, and the directories of
// dpkg's maintainer scripts.
struct Tools {
    std::string names;
    std::vector<std::string> scriptDirectories;
};

Tools tools() {
    const StopPolicy policy = commandStopPolicy();
    Tools known;
    std::vector<std::string> names;
    for (const auto& frontEnd : policy.signals) names.push_back(frontEnd.first);
    for (const std::string& writer : policy.databaseWriters) names.push_back(writer);
    known.names = joined(names, ',');
    known.scriptDirectories = policy.scriptDirectories;
    return known;
}

}  // namespace hostsnapshot

void HostSnapshot::read() {
    using namespace hostsnapshot;
    // Listed before the processes: a note whose processes the table lacks has outlived them.
    notesSeen = CommandLock::notes();
    // Listed before dpkg's database is read: a script that runs now was noted there before it
    // started, and is not done before it has ended.
    processes.read();
    lockUsed = !CommandLock::path().empty();
    lockHeld = lockUsed && CommandLock::held();
    holders.clear();
    readSetUps();
    // One package database per host: only its family's scripts are looked for.
    const RpmPlaces rpm = rpmPlaces();
    rpmScripts = rpm.scripts;
    rpmScriptsThere = rpm.rpmHost && hostsnapshot::rpmScriptsThere(rpm.scripts);
    dpkgScriptWork = !rpm.rpmHost && dpkgScriptsMayWork();
    makeView();
}

void HostSnapshot::readSetUps() {
    setUps.clear();
    try {
        const OwedSetUpRecord record = OwedSetUpRecord::read();
        for (const OwedSetUpRecord::Entry& e : record.entries)
            for (const OwedSetUpRecord::Action& a : e.actions)
                setUps.emplace_back(a.command, OwedSetUpRecord::namesOf({&e}));
    } catch (const error&) {
        // No record, or one that cannot be read: no set-up is known by its command.
    }
    setUpViews.clear();
    for (const auto& setUp : setUps) setUpViews.push_back(setUp.first);
}

bool HostSnapshot::readNoted() {
    notesSeen = CommandLock::notes();
    if (notesSeen.empty()) return false;
    processes.read();
    std::set<pid_t> wanted;
    for (const CommandLock::Note& note : notesSeen) {
        const ProcessTable::Process* noted = processes.find(note.middle, note.middleStarted);
        if (!noted && note.shell > 0) noted = processes.find(note.shell, note.shellStarted);
        for (int depth = 0; noted && depth < 64 && wanted.insert(noted->pid).second; ++depth)
            noted = noted->parent > 0 ? processes.find(noted->parent) : nullptr;
    }
    if (wanted.empty()) return false;
    // What names a set-up's command, for saying what works.
    readSetUps();
    texts.clear();
    facts_.clear();
    for (const pid_t pid : wanted) facts_.push_back(factOf(*processes.find(pid)));
    // What names the command that works may ask of the processes below these too.
    startView(facts_.size() + 256);
    view.processes = facts_.data();
    view.processCount = facts_.size();
    return true;
}

void HostSnapshot::readHolders() {
    const CommandLock::Holders found = CommandLock::holders(processes);
    lockHeld = found.held;
    holders = found.onFour;
    // The table may have been read anew meanwhile: a holder that started since, with its parents,
    // joins the facts by its stat line (nothing else of the host is gathered again).
    std::set<pid_t> known;
    for (const HostFacts::Process& fact : facts_) known.insert(fact.pid);
    bool joined = false;
    for (const pid_t holder : holders) {
        const ProcessTable::Process* p = processes.find(holder);
        for (int depth = 0; p && depth < 64 && known.insert(p->pid).second; ++depth) {
            facts_.push_back(factOf(*p));
            joined = true;
            p = p->parent > 0 ? processes.find(p->parent) : nullptr;
        }
    }
    if (joined)
        std::sort(facts_.begin(), facts_.end(),
                  [](const HostFacts::Process& a, const HostFacts::Process& b) { return a.pid < b.pid; });
    view.processes = facts_.data();
    view.processCount = facts_.size();
    view.commandLockHeld = lockHeld;
    view.commandLockHolders = holders.data();
    view.commandLockHolderCount = holders.size();
}

void HostSnapshot::makeView() {
    using namespace hostsnapshot;
    texts.clear();
    startView(processes.listed());
    const RpmPlaces rpm = rpmPlaces();
    // One package database per host, as the run's installer is chosen: only its family's locks,
    // pid files and scripts are gathered.
    view.database = rpm.rpmHost ? HostFacts::Database::rpm : HostFacts::Database::dpkg;
    const Tools known = tools();
    view.tools = keep(known.names);
    view.frontEndsByName = frontEndsByName;
    if (!rpm.rpmHost) view.scriptDirectories = keep(joined(known.scriptDirectories, ','));
    if (rpm.rpmHost) view.rpmScripts = keep(rpm.scripts);

    locks.clear();
    if (!rpm.rpmHost)
        for (const char* path : dpkgLockFiles)
            locks.push_back(HostFacts::Lock{path, fcntlLockHolder(path), HostFacts::Database::dpkg});
    if (!rpm.lock.empty())
        locks.push_back(
            HostFacts::Lock{keep(rpm.lock), fcntlLockHolder(rpm.lock.c_str()), HostFacts::Database::rpm});
    pidFiles.clear();
    for (const PidFileOf& file : hostsnapshot::pidFiles) {
        if (!rpm.rpmHost) break;
        const long pid = std::atol(fileops::read_small_file(AT_FDCWD, file.path, 4096).c_str());
        pidFiles.push_back(HostFacts::PidFile{file.path, pid > 0 ? static_cast<pid_t>(pid) : 0, file.writers,
                                              HostFacts::Database::rpm});
    }

    // Every process by its stat line; the verdict asks the rest as it needs it.
    facts_.clear();
    for (const ProcessTable::Process* p : processes.processes()) facts_.push_back(factOf(*p));
    std::sort(facts_.begin(), facts_.end(),
              [](const HostFacts::Process& a, const HostFacts::Process& b) { return a.pid < b.pid; });
    view.dpkgScriptsMayWork = dpkgScriptWork;
    view.rpmScriptletsThere = rpmScriptsThere;
    view.processes = facts_.data();
    view.processCount = facts_.size();
    view.locks = locks.data();
    view.lockCount = locks.size();
    view.pidFiles = pidFiles.data();
    view.pidFileCount = pidFiles.size();
    view.commandLockUsed = lockUsed;
    view.commandLockHeld = lockHeld;
    view.commandLockHolders = holders.data();
    view.commandLockHolderCount = holders.size();
}

void HostSnapshot::startView(size_t asked) {
    forget(asked);
    view = HostFacts();
    view.reader = facts_reader.get();
    facts_reader->begin(view);
    view.scope = HostFacts::Scope::others;
    view.self = ::getpid();
    view.middleName = MiddleProcess::programName;
    notesFacts.clear();
    for (const CommandLock::Note& note : notesSeen)
        notesFacts.push_back(HostFacts::Note{note.middle, note.middleStarted, note.shell, note.shellStarted});
    view.notes = notesFacts.data();
    view.noteCount = notesFacts.size();
    view.setUpCommands = setUpViews.data();
    view.setUpCount = setUpViews.size();
}

std::string_view HostSnapshot::keep(const std::string& text) {
    texts.push_back(text);
    return texts.back();
}

HostFacts::Process HostSnapshot::factOf(const ProcessTable::Process& p, std::string_view name) {
    HostFacts::Process fact;
    fact.pid = p.pid;
    fact.parent = p.parent;
    fact.group = p.group;
    fact.started = p.started;
    fact.name = name;
    fact.kernelThread = p.kernelThread;
    return fact;
}

HostFacts::Process HostSnapshot::factOf(const ProcessTable::Process& p) {
    return factOf(p, keep(p.name));
}

// The room a command line is read into: any word the kernel lets a command line hold (it keeps
// a word to 128 KiB), so a set-up's whole command ("sh -c COMMAND") is compared, with room for
// what comes before it.
const size_t lineRoom = 256 * 1024;
// What a look keeps, in blocks of at least this size.
const size_t keptBlock = 64 * 1024;

// /proc, with dpkg's states from dpkg-query and the fork flag as this process confirms it.
struct HostSnapshot::Source : ProcessFacts::ProcSource {
    virtual ~Source() = default;

    ProcStat::ForkFlag forkFlag() override { return ProcStat::forkFlag(); }

    bool packageStates(std::string_view bare, States& take) override {
        const std::string name(bare);
        const PackageDatabaseAnswers answers = PackageDatabaseAnswers::ofDpkg({name});
        // The package as dpkg names it, of each architecture it is installed for.
        const auto range = answers.known().equal_range(name);
        for (auto state = range.first; state != range.second; ++state) {
            const std::string abbreviated =
                std::string("?") + state->second.state + (state->second.reinstall ? "R" : " ");
            const std::string& arch = state->second.arch;
            take.take(arch.empty() ? name : name + ":" + arch, abbreviated);
        }
        return answers.complete();
    }
};

HostSnapshot::HostSnapshot() : source(std::make_unique<Source>()), line(lineRoom) {}

HostSnapshot::~HostSnapshot() = default;

char* HostSnapshot::moreRoom(void* owner, size_t bytes) {
    HostSnapshot& snapshot = *static_cast<HostSnapshot*>(owner);
    snapshot.blocks.emplace_back(bytes);
    return snapshot.blocks.back().data();
}

void HostSnapshot::forget(size_t asked) {
    // Twice as many slots as processes the look may ask of, a power of two.
    size_t count = 64;
    while (count < 2 * (asked + 64)) count *= 2;
    slots.assign(count, ProcessFacts::Slot());
    blocks.clear();
    blocks.emplace_back(keptBlock);
    const ProcessFacts::Storage storage{slots.data(),         slots.size(),           line.data(), line.size(),
                                       blocks.back().data(), blocks.back().size(), &HostSnapshot::moreRoom, this};
    facts_reader = std::make_unique<ProcessFacts>(*source, storage, -1);
}

const HostSnapshot::Reads& HostSnapshot::reads() const {
    static const Reads none;
    return facts_reader ? facts_reader->reads() : none;
}

ProcessFacts& HostSnapshot::reader() {
    if (!facts_reader) forget(processes.listed());
    return *facts_reader;
}
