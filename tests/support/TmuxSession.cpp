#include "support/TmuxSession.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "common/ShellQuote.h"

extern char** environ;

namespace testutil {

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string withoutLastNewline(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The parent of each process, from /proc.
std::map<int, int> parentsOfAll() {
    std::map<int, int> parents;
    DIR* proc = ::opendir("/proc");
    if (!proc) return parents;
    while (const dirent* entry = ::readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        int parent = 0;
        if (rest >> state >> parent) parents[pid] = parent;
    }
    ::closedir(proc);
    return parents;
}

// Whether the process is blocked in read(0, ...): /proc/<pid>/syscall starts with the call's
// number and its first argument.
bool readsStandardInput(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string fd;
    return (file >> number >> fd) && number == SYS_read && fd == "0x0";
}

}  // namespace

TmuxSession::TmuxSession(const std::vector<std::string>& argv) : TmuxSession(argv, Settings()) {}

TmuxSession::TmuxSession(const std::vector<std::string>& argv, const Settings& settings)
    : socket(dir / "tmux.sock"), statusFile(dir / "status") {
    if (argv.empty()) throw std::invalid_argument("TmuxSession: no program");
    writeFile(dir / "tmux.conf",
              "set -g default-shell /bin/sh\n"
              "set -g default-terminal screen\n"
              "set -g history-limit 100000\n"
              "set -g status off\n"
              // Should the shell below be killed, the pane's text stays readable.
              "set -g remain-on-exit on\n");

    // env takes its options before the first assignment: every removal comes first.
    std::string command;
    for (const auto& [name, value] : settings.env)
        if (value == unset) command += "-u " + shellQuote(name) + " ";
    for (const auto& [name, value] : settings.env)
        if (value != unset) command += shellQuote(name + "=" + value) + " ";
    for (const std::string& word : argv) command += shellQuote(word) + " ";
    std::string script;
    // SIGINT from the terminal reaches the whole foreground group, this shell too: it must
    // outlive the program to write the status.
    script += "trap : INT HUP; ";
    if (!settings.directory.empty()) script += "cd " + shellQuote(settings.directory) + " && ";
    script += "env " + command + "; echo $? > " + shellQuote(statusFile + ".part") + " && mv " +
              shellQuote(statusFile + ".part") + " " + shellQuote(statusFile);
    // The pane stays alive until the server goes: a dead pane gets a closing line at its
    // bottom, which scrolls the screen by one line at a moment no test can wait for.
    script += "; exec sleep infinity";

    const RunResult started = tmuxProcess({"new-session", "-d", "-s", "vn", "-x", std::to_string(settings.width),
                                           "-y", std::to_string(settings.height), script});
    if (started.status != 0) throw std::runtime_error("tmux new-session failed: " + started.err);
    startControl();
}

TmuxSession::~TmuxSession() {
    // The control client leaves when the server has gone: its end of the line tells.
    bool gone = false;
    if (controlFd >= 0 && ::send(controlFd, "kill-server\n", 12, MSG_NOSIGNAL) == 12) {
        std::string line;
        while (controlLine(line, 10)) {
        }
        gone = controlEnded;
    }
    stopControl();
    if (!gone) tmuxProcess({"kill-server"});
}

RunResult TmuxSession::tmuxProcess(std::vector<std::string> args) const {
    args.insert(args.begin(), {"/usr/bin/tmux", "-S", socket, "-f", dir / "tmux.conf"});
    // A test started from inside another tmux must not talk to that one.
    return run(args, {{"TMUX", unset}, {"TMUX_PANE", unset}});
}

RunResult TmuxSession::tmux(std::vector<std::string> args) const {
    RunResult result;
    if (control(args, result)) return result;
    return tmuxProcess(args);
}

void TmuxSession::startControl() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
    // The pane's output is not wanted on this line.
    std::vector<std::string> argv = {"/usr/bin/tmux", "-S", socket, "-f", dir / "tmux.conf", "-C",
                                     "attach-session", "-f", "no-output", "-t", "vn"};
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TMUX=", 5) != 0 && std::strncmp(*e, "TMUX_PANE=", 10) != 0) envStore.push_back(*e);
    std::vector<char*> envp, args;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 0);
        ::dup2(fds[1], 1);
        if (null >= 0) ::dup2(null, 2);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    if (null >= 0) ::close(null);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return;
    }
    controlPid = pid;
    controlFd = fds[0];
    // The attach itself answers first. The first command after it may go unanswered (seen with
    // tmux 3.3a on a busy machine: a minute's wait, then every command as a process of its
    // own): a command that changes nothing asks whether the line works, briefly and again, each
    // time with a mark of its own, before any of the session's own commands go this way.
    // Answers come in the order of their commands, so once one is read no older one is left.
    std::string line;
    bool attached = false;
    while (!attached && controlLine(line, 10))
        attached = line.rfind("%end ", 0) == 0 || line.rfind("%error ", 0) == 0;
    bool works = false;
    for (int tries = 0; attached && !works && tries < 5; ++tries) {
        const std::string mark = "ready-" + std::to_string(tries);
        const std::string probe = "display-message -p " + mark + "\n";
        if (::send(controlFd, probe.data(), probe.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(probe.size())) break;
        std::string text;
        bool inBlock = false;
        while (!works && controlLine(line, 2)) {
            if (line.rfind("%begin ", 0) == 0) {
                inBlock = true;
                text.clear();
            } else if (inBlock && (line.rfind("%end ", 0) == 0 || line.rfind("%error ", 0) == 0)) {
                inBlock = false;
                works = text == mark + "\n";
            } else if (inBlock) {
                text += line + "\n";
            }
        }
        if (controlEnded) break;
    }
    if (!works) stopControl();
}

void TmuxSession::stopControl() const {
    if (controlFd >= 0) ::close(controlFd);
    controlFd = -1;
    if (controlPid > 0) {
        // Its end of the line is closed: tmux leaves at once; a client that does not is ended.
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        while (::waitpid(controlPid, &status, WNOHANG) == 0) {
            if (secondsSince(start) > 5) {
                ::kill(controlPid, SIGKILL);
                ::waitpid(controlPid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    controlPid = -1;
}

bool TmuxSession::controlLine(std::string& line, double timeoutSeconds) const {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const size_t end = controlBuffer.find('\n');
        if (end != std::string::npos) {
            line = controlBuffer.substr(0, end);
            controlBuffer.erase(0, end + 1);
            return true;
        }
        const double left = timeoutSeconds - secondsSince(start);
        if (controlFd < 0 || left <= 0) return false;
        pollfd p = {controlFd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char chunk[65536];
        const ssize_t n = ::read(controlFd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            controlEnded = n == 0;
            return false;
        }
        controlBuffer.append(chunk, static_cast<size_t>(n));
    }
}

bool TmuxSession::control(const std::vector<std::string>& args, RunResult& result) const {
    if (controlFd < 0) return false;
    // Each word in single quotes, where tmux takes every character as it is: a word with a
    // quote or a line break goes to a client process instead.
    std::string command;
    for (const std::string& word : args) {
        for (const char c : word)
            if (c == '\'' || static_cast<unsigned char>(c) < 0x20) return false;
        command += (command.empty() ? "'" : " '") + word + "'";
    }
    command += "\n";
    for (size_t sent = 0; sent < command.size();) {
        const ssize_t n = ::send(controlFd, command.data() + sent, command.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            stopControl();
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    // The answer is the next block: "%begin ...", its lines, then "%end ..." or "%error ...".
    // Lines outside a block are notifications of the session and are passed over.
    // The block ends only at the guard line that repeats its "%begin" line's time, number and
    // flags: a line of the pane that happens to start with "%end" is text of the answer.
    std::string line;
    bool inBlock = false;
    std::string guard;
    std::string text;
    for (;;) {
        if (!controlLine(line, 60)) {
            stopControl();
            return false;
        }
        if (!inBlock) {
            inBlock = line.rfind("%begin ", 0) == 0;
            if (inBlock) guard = line.substr(6);
            continue;
        }
        const bool ok = line == "%end" + guard;
        if (ok || line == "%error" + guard) {
            result = RunResult();
            result.status = ok ? 0 : 1;
            (ok ? result.out : result.err) = text;
            return true;
        }
        text += line + "\n";
    }
}

void TmuxSession::sendKeys(const std::string& text) {
    if (text.empty()) return;
    // "--": a text that begins with "-" is keys, not options of tmux.
    tmux({"send-keys", "-t", "vn", "-l", "--", text});
}

void TmuxSession::pressKey(const std::string& key) { tmux({"send-keys", "-t", "vn", key}); }

std::string TmuxSession::screen() const {
    return withoutLastNewline(tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", "vn"}).out);
}

std::string TmuxSession::visible() const { return withoutLastNewline(tmux({"capture-pane", "-p", "-J", "-t", "vn"}).out); }

std::string TmuxSession::tty() const {
    return withoutLastNewline(tmux({"display-message", "-p", "-t", "vn", "#{pane_tty}"}).out);
}

namespace {

// The pause between two looks at the pane: short at first, for the screen that comes at once,
// then longer, since every look starts a tmux client (a process that parallel tests share the
// machine's capacity for) and a long wait is for an install or a download.
class Backoff {
public:
    void pause() {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ms = std::min(ms * 3 / 2, 100);
    }

private:
    int ms = 10;
};

}  // namespace

bool TmuxSession::waitFor(const std::string& text, double timeoutSeconds) {
    const auto start = std::chrono::steady_clock::now();
    Backoff backoff;
    for (;;) {
        if (screen().find(text) != std::string::npos) return true;
        if (secondsSince(start) > timeoutSeconds) return false;
        backoff.pause();
    }
}

bool TmuxSession::waitForNext(const std::string& text, double timeoutSeconds) {
    return waitForNextOn([this] { return screen(); }, text, timeoutSeconds);
}

std::string TmuxSession::said() const {
    std::string text = screen();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

bool TmuxSession::waitForNextSaid(const std::string& text, double timeoutSeconds) {
    return waitForNextOn([this] { return said(); }, text, timeoutSeconds);
}

bool TmuxSession::waitForNextOn(const std::function<std::string()>& shown, const std::string& text,
                                double timeoutSeconds) {
    const auto start = std::chrono::steady_clock::now();
    Backoff backoff;
    for (;;) {
        const size_t at = shown().find(text, mark);
        if (at != std::string::npos) {
            mark = at + text.size();
            return true;
        }
        if (secondsSince(start) > timeoutSeconds) return false;
        backoff.pause();
    }
}

std::string TmuxSession::answer(const std::string& text, const std::string& keys, double timeoutSeconds) {
    if (!waitForNext(text, timeoutSeconds)) return "no \"" + text + "\" on:\n" + screen();
    if (!waitForRead(timeoutSeconds)) return "no read after \"" + text + "\" on:\n" + screen();
    if (!keys.empty()) sendKeys(keys);
    pressKey("Enter");
    return std::string();
}

bool TmuxSession::waitForRead(double timeoutSeconds) {
    const int panePid = std::atoi(tmux({"display-message", "-p", "-t", "vn", "#{pane_pid}"}).out.c_str());
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const std::map<int, int> parents = parentsOfAll();
        std::set<int> pane = {panePid};
        // Parents may come after their children in /proc: repeat until no process is added.
        for (size_t before = 0; before != pane.size();) {
            before = pane.size();
            for (const auto& [pid, parent] : parents)
                if (pane.count(parent)) pane.insert(pid);
        }
        for (int pid : pane)
            if (readsStandardInput(pid)) return true;
        if (secondsSince(start) > timeoutSeconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int TmuxSession::waitForExit(double timeoutSeconds) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (::access(statusFile.c_str(), F_OK) == 0) return std::stoi(readFile(statusFile));
        if (secondsSince(start) > timeoutSeconds) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TmuxSession::Settings consoleWizardTerminal() {
    TmuxSession::Settings settings;
    settings.height = 40;
    settings.env["LANG"] = "C";
    settings.env["LC_ALL"] = "C";
    settings.env["HOME"] = "/root";
    for (const char* name : {"LANGUAGE", "TARNIX_INSTALLER_DEBUG", "HTTP_PROXY", "FTP_PROXY", "HTTP_PROXY_AUTH",
                             "TARNIX_DISABLE_HOSTNAME_CHECKING", "VANTRELL_STATUS_COOKIE"})
        settings.env[name] = unset;
    return settings;
}

}  // namespace testutil
