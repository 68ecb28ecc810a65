#ifndef VN_COMPONENTS_SOURCESYSSTD_H
#define VN_COMPONENTS_SOURCESYSSTD_H

#include <string>

#include "../catalogue/InstalledProductVersions.h"
#include "../packages/Source.h"

class ComponentManager;

// The installed control panel and site builder, which keep their versions in files of their
// own rather than in the package database (InstalledProductVersions reads them; this class
// carries its names). The brief read walks the run's component tree and pools, for every
// component of those two products, an installed copy (type 's') of each component package not
// newer than the installed product version.
class SourceSysStd : public Source, public InstalledProductVersions {
public:
    // `componentManager` is not owned; a null one makes the brief read fail.
    SourceSysStd(Repository* repository, ComponentManager* componentManager);
    ~SourceSysStd() override;

    void downloadPackage(Package* pkg) override;

protected:
    void doGetBrief() override;
    void doGetFull() override;

private:
    ComponentManager* componentManager;
};

#endif
