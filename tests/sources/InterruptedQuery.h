#ifndef VN_TESTS_SOURCES_INTERRUPTEDQUERY_H
#define VN_TESTS_SOURCES_INTERRUPTEDQUERY_H

// An installed-version query of a system source met by an interrupt from the terminal, which
// reaches the package tool as well as the program.

#include <signal.h>

#include <functional>
#include <string>
#include <thread>

#include "common/TerminationState.h"
#include "common/error.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace testutil {

// In a child: `tool` becomes a stand-in that holds until the interrupt comes, then `query`
// runs. "version '<answer>'", or the codes and text of the error it raised.
inline std::string outcomeOfAnInterruptedQuery(CommandShims& shims, const std::string& tool,
                                               const std::function<std::string()>& query) {
    TempDir dir;
    const std::string pidFile = dir / "pid";
    shims.add(tool, "echo $$ > " + pidFile + "; exec sleep 30");
    return inChild([&] {
        std::thread terminal([&] {
            std::string pid;
            waitUntil([&] {
                pid = readFile(pidFile);
                return !pid.empty() && pid.back() == '\n';
            }, 60);
            requestTermination(SIGINT);
            ::kill(std::stoi(pid), SIGINT);
        });
        std::string result;
        try {
            result = "version '" + query() + "'";
        } catch (const error& e) {
            result = codesOf(e) + " " + e.text();
        }
        terminal.join();
        return result;
    });
}

}  // namespace testutil

#endif
