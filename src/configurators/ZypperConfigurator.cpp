#include "ZypperConfigurator.h"

#include <dirent.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Regexp.h"
#include "../common/ShellQuote.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../components/SourceManager.h"
#include "../components/SourceTarnix.h"
#include "../packages/Package.h"
#include "../packages/RPMPackage.h"
#include "../packages/Repository.h"
#include "../packages/Version.h"
#include "../packages/internString.h"
#include "ScopedDir.h"

namespace {

const char* const minimalZypperVersion = "0.11.6";

// Where zypper keeps a file per repository.
const char* const reposDir = "/etc/zypp/repos.d";

// The names in the repositories directory that zypper gives the file of `id`: "<id>.repo",
// or "<id>.repo_<n>" when that one is taken.
std::set<std::string> filesNamedFor(const std::string& id) {
    std::set<std::string> names;
    ScopedDir scan(::opendir(reposDir), reposDir);
    if (!scan.get()) return names;
    const std::string prefix = id + ".repo";
    while (const dirent* entry = ::readdir(scan.get())) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) names.insert(name);
    }
    return names;
}

// Whether zypper lists the repository `id` with an address. zypper writes the address its own
// way (a local path as "dir:" with links resolved, '%' encoded), so only its presence is
// asked; a file cut short gives "n/a".
bool knownWithAddress(const std::string& id) {
    std::vector<std::string> lines;
    try {
        lines = getCommandOutput("env LANG=C LC_ALL=C zypper --non-interactive lr", shellQuote(id) + " 2>/dev/null");
    } catch (const error& e) {
        rethrowIfStopped();
        Log(2) << "Error: " << e.text();
        return false;
    }
    Regexp address("^URI *: (.+)$", true);
    for (const std::string& line : lines)
        if (address.matchSub(line) && address.getMatch(1) != "n/a") return true;
    return false;
}

// ": <reason>" when the repositories directory has no room left, else nothing.
std::string lackOfSpace() {
    struct statvfs fs;
    if (::statvfs(reposDir, &fs) == 0 && (fs.f_bavail == 0 || fs.f_favail == 0))
        return std::string(": ") + std::strerror(ENOSPC);
    return std::string();
}

}  // namespace

ZypperConfigurator::Repo::Repo(const std::string& id) : id(id), settled(false) {
    Log(2) << "Info: the zypper repository " << id << " is listed for removal before it is added.\n";
}

void ZypperConfigurator::Repo::add(const std::string& url) {
    Log(3) << "DEBUG: try to add " << id << " to zypper repos.\n";
    const std::string add = "zypper addrepo -t rpm-md " + shellQuote(url) + " " + shellQuote(id);
    const std::set<std::string> before = filesNamedFor(id);
    int status;
    try {
        status = executeCommand(add.c_str(), false, false);
        if (status != 0) {
            // Most likely a repository of this id left by an earlier run.
            Log(2) << "Info: zypper return non-zero code: try to remove this ID and add it again.\n";
            executeCommand(("zypper removerepo " + shellQuote(id)).c_str(), false, true);
            status = executeCommand(add.c_str(), false, false);
        }
    } catch (error& e) {
        if (!isTerminated()) e.qualify(4, 1, 1, 2) << Messages::getMessage("err_addrepo_zypper");
        throw;
    }
    if (status != 0) {
        Log(3) << "DEBUG: Unable to add " << id << " to zypper: exit code is " << status << ".\n";
        throw error(4, 1, 1, 2) << Messages::getMessage("err_addrepo_zypper");
    }
    if (knownWithAddress(id)) return;
    error e = error(4, 1, 1, 2) << "zypper did not store the repository '" << id << "' in " << reposDir
                                << lackOfSpace();
    // The file it wrote is of no use, and a further run would only add another one beside it.
    for (const std::string& name : filesNamedFor(id)) {
        if (before.count(name)) continue;
        try {
            fileops::remove(std::string(reposDir) + "/" + name);
        } catch (const error& failed) {
            Log(0) << failed.text();
        }
    }
    e.qualify(4, 1, 1, 2) << Messages::getMessage("err_addrepo_zypper");
    throw e;
}

ZypperConfigurator::Repo::~Repo() {
    if (settled) return;
    // The repository's last chance to leave the host: the stop that cut its removal short
    // must not keep it from the one that follows.
    const TerminationDeferral deferred;
    try {
        remove();
    } catch (const error& e) {
        Log(0) << e.text();
    } catch (const std::exception& e) {
        Log(0) << "Error: " << e.what() << "\n";
    }
}

void ZypperConfigurator::Repo::remove() {
    if (settled) return;
    int status;
    try {
        status = executeCommand(("zypper removerepo " + shellQuote(id)).c_str(), false, false);
    } catch (const error&) {
        // zypper's own answer would not change on a second try; only a removal that a stop
        // cut short (or kept from starting) is left to the destructor.
        if (!isTerminated()) settled = true;
        throw;
    }
    settled = true;
    // A product repository that stays registered is the user's to remove: say so.
    if (status != 0)
        Log(0) << "Warning: Unable to remove the repository '" << id << "' from zypper (exit code " << status
               << "), it stays registered.\n";
}

ZypperConfigurator::ZypperConfigurator(const std::string& sourceLocation, SourceManager* sources, Repository* repository)
    : sourceLocation(sourceLocation), sourceManager(sources), repository(repository), restored(false) {}

ZypperConfigurator::~ZypperConfigurator() {
    if (!restored) restoreQuietly();
}

void ZypperConfigurator::checkUsable() {
    if (!fileops::exists("/usr/bin/zypper")) throw error(4, 1, 1, 2) << Messages::getMessage("err_zypper_not_found");
    if (Package* installed = repository->getInstalledPackage(internString("zypper"))) {
        const Version& version = *installed->getVersion();
        if (version < Version(minimalZypperVersion)) {
            Log(2) << "Info: zypper version is " << version << "\n";
            throw error(4, 1, 1, 2) << Messages::getMessage("err_zypper_version_unsupported");
        }
    }
    Log(2) << "Notice: seems zypper is ready to use\n";
}

void ZypperConfigurator::reconfigureSources() { doConfigure(); }

void ZypperConfigurator::restore() {
    restored = true;
    Log(0) << Messages::getMessage("process_restore_zypper_sources") << "\n";
    // Each one leaves the list before it is removed; one whose removal a stop cut short is
    // tried once more by its guard's destructor as it goes.
    while (!repos.empty()) {
        const std::shared_ptr<Repo> first = repos.front();
        repos.erase(repos.begin());
        first->remove();
    }
}

std::vector<std::string> ZypperConfigurator::repoIds() const {
    std::vector<std::string> ids;
    for (const std::shared_ptr<Repo>& repo : repos) ids.push_back(repo->id);
    return ids;
}

void ZypperConfigurator::doConfigure() {
    Log(0) << Messages::getMessage("process_configure_zypper_sources") << "\n";
    restored = false;
    std::set<std::string> seen;
    for (const std::shared_ptr<Source>& source : sourceManager->sources) {
        const SourceTarnix* product = dynamic_cast<const SourceTarnix*>(source.get());
        if (!product || product->kind == 'u') continue;
        const std::string id = product->releaseId + "-" + sourceKindName(product->kind);
        if (!seen.insert(id).second)
            throw error(1, 1, 1, 3)
                << "Unable to configure sources to zypper: Used Release and Addons have not uniq IDs.";
        const bool known = std::any_of(repos.begin(), repos.end(),
                                       [&](const std::shared_ptr<Repo>& repo) { return repo->id == id; });
        if (known) continue;
        // On the list first: a stop during the command still leaves the id to the restore.
        repos.push_back(std::make_shared<Repo>(id));
        repos.back()->add(product->location());
    }
    for (auto it = repos.begin(); it != repos.end();) {
        if (seen.count((*it)->id)) {
            ++it;
            continue;
        }
        const std::shared_ptr<Repo> dropped = *it;
        it = repos.erase(it);
        dropped->remove();
    }
}

Package* ZypperConfigurator::doGetPackage(const std::string& name) {
    std::vector<std::string> lines;
    try {
        lines = getCommandOutput("env LANG=C LC_ALL=C zypper --non-interactive --gpg-auto-import-keys --no-gpg-checks info",
                                 shellQuote(name) + " 2>/dev/null");
    } catch (const error& e) {
        rethrowIfStopped();
        Log(2) << "Error: " << e.text();
        return nullptr;
    }
    Regexp field("^([[:alpha:]]+) *: (.+)$", true);
    std::string version;
    for (const std::string& line : lines) {
        Log(3) << "Zypper output: " << line << "\n";
        // zypper's version text holds the epoch and the release too.
        if (field.matchSub(line) && field.getMatch(1) == "Version") version = field.getMatch(2);
    }
    if (version.empty()) {
        Log(2) << "Package " << name << " is not found in zypper repos\n";
        return nullptr;
    }
    RPMPackage* pkg = new RPMPackage(name, version);
    pkg->setFileName("package_from_zypper_info");
    pkg->setType('u');
    return pkg;
}
