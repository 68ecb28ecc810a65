#ifndef VN_COMMON_PROCESSTREE_H
#define VN_COMMON_PROCESSTREE_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// The processes below one process at one moment, as /proc shows them, whatever their process
// group or session. For a command that executeCommand runs, that is everything the command
// started: its middle process is a child subreaper, so an orphan stays below it.
class ProcessTree {
public:
    struct Process {
        pid_t pid;
        pid_t parent;
        // The kernel's short name of the program (at most 15 bytes; a script's file name).
        std::string name;
        // A program that writes the package database, or a process below one, such as a
        // maintainer script: cut off in the middle, it leaves the database half changed.
        bool packageDatabase;
        // The child of `top` that this process descends from (itself for a child of `top`).
        pid_t branch;
    };

    // Whether a program, by its kernel name, writes the package database.
    using WriterTest = std::function<bool(const std::string& name)>;

    // One pass over /proc. A process that ends meanwhile is left out.
    ProcessTree(pid_t top, const WriterTest& writesPackageDatabase);

    // Every process below `top`, each after its parent; `top` itself is not listed.
    const std::vector<Process>& processes() const { return below; }

    // The uppermost program that writes the package database, or nullptr when none runs.
    const Process* packageDatabaseWriter() const;

    // What a process runs at this moment: the kernel's short name and the file of its program.
    // A fork that has not started a program of its own yet has its parent's name and file.
    struct Program {
        std::string name;
        std::string executable;
    };
    // Empty fields for a process that is gone or cannot be looked at. The name is read after
    // the file, and after any start of a program under way has named the process, so a process
    // that has begun to become another program is never seen with its new file and its old name.
    static Program programOf(pid_t pid);

private:
    std::vector<Process> below;
};

#endif
