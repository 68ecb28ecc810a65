#ifndef VN_COMMON_READLINE_H
#define VN_COMMON_READLINE_H

#include <cstddef>
#include <cstdio>
#include <string>

// How readLine ended.
enum class LineRead { line, end, tooLong };

// Reads one whole line of `file` into `line`, without its "\n". A last line without "\n"
// is a line too. A line longer than `limit` bytes keeps its first `limit` bytes in `line`,
// the rest up to the line end is read and dropped, and the result says so: the memory a
// line takes stays bounded whatever the input. `end` when no byte was left to read (or the
// stream failed).
LineRead readLine(FILE* file, std::string& line, size_t limit);
// readLine for a caller that holds the stream's lock (StreamLock) already: a reader of many
// short lines takes the lock once for all of them.
LineRead readLineLocked(FILE* file, std::string& line, size_t limit);

// Holds the stream's lock (flockfile) while it lives, also when what it guards throws.
class StreamLock {
public:
    explicit StreamLock(FILE* file) : file(file) { ::flockfile(file); }
    ~StreamLock() { ::funlockfile(file); }
    StreamLock(const StreamLock&) = delete;
    StreamLock& operator=(const StreamLock&) = delete;

private:
    FILE* file;
};

#endif
