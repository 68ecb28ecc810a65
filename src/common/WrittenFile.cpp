/*
 * Turns text into system writes on one descriptor and each failure into an exception carrying
 * errno's reason. Both constructors reject a negative descriptor, so write can rely on an open one
 * until close gives it up; no write may follow.
 */
#include "WrittenFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <boost/format.hpp>

#include "Messages.h"
#include "error.h"

WrittenFile::WrittenFile(const std::string& path, int flags, int mode)
    : path(path), fd(::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, mode)) {
    if (fd.fd < 0) throw error(4, 1, 1, 2) << message("err_filewrite1", path, errno);
}

WrittenFile::WrittenFile(const std::string& path, Adopt, int descriptor) : path(path), fd(descriptor) {
    if (fd.fd < 0) throw error(4, 1, 1, 2) << message("err_filewrite1", path, errno);
}

void WrittenFile::write(const std::string& text) {
    const char* p = text.data();
    size_t n = text.size();
    while (n > 0) {
        const ssize_t w = ::write(fd.fd, p, n);
        // An interrupted call wrote nothing, so the same bytes are tried again.
        if (w < 0 && errno == EINTR) continue;
        // A short write is followed by the failing one; without a reason, the disk is full.
        if (w <= 0) throw error(4, 1, 1, 2) << message("err_filewrite2", path, w < 0 ? errno : ENOSPC);
        // If 6 of 10 bytes were taken, the next round writes the remaining 4.
        p += w;
        n -= static_cast<size_t>(w);
    }
}

void WrittenFile::close() {
    // Released first, so the destructor does not close the same number again after a failure.
    if (::close(fd.release()) != 0) throw error(4, 1, 1, 2) << message("err_filewrite2", path, errno);
}

std::string WrittenFile::message(const char* key, const std::string& path, int errnum) {
    // The message needs exactly two placeholders, path then reason: boost::format throws on any
    // other count.
    return (boost::format(Messages::getMessage(key)) % path % std::strerror(errnum)).str();
}
