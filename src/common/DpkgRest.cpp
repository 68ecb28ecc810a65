// What dpkg's database holds of work not done (see the header).
#include "DpkgRest.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace dpkgrest {

// Whether a journal entry's name is dpkg's: digits only (its own "tmp.i" is not a change).
bool change(const char* name) {
    // An empty name has no character for the loop to refuse, so it would otherwise pass as a
    // number.
    if (!*name) return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9') return false;
    return true;
}

}  // namespace dpkgrest

// Every failure to open or read answers true, so a caller never takes a journal it could not look
// at for an empty one.
bool DpkgRest::journalHoldsChanges(const char* database) {
    using namespace dpkgrest;
    const int dir = ::open(database, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return true;
    const int updates = ::openat(dir, "updates", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(dir);
    if (updates < 0) return true;
    bool holds = false;
    char entries[4096];
    ssize_t n = 0;
    while (!holds && (n = ::getdents64(updates, entries, sizeof entries)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const dirent64* entry = reinterpret_cast<const dirent64*>(entries + at);
            // Records differ in length, so the entry's own d_reclen leads to the next one, not the
            // size of the struct.
            at += entry->d_reclen;
            if (change(entry->d_name)) holds = true;
        }
    }
    ::close(updates);
    // A negative n means the listing broke off before its end; 0 is the end of the directory.
    return holds || n < 0;
}

namespace dpkgrest {

// Whether a "Status: <wanted> <flag> <state>" field of `status` makes `holds` true of its words.
template <class Holds>
bool anyStatus(std::string_view status, const Holds& holds) {
    static constexpr std::string_view field = "Status:";
    for (size_t at = 0; at < status.size();) {
        size_t end = status.find('\n', at);
        if (end == std::string_view::npos) end = status.size();
        std::string_view line = status.substr(at, end - at);
        // Where the last line has no newline, this lands one past the text's size and ends the
        // loop.
        at = end + 1;
        // The name must open the line, so an indented continuation line that mentions "Status:" is
        // not taken for the field.
        if (line.substr(0, field.size()) != field) continue;
        std::string_view words[3];
        size_t count = 0;
        // "Status: install ok unpacked" gives "install", "ok" and "unpacked"; runs of blanks
        // between words count as one.
        for (size_t k = field.size(); k < line.size() && count < 3;) {
            while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
            size_t stop = k;
            while (stop < line.size() && line[stop] != ' ' && line[stop] != '\t') ++stop;
            // Trailing blanks leave stop at k, and no empty word is counted.
            if (stop > k) words[count++] = line.substr(k, stop - k);
            k = stop;
        }
        if (count == 3 && holds(words[0], words[1], words[2])) return true;
    }
    return false;
}

bool undone(std::string_view flag, std::string_view state) {
    static constexpr std::string_view undoneStates[] = {"half-installed", "unpacked", "half-configured",
                                                        "triggers-awaited", "triggers-pending"};
    // The flag decides before the state does: "install reinstreq installed" is undone, "install ok
    // installed" is not.
    if (flag == "reinstreq") return true;
    for (std::string_view s : undoneStates)
        if (state == s) return true;
    return false;
}

}  // namespace dpkgrest

bool DpkgRest::holdsUndoneWork(std::string_view status) {
    return dpkgrest::anyStatus(status, [](std::string_view, std::string_view flag, std::string_view state) {
        return dpkgrest::undone(flag, state);
    });
}

bool DpkgRest::holdsScriptWork(std::string_view status) {
    return dpkgrest::anyStatus(status, [](std::string_view wanted, std::string_view flag, std::string_view state) {
        // "deinstall ok config-files" is a removal at rest, while "purge ok config-files" still
        // has its purge to finish.
        return dpkgrest::undone(flag, state) || (wanted == "purge" && state == "config-files");
    });
}

bool DpkgRest::databaseHolds(const char* database, bool (*holds)(std::string_view status)) {
    // Changes in the journal are work a dpkg left; an empty one clears nothing: the states tell.
    if (journalHoldsChanges(database)) return true;
    const std::string path = std::string(database) + "/status";
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO; the S_ISREG test
    // then turns such a file down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return true;
    struct stat st;
    std::string status;
    bool whole = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (whole) {
        // One byte more than the file's size: a file of 10 bytes fills 10 of 11, and the next read
        // finds the end without doubling the buffer. It also keeps the buffer from being empty,
        // where a read of 0 bytes would look like the end.
        status.resize(static_cast<size_t>(st.st_size) + 1);
        size_t got = 0;
        for (ssize_t n; (n = ::read(fd, &status[got], status.size() - got)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                whole = false;
                break;
            }
            got += static_cast<size_t>(n);
            // Grown meanwhile: read on.
            if (got == status.size()) status.resize(status.size() * 2);
        }
        status.resize(got);
    }
    ::close(fd);
    // Text cut short by a read error is not judged, since the package that matters may be in the
    // part not read.
    return !whole || holds(status);
}
