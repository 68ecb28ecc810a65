#ifndef VN_COMMON_HOSTWORKVERDICT_H
#define VN_COMMON_HOSTWORKVERDICT_H

#include <sys/types.h>

#include <cstddef>
#include <string_view>

#include "ProcStat.h"

// What works on the host's package database at one moment, and why it is taken to: the one place
// that decides it, from facts gathered before (HostFacts), so that the run's look at the host
// (EarlierRunWait) and a command's middle process (MiddleProcess) judge alike, and the rules can
// be tested without a host.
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
//   file in dpkg's info/ or tmp.ci/, an action that dpkg passes that script, never another word;
//   debconf's frontend takes the script's process over and names itself; any interpreter that
//   runs the file named after itself, reached through "#!/usr/bin/env NAME" or exec'd by the
//   script on itself ("exec /bin/sh "$0" "$@""), is told by dpkg's words for the script in its
//   environment; rpm runs "/bin/sh /var/tmp/rpm-tmp.XXXXXX 1"), run as root, with no package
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
struct HostFacts {
    // Whose work is asked after: every process but this run's own and what it started (a run's
    // look at the host), or what works below this process (a command's middle process).
    enum class Scope { others, below };
    enum class Database { none, dpkg, rpm };
    enum class Owner : char { unknown, root, other };
    // Whether a file is there, where that was asked.
    enum class Presence : char { unknown, gone, there };

    struct Process {
        pid_t pid = 0;
        pid_t parent = 0;
        pid_t group = 0;
        // With the pid, it names one process for good.
        unsigned long long started = 0;
        // Exec'd, or a fork that never exec'd (the kernel's mark, read after its command line,
        // ProcStat::startOf); unknown counts as exec'd.
        ProcessStart start = ProcessStart::unknown;
        // The kernel's short name of its program: at most 15 bytes, a script's file name.
        std::string_view name;
        // Real and effective user 0, or not; unknown where it was not asked.
        Owner owner = Owner::unknown;
        // Its effective user, where the owner is known.
        unsigned uid = 0;
        // The command line, its words each ended by '\0'; unread: nothing is known of it.
        bool wordsRead = false;
        std::string_view words;
        // A script of dpkg's tmp.ci/ does not name its package: DPKG_MAINTSCRIPT_PACKAGE (with
        // ":" and DPKG_MAINTSCRIPT_ARCH where that is set) of its environment, where read.
        std::string_view scriptPackage;
        // DPKG_MAINTSCRIPT_NAME of its environment, where read: dpkg's word for the script it
        // started ("postinst"), which tells a script reached through "#!/usr/bin/env sh" (the
        // process named after its interpreter) from the same command typed by hand.
        std::string_view scriptName;
        // The file of the maintainer script it runs, as its command line names it and as the
        // process sees its file system (rpm: the scriptlet's temporary file as rpm writes it, or
        // the same held open by the process since it was removed), where asked: only where its
        // absence tells (scriptFileTells).
        Presence scriptFile = Presence::unknown;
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
    // dpkg's state of a package as dpkg-query abbreviates it (selection, state, error flag: "iHR");
    // empty: dpkg knows nothing of it. The package as dpkg names it: "name:arch" for each
    // architecture of a package installed for several (or a foreign one), the name alone else.
    struct PackageState {
        std::string_view package;
        std::string_view state;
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
    // dpkg's states of the packages of the maintainer scripts found; `statesComplete` false: dpkg
    // did not answer in full, and no state it did not give is taken for "knows nothing of it".
    const PackageState* states = nullptr;
    size_t stateCount = 0;
    bool statesComplete = false;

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

// What `process` runs, by its name and its command line alone (its owner and its package are the
// verdict's); Tool::none where its command line was not read or is no such script.
MaintainerScript maintainerScriptOf(const HostFacts::Process& process, const HostFacts& facts);

// Whether what `process`'s environment holds (scriptPackage, scriptName) would tell what maintainer
// script it runs: a script of tmp.ci/, one reached through "#!/usr/bin/env NAME", or one that
// execs another interpreter on itself ("exec /bin/bash "$0" "$@"").
bool wantsScriptEnvironment(const HostFacts::Process& process, const HostFacts& facts);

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

// Whether the absence of `script`'s file tells that its tool saw it end: dpkg removes a removed
// package's scripts of info/ (but its postrm), rpm its scriptlet's file as the scriptlet ends. A
// file of dpkg's tmp.ci/ tells nothing: every later unpack (dpkg -i of any package, any apt
// install) removes that directory first.
bool scriptFileTells(const MaintainerScript& script);

// Whether a root process of this name could run a maintainer script that counts, so that its
// command line is worth reading: `names` (`count` of them, sorted) are the names the scripts'
// files give their processes (HostFacts' collectors gather them from dpkg's info/), and a script
// of tmp.ci/ or of debconf's and cdebconf's frontends qualifies too. Any name qualifies where
// `anyName`: where dpkg's database holds a package whose script may not have ended (an
// interpreter of any name may run it: reached through "#!/usr/bin/env NAME", or exec'd by the
// script on itself), or where a scriptlet's file as rpm writes it is there (its interpreter may
// have any name). Elsewhere no process whose name only an interpreter gives it could count: its
// package is done. On an rpm host (`rpmHost`) a shell qualifies always: a scriptlet's shell
// holds its file open when anyone removed it.
bool mayRunMaintainerScript(std::string_view name, const std::string_view* names, size_t count, bool anyName,
                            bool rpmHost);

// Whether a file in rpm's directory of scriptlets is one as rpm writes it: a plain file of root's
// of mode 0600 (rpm makes it with mkstemp under umask 077). Any user can make a file there; only
// such a one tells that rpm runs a scriptlet.
bool rpmScriptletFile(bool plainFile, unsigned owner, unsigned mode);

// The index of the facts' set-up that `process` runs as the shell of its command ("sh -c
// COMMAND", run as root, its command line read); facts.setUpCount where none.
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
    // Which lock, pid file, note or set-up command tells it.
    size_t index = 0;
    // A left script: what it is.
    MaintainerScript script;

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
// Pure: it asks nothing of the host.
HostWork hostWorkVerdict(const HostFacts& facts);

// Whether note `index` of `facts` is stale: neither its middle process nor its shell runs any
// more, and it can go.
bool noteIsStale(const HostFacts& facts, size_t index);

#endif
