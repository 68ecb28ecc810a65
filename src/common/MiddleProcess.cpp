// The process between the installer and one command (see the header): it starts the command,
// reaps what it starts, and ends only once nothing of the command that a later run must not meet
// still works below it.
#include "MiddleProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "BoundedWait.h"
#include "ChildFailureLine.h"
#include "HostWorkVerdict.h"
#include "ProcStat.h"
#include "ScriptEnvironment.h"

namespace {

// How often what works below a command whose shell has ended is looked at again.
const long toolLookNs = 250L * 1000 * 1000;

void noteChild(int) {}

void setAction(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

// "/proc/<pid><rest>" at `out` (room for 64 bytes).
void procPath(char* out, pid_t pid, const char* rest) {
    char* at = out;
    for (const char* p = "/proc/"; *p;) *at++ = *p++;
    at = decimal(at, static_cast<unsigned long long>(pid));
    while (*rest && at < out + 63) *at++ = *rest++;
    *at = '\0';
}

// What of the command still works below this process, gathered as the verdict on host work
// takes it (HostWorkVerdict.h), by walking its children as the kernel lists them for each
// thread: no look at any other process. Everything in storage of its own: nothing allocates.
namespace workbelow {

const int widest = 1024;
// What is kept of the command lines of processes run as root (or as this process's user).
const size_t wordsRoom = 256 * 1024;
const int mostPackages = 64;
const size_t packageRoom = 128;
// Where rpm writes its scriptlets, as its configuration has it on the hosts of this family.
const char* const rpmScripts = "/var/tmp/";

HostFacts::Process processes[widest];
char names[widest][16];
char words[wordsRoom];
char packages[mostPackages][packageRoom];
// dpkg's answer: a line for each architecture of a package installed for several.
const int mostStates = 4 * mostPackages;
HostFacts::PackageState states[mostStates];
char stateTexts[mostStates][4];
char stateNames[mostStates][packageRoom];
char scratch[65536];
// How many processes the last look kept.
int lastKept = 0;

// A small file of /proc into `scratch`; its length, or -1.
ssize_t readProc(pid_t pid, const char* rest) {
    char path[64];
    procPath(path, pid, rest);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    ssize_t total = 0;
    for (ssize_t n; total < static_cast<ssize_t>(sizeof scratch) - 1 &&
                    (n = ::read(fd, scratch + total, sizeof scratch - 1 - static_cast<size_t>(total))) > 0;)
        total += n;
    ::close(fd);
    scratch[total] = '\0';
    return total;
}

// The real and effective user of `pid` from its status; false where they cannot be read.
bool owner(pid_t pid, unsigned long& real, unsigned long& effective) {
    const ssize_t n = readProc(pid, "/status");
    for (ssize_t at = 0; at + 5 < n; ++at) {
        if ((at == 0 || scratch[at - 1] == '\n') && scratch[at] == 'U' && scratch[at + 1] == 'i' &&
            scratch[at + 2] == 'd' && scratch[at + 3] == ':') {
            const char* p = scratch + at + 4;
            while (*p == '\t' || *p == ' ') ++p;
            real = 0;
            while (*p >= '0' && *p <= '9') real = real * 10 + static_cast<unsigned long>(*p++ - '0');
            while (*p == '\t' || *p == ' ') ++p;
            effective = 0;
            while (*p >= '0' && *p <= '9') effective = effective * 10 + static_cast<unsigned long>(*p++ - '0');
            return true;
        }
    }
    return false;
}

size_t length(const char* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

// What the environment `p` was started with tells of the dpkg maintainer script it runs, read
// whole however large (dpkg's words come after its caller's environment): its package as dpkg
// names it and DPKG_MAINTSCRIPT_NAME, kept in `words` from `used` on, each left empty where none
// or no room is left.
void scriptEnvironment(HostFacts::Process& p, size_t& used) {
    char path[64];
    procPath(path, p.pid, "/environ");
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ScriptEnvironment environment;
    const bool read = environment.read(fd);
    ::close(fd);
    const std::string_view package = environment.package();
    const std::string_view name = environment.scriptName();
    if (!read || package.empty() || used + package.size() + name.size() > wordsRoom) return;
    char* const kept = words + used;
    size_t k = 0;
    for (const char c : package) kept[k++] = c;
    for (const char c : name) kept[k++] = c;
    used += k;
    p.scriptPackage = std::string_view(kept, package.size());
    p.scriptName = std::string_view(kept + package.size(), name.size());
}

// Whether the file `file` is there as process `pid` sees the file system.
HostFacts::Presence presence(pid_t pid, std::string_view file) {
    char path[320];
    procPath(path, pid, "/root");
    size_t at = length(path);
    if (at + file.size() + 1 > sizeof path) return HostFacts::Presence::unknown;
    for (const char c : file) path[at++] = c;
    path[at] = '\0';
    struct stat st;
    if (::lstat(path, &st) == 0) return HostFacts::Presence::there;
    return errno == ENOENT || errno == ENOTDIR ? HostFacts::Presence::gone : HostFacts::Presence::unknown;
}

// dpkg's states of `count` packages, asked of dpkg-query in a child of this process; false where
// it did not answer in full. Every line names a package: "iHR name".
bool askDpkg(const std::string_view* asked, int count, HostFacts& facts) {
    if (count == 0) return true;
    const char* const query = "/usr/bin/dpkg-query";
    char* argv[mostPackages + 5];
    int argc = 0;
    char program[] = "dpkg-query";
    char show[] = "-W";
    char format[] = "-f=${db:Status-Abbrev}${binary:Package}\n";
    char end[] = "--";
    argv[argc++] = program;
    argv[argc++] = show;
    argv[argc++] = format;
    argv[argc++] = end;
    for (int i = 0; i < count; ++i) argv[argc++] = packages[i];
    argv[argc] = nullptr;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    const pid_t child = ::vfork();
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) ::dup2(devNull, 2);
        char lang[] = "LANG=C";
        char* const environment[] = {lang, nullptr};
        ::execve(query, argv, environment);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (child < 0) {
        ::close(pipeFds[0]);
        return false;
    }
    ssize_t total = 0;
    for (ssize_t n; total < static_cast<ssize_t>(sizeof scratch) - 1 &&
                    ((n = ::read(pipeFds[0], scratch + total, sizeof scratch - 1 - static_cast<size_t>(total))) > 0 ||
                     (n < 0 && errno == EINTR));)
        if (n > 0) total += n;
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // 1: some names it knows not, each then nothing that dpkg holds.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return false;
    int kept = 0;
    for (ssize_t at = 0; at < total;) {
        ssize_t line = at;
        while (line < total && scratch[line] != '\n') ++line;
        if (line - at > 3) {
            // The package as dpkg names it: with its architecture where it is installed for several.
            const std::string_view name(scratch + at + 3, static_cast<size_t>(line - at - 3));
            for (int i = 0; i < count; ++i) {
                if (asked[i].substr(0, asked[i].find(':')) != name.substr(0, name.find(':'))) continue;
                // An answer that cannot be kept whole tells nothing.
                if (kept == mostStates || name.size() >= packageRoom) return false;
                for (int k = 0; k < 3; ++k) stateTexts[kept][k] = scratch[at + k];
                stateTexts[kept][3] = '\0';
                for (size_t k = 0; k < name.size(); ++k) stateNames[kept][k] = name[k];
                states[kept].package = std::string_view(stateNames[kept], name.size());
                states[kept].state = std::string_view(stateTexts[kept], 3);
                ++kept;
                break;
            }
        }
        at = line + 1;
    }
    facts.states = states;
    facts.stateCount = static_cast<size_t>(kept);
    return true;
}

HostWork look(const char* tools, const char* scripts, bool forkFlagShown) {
    HostFacts facts;
    facts.scope = HostFacts::Scope::below;
    facts.self = ::getpid();
    facts.ownGroup = ::getpgrp();
    facts.tools = tools;
    facts.scriptDirectories = scripts;
    facts.rpmScripts = rpmScripts;
    facts.middleName = MiddleProcess::programName;
    facts.statesComplete = true;
    const uid_t own = ::getuid();

    pid_t queue[widest];
    int count = 0;
    queue[count++] = ::getpid();
    int kept = 0;
    size_t used = 0;
    for (int i = 0; i < count; ++i) {
        char path[64];
        procPath(path, queue[i], "/task");
        const int tasks = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (tasks >= 0) {
            char entries[2048];
            for (ssize_t n; (n = ::getdents64(tasks, entries, sizeof entries)) > 0;) {
                for (ssize_t at = 0; at < n;) {
                    const dirent64* entry = reinterpret_cast<const dirent64*>(entries + at);
                    at += entry->d_reclen;
                    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
                    char children[96];
                    char* c = children;
                    for (const char* p = entry->d_name; *p && c < children + 80;) *c++ = *p++;
                    for (const char* p = "/children"; *p;) *c++ = *p++;
                    *c = '\0';
                    const int list = ::openat(tasks, children, O_RDONLY | O_CLOEXEC);
                    if (list < 0) continue;
                    char text[4096];
                    const ssize_t got = ::read(list, text, sizeof text - 1);
                    ::close(list);
                    pid_t value = 0;
                    for (ssize_t k = 0; k < got; ++k) {
                        if (text[k] >= '0' && text[k] <= '9') {
                            value = value * 10 + (text[k] - '0');
                        } else {
                            if (value > 0 && count < widest) queue[count++] = value;
                            value = 0;
                        }
                    }
                    if (value > 0 && count < widest) queue[count++] = value;
                }
            }
            ::close(tasks);
        }
        if (i == 0) continue;
        char digits[24];
        *decimal(digits, static_cast<unsigned long long>(queue[i])) = '\0';
        ProcStat stat;
        if (!stat.read(digits) || stat.state == 'Z') continue;
        HostFacts::Process& p = processes[kept];
        p = HostFacts::Process();
        p.pid = queue[i];
        p.parent = stat.parent;
        p.group = stat.group;
        p.started = stat.started;
        for (int k = 0; k < 16; ++k) names[kept][k] = stat.name[k];
        p.name = std::string_view(names[kept], length(names[kept]));
        // Below its middle process a command's own processes run as its user: they count as the
        // middle process's own, as root's do.
        unsigned long real = 0, effective = 0;
        if (owner(p.pid, real, effective)) {
            p.uid = static_cast<unsigned>(effective);
            p.owner = (real == 0 && effective == 0) || (real == own && effective == own) ? HostFacts::Owner::root
                                                                                      : HostFacts::Owner::other;
        }
        if (p.owner == HostFacts::Owner::root && !stat.kernelThread()) {
            // Its command line, then its start as the kernel marks it, from its stat line read
            // again: where the two lines do not agree it is taken as it was read again, its
            // command line too (ProcStat::startOf).
            ProcStat line = stat;
            for (int read = 0; read < 3; ++read) {
                const ssize_t n = readProc(p.pid, "/cmdline");
                p.wordsRead = n > 0 && used + static_cast<size_t>(n) <= wordsRoom;
                p.words = std::string_view();
                if (p.wordsRead) {
                    for (ssize_t k = 0; k < n; ++k) words[used + static_cast<size_t>(k)] = scratch[k];
                    p.words = std::string_view(words + used, static_cast<size_t>(n));
                }
                ProcStat after;
                if (!after.read(digits) || after.state == 'Z') break;
                const ProcStat::Start start = ProcStat::startOf(line, after, forkFlagShown);
                if (start.settled) {
                    p.start = start.start;
                    break;
                }
                line = after;
                p.parent = after.parent;
                p.group = after.group;
                p.started = after.started;
                for (int k = 0; k < 16; ++k) names[kept][k] = after.name[k];
                p.name = std::string_view(names[kept], length(names[kept]));
            }
            used += p.words.size();
        }
        ++kept;
    }
    // Ordered by pid, as the verdict looks processes up (sorted in place: nothing allocates).
    std::sort(processes, processes + kept,
              [](const HostFacts::Process& a, const HostFacts::Process& b) { return a.pid < b.pid; });
    facts.processes = processes;
    facts.processCount = static_cast<size_t>(kept);
    lastKept = kept;

    // What each maintainer script needs told: its package (a script of tmp.ci/), its file (rpm),
    // and dpkg's state of the packages.
    std::string_view asked[mostPackages];
    int packageCount = 0;
    for (int i = 0; i < kept; ++i) {
        HostFacts::Process& p = processes[i];
        MaintainerScript script = maintainerScriptOf(p, facts);
        if (wantsScriptEnvironment(p, facts)) {
            scriptEnvironment(p, used);
            script = maintainerScriptOf(p, facts);
        }
        if (script.tool == MaintainerScript::Tool::dpkg && scriptFileTells(script))
            p.scriptFile = presence(p.pid, script.file);
        if (script.tool == MaintainerScript::Tool::rpm) {
            char file[256];
            size_t k = 0;
            for (; k < script.file.size() && k + 1 < sizeof file; ++k) file[k] = script.file[k];
            file[k] = '\0';
            struct stat st;
            p.scriptFile = ::lstat(file, &st) == 0 ? HostFacts::Presence::there : HostFacts::Presence::gone;
        }
        if (script.tool != MaintainerScript::Tool::dpkg || script.package.empty() || packageCount >= mostPackages)
            continue;
        bool seen = false;
        for (int k = 0; k < packageCount; ++k) seen = seen || asked[k] == script.package;
        if (seen) continue;
        size_t k = 0;
        for (; k < script.package.size() && k + 1 < packageRoom; ++k) packages[packageCount][k] = script.package[k];
        packages[packageCount][k] = '\0';
        asked[packageCount] = std::string_view(packages[packageCount], k);
        ++packageCount;
    }
    facts.statesComplete = askDpkg(asked, packageCount, facts);
    return hostWorkVerdict(facts);
}

// The kernel's name of `pid` as the last look kept it; empty where it kept none.
std::string_view nameOf(pid_t pid) {
    for (int i = 0; i < lastKept; ++i)
        if (processes[i].pid == pid) return processes[i].name;
    return std::string_view();
}

}  // namespace workbelow

// `text` into `out` of `room` bytes, cut where it must, always ended.
void copyText(char* out, size_t room, std::string_view text) {
    size_t k = 0;
    for (; k < text.size() && k + 1 < room; ++k) out[k] = text[k];
    out[k] = '\0';
}

long long monotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The note of this process in the notes' directory: its name "<pid>-<start>", its text
// "<shell pid> <shell start>". Empty name when it cannot be made.
struct Note {
    char name[48] = {};

    void take(pid_t shell) {
        ProcStat self, started;
        char pid[24];
        *decimal(pid, static_cast<unsigned long long>(shell)) = '\0';
        if (!self.read("self") || !started.read(pid)) return;
        char* end = decimal(name, static_cast<unsigned long long>(::getpid()));
        *end++ = '-';
        *decimal(end, self.started) = '\0';
        char text[64];
        char* t = decimal(text, static_cast<unsigned long long>(shell));
        *t++ = ' ';
        t = decimal(t, started.started);
        *t++ = '\n';
        const int fd = ::openat(MiddleProcess::notesFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            name[0] = '\0';
            return;
        }
        for (const char* p = text; p < t;) {
            const ssize_t n = ::write(fd, p, static_cast<size_t>(t - p));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            p += n;
        }
        ::close(fd);
    }

    void give() const {
        if (name[0]) ::unlinkat(MiddleProcess::notesFd, name, 0);
    }
};

// One look of the wait, without a stop, for what works below the ended command (its start
// set at the first): the bounded wait's decision, with `word` made the word that says what it
// waits for where the wait says so, and its report naming what works where it gives up. Not
// inlined: it keeps its locals out of the function that forks with vfork.
enum { waitOn, sayWaiting, giveUp };
__attribute__((noinline)) int lookBelow(const HostWork& below, long long& waitStart, int boundMs, MiddleProcess::Word& word) {
    MiddleProcess::WaitReport& report = word.report;
    const long long now = monotonicMs();
    BoundedWait::Look facts;
    facts.working = true;
    facts.saidBefore = waitStart >= 0;
    // What the wait names: what the verdict found, else what the cut command left working.
    const pid_t named = below.pid != 0 ? below.pid : below.groupPid;
    facts.sameAsSaid = report.pid == named && report.kind == static_cast<int>(below.kind);
    if (waitStart < 0) waitStart = now;
    facts.waitedMs = now - waitStart;
    facts.boundMs = boundMs;
    const BoundedWait::Decision d = BoundedWait::decide(facts);
    if (d.sayWaiting || d.step == BoundedWait::Step::giveUp) {
        report.kind = static_cast<int>(below.kind);
        report.tool = static_cast<int>(below.script.tool);
        report.pid = named;
        copyText(report.name, sizeof report.name, workbelow::nameOf(named));
        copyText(report.script, sizeof report.script, below.script.script);
        copyText(report.action, sizeof report.action, below.script.action);
        copyText(report.package, sizeof report.package, below.script.package);
    }
    if (d.step == BoundedWait::Step::giveUp) {
        report.gaveUp = 1;
        return giveUp;
    }
    if (!d.sayWaiting) return waitOn;
    word.kind = MiddleProcess::Word::waitBegins;
    report.waitedMs = static_cast<int>(now - waitStart);
    return sayWaiting;
}

}  // namespace

void MiddleProcess::run() const {
    // The channel is this process's own: neither the shell nor a body inherits it. Nor does
    // the shell inherit the lock, which this process holds exactly as long as it waits for the
    // shell: a service the command leaves running holds nothing.
    ::fcntl(channelFd, F_SETFD, FD_CLOEXEC);
    if (holdsLock) ::fcntl(lockFd, F_SETFD, FD_CLOEXEC);
    if (takesNotes) {
        ::fcntl(notesFd, F_SETFD, FD_CLOEXEC);
        if (!holdsLock) ::close(lockFd);
    }
    // A group of its own, in the background of whatever terminal the installer has.
    ::setpgid(0, 0);
    // No signal that the command can send its own group (kill 0) ends this process or counts
    // for anything; SIGCHLD comes only while it waits.
    sigset_t blocked, waiting, none;
    sigfillset(&blocked);
    ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
    sigfillset(&waiting);
    sigdelset(&waiting, SIGCHLD);
    sigemptyset(&none);
    // The command (and a body) starts with the default action of a stop's signals.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) setAction(signal, SIG_DFL);
    setAction(SIGCHLD, noteChild);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    // The group is in the background: a command that reads the terminal would be stopped by
    // SIGTTIN and never end.
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull < 0) {
        nullFailure->writeTo(2, errno);
        ::_exit(127);
    }
    if (devNull != 0) {
        ::dup2(devNull, 0);
        ::close(devNull);
    }

    pid_t shell;
    if (body) {
        shell = ::fork();
        if (shell == 0) {
            ::close(channelFd);
            if (takesNotes) ::close(notesFd);
            setAction(SIGCHLD, SIG_DFL);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::_exit(body(bodyArgument));
        }
    } else {
        // vfork: the shell starts without a copy of this process, this process waiting until
        // it runs.
        shell = ::vfork();
        if (shell == 0) {
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execv("/bin/sh", shellArguments);
            execFailure->writeTo(2, errno);
            ::_exit(127);
        }
    }
    if (shell < 0) {
        execFailure->writeTo(2, errno);
        ::_exit(1);
    }
    // Copies of the installer's descriptors stay out of the waiting process (the command keeps
    // its own), so another thread's command pipe reaches its end when that command ends, not
    // when this one does.
    ::close_range((takesNotes ? notesFd : holdsLock ? lockFd : channelFd) + 1, ~0U, 0);
    // Noted before the installer learns of the shell: from now on a later run finds the shell
    // also when this process is killed alone and the lock with it.
    Note note;
    if (takesNotes) note.take(shell);
    ssize_t sent;
    do sent = ::send(channelFd, &shell, sizeof shell, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);

    // Orphans are reaped as they end. Without a stop the command has ended with its shell, and
    // what it left running (a service it started) goes on without us, but for what a later run
    // must never meet still at work (Below). After a stop, the installer tends the command
    // until it releases it, or has gone.
    int status = 0;
    bool shellEnded = false;
    bool stopped = false;
    bool listening = true;
    // The wait for what works below the ended command: its start (-1 before), what it said it
    // waits for.
    long long waitStart = -1;
    MiddleProcess::Word word;
    MiddleProcess::WaitReport& report = word.report;
    for (;;) {
        bool nothingLeft = false;
        for (;;) {
            int st = 0;
            const pid_t r = ::waitpid(-1, &st, WNOHANG);
            if (r > 0) {
                if (r == shell) {
                    status = st;
                    shellEnded = true;
                }
                continue;
            }
            if (r < 0 && errno == EINTR) continue;
            nothingLeft = r < 0;
            break;
        }
        // Waiting by looking below, not for a word of the installer's.
        bool alone = stopped && !listening;
        if (shellEnded) {
            if (nothingLeft) break;
            if (!stopped || !listening) {
                // A shell that a signal ended without a stop was cut short from outside (a kill
                // by name or command line): what it started may still work below, orphaned to
                // this process. A maintainer script goes on whatever ended above it (a kill of
                // dpkg leaves it running), and is never left to run unwaited.
                const bool cut = !stopped && WIFSIGNALED(status);
                const HostWork below = workbelow::look(tools, scripts, forkFlagShown);
                const bool keep =
                    below.scriptBelow || (cut && (below.groupBelow || below.toolBelow)) || (stopped && below.toolBelow);
                if (!keep) break;
                // Without a stop the wait is the run's, bounded as every wait of it is; past the
                // bound this process ends and names what it waited for. After a stop, with the
                // installer gone, the package tool's step is never cut off.
                if (!stopped) {
                    const int step = lookBelow(below, waitStart, waitBoundMs, word);
                    if (step == giveUp) break;
                    // Said by the installer as it begins, not only once the wait is over.
                    if (step == sayWaiting && listening) {
                        do sent = ::send(channelFd, &word, sizeof word, MSG_NOSIGNAL);
                        while (sent < 0 && errno == EINTR);
                    }
                }
                alone = true;
            }
        }
        pollfd said{channelFd, POLLIN, 0};
        // A process deeper down ends without a word to this process: it is looked for again.
        const timespec look{0, toolLookNs};
        // SIGCHLD is let through only here, so a child's end between the reaping above and
        // this wait still wakes it.
        const int n = ::ppoll(&said, listening ? 1 : 0, alone ? &look : nullptr, &waiting);
        if (n <= 0 || !(said.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char message = 0;
        const ssize_t got = ::read(channelFd, &message, 1);
        if (got == 1) {
            if (message == stopMessage) stopped = true;
            if (message == releaseMessage) stopped = false;
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            // The installer has gone: nobody tells of a stop any more.
            listening = false;
        }
    }
    // The shell's own status, for a caller that tells a shell ended by a signal apart.
    if (listening && shellEnded) {
        word.kind = MiddleProcess::Word::last;
        word.status = status;
        word.waited = waitStart >= 0;
        if (word.waited) report.waitedMs = static_cast<int>(monotonicMs() - waitStart);
        do sent = ::send(channelFd, &word, sizeof word, MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
    }
    note.give();
    if (body && shellEnded && WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        setAction(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::kill(::getpid(), signal);
    }
    ::_exit(shellEnded && WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}
