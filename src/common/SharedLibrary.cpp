#include "SharedLibrary.h"

#include <dlfcn.h>

#include "error.h"

namespace {

std::string loaderReason() {
    const char* reason = ::dlerror();
    return reason ? reason : "unknown reason";
}

}  // namespace

// RTLD_NOW: a library that lacks a symbol fails here, as it failed at start-up when the
// executable named it, not in the middle of a transfer. RTLD_LOCAL: its symbols stay out of
// the look-ups of libraries opened later.
SharedLibrary::SharedLibrary(const char* fileName) : name(fileName), handle(::dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle) throw error(4, 1, 1, 2) << "Can't load the library " << name << ": " << loaderReason();
}

void* SharedLibrary::symbol(const char* symbolName) const {
    ::dlerror();
    void* address = ::dlsym(handle, symbolName);
    if (!address)
        throw error(4, 1, 1, 2) << "Can't find " << symbolName << " in the library " << name << ": " << loaderReason();
    return address;
}
