#include "ChildCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <ostream>
#include <vector>

#include "BoundedWait.h"
#include "ChildFailureLine.h"
#include "CommandLock.h"
#include "HostWorkVerdict.h"
#include "Log.h"
#include "Messages.h"
#include "MiddleProcess.h"
#include "ProcStat.h"
#include "ProcessTree.h"
#include "ScopedFd.h"
#include "SkippableRefresh.h"
#include "StopWaitsForCommand.h"
#include "TerminationState.h"
#include "error.h"
#include "utils.h"

extern char** environ;

// The program of the middle process (src/common/programs), assembled into this library.
extern "C" const unsigned char vnCommandMiddleImage[];
extern "C" const unsigned char vnCommandMiddleImageEnd[];

namespace {

// How often a stopped command's processes are looked at: whether a package tool still works,
// whether the bound has come.
const int lookMs = 250;
// The longest wait of the loop for output or the command's end: a termination request that
// reached another thread is taken within it.
const int pollMs = 750;
// With nothing that wakes the wait at the command's end (no pidfd), its end is looked for this
// often.
const int shortPollMs = 20;
// Output is handed on in pieces of at most this size; a caller logs each as one statement, so
// a piece is never interleaved with another thread's line.
const size_t chunkSize = 4096;
// At most this many pieces per wake, so that a command that never stops writing still lets
// the loop take a stop.
const int maxPiecesPerWake = 256;

std::mutex policyLock;
StopPolicy& runPolicy() {
    static StopPolicy policy;
    return policy;
}

std::atomic<int> stopGraceMs{commandStopGraceMs};

error startFailure(const char* key, int errnum) {
    const std::string& text = Messages::getMessage(key);
    Log(1) << text << " (" << std::strerror(errnum) << ")." << std::endl;
    return error(4, 1, 0, 2) << text;
}

int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) return static_cast<int>(fd);  // close-on-exec by itself
#else
    (void)pid;
#endif
    return -1;
}

// The middle process's program in a sealed memory file of this process, made at the first
// command line; -1 where the system lets no program run from memory (no memfd, memfd_noexec,
// no /proc): the middle process is then a fork of this process, as for a body.
struct MiddleImage {
    std::mutex lock;
    int fd = -2;  // -2: not made yet
    dev_t device = 0;
    ino_t inode = 0;
};

MiddleImage& middleImage() {
    static MiddleImage image;
    return image;
}

int middleProgram() {
    MiddleImage& image = middleImage();
    const std::lock_guard<std::mutex> hold(image.lock);
    if (image.fd >= 0) {
        // Still ours: a descriptor that someone closed and opened again is never run.
        struct stat st;
        if (::fstat(image.fd, &st) == 0 && st.st_dev == image.device && st.st_ino == image.inode) return image.fd;
        image.fd = -2;
    }
    if (image.fd == -1) return -1;
    int fd = -1;
#ifdef MFD_CLOEXEC
#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif
    // Kernels that know of executable memory files want it said; older ones refuse the flag.
    fd = ::memfd_create(MiddleProcess::programName, MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_EXEC);
    if (fd < 0 && errno == EINVAL) fd = ::memfd_create(MiddleProcess::programName, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd >= 0) {
        const unsigned char* p = vnCommandMiddleImage;
        bool written = true;
        while (p < vnCommandMiddleImageEnd) {
            const ssize_t n = ::write(fd, p, static_cast<size_t>(vnCommandMiddleImageEnd - p));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                written = false;
                break;
            }
            p += n;
        }
        // Sealed: nothing in this process can change the program afterwards.
        struct stat st;
        if (!written || ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0 ||
            ::fstat(fd, &st) != 0) {
            ::close(fd);
            fd = -1;
        } else {
            image.device = st.st_dev;
            image.inode = st.st_ino;
        }
    }
#endif
    if (fd < 0) Log(2) << "Commands start from a copy of this process: no program can run from memory here." << std::endl;
    image.fd = fd;
    return fd;
}

void forgetMiddleProgram() {
    MiddleImage& image = middleImage();
    const std::lock_guard<std::mutex> hold(image.lock);
    if (image.fd >= 0) ::close(image.fd);
    image.fd = -1;
    Log(2) << "Commands start from a copy of this process: the program in memory cannot run here." << std::endl;
}

// The policy's programs, as the middle process takes them.
std::string toolNames(const StopPolicy& policy) {
    std::set<std::string> names(policy.databaseWriters);
    for (const auto& entry : policy.signals) names.insert(entry.first);
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : ",") + n;
    return joined;
}

// The policy's script directories, as the middle process takes them.
std::string scriptDirectories(const StopPolicy& policy) {
    std::string joined;
    for (const std::string& dir : policy.scriptDirectories) joined += (joined.empty() ? "" : ",") + dir;
    return joined;
}

// What the middle process waited for below the ended command, as its report names it;
// `started` names what the command started, for a process the report does not name.
std::string waitedForBelow(const MiddleProcess::WaitReport& report, const std::function<std::string()>& started) {
    const std::string pid = std::to_string(report.pid);
    if (static_cast<HostWork::Kind>(report.kind) == HostWork::Kind::leftScript) {
        MaintainerScript script;
        script.tool = static_cast<MaintainerScript::Tool>(report.tool);
        script.script = report.script;
        script.action = report.action;
        script.package = report.package;
        return leftScriptNamed(script, static_cast<ProcessStart>(report.start), report.pid);
    }
    if (static_cast<HostWork::Kind>(report.kind) == HostWork::Kind::packageTool)
        return std::string(report.name[0] ? report.name : "?") + " (pid " + pid + ")";
    // A program of the command's own that still works once its shell was cut short: that one,
    // not the command line's first word.
    if (report.pid > 0 && report.name[0]) return std::string(report.name) + " (pid " + pid + ")";
    return started();
}

// The shell of a command line, as a wait names a process.
std::string shellOf(pid_t shell) { return "sh (pid " + std::to_string(shell) + ")"; }

int runBody(const void* body) { return (*static_cast<const std::function<int()>*>(body))(); }

// Where this process's command line lies in its memory, for a fork of it to put the middle
// process's name in its place: a kill by a command line that means the installer (pkill -f)
// must not end what holds later runs back. Empty where /proc does not tell.
struct ArgumentArea {
    char* start = nullptr;
    size_t size = 0;
};

ArgumentArea argumentArea() {
    static std::once_flag once;
    static ArgumentArea area;
    std::call_once(once, [] {
        const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        char text[2048];
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n <= 0) return;
        text[n] = '\0';
        // The 48th and 49th fields, counted from the name (the 2nd), which ends at the last ')'.
        const char* p = std::strrchr(text, ')');
        if (!p) return;
        unsigned long long values[2] = {0, 0};
        for (int field = 3; field <= 49; ++field) {
            p = std::strchr(p, ' ');
            if (!p) return;
            ++p;
            if (field >= 48) values[field - 48] = std::strtoull(p, nullptr, 10);
        }
        if (values[0] == 0 || values[1] <= values[0]) return;
        area.start = reinterpret_cast<char*>(static_cast<uintptr_t>(values[0]));
        area.size = static_cast<size_t>(values[1] - values[0]);
    });
    return area;
}

// In a fork that becomes a middle process: its name and command line are the middle process's.
void nameAsMiddleProcess(const ArgumentArea& area) {
    ::prctl(PR_SET_NAME, MiddleProcess::programName, 0, 0, 0);
    if (!area.start) return;
    const size_t length = std::strlen(MiddleProcess::programName);
    for (size_t i = 0; i < area.size; ++i) area.start[i] = i < length ? MiddleProcess::programName[i] : '\0';
}

// The program that `pid`, named as its parent `parent`, runs now: "" while it is its parent's
// fork that has not started a program of its own (the same name and the same file as its
// parent), or when it is gone or cannot be told apart; its name otherwise.
std::string runningProgram(pid_t pid, pid_t parent) {
    const ProcessTree::Program own = ProcessTree::programOf(pid);
    const ProcessTree::Program above = ProcessTree::programOf(parent);
    if (own.name.empty() || above.name.empty()) return std::string();
    if (own.name == above.name && own.executable == above.executable) return std::string();
    return own.name;
}

}  // namespace

int StopPolicy::signalFor(const std::string& program) const {
    const auto it = signals.find(program);
    return it == signals.end() ? SIGTERM : it->second;
}

int StopPolicy::bound() const { return boundMs >= 0 ? boundMs : commandStopGrace(); }

StopPolicy commandStopPolicy() {
    const std::lock_guard<std::mutex> hold(policyLock);
    return runPolicy();
}

void setCommandStopPolicy(const StopPolicy& policy) {
    const std::lock_guard<std::mutex> hold(policyLock);
    runPolicy() = policy;
}

void setCommandStopGraceForTest(int ms) { stopGraceMs = ms; }

int commandStopGrace() { return stopGraceMs.load(); }

std::string getCommandName(const std::string& cmdline) {
    size_t pos = 0;
    const size_t size = cmdline.size();
    while (pos < size) {
        while (pos < size && cmdline[pos] == ' ') ++pos;
        if (pos == size) break;
        size_t end = cmdline.find(' ', pos);
        if (end == std::string::npos) end = size;
        std::string word = cmdline.substr(pos, end - pos);
        pos = end;
        if (word == "env" || word == "sh" || word.find('=') != std::string::npos) continue;
        return word;
    }
    return cmdline;
}

std::string shortenedCommandLine(const std::string& line, size_t columns) {
    // The line's characters, each run of white space and control characters one blank, or the
    // mark of a line end between blanks where the run ends a line: run together, the lines of a
    // command would read as one other command.
    std::vector<std::string> characters;
    for (size_t at = 0; at < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[at]);
        if (c <= ' ' || c == 0x7f) {
            size_t end = at;
            bool lineEnd = false;
            for (; end < line.size() && (static_cast<unsigned char>(line[end]) <= ' ' || line[end] == 0x7f); ++end)
                lineEnd = lineEnd || line[end] == '\n' || line[end] == '\r';
            // None at either end of the line.
            if (!characters.empty() && end < line.size()) {
                characters.push_back(" ");
                if (lineEnd) {
                    characters.push_back(shortCommandLineEnd);
                    characters.push_back(" ");
                }
            }
            at = end;
            continue;
        }
        // The whole character: its first byte and the continuation bytes after it.
        size_t end = at + 1;
        while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xc0) == 0x80) ++end;
        characters.push_back(line.substr(at, end - at));
        at = end;
    }
    const bool cut = characters.size() > columns;
    // What does not fit gives its place to the mark of the cut.
    if (cut) characters.resize(columns > 0 ? columns - 1 : 0);
    if (cut && !characters.empty() && characters.back() == " ") characters.pop_back();
    std::string shown;
    for (const std::string& c : characters) shown += c;
    return cut ? shown + "\xe2\x80\xa6" : shown;
}

std::string signalName(int signal) {
    static const struct {
        int number;
        const char* name;
    } named[] = {
        {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},       {SIGQUIT, "SIGQUIT"}, {SIGILL, "SIGILL"},
        {SIGTRAP, "SIGTRAP"}, {SIGABRT, "SIGABRT"},     {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
        {SIGKILL, "SIGKILL"}, {SIGUSR1, "SIGUSR1"},     {SIGSEGV, "SIGSEGV"}, {SIGUSR2, "SIGUSR2"},
        {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"},     {SIGTERM, "SIGTERM"}, {SIGSTKFLT, "SIGSTKFLT"},
        {SIGCHLD, "SIGCHLD"}, {SIGCONT, "SIGCONT"},     {SIGSTOP, "SIGSTOP"}, {SIGTSTP, "SIGTSTP"},
        {SIGTTIN, "SIGTTIN"}, {SIGTTOU, "SIGTTOU"},     {SIGURG, "SIGURG"},   {SIGXCPU, "SIGXCPU"},
        {SIGXFSZ, "SIGXFSZ"}, {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"}, {SIGWINCH, "SIGWINCH"},
        {SIGIO, "SIGIO"},     {SIGPWR, "SIGPWR"},       {SIGSYS, "SIGSYS"},
    };
    for (const auto& n : named)
        if (n.number == signal) return n.name;
    // The real-time signals, counted from the first one the C library leaves to programs.
    if (signal >= SIGRTMIN && signal <= SIGRTMAX)
        return signal == SIGRTMIN ? "SIGRTMIN" : "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
    return std::string();
}

ChildCommand::ChildCommand(const std::string& line, int out, int err, const StopPolicy& given)
    : policy(given), name(line), tools(toolNames(given)), scripts(scriptDirectories(given)) {
    start(line, nullptr, out, err);
}

ChildCommand::ChildCommand(const std::function<int()>& body, const std::string& title, int out, int err,
                           const StopPolicy& given)
    : policy(given), name(title), tools(toolNames(given)), scripts(scriptDirectories(given)) {
    start(std::string(), &body, out, err);
}

void ChildCommand::start(const std::string& line, const std::function<int()>* body, int out, int err) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw startFailure("err_exec_pipefail", errno);
    try {
        if (body || !spawnMiddle(line, out, err, ends[1])) forkMiddle(line, body, out, err, ends[1]);
    } catch (...) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw;
    }
    ::close(ends[1]);
    channel = ends[0];
    pidFd = openPidFd(middle);
}

bool ChildCommand::spawnMiddle(const std::string& line, int out, int err, int end) {
    const int image = middleProgram();
    if (image < 0) return false;
    const std::string program = "/proc/self/fd/" + std::to_string(image);
    std::string toolList = tools;
    std::string text = line;
    // Held from before the middle process exists until it has ended, whatever becomes of this
    // process meanwhile.
    const ScopedFd lock(CommandLock::lockedDescriptor());
    const ScopedFd notes(CommandLock::notesDescriptor());
    char lockWord[] = {lock.fd >= 0 ? static_cast<char>('0' + MiddleProcess::lockFd) : '-', '\0'};
    char notesWord[] = {notes.fd >= 0 ? static_cast<char>('0' + MiddleProcess::notesFd) : '-', '\0'};
    std::string argv0 = MiddleProcess::programName;
    char* const argv[] = {&argv0[0], &toolList[0], lockWord, notesWord, nullptr};
    // The line, the failure's text and the scripts' directories come in the environment, out of
    // the middle process's command line (see programs/vantrell-command.cpp).
    std::string given[] = {"VN_COMMAND_LINE=" + text,
                           "VN_COMMAND_FAILURE=" + Messages::getMessage("err_exec_systemfail"),
                           "VN_COMMAND_SCRIPTS=" + scripts,
                           "VN_COMMAND_WAIT_MS=" + std::to_string(BoundedWait::leftMs()),
                           std::string("VN_COMMAND_FORK_FLAG=") + (ProcStat::forkFlagShown() ? "1" : "0")};
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e) {
        bool ours = false;
        for (const std::string& variable : given)
            ours = ours || std::strncmp(*e, variable.c_str(), variable.find('=') + 1) == 0;
        if (!ours) environment.push_back(*e);
    }
    for (std::string& variable : given) environment.push_back(&variable[0]);
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
    if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, 2);
    // The program's own descriptor is close-on-exec like every other of this process: the
    // middle process closes what was not, once its command runs.
    posix_spawn_file_actions_adddup2(&actions, end, MiddleProcess::channelFd);
    if (lock.fd >= 0) posix_spawn_file_actions_adddup2(&actions, lock.fd, MiddleProcess::lockFd);
    if (notes.fd >= 0) posix_spawn_file_actions_adddup2(&actions, notes.fd, MiddleProcess::notesFd);
    // A group of its own from the start: a terminal's Ctrl-C never reaches it. It starts with
    // the stop's signals blocked, as a fork of this process would, until it blocks everything.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopSignals, signal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &stopSignals);
    posix_spawnattr_setsigdefault(&attributes, &stopSignals);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed == 0) {
        middle = pid;
        return true;
    }
    // The program cannot run from memory here after all: commands are forked from now on.
    if (failed == EACCES || failed == ENOENT || failed == ENOEXEC || failed == EPERM) {
        forgetMiddleProgram();
        return false;
    }
    // A command line longer than a program may be given: this command starts from a copy of
    // this process, whose shell then cannot start either and says so, as for a command the
    // shell does not find (127).
    if (failed == E2BIG) return false;
    throw startFailure("err_exec_forkfail", failed);
}

void ChildCommand::forkMiddle(const std::string& line, const std::function<int()>* body, int out, int err, int end) {
    // Everything the middle process needs, made before the fork: a child of a threaded process
    // may not allocate or look anything up.
    std::string text(line);
    char sh[] = "sh";
    char dashC[] = "-c";
    char* const shellArguments[] = {sh, dashC, &text[0], nullptr};
    const ChildFailureLine execFailure(Messages::getMessage("err_exec_systemfail"));
    const ChildFailureLine nullFailure("Unable to read from '/dev/null'");
    MiddleProcess process;
    process.shellArguments = shellArguments;
    if (body) {
        process.body = runBody;
        process.bodyArgument = body;
    }
    process.execFailure = &execFailure;
    process.nullFailure = &nullFailure;
    process.tools = tools.c_str();
    process.scripts = scripts.c_str();
    process.waitBoundMs = BoundedWait::leftMs();
    process.forkFlagShown = ProcStat::forkFlagShown();
    const ScopedFd lock(CommandLock::lockedDescriptor());
    process.holdsLock = lock.fd >= 0;
    const ScopedFd notes(CommandLock::notesDescriptor());
    process.takesNotes = notes.fd >= 0;
    const ArgumentArea area = argumentArea();
    pid_t pid = -1;
    int forkError = 0;
    withTerminationSignalsBlocked([&] {
        pid = ::fork();
        forkError = errno;
        if (pid == 0) {
            if (out >= 0) ::dup2(out, 1);
            if (err >= 0) ::dup2(err, 2);
            if (end != MiddleProcess::channelFd) ::dup2(end, MiddleProcess::channelFd);
            // Numbered above every descriptor moved before it (CommandLock.h).
            if (lock.fd >= 0) ::dup2(lock.fd, MiddleProcess::lockFd);
            if (notes.fd >= 0) ::dup2(notes.fd, MiddleProcess::notesFd);
            nameAsMiddleProcess(area);
            process.run();
        }
    });
    if (pid < 0) throw startFailure("err_exec_forkfail", forkError);
    middle = pid;
    // The child does the same; whichever runs first, the group exists before it is signalled.
    ::setpgid(pid, pid);
}

ChildCommand::~ChildCommand() {
    if (!reaped && middle > 0) {
        try {
            stop();
            wait();
        } catch (...) {
        }
    }
    if (streamFd >= 0) ::close(streamFd);
    if (channel >= 0) ::close(channel);
    if (pidFd >= 0) ::close(pidFd);
}

bool ChildCommand::ended() {
    if (reaped) return true;
    int st = 0;
    const pid_t r = ::waitpid(middle, &st, WNOHANG);
    if (r == middle) {
        waitStatus = st;
        reaped = true;
        hearLastWords();
    } else if (r < 0 && errno != EINTR) {
        throw internalError("exec_cmd", 118);
    }
    return reaped;
}

void ChildCommand::waitOnce(int output) {
    const auto process = [this] { return processName(); };
    if (!reaped && !stopSent &&
        (StopWaitsForCommand::stopDue(process) || (refreshCut = SkippableRefresh::stopDue()))) {
        Log(3) << "DEBUG: send SIGTERM to child process because Corvane Installer was canceled by user." << std::endl;
        stop();
    }
    int timeout = pollMs;
    if (stopSent && !reaped) timeout = std::min(timeout, tend());
    pollfd wake[3];
    nfds_t count = 0;
    if (output >= 0) wake[count++] = pollfd{output, POLLIN, 0};
    const bool listen = !reaped && !lastHeard && !channelOver;
    if (listen) wake[count++] = pollfd{channel, POLLIN, 0};
    if (!reaped) {
        if (pidFd >= 0)
            wake[count++] = pollfd{pidFd, POLLIN, 0};
        else
            timeout = std::min(timeout, shortPollMs);
    }
    ::poll(wake, count, timeout);
    if (listen) hearWords();
}

void ChildCommand::hearWords() {
    // Asked between a caller's steps: what it reads of errno stays its own.
    struct KeptErrno {
        int saved = errno;
        ~KeptErrno() { errno = saved; }
    } kept;
    for (;;) {
        if (channelOver || lastHeard) return;
        if (shell == 0) {
            pid_t pid = 0;
            const ssize_t n = ::recv(channel, &pid, sizeof pid, MSG_DONTWAIT | MSG_WAITALL);
            if (n == static_cast<ssize_t>(sizeof pid)) {
                shell = pid;
                continue;
            }
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) channelOver = true;
            return;
        }
        MiddleProcess::Word word;
        const ssize_t n = ::recv(channel, &word, sizeof word, MSG_DONTWAIT | MSG_WAITALL);
        if (n != static_cast<ssize_t>(sizeof word)) {
            if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) channelOver = true;
            return;
        }
        MiddleProcess::WaitReport& report = word.report;
        report.name[sizeof report.name - 1] = report.script[sizeof report.script - 1] = '\0';
        report.action[sizeof report.action - 1] = report.package[sizeof report.package - 1] = '\0';
        if (word.kind == MiddleProcess::Word::waitBegins) {
            waitSaid = true;
            Log(0) << belowEnded("command_waits_below", "shell_waits_below", waitedFor(report)) << std::endl;
        } else if (word.kind == MiddleProcess::Word::last) {
            lastWord = word;
            lastHeard = true;
        }
    }
}

int ChildCommand::readToEnd(int output, const std::function<void(const char*, size_t)>& take,
                            const std::function<void()>& waiting) {
    // No SIGCHLD handler and no shared flag: each wake-up asks for this child only, and the
    // pipe is drained on every one, so a command never waits long on a full pipe, whatever
    // other children of the process do meanwhile.
    char buffer[chunkSize];
    bool open = true;
    for (;;) {
        const bool over = ended();
        for (int pieces = 0; open && pieces < maxPiecesPerWake;) {
            const ssize_t n = ::read(output, buffer, sizeof buffer);
            if (n > 0) {
                take(buffer, static_cast<size_t>(n));
                ++pieces;
            } else if (n == 0) {
                // Everything that held the write end has closed it.
                open = false;
            } else if (errno == EAGAIN) {
                break;
            } else if (errno != EINTR) {
                return errno;
            }
        }
        // After a stop the middle process ends only once the command is over.
        if (over) return 0;
        waitOnce(open ? output : -1);
        if (waiting) waiting();
    }
}

FILE* ChildCommand::openStream(int output) {
    const int flags = ::fcntl(output, F_GETFL);
    if (flags < 0 || ::fcntl(output, F_SETFL, flags | O_NONBLOCK) != 0) return nullptr;
    const cookie_io_functions_t functions{readStream, nullptr, nullptr, closeStream};
    FILE* stream = ::fopencookie(this, "r", functions);
    if (stream) streamFd = output;
    return stream;
}

ssize_t ChildCommand::readStream(void* cookie, char* buffer, size_t size) {
    ChildCommand& self = *static_cast<ChildCommand*>(cookie);
    for (;;) {
        if (self.streamLeft == 0) return 0;
        if (self.streamLeft > 0) size = std::min(size, static_cast<size_t>(self.streamLeft));
        const ssize_t n = ::read(self.streamFd, buffer, size);
        if (n > 0 && self.streamLeft > 0) self.streamLeft -= static_cast<int>(n);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return -1;
        if (self.streamLeft >= 0) return 0;
        // Nothing there now. Without a stop the output ends with the pipe, as a reader of a
        // pipe expects; a stopped command's output ends with the command, and so does that of a
        // command whose middle process ended its wait for what still works below past the bound: what it wrote up to
        // its end (also just after the read above) is read, what it left running (or what
        // outlived its end) is not waited for.
        if (self.ended() && (self.stopSent || self.waitGaveUp)) {
            int held = 0;
            if (::ioctl(self.streamFd, FIONREAD, &held) != 0 || held < 0) held = 0;
            self.streamLeft = held;
            continue;
        }
        self.waitOnce(self.streamFd);
    }
}

int ChildCommand::closeStream(void* cookie) {
    ChildCommand& self = *static_cast<ChildCommand*>(cookie);
    const int fd = self.streamFd;
    self.streamFd = -1;
    return ::close(fd);
}

int ChildCommand::wait() {
    while (!ended()) waitOnce(-1);
    return waitStatus;
}

int ChildCommand::shellStatus() {
    if (!reaped) return 0;
    if (!shellReported) {
        shellReported = true;
        // A command that ended its own process group (kill -9 0) ended the middle process with it,
        // by the same signal, before it could tell the shell's status.
        shellWaitStatus = WIFEXITED(waitStatus) || WIFSIGNALED(waitStatus) ? waitStatus : 1 << 8;
        if (statusHeard) shellWaitStatus = heardStatus;
    }
    return shellWaitStatus;
}

void ChildCommand::hearLastWords() {
    hearWords();
    if (!lastHeard) return;
    statusHeard = true;
    heardStatus = lastWord.status;
    if (!lastWord.waited) return;
    const MiddleProcess::WaitReport& report = lastWord.report;
    // The middle process waited for the run: its time counts against the run's one bound.
    BoundedWait::countWaited(report.waitedMs);
    if (report.gaveUp) {
        waitGaveUp = true;
        Log(0) << belowEnded("command_wait_past_bound", "shell_wait_past_bound", waitedFor(report)) << std::endl;
    } else if (waitSaid && !stopSent) {
        Log(0) << BoundedWait::endedLine(waitedFor(report), BoundedWait::stillRuns(report.pid, report.started))
               << std::endl;
    }
}

std::string ChildCommand::belowEnded(const char* commandKey, const char* shellKey, const std::string& what) {
    if (!shellNamed) return Messages::fill(commandKey, {what, getCommandName(name)});
    return Messages::fill(shellKey, {what, shellOf(shell), shortenedCommandLine(name)});
}

std::string ChildCommand::waitedFor(const MiddleProcess::WaitReport& report) {
    return waitedForBelow(report, [this] {
        if (!shellNamed) return Messages::fill("command_left_processes", getCommandName(name));
        return Messages::fill("shell_left_processes", {shellOf(shell), shortenedCommandLine(name)});
    });
}

std::string ChildCommand::processName() {
    const pid_t pid = shellPid();
    if (pid == 0) return getCommandName(name) + " (pid " + std::to_string(middle) + ")";
    // A line of one program is that program once the shell has started it.
    std::string program = ProcessTree::programOf(pid).name;
    if (program.empty()) program = getCommandName(name);
    return program + " (pid " + std::to_string(pid) + ")";
}

pid_t ChildCommand::shellPid() {
    // Sent by the middle process as soon as the shell runs; a stop that comes first waits
    // that moment.
    for (int tries = 0; shell == 0 && tries < 100; ++tries) {
        pollfd said{channel, POLLIN, 0};
        if (::poll(&said, 1, 20) <= 0) continue;
        pid_t pid = 0;
        const ssize_t n = ::recv(channel, &pid, sizeof pid, MSG_WAITALL);
        if (n == static_cast<ssize_t>(sizeof pid)) shell = pid;
        else if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    return shell;
}

void ChildCommand::tell(char what) {
    ssize_t n;
    do n = ::send(channel, &what, 1, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
}

void ChildCommand::stop() {
    if (stopSent) return;
    stopSent = true;
    if (reaped) return;
    nextLook = workSeen = std::chrono::steady_clock::now();
    const pid_t command = policy.endsWithItsTools ? shellPid() : 0;
    tell(MiddleProcess::stopMessage);
    const StopPolicy& p = policy;
    const ProcessTree tree(middle, [&p](const std::string& program) { return p.writesDatabase(program); });
    // Which processes a signal may reach, each decided after its parent: what is below a
    // writer that takes no signal is left alone, and so is what is below a front end, but the
    // front ends it runs.
    enum Reach { free, frontEnd, shielded };
    std::map<pid_t, std::pair<Reach, std::string>> reach;  // and the name of the program
    for (const ProcessTree::Process& process : tree.processes()) {
        const auto parent = reach.find(process.parent);
        const Reach above = parent == reach.end() ? free : parent->second.first;
        std::string program = process.name;
        Reach r = free;
        if (above == shielded) {
            r = shielded;
        } else if (above == frontEnd) {
            // A fork of the front end that has not started its program yet would take the
            // front end's signal for its own and die before it becomes dpkg (or rpm, or a
            // scriptlet), or the signal would meet that program once it runs: it is left alone.
            // Another front end has a name of its own.
            if (program == parent->second.second) program = runningProgram(process.pid, process.parent);
            r = policy.isFrontEnd(program) ? frontEnd : shielded;
        } else if (policy.isFrontEnd(program)) {
            r = frontEnd;
        } else if (policy.writesDatabase(program)) {
            r = shielded;
        }
        reach[process.pid] = {r, program};
        if (r == shielded) continue;
        // What had left a package tool's command before the stop went its own way.
        if (policy.endsWithItsTools && process.branch != command) continue;
        ::kill(process.pid, policy.signalFor(program));
    }
}

void ChildCommand::raiseIfStopped() const {
    if (!stopSent) return;
    // A command that ended by itself just as it was told to stop: the request it took still
    // ends the run here, since no later loop can take it again.
    checkTermination();
    // The end-of-run work, where the checkpoint raises nothing: the refresh ends as stopped.
    if (refreshCut) raiseTermination();
}

int ChildCommand::tend() {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    const Clock::time_point now = Clock::now();
    if (!stopSent || reaped) return 1000;
    if (now < nextLook) return static_cast<int>(std::chrono::duration_cast<milliseconds>(nextLook - now).count());
    nextLook = now + milliseconds(lookMs);
    const milliseconds bound(policy.bound());
    const StopPolicy& p = policy;
    const ProcessTree tree(middle, [&p](const std::string& program) { return p.writesDatabase(program); });
    if (const ProcessTree::Process* writer = tree.packageDatabaseWriter()) {
        // Never cut off: the run waits as long as the package tool's step takes.
        workSeen = now;
        if (!told || now - toldAt >= bound) {
            Log(0) << Messages::fill("stop_waits_for_package_tool", writer->name + " (pid " + std::to_string(writer->pid) + ")")
                   << std::endl;
            told = true;
            toldAt = now;
        }
        return lookMs;
    }
    if (policy.endsWithItsTools && !released) {
        bool toolLeft = false;
        for (const ProcessTree::Process& process : tree.processes()) toolLeft = toolLeft || policy.isTool(process.name);
        if (!toolLeft) {
            // The package tool has ended: the command is over once its shell is, as after a
            // normal run.
            tell(MiddleProcess::releaseMessage);
            released = true;
            workSeen = now;
            return lookMs;
        }
    }
    // Nothing left below the middle process: the command has ended, and the middle process
    // ends a moment later. A look that comes late (this process held up on a busy machine)
    // finds it so past the bound, but nothing outlived the bound.
    if (tree.processes().empty()) return lookMs;
    if (now - workSeen >= bound) {
        if (!killed)
            Log(1) << "The command " << getCommandName(name) << " did not end within " << bound.count() / 1000
                   << " s after it was told to stop: every process it started is killed." << std::endl;
        killed = true;
        // What a killed process started comes up to the middle process and is met by the next
        // look.
        for (const ProcessTree::Process& process : tree.processes()) ::kill(process.pid, SIGKILL);
    }
    return lookMs;
}

std::string leftScriptNamed(const MaintainerScript& script, ProcessStart start, pid_t pid) {
    const std::string number = std::to_string(pid);
    // Exec'd, or not told: a process the kernel marked as a fork is never a left script.
    const bool told = start == ProcessStart::exec;
    if (script.tool == MaintainerScript::Tool::rpm)
        return Messages::fill(told ? "left_rpm_scriptlet_tool_ended" : "left_rpm_scriptlet_or_job", number);
    const std::string what = std::string(script.script) + " " + std::string(script.action);
    if (script.package.empty())
        return Messages::fill(told ? "left_script_tool_ended_unnamed" : "left_script_or_job_unnamed", {what, number});
    return Messages::fill(told ? "left_script_tool_ended" : "left_script_or_job",
                          {what, std::string(script.package), number});
}
