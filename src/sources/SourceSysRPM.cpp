#include "SourceSysRPM.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/ShellQuote.h"
#include "../common/SystemCmd.h"
#include "../common/TerminationState.h"
#include "../common/WrittenFile.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../common/reportProgressStep.h"
#include "../packages/Repository.h"

namespace {

// Both queries write records of the package cache text format; "\\n" reaches rpm as the two
// characters that it turns into a line feed.
const char* const briefQuery =
    "rpm -qa --queryformat 'F:system_installed_brief_%{NAME}-%{VERSION}-%{RELEASE}.rpm\\nN:%{NAME}\\n"
    "E:%{EPOCH}\\nV:%{VERSION}\\nL:%{RELEASE}\\nA:%{ARCH}\\nf:%{INSTALLTIME}\\nB:%{BUILDTIME}\\nX:\\n' ";

const char* const cacheFile = "/tmp/vantrell_system_packages.cache";

// Files come as a provide followed by their mode and digest (or link target).
const char* const fullQuery =
    "rpm -qa --queryformat 'F:system_installed_%{NAME}-%{VERSION}-%{RELEASE}.%{ARCH}.rpm\\nN:%{NAME}\\n"
    "E:%{EPOCH}\\nV:%{VERSION}\\nL:%{RELEASE}\\nA:%{ARCH}\\nf:%{INSTALLTIME}\\nB:%{BUILDTIME}\\n"
    "[R:%{REQUIRENAME} %{REQUIREFLAGS:depflags} %{REQUIREVERSION}\\n]"
    "[P:%{PROVIDENAME} %{PROVIDEFLAGS:depflags} %{PROVIDEVERSION}\\n]"
    "[P:%{FILENAMES}\\nm:%{FILEMODES}\\n5:%{FILEMD5S}%{FILELINKTOS}\\n]"
    "[C:%{CONFLICTNAME} %{CONFLICTFLAGS:depflags} %{CONFLICTVERSION}\\n]"
    "[O:%{OBSOLETENAME} %{OBSOLETEFLAGS:depflags} %{OBSOLETEVERSION}\\n]X:\\n'  > "
    "/tmp/vantrell_system_packages.cache";

const char* const rpmVersionQuery = "rpm -q --queryformat '%{VERSION}\\n' ";

// rpm does not check its writes: when the file system under the redirection fills up, the
// inventory stops short and rpm still exits 0. An inventory that does not end with a whole
// record (or is empty) while nothing is left free there was cut by the full disk.
bool cutByFullDisk(FILE* file) {
    const int fd = ::fileno(file);
    struct stat st;
    struct statvfs fs;
    if (::fstat(fd, &st) != 0 || ::fstatvfs(fd, &fs) != 0 || fs.f_bavail != 0) return false;
    if (st.st_size < 3) return true;
    char tail[3];
    if (::pread(fd, tail, sizeof tail, st.st_size - 3) != 3) return false;
    return std::memcmp(tail, "X:\n", 3) != 0;
}

}  // namespace

SourceSysRPM::SourceSysRPM(Repository* repository) : Source(repository) {}

SourceSysRPM::~SourceSysRPM() = default;

void SourceSysRPM::downloadPackage(Package*) {}

void SourceSysRPM::doGetBrief() {
    reportProgressStep("check_system_packages", Messages::getMessage("check_system_packages"));
    try {
        // Ending the query tests rpm's exit status, unless a reader error is already leaving.
        SystemCmd query(briefQuery, SystemCmd::read_mode, true);
        repository->addFromCache(query.fp, 's', Repository::DUPS_KEEP_ALL, this);
    } catch (error& e) {
        e.qualify(4, 1, 1, 2) << Messages::getMessage("err_rpm_info_brief");
        throw;
    }
}

void SourceSysRPM::doGetFull() {
    reportProgressStep("read_system_packages", Messages::getMessage("read_system_packages"));
    // The inventory of the host is nobody else's business, and the fixed name in /tmp must not
    // lead the shell's redirection anywhere else: the file is made ours and private first, so
    // the redirection only truncates it (the sticky /tmp keeps others from replacing it).
    fileops::FileIdentity made;
    try {
        made = fileops::create_private_file(cacheFile);
        executeCommand(fullQuery, false, true);
    } catch (error& e) {
        e.qualify(4, 1, 1, 2) << Messages::getMessage("err_rpm_info_full");
        throw;
    }

    Log(1) << "read cache file" << std::endl;
    FILE* file = fileops::open_private_file(cacheFile, made);
    if (!file) throw error(4, 1, 1, 2) << Messages::getMessage("err_rpm_info_full_read");
    try {
        if (cutByFullDisk(file)) {
            error e(4, 1, 1, 2);
            e << WrittenFile::message("err_filewrite2", cacheFile, ENOSPC);
            e.qualify(4, 1, 1, 2) << Messages::getMessage("err_rpm_info_full");
            throw e;
        }
        repository->addFromCache(file, 's', Repository::DUPS_REPLACE_SAME_SOURCE, this);
    } catch (...) {
        std::fclose(file);
        throw;
    }
    if (std::fclose(file) != 0) throw error(4, 1, 1, 2) << Messages::getMessage("err_rpm_info_full_read_done");
}

bool SourceSysRPM::systemVersionOf(const std::string& name, std::string& version) {
    version = getPkgVersionFromSystemDirectly(name);
    return true;
}

std::string SourceSysRPM::getPkgVersionFromSystemDirectly(const std::string& name) {
    std::vector<std::string> lines;
    try {
        lines = getCommandOutput(rpmVersionQuery + shellQuote(name), "");
    } catch (const error&) {
        // rpm exits non-zero for a package it does not know; one that a stop ended says
        // nothing about the package.
        rethrowIfStopped();
        lines.clear();
    }
    // Several lines: installed in several versions, none of which is "the" version.
    if (lines.size() == 1) {
        Log(3) << "DEBUG: SourceSysRPM::getPkgVersionFromSystemDirectly " << name << " version " << lines[0]
               << " installed in system\n";
        return lines[0];
    }
    Log(3) << "DEBUG: SourceSysRPM::getPkgVersionFromSystemDirectly " << name << " not installed in system\n";
    return "";
}
