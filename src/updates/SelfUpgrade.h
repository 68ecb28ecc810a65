#ifndef VN_UPDATES_SELFUPGRADE_H
#define VN_UPDATES_SELFUPGRADE_H

#include <string>

#include "../catalogue/RequiredVersion.h"
#include "../settings/Downloader.h"

class BuildManager;
class SourceUrl;
template <class T>
class checked_autoclean_pointer;

// Replacing the running installer by a newer executable of its own, when the descriptions
// demand a newer version (RequiredVersion, whose names it carries).
//
// An executable is only ever run from the descriptor on which its MD5 sum was checked, so a
// file swapped after the check is never started.
class SelfUpgrade : public RequiredVersion {
public:
    // Where downloaded executables are kept between runs (no trailing '/').
    static const char* const cacheDirectory;

    // Fetches the executable for this host and its ".md5sum" from the executables directory
    // beside the update source `source` (its text as the settings hold it) into the cache,
    // mode 0500, checked against that sum, and keeps it open for restart(). With a required
    // version, the executable must report at least that one. Any `error` is qualified
    // (1,1,1,3) and gets the "err_unable_to_satisfy_version" line. A local source is copied
    // into the cache; nothing in the source tree changes.
    static void download(const std::string& source);

    // Replaces the process image by the cached executable, passing `arguments` (null-terminated;
    // its first entry becomes the cache path) and the environment. Runs the descriptor that
    // download() or the start-up check verified; without one it opens and checks the cached
    // file against its ".md5sum". On failure: "Can't re-run Vantrell: <reason>" on standard
    // error and exit status 1.
    [[noreturn]] static void restart(char** arguments);

    // The start arguments followed by the run's state as options: source, target, proxy, the
    // selected releases of `catalogue` (may be empty), "--disable-browser" and the interface
    // mode `mode` ("textUI", "webUI"). Null-terminated; valid until the next call.
    static char** get_arguments_with_state(const char* mode, const SourceUrl& source, const std::string& target,
                                           const Downloader::Proxy& proxy,
                                           const checked_autoclean_pointer<BuildManager>& catalogue);

    // Start-up check, right after the settings: runs a newer cached executable in place of
    // this process; a cached one that is not newer is deleted (its ".md5sum" stays).
    static void runCachedIfNewer();

    // The cache directory with a trailing '/', made (0700) when missing.
    static std::string cacheDir();
    // "corvane_installer_<vendor>_<version>_<arch>" of this host, after the overrides.
    static std::string executableName();
    // What the executable open on `fd` prints for "--print-version-of-this-binary" (its first
    // line); "" when it cannot be run or prints nothing. The descriptor itself is run, never
    // the name `path` (which only names it in the log and as argv[0]).
    static std::string getExecutableVersion(int fd, const std::string& path);
    // The same for the file that `path` names now (never through a link).
    static std::string getExecutableVersion(const std::string& path);
    // Raises (4,1,1,2) naming the cache directory unless it is a directory of the running
    // user that no one else may write to.
    static void checkCacheDirectory(const std::string& directory);
    // The first whitespace-separated word of the file; raises "err_self_upgrade_no_md5sum"
    // (codes 0) when there is none or the file cannot be read.
    static std::string readMd5File(const std::string& path);
};

#endif
