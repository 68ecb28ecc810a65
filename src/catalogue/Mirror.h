#ifndef VN_CATALOGUE_MIRROR_H
#define VN_CATALOGUE_MIRROR_H

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../sources/FileFetcher.h"
#include "BuildManager.h"

// The copy of chosen builds of an update source into a local directory that can then serve as
// an update source itself. A walk over the catalogue (BuildManager::visit) takes the builds the
// selection names and, for every add-on that applies to a taken release, the add-on build that
// fits the same operating system; run() then copies them. Nothing is transferred during the
// walk, so a wrong selection ends the run before any file is copied.
//
// Builds are taken and copied in walk order, so the logs of two runs compare line by line. The
// builds belong to the catalogue, which must outlive the mirror.
class Mirror : public BuildManager::Visitor {
public:
    // (release id, build file name): the last path component of a build's `config`.
    typedef std::vector<std::pair<std::string, std::string>> selection_t;

    Mirror(const FileFetcher* fetcher, const selection_t& selection);
    ~Mirror() override;

    void visitRelease(std::shared_ptr<Release> release) override;
    // Pairs of this release that no build matched: one line each, then (2,1,1,2)
    // "err_build_notfound".
    void leaveRelease(std::shared_ptr<Release> release) override;
    // Pairs left here name no release: one line naming them, then (2,1,1,2) "err_rel_notfound".
    // Otherwise chooses the add-on's builds for the taken releases it applies to.
    void visitAddon(Addon& addon) override;
    void visitBuild(Build& build) override;

    // Copies each chosen build once: its description, its patch descriptions with their files,
    // and what the description points to. Pairs that named no release (possible when the
    // catalogue has no add-on to report them) end the run first, as visitAddon does.
    void run();

private:
    void reportUnknownReleases();

    FileFetcher fetcher;
    selection_t selection;
    std::shared_ptr<Release> currentRelease;
    // Taken builds per release, releases and builds in walk order.
    std::vector<std::pair<std::shared_ptr<Release>, std::vector<Build*>>> releaseBuilds;
    // Chosen add-on builds in the order chosen, each once.
    std::vector<Build*> addonBuilds;
    std::set<const Build*> addonBuildSet;
};

#endif
