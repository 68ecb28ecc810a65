#ifndef VN_WEBUI_HTTPD_FILE_CACHE_H
#define VN_WEBUI_HTTPD_FILE_CACHE_H

// The regular files a worker sent lately: their open descriptors and status, asked of the file
// system again at most once a second per path. Replies share a descriptor (they read it at
// their own offsets); it is closed when the cache and every reply are done with it. A small
// file that has not changed for a while is also kept in memory, so that its replies copy it
// instead of reading the file each time.
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace vnhttpd {

struct cached_file {
    int fd = -1;
    struct stat st {};
    int users = 0;  // the cache's own hold counts as one
    // The whole content as it was when `st` was taken; null when not kept.
    std::unique_ptr<std::string> body;
};

// The largest file whose content the cache keeps in memory.
constexpr int64_t KEPT_BODY_LIMIT = 8192;

class file_cache {
public:
    file_cache() = default;
    ~file_cache();
    file_cache(const file_cache&) = delete;
    file_cache& operator=(const file_cache&) = delete;

    // The status of `path` as stat() gives it. For a regular file that could be opened, `*file`
    // is its entry with a hold for the caller (give it back with release), else null. False,
    // with errno set, when the path has no status.
    bool lookup(const char* path, int64_t now_ms, struct stat* st, cached_file** file);
    // Drops what is known of `path` (it was just written or removed).
    void forget(const char* path);

    static void release(cached_file* file);

private:
    struct entry {
        cached_file* file;
        int64_t checked_ms;
    };
    void drop(std::map<std::string, entry, std::less<>>::iterator it);

    std::map<std::string, entry, std::less<>> entries;
};

}  // namespace vnhttpd

#endif
