#ifndef VN_COMPONENTS_BUILDPATCHREADER_H
#define VN_COMPONENTS_BUILDPATCHREADER_H

#include <memory>

class Build;

// What build loading hands every build it has read, so that the patches the build lists are
// read with it. The patch manager (updates, MicroUpdateManager) is the one kind; the driver
// hands it to the loader.
class BuildPatchReader {
public:
    virtual void loadBuildPatches(const std::weak_ptr<Build>& build) = 0;

protected:
    ~BuildPatchReader() = default;
};

#endif
