/*
 * Decides at construction which ports tree the run uses, and undoes the temporary changes at its
 * end. An empty ports_tarball means that the existing tree is kept; otherwise it names the archive
 * to use. overrideConfiguration() can change that choice later. Cleanup runs once, through
 * restore() or from the destructor, and logs failed removals instead of stopping. Separately,
 * stamp files in /tmp record when a named job was last done.
 */
#include "BSDPortsConfigurator.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <boost/format.hpp>
#include <ctime>
#include <ostream>

#include <exception>
#include <memory>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../components/SourceManager.h"
#include "../settings/Options.h"
#include "PortsQuestion.h"
#include "ScopedDir.h"

namespace {

std::string stampPath(const std::string& name) { return "/tmp/vantrell_last_" + name; }

// A stamp counts only as a regular file of the effective user: anyone may create names in
// /tmp, and a planted stamp must not make root skip its work.
bool trustedStamp(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

const int lineNullRepository = 60;

const char* const orphanPrefix = "tmp_extract_ports_";

// Removes a temporary tree; a failure is logged with the directory and the next one is tried.
void removeTemporaryTree(const std::string& dir) {
    try {
        // The inner try recasts a standard exception as an error, so the outer handler logs both
        // kinds alike.
        try {
            fileops::remove_all(dir);
        } catch (const std::exception& e) {
            throw error() << e.what();
        }
    } catch (const error& e) {
        Log(0) << Messages::placeValue("err_rm_tmpdir", dir) << ": " << e.text();
    }
}

}  // namespace

BSDPortsConfigurator::BSDPortsConfigurator(Repository* repository, ComponentManager* components,
                                           const PortsSettings& settings, SourceManager* sources,
                                           const FileFetcher& fetcher)
    : repository(repository),
      ports_common_reinstalled(false),
      system_ports_replaced(false),
      system_ports_current(false),
      components(components),
      sources(sources),
      fetcher(fetcher),
      restored(false) {
    // An exception thrown in the constructor leaves no object, so the destructor and its cleanup
    // do not run.
    if (!fileops::exists("/etc/localtime"))
        throw error(4, 2, 1, 2) << Messages::getMessage("err_timezone_not_configured");
    if (!repository) throw internalError("BSDPortsConfigurator", lineNullRepository);

    portsdir = defaultPortsDir();
    ports_archive = this->sources->portsArchive;
    const std::string& buildDate = this->sources->portsDate;

    // Which ports tree the run works with: the build's snapshot replaces a missing tree or
    // one from another snapshot; an unknown tree is kept when the user says so.
    if (!hasPortsMakefile()) {
        // The tarball from the settings is considered here only when there is no tree; an existing
        // tree is replaced from the build's own archive.
        ports_tarball = settings.ports_tarball.empty() ? ports_archive : settings.ports_tarball;
    } else {
        const std::string date = readExtractedPortsDate();
        Log(2) << "VN_EXTRACTED_PORTS_DATE from UPDATING file: " + date + "\n";
        const int mode = Options::instance().workMode;
        // The empty test keeps an undated tree from matching a build date that is empty too.
        if (!date.empty() && date == buildDate) {
            ports_tarball.clear();
        } else if (!date.empty()) {
            Log(2) << "system ports version not match with current: " + buildDate + "\n";
            ports_tarball = ports_archive;
        } else if (mode == Options::CommandLine || mode == Options::Web) {
            // These two modes ask no question: the snapshot setting gives the answer that the user
            // gives in the other modes.
            if (settings.snapshot == PortsSettings::SNAPSHOT_SYSTEM) {
                Log(2) << "do not touch system ports, banned from config options\n";
                ports_tarball.clear();
            } else {
                ports_tarball = ports_archive;
            }
        } else {
            const bool keep = PortsQuestion::ask(Messages::getMessage("ports_dont_touch"));
            ports_tarball = keep ? std::string() : ports_archive;
        }
    }

    distfiles = settings.distfiles;
    if (distfiles.empty()) distfiles = getMakeVar(portsdir, "MASTER_SITE_OVERRIDE");
    if (!distfiles.empty()) addDistSubdir(distfiles);
}

BSDPortsConfigurator::~BSDPortsConfigurator() {
    if (!restored) restoreQuietly();
}

std::string BSDPortsConfigurator::defaultPortsDir() {
    // The environment wins over make's value, and the fixed path comes last. Trailing slashes are
    // cut because restore() appends "/" and a name: "/usr/ports//" becomes "/usr/ports", while "/"
    // stays.
    std::string dir = getEnvValue("PORTSDIR");
    if (dir.empty()) dir = getMakeVar("", "PORTSDIR");
    if (dir.empty()) dir = "/usr/ports";
    while (dir.size() > 1 && dir[dir.size() - 1] == '/') dir.erase(dir.size() - 1);
    return dir;
}

void BSDPortsConfigurator::restore() {
    if (restored) return;
    // Set before the work starts, so the destructor does not repeat a cleanup that failed part
    // way.
    restored = true;
    restore_make_conf();
    if (!ports_extract_dir.empty()) removeTemporaryTree(ports_extract_dir);
    ports_extract_dir.clear();
    for (const std::string& dir : extracted_product)
        if (!dir.empty()) removeTemporaryTree(dir);
    extracted_product.clear();
    try {
        // A failure here is logged and must not keep the orphaned trees below from being removed.
        removePkgDatabases();
    } catch (const error& e) {
        Log(0) << e.text();
    } catch (const std::exception& e) {
        Log(0) << e.what() << std::endl;
    }

    // Temporary trees that an interrupted run left behind.
    if (!fileops::exists(portsdir)) return;
    // Names are collected first and removed after the scan is closed, so the directory does not
    // change while it is being read.
    std::vector<std::string> orphans;
    {
        ScopedDir scan(::opendir(portsdir.c_str()), portsdir);
        if (!scan.get()) {
            // Copied at once, because the message lookup and formatting below may change errno.
            const int err = errno;
            const error e = error(4, 1, 1, 2) << boost::format(Messages::getMessage("err_opendir")) % portsdir %
                                                     std::strerror(err);
            Log(0) << e.text();
            return;
        }
        while (const struct dirent* entry = ::readdir(scan.get())) {
            // Symbolic links are passed over, and so are entries whose type the filesystem reports
            // as DT_UNKNOWN.
            if (entry->d_type != DT_DIR) continue;
            const std::string name = entry->d_name;
            if (name.compare(0, std::strlen(orphanPrefix), orphanPrefix) == 0) orphans.push_back(name);
        }
        scan.close();
    }
    for (const std::string& name : orphans) {
        const std::string dir = portsdir + "/" + name;
        Log(1) << "Notice: remove orphaned temporary directory " + dir + "\n";
        removeTemporaryTree(dir);
    }
}

void BSDPortsConfigurator::overrideConfiguration(const PortsSettings& settings) {
    // An empty tarball setting keeps the constructor's choice, while cvsup_host and distfiles are
    // replaced even by empty values. portsdir changes only when the current directory does not
    // exist.
    if (!settings.ports_tarball.empty()) ports_tarball = settings.ports_tarball;
    cvsup_host = settings.cvsup_host;
    distfiles = settings.distfiles;
    if (!fileops::exists(portsdir)) portsdir = settings.portsdir;
    // One piece: the log would show an empty piece as "~empty".
    Log(2) << "Ports configuration: override configuration: ports_tarball=" + ports_tarball + ", distfiles=" +
                  distfiles + ", cvsup_host=" + cvsup_host + ", portsdir=" + portsdir + "\n";
}

bool BSDPortsConfigurator::lastDoneExpired(const std::string& name, int seconds) {
    struct stat st;
    // lstat looks at a link itself, so a symbolic link fails the regular-file test and the job
    // counts as expired.
    if (::lstat(stampPath(name).c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        throw error();
    }
    if (!trustedStamp(st)) return true;
    // The limit itself is not yet expired: with 60 seconds, an age of 60 gives false and 61 gives
    // true.
    return std::difftime(std::time(nullptr), st.st_mtime) > seconds;
}

void BSDPortsConfigurator::touchLastDone(const std::string& name) {
    const std::string path = stampPath(name);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && trustedStamp(st)) {
        // Null times set the stamp to the current time.
        if (::utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW) == 0) return;
        // ENOENT means that the stamp vanished after the lstat; it is then created anew below, as
        // if it had not been there.
        if (errno != ENOENT) throw error();
    }
    try {
        fileops::create_private_file(path);
    } catch (const error& e) {
        Log(2) << e.text();
        throw error();
    }
}
