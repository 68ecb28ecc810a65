/*
 * Builds the console version of each wizard page and returns it as its abstract page, so the
 * calling code needs no console class. Each call makes a new page that the caller owns. Arguments
 * are handed to the page's constructor, apart from two that the console pages do not take.
 */
#include "TextDlgMaker.h"

#include "TextDlgComponents.h"
#include "TextDlgDiskSpace.h"
#include "TextDlgFreeBSDPorts.h"
#include "TextDlgHello.h"
#include "TextDlgInstTypes.h"
#include "TextDlgMessage.h"
#include "TextDlgOptions.h"
#include "TextDlgPackages.h"
#include "TextDlgPrompt.h"
#include "TextDlgProxy.h"
#include "TextDlgReleases.h"
#include "TextDlgSource.h"
#include "TextDlgStrongYesNo.h"
#include "TextDlgYesNo.h"

// make_unique: a page whose construction throws is freed before the exception leaves.

std::unique_ptr<DlgHello> TextDlgMaker::createHello() { return std::make_unique<TextDlgHello>(); }

std::unique_ptr<DlgSource> TextDlgMaker::createSource(const SourceUrl& source, const std::string& targetDir) {
    return std::make_unique<TextDlgSource>(source, targetDir);
}

std::unique_ptr<DlgProxy> TextDlgMaker::createProxy(const Downloader::Proxy& proxy) {
    return std::make_unique<TextDlgProxy>(proxy);
}

std::unique_ptr<DlgReleases> TextDlgMaker::createReleases(BuildManager* buildManager, Repository* repository) {
    return std::make_unique<TextDlgReleases>(buildManager, repository);
}

// Four strings in a row: swapping two of them compiles without a complaint, so keep the order
// equal to that of the page's constructor.
std::unique_ptr<DlgFreeBSDPorts> TextDlgMaker::createFreeBSDPorts(const std::string& portsTarball,
                                                                  const std::string& portsDir,
                                                                  const std::string& distfiles,
                                                                  const std::string& cvsupHost) {
    return std::make_unique<TextDlgFreeBSDPorts>(portsTarball, portsDir, distfiles, cvsupHost);
}

// The unnamed int belongs to the common signature; the console page has no use for it.
std::unique_ptr<DlgInstTypes> TextDlgMaker::createInstTypes(int, ComponentManager* componentManager) {
    return std::make_unique<TextDlgInstTypes>(componentManager);
}

// Call this after the releases have been selected: the page's constructor collects their products,
// throws when there are none, and already marks components for upgrade in the manager's tree. The
// page keeps the buildManager pointer without owning it.
std::unique_ptr<DlgComponents> TextDlgMaker::createComponents(ComponentManager* componentManager,
                                                              BuildManager* buildManager) {
    return std::make_unique<TextDlgComponents>(componentManager, buildManager);
}

// The repository is accepted to fit the common signature and then dropped; the console page works
// from the parameters alone.
std::unique_ptr<DlgOptions> TextDlgMaker::createOptions(ParamManager* paramManager, Repository*) {
    return std::make_unique<TextDlgOptions>(paramManager);
}

std::unique_ptr<DlgPackages> TextDlgMaker::createPackages(const std::vector<const Package*>& installList,
                                                          Repository* repository, bool hasKernelPackages) {
    return std::make_unique<TextDlgPackages>(installList, repository, hasKernelPackages);
}

// The amount is in KiB; the page converts to larger units itself when it prints.
std::unique_ptr<DlgDiskSpace> TextDlgMaker::createDiskSpace(const std::string& targetDir, uint64_t neededKiB) {
    return std::make_unique<TextDlgDiskSpace>(targetDir, neededKiB);
}

std::unique_ptr<DlgYesNo> TextDlgMaker::createYesNo(const std::string& question) {
    return std::make_unique<TextDlgYesNo>(question);
}

// Takes the same argument as createYesNo(), so the page type returned is what tells the two
// questions apart.
std::unique_ptr<DlgStrongYesNo> TextDlgMaker::createStrongYesNo(const std::string& question) {
    return std::make_unique<TextDlgStrongYesNo>(question);
}

std::unique_ptr<DlgMessage> TextDlgMaker::createMessage(const std::string& text) {
    return std::make_unique<TextDlgMessage>(text);
}

std::unique_ptr<DlgPrompt> TextDlgMaker::createPrompt(const std::string& question, const std::string& defaultAnswer) {
    return std::make_unique<TextDlgPrompt>(question, defaultAnswer);
}

// The entry point for code that knows just DlgMaker: from here on the pages are reached through
// that interface, and the caller owns the maker.
std::unique_ptr<DlgMaker> createTextDlgMaker() { return std::make_unique<TextDlgMaker>(); }
