// The cost of running an external command through executeCommand, against the command's own
// run time: the same command line started with posix_spawn ("/bin/sh -c") and waited for, its
// output read to the end and dropped. The difference per call is what the program adds.
//
//   bench_ExternalCommand                  (log at level 0 to a temporary file)
//
// Counters: child_cpu_ms, the CPU time per call of the processes it started and waited for (the
// middle process, the shell, the command), beside the benchmark's own CPU column (this process).
//
// The second argument is the memory (MiB) this process holds besides, written once before the
// runs: what a command costs must not grow with the installer's size. The runs that hold it
// come last, since the memory stays held; bench/compare_commands.sh runs each benchmark in a
// process of its own.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/Log.h"
#include "common/error.h"
#include "common/exec_cmd.h"

extern char** environ;

namespace {

const char* const commands[] = {
    "true",
    "seq 1000",
    "head -c 2097152 /dev/zero",
    "rpm -q vn-bench-no-such-package",
};

// At least `mib` MiB held and written, for the rest of the process.
void holdMemory(int64_t mib) {
    static std::vector<std::vector<char>> held;
    static int64_t total = 0;
    if (mib <= total) return;
    held.emplace_back(static_cast<size_t>(mib - total) << 20);
    std::memset(held.back().data(), 1, held.back().size());
    total = mib;
}

// The log is a file, as in a real run; the output goes into it at level 2.
void openLog() {
    static bool opened = false;
    if (opened) return;
    opened = true;
    char dir[] = "/tmp/vn-bench-exec-XXXXXX";
    if (!::mkdtemp(dir)) std::abort();
    Log::openFile((std::string(dir) + "/vantrell3.log").c_str(), true);
}

// CPU seconds of the waited-for children so far.
double childrenCpu() {
    struct rusage u;
    ::getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void countChildren(benchmark::State& state, double before) {
    if (state.iterations() > 0)
        state.counters["child_cpu_ms"] = (childrenCpu() - before) * 1e3 / static_cast<double>(state.iterations());
}

void BM_ExecuteCommand(benchmark::State& state) {
    openLog();
    holdMemory(state.range(1));
    const char* cmd = commands[state.range(0)];
    const double before = childrenCpu();
    for (auto _ : state) benchmark::DoNotOptimize(executeCommand(cmd, false, false));
    countChildren(state, before);
    state.SetLabel(cmd);
}

// The output reader that the package sources use for their queries.
void BM_GetCommandOutput(benchmark::State& state) {
    holdMemory(state.range(1));
    const char* cmd = commands[state.range(0)];
    const double before = childrenCpu();
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(getCommandOutput(cmd, ""));
        } catch (const error&) {
        }
    }
    countChildren(state, before);
    state.SetLabel(cmd);
}

// The baseline: the shell and the command, nothing else.
void BM_SpawnAndWait(benchmark::State& state) {
    holdMemory(state.range(1));
    const char* cmd = commands[state.range(0)];
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(cmd), nullptr};
    char buf[65536];
    const double before = childrenCpu();
    for (auto _ : state) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        pid_t pid;
        if (posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ) != 0) std::abort();
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        while (::read(fds[0], buf, sizeof buf) > 0) {
        }
        ::close(fds[0]);
        int status;
        ::waitpid(pid, &status, 0);
    }
    countChildren(state, before);
    state.SetLabel(cmd);
}

}  // namespace

BENCHMARK(BM_ExecuteCommand)->ArgsProduct({{0, 1, 2, 3}, {0}})->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GetCommandOutput)->ArgsProduct({{0, 1, 2, 3}, {0}})->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SpawnAndWait)->ArgsProduct({{0, 1, 2, 3}, {0}})->Unit(benchmark::kMillisecond)->MinTime(1.0);
// In a process that holds 100 MiB more.
BENCHMARK(BM_ExecuteCommand)->ArgsProduct({{0, 1}, {100}})->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GetCommandOutput)->ArgsProduct({{0, 1}, {100}})->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SpawnAndWait)->ArgsProduct({{0, 1}, {100}})->Unit(benchmark::kMillisecond)->MinTime(1.0);
