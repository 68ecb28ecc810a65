#ifndef VN_COMMON_RELEASESTEP_H
#define VN_COMMON_RELEASESTEP_H

#include <exception>
#include <ostream>

#include "Log.h"
#include "error.h"

// Runs one step of an end-of-run release routine: a failure is logged at `level` as
// "<what>: <reason>" and the routine goes on. Nothing leaves it, so it is safe while an
// error unwinds.
template <class Step>
void releaseStep(int level, const char* what, Step step) noexcept {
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

#endif
