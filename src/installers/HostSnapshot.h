#ifndef VN_INSTALLERS_HOSTSNAPSHOT_H
#define VN_INSTALLERS_HOSTSNAPSHOT_H

#include <sys/types.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../common/CommandLock.h"
#include "../common/HostWorkVerdict.h"
#include "../common/ProcessTable.h"

// The facts of the host that a run's look judges (HostWorkVerdict.h), gathered at one moment:
// every process's stat line, the package tools' locks and pid files, whether dpkg's database
// holds a package whose maintainer script may not have ended and whether a scriptlet's file of
// rpm's is there, the commands' notes and lock of runs of ours, and the set-ups the record names.
// What the verdict asks of a process past its stat line (who runs it, its command line, its
// environment, its open files, its script's file), the kernel's fork flag and dpkg's state of a
// package are read over /proc and dpkg-query when it first asks, once a look: the snapshot is
// the verdict's reader, and its rules say what a look reads.
class HostSnapshot : public HostFacts::Reader {
public:
    HostSnapshot() = default;
    virtual ~HostSnapshot() = default;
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

    // How many of each fact the look read since the last read(): of how many processes.
    struct Reads {
        size_t owners = 0;
        size_t commandLines = 0;
        size_t environments = 0;
        size_t openFiles = 0;
        size_t scriptFiles = 0;
        size_t forkFlags = 0;
        size_t packageQueries = 0;
    };
    const Reads& reads() const { return counted; }

    // The verdict's reader (HostWorkVerdict.h).
    HostFacts::Owner owner(const HostFacts::Process& process) override;
    HostFacts::CommandLine commandLine(const HostFacts::Process& process) override;
    HostFacts::ScriptWords scriptWords(const HostFacts::Process& process) override;
    bool holdsScriptletOpen(const HostFacts::Process& process, std::string_view file) override;
    HostFacts::Presence scriptFile(const HostFacts::Process& process, std::string_view file, bool rpm) override;
    ProcStat::ForkFlag forkFlag() override;
    States packageStates(std::string_view bare) override;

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

    // What a look asks anew: what it read of the processes and of dpkg.
    void forget();

    // What the look lists once: whether rpm's scriptlets are there, and whether dpkg's database
    // holds a package whose script may not have ended (then any process of root's may run it).
    bool rpmScriptsThere = false;
    bool dpkgScriptWork = false;
    std::string rpmScripts;

    // What the verdict asked, by pid: command lines and dpkg's words as it read them, whether
    // the fork flag was asked and what it said, dpkg's states by package.
    std::map<pid_t, HostFacts::CommandLine> lines;
    std::map<pid_t, HostFacts::ScriptWords> scriptWordsRead;
    std::set<pid_t> ownersRead;
    bool flagAsked = false;
    ProcStat::ForkFlag flag = ProcStat::ForkFlag::noAnswer;
    std::map<std::string, std::pair<std::vector<HostFacts::PackageState>, bool>, std::less<>> statesOf;
    Reads counted;

    ProcessTable processes;
    std::vector<CommandLock::Note> notesSeen;
    // What the views of the facts point into; a deque keeps each text where it is.
    std::deque<std::string> texts;
    std::vector<HostFacts::Process> facts_;
    std::vector<HostFacts::Lock> locks;
    std::vector<HostFacts::PidFile> pidFiles;
    std::vector<HostFacts::Note> notesFacts;
    bool lockUsed = false;
    bool lockHeld = false;
    std::vector<pid_t> holders;
    std::vector<std::pair<std::string, std::string>> setUps;
    std::vector<std::string_view> setUpViews;
    HostFacts view;
};

#endif
