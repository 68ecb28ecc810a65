/*
 * Keeps the package pool and the source list, and answers look-ups by name. Packages enter through
 * pool, which marks the indexes stale; the name index is refilled from pkgList by the next
 * look-up, so adding many packages in a row costs one rebuild. Sources are read in registration
 * order. Packages taken out of the pool are parked in removedPackages, and freePackages deletes
 * them together with the rest at the end.
 */
#include "Repository.h"

#include <algorithm>
#include <ostream>

#include "../common/Log.h"
#include "Source.h"

namespace {

// Room the two hash indexes start with; their tables round up to the prime ladder.
const uint32_t namesRoom = 100;
const uint32_t providesRoom = 0x40000;

}  // namespace

Repository::Repository()
    : requiresDirty(true),
      conflictsDirty(true),
      obsoletesDirty(true),
      namesCache(primeTableSize(namesRoom)),
      namesDirty(true),
      providesCache(primeTableSize(providesRoom)),
      providesDirty(true) {}

// Member-wise copying is enough because AdoptedSources copies to an empty list: destroying a copy
// deletes no source.
Repository::Repository(const Repository& other) = default;

Repository::~Repository() {
    // Each source unregisters and drops its packages while the pool is still whole.
    while (!adopted.list.empty()) {
        Source* source = adopted.list.back();
        // Taken off the list before the delete, so the list never holds a destroyed source.
        adopted.list.pop_back();
        delete source;
    }
}

void Repository::freePackages() {
    // A set, because one package can be reachable twice: a remover dummy stands in both pkgList
    // and removers, yet must be deleted once. Every container is emptied before the deletes, so
    // none is left pointing at freed packages.
    std::set<Package*> held(pkgList.begin(), pkgList.end());
    held.insert(removedPackages.begin(), removedPackages.end());
    for (const auto& remover : removers) held.insert(remover.second);
    pkgList.clear();
    removedPackages.clear();
    removers.clear();
    unresolvedRequires.clear();
    requiresOf.clear();
    requirersOf.clear();
    resolvedRequires.clear();
    clearGroups();
    conflictsOf.clear();
    conflictedBy.clear();
    obsoletesOf.clear();
    obsoletedBy.clear();
    namesCache.clear();
    providesCache.clear();
    fileProvides.clear();
    invalidateCaches();
    for (Package* package : held) delete package;
}

// The ignore patterns' verdict on the package's file, with the level-1 line for a refusal.
bool Repository::ignored(Package* pkg) const {
    const std::string& file = pkg->getFileName();
    if (!matchAny(ignorePatterns, file)) return false;
    Log(1) << "Repository::addPackage: " << file << " is match with ignore pattern, skip." << std::endl;
    return true;
}

void Repository::addPackage(Package* pkg, const Source* source) {
    // The search walks the whole pool, so adding n packages this way costs about n * n / 2
    // comparisons.
    if (ignored(pkg) || std::find(pkgList.begin(), pkgList.end(), pkg) != pkgList.end()) return;
    pool(pkg, source);
}

// The caller vouches that the package is new: one already pooled would be listed twice.
void Repository::addNewPackage(Package* pkg, const Source* source) {
    if (!ignored(pkg)) pool(pkg, source);
}

void Repository::pool(Package* pkg, const Source* source) {
    pkgList.push_back(pkg);
    pkg->setSource(source);
    invalidateCaches();
}

void Repository::invalidateCaches() {
    requiresDirty = true;
    conflictsDirty = true;
    obsoletesDirty = true;
    namesDirty = true;
    providesDirty = true;
}

void Repository::removeMarkedPackages() {
    // Marked packages move to the front and both groups keep their order: a, z1, b, z2 becomes z1,
    // z2, a, b with firstKept at a. The front part is then saved in removedPackages and cut off.
    auto firstKept = std::stable_partition(pkgList.begin(), pkgList.end(),
                                           [](const Package* p) { return p->getType() == 'z'; });
    removedPackages.insert(pkgList.begin(), firstKept);
    pkgList.erase(pkgList.begin(), firstKept);
}

// By index, with the size read anew: a source may register another while it reads.
void Repository::getBriefInfo() {
    Log(1) << "repository: Get brief packages info for all sources" << std::endl;
    for (size_t i = 0; i < sources.size(); ++i) sources[i]->getBrief();
}

void Repository::getFullInfo() {
    Log(1) << "repository: Get full packages info for all sources" << std::endl;
    for (size_t i = 0; i < sources.size(); ++i) sources[i]->getFull();
}

std::string Repository::getPkgVersionFromSystemDirectly(const std::string& name) {
    std::string version;
    for (Source* s : sources)
        if (s->systemVersionOf(name, version)) return version;
    return "";
}

void Repository::rebuildNamesIfDirty() {
    if (!namesDirty) return;
    Log(2) << " (update package names cache) ";
    namesCache.clear();
    for (Package* p : pkgList) namesCache.emplace(p->getName(), p);
    // Cleared last, so a rebuild that ends in an exception leaves the index stale and the next
    // look-up starts over.
    namesDirty = false;
}

std::vector<Package*> Repository::getPackagesByName(const char* name) {
    rebuildNamesIfDirty();
    std::vector<Package*> found;
    auto range = namesCache.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) found.push_back(it->second);
    return found;
}

Package* Repository::getInstalledPackage(const char* name) {
    std::vector<Package*> installed;
    for (Package* p : getPackagesByName(name))
        if (p->getType() == 's') installed.push_back(p);
    if (installed.empty()) return nullptr;
    // Ascending order, so the highest version ends up at the back.
    sortVersions(installed.begin(), installed.end(), [](const Package* p) -> const Version& { return *p->getVersion(); });
    return installed.back();
}

Package* Repository::getNewestPackage(const std::string& name) {
    Package* newest = nullptr;
    // Interned first because the name index compares addresses, not text. The strict comparison
    // lets the earlier package found win among equal versions.
    for (Package* p : getPackagesByName(internString(name.c_str())))
        if (!newest || *p->getVersion() > *newest->getVersion()) newest = p;
    return newest;
}

Package* Repository::findPackage(const char* name, const Version& version, const std::string& arch) {
    // Names compare as pointers here, while arch compares as text because its left side is a
    // std::string.
    for (Package* p : getPackagesByName(name))
        if (p->getName() == name && *p->getVersion() == version && arch == p->getArch()) return p;
    return nullptr;
}

void Repository::registerSource(Source* source) {
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

void Repository::adoptSource(std::unique_ptr<Source> source) {
    if (!source) return;
    // Room is made while the unique_ptr still owns the source: if reserve throws, the source is
    // freed and not leaked, and the push_back after release needs no allocation.
    adopted.list.reserve(adopted.list.size() + 1);
    adopted.list.push_back(source.release());
}

// An unregistered source is ignored; erasing keeps the others in registration order. The source
// itself is not deleted.
void Repository::unregisterSource(Source* source) {
    auto it = std::find(sources.begin(), sources.end(), source);
    if (it != sources.end()) sources.erase(it);
}
