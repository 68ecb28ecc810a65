#ifndef VN_TESTS_SUPPORT_PACKAGETREE_H
#define VN_TESTS_SUPPORT_PACKAGETREE_H

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testutil {

// Gives `root` and everything below it the modes a umask of 022 gives (directories and files
// with an execute bit 0755, other files 0644), whatever the umask the test runs under: dpkg-deb
// refuses a control directory others cannot read, and a package keeps the modes of its tree.
// Symbolic links are left as they are. Throws when a mode cannot be read or set.
inline void openModes(const std::string& root) {
    const auto open = [](const std::string& path) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) throw std::runtime_error("cannot read the mode of " + path);
        if (S_ISLNK(st.st_mode)) return;
        const mode_t mode = S_ISDIR(st.st_mode) || (st.st_mode & 0111) != 0 ? 0755 : 0644;
        if (::chmod(path.c_str(), mode) != 0) throw std::runtime_error("cannot set the mode of " + path);
    };
    open(root);
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(root))) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) open(entry.path().string());
}

}  // namespace testutil

#endif
