#ifndef VN_COMMON_RELEASESTEP_H
#define VN_COMMON_RELEASESTEP_H

#include <exception>
#include <ostream>

#include "Log.h"
#include "TerminationState.h"
#include "error.h"

// Runs one step of an end-of-run release routine: a failure is logged at `level` as
// "<what>: <reason>" and the routine goes on. Nothing leaves it, so it is safe while an
// error unwinds. A stop request that comes meanwhile does not cut the step short (the steps
// put the host back); it stays for the end of the run, which ends as stopped.
template <class Step>
void releaseStep(int level, const char* what, Step step) noexcept {
    const TerminationDeferral deferred;
    try {
        step();
    } catch (const error& e) {
        Log(level) << what << ": " << e.text() << std::endl;
    } catch (const std::exception& e) {
        Log(level) << what << ": " << e.what() << std::endl;
    } catch (...) {
        Log(level) << what << ": unknown failure" << std::endl;
    }
}

// The closing work of the objects that the drivers own, one routine per object, so that every
// driver does it the same way and at the place its own order of release gives. Each routine
// works on an owning slot (reset() and get()), leaves it empty, logs a failure at `level` and
// throws nothing.

// The installed-patches database is saved before the patch manager goes.
template <class Slot>
void releasePatchManager(Slot& patches, int level) noexcept {
    if (patches.get()) releaseStep(level, "Can't save the installed patches database", [&] { patches->finish(); });
    releaseStep(level, "Can't release the patch manager", [&] { patches.reset(); });
}

// What the configurator changed in the host's package tool is put back before it goes.
template <class Slot>
void releaseConfigurator(Slot& configurator, int level) noexcept {
    if (configurator.get())
        releaseStep(level, "Can't restore the package tool configuration", [&] { configurator->restore(); });
    releaseStep(level, "Can't release the configurator", [&] { configurator.reset(); });
}

// The answers file (only after an install list that was not empty) and the removal of the
// exported files.
template <class Slot>
void releaseSettings(Slot& params, int level) noexcept {
    if (params.get()) releaseStep(level, "Can't finish the settings", [&] { params->finishRun(); });
    releaseStep(level, "Can't release the settings", [&] { params.reset(); });
}

// An object without closing work of its own; `what` names it in the log line.
template <class Slot>
void releaseObject(Slot& slot, int level, const char* what) noexcept {
    releaseStep(level, what, [&] { slot.reset(); });
}

#endif
