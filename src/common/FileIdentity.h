#ifndef VN_COMMON_FILEIDENTITY_H
#define VN_COMMON_FILEIDENTITY_H

#include <sys/types.h>

#include <string_view>

// A file as the kernel knows it, by its device and inode, whatever path named it: a tool may be
// given its directory through a symbolic link ("--admindir=/srv/dpkgdb"), or run a script by a
// path relative to where it runs it ("--instdir=/" makes dpkg run "var/lib/dpkg/info/..." from
// "/"), and a link may stand for a directory of the host ("/var/tmp" a link to "/tmp"). Two paths
// name the same file only where the kernel says so, never by how they are spelled.
//
// A path is resolved as a process resolves it: one that begins with '/' under the process's root
// (/proc/<pid>/root), any other from its working directory (/proc/<pid>/cwd); process 0 stands
// for the one that asks (the path as it is). Nothing allocates: a command's middle process asks
// it too.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;

    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }

    // The file `path` names as process `pid` resolves it (links followed); false where that
    // cannot be told (gone, unreadable, or longer than a path the kernel follows).
    static bool of(pid_t pid, std::string_view path, FileIdentity& id);
    // The directory that `path` names as process `pid` resolves it; false where that cannot be
    // told or it is no directory.
    static bool ofDirectory(pid_t pid, std::string_view path, FileIdentity& id);
    // The part of `path` that names the directory its last component is in: up to and with its
    // last '/' ("/var/lib/dpkg/info/"), "/" for "/x", "." for a name alone; into `name` the last
    // component. False where the last component names no file of a directory (empty, "." or
    // "..").
    static bool split(std::string_view path, std::string_view& directory, std::string_view& name);
    // `path` as process `pid` resolves it, at `out` of `size` bytes, ended by '\0': under
    // /proc/<pid>/root or /proc/<pid>/cwd, or as it is for process 0. False where it does not fit.
    static bool procPathOf(pid_t pid, std::string_view path, char* out, size_t size);
};

#endif
