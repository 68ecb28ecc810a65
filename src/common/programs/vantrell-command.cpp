// The middle process of a command line (MiddleProcess.h) as a program of its own. The installer
// starts it from a copy of this program that it carries in memory (ChildCommand.cpp), so that a
// command never copies the installer, whatever its size.
//
// usage: vn-command TOOLS EXEC-FAILURE-TEXT LOCK NOTES
//   TOOLS              the package tools' programs, separated by commas (MiddleProcess::tools)
//   EXEC-FAILURE-TEXT  the text of the line written when the shell cannot be started
//   LOCK               "4" when the command lock is on descriptor 4 (MiddleProcess::lockFd),
//                      "-" when it holds none
//   NOTES              "5" when the notes' directory is on descriptor 5 (MiddleProcess::notesFd),
//                      "-" when it takes no notes
// The command line, run as "/bin/sh -c LINE", comes in the environment variable VN_COMMAND_LINE,
// which the shell does not see: the process's own command line names neither the installer nor
// what the command runs, so that no kill by a name or a command line that means the installer
// (pkill -f) ends it. The command's output is on descriptors 1 and 2, the channel to the
// installer on 3.
#include <sys/prctl.h>

#include <cstring>

#include "../ChildFailureLine.h"
#include "../MiddleProcess.h"

extern char** environ;

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    // Started through /proc/self/fd, the kernel would name it by a number.
    ::prctl(PR_SET_NAME, MiddleProcess::programName, 0, 0, 0);
    const char variable[] = "VN_COMMAND_LINE=";
    char* line = nullptr;
    // The line leaves the environment the shell gets.
    char** kept = environ;
    for (char** e = environ; *e; ++e) {
        if (!line && std::strncmp(*e, variable, sizeof variable - 1) == 0)
            line = *e + sizeof variable - 1;
        else
            *kept++ = *e;
    }
    *kept = nullptr;
    if (!line) return 2;
    const ChildFailureLine execFailure(argv[2]);
    const ChildFailureLine nullFailure("Unable to read from '/dev/null'");
    char sh[] = "sh";
    char dashC[] = "-c";
    char* const shell[] = {sh, dashC, line, nullptr};
    MiddleProcess middle;
    middle.shellArguments = shell;
    middle.execFailure = &execFailure;
    middle.nullFailure = &nullFailure;
    middle.tools = argv[1];
    middle.holdsLock = argv[3][0] != '-';
    middle.takesNotes = argv[4][0] != '-';
    middle.run();
}
