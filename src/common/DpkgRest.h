#ifndef VN_COMMON_DPKGREST_H
#define VN_COMMON_DPKGREST_H

#include <string_view>

// What dpkg's database holds of work not done. dpkg notes each change of a package's state in
// its journal (updates/, one file a change) before it acts on it, and folds the journal into its
// status file as it ends, or as the next dpkg that writes the database starts: a journal that
// holds changes is work a dpkg left, and an empty one tells only that some dpkg wrote the
// database since, never that the work it noted is done.
struct DpkgRest {
    // Whether the journal of the database `database` ("/var/lib/dpkg") holds a change; true
    // where that cannot be told.
    static bool journalHoldsChanges(const char* database);

    // Whether dpkg's status file, its text, holds a package whose work is not done: half
    // installed, unpacked, half configured, awaiting or pending triggers, or marked to be
    // reinstalled.
    static bool holdsUndoneWork(std::string_view status);

    // Whether dpkg's status file, its text, holds a package whose maintainer script may not have
    // ended: work not done (holdsUndoneWork), or a purge under way (the package's configuration
    // files left, its purge asked: dpkg runs the postrm purge so).
    static bool holdsScriptWork(std::string_view status);

    // Whether the database `database` holds such work, as `holds` (holdsUndoneWork or
    // holdsScriptWork) judges its status file once its journal holds no change; true where the
    // journal or the status file cannot be read.
    static bool databaseHolds(const char* database, bool (*holds)(std::string_view status));
};

#endif
