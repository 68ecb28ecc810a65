/*
 * Steers a slow scriptlet through marker files in /tmp and judges its runs from the log it writes.
 * The constructor deletes the four files, so the object must exist before the scriptlet starts.
 * stopWhileItWorks then waits for the started file, requests termination, checks the log and
 * writes the release file.
 */
#include "support/SlowScriptlet.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "common/TerminationState.h"
#include "common/error.h"
#include "support/TestUtil.h"

namespace testutil {

SlowScriptlet::SlowScriptlet(const std::string& name)
    : startedFile("/tmp/vntest-" + name + ".started"),
      releaseFile("/tmp/vntest-" + name + ".release"),
      endedFile("/tmp/vntest-" + name + ".ended"),
      logFile("/tmp/vntest-" + name + ".log") {
    for (const std::string& f : {startedFile, releaseFile, endedFile, logFile}) ::unlink(f.c_str());
}

bool SlowScriptlet::ended() const { return ::access(endedFile.c_str(), F_OK) == 0; }

std::string SlowScriptlet::log() const { return readFile(logFile); }

// `open` holds the pid of the run in progress. "start 7, end 7, start 9, end 9" gives 2; "start 7,
// start 9" gives -1 at the second start; an empty log gives 0.
int runsOneAtATime(const std::string& log) {
    std::string open;
    int runs = 0;
    for (const std::string& line : splitLines(log)) {
        if (line.rfind("start ", 0) == 0) {
            if (!open.empty()) return -1;
            open = line.substr(6);
        } else if (line.rfind("end ", 0) == 0) {
            if (open != line.substr(4)) return -1;
            open.clear();
            ++runs;
        }
    }
    return open.empty() ? runs : -1;
}

pid_t firstStartedIn(const std::string& log) {
    const std::vector<std::string> lines = splitLines(log);
    return !lines.empty() && lines[0].rfind("start ", 0) == 0 ? std::atoi(lines[0].c_str() + 6) : 0;
}

int SlowScriptlet::runsOneAtATime() const { return testutil::runsOneAtATime(log()); }

pid_t SlowScriptlet::firstStarted() const { return firstStartedIn(log()); }

void SlowScriptlet::release() const { writeFile(releaseFile, ""); }

std::string SlowScriptlet::stopWhileItWorks(const std::function<void()>& call, const LogCapture& log,
                                            const std::string& tool) const {
    std::string got;
    std::atomic<bool> returned(false);
    std::thread run([&] {
        try {
            call();
            got = "returned";
        } catch (const error& e) {
            got = codesOf(e) + " " + e.text();
        }
        returned = true;
    });
    std::string wrong;
    // A return of the call also ends the wait, so an early failure does not cost the full 120 s;
    // it is reported as never started.
    if (waitUntil([&] { return ::access(startedFile.c_str(), F_OK) == 0 || returned; }, 120) && !returned) {
        requestTermination(SIGTERM);
        const std::string line = "Waiting for " + tool + " (pid ";
        if (!waitUntil([&] { return log.text().find(line) != std::string::npos; }, 10))
            wrong += " (no line about " + tool + ")";
        // Checked before release(), after which returning is expected.
        if (returned) wrong += " (returned while the scriptlet worked)";
    } else {
        wrong += " (never started)";
    }
    // Runs on both branches and before the join, which would otherwise wait for as long as the
    // scriptlet keeps working. `got` is read only after the join, when the thread no longer writes
    // it.
    release();
    run.join();
    return got + wrong;
}

}  // namespace testutil
