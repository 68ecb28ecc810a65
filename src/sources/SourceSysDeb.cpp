#include "SourceSysDeb.h"

#include <ostream>
#include <vector>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/TerminationState.h"
#include "../common/ShellQuote.h"
#include "../common/SystemCmd.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/reportProgressStep.h"
#include "../packages/Package.h"
#include "../packages/Repository.h"

namespace {

// dpkg-query writes six lines per package; awk keeps the packages installed in full: selected
// to stay installed, not marked to be reinstalled, and configured, or configured but for
// the triggers dpkg's own trigger processing runs. One unpacked, half configured or half
// installed is not installed: its release is offered for installation. grep drops the status
// lines, and what is left is one record of the package cache text format per package. The
// ".deb" file name makes the reader create Debian packages.
const char* const listingCommand =
    "dpkg-query --show '--showformat=s:${Status}\\nF:${Package}_installed.deb\\nN:${Package}\\nV:${Version}\\n"
    "A:${Architecture}\\nX:\\n'| awk '/^s:install ok (installed|triggers-awaited|triggers-pending)$/,/^X:/ "
    "{ print $0}'| grep -v '^s:' ";

const char* const versionQuery = "dpkg-query --show '--showformat=${Status}\\n${Version}\\n' ";

}  // namespace

SourceSysDeb::SourceSysDeb(Repository* repository) : Source(repository) {}

SourceSysDeb::~SourceSysDeb() = default;

void SourceSysDeb::downloadPackage(Package*) {}

void SourceSysDeb::doGetBrief() {
    reportProgressStep("check_system_packages", Messages::getMessage("check_system_packages"));
    Log(1) << "DebRepository: readSystemPackagesBrief: execute " << listingCommand << std::endl;
    try {
        SystemCmd listing(listingCommand, SystemCmd::read_mode, true);
        repository->addFromCache(listing.fp, 's', Repository::DUPS_KEEP_ALL, this);
        // The status is grep's: also non-zero when no package passed the filter. Raised while
        // the command still lives, so ending it only logs the failure.
        if (listing.wait() != 0) throw error(4, 2, 2, 2) << "dpkg-query command failed";
        bool left = false;
        for (Package* p : repository->pkgList)
            if (p->getSource() == this && leftOut.count(p->getName())) {
                Log(1) << "DebRepository: " << p->getName() << " was configured for the first time by this run's "
                       << "completion; it counts as not installed until a run sets it up" << std::endl;
                p->setType('z');
                left = true;
            }
        if (left) {
            repository->removeMarkedPackages();
            repository->invalidateCaches();
        }
    } catch (error& e) {
        // A new line only: the codes stay as the failure set them.
        e.qualify(0, 0, 0, 0) << Messages::getMessage("err_deb_info_brief");
        throw;
    }
}

void SourceSysDeb::doGetFull() {}

bool SourceSysDeb::systemVersionOf(const std::string& name, std::string& version) {
    version = getPkgVersionFromSystemDirectly(name);
    return true;
}

std::string SourceSysDeb::getPkgVersionFromSystemDirectly(const std::string& name) {
    std::vector<std::string> lines;
    try {
        lines = getCommandOutput(versionQuery + shellQuote(name) + " 2>/dev/null", "");
    } catch (const error&) {
        // dpkg-query exits non-zero for a package it does not know; one that a stop ended
        // says nothing about the package.
        rethrowIfStopped();
        lines.clear();
    }
    // Held, unpacked or removed packages do not count as installed, nor one left out.
    if (lines.size() == 2 && lines[0] == "install ok installed" && !leftOut.count(name)) {
        const std::string version = lines[1].substr(0, lines[1].find('-'));
        Log(3) << "DEBUG: SourceSysDeb::getPkgVersionFromSystemDirectly " << name << " version " << version
               << " installed in system\n";
        return version;
    }
    Log(3) << "DEBUG: SourceSysDeb::getPkgVersionFromSystemDirectly " << name << " not installed in system\n";
    return "";
}
