#ifndef VN_PACKAGES_VERSIONPOOL_H
#define VN_PACKAGES_VERSIONPOOL_H

#include <cstddef>

#include "Version.h"

// The process-wide pool of the versions that dependencies name: one Version (rpm rules) per
// distinct text, read once and shared by every dependency with that text. A pool of sixty
// thousand packages names some thirty thousand distinct versions in a quarter million
// relations. Usable from any thread; nothing it hands out is ever changed, freed or moved.
//
// The version of the first `length` bytes of `text` (which need not end there); the parse
// errors of Version pass through and pool nothing.
const Version* pooledVersion(const char* text, size_t length);

#endif
