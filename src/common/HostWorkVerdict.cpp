// The verdict on what works on the host's package database, from the facts of one look (see the
// header). Views and indexes only: nothing here allocates, reads a file or asks a process but
// through the facts' reader.
#include "HostWorkVerdict.h"

#include <algorithm>

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace hostworkverdict {

using std::string_view;

// The kernel keeps 15 bytes of a program's name.
const size_t nameLength = 15;
// How far up its parents a process is followed.
const int deepest = 64;

string_view basename(string_view path) {
    const size_t slash = path.rfind('/');
    return slash == string_view::npos ? path : path.substr(slash + 1);
}

// The name the kernel gives a process that runs `file`.
string_view kernelName(string_view file) { return basename(file).substr(0, nameLength); }

// Whether `name` is one of the comma-separated `names`.
bool listed(string_view names, string_view name) {
    while (!names.empty()) {
        const size_t comma = names.find(',');
        if (names.substr(0, comma) == name) return true;
        if (comma == string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    return false;
}

// The word of `words` ('\0'-ended words) at `index`; empty past the last.
string_view wordAt(string_view words, size_t index) {
    for (size_t at = 0; at < words.size(); --index) {
        size_t end = words.find('\0', at);
        if (end == string_view::npos) end = words.size();
        if (index == 0) return words.substr(at, end - at);
        at = end + 1;
    }
    return string_view();
}

size_t wordCount(string_view words) {
    size_t n = 0;
    for (size_t at = 0; at < words.size(); ++n) {
        const size_t end = words.find('\0', at);
        if (end == string_view::npos) return n + 1;
        at = end + 1;
    }
    return n;
}

// How deep a path is followed, component by component.
const size_t deepestPath = 256;

// The components of the absolute path `path` as what it names (lexically: no empty or "."
// component, and ".." takes back the one before it, as the kernel would but for links), into
// `out`, `count` of them; false where `path` is not absolute or deeper than deepestPath.
bool components(string_view path, string_view* out, size_t& count) {
    count = 0;
    if (path.empty() || path[0] != '/') return false;
    for (size_t at = 0; at < path.size();) {
        size_t end = path.find('/', at);
        if (end == string_view::npos) end = path.size();
        const string_view part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (count > 0) --count;
            continue;
        }
        if (count == deepestPath) return false;
        out[count++] = part;
    }
    return true;
}

// Whether `path` names a file right in the directory `directory` (both absolute); its name into
// `name`. Compared by what the two name, not by how they are spelled: a tool builds its files'
// paths from the directory it was given ("/var/lib/dpkg//info/NAME.postinst" from
// "--admindir=/var/lib/dpkg/"). A path that ends in '/' or in a "." or ".." of its own names a
// directory, never a file.
bool fileIn(string_view path, string_view directory, string_view& name) {
    if (path.empty() || path.back() == '/') return false;
    const string_view last = path.substr(path.rfind('/') + 1);
    if (last == "." || last == "..") return false;
    string_view file[deepestPath], dir[deepestPath];
    size_t fileCount = 0, dirCount = 0;
    if (!components(path, file, fileCount) || !components(directory, dir, dirCount) || fileCount != dirCount + 1)
        return false;
    for (size_t i = 0; i < dirCount; ++i)
        if (file[i] != dir[i]) return false;
    name = file[dirCount];
    return true;
}

// Whether `word` is a file right in one of the comma-separated `directories`; gives the one.
bool inDirectory(string_view word, string_view directories, string_view& directory) {
    while (!directories.empty()) {
        const size_t comma = directories.find(',');
        const string_view dir = directories.substr(0, comma);
        string_view name;
        if (!dir.empty() && fileIn(word, dir, name)) {
            directory = dir;
            return true;
        }
        if (comma == string_view::npos) break;
        directories.remove_prefix(comma + 1);
    }
    return false;
}

bool digits(string_view word) {
    if (word.empty()) return false;
    for (const char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

const string_view scriptNames[] = {"preinst", "postinst", "prerm", "postrm", "config"};
// What debconf's confmodule makes of a script: the frontend's file, which takes the script's
// process over ("exec /usr/share/debconf/frontend $0 $@"); cdebconf's does the same with its
// own program.
const string_view debconfFrontend = "/usr/share/debconf/frontend";
const string_view cdebconfFrontend = "/usr/lib/cdebconf/debconf";

// The actions dpkg passes each script (debconf the config script's), and no other word: a copy
// that a script starts of itself with a word of its own ("setsid "$0" daemon &") is its job.
struct ScriptActions {
    string_view script;
    string_view actions[7];
};
const ScriptActions scriptActions[] = {
    {"preinst", {"install", "upgrade", "abort-upgrade"}},
    {"postinst", {"configure", "abort-upgrade", "abort-remove", "abort-deconfigure", "triggered"}},
    {"prerm", {"remove", "upgrade", "deconfigure", "failed-upgrade"}},
    {"postrm", {"remove", "purge", "upgrade", "disappear", "failed-upgrade", "abort-install", "abort-upgrade"}},
    {"config", {"configure", "reconfigure"}},
};

bool scriptAction(string_view kind, string_view action) {
    if (action.empty()) return false;
    for (const ScriptActions& passed : scriptActions) {
        if (passed.script != kind) continue;
        for (const string_view known : passed.actions)
            if (known == action) return true;
    }
    return false;
}

// The script's kind by its file's name in a directory of dpkg's: "NAME.postinst" in info/,
// "postinst" in tmp.ci/; its package into `package` where the name holds it.
string_view scriptKind(string_view file, string_view& package) {
    const string_view base = basename(file);
    for (const string_view kind : scriptNames) {
        if (base == kind) {
            package = string_view();
            return kind;
        }
        if (base.size() > kind.size() + 1 && base.substr(base.size() - kind.size()) == kind &&
            base[base.size() - kind.size() - 1] == '.') {
            package = base.substr(0, base.size() - kind.size() - 1);
            return kind;
        }
    }
    return string_view();
}

const HostFacts::Process* find(const HostFacts& facts, pid_t pid) {
    const HostFacts::Process* end = facts.processes + facts.processCount;
    const HostFacts::Process* p = std::lower_bound(
        facts.processes, end, pid, [](const HostFacts::Process& q, pid_t wanted) { return q.pid < wanted; });
    return p != end && p->pid == pid ? p : nullptr;
}

const HostFacts::Process* find(const HostFacts& facts, pid_t pid, unsigned long long started) {
    const HostFacts::Process* p = pid > 0 ? find(facts, pid) : nullptr;
    return p && p->started == started ? p : nullptr;
}

// Whether `pid` descends from `ancestor`, up its parents as the facts have them.
bool below(const HostFacts& facts, pid_t pid, pid_t ancestor) {
    const HostFacts::Process* p = find(facts, pid);
    for (int depth = 0; p && depth < deepest && p->parent > 0; ++depth) {
        if (p->parent == ancestor) return true;
        p = find(facts, p->parent);
    }
    return false;
}

// Whether a process's work is asked after: another run's (others), or below the asking one.
bool inScope(const HostFacts& facts, pid_t pid) {
    if (facts.scope == HostFacts::Scope::below) return below(facts, pid, facts.self);
    return pid != facts.self && !below(facts, pid, facts.self);
}

// One look's questions: its facts, and the kernel's fork flag, asked at most once.
struct Look {
    explicit Look(const HostFacts& given) : facts(given) {}
    const HostFacts& facts;
    bool flagAsked = false;
    ProcStat::ForkFlag flag = ProcStat::ForkFlag::noAnswer;

    ProcStat::ForkFlag forkFlag() {
        if (!flagAsked && facts.reader) flag = facts.reader->forkFlag();
        flagAsked = true;
        return flag;
    }
};

// Whether root runs `p`: asked of its status, and only once its name made it worth asking.
bool root(const HostFacts& facts, const HostFacts::Process& p) {
    return facts.reader && facts.reader->owner(p) == HostFacts::Owner::root;
}

// Whether evidence of a package tool of `family` counts on the host: only the host's own
// database's family does.
bool ownFamily(const HostFacts& facts, HostFacts::Database family) {
    return facts.database == HostFacts::Database::none || family == HostFacts::Database::none ||
           family == facts.database;
}

bool rootTool(const HostFacts& facts, const HostFacts::Process& p) {
    return listed(facts.tools, p.name) && root(facts, p);
}

// Whether `p` holds a package tool's lock: whatever it is named (packagekitd, dnf5), it is the
// tool at work.
bool holdsToolLock(const HostFacts& facts, const HostFacts::Process& p) {
    for (size_t i = 0; i < facts.lockCount; ++i)
        if (facts.locks[i].holder == p.pid) return true;
    return false;
}

// Whether a package tool, a holder of a package tool's lock or a middle process lives above `p`,
// up to the asking process (below) or to the top (others).
bool tendedAbove(const HostFacts& facts, const HostFacts::Process& p) {
    const HostFacts::Process* up = find(facts, p.parent);
    for (int depth = 0; up && depth < deepest; ++depth) {
        if (facts.scope == HostFacts::Scope::below && up->pid == facts.self) return false;
        if (listed(facts.tools, up->name) || (!facts.middleName.empty() && up->name == facts.middleName) ||
            holdsToolLock(facts, *up))
            return true;
        if (up->parent <= 0) break;
        up = find(facts, up->parent);
    }
    return false;
}

// A package's name without the architecture dpkg adds to a package of several ("libc6:amd64").
string_view bareName(string_view package) { return package.substr(0, package.find(':')); }

// dpkg's state of `package` ("name" or "name:arch"), matched by name and architecture: dpkg
// writes the name alone for a package of one architecture, and "name:arch" for each one of a
// package installed for several.
string_view stateOf(const HostFacts& facts, string_view package, bool& known) {
    const string_view bare = bareName(package);
    const bool qualified = bare.size() != package.size();
    const HostFacts::PackageState* unqualified = nullptr;
    const HostFacts::PackageState* sameName = nullptr;
    size_t sameNames = 0;
    HostFacts::Reader::States states;
    if (facts.reader) states = facts.reader->packageStates(bare);
    for (size_t i = 0; i < states.count; ++i) {
        const HostFacts::PackageState& s = states.states[i];
        if (s.package == package) {
            known = true;
            return s.state;
        }
        if (bareName(s.package) != bare) continue;
        ++sameNames;
        sameName = &s;
        if (s.package.size() == bare.size()) unqualified = &s;
    }
    if (qualified && unqualified) {
        known = true;
        return unqualified->state;
    }
    if (!qualified && sameNames == 1) {
        known = true;
        return sameName->state;
    }
    // The name alone, for a package of several architectures: which one runs cannot be told.
    // Else dpkg's complete answer without the package: it knows nothing of it.
    known = !qualified && sameNames > 1 ? false : states.complete;
    return string_view();
}

// What `line` (the command line of `process`) runs, and dpkg's words in its environment where
// they would tell (read only then).
MaintainerScript scriptOf(const HostFacts::Process& process, const HostFacts& facts, const HostFacts::CommandLine& line);

// A maintainer script whose package tool is gone, that was started as the tool starts it, and
// whose end the tool has not recorded (see the header); how it came to run it into `start`. Each
// fact is asked only once the ones before have not ruled it out (see the header).
bool leftScript(Look& look, const HostFacts::Process& p, MaintainerScript& script, ProcessStart& start) {
    const HostFacts& facts = look.facts;
    const ScriptAsk ask = scriptAsk(p, facts);
    if (ask == ScriptAsk::none || tendedAbove(facts, p) || !root(facts, p)) return false;
    // A shell on an rpm host at rest: only one that holds a scriptlet's file open runs one.
    if (ask == ScriptAsk::openFilesFirst && !facts.reader->holdsScriptletOpen(p, string_view())) return false;
    const HostFacts::CommandLine line = facts.reader->commandLine(p);
    script = scriptOf(p, facts, line);
    if (script.tool == MaintainerScript::Tool::none) return false;
    const bool rpm = script.tool == MaintainerScript::Tool::rpm;
    if (!ownFamily(facts, rpm ? HostFacts::Database::rpm : HostFacts::Database::dpkg)) return false;
    // The script's own job, or a piece of it that outlived the script: never the script as its
    // tool started it. Unknown (the flag gave no answer, or the process exec'd between its two
    // stat lines) counts as exec'd.
    start = ProcessStart::unknown;
    if (line.settled && look.forkFlag() == ProcStat::ForkFlag::shown)
        start = line.forkMark ? ProcessStart::forkOnly : ProcessStart::exec;
    if (start == ProcessStart::forkOnly) return false;
    if (scriptFileTells(script) && facts.reader->scriptFile(p, script.file, rpm) == HostFacts::Presence::gone)
        return false;
    if (rpm) return true;
    // A package that cannot be named or asked for: nothing tells it is done.
    if (script.package.empty()) return true;
    bool known = false;
    const string_view state = stateOf(facts, script.package, known);
    return !known || !scriptDone(script, state);
}

// The set-up that the shell of `p` runs ("sh -c COMMAND"), as an index of the facts' set-ups;
// setUpCount where none.
size_t setUpOf(const HostFacts& facts, const HostFacts::Process& p) {
    // The shell of a set-up is /bin/sh, which the kernel names "sh".
    if (facts.setUpCount == 0 || p.name != "sh" || !root(facts, p)) return facts.setUpCount;
    const HostFacts::CommandLine line = facts.reader->commandLine(p);
    // The whole command is compared: a line cut by its room tells nothing.
    if (!line.read || !line.whole || wordCount(line.words) != 3) return facts.setUpCount;
    const string_view shell = wordAt(line.words, 0);
    if ((shell != "sh" && shell != "/bin/sh") || wordAt(line.words, 1) != "-c") return facts.setUpCount;
    const string_view command = wordAt(line.words, 2);
    for (size_t i = 0; i < facts.setUpCount; ++i)
        if (facts.setUpCommands[i] == command) return i;
    return facts.setUpCount;
}

HostWork found(HostWork::Kind kind, HostWork::Evidence evidence, pid_t pid, size_t index = 0) {
    HostWork work;
    work.kind = kind;
    work.evidence = evidence;
    work.pid = pid;
    work.index = index;
    return work;
}

// Another run's command, as our own notes and lock tell it.
bool earlierRunCommand(const HostFacts& facts, HostWork& work) {
    for (size_t i = 0; i < facts.noteCount; ++i) {
        const HostFacts::Note& note = facts.notes[i];
        if (const HostFacts::Process* middle = find(facts, note.middle, note.middleStarted)) {
            if (!inScope(facts, middle->pid)) continue;
            work = found(HostWork::Kind::earlierRunCommand, HostWork::Evidence::note, middle->pid, i);
            return true;
        }
        // Its middle process killed alone: the lock went with it, while its shell may work on.
        if (const HostFacts::Process* shell = find(facts, note.shell, note.shellStarted)) {
            if (!inScope(facts, shell->pid)) continue;
            work = found(HostWork::Kind::earlierRunCommand, HostWork::Evidence::note, shell->pid, i);
            return true;
        }
    }
    if (!facts.commandLockUsed || !facts.commandLockHeld) return false;
    bool own = false;
    for (size_t i = 0; i < facts.commandLockHolderCount; ++i) {
        const pid_t holder = facts.commandLockHolders[i];
        if (!find(facts, holder)) continue;
        if (!inScope(facts, holder)) {
            own = true;
            continue;
        }
        work = found(HostWork::Kind::earlierRunCommand, HostWork::Evidence::commandLock, holder, i);
        return true;
    }
    if (own) return false;
    work = found(HostWork::Kind::unnamedHolder, HostWork::Evidence::commandLock, 0);
    return true;
}

bool packageTool(const HostFacts& facts, HostWork& work) {
    for (size_t i = 0; i < facts.lockCount; ++i) {
        const pid_t holder = facts.locks[i].holder;
        if (holder == 0 || !ownFamily(facts, facts.locks[i].family)) continue;
        // A holder that this table cannot see (another pid namespace) is another run's all the same.
        if (holder > 0 && find(facts, holder) && !inScope(facts, holder)) continue;
        work = found(HostWork::Kind::packageTool, HostWork::Evidence::toolLock, holder, i);
        return true;
    }
    for (size_t i = 0; i < facts.pidFileCount; ++i) {
        const HostFacts::PidFile& file = facts.pidFiles[i];
        if (!ownFamily(facts, file.family)) continue;
        const HostFacts::Process* named = file.pid > 0 ? find(facts, file.pid) : nullptr;
        if (!named || !listed(file.writers, named->name) || !inScope(facts, named->pid) || !root(facts, *named))
            continue;
        work = found(HostWork::Kind::packageTool, HostWork::Evidence::pidFile, named->pid, i);
        return true;
    }
    if (facts.database != HostFacts::Database::rpm || facts.frontEndsByName.empty()) return false;
    for (size_t i = 0; i < facts.processCount; ++i) {
        const HostFacts::Process& p = facts.processes[i];
        if (listed(facts.frontEndsByName, p.name) && inScope(facts, p.pid) && root(facts, p)) {
            work = found(HostWork::Kind::packageTool, HostWork::Evidence::toolName, p.pid);
            return true;
        }
    }
    return false;
}

// A script of dpkg's: its kind and action, the file the command line names, and its package,
// from the file's name or else from the environment dpkg started it with.
MaintainerScript dpkgScript(string_view kind, string_view action, string_view file, string_view package,
                            string_view scriptPackage) {
    MaintainerScript script;
    script.tool = MaintainerScript::Tool::dpkg;
    script.script = kind;
    script.action = action;
    script.file = file;
    // A script of tmp.ci/ is named by its kind alone, a script of info/ by its package too.
    script.unpacked = package.empty();
    script.package = package.empty() ? scriptPackage : package;
    return script;
}

MaintainerScript scriptOf(const HostFacts::Process& process, const HostFacts& facts, const HostFacts::CommandLine& line) {
    MaintainerScript script;
    if (!line.read) return script;
    const string_view interpreter = wordAt(line.words, 0);
    const size_t count = wordCount(line.words);
    if (interpreter.empty()) return script;
    // The name the kernel gave the process as its line was read.
    const string_view name = line.name.empty() ? process.name : line.name;
    // The script's file comes after the interpreter's options, and after debconf's frontend;
    // the word after it is its action (dpkg's) or the count of instances (rpm's). Both must be
    // among the words read: a line cut by its room before them tells nothing.
    bool frontend = false;
    for (size_t i = 1; i + 1 < count; ++i) {
        const string_view word = wordAt(line.words, i);
        // Where the word names a file, as the kernel resolves it for the process; its text only
        // where that cannot be told. Asked only of a word whose file's name can be a script's
        // (an option's, another file's, tells nothing whatever directory it is in).
        HostFacts::Place place;
        string_view named;
        if (!word.empty() && word[0] != '-' && facts.reader &&
            (!scriptKind(word, named).empty() || rpmScriptletName(basename(word))))
            place = facts.reader->placeOf(process, word);
        using In = HostFacts::Place::In;
        string_view directory;
        if (place.in == In::untold ? inDirectory(word, facts.scriptDirectories, directory) : place.in == In::dpkg) {
            string_view package;
            const string_view kind = scriptKind(word, package);
            const string_view action = wordAt(line.words, i + 1);
            if (kind.empty() || !scriptAction(kind, action)) return script;
            // The name the kernel gave it: the script's file's, or the frontend's that took it over.
            const bool named = name == (frontend ? kernelName(debconfFrontend) : kernelName(word)) ||
                               (i == 1 && interpreter == cdebconfFrontend && name == kernelName(cdebconfFrontend));
            // An interpreter that runs the file named after itself, whichever it is: reached
            // through "#!/usr/bin/env NAME", or exec'd by the script on itself ("exec /bin/sh "$0"
            // "$@""). The same command is anyone's to type: dpkg's word for the script in the
            // environment it started it with tells.
            const bool interpreted = !named && !frontend && name == kernelName(interpreter);
            if (!named && !interpreted) return script;
            // dpkg's words are read only where they would tell: a script of tmp.ci/ is named by
            // its kind alone, and an interpreter's process is anyone's.
            HostFacts::ScriptWords words;
            if ((interpreted || package.empty()) && facts.reader) words = facts.reader->scriptWords(process);
            // An environment that could not be read whole tells nothing either way: the process
            // counts as the script its command line names.
            if (interpreted && words.read &&
                (words.name != kind || (!package.empty() && bareName(words.package) != bareName(package))))
                return script;
            return dpkgScript(kind, action, word, package, words.package);
        }
        string_view scriptlet = basename(word);
        if (!facts.rpmScripts.empty() &&
            (place.in == In::untold ? fileIn(word, facts.rpmScripts, scriptlet) : place.in == In::rpm) &&
            rpmScriptletName(scriptlet)) {
            // rpm starts the interpreter with the scriptlet's file and the count of instances.
            if (name != kernelName(interpreter) || !digits(wordAt(line.words, i + 1))) return script;
            script.tool = MaintainerScript::Tool::rpm;
            script.file = word;
            return script;
        }
        if (word == debconfFrontend) {
            frontend = true;
            continue;
        }
        if (word.empty() || word[0] != '-') return script;
    }
    return script;
}

}  // namespace hostworkverdict

MaintainerScript maintainerScriptOf(const HostFacts::Process& process, const HostFacts& facts) {
    if (!facts.reader || process.kernelThread) return MaintainerScript();
    return hostworkverdict::scriptOf(process, facts, facts.reader->commandLine(process));
}

bool scriptFileTells(const MaintainerScript& script) {
    return script.tool == MaintainerScript::Tool::rpm || (script.tool == MaintainerScript::Tool::dpkg && !script.unpacked);
}

ScriptAsk scriptAsk(const HostFacts::Process& process, const HostFacts& facts) {
    using namespace hostworkverdict;
    if (process.kernelThread) return ScriptAsk::none;
    // Where dpkg's database holds such a package, an interpreter of any name may run its script
    // (reached through "#!/usr/bin/env NAME", or exec'd by the script on itself); elsewhere every
    // package is where its scripts leave it.
    if (ownFamily(facts, HostFacts::Database::dpkg) && !facts.scriptDirectories.empty() && facts.dpkgScriptsMayWork)
        return ScriptAsk::commandLine;
    if (!ownFamily(facts, HostFacts::Database::rpm) || facts.rpmScripts.empty()) return ScriptAsk::none;
    if (facts.rpmScriptletsThere) return ScriptAsk::commandLine;
    // rpm runs its scriptlets with /bin/sh, or with the interpreter a scriptlet names; a
    // scriptlet's file that anyone removed is still held open by a shell that runs it.
    return keepsScriptOpen(process.name) ? ScriptAsk::openFilesFirst : ScriptAsk::none;
}

bool keepsScriptOpen(std::string_view name) {
    static const std::string_view shells[] = {"sh", "bash", "dash", "ash", "ksh", "ksh93", "mksh", "lksh", "pdksh", "oksh", "posh"};
    for (const std::string_view shell : shells)
        if (name == shell) return true;
    return false;
}

bool dpkgPassesAction(std::string_view script, std::string_view action) {
    return hostworkverdict::scriptAction(script, action);
}

bool samePath(std::string_view one, std::string_view other) {
    using namespace hostworkverdict;
    string_view a[deepestPath], b[deepestPath];
    size_t aCount = 0, bCount = 0;
    if (!components(one, a, aCount) || !components(other, b, bCount) || aCount != bCount) return false;
    for (size_t i = 0; i < aCount; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool opensFile(std::string_view link, std::string_view file) {
    static constexpr std::string_view removed = " (deleted)";
    if (file.empty() || file.back() == '/') return false;
    // The kernel names the open file by its path, the command line as the tool spelled it.
    if (samePath(link, file)) return true;
    return link.size() > removed.size() && link.substr(link.size() - removed.size()) == removed &&
           samePath(link.substr(0, link.size() - removed.size()), file);
}

bool opensScriptletOf(std::string_view link, std::string_view rpmScripts) {
    std::string_view name;
    return !rpmScripts.empty() && hostworkverdict::fileIn(openFilePath(link), rpmScripts, name) &&
           rpmScriptletName(name);
}

bool rpmScriptletName(std::string_view name) { return name.size() > 8 && name.substr(0, 8) == "rpm-tmp."; }

std::string_view openFilePath(std::string_view link) {
    static constexpr std::string_view removed = " (deleted)";
    if (link.size() > removed.size() && link.substr(link.size() - removed.size()) == removed)
        link.remove_suffix(removed.size());
    return link;
}

bool rpmScriptletFile(bool plainFile, unsigned owner, unsigned mode) {
    return plainFile && owner == 0 && (mode & 07777) == 0600;
}

size_t setUpCommandOf(const HostFacts::Process& process, const HostFacts& facts) {
    return hostworkverdict::setUpOf(facts, process);
}

bool scriptDone(const MaintainerScript& script, std::string_view state) {
    // Selection, state, error flag: "ii", "hi", "iHR", "rc", "pn"...; nothing: dpkg knows nothing
    // of the package (purged, or never there).
    const char status = state.size() >= 2 ? state[1] : 'n';
    const bool reinstall = state.size() >= 3 && state[2] == 'R';
    const std::string_view action = script.action;
    // Awaiting triggers: configured, its postinst run; but for the postinst that processes them.
    const bool installed = !reinstall && (status == 'i' || ((status == 'W' || status == 't') && action != "triggered"));
    // A removal leaves the package's configuration files, a purge nothing.
    if (script.script == "prerm" && (action == "remove" || action == "deconfigure"))
        return !reinstall && (status == 'c' || status == 'n' || (action == "deconfigure" && installed));
    if (script.script == "postrm") {
        if (action == "purge") return status == 'n';
        if (action == "remove" || action == "disappear") return !reinstall && (status == 'c' || status == 'n');
    }
    // Installed in full: the script's install, upgrade or configuration is over.
    return installed;
}

HostWork hostWorkVerdict(const HostFacts& facts) {
    using namespace hostworkverdict;
    Look look(facts);
    HostWork work;
    if (facts.scope == HostFacts::Scope::below) {
        // What the middle process waits for below it: all of it at once, the first found named.
        for (size_t i = 0; i < facts.processCount; ++i) {
            const HostFacts::Process& p = facts.processes[i];
            if (!below(facts, p.pid, facts.self)) continue;
            if (p.group == facts.ownGroup) {
                work.groupBelow = true;
                if (work.groupPid == 0) work.groupPid = p.pid;
            }
            MaintainerScript script;
            ProcessStart start = ProcessStart::unknown;
            if (rootTool(facts, p)) {
                if (work.kind == HostWork::Kind::nothing) {
                    work.kind = HostWork::Kind::packageTool;
                    work.evidence = HostWork::Evidence::toolName;
                    work.pid = p.pid;
                }
                work.toolBelow = true;
            } else if (!work.scriptBelow && leftScript(look, p, script, start)) {
                if (work.kind == HostWork::Kind::nothing) {
                    work.kind = HostWork::Kind::leftScript;
                    work.evidence = HostWork::Evidence::scriptProcess;
                    work.pid = p.pid;
                    work.started = p.started;
                    work.script = script;
                    work.start = start;
                }
                work.scriptBelow = true;
            }
        }
        return work;
    }
    if (earlierRunCommand(facts, work)) return work;
    for (size_t i = 0; i < facts.processCount; ++i) {
        const HostFacts::Process& p = facts.processes[i];
        MaintainerScript script;
        ProcessStart start = ProcessStart::unknown;
        if (!inScope(facts, p.pid) || !leftScript(look, p, script, start)) continue;
        work = found(HostWork::Kind::leftScript, HostWork::Evidence::scriptProcess, p.pid);
        work.started = p.started;
        work.script = script;
        work.start = start;
        return work;
    }
    for (size_t i = 0; i < facts.processCount; ++i) {
        const HostFacts::Process& p = facts.processes[i];
        if (!inScope(facts, p.pid)) continue;
        const size_t setUp = setUpOf(facts, p);
        if (setUp == facts.setUpCount) continue;
        return found(HostWork::Kind::setUp, HostWork::Evidence::setUpCommand, p.pid, setUp);
    }
    if (packageTool(facts, work)) return work;
    return HostWork();
}

bool noteIsStale(const HostFacts& facts, size_t index) {
    using namespace hostworkverdict;
    if (index >= facts.noteCount) return false;
    const HostFacts::Note& note = facts.notes[index];
    return !find(facts, note.middle, note.middleStarted) && !find(facts, note.shell, note.shellStarted);
}
