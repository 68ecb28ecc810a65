// The middle process of a command line (MiddleProcess.h) as a program of its own. The installer
// starts it from a copy of this program that it carries in memory (ChildCommand.cpp), so that a
// command never copies the installer, whatever its size.
//
// usage: vn-command TOOLS LOCK NOTES
//   TOOLS  the package tools' programs, separated by commas (MiddleProcess::tools)
//   LOCK   "4" when the command lock is on descriptor 4 (MiddleProcess::lockFd), "-" when it
//          holds none
//   NOTES  "5" when the notes' directory is on descriptor 5 (MiddleProcess::notesFd), "-" when it
//          takes no notes
// and in the environment, which the shell does not see:
//   VN_COMMAND_LINE     the command line, run as "/bin/sh -c LINE"
//   VN_COMMAND_FAILURE  the text of the line written when the shell cannot be started
//   VN_COMMAND_SCRIPTS  the directories of maintainer scripts (MiddleProcess::scripts)
//   VN_COMMAND_WAIT_MS  how long it waits at most for what works below the ended command
//                       (MiddleProcess::waitBoundMs)
//   VN_COMMAND_FORK_FLAG  "1" where the kernel shows which processes are forks that never
//                       exec'd (MiddleProcess::forkFlagShown)
// So the process's own command line names neither the installer nor what the command runs (no
// kill by a name or a command line that means either, pkill -f, ends it), and carries no text
// that reads like a failure in a listing of processes. The command's output is on descriptors 1
// and 2, the channel to the installer on 3.
#include <sys/prctl.h>

#include <cstring>

#include "../ChildFailureLine.h"
#include "../MiddleProcess.h"

extern char** environ;

// The value of the environment variable `variable` ("NAME="), taken out of the environment the
// shell gets; nullptr when it is not there.
char* takeOut(const char* variable) {
    const size_t length = std::strlen(variable);
    char* value = nullptr;
    char** kept = environ;
    for (char** e = environ; *e; ++e) {
        if (!value && std::strncmp(*e, variable, length) == 0)
            value = *e + length;
        else
            *kept++ = *e;
    }
    *kept = nullptr;
    return value;
}

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    // Started through /proc/self/fd, the kernel would name it by a number.
    ::prctl(PR_SET_NAME, MiddleProcess::programName, 0, 0, 0);
    char* line = takeOut("VN_COMMAND_LINE=");
    const char* failure = takeOut("VN_COMMAND_FAILURE=");
    const char* scripts = takeOut("VN_COMMAND_SCRIPTS=");
    const char* bound = takeOut("VN_COMMAND_WAIT_MS=");
    const char* forkFlag = takeOut("VN_COMMAND_FORK_FLAG=");
    if (!line) return 2;
    const ChildFailureLine execFailure(failure ? failure : "");
    const ChildFailureLine nullFailure("Unable to read from '/dev/null'");
    char sh[] = "sh";
    char dashC[] = "-c";
    char* const shell[] = {sh, dashC, line, nullptr};
    MiddleProcess middle;
    middle.shellArguments = shell;
    middle.execFailure = &execFailure;
    middle.nullFailure = &nullFailure;
    middle.tools = argv[1];
    middle.scripts = scripts ? scripts : "";
    middle.forkFlagShown = forkFlag && std::strcmp(forkFlag, "1") == 0;
    middle.holdsLock = argv[2][0] != '-';
    middle.takesNotes = argv[3][0] != '-';
    if (bound) {
        long ms = 0;
        const char* p = bound;
        for (; *p >= '0' && *p <= '9' && ms <= middle.waitBoundMs; ++p) ms = ms * 10 + (*p - '0');
        if (*p == '\0' && p != bound && ms <= middle.waitBoundMs) middle.waitBoundMs = static_cast<int>(ms);
    }
    middle.run();
}
