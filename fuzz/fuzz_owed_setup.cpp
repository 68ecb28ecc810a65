// The record of owed set-ups round trip and its trust. Up to three releases whose every field
// (product, id, name, version, build, run, component names and operations, package names and
// versions, action stages and commands) holds any bytes the input gives (legacy encodings',
// control characters, markup), with any flags and orders, are written; then the input places the
// record and its directory as anyone else might have left them (modes that let group or others
// write, a link in place of the record or of its directory, a FIFO with or without a record in
// it, another owner where the target runs as root), and the record is read, written again and
// read back. A record of the user's own in the user's own directory must read back what was
// written, field for field, and a written one must always read back. Anything else must be
// refused for its cause, and a refusal must neither read the record nor change it or its
// directory: root runs the commands of the record.
#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "common/error.h"
#include "common/fileops.h"
#include "installers/OwedSetUpRecord.h"

namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

std::string dump(const OwedSetUpRecord& record) {
    std::string out;
    for (const OwedSetUpRecord::Entry& e : record.entries) {
        out += "release " + std::to_string(e.product.size()) + ":" + e.product + std::to_string(e.id.size()) + ":" +
               e.id + std::to_string(e.name.size()) + ":" + e.name + std::to_string(e.version.size()) + ":" +
               e.version + std::to_string(e.build.size()) + ":" + e.build + std::to_string(e.run.size()) + ":" + e.run +
               (e.patchesOnly ? "p" : "s") + (e.waitsForInstallation ? "w" : "") + "\n";
        for (const OwedSetUpRecord::Component& c : e.components)
            out += " component " + std::to_string(c.name.size()) + ":" + c.name + c.operation + "\n";
        for (const OwedSetUpRecord::PackageVersion& p : e.packages)
            out += " package " + std::to_string(p.name.size()) + ":" + p.name + p.version + (p.put ? "+" : "-") + "\n";
        for (const OwedSetUpRecord::Action& a : e.actions)
            out += " action " + std::to_string(a.stage.size()) + ":" + a.stage + std::to_string(a.order) + ":" +
                   a.command + "\n";
        if (e.executeFailed)
            out += " failed " + std::to_string(e.failedCommand.size()) + ":" + e.failedCommand +
                   std::to_string(e.failedStatus) + "\n";
    }
    return out;
}

// How the record and its directory are placed: the two bytes at the input's end (the last one
// the high byte), one bit each; the two highest bits tell what stands at the record's name.
enum : unsigned {
    dirGroupWrite = 1u << 0,
    dirOtherWrite = 1u << 1,
    dirSticky = 1u << 2,
    dirOthersRead = 1u << 3,
    dirThroughLink = 1u << 4,
    dirOtherOwner = 1u << 5,
    fileGroupWrite = 1u << 6,
    fileOtherWrite = 1u << 7,
    fileOthersRead = 1u << 8,
    fileOtherOwner = 1u << 9,
    // Only root can give a file away.
    ownerBits = dirOtherOwner | fileOtherOwner,
};
enum class Kind { file, link, fifoHolding, fifoEmpty };

const uid_t anotherUser = 4242;

std::string canonical(const std::string& path) {
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) fault("realpath " + path + ": " + std::strerror(errno));
    return resolved;
}

// The record's directory `real`, named `dir` in the record's path (a link to it, or itself).
struct Place {
    std::string top;
    std::string real;
    std::string dir;
    std::string path;
    // What a link at the record's name leads to: a record of the user's own.
    std::string kept;
    // Both ends of a FIFO at the record's name, and what it holds.
    int fifo = -1;
    std::string held;

    ~Place() {
        if (fifo >= 0) ::close(fifo);
    }
};

void check(bool done, const std::string& what) {
    if (!done) fault(what + ": " + std::strerror(errno));
}

std::string bytesOf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    check(fd >= 0, "open " + path);
    std::string bytes;
    char chunk[65536];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<size_t>(n));
    ::close(fd);
    return bytes;
}

// What stands at `path`, as a refusal must leave it: its inode, type, mode, owner, size and times
// (a chmod, chown or rename changes the change time; a name made or removed in a directory, its
// times), a link's target, a regular file's bytes.
std::string standing(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return path + " missing\n";
    std::string out = path + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_mode) + " " +
                      std::to_string(st.st_uid) + " " + std::to_string(st.st_size) + " " +
                      std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                      std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec) + "\n";
    if (S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        out += std::string(target, n > 0 ? static_cast<size_t>(n) : 0) + "\n";
    } else if (S_ISREG(st.st_mode)) {
        out += bytesOf(path) + "\n";
    }
    return out;
}

std::string standing(const Place& place) {
    return standing(place.path) + standing(place.kept) + standing(place.real) + standing(place.dir);
}

// Reads, changes, renames and removals of the record, of a link's target and in the directory,
// while a refusal is made.
class Watch {
public:
    explicit Watch(const Place& place) {
        watch(place.path, IN_ACCESS | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF |
                              IN_DONT_FOLLOW);
        watch(place.kept, IN_ACCESS | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF |
                              IN_DONT_FOLLOW);
        watch(place.real, IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_MODIFY);
    }
    // Nothing seen since it began; it ends.
    bool quiet() {
        bool seen = false;
        alignas(struct inotify_event) char events[4096];
        for (ssize_t n; (n = ::read(fd(), events, sizeof events)) > 0;) seen = true;
        for (int w : watches) ::inotify_rm_watch(fd(), w);
        watches.clear();
        // The ends of the watches.
        for (ssize_t n; (n = ::read(fd(), events, sizeof events)) > 0;) {
        }
        return !seen;
    }
    ~Watch() { quiet(); }

private:
    static int fd() {
        static const int made = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (made < 0) fault(std::string("inotify_init1: ") + std::strerror(errno));
        return made;
    }
    void watch(const std::string& path, uint32_t mask) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return;
        const int w = ::inotify_add_watch(fd(), path.c_str(), mask);
        if (w < 0) fault("inotify_add_watch " + path + ": " + std::strerror(errno));
        watches.push_back(w);
    }

    std::vector<int> watches;
};

// Whether the FIFO still holds all it held, and nothing else; it holds it again after.
void checkFifoUntouched(const Place& place, const char* what) {
    if (place.fifo < 0) return;
    std::string left;
    char chunk[65536];
    for (ssize_t n; (n = ::read(place.fifo, chunk, sizeof chunk)) > 0;) left.append(chunk, static_cast<size_t>(n));
    if (left != place.held) fault(std::string(what) + " read from the FIFO at the record's name");
    if (::write(place.fifo, left.data(), left.size()) != static_cast<ssize_t>(left.size()))
        fault("the FIFO cannot hold the record again");
}

// `act` must be refused (4,1,1,2) with "Can't read <path>: <cause>" as the last line of its
// text, without reading or changing anything of the record or its directory.
template <class Act>
void checkRefused(const Place& place, const std::string& cause, const char* what, Act act) {
    const std::string before = standing(place);
    error refusal(0, 0, 0, 0);
    bool refused = false;
    {
        Watch watch(place);
        try {
            act();
        } catch (const error& e) {
            refusal = e;
            refused = true;
        }
        if (!refused) fault(std::string(what) + " took what it must refuse (" + cause + ")");
        if (!watch.quiet()) fault(std::string(what) + " read or changed the record or its directory in a refusal");
    }
    // A directory at fault with no record in it is named alone: there is no record to read.
    const std::string directory = "the directory ";
    struct stat record;
    const bool noRecord = ::lstat(place.path.c_str(), &record) != 0 && errno == ENOENT;
    const std::string detail = cause.compare(0, directory.size(), directory) == 0 && noRecord
                                   ? "The directory " + cause.substr(directory.size()) + "\n"
                                   : "Can't read " + place.path + ": " + cause + "\n";
    const std::string text = refusal.text();
    if (text.size() < detail.size() || text.compare(text.size() - detail.size(), detail.size(), detail) != 0)
        fault(std::string(what) + " refused for another cause than \"" + cause + "\":\n" + text);
    if (refusal.e_class != 4 || refusal.e_rep != 1 || refusal.e_sys != 1 || refusal.e_supp != 2)
        fault(std::string(what) + " refused with other codes than (4,1,1,2)");
    if (standing(place) != before) fault(std::string(what) + " changed the record or its directory in a refusal");
    checkFifoUntouched(place, what);
}

// The record at the place must read back as `expected`, field for field.
void checkReadsBack(const Place& place, const OwedSetUpRecord& expected, const char* what) {
    OwedSetUpRecord read;
    try {
        read = OwedSetUpRecord::readAt(place.path);
    } catch (const error& e) {
        fault(std::string(what) + " cannot be read: " + e.text());
    }
    if (dump(read) != dump(expected)) fault(std::string(what) + " reads back otherwise");
}

void removeIfThere(const std::string& path, int (*remove)(const char*)) {
    if (remove(path.c_str()) != 0 && errno != ENOENT)
        fault("cannot remove " + path + " (a write left something behind?): " + std::strerror(errno));
}

// The record's place made afresh, with the record `written` there as the user's own. The
// earlier input's place holds nothing but what it made.
void makePlace(Place& place, const OwedSetUpRecord& written) {
    removeIfThere(place.real + "/owed-setup.xml", ::unlink);
    removeIfThere(place.kept, ::unlink);
    removeIfThere(place.top + "/link", ::unlink);
    removeIfThere(place.real, ::rmdir);
    removeIfThere(place.top, ::rmdir);
    check(::mkdir(place.top.c_str(), 0700) == 0, "mkdir " + place.top);
    check(::mkdir(place.real.c_str(), 0700) == 0, "mkdir " + place.real);
    if (place.dir != place.real) check(::symlink("home", place.dir.c_str()) == 0, "symlink " + place.dir);
    try {
        written.writeAt(place.path);
    } catch (const error& e) {
        fault("the record cannot be written: " + e.text());
    }
}

// The record placed as `kind`, with the mode and owner of the placement's bits. False when there
// is no record (no entries).
bool placeRecord(Place& place, Kind kind, unsigned placement) {
    struct stat st;
    if (::lstat(place.path.c_str(), &st) != 0) return false;
    std::string target = place.path;
    if (kind == Kind::link) {
        check(::rename(place.path.c_str(), place.kept.c_str()) == 0, "rename " + place.kept);
        check(::symlink("kept.xml", place.path.c_str()) == 0, "symlink " + place.path);
        target = place.kept;
    } else if (kind == Kind::fifoHolding || kind == Kind::fifoEmpty) {
        const std::string text = bytesOf(place.path);
        check(::unlink(place.path.c_str()) == 0, "unlink " + place.path);
        check(::mkfifo(place.path.c_str(), 0600) == 0, "mkfifo " + place.path);
        if (kind == Kind::fifoHolding) {
            // Both ends: the FIFO is never without a writer, and holds what fits of the record.
            place.fifo = ::open(place.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            check(place.fifo >= 0, "open " + place.path);
            const ssize_t n = ::write(place.fifo, text.data(), text.size());
            place.held = text.substr(0, n > 0 ? static_cast<size_t>(n) : 0);
        }
    }
    mode_t mode = 0600;
    if (placement & fileGroupWrite) mode |= S_IWGRP;
    if (placement & fileOtherWrite) mode |= S_IWOTH;
    if (placement & fileOthersRead) mode |= S_IRGRP | S_IROTH;
    check(::chmod(target.c_str(), mode) == 0, "chmod " + target);
    if (placement & fileOtherOwner) check(::chown(target.c_str(), anotherUser, anotherUser) == 0, "chown " + target);
    return true;
}

void placeDirectory(const Place& place, unsigned placement) {
    mode_t mode = 0700;
    if (placement & dirGroupWrite) mode |= S_IWGRP;
    if (placement & dirOtherWrite) mode |= S_IWOTH;
    if (placement & dirSticky) mode |= S_ISVTX;
    if (placement & dirOthersRead) mode |= S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;
    check(::chmod(place.real.c_str(), mode) == 0, "chmod " + place.real);
    if (placement & dirOtherOwner)
        check(::chown(place.real.c_str(), anotherUser, anotherUser) == 0, "chown " + place.real);
}

}  // namespace

// Fields as long as a description may make them.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return defaultMaxLen(argc, argv, 1 << 16); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Canonical, so that only a link of the placement's own makes the record's directory a link.
    static const std::string top = canonical(fileops::dirname(inputFile(data, 0))) + "/place";
    FuzzedDataProvider input(data, size);
    unsigned placement = input.ConsumeIntegral<uint16_t>();
    if (::geteuid() != 0) placement &= ~static_cast<unsigned>(ownerBits);
    const Kind kind = static_cast<Kind>((placement >> 14) & 3);
    OwedSetUpRecord written;
    for (int i = 0; i < 3 && input.remaining_bytes() > 0; ++i) {
        OwedSetUpRecord::Entry e;
        e.product = input.ConsumeRandomLengthString();
        e.id = input.ConsumeRandomLengthString();
        e.name = input.ConsumeRandomLengthString();
        e.version = input.ConsumeRandomLengthString();
        e.build = input.ConsumeRandomLengthString();
        e.run = input.ConsumeRandomLengthString();
        e.patchesOnly = input.ConsumeBool();
        for (int n = input.ConsumeIntegralInRange(0, 2); n > 0; --n)
            e.components.push_back({input.ConsumeRandomLengthString(), input.ConsumeRandomLengthString()});
        for (int n = input.ConsumeIntegralInRange(0, 2); n > 0; --n)
            e.packages.push_back(
                {input.ConsumeRandomLengthString(), input.ConsumeRandomLengthString(), input.ConsumeBool()});
        for (int n = input.ConsumeIntegralInRange(0, 3); n > 0; --n)
            e.actions.push_back({input.ConsumeRandomLengthString(), input.ConsumeIntegral<int>(),
                                 input.ConsumeRandomLengthString()});
        e.executeFailed = input.ConsumeBool();
        if (e.executeFailed) {
            e.failedCommand = input.ConsumeRandomLengthString();
            e.failedStatus = input.ConsumeIntegral<int>();
        }
        e.waitsForInstallation = input.ConsumeBool();
        written.entries.push_back(e);
    }

    Place place;
    place.top = top;
    place.real = top + "/home";
    place.dir = placement & dirThroughLink ? top + "/link" : place.real;
    place.path = place.dir + "/owed-setup.xml";
    place.kept = place.real + "/kept.xml";
    makePlace(place, written);
    const bool recordThere = placeRecord(place, kind, placement);
    placeDirectory(place, placement);

    // The first refusal that applies, as the record's reader meets them.
    std::string directoryCause;
    if (placement & (dirGroupWrite | dirOtherWrite | dirOtherOwner))
        directoryCause = "the directory " + place.dir +
                         (place.dir != place.real ? " (a link to " + place.real + ")" : std::string()) +
                         " is not the effective user's own, or group or others can write to it";
    std::string recordCause = directoryCause;
    if (recordCause.empty() && recordThere) {
        if (kind == Kind::link)
            recordCause = std::strerror(ELOOP);
        else if (kind != Kind::file)
            recordCause = "not a regular file of this user";
        else if (placement & fileOtherOwner)
            recordCause = "it is not the effective user's own";
        else if (placement & (fileGroupWrite | fileOtherWrite))
            recordCause = "group or others can write to it";
    }

    if (recordCause.empty()) {
        const std::string before = standing(place);
        checkReadsBack(place, written, "the written record");
        if (standing(place) != before) fault("a read changed the record or its directory");
    } else {
        checkRefused(place, recordCause, "the read", [&] { OwedSetUpRecord::readAt(place.path); });
    }

    // A write replaces whatever stands at the record's name (a run writes only after a read that
    // trusted it), never in a directory that others could change.
    OwedSetUpRecord again = written;
    std::reverse(again.entries.begin(), again.entries.end());
    if (!directoryCause.empty()) {
        checkRefused(place, directoryCause, "the write", [&] { again.writeAt(place.path); });
        return 0;
    }
    try {
        again.writeAt(place.path);
    } catch (const error& e) {
        fault("the record cannot be written again: " + e.text());
    }
    checkFifoUntouched(place, "the write");
    checkReadsBack(place, again, "the record written again");
    return 0;
}
