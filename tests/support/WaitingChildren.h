#ifndef VN_TESTS_SUPPORT_WAITINGCHILDREN_H
#define VN_TESTS_SUPPORT_WAITINGCHILDREN_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace testutil {

// Children of the test that wait for the end of one pipe (their standard input, or a read of
// it); they end when the pipe does, and are killed and reaped in any case.
class WaitingChildren {
public:
    WaitingChildren();
    ~WaitingChildren();
    WaitingChildren(const WaitingChildren&) = delete;
    WaitingChildren& operator=(const WaitingChildren&) = delete;

    // A copy of the test that waits, never exec'ing.
    pid_t waiting();
    // "sh -c 'read x' WORDS..." from the directory `cwd` (empty: the test's), once a byte comes
    // on `go` (-1: at once).
    pid_t shell(const std::vector<std::string>& words, const std::string& cwd = "", int go = -1);
    // Until `pid` runs the shell with its command line laid out (an exec names the program
    // before it lays out the new command line); false where it does not within 30 s.
    static bool runsTheShell(pid_t pid);

    std::vector<pid_t> pids;

private:
    int keep[2] = {-1, -1};
};

}  // namespace testutil

#endif
