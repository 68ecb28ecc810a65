#include "support/TracedRun.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>

#include "support/TestUtil.h"

namespace testutil {

namespace {

// The quoted string of strace's output that starts at `pos` (at its '"'), unescaped; `pos`
// ends after it.
std::string quoted(const std::string& line, std::string::size_type& pos) {
    std::string out;
    if (pos >= line.size() || line[pos] != '"') return out;
    for (++pos; pos < line.size() && line[pos] != '"'; ++pos) {
        char c = line[pos];
        if (c == '\\' && pos + 1 < line.size()) {
            c = line[++pos];
            if (c == 'n') c = '\n';
            else if (c == 't') c = '\t';
            else if (c == 'x' && pos + 2 < line.size()) {
                c = static_cast<char>(std::strtol(line.substr(pos + 1, 2).c_str(), nullptr, 16));
                pos += 2;
            }
        }
        out += c;
    }
    ++pos;
    return out;
}

// The path strace prints after a returned descriptor: "= 3</etc/make.conf>".
std::string returnedPath(const std::string& line) {
    const std::string::size_type open = line.rfind("</");
    if (open == std::string::npos || line.empty() || line[line.size() - 1] != '>') return std::string();
    return line.substr(open + 1, line.size() - open - 2);
}

struct Call {
    std::string pid;
    std::string name;
    std::string text;    // the call from its name on
    std::string result;  // what follows ") = "
};

// Fills in the name and result of `c` from its whole text; false when it is no call that
// returned, or one that failed ("= -1 ENOENT (...)", "= ? ERESTARTSYS (...)"): what was tried
// and refused did nothing to the host.
bool succeeded(Call& c) {
    // strace pads a short call with blanks up to its result column: "vfork()      = 12".
    const std::string::size_type equals = c.text.rfind(" = ");
    if (equals == std::string::npos) return false;
    const std::string::size_type close = c.text.find_last_not_of(' ', equals);
    if (close == std::string::npos || c.text[close] != ')') return false;
    c.name = c.text.substr(0, c.text.find('('));
    c.result = c.text.substr(equals + 3);
    return !c.result.empty() && c.result[0] != '-' && c.result[0] != '?';
}

// The calls of the trace that succeeded, in the order they began. A call that another
// process's or thread's call came in the middle of is written in two halves, each on a line of
// its own, its process's id on both:
//   "12  execve("/bin/sh", ["sh", "-c", "uname -r"], 0x7ff0 /* 9 vars */ <unfinished ...>"
//   "12  <... execve resumed>) = 0"
// and is joined again. A half without the other (the trace began or the process ended in the
// middle of the call) is no call.
std::vector<Call> callsOf(const std::string& trace) {
    const std::string unfinished = " <unfinished ...>";
    const std::string resumed = " resumed>";
    std::vector<Call> begun;
    // The index in `begun` of each process's call that waits for its second half.
    std::map<std::string, size_t> open;
    for (const std::string& line : splitLines(trace)) {
        const std::string::size_type blank = line.find(' ');
        const std::string::size_type start = blank == std::string::npos ? blank : line.find_first_not_of(' ', blank);
        if (start == std::string::npos) continue;
        Call c;
        c.pid = line.substr(0, blank);
        c.text = line.substr(start);
        if (c.text.compare(0, 5, "<... ") == 0) {
            const std::string::size_type end = c.text.find(resumed);
            const auto first = open.find(c.pid);
            if (end == std::string::npos || first == open.end()) continue;
            begun[first->second].text += c.text.substr(end + resumed.size());
            open.erase(first);
            continue;
        }
        // A process's next call begins only when its last has ended: a first half still
        // waiting then never gets its second.
        open.erase(c.pid);
        if (c.text.size() >= unfinished.size() &&
            c.text.compare(c.text.size() - unfinished.size(), unfinished.size(), unfinished) == 0) {
            c.text.erase(c.text.size() - unfinished.size());
            open[c.pid] = begun.size();
        }
        begun.push_back(c);
    }
    std::vector<Call> calls;
    for (Call& c : begun)
        if (succeeded(c)) calls.push_back(c);
    return calls;
}

}  // namespace

std::vector<std::string> recordOfTrace(const std::string& trace, const std::string& mainPid) {
    const std::vector<Call> calls = callsOf(trace);
    // Who started whom, from the whole trace first: a new process may be seen running before
    // its parent's fork is seen returning.
    std::map<std::string, std::string> parent;
    for (const Call& c : calls)
        if (c.name == "clone" || c.name == "clone3" || c.name == "fork" || c.name == "vfork") parent[c.result] = c.pid;
    std::set<std::string> started;
    std::vector<std::string> record;
    for (const Call& c : calls) {
        const std::string& pid = c.pid;
        const std::string& call = c.text;
        const std::string& name = c.name;
        if (name == "execve") {
            // A program the body started: the first one run in a process that descends from
            // the body's through processes that ran none (a fork that waits for the shell).
            bool ours = false;
            for (std::string p = parent[pid]; !p.empty(); p = parent[p]) {
                if (p == mainPid) {
                    ours = true;
                    break;
                }
                if (started.count(p)) break;
            }
            if (started.count(pid) || !ours) continue;
            std::string::size_type pos = call.find('[');
            std::vector<std::string> args;
            while (pos != std::string::npos && pos < call.size() && call[pos] != ']') {
                pos = call.find('"', pos);
                if (pos == std::string::npos) break;
                args.push_back(quoted(call, pos));
                if (pos < call.size() && call[pos] == ']') break;
            }
            // The middle process of a command (src/common/programs) is no program of the body's:
            // the shell it starts with the command's line is.
            if (!args.empty() && args[0] == "vn-command") continue;
            started.insert(pid);
            std::string command;
            if (args.size() == 3 && args[1] == "-c") {
                command = args[2];
            } else {
                for (const std::string& a : args) command += (command.empty() ? "" : " ") + a;
            }
            record.push_back("run: " + command);
        } else if (pid == mainPid && name == "openat") {
            if (call.find("O_WRONLY") == std::string::npos && call.find("O_RDWR") == std::string::npos) continue;
            record.push_back("write: " + returnedPath(call));
        } else if (pid == mainPid && (name == "rename" || name == "renameat" || name == "renameat2")) {
            std::string::size_type pos = call.find('"');
            const std::string from = quoted(call, pos);
            pos = call.find('"', pos);
            const std::string to = pos == std::string::npos ? std::string() : quoted(call, pos);
            record.push_back("rename: " + from + " " + to);
        } else if (pid == mainPid && (name == "fsync" || name == "fdatasync")) {
            // "fsync(3</etc/apt>)": the descriptor's path up to the call's closing parenthesis.
            const std::string::size_type open = call.find('<');
            const std::string::size_type close = call.find(">)");
            if (open != std::string::npos && close != std::string::npos && close > open)
                record.push_back("sync: " + call.substr(open + 1, close - open - 1));
        }
    }
    return record;
}

TracedRun traceInChild(const std::function<std::string()>& body, bool syncs) {
    int pidPipe[2], goPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0 || ::pipe2(goPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    ChildTask child([&] {
        ::close(pidPipe[0]);
        ::close(goPipe[1]);
        // Where the kernel asks who may trace whom, anyone may.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::write(pidPipe[1], pid.data(), pid.size()) != static_cast<ssize_t>(pid.size())) return std::string("no pid");
        ::close(pidPipe[1]);
        char go;
        while (::read(goPipe[0], &go, 1) < 0 && errno == EINTR) {
        }
        return body();
    });
    ::close(pidPipe[1]);
    ::close(goPipe[0]);
    std::string pid;
    char c;
    while (::read(pidPipe[0], &c, 1) == 1 && c != '\n') pid += c;
    ::close(pidPipe[0]);

    const TempDir dir;
    const std::string traceFile = dir / "trace";
    // strace tells on its error output when it holds the process; that comes through here.
    // Every call is written, the failed ones too: with -z (only those that succeeded) strace
    // wrote, under load, one process's call into the line of another's and left out the second
    // half of a call that another came in the middle of. The reader keeps those that succeeded.
    Background strace({"/bin/sh", "-c",
                       "exec /usr/bin/strace -f -y -s 4096 -e trace=execve,openat,rename,renameat,renameat2,"
                       "clone,clone3,fork,vfork" + std::string(syncs ? ",fsync,fdatasync" : "") +
                           " -e signal=none -o " +
                           traceFile + " -p " + pid + " 2>&1"});
    std::string said, line;
    bool attached = false;
    for (int i = 0; i < 100 && !attached; ++i) {
        line = strace.readLine();
        said += line + "\n";
        attached = line.find("attached") != std::string::npos;
        if (line.empty()) break;
    }
    if (!attached) ADD_FAILURE() << "strace did not attach to " << pid << ":\n" << said;
    if (::write(goPipe[1], "g", 1) != 1) ADD_FAILURE() << "the child went away";
    ::close(goPipe[1]);

    TracedRun run;
    run.result = child.result();
    // strace ends with the process it traced.
    while (!strace.readLine().empty()) {
    }
    strace.stop(0);
    run.record = recordOfTrace(readFile(traceFile), pid);
    return run;
}

}  // namespace testutil
