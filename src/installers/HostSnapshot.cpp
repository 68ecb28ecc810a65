// What a run's look gathers of the host for the verdict on what works there (see the header):
// the processes as far as their names make them worth asking about, the package tools' locks and
// pid files, dpkg's states of the packages of scripts found, our notes and commands' lock.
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

// The names the kernel gives the processes of dpkg's maintainer scripts in info/, sorted: a
// script's file name cut to 15 bytes.
std::vector<std::string> scriptProcessNames(const std::vector<std::string>& directories) {
    std::set<std::string> names;
    for (const std::string& dir : directories) {
        if (dir.size() < 6 || dir.compare(dir.size() - 5, 5, "info/") != 0) continue;
        eachEntry(dir, [&names](const char* name) {
            const std::string file = name;
            for (const char* kind : {".preinst", ".postinst", ".prerm", ".postrm", ".config"}) {
                const size_t length = std::strlen(kind);
                if (file.size() > length && file.compare(file.size() - length, length, kind) == 0) {
                    names.insert(file.substr(0, 15));
                    break;
                }
            }
        });
    }
    return std::vector<std::string>(names.begin(), names.end());
}

// Whether `file` is a scriptlet's file as rpm writes it (HostWorkVerdict.h): one that any user
// can make tells nothing.
bool rpmScriptletFile(const std::string& file) {
    struct stat st;
    return ::lstat(file.c_str(), &st) == 0 && ::rpmScriptletFile(S_ISREG(st.st_mode), st.st_uid, st.st_mode);
}

// Whether process `pid` holds a scriptlet's file `file` open as rpm writes it, there or removed
// since: its shell reads it while it runs it (its descriptor's target judged as the file is).
bool holdsRpmScriptletOpen(pid_t pid, const std::string& file) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    const int dir = ::open(fds.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(dir), ::closedir);
    if (!listing) {
        ::close(dir);
        return false;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        char link[4096];
        const ssize_t n = ::readlinkat(dir, entry->d_name, link, sizeof link);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof link ||
            !opensFile(std::string_view(link, static_cast<size_t>(n)), file))
            continue;
        // The open file itself, wherever its name went.
        struct stat st;
        if (::fstatat(dir, entry->d_name, &st, 0) == 0 &&
            ::rpmScriptletFile(S_ISREG(st.st_mode), st.st_uid, st.st_mode))
            return true;
    }
    return false;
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
    processes.read();
    lockUsed = !CommandLock::path().empty();
    lockHeld = lockUsed && CommandLock::held();
    holders.clear();
    readSetUps();
    // One package database per host: only its family's scripts are looked for.
    const RpmPlaces rpm = rpmPlaces();
    rpmScriptsThere = rpm.rpmHost && hostsnapshot::rpmScriptsThere(rpm.scripts);
    dpkgScriptWork = !rpm.rpmHost && dpkgScriptsMayWork();
    // Where any name may run a script, no name need be listed.
    scriptNames =
        rpm.rpmHost || dpkgScriptWork ? std::vector<std::string>() : scriptProcessNames(tools().scriptDirectories);
    scriptNameViews.assign(scriptNames.begin(), scriptNames.end());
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
    startView();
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
    startView();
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
    std::set<pid_t> named;
    for (const PidFileOf& file : hostsnapshot::pidFiles) {
        if (!rpm.rpmHost) break;
        const long pid = std::atol(fileops::read_small_file(AT_FDCWD, file.path, 4096).c_str());
        pidFiles.push_back(HostFacts::PidFile{file.path, pid > 0 ? static_cast<pid_t>(pid) : 0, file.writers,
                                              HostFacts::Database::rpm});
        if (pid > 0) named.insert(static_cast<pid_t>(pid));
    }

    // Which processes are asked who runs them and what: by their names alone.
    facts_.clear();
    std::set<std::string> packages;
    for (const ProcessTable::Process* p : processes.processes()) {
        HostFacts::Process fact = factOf(*p);
        const bool script =
            !p->kernelThread && mayRunMaintainerScript(p->name, scriptNameViews.data(), scriptNameViews.size(),
                                                       rpmScriptsThere || dpkgScriptWork, rpm.rpmHost);
        const bool setUpShell = !setUps.empty() && p->name == "sh";
        const bool byName = rpm.rpmHost && listedName(frontEndsByName, p->name);
        if (script || setUpShell || byName || named.count(p->pid) != 0) {
            const ProcessTable::Owner& owner = processes.owner(*p);
            if (owner.known) {
                fact.owner = owner.root ? HostFacts::Owner::root : HostFacts::Owner::other;
                fact.uid = owner.uid;
            }
            // Only root's processes count by what they show: nothing else of theirs is read.
            if (owner.root && (script || setUpShell)) {
                // How it started is read after its command line, which is read again where it
                // exec'd meanwhile: the process as it was read again is the one the facts have.
                if (script) fact.start = processes.start(*p);
                fact.name = keep(p->name);
                fact.started = p->started;
                fact.parent = p->parent;
                fact.group = p->group;
                fact.wordsRead = true;
                fact.words = keep(joined(processes.arguments(*p), '\0'));
                if (script) {
                    MaintainerScript found = maintainerScriptOf(fact, view);
                    ScriptEnvironment environment;
                    if (wantsScriptEnvironment(fact, view) && processes.scriptEnvironment(*p, environment)) {
                        fact.scriptPackage = keep(std::string(environment.package()));
                        fact.scriptName = keep(std::string(environment.scriptName()));
                        found = maintainerScriptOf(fact, view);
                    }
                    if (found.tool == MaintainerScript::Tool::dpkg && scriptFileTells(found)) {
                        // The script's file as the process sees the file system.
                        struct stat st;
                        const std::string file = "/proc/" + std::to_string(p->pid) + "/root" + std::string(found.file);
                        if (::lstat(file.c_str(), &st) == 0)
                            fact.scriptFile = HostFacts::Presence::there;
                        else if (errno == ENOENT || errno == ENOTDIR)
                            fact.scriptFile = HostFacts::Presence::gone;
                    }
                    if (found.tool == MaintainerScript::Tool::rpm) {
                        const std::string file(found.file);
                        fact.scriptFile = rpmScriptletFile(file) || holdsRpmScriptletOpen(p->pid, file)
                                              ? HostFacts::Presence::there
                                              : HostFacts::Presence::gone;
                    }
                    if (found.tool == MaintainerScript::Tool::dpkg && !found.package.empty())
                        packages.insert(std::string(found.package));
                }
            }
        }
        facts_.push_back(fact);
    }
    std::sort(facts_.begin(), facts_.end(),
              [](const HostFacts::Process& a, const HostFacts::Process& b) { return a.pid < b.pid; });

    // dpkg's states of the scripts' packages, asked once for all of them.
    states.clear();
    statesComplete = true;
    if (!packages.empty()) {
        const PackageDatabaseAnswers answers = PackageDatabaseAnswers::ofDpkg(packages);
        statesComplete = answers.complete();
        // Each package as dpkg names it, of each architecture it is installed for.
        std::set<std::string> names;
        for (const std::string& package : packages) names.insert(package.substr(0, package.find(':')));
        for (const std::string& name : names) {
            const auto range = answers.known().equal_range(name);
            for (auto known = range.first; known != range.second; ++known) {
                const std::string state = std::string("?") + known->second.state + (known->second.reinstall ? "R" : " ");
                const std::string& arch = known->second.arch;
                states.push_back(HostFacts::PackageState{keep(arch.empty() ? name : name + ":" + arch), keep(state)});
            }
        }
    }
    view.processes = facts_.data();
    view.processCount = facts_.size();
    view.locks = locks.data();
    view.lockCount = locks.size();
    view.pidFiles = pidFiles.data();
    view.pidFileCount = pidFiles.size();
    view.states = states.data();
    view.stateCount = states.size();
    view.statesComplete = statesComplete;
    view.commandLockUsed = lockUsed;
    view.commandLockHeld = lockHeld;
    view.commandLockHolders = holders.data();
    view.commandLockHolderCount = holders.size();
}

void HostSnapshot::startView() {
    view = HostFacts();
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

HostFacts::Process HostSnapshot::factOf(const ProcessTable::Process& p) {
    HostFacts::Process fact;
    fact.pid = p.pid;
    fact.parent = p.parent;
    fact.group = p.group;
    fact.started = p.started;
    fact.name = keep(p.name);
    return fact;
}
