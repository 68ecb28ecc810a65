#include "Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#include "TerminationState.h"
#include "WordWrap.h"

std::atomic<int> Log::consoleLevel{0};
std::atomic<int> Log::summaryLevel{1};
std::atomic<int> Log::fileLevel{2};
std::atomic<int> Log::depth{0};

namespace {

// The log's process-wide state. It is created on first use and never destroyed, so threads
// and exit-time code may still log while static objects are torn down.
struct LogState {
    std::recursive_mutex mutex;
    int fd = -1;
    // Set by openFile, also when the file was refused: from then on the file's share of the
    // texts no longer waits in `pending` (without a descriptor it is lost).
    bool fileChosen = false;
    // A failed write of the file has been told about since the file was opened.
    bool writeFailureSaid = false;
    std::ostringstream summary;
    std::ostringstream pending;
    std::ostringstream* capture = nullptr;
    std::unique_ptr<WordWrap> wrap;
    ConsoleWidth wrapping;
    // The stop requests the wrapped console has met.
    int stopsSeen = 0;
    // Statements open on the thread that holds the lock (a statement may run inside another's).
    int statements = 0;
    // The console's text of the open statements after their last line end: a line reaches the
    // terminal in one write with its end, so the "^C" a terminal puts where the cursor stands
    // when a stop comes can never land between a line said and its end.
    std::string consoleHeld;
    // What the open statements gave the wrapped console since its last line end, not yet
    // wrapped: a line is wrapped whole, not piece by piece, so a word given in two pieces (a
    // quote and the path in it) is never broken between them.
    std::string wrapHeld;
    std::string fileName;

    void closeFile() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        fileChosen = false;
    }
};

LogState& logState() {
    static LogState* s = new LogState;
    return *s;
}

void writeStderr(const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(2, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
}

// What the open statements gave the wrapped console, wrapped as far as it goes.
void wrapHeld(LogState& s) {
    if (!s.wrap || s.wrapHeld.empty()) return;
    s.consoleHeld += s.wrap->feed(s.wrapHeld);
    s.consoleHeld += s.wrap->flush();
    s.wrapHeld.clear();
}

// Writes what the console holds of the open statements.
void releaseConsole(LogState& s) {
    wrapHeld(s);
    if (s.consoleHeld.empty()) return;
    writeStderr(s.consoleHeld.data(), s.consoleHeld.size());
    s.consoleHeld.clear();
}

// The console's share of a text: written up to its last line end, the rest held until the
// statement ends, a line end comes or something else is written to the console.
void toConsole(LogState& s, const std::string& text) {
    s.consoleHeld += text;
    if (s.statements == 0) {
        releaseConsole(s);
        return;
    }
    const size_t end = s.consoleHeld.rfind('\n');
    if (end == std::string::npos) return;
    writeStderr(s.consoleHeld.data(), end + 1);
    s.consoleHeld.erase(0, end + 1);
}

// Puts `text` into the log file. The file is where the run's record and the output of its
// commands end up, so losing it is not silent: the first failed write (a full /tmp, most
// often) is told once wherever a level-0 text goes but the file, naming the file and the
// system's reason. Later writes are still tried: the log goes on once space is freed.
void writeFile(LogState& s, const char* p, size_t n) {
    if (s.fd < 0) return;
    while (n > 0) {
        const ssize_t w = ::write(s.fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            const int err = w < 0 ? errno : ENOSPC;
            if (s.writeFailureSaid) return;
            s.writeFailureSaid = true;
            const std::string text =
                "Warning: unable to write to the log file " + s.fileName + ": " + std::strerror(err) + "\n";
            if (0 <= Log::consoleLevel.load()) {
                releaseConsole(s);
                writeStderr(text.data(), text.size());
            }
            if (0 <= Log::summaryLevel.load()) s.summary << text;
            if (s.capture) *s.capture << text;
            return;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
}

void writeFile(LogState& s, const std::string& text) { writeFile(s, text.data(), text.size()); }

// Opens the log file without following links, and accepts only a regular file of ours with a
// single link. Returns the descriptor, or -1 with `why` set.
int openLogFile(const char* path, bool truncate, std::string& why) {
    int fd = ::open(path, O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
        why = "not a regular file of the current user with a single link";
        ::close(fd);
        return -1;
    }
    if (truncate && ::ftruncate(fd, 0) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Size of the log file, which is where the next write lands (the file is opened to append).
std::streamoff fileEnd(LogState& s) {
    if (s.fd < 0) return 0;
    struct stat st;
    if (::fstat(s.fd, &st) != 0) return 0;
    return st.st_size;
}

}  // namespace

std::recursive_mutex& Log::mutex() { return logState().mutex; }

Log::Log(int lvl) : level(lvl) {
    LogState& s = logState();
    s.mutex.lock();
    ++s.statements;
    int d = depth.load();
    if (s.fileChosen && d > 0) writeFile(s, std::string(static_cast<size_t>(d), '#'));
}

Log::~Log() {
    LogState& s = logState();
    if (--s.statements == 0) releaseConsole(s);
    s.mutex.unlock();
}

Log& Log::operator<<(std::ostream& (*manip)(std::ostream&)) {
    if (!taken()) return *this;
    std::ostringstream s;
    s << manip;
    write(level, s.str());
    return *this;
}

void Log::write(int lvl, const std::string& input) {
    LogState& s = logState();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    static const std::string emptyText = "~empty";
    const std::string& text = input.empty() ? emptyText : input;

    if (lvl <= consoleLevel.load()) {
        if (s.wrap) {
            const int stops = terminationRequestCount();
            const bool afterStop = stops > s.stopsSeen && text[0] != '\n';
            s.stopsSeen = stops;
            s.wrapHeld += afterStop ? "\n" + text : text;
            // The lines given whole so far, wrapped together: a paragraph runs on across them.
            const size_t end = s.wrapHeld.rfind('\n');
            if (end != std::string::npos) {
                const std::string lines = s.wrapHeld.substr(0, end + 1);
                s.wrapHeld.erase(0, end + 1);
                std::string wrapped = s.wrap->feed(lines);
                wrapped += s.wrap->flush();
                toConsole(s, wrapped);
            }
            if (s.statements == 0) releaseConsole(s);
        } else {
            toConsole(s, text);
        }
    }
    if (lvl <= summaryLevel.load()) s.summary << text;
    if (lvl <= fileLevel.load()) {
        if (s.fileChosen)
            writeFile(s, text);
        else
            s.pending << text;
    }
    if (s.capture && lvl <= 1) *s.capture << text;
}

void Log::writeRaw(const char* bytes, int length) {
    if (level > fileLevel.load() || length <= 0) return;
    LogState& s = logState();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);

    if (level <= consoleLevel.load()) {
        releaseConsole(s);
        writeStderr(bytes, static_cast<size_t>(length));
    }

    std::string filtered;
    filtered.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if ((c < 32 && c != '\n') || c >= 128) continue;
        filtered += static_cast<char>(c);
    }
    if (level == 0) s.summary << filtered;
    if (s.fileChosen)
        writeFile(s, filtered);
    else
        s.pending << filtered;
    if (s.capture && level <= 1) *s.capture << filtered;
}

void Log::openFile(const char* path, bool truncate) {
    LogState& s = logState();
    std::string why;
    {
        std::lock_guard<std::recursive_mutex> lock(s.mutex);
        s.closeFile();
        mode_t old = ::umask(077);
        s.fileName = path;
        int fd = openLogFile(path, truncate, why);
        ::umask(old);

        // Without a descriptor what is written is lost, as with a file that could not be
        // opened, and nothing reaches the refused path.
        s.fd = fd;
        s.fileChosen = true;
        s.writeFailureSaid = false;
        writeFile(s, s.pending.str());
        s.pending.str(std::string());
        s.pending.clear();
    }
    if (!why.empty())
        Log(0) << "Warning: unable to open the log file " << path << ": " << why << "\n";
}

std::string Log::escapedName(const std::string& name) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
            continue;
        }
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 0xf];
    }
    return out;
}

std::string Log::fileName() {
    LogState& s = logState();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.fileName;
}

int Log::fileDescriptor() {
    LogState& s = logState();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.fd;
}

std::string Log::summaryText() {
    LogState& s = logState();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.summary.str();
}

namespace {
const size_t captureCap = 262144;
}

std::string Log::getCapturedMessages(size_t& position) {
    LogState& s = logState();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.capture) return std::string();
    std::string all = s.capture->str();
    size_t n = std::min(all.size(), captureCap);
    position = n;
    return all.substr(0, n);
}

std::string Log::getCapturedMessagesDelta(size_t& position) {
    LogState& s = logState();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.capture) return std::string();
    std::string all = s.capture->str();
    if (position > all.size()) throw std::out_of_range("basic_string::substr");
    size_t n = std::min(all.size() - position, captureCap);
    std::string out = all.substr(position, n);
    position += n;
    return out;
}

Log::ConsoleMessages::ConsoleMessages() : position(0), start(0), own(new std::ostringstream) {
    LogState& s = logState();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    assert(s.fileChosen && "Log::stream");
    s.capture = own.get();  // a capture that existed before is replaced, not merged
    start = fileEnd(s);
}

Log::ConsoleMessages::~ConsoleMessages() {
    LogState& s = logState();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // A newer object may have taken the capture over; it is not ours to clear then.
    if (s.capture == own.get()) s.capture = nullptr;
}

std::string Log::ConsoleMessages::get_log(std::streampos limit) const {
    LogState& s = logState();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    assert(s.fileChosen && "Log::stream");
    const std::streamoff end = fileEnd(s);
    if (s.fd < 0) return std::string();

    std::streamoff from = start;
    std::string out;
    char buf[8192];
    auto readFrom = [&](std::streamoff at) {
        for (;;) {
            ssize_t n = ::pread(s.fd, buf, sizeof buf, at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
            at += n;
        }
    };
    if (end - from > static_cast<std::streamoff>(limit)) {
        from = end - static_cast<std::streamoff>(limit);
        // Start at a line boundary, skipping at most 300 characters.
        char head[300];
        ssize_t n = ::pread(s.fd, head, sizeof head, from);
        std::streamoff skip = 0;
        if (n > 0) {
            const void* nl = std::memchr(head, '\n', static_cast<size_t>(n));
            skip = nl ? static_cast<const char*>(nl) - head + 1 : n;
        }
        from += skip;
    }
    readFrom(from);
    return out;
}

void Log::resetForTest() {
    LogState& s = logState();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.closeFile();
    s.summary.str(std::string());
    s.pending.str(std::string());
    s.consoleHeld.clear();
    s.wrapHeld.clear();
    s.capture = nullptr;
    s.wrap.reset();
    s.wrapping = ConsoleWidth();
    s.fileName.clear();
    consoleLevel = 0;
    summaryLevel = 1;
    fileLevel = 2;
    depth = 0;
}

ConsoleWidth wrapConsoleAt(ConsoleWidth wrapping) {
    LogState& s = logState();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    const ConsoleWidth before = s.wrapping;
    // What an open statement gave so far is wrapped as it was said.
    wrapHeld(s);
    s.wrapping = wrapping;
    if (wrapping.width == 0) {
        s.wrap.reset();
        return before;
    }
    // What comes now begins a line (a page's text under its heading, or what follows the page).
    s.wrap.reset(new WordWrap(wrapping.width, wrapping.fits));
    // Only the stops that come while it wraps: one before is said by then.
    if (before.width == 0) s.stopsSeen = terminationRequestCount();
    return before;
}
