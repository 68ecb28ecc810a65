// Asks whether the kernel shows the fork flag in a fresh process (its first question) while it
// can make no process, as on a host that runs out of processes for a moment, then once it can
// again; prints whether a fork failed meanwhile and each answer. Run as root it drops to nobody
// first: the limit on processes binds no one else.
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "common/ProcStat.h"

int main() {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                             ::setresuid(65534, 65534, 65534) != 0)) {
        std::perror("could not drop to nobody");
        return 2;
    }
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NPROC, &limit) != 0) return 2;
    const struct rlimit none = {0, limit.rlim_max};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0) return 2;
    const pid_t probe = ::fork();
    if (probe == 0) ::_exit(0);
    if (probe > 0) ::waitpid(probe, nullptr, 0);
    std::printf("a fork failed: %s\n", probe < 0 ? "yes" : "no");
    std::printf("while none could be made: %s\n", ProcStat::forkFlagShown() ? "shown" : "not shown");
    const struct rlimit again = {limit.rlim_max, limit.rlim_max};
    if (::setrlimit(RLIMIT_NPROC, &again) != 0) return 2;
    std::printf("once one could: %s\n", ProcStat::forkFlagShown() ? "shown" : "not shown");
    std::printf("asked once more: %s\n", ProcStat::forkFlagShown() ? "shown" : "not shown");
    return 0;
}
