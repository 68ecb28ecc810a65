#ifndef VN_TESTS_SUPPORT_FREEPACKAGES_H
#define VN_TESTS_SUPPORT_FREEPACKAGES_H

#include "packages/Package.h"
#include "packages/Repository.h"

namespace testutil {

// The pool frees no package: a test that made some frees them all at its end. The lists are
// emptied too: a source that goes later drops its packages from the pool, and must not meet
// freed ones there.
inline void freePackages(Repository& repository) {
    for (Package* p : repository.pkgList) delete p;
    for (Package* p : repository.removedPackages) delete p;
    repository.pkgList.clear();
    repository.removedPackages.clear();
}

}  // namespace testutil

#endif
