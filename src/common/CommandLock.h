#ifndef VN_COMMON_COMMANDLOCK_H
#define VN_COMMON_COMMANDLOCK_H

#include <sys/types.h>

#include <string>
#include <vector>

class ProcessTable;

// Whether a command that another run started still works, whatever became of that run. Each
// command holds a shared lock on one file from before it starts until its shell (or body) has
// ended: ChildCommand hands a locked descriptor to the command's middle process, which keeps it
// and lets neither the command nor anything it starts inherit it, so a service that a script
// leaves running holds nothing. A run that was killed leaves its commands working on their own
// (the package tool finishing its step, a set-up's command): a later run that must not read
// the package database or run a set-up meanwhile gathers here what its look at the host judges
// (HostWorkVerdict.h): the lock's holders and the notes.
//
// The middle process names itself apart from the installer, so that a kill of the installer by
// its name or command line leaves it. Should it be killed itself, the lock goes with it while
// its command may work on: so it also notes itself in a directory beside the lock, as its pid
// and start and those of its shell, and takes the note back when it ends. A note whose middle
// process is gone still holds a run back while its shell works; then it is stale and goes
// (what the shell left working, a package tool or a maintainer script, is known by what the
// tools themselves leave).
class CommandLock {
public:
    // From now on every command of this process holds the lock on `path`, a file of this user's
    // own (made for this user alone where it is missing), and notes itself in `notes`, a
    // directory of this user's own that no one else can write. Where either cannot be had, it
    // is not used and the log says why. An empty path: none.
    static void use(const std::string& path, const std::string& notes = std::string());
    // The file in use; empty when none.
    static std::string path();
    // Why the commands of this process cannot note themselves, as a line can say it, with the
    // way on that fits the cause (chmod go-w, chown, remove a link or a file that is not the
    // user's own, remount read-write, free space); empty when they can. They cannot where the
    // lock or the notes' directory cannot be used, or where a note of this process's own cannot
    // be written there (a full or read-only file system): a killed run leaves no trace of a note
    // it could not write, so only the run itself can tell.
    static std::string whyUnnoted();
    // Why `path` is no directory of this user's own that no one else can write (a link to one
    // is one), as whyUnnoted() says it; empty when it is one. Made for this user alone where it
    // is missing.
    static std::string ownDirectory(const std::string& path);
    // For the start of a command: a new descriptor of the file, numbered 10 or above and closed
    // on exec, that holds a shared lock; -1 when no file is in use or the lock cannot be had.
    static int lockedDescriptor();
    // For the start of a command: a descriptor of the notes' directory, numbered 10 or above and
    // closed on exec; -1 when none is in use.
    static int notesDescriptor();

    // A note of a command's middle process, as listed in the notes' directory.
    struct Note {
        std::string name;
        pid_t middle = 0;
        unsigned long long middleStarted = 0;
        // 0 where the note holds no shell (one cut short).
        pid_t shell = 0;
        unsigned long long shellStarted = 0;
    };
    // Every note of the notes' directory now, of files only. Listed before the processes are
    // read, a note whose processes are gone has outlived them: a note is written only once its
    // middle process and its shell run.
    static std::vector<Note> notes();
    // Takes a note that outlived its command away (HostWorkVerdict's noteIsStale).
    static void takeBack(const std::string& name);
    // Whether any process holds the lock now; false where none is in use.
    static bool held();
    // Which processes hold the lock on their descriptor 4, as middle processes do (this process
    // left out): `held` false once it is found free. The lock taken alone for an instant by
    // another run's look, or on its way to a command's middle process, holds nothing: it is
    // looked at again a few times (`now` read anew for the last) before it is taken for held by
    // a process that could not be named (held, and nobody on descriptor 4). Only what /proc
    // says of the processes is asked: descriptor 4 alone.
    struct Holders {
        bool held = false;
        std::vector<pid_t> onFour;
    };
    static Holders holders(ProcessTable& now);
};

#endif
