#ifndef VN_WIZARD_DLGRELEASES_H
#define VN_WIZARD_DLGRELEASES_H

#include "../common/checked_pointer"
#include "Dialog.h"

class BuildManager;
class Repository;

// The choice of products and of the release of each. The selection lives in the catalogue
// (each release's selected flag), where the driver and the later pages find it.
class DlgReleases : public Dialog {
public:
    // Neither is owned; both must outlive the page.
    DlgReleases(BuildManager* buildManager, Repository* repository);
    ~DlgReleases() override;

    // Whether the selection may be carried forward: something is selected, every upgrade of
    // an installed product is confirmed and the selected releases go together. Asks its
    // questions on console pages of its own; changes no selection.
    bool canContinue();

    BuildManager* buildManager;
    checked_pointer<Repository> repository;
};

#endif
