#ifndef VN_COMMON_PROCESSFACTS_H
#define VN_COMMON_PROCESSFACTS_H

#include <sys/types.h>

#include <cstddef>
#include <string_view>

#include "FileIdentity.h"
#include "HostWorkVerdict.h"
#include "ProcStat.h"
#include "ScriptEnvironment.h"

// The one reader of what a look at the host reads of a process past its stat line (who runs it,
// its command line, dpkg's words in its environment, where a word of its command line names a
// file, its open files and its script's file), of the kernel's fork flag and of dpkg's states,
// for a run's look (HostSnapshot) and a command's middle process (MiddleProcess) alike: each
// fact read once a look and counted, in storage its owner gives it. It allocates nothing: the
// middle process, a fork of a threaded installer, reads with it too.
//
// The two readers differ only in what their owners give: whose processes count as root's (a
// middle process's own user too: below it the command runs as that user), the room for a
// command line (a middle process keeps 64 KiB; a run's look room for any word the kernel lets a
// command line hold), and where dpkg's states and the fork flag come from.
//
// What is read comes from a Source: /proc (ProcSource) for the product, a table of facts for the
// tests of the verdict, so that those tests count what the product reads.
class ProcessFacts : public HostFacts::Reader {
public:
    // What the kernel says of a process now, one read a call; nothing kept.
    class Source {
    public:
        // Its stat line; false where it is gone.
        virtual bool stat(pid_t pid, ProcStat& line) = 0;
        // Its real and effective user; false where they cannot be read.
        virtual bool users(pid_t pid, unsigned long& real, unsigned long& effective) = 0;
        // Its command line into `room` (`size` bytes): the bytes read, -1 where it cannot be read;
        // `whole` false where more follows.
        virtual ssize_t commandLine(pid_t pid, char* room, size_t size, bool& whole) = 0;
        // dpkg's words in the environment it was started with, read to its end; false where it
        // could not be.
        virtual bool environment(pid_t pid, ScriptEnvironment& words) = 0;
        // The value of the variable `name` in that environment into `room` (`size` bytes): its
        // length, -1 where the environment cannot be read or has no such variable; `whole`
        // false where the value is longer than the room.
        virtual ssize_t environmentValue(pid_t pid, std::string_view name, char* room, size_t size, bool& whole) = 0;
        // The directory `path` names as process `pid` resolves it (FileIdentity; 0: as the
        // process that asks does); false where that cannot be told.
        virtual bool directory(pid_t pid, std::string_view path, FileIdentity& id) = 0;
        // Whether `pid` holds `file` (as its command line names it; empty: any scriptlet's file
        // of rpm's) open, as rpm writes it (OpenScriptlet); `rpmScripts` rpm's directory, with
        // what the kernel says it is where that was told.
        virtual bool holdsScriptletOpen(pid_t pid, std::string_view file, std::string_view rpmScripts,
                                        const FileIdentity* rpmScriptsId) = 0;
        // The script's file of `pid` (OpenScriptlet::scriptFile).
        virtual HostFacts::Presence scriptFile(pid_t pid, std::string_view file, bool rpm, std::string_view rpmScripts,
                                               const FileIdentity* rpmScriptsId) = 0;
        // One try to learn whether the kernel shows the fork flag.
        virtual ProcStat::ForkFlag forkFlag() = 0;
        // dpkg's states of the package `bare`, each given to `take` (package as dpkg names it,
        // its abbreviated state); false where dpkg did not answer in full.
        class States {
        public:
            virtual void take(std::string_view package, std::string_view state) = 0;

        protected:
            ~States() = default;
        };
        virtual bool packageStates(std::string_view bare, States& take) = 0;

    protected:
        ~Source() = default;
    };

    // /proc, without allocating; where dpkg's states and the fork flag come from is its owner's.
    class ProcSource : public Source {
    public:
        bool stat(pid_t pid, ProcStat& line) override;
        bool users(pid_t pid, unsigned long& real, unsigned long& effective) override;
        ssize_t commandLine(pid_t pid, char* room, size_t size, bool& whole) override;
        bool environment(pid_t pid, ScriptEnvironment& words) override;
        ssize_t environmentValue(pid_t pid, std::string_view name, char* room, size_t size, bool& whole) override;
        bool directory(pid_t pid, std::string_view path, FileIdentity& id) override;
        bool holdsScriptletOpen(pid_t pid, std::string_view file, std::string_view rpmScripts,
                                const FileIdentity* rpmScriptsId) override;
        HostFacts::Presence scriptFile(pid_t pid, std::string_view file, bool rpm, std::string_view rpmScripts,
                                       const FileIdentity* rpmScriptsId) override;

    protected:
        ~ProcSource() = default;
    };

    // What is kept of one process a look: the facts read, each once.
    struct Slot {
        pid_t pid = 0;
        unsigned long long started = 0;
        bool ownerRead = false;
        HostFacts::Owner owner = HostFacts::Owner::unknown;
        unsigned long user = 0;
        bool lineRead = false;
        HostFacts::CommandLine line;
        // The stat line its command line goes with: an environment read since must be of it.
        ProcStat lineStat;
        bool wordsRead = false;
        HostFacts::ScriptWords words;
        bool openRead = false;
        bool open = false;
        bool fileRead = false;
        HostFacts::Presence file = HostFacts::Presence::unknown;
        bool valueRead = false;
        std::string_view value;
        // Where its words name files, by the word's place in the line kept.
        static constexpr int mostPlaces = 6;
        int placeCount = 0;
        const char* placeWord[mostPlaces] = {};
        HostFacts::Place place[mostPlaces];
    };

    // The storage a reader works in, its owner's: a table of slots by pid (its size a power of
    // two, at least twice the processes a look asks of: a full table reads without keeping),
    // the room a command line is read into, and where what a look keeps goes, with more from the
    // owner where it may give it (`more` null: none).
    struct Storage {
        Slot* slots = nullptr;
        size_t slotCount = 0;
        char* line = nullptr;
        size_t lineRoom = 0;
        char* kept = nullptr;
        size_t keptRoom = 0;
        char* (*more)(void* owner, size_t bytes) = nullptr;
        void* owner = nullptr;
    };

    // How many of each fact a look read, of how many processes; the fork flag's tries, dpkg's
    // answers asked for, and the words of command lines resolved.
    struct Reads {
        size_t owners = 0;
        size_t commandLines = 0;
        size_t environments = 0;
        size_t openFiles = 0;
        size_t scriptFiles = 0;
        size_t places = 0;
        size_t forkFlags = 0;
        size_t packageQueries = 0;
    };

    // `ownUser`: a user whose processes count as root's too (real and effective); -1: none.
    ProcessFacts(Source& source, const Storage& storage, long ownUser);
    ProcessFacts(const ProcessFacts&) = delete;
    ProcessFacts& operator=(const ProcessFacts&) = delete;
    virtual ~ProcessFacts() = default;

    // A new look over `facts` (its directories of scripts and rpm's): what the last one read is
    // forgotten, its counts too. `facts` must outlive the look.
    void begin(const HostFacts& facts);
    const Reads& reads() const { return counted; }

    // Its effective user, for naming it; false where not known.
    bool user(const HostFacts::Process& process, unsigned long& uid);
    // The value of `name` in the environment it was started with (a middle process's
    // VN_COMMAND_LINE, for naming it); empty where it has none or it cannot be read whole.
    std::string_view environmentValue(const HostFacts::Process& process, std::string_view name);

    // HostFacts::Reader.
    HostFacts::Owner owner(const HostFacts::Process& process) override;
    HostFacts::CommandLine commandLine(const HostFacts::Process& process) override;
    HostFacts::ScriptWords scriptWords(const HostFacts::Process& process) override;
    HostFacts::Place placeOf(const HostFacts::Process& process, std::string_view word) override;
    bool holdsScriptletOpen(const HostFacts::Process& process, std::string_view file) override;
    HostFacts::Presence scriptFile(const HostFacts::Process& process, std::string_view file, bool rpm) override;
    ProcStat::ForkFlag forkFlag() override;
    States packageStates(std::string_view bare) override;

    // Where the kernel resolves `word` of a command line for the process, by the look's
    // directories' identities (`dpkg`, `dpkgKnown` of each, `dpkgCount`; `rpm` where known) and
    // the identity of the word's directory (`wordDirectory`, null where it could not be told):
    // the decision alone, for the tests. A word whose last component names no file is in none.
    static HostFacts::Place placeBy(bool namesFile, const FileIdentity* wordDirectory, const FileIdentity* dpkg,
                                    const bool* dpkgKnown, size_t dpkgCount, const FileIdentity* rpm);

private:
    static constexpr size_t mostDirectories = 8;
    static constexpr int mostPackages = 64;
    static constexpr int mostStates = 4 * mostPackages;
    static constexpr size_t packageRoom = 128;

    Slot& slotOf(const HostFacts::Process& process);
    // `count` bytes of `text` kept for the look; a view without data where no room is left.
    std::string_view keep(const char* text, size_t count);
    // The look's directories of scripts as the kernel has them, stat'ed once a look.
    void resolveDirectories();

    Source& source;
    Storage storage;
    const long own;
    const HostFacts* facts = nullptr;
    Reads counted;
    // Where the next kept bytes go.
    char* block = nullptr;
    size_t blockLeft = 0;
    // A slot for a process that the table has no room for: read, not kept.
    Slot spare;

    bool flagAsked = false;
    ProcStat::ForkFlag flag = ProcStat::ForkFlag::noAnswer;

    bool directoriesResolved = false;
    size_t dpkgCount = 0;
    FileIdentity dpkg[mostDirectories];
    bool dpkgKnown[mostDirectories] = {};
    FileIdentity rpm;
    bool rpmKnown = false;

    struct Asked {
        char text[packageRoom];
        std::string_view name;
        States states;
    };
    Asked asked[mostPackages];
    int askedCount = 0;
    HostFacts::PackageState states[mostStates];
    char stateTexts[mostStates][4];
    char stateNames[mostStates][packageRoom];
    int stateCount = 0;
};

#endif
