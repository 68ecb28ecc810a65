#ifndef VN_COMMON_HOSTWORKVERDICT_H
#define VN_COMMON_HOSTWORKVERDICT_H

#include <sys/types.h>

#include <cstddef>
#include <string_view>

#include "ProcStat.h"

// What works on the host's package database at one moment, and why it is taken to: the one place
// that decides it, from the facts of one look (HostFacts, and what its reader reads as the rules
// ask), so that the run's look at the host (EarlierRunWait) and a command's middle process
// (MiddleProcess) judge alike, and the rules can be tested without a host.
//
// Only what a package tool or a killed run of ours can leave counts, never what any process, of
// any user, can show, and of the package tools only the family of the host's own package
// database (dpkg's or rpm's): the other family's locks, pid files and scripts are nothing there,
// whoever runs them:
// - a package tool's own lock (dpkg's front-end lock and its own, rpm's transaction lock), held
//   by any process: whoever holds it, the package step would meet it;
// - a pid file of a tool (zypper's, dnf's, yum's), only where the process it names is alive,
//   runs as root and is a program that writes it: a stale one holds nothing;
// - a front end by its name, only where its tool takes no lock of its own (up2date), only on an
//   rpm host, and only run as root;
// - a maintainer script as the package tool starts it (dpkg execs the script's file: the kernel
//   names the process after the file, cut to 15 bytes; its command line is the interpreter, the
//   file in dpkg's info/ or tmp.ci/ (the directory the kernel resolves the word to for the
//   process, whatever its text: a link to the admin directory, a path relative to the install
//   directory dpkg runs it from; its text only where that cannot be resolved), an action that
//   dpkg passes that script, never another word;
//   debconf's frontend takes the script's process over and names itself; any interpreter that
//   runs the file named after itself, reached through "#!/usr/bin/env NAME" or exec'd by the
//   script on itself ("exec /bin/sh "$0" "$@""), is told by dpkg's words for the script in its
//   environment; rpm runs "/bin/sh /var/tmp/rpm-tmp.XXXXXX 1", or the interpreter a scriptlet
//   names, "/bin/bash /var/tmp/rpm-tmp.XXXXXX 1"), run as root, with no package
//   tool, holder of a package tool's lock or middle process alive above it, that the kernel
//   does not record as a fork that never exec'd, and only while its package tool has not
//   recorded the script's end. A fork of the script (a job it left in the background,
//   "( ... ) &", "$( ... )", a pipeline's part) keeps its name and command line, but the kernel
//   marks it (PF_FORKNOEXEC) from its fork until it execs, and nothing else sets the mark: the
//   tool's script itself is exec'd, by the tool, and so is a script that starts itself again
//   ("nohup "$0" &"). Where the kernel's mark cannot be read, the process counts as exec'd: a
//   job may then hold a run until its package is done, a left script is never run beside
//   itself. Whatever writes dpkg's database since (apt-mark, dpkg --set-selections, any dpkg
//   that folds its journal) tells nothing of the script. The tool saw the script end where it
//   removed a script's file that stays until then (rpm its scriptlet, whose file counts only as
//   rpm writes it: root's, a plain file of mode 0600; dpkg the scripts of info/ of a package it
//   removed; never tmp.ci/, which every later unpack removes whoever runs it; a scriptlet's
//   shell that holds the file open, removed since by anyone, still runs it), or where the
//   package is where the script's action leaves it;
// - a command of an earlier run of ours: the middle process that holds the commands' lock (on
//   its descriptor 4) or that its note names, the shell its note names, or the shell of a
//   set-up that the record names, run as root.
//
// Everything here works on views of memory the caller owns and allocates nothing: a middle
// process that is a fork of a threaded installer judges with it too. Nor does it read a clock.
//
// The verdict asks for each fact of a process past its stat line (who runs it, its command
// line, its environment, its open files, its script's file) and for the kernel's fork flag
// through one small interface (HostFacts::Reader), when a rule first needs it: its rules say
// what a look reads, and they keep it cheap and safe. Reading a process's memory (its command
// line, its environment) can block without end on a process stuck in the kernel (a hung network
// mount), and a host may run thousands of processes. So:
// - a process's name (its stat line) comes first: only a process whose name can make it what a
//   rule counts is asked anything more; on a host whose package database is at rest (dpkg's
//   holds no package whose script may not have ended; no scriptlet's file of rpm's is there)
//   no process is asked its command line or environment for a script;
// - who runs it comes next (its status, no memory): only root's processes are asked what they
//   run; on an rpm host at rest only a shell (of those that keep the script they read open: sh,
//   bash, dash, the ash and ksh families) that holds a scriptlet's file of rpm's open (its open
//   files, no memory) is asked its command line;
// - where a word of its command line names a file (the kernel's resolution of it), only once
//   its command line is read;
// - its environment only where its command line names a script and dpkg's words there would
//   tell: a script of tmp.ci/, or one run by an interpreter named after itself;
// - the fork flag at most once a look, and only where a process's command line names a script;
//   the script's file only where its absence tells.
// Each fact is read whole (an environment however large: the kernel bounds it; a command line
// as far as its room, and only the words that fit it count); what could not be read is never
// taken for an answer. The one reader over /proc is ProcessFacts, for a run's look and a
// middle process alike.
struct HostFacts {
    // Whose work is asked after: every process but this run's own and what it started (a run's
    // look at the host), or what works below this process (a command's middle process).
    enum class Scope { others, below };
    enum class Database { none, dpkg, rpm };
    enum class Owner : char { unknown, root, other };
    // Whether a file is there, where that was asked.
    enum class Presence : char { unknown, gone, there };

    // A process as its stat line has it.
    struct Process {
        pid_t pid = 0;
        pid_t parent = 0;
        pid_t group = 0;
        // With the pid, it names one process for good.
        unsigned long long started = 0;
        // The kernel's short name of its program: at most 15 bytes, a script's file name.
        std::string_view name;
        // A thread of the kernel's own: it runs no program and shows none.
        bool kernelThread = false;
    };

    // A process's command line, read whole, with its stat line read again after it: where the
    // two stat lines agree, the line and the name are of the program that the kernel's fork
    // mark speaks of; where they do not, it exec'd meanwhile (or its pid is another process's)
    // and the line is the one read last.
    struct CommandLine {
        // False: nothing is known of it (gone, or not read).
        bool read = false;
        // Its words, each ended by '\0': all of them where `whole`; else those that fitted the
        // room for a command line, whole words only. A rule that needs a word past them (a
        // script's file and the word after it, a set-up's whole command) cannot tell, and the
        // process is then nothing it looks for.
        std::string_view words;
        bool whole = false;
        // The kernel's name of its program as the line was read.
        std::string_view name;
        // Whether the two stat lines agreed, and whether the later one bears the kernel's mark
        // of a fork that never exec'd (PF_FORKNOEXEC).
        bool settled = false;
        bool forkMark = false;
    };
    // Where a word of a process's command line names a file, as the kernel resolves it for the
    // process (FileIdentity: a relative word from its working directory, the whole under its
    // root, links followed): right in one of the look's directories of scripts (dpkg's, by its
    // place in scriptDirectories; rpm's), right in none of them, or not told (its directory
    // cannot be resolved: gone, unreadable), where the word's text decides as it spells it.
    struct Place {
        enum class In : char { untold, none, dpkg, rpm };
        In in = In::untold;
        size_t directory = 0;
    };
    // dpkg's words for a maintainer script in the environment the process was started with
    // (ScriptEnvironment), read whole.
    struct ScriptWords {
        // False: the environment could not be read whole (or the process exec'd or ended while
        // it was read): what it holds is not known.
        bool read = false;
        // DPKG_MAINTSCRIPT_NAME ("postinst"), and the package as dpkg names it ("name:arch"
        // where dpkg adds the architecture); empty where none.
        std::string_view name;
        std::string_view package;
    };

    // dpkg's state of a package as dpkg-query abbreviates it (selection, state, error flag: "iHR");
    // empty: dpkg knows nothing of it. The package as dpkg names it: "name:arch" for each
    // architecture of a package installed for several (or a foreign one), the name alone else.
    struct PackageState {
        std::string_view package;
        std::string_view state;
    };

    // What a look reads of a process past its stat line, and the kernel's fork flag, each when
    // the verdict asks for it: ProcessFacts, over /proc for a run's look and a middle process
    // alike, over a table of facts in the verdict's tests. A reader reads each fact of a process
    // at most once a look.
    class Reader {
    public:
        // Who runs it: root (real and effective user 0; below a middle process, its own user
        // too), another user, or unknown.
        virtual Owner owner(const Process& process) = 0;
        virtual CommandLine commandLine(const Process& process) = 0;
        virtual ScriptWords scriptWords(const Process& process) = 0;
        // Where `word` (a word of its command line) names a file, as the kernel resolves it for
        // the process; the look's own directories are resolved once a look.
        virtual Place placeOf(const Process& process, std::string_view word) = 0;
        // Its open files: whether one of its descriptors holds `file` open (as its command line
        // names it; empty: any file of rpm's scriptlets, "rpm-tmp.*" in rpm's directory), there
        // or removed since, the open file as rpm writes it (root's, a plain file of mode 0600).
        // Compared by what the kernel says the paths name.
        virtual bool holdsScriptletOpen(const Process& process, std::string_view file) = 0;
        // The file of the maintainer script it runs, `file` as its command line names it,
        // resolved as the process resolves it: for dpkg's, whether it is there; for rpm's, a
        // file as rpm writes it, there or held open by the process since it was removed.
        virtual Presence scriptFile(const Process& process, std::string_view file, bool rpm) = 0;
        // Whether this kernel shows the fork flag (ProcStat::ForkFlag).
        virtual ProcStat::ForkFlag forkFlag() = 0;
        // dpkg's states of the package named `bare` (without an architecture), a state for each
        // architecture dpkg knows it of; `complete` false where dpkg did not answer in full, and
        // no state it did not give is then taken for "knows nothing of it".
        struct States {
            const PackageState* states = nullptr;
            size_t count = 0;
            bool complete = false;
        };
        virtual States packageStates(std::string_view bare) = 0;

    protected:
        ~Reader() = default;
    };

    // A package tool's own lock and which process holds it: 0 none, -1 a process the kernel does
    // not name.
    // Its family: the database whose tools take it (none: any host's).
    struct Lock {
        std::string_view path;
        pid_t holder = 0;
        Database family = Database::none;
    };
    // A pid file of a package tool: the pid it names (0: none or unreadable), the programs that
    // write it, by their kernel names, separated by commas, and their family.
    struct PidFile {
        std::string_view path;
        pid_t pid = 0;
        std::string_view writers;
        Database family = Database::none;
    };
    // A note of a command of a run of ours: its middle process and its shell, each by pid and
    // start; `shell` 0 where the note holds none.
    struct Note {
        pid_t middle = 0;
        unsigned long long middleStarted = 0;
        pid_t shell = 0;
        unsigned long long shellStarted = 0;
    };

    Scope scope = Scope::others;
    // The host's own package database: only its family's evidence counts (none: any family's).
    Database database = Database::none;
    // The process that asks: the run, or the middle process.
    pid_t self = 0;
    // Below: the middle process's own process group (the command's).
    pid_t ownGroup = 0;

    // Every process of the host (others) or below `self` (below), ordered by pid.
    const Process* processes = nullptr;
    size_t processCount = 0;

    // The package tools' programs by their kernel names, separated by commas: front ends and the
    // programs that write the package database.
    std::string_view tools;
    // The front ends that take no lock of their own, known by their names alone (rpm hosts).
    std::string_view frontEndsByName;
    // dpkg's directories of maintainer scripts, each ending in '/', separated by commas.
    std::string_view scriptDirectories;
    // Where rpm writes its scriptlets ("/var/tmp/"), ending in '/'; empty: no rpm here.
    std::string_view rpmScripts;
    // What names a middle process of ours.
    std::string_view middleName;

    const Lock* locks = nullptr;
    size_t lockCount = 0;
    const PidFile* pidFiles = nullptr;
    size_t pidFileCount = 0;
    // Whether dpkg's database holds a package whose maintainer script may not have ended (its
    // journal a change, its status file such a state), or that cannot be told: elsewhere every
    // package is where its scripts leave it and no script of dpkg's counts, whatever runs it.
    bool dpkgScriptsMayWork = true;
    // Whether a scriptlet's file as rpm writes it is in rpm's directory: a scriptlet's
    // interpreter may then have any name. Elsewhere only a shell that holds one open (removed
    // since by anyone) runs one: rpm runs its scriptlets with /bin/sh.
    bool rpmScriptletsThere = true;

    // What is read of the processes past their stat lines, and dpkg's states; none: nothing.
    Reader* reader = nullptr;

    // The commands' lock of runs of ours: whether it is in use here and held by any process, and
    // which processes hold it on their descriptor 4, as a middle process does.
    bool commandLockUsed = false;
    bool commandLockHeld = false;
    const pid_t* commandLockHolders = nullptr;
    size_t commandLockHolderCount = 0;
    const Note* notes = nullptr;
    size_t noteCount = 0;
    // The commands of the set-ups that the record of owed set-ups names.
    const std::string_view* setUpCommands = nullptr;
    size_t setUpCount = 0;
};

// A maintainer script as a package tool starts it, read off a process (see HostFacts).
struct MaintainerScript {
    enum class Tool { none, dpkg, rpm };
    Tool tool = Tool::none;
    // dpkg: "preinst", "postinst", "prerm", "postrm" or "config", and its action ("install",
    // "configure", ...); rpm: empty.
    std::string_view script;
    std::string_view action;
    // dpkg: the package (with ":arch" where its file or environment names one), from the file's
    // name, or from the environment for a script of tmp.ci/ (empty where unknown); rpm: empty.
    std::string_view package;
    // The script's file as the command line names it.
    std::string_view file;
    // dpkg: a file of tmp.ci/, unpacked from the archive to run before the package's own files
    // are in place (its package from the environment).
    bool unpacked = false;
};

// What `process` runs, by its command line and, where they would tell, dpkg's words in its
// environment (read through the facts' reader as needed); its owner and its package are the
// verdict's. Tool::none where its command line cannot be read or is no such script.
MaintainerScript maintainerScriptOf(const HostFacts::Process& process, const HostFacts& facts);

// Whether dpkg passes `action` to a maintainer script of the kind `script` ("postinst"), or
// debconf to the config script: only then is a process that runs the script's file with that
// word the script (a copy started with a word of its own, "setsid "$0" daemon &", is its job).
bool dpkgPassesAction(std::string_view script, std::string_view action);

// Whether the absolute paths `one` and `other` name the same file, however each is spelled
// (repeated '/', "/./", a '/' at the end of a directory, "dir/.."): a tool builds the paths of its
// files from the directory it was given, as it was given. Compared as the kernel would follow
// them but for links.
bool samePath(std::string_view one, std::string_view other);

// Whether the target of a process's descriptor (`link`, as /proc/<pid>/fd gives it) is the
// file `file` (as a command line spells it), there or removed since (" (deleted)"): a
// scriptlet's shell holds its file open while it runs it.
bool opensFile(std::string_view link, std::string_view file);

// Whether the target of a process's descriptor (`link`) is a scriptlet's file of rpm's, there or
// removed since: a file named "rpm-tmp.*" right in rpm's directory `rpmScripts`.
bool opensScriptletOf(std::string_view link, std::string_view rpmScripts);

// Whether `name`, a file's name without its directory, is one rpm gives a scriptlet's file
// ("rpm-tmp." and more).
bool rpmScriptletName(std::string_view name);

// The path of a descriptor's target (`link`, as /proc/<pid>/fd gives it) without the
// " (deleted)" the kernel puts after it once the file was removed.
std::string_view openFilePath(std::string_view link);

// Whether the absence of `script`'s file tells that its tool saw it end: dpkg removes a removed
// package's scripts of info/ (but its postrm), rpm its scriptlet's file as the scriptlet ends. A
// file of dpkg's tmp.ci/ tells nothing: every later unpack (dpkg -i of any package, any apt
// install) removes that directory first.
bool scriptFileTells(const MaintainerScript& script);

// Which facts of a process a look asks before its command line, by its name and the database's
// facts alone: none (no script of it could count), who runs it (then its command line), or who
// runs it and whether it holds a scriptlet's file of rpm's open (a shell on an rpm host at rest:
// one of keepsScriptOpen()).
enum class ScriptAsk { none, commandLine, openFilesFirst };
ScriptAsk scriptAsk(const HostFacts::Process& process, const HostFacts& facts);

// Whether a process of the kernel name `name` is a shell that keeps the script it reads open on
// a descriptor of its own for as long as it runs it (sh, bash, dash, the ash and ksh families):
// a scriptlet's shell of rpm's, of whatever interpreter the scriptlet names, is known by its
// open file once the file was removed.
bool keepsScriptOpen(std::string_view name);

// Whether a file in rpm's directory of scriptlets is one as rpm writes it: a plain file of root's
// of mode 0600 (rpm makes it with mkstemp under umask 077). Any user can make a file there; only
// such a one tells that rpm runs a scriptlet.
bool rpmScriptletFile(bool plainFile, unsigned owner, unsigned mode);

// The index of the facts' set-up that `process` runs as the shell of its command ("sh -c
// COMMAND", run as root); facts.setUpCount where none.
size_t setUpCommandOf(const HostFacts::Process& process, const HostFacts& facts);

// Whether dpkg's `state` of a package ("iF", "iHR", ... as dpkg-query abbreviates it) is where the
// script's action leaves it: once it is, a process that runs the script is the package's own job.
// A package configured but awaiting triggers ("iW", "it") is past its configuration.
bool scriptDone(const MaintainerScript& script, std::string_view state);

struct HostWork {
    enum class Kind {
        nothing,
        // A command of an earlier run of ours (its middle process, or its shell).
        earlierRunCommand,
        // The commands' lock is held by a process that could not be named.
        unnamedHolder,
        // A maintainer script whose package tool was killed.
        leftScript,
        // The shell of a set-up that the record names.
        setUp,
        // A package tool at work on the package database.
        packageTool,
    };
    // What tells it: a note or the commands' lock of ours, a package tool's lock or pid file, a
    // tool's name (run as root), a script's process, a set-up's shell.
    enum class Evidence { none, note, commandLock, toolLock, pidFile, toolName, scriptProcess, setUpCommand };

    Kind kind = Kind::nothing;
    Evidence evidence = Evidence::none;
    // The process that works; -1 a lock's holder that the kernel does not name.
    pid_t pid = 0;
    // When a left script's process started (its stat line's), for telling whether it still runs
    // once the wait for it ends: a left script may run on once it no longer counts (a job the
    // kernel told a fork, its package set up meanwhile). 0 for anything else.
    unsigned long long started = 0;
    // Which lock, pid file, note or set-up command tells it.
    size_t index = 0;
    // A left script: what it is, and how its process came to run it as far as that could be
    // told (exec'd; unknown where the kernel's fork flag gave no answer: it may be a job the
    // script forked).
    MaintainerScript script;
    ProcessStart start = ProcessStart::unknown;

    // Below (a middle process): what works below it, whatever comes first.
    bool toolBelow = false;
    bool scriptBelow = false;
    bool groupBelow = false;
    // The first process of the command's own group below it, by pid: what a cut command left
    // working, named where nothing else is; 0 where none is.
    pid_t groupPid = 0;
};

// What works, the first of the kinds in this order: an earlier run's command, the lock held by a
// process that could not be named, a left maintainer script, a set-up's shell, a package tool.
// One look: it asks the host nothing but through the facts' reader, and the fork flag once.
HostWork hostWorkVerdict(const HostFacts& facts);

// Whether note `index` of `facts` is stale: neither its middle process nor its shell runs any
// more, and it can go.
bool noteIsStale(const HostFacts& facts, size_t index);

#endif
