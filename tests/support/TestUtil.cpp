/*
 * Gives tests their plumbing: temporary files and directories, child processes with captured
 * output, waits with a deadline, and environment changes that destructors undo. Children start by
 * fork, and the pipes are close-on-exec, so a started program keeps just the ends copied onto its
 * standard descriptors. The parent closes the child's end right after the fork, because end of
 * file arrives only once the last writer has gone. A child's pid goes back to -1 when it is
 * reaped, which tells the destructors whether anything is left to do. A failed pipe, fork or
 * temporary directory throws std::runtime_error, while mustRun and requireLocales fail through
 * gtest's assertions.
 */
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <boost/filesystem.hpp>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace testutil {

// run() compares this by content, not by address, so a copy held in a map still counts. The
// leading control byte keeps it apart from a variable really set to "unset".
const char* const unset = "\x01unset";

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vn-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer with its own
    // terminating zero.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    dir = buf.data();
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    boost::system::error_code ec;
    boost::filesystem::remove_all(dir, ec);
}

StderrCapture::StderrCapture() : saved(-1) {
    char name[] = "/tmp/vn-stderr-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    file = name;
    // Keeps the old standard error open under another number, so that the destructor can put it
    // back on 2.
    saved = ::dup(2);
    ::dup2(fd, 2);
    ::close(fd);
}

StderrCapture::~StderrCapture() {
    ::dup2(saved, 2);
    ::close(saved);
    ::unlink(file.c_str());
}

// Opens the file anew by its name, so reading from the start does not move the offset at which
// descriptor 2 writes.
std::string StderrCapture::text() const { return readFile(file); }

// "a\n\nb" gives "a", "" and "b"; "a\n" gives "a" alone, and an empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A file that cannot be opened reads as an empty string, not as an error. processAlive and
// residentKilobytes count on that for a process that has gone.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Walks smaps in order; `inside` says whether the fields now being read belong to the mapping that
// holds the address. The blank added at the end lets a search for " hg " find the last flag too.
std::string mappingFlagsAt(const void* address) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        // A mapping's first line is "from-to perms ...", its fields "Name: value".
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        // In a mapping's first line a blank comes before the first colon; in a field such as
        // "Size: 4 kB" the colon comes first. The range is half open: an address equal to `to`
        // belongs to the next mapping, if any.
        if (line.find(':') > line.find(' ') && (head >> std::hex >> from >> dash >> to) && dash == '-')
            inside = from <= at && at < to;
        else if (inside && line.compare(0, 8, "VmFlags:") == 0)
            return line.substr(8) + " ";
    }
    return "";
}

// gtest refuses blanks and punctuation in the names of parameterised tests. "a-b c" becomes "abc",
// so titles that differ only in such characters collide.
std::string testNameOf(const char* title) {
    std::string name;
    for (const char* c = title; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

// The search goes on behind each match, so "aa" stands twice in "aaaa". `part` must not be empty:
// the search would find the same place for ever.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

bool processAlive(int pid) {
    const std::string text = readFile("/proc/" + std::to_string(pid) + "/stat");
    // The name in parentheses may itself hold parentheses, so the last one counts. In "12 (a) b) Z
    // 1" the state letter stands two places after it.
    const size_t close = text.rfind(')');
    return close != std::string::npos && text.compare(close + 2, 1, "Z") != 0;
}

void killByCommandLine(const std::string& name, const std::vector<std::string>& spared) {
    std::vector<pid_t> own{::getpid()};
    // Climbs from parent to parent until the parent is 0, a stat file cannot be read, or a pid
    // comes up again.
    for (pid_t up = ::getppid(); up > 0 && std::find(own.begin(), own.end(), up) == own.end();) {
        own.push_back(up);
        const std::string stat = readFile("/proc/" + std::to_string(up) + "/stat");
        // From the parenthesis, the state is at +2 and the parent's pid at +4; std::min keeps the
        // pointer within a text cut short.
        const size_t close = stat.rfind(')');
        // "pid (name) state ppid ...".
        up = close == std::string::npos ? 0 : std::atoi(stat.c_str() + std::min(close + 4, stat.size()));
    }
    for (const boost::filesystem::directory_entry& entry : boost::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string line = readFile("/proc/" + pid + "/cmdline");
        // The kernel separates the arguments with zero bytes. As blanks they let `name` and
        // `spared` match across arguments, as in "prog --flag".
        std::replace(line.begin(), line.end(), '\0', ' ');
        const pid_t p = std::atoi(pid.c_str());
        if (line.find(name) == std::string::npos || std::find(own.begin(), own.end(), p) != own.end()) continue;
        if (std::any_of(spared.begin(), spared.end(), [&](const std::string& s) { return line.find(s) != std::string::npos; }))
            continue;
        ::kill(p, SIGKILL);
    }
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path);
}

void replaceInFile(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = readFile(path);
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error(path + " has no " + from);
    writeFile(path, text.replace(at, from.size(), to));
}

// argv[0] must be a path, since execve does not search PATH.
RunResult run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
              const std::string& input) {
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC))
        throw std::runtime_error("pipe failed");

    // Everything the child needs is prepared before fork.
    std::vector<std::string> envStore;
    // Each variable named in `env` is left out here, whether it is to be replaced or removed; the
    // next loop adds back those with a real value.
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        std::string k = kv.substr(0, kv.find('='));
        if (env.count(k)) continue;
        envStore.push_back(kv);
    }
    for (const auto& kv : env)
        if (kv.second != unset) envStore.push_back(kv.first + "=" + kv.second);
    std::vector<char*> envp, args;
    // The pointers are taken only now that envStore is complete: a later push_back could move the
    // strings.
    for (auto& s : envStore) envp.push_back(const_cast<char*>(s.c_str()));
    envp.push_back(nullptr);
    for (auto& s : argv) args.push_back(const_cast<char*>(s.c_str()));
    args.push_back(nullptr);

    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::execve(args[0], args.data(), envp.data());
        // Reached only when execve has failed. _exit leaves without running the exit handlers or
        // flushing the stream buffers copied from the test process.
        const char msg[] = "exec failed\n";
        ssize_t w = ::write(2, msg, sizeof msg - 1);
        (void)w;
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);

    RunResult r;
    size_t written = 0;
    int inFd = in[1];
    // With no input the pipe is closed at once, so a program that reads standard input sees its
    // end instead of waiting.
    if (input.empty()) {
        ::close(inFd);
        inFd = -1;
    }
    bool outOpen = true, errOpen = true;
    char buf[65536];
    // Both outputs are read as they come: reading one to its end first could leave the child
    // blocked on the other's full pipe. The loop waits for end of file, not for the child's exit,
    // so a background process that inherited the outputs prolongs it.
    while (outOpen || errOpen || inFd >= 0) {
        std::vector<pollfd> fds;
        if (outOpen) fds.push_back({out[0], POLLIN, 0});
        if (errOpen) fds.push_back({err[0], POLLIN, 0});
        if (inFd >= 0) fds.push_back({inFd, POLLOUT, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (auto& p : fds) {
            // Other events than those asked for count too: a closed pipe may report POLLHUP alone,
            // and the read below then returns 0 and ends that stream.
            if (!p.revents) continue;
            if (p.fd == inFd) {
                ssize_t n = ::write(inFd, input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<size_t>(n);
                if (n < 0 || written == input.size()) {
                    ::close(inFd);
                    inFd = -1;
                }
                continue;
            }
            ssize_t n = ::read(p.fd, buf, sizeof buf);
            if (n <= 0) {
                if (p.fd == out[0]) outOpen = false;
                else errOpen = false;
                continue;
            }
            (p.fd == out[0] ? r.out : r.err).append(buf, static_cast<size_t>(n));
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    // A child killed by SIGKILL (9) gives 137, as in a shell.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

std::string inChild(const std::function<std::string()>& body) { return ChildTask(body).result(); }

ChildTask::ChildTask(const std::function<std::string()>& body) : child(-1), out(-1) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC)) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        std::string result;
        try {
            result = body();
        } catch (...) {
            // An exception that got past this point would unwind into the child's copy of the test
            // runner.
            result = "uncaught exception";
        }
        const char* p = result.data();
        size_t n = result.size();
        // A pipe may take only part of a long result, so the rest is sent in further writes.
        while (n > 0) {
            ssize_t w = ::write(fds[1], p, n);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            p += w;
            n -= static_cast<size_t>(w);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    child = pid;
    out = fds[0];
}

ChildTask::~ChildTask() {
    if (child > 0) result();
}

// To be called once: it closes the pipe, reaps the child and forgets its pid, after which the
// destructor has nothing to do.
std::string ChildTask::result(double timeoutSeconds) {
    std::string result;
    char buf[4096];
    // One bound for the whole result: a child that never ends (a request whose answer never
    // came) is killed and the test fails on what it said so far, instead of hanging the run.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000));
    bool timedOut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(bound - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out, POLLIN, 0};
        // Waits in slices of at most a second, which also keeps the value within an int. A slice
        // that runs out is no timeout; the check at the top of the loop decides that.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;
        ssize_t n = ::read(out, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.append(buf, static_cast<size_t>(n));
    }
    ::close(out);
    out = -1;
    if (timedOut) {
        ::kill(child, SIGKILL);
        result += "[no end within " + std::to_string(static_cast<int>(timeoutSeconds)) + " s]";
    }
    int st = 0;
    while (::waitpid(child, &st, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    // This is the raw wait status, not the exit code: exit code 1 reads 256 and a SIGKILL reads 9,
    // so a child killed at the bound gets both notes.
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) result += "[child status " + std::to_string(st) + "]";
    return result;
}

// execv passes on this process's environment as it is now, including what a living ScopedEnv has
// set. If it fails, the message goes to the test's standard error and stop() returns 127.
Background::Background(const std::vector<std::string>& argv) : child(-1), out(-1) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC)) throw std::runtime_error("pipe failed");
    std::vector<char*> args;
    for (auto& s : argv) args.push_back(const_cast<char*>(s.c_str()));
    args.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::execv(args[0], args.data());
        const char msg[] = "exec failed\n";
        ssize_t w = ::write(2, msg, sizeof msg - 1);
        (void)w;
        ::_exit(127);
    }
    ::close(fds[1]);
    child = pid;
    out = fds[0];
}

Background::~Background() {
    if (child > 0) stop(SIGKILL);
    ::close(out);
}

// One read may bring several lines; what follows the first stays in `buffer` and is served by
// later calls before the clock is looked at.
std::string Background::readLine(double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        size_t nl = buffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{out, POLLIN, 0};
        // poll takes a negative timeout as "for ever", so it is not called once the deadline has
        // passed.
        const int ready = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        // Hands out the unfinished line and empties the buffer, so the remainder of that line
        // comes back later as a text of its own.
        if (ready == 0) {
            std::string rest;
            rest.swap(buffer);
            return rest;
        }
        char buf[4096];
        ssize_t n = ::read(out, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // After the end of output further calls return "", which looks the same as an empty line.
        if (n <= 0) {
            std::string rest;
            rest.swap(buffer);
            return rest;
        }
        buffer.append(buf, static_cast<size_t>(n));
    }
}

// Waits without a bound: after a signal the program ignores, this returns only when it ends by
// itself. A second call returns -1 and signals nobody, since the pid may by then belong to another
// process.
int Background::stop(int sig) {
    if (child <= 0) return -1;
    ::kill(child, sig);
    int st = 0;
    while (::waitpid(child, &st, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

bool waitUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        // Asked before the clock is read, so the condition is tried at least once, even with a
        // timeout of 0.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        ::usleep(10 * 1000);
    }
}

RunResult shell(const std::string& cmd) { return run({"/bin/sh", "-c", cmd}); }

void mustRun(const std::string& command) {
    const RunResult r = shell(command);
    // ASSERT_EQ returns from this function only; the calling test runs on unless it checks for the
    // fatal failure.
    ASSERT_EQ(r.status, 0) << command << "\n" << r.out << r.err;
}

void requireLocales(const std::vector<std::string>& names) {
    const RunResult r = run({"/usr/bin/locale", "-a"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Names are compared letter by letter, so "it_IT.UTF-8" is not found where the list says
    // "it_IT.utf8".
    const std::vector<std::string> found = splitLines(r.out);
    for (const std::string& name : names)
        ASSERT_TRUE(std::find(found.begin(), found.end(), name) != found.end())
            << "the locale " << name << " is missing: scripts/install-deps generates it";
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : name(name) {
    const char* old = std::getenv(name.c_str());
    // Kept apart from oldValue because a variable set to "" and one not set at all must be
    // restored differently. Two objects for the same variable must go in the reverse order of
    // their making.
    hadValue = old != nullptr;
    if (old) oldValue = old;
    ::setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (hadValue)
        ::setenv(name.c_str(), oldValue.c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

// `dir` is declared before `path`: the directory exists when PATH is built, and PATH is restored
// before the directory is removed.
CommandShims::CommandShims() : path("PATH", dir.path() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")) {}

void CommandShims::add(const std::string& name, const std::string& script) {
    const std::string file = dir / name;
    writeFile(file, "#!/bin/sh\n" + script + "\n");
    if (::chmod(file.c_str(), 0755) != 0) throw std::runtime_error("chmod " + file + ": " + std::strerror(errno));
}

std::string program(const std::string& name) { return std::string(VN_TEST_PROGRAMS_DIR) + "/" + name; }

ProgramForAnyUser::ProgramForAnyUser(const std::string& original) {
    // Under /tmp whatever TMPDIR says: another user must be able to enter each directory on the
    // way to the copy.
    char pattern[] = "/tmp/vn-any-user-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    file = dir + "/" + boost::filesystem::path(original).filename().string();
    // Byte by byte: the library's copy fails across file systems here.
    {
        std::ifstream in(original, std::ios::binary);
        std::ofstream out(file, std::ios::binary);
        out << in.rdbuf();
        // `in` fails when the original cannot be opened. `out` fails on a write error and also
        // when nothing was inserted, so an empty original is refused too.
        if (!in || !out) throw std::runtime_error("cannot copy " + original + " to " + file);
    }
    // Set as such: the umask took bits off both.
    if (::chmod(dir.c_str(), 0755) != 0 || ::chmod(file.c_str(), 0755) != 0)
        throw std::runtime_error("chmod of " + file + " failed");
}

ProgramForAnyUser::~ProgramForAnyUser() {
    boost::system::error_code ec;
    boost::filesystem::remove_all(dir, ec);
}

namespace {
// A counter, not a flag: with nested or overlapping objects the permission lasts until the last
// one goes.
std::atomic<int> unlocalizedAllowed{0};
}

AllowUnlocalizedKeys::AllowUnlocalizedKeys() { ++unlocalizedAllowed; }
AllowUnlocalizedKeys::~AllowUnlocalizedKeys() { --unlocalizedAllowed; }
bool AllowUnlocalizedKeys::active() { return unlocalizedAllowed.load() > 0; }

// For "VmRSS:  5120 kB" atol skips the blanks and stops at the unit, giving 5120. A process that
// has gone, or a zombie, which has no such line, gives -1.
long residentKilobytes(int pid) {
    const std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
    for (const std::string& line : splitLines(status))
        if (line.compare(0, 6, "VmRSS:") == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace testutil
