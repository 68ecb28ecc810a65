#ifndef VN_INSTALLERS_HOSTSNAPSHOT_H
#define VN_INSTALLERS_HOSTSNAPSHOT_H

#include <sys/types.h>

#include <deque>
#include <string>
#include <vector>

#include "../common/CommandLock.h"
#include "../common/HostWorkVerdict.h"
#include "../common/ProcessTable.h"

// The facts of the host that a run's look judges (HostWorkVerdict.h), gathered at one moment:
// every process (its stat line; who runs it where its name could make it one of the judged: a
// maintainer script, a set-up's shell, the holder of a pid file; the command line of such a
// process of root's, its environment only where the command line names a script; for a
// script, whether it was exec'd or is a fork, read after its command line), the package tools'
// locks and pid files, dpkg's state of the packages of the maintainer scripts found, the
// commands' notes and lock of runs of ours, and the set-ups the record names. A process's name
// makes it a script's where a script's file gives it that name, and any name does only where
// a script of any interpreter could count: dpkg's database holds a package whose script may
// not have ended, or a scriptlet's file of rpm's is there. What it asks of the processes is
// bounded by what they can be: a look on a host at rest reads the memory (command line,
// environment) of no process but root's named after a script's file, and on an rpm host root's
// shells, a scriptlet's file being anyone's to remove (a process stuck with its memory held, on
// a hung network mount, blocks such a read).
class HostSnapshot {
public:
    HostSnapshot() = default;
    HostSnapshot(const HostSnapshot&) = delete;
    HostSnapshot& operator=(const HostSnapshot&) = delete;

    // Gathers everything but the holders of the commands' lock (readHolders()).
    void read();
    // Gathers only our notes and the processes they name that still run, with their parents:
    // where one of them is another run's command, the verdict on these facts is already the
    // whole look's, at the cost of a few processes. False where no noted process runs.
    bool readNoted();
    // Which processes hold the commands' lock: asked only where the verdict without them found
    // the lock held by no process its notes name.
    void readHolders();

    const HostFacts& facts() const { return view; }
    // The table the facts come from, for naming what works.
    const ProcessTable& table() const { return processes; }
    const std::vector<CommandLock::Note>& notes() const { return notesSeen; }
    // The release whose set-up the record's command at `index` is.
    const std::string& setUpRelease(size_t index) const { return setUps[index].second; }

private:
    void makeView();
    // The view's start, common to both looks: this run, our notes, the record's set-ups.
    void startView();
    // `text` kept for as long as the facts, and a view of it.
    std::string_view keep(const std::string& text);
    // A process's stat line as the facts have it (nothing asked of who runs it, or what).
    HostFacts::Process factOf(const ProcessTable::Process& p);
    // The set-ups the record names, by their commands.
    void readSetUps();

    // What the look lists once: the names the maintainer scripts' files give their processes
    // (sorted), whether rpm's scriptlets are there, and whether dpkg's database holds a package
    // whose script may not have ended (then any process of root's may run it).
    std::vector<std::string> scriptNames;
    std::vector<std::string_view> scriptNameViews;
    bool rpmScriptsThere = false;
    bool dpkgScriptWork = false;

    ProcessTable processes;
    std::vector<CommandLock::Note> notesSeen;
    // What the views of the facts point into; a deque keeps each text where it is.
    std::deque<std::string> texts;
    std::vector<HostFacts::Process> facts_;
    std::vector<HostFacts::Lock> locks;
    std::vector<HostFacts::PidFile> pidFiles;
    std::vector<HostFacts::PackageState> states;
    bool statesComplete = true;
    std::vector<HostFacts::Note> notesFacts;
    bool lockUsed = false;
    bool lockHeld = false;
    std::vector<pid_t> holders;
    std::vector<std::pair<std::string, std::string>> setUps;
    std::vector<std::string_view> setUpViews;
    HostFacts view;
};

#endif
