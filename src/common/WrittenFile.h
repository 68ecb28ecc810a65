#ifndef VN_COMMON_WRITTENFILE_H
#define VN_COMMON_WRITTENFILE_H

#include <string>

#include "ScopedFd.h"

// A file that the program writes into through a descriptor of its own. Every failure raises
// (4,1,1,2): "err_filewrite1" when it cannot be opened, "err_filewrite2" when a write or the
// close fails, each with the path and the system's reason. A file not closed explicitly is
// closed quietly when the object goes (a failure is on its way up then).
class WrittenFile {
public:
    // Opens `path` with `flags` | O_WRONLY | O_CLOEXEC; `mode` for a file that O_CREAT makes.
    WrittenFile(const std::string& path, int flags, int mode = 0644);
    enum Adopt { adopt };
    // Takes over `descriptor`, already open for writing `path`; a negative one (errno still
    // set by the failed open) raises "err_filewrite1".
    WrittenFile(const std::string& path, Adopt, int descriptor);
    WrittenFile(const WrittenFile&) = delete;
    WrittenFile& operator=(const WrittenFile&) = delete;

    // All of `text`; a short write without a reason counts as a full disk.
    void write(const std::string& text);
    // The close is where a full disk of a network file system shows: it is checked.
    void close();

    static std::string message(const char* key, const std::string& path, int errnum);

private:
    std::string path;
    ScopedFd fd;
};

#endif
