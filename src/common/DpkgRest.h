#ifndef VN_COMMON_DPKGREST_H
#define VN_COMMON_DPKGREST_H

#include <string_view>

// When dpkg last brought its database to rest. dpkg notes each change of a package's state in
// its journal (updates/, one file a change) before it acts on it, a maintainer script among the
// acts, and folds the journal into its status file as it ends: an empty journal and the status
// file's time say that every script a dpkg started before then has ended, as that dpkg saw it;
// a dpkg killed in a script leaves its journal as it was. Read without allocating: a command's
// middle process (the fork of a threaded process) asks it too.
struct DpkgRest {
    // The status file's time, in clock ticks after the boot (as /proc/<pid>/stat counts a
    // process's start), where the journal is empty; 0 where it holds a change, or where it
    // cannot be told. `scriptDirectories`: dpkg's directories of maintainer scripts, each ending
    // in '/', separated by commas; the database is the one of its "info/".
    static unsigned long long settled(const char* scriptDirectories);

    // Whether dpkg's status file, its text, holds a package whose work is not done: half
    // installed, unpacked, half configured, awaiting or pending triggers, or marked to be
    // reinstalled.
    static bool holdsUndoneWork(std::string_view status);
};

#endif
