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
#include <new>

#include "BoundedWait.h"
#include "ChildFailureLine.h"
#include "HostWorkVerdict.h"
#include "ProcStat.h"
#include "ProcessFacts.h"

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

// What of the command still works below this process, as the verdict on host work judges it
// (HostWorkVerdict.h), by walking its children as the kernel lists them for each thread: no look
// at any other process. The verdict asks what it needs of each through the one reader of
// process facts (ProcessFacts), in storage of this process's own: nothing allocates.
namespace workbelow {

const int widest = 1024;
// The slots of the processes asked, twice as many as there can be.
const size_t slotCount = 2048;
// The room for a command line, and what is kept of the command lines and dpkg's words of the
// processes asked.
const size_t lineRoom = 65536;
const size_t keptRoom = 256 * 1024;
// Where rpm writes its scriptlets, as its configuration has it on the hosts of this family.
const char* const rpmScripts = "/var/tmp/";

HostFacts::Process processes[widest];
char names[widest][16];
char scratch[65536];
// How many processes the last look kept.
int lastKept = 0;

size_t length(const char* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

// /proc, with dpkg's states asked of dpkg-query in a child of this process and the fork flag as
// the installer confirmed it ("not shown" and "no answer" alike leave every start unknown).
class BelowSource : public ProcessFacts::ProcSource {
public:
    explicit BelowSource(bool flagShown) : shown(flagShown) {}
    virtual ~BelowSource() = default;

    ProcStat::ForkFlag forkFlag() override { return shown ? ProcStat::ForkFlag::shown : ProcStat::ForkFlag::noAnswer; }

    // Every line of dpkg-query's answer names a package: "iHR name".
    bool packageStates(std::string_view bare, States& take) override {
        char name[128];
        if (bare.size() >= sizeof name) return false;
        size_t k = 0;
        for (const char c : bare) name[k++] = c;
        name[k] = '\0';
        const char* const query = "/usr/bin/dpkg-query";
        char program[] = "dpkg-query";
        char show[] = "-W";
        char format[] = "-f=${db:Status-Abbrev}${binary:Package}\n";
        char end[] = "--";
        char* argv[] = {program, show, format, end, name, nullptr};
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
        bool whole = true;
        for (ssize_t n; (n = ::read(pipeFds[0], scratch + total, sizeof scratch - 1 - static_cast<size_t>(total))) > 0 ||
                        (n < 0 && errno == EINTR);) {
            if (n > 0) total += n;
            if (total == static_cast<ssize_t>(sizeof scratch) - 1) {
                whole = false;
                break;
            }
        }
        ::close(pipeFds[0]);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // 1: it knows not the name, which is then nothing that dpkg holds.
        if (!whole || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return false;
        for (ssize_t at = 0; at < total;) {
            ssize_t line = at;
            while (line < total && scratch[line] != '\n') ++line;
            if (line - at > 3) {
                // The package as dpkg names it: with its architecture where it is installed for several.
                const std::string_view named(scratch + at + 3, static_cast<size_t>(line - at - 3));
                if (named.substr(0, named.find(':')) == bare) take.take(named, std::string_view(scratch + at, 3));
            }
            at = line + 1;
        }
        return true;
    }

private:
    const bool shown;
};

ProcessFacts::Slot slots[slotCount];
char line[lineRoom];
char keptWords[keptRoom];

// The reader of the last look, in storage of its own (made anew for each look).
alignas(BelowSource) unsigned char sourceStorage[sizeof(BelowSource)];
alignas(ProcessFacts) unsigned char readerStorage[sizeof(ProcessFacts)];

HostWork look(const char* tools, const char* scripts, bool forkFlagShown) {
    HostFacts facts;
    facts.scope = HostFacts::Scope::below;
    facts.self = ::getpid();
    facts.ownGroup = ::getpgrp();
    facts.tools = tools;
    facts.scriptDirectories = scripts;
    facts.rpmScripts = rpmScripts;
    facts.middleName = MiddleProcess::programName;

    pid_t queue[widest];
    int count = 0;
    queue[count++] = ::getpid();
    int kept = 0;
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
        p.kernelThread = stat.kernelThread();
        for (int k = 0; k < 16; ++k) names[kept][k] = stat.name[k];
        p.name = std::string_view(names[kept], length(names[kept]));
        ++kept;
    }
    // Ordered by pid, as the verdict looks processes up (sorted in place: nothing allocates).
    std::sort(processes, processes + kept,
              [](const HostFacts::Process& a, const HostFacts::Process& b) { return a.pid < b.pid; });
    facts.processes = processes;
    facts.processCount = static_cast<size_t>(kept);
    lastKept = kept;
    BelowSource* source = new (sourceStorage) BelowSource(forkFlagShown);
    const ProcessFacts::Storage storage{slots, slotCount, line, lineRoom, keptWords, keptRoom};
    ProcessFacts* reader = new (readerStorage) ProcessFacts(*source, storage, static_cast<long>(::getuid()));
    reader->begin(facts);
    facts.reader = reader;
    const HostWork work = hostWorkVerdict(facts);
    reader->~ProcessFacts();
    source->~BelowSource();
    return work;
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
        report.start = static_cast<int>(below.start);
        report.pid = named;
        // Only a left script may run on once it no longer counts (MiddleProcess.h).
        report.started = below.kind == HostWork::Kind::leftScript ? below.started : 0;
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
        // The installer tells of a stop before it signals anything: a shell that a stop's signal
        // ended while this process did not run (a busy machine) finds the word waiting already,
        // and is taken for the stop's, not for a cut from outside.
        while (shellEnded && listening) {
            char message = 0;
            const ssize_t got = ::recv(channelFd, &message, 1, MSG_DONTWAIT);
            if (got == 1) {
                if (message == stopMessage) stopped = true;
                if (message == releaseMessage) stopped = false;
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            // Nothing more has come; or the installer has gone, and nobody tells of a stop any more.
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) listening = false;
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
