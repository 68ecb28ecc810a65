#ifndef VN_TESTS_SUPPORT_HIDDENLIBRARY_H
#define VN_TESTS_SUPPORT_HIDDENLIBRARY_H

#include <string>

namespace testutil {

// Sandbox tests only: the shared library the dynamic loader finds by `soname` reads as an
// empty file in this mount namespace, so that a program started now fails to load it, as on
// a host without it. The file is back when the object goes. Fails the calling test (throws)
// when the library is not found or the mount fails.
class HiddenLibrary {
public:
    explicit HiddenLibrary(const std::string& soname);
    ~HiddenLibrary();
    HiddenLibrary(const HiddenLibrary&) = delete;
    HiddenLibrary& operator=(const HiddenLibrary&) = delete;

    // The library's file, all links followed.
    const std::string& file() const { return path; }

private:
    std::string path;
};

}  // namespace testutil

#endif
