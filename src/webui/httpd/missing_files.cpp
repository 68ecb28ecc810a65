#include "webui/httpd/missing_files.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace vnhttpd {

namespace {

// Every way a name in a watched directory can come, go or change what it names, and the
// directory itself going away. Never through a symbolic link: its target could change unseen.
constexpr uint32_t WATCHED = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                             IN_ONLYDIR | IN_DONT_FOLLOW | IN_MASK_ADD;
// Events that are about the watch or the queue rather than one name: each may hide a change.
constexpr uint32_t UNNAMED = IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

void closeIfOpen(int* fd) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
}

}  // namespace

missing_files::~missing_files() { forgetAll(); }

void missing_files::forgetAll() {
    paths.clear();
    names.clear();
    closeIfOpen(&changes);
    closeIfOpen(&notify);
    closeIfOpen(&mounts);
}

bool missing_files::watch(const std::string& directory, const std::string& name) {
    const int wd = ::inotify_add_watch(notify, directory.c_str(), WATCHED);
    if (wd < 0) return false;
    names.emplace(wd, name);
    return true;
}

void missing_files::takeChanges() {
    epoll_event ready[2];
    const int n = ::epoll_wait(changes, ready, 2, 0);
    if (n == 0) return;
    if (n < 0) return forgetAll();
    for (int k = 0; k < n; ++k)
        if (ready[k].data.fd != notify) return forgetAll();  // the mount table changed
    alignas(inotify_event) char buf[8192];
    for (;;) {
        const ssize_t got = ::read(notify, buf, sizeof buf);
        if (got < 0 && errno == EAGAIN) return;
        if (got <= 0) return forgetAll();
        for (ssize_t at = 0; at < got;) {
            const inotify_event* e = reinterpret_cast<const inotify_event*>(buf + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            if (e->mask & UNNAMED) return forgetAll();
            if (e->len > 0 && names.count({e->wd, std::string(e->name)})) return forgetAll();
        }
    }
}

bool missing_files::known(const char* path, uint64_t pass, int64_t now_ms) {
    if (paths.empty()) return false;
    if (pass != checked_pass) {
        checked_pass = pass;
        if (!wait.look || wait.look(wait.owner)) takeChanges();
    }
    const auto it = paths.find(std::string_view(path));
    if (it == paths.end()) return false;
    if (now_ms - it->second < FRESH_MS && now_ms >= it->second) return true;
    paths.erase(it);
    return false;
}

void missing_files::remember(const char* path, int64_t now_ms) {
    if (paths.count(std::string_view(path))) return;
    // Requests for ever other directories must not pile up watches: the kernel's allowance of
    // them is shared by every program of the user.
    if (paths.size() >= LIMIT || names.size() >= WATCH_LIMIT) forgetAll();
    if (notify < 0) {
        notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        changes = ::epoll_create1(EPOLL_CLOEXEC);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = notify;
        bool ready = notify >= 0 && mounts >= 0 && changes >= 0 && ::epoll_ctl(changes, EPOLL_CTL_ADD, notify, &ev) == 0;
        ev.events = EPOLLPRI;
        ev.data.fd = mounts;
        ready = ready && ::epoll_ctl(changes, EPOLL_CTL_ADD, mounts, &ev) == 0;
        if (!ready) return forgetAll();
        if (wait.watch) wait.watch(wait.owner);
    }
    // The directories from the start of the path (the root or the working directory) down to
    // the file's, each watched for the name of the next one.
    std::vector<std::string> parts;
    for (const char* p = path; *p;) {
        const char* end = std::strchr(p, '/');
        const size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        const std::string_view part(p, len);
        if (part == "..") return;
        if (!part.empty() && part != ".") parts.emplace_back(part);
        p += len;
        if (*p == '/') ++p;
    }
    if (parts.empty()) return;
    std::string directory = path[0] == '/' ? "/" : ".";
    for (const std::string& part : parts) {
        if (!watch(directory, part)) {
            // A missing directory can only come by its name in the one above, which is watched.
            if (errno == ENOENT && &part != &parts.front()) break;
            return;
        }
        directory += directory.back() == '/' ? part : "/" + part;
    }
    // Made between the failed open and the watches: not missing any more.
    struct stat st;
    if (::lstat(path, &st) == 0 || errno != ENOENT) return;
    paths.emplace(path, now_ms);
}

}  // namespace vnhttpd
