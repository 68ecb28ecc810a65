// Children of the test that wait for the end of one pipe (see the header).
#include "support/WaitingChildren.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestUtil.h"

namespace testutil {

WaitingChildren::WaitingChildren() {
    if (::pipe2(keep, O_CLOEXEC) != 0) keep[0] = keep[1] = -1;
}

WaitingChildren::~WaitingChildren() {
    ::close(keep[1]);
    // A child made by waiting() holds its own copy of the write end, so the close alone does not
    // end its read; SIGKILL does, and waitpid() then reaps it.
    for (const pid_t pid : pids) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

pid_t WaitingChildren::waiting() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        char byte;
        while (::read(keep[0], &byte, 1) < 0) {
        }
        ::_exit(0);
    }
    pids.push_back(pid);
    return pid;
}

pid_t WaitingChildren::shell(const std::vector<std::string>& words, const std::string& cwd, int go) {
    // The words follow the script, so sh takes them as $0, $1 and so on: they show in the command
    // line but are not run.
    std::vector<std::string> line = {"sh", "-c", "read x"};
    line.insert(line.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& w : line) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        char byte;
        // The end of the pipe on `go` lets the child on as a byte does, since read() then returns
        // 0; only a failed read is repeated.
        while (go >= 0 && ::read(go, &byte, 1) < 0) {
        }
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::dup2(keep[0], 0);
        ::execv("/bin/sh", argv.data());
        ::_exit(127);
    }
    pids.push_back(pid);
    return pid;
}

bool WaitingChildren::runsTheShell(pid_t pid) {
    return waitUntil(
        [pid] {
            const std::string line = readFile("/proc/" + std::to_string(pid) + "/cmdline");
            // Each argument in cmdline ends in a NUL. Until the exec, the child still shows the
            // test's own command line.
            return line.rfind(std::string("sh") + '\0' + "-c" + '\0', 0) == 0;
        },
        30);
}

}  // namespace testutil
