#ifndef VN_TESTS_SUPPORT_FREEPACKAGES_H
#define VN_TESTS_SUPPORT_FREEPACKAGES_H

#include "packages/Package.h"
#include "packages/Repository.h"

namespace testutil {

// The pool frees no package by itself: a test that made some frees them all at its end, as a
// run does. The lists are emptied too: a source that goes later drops its packages from the
// pool, and must not meet freed ones there.
inline void freePackages(Repository& repository) { repository.freePackages(); }

}  // namespace testutil

#endif
