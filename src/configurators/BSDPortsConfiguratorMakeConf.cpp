// /etc/make.conf: the include of the product's make settings, the run's download sites and the
// backup that takes them out again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/SpaceSeparatedValues.h"
#include "../common/WrittenFile.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../components/SourceManager.h"
#include "../settings/Options.h"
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

error systemError(const std::string& what, int errnum) { return error() << what << ": " << std::strerror(errnum); }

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

    try {
        // Whatever stands at the temporary name goes first: the new file is made, never opened.
        if (::unlink(temp.c_str()) != 0 && errno != ENOENT) throw systemError("Can't remove " + temp, errno);
        WrittenFile out(temp, O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        out.write(kept);
        out.close();
        if (::chmod(temp.c_str(), mode) != 0) throw systemError("Can't set the mode of " + temp, errno);
    } catch (const error& e) {
        // The reason stays below; the codes are those of a rewrite that may succeed again.
        error failed(4, 2, 1, 2);
        failed.lines = e.lines;
        failed.qualify(4, 2, 1, 2) << "Can't write file " << temp;
        throw failed;
    }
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

    // Every failure of the append is the catalogue's make.conf failure, the reason below it.
    const auto tuning = [](const std::function<void()>& step) {
        try {
            step();
        } catch (error& e) {
            e.qualify(4, 1, 1, 2) << Messages::getMessage("err_mkconf_tune");
            throw;
        }
    };
    std::string sites;
    for (const std::string& url : sources->getBuildSourceUrls()) sites += url + "/distfiles/ ";
    const std::string& indexUrl = Options::instance().freebsdPortsIndexUrl;
    // Each value ends up on a line of make.conf: refused before the file is touched.
    tuning([&] {
        refuseControlCharacters(distfiles, "MASTER_SITE_OVERRIDE");
        refuseControlCharacters(sites, "the update source");
        refuseControlCharacters(indexUrl, "FREEBSD_PORTS_INDEX_URL");
    });

    if (fileops::exists(makeConf) && fileHasLine(makeConf, trashTrigger)) {
        Log(3) << "trash detected in make.conf, remove\n";
        removeOldBlocks();
    }

    std::unique_ptr<WrittenFile> out;
    tuning([&] {
        out.reset(new WrittenFile(makeConf, O_APPEND | O_CREAT, 0644));
        if (!fileHasLine(makeConf, includeLine)) out->write(includeBlock());
    });

    backUpMakeConf();

    std::string lines = "MASTER_SITE_OVERRIDE=" + distfiles + "\n" + "MASTER_SITES=" + sites + "\n";
    if (!indexUrl.empty()) lines += "MASTER_SITE_INDEX=" + indexUrl + "\n";
    lines += "X11BASE=${LOCALBASE}\n";
    // The backup exists by now: a partial append is undone by the next restore.
    tuning([&] {
        out->write(lines);
        out->close();
    });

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
