/*
 * Extends the kind 'b' source with the paths of the build's ports archives, worked out once at
 * construction.
 */
#include "SourceDistTarnix.h"

#include "../catalogue/Build.h"
#include "../catalogue/BuildInfFile.h"
#include "../common/checked_pointer"
#include "../common/fileops.h"

SourceDistTarnix::SourceDistTarnix(Repository* repository, const FileFetcher& fetcher,
                                   const std::shared_ptr<Build>& build)
    : SourceTarnix(repository, fetcher, build, 'b') {
    checked_pointer<BuildInfFile> description = build->description.get();
    // A description "x/y.inf" with build_dir "d" and archive "p" gives "x/d/p". The base
    // constructor has already refused an empty build_dir.
    const std::string prefix = fileops::parent_path(description->config) + "/" + description->build_dir + "/";
    for (const std::string& archive : description->ports_archives) distFiles.push_back(prefix + archive);
}

SourceDistTarnix::~SourceDistTarnix() = default;
