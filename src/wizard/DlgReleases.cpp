/*
 * Decides whether the chosen releases may be carried forward. The checks run in a fixed order and
 * each can end with false: something must be selected, each upgrade must be confirmed, and the
 * compatibility checker must accept the catalogue. Checker errors refuse outright, while warnings
 * leave the decision to the user.
 */
#include "DlgReleases.h"

#include <map>
#include <memory>
#include <string>

#include "../catalogue/BuildManager.h"
#include "../catalogue/ReleasesCompatibilityChecker.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "DlgMessage.h"
#include "DlgYesNo.h"
#include "TextDlgMaker.h"

namespace {
const char sourceName[] = "DlgReleases";
const int lineSecondSelected = 38;
}  // namespace

DlgReleases::DlgReleases(BuildManager* buildManager, Repository* repository)
    : buildManager(buildManager), repository(repository) {}

DlgReleases::~DlgReleases() = default;

bool DlgReleases::canContinue() {
    const std::unique_ptr<DlgMaker> maker = createTextDlgMaker();

    // Ordered by product id, byte-wise.
    std::map<std::string, std::shared_ptr<Release>> selected;
    for (const std::shared_ptr<Release>& release : buildManager->getReleases()) {
        if (!release->selected) continue;
        // At most one release per product may be selected. emplace does not replace an existing
        // key, so a second selected release with the same product id is reported here as an
        // internal error.
        if (!selected.emplace(release->product->id, release).second) throw internalError(sourceName, lineSecondSelected);
    }

    if (selected.empty()) {
        maker->createMessage(Messages::getMessage("releases_no_selected"))->run();
        return false;
    }

    // The first answer other than yes ends the check: with upgrades of products "a" and "b", a no
    // for "a" means "b" is never asked about.
    for (const auto& entry : selected) {
        const Release& release = *entry.second;
        if (release.update_kind() != Release::kind_upgrade) continue;
        const std::string question = Messages::lineAround(
            "releases_upgrade_request1",
            release.product->name + " " + buildManager->getInstalledReleaseVersion(entry.first),
            "releases_upgrade_request2");
        if (maker->createYesNo(question)->run() != PageResult::yes) return false;
    }

    Log(3) << "DlgReleases::canContinue: ReleasesCompatibilityChecker \n";
    ReleasesCompatibilityChecker checker(buildManager, repository.get());
    // The visit has to come before the texts are read, since the checker judges the releases while
    // it is passed over them.
    buildManager->visit(checker);

    // Errors are tested before warnings, so when there are both, only the errors are shown.
    if (!checker.errorText().empty()) {
        Log(3) << "DlgReleases::canContinue: bwc.isError() \n";
        const std::unique_ptr<DlgMessage> message = maker->createMessage(checker.errorText() + "\n");
        message->report = true;
        message->run();
        return false;
    }
    if (!checker.warningText().empty()) {
        Log(3) << "DlgReleases::canContinue: bwc.isWarning() \n";
        return maker->createYesNo(checker.warningText() + "\n\n" + Messages::getMessage("question_continue"))->run() ==
               PageResult::yes;
    }
    return true;
}
