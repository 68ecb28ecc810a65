#ifndef VN_COMMON_OPENSCRIPTLET_H
#define VN_COMMON_OPENSCRIPTLET_H

#include <sys/types.h>

#include <string_view>

#include "FileIdentity.h"
#include "HostWorkVerdict.h"

// Whether a process holds a scriptlet's file of rpm's open: rpm runs a scriptlet as "/bin/sh
// /var/tmp/rpm-tmp.XXXXXX 1" (or with the interpreter the scriptlet names), and the shell reads
// the file from a descriptor for as long as it runs it, also once anyone removed the file. Read
// off /proc/<pid>/fd (the targets of its descriptors, no memory of the process), without
// allocating: a command's middle process asks it too. A path is compared by what the kernel says
// it names (FileIdentity): the open file itself where the path still names a file, else its
// directory and its name; by its text only where neither can be told.
struct OpenScriptlet {
    // Whether `pid` holds `file` (as its command line names it) open, there or removed since, on
    // any of its descriptors; with `file` empty, whether the shell `pid` holds any file named
    // "rpm-tmp.*" right in rpm's directory `rpmScripts` (`rpmScriptsId` what the kernel says it
    // is, null where that could not be told) open as the script it reads, on the descriptor where
    // a shell that rpm started keeps it (bash its highest, dash and the ksh family 10). The open
    // file counts only as rpm writes it: root's, a plain file of mode 0600.
    static bool heldBy(pid_t pid, std::string_view file, std::string_view rpmScripts,
                       const FileIdentity* rpmScriptsId);
    // The file of the maintainer script that `pid` runs, `file` as its command line names it and
    // as the process resolves it (a relative path from its working directory): for dpkg's (`rpm`
    // false), whether it is there (unknown where that cannot be told); for rpm's, a file as rpm
    // writes it, there or held open by `pid` since it was removed (heldBy).
    static HostFacts::Presence scriptFile(pid_t pid, std::string_view file, bool rpm, std::string_view rpmScripts,
                                          const FileIdentity* rpmScriptsId);
};

#endif
