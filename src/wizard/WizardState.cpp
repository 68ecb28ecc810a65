#include "WizardState.h"

#include "../common/Log.h"
#include "../common/TerminationState.h"
#include "../common/releaseStep.h"
#include "../installers/OwedSetUpRecord.h"
#include "../settings/Options.h"

WizardState::WizardState(Options& options, DlgMaker& pageMaker)
    : options(options), pageMaker(&pageMaker), source(options.source), targetDir(options.target) {}

WizardState::~WizardState() { tearDown(); }

void WizardState::tearDown() noexcept {
    if (tornDown) return;
    tornDown = true;

    previousProxy = Downloader::Proxy();
    previousReleaseIds.clear();
    previousPorts.clear();
    previousInstTypes.clear();
    previousSelection.clear();
    reviewProducts.clear();
    source = SourceUrl();
    targetDir.clear();

    diskSpacePage.reset();
    packagesPage.reset();
    optionsPage.reset();
    componentsPage.reset();
    portsPage.reset();
    instTypesPage.reset();
    releasesPage.reset();
    proxyPage.reset();
    sourcePage.reset();
    welcomePage.reset();

    // Each object's closing work is done here, at its place in the order, so that a failure
    // can be logged and the rest still released; nothing is left to a destructor.
    if (microUpdateManager)
        releaseStep(1, "Saving the installed patches database failed", [&] { microUpdateManager->finish(); });
    releaseStep(1, "Releasing the patch manager failed", [&] { microUpdateManager.reset(); });
    releaseStep(1, "Releasing the installer failed", [&] { installer.reset(); });
    releaseStep(1, "Releasing the description guards failed", [&] { descriptionGuards.clear(); });
    if (configurator)
        releaseStep(1, "Restoring the system configuration failed", [&] { configurator->restore(); });
    releaseStep(1, "Releasing the configurator failed", [&] { configurator.reset(); });
    if (paramManager) releaseStep(1, "Finishing the component settings failed", [&] { paramManager->finishRun(); });
    releaseStep(1, "Releasing the component settings failed", [&] { paramManager.reset(); });
    releaseStep(1, "Releasing the source manager failed", [&] { sourceManager.reset(); });
    releaseStep(1, "Releasing the component manager failed", [&] { componentManager.reset(); });
    releaseStep(1, "Releasing the catalogue failed", [&] { buildManager.reset(); });
    releaseStep(1, "Releasing the file fetcher failed", [&] { fileFetcher.reset(); });
    releaseStep(1, "Releasing the repository failed", [&] { repository.reset(); });
    // A stop in this wizard: what it left owed (a set-up its second stop cut) waits for the next
    // installation the administrator starts in a wizard, as the web wizard leaves it, and is not
    // run again unasked as the next wizard loads its catalogue.
    if (terminationRequestCount() > 0)
        releaseStep(1, "Can't leave the owed set-up to the next installation", [] {
            OwedSetUpRecord::leaveToInstallation();
        });
}
