#ifndef VN_TESTS_SUPPORT_KEPTCHECKOUT_H
#define VN_TESTS_SUPPORT_KEPTCHECKOUT_H

#include <string>

namespace testutil {

// A fresh tmpfs (`name`, mount data `data`) on `dir` that keeps this checkout reachable: its
// source and build trees, where they lie below `dir` (a clone in root's home, say), are bound
// back at their own paths, as the sandbox binds its kept directories back. A fatal failure of
// the calling helper when it cannot be had. umount2(dir, MNT_DETACH) takes the trees along.
void mountTmpfsKeepingCheckout(const char* name, const std::string& dir, const std::string& data);

// Whether `path` is a tree of this checkout or leads to one: what empties such a tmpfs leaves
// it alone, or it would remove the checkout itself through the binding.
bool holdsCheckout(const std::string& path);

}  // namespace testutil

#endif
