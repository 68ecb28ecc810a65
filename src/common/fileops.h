#ifndef VN_COMMON_FILEOPS_H
#define VN_COMMON_FILEOPS_H

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

// Every touch of the local file system goes through here. Paths are byte strings used exactly
// as given: nothing is normalised, made absolute or expanded.
//
// Failures are `error`s with message keys, those of the file-system library included: no
// library exception leaves this module (a name too long for the system is a failure like any
// other, not an escaped exception).
namespace fileops {

// False for "http://" and "ftp://" texts without looking at the disk; otherwise whether the
// path exists, following links. Never fails: a name the system cannot look up (too long, no
// permission) counts as absent. Traces the question and the verdict at level 3.
bool exists(const std::string& path);
// Exists and is not a directory. Never fails, as exists().
bool is_file(const std::string& path);
// Is a directory (following links); false when missing. Never fails, as exists().
bool is_directory(const std::string& path);
// A file that cannot be asked: (4,1,1,2) "err_fileread1" with the path and the reason.
time_t last_write_time(const std::string& path);
uint64_t file_size(const std::string& path);

// Creates the directory and each missing parent (mode 0755 under the umask). False when the
// path already exists, true when made (and for ""). Failure: level-1 line, then "err_mkdir".
bool create_directory(const std::string& path);
// The same, the directory itself made with `mode` (under the umask), its parents with 0755.
// The umask stays untouched: other threads may be creating files meanwhile.
bool create_directory(const std::string& path, mode_t mode);
// Removes a file, link or empty directory when the path exists. A dangling link does not
// exist for this rule and stays. Failure: (4,1,1,2) "err_rmdir" for a directory,
// "err_rmfile2" otherwise, with the path and the reason.
void remove(const std::string& path);
// Removes the path and everything under it; the number of entries removed. Failure:
// (4,1,1,2) "err_rmdir" with the path and the reason.
unsigned long remove_all(const std::string& path);
// Failure: (4,1,1,2) "err_rename" with both paths and the reason.
void rename(const std::string& from, const std::string& to);
// Replaces `to` by a copy of `from`. The target (or a link standing there) is removed first.
// The copy is written to a new file beside it (".<name>.<6 letters>", created exclusively, so
// nothing is ever written through a link), forced to disk and renamed to `to`: `to` is never
// a partial copy. On failure the temporary file is removed and `to` is absent.
void copy_file(const std::string& from, const std::string& to);
// Copies the bytes of `from` into `to` (created 0666 or truncated) and forces them to disk.
void copy_contents(const std::string& from, const std::string& to);

// Whether a '/'-separated path has a ".." component ("a/../b", "..", "../x", "x/.."): names
// from update servers and descriptions must not lead out of the directory they are meant for.
bool hasParentComponent(const std::string& path);
// Text before the last '/' ("" without one): "/etc" gives "", "/etc/" gives "/etc".
std::string dirname(const std::string& path);
std::string parent_path(const std::string& path);
// Text after the last '/' (the whole text without one): "/etc/" gives "".
std::string basename(const std::string& path);
std::string filename(const std::string& path);
void strip_trailing(std::string& s, char c);
void ensure_trailing(std::string& s, char c);

// Which file a name stood for when it was made.
struct FileIdentity {
    dev_t device;
    ino_t inode;
};
// Makes `path`, a fixed name in a directory where others may create names (/tmp), a new
// empty regular file of the effective user, mode 0600, for a command to write through the
// shell. Whatever stood there (an older file, a planted link, FIFO or hard link, an empty
// directory) is removed without being opened; a directory with anything in it is left alone
// and fails the creation. The file is created exclusively without following links, so
// nothing that appears meanwhile is written through. Failure: (4,1,1,2) "err_file_create"
// with the path and the reason.
FileIdentity create_private_file(const std::string& path);
// The same file made for this process to write and read back itself: open for reading and
// writing at offset 0; the caller closes it. Failure as create_private_file.
FILE* create_private_stream(const std::string& path);
// The file made by create_private_file, opened to read without following a link; null (with
// errno set) unless `path` is still that regular file of the effective user.
FILE* open_private_file(const std::string& path, const FileIdentity& made);
// The same file opened to write: a descriptor the caller closes, or -1 (with errno set) under
// the same conditions.
int open_private_file_to_write(const std::string& path, const FileIdentity& made);

// A small file whole (/proc's, a pid file), opened below the directory `dir` (AT_FDCWD: `path`
// as it stands), never through a link and never waiting on a pipe: its first `most` bytes and
// at most one read more; empty when it cannot be read.
std::string read_small_file(int dir, const std::string& path, size_t most);

}  // namespace fileops

// Home directory of the effective user from the password database (not $HOME); "/root", or
// "/" without it, when the user has no entry. Cached once found non-empty.
std::string get_home_dir();

// The name of user `uid` from the password database; its number where it has no entry.
std::string user_name(uid_t uid);

#endif
