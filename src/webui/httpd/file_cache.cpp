#include "webui/httpd/file_cache.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace vnhttpd {

namespace {

// How long a status taken from the file system stands for the path.
constexpr int64_t FRESH_MS = 1000;
// The most paths kept; the least recently checked one makes room.
constexpr size_t MAX_ENTRIES = 256;

// The change time as well: a file written in place and given its old modification time back
// keeps its size and mtime, never its ctime.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mode == b.st_mode &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A file changed this many seconds before its content is read may change again within the
// same tick of the file system's clock, and then its status would not show it.
constexpr time_t SETTLED_SECONDS = 2;

// Keeps the content of a small file whose last change (ctime: no write leaves it behind) lies
// safely in the past: any later change then shows in the status compared once a second.
void keepBody(cached_file* f) {
    if (f->body || f->st.st_size > KEPT_BODY_LIMIT) return;
    timespec now;
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0 || f->st.st_ctim.tv_sec + SETTLED_SECONDS > now.tv_sec) return;
    const size_t size = static_cast<size_t>(f->st.st_size);
    auto body = std::make_unique<std::string>(size + 1, '\0');
    // One byte more than the status says: a file that grew meanwhile is not kept.
    const ssize_t n = ::pread(f->fd, &(*body)[0], size + 1, 0);
    if (n != static_cast<ssize_t>(size)) return;
    body->resize(size);
    f->body = std::move(body);
}

}  // namespace

file_cache::~file_cache() {
    while (!entries.empty()) drop(entries.begin());
}

void file_cache::release(cached_file* file) {
    if (!file || --file->users > 0) return;
    if (file->fd >= 0) ::close(file->fd);
    delete file;
}

void file_cache::drop(std::map<std::string, entry, std::less<>>::iterator it) {
    release(it->second.file);
    entries.erase(it);
}

void file_cache::forget(const char* path) {
    auto it = entries.find(std::string_view(path));
    if (it != entries.end()) drop(it);
}

bool file_cache::lookup(const char* path, int64_t now_ms, struct stat* st, cached_file** file) {
    *file = nullptr;
    auto it = entries.find(std::string_view(path));
    if (it != entries.end() && now_ms - it->second.checked_ms < FRESH_MS && now_ms >= it->second.checked_ms) {
        *st = it->second.file->st;
        *file = it->second.file;
        ++(*file)->users;
        return true;
    }
    if (::stat(path, st) != 0) {
        const int e = errno;
        if (it != entries.end()) drop(it);
        errno = e;
        return false;
    }
    if (!S_ISREG(st->st_mode)) {
        if (it != entries.end()) drop(it);
        return true;
    }
    if (it != entries.end() && sameFile(it->second.file->st, *st)) {
        it->second.checked_ms = now_ms;
        keepBody(it->second.file);
        *file = it->second.file;
        ++(*file)->users;
        return true;
    }
    if (it != entries.end()) drop(it);
    // Non-blocking: what was a file at the stat may be a FIFO by now.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return true;  // opening it again answers the request as before
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return true;
    }
    // The status of what was opened: a file replaced between the two calls is sent as it is.
    *st = opened;
    if (entries.size() >= MAX_ENTRIES) {
        auto oldest = entries.begin();
        for (auto e = entries.begin(); e != entries.end(); ++e)
            if (e->second.checked_ms < oldest->second.checked_ms) oldest = e;
        drop(oldest);
    }
    cached_file* f = new cached_file;
    f->fd = fd;
    f->st = opened;
    f->users = 2;  // the cache and the caller
    keepBody(f);
    entries.emplace(path, entry{f, now_ms});
    *file = f;
    return true;
}

}  // namespace vnhttpd
