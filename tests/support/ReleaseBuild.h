#ifndef VN_TESTS_SUPPORT_RELEASEBUILD_H
#define VN_TESTS_SUPPORT_RELEASEBUILD_H

#include <memory>
#include <string>

#include "catalogue/Build.h"
#include "catalogue/BuildInfFile.h"

namespace testutil {

// A build of release `releaseId` as the package-source configurators see it: its description
// lies at "<releaseId>/build.inf3" and keeps its packages in "dist", "updates" and "thirdparty".
inline std::shared_ptr<Build> releaseBuild(const std::string& releaseId) {
    auto build = std::make_shared<Build>();
    auto description = std::make_shared<BuildInfFile>();
    description->config = releaseId + "/build.inf3";
    description->release_id = releaseId;
    description->build_dir = "dist";
    description->updates_dir = "updates";
    description->thirdparty_dir = "thirdparty";
    build->description = description;
    return build;
}

}  // namespace testutil

#endif
