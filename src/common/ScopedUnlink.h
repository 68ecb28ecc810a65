#ifndef VN_COMMON_SCOPEDUNLINK_H
#define VN_COMMON_SCOPEDUNLINK_H

#include <unistd.h>

#include <string>
#include <utility>

// A file this process made under a temporary name, removed when a failure leaves the scope
// early. keep() is called once the file has been renamed into place (or was never made).
class ScopedUnlink {
public:
    explicit ScopedUnlink(std::string made) : path(std::move(made)) {}
    ~ScopedUnlink() {
        if (!path.empty()) ::unlink(path.c_str());
    }
    ScopedUnlink(const ScopedUnlink&) = delete;
    ScopedUnlink& operator=(const ScopedUnlink&) = delete;

    void keep() { path.clear(); }

    std::string path;  // "" once kept
};

#endif
