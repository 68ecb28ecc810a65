// The namespace helper: runs a program in private namespaces so that it cannot change the host.
//   - mount, IPC, network, UTS and PID namespaces of its own (fresh /proc);
//   - all mounts private; a fresh tmpfs on /tmp; throw-away overlays on /etc, /opt, /var, /run
//     and /root (what the program writes there is gone when it ends; /run holds the lock files
//     of package tools, which parallel sandboxes must not share);
//   - a private copy of what /etc/os-release links to outside the overlays (/usr/lib/os-release);
//   - loopback up, nothing else in the network.
// Directories named with --keep (the source and build trees) stay reachable at their own paths
// and writable, even when they lie under /tmp or an overlaid directory.
//
// usage: sandbox [--keep DIR]... [--empty DIR]... [--overlay DIR]... [--tmpfs DIR]... [--] PROGRAM [ARGS...]
//   --empty DIR     put an empty tmpfs on DIR (one of /etc /opt /var /run /root, or an --overlay) instead of an overlay
//   --overlay DIR   a throw-away overlay on DIR too (an existing directory, such as /usr)
//   --tmpfs DIR     an empty tmpfs on DIR, a directory inside /tmp or an overlaid directory;
//                   created (in the overlay) when missing
//
// Without the right to create namespaces it exits 77 (a skipped test), except under CI=true,
// where that is a failure.
//
// Every test in a sandbox starts here, so the whole set-up is system calls of this one process
// and its child: no shell, mount or ip program is started for it (on a virtual machine, each
// program started costs milliseconds that parallel tests cannot share).
//
// In the overlay on /var, the packages the host had installed keep their status, their control
// files and their scripts, but list no files: dpkg reads every package's file list whenever it
// unpacks or removes a package (165,000 paths on a build machine with a cloud tool kit, about
// 0.8 s of processor time a read, several reads a run), and no test installs, removes or
// overwrites a host package's files. A layer of empty lists, made once per state of the host's
// package database next to this program, lies over the host's /var; what the tests install is
// listed as dpkg writes it. The layer is held open before anything covers its path, so a build
// tree under /tmp or an overlaid directory has it too; in a build tree under /var, which the
// kernel does not let lie over /var, it is made afresh in the sandbox (a few milliseconds). A
// sandbox that cannot have it says so and ends.
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kUsage =
    "usage: sandbox [--keep DIR]... [--empty DIR]... [--overlay DIR]... [--tmpfs DIR]... [--] PROGRAM [ARGS...]";

[[noreturn]] void quit(int status, const std::string& message) {
    std::fprintf(stderr, "sandbox: %s\n", message.c_str());
    std::fflush(stderr);
    ::_exit(status);
}

std::string failed(const std::string& what) { return what + ": " + std::strerror(errno); }

bool below(const std::string& path, const std::string& root) {
    return path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

bool isDirectory(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// Symbolic links resolved as far as the path exists, the rest taken as written ("realpath -m").
std::string canonical(const std::string& path) {
    std::error_code failure;
    fs::path out = fs::weakly_canonical(fs::absolute(path, failure), failure);
    if (failure) quit(2, path + ": " + failure.message());
    if (!out.has_filename() && out != out.root_path()) out = out.parent_path();
    return out.string();
}

std::string parentOf(const std::string& path) { return fs::path(path).parent_path().string(); }

// Where the shell would find `name` ("command -v"); empty when it finds nothing.
std::string lookUp(const std::string& name) {
    if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= dirs.size();) {
        std::size_t colon = dirs.find(':', at);
        if (colon == std::string::npos) colon = dirs.size();
        std::string dir = dirs.substr(at, colon - at);
        at = colon + 1;
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

void makeDirectories(const std::string& path) {
    std::error_code failure;
    fs::create_directories(path, failure);
    if (failure) quit(1, "mkdir " + path + ": " + failure.message());
}

void mountOrQuit(const char* source, const std::string& target, const char* type, unsigned long flags,
                 const std::string& data) {
    if (::mount(source, target.c_str(), type, flags, data.empty() ? nullptr : data.c_str()) != 0)
        quit(1, failed(std::string("mount ") + (type ? type : source) + " on " + target));
}

// Whether the host has a package database whose file lists the layer must hide.
bool hostHasDpkg() {
    struct stat status;
    return ::stat("/var/lib/dpkg/status", &status) == 0 && isDirectory("/var/lib/dpkg/info");
}

[[noreturn]] void withoutLayer(const std::string& why) {
    quit(1, "no layer of empty dpkg file lists (" + why +
                "): without it, every dpkg call in the sandbox would read the host's whole file list");
}

// Makes `dir` (absent) hold "lib/dpkg/info" with an empty file list for each package whose list
// the host has. Returns what failed, empty when it is made.
std::string writeEmptyLists(const std::string& dir) {
    const std::string info = "/var/lib/dpkg/info";
    std::error_code failure;
    for (const char* sub : {"", "/lib", "/lib/dpkg", "/lib/dpkg/info"}) {
        fs::create_directories(dir + sub, failure);
        if (failure) return "mkdir " + dir + sub + ": " + failure.message();
        if (::chmod((dir + sub).c_str(), 0755) != 0) return failed("chmod " + dir + sub);
    }
    for (fs::directory_iterator it(info, failure), end; !failure && it != end; it.increment(failure)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".list") != 0) continue;
        const std::string list = dir + "/lib/dpkg/info/" + name;
        const int fd = ::open(list.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return failed("create " + list);
        // Readable by all whatever the umask: programs in the sandbox read the lists as any user.
        const bool opened = ::fchmod(fd, 0644) == 0;
        ::close(fd);
        if (!opened) return failed("chmod " + list);
    }
    return failure ? info + ": " + failure.message() : std::string();
}

// The layer made once per state of the host's package database (the status file's size and
// time) in `beside`. Made under a name of its own and renamed, so that sandboxes starting at
// once never see it half made; it never changes once it is there.
std::string emptyListsLayer(const std::string& beside) {
    struct stat status;
    if (::stat("/var/lib/dpkg/status", &status) != 0) quit(1, failed("/var/lib/dpkg/status"));
    const std::string layer = beside + "/sandbox-dpkg-lists/" + std::to_string(status.st_size) + "-" +
                              std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
    if (isDirectory(layer + "/lib/dpkg/info")) return layer;
    const std::string making = layer + ".making-" + std::to_string(::getpid());
    std::error_code ignored;
    fs::remove_all(making, ignored);
    std::string why = writeEmptyLists(making);
    // Another sandbox may have put it in place first: theirs is the same.
    if (why.empty() && ::rename(making.c_str(), layer.c_str()) != 0 && !isDirectory(layer + "/lib/dpkg/info"))
        why = failed("rename " + making + " to " + layer);
    fs::remove_all(making, ignored);
    if (!why.empty()) withoutLayer(why);
    return layer;
}

struct Layout {
    std::vector<std::string> overlaid{"/etc", "/opt", "/var", "/run", "/root"};
    std::vector<std::string> keeps, reaches, empties, tmpfses;
    // The layer of empty lists beside this program (see emptyListsLayer), laid over the host's
    // /var under its overlay; empty when there is none to lay or it is made inside.
    std::string varLayer;
    // The layer is made in the sandbox instead (this program lies under /var).
    bool varLayerInside = false;

    // Whether `path` lies strictly below one of the covered roots (the overlays and /tmp).
    bool covered(const std::string& path) const {
        if (below(path, "/tmp")) return true;
        for (const std::string& r : overlaid)
            if (below(path, r)) return true;
        return false;
    }
    // Whether `path` lies below something replaced by an empty tree (/tmp, --empty, --tmpfs);
    // below an overlay it stays visible as it is.
    bool hidden(const std::string& path) const {
        if (below(path, "/tmp")) return true;
        for (const auto* list : {&empties, &tmpfses})
            for (const std::string& r : *list)
                if (below(path, r)) return true;
        return false;
    }
    bool empty(const std::string& dir) const {
        for (const std::string& e : empties)
            if (e == dir) return true;
        return false;
    }
};

// /etc/os-release is a link into /usr/lib on most hosts, where no overlay reaches: a write through
// it, or to its target, would change the host. The target gets a private copy of the host's file,
// kept in `state` (the sandbox's own tmpfs), so that the link keeps its shape and everything
// written through it stays inside. Called once the overlays are in place.
void privateOsRelease(const Layout& layout, const std::string& state) {
    const std::string link = "/etc/os-release";
    struct stat st;
    if (::lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return;
    std::error_code failure;
    const std::string target = fs::canonical(link, failure).string();
    if (failure || layout.covered(target) || ::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const std::string copy = state + "/os-release";
    fs::copy_file(target, copy, failure);
    if (failure) quit(1, "copy " + target + ": " + failure.message());
    // Readable by all whatever the umask, and of the same age, as the host's file is.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::chmod(copy.c_str(), st.st_mode & 07777) != 0 || ::utimensat(AT_FDCWD, copy.c_str(), times, 0) != 0)
        quit(1, failed("copy " + target));
    mountOrQuit(copy.c_str(), target, nullptr, MS_BIND, "");
}

void bringLoopbackUp() {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) quit(1, failed("socket"));
    struct ifreq req;
    std::memset(&req, 0, sizeof req);
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    if (::ioctl(s, SIOCGIFFLAGS, &req) != 0) quit(1, failed("loopback flags"));
    req.ifr_flags = static_cast<short>(req.ifr_flags | IFF_UP);
    if (::ioctl(s, SIOCSIFFLAGS, &req) != 0) quit(1, failed("loopback up"));
    ::close(s);
}

// Pid 1 of the new namespaces: builds the private view, runs the program as its child and reaps
// whatever the program leaves behind until the program itself ends.
[[noreturn]] void runInside(const Layout& layout, char** program) {
    mountOrQuit("none", "/", nullptr, MS_REC | MS_PRIVATE, "");
    mountOrQuit("proc", "/proc", "proc", MS_NOSUID | MS_NOEXEC | MS_NODEV, "");

    // Hold every kept directory open before anything covers it; it is bound back at the end.
    // Only what the sandbox covers needs binding back; the covered roots themselves never.
    std::vector<std::pair<std::string, int>> held;
    for (const std::string& k : layout.keeps) {
        if (!isDirectory(k) || !layout.covered(k)) continue;
        bool twice = false;
        for (const auto& h : held) twice = twice || h.first == k;
        if (twice) continue;
        const int fd = ::open(k.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) quit(1, failed("open " + k));
        held.emplace_back(k, fd);
    }

    // Held as the kept directories are: /tmp or an overlay may cover its path next.
    int layerFd = -1;
    if (!layout.varLayer.empty()) {
        layerFd = ::open(layout.varLayer.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (layerFd < 0) quit(1, failed("open " + layout.varLayer));
    }

    // Upper and work directories of the overlays live on a tmpfs that the fresh /tmp then hides.
    mountOrQuit("vn-sandbox-state", "/tmp", "tmpfs", 0, "mode=0700");
    // The layer under a name of the sandbox's own, whatever the build tree's path holds.
    const std::string lists = "/tmp/dpkg-lists";
    if (layerFd >= 0) {
        makeDirectories(lists);
        mountOrQuit(("/proc/self/fd/" + std::to_string(layerFd)).c_str(), lists, nullptr, MS_BIND, "");
        ::close(layerFd);
    } else if (layout.varLayerInside) {
        const std::string why = writeEmptyLists(lists);
        if (!why.empty()) withoutLayer(why);
    }
    for (const std::string& d : layout.overlaid) {
        if (!isDirectory(d)) continue;
        if (layout.empty(d)) {
            mountOrQuit("vn-sandbox-empty", d, "tmpfs", 0, "mode=0755");
            continue;
        }
        std::string n = d;
        for (char& c : n)
            if (c == '/') c = '_';
        const std::string state = "/tmp/" + n;
        makeDirectories(state + "/upper");
        makeDirectories(state + "/work");
        // The top of the overlay shows the upper directory's mode: the host's own one, whatever
        // the umask (under 077 every user but root would lose /etc, /var and the rest).
        struct stat host;
        if (::stat(d.c_str(), &host) != 0) quit(1, failed("stat " + d));
        if (::chmod((state + "/upper").c_str(), host.st_mode & 07777) != 0)
            quit(1, failed("chmod " + state + "/upper"));
        const bool layered = d == "/var" && (layerFd >= 0 || layout.varLayerInside);
        const std::string layers = layered ? lists + ":" + d : d;
        mountOrQuit("vn-sandbox-overlay", d, "overlay", 0,
                    "lowerdir=" + layers + ",upperdir=" + state + "/upper,workdir=" + state + "/work");
    }
    privateOsRelease(layout, "/tmp");
    mountOrQuit("vn-sandbox-tmp", "/tmp", "tmpfs", 0, "mode=1777");
    for (const std::string& t : layout.tmpfses) {
        makeDirectories(t);
        mountOrQuit("vn-sandbox-dir", t, "tmpfs", 0, "mode=0755");
    }
    for (const auto& h : held) {
        makeDirectories(h.first);
        // The descriptor, not the name it resolves to now.
        mountOrQuit(("/proc/self/fd/" + std::to_string(h.second)).c_str(), h.first, nullptr, MS_BIND, "");
    }
    for (const auto& h : held) ::close(h.second);

    bringLoopbackUp();
    if (::sethostname("vn-sandbox", 10) != 0) quit(1, failed("hostname"));
    ::setenv("VN_SANDBOXED", "1", 1);

    const pid_t child = ::fork();
    if (child < 0) quit(1, failed("fork"));
    if (child == 0) {
        ::execvp(program[0], program);
        const int status = errno == ENOENT ? 127 : 126;
        quit(status, failed(program[0]));
    }
    // As pid 1, this process inherits every orphan of the namespace: reap them all, and end
    // (taking the namespace's other processes with it) when the program ends.
    for (;;) {
        int status = 0;
        const pid_t done = ::wait(&status);
        if (done < 0) {
            if (errno == EINTR) continue;
            quit(1, failed("wait"));
        }
        if (done != child) continue;
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Layout layout;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keep" || a == "--empty" || a == "--tmpfs" || a == "--overlay") {
            if (i + 1 >= argc) quit(2, kUsage);
            const std::string dir = canonical(argv[++i]);
            if (a == "--keep") layout.keeps.push_back(dir);
            if (a == "--empty") layout.empties.push_back(dir);
            if (a == "--tmpfs") layout.tmpfses.push_back(dir);
            if (a == "--overlay") {
                if (!isDirectory(dir) || dir == "/")
                    quit(2, std::string("--overlay needs an existing directory other than /: ") + argv[i]);
                layout.overlaid.push_back(dir);
            }
        } else {
            if (a == "--") ++i;
            break;
        }
    }
    if (i >= argc) quit(2, kUsage);
    char** program = argv + i;

    // Listing the tests of a test program changes nothing; it needs no namespaces.
    for (int j = i; j < argc; ++j) {
        if (std::strcmp(argv[j], "--gtest_list_tests") == 0) {
            ::execvp(program[0], program);
            quit(errno == ENOENT ? 127 : 126, failed(program[0]));
        }
    }

    for (const std::string& t : layout.tmpfses)
        if (!layout.covered(t)) quit(2, "--tmpfs " + t + " is not inside /tmp or an overlaid directory");

    // The program and the working directory stay reachable too. A directory that only has to
    // stay reachable (the program's own) is bound back only where it would be hidden: bound
    // under an overlay it would let writes through to the host.
    const std::string found = lookUp(program[0]);
    if (!found.empty()) layout.reaches.push_back(parentOf(canonical(found)));
    std::error_code noCwd;
    const fs::path cwd = fs::current_path(noCwd);
    if (!noCwd) layout.keeps.push_back(cwd.string());
    for (const std::string& r : layout.reaches)
        if (layout.hidden(r)) layout.keeps.push_back(r);

    if (!layout.empty("/var") && hostHasDpkg()) {
        std::error_code failure;
        const fs::path self = fs::read_symlink("/proc/self/exe", failure);
        if (failure) quit(1, "/proc/self/exe: " + failure.message());
        const std::string beside = self.parent_path().string();
        // The kernel refuses a lower layer that lies inside another (here: the host's /var).
        if (beside == "/var" || below(beside, "/var"))
            layout.varLayerInside = true;
        else
            layout.varLayer = emptyListsLayer(beside);
    }

    if (::unshare(CLONE_NEWNS | CLONE_NEWIPC | CLONE_NEWNET | CLONE_NEWUTS | CLONE_NEWPID) != 0) {
        const char* ci = std::getenv("CI");
        if (ci && std::strcmp(ci, "true") == 0)
            quit(1, failed("cannot create private namespaces (unshare failed); CI requires them"));
        quit(77, failed("cannot create private namespaces; test skipped"));
    }

    // Interrupts and terminations are for the namespace's own processes; this one waits for
    // them (a SIGKILL to it takes the namespace down through the child's death signal).
    sigset_t stop, before;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &stop, &before);
    const pid_t init = ::fork();
    if (init < 0) quit(1, failed("fork"));
    if (init == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        runInside(layout, program);
    }
    int status = 0;
    while (::waitpid(init, &status, 0) < 0)
        if (errno != EINTR) quit(1, failed("wait"));
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // End the way the namespace's first process ended.
    ::signal(WTERMSIG(status), SIG_DFL);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::kill(::getpid(), WTERMSIG(status));
    return 128 + WTERMSIG(status);
}
