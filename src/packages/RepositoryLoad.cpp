// Packages into the pool from package cache text, and the remover dummies.
#include "Repository.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <ostream>

#include "../common/Log.h"
#include "../common/TerminationState.h"
#include "ObjectBlocks.h"

namespace {

// A list of 4 MiB holds some 15,000 packages. Below that the heap stays as it is: there the
// huge pages' rounding adds a sixth to the pool's memory (5 MB at 10,000 packages).
const off_t largeCache = off_t(4) << 20;

}  // namespace

void Repository::addFromCache(FILE* file, Package::type_t type, dups_mode_t mode, const Source* source) {
    const bool replace = mode == DUPS_REPLACE_SAME_SOURCE;
    std::unordered_map<const Package*, size_t> positions;
    if (replace) {
        // The records replace what the pool holds now; the index must show exactly that.
        namesDirty = true;
        rebuildNamesIfDirty();
        positions.reserve(pkgList.size());
        for (size_t i = 0; i < pkgList.size(); ++i) positions.emplace(pkgList[i], i);
    }

    // A large list fills the heap with tens of thousands of packages.
    struct stat status;
    if (::fstat(fileno(file), &status) == 0 && status.st_size >= largeCache) ObjectBlocks::expectLargeHeap();

    // Lines are numbered across the whole file, so an error names the line of the file.
    int lineCounter = 0;
    try {
        for (;;) {
            const int c = std::getc(file);
            if (c == EOF) {
                // The stop's signal fails a blocking read (the handlers have no SA_RESTART),
                // and taken for the list's end, the caller would wait for a command that goes
                // on writing to a pipe that nobody reads any more.
                if (std::ferror(file)) checkTermination();
                break;
            }
            checkTermination();
            if (std::isspace(c)) continue;
            std::ungetc(c, file);
            ObjectBlocks::adviseHeapGrowth();

            Package* pkg = Package::createFromCache(file, &lineCounter);
            pkg->setType(static_cast<char>(type));
            pkg->setSource(source);
            if (replace)
                replaceOrAppend(pkg, source, positions);
            else
                pkgList.push_back(pkg);
        }
    } catch (...) {
        // The records read before the failure are pooled: no index may miss them.
        invalidateCaches();
        // A record that the stop's interrupted read cut short is no broken list.
        if (std::ferror(file)) checkTermination();
        throw;
    }
    // The last record may have grown the heap: the indexes built next fill that step.
    ObjectBlocks::adviseHeapGrowth();
    invalidateCaches();
}

// The package replaced leaves the pool like any other: marked 'z' and kept alive, since
// copies of the repository, indexes and callers may still hold it.
void Repository::replaceOrAppend(Package* replacement, const Source* source,
                                 std::unordered_map<const Package*, size_t>& positions) {
    auto range = namesCache.equal_range(replacement->getName());
    for (auto it = range.first; it != range.second; ++it) {
        Package* old = it->second;
        if (old->getSource() != source) continue;
        if (!(*old->getVersion() == *replacement->getVersion())) continue;
        if (std::strcmp(old->getArch(), replacement->getArch()) != 0) continue;

        const size_t at = positions.at(old);
        pkgList[at] = replacement;
        positions.erase(old);
        positions.emplace(replacement, at);
        it->second = replacement;
        old->setType('z');
        removedPackages.insert(old);
        return;
    }
    positions.emplace(replacement, pkgList.size());
    pkgList.push_back(replacement);
}

Package* Repository::addRemoverFor(const std::string& name) {
    auto known = removers.find(name);
    if (known != removers.end()) return known->second;

    Package* dummy = new Package("dummy_obsoleter_" + name, "0.0");
    dummy->setType('d');
    dummy->setFileName("dummy_remover_for_" + name);
    dummy->addObsolete(name.c_str());
    pkgList.push_back(dummy);
    indexObsoletes(dummy);
    Log(3) << "addRemoverFor: add package for obsolete " << name << std::endl;
    removers.emplace(name, dummy);
    return dummy;
}
