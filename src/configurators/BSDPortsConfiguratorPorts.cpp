// Single ports and packages of the host: removing packages, installing a supporting port
// (the product's binary package first, then from source), make targets in a port, cleaning the
// product's ports, the product's common ports package and the ports' perl.
#include <boost/format.hpp>
#include <exception>
#include <ostream>
#include <vector>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/ShellQuote.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../components/SourceManager.h"
#include "../packages/PkgPackage.h"
#include "../packages/Repository.h"
#include "../packages/Version.h"
#include "../packages/internString.h"
#include "BSDPortsConfigurator.h"
#include "BSDPortsSteps.h"

namespace {

// Installs, removes and builds single ports and packages with shell commands, most of them run in
// a directory under portsdir. Installing a port reads its variables, compares versions with the
// installed package, tries a binary package and ends with a source build if that path throws.
// Steps that change a package call noteChange before the command, so the change is noted even when
// the command breaks off halfway. Removal, cleaning and the perl switch log command failures and
// go on, whereas a failed source build or reinstallation reaches the caller.
const char* const portsProductCategory = "quellit";
const char* const portsCommonPort = "quellit/ports-common";
const char* const usePerl = "/usr/local/bin/use.perl";

// Throws when the command fails, so a caller that goes on to the next line knows it succeeded.
void run(const std::string& command, bool echo) { executeCommand(command.c_str(), echo, true); }
// Hands back the exit status instead of throwing for it. Exceptions can still come out, which is
// why callers keep a catch around it.
int runLenient(const std::string& command) { return executeCommand(command.c_str(), false, false); }

std::string nameVersion(const Package& package) {
    return std::string(package.getName()) + "-" + package.getVersion()->getVersionString();
}

}  // namespace

void BSDPortsConfigurator::removePackages(const std::vector<std::string>& names) {
    if (names.empty()) return;
    bsdports::progressStep("freebsd_configurator_remove_packages");
    for (const std::string& name : names) {
        Log(1) << "Remove package " + name + " if it installed...";
        try {
            bsdports::noteChange(name);
            // The status is ignored, since pkg_delete also fails for a package that is not there.
            // Each name has its own try, so one failure does not stop the rest.
            runLenient("pkg_delete " + shellQuote(name));
        } catch (const error&) {
            bsdports::passOnTermination();
            Log(1) << "\nWarning: There is error(s) during remove package " + name;
        }
        Log(0) << Messages::getMessage("process_done") << std::endl;
    }
}

void BSDPortsConfigurator::installPort(const std::string& port) {
    Log(0) << "Installing  port '" + port + "'..." << std::endl;
    // What either way installs: the port's package, where its variables name it.
    std::string installs = port;
    // Everything in this block is optional: an exception from reading the port, finding a site or
    // pkg_add leads to the source build below.
    try {
        // The name and version are placeholders; the real ones are read from the port by readInfo.
        PkgPackage package("nameless", "0");
        package.setPortDir(portsdir);
        package.setFileName(port);
        package.readInfo();
        const std::string& pkgName = package.getPkgName();
        // From here the source build notes the package name. If readInfo throws first, it notes
        // the port's path instead.
        installs = pkgName;
        // "p5-Foo-Bar-1.0" is the package p5: the name ends at the first '-'.
        Package* installed = repository->getInstalledPackage(internString(pkgName.substr(0, pkgName.find('-')).c_str()));
        if (installed) {
            Log(2) << "Seems package is already installed: " + nameVersion(*installed) + " from port " + port + "\n";
            // Only "older than" is tested, so equal and newer versions both skip: installed 1.2
            // against port 1.2 returns here, installed 1.1 goes on to the upgrade.
            if (!(*installed->getVersion() < *package.getVersion())) {
                Log(2) << "Package " + nameVersion(*installed) + " is already installed, skip installation of port " +
                              port + "\n";
                return;
            }
        }
        const std::vector<std::string> sites = sources->getUpdatesSourceUrls();
        // Only the first update source is tried. Its trailing slashes go, so a site ending in
        // "/pub//" yields "/pub/packages/All/".
        std::string site = sites.front();
        while (!site.empty() && site[site.size() - 1] == '/') site.erase(site.size() - 1);
        // pkg_add -r fetches from PACKAGESITE, so the variable has to be set before the command
        // starts.
        setEnv("PACKAGESITE", site + "/packages/All/");
        bsdports::noteChange(pkgName);
        run("pkg_add -r " + shellQuote(pkgName), false);
        sources->refreshSysPkgSource();
        return;
    } catch (...) {
        // A stop request must not start a long build from source.
        bsdports::passOnTermination();
        Log(2) << "install binary package failed, installing from sources\n";
    }

    try {
        bsdports::noteChange(installs);
        // The && keeps make from running in the wrong directory when the cd fails.
        run("cd " + shellQuote(portsdir + "/" + port) + " && make all install clean", true);
    } catch (error& e) {
        e.qualify(0, 0, 0, 0) << "Can't install  port '" + port + "'";
        throw;
    }
    sources->refreshSysPkgSource();
    Log(0) << Messages::getMessage("process_done") << std::endl;
}

void BSDPortsConfigurator::makePortTarget(const std::string& port, const std::string& target) {
    Log(2) << "Execute target '" + target + "' in " + port + " port\n";
    const std::string dir = portsdir + "/" + port;
    if (!fileops::exists(dir)) {
        Log(2) << "Warning: not executed, directory not exist\n";
        return;
    }
    try {
        // A non-zero exit of make is only a warning; the caller sees an error only when
        // executeCommand itself throws.
        if (runLenient("cd " + shellQuote(dir) + " && make " + shellQuote(target)) != 0)
            Log(1) << "Warning: ignore non-success result of 'make " + target + "' target\n";
    } catch (error& e) {
        e.qualify(0, 0, 0, 0) << Messages::placeValue("install_error", dir);
        throw;
    }
}

// Nothing thrown by the command leaves this method: both handlers log the text and return, so
// leftover work files do not fail the caller.
void BSDPortsConfigurator::cleanProductPorts() {
    Log(0) << Messages::getMessage("process_clean_space");
    try {
        run("cd " + shellQuote(portsdir + "/" + portsProductCategory) + " && make clean", false);
        Log(0) << Messages::getMessage("process_done") << std::endl;
    } catch (const error& e) {
        Log(0) << "\nError: " + e.text();
    } catch (const std::exception& e) {
        Log(0) << "\nError: " + std::string(e.what()) + "\n";
    }
}

void BSDPortsConfigurator::reinstallPortsCommon() {
    const std::string dir = portsdir + "/" + portsCommonPort;
    if (!fileops::exists(dir)) {
        Log(1) << "Warning: port " << portsCommonPort << " not found" << std::endl;
        return;
    }
    Log(0) << "Re-installing port '" << portsCommonPort << "'...";
    bsdports::noteChange("ports-common");
    // The single quotes keep the shell from expanding the '*', so pkg_delete gets the pattern and
    // matches any installed version. If it fails, the port's own deinstall is tried, and that
    // status is ignored because the installation below decides the outcome.
    if (runLenient("pkg_delete 'ports-common-*'") != 0) runLenient("cd " + shellQuote(dir) + " && make deinstall");
    try {
        // The clean comes first so that the installation is built afresh and not from an old work
        // directory.
        run("cd " + shellQuote(dir) + " && make clean install", false);
    } catch (error& e) {
        e.qualify(0, 0, 0, 0) << boost::format(Messages::getMessage("err_inst_shpkg")) % "ports-common";
        throw;
    }
    // Set only after a successful installation; a throw above leaves the flag as it was.
    ports_common_reinstalled = true;
    Log(0) << Messages::getMessage("process_done") << std::endl;
}

void BSDPortsConfigurator::usePortPerl() {
    // A host without this script needs no switch, so its absence is not logged.
    if (!fileops::is_file(usePerl)) return;
    try {
        // Makes the perl from ports the system's default. A non-zero exit passes silently, and
        // only an exception produces the warning below.
        runLenient(std::string(usePerl) + " port");
    } catch (const error&) {
        bsdports::passOnTermination();
        Log(2) << "Warning: failed to execute " << usePerl << std::endl;
    }
}
