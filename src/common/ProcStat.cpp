#include "ProcStat.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

char* decimal(char* out, unsigned long long value) {
    char digits[24];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) > 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

void procPath(char* out, pid_t pid, const char* rest) {
    char* at = out;
    for (const char* p = "/proc/"; *p;) *at++ = *p++;
    at = decimal(at, static_cast<unsigned long long>(pid));
    while (*rest && at < out + 63) *at++ = *rest++;
    *at = '\0';
}

bool ProcStat::read(const char* pid) { return readAt(AT_FDCWD, pid); }

bool ProcStat::readAt(int proc, const char* pid) {
    char path[64] = "/proc/";
    size_t at = proc == AT_FDCWD ? 6 : 0;
    for (const char* p = pid; *p; ++p) {
        if (at + 6 >= sizeof path) return false;
        path[at++] = *p;
    }
    for (const char* p = "/stat"; *p; ++p) path[at++] = *p;
    path[at] = '\0';
    const int fd = ::openat(proc, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[1024];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return false;
    text[n] = '\0';
    // "<pid> (<name>) <state> <parent> ...": the name may hold blanks and parentheses, so it
    // ends at the last ')'.
    ssize_t open = -1, close = -1;
    for (ssize_t i = 0; i < n; ++i) {
        if (text[i] == '(' && open < 0) open = i;
        if (text[i] == ')') close = i;
    }
    if (open < 0 || close < open || close + 4 >= n) return false;
    size_t length = 0;
    for (ssize_t i = open + 1; i < close && length + 1 < sizeof name; ++i) name[length++] = text[i];
    name[length] = '\0';
    // After ") " come the one-letter state and a blank.
    state = text[close + 2];
    // Then the fields, blank-separated: the parent is the 4th of the line, the group the 5th,
    // the flags the 9th, the start the 22nd.
    const char* p = text + close + 4;
    unsigned long long value = 0;
    for (int field = 4; field <= 22; ++field) {
        if (field != 4) {
            while (*p && *p != ' ') ++p;
            if (*p != ' ') return false;
            ++p;
        }
        if (field != 4 && field != 5 && field != 9 && field != 22) continue;
        if (*p < '0' || *p > '9') return false;
        for (value = 0; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
        if (field == 4) parent = static_cast<pid_t>(value);
        if (field == 5) group = static_cast<pid_t>(value);
        if (field == 9) flags = static_cast<unsigned long>(value);
    }
    started = value;
    return true;
}

ProcStat::Start ProcStat::startOf(const ProcStat& before, const ProcStat& after, bool shown) {
    Start start;
    bool sameName = true;
    for (size_t i = 0; i < sizeof name && (before.name[i] || after.name[i]); ++i)
        sameName = sameName && before.name[i] == after.name[i];
    // Another process by now, another program, or an exec between the reads: the command line
    // read may be of before it, the flag of after it.
    if (after.started != before.started || !sameName || after.forkOnly() != before.forkOnly()) {
        start.settled = false;
        return start;
    }
    if (shown) start.start = after.forkOnly() ? ProcessStart::forkOnly : ProcessStart::exec;
    return start;
}

ProcStat::ForkFlag ProcStat::forkFlagOf(const ProcStat* child, pid_t self, const ProcStat* own) {
    // No child of this process to look at, or this process a fork itself: nothing is told.
    if (!child || child->parent != self || !own || own->forkOnly()) return ForkFlag::noAnswer;
    return child->forkOnly() ? ForkFlag::shown : ForkFlag::notShown;
}

ProcStat::ForkFlag ProcStat::askForkFlag() {
    int hold[2];
    if (::pipe2(hold, O_CLOEXEC) != 0) return ForkFlag::noAnswer;
    const pid_t child = ::fork();
    if (child == 0) {
        // Waits for the pipe's end, exec'ing nothing. It keeps no other descriptor: another
        // thread's child forked at the same moment must not wait on a pipe end this one holds
        // (nor this one on its), which would leave both waiting for ever.
        ::close_range(3, static_cast<unsigned>(hold[0]) - 1, 0);
        ::close_range(static_cast<unsigned>(hold[0]) + 1, ~0U, 0);
        char byte;
        while (::read(hold[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(hold[0]);
    ProcStat forked, self;
    bool forkedRead = false, selfRead = false;
    if (child > 0) {
        char pid[24];
        *decimal(pid, static_cast<unsigned long long>(child)) = '\0';
        forkedRead = forked.read(pid);
        selfRead = self.read("self");
    }
    // Ended here, not by the pipe's end alone: a child another thread forked meanwhile may hold
    // that end until it execs. The pipe only ends the child if this process dies first.
    if (child > 0) ::kill(child, SIGKILL);
    ::close(hold[1]);
    if (child > 0)
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    return forkFlagOf(forkedRead ? &forked : nullptr, ::getpid(), selfRead ? &self : nullptr);
}

bool ProcStat::confirmForkFlag() { return askForkFlag() == ForkFlag::shown; }

ProcStat::ForkFlag ProcStat::forkFlag() {
    // 0: no answer yet; 1: shown; 2: not.
    static std::atomic<int> known{0};
    const int now = known.load();
    if (now != 0) return now == 1 ? ForkFlag::shown : ForkFlag::notShown;
    const ForkFlag answer = askForkFlag();
    if (answer != ForkFlag::noAnswer) known.store(answer == ForkFlag::shown ? 1 : 2);
    return answer;
}

bool ProcStat::forkFlagShown() { return forkFlag() == ForkFlag::shown; }
