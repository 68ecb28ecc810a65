#include "WizardState.h"

#include "../common/Log.h"
#include "../main/Options.h"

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

    microUpdateManager.reset();
    installer.reset();
    descriptionGuards.clear();
    if (configurator) {
        try {
            configurator->restore();
        } catch (const error& e) {
            Log(1) << "Restoring the system configuration failed: " << e.text();
        } catch (...) {
            Log(1) << "Restoring the system configuration failed\n";
        }
        configurator.reset();
    }
    if (paramManager) {
        paramManager->finish();
        paramManager.reset();
    }
    sourceManager.reset();
    componentManager.reset();
    buildManager.reset();
    fileFetcher.reset();
    repository.reset();
}
