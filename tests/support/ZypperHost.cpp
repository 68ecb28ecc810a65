/*
 * Puts a shell script in front of zypper and steers it through files in `dir`. Each run is logged
 * and then passed to /usr/bin/zypper; after holdFirst(), one matching run stops on the way.
 * `held`, `pid` and `group` tell the test about that run, and `released` lets it go on. Call
 * waitHeld() before killHeld() or heldGroupAlive(), which read what the held run has written.
 */
#include "support/ZypperHost.h"

#include <dirent.h>
#include <unistd.h>

#include <memory>
#include <sstream>

#include "common/ShellQuote.h"

namespace testutil {

namespace {

std::string logging(const std::string& log) { return "printf '%s\\n' \"$*\" >>" + shellQuote(log) + "\n"; }

}  // namespace

ZypperHost::ZypperHost() : log(dir / "zypper.log") {
    writeFile(log, "");
    shims.add("zypper", logging(log) + "exec /usr/bin/zypper \"$@\"");
}

std::vector<std::string> ZypperHost::commands() const { return splitLines(readFile(log)); }

// Blanks are put round the arguments, so `in` matches "in foo" but not "install foo". The group
// and pid are written before `held`, so both are there once waitHeld() is true. The wait makes
// 1200 steps of 0.05 s, 60 s of sleep. zypper inherits the ignored TERM, and its status is saved
// before `tail` can change `$?`.
void ZypperHost::holdFirst(const std::string& subcommand, HoldPoint point, const std::string& tail, bool ignoreTerm) {
    // Old marks would spoil the new hold: `taken` makes every run pass, and `released` ends the
    // wait at once.
    shell("rm -rf " + shellQuote(dir / "taken") + " " + shellQuote(dir / "held") + " " + shellQuote(dir / "released") +
          " " + shellQuote(dir / "group") + " " + shellQuote(dir / "pid"));
    // The stand-in notes its process and group, says it is held and waits for the release.
    const std::string wait = "read -r _ _ _ _ group _ </proc/$$/stat; echo $group >" + shellQuote(dir / "group") +
                             "; echo $$ >" + shellQuote(dir / "pid") + "; touch " + shellQuote(dir / "held") +
                             "\ni=0; while [ ! -e " + shellQuote(dir / "released") +
                             " ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n";
    // The first matching run takes the hold by making its directory; later runs pass.
    shims.add("zypper", logging(log) + "case \" $* \" in *' " + subcommand + " '*) mkdir " +
                            shellQuote(dir / "taken") + " 2>/dev/null || exec /usr/bin/zypper \"$@\";; *) exec " +
                            "/usr/bin/zypper \"$@\";; esac\n" + (ignoreTerm ? "trap '' TERM\n" : "") +
                            (point == beforeRun ? wait : "") +
                            "/usr/bin/zypper \"$@\"; status=$?\n" + (point == afterRun ? wait : "") + tail +
                            "\nexit $status");
}

bool ZypperHost::waitHeld(double seconds) const {
    const std::string held = dir / "held";
    return waitUntil([&] { return ::access(held.c_str(), F_OK) == 0; }, seconds);
}

void ZypperHost::release() const { writeFile(dir / "released", ""); }

void ZypperHost::killHeld() const {
    const std::string pid = readFile(dir / "pid");
    if (pid.empty()) return;
    // The children go first, while pkill can still find them by this parent.
    shell("pkill -KILL -P " + std::to_string(std::stoi(pid)) + "; kill -KILL " + std::to_string(std::stoi(pid)));
}

bool ZypperHost::heldGroupAlive() const {
    const std::string group = readFile(dir / "group");
    if (group.empty()) return false;
    // The test itself is a live member of this group, so no search is needed.
    if (std::stoi(group) == ::getpgrp()) return true;
    const std::string pgid = std::to_string(std::stoi(group));
    std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    while (const dirent* entry = ::readdir(proc.get())) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        // The fields after the command name: state, parent, group.
        const std::string stat = readFile(std::string("/proc/") + entry->d_name + "/stat");
        // The command name may itself hold blanks and `)`: in "7 (a) b) S 1 7" the last `)` closes
        // it, and the state starts two characters on.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string state, parent, processGroup;
        fields >> state >> parent >> processGroup;
        // A zombie has ended and only waits to be reaped, so it does not count.
        if (processGroup == pgid && state != "Z") return true;
    }
    return false;
}

void ZypperHost::onlyRepository(const std::string& name, const std::string& url) {
    mustRun("mkdir -p /etc/zypp/repos.d && rm -f /etc/zypp/repos.d/*");
    writeFile("/etc/zypp/repos.d/" + name + ".repo",
              "[" + name + "]\nname=" + name + "\nbaseurl=" + url + "\nenabled=1\ngpgcheck=0\nautorefresh=1\n");
}

}  // namespace testutil
