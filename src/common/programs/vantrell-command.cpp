// The middle process of a command line (MiddleProcess.h) as a program of its own. The installer
// starts it from a copy of this program that it carries in memory (ChildCommand.cpp), so that a
// command never copies the installer, whatever its size.
//
// usage: vantrell-command TOOLS EXEC-FAILURE-TEXT LOCK LINE
//   TOOLS              the package tools' programs, separated by commas (MiddleProcess::tools)
//   EXEC-FAILURE-TEXT  the text of the line written when the shell cannot be started
//   LOCK               "4" when the command lock is on descriptor 4 (MiddleProcess::lockFd),
//                      "-" when it holds none
//   LINE               the command line, run as "/bin/sh -c LINE"
// The command's output is on descriptors 1 and 2, the channel to the installer on 3.
#include <sys/prctl.h>

#include "../ChildFailureLine.h"
#include "../MiddleProcess.h"

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    // Started through /proc/self/fd, the kernel would name it by a number.
    ::prctl(PR_SET_NAME, "vantrell", 0, 0, 0);
    const ChildFailureLine execFailure(argv[2]);
    const ChildFailureLine nullFailure("Unable to read from '/dev/null'");
    char sh[] = "sh";
    char dashC[] = "-c";
    char* const shell[] = {sh, dashC, argv[4], nullptr};
    MiddleProcess middle;
    middle.shellArguments = shell;
    middle.execFailure = &execFailure;
    middle.nullFailure = &nullFailure;
    middle.tools = argv[1];
    middle.holdsLock = argv[3][0] != '-';
    middle.run();
}
