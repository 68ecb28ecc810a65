#include "ZypperConfigurator.h"

#include <algorithm>
#include <set>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Regexp.h"
#include "../common/ShellQuote.h"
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

namespace {

const char* const minimalZypperVersion = "0.11.6";

}  // namespace

ZypperConfigurator::Repo::Repo(const std::string& id, const std::string& url) : id(id), removed(false) {
    Log(3) << "DEBUG: try to add " << id << " to zypper repos.\n";
    const std::string add = "zypper addrepo -t rpm-md " + shellQuote(url) + " " + shellQuote(id);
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
        e.qualify(4, 1, 1, 2) << Messages::getMessage("err_addrepo_zypper");
        throw;
    }
    if (status != 0) {
        Log(3) << "DEBUG: Unable to add " << id << " to zypper: exit code is " << status << ".\n";
        throw error(4, 1, 1, 2) << Messages::getMessage("err_addrepo_zypper");
    }
}

ZypperConfigurator::Repo::~Repo() {
    if (removed) return;
    try {
        remove();
    } catch (const error& e) {
        Log(0) << e.text();
    } catch (const std::exception& e) {
        Log(0) << "Error: " << e.what() << "\n";
    }
}

void ZypperConfigurator::Repo::remove() {
    if (removed) return;
    removed = true;
    const int status = executeCommand(("zypper removerepo " + shellQuote(id)).c_str(), false, false);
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
    // Each one leaves the list before it is removed: a removal that raises is not tried again.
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
        if (!known) repos.push_back(std::make_shared<Repo>(id, product->location()));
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
