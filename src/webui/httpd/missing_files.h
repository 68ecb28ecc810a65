#ifndef VN_WEBUI_HTTPD_MISSING_FILES_H
#define VN_WEBUI_HTTPD_MISSING_FILES_H

// Paths a worker found missing (the password file of a directory, asked for on every request),
// remembered so that they are not opened again while nothing could have made them. The kernel
// reports every change that could: a watch on each directory of the path for the name of the
// next (the file's own name in the last), and the mount table. A path whose directories cannot
// all be watched (a symbolic link, "..", no watches left) is not remembered.
//
// Changes are looked for once per pass of the worker, at the first question of the pass, which
// comes after every read of client sockets in that pass: a file made before a client sent its
// request is never taken as missing for that request. The owner may take that look for it, in
// a wait of its own that holds the kernel's two reports (notify_fd, mounts_fd). A file system
// may change without telling (one shared over the network): a path is asked of the file
// system again once a second all the same, as the file cache asks for the status of the files
// it keeps.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace vnhttpd {

class missing_files {
public:
    missing_files() = default;
    ~missing_files();
    missing_files(const missing_files&) = delete;
    missing_files& operator=(const missing_files&) = delete;

    // Whether `path` is still missing as it was found, at most a second ago (`now_ms`, monotonic);
    // `pass` numbers the worker's passes.
    bool known(const char* path, uint64_t pass, int64_t now_ms);
    // After opening `path` failed with ENOENT: remembered when it can be watched and is still
    // missing once watched.
    void remember(const char* path, int64_t now_ms);

    // The owner's wait, which may hold the kernel's two reports: readable when a watched name
    // changed (notify_fd), a priority event when the mount table changed (mounts_fd). `watch`
    // puts them in when they are made (before the path is looked at, so that no change after
    // the look goes unseen); `look` is the first question of a pass: false when neither report
    // is ready, true when one may be (the changes are then taken). A change of the mount table
    // that the owner's wait reports is the owner's to pass on (forget): reading it takes it.
    struct owner_wait {
        void (*watch)(void* owner) = nullptr;
        bool (*look)(void* owner) = nullptr;
        void* owner = nullptr;
    };
    void report_to(const owner_wait& wait) { this->wait = wait; }
    int notify_fd() const { return notify; }
    int mounts_fd() const { return mounts; }
    // Forgets every path.
    void forget() { forgetAll(); }

    // The most paths remembered, and names watched, at once; beyond them all is forgotten.
    static constexpr size_t LIMIT = 256;
    static constexpr size_t WATCH_LIMIT = 1024;
    // How long a path is remembered without asking the file system again.
    static constexpr int64_t FRESH_MS = 1000;

private:
    void forgetAll();
    void takeChanges();
    bool watch(const std::string& directory, const std::string& name);

    std::map<std::string, int64_t, std::less<>> paths;  // and when each was found missing
    // Watch descriptor and the name in that directory whose change matters.
    std::set<std::pair<int, std::string>> names;
    int notify = -1;      // inotify instance
    int mounts = -1;      // /proc/self/mountinfo: a change of the mount table
    int changes = -1;     // epoll set of both: one look tells whether anything happened
    uint64_t checked_pass = 0;
    owner_wait wait;
};

}  // namespace vnhttpd

#endif
