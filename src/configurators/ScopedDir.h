#ifndef VN_CONFIGURATORS_SCOPEDDIR_H
#define VN_CONFIGURATORS_SCOPEDDIR_H

#include <dirent.h>

#include <string>

// An open directory scan together with the path it reads. close() ends the scan and only
// warns when the system refuses; the destructor does the same and never raises.
class ScopedDir {
public:
    ScopedDir(DIR* handle, const std::string& path) : handle(handle), path(path) {}
    ~ScopedDir();
    ScopedDir(const ScopedDir&) = delete;
    ScopedDir& operator=(const ScopedDir&) = delete;

    DIR* get() const { return handle; }
    const std::string& getPath() const { return path; }
    // Nothing without a handle; else closes it ("Warning: can't close dir <path>: <reason>"
    // at level 1 when that fails). No handle is held afterwards.
    void close();

private:
    DIR* handle;
    std::string path;
};

#endif
