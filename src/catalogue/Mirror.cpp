/*
 * Turns the wanted pairs of release and build file into a list of builds, then copies them.
 * visitRelease must come before the builds of its release, since visitBuild matches against the
 * release remembered there, and leaveRelease after them. Each match takes its pair out of the
 * selection, so what remains is what was not found. Add-ons must follow the releases, because
 * visitAddon works from the builds already taken.
 */
#include "Mirror.h"

#include <sstream>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Opsys.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "BuildMirror.h"

Mirror::Mirror(const FileFetcher* f, const selection_t& s) : fetcher(*f), selection(s) {}

Mirror::~Mirror() = default;

void Mirror::visitRelease(std::shared_ptr<Release> release) { currentRelease = release; }

void Mirror::visitBuild(Build& build) {
    const std::string releaseId = currentRelease ? currentRelease->id : std::string();
    const std::pair<std::string, std::string> key(releaseId, fileops::basename(build.config));
    // One visit uses up one pair, and the loop is left after the erase, which invalidates its
    // iterator. A pair given twice needs two matching builds, or leaveRelease reports the second.
    for (auto pair = selection.begin(); pair != selection.end(); ++pair) {
        if (*pair != key) continue;
        selection.erase(pair);
        for (auto& entry : releaseBuilds) {
            if (entry.first == currentRelease) {
                entry.second.push_back(&build);
                return;
            }
        }
        releaseBuilds.emplace_back(currentRelease, std::vector<Build*>{&build});
        return;
    }
}

void Mirror::leaveRelease(std::shared_ptr<Release> release) {
    bool missing = false;
    for (const auto& pair : selection) {
        if (pair.first != release->id) continue;
        Log(0) << "Unable to find build " + pair.second + " in release " + pair.first << std::endl;
        missing = true;
    }
    if (missing) throw error(2, 1, 1, 2) << Messages::getMessage("err_build_notfound");
}

void Mirror::reportUnknownReleases() {
    if (selection.empty()) return;
    // The set names a release once, however many pairs ask for it.
    std::set<std::string> ids;
    for (const auto& pair : selection) ids.insert(pair.first);
    std::string line = "Unable to find release with ID(s) ";
    for (const std::string& id : ids) line += " '" + id + "'";
    Log(0) << line << std::endl;
    throw error(2, 1, 1, 2) << Messages::getMessage("err_rel_notfound");
}

void Mirror::visitAddon(Addon& addon) {
    Log(3) << "DEBUG: mirror: visit addon " << addon << "\n";
    reportUnknownReleases();
    for (const auto& entry : releaseBuilds) {
        if (!addon.applicableTo(*entry.first)) continue;
        Log(3) << "DEBUG: do mirror for " << addon << "\n";
        for (Build* build : entry.second) {
            const Opsys os(build->os_name, build->os_vendor, build->os_version, build->os_arch, build->environment);
            Log(3) << "DEBUG: iterate " << *build << " (opsys " << os << ")\n";
            const std::shared_ptr<Build> chosen = addon.builds.getBestBuild(os);
            if (!chosen) {
                Log(3) << "DEBUG: no build for " << os << " in " << addon << "\n";
                continue;
            }
            Log(3) << "DEBUG: build " << *chosen << " added to 'addons_to_mirror'\n";
            // The set tells whether the build was already chosen for another taken build; the
            // vector keeps the order.
            if (addonBuildSet.insert(chosen.get()).second) addonBuilds.push_back(chosen.get());
        }
    }
}

void Mirror::run() {
    reportUnknownReleases();
    std::vector<Build*> builds;
    std::set<const Build*> seen;
    for (const auto& entry : releaseBuilds)
        for (Build* build : entry.second)
            if (seen.insert(build).second) builds.push_back(build);
    for (Build* build : addonBuilds)
        if (seen.insert(build).second) builds.push_back(build);

    // Outlives the loop because each BuildMirror refers to it: a description that two builds
    // include is then copied once, and the limit counts over the whole run.
    BuildMirror::Copied copied;
    for (Build* build : builds) {
        BuildMirror copy(fetcher, build->config, copied, build->base_dir);
        // Patch descriptions are named relative to the source, not to the build's directory.
        for (const std::string& patches : build->patches) mirrorPatch(copy.fetcher, patches);
        // Has to follow the patches, since it moves the offset of copy.fetcher to the
        // description's directory.
        copy.mirror();
    }
}
