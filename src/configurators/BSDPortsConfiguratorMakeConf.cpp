// /etc/make.conf: the include of the product's make settings, the run's download sites and the
// backup that takes them out again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/ScopedFd.h"
#include "../common/SpaceSeparatedValues.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../components/SourceManager.h"
#include "../main/Options.h"
#include "BSDPortsConfigurator.h"

const char* const BSDPortsConfigurator::makeConf = "/etc/make.conf";
const char* const BSDPortsConfigurator::makeConfBackup = "/etc/make.conf.vnbackup";
const char* const BSDPortsConfigurator::makeConfNew = "/etc/make.conf.new";

namespace {

const char* const includeLine = ".include \"/usr/local/etc/make.conf\"";
const char* const blockMarker = "## This is appended by Vantrell from Quellit for ";
const char* const trashTrigger =
    ".error You must include /usr/local/etc/make.conf provided from Quellit to compile software from ports with "
    "proper params";

std::string includeBlock() {
    return std::string("\n") + blockMarker + "\n" +
           "## make software installation from ports with proper params.\n"
           ".if exists(/usr/local/etc/make.conf)\n" +
           includeLine + "\n" + ".endif\n\n\n";
}

// Writes all of `text`; false (errno set) when the system takes less.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

error systemError(const std::string& what, int errnum) { return error() << what << ": " << std::strerror(errnum); }

// The failure of an append to make.conf: the reason, then the catalogue text first.
[[noreturn]] void failTuning(const std::string& what, int errnum) {
    error e = systemError(what, errnum);
    e.qualify(4, 1, 1, 2) << Messages::getMessage("err_mkconf_tune");
    throw e;
}

// make.conf without the blocks an older run appended: each block starts at the marker line
// (exactly, not trimmed) and runs up to the next empty line, which stays. The new content goes
// into a new file of make.conf's mode that then replaces make.conf in one rename, so make.conf
// is complete at every moment.
void removeOldBlocks() {
    const std::string target = BSDPortsConfigurator::makeConf;
    const std::string temp = BSDPortsConfigurator::makeConfNew;
    std::string kept;
    {
        std::ifstream in(target.c_str());
        std::string line;
        bool inBlock = false;
        while (std::getline(in, line)) {
            if (line == blockMarker) {
                inBlock = true;
                continue;
            }
            if (inBlock && !line.empty()) continue;
            inBlock = false;
            kept += line + "\n";
        }
        if (in.bad()) throw error(4, 2, 1, 2) << "Can't read file " << target;
    }
    struct stat st;
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;

    // Whatever stands at the temporary name goes first: the new file is made, never opened.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) throw error(4, 2, 1, 2) << "Can't write file " << temp;
    ScopedFd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    bool written = out.fd >= 0 && ::fchmod(out.fd, mode) == 0 && writeAll(out.fd, kept);
    if (out.fd >= 0 && ::close(out.release()) != 0) written = false;
    if (!written) throw error(4, 2, 1, 2) << "Can't write file " << temp;
    if (::rename(temp.c_str(), target.c_str()) != 0)
        throw systemError("Can't rename " + temp + " to " + target, errno).qualify(4, 2, 1, 2);
}

// The backup of make.conf with make.conf's mode. A backup that is still there holds what the
// run's lines must be taken out to: it is never overwritten.
void backUpMakeConf() {
    const std::string source = BSDPortsConfigurator::makeConf;
    const std::string backup = BSDPortsConfigurator::makeConfBackup;
    try {
        struct stat st;
        if (::lstat(backup.c_str(), &st) == 0) throw error() << "The file " << backup << " exists already";
        fileops::copy_file(source, backup);
        if (::stat(source.c_str(), &st) != 0 || ::chmod(backup.c_str(), st.st_mode & 07777) != 0)
            throw systemError("Can't set the mode of " + backup, errno);
    } catch (error& e) {
        e.qualify(4, 1, 1, 2) << Messages::getMessage("err_backup_mkconf");
        throw;
    }
}

}  // namespace

void BSDPortsConfigurator::restore_make_conf() {
    try {
        Log(3) << "BSDPortsConfigurator::restore_make_conf: entry" << std::endl;
        if (!fileops::exists(makeConfBackup)) return;
        // One rename: make.conf is either the tuned file or the backup, never missing.
        if (::rename(makeConfBackup, makeConf) != 0)
            throw systemError(std::string("Can't rename ") + makeConfBackup + " to " + makeConf, errno);
        Log(1) << "Notice: make.conf was restored from previous vantrell's backup." << std::endl;
    } catch (const error& e) {
        try {
            Log(1) << "Warning: Can't restore make.conf from previous vantrell's backup: " << e.text();
        } catch (...) {
        }
    } catch (...) {
        try {
            Log(1) << "Warning: Can't restore make.conf from previous vantrell's backup." << std::endl;
        } catch (...) {
        }
    }
}

void BSDPortsConfigurator::tuneMakeConf() {
    Log(3) << "prepare make.conf..." << std::endl;
    restore_make_conf();

    if (fileops::exists(makeConf) && fileHasLine(makeConf, trashTrigger)) {
        Log(3) << "trash detected in make.conf, remove\n";
        removeOldBlocks();
    }

    ScopedFd out(::open(makeConf, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (out.fd < 0) failTuning(std::string("Can't open ") + makeConf, errno);
    if (!fileHasLine(makeConf, includeLine) && !writeAll(out.fd, includeBlock()))
        failTuning(std::string("Can't write ") + makeConf, errno);

    backUpMakeConf();

    std::string sites;
    for (const std::string& url : sources->getBuildSourceUrls()) sites += url + "/distfiles/ ";
    std::string lines = "MASTER_SITE_OVERRIDE=" + distfiles + "\n" + "MASTER_SITES=" + sites + "\n";
    const std::string& indexUrl = Options::instance().freebsdPortsIndexUrl;
    if (!indexUrl.empty()) lines += "MASTER_SITE_INDEX=" + indexUrl + "\n";
    lines += "X11BASE=${LOCALBASE}\n";
    // The backup exists by now: a partial append is undone by the next restore.
    if (!writeAll(out.fd, lines)) failTuning(std::string("Can't write ") + makeConf, errno);
    if (::close(out.release()) != 0) failTuning(std::string("Can't write ") + makeConf, errno);

    ::setenv("MASTER_SITES", sites.c_str(), 1);
    ::setenv("MASTER_SITE_OVERRIDE", distfiles.c_str(), 1);
}

void BSDPortsConfigurator::addDistSubdir(std::string& value) {
    const std::string subdir = "${DIST_SUBDIR}";
    std::string joined;
    for (std::string site : SpaceSeparatedValues(value)) {
        if (site.find(subdir) == std::string::npos) {
            fileops::strip_trailing(site, '/');
            site += "/" + subdir + "/";
        }
        if (!joined.empty()) joined += " ";
        joined += site;
    }
    value = joined;
}
