#include "SkippableRefresh.h"

#include <ostream>

#include "Log.h"
#include "Messages.h"
#include "TerminationState.h"

namespace {

thread_local SkippableRefresh* current = nullptr;

}  // namespace

SkippableRefresh::SkippableRefresh() : cut(false), outer(current) { current = this; }

SkippableRefresh::~SkippableRefresh() { current = outer; }

bool SkippableRefresh::stopDue() {
    SkippableRefresh* refresh = current;
    if (!refresh || refresh->cut) return false;
    const RepeatedStop::Seen seen = refresh->stops.look();
    // Both requests made before the refresh began (the second one cut a set-up's command): the
    // line says what they did, not what a second one would do.
    if (seen.first)
        Log(0) << Messages::getMessage(seen.repeated ? "restoring_sources_refresh_skipped" : "restoring_sources_after_stop")
               << std::endl;
    if (!seen.repeated) return false;
    refresh->cut = true;
    return true;
}
