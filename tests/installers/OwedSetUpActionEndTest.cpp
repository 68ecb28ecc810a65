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

#include "common/Log.h"
#include "installers/Installer.h"
#include "support/EnglishTest.h"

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

// The lines a failed set-up (the run's own or an owed one) and a failed PREP action are said by:
// which release, its command as a line shows it (where its lines end), and how that ended: a
// signal by its name and number, whatever ended the shell with it, or the exit status, a compound
// command's 128 + n included.
class OwedSetUpFailedLine : public testutil::EnglishTest {};

TEST_F(OwedSetUpFailedLine, NamesTheReleaseTheCommandAndHowItEnded) {
    struct Row {
        const char* what;
        std::string command;
        int status;
        std::string how;
    } rows[] = {
        {"a shell that sent itself SIGSEGV", "kill -SEGV $$", signalled(SIGSEGV),
         "its command \"kill -SEGV $$\" was ended by signal SIGSEGV (11)."},
        {"a program that crashed and dumped core", "exec python3 -c 'import ctypes; ctypes.string_at(0)'",
         signalled(SIGSEGV, true),
         "its command \"exec python3 -c 'import ctypes; ctypes.string_at(0)'\" was ended by signal SIGSEGV (11)."},
        {"an abort", "abort-me", signalled(SIGABRT), "its command \"abort-me\" was ended by signal SIGABRT (6)."},
        {"a real-time signal", "x", signalled(SIGRTMIN + 2), "its command \"x\" was ended by signal SIGRTMIN+2 (" +
                                                                 std::to_string(SIGRTMIN + 2) + ")."},
        {"an exit status", "exit 3", W_EXITCODE(3, 0), "its command \"exit 3\" ended with exit status 3."},
        {"a compound command whose program crashed", "true; kill -SEGV $$; true", exitedAfter(SIGSEGV),
         "its command \"true; kill -SEGV $$; true\" ended with exit status 139."},
        {"a command of several lines, shortened",
         "mkdir -p /var/lib/vantrell-fixture &&\n  /var/lib/vantrell-fixture/slow-work --with a long list of words",
         signalled(SIGSEGV),
         "its command \"mkdir -p /var/lib/vantrell-fixture && \xe2\x86\xb5 /var/lib/vantrell-fixture/slow-work "
         "--w\xe2\x80\xa6\" was ended by signal SIGSEGV (11)."},
        {"a command of several lines whose last exits", "touch /var/lib/m\necho second-line >> log\nexit 5",
         W_EXITCODE(5, 0),
         "its command \"touch /var/lib/m \xe2\x86\xb5 echo second-line >> log \xe2\x86\xb5 exit 5\" ended with exit "
         "status 5."},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(OwedSetUp::failedLine("Tarnix 10.1", row.command, row.status),
                  "The set-up of Tarnix 10.1 failed: " + row.how + " It is not tried again: the log " + Log::fileName() +
                      " names the command, to run by hand once its cause is mended.")
            << row.what;
        EXPECT_EQ(Installer::prepFailedLine("Tarnix 10.1", row.command, row.status),
                  "A PREP action of Tarnix 10.1 failed: " + row.how + " The log " + Log::fileName() +
                      " names the whole command.")
            << row.what;
    }
}

}  // namespace owedsetupactionendtest
