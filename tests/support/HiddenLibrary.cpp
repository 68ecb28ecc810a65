#include "support/HiddenLibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mount.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testutil {

namespace {

// The file that the loader's search (its cache, the default directories) yields for the name.
std::string loaderFile(const std::string& soname) {
    void* handle = ::dlopen(soname.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) throw std::runtime_error("no library " + soname + ": " + ::dlerror());
    struct link_map* map = nullptr;
    const bool found = ::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name;
    char real[PATH_MAX];
    const bool resolved = found && ::realpath(map->l_name, real);
    ::dlclose(handle);
    if (!resolved) throw std::runtime_error("no file for the library " + soname);
    return real;
}

}  // namespace

HiddenLibrary::HiddenLibrary(const std::string& soname) : path(loaderFile(soname)) {
    if (::mount("/dev/null", path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        throw std::runtime_error("can't hide " + path + ": " + std::strerror(errno));
}

// Detached: a program started meanwhile may still hold the empty file open.
HiddenLibrary::~HiddenLibrary() { ::umount2(path.c_str(), MNT_DETACH); }

}  // namespace testutil
