#include "ScopedDir.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "../common/Log.h"

ScopedDir::~ScopedDir() {
    try {
        close();
    } catch (...) {
        // A destructor never raises; the warning could not be written either.
    }
}

void ScopedDir::close() {
    if (!handle) return;
    DIR* d = handle;
    handle = nullptr;
    if (::closedir(d) != 0) {
        const int err = errno;
        Log(1) << "Warning: can't close dir " << path << ": " << std::strerror(err) << std::endl;
    }
}
