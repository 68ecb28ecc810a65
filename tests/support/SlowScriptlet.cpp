#include "support/SlowScriptlet.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "common/TerminationState.h"
#include "common/error.h"

namespace testutil {

SlowScriptlet::SlowScriptlet(const std::string& name)
    : startedFile("/tmp/vntest-" + name + ".started"),
      releaseFile("/tmp/vntest-" + name + ".release"),
      endedFile("/tmp/vntest-" + name + ".ended") {
    for (const std::string& f : {startedFile, releaseFile, endedFile}) ::unlink(f.c_str());
}

bool SlowScriptlet::ended() const { return ::access(endedFile.c_str(), F_OK) == 0; }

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
    if (waitUntil([&] { return ::access(startedFile.c_str(), F_OK) == 0 || returned; }, 120) && !returned) {
        requestTermination(SIGTERM);
        const std::string line = "Waiting for " + tool + " (pid ";
        if (!waitUntil([&] { return log.text().find(line) != std::string::npos; }, 10))
            wrong += " (no line about " + tool + ")";
        if (returned) wrong += " (returned while the scriptlet worked)";
    } else {
        wrong += " (never started)";
    }
    release();
    run.join();
    return got + wrong;
}

}  // namespace testutil
