#include "BSDPortsConfigurator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <ostream>

#include "../common/Log.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../main/mainRoutines.h"

namespace {

std::string stampPath(const std::string& name) { return "/tmp/vantrell_last_" + name; }

// A stamp counts only as a regular file of the effective user: anyone may create names in
// /tmp, and a planted stamp must not make root skip its work.
bool trustedStamp(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

}  // namespace

BSDPortsConfigurator::BSDPortsConfigurator(Repository* repository, ComponentManager* components,
                                           const PortsSettings& settings, SourceManager* sources,
                                           const FileFetcher& fetcher)
    : repository(repository),
      ports_tarball(settings.ports_tarball),
      distfiles(settings.distfiles),
      cvsup_host(settings.cvsup_host),
      portsdir(settings.portsdir),
      ports_common_reinstalled(false),
      system_ports_current(false),
      components(components),
      sources(sources),
      fetcher(fetcher) {}

BSDPortsConfigurator::~BSDPortsConfigurator() = default;

void BSDPortsConfigurator::reconfigureSources() { throwNotImplemented(); }

Package* BSDPortsConfigurator::doGetPackage(const std::string&) { throwNotImplemented(); }

void BSDPortsConfigurator::doConfigure() { throwNotImplemented(); }

void BSDPortsConfigurator::overrideConfiguration(const PortsSettings& settings) {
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
    if (::lstat(stampPath(name).c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        throw error();
    }
    if (!trustedStamp(st)) return true;
    return std::difftime(std::time(nullptr), st.st_mtime) > seconds;
}

void BSDPortsConfigurator::touchLastDone(const std::string& name) {
    const std::string path = stampPath(name);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && trustedStamp(st)) {
        if (::utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW) == 0) return;
        if (errno != ENOENT) throw error();
    }
    try {
        fileops::create_private_file(path);
    } catch (const error& e) {
        Log(2) << e.text();
        throw error();
    }
}
