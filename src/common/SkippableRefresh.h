#ifndef VN_COMMON_SKIPPABLEREFRESH_H
#define VN_COMMON_SKIPPABLEREFRESH_H

#include "TerminationState.h"

// The refresh of the package tool's lists that ends a run's restore, once the host's sources
// are back: the one piece of the end-of-run work that may be left undone, since the next update
// of the lists does it anyway. The end-of-run work takes no stop request, so a refresh that
// waits on an unanswering source would hold a stopped run for minutes. While an object lives,
// the commands of its thread answer stop requests themselves: the first one (or one that was
// asked before the refresh began) with a line that says what goes on and that another request
// skips the refresh; the next one by stopping the command, which then raises "user_canceled".
// Where two were asked before it began, the refresh is skipped at once, and its line says so.
class SkippableRefresh {
public:
    SkippableRefresh();
    ~SkippableRefresh();
    SkippableRefresh(const SkippableRefresh&) = delete;
    SkippableRefresh& operator=(const SkippableRefresh&) = delete;

    // Whether a stop request cut the refresh short.
    bool skipped() const { return cut; }

    // For a loop that runs a command on this thread: true once the refresh under way here must
    // stop. Says the line of the first request. False where no refresh is under way.
    static bool stopDue();

private:
    RepeatedStop stops;
    bool cut;
    SkippableRefresh* outer;
};

#endif
