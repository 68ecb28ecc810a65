// The ports indexes: the system index (fetched, or rebuilt when that fails), the product ports
// added to it, the binary index databases, the index file's name, and make variables.
#include <chrono>
#include <ostream>
#include <vector>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/ShellQuote.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../common/reportProgressStep.h"
#include "BSDPortsConfigurator.h"
#include "BSDPortsSteps.h"

namespace {

// Keeps the ports indexes usable by running portsdb, pkgdb and make through the shell, and tells
// callers which index file the tree uses. The system index comes first, the product ports are
// added next, and the binary databases are brought up to date last. Failures of the first two
// reach the caller, while a failure of the last is logged unless the run is being ended. The index
// file lookup asks make through getMakeVar, then probes known names, and keeps its result in one
// string shared by the whole process.
const char* const indexStamp = "update_freebsd_ports_index";
const char* const productCategory = "quellit";

using bsdports::progressStep;

// `e` with the catalogue text of `key` on a new first line, unless the run is being ended.
void qualifyUnlessTerminated(error& e, int eclass, int rep, int sys, int supp, const char* key) {
    if (!isTerminated()) e.qualify(eclass, rep, sys, supp) << Messages::getMessage(key);
}

// Measures on the steady clock, so setting the host's time during a long make cannot distort the
// logged duration.
class Stopwatch {
public:
    Stopwatch() : start(std::chrono::steady_clock::now()) {}
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::chrono::steady_clock::time_point start;
};

// The last index path found in this process.
std::string& indexPath() {
    // One string for the process: getIndexFileName hands out a reference to it, so a later lookup
    // also changes what earlier callers hold.
    static std::string path;
    return path;
}

}  // namespace

void BSDPortsConfigurator::updateSystemPortsIndex() {
    if (system_ports_current) return;
    if (!lastDoneExpired(indexStamp, 3600)) {
        Log(1) << "skip update freeBSD system ports index - it was done less than 60 min ago\n";
        return;
    }
    progressStep("downloading_ports_index");
    int status = 0;
    try {
        // With false as the last argument a non-zero exit comes back as a status and leads to the
        // local rebuild; an exception ends the update without one.
        status = executeCommand("portsdb -F", true, false);
    } catch (const error&) {
        if (!isTerminated()) Log(0) << Messages::getMessage("err_downl_ports_index") << std::endl;
        throw;
    }
    if (status != 0) {
        Log(0) << Messages::getMessage("err_downl_ports_index") << std::endl;
        Log(0) << Messages::getMessage("no_ports_index") << std::endl;
        Log(0) << Messages::getMessage("gen_ports_index") << std::endl;
        try {
            executeCommand(("cd " + shellQuote(portsdir) + " && make index").c_str(), false, true);
        } catch (error& e) {
            qualifyUnlessTerminated(e, 4, 1, 1, 2, "err_make_idx");
            throw;
        }
    }
    // Reached after a good fetch or a good rebuild. A throw above skips it, so the next call tries
    // again instead of waiting out the hour.
    touchLastDone(indexStamp);
}

void BSDPortsConfigurator::updateIndexes() {
    // Must come first: a throw here skips the binary databases, which would otherwise be updated
    // without the product ports.
    indexProductPorts();
    updateBinaryIndexes();
}

void BSDPortsConfigurator::indexProductPorts() {
    progressStep("indexing_prod_ports");
    const Stopwatch watch;
    try {
        executeCommand(("cd " + shellQuote(portsdir + "/" + productCategory) + " && make index").c_str(), false, true);
    } catch (error& e) {
        qualifyUnlessTerminated(e, 4, 1, 1, 3, "err_port_idx");
        throw;
    }
    Log(0) << Messages::getMessage("process_done") << std::endl;
    Log(3) << "(It takes " << watch.seconds() << " sec.)\n";
}

void BSDPortsConfigurator::updateBinaryIndexes() {
    const Stopwatch watch;
    try {
        progressStep("updating_ports_binindex");
        // A non-zero exit is logged and pkgdb still runs, but an exception here skips pkgdb as
        // well.
        if (executeCommand("portsdb -u", false, false) != 0)
            Log(0) << Messages::getMessage("err_update_ports_binindex") << std::endl;
        Log(0) << Messages::getMessage("updating_pkg_dbase") << std::endl;
        if (executeCommand("pkgdb --update", false, false) != 0)
            Log(0) << Messages::getMessage("err_update_pkg_dbase") << std::endl;
    } catch (const error&) {
        // Ending the run is no failure to shrug off.
        if (isTerminated()) throw;
        Log(0) << Messages::getMessage("err_update_binindex") << std::endl;
    }
    Log(3) << "(It takes " << watch.seconds() << " sec.)\n";
}

const std::string& BSDPortsConfigurator::getIndexFileName() {
    std::string name = getMakeVar(portsdir, "INDEXFILE");
    // If make answers INDEX-7 and the tree has no such file, the name is cleared and the search
    // below decides.
    if (!name.empty() && !fileops::exists(portsdir + "/" + name)) {
        Log(1) << "Warning: index filename from make is " << name << " but it does not exist in " << portsdir
               << std::endl;
        name.clear();
    }
    if (name.empty()) {
        Log(1) << "Notice: try to find index file in portsdir" << std::endl;
        // The first hit wins: with both INDEX-6 and INDEX present, INDEX-6 is taken.
        for (const char* candidate : {"INDEX-7", "INDEX-6", "INDEX-5", "INDEX"}) {
            if (fileops::exists(portsdir + "/" + candidate)) {
                name = candidate;
                break;
            }
        }
    }
    // When nothing is found the earlier path stays and is returned again; the result is empty only
    // if no lookup has succeeded yet.
    if (!name.empty()) indexPath() = portsdir + "/" + name;
    return indexPath();
}

std::string BSDPortsConfigurator::getMakeVar(const std::string& dir, const std::string& var) {
    try {
        // An empty or missing directory becomes "/", so that the cd before make still succeeds.
        const std::string where = !dir.empty() && fileops::exists(dir) ? dir : "/";
        const std::vector<std::string> lines =
            getCommandOutput("cd " + shellQuote(where) + " && make -V " + shellQuote(var) + " .MAIN", "");
        const std::string value = lines.empty() ? std::string() : lines.front();
        Log(2) << "getMakeVar: " + var + "='" + value + "'\n";
        return value;
    } catch (const error& e) {
        // Other failures become an empty string, which callers cannot tell from an unset variable.
        if (isTerminated()) throw;
        Log(2) << "getMakeVar: ERROR: " << e.text();
        return std::string();
    }
}
