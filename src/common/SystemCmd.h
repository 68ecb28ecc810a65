#ifndef VN_COMMON_SYSTEMCMD_H
#define VN_COMMON_SYSTEMCMD_H

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "ChildCommand.h"
#include "Pipe.h"

// One command line run as "/bin/sh -c <line>" whose standard output the caller reads from `fp`
// while it runs. Its error output goes into the log (level 0) through a thread of the object,
// so it never mixes into `fp` and neither pipe blocks the command for long. Lives on the
// caller's stack for one command; never copied.
class SystemCmd {
public:
    // The direction of the data pipe: the caller reads the command's standard output.
    enum open_mode_t { read_mode = 0 };

    // The thread body: copies its descriptor into the log until end of file. It never closes
    // the descriptor; the object does, after the join.
    class StderrLogger {
    public:
        explicit StderrLogger(int fd, std::string* kept = nullptr) : fd(fd), kept(kept) {}
        void operator()() const;
        int fd;
        // Where what it copies is kept as well (its last keptBytes), when given.
        std::string* kept;
    };
    static constexpr size_t keptBytes = 64 * 1024;

    // Starts the command; `fp` is ready to read on return. Raises (4,2,1,1) when the pipes, the
    // stream or the child cannot be made; nothing is left running then. A stop reaches what
    // the command started as `policy` says. The reads of `fp` take the run's stop request
    // (ChildCommand's loop): the output then ends with the stopped command, and wait() (or the
    // destructor) raises "user_canceled".
    SystemCmd(const std::string& cmd, open_mode_t mode, bool check);
    SystemCmd(const std::string& cmd, open_mode_t mode, bool check, const StopPolicy& policy);
    // The same, the command's error output kept in `errorOutput` as well (its last keptBytes),
    // for a caller that says what the command said once the object has gone.
    SystemCmd(const std::string& cmd, open_mode_t mode, bool check, std::string* errorOutput);
    // Closes `fp`, reaps the child, joins the thread; with `check`, a status other than 0 raises
    // (4,2,2,2) "vantrell: Error in execution of <name>". While another exception leaves the
    // owner's scope the failure is logged instead, so the program is not terminated.
    virtual ~SystemCmd() noexcept(false);
    SystemCmd(const SystemCmd&) = delete;
    SystemCmd& operator=(const SystemCmd&) = delete;

    // Reaps the child once and gives its exit status, or 127 when a signal ended it; the same
    // on every call. Read `fp` to its end first. A stopped command raises "user_canceled".
    int wait();

    FILE* fp;

private:
    std::string command;
    bool checkExit;
    Pipe outPipe;
    Pipe errPipe;
    std::unique_ptr<StderrLogger> errLogger;
    std::unique_ptr<std::thread> errThread;
    std::unique_ptr<ChildCommand> child;
    int uncaught;  // exceptions in flight when the object was made

    void start(const StopPolicy& policy, std::string* errorOutput);
};

#endif
