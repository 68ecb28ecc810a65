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

// What an open file is compared with: with `file` empty, any scriptlet's file right in rpm's
// directory; else the file a command line names, as its process resolves it: the file itself
// where it is there, else its directory (its name alike), else its text.
struct Wanted {
    std::string_view file;
    std::string_view rpmScripts;
    const FileIdentity* rpmScriptsId = nullptr;
    bool fileKnown = false;
    FileIdentity fileId;
    bool directoryKnown = false;
    FileIdentity directoryId;
    std::string_view base;
};

Wanted wanted(pid_t pid, std::string_view file, std::string_view rpmScripts, const FileIdentity* rpmScriptsId) {
    Wanted w;
    w.file = file;
    w.rpmScripts = rpmScripts;
    w.rpmScriptsId = rpmScriptsId;
    if (file.empty()) return w;
    w.fileKnown = FileIdentity::of(pid, file, w.fileId);
    std::string_view directory;
    if (!w.fileKnown && FileIdentity::split(file, directory, w.base))
        w.directoryKnown = FileIdentity::ofDirectory(pid, directory, w.directoryId);
    return w;
}

// Whether descriptor `name` of the process whose /proc/<pid>/fd is `dir` holds the wanted file
// open as rpm writes it; `gone` true where the process has no such descriptor.
bool holds(int dir, const char* name, const Wanted& w, bool& gone) {
    char link[4096];
    const ssize_t length = ::readlinkat(dir, name, link, sizeof link);
    gone = length < 0 && errno == ENOENT;
    if (length <= 0 || static_cast<size_t>(length) >= sizeof link) return false;
    const std::string_view target(link, static_cast<size_t>(length));
    // The kernel names the open file by its path as this process sees it.
    std::string_view directory, base;
    if (!FileIdentity::split(openFilePath(target), directory, base)) return false;
    if (w.file.empty() && !rpmScriptletName(base)) return false;
    if (!w.file.empty() && !w.fileKnown && w.directoryKnown && base != w.base) return false;
    // The open file itself, wherever its name went.
    struct stat st;
    if (::fstatat(dir, name, &st, 0) != 0 || !rpmScriptletFile(S_ISREG(st.st_mode), st.st_uid, st.st_mode))
        return false;
    if (w.fileKnown) return w.fileId.device == st.st_dev && w.fileId.inode == st.st_ino;
    FileIdentity openDirectory;
    const bool openDirectoryKnown = FileIdentity::ofDirectory(0, directory, openDirectory);
    if (w.file.empty()) {
        if (w.rpmScriptsId && openDirectoryKnown) return openDirectory == *w.rpmScriptsId;
        return opensScriptletOf(target, w.rpmScripts);
    }
    if (w.directoryKnown && openDirectoryKnown) return openDirectory == w.directoryId;
    return opensFile(target, w.file);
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

bool OpenScriptlet::heldBy(pid_t pid, std::string_view file, std::string_view rpmScripts,
                          const FileIdentity* rpmScriptsId) {
    using namespace openscriptlet;
    char path[64];
    procPath(path, pid, "/fd");
    const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool held = false, gone = false;
    const Wanted w = wanted(pid, file, rpmScripts, rpmScriptsId);
    if (file.empty()) {
        // rpm starts a scriptlet's shell with no descriptor but 0, 1 and 2, and a shell moves the
        // script it reads to one of its own, past the script's 0 to 9: bash to its highest (255,
        // or one below its limit of descriptors), dash, ash and the ksh family to 10. Those are
        // asked alone: a look at a descriptor costs much on a process of many.
        held = holds(dir, "10", w, gone) || holds(dir, "255", w, gone);
        const long limit = !held && gone ? descriptorLimit(pid) : 0;
        if (limit > 11 && limit < 256) {
            char name[24];
            *decimal(name, static_cast<unsigned long long>(limit - 1)) = '\0';
            held = holds(dir, name, w, gone);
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
                held = holds(dir, entry->d_name, w, gone);
        }
    }
    ::close(dir);
    return held;
}

HostFacts::Presence OpenScriptlet::scriptFile(pid_t pid, std::string_view file, bool rpm, std::string_view rpmScripts,
                                              const FileIdentity* rpmScriptsId) {
    // Room for any path the kernel would follow, under /proc/<pid>/root or cwd too.
    char path[64 + PATH_MAX];
    const bool fits = FileIdentity::procPathOf(pid, file, path, sizeof path);
    struct stat st;
    if (rpm)
        return (fits && ::lstat(path, &st) == 0 && rpmScriptletFile(S_ISREG(st.st_mode), st.st_uid, st.st_mode)) ||
                       heldBy(pid, file, rpmScripts, rpmScriptsId)
                   ? HostFacts::Presence::there
                   : HostFacts::Presence::gone;
    // A path longer than the kernel follows is as unknown as one it refuses.
    if (!fits) return HostFacts::Presence::unknown;
    if (::lstat(path, &st) == 0) return HostFacts::Presence::there;
    return errno == ENOENT || errno == ENOTDIR ? HostFacts::Presence::gone : HostFacts::Presence::unknown;
}
