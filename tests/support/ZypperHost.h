#ifndef VN_TESTS_SUPPORT_ZYPPERHOST_H
#define VN_TESTS_SUPPORT_ZYPPERHOST_H

#include <string>
#include <vector>

#include "support/RpmFixtures.h"
#include "support/TestUtil.h"

namespace testutil {

// Sandbox tests only: the host as the real zypper sees it. zypper always uses /var/lib/rpm,
// so rpm and librpm are pointed there too (HOME with .rpmmacros) and it starts empty; a
// "zypper" first on PATH logs each argument vector and runs /usr/bin/zypper.
class ZypperHost {
public:
    ZypperHost();
    ZypperHost(const ZypperHost&) = delete;
    ZypperHost& operator=(const ZypperHost&) = delete;

    // The rpm-md repository of the fixture packages.
    static std::string repository() { return rpmFixture("zypper-repo"); }

    // zypper's only repository from now on: `name` at `url` (refreshed by every run).
    static void onlyRepository(const std::string& name, const std::string& url);

    // Each zypper run so far, its arguments joined by blanks.
    std::vector<std::string> commands() const;

    // Where a zypper run is held open: before the real zypper starts, or after it ended
    // (its output written, its exit status not given yet).
    enum HoldPoint { beforeRun, afterRun };
    // From now on (an earlier hold forgotten) the first zypper run whose arguments hold the
    // word `subcommand` waits at `point` until release() (a minute at most), then runs the
    // shell text `tail` (its output goes where zypper's went) and ends with zypper's status.
    // With `ignoreTerm` that run and what it starts ignore SIGTERM.
    void holdFirst(const std::string& subcommand, HoldPoint point, const std::string& tail = "",
                   bool ignoreTerm = false);
    // Waits until a run is held; false after `seconds`.
    bool waitHeld(double seconds) const;
    void release() const;
    // Ends the held run's stand-in and what it started, with SIGKILL.
    void killHeld() const;
    // Whether a process of the held run's process group has not ended yet; true when the run
    // shares the test's own group.
    bool heldGroupAlive() const;

    PrivateRpmDatabase db{"/var/lib/rpm"};

private:
    TempDir dir;
    std::string log;
    CommandShims shims;
};

}  // namespace testutil

#endif
