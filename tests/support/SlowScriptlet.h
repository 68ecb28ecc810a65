#ifndef VN_TESTS_SUPPORT_SLOWSCRIPTLET_H
#define VN_TESTS_SUPPORT_SLOWSCRIPTLET_H

#include <sys/types.h>

#include <functional>
#include <string>

#include "support/LogCapture.h"

namespace testutil {

// A slow script's log of "start PID" and "end PID" lines: how many copies ran from start to end,
// one at a time; -1 where two ran at once (or an end came without its start, or a start without
// its end).
int runsOneAtATime(const std::string& log);
// The pid of the log's first "start PID" line; 0 where none is there yet.
pid_t firstStartedIn(const std::string& log);

// The slow scriptlet of an rpm fixture package (tests/fixtures/rpm/vntest.spec): the one of
// vntest-<name> makes /tmp/vntest-<name>.started, works until /tmp/vntest-<name>.release exists
// (30 s at most), says "<scriptlet> of vntest-<name> ends" and leaves /tmp/vntest-<name>.ended.
// The slow %post also notes "start <pid>" and "end <pid>" in /tmp/vntest-<name>.log.
class SlowScriptlet {
public:
    // The files of an earlier run are removed.
    explicit SlowScriptlet(const std::string& name);

    bool ended() const;
    // The runs its log notes: how many ran from start to end, one at a time; -1 where two ran at
    // once (or an end came without its start, or a start without its end).
    int runsOneAtATime() const;
    // The pid of the run that started first; 0 where none has.
    pid_t firstStarted() const;
    std::string log() const;
    // Lets the scriptlet go at once, also before it starts.
    void release() const;

    // Runs `call` (the run) on a thread of its own. Once the scriptlet works, asks the run to
    // stop (as SIGTERM does); while it still works, the log must say within 10 s that the run
    // waits for `tool`, and `call` must not have returned. Then lets the scriptlet go. Gives
    // "returned" or the raised error as "(c,r,s,p) text", followed by what went wrong:
    // " (never started)", " (no line about <tool>)", " (returned while the scriptlet worked)".
    // Usable in a child process, where a failed expectation would not reach the test.
    std::string stopWhileItWorks(const std::function<void()>& call, const LogCapture& log,
                                 const std::string& tool) const;

private:
    std::string startedFile, releaseFile, endedFile, logFile;
};

}  // namespace testutil

#endif
