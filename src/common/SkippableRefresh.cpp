#include "SkippableRefresh.h"

#include <ostream>

#include "Log.h"
#include "Messages.h"
#include "TerminationState.h"

namespace {

thread_local SkippableRefresh* current = nullptr;

}  // namespace

SkippableRefresh::SkippableRefresh() : answered(0), announced(false), cut(false), outer(current) { current = this; }

SkippableRefresh::~SkippableRefresh() { current = outer; }

bool SkippableRefresh::stopDue() {
    SkippableRefresh* refresh = current;
    if (!refresh || refresh->cut) return false;
    const int requests = terminationRequestCount();
    int fresh = requests - refresh->answered;
    if (fresh <= 0) return false;
    refresh->answered = requests;
    if (!refresh->announced) {
        refresh->announced = true;
        Log(0) << Messages::getMessage("restoring_sources_after_stop") << std::endl;
        --fresh;
    }
    if (fresh <= 0) return false;
    refresh->cut = true;
    return true;
}
