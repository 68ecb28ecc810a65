// A file as the kernel knows it, whatever path named it (see the header).
#include "FileIdentity.h"

#include <limits.h>
#include <sys/stat.h>

#include "ProcStat.h"

bool FileIdentity::procPathOf(pid_t pid, std::string_view path, char* out, size_t size) {
    if (size == 0 || path.empty()) return false;
    size_t at = 0;
    if (pid > 0) {
        char prefix[64];
        procPath(prefix, pid, path[0] == '/' ? "/root" : "/cwd/");
        for (const char* p = prefix; *p; ++p) {
            if (at + 1 >= size) return false;
            out[at++] = *p;
        }
    }
    if (at + path.size() + 1 > size) return false;
    for (const char c : path) {
        // A path holds no '\0': a word of a command line ends at one.
        if (c == '\0') return false;
        out[at++] = c;
    }
    out[at] = '\0';
    return true;
}

namespace fileidentity {

bool statOf(pid_t pid, std::string_view path, struct stat& st) {
    // Room for any path the kernel follows, under /proc/<pid>/root too.
    char full[64 + PATH_MAX];
    return FileIdentity::procPathOf(pid, path, full, sizeof full) && ::stat(full, &st) == 0;
}

}  // namespace fileidentity

bool FileIdentity::of(pid_t pid, std::string_view path, FileIdentity& id) {
    struct stat st;
    if (!fileidentity::statOf(pid, path, st)) return false;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    return true;
}

bool FileIdentity::ofDirectory(pid_t pid, std::string_view path, FileIdentity& id) {
    struct stat st;
    if (!fileidentity::statOf(pid, path, st) || !S_ISDIR(st.st_mode)) return false;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    return true;
}

bool FileIdentity::split(std::string_view path, std::string_view& directory, std::string_view& name) {
    const size_t slash = path.rfind('/');
    name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;
    directory = slash == std::string_view::npos ? std::string_view(".") : path.substr(0, slash + 1);
    return true;
}
