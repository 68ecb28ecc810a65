// One look at what works for an earlier run (EarlierRunWait::stillWorking), on a busy host:
// 2,000 idle processes of 200 open descriptors each, beside this machine's own. Side by side:
//   before  the look as it was: every process's stat and parents read and every descriptor of
//           every process stat()ed for the lock file, then the holder described from one pass
//           over all of /proc (kept below as previouslook, on the same lock file);
//   after   the look of today's program: the notes beside the lock, the locking processes'
//           descriptor 4 alone when no note names a holder, the holder's own children.
// Three cases, each on a lock of its own:
//   held     an earlier run was killed while its command ran: the command's middle process holds
//            the lock and its note (the usual case of a wait);
//   unnoted  the same, its note gone: the new look falls back to every process's descriptor 4;
//   free     nobody holds the lock (the usual answer of a run).
// Each look must find what the case holds ("sleep (pid N)", or nothing), else the benchmark
// errors and the program ends with 1. Time is wall-clock per look; CPU is this process's user+sys per look, and the counters
// user_ms and sys_ms split it.
//
//   bench_EarlierRunLook --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Runs as root on the host itself (it must see the host's processes): it changes nothing there.
// Everything it starts ends with it, also when it is killed: the idle processes and a watcher
// read a pipe that only this process holds open, and once it ends the watcher kills the
// earlier runs' commands and removes the temporary HOME that its files live in.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "common/ChildCommand.h"
#include "common/CommandLock.h"
#include "common/ProcStat.h"
#include "common/ProcessTree.h"
#include "common/exec_cmd.h"
#include "common/fileops.h"
#include "installers/EarlierRunWait.h"
#include "installers/PackageTools.h"

// The look before notes were kept beside the lock, as the program had it: CommandLock's
// heldElsewhere on the file given here, and EarlierRunWait's description of a holder.
namespace previouslook {

// Whether process `pid`, whose parent is `parent`, descends from `ancestor`.
bool below(pid_t parent, pid_t ancestor) {
    for (int depth = 0; depth < 64 && parent > 1; ++depth) {
        if (parent == ancestor) return true;
        ProcStat up;
        if (!up.read(std::to_string(parent).c_str())) return false;
        parent = up.parent;
    }
    return false;
}

bool isDigits(const char* text) {
    if (!*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// Whether process `pid` has a descriptor open on the file `device`/`inode`.
bool holds(const std::string& pid, dev_t device, ino_t inode) {
    const std::string fds = "/proc/" + pid + "/fd";
    DIR* dir = ::opendir(fds.c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isDigits(entry->d_name)) continue;
        struct stat st;
        if (::stat((fds + "/" + entry->d_name).c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::vector<pid_t> heldElsewhere(const std::string& file) {
    std::vector<pid_t> holders;
    if (file.empty()) return holders;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return holders;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    // Nobody holds it: the usual answer, without a look at every process.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (free) ::flock(fd, LOCK_UN);
    ::close(fd);
    if (free || !known) return holders;
    const pid_t self = ::getpid();
    DIR* proc = ::opendir("/proc");
    if (!proc) return holders;
    while (const dirent* entry = ::readdir(proc)) {
        if (!isDigits(entry->d_name)) continue;
        const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
        if (pid == self) continue;
        ProcStat process;
        if (!process.read(entry->d_name) || process.state == 'Z' || below(process.parent, self)) continue;
        if (holds(entry->d_name, st.st_dev, st.st_ino)) holders.push_back(pid);
    }
    ::closedir(proc);
    return holders;
}

std::string named(const std::string& name, pid_t pid) {
    return (name.empty() ? std::string("process") : name) + " (pid " + std::to_string(pid) + ")";
}

// A command of another run, by the program that works below its middle process: the package
// tool, else the package database's writer, else the first program that is not the shell.
std::string describeCommand(pid_t middle) {
    const StopPolicy policy = commandStopPolicy();
    const ProcessTree tree(middle, [&policy](const std::string& program) { return policy.writesDatabase(program); });
    const ProcessTree::Process* shown = nullptr;
    for (const ProcessTree::Process& p : tree.processes())
        if (policy.isFrontEnd(p.name)) {
            shown = &p;
            break;
        }
    if (!shown) shown = tree.packageDatabaseWriter();
    for (const ProcessTree::Process& p : tree.processes())
        if (!shown && p.name != "sh") shown = &p;
    if (!shown && !tree.processes().empty()) shown = &tree.processes().front();
    if (shown) return named(shown->name, shown->pid);
    return named(ProcessTree::programOf(middle).name, middle);
}

std::string stillWorking(const std::string& file) {
    for (const pid_t holder : heldElsewhere(file)) {
        // One that ended meanwhile is not waited for.
        const std::string text = describeCommand(holder);
        if (::kill(holder, 0) == 0 || errno == EPERM) return text;
    }
    return std::string();
}

}  // namespace previouslook

namespace {

const int idleProcesses = 2000;
const int descriptorsEach = 200;
// Where an idle process keeps the end of the pipe that tells it that this process has gone,
// and, while it starts, the pipe on which it says it is ready: above its 200.
const int keptFd = 300;
const int readyFd = 301;
const auto setUpBound = std::chrono::seconds(20);

enum Case { held, unnoted, freeLock };
const char* const caseNames[] = {"held", "unnoted", "free"};

// A lock and its notes, as a run's CommandLock::use gets them.
struct Place {
    std::string lock;
    std::string notes;
    // What a look must say: the earlier run's command, or nothing.
    std::string expected;
};

bool fail(const std::string& why) {
    std::cerr << "bench_EarlierRunLook: " << why << std::endl;
    return false;
}

// The busy host and the earlier runs, started before the looks and ended after them.
class BusyHost {
public:
    Place places[3];

    bool start() {
        char dir[] = "/tmp/vn-bench-look-XXXXXX";
        if (!::mkdtemp(dir)) return fail(std::string("mkdtemp: ") + std::strerror(errno));
        home = dir;
        ::setenv("HOME", dir, 1);
        if (!startWatcher()) return false;
        for (int c = held; c <= freeLock; ++c) {
            const std::string at = home + "/" + caseNames[c];
            if (::mkdir(at.c_str(), 0700) != 0) return fail("mkdir " + at + ": " + std::strerror(errno));
            places[c].lock = at + "/commands.lock";
            places[c].notes = at + "/commands";
        }
        // As a run has it: the host's package tools are known to every look.
        setCommandStopPolicy(packagetools::commandPolicy());
        return startIdleProcesses() && startEarlierRun(places[held], false) &&
               startEarlierRun(places[unnoted], true);
    }

    ~BusyHost() {
        // The watcher kills the earlier runs' commands once its pipe ends; the idle processes end
        // when theirs does.
        if (control >= 0) ::close(control);
        if (watcher > 0) ::waitpid(watcher, nullptr, 0);
        if (keepAlive >= 0) ::close(keepAlive);
        const auto bound = std::chrono::steady_clock::now() + setUpBound;
        for (const pid_t group : commandGroups)
            while (::kill(-group, 0) == 0 && std::chrono::steady_clock::now() < bound)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const pid_t pid : idle)
            while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < bound)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (std::chrono::steady_clock::now() >= bound) fail("some processes it started are still there");
        // Without a watcher, nothing was started.
        if (watcher <= 0 && !home.empty()) ::rmdir(home.c_str());
    }

private:
    std::string home;
    int keepAlive = -1;
    int control = -1;
    pid_t watcher = 0;
    std::vector<pid_t> idle;
    std::vector<pid_t> commandGroups;

    // Kills, once this process has gone, the process group of each earlier run's command that
    // it was told of (orphans of init, past anything else's reach), then removes the temporary
    // HOME.
    bool startWatcher() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
        watcher = ::fork();
        if (watcher < 0) return fail(std::string("fork: ") + std::strerror(errno));
        if (watcher == 0) {
            for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(signal, SIG_IGN);
            ::close(fds[1]);
            pid_t groups[16];
            int count = 0;
            for (;;) {
                pid_t group;
                const ssize_t n = ::read(fds[0], &group, sizeof group);
                if (n < 0 && errno == EINTR) continue;
                if (n != sizeof group) break;
                if (count < 16 && group > 1) groups[count++] = group;
            }
            for (int i = 0; i < count; ++i) ::kill(-groups[i], SIGKILL);
            try {
                fileops::remove_all(home);
            } catch (...) {
                fail("could not remove " + home);
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(fds[0]);
        control = fds[1];
        return true;
    }

    // 2,000 processes of init's, each with 200 descriptors on /dev/null, waiting for the end
    // of a pipe: the processes of a busy server, none of which ever held the lock.
    bool startIdleProcesses() {
        int keep[2], ready[2];
        if (::pipe2(keep, O_CLOEXEC) != 0 || ::pipe2(ready, O_CLOEXEC) != 0)
            return fail(std::string("pipe: ") + std::strerror(errno));
        keepAlive = keep[1];
        const pid_t starter = ::fork();
        if (starter < 0) return fail(std::string("fork: ") + std::strerror(errno));
        if (starter == 0) {
            ::close(keep[1]);
            ::close(ready[0]);
            ::close(control);
            for (int i = 0; i < idleProcesses; ++i) {
                const pid_t pid = ::fork();
                if (pid < 0) ::_exit(1);
                if (pid == 0) idleProcess(keep[0], ready[1]);
            }
            // Its children go to init.
            ::_exit(0);
        }
        ::close(keep[0]);
        ::close(ready[1]);
        int status = 0;
        ::waitpid(starter, &status, 0);
        idle.reserve(idleProcesses);
        for (pid_t pid; idle.size() < static_cast<size_t>(idleProcesses);) {
            const ssize_t n = ::read(ready[0], &pid, sizeof pid);
            if (n < 0 && errno == EINTR) continue;
            if (n != sizeof pid) break;
            idle.push_back(pid);
        }
        ::close(ready[0]);
        if (idle.size() != static_cast<size_t>(idleProcesses) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return fail("only " + std::to_string(idle.size()) + " of " + std::to_string(idleProcesses) +
                        " idle processes started");
        return true;
    }

    [[noreturn]] static void idleProcess(int keep, int ready) {
        ::prctl(PR_SET_NAME, "vn-bench-idle", 0, 0, 0);
        if (::dup2(keep, keptFd) < 0 || ::dup2(ready, readyFd) < 0) ::_exit(1);
        ::close_range(0, keptFd - 1, 0);
        ::close_range(readyFd + 1, ~0U, 0);
        // 0 .. 199, all on /dev/null.
        for (int fd = 0; fd < descriptorsEach; ++fd)
            if (::open("/dev/null", O_RDWR) != fd) ::_exit(1);
        // The pipe that tells of this process's end is its 200th descriptor.
        if (::dup2(keptFd, descriptorsEach - 1) < 0) ::_exit(1);
        ::close(keptFd);
        const pid_t self = ::getpid();
        if (::write(readyFd, &self, sizeof self) != sizeof self) ::_exit(1);
        ::close(readyFd);
        for (char byte;;) {
            const ssize_t n = ::read(descriptorsEach - 1, &byte, 1);
            if (n == 0 || (n < 0 && errno != EINTR)) ::_exit(0);
        }
    }

    // An earlier run killed while its command ran: a run started here runs "sleep 600" holding
    // the lock of `place`, and is killed once its command has noted itself. Its middle process
    // goes to init, keeping the lock and (unless `dropNote`) the note. Found, as a later run
    // finds it, by the look of today's program.
    bool startEarlierRun(Place& place, bool dropNote) {
        const pid_t run = ::fork();
        if (run < 0) return fail(std::string("fork: ") + std::strerror(errno));
        if (run == 0) {
            ::close(control);
            ::close(keepAlive);
            CommandLock::use(place.lock, place.notes);
            executeCommand("sleep 600", false, false);
            ::_exit(0);
        }
        std::string note;
        const auto bound = std::chrono::steady_clock::now() + setUpBound;
        while (note.empty() && std::chrono::steady_clock::now() < bound) {
            if (DIR* dir = ::opendir(place.notes.c_str())) {
                while (const dirent* entry = ::readdir(dir))
                    if (entry->d_name[0] != '.') note = entry->d_name;
                ::closedir(dir);
            }
            if (note.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!note.empty()) {
            const pid_t middle = static_cast<pid_t>(std::atol(note.c_str()));
            commandGroups.push_back(middle);
            if (::write(control, &middle, sizeof middle) != sizeof middle)
                return fail(std::string("the watcher is gone: ") + std::strerror(errno));
        }
        ::kill(run, SIGKILL);
        ::waitpid(run, nullptr, 0);
        if (note.empty()) return fail("the earlier run's command took no note in " + place.notes);
        if (dropNote && ::unlink((place.notes + "/" + note).c_str()) != 0)
            return fail("unlink " + note + ": " + std::strerror(errno));
        // Until the shell has become the command, its name is the shell's.
        CommandLock::use(place.lock, place.notes);
        while (place.expected.rfind("sleep (pid ", 0) != 0 && std::chrono::steady_clock::now() < bound) {
            place.expected = EarlierRunWait::stillWorking();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (place.expected.rfind("sleep (pid ", 0) != 0)
            return fail("the look finds \"" + place.expected + "\" for the earlier run's command at " + place.lock);
        return true;
    }
};

BusyHost* host = nullptr;
// A look said something else than its case holds.
bool lookFailed = false;

// CPU seconds of this process so far: user, system.
void cpu(double& user, double& system) {
    struct rusage u;
    ::getrusage(RUSAGE_SELF, &u);
    user = static_cast<double>(u.ru_utime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec) / 1e6;
    system = static_cast<double>(u.ru_stime.tv_sec) + static_cast<double>(u.ru_stime.tv_usec) / 1e6;
}

template <class Look>
void looks(benchmark::State& state, const Place& place, Look look) {
    double user0, system0, user1, system1;
    cpu(user0, system0);
    for (auto _ : state) {
        const std::string found = look();
        if (found != place.expected) {
            lookFailed = true;
            state.SkipWithError(("the look says \"" + found + "\", not \"" + place.expected + "\"").c_str());
            break;
        }
    }
    cpu(user1, system1);
    const double n = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["user_ms"] = (user1 - user0) * 1e3 / n;
    state.counters["sys_ms"] = (system1 - system0) * 1e3 / n;
}

void BM_Before(benchmark::State& state, Case c) {
    const Place& place = host->places[c];
    looks(state, place, [&place] { return previouslook::stillWorking(place.lock); });
}

void BM_After(benchmark::State& state, Case c) {
    const Place& place = host->places[c];
    CommandLock::use(place.lock, place.notes);
    looks(state, place, [] { return EarlierRunWait::stillWorking(); });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int result = 1;
    {
        BusyHost busy;
        if (busy.start()) {
            host = &busy;
            for (const Case c : {held, unnoted, freeLock}) {
                const std::string name = std::string("BM_Look/") + caseNames[c];
                for (auto* b : {benchmark::RegisterBenchmark((name + "/before").c_str(), BM_Before, c),
                                benchmark::RegisterBenchmark((name + "/after").c_str(), BM_After, c)})
                    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
            }
            benchmark::RunSpecifiedBenchmarks();
            result = lookFailed ? 1 : 0;
        }
    }
    benchmark::Shutdown();
    return result;
}
