// The reading of strace's output into what a traced body did: calls that another process's call
// came in the middle of, calls that failed, halves without the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TracedRun.h"

namespace tracedruntest {

// The body's process is 100; it starts 101 and 102.
const std::string startsChild = "100   clone(child_stack=NULL, flags=CLONE_CHILD_CLEARTID|SIGCHLD, child_tidptr=0x7f0a) = 101\n";
// The blanks before the equals sign matter: the reader takes the last " = " and steps back over
// blanks to the closing parenthesis. What follows, here "102", is used unchanged as the new
// process's id, with 100 as its parent.
const std::string startsSecondChild = "100   vfork()                           = 102\n";
// Gives "run: uname -r" and not the whole argument list, because there are three arguments and the
// second is "-c". It counts only in a trace that also holds a successful start of 101; without
// one, 101 has no known parent and the program is left out.
const std::string runsUname = "101   execve(\"/bin/sh\", [\"sh\", \"-c\", \"uname -r\"], 0x7ffd /* 20 vars */) = 0\n";

// One trace and the record it must give. The rows fill it by position, so the order of the fields
// matters.
struct Row {
    const char* what;
    // Whole lines, each led by its process's id and ended by a newline, so that pieces can be
    // joined with +.
    std::string trace;
    // Compared as a whole: order and number of entries count, and an empty list means that nothing
    // may be recorded.
    std::vector<std::string> record;
};

// Feeds written traces straight to recordOfTrace, so no strace runs and no right to attach to a
// process is needed.
TEST(TracedRun, ReadsTheCallsThatSucceededWholeInTheOrderTheyBegan) {
    // In the crossed row the calls begin as clone, vfork, make, uname, at places 0 to 3. The
    // second half for 102 completes place 3 before the one for 101 completes place 2, yet make is
    // recorded first, since a joined call keeps the place of its first half. In the killed row the
    // "+++" line counts as the next entry of 101 and drops its waiting half, so the later
    // "resumed" line finds nothing to join.
    const Row rows[] = {
        {"a call on one line", startsChild + runsUname, {"run: uname -r"}},
        {"a program run in two halves, another process's call between them",
         startsChild +
             "101   execve(\"/bin/sh\", [\"sh\", \"-c\", \"uname -r\"], 0x7ffd /* 20 vars */ <unfinished ...>\n"
             "100   openat(AT_FDCWD</>, \"/etc/hosts\", O_RDONLY|O_CLOEXEC) = 3</etc/hosts>\n"
             "101   <... execve resumed>)             = 0\n",
         {"run: uname -r"}},
        // Who started the program is known only from the second half.
        {"the start of a process in two halves, the new process's program between them",
         "100   clone(child_stack=NULL, flags=CLONE_CHILD_CLEARTID|SIGCHLD <unfinished ...>\n" + runsUname +
             "100   <... clone resumed>, child_tidptr=0x7f0a) = 101\n",
         {"run: uname -r"}},
        {"the halves of two processes' calls crossed: in the order the calls began",
         startsChild + startsSecondChild +
             "101   execve(\"/usr/bin/make\", [\"make\", \"-V\", \"PORTSDIR\"], 0x7ffd /* 20 vars */ <unfinished ...>\n"
             "102   execve(\"/usr/bin/uname\", [\"uname\", \"-r\"], 0x7ffd /* 20 vars */ <unfinished ...>\n"
             "102   <... execve resumed>)             = 0\n"
             "101   <... execve resumed>)             = 0\n",
         {"run: make -V PORTSDIR", "run: uname -r"}},
        {"a file opened for writing, in two halves",
         startsChild + "100   openat(AT_FDCWD</>, \"/etc/make.conf\", O_WRONLY|O_CREAT|O_TRUNC, 0666 <unfinished ...>\n" +
             runsUname + "100   <... openat resumed>)             = 3</etc/make.conf>\n"
             "100   rename(\"/etc/.make.conf.1\", \"/etc/make.conf\" <unfinished ...>\n"
             "101   openat(AT_FDCWD</>, \"/etc/ld.so.cache\", O_RDONLY|O_CLOEXEC) = 3</etc/ld.so.cache>\n"
             "100   <... rename resumed>)             = 0\n",
         {"write: /etc/make.conf", "run: uname -r", "rename: /etc/.make.conf.1 /etc/make.conf"}},
        // A shell looks for its program along PATH: only the one it found runs.
        {"programs not found before the one that runs",
         startsChild +
             "101   execve(\"/usr/local/sbin/uname\", [\"uname\", \"-r\"], 0x7ffd /* 20 vars */) = -1 ENOENT (No such file "
             "or directory)\n"
             "101   execve(\"/usr/local/bin/uname\", [\"uname\", \"-r\"], 0x7ffd /* 20 vars */ <unfinished ...>\n"
             "100   openat(AT_FDCWD</>, \"/etc/hosts\", O_RDONLY|O_CLOEXEC) = 3</etc/hosts>\n"
             "101   <... execve resumed>)             = -1 ENOENT (No such file or directory)\n"
             "101   execve(\"/usr/bin/uname\", [\"uname\", \"-r\", \"-s\"], 0x7ffd /* 20 vars */) = 0\n",
         {"run: uname -r -s"}},
        {"a failed write, a failed rename, a start to be tried again",
         "100   openat(AT_FDCWD</>, \"/etc/make.conf\", O_WRONLY|O_CREAT|O_TRUNC, 0666) = -1 EACCES (Permission denied)\n"
         "100   rename(\"/etc/a\", \"/etc/b\")       = -1 ENOENT (No such file or directory)\n"
         "100   clone(child_stack=NULL, flags=CLONE_CHILD_CLEARTID|SIGCHLD, child_tidptr=0x7f0a) = ? ERESTARTNOINTR (To "
         "be restarted)\n" +
             startsChild + runsUname,
         {"run: uname -r"}},
        {"a first half whose process was killed before the call ended",
         startsChild +
             "101   execve(\"/bin/sh\", [\"sh\", \"-c\", \"uname -r\"], 0x7ffd /* 20 vars */ <unfinished ...>\n"
             "101   +++ killed by SIGKILL +++\n"
             "101   <... execve resumed>)             = 0\n",
         {}},
        {"a first half at the end of the trace", startsChild + "101   execve(\"/bin/sh\", [\"sh\", \"-c\", \"uname -r\"] <unfinished ...>\n", {}},
        {"a second half whose first came before the trace began",
         startsChild + "101   <... execve resumed>)             = 0\n", {}},
        {"a program of a process the body did not start",
         "100   clone(child_stack=NULL, flags=SIGCHLD <unfinished ...>\n"
         "100   +++ killed by SIGKILL +++\n" +
             runsUname,
         {}},
    };
    // EXPECT_EQ does not leave the test, so a failing row does not hide the results of those after
    // it.
    for (const Row& row : rows) {
        // Holds until the end of this turn of the loop, so a failure names its own row only.
        SCOPED_TRACE(row.what);
        // 100 is the body's process in each trace: opens and renames count only under that id,
        // programs only in processes descended from it.
        EXPECT_EQ(testutil::recordOfTrace(row.trace, "100"), row.record);
    }
}

}  // namespace tracedruntest
