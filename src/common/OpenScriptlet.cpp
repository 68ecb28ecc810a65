// Whether a process holds a scriptlet's file of rpm's open (see the header).
#include "OpenScriptlet.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HostWorkVerdict.h"
#include "ProcStat.h"

bool OpenScriptlet::heldBy(pid_t pid, std::string_view file, std::string_view rpmScripts) {
    char path[64] = "/proc/";
    char* end = decimal(path + 6, static_cast<unsigned long long>(pid));
    for (const char* p = "/fd"; *p;) *end++ = *p++;
    *end = '\0';
    const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool held = false;
    char entries[4096];
    for (ssize_t n; !held && (n = ::getdents64(dir, entries, sizeof entries)) > 0;) {
        for (ssize_t at = 0; !held && at < n;) {
            const dirent64* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
            char link[4096];
            const ssize_t length = ::readlinkat(dir, entry->d_name, link, sizeof link);
            if (length <= 0 || static_cast<size_t>(length) >= sizeof link) continue;
            const std::string_view target(link, static_cast<size_t>(length));
            if (file.empty() ? !opensScriptletOf(target, rpmScripts) : !opensFile(target, file)) continue;
            // The open file itself, wherever its name went.
            struct stat st;
            held = ::fstatat(dir, entry->d_name, &st, 0) == 0 &&
                   rpmScriptletFile(S_ISREG(st.st_mode), st.st_uid, st.st_mode);
        }
    }
    ::close(dir);
    return held;
}
