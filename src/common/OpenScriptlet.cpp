// Whether a process holds a scriptlet's file of rpm's open (see the header).
#include "OpenScriptlet.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "HostWorkVerdict.h"
#include "ProcStat.h"

namespace openscriptlet {

// Whether descriptor `name` of the process whose /proc/<pid>/fd is `dir` holds the file (`file`,
// or with `file` empty any scriptlet's file in `rpmScripts`) open as rpm writes it; `gone` true
// where the process has no such descriptor.
bool holds(int dir, const char* name, std::string_view file, std::string_view rpmScripts, bool& gone) {
    char link[4096];
    const ssize_t length = ::readlinkat(dir, name, link, sizeof link);
    gone = length < 0 && errno == ENOENT;
    if (length <= 0 || static_cast<size_t>(length) >= sizeof link) return false;
    const std::string_view target(link, static_cast<size_t>(length));
    if (file.empty() ? !opensScriptletOf(target, rpmScripts) : !opensFile(target, file)) return false;
    // The open file itself, wherever its name went.
    struct stat st;
    return ::fstatat(dir, name, &st, 0) == 0 && rpmScriptletFile(S_ISREG(st.st_mode), st.st_uid, st.st_mode);
}

// The soft limit of descriptors of process `pid` ("Max open files" of /proc/<pid>/limits); 0
// where it cannot be read.
long descriptorLimit(pid_t pid) {
    char path[64];
    procPath(path, pid, "/limits");
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[4096];
    ssize_t total = 0;
    for (ssize_t n; total < static_cast<ssize_t>(sizeof text) - 1 &&
                    (n = ::read(fd, text + total, sizeof text - 1 - static_cast<size_t>(total))) > 0;)
        total += n;
    ::close(fd);
    text[total] = '\0';
    static constexpr std::string_view field = "Max open files";
    const std::string_view all(text, static_cast<size_t>(total));
    const size_t at = all.find(field);
    if (at == std::string_view::npos) return 0;
    long limit = 0;
    const char* p = text + at + field.size();
    while (*p == ' ') ++p;
    while (*p >= '0' && *p <= '9') limit = limit * 10 + (*p++ - '0');
    return limit;
}

}  // namespace openscriptlet

bool OpenScriptlet::heldBy(pid_t pid, std::string_view file, std::string_view rpmScripts) {
    using namespace openscriptlet;
    char path[64];
    procPath(path, pid, "/fd");
    const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool held = false, gone = false;
    if (file.empty()) {
        // rpm starts a scriptlet's shell with no descriptor but 0, 1 and 2, and a shell moves the
        // script it reads to one of its own, past the script's 0 to 9: bash to its highest (255,
        // or one below its limit of descriptors), dash, ash and the ksh family to 10. Those are
        // asked alone: a look at a descriptor costs much on a process of many.
        held = holds(dir, "10", file, rpmScripts, gone) || holds(dir, "255", file, rpmScripts, gone);
        const long limit = !held && gone ? descriptorLimit(pid) : 0;
        if (limit > 11 && limit < 256) {
            char name[24];
            *decimal(name, static_cast<unsigned long long>(limit - 1)) = '\0';
            held = holds(dir, name, file, rpmScripts, gone);
        }
        ::close(dir);
        return held;
    }
    // A scriptlet named by its file, which the process runs as its command line says: each
    // descriptor.
    char entries[4096];
    for (ssize_t n; !held && (n = ::getdents64(dir, entries, sizeof entries)) > 0;) {
        for (ssize_t at = 0; !held && at < n;) {
            const dirent64* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9')
                held = holds(dir, entry->d_name, file, rpmScripts, gone);
        }
    }
    ::close(dir);
    return held;
}

HostFacts::Presence OpenScriptlet::scriptFile(pid_t pid, std::string_view file, bool rpm, std::string_view rpmScripts) {
    // Room for any path the kernel would follow, under /proc/<pid>/root too.
    char path[64 + PATH_MAX];
    size_t at = 0;
    if (!rpm) {
        procPath(path, pid, "/root");
        while (path[at]) ++at;
    }
    const bool fits = at + file.size() < sizeof path;
    if (fits) {
        for (const char c : file) path[at++] = c;
        path[at] = '\0';
    }
    struct stat st;
    if (rpm)
        return (fits && ::lstat(path, &st) == 0 && rpmScriptletFile(S_ISREG(st.st_mode), st.st_uid, st.st_mode)) ||
                       heldBy(pid, file, rpmScripts)
                   ? HostFacts::Presence::there
                   : HostFacts::Presence::gone;
    // A path longer than the kernel follows is as unknown as one it refuses.
    if (!fits) return HostFacts::Presence::unknown;
    if (::lstat(path, &st) == 0) return HostFacts::Presence::there;
    return errno == ENOENT || errno == ENOTDIR ? HostFacts::Presence::gone : HostFacts::Presence::unknown;
}
