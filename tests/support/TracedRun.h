#ifndef VN_TESTS_SUPPORT_TRACEDRUN_H
#define VN_TESTS_SUPPORT_TRACEDRUN_H

#include <functional>
#include <string>
#include <vector>

namespace testutil {

// What a body run in a child process did to the host, in the order it did it, as strace saw
// it (root or a tracer allowed to attach, so sandbox tests only):
//   "run: <command>"    a program that the body's process started (itself or through a
//                       child that runs no program of its own): for "sh -c <command>", and for
//                       the middle process of a command (ChildCommand), the command text, else
//                       the program's arguments joined by blanks;
//   "write: <path>"     a file the body's process opened for writing (the path it resolved to);
//   "rename: <a> <b>"   a rename by the body's process;
//   "sync: <path>"      with `syncs`: an fsync or fdatasync by the body's process of the file
//                       or directory at <path>.
// What the started programs did in turn is not in it.
struct TracedRun {
    std::string result;  // what the body returned, as inChild gives it
    std::vector<std::string> record;
};

TracedRun traceInChild(const std::function<std::string()>& body, bool syncs = false);

// The record above, read from the output of "strace -f -y" (one file, each line led by its
// process's id) that followed the body's process `mainPid`.
std::vector<std::string> recordOfTrace(const std::string& trace, const std::string& mainPid);

}  // namespace testutil

#endif
