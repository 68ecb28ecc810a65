/*
 * Loads the product catalogue for a driver, picks the releases it works with and raises an error
 * kept from earlier. Loading fills the caller's repository, fetcher and catalogue in that order,
 * as the catalogue is built on the other two. Release selections come from the global options and
 * need a catalogue already loaded.
 */
#include "DriverRoutines.h"

#include <boost/format.hpp>

#include "../catalogue/BuildManager.h"
#include "../common/Messages.h"
#include "../common/error.h"
#include "../packages/Repository.h"
#include "../settings/Options.h"
#include "../settings/SourceUrl.h"
#include "../sources/FileFetcher.h"
#include "BackendFactories.h"
#include "PendingError.h"

namespace {

const char* const sourceName = "DriverRoutines.cpp";
const int lineNoCatalogue = 20;
const int lineUnknownKind = 21;

}  // namespace

void applyReleaseSelections(BuildManager* catalogue) {
    if (!catalogue) throw internalError(sourceName, lineNoCatalogue);
    // Applied in option order; one that raises leaves the earlier selections in the catalogue.
    for (const ReleaseSelection& selection : Options::instance().releaseSelections) {
        switch (selection.kind) {
            case ReleaseSelection::Latest:
                catalogue->selectRelease(selection.productId, catalogue->getLatestReleaseId(selection.productId));
                break;
            case ReleaseSelection::Current: {
                const std::string installed = catalogue->getInstalledReleaseId(selection.productId);
                if (installed.empty())
                    throw error(2, 1, 1, 2)
                        << boost::format(Messages::getMessage("err_rel_nocurrent")) % selection.productId;
                catalogue->selectRelease(selection.productId, installed);
                break;
            }
            case ReleaseSelection::ById:
                catalogue->selectRelease(selection.productId, selection.releaseId);
                break;
            default:
                throw internalError(sourceName, lineUnknownKind);
        }
    }
}

void loadProductCatalogue(const std::string& source, const std::string& target,
                          checked_autoclean_pointer<Repository>& repository,
                          checked_autoclean_pointer<FileFetcher>& fetcher,
                          checked_autoclean_pointer<BuildManager>& catalogue) {
    // A repository the caller already holds is kept as it is, while the fetcher and catalogue are
    // replaced on each call.
    if (!repository.get()) {
        repository.reset(new Repository);
        // With true, a source still remembered for another repository would end the call early and
        // leave this one without its own.
        createSystemSource(repository.get(), false);
        repository->getBriefInfo();
    }
    fetcher.reset(new FileFetcher(source, target));
    catalogue.reset(new BuildManager(fetcher.get(), urlBasename(source)));
    catalogue->checkInstallationState(repository.get());
    catalogue->removeNotActualReleases();
}

// Empty text means no error, and the call just returns; otherwise the codes are always (3,1,1,3).
void throwStoredError(const PendingError& pending) {
    if (!pending.text.empty()) throw error(3, 1, 1, 3) << pending.text;
}
