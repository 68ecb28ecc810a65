// The verdict on what works on the host's package database, as a table of hosts described by
// their facts: no process, lock or package tool is needed. Each row is a host where something
// holds a run back that must, or where something that any process can show must hold nothing.
#include "common/HostWorkVerdict.h"
#include "common/ProcessFacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "support/ReaderStorage.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace hostworkverdicttest {

using Kind = HostWork::Kind;
using Evidence = HostWork::Evidence;
using Owner = HostFacts::Owner;

const pid_t self = 5000;
const unsigned nobody = 65534;

// A process of a host described fact by fact: its stat line, and what a look would read of it.
struct Proc {
    HostFacts::Process stat;
    Owner owner = Owner::unknown;
    // Its command line; none: it cannot be read.
    bool wordsRead = false;
    std::string_view words;
    // How the kernel marks it: exec'd, a fork that never exec'd, or not told (its two stat
    // lines disagreed).
    ProcessStart start = ProcessStart::unknown;
    // dpkg's words in its environment; `environmentRead` false: it could not be read whole.
    bool environmentRead = true;
    std::string_view scriptName;
    std::string_view scriptPackage;
    // Its script's file, and whether it holds a scriptlet's file of rpm's open.
    HostFacts::Presence scriptFile = HostFacts::Presence::unknown;
    bool holdsScriptlet = false;
    // It execs another program while its environment is read.
    bool execsInEnvironment = false;
    // Words of its environment before dpkg's and after them.
    std::string_view environmentBefore, environmentAfter;
    // How often a look read its stat line, and whether it asked its environment.
    int statReads = 0;
    bool environmentAsked = false;
};

// What a look read: of how many processes each fact, how many times the fork flag was tried and
// dpkg was asked, and how many words of command lines were resolved (in this order), as the one
// reader of the product counts them.
struct Reads {
    size_t owners = 0, commandLines = 0, environments = 0, openFiles = 0, scriptFiles = 0, forkFlags = 0,
           packageQueries = 0, places = 0;
    bool operator==(const Reads& o) const {
        return owners == o.owners && commandLines == o.commandLines && environments == o.environments &&
               openFiles == o.openFiles && scriptFiles == o.scriptFiles && forkFlags == o.forkFlags &&
               packageQueries == o.packageQueries && places == o.places;
    }
};

void PrintTo(const Reads& r, std::ostream* out) {
    *out << "{owners " << r.owners << ", command lines " << r.commandLines << ", environments " << r.environments
         << ", open files " << r.openFiles << ", script files " << r.scriptFiles << ", fork flag " << r.forkFlags
         << ", dpkg asked " << r.packageQueries << ", places " << r.places << "}";
}

// A host described fact by fact; the facts' views point into its own storage. It is what the
// product's reader (ProcessFacts) reads, in place of /proc: the verdict asks the product's reader,
// which reads each fact of the table when it first needs it, and counts what it reads.
class Host : public ProcessFacts::Source {
public:
    Host() {
        facts.self = self;
        facts.database = HostFacts::Database::dpkg;
        facts.tools = "apt,apt-get,dnf,dnf-3,dpkg,rpm,up2date,up2date-nox,yum,zypper";
        facts.frontEndsByName = "up2date,up2date-nox";
        facts.scriptDirectories = "/var/lib/dpkg/info/,/var/lib/dpkg/tmp.ci/";
        facts.rpmScripts = "/var/tmp/";
        facts.middleName = "vn-command";
        // init, and the run that asks.
        process(1, 0, "systemd", Owner::root);
        process(self, 1, "vantrell", Owner::root);
    }
    virtual ~Host() = default;

    // A process; `words` given: its command line can be read.
    Proc& process(pid_t pid, pid_t parent, const std::string& name, Owner owner,
                  const std::vector<std::string>& words = {}) {
        Proc p;
        p.stat.pid = pid;
        p.stat.parent = parent;
        p.stat.group = pid;
        p.stat.started = 100 + static_cast<unsigned long long>(pid);
        p.stat.name = keep(name);
        p.owner = owner;
        if (!words.empty()) {
            std::string text;
            for (const std::string& w : words) text += w + '\0';
            p.wordsRead = true;
            p.words = keep(text);
        }
        processes.push_back(p);
        return processes.back();
    }
    void scriptPackage(pid_t pid, const std::string& package) { find(pid).scriptPackage = keep(package); }
    void scriptFile(pid_t pid, HostFacts::Presence presence) { find(pid).scriptFile = presence; }
    void scriptName(pid_t pid, const std::string& name) { find(pid).scriptName = keep(name); }
    void started(pid_t pid, unsigned long long ticks) { find(pid).stat.started = ticks; }
    // Exec'd, or a fork that never exec'd, as the kernel marks it; unknown where not told.
    void start(pid_t pid, ProcessStart start) { find(pid).start = start; }
    void group(pid_t pid, pid_t group) { find(pid).stat.group = group; }
    void kernelThread(pid_t pid) { find(pid).stat.kernelThread = true; }
    void unreadEnvironment(pid_t pid) { find(pid).environmentRead = false; }
    // It execs another program while its environment is read.
    void execsWhileItsEnvironmentIsRead(pid_t pid) { find(pid).execsInEnvironment = true; }
    // A word of its environment before dpkg's words, or after them.
    void environmentPrefix(pid_t pid, const std::string& word) { find(pid).environmentBefore = keep(word); }
    void environmentSuffix(pid_t pid, const std::string& word) { find(pid).environmentAfter = keep(word); }
    void holdsScriptlet(pid_t pid) { find(pid).holdsScriptlet = true; }
    // What the kernel's fork flag answers.
    void flag(ProcStat::ForkFlag answer) { flagAnswer = answer; }
    // The directory that `path` names as process `pid` resolves it (0: as the look does): the
    // kernel's identity of it. Elsewhere nothing can be resolved, and the words' texts decide.
    void directory(pid_t pid, const std::string& path, unsigned long long inode) {
        directories[{pid, path}] = inode;
    }
    // The host's own directories of scripts, as the kernel has them.
    void hostDirectories() {
        directory(0, "/var/lib/dpkg/info/", 10);
        directory(0, "/var/lib/dpkg/tmp.ci/", 11);
        directory(0, "/var/tmp/", 12);
    }
    // The room a command line is read into.
    void lineRoom(size_t bytes) { room.line.assign(bytes, '\0'); }
    // A lock of rpm's where its path says so, else of dpkg's.
    void lock(const std::string& path, pid_t holder) {
        const bool rpm = path.find("rpm") != std::string::npos;
        locks.push_back({keep(path), holder, rpm ? HostFacts::Database::rpm : HostFacts::Database::dpkg});
    }
    // Every pid file the look reads is of a tool of the rpm family.
    void pidFile(const std::string& path, pid_t pid, const std::string& writers) {
        pidFiles.push_back({keep(path), pid, keep(writers), HostFacts::Database::rpm});
    }
    void state(const std::string& package, const std::string& abbreviated) {
        states.push_back({keep(package), keep(abbreviated)});
    }
    void note(pid_t middle, unsigned long long middleStarted, pid_t shell = 0, unsigned long long shellStarted = 0) {
        notes.push_back({middle, middleStarted, shell, shellStarted});
    }
    void commandLock(bool held, const std::vector<pid_t>& onFour) {
        facts.commandLockUsed = true;
        facts.commandLockHeld = held;
        holders = onFour;
    }
    void setUp(const std::string& command) { setUps.push_back(keep(command)); }

    // The facts of a new look, read through the product's reader: what it read before is
    // forgotten.
    const HostFacts& view() {
        std::sort(processes.begin(), processes.end(),
                  [](const Proc& a, const Proc& b) { return a.stat.pid < b.stat.pid; });
        stats.clear();
        for (const Proc& p : processes) stats.push_back(p.stat);
        facts.processes = stats.data();
        facts.processCount = stats.size();
        facts.locks = locks.data();
        facts.lockCount = locks.size();
        facts.pidFiles = pidFiles.data();
        facts.pidFileCount = pidFiles.size();
        facts.commandLockHolders = holders.data();
        facts.commandLockHolderCount = holders.size();
        facts.notes = notes.data();
        facts.noteCount = notes.size();
        facts.setUpCommands = setUps.data();
        facts.setUpCount = setUps.size();
        for (Proc& p : processes) p.statReads = 0;
        reader = std::make_unique<ProcessFacts>(*this, room.storage(), ownUser);
        reader->begin(facts);
        facts.reader = reader.get();
        return facts;
    }

    // What the looks since view() read, as the product's reader counted it.
    Reads reads() const {
        const ProcessFacts::Reads& r = reader->reads();
        Reads counted;
        counted.owners = r.owners;
        counted.commandLines = r.commandLines;
        counted.environments = r.environments;
        counted.openFiles = r.openFiles;
        counted.scriptFiles = r.scriptFiles;
        counted.forkFlags = r.forkFlags;
        counted.packageQueries = r.packageQueries;
        counted.places = r.places;
        return counted;
    }

    // ProcessFacts::Source: the table, as /proc would show it now.
    bool stat(pid_t pid, ProcStat& line) override {
        Proc* p = findIf(pid);
        if (!p) return false;
        line = ProcStat();
        line.parent = p->stat.parent;
        line.group = p->stat.group;
        line.started = p->stat.started;
        line.state = 'S';
        const std::string_view name = p->stat.name;
        for (size_t k = 0; k < name.size() && k < 15; ++k) line.name[k] = name[k];
        if (p->stat.kernelThread) line.flags |= 0x00200000UL;
        if (p->start == ProcessStart::forkOnly) line.flags |= 0x40UL;
        const int read = p->statReads++;
        // Where the kernel does not tell how it started, it exec'd between each two reads of its
        // command line (the first four): its stat lines never agree there. After them it stays.
        if (p->start == ProcessStart::unknown && read < 4 && read % 2 == 0) line.flags |= 0x40UL;
        // A program exec'd while its environment was read: its name is another one after it.
        if (p->execsInEnvironment && p->environmentAsked) line.name[0] = '~';
        return true;
    }
    bool users(pid_t pid, unsigned long& real, unsigned long& effective) override {
        const Proc* p = findIf(pid);
        if (!p || p->owner == Owner::unknown) return false;
        real = effective = p->owner == Owner::root ? 0 : nobody;
        return true;
    }
    ssize_t commandLine(pid_t pid, char* room, size_t size, bool& whole) override {
        const Proc* p = findIf(pid);
        if (!p || !p->wordsRead || p->stat.kernelThread) return -1;
        const size_t n = std::min(size, p->words.size());
        std::copy(p->words.data(), p->words.data() + n, room);
        whole = n == p->words.size();
        return static_cast<ssize_t>(n);
    }
    bool environment(pid_t pid, ScriptEnvironment& words) override {
        Proc* p = findIf(pid);
        if (!p) return false;
        p->environmentAsked = true;
        if (!p->environmentRead) return false;
        std::string text = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
        text += '\0';
        if (!p->environmentBefore.empty()) text += std::string(p->environmentBefore) + '\0';
        if (!p->scriptName.empty()) text += "DPKG_MAINTSCRIPT_NAME=" + std::string(p->scriptName) + '\0';
        const std::string package(p->scriptPackage);
        if (!package.empty()) {
            const size_t colon = package.find(':');
            text += "DPKG_MAINTSCRIPT_PACKAGE=" + package.substr(0, colon) + '\0';
            if (colon != std::string::npos) text += "DPKG_MAINTSCRIPT_ARCH=" + package.substr(colon + 1) + '\0';
        }
        if (!p->environmentAfter.empty()) text += std::string(p->environmentAfter) + '\0';
        return words.readText(text, 4096);
    }
    ssize_t environmentValue(pid_t, std::string_view, char*, size_t, bool&) override { return -1; }
    bool directory(pid_t pid, std::string_view path, FileIdentity& id) override {
        const auto known = directories.find({pid, std::string(path)});
        if (known == directories.end()) return false;
        id.device = 1;
        id.inode = known->second;
        return true;
    }
    bool holdsScriptletOpen(pid_t pid, std::string_view, std::string_view, const FileIdentity*) override {
        const Proc* p = findIf(pid);
        return p && p->holdsScriptlet;
    }
    HostFacts::Presence scriptFile(pid_t pid, std::string_view, bool, std::string_view, const FileIdentity*) override {
        const Proc* p = findIf(pid);
        return p ? p->scriptFile : HostFacts::Presence::unknown;
    }
    ProcStat::ForkFlag forkFlag() override { return flagAnswer; }
    bool packageStates(std::string_view bare, States& take) override {
        for (const HostFacts::PackageState& state : states)
            if (state.package.substr(0, state.package.find(':')) == bare) take.take(state.package, state.state);
        return statesComplete;
    }

    HostFacts facts;
    // Whether dpkg answers in full.
    bool statesComplete = true;
    // A user whose processes count as root's (a middle process's own); -1: none.
    long ownUser = -1;

private:
    std::string_view keep(const std::string& text) {
        texts.push_back(text);
        return texts.back();
    }
    Proc* findIf(pid_t pid) {
        for (Proc& p : processes)
            if (p.stat.pid == pid) return &p;
        return nullptr;
    }
    Proc& find(pid_t pid) {
        if (Proc* p = findIf(pid)) return *p;
        throw std::logic_error("no process " + std::to_string(pid));
    }

    std::deque<std::string> texts;
    std::vector<Proc> processes;
    std::vector<HostFacts::Process> stats;
    std::vector<HostFacts::Lock> locks;
    std::vector<HostFacts::PidFile> pidFiles;
    std::vector<HostFacts::PackageState> states;
    std::vector<HostFacts::Note> notes;
    std::vector<pid_t> holders;
    std::vector<std::string_view> setUps;
    std::map<std::pair<pid_t, std::string>, unsigned long long> directories;
    ProcStat::ForkFlag flagAnswer = ProcStat::ForkFlag::shown;
    testutil::ReaderStorage room;
    std::unique_ptr<ProcessFacts> reader;
};

const std::string infoDir = "/var/lib/dpkg/info/";
const std::string tmpciDir = "/var/lib/dpkg/tmp.ci/";

// A maintainer script as dpkg starts it: the kernel names it after its file, cut to 15 bytes;
// exec'd, or (`start`) as the kernel marks it.
void script(Host& host, pid_t pid, pid_t parent, const std::string& file, const std::vector<std::string>& arguments,
            Owner owner = Owner::root, ProcessStart start = ProcessStart::exec) {
    std::vector<std::string> words = {"/bin/sh", file};
    words.insert(words.end(), arguments.begin(), arguments.end());
    host.process(pid, parent, file.substr(file.rfind('/') + 1).substr(0, 15), owner, words).start = start;
}

// Process 700, a script that exec'd bash on itself ("exec /bin/bash "$0" "$@""): named after bash;
// `said`, dpkg's word for the script in its environment, with the package vantrell-fixture-slow
// (none: the same command typed by hand).
void bashOnItself(Host& host, const std::string& file, const std::vector<std::string>& arguments,
                  const std::string& said) {
    std::vector<std::string> words = {"/bin/bash", file};
    words.insert(words.end(), arguments.begin(), arguments.end());
    host.process(700, 1, "bash", Owner::root, words).start = ProcessStart::exec;
    if (said.empty()) return;
    host.scriptName(700, said);
    host.scriptPackage(700, "vantrell-fixture-slow");
}

// Process 700, an interpreter named `name` that runs `words` (its file among them), exec'd, with
// dpkg's words for the script `said` of vantrell-fixture-slow in its environment (none: the same
// command typed by hand).
void interpreter(Host& host, const std::string& name, const std::vector<std::string>& words, const std::string& said) {
    host.process(700, 1, name, Owner::root, words).start = ProcessStart::exec;
    if (said.empty()) return;
    host.scriptName(700, said);
    host.scriptPackage(700, "vantrell-fixture-slow");
}

// A fork of a maintainer script that never exec'd: its name and command line are the script's.
void scriptFork(Host& host, pid_t pid, pid_t parent, const std::string& file, const std::vector<std::string>& arguments) {
    script(host, pid, parent, file, arguments, Owner::root, ProcessStart::forkOnly);
}

// What an administrator's write of dpkg's database after a kill leaves of the facts, as the real
// dpkg leaves them: every one of these folds the killed dpkg's journal into its status file (the
// script's package as the journal had it), and "dpkg -i" of any package removes tmp.ci/ first.
// The verdict reads neither the journal nor when the status file was written.
enum class Write { aptMarkHold, setSelections, configureAnother, installUnrelated };

struct Row {
    const char* title;
    std::function<void(Host&)> make;
    Kind kind;
    pid_t pid;
    Evidence evidence;
    // A left script: "preinst install vantrell-fixture-slow" (dpkg), "rpm" (rpm).
    std::string script;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.title; }

// dpkg killed in a script of vantrell-fixture-slow (exec'd): its postinst (its file in info/), or
// the preinst of a new install (its file in tmp.ci/); then `write`. The script is left.
Row killedThen(const char* title, bool preinst, Write write) {
    const auto make = [preinst, write](Host& h) {
        if (preinst) {
            script(h, 700, 1, tmpciDir + "preinst", {"install"});
            h.scriptPackage(700, "vantrell-fixture-slow");
            if (write == Write::installUnrelated) h.scriptFile(700, HostFacts::Presence::gone);
            h.state("vantrell-fixture-slow", "iHR");
        } else {
            script(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
            h.scriptFile(700, HostFacts::Presence::there);
            h.state("vantrell-fixture-slow", "iF ");
        }
    };
    return Row{title, make, Kind::leftScript, 700, Evidence::scriptProcess,
               preinst ? "preinst install vantrell-fixture-slow" : "postinst configure vantrell-fixture-slow"};
}

// A postinst of vantrell-fixture-slow, its package half configured, run from `file` as dpkg
// starts it: a left script where `file` names a file right in dpkg's info/, however spelled.
Row postinstAt(const char* title, const std::string& file, bool left) {
    const auto make = [file](Host& h) {
        script(h, 700, 1, file, {"configure", ""});
        h.state("vantrell-fixture-slow", "iF ");
    };
    return left ? Row{title, make, Kind::leftScript, 700, Evidence::scriptProcess,
                      "postinst configure vantrell-fixture-slow"}
                : Row{title, make, Kind::nothing, 0, Evidence::none, ""};
}

// The same postinst run from `directory`, a spelling of dpkg's info/ that only the kernel
// resolves for the process to it (a link to dpkg's directory, a path relative to "/"): named, or
// through "env sh" with dpkg's word. A left script either way.
Row postinstResolvedTo(const char* title, const std::string& directory, bool throughEnv) {
    const auto make = [directory, throughEnv](Host& h) {
        h.hostDirectories();
        const std::string file = directory + "vantrell-fixture-slow.postinst";
        if (throughEnv)
            interpreter(h, "sh", {"sh", file, "configure", ""}, "postinst");
        else
            script(h, 700, 1, file, {"configure", ""});
        h.directory(700, directory, 10);
        h.state("vantrell-fixture-slow", "iF ");
    };
    return Row{title, make, Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"};
}

class Others : public ::testing::TestWithParam<Row> {};

TEST_P(Others, WhatWorksAndWhy) {
    const Row& row = GetParam();
    Host host;
    row.make(host);
    const HostWork work = hostWorkVerdict(host.view());
    EXPECT_EQ(static_cast<int>(work.kind), static_cast<int>(row.kind));
    EXPECT_EQ(work.pid, row.pid);
    EXPECT_EQ(static_cast<int>(work.evidence), static_cast<int>(row.evidence));
    std::string script;
    if (work.script.tool == MaintainerScript::Tool::rpm) script = "rpm";
    if (work.script.tool == MaintainerScript::Tool::dpkg)
        script = std::string(work.script.script) + " " + std::string(work.script.action) + " " +
                 std::string(work.script.package);
    EXPECT_EQ(script, row.script);
}

const std::vector<std::string> tailed = {"tail", "-f", infoDir + "dpkg.list", infoDir + "dpkg.md5sums"};

INSTANTIATE_TEST_SUITE_P(
    Rows, Others,
    ::testing::Values(
        Row{"nothing at all", [](Host&) {}, Kind::nothing, 0, Evidence::none, ""},
        // Any user can show a command line that names dpkg's files.
        Row{"tail -f on two info files, run by nobody",
            [](Host& h) { h.process(700, 1, "tail", Owner::other, tailed); }, Kind::nothing, 0, Evidence::none, ""},
        Row{"tail -f on two info files, run by root",
            [](Host& h) { h.process(700, 1, "tail", Owner::root, tailed); }, Kind::nothing, 0, Evidence::none, ""},
        Row{"a script's name and command line, run by nobody",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.preinst", {"install"}, Owner::other);
                h.state("vantrell-fixture-slow", "iHR");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a script run by root by hand through sh: not as dpkg starts it",
            [](Host& h) {
                h.process(700, 1, "sh", Owner::root, {"/bin/sh", infoDir + "vantrell-fixture-slow.postinst", "configure"});
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a file below the scripts' directory",
            [](Host& h) {
                script(h, 700, 1, infoDir + "sub/vantrell-fixture-slow.preinst", {"install"});
                h.state("vantrell-fixture-slow", "iHR");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a script without an action",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.preinst", {});
                h.state("vantrell-fixture-slow", "iHR");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // A killed dpkg leaves the preinst of a new package (from tmp.ci/) at work, the package
        // half installed.
        Row{"a preinst of tmp.ci whose dpkg was killed",
            [](Host& h) {
                script(h, 700, 1, tmpciDir + "preinst", {"install"});
                h.scriptPackage(700, "vantrell-fixture-slow");
                h.state("vantrell-fixture-slow", "iHR");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "preinst install vantrell-fixture-slow"},
        Row{"a preinst of tmp.ci that names no package",
            [](Host& h) { script(h, 700, 1, tmpciDir + "preinst", {"install"}); }, Kind::leftScript, 700,
            Evidence::scriptProcess, "preinst install "},
        Row{"a postinst whose dpkg was killed: half configured",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", "1.0-1"});
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        // Whatever writes dpkg's database after the kill tells nothing of the script (the preinst's
        // file goes with tmp.ci/, which dpkg -i removes first: no evidence of its end either).
        killedThen("a postinst whose dpkg was killed, then apt-mark hold of another package", false,
                   Write::aptMarkHold),
        killedThen("a postinst whose dpkg was killed, then dpkg --set-selections", false, Write::setSelections),
        killedThen("a postinst whose dpkg was killed, then dpkg --configure of another package", false,
                   Write::configureAnother),
        killedThen("a postinst whose dpkg was killed, then dpkg -i of an unrelated package", false,
                   Write::installUnrelated),
        killedThen("a preinst of tmp.ci whose dpkg was killed, then apt-mark hold of another package", true,
                   Write::aptMarkHold),
        killedThen("a preinst of tmp.ci whose dpkg was killed, then dpkg --set-selections", true, Write::setSelections),
        killedThen("a preinst of tmp.ci whose dpkg was killed, then dpkg --configure of another package", true,
                   Write::configureAnother),
        killedThen("a preinst of tmp.ci whose dpkg was killed, then dpkg -i of an unrelated package", true,
                   Write::installUnrelated),
        Row{"a postinst of a package of one architecture of several",
            [](Host& h) {
                script(h, 700, 1, infoDir + "libvn:amd64.postinst", {"configure", "1.0-1"});
                h.state("libvn", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure libvn:amd64"},
        // A fork of the postinst keeps its name and command line; the kernel's mark tells, and
        // the package's state does too.
        Row{"a postinst's background job once its package is installed",
            [](Host& h) {
                scriptFork(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                h.state("vantrell-fixture-slow", "ii ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst's background job once its package is installed and held",
            [](Host& h) {
                scriptFork(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                h.state("vantrell-fixture-slow", "hi ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // A script that starts itself again ("nohup "$0" "$@" &") execs its own file: it is the
        // script, for as long as its package is not where its action leaves it.
        Row{"a postinst that started itself again in the background, its package half configured",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        Row{"a postinst that started itself again in the background, its package installed",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                h.state("vantrell-fixture-slow", "ii ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // "exec /bin/bash "$0" "$@"": the process is named after the interpreter; dpkg's word for
        // the script in its environment tells it from the same command typed by hand.
        Row{"a postinst that execs bash on itself, its dpkg killed",
            [](Host& h) {
                bashOnItself(h, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""}, "postinst");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        Row{"the same bash command typed by root, no word of dpkg's in its environment",
            [](Host& h) {
                bashOnItself(h, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""}, "");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a preinst of tmp.ci that execs bash on itself, its dpkg killed",
            [](Host& h) {
                bashOnItself(h, tmpciDir + "preinst", {"install"}, "preinst");
                h.state("vantrell-fixture-slow", "iHR");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "preinst install vantrell-fixture-slow"},
        Row{"a postinst that execs bash on itself, dpkg's word for another script",
            [](Host& h) {
                bashOnItself(h, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""}, "preinst");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst, installed but marked for reinstallation",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                h.state("vantrell-fixture-slow", "iiR");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        // "Could not tell" is never "nothing".
        Row{"a postinst whose package's state dpkg did not answer",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                h.statesComplete = false;
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        Row{"a postrm purge once the package is gone",
            [](Host& h) { script(h, 700, 1, infoDir + "vantrell-fixture-slow.postrm", {"purge"}); }, Kind::nothing, 0,
            Evidence::none, ""},
        Row{"a postrm purge cut short: the configuration files left",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.postrm", {"purge"});
                h.state("vantrell-fixture-slow", "pc ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postrm purge vantrell-fixture-slow"},
        Row{"a prerm remove once the package is removed",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.prerm", {"remove"});
                h.state("vantrell-fixture-slow", "rc ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a prerm remove cut short: half configured",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.prerm", {"remove"});
                h.state("vantrell-fixture-slow", "rF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "prerm remove vantrell-fixture-slow"},
        // debconf's confmodule execs its frontend in the script's process.
        Row{"a postinst taken over by debconf's frontend",
            [](Host& h) {
                h.process(700, 1, "frontend", Owner::root,
                          {"/usr/bin/perl", "-w", "/usr/share/debconf/frontend", infoDir + "vantrell-fixture-slow.postinst",
                           "configure", "1.0-1"});
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        // A fork of a script keeps its name and command line, but the kernel marks it from its
        // fork until it execs: a postinst that starts "( sleep 300; true ) &" and exits 1 leaves
        // its package half configured, as a dpkg killed in it does, and its job is no script.
        Row{"a failed postinst's fork once dpkg has ended",
            [](Host& h) {
                scriptFork(h, 700, 1, infoDir + "vantrell-fixture-bgjob.postinst", {"configure", ""});
                h.state("vantrell-fixture-bgjob", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // Where the kernel's mark cannot be read, a process counts as exec'd: a job may hold a run
        // until its package is done, a left script is never run beside itself.
        Row{"a failed postinst's fork whose start the kernel did not tell",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-bgjob.postinst", {"configure", ""}, Owner::root,
                       ProcessStart::unknown);
                h.state("vantrell-fixture-bgjob", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-bgjob"},
        // A fork is told by the kernel, whatever dpkg answers of its package.
        Row{"a failed postinst's fork, its package's state not answered",
            [](Host& h) {
                scriptFork(h, 700, 1, infoDir + "vantrell-fixture-bgjob.postinst", {"configure", ""});
                h.statesComplete = false;
            },
            Kind::nothing, 0, Evidence::none, ""},
        // The job's own fork (a pipeline in its loop).
        Row{"a fork's fork of a failed postinst",
            [](Host& h) {
                scriptFork(h, 700, 1, infoDir + "vantrell-fixture-bgjob.postinst", {"configure", ""});
                scriptFork(h, 760, 700, infoDir + "vantrell-fixture-bgjob.postinst", {"configure", ""});
                h.state("vantrell-fixture-bgjob", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // dpkg and the script's own process both killed while the script waited for a fork of
        // its own in the foreground ("$( ... )", "( ... )"): what goes on is a fork, as a job
        // the script left in the background on purpose is, and nothing tells the two apart.
        Row{"dpkg and the script's top process both killed while a foreground fork goes on",
            [](Host& h) {
                scriptFork(h, 760, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst's fork whose package was removed since (rc)",
            [](Host& h) {
                scriptFork(h, 700, 1, infoDir + "vantrell-probe-fork.postinst", {"configure", ""});
                h.state("vantrell-probe-fork", "rc ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst's fork whose package is deselected and gone (rn)",
            [](Host& h) {
                scriptFork(h, 700, 1, infoDir + "vantrell-probe-fork.postinst", {"configure", ""});
                h.state("vantrell-probe-fork", "rn ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst's fork whose package was purged since",
            [](Host& h) { scriptFork(h, 700, 1, infoDir + "vantrell-probe-fork.postinst", {"configure", ""}); },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst's fork whose package left half done by a later failed upgrade",
            [](Host& h) {
                scriptFork(h, 700, 1, infoDir + "vantrell-probe-fork.postinst", {"configure", ""});
                h.state("vantrell-probe-fork", "iU ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // dpkg removes a removed package's scripts of info/ but its postrm: whatever ran that
        // file, the tool saw it end.
        Row{"a removed package's postinst job, its file gone",
            [](Host& h) {
                scriptFork(h, 700, 1, infoDir + "vantrell-probe-fork.postinst", {"configure", ""});
                h.state("vantrell-probe-fork", "rc ");
                h.scriptFile(700, HostFacts::Presence::gone);
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst exec'd, its package removed since and its file gone",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-probe-fork.postinst", {"configure", ""});
                h.state("vantrell-probe-fork", "rc ");
                h.scriptFile(700, HostFacts::Presence::gone);
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst whose dpkg was killed, its file there",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-probe-fork.postinst", {"configure", ""});
                h.state("vantrell-probe-fork", "iF ");
                h.scriptFile(700, HostFacts::Presence::there);
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-probe-fork"},
        Row{"a postinst's fork awaiting triggers (iW)",
            [](Host& h) {
                scriptFork(h, 700, 1, infoDir + "vantrell-probe-fork.postinst", {"configure", ""});
                h.state("vantrell-probe-fork", "iW ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst's fork with triggers pending (it)",
            [](Host& h) {
                scriptFork(h, 700, 1, infoDir + "vantrell-probe-fork.postinst", {"configure", ""});
                h.state("vantrell-probe-fork", "it ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // The package's state tells where an exec'd script is past its work.
        Row{"a postinst exec'd once its package awaits triggers (iW)",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-probe-fork.postinst", {"configure", ""});
                h.state("vantrell-probe-fork", "iW ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst triggered whose dpkg was killed (it)",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-probe-fork.postinst", {"triggered", "/usr/share/x"});
                h.state("vantrell-probe-fork", "it ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst triggered vantrell-probe-fork"},
        // A package of two architectures: each one's state is its own.
        Row{"a postinst of tmp.ci for amd64, the amd64 one installed, the i386 one half installed",
            [](Host& h) {
                script(h, 700, 1, tmpciDir + "postinst", {"configure", ""});
                h.scriptPackage(700, "libvn:amd64");
                h.state("libvn:i386", "iF ");
                h.state("libvn:amd64", "ii ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst of tmp.ci for i386, the amd64 one installed, the i386 one half configured",
            [](Host& h) {
                script(h, 700, 1, tmpciDir + "postinst", {"configure", ""});
                h.scriptPackage(700, "libvn:i386");
                h.state("libvn:amd64", "ii ");
                h.state("libvn:i386", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure libvn:i386"},
        Row{"a postinst of a package of one architecture, named with it by its environment",
            [](Host& h) {
                script(h, 700, 1, tmpciDir + "postinst", {"configure", ""});
                h.scriptPackage(700, "vantrell-probe-fork:amd64");
                h.state("vantrell-probe-fork", "ii ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst of info by its name alone, its package of two architectures",
            [](Host& h) {
                script(h, 700, 1, infoDir + "libvn.postinst", {"configure", ""});
                h.state("libvn:amd64", "ii ");
                h.state("libvn:i386", "ii ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure libvn"},
        // "#!/usr/bin/env bash": env runs bash, which names the process; dpkg's environment tells.
        Row{"a postinst through /usr/bin/env bash whose dpkg was killed",
            [](Host& h) {
                h.process(700, 1, "bash", Owner::root, {"bash", infoDir + "vantrell-probe-fork.postinst", "configure", ""});
                h.scriptName(700, "postinst");
                h.scriptPackage(700, "vantrell-probe-fork");
                h.state("vantrell-probe-fork", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-probe-fork"},
        Row{"the same command typed by root, no word of dpkg's in its environment",
            [](Host& h) {
                h.process(700, 1, "bash", Owner::root, {"bash", infoDir + "vantrell-probe-fork.postinst", "configure", ""});
                h.state("vantrell-probe-fork", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // Any interpreter that runs the script's file named after itself: "exec /bin/sh "$0" "$@""
        // and "#!/usr/bin/env sh" name it "sh", as every shell of the host is named.
        Row{"a postinst that execs sh on itself, its dpkg killed",
            [](Host& h) {
                interpreter(h, "sh", {"/bin/sh", infoDir + "vantrell-fixture-slow.postinst", "configure", ""}, "postinst");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        Row{"a postinst through /usr/bin/env sh whose dpkg was killed",
            [](Host& h) {
                interpreter(h, "sh", {"sh", infoDir + "vantrell-fixture-slow.postinst", "configure", ""}, "postinst");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        // dpkg keeps its database's directory as it was given ("--admindir=/var/lib/dpkg/",
        // "DPKG_ADMINDIR=/var/lib/dpkg/") and names its scripts' files from it: the file is the
        // same, however its path is spelled.
        postinstAt("a postinst named as dpkg told its directory with a slash after it spells it",
                   "/var/lib/dpkg//info/vantrell-fixture-slow.postinst", true),
        Row{"a postinst through env sh as dpkg told its directory with a slash after it spells it",
            [](Host& h) {
                interpreter(h, "sh", {"sh", "/var/lib/dpkg//info/vantrell-fixture-slow.postinst", "configure", ""},
                            "postinst");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        Row{"a preinst of tmp.ci as dpkg told its directory as //var/./lib/dpkg/. spells it",
            [](Host& h) {
                script(h, 700, 1, "//var/./lib/dpkg/.//tmp.ci/preinst", {"install"});
                h.scriptPackage(700, "vantrell-fixture-slow");
                h.state("vantrell-fixture-slow", "iHR");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "preinst install vantrell-fixture-slow"},
        postinstAt("a postinst as dpkg told its directory as /var/lib/dpkg/../dpkg spells it",
                   "/var/lib/dpkg/../dpkg/info/vantrell-fixture-slow.postinst", true),
        postinstAt("a file of a directory below info spelled through a dot",
                   "/var/lib/dpkg/info/./sub/vantrell-fixture-slow.postinst", false),
        postinstAt("a file of a directory whose name begins as info's",
                   "/var/lib/dpkg/info.old/vantrell-fixture-slow.postinst", false),
        // Where the kernel resolves the word for the process, that decides, not its text: dpkg
        // given its directory through a link names the files through it; given the install
        // directory "/", it runs the scripts from "/" by paths relative to it.
        postinstResolvedTo("a postinst of dpkg given its directory through a link", "/srv/dpkgdb/info/", false),
        postinstResolvedTo("a postinst through env sh of dpkg given its directory through a link", "/srv/dpkgdb/info/",
                           true),
        postinstResolvedTo("a postinst of dpkg given the install directory slash, by a relative path",
                           "var/lib/dpkg/info/", false),
        postinstResolvedTo("a postinst through env sh of dpkg given the install directory slash", "var/lib/dpkg/info/",
                           true),
        Row{"a preinst of tmp.ci of dpkg given its directory through a link",
            [](Host& h) {
                h.hostDirectories();
                script(h, 700, 1, "/srv/dpkgdb/tmp.ci/preinst", {"install"});
                h.directory(700, "/srv/dpkgdb/tmp.ci/", 11);
                h.scriptPackage(700, "vantrell-fixture-slow");
                h.state("vantrell-fixture-slow", "iHR");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "preinst install vantrell-fixture-slow"},
        // Its text folds to info/, but "L" is a link elsewhere: the file it runs is no file of
        // dpkg's, whatever words it exports.
        Row{"a look-alike whose path leaves a link elsewhere by ..",
            [](Host& h) {
                h.hostDirectories();
                interpreter(h, "sh", {"/bin/sh", "/var/lib/dpkg/L/../info/vantrell-fixture-slow.postinst", "configure"},
                            "postinst");
                h.directory(700, "/var/lib/dpkg/L/../info/", 99);
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // A process of another root (a container, a chroot) runs its own database's scripts.
        Row{"a postinst of another root's database",
            [](Host& h) {
                h.hostDirectories();
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                h.directory(700, infoDir, 98);
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // Where the word's directory cannot be resolved (gone), its text decides as before.
        Row{"a postinst whose directory the kernel cannot resolve, spelled as dpkg's",
            [](Host& h) {
                h.hostDirectories();
                script(h, 700, 1, "/var/lib/dpkg//info/vantrell-fixture-slow.postinst", {"configure", ""});
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        Row{"a relative path whose directory the kernel cannot resolve",
            [](Host& h) {
                h.hostDirectories();
                script(h, 700, 1, "var/lib/dpkg/info/vantrell-fixture-slow.postinst", {"configure", ""});
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // rpm's directory a link ("/var/tmp" to "/tmp"): the scriptlet's word resolved there.
        Row{"a scriptlet whose file the kernel places in rpm's directory through a link",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.hostDirectories();
                h.process(700, 1, "bash", Owner::root, {"/bin/bash", "/tmp/rpm-tmp.Ab12Cd", "1"}).start =
                    ProcessStart::exec;
                h.directory(700, "/tmp/", 12);
                h.scriptFile(700, HostFacts::Presence::there);
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "rpm"},
        Row{"the same env sh command typed by root, no word of dpkg's in its environment",
            [](Host& h) {
                interpreter(h, "sh", {"sh", infoDir + "vantrell-fixture-slow.postinst", "configure", ""}, "");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst that execs sh on itself, dpkg's word for another package",
            [](Host& h) {
                interpreter(h, "sh", {"/bin/sh", infoDir + "vantrell-probe-fork.postinst", "configure", ""}, "postinst");
                h.state("vantrell-probe-fork", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst that execs bash with an option on itself",
            [](Host& h) {
                interpreter(h, "bash", {"/bin/bash", "-e", infoDir + "vantrell-fixture-slow.postinst", "configure", ""},
                            "postinst");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        // No list of interpreters: whichever "#!/usr/bin/env NAME" reaches.
        Row{"a postinst through /usr/bin/env of an interpreter no list names",
            [](Host& h) {
                interpreter(h, "ruby3.1", {"ruby3.1", infoDir + "vantrell-fixture-slow.postinst", "configure", ""},
                            "postinst");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        Row{"a prerm of tmp.ci through /usr/bin/env sh whose dpkg was killed",
            [](Host& h) {
                interpreter(h, "sh", {"sh", tmpciDir + "prerm", "upgrade", "1.0-2"}, "prerm");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "prerm upgrade vantrell-fixture-slow"},
        // The interpreter is what the process is named after; a program named otherwise that
        // names the file is no interpreter of it.
        Row{"a program named otherwise whose command line names the script with dpkg's words",
            [](Host& h) {
                interpreter(h, "vn-watch", {"/bin/sh", infoDir + "vantrell-fixture-slow.postinst", "configure", ""},
                            "postinst");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // A script that execs another program of its package looks like a job a failed script
        // left: with dpkg's words in its environment, nothing names the script.
        Row{"a postinst that exec'd a program of its package",
            [](Host& h) {
                interpreter(h, "setup", {"/usr/lib/vantrell-fixture-slow/setup", "configure"}, "postinst");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // Only a word dpkg passes the script makes it one: a copy that a failed postinst starts of
        // itself with a word of its own is its job ("setsid "$0" daemon &").
        Row{"a failed postinst's copy of itself started with daemon",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"daemon"});
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a failed postinst's copy of itself started with daemon through sh",
            [](Host& h) {
                interpreter(h, "sh", {"/bin/sh", infoDir + "vantrell-fixture-slow.postinst", "daemon"}, "postinst");
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // A copy started with dpkg's own words ("nohup "$0" "$@" &") is the script: its tool has
        // ended, whether it was killed or not.
        Row{"a failed postinst's copy of itself started with its own words",
            [](Host& h) {
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        Row{"a postinst taken over by debconf's frontend with a word dpkg never passes",
            [](Host& h) {
                h.process(700, 1, "frontend", Owner::root,
                          {"/usr/bin/perl", "-w", "/usr/share/debconf/frontend", infoDir + "vantrell-fixture-slow.postinst",
                           "start"});
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst taken over by cdebconf's frontend",
            [](Host& h) {
                h.process(700, 1, "debconf", Owner::root,
                          {"/usr/lib/cdebconf/debconf", infoDir + "vantrell-probe-fork.postinst", "configure", ""});
                h.state("vantrell-probe-fork", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-probe-fork"},
        // rpm's transaction lock says who runs the scriptlet, whatever it is named.
        Row{"an rpm scriptlet below packagekitd holding rpm's lock",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(650, 1, "packagekitd", Owner::root);
                h.process(700, 650, "sh", Owner::root, {"/bin/sh", "/var/tmp/rpm-tmp.Ab12Cd", "1"});
                h.scriptFile(700, HostFacts::Presence::there);
                h.lock("/var/lib/rpm/.rpm.lock", 650);
            },
            Kind::packageTool, 650, Evidence::toolLock, ""},
        Row{"an rpm scriptlet below dnf5 holding rpm's lock",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(640, 1, "dnf5", Owner::root);
                h.process(650, 640, "rpm-scriptlet", Owner::root);
                h.process(700, 650, "sh", Owner::root, {"/bin/sh", "/var/tmp/rpm-tmp.Ab12Cd", "1"});
                h.scriptFile(700, HostFacts::Presence::there);
                h.lock("/var/lib/rpm/.rpm.lock", 640);
            },
            Kind::packageTool, 640, Evidence::toolLock, ""},
        Row{"an rpm scriptlet whose dnf-automatic was killed",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(700, 1, "sh", Owner::root, {"/bin/sh", "/var/tmp/rpm-tmp.Ab12Cd", "1"});
                h.scriptFile(700, HostFacts::Presence::there);
                h.lock("/var/lib/rpm/.rpm.lock", 0);
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "rpm"},
        // While dpkg lives, its lock says it.
        Row{"a postinst below a dpkg at work",
            [](Host& h) {
                h.process(650, 1, "dpkg", Owner::root, {"dpkg", "--configure", "-a"});
                script(h, 700, 650, infoDir + "vantrell-fixture-slow.postinst", {"configure", "1.0-1"});
                h.state("vantrell-fixture-slow", "iF ");
                h.lock("/var/lib/dpkg/lock", 650);
            },
            Kind::packageTool, 650, Evidence::toolLock, ""},
        // rpm 4.18 runs a scriptlet as "/bin/sh /var/tmp/rpm-tmp.XXXXXX 1" and removes the file
        // once it has ended.
        Row{"an rpm scriptlet whose rpm was killed",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(700, 1, "sh", Owner::root, {"/bin/sh", "/var/tmp/rpm-tmp.Ab12Cd", "1"});
                h.scriptFile(700, HostFacts::Presence::there);
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "rpm"},
        Row{"an rpm scriptlet of rpm told its directory with a slash after it",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(700, 1, "sh", Owner::root, {"/bin/sh", "/var/tmp//rpm-tmp.Ab12Cd", "1"});
                h.scriptFile(700, HostFacts::Presence::there);
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "rpm"},
        Row{"an rpm scriptlet's background job once rpm has ended",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(700, 1, "sh", Owner::root, {"/bin/sh", "/var/tmp/rpm-tmp.Ab12Cd", "1"});
                h.scriptFile(700, HostFacts::Presence::gone);
            },
            Kind::nothing, 0, Evidence::none, ""},
        // A scriptlet's "( ... ) &" is a fork of its shell: whether rpm was killed or not.
        Row{"an rpm scriptlet's background fork, its file there",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(700, 1, "sh", Owner::root, {"/bin/sh", "/var/tmp/rpm-tmp.Ab12Cd", "1"}).start =
                    ProcessStart::forkOnly;
                h.scriptFile(700, HostFacts::Presence::there);
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"an rpm scriptlet's command line shown by nobody",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(700, 1, "sh", Owner::other, {"/bin/sh", "/var/tmp/rpm-tmp.Ab12Cd", "1"});
                h.scriptFile(700, HostFacts::Presence::there);
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"an rpm scriptlet below an rpm at work",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(650, 1, "rpm", Owner::root);
                h.process(700, 650, "sh", Owner::root, {"/bin/sh", "/var/tmp/rpm-tmp.Ab12Cd", "1"});
                h.scriptFile(700, HostFacts::Presence::there);
                h.lock("/var/lib/rpm/.rpm.lock", 650);
            },
            Kind::packageTool, 650, Evidence::toolLock, ""},
        // A lock counts whoever holds it: the package step would meet it.
        Row{"dpkg's front-end lock held by nobody's python3",
            [](Host& h) {
                h.process(800, 1, "python3", Owner::other);
                h.lock("/var/lib/dpkg/lock-frontend", 800);
            },
            Kind::packageTool, 800, Evidence::toolLock, ""},
        Row{"dpkg's lock held by a process the kernel does not name",
            [](Host& h) { h.lock("/var/lib/dpkg/lock", -1); }, Kind::packageTool, -1, Evidence::toolLock, ""},
        Row{"dpkg's lock held by this run's own command",
            [](Host& h) {
                h.process(801, self, "vn-command", Owner::root);
                h.process(802, 801, "apt-get", Owner::root);
                h.lock("/var/lib/dpkg/lock-frontend", 802);
            },
            Kind::nothing, 0, Evidence::none, ""},
        // A front end's name is anybody's to take; apt's locks say what apt does.
        Row{"apt-get and apt by name on a dpkg host, no lock held",
            [](Host& h) {
                h.process(800, 1, "apt-get", Owner::root, {"apt-get", "update"});
                h.process(801, 1, "apt", Owner::root, {"apt", "show", "?installed"});
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a copy of sleep named dnf, run by nobody on an rpm host",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(800, 1, "dnf", Owner::other);
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"root's dnf without a lock of its own on an rpm host",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(800, 1, "dnf", Owner::root);
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"root's up2date on an rpm host: it takes no lock",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(800, 1, "up2date", Owner::root);
            },
            Kind::packageTool, 800, Evidence::toolName, ""},
        Row{"nobody's up2date on an rpm host",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(800, 1, "up2date", Owner::other);
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"root's up2date on a dpkg host", [](Host& h) { h.process(800, 1, "up2date", Owner::root); }, Kind::nothing,
            0, Evidence::none, ""},
        // A pid file counts for a live process of its writers, run as root.
        Row{"zypper's pid file naming init (echo 1 > /run/zypp.pid)",
            [](Host& h) { h.pidFile("/run/zypp.pid", 1, "zypper"); }, Kind::nothing, 0, Evidence::none, ""},
        Row{"zypper's pid file naming a process that is gone",
            [](Host& h) { h.pidFile("/run/zypp.pid", 4242, "zypper"); }, Kind::nothing, 0, Evidence::none, ""},
        Row{"zypper's pid file naming nobody's zypper",
            [](Host& h) {
                h.process(800, 1, "zypper", Owner::other);
                h.pidFile("/run/zypp.pid", 800, "zypper");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"zypper's pid file naming root's zypper on an rpm host",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(800, 1, "zypper", Owner::root);
                h.pidFile("/run/zypp.pid", 800, "zypper");
            },
            Kind::packageTool, 800, Evidence::pidFile, ""},
        Row{"dnf's lock pid file naming root's dnf on an rpm host",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(800, 1, "dnf", Owner::root);
                h.pidFile("/var/cache/dnf/download_lock.pid", 800, "dnf,dnf-3,yum");
            },
            Kind::packageTool, 800, Evidence::pidFile, ""},
        // One package database per host: the other family's tools, locks, pid files and scripts
        // are nothing there.
        Row{"zypper's pid file naming root's zypper on a dpkg host",
            [](Host& h) {
                h.process(800, 1, "zypper", Owner::root);
                h.pidFile("/run/zypp.pid", 800, "zypper");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"dnf's rpm database pid file naming root's dnf on a dpkg host",
            [](Host& h) {
                h.process(800, 1, "dnf", Owner::root);
                h.pidFile("/var/lib/dnf/rpmdb_lock.pid", 800, "dnf,dnf-3,yum,dnf-automatic");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"rpm's transaction lock held on a dpkg host",
            [](Host& h) {
                h.process(800, 1, "rpm", Owner::root);
                h.lock("/root/.rpmdb/.rpm.lock", 800);
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"an rpm scriptlet left on a dpkg host",
            [](Host& h) {
                h.process(700, 1, "sh", Owner::root, {"/bin/sh", "/var/tmp/rpm-tmp.Ab12Cd", "1"});
                h.scriptFile(700, HostFacts::Presence::there);
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"dpkg's lock held on an rpm host",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                h.process(800, 1, "dpkg", Owner::root);
                h.lock("/var/lib/dpkg/lock", 800);
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a maintainer script of dpkg's left on an rpm host",
            [](Host& h) {
                h.facts.database = HostFacts::Database::rpm;
                script(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", "1.0-1"});
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // Our own runs: the notes and the commands' lock.
        Row{"a noted middle process of another run",
            [](Host& h) {
                h.process(900, 1, "vn-command", Owner::root);
                h.note(900, 1000);
            },
            Kind::earlierRunCommand, 900, Evidence::note, ""},
        Row{"a note whose pid another process has taken since",
            [](Host& h) {
                h.process(900, 1, "sleep", Owner::root);
                h.note(900, 999);
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a note whose middle process is gone, its shell at work",
            [](Host& h) {
                h.process(901, 1, "sh", Owner::root);
                h.note(900, 1000, 901, 1001);
            },
            Kind::earlierRunCommand, 901, Evidence::note, ""},
        Row{"a note of this run's own middle process",
            [](Host& h) {
                h.process(900, self, "vn-command", Owner::root);
                h.note(900, 1000);
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"the commands' lock on another run's descriptor 4, no note",
            [](Host& h) {
                h.process(900, 1, "vn-command", Owner::root);
                h.commandLock(true, {900});
            },
            Kind::earlierRunCommand, 900, Evidence::commandLock, ""},
        Row{"the commands' lock held by no process that can be named",
            [](Host& h) { h.commandLock(true, {}); }, Kind::unnamedHolder, 0, Evidence::commandLock, ""},
        Row{"the commands' lock held by this run's own command",
            [](Host& h) {
                h.process(900, self, "vn-command", Owner::root);
                h.commandLock(true, {900});
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a set-up's shell that the record names",
            [](Host& h) {
                h.setUp("echo post >> /var/lib/post");
                h.process(910, 1, "sh", Owner::root, {"sh", "-c", "echo post >> /var/lib/post"});
            },
            Kind::setUp, 910, Evidence::setUpCommand, ""},
        Row{"a set-up's command line shown by nobody",
            [](Host& h) {
                h.setUp("echo post >> /var/lib/post");
                h.process(910, 1, "sh", Owner::other, {"sh", "-c", "echo post >> /var/lib/post"});
            },
            Kind::nothing, 0, Evidence::none, ""},
        // A command line read to its room only: the set-up's command is compared whole, and a
        // script's file and its action must be among the words read.
        Row{"a set-up's shell whose command does not fit the room for a command line",
            [](Host& h) {
                h.lineRoom(16);
                h.setUp("echo post >> /var/lib/post");
                h.process(910, 1, "sh", Owner::root, {"sh", "-c", "echo post >> /var/lib/post"});
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a shell's line cut by its room after a set-up's command, more words past it",
            [](Host& h) {
                const std::string command = "echo post >> /var/lib/post";
                h.lineRoom(3 + 3 + command.size() + 1 + 10);
                h.setUp(command);
                h.process(910, 1, "sh", Owner::root, {"sh", "-c", command, std::string(300, 'x')});
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst whose action is past the room for a command line",
            [](Host& h) {
                const std::string file = infoDir + "vantrell-fixture-slow.postinst";
                h.lineRoom(std::string("/bin/sh").size() + 1 + file.size() + 1 + 3);
                script(h, 700, 1, file, {"configure", ""});
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        Row{"a postinst whose action fits the room, the rest of its line not",
            [](Host& h) {
                const std::string file = infoDir + "vantrell-fixture-slow.postinst";
                h.lineRoom(std::string("/bin/sh").size() + 1 + file.size() + 1 + 10 + 5);
                script(h, 700, 1, file, {"configure", "1.0-1", std::string(300, 'x')});
                h.scriptFile(700, HostFacts::Presence::there);
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        // dpkg's words come last in an environment: a process that exec'd while it was read gave
        // another program's, or what its memory still held; not read whole, the process counts as
        // the script its command line names.
        Row{"an env sh postinst that execs while its environment is read",
            [](Host& h) {
                interpreter(h, "sh", {"sh", infoDir + "vantrell-fixture-slow.postinst", "configure", ""}, "");
                h.execsWhileItsEnvironmentIsRead(700);
                h.scriptFile(700, HostFacts::Presence::there);
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        Row{"the same command typed by root, its environment read whole",
            [](Host& h) {
                interpreter(h, "sh", {"sh", infoDir + "vantrell-fixture-slow.postinst", "configure", ""}, "");
                h.scriptFile(700, HostFacts::Presence::there);
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // Two of dpkg's words of one name: the shell gives the script the last.
        Row{"an env sh postinst whose environment names another script last",
            [](Host& h) {
                interpreter(h, "sh", {"sh", infoDir + "vantrell-fixture-slow.postinst", "configure", ""}, "postinst");
                h.environmentPrefix(700, "DPKG_MAINTSCRIPT_NAME=prerm");
                h.scriptFile(700, HostFacts::Presence::there);
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::leftScript, 700, Evidence::scriptProcess, "postinst configure vantrell-fixture-slow"},
        Row{"an env sh postinst whose environment names it first and another script last",
            [](Host& h) {
                interpreter(h, "sh", {"sh", infoDir + "vantrell-fixture-slow.postinst", "configure", ""}, "postinst");
                h.environmentSuffix(700, "DPKG_MAINTSCRIPT_NAME=prerm");
                h.scriptFile(700, HostFacts::Presence::there);
                h.state("vantrell-fixture-slow", "iF ");
            },
            Kind::nothing, 0, Evidence::none, ""},
        // What an earlier run of ours left comes before a package tool.
        Row{"another run's command and a package tool at once",
            [](Host& h) {
                h.process(900, 1, "vn-command", Owner::root);
                h.process(901, 900, "apt-get", Owner::root);
                h.note(900, 1000);
                h.lock("/var/lib/dpkg/lock-frontend", 901);
            },
            Kind::earlierRunCommand, 900, Evidence::note, ""}),
    [](const ::testing::TestParamInfo<Row>& info) { return testutil::testNameOf(info.param.title); });

// Each action dpkg passes each script (debconf the config script's), and words it never passes
// them: the script exec'd as dpkg starts it, its package half installed (where no script's
// action leaves it).
std::vector<Row> actionRows() {
    struct Passed {
        const char* script;
        std::vector<const char*> actions;
    };
    const std::vector<Passed> passed = {
        {"preinst", {"install", "upgrade", "abort-upgrade"}},
        {"postinst", {"configure", "abort-upgrade", "abort-remove", "abort-deconfigure", "triggered"}},
        {"prerm", {"remove", "upgrade", "deconfigure", "failed-upgrade"}},
        {"postrm", {"remove", "purge", "upgrade", "disappear", "failed-upgrade", "abort-install", "abort-upgrade"}},
        {"config", {"configure", "reconfigure"}},
    };
    // A script's own words, an option, nothing, and another script's action.
    const std::vector<std::pair<const char*, const char*>> never = {
        {"postinst", "daemon"}, {"postinst", "start"},   {"preinst", "--help"},    {"postrm", ""},
        {"postinst", "install"}, {"preinst", "configure"}, {"config", "remove"},  {"prerm", "purge"},
        {"postinst", "Configure"}, {"postinst", "configure2"},
    };
    static std::deque<std::string> titles;
    std::vector<Row> rows;
    const auto row = [&](const std::string& kind, const std::string& action, bool left) {
        titles.push_back(kind + " " + (action.empty() ? std::string("with an empty word") : action) +
                         (left ? ", as dpkg passes it" : ", a word dpkg never passes it"));
        const std::string file = infoDir + "vantrell-probe-act." + kind;
        const auto make = [file, action](Host& h) {
            script(h, 700, 1, file, {action});
            h.state("vantrell-probe-act", "iHR");
        };
        rows.push_back(left ? Row{titles.back().c_str(), make, Kind::leftScript, 700, Evidence::scriptProcess,
                                  kind + " " + action + " vantrell-probe-act"}
                            : Row{titles.back().c_str(), make, Kind::nothing, 0, Evidence::none, ""});
    };
    for (const Passed& p : passed)
        for (const char* action : p.actions) row(p.script, action, true);
    for (const auto& word : never) row(word.first, word.second, false);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Actions, Others, ::testing::ValuesIn(actionRows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return testutil::testNameOf(info.param.title); });

// What a command's middle process waits for below it before it lets its lock go.
struct BelowRow {
    const char* title;
    std::function<void(Host&)> make;
    bool tool, script, group;
};

void PrintTo(const BelowRow& row, std::ostream* out) { *out << row.title; }

class Below : public ::testing::TestWithParam<BelowRow> {};

TEST_P(Below, WhatKeepsAMiddleProcess) {
    const BelowRow& row = GetParam();
    Host host;
    host.facts.scope = HostFacts::Scope::below;
    host.facts.self = 6000;
    host.facts.ownGroup = 6000;
    // The middle process judges its own command's work, of whichever family its tool is.
    host.facts.database = HostFacts::Database::none;
    host.process(6000, self, "vn-command", Owner::root);
    row.make(host);
    const HostWork work = hostWorkVerdict(host.view());
    EXPECT_EQ(work.toolBelow, row.tool);
    EXPECT_EQ(work.scriptBelow, row.script);
    EXPECT_EQ(work.groupBelow, row.group);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Below,
    ::testing::Values(
        BelowRow{"nothing below", [](Host&) {}, false, false, false},
        // A postinst that leaves "( sleep 600; ... ) &": its install ends with dpkg.
        BelowRow{"a postinst's background job once its package is installed",
                 [](Host& h) {
                     script(h, 6100, 6000, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                     h.group(6100, 6000);
                     h.state("vantrell-fixture-slow", "ii ");
                 },
                 false, false, true},
        BelowRow{"a postinst whose dpkg was killed",
                 [](Host& h) {
                     script(h, 6100, 6000, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                     h.state("vantrell-fixture-slow", "iF ");
                 },
                 false, true, false},
        // Below a middle process its own user's processes count as root's do (a command run as
        // that user); another user's do not.
        BelowRow{"a postinst of the middle process's own user whose dpkg was killed",
                 [](Host& h) {
                     h.ownUser = nobody;
                     script(h, 6100, 6000, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""}, Owner::other);
                     h.state("vantrell-fixture-slow", "iF ");
                 },
                 false, true, false},
        BelowRow{"a postinst of another user whose dpkg was killed",
                 [](Host& h) {
                     script(h, 6100, 6000, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""}, Owner::other);
                     h.state("vantrell-fixture-slow", "iF ");
                 },
                 false, false, false},
        // "( sleep 300; true ) &" then exit 1: the job is a fork of the script.
        BelowRow{"a failed postinst's job once its dpkg has ended",
                 [](Host& h) {
                     scriptFork(h, 6100, 6000, infoDir + "vantrell-fixture-bgjob.postinst", {"configure", ""});
                     h.group(6100, 6000);
                     h.state("vantrell-fixture-bgjob", "iF ");
                 },
                 false, false, true},
        BelowRow{"a postinst that exec'd sh on itself, its dpkg killed",
                 [](Host& h) {
                     h.process(6100, 6000, "sh", Owner::root,
                               {"/bin/sh", infoDir + "vantrell-fixture-slow.postinst", "configure", ""})
                         .start = ProcessStart::exec;
                     h.scriptName(6100, "postinst");
                     h.scriptPackage(6100, "vantrell-fixture-slow");
                     h.state("vantrell-fixture-slow", "iF ");
                 },
                 false, true, false},
        BelowRow{"a failed postinst's copy of itself started with daemon",
                 [](Host& h) {
                     script(h, 6100, 6000, infoDir + "vantrell-fixture-bgjob.postinst", {"daemon"});
                     h.state("vantrell-fixture-bgjob", "iF ");
                 },
                 false, false, false},
        BelowRow{"a postinst whose dpkg was killed, beside a fork of its own",
                 [](Host& h) {
                     script(h, 6100, 6000, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                     scriptFork(h, 6101, 6100, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                     h.state("vantrell-fixture-slow", "iF ");
                 },
                 false, true, false},
        BelowRow{"a preinst of tmp.ci whose dpkg was killed, its file gone",
                 [](Host& h) {
                     script(h, 6100, 6000, tmpciDir + "preinst", {"install"});
                     h.scriptPackage(6100, "vantrell-fixture-slow");
                     h.scriptFile(6100, HostFacts::Presence::gone);
                     h.state("vantrell-fixture-slow", "iHR");
                 },
                 false, true, false},
        BelowRow{"a postinst below a dpkg at work",
                 [](Host& h) {
                     h.process(6050, 6000, "dpkg", Owner::root);
                     script(h, 6100, 6050, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                     h.state("vantrell-fixture-slow", "iF ");
                 },
                 true, false, false},
        BelowRow{"a process of another user named dpkg",
                 [](Host& h) { h.process(6050, 6000, "dpkg", Owner::other); }, false, false, false},
        BelowRow{"an rpm scriptlet whose rpm was killed",
                 [](Host& h) {
                     h.process(6100, 6000, "sh", Owner::root, {"/bin/sh", "/var/tmp/rpm-tmp.Ab12Cd", "1"});
                     h.scriptFile(6100, HostFacts::Presence::there);
                 },
                 false, true, false},
        BelowRow{"a process elsewhere on the host is none of its own",
                 [](Host& h) {
                     script(h, 6100, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                     h.state("vantrell-fixture-slow", "iF ");
                     h.process(6101, 1, "dpkg", Owner::root);
                 },
                 false, false, false}),
    [](const ::testing::TestParamInfo<BelowRow>& info) { return testutil::testNameOf(info.param.title); });

// A command cut short leaves work in its own process group: what the middle process waits for is
// named by the group's first process below it (the program the shell started, before its own
// children), never by a process of another group there, and nothing else is found.
TEST(BelowGroup, TheFirstProcessOfTheCommandsOwnGroupIsWhatWorks) {
    // A middle process, and below it a job that left its group.
    const auto below = [](Host& h) {
        h.facts.scope = HostFacts::Scope::below;
        h.facts.self = 6000;
        h.facts.ownGroup = 6000;
        h.facts.database = HostFacts::Database::none;
        h.process(6000, self, "vn-command", Owner::root);
        h.process(6050, 6000, "setsid-job", Owner::root);
    };
    Host host;
    below(host);
    host.process(6100, 6000, "slow-work", Owner::root);
    host.group(6100, 6000);
    host.process(6101, 6100, "sleep", Owner::root);
    host.group(6101, 6000);
    const HostWork work = hostWorkVerdict(host.view());
    EXPECT_TRUE(work.groupBelow);
    EXPECT_EQ(work.groupPid, 6100);
    EXPECT_EQ(work.kind, Kind::nothing);
    EXPECT_EQ(work.pid, 0);

    Host none;
    below(none);
    const HostWork nothing = hostWorkVerdict(none.view());
    EXPECT_FALSE(nothing.groupBelow);
    EXPECT_EQ(nothing.groupPid, 0);
}

// What a look asks of a process before its command line, by its name and the database's facts:
// nothing where no script of it could count (a dpkg host at rest: every package where its
// scripts leave it; a kernel thread), who runs it and then its command line where a script of
// any interpreter could (dpkg's database holds undone work, or a scriptlet's file of rpm's is
// there), and on an rpm host at rest only a shell, its open files first.
TEST(HostWorkVerdict, WhatIsAskedOfAProcessBeforeItsCommandLine) {
    struct Case {
        const char* title;
        HostFacts::Database database;
        bool dpkgMayWork;
        bool scriptletsThere;
        const char* name;
        bool kernelThread;
        ScriptAsk ask;
    };
    using D = HostFacts::Database;
    const std::vector<Case> cases = {
        {"a shell, dpkg's database at rest", D::dpkg, false, false, "sh", false, ScriptAsk::none},
        {"a script's name, dpkg's database at rest", D::dpkg, false, false, "vantrell-fixtur", false, ScriptAsk::none},
        {"a preinst, dpkg's database at rest", D::dpkg, false, false, "preinst", false, ScriptAsk::none},
        {"a shell, dpkg's database with undone work", D::dpkg, true, false, "sh", false, ScriptAsk::commandLine},
        {"any name, dpkg's database with undone work", D::dpkg, true, false, "ruby3.1", false, ScriptAsk::commandLine},
        {"a kernel thread, dpkg's database with undone work", D::dpkg, true, false, "kworker/0:1", true,
         ScriptAsk::none},
        {"a shell, rpm at rest", D::rpm, false, false, "sh", false, ScriptAsk::openFilesFirst},
        // rpm runs a scriptlet that names its interpreter with it ("-p /bin/bash"): any shell that
        // keeps the script it reads open is asked the same few descriptors.
        {"bash, rpm at rest", D::rpm, false, false, "bash", false, ScriptAsk::openFilesFirst},
        {"dash, rpm at rest", D::rpm, false, false, "dash", false, ScriptAsk::openFilesFirst},
        {"mksh, rpm at rest", D::rpm, false, false, "mksh", false, ScriptAsk::openFilesFirst},
        {"perl, rpm at rest", D::rpm, false, false, "perl", false, ScriptAsk::none},
        {"a name that only begins as a shell's, rpm at rest", D::rpm, false, false, "bashful", false, ScriptAsk::none},
        {"a script's name, rpm at rest", D::rpm, true, false, "vantrell-fixtur", false, ScriptAsk::none},
        {"bash, a scriptlet's file of rpm's there", D::rpm, false, true, "bash", false, ScriptAsk::commandLine},
        {"any name below a middle process", D::none, true, true, "perl", false, ScriptAsk::commandLine},
    };
    for (const Case& c : cases) {
        HostFacts facts;
        facts.database = c.database;
        facts.scriptDirectories = c.database == D::rpm ? "" : "/var/lib/dpkg/info/,/var/lib/dpkg/tmp.ci/";
        facts.rpmScripts = c.database == D::dpkg ? "" : "/var/tmp/";
        facts.dpkgScriptsMayWork = c.dpkgMayWork;
        facts.rpmScriptletsThere = c.scriptletsThere;
        HostFacts::Process process;
        process.pid = 700;
        process.name = c.name;
        process.kernelThread = c.kernelThread;
        EXPECT_EQ(scriptAsk(process, facts), c.ask) << c.title;
    }
}

// What one look reads of the processes, by the verdict's own rules (init, root's, is asked as any
// process is): a host at rest is asked no process's memory (command line, environment), an environment is read only where the command
// line names a script whose process dpkg's words would tell, the fork flag is tried at most once
// a look, and a process judged while it gives no answer is taken as what is known of it.
struct ReadsRow {
    const char* title;
    std::function<void(Host&)> make;
    Reads reads;
    Kind kind;
    // A left script's process: how it came to run it, as far as that was told.
    ProcessStart start;
};

void PrintTo(const ReadsRow& row, std::ostream* out) { *out << row.title; }

class LookReads : public ::testing::TestWithParam<ReadsRow> {};

TEST_P(LookReads, OnlyWhatTheRulesNeed) {
    const ReadsRow& row = GetParam();
    Host host;
    row.make(host);
    const HostWork work = hostWorkVerdict(host.view());
    EXPECT_EQ(host.reads(), row.reads);
    EXPECT_EQ(work.kind, row.kind);
    if (row.kind == Kind::leftScript) {
        EXPECT_EQ(work.start, row.start);
    }
}

// `count` idle shells of root's from pid `first` on ("sh -c 'read line || :' sh").
void idleShells(Host& h, pid_t first, int count) {
    for (int i = 0; i < count; ++i)
        h.process(first + i, 1, "sh", Owner::root, {"sh", "-c", "read line || :", "sh"}).start = ProcessStart::exec;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LookReads,
    ::testing::Values(
        ReadsRow{"a dpkg host at rest with 2000 idle root shells and a script's background job",
                 [](Host& h) {
                     h.facts.dpkgScriptsMayWork = false;
                     idleShells(h, 10000, 2000);
                     scriptFork(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                     h.state("vantrell-fixture-slow", "ii ");
                 },
                 Reads{0, 0, 0, 0, 0, 0, 0, 0}, Kind::nothing, ProcessStart::unknown},
        // Every root process's command line (systemd's among them), no environment: none names a
        // script.
        ReadsRow{"a dpkg host with undone work and 2000 idle root shells",
                 [](Host& h) {
                     idleShells(h, 10000, 2000);
                     h.state("vantrell-fixture-slow", "iF ");
                 },
                 Reads{2001, 2001, 0, 0, 0, 0, 0, 0}, Kind::nothing, ProcessStart::unknown},
        // A script named after its file (its package from the name), a word dpkg never passes,
        // a shell's own line: no environment; an interpreter's script and a script of tmp.ci/:
        // theirs. Each of the three scripts is asked how it started, the flag once.
        ReadsRow{"a dpkg host with undone work: the environment only where the command line names a script",
                 [](Host& h) {
                     script(h, 699, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                     h.scriptFile(699, HostFacts::Presence::there);
                     interpreter(h, "sh", {"sh", infoDir + "vantrell-fixture-slow.postinst", "configure", ""},
                                 "postinst");
                     h.scriptFile(700, HostFacts::Presence::there);
                     h.process(701, 1, "bash", Owner::root, {"bash", infoDir + "vantrell-fixture-slow.postinst", "daemon"});
                     h.process(702, 1, "sh", Owner::root, {"sh", "-c", "read line || :"});
                     script(h, 703, 1, tmpciDir + "preinst", {"install"});
                     h.scriptPackage(703, "vantrell-fixture-slow");
                     h.state("vantrell-fixture-slow", "ii ");
                 },
                 Reads{6, 6, 2, 0, 2, 1, 1, 4}, Kind::nothing, ProcessStart::unknown},
        ReadsRow{"an rpm host at rest with 2000 root shells",
                 [](Host& h) {
                     h.facts.database = HostFacts::Database::rpm;
                     h.facts.rpmScriptletsThere = false;
                     idleShells(h, 10000, 2000);
                 },
                 Reads{2000, 0, 0, 2000, 0, 0, 0, 0}, Kind::nothing, ProcessStart::unknown},
        // sh, bash and dash each asked the same few descriptors, nothing of their memory; 400
        // perl processes nothing at all (no interpreter that keeps its script open).
        ReadsRow{"an rpm host at rest with 2000 root sh bash and dash and 400 perl",
                 [](Host& h) {
                     h.facts.database = HostFacts::Database::rpm;
                     h.facts.rpmScriptletsThere = false;
                     const char* const shells[] = {"sh", "bash", "dash"};
                     for (int i = 0; i < 2000; ++i)
                         h.process(10000 + i, 1, shells[i % 3], Owner::root, {shells[i % 3], "-i"}).start =
                             ProcessStart::exec;
                     for (int i = 0; i < 400; ++i)
                         h.process(20000 + i, 1, "perl", Owner::root, {"perl", "-e", "sleep"}).start = ProcessStart::exec;
                 },
                 Reads{2000, 0, 0, 2000, 0, 0, 0, 0}, Kind::nothing, ProcessStart::unknown},
        // A scriptlet's bash (rpm runs "-p /bin/bash" so), its file removed: held open all the same.
        ReadsRow{"an rpm host at rest, a bash that holds a removed scriptlet open",
                 [](Host& h) {
                     h.facts.database = HostFacts::Database::rpm;
                     h.facts.rpmScriptletsThere = false;
                     idleShells(h, 600, 2);
                     h.process(700, 1, "bash", Owner::root, {"/bin/bash", "/var/tmp/rpm-tmp.Ab12Cd", "1"}).start =
                         ProcessStart::exec;
                     h.holdsScriptlet(700);
                     h.scriptFile(700, HostFacts::Presence::there);
                 },
                 Reads{3, 1, 0, 3, 1, 1, 0, 1}, Kind::leftScript, ProcessStart::exec},
        // Its file removed by anyone, its shell holds it open: the one command line read.
        ReadsRow{"an rpm host at rest, a shell that holds a removed scriptlet open",
                 [](Host& h) {
                     h.facts.database = HostFacts::Database::rpm;
                     h.facts.rpmScriptletsThere = false;
                     idleShells(h, 600, 2);
                     h.process(700, 1, "sh", Owner::root, {"/bin/sh", "/var/tmp/rpm-tmp.Ab12Cd", "1"}).start =
                         ProcessStart::exec;
                     h.holdsScriptlet(700);
                     h.scriptFile(700, HostFacts::Presence::there);
                 },
                 Reads{3, 1, 0, 3, 1, 1, 0, 1}, Kind::leftScript, ProcessStart::exec},
        ReadsRow{"an rpm host with a scriptlet's file there, 2000 root shells",
                 [](Host& h) {
                     h.facts.database = HostFacts::Database::rpm;
                     idleShells(h, 10000, 2000);
                 },
                 Reads{2001, 2001, 0, 0, 0, 0, 0, 0}, Kind::nothing, ProcessStart::unknown},
        // Three jobs of scripts of installed packages, which the flag would tell apart: asked once.
        ReadsRow{"the fork flag with no answer, three scripts' jobs of installed packages",
                 [](Host& h) {
                     h.flag(ProcStat::ForkFlag::noAnswer);
                     for (const pid_t pid : {700, 701, 702})
                         scriptFork(h, pid, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                     h.state("vantrell-fixture-slow", "ii ");
                 },
                 Reads{4, 4, 0, 0, 3, 1, 1, 3}, Kind::nothing, ProcessStart::unknown},
        // A failed postinst's job, marked a fork by the kernel: where the flag gives no answer it
        // is held as the script it may be, and known as no more than that.
        ReadsRow{"the fork flag with no answer, a failed postinst's job",
                 [](Host& h) {
                     h.flag(ProcStat::ForkFlag::noAnswer);
                     scriptFork(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                     h.state("vantrell-fixture-slow", "iF ");
                 },
                 Reads{2, 2, 0, 0, 1, 1, 1, 1}, Kind::leftScript, ProcessStart::unknown},
        ReadsRow{"the fork flag shown, the same job",
                 [](Host& h) {
                     scriptFork(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                     h.state("vantrell-fixture-slow", "iF ");
                 },
                 Reads{2, 2, 0, 0, 0, 1, 0, 1}, Kind::nothing, ProcessStart::unknown},
        ReadsRow{"the fork flag shown, a postinst whose dpkg was killed",
                 [](Host& h) {
                     script(h, 700, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""});
                     h.scriptFile(700, HostFacts::Presence::there);
                     h.state("vantrell-fixture-slow", "iF ");
                 },
                 Reads{2, 2, 0, 0, 1, 1, 1, 1}, Kind::leftScript, ProcessStart::exec},
        // Whose environment could not be read whole: held as the script its line names.
        ReadsRow{"a postinst through env sh whose environment could not be read whole",
                 [](Host& h) {
                     interpreter(h, "sh", {"sh", infoDir + "vantrell-fixture-slow.postinst", "configure", ""}, "");
                     h.unreadEnvironment(700);
                     h.scriptFile(700, HostFacts::Presence::there);
                     h.state("vantrell-fixture-slow", "iF ");
                 },
                 Reads{2, 2, 1, 0, 1, 1, 1, 1}, Kind::leftScript, ProcessStart::exec},
        // Another user's processes are asked who runs them, and nothing more.
        ReadsRow{"a dpkg host with undone work, scripts' command lines shown by nobody",
                 [](Host& h) {
                     script(h, 699, 1, infoDir + "vantrell-fixture-slow.postinst", {"configure", ""}, Owner::other);
                     interpreter(h, "sh", {"sh", infoDir + "vantrell-fixture-slow.postinst", "configure", ""},
                                 "postinst");
                     h.process(701, 1, "sh", Owner::other, {"sh", infoDir + "vantrell-fixture-slow.postinst", "configure"});
                     h.state("vantrell-fixture-slow", "iF ");
                 },
                 Reads{3, 2, 1, 0, 1, 1, 1, 1}, Kind::leftScript, ProcessStart::exec}),
    [](const ::testing::TestParamInfo<ReadsRow>& info) { return testutil::testNameOf(info.param.title); });

// The words dpkg passes each script, and debconf the config script: no other word makes a process
// that runs the file the script.
TEST(HostWorkVerdict, OnlyTheActionsDpkgPassesMakeAScript) {
    struct Case {
        const char* script;
        const char* action;
        bool passed;
    };
    const std::vector<Case> cases = {
        {"preinst", "install", true},       {"preinst", "upgrade", true},         {"preinst", "abort-upgrade", true},
        {"postinst", "configure", true},    {"postinst", "abort-upgrade", true},  {"postinst", "abort-remove", true},
        {"postinst", "abort-deconfigure", true}, {"postinst", "triggered", true}, {"prerm", "remove", true},
        {"prerm", "upgrade", true},         {"prerm", "deconfigure", true},       {"prerm", "failed-upgrade", true},
        {"postrm", "remove", true},         {"postrm", "purge", true},            {"postrm", "upgrade", true},
        {"postrm", "disappear", true},      {"postrm", "failed-upgrade", true},   {"postrm", "abort-install", true},
        {"postrm", "abort-upgrade", true},  {"config", "configure", true},        {"config", "reconfigure", true},
        {"postinst", "daemon", false},      {"postinst", "start", false},         {"postinst", "--help", false},
        {"postinst", "", false},            {"postinst", "install", false},       {"preinst", "configure", false},
        {"prerm", "purge", false},          {"postrm", "deconfigure", false},     {"config", "remove", false},
        {"config", "triggered", false},     {"postinst", "configure ", false},    {"postinst", "CONFIGURE", false},
        {"triggers", "configure", false},   {"", "configure", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dpkgPassesAction(c.script, c.action), c.passed) << c.script << " '" << c.action << "'";
}

// Two paths name the same file however a tool spelled them from the directory it was given:
// a '/' repeated or at a directory's end, "/./", "dir/..". Not a relative path, nor a file and
// the same name with a '/' after it (a directory).
TEST(HostWorkVerdict, APathIsComparedByWhatItNames) {
    struct Case {
        const char* one;
        const char* other;
        bool same;
    };
    const std::vector<Case> cases = {
        {"/var/lib/dpkg/info/a.postinst", "/var/lib/dpkg/info/a.postinst", true},
        {"/var/lib/dpkg//info/a.postinst", "/var/lib/dpkg/info/a.postinst", true},
        {"//var///lib/dpkg/info//a.postinst", "/var/lib/dpkg/info/a.postinst", true},
        {"/var/lib/dpkg/./info/./a.postinst", "/var/lib/dpkg/info/a.postinst", true},
        {"/var/lib/dpkg/../dpkg/info/a.postinst", "/var/lib/dpkg/info/a.postinst", true},
        {"/../var/lib/dpkg/info/a.postinst", "/var/lib/dpkg/info/a.postinst", true},
        {"/var/lib/dpkg/info/", "/var/lib/dpkg/info", true},
        {"/var/lib/dpkg/info/sub/../a.postinst", "/var/lib/dpkg/info/a.postinst", true},
        {"/var/lib/dpkg/info/sub/a.postinst", "/var/lib/dpkg/info/a.postinst", false},
        {"/var/lib/dpkg/info.old/a.postinst", "/var/lib/dpkg/info/a.postinst", false},
        {"/var/lib/dpkg/info/a.postinst", "/var/lib/dpkg/info/a.postinst2", false},
        {"var/lib/dpkg/info/a.postinst", "/var/lib/dpkg/info/a.postinst", false},
        {"", "/", false},
        {"/", "//", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(samePath(c.one, c.other), c.same) << c.one << " ~ " << c.other;
        EXPECT_EQ(samePath(c.other, c.one), c.same) << c.other << " ~ " << c.one;
    }
}

// A scriptlet's shell holds its file open: the descriptor's target names the file, or the file
// removed since.
TEST(HostWorkVerdict, ADescriptorOpensTheFileThereOrRemoved) {
    struct Case {
        const char* link;
        bool opens;
    };
    const std::string file = "/var/tmp/rpm-tmp.Ab12Cd";
    const std::vector<Case> cases = {
        {"/var/tmp/rpm-tmp.Ab12Cd", true},
        {"/var/tmp/rpm-tmp.Ab12Cd (deleted)", true},
        {"/var/tmp/rpm-tmp.Ab12Ce (deleted)", false},
        {"/var/tmp/rpm-tmp.Ab12Cd2 (deleted)", false},
        {"/var/tmp/rpm-tmp.Ab12Cd (deleted) (deleted)", false},
        {"/var/tmp/rpm-tmp.Ab12Cd(deleted)", false},
        {"/var/tmp/rpm-tmp.Ab12C", false},
        {"/tmp/rpm-tmp.Ab12Cd (deleted)", false},
        {"pipe:[4242]", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(opensFile(c.link, file), c.opens) << c.link;
    EXPECT_FALSE(opensFile("", "")) << "no file";
    // The kernel names the open file by its path; rpm's command line as rpm was told its directory.
    for (const Case& c : cases)
        EXPECT_EQ(opensFile(c.link, "/var/tmp//./rpm-tmp.Ab12Cd"), c.opens) << c.link << " as spelled otherwise";
}

// A file in rpm's directory of scriptlets tells that rpm runs one only as rpm writes it: root's,
// a plain file, mode 0600. Any user can make the others.
TEST(HostWorkVerdict, AScriptletFileCountsOnlyAsRpmWritesIt) {
    struct Case {
        const char* title;
        bool plain;
        unsigned owner;
        unsigned mode;
        bool counts;
    };
    const std::vector<Case> cases = {
        {"root's, 0600", true, 0, 0100600, true},
        {"nobody's, 0600", true, nobody, 0100600, false},
        {"nobody's, 0644", true, nobody, 0100644, false},
        {"root's, 0644", true, 0, 0100644, false},
        {"root's, 0700", true, 0, 0100700, false},
        {"root's, 0600 and set-user-id", true, 0, 0104600, false},
        {"root's directory", false, 0, 040600, false},
        {"root's link", false, 0, 0120600, false},
    };
    for (const Case& c : cases) EXPECT_EQ(rpmScriptletFile(c.plain, c.owner, c.mode), c.counts) << c.title;
}

// Where each script's action leaves its package, as dpkg-query abbreviates the state.
TEST(HostWorkVerdict, AScriptIsDoneWhereItsActionLeavesItsPackage) {
    struct Case {
        const char* script;
        const char* action;
        const char* state;
        bool done;
    };
    const std::vector<Case> cases = {
        {"preinst", "install", "iHR", false}, {"preinst", "install", "ii ", true},  {"preinst", "upgrade", "iU ", false},
        {"postinst", "configure", "iF ", false}, {"postinst", "configure", "ii ", true}, {"postinst", "configure", "hi ", true},
        {"postinst", "configure", "iW ", true}, {"postinst", "configure", "", false},   {"postinst", "configure", "iiR", false},
        {"prerm", "remove", "rF ", false},     {"prerm", "remove", "rc ", true},     {"prerm", "remove", "", true},
        {"prerm", "upgrade", "iF ", false},    {"prerm", "upgrade", "ii ", true},    {"postrm", "remove", "rH ", false},
        {"postrm", "remove", "rc ", true},     {"postrm", "purge", "pc ", false},    {"postrm", "purge", "", true},
        {"postrm", "upgrade", "iU ", false},   {"config", "configure", "iF ", false}, {"config", "configure", "ii ", true},
        // Awaiting triggers: configured; but the postinst that processes them is not done.
        {"postinst", "configure", "it ", true}, {"postinst", "triggered", "it ", false}, {"postinst", "triggered", "iW ", false},
    };
    for (const Case& c : cases) {
        MaintainerScript script;
        script.tool = MaintainerScript::Tool::dpkg;
        script.script = c.script;
        script.action = c.action;
        EXPECT_EQ(scriptDone(script, c.state), c.done) << c.script << " " << c.action << " '" << c.state << "'";
    }
}

}  // namespace hostworkverdicttest
