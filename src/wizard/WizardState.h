#ifndef VN_WIZARD_WIZARDSTATE_H
#define VN_WIZARD_WIZARDSTATE_H

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../catalogue/BuildManager.h"
#include "../catalogue/ProductInf3FileGuard.h"
#include "../common/checked_pointer"
#include "../components/ComponentManager.h"
#include "../components/ParamManager.h"
#include "../components/SourceManager.h"
#include "../installers/Installer.h"
#include "../packages/Repository.h"
#include "../packages/ConfiguratorBase.h"
#include "../settings/Downloader.h"
#include "../settings/SourceUrl.h"
#include "../sources/FileFetcher.h"
#include "../updates/MicroUpdateManager.h"
#include "DlgComponents.h"
#include "DlgDiskSpace.h"
#include "DlgFreeBSDPorts.h"
#include "DlgHello.h"
#include "DlgInstTypes.h"
#include "DlgMaker.h"
#include "DlgOptions.h"
#include "DlgPackages.h"
#include "DlgProxy.h"
#include "DlgReleases.h"
#include "DlgSource.h"

class Options;

// What the console wizard remembers for the length of one call: the step to run, how far the
// answers have been applied, the managers made from them, one page per step and the answers
// each page gave before its last run.
//
// An owning slot is replaced new-first: the new object is made, then the old one destroyed,
// then the new one stored (see replaceSlot). tearDown() releases everything in a fixed order.
struct WizardState {
    WizardState(Options& options, DlgMaker& pageMaker);
    ~WizardState();
    WizardState(const WizardState&) = delete;
    WizardState& operator=(const WizardState&) = delete;

    // The end of the wizard: remembered values, pages, patch manager, installer, description
    // guards, configurator (restored), parameter manager (finished), source manager,
    // component manager, catalogue, fetcher, repository. A failure of a restore or finish is
    // logged at level 1 and the rest goes on; nothing leaves it. Runs once; later calls do
    // nothing but are harmless.
    void tearDown() noexcept;

    int pageIndex = 1;
    int appliedPage = 0;
    int lastResult = 0;
    Options& options;
    DlgMaker* pageMaker;

    SourceUrl source;
    std::string targetDir;

    checked_autoclean_pointer<Repository> repository;
    checked_autoclean_pointer<FileFetcher> fileFetcher;
    checked_autoclean_pointer<BuildManager> buildManager;

    std::unique_ptr<ComponentManager> componentManager;
    std::unique_ptr<SourceManager> sourceManager;
    std::unique_ptr<ParamManager> paramManager;
    std::unique_ptr<MicroUpdateManager> microUpdateManager;
    std::unique_ptr<SystemSpecificConfigurator> configurator;
    std::unique_ptr<Installer> installer;
    std::vector<std::shared_ptr<ProductInf3FileGuard>> descriptionGuards;

    std::unique_ptr<DlgHello> welcomePage;
    std::unique_ptr<DlgSource> sourcePage;
    std::unique_ptr<DlgProxy> proxyPage;
    std::unique_ptr<DlgReleases> releasesPage;
    std::unique_ptr<DlgFreeBSDPorts> portsPage;
    std::unique_ptr<DlgInstTypes> instTypesPage;
    std::unique_ptr<DlgComponents> componentsPage;
    std::unique_ptr<DlgOptions> optionsPage;
    std::unique_ptr<DlgPackages> packagesPage;
    std::unique_ptr<DlgDiskSpace> diskSpacePage;

    Downloader::Proxy previousProxy;
    std::vector<std::string> previousReleaseIds;
    std::vector<std::string> previousPorts;
    std::vector<std::pair<std::string, std::string>> previousInstTypes;
    std::vector<std::string> previousSelection;
    // Byte-wise ascending.
    std::set<std::string> reviewProducts;
    // An owed set-up failed (said where it failed, not tried again): the wizard ends as
    // failed once it has done what the user asked.
    bool owedSetUpFailed = false;
    // What earlier runs owe waits for the installation the administrator starts, as a stop in
    // a wizard left it (OwedSetUpRecord's waitsForInstallation): a set-up cut on purpose is not
    // run again unasked. That installation does it first.
    bool owedSetUpWaits = false;

private:
    bool tornDown = false;
};

// Replaces what `slot` holds by `fresh`, which the caller made before: the old object is
// destroyed first, then the new one stored; the same object is kept as it is.
template <class T, class U>
void replaceSlot(std::unique_ptr<T>& slot, std::unique_ptr<U> fresh) {
    if (slot.get() == fresh.get()) {
        fresh.release();
        return;
    }
    slot.reset();
    slot = std::move(fresh);
}

// How a step of the wizard ended.
enum class StepEnd {
    moved,     // it set the next step itself
    dispatch,  // lastResult goes to the loop's dispatch
    leave,     // the wizard returns (already torn down)
};

// Sets the next step and moves on to it with the result 200.
StepEnd moveTo(WizardState& state, int step);
// Lowers the applied mark to `mark` when it is higher.
void lowerMark(WizardState& state, int mark);
// A description asks for a newer installer: fetch it, build the arguments of the restart in
// console mode at the releases step from the run's state, tear down, and replace the process.
[[noreturn]] void restartForSelfUpgrade(WizardState& state);

// Steps 5 to 11: managers and build loading, installation types, components, disk space,
// component options, packages and the installation (textWizardSteps.cpp).
StepEnd runPreparationStep(WizardState& state);

// The set-ups that earlier runs left owed and that the wizard's start left to the installation's
// wait (a package tool was at work) or to the installation the administrator starts (a stop
// left them so), named; empty where there are none, or where the installation has done what
// was left to it. Raises where the record of owed set-ups cannot be read.
std::string owedSetUpsLeftToInstallation(const WizardState& state);

// The installation the administrator started, before its own work: it waits for what works on
// the package database and does what the wizard's start left to it (workLeftToInstallation),
// then the set-ups that wait for it. False when an owed set-up failed (it was said).
bool doWhatWaitsForTheInstallation(WizardState& state);

#endif
