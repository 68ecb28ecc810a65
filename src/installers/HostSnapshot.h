#ifndef VN_INSTALLERS_HOSTSNAPSHOT_H
#define VN_INSTALLERS_HOSTSNAPSHOT_H

#include <sys/types.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../common/CommandLock.h"
#include "../common/HostWorkVerdict.h"
#include "../common/ProcessFacts.h"
#include "../common/ProcessTable.h"

// The facts of the host that a run's look judges (HostWorkVerdict.h), gathered at one moment:
// every process's stat line, the package tools' locks and pid files, whether dpkg's database
// holds a package whose maintainer script may not have ended and whether a scriptlet's file of
// rpm's is there, the commands' notes and lock of runs of ours, and the set-ups the record names.
// What the verdict asks of a process past its stat line (who runs it, its command line, its
// environment, where its words name files, its open files, its script's file), the kernel's fork
// flag and dpkg's state of a package are read over /proc and dpkg-query when it first asks, once
// a look, by the one reader of process facts (ProcessFacts) in the snapshot's storage: the
// verdict's rules say what a look reads.
class HostSnapshot {
public:
    HostSnapshot();
    ~HostSnapshot();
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
    using Reads = ProcessFacts::Reads;
    const Reads& reads() const;
    // The verdict's reader, for naming what works by what it reads.
    ProcessFacts& reader();

    // A process's stat line as the facts have it (nothing asked of who runs it, or what), under
    // `name`, which must live as long as the fact is used.
    static HostFacts::Process factOf(const ProcessTable::Process& p, std::string_view name);

private:
    void makeView();
    // The view's start, common to both looks: this run, our notes, the record's set-ups; the
    // reader anew, with room for `asked` processes.
    void startView(size_t asked);
    // `text` kept for as long as the facts, and a view of it.
    std::string_view keep(const std::string& text);
    // A process's stat line as the facts have it, its name kept as long as the facts.
    HostFacts::Process factOf(const ProcessTable::Process& p);
    // The set-ups the record names, by their commands.
    void readSetUps();

    // A new look of the reader, with room for `asked` processes.
    void forget(size_t asked);

    // What the look lists once: whether rpm's scriptlets are there, and whether dpkg's database
    // holds a package whose script may not have ended (then any process of root's may run it).
    bool rpmScriptsThere = false;
    bool dpkgScriptWork = false;
    std::string rpmScripts;

    // The reader and its storage: the slots, the room a command line is read into, and blocks
    // of what a look keeps, each where it was put for as long as the look.
    struct Source;
    std::unique_ptr<Source> source;
    std::unique_ptr<ProcessFacts> facts_reader;
    std::vector<ProcessFacts::Slot> slots;
    std::vector<char> line;
    std::deque<std::vector<char>> blocks;
    static char* moreRoom(void* snapshot, size_t bytes);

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
