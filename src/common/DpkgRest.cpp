// dpkg's database at rest (see the header): one listing of its journal, one stat of its status.
#include "DpkgRest.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace dpkgrest {

// Whether a journal entry's name is dpkg's: digits only (its own "tmp.i" is not a change).
bool change(const char* name) {
    if (!*name) return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9') return false;
    return true;
}

long long nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

}  // namespace dpkgrest

unsigned long long DpkgRest::settled(const char* scriptDirectories) {
    using namespace dpkgrest;
    // The database: the directory above the first "info/" of the list.
    char database[512];
    size_t length = 0;
    for (const char* at = scriptDirectories; *at;) {
        const char* end = at;
        while (*end && *end != ',') ++end;
        const size_t size = static_cast<size_t>(end - at);
        if (size > 5 && size < sizeof database - 16 && at[size - 5] == 'i' && at[size - 4] == 'n' &&
            at[size - 3] == 'f' && at[size - 2] == 'o' && at[size - 1] == '/' && at[0] == '/') {
            length = size - 5;
            for (size_t k = 0; k < length; ++k) database[k] = at[k];
            break;
        }
        at = *end ? end + 1 : end;
    }
    if (length == 0) return 0;
    database[length] = '\0';
    const int dir = ::open(database, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;
    bool rests = false;
    const int updates = ::openat(dir, "updates", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (updates >= 0) {
        rests = true;
        char entries[4096];
        for (ssize_t n; rests && (n = ::getdents64(updates, entries, sizeof entries)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const dirent64* entry = reinterpret_cast<const dirent64*>(entries + at);
                at += entry->d_reclen;
                if (change(entry->d_name)) rests = false;
            }
        }
        ::close(updates);
    }
    struct stat status;
    const bool statusRead = rests && ::fstatat(dir, "status", &status, 0) == 0;
    ::close(dir);
    if (!statusRead) return 0;
    // The status file's time on the clock of processes' starts: the time since the boot.
    timespec now, sinceBoot;
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0 || ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0) return 0;
    const long long written = nanoseconds(status.st_mtim) - (nanoseconds(now) - nanoseconds(sinceBoot));
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (written <= 0 || ticks <= 0) return 0;
    return static_cast<unsigned long long>(written / (1000000000LL / ticks));
}

bool DpkgRest::holdsUndoneWork(std::string_view status) {
    static constexpr std::string_view field = "Status:";
    static constexpr std::string_view undone[] = {"half-installed", "unpacked", "half-configured", "triggers-awaited",
                                                  "triggers-pending"};
    for (size_t at = 0; at < status.size();) {
        size_t end = status.find('\n', at);
        if (end == std::string_view::npos) end = status.size();
        std::string_view line = status.substr(at, end - at);
        at = end + 1;
        if (line.substr(0, field.size()) != field) continue;
        // "Status: <wanted> <flag> <state>"
        std::string_view words[3];
        size_t count = 0;
        for (size_t k = field.size(); k < line.size() && count < 3;) {
            while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
            size_t stop = k;
            while (stop < line.size() && line[stop] != ' ' && line[stop] != '\t') ++stop;
            if (stop > k) words[count++] = line.substr(k, stop - k);
            k = stop;
        }
        if (count < 3) continue;
        if (words[1] == "reinstreq") return true;
        for (std::string_view state : undone)
            if (words[2] == state) return true;
    }
    return false;
}
