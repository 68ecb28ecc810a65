// How a command of the run's own POST actions ended, as its set-up takes it: a signal that ends
// work from outside (an administrator's kill of the shell, the out-of-memory killer, a hang-up)
// cuts the set-up short, and what of it did not run stays owed for the next run; a command that
// crashes by its own fault has failed, like one that exits with a non-zero status: its rollback
// pass runs and the run ends with the POST actions' failure. A shell that runs a compound
// command ("a; b", "a && b") outlives the command that died and ends with 128 + the signal: the
// signal is not the shell's own, and the command failed, whatever the signal was.
#include "installers/OwedSetUp.h"

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace owedsetupactionendtest {

using End = OwedSetUp::ActionEnd;

const char* nameOf(End end) {
    switch (end) {
        case End::succeeded: return "succeeded";
        case End::failed: return "failed";
        case End::cut: return "cut";
    }
    return "?";
}

// The wait status of a shell that a signal ended (a simple command the shell ran in its own
// process, `exec` or `. script`), with or without a core dump.
int signalled(int signal, bool core = false) { return signal | (core ? WCOREFLAG : 0); }
// The wait status of a shell that outlived the command a signal ended, as a compound one does.
int exitedAfter(int signal) { return W_EXITCODE(128 + signal, 0); }

TEST(OwedSetUpActionEnd, OnlySignalsThatEndWorkFromOutsideCutTheSetUp) {
    struct Row {
        const char* what;
        int signal;
        End simple;  // the shell itself ended by the signal
    } rows[] = {
        // Sent from outside: a kill, a stop request's signal that the run did not send, the
        // terminal gone.
        {"SIGKILL", SIGKILL, End::cut},
        {"SIGTERM", SIGTERM, End::cut},
        {"SIGINT", SIGINT, End::cut},
        {"SIGHUP", SIGHUP, End::cut},
        {"SIGQUIT", SIGQUIT, End::cut},
        // A fault of the command's own.
        {"SIGSEGV", SIGSEGV, End::failed},
        {"SIGABRT", SIGABRT, End::failed},
        {"SIGBUS", SIGBUS, End::failed},
        {"SIGFPE", SIGFPE, End::failed},
        {"SIGILL", SIGILL, End::failed},
        {"SIGSYS", SIGSYS, End::failed},
        {"SIGTRAP", SIGTRAP, End::failed},
        // Any other signal is the command's failure too.
        {"SIGPIPE", SIGPIPE, End::failed},
        {"SIGALRM", SIGALRM, End::failed},
        {"SIGUSR1", SIGUSR1, End::failed},
        {"SIGXCPU", SIGXCPU, End::failed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_STREQ(nameOf(OwedSetUp::actionEnd(signalled(row.signal))), nameOf(row.simple)) << "a simple command";
        EXPECT_STREQ(nameOf(OwedSetUp::actionEnd(signalled(row.signal, true))), nameOf(row.simple))
            << "a simple command that dumped core";
        EXPECT_STREQ(nameOf(OwedSetUp::actionEnd(exitedAfter(row.signal))), "failed") << "a compound command";
    }
}

TEST(OwedSetUpActionEnd, AnExitStatusSaysWhetherTheCommandSucceeded) {
    EXPECT_STREQ(nameOf(OwedSetUp::actionEnd(W_EXITCODE(0, 0))), "succeeded");
    for (const int status : {1, 2, 126, 127, 128, 255})
        EXPECT_STREQ(nameOf(OwedSetUp::actionEnd(W_EXITCODE(status, 0))), "failed") << status;
}

}  // namespace owedsetupactionendtest
