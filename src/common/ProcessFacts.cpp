// The one reader of what a look reads of a process past its stat line (see the header): each fact
// read once a look, counted, kept in its owner's storage; nothing allocates.
#include "ProcessFacts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "OpenScriptlet.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace processfacts {

// A file of /proc/<pid> (`rest`) into `room` of `size` bytes; its length, -1 where it cannot be
// read; `whole` false where it goes on past the room.
ssize_t readProcFile(pid_t pid, const char* rest, char* room, size_t size, bool& whole) {
    char path[64];
    procPath(path, pid, rest);
    whole = false;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    size_t total = 0;
    for (char more;;) {
        // Once the room is full, one byte more tells whether the file goes on.
        const ssize_t n = total < size ? ::read(fd, room + total, size - total) : ::read(fd, &more, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return -1;
        }
        if (n == 0) {
            whole = true;
            break;
        }
        if (total == size) break;
        total += static_cast<size_t>(n);
    }
    ::close(fd);
    return static_cast<ssize_t>(total);
}

unsigned long number(const char*& p) {
    unsigned long value = 0;
    while (*p >= '0' && *p <= '9') value = value * 10 + static_cast<unsigned long>(*p++ - '0');
    return value;
}

}  // namespace processfacts

bool ProcessFacts::ProcSource::stat(pid_t pid, ProcStat& line) {
    char digits[24];
    *decimal(digits, static_cast<unsigned long long>(pid)) = '\0';
    return line.read(digits);
}

bool ProcessFacts::ProcSource::users(pid_t pid, unsigned long& real, unsigned long& effective) {
    // "Uid:\t<real>\t<effective>\t<saved>\t<file system>"; the status of a process is short.
    char text[4096];
    bool whole = false;
    const ssize_t n = processfacts::readProcFile(pid, "/status", text, sizeof text - 1, whole);
    if (n <= 0) return false;
    text[n] = '\0';
    for (ssize_t at = 0; at + 4 < n; ++at) {
        if ((at == 0 || text[at - 1] == '\n') && text[at] == 'U' && text[at + 1] == 'i' && text[at + 2] == 'd' &&
            text[at + 3] == ':') {
            const char* p = text + at + 4;
            while (*p == '\t' || *p == ' ') ++p;
            if (*p < '0' || *p > '9') return false;
            real = processfacts::number(p);
            while (*p == '\t' || *p == ' ') ++p;
            if (*p < '0' || *p > '9') return false;
            effective = processfacts::number(p);
            return true;
        }
    }
    return false;
}

ssize_t ProcessFacts::ProcSource::commandLine(pid_t pid, char* room, size_t size, bool& whole) {
    return processfacts::readProcFile(pid, "/cmdline", room, size, whole);
}

bool ProcessFacts::ProcSource::environment(pid_t pid, ScriptEnvironment& words) {
    char path[64];
    procPath(path, pid, "/environ");
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool read = words.read(fd);
    ::close(fd);
    return read;
}

ssize_t ProcessFacts::ProcSource::environmentValue(pid_t pid, std::string_view name, char* room, size_t size,
                                                   bool& whole) {
    char path[64];
    procPath(path, pid, "/environ");
    whole = false;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    // Word by word, a block at a time: where the current word stands, whether it still begins
    // as "name=", whether it is the variable's value; the last of the same name counts.
    size_t at = 0, length = 0;
    bool maybe = true, value = false, found = false, cut = false;
    char block[4096];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return -1;
        }
        if (n == 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = block[i];
            if (c == '\0') {
                at = 0;
                maybe = true;
                value = false;
                continue;
            }
            if (value) {
                if (length < size)
                    room[length++] = c;
                else
                    cut = true;
                continue;
            }
            if (!maybe) continue;
            if (at < name.size() ? c != name[at] : c != '=') {
                maybe = false;
                continue;
            }
            if (at++ == name.size()) {
                value = found = true;
                length = 0;
                cut = false;
            }
        }
    }
    ::close(fd);
    if (!found) return -1;
    whole = !cut;
    return static_cast<ssize_t>(length);
}

bool ProcessFacts::ProcSource::directory(pid_t pid, std::string_view path, FileIdentity& id) {
    return FileIdentity::ofDirectory(pid, path, id);
}

bool ProcessFacts::ProcSource::holdsScriptletOpen(pid_t pid, std::string_view file, std::string_view rpmScripts,
                                                  const FileIdentity* rpmScriptsId) {
    return OpenScriptlet::heldBy(pid, file, rpmScripts, rpmScriptsId);
}

HostFacts::Presence ProcessFacts::ProcSource::scriptFile(pid_t pid, std::string_view file, bool rpm,
                                                         std::string_view rpmScripts,
                                                         const FileIdentity* rpmScriptsId) {
    return OpenScriptlet::scriptFile(pid, file, rpm, rpmScripts, rpmScriptsId);
}

ProcessFacts::ProcessFacts(Source& from, const Storage& given, long ownUser)
    : source(from), storage(given), own(ownUser) {
    block = storage.kept;
    blockLeft = storage.keptRoom;
}

void ProcessFacts::begin(const HostFacts& look) {
    facts = &look;
    counted = Reads();
    for (size_t i = 0; i < storage.slotCount; ++i) storage.slots[i].pid = 0;
    block = storage.kept;
    blockLeft = storage.keptRoom;
    flagAsked = false;
    flag = ProcStat::ForkFlag::noAnswer;
    directoriesResolved = false;
    askedCount = 0;
    stateCount = 0;
}

ProcessFacts::Slot& ProcessFacts::slotOf(const HostFacts::Process& process) {
    const size_t count = storage.slotCount;
    // The table's size is a power of two: a pid's slot is its hash's low bits, and the next free
    // one after it.
    const size_t start = count ? static_cast<size_t>(static_cast<unsigned long>(process.pid) * 2654435761UL) & (count - 1) : 0;
    for (size_t k = 0; k < count; ++k) {
        Slot& slot = storage.slots[(start + k) & (count - 1)];
        if (slot.pid == process.pid && slot.started == process.started) return slot;
        if (slot.pid == 0 || slot.pid == process.pid) {
            // A free slot, or the pid's of another process (it ended and the pid came again).
            slot = Slot();
            slot.pid = process.pid;
            slot.started = process.started;
            return slot;
        }
    }
    spare = Slot();
    spare.pid = process.pid;
    spare.started = process.started;
    return spare;
}

std::string_view ProcessFacts::keep(const char* text, size_t count) {
    if (count == 0) return std::string_view("", 0);
    if (count > blockLeft) {
        const size_t want = count > 65536 ? count : 65536;
        char* more = storage.more ? storage.more(storage.owner, want) : nullptr;
        if (!more) return std::string_view();
        block = more;
        blockLeft = want;
    }
    char* const kept = block;
    for (size_t k = 0; k < count; ++k) kept[k] = text[k];
    block += count;
    blockLeft -= count;
    return std::string_view(kept, count);
}

HostFacts::Owner ProcessFacts::owner(const HostFacts::Process& process) {
    Slot& slot = slotOf(process);
    if (slot.ownerRead) return slot.owner;
    slot.ownerRead = true;
    ++counted.owners;
    unsigned long real = 0, effective = 0;
    if (!source.users(process.pid, real, effective)) return slot.owner;
    slot.user = effective;
    // Below its middle process a command's own processes run as its user: they count as the
    // middle process's own, as root's do.
    const bool ownUser = own >= 0 && real == static_cast<unsigned long>(own) && effective == static_cast<unsigned long>(own);
    slot.owner = (real == 0 && effective == 0) || ownUser ? HostFacts::Owner::root : HostFacts::Owner::other;
    return slot.owner;
}

bool ProcessFacts::user(const HostFacts::Process& process, unsigned long& uid) {
    if (owner(process) == HostFacts::Owner::unknown) return false;
    uid = slotOf(process).user;
    return true;
}

// Its command line, then its stat line read again: where the two stat lines do not agree it
// exec'd meanwhile (or its pid is another process's), and it is taken as it was read again, its
// command line too (ProcStat::startOf). A process execs once from a fork: a few reads settle any
// process that runs a script. A line longer than its room is kept to its last whole word there:
// the words a script is known by come first (HostFacts::CommandLine).
HostFacts::CommandLine ProcessFacts::commandLine(const HostFacts::Process& process) {
    Slot& slot = slotOf(process);
    if (slot.lineRead || process.kernelThread) return slot.line;
    slot.lineRead = true;
    ++counted.commandLines;
    ProcStat before;
    if (!source.stat(process.pid, before) || before.state == 'Z' || before.started != process.started)
        return slot.line;
    for (int read = 0; read < 3; ++read) {
        bool whole = false;
        ssize_t n = source.commandLine(process.pid, storage.line, storage.lineRoom, whole);
        if (n > 0 && !whole)
            while (n > 0 && storage.line[n - 1] != '\0') --n;
        ProcStat after;
        if (n <= 0 || !source.stat(process.pid, after) || after.state == 'Z') return slot.line;
        const std::string_view words = keep(storage.line, static_cast<size_t>(n));
        size_t nameLength = 0;
        while (nameLength < sizeof before.name && before.name[nameLength]) ++nameLength;
        const std::string_view name = keep(before.name, nameLength);
        // Where what was read cannot be kept, it is not known.
        slot.line = HostFacts::CommandLine();
        if (!words.data() || (nameLength && !name.data())) return slot.line;
        slot.line.read = true;
        slot.line.words = words;
        slot.line.whole = whole;
        slot.line.name = name;
        const ProcStat::Start start = ProcStat::startOf(before, after, true);
        slot.line.settled = start.settled;
        slot.line.forkMark = after.forkOnly();
        slot.lineStat = after;
        if (start.settled) break;
        before = after;
    }
    return slot.line;
}

// dpkg's words in its environment, read between two stat lines: a process that exec'd or ended
// meanwhile gave the environment of another program, or the part its memory still held (dpkg's
// words come last), and nothing is known of them. The first stat line must be the one its command
// line was read with: the words are of the program that line names.
HostFacts::ScriptWords ProcessFacts::scriptWords(const HostFacts::Process& process) {
    Slot& slot = slotOf(process);
    if (slot.wordsRead) return slot.words;
    slot.wordsRead = true;
    if (process.kernelThread) return slot.words;
    ++counted.environments;
    ProcStat before, after;
    if (!source.stat(process.pid, before) || before.state == 'Z' || before.started != process.started)
        return slot.words;
    if (slot.lineRead && slot.line.read && !ProcStat::startOf(slot.lineStat, before, true).settled) return slot.words;
    ScriptEnvironment environment;
    const bool read = source.environment(process.pid, environment);
    if (!source.stat(process.pid, after) || after.state == 'Z' || !ProcStat::startOf(before, after, true).settled)
        return slot.words;
    const std::string_view package = keep(environment.package().data(), environment.package().size());
    const std::string_view name = keep(environment.scriptName().data(), environment.scriptName().size());
    // Where what dpkg wrote cannot be kept, it is not known.
    slot.words.read =
        read && (package.data() || environment.package().empty()) && (name.data() || environment.scriptName().empty());
    slot.words.package = package;
    slot.words.name = name;
    return slot.words;
}

std::string_view ProcessFacts::environmentValue(const HostFacts::Process& process, std::string_view name) {
    Slot& slot = slotOf(process);
    if (slot.valueRead || process.kernelThread) return slot.value;
    slot.valueRead = true;
    ++counted.environments;
    bool whole = false;
    const ssize_t n = source.environmentValue(process.pid, name, storage.line, storage.lineRoom, whole);
    if (n > 0 && whole) slot.value = keep(storage.line, static_cast<size_t>(n));
    return slot.value;
}

HostFacts::Place ProcessFacts::placeBy(bool namesFile, const FileIdentity* wordDirectory, const FileIdentity* dpkgIds,
                                       const bool* known, size_t count, const FileIdentity* rpmId) {
    using In = HostFacts::Place::In;
    HostFacts::Place place;
    if (!namesFile) {
        place.in = In::none;
        return place;
    }
    bool anyKnown = rpmId != nullptr;
    for (size_t i = 0; i < count; ++i) anyKnown = anyKnown || known[i];
    // Nothing of the host's own is known to compare with: the text decides.
    if (!wordDirectory || !anyKnown) return place;
    for (size_t i = 0; i < count; ++i) {
        if (known[i] && dpkgIds[i] == *wordDirectory) {
            place.in = In::dpkg;
            place.directory = i;
            return place;
        }
    }
    place.in = rpmId && *rpmId == *wordDirectory ? In::rpm : In::none;
    return place;
}

void ProcessFacts::resolveDirectories() {
    if (directoriesResolved || !facts) return;
    directoriesResolved = true;
    dpkgCount = 0;
    for (std::string_view list = facts->scriptDirectories; !list.empty() && dpkgCount < mostDirectories;) {
        const size_t comma = list.find(',');
        const std::string_view directory = list.substr(0, comma);
        dpkgKnown[dpkgCount] = !directory.empty() && source.directory(0, directory, dpkg[dpkgCount]);
        ++dpkgCount;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    rpmKnown = !facts->rpmScripts.empty() && source.directory(0, facts->rpmScripts, rpm);
}

HostFacts::Place ProcessFacts::placeOf(const HostFacts::Process& process, std::string_view word) {
    Slot& slot = slotOf(process);
    for (int i = 0; i < slot.placeCount; ++i)
        if (slot.placeWord[i] == word.data()) return slot.place[i];
    resolveDirectories();
    std::string_view directory, name;
    const bool namesFile = FileIdentity::split(word, directory, name);
    FileIdentity id;
    bool told = false;
    if (namesFile) {
        ++counted.places;
        told = source.directory(process.pid, directory, id);
    }
    const HostFacts::Place place =
        placeBy(namesFile, told ? &id : nullptr, dpkg, dpkgKnown, dpkgCount, rpmKnown ? &rpm : nullptr);
    if (slot.placeCount < Slot::mostPlaces) {
        slot.placeWord[slot.placeCount] = word.data();
        slot.place[slot.placeCount++] = place;
    }
    return place;
}

bool ProcessFacts::holdsScriptletOpen(const HostFacts::Process& process, std::string_view file) {
    Slot& slot = slotOf(process);
    // Asked of any scriptlet's file once a look; of the file its command line names, each time
    // (the verdict asks that only through its script's file).
    if (file.empty() && slot.openRead) return slot.open;
    ++counted.openFiles;
    resolveDirectories();
    const std::string_view scripts = facts ? facts->rpmScripts : std::string_view();
    const bool held = source.holdsScriptletOpen(process.pid, file, scripts, rpmKnown ? &rpm : nullptr);
    if (file.empty()) {
        slot.openRead = true;
        slot.open = held;
    }
    return held;
}

HostFacts::Presence ProcessFacts::scriptFile(const HostFacts::Process& process, std::string_view file, bool forRpm) {
    Slot& slot = slotOf(process);
    if (slot.fileRead) return slot.file;
    slot.fileRead = true;
    ++counted.scriptFiles;
    resolveDirectories();
    const std::string_view scripts = facts ? facts->rpmScripts : std::string_view();
    slot.file = source.scriptFile(process.pid, file, forRpm, scripts, rpmKnown ? &rpm : nullptr);
    return slot.file;
}

ProcStat::ForkFlag ProcessFacts::forkFlag() {
    // At most one try a look while the kernel's answer is not known.
    if (!flagAsked) {
        ++counted.forkFlags;
        flag = source.forkFlag();
    }
    flagAsked = true;
    return flag;
}

namespace processfacts {

// dpkg's answer for one package, into the reader's rooms; an answer that cannot be kept whole
// tells nothing.
class Taken : public ProcessFacts::Source::States {
public:
    Taken(HostFacts::PackageState* states, char (*texts)[4], char (*names)[128], int& count, int most)
        : states_(states), texts_(texts), names_(names), count_(count), most_(most) {}
    void take(std::string_view package, std::string_view state) override {
        if (count_ == most_ || package.size() >= 128 || state.size() > 3) {
            full = true;
            return;
        }
        for (size_t k = 0; k < state.size(); ++k) texts_[count_][k] = state[k];
        texts_[count_][state.size()] = '\0';
        for (size_t k = 0; k < package.size(); ++k) names_[count_][k] = package[k];
        states_[count_].package = std::string_view(names_[count_], package.size());
        states_[count_].state = std::string_view(texts_[count_], state.size());
        ++count_;
        ++given;
    }
    bool full = false;
    int given = 0;

private:
    HostFacts::PackageState* states_;
    char (*texts_)[4];
    char (*names_)[128];
    int& count_;
    const int most_;
};

}  // namespace processfacts

HostFacts::Reader::States ProcessFacts::packageStates(std::string_view bare) {
    for (int i = 0; i < askedCount; ++i)
        if (asked[i].name == bare) return asked[i].states;
    States answer;
    if (askedCount == mostPackages || bare.size() >= packageRoom) return answer;
    ++counted.packageQueries;
    Asked& now = asked[askedCount++];
    size_t k = 0;
    for (const char c : bare) now.text[k++] = c;
    now.text[k] = '\0';
    now.name = std::string_view(now.text, k);
    const int first = stateCount;
    processfacts::Taken taken(states, stateTexts, stateNames, stateCount, mostStates);
    const bool complete = source.packageStates(now.name, taken);
    answer.states = states + first;
    answer.count = static_cast<size_t>(taken.given);
    answer.complete = complete && !taken.full;
    now.states = answer;
    return answer;
}
